#pragma once
// The quote rules shared by the message parser, the internal editor and
// the templates: whether a line is a quote, its quote prefix, the colour a
// quote is shown in, and the replacement of a line's leading word.
//
// A quote character is ">" or one of the open area's extra quote
// characters (QUOTEMARKERS). Blanks are the blank, the line feed and,
// unless SOFTCRASTEXT makes it an ordinary character, the soft return
// 0x8D.
//
// A line is a quote when, after leading blanks, an extra quote character
// comes first, or a ">" comes before any control character, "<", '"' or
// "'" within the first seven characters of the line (every line feed or
// soft return on the way lengthens that by one): so "JD> text" and
// "      > text" are quotes, "       > text", "<JD> text" and
// "\"a\" > b" are not.

#include <cstddef>

// The open area's extra quote characters (at most 10, copied); the reader
// sets them on entering an area. Empty by default.
void SetExtraQuoteChars(const char* chars);

constexpr int kQuotePrefixMax = 40;

// False for the end of the text.
bool IsQuoteChar(const char* p);
bool IsQuoteLine(const char* line);
// The quote prefix into out (kQuotePrefixMax + 1 bytes): the leading
// blanks, the initials and quote characters of every level, and one blank
// behind the last. Line feeds and soft returns are left out. Its length is
// returned and stored in length (when not null); 0 and an empty out for a
// line that is no quote.
//   "> text" "> " 2,  ">text" ">" 1,  "AB> text" "AB> " 4,
//   "> > text" "> > " 4,  " AB>> text" " AB>> " 6
int GetQuotePrefix(const char* line, char* out, int* length);
// The reader's colour for a quote line: the first quote colour for an odd
// number of quote characters in its prefix, the second for an even one.
int QuoteColour(const char* line);
// When text begins with prefix (case ignored), the prefix is replaced by
// replacement; the result is cut to size - 1 characters. True when
// replaced.
bool ReplacePrefix(char* text, size_t size, const char* prefix, const char* replacement);
