// Conversions of yall/strutil.h: length-prefixed texts, numbers,
// capitalisation, the code-page case rules, name reordering, the scrambler,
// the list lookup, the comparators and the static formatter.

#include "yall/strutil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/text_cases.h"

// Checks conversions that mostly work on a caller's buffer, either in place or from a source into
// a destination. in_place hands a writable form of the input to one function and gives back the
// resulting text, which lets the tables state plain input and output pairs. Where a function takes
// both a destination and a source, the name tests run it once with separate buffers and once with
// the same one. The remaining checks pin down buffer sizes, byte ranges above 127 and what happens
// to empty input.
TEST(StrConvert, Pascal) {
  EXPECT_EQ(in_place(std::string("\0", 1), pascal_to_c), "");
  EXPECT_EQ(in_place("\x03" "abcdef", pascal_to_c), "abc");
  // The length byte says 5 but the maximum of 3 wins; in the next line the length 2 is below the
  // maximum and decides.
  EXPECT_EQ(in_place("\x05" "abcde", [](char* b) { pascal_to_c_max(b, 3); }), "abc");
  EXPECT_EQ(in_place("\x02" "abcde", [](char* b) { pascal_to_c_max(b, 3); }), "ab");

  unsigned char record[256];
  record[0] = 255;
  memset(record + 1, 'r', 255);
  char dest[11];
  // The record claims 255 characters, yet the limit of 10 leaves room for the terminator in the 11
  // bytes of dest.
  EXPECT_STREQ(copy_pascal_to_c(dest, record, 10), "rrrrrrrrrr");

  // In place in a buffer of exactly length + 1 bytes: no byte past it is touched.
  std::vector<char> exact(4);
  strcpy(exact.data(), "abc");
  c_to_pascal(exact.data());
  EXPECT_EQ(std::string(exact.data(), 4), std::string("\x03" "abc"));
  EXPECT_EQ(in_place("", [](char* b) { c_to_pascal(b); }), "");

  std::string long_text(300, 'L');
  // A distinct first character would expose a shift that loses or repeats the start of the text.
  long_text[0] = 'F';
  char buf[302];
  strcpy(buf, long_text.c_str());
  c_to_pascal(buf);
  // One byte holds the length, so 300 is stored modulo 256, which is 44.
  EXPECT_EQ(static_cast<unsigned char>(buf[0]), 44);
  EXPECT_EQ(std::string(buf + 1, 44), long_text.substr(0, 44));

  unsigned char pas[8];
  copy_c_to_pascal(pas, "hey");
  EXPECT_EQ(pas[0], 3);
  EXPECT_EQ(memcmp(pas + 1, "hey", 3), 0);
}

TEST(StrConvert, Numbers) {
  const struct {
    uint64_t n;
    const char* dots;
    const char* plain;
  } cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1.000", "1000"},
      {1234567, "1.234.567", "1234567"},
      {UINT64_MAX, "18.446.744.073.709.551.615", "18446744073709551615"},
  };
  for (const auto& c : cases) {
    char dest[kNumberTextSize];
    EXPECT_STREQ(number_with_dots(c.n), c.dots);
    EXPECT_STREQ(format_number_with_dots(dest, c.n), c.dots);
    EXPECT_STREQ(format_number(dest, c.n), c.plain);
  }
  // The largest value has 20 digits and 6 dots; with the terminator that is exactly
  // kNumberTextSize.
  EXPECT_EQ(strlen(number_with_dots(UINT64_MAX)) + 1, kNumberTextSize);
}

TEST(StrConvert, Capitalize) {
  // An apostrophe does not start a new word, a hyphen does. The byte 0x81 stays as it is but
  // counts as part of the word, so the "B" behind it becomes small.
  const TextCase cases[] = {
      {"empty", "", ""},
      {"mixed case", "jOHN o'brien-smith", "John O'brien-Smith"},
      {"every separator", "a.b/c_d,e f\tg", "A.B/C_D,E F\tG"},
      {"code page letters untouched", "\x81" "BER", "\x81" "ber"},
  };
  for (const auto& c : cases) EXPECT_EQ(in_place(c.input, capitalize_words), c.expected) << c.label;
}

TEST(StrConvert, CodePageCase) {
  // Each pair holds the small letter first and its capital second, as codes of code page 437.
  const unsigned char pairs[][2] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80},
                                    {0x91, 0x92}, {0x94, 0x99}, {0x9B, 0x9D}, {0xA4, 0xA5}};
  int uppers = 0;
  for (unsigned c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    uppers += is_upper_cp437(ch);
    bool paired = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    for (const auto& p : pairs) paired = paired || c == p[0] || c == p[1];
    // Codes outside the letter pairs must come back unchanged from both directions.
    if (!paired) {
      EXPECT_EQ(to_upper_cp437(ch), ch) << c;
      EXPECT_EQ(to_lower_cp437(ch), ch) << c;
    }
  }
  // 26 ASCII capitals and the 9 capitals from the table.
  EXPECT_EQ(uppers, 26 + 9);
  for (const auto& p : pairs) {
    EXPECT_EQ(static_cast<unsigned char>(to_upper_cp437(static_cast<char>(p[0]))), p[1]);
    EXPECT_EQ(static_cast<unsigned char>(to_lower_cp437(static_cast<char>(p[1]))), p[0]);
    EXPECT_TRUE(is_upper_cp437(static_cast<char>(p[1])));
    EXPECT_FALSE(is_upper_cp437(static_cast<char>(p[0])));
  }
  // Compiles only while these functions can be evaluated at compile time.
  static_assert(to_upper_cp437('q') == 'Q' && is_upper_cp437('Q') && !is_upper_cp437('1'));

  EXPECT_EQ(in_place("m\x81ller \x84", strupr_cp437), "M\x9aLLER \x8e");
  EXPECT_EQ(in_place("M\x9aLLER \x8e", strlwr_cp437), "m\x81ller \x84");
  EXPECT_EQ(in_place("", strupr_cp437), "");
}

TEST(StrConvert, Names) {
  // Trailing blanks go first, then the last blank splits the name. With two blanks before "Smith"
  // one of them stays behind "J R".
  const TextCase last_first[] = {
      {"empty", "", ""},
      {"no blank", "Sysop", "Sysop"},
      {"trailing blanks cut", "Sysop  ", "Sysop"},
      {"two words", "John Public   ", "Public, John"},
      {"three words", "John Q Public", "Public, John Q"},
      {"split at the last blank only", "J R  Smith", "Smith, J R "},
  };
  for (const auto& c : last_first) {
    char dest[64];
    EXPECT_STREQ(name_to_last_first(dest, c.input), c.expected) << c.label;
    // The comma makes the result one byte longer, "John Public" of 11 becoming 12, so a name
    // turned in place needs that spare byte.
    EXPECT_EQ(in_place(c.input, [](char* b) { name_to_last_first(b, b); }), c.expected) << c.label << " in place";
  }
  // The first comma splits, and one blank behind it is dropped if present; "a,b,c" therefore gives
  // "b,c a".
  const TextCase first_last[] = {
      {"empty", "", ""},
      {"no comma", "John Public", "John Public"},
      {"comma and blank", "Public, John Q", "John Q Public"},
      {"comma only", "Public,John", "John Public"},
      {"first comma", "a,b,c", "b,c a"},
  };
  for (const auto& c : first_last) {
    char dest[64];
    EXPECT_STREQ(name_to_first_last(dest, c.input), c.expected) << c.label;
    EXPECT_EQ(in_place(c.input, [](char* b) { name_to_first_last(b, b); }), c.expected) << c.label << " in place";
  }
}

TEST(StrConvert, XorScramble) {
  char buf[] = "Secret text";
  xor_scramble(buf, "key");
  EXPECT_STRNE(buf, "Secret text");
  // Text and key both have "e" in second place, and equal characters give zero under XOR. Leaving
  // them unchanged keeps the text from ending early.
  EXPECT_EQ(strlen(buf), 11u) << "no zero byte";
  xor_scramble(buf, "key");
  EXPECT_STREQ(buf, "Secret text");

  char same[] = "kkk";
  EXPECT_STREQ(xor_scramble(same, "k"), "kkk") << "equal characters stay";
  char any[] = "abc";
  EXPECT_STREQ(xor_scramble(any, ""), "abc");
}

TEST(StrConvert, ListsAndComparators) {
  // The null pointer ends the list. Positions count from 1, which leaves 0 free for "not found".
  const char* list[] = {"alpha", "Beta", "gamma", nullptr};
  EXPECT_EQ(index_in_list(nullptr, "alpha"), 0);
  EXPECT_EQ(index_in_list(list, ""), 0);
  EXPECT_EQ(index_in_list(list, "ALPHA"), 1);
  EXPECT_EQ(index_in_list(list, "beta"), 2);
  EXPECT_EQ(index_in_list(list, "Gamma"), 3);
  EXPECT_EQ(index_in_list(list, "delta"), 0) << "not the last entry's number";

  const char* words[] = {"b", "B", "a", "C"};
  qsort(words, 4, sizeof words[0], compare_texts);
  EXPECT_EQ(std::vector<std::string>(words, words + 4), (std::vector<std::string>{"B", "C", "a", "b"}));
  qsort(words, 4, sizeof words[0], compare_texts_nocase);
  // "b" and "B" compare equal here and qsort does not promise their order, so just the two ends
  // are checked.
  EXPECT_STREQ(words[0], "a");
  EXPECT_STREQ(words[3], "C");
}

TEST(StrConvert, FormatStatic) {
  EXPECT_STREQ(format_static("%s-%d", "x", 42), "x-42");
  std::string big(1000, 'z');
  EXPECT_EQ(strlen(format_static("%s", big.c_str())), kFormatStaticSize - 1);
}
