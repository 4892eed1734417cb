#pragma once
// The program's texts are in code page 437; the desktop's clipboard tools
// speak UTF-8. These convert between the two for the clipboard.

#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a code-page-437 code. Codes 0-127 are ASCII as
// they are (line ends and tabs included, no control-code glyphs).
char32_t oem_to_unicode(unsigned char c);

// Code page 437 to UTF-8.
std::string oem_to_utf8(std::string_view text);
// UTF-8 to code page 437: characters the code page has become their codes,
// other characters "?". A byte that does not begin a well-formed UTF-8
// sequence is taken as a code-page-437 code as it is, so a text that was
// never converted comes through unchanged.
std::string utf8_to_oem(std::string_view text);

}  // namespace platform
