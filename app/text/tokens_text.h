#pragma once
// Three text utilities of the composition path, beside the @-tokens
// (tokens.h): ROT13 of a message's text lines, a text file loaded as a
// message body with its soft line ends joined into paragraphs, and a line
// list written back as the raw text a message base stores.

#include <cstddef>

class Area;
struct MsgRecord;

// Rotates the letters A-Z and a-z of every line by 13 places, except
// tearlines, origin lines, hidden lines and control lines (any kludge
// kind). Every other byte, 0x80 and above included, stays.
void Rot13Lines(MsgRecord& message);

// Replaces the raw text by the file's text (opened as text with the
// configured share mode); nothing changes when it cannot be opened. The
// editor settings' hard-return mark decides where lines end: with the
// hard-return-marker switch (EDITORKEEPRETURNS) on, a line ending in the
// mark ends hard (the mark dropped) and a line without it runs on into the
// next one, a blank between them unless it ends in one; with the switch off
// every line ends hard. A line holding only the mark switches a verbatim
// run on or off (its lines all end hard) and gives an empty line, as a line
// of blanks does. Control lines, quotes, lines of three equal characters,
// origin lines, "CC:" and "XC:" lines and "SEEN-BY: " lines always end hard
// and end a running paragraph. The first tab of a line becomes as many
// blanks as the tab width (at most 8). Lines end in CR and the text ends in
// one. The new text has at least 512 bytes to spare.
void LoadTextBody(MsgRecord& message, const char* file_name);

// Rebuilds the raw text from the line list for saving in area. The from,
// to and real names, and the subject unless the message is a file request,
// attach or update request, are translated into the export character set
// (the current translation table) and stored back. Control lines are copied
// untranslated (a wrapped one joined with its continuation). A text line
// without a hard end that is followed by a line with text runs into it: a
// blank goes between them unless either side has one, and an Ezycom area
// gets the soft return 0x8D; in hard-line mode (the area context's
// hard-line-ends switch, EDITFLAG20, or a PCBoard or WildCat! area) every
// text line ends, and only Ezycom areas still get the blank. Lines end in CR,
// or CR LF with the editor settings' CR-LF switch (EDITFLAG04) outside
// PCBoard areas. An empty line without a hard end adds nothing. The new text
// has 256 bytes to spare.
void LinesToRawText(MsgRecord& message, const Area& area);

// Replaces the raw text by a tracked, zero-filled copy of length bytes of
// text with spare bytes of room behind it (the old text is freed).
void ReplaceRawText(MsgRecord& message, const char* text, size_t length, size_t spare);
