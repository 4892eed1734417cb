#pragma once
// The quote prefix of a template's quote: the area's quote string with the
// sender's initials put in.

#include <string>

// The initials of a name: after leading blanks, the first letter of each run
// of letters (A-Z, a-z and every byte from 0x80 up), at most 9; an "@" ends
// the name. "Anna Berg" gives "AB", "J.R.R. Tolkien" "JRRT".
std::string QuoteInitials(const char* name);

// The quote string with "F" or "f" replaced by the first initial, "L" or "l"
// by the last (only when there are two or more), "M" or "m" by the middle
// ones (only when there are three or more); every other character stands
// for itself. " FL> " gives " AB> " for Anna Berg and " S> " for Sysop.
std::string QuotePrefix(const char* quote_string, const char* name);
