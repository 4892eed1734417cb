#pragma once
// Value forms of the handlers from the robot names to the zone gate beyond
// the shared ones (keyword_values.h) and those of the neighbouring families
// (keyword_values_a_e.h, keyword_values_e_k.h, keyword_values_k_r.h): the
// character-set names.

// The longest character-set name.
constexpr int kCharsetNameMax = 16;
// A character-set name in place: cut to kCharsetNameMax characters,
// upper-cased, and with underscores turned into blanks when asked (a
// configuration word cannot hold the blank of names such as "IBM PC").
// Returns text.
char* CfgCharsetName(char* text, bool underscore_blank);
