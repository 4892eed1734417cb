#pragma once
// The line tokenizer of every configuration-style reader: the main
// configuration, the key, language and help files, other programs' area
// configurations and the command line. A line is split in place into a key
// word and its value; keywords are then known only by their checksum.
//
// Splitting rules, on a writable zero-terminated line (codes 1-32 are blanks):
//  - the key is a bare word, or text in double quotes, single quotes or
//    parentheses ("Quoted key", 'key', (Paren key)); a quote preceded by a
//    backslash does not close a quoted key, and \" in the key becomes ";
//  - a bare word ends at a blank or control character, and at "=" when
//    stop_at_equals is set; trailing commas of a bare word so ended are cut
//    (a bare word that runs to the end of the line keeps them);
//  - with stop_at_equals, "=" between key and value is skipped;
//  - the value runs to the first ";" outside double-quoted stretches (the
//    comment) and loses its trailing blanks; quotes around it stay.
// The scan never steps past the line's terminator.

#include <cstdint>

// On entry cursor points into the line; on return key points to the key and
// cursor to the value (both terminated, both inside the line, possibly empty).
void get_keyword_value(char*& key, char*& cursor, bool stop_at_equals);
// get_keyword_value without the stop at "=": what every file reader uses.
void get_keyword(char*& key, char*& cursor);
// get_keyword, then the keyword checksum of the upper-cased key (start 0):
// the dispatch key of every keyword table.
uint16_t get_keyword_crc(char*& key, char*& cursor);
// Whether a word of the line (before its comment) opens a quote, double or
// single, that the line never closes: get_keyword would take the rest of
// the line as that one word.
bool has_open_quote(const char* line);
