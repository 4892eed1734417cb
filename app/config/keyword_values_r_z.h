#pragma once
// Value forms of the handlers from the robot names to the zone gate beyond
// the shared ones (keyword_values.h) and the current-value and group-capable
// forms of the neighbouring families (keyword_values_e_k.h,
// keyword_values_k_r.h): values with their quotes removed, and character-set
// names.

// The current value with the quotes around it removed, in place.
char* CfgUnquotedValue();

// The longest character-set name.
constexpr int kCharsetNameMax = 16;
// A character-set name in place: cut to kCharsetNameMax characters,
// upper-cased, and with underscores turned into blanks when asked (a
// configuration word cannot hold the blank of names such as "IBM PC").
// Returns text.
char* CfgCharsetName(char* text, bool underscore_blank);
