#pragma once
// The trailer of an FTN message: the tagline ("..." and a text), the
// tearline ("--- " and a program or user text) and the origin line
// (" * Origin: " with a text and the sender's address in parentheses).
// AppendTrailerLines replaces these lines at the end of a message being
// composed or saved by the ones the area asks for, so that saving a message
// again leaves one trailer; MakeOriginLine fits an origin text with the
// address into the 79 columns of an origin line; MakeTearline builds the
// tearline.
//
// The texts come from the message (tagline, tearline, origin), which the
// edit loop fills from the area's context. A text that starts with "@"
// names a file in the home directory and is replaced by a random line of it
// (app/area/random_line.h). The area passed must be open (its AreaContext
// present).

#include <cstddef>
#include <cstdint>

class Area;
struct MsgRecord;

// The room of a tearline: "--- " and the 79 characters of a tearline text.
constexpr size_t kTearlineSize = 84;

// Replaces the trailer lines of msg (mode: the ComposeMode, for the
// @-tokens):
//  1. with the area's tagline switch on, the tagline text ("@file": a
//     random line) gets its @-tokens expanded and is trimmed; the tearline
//     text ("@file": a random line) gets its @-tokens expanded; each is cut
//     to its field (79 characters). An empty origin text is made from the
//     area's origin and origin prefix (MakeOriginLine);
//  2. every tearline and origin line of the list is removed, and every
//     tagline line with the tagline switch on; an empty list becomes one
//     empty line, and an empty line is appended behind a last line that is
//     not blank and does not start with three equal characters;
//  3. the origin text is made again for the current address, keeping its
//     text (before the last "(") and prefix (behind it, up to the address),
//     both with their @-tokens expanded before they are fitted, so that the
//     origin line stays within 79 columns with the whole address;
//  4. then appended: the tagline (three tagline characters, a blank and
//     the text) with the switch on and a text, the tearline when bit 1 of
//     the area's trailer setting is set, the origin line when bit 2 is.
// Each text is expanded once per call. CR, LF and 0x01 in a text (a value
// may bring them in) become blanks. Only a text as given names a random
// file; one that expansion makes start with "@" is kept with a blank in
// front (the lines drop it), so it names no file on a later call either.
// The visible-line array is rebuilt with the area's display switches.
void AppendTrailerLines(Area& area, int32_t mode, MsgRecord& msg);

// Sets msg.origin to "text (prefix address)" and returns it. text ("@file":
// a random line) is taken up to 99 characters, prefix up to 23, trimmed,
// with a blank behind it when not empty. The address is the message's
// effective origin, or the area's address when that has no net. When the
// origin line would pass 79 columns, the text is cut to leave room for the
// address and the prefix is dropped.
char* MakeOriginLine(const Area& area, MsgRecord& msg, const char* text, const char* prefix);

// Writes "--- " and msg's tearline text (trimmed; "@file": a random line,
// which becomes the message's tearline text) into output (size bytes,
// kTearlineSize for the whole line), trailing blanks removed: an empty
// text gives "---". CR, LF and 0x01 become blanks. Returns output.
char* MakeTearline(MsgRecord& msg, char* output, size_t size);
