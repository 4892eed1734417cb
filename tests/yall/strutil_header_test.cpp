// Header character classes and header-text helpers, the encoded-word
// splitter, the C escape decoder, the byte-literal parser and the picture
// codes of yall/strutil.h.

#include "yall/strutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Pins down the character table behind the header functions and then the functions that walk,
// quote, unquote and split header text, followed by the escape, byte-literal and picture parsers.
// The class tests compare whole bit masks, so a bit too many fails as much as a missing one. The
// text functions report progress by pointers into the input or by the destination they filled.
// Tables cover the ordinary form next to input that stops too early, since these parsers must halt
// at the terminator.
TEST(HeaderClasses, Table) {
  EXPECT_EQ(header_class('\0'), kHdrAscii | kHdrControl | kHdrWordEnd);
  EXPECT_EQ(header_class(' '), kHdrAscii | kHdrSpace | kHdrWordEnd);
  EXPECT_EQ(header_class('\t'), kHdrAscii | kHdrControl | kHdrSpace | kHdrWordEnd);
  EXPECT_EQ(header_class('\x7f'), kHdrAscii | kHdrControl);
  EXPECT_EQ(header_class('q'), kHdrAscii | kHdrLetter);
  EXPECT_EQ(header_class('7'), kHdrAscii);
  EXPECT_EQ(header_class('.'), kHdrAscii | kHdrEscaped | kHdrWordEnd | kHdrEncodedSpecial);
  EXPECT_EQ(header_class('?'), kHdrAscii | kHdrTokenSpecial | kHdrEncodedSpecial);
  for (char c : std::string("()<>@,;:\\\"[]"))
    EXPECT_EQ(header_class(c), kHdrAscii | kHdrEscaped | kHdrWordEnd | kHdrTokenSpecial | kHdrEncodedSpecial) << c;
  // Where char is signed these codes are negative, so the lookup has to treat them as unsigned to
  // stay inside its table.
  for (unsigned c = 128; c < 256; ++c) EXPECT_EQ(header_class(static_cast<char>(c)), 0u) << c;

  int letters = 0, escaped = 0, token = 0, encoded = 0;
  for (unsigned c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    letters += has_header_class(ch, kHdrLetter);
    escaped += has_header_class(ch, kHdrEscaped);
    token += has_header_class(ch, kHdrTokenSpecial);
    encoded += has_header_class(ch, kHdrEncodedSpecial);
  }
  EXPECT_EQ(letters, 52);
  // The twelve characters of the loop above and the dot make 13.
  EXPECT_EQ(escaped, 13);
  EXPECT_EQ(token, 15);
  EXPECT_EQ(encoded, 16);
}

TEST(HeaderText, Skipping) {
  EXPECT_STREQ(skip_header_space(" \t x"), "x");
  // Blank and tab are header space; a carriage return is not, although it is a control character.
  EXPECT_STREQ(skip_header_space("\r x"), "\r x");
  EXPECT_STREQ(skip_delimiters(" ,.<a"), "a");
  EXPECT_STREQ(skip_delimiters("..."), "");
  EXPECT_STREQ(skip_to_delimiter("abc,d"), ",d");
  // A high byte is no delimiter, so the walk runs to the end. The literal is split because "c"
  // would otherwise join the hex escape.
  EXPECT_STREQ(skip_to_delimiter("ab\xe9" "c"), "");

  const struct {
    const char* input;  // behind the opening quote
    const char* rest;
  } quoted[] = {
      {"", ""}, {"abc\" d", " d"}, {"a\\\"b\"c", "c"}, {"unclosed", ""}, {"ends in \\", ""},
  };
  // A backslash protects the next character, so the walk over a\"b"c ends behind the second quote.
  // With a backslash as the last character it must stop at the terminator instead of stepping over
  // it.
  for (const auto& c : quoted) EXPECT_STREQ(skip_quoted_string(c.input), c.rest) << c.input;

  const char* t = "ab \t";
  // The result points at the "b" itself, not behind it. A text without such a character gives
  // null.
  EXPECT_EQ(last_nonblank(t), t + 1);
  EXPECT_EQ(last_nonblank(" \t"), nullptr);
  EXPECT_EQ(last_nonblank(""), nullptr);
  EXPECT_TRUE(is_header_blank(""));
  EXPECT_TRUE(is_header_blank(" \t "));
  EXPECT_FALSE(is_header_blank(" \n"));
}

TEST(HeaderText, Quote) {
  // quote_header_text looks at what dest already holds, so dest must be a terminated text before
  // the call.
  char dest[64] = "";
  EXPECT_STREQ(quote_header_text(dest, "J. \"Doe\" <x>"), "J\\. \\\"Doe\\\" \\<x\\>");
  // An opening quote in dest asks for the quoted form: the text goes behind it and a closing quote
  // follows.
  strcpy(dest, "\"");
  EXPECT_STREQ(quote_header_text(dest, "a.b"), "\"a\\.b\"");
  strcpy(dest, "\"");
  EXPECT_STREQ(quote_header_text(dest, ""), "\"\"");

  const struct {
    const char* label;
    const char* start;
    const char* text;
    // The size counts the opening quote and the terminator too. At 3 there is room for two quotes
    // and the terminator and none for text; at 5 the pair for the dot would need 6 bytes with the
    // closing quote, so it is left out whole.
    size_t size;
    const char* expected;
  } bounded[] = {
      {"fits exactly", "", "a.b", 6, "a\\.b"},
      {"pair left out whole", "", "ab.", 4, "ab"},
      {"after a pair", "", "a.b", 4, "a\\."},
      {"quoted keeps closing quote", "\"", "a.b", 5, "\"a\""},
      {"quoted, room for the quotes only", "\"", "abc", 3, "\"\""},
      {"one byte", "", "abc", 1, ""},
  };
  for (const auto& c : bounded) {
    char buf[16];
    // The filler makes a write at buf[size] visible in the check below.
    memset(buf, 'X', sizeof buf);
    strcpy(buf, c.start);
    EXPECT_STREQ(quote_header_text(buf, c.text, c.size), c.expected) << c.label;
    EXPECT_EQ(buf[c.size], 'X') << c.label << ": wrote past the size";
  }
}

TEST(HeaderText, Unquote) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"", ""},         {"\"", ""},          {"\"\"", ""},        {"abc", "abc"},
      {"a\\\\b", "a\\b"}, {"ab\\", "ab"},      {"\"a\\\"b\"", "a\"b"}, {"\"abc", "ab"},
  };
  // Behind an opening quote the last character is dropped whatever it is, so "abc without its
  // closing quote gives ab. A lone backslash at the end disappears.
  for (const auto& c : cases) {
    char dest[32];
    EXPECT_STREQ(unquote_header_text(dest, c.input), c.expected) << c.input;
    char buf[32];
    strcpy(buf, c.input);
    // Source and destination may be the same, as the result does not outgrow the input.
    EXPECT_STREQ(unquote_header_text(buf, buf), c.expected) << c.input << " in place";
  }
}

TEST(EncodedWord, Split) {
  // Each buffer can take kEncodedWordMax characters and a terminator, so no single part can
  // outgrow it.
  char cs[kEncodedWordMax + 1], enc[kEncodedWordMax + 1], txt[kEncodedWordMax + 1];
  const char* word = "=?utf-8?Q?caf=E9_=3F?= rest";
  // The return value points behind the closing "?=", and the three parts come out still encoded.
  EXPECT_STREQ(split_encoded_word(word, cs, enc, txt), " rest");
  EXPECT_STREQ(cs, "utf-8");
  EXPECT_STREQ(enc, "Q");
  EXPECT_STREQ(txt, "caf=E9_=3F");

  const struct {
    const char* label;
    const char* input;
  } bad[] = {
      {"empty", ""},
      {"no opening", "?utf-8?Q?x?="},
      {"empty charset", "=??Q?x?="},
      {"special in charset", "=?utf.8?Q?x?="},
      {"empty encoding", "=?utf-8??x?="},
      {"special in encoding", "=?utf-8?Q/?x?="},
      {"empty text", "=?utf-8?Q?" "?="},
      {"no closing equals", "=?utf-8?Q?x? "},
      {"ends in the charset", "=?utf-8"},
      {"ends in the text", "=?utf-8?Q?x"},
  };
  for (const auto& c : bad) {
    // Junk in the outputs proves that a refused word empties them, even parts that were split off
    // before the fault was met.
    strcpy(cs, "junk");
    strcpy(enc, "junk");
    strcpy(txt, "junk");
    EXPECT_EQ(split_encoded_word(c.input, cs, enc, txt), nullptr) << c.label;
    EXPECT_STREQ(cs, "") << c.label;
    EXPECT_STREQ(enc, "") << c.label;
    EXPECT_STREQ(txt, "") << c.label;
  }

  // "=?a?b?" and "?=" are 8 characters: a text of 67 makes 75.
  std::string longest = "=?a?b?" + std::string(67, 'x') + "?=";
  EXPECT_NE(split_encoded_word(longest.c_str(), cs, enc, txt), nullptr);
  EXPECT_EQ(strlen(txt), 67u);
  // One more character makes 76, which is past the limit.
  std::string too_long = "=?a?b?" + std::string(68, 'x') + "?=";
  EXPECT_EQ(split_encoded_word(too_long.c_str(), cs, enc, txt), nullptr);

  // A writable input gives a writable result, here the position of "!" behind the nine characters
  // of the word.
  char writable[] = "=?a?B?x?=!";
  EXPECT_EQ(split_encoded_word(writable, cs, enc, txt), writable + 9);
}

TEST(Escapes, DecodeC) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a\\101\\x42g", "aABg"},
      {"a\\101\\x42c", "aA,"},  // "c" is a hex digit too: 0x42C modulo 256
      {"\\q", ""},
      {"ab\\", "ab"},
      {"\\x", "x"},
      {"\\xg", "xg"},
      {"\\x141", "A"},      // all hex digits, modulo 256
      {"\\777", "\xff"},    // octal modulo 256
      {"\\1234", "\x9c"},   // all consecutive octal digits
      {"\\101x", "Ax"},
      {"\\8", ""},
      {"\\\"\\'\\?\\\\", "\"'?\\"},
      {"\\a\\b\\f\\n\\r\\t\\v", "\a\b\f\n\r\t\v"},
  };
  // Numeric escapes take every digit that follows and keep the low byte: \1234 is 668, and 668 -
  // 512 = 156 = 0x9C. An unknown escape such as \q vanishes with its letter, whereas \x without
  // digits loses just the backslash. Decoding works inside buf.
  for (const auto& c : cases) {
    char buf[64];
    strcpy(buf, c.input);
    EXPECT_STREQ(decode_c_escapes(buf), c.expected) << c.input;
  }
}

TEST(Escapes, ByteLiteral) {
  // Hex digits behind "$" are read in pairs and a last single digit stands alone, so $ABC gives AB
  // and 0C. "#" takes a decimal number modulo 256, hence #256 is a zero byte.
  const struct {
    const char* label;
    const char* input;
    size_t max;
    std::string bytes;
  } cases[] = {
      {"empty", "", 255, ""},
      {"the example", "\"AT\"#13$0A0B", 255, "AT\x0d\x0a\x0b"},
      {"hex pairs", "$0D0A", 255, "\r\n"},
      {"lone last hex digit", "$ABC", 255, "\xab\x0c"},
      {"hex lower case", "$ff", 255, "\xff"},
      {"decimal modulo 256", "#256#65", 255, std::string("\0A", 2)},
      {"hash without digits", "# #", 255, ""},
      {"dollar without digits", "$ $g", 255, ""},
      {"single quotes hold double", "'say \"hi\"'", 255, "say \"hi\""},
      {"unclosed quote", "\"abc", 255, "abc"},
      {"between parts ignored", "x #65 y , 'B'", 255, "AB"},
      {"cut at max", "\"abcdef\"", 3, "abc"},
  };
  for (const auto& c : cases) {
    char dest[256];
    parse_byte_literal(dest, c.input, c.max);
    // The first byte of dest is the length. Reading by that length, not up to a terminator, keeps
    // zero bytes in the comparison.
    EXPECT_EQ(std::string(dest + 1, static_cast<unsigned char>(dest[0])), c.bytes) << c.label;
  }

  std::string many = "$" + std::string(600, 'A');  // 300 bytes asked for
  char dest[256];
  parse_byte_literal(dest, many.c_str());
  // 600 hex digits ask for 300 bytes, but the length byte cannot count past 255.
  EXPECT_EQ(static_cast<unsigned char>(dest[0]), 255);
  char small[80];
  // 79 bytes and the length byte fill small exactly.
  parse_byte_literal(small, many.c_str(), 79);
  EXPECT_EQ(static_cast<unsigned char>(small[0]), 79);
  parse_byte_literal(dest, many.c_str(), 1000);
  EXPECT_EQ(static_cast<unsigned char>(dest[0]), 255) << "max is capped at 255";
}

TEST(Pictures, Codes) {
  // 1 means accepted, 0 refused and -1 an unknown code. Codes are case-sensitive: "A" is known,
  // "a" is not.
  const struct {
    char code;
    const char* accepted;
    const char* refused;
  } cases[] = {
      {'%', "09 ", "a-"},
      {'*', " a~\x80\xff", "\x01\x7f"},
      {'9', "05+-.", " a"},
      {'#', "09", " +"},
      {'A', "aZ ", "1-\x81"},
      {'L', "b ", "2"},
      {'M', "c ", "3"},
      {'U', "D ", "4"},
      {'D', "19-/", " ."},
      {'F', "aZ9.\\:_\x01", "*?;,=+<>|/[]\""},
      {'H', "09afAF", "gG "},
      {'P', "a1 ", "-."},
      {'X', "Z0 ", "_"},
      {'T', "5 ()-", "+a"},
      {'?', "a \x01\xff*", ""},
      {'W', "*?a.", ";,=+<>|/[]\""},
      {'Y', "YNyn", "xX "},
  };
  for (const auto& c : cases) {
    for (const char* p = c.accepted; *p; ++p) EXPECT_EQ(picture_char_ok(*p, c.code), 1) << c.code << " " << *p;
    for (const char* p = c.refused; *p; ++p) EXPECT_EQ(picture_char_ok(*p, c.code), 0) << c.code << " " << *p;
  }
  // The loops above stop at a zero byte, so that character needs checks of its own.
  EXPECT_EQ(picture_char_ok('\0', 'F'), 1);
  EXPECT_EQ(picture_char_ok('\0', 'Y'), 0);
  EXPECT_EQ(picture_char_ok('a', 'Z'), -1);
  EXPECT_EQ(picture_char_ok('a', 'a'), -1);
}
