/*
 * Runs the keyword parser over a table of lines and compares the key and value it cuts out with
 * the expected ones. A table row goes through split, which hands the parser a writable copy,
 * because the parser puts terminators into the line itself and moves the cursor from the start of
 * the line to the value. The results come back as strings, so they can be compared after that copy
 * is gone. Two further tests call the sibling functions directly, to chain words and to check the
 * key's checksum.
 */
#include "yall/keyword.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "yall/checksum.h"

namespace {

struct Split {
  std::string key, value;
};

// Splits a copy of the line held in a heap block of exactly its size, so
// that the sanitizer build sees any step past the terminator, and checks
// that key and value point into the line.
Split split(const char* line, bool stop_at_equals) {
  // The length counts the terminator, so the range checks below accept a pointer to the terminator
  // itself, which is what an empty key or value may be.
  size_t n = std::strlen(line) + 1;
  std::unique_ptr<char[]> buf(new char[n]);
  std::memcpy(buf.get(), line, n);
  char* key = nullptr;
  char* cursor = buf.get();
  get_keyword_value(key, cursor, stop_at_equals);
  EXPECT_TRUE(key >= buf.get() && key < buf.get() + n) << line;
  EXPECT_TRUE(cursor >= buf.get() && cursor < buf.get() + n) << line;
  // Both pointers become strings here, before buf frees the line they point into.
  return {key, cursor};
}

struct Case {
  const char* label;
  const char* line;
  // Lets = end the key: with it "-C=file" gives "-C" and "file", without it the whole text is the
  // key and the value is empty.
  bool stop_at_equals;
  const char* key;
  const char* value;
};

// Keys lose their quotes, values keep them. A semicolon cuts the value unless double quotes are
// open: in KEY "a\";b";c the escaped quote does not close the stretch, so the cut falls at the
// second semicolon.
const Case kCases[] = {
    {"empty line", "", false, "", ""},
    {"blanks only", " \t\x01 ", false, "", ""},
    {"key alone", "KEY", false, "KEY", ""},
    {"comment only", "; remark", false, ";", "remark"},
    {"blanks, value and comment", "  AREADEF   \"My area\"  ; comment", false, "AREADEF", "\"My area\""},
    {"double-quoted key", "\"Quoted key\" value", false, "Quoted key", "value"},
    {"single-quoted key", "'Quoted key' value", false, "Quoted key", "value"},
    {"parenthesised key", "(Paren key)value", false, "Paren key", "value"},
    {"empty quoted key", "\"\" value", false, "", "value"},
    {"commas after a word", "WORD,, value", false, "WORD", "value"},
    {"commas at the end of the line", "WORD,,", false, "WORD,,", ""},
    {"commas only", ",, value", false, "", "value"},
    {"semicolon in double quotes", "KEY \"a;b\" ; c", false, "KEY", "\"a;b\""},
    {"single quotes do not protect", "KEY 'a;b'", false, "KEY", "'a"},
    {"escaped quote keeps the stretch open", "KEY \"a\\\";b\";c", false, "KEY", "\"a\\\";b\""},
    {"unclosed quote in the value", "KEY \"a;b", false, "KEY", "\"a;b"},
    {"trailing blanks cut", "KEY value \t ", false, "KEY", "value"},
    {"inner blanks kept", "KEY a  b", false, "KEY", "a  b"},
    {"option with =", "-C=file", true, "-C", "file"},
    {"blanks around =", "KEY = value", true, "KEY", "value"},
    {"= kept without the stop", "-C=file", false, "-C=file", ""},
    {"= after a quoted key", "\"a b\"=x", true, "a b", "x"},
    {"escaped quotes in the key", "\"say \\\"hi\\\"\" x", false, "say \"hi\"", "x"},
    {"escaped quote in a bare word", "a\\\"b c", false, "a\"b", "c"},
    {"high bytes are not blanks", "\x81\xFF x", false, "\x81\xFF", "x"},
    // Lines that end right after a quote, a parenthesis or a backslash.
    {"lone double quote", "\"", false, "", ""},
    {"lone single quote", "'", false, "", ""},
    {"lone parenthesis", "(", false, "", ""},
    {"unclosed quoted key", "\"open key", false, "open key", ""},
    {"unclosed parenthesis", "(open", false, "open", ""},
    {"quoted key ends in a backslash", "\"abc\\", false, "abc\\", ""},
    {"escaped quote at the end of a key", "\"abc\\\"", false, "abc\"", ""},
    {"value ends in a quote", "KEY \"", false, "KEY", "\""},
    {"value ends in a backslash", "KEY a\\", false, "KEY", "a\\"},
    {"value ends in an escaped quote", "KEY \"a\\\"", false, "KEY", "\"a\\\""},
    {"word ends in a backslash", "KEY\\", false, "KEY\\", ""},
    {"= at the end", "KEY=", true, "KEY", ""},
    {"= alone", "=", true, "", ""},
};

}  // namespace

TEST(GetKeywordValue, Cases) {
  for (const Case& c : kCases) {
    Split s = split(c.line, c.stop_at_equals);
    EXPECT_EQ(s.key, c.key) << c.label;
    EXPECT_EQ(s.value, c.value) << c.label;
  }
}

// The key is terminated in the line itself and the cursor moves on, so a
// reader can take a second word off the value.
TEST(GetKeyword, SecondWordFromTheValue) {
  // An array rather than a pointer to a literal, because the parser writes into it.
  char line[] = "AKA 2:1/2 ,3:4/5";
  char* key;
  char* cursor = line;
  get_keyword(key, cursor);
  EXPECT_STREQ(key, "AKA");
  char* first;
  get_keyword(first, cursor);
  EXPECT_STREQ(first, "2:1/2");
  EXPECT_STREQ(cursor, ",3:4/5");
}

TEST(GetKeywordCrc, ChecksumOfUpperCasedKey) {
  char line[] = "  LoadLanguage english.lng ; the language";
  char* key;
  char* cursor = line;
  // The checksum is that of the upper-cased key, while the key left in the line keeps its own
  // case.
  EXPECT_EQ(get_keyword_crc(key, cursor), keyword_crc("LOADLANGUAGE"));
  EXPECT_STREQ(key, "LoadLanguage");
  EXPECT_STREQ(cursor, "english.lng");

  // An empty line gives 0. The cursor must be set again, since it still points into the other
  // line.
  char empty[] = "";
  cursor = empty;
  EXPECT_EQ(get_keyword_crc(key, cursor), 0);
}
