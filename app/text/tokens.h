#pragma once
// @-tokens: the placeholders of the texts that the program writes into
// messages (templates, taglines, tearlines, origins, receipts, file-message
// bodies, random texts). "@oname" stands for the sender of the message being
// answered, "@cname" for the user, "@odate" for the date of the answered
// message, "@version" for the program's version, and so on; the table in
// tokens_values.cpp holds them all, in the order in which they are tried.
//
// Two messages take part. The message is the one being written; the source
// is the one it answers, forwards or changes (for a new message, the message
// itself). The current area is the one the message is written in: its echo
// id and description, and its AreaContext (own address, user name, tagline,
// tearline, origin). area_id names the area of the source message, whose
// echo id and description "@oecho" and "@odesc" give; in the quote, reply and
// comment modes, when that area's reply-to-AREA switch (reply_direct) is on
// and the source names a known area on an "AREA:" line, they give that area
// instead.
//
// Matching: a token matches as a prefix, case ignored, and the first row of
// the table whose name matches wins. So "@ONAME" is "@oname", "@versions" is
// "@version" followed by "s", and "@ver" is tried only after "@version".
// "@@" gives one "@"; an "@" that starts no token stays. A value is never
// scanned again, so a name holding "@cname" stays as it is.

#include <cstddef>
#include <cstdint>

class Area;
struct MsgRecord;

// The room of the line buffers that hold one line of a template, an
// included file or a random text while its tokens are expanded.
constexpr size_t kTokenLineSize = 256;

// Expands the tokens of text in place and returns text. size is the room of
// the buffer, terminator included (a size below the text's own length + 1
// counts as that length + 1). Every line feed of the text becomes a carriage
// return on the way. A value that would not fit is cut to the room that is
// left, so that the text behind the token is always kept whole and the
// result never goes past size - 1 characters. mode is the ComposeMode of the
// message (app/area/area_context.h). An area without a context (not open)
// gives empty values for the context's tokens; an area_id without an area
// gives an empty "@oecho" and "@odesc".
char* ExpandTokens(int32_t mode, char* text, size_t size, const MsgRecord& message, const MsgRecord& source,
                   uint32_t area_id, const Area& current);

// When the text at position starts with token (case ignored, only the
// token's length compared), replaces the token by value, moves position
// behind the inserted value and returns 1; otherwise 0 and nothing changes.
// room is the number of bytes from position to the end of the buffer; a
// value that does not fit is cut so that the rest of the text stays whole.
int ReplaceToken(char*& position, size_t room, const char* token, const char* value);
