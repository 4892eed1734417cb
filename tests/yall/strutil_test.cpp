// Trimming, skipping, searching and replacing of yall/strutil.h; the
// conversions are in strutil_convert_test.cpp, the header-text helpers,
// escapes, byte literals and pictures in strutil_header_test.cpp.

#include "yall/strutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/text_cases.h"

// Checks the editing functions that trim, cut, pad, search, delete, insert and replace in a
// caller's buffer. Many tables run through in_place, which returns the text a function left
// behind; the searches compare pointers instead, so the exact position counts. Edits that can fail
// return null and must leave the text as it was, and the bounded forms are tried at sizes that
// just fit and just fail. The tokenizer is the one object with state: first takes the text and
// next goes on from there.
TEST(StrTrim, TrimFunctions) {
  // Control characters such as code 1 count as blanks here, while 127 and 160 do not.
  const TextCase left[] = {
      {"empty", "", ""},
      {"only blanks", " \t\x01 ", ""},
      {"leading blanks", "\t\x01 abc ", "abc "},
      {"nothing to do", "abc", "abc"},
      {"127 and 160 are not blanks", "\x7f\xa0 x", "\x7f\xa0 x"},
  };
  for (const auto& c : left) EXPECT_EQ(in_place(c.input, trim_left), c.expected) << c.label;

  // 0xFF is negative where char is signed, and a signed comparison with the blank would wrongly
  // cut it.
  const TextCase right[] = {
      {"empty", "", ""},
      {"only blanks", "   ", ""},
      {"trailing blanks and controls", "abc \t\r\n\x01", "abc"},
      {"high byte kept", "a\xff", "a\xff"},
  };
  for (const auto& c : right) EXPECT_EQ(in_place(c.input, trim_right), c.expected) << c.label;

  // This form knows the six white-space characters and no other controls, so "abc\x01 " loses its
  // blank and stops at code 1.
  const TextCase space[] = {
      {"empty", "", ""},
      {"all six white spaces", "abc \t\r\n\v\f", "abc"},
      {"code 1 is not white space", "abc\x01 ", "abc\x01"},
  };
  for (const auto& c : space) EXPECT_EQ(in_place(c.input, trim_right_space), c.expected) << c.label;
}

TEST(StrTrim, SkipAndFind) {
  const char* t = "  \x01word rest";
  // Two blanks and code 1 are skipped, which puts the word at t + 3; its four letters end at t +
  // 7.
  EXPECT_EQ(skip_blanks_const(t), t + 3);
  EXPECT_EQ(skip_blanks(t), t + 3);
  EXPECT_EQ(skip_word_const(t + 3), t + 7);
  // 127 ends a word although trimming does not treat it as a blank. Bytes from 128 up belong to
  // the word.
  EXPECT_STREQ(skip_word("ab\x7f" "c"), "\x7f" "c");
  EXPECT_STREQ(skip_word("a\x80\xff b"), " b");
  EXPECT_STREQ(skip_word(""), "");
  EXPECT_STREQ(skip_digits("123a4"), "a4");
  EXPECT_STREQ(skip_digits("x"), "x");
  EXPECT_STREQ(skip_char("xxxy", 'x'), "y");
  // Skipping the zero character must not move, or the walk would pass the terminator.
  EXPECT_STREQ(skip_char("abc", '\0'), "abc");
  EXPECT_STREQ(skip_set("  ,,a, ", " ,"), "a, ");
  EXPECT_STREQ(skip_set("abc", ""), "abc");
  EXPECT_STREQ(skip_set("\xe9\xe9z", "\xe9"), "z");
  EXPECT_STREQ(skip_set(",,,", ","), "");
  EXPECT_STREQ(find_char_or_end("abc", 'b'), "bc");
  EXPECT_STREQ(find_char_or_end("abc", 'z'), "");
  EXPECT_STREQ(find_char_or_end("abc", '\0'), "");
  EXPECT_STREQ(end_of_text("abc"), "");

  char buf[] = "a.b.c;d.e";
  // Replacement ends at the first ";", so the dot behind it stays, and the result points at that
  // ";". Without a stop character it points at the terminator.
  char* stop = replace_char_until(buf, ';', '.', '-');
  EXPECT_STREQ(buf, "a-b-c;d.e");
  EXPECT_EQ(stop, buf + 5);
  char buf2[] = "a.b";
  EXPECT_EQ(replace_char_until(buf2, ';', '.', '-'), buf2 + 3);
  EXPECT_STREQ(buf2, "a-b");

  // The writable forms give writable positions into the same text.
  char w[] = "  ab12";
  skip_blanks(w)[0] = 'X';
  EXPECT_STREQ(w, "  Xb12");
}

TEST(StrTrim, CutAt) {
  char buf[] = "abc def";
  // cut_at puts a terminator here and returns the position behind it. On an existing terminator it
  // does not move, so repeated cutting cannot leave the text.
  EXPECT_EQ(cut_at(buf + 3), buf + 4);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(cut_at(buf + 3), buf + 3);  // at the terminator now
}

TEST(StrTrim, Widths) {
  struct {
    const char* label;
    const char* input;
    size_t n;
    const char* expected;
  } widths[] = {
      {"empty to 2", "", 2, "  "},
      {"cut to 0", "abc", 0, ""},
      {"pad", "abc", 5, "abc  "},
      {"cut", "abcdef", 3, "abc"},
      {"same", "abc", 3, "abc"},
  };
  // Padding lengthens the text, so the buffer needs n + 1 bytes even when the input is short.
  for (const auto& c : widths) EXPECT_EQ(in_place(c.input, [&](char* b) { set_width(b, c.n); }), c.expected) << c.label;

  // The length stays the same: trailing white space is taken off and the same number of blanks
  // goes in front, so "ab\t\n" gives two blanks and "ab". A text of nothing but white space is
  // left alone, tabs included.
  const TextCase justify[] = {
      {"empty", "", ""},
      {"only white space stays", " \t ", " \t "},
      {"no trailing space", "abc", "abc"},
      {"two trailing blanks", "abc  ", "  abc"},
      {"tab and newline become blanks", "ab\t\n", "  ab"},
      {"leading blank kept", " a ", "  a"},
  };
  for (const auto& c : justify) EXPECT_EQ(in_place(c.input, right_justify), c.expected) << c.label;

  struct {
    const char* label;
    const char* input;
    size_t n;
    const char* left;
    const char* right;
  } scrolls[] = {
      {"empty", "", 3, "", ""},
      {"none", "abcd", 0, "abcd", "abcd"},
      {"one", "abcd", 1, "bcd ", " abc"},
      {"whole length", "abcd", 4, "    ", "    "},
      {"more than the length", "abcd", 10, "    ", "    "},
  };
  // Scrolling keeps the length and fills the freed places with blanks. A count above the length
  // acts like the length, so 10 on "abcd" gives four blanks.
  for (const auto& c : scrolls) {
    EXPECT_EQ(in_place(c.input, [&](char* b) { scroll_left(b, c.n); }), c.left) << c.label;
    EXPECT_EQ(in_place(c.input, [&](char* b) { scroll_right(b, c.n); }), c.right) << c.label;
  }
}

TEST(StrTrim, AbbreviateMiddle) {
  // The width n includes the tilde. For 8 the result has 4 characters from the start, the tilde
  // and 3 from the end; for 7 the start keeps its 4 and the end gives 2. A width of 1 has no room
  // for the tilde, and a text that fits is copied whole.
  struct {
    const char* input;
    size_t n;
    const char* expected;
  } cases[] = {
      {"", 0, ""},          {"abcdef", 0, ""},         {"abcdef", 1, "a"},
      {"abcdef", 2, "a~"},  {"abcdefghijkl", 8, "abcd~jkl"}, {"abcdefghijkl", 7, "abcd~kl"},
      {"abcdefgh", 8, "abcdefgh"}, {"abc", 8, "abc"},
  };
  for (const auto& c : cases) {
    char dest[64];
    memset(dest, 'X', sizeof dest);
    EXPECT_STREQ(abbreviate_middle(dest, c.input, c.n), c.expected) << c.input << " to " << c.n;
    // In place, the end of the text moves towards the front inside the same buffer, so it must be
    // read before it is overwritten.
    EXPECT_EQ(in_place(c.input, [&](char* b) { abbreviate_middle(b, b, c.n); }), c.expected) << "in place";
  }
}

TEST(StrTrim, CopyBounded) {
  struct {
    size_t n;
    const char* expected;
  } cases[] = {{0, ""}, {1, ""}, {4, "abc"}, {7, "abcdef"}, {20, "abcdef"}};
  // n is the size of the buffer, not a number of characters: 4 gives three characters and the
  // terminator. With n 0 the result is still a terminated empty text, so dest needs one byte even
  // then.
  for (const auto& c : cases) {
    char dest[32];
    memset(dest, 'X', sizeof dest);
    copy_bounded(dest, "abcdef", c.n);
    EXPECT_STREQ(dest, c.expected) << c.n;
    // For n 0 the byte at dest[0] is the terminator itself, so the filler check leaves that case
    // out.
    if (c.n > 0 && c.n < 7) {
      EXPECT_EQ(dest[c.n], 'X') << "wrote past " << c.n;
    }
  }
}

TEST(StrTrim, IsBlankText) {
  EXPECT_TRUE(is_blank_text(""));
  EXPECT_TRUE(is_blank_text(" \t\r\n\v\f"));
  EXPECT_FALSE(is_blank_text(" a "));
  // The white-space rule applies here, not the wider blank rule of trim_left, so code 1 counts as
  // text.
  EXPECT_FALSE(is_blank_text("\x01"));
}

TEST(StrTrim, FirstAndLastWord) {
  const struct {
    const char* input;
    const char* first;
    const char* last;
  } cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"single", "single", "single"},
      {"  one two three  ", "one", "three"},
      {"a\tb c", "a\tb", "c"},  // words are separated by spaces only
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(first_word(c.input), c.first) << c.input;
    EXPECT_STREQ(last_word(c.input), c.last) << c.input;
  }

  std::string long_word(300, 'w');
  // A word longer than the result buffer is cut to leave room for the terminator.
  EXPECT_EQ(strlen(first_word(long_word.c_str())), kWordBufferSize - 1);
  EXPECT_EQ(strlen(last_word(long_word.c_str())), kWordBufferSize - 1);
  // The limit applies to the word, not to the text around it: 400 blanks in front and a long word
  // in the middle do not disturb the short words at either end.
  std::string long_text = std::string(400, ' ') + "x " + std::string(400, 'y') + " z";
  EXPECT_STREQ(first_word(long_text.c_str()), "x");
  EXPECT_STREQ(last_word(long_text.c_str()), "z");
}

TEST(StrTrim, Tokenizer) {
  auto items = [](const text_tokenizer& proto, const char* input) {
    // Works on copies: the tokenizer changes as it advances, and the items are cut out of buf,
    // which a literal would not allow. Each item is stored as a string before buf goes out of
    // scope.
    text_tokenizer tok = proto;
    char buf[128];
    strcpy(buf, input);
    std::vector<std::string> out;
    for (char* item = tok.first(buf); item; item = tok.next()) out.emplace_back(item);
    // Calling next again after the end must give null once more, not read on behind the text.
    EXPECT_EQ(tok.next(), nullptr) << "stays at the end";
    return out;
  };
  using V = std::vector<std::string>;
  // Without an argument blank, tab and comma separate, and runs of them yield no empty items. A
  // semicolon is ordinary text here, which is why "x;y" stays whole.
  text_tokenizer standard;
  EXPECT_EQ(items(standard, ""), V{});
  EXPECT_EQ(items(standard, ", \t,"), V{});
  EXPECT_EQ(items(standard, "a, b\t,c"), (V{"a", "b", "c"}));
  EXPECT_EQ(items(standard, ",x;y,"), (V{"x;y"}));
  text_tokenizer semis(";");
  // A given set replaces the standard one, so the blank in "b c" no longer separates.
  EXPECT_EQ(items(semis, "a;;b c;"), (V{"a", "b c"}));

  // Two tokenizers at once do not disturb each other.
  char one[] = "a b", two[] = "1,2";
  // The position is kept in each object, unlike strtok, where a second text would displace the
  // first.
  text_tokenizer t1, t2(",");
  EXPECT_STREQ(t1.first(one), "a");
  EXPECT_STREQ(t2.first(two), "1");
  EXPECT_STREQ(t1.next(), "b");
  EXPECT_STREQ(t2.next(), "2");
}

TEST(StrSearch, Find) {
  const char* t = "abcABC";
  // An empty needle is found at the start of the text.
  EXPECT_EQ(find_text("", t), t);
  EXPECT_EQ(find_text("bc", t), t + 1);
  EXPECT_EQ(find_text("BC", t), t + 4);
  EXPECT_EQ(find_text("abcd", "abc"), nullptr);
  EXPECT_EQ(find_nocase("", t), t);
  EXPECT_EQ(find_nocase("BC", t), t + 1);
  EXPECT_EQ(find_nocase("cA", t), t + 2);
  EXPECT_EQ(find_nocase("x", t), nullptr);
  EXPECT_EQ(find_nocase("abcd", "ABC"), nullptr);
  // 0x81 and 0x9A are a small and a capital letter under the code-page rules, but this search
  // folds ASCII letters alone.
  EXPECT_EQ(find_nocase("\x81", "\x9a"), nullptr);  // the ASCII rule only
}

TEST(StrSearch, Wildcards) {
  const struct {
    const char* pattern;
    const char* text;
    size_t n;
    int expected;
  } cases[] = {
      {"abc", "xyz", 0, 0},  {"a?c", "aXc", 3, 0}, {"A*", "axyz", 2, 0}, {"ab", "ABx", 2, 0},
      {"abc", "abd", 3, -1}, {"abd", "abc", 3, 1}, {"abc", "ab", 3, 1},   {"?", "", 1, 1},
      {"ab", "abc", 3, -1},  {"ab", "ab", 5, 0},
  };
  // At most n characters are compared, so n 0 makes "abc" equal to "xyz". A "*" ends the
  // comparison as equal, "?" needs a real character, and a text that ends before the pattern gives
  // 1. When both end together, a larger n does not matter.
  for (const auto& c : cases)
    EXPECT_EQ(wildcard_compare_n(c.pattern, c.text, c.n), c.expected) << c.pattern << " / " << c.text;

  const char* t = "abcd";
  EXPECT_EQ(find_wildcard("", t), t);
  EXPECT_EQ(find_wildcard("B?D", t), t + 1);
  EXPECT_EQ(find_wildcard("c*", t), t + 2);
  EXPECT_EQ(find_wildcard("d?", t), nullptr);  // "?" does not match the end
  EXPECT_EQ(find_wildcard("x", t), nullptr);
  const char* empty = "";
  // "*" matches even at the terminator, so an empty text gives its own start instead of null.
  EXPECT_EQ(find_wildcard("*", empty), empty);
}

TEST(StrSearch, Delete) {
  const struct {
    const char* label;
    char* (*fn)(const char*, char*);
    const char* needle;
    const char* input;
    const char* expected;  // null: the call gives null and the text stays
  } cases[] = {
      {"first: empty needle", delete_first, "", "abc", nullptr},
      {"first: none", delete_first, "x", "abc", nullptr},
      {"first: case counts", delete_first, "B", "abc", nullptr},
      {"first", delete_first, "b", "abcb", "acb"},
      {"first nocase", delete_first_nocase, "B", "abcb", "acb"},
      {"all nocase: none", delete_all_nocase, "x", "abc", nullptr},
      {"all nocase: empty needle", delete_all_nocase, "", "abc", nullptr},
      {"all nocase", delete_all_nocase, "ab", "xABabyab", "xy"},
      {"all nocase goes on where it removed", delete_all_nocase, "ab", "aabb", "ab"},
  };
  // In "aabb" removing the middle "ab" brings a new "ab" together. The search goes on from the
  // place of removal and does not step back, so that one stays.
  for (const auto& c : cases) {
    char buf[64];
    strcpy(buf, c.input);
    char* r = c.fn(c.needle, buf);
    if (c.expected == nullptr) {
      EXPECT_EQ(r, nullptr) << c.label;
      EXPECT_STREQ(buf, c.input) << c.label;
    } else {
      EXPECT_EQ(r, buf) << c.label;
      EXPECT_STREQ(buf, c.expected) << c.label;
    }
  }
}

TEST(StrSearch, Insert) {
  char buf[8] = "abc";
  EXPECT_EQ(insert_text("XY", buf, buf + 1), buf);
  EXPECT_STREQ(buf, "aXYbc");
  EXPECT_EQ(insert_text("<", buf, buf), buf);
  EXPECT_STREQ(buf, "<aXYbc");
  // The position is the terminator, so this appends. Six characters, the new one and the
  // terminator make the 8 bytes of buf.
  EXPECT_EQ(insert_text(">", buf, buf + 6, sizeof buf), buf);  // fills it exactly
  EXPECT_STREQ(buf, "<aXYbc>");
  // The buffer is full, so the insertion is refused before anything moves; an empty text still
  // succeeds as it needs no room.
  EXPECT_EQ(insert_text("!", buf, buf + 1, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "<aXYbc>");
  EXPECT_EQ(insert_text("", buf, buf + 1, sizeof buf), buf);
  // The terminator is at buf + 7, the last position that can take an insertion.
  EXPECT_EQ(insert_text("!", buf, buf + 8), nullptr) << "behind the terminator";
  EXPECT_STREQ(buf, "<aXYbc>");
}

TEST(StrSearch, Replace) {
  using Fn = char* (*)(char*, const char*, const char*);
  const struct {
    const char* label;
    Fn fn;
    const char* input;
    const char* find;
    const char* replace;
    const char* expected;  // null: the call gives null and the text stays
  } cases[] = {
      {"first: empty find", replace_first, "abc", "", "x", nullptr},
      {"first: none", replace_first, "abc", "x", "y", nullptr},
      {"first", replace_first, "aXbX", "X", "yy", "ayybX"},
      {"first: case counts", replace_first, "aXbx", "x", "-", "aXb-"},
      {"first nocase", replace_first_nocase, "aXbx", "x", "-", "a-bx"},
      {"all: empty text", replace_all, "", "a", "b", nullptr},
      {"all: empty find", replace_all, "abc", "", "x", nullptr},
      {"all: none", replace_all, "abc", "x", "y", nullptr},
      {"all: replacement holds the find text", replace_all, "aaa", "a", "ba", "bababa"},
      {"all: to nothing", replace_all, "abcabc", "abc", "", ""},
      {"all: shorter", replace_all, "a--b--c", "--", "-", "a-b-c"},
      {"all nocase", replace_all_nocase, "Hello hELLO", "HELLO", "bye", "bye bye"},
      {"all nocase: none", replace_all_nocase, "abc", "d", "e", nullptr},
  };
  // The search continues behind each inserted text. That is why "a" to "ba" ends with "bababa"
  // instead of finding its own "a" again without end.
  for (const auto& c : cases) {
    char buf[64];
    strcpy(buf, c.input);
    char* r = c.fn(buf, c.find, c.replace);
    if (c.expected == nullptr) {
      EXPECT_EQ(r, nullptr) << c.label;
      EXPECT_STREQ(buf, c.input) << c.label;
    } else {
      EXPECT_EQ(r, buf) << c.label;
      EXPECT_STREQ(buf, c.expected) << c.label;
    }
  }
}

TEST(StrSearch, ReplaceBounded) {
  // "aaa" to "bababa" needs 7 bytes.
  std::vector<char> exact(7);
  strcpy(exact.data(), "aaa");
  EXPECT_EQ(replace_all(exact.data(), "a", "ba", exact.size()), exact.data());
  EXPECT_STREQ(exact.data(), "bababa");

  char small[7] = "aaa";
  // The array has 7 bytes, but the size passed is 6 and the result needs 7. The passed size
  // decides, and no part of the replacement is done.
  EXPECT_EQ(replace_all(small, "a", "ba", 6), nullptr);
  EXPECT_STREQ(small, "aaa") << "all or nothing";
  EXPECT_EQ(replace_all_nocase(small, "A", "ba", 6), nullptr);
  // Replacing one "a" of "aaa" by "bbbb" needs 4 + 2 + 1 = 7 bytes, one too many; "bbb" needs
  // exactly 6.
  EXPECT_EQ(replace_first(small, "a", "bbbb", 6), nullptr);
  EXPECT_EQ(replace_first(small, "a", "bbb", 6), small);
  EXPECT_STREQ(small, "bbbaa");
  EXPECT_EQ(replace_first_nocase(small, "B", "xyz", 6), nullptr);

  // Shrinking always fits, even in a buffer smaller than the text claims.
  char shrink[16] = "aXXbXX";
  // The size of 2 is below even the present text, yet the call succeeds because the text goes from
  // 6 characters to 4.
  EXPECT_EQ(replace_all(shrink, "XX", "-", 2), shrink);
  EXPECT_STREQ(shrink, "a-b-");

  // A long text: every one of 5000 characters doubled, in a buffer just big enough.
  std::string text(5000, 'q');
  std::vector<char> big(10001);
  strcpy(big.data(), text.c_str());
  EXPECT_EQ(replace_all(big.data(), "q", "qq", big.size()), big.data());
  EXPECT_EQ(strlen(big.data()), 10000u);
  // The text now has 10000 characters, so doubling again would need 20001 bytes and is refused.
  EXPECT_EQ(replace_all(big.data(), "q", "qq", big.size()), nullptr);
}

TEST(StrSearch, ReplaceChar) {
  char buf[] = "a.b.c";
  EXPECT_EQ(replace_char(buf, '.', '-'), 2u);
  EXPECT_STREQ(buf, "a-b-c");
  EXPECT_EQ(replace_char(buf, 'x', '-'), 0u);
  // Asking to replace the zero character changes nothing, which keeps the terminator in place.
  EXPECT_EQ(replace_char(buf, '\0', '-'), 0u);
  EXPECT_STREQ(buf, "a-b-c");
  // A zero byte is allowed as the replacement, but the text then ends at the first one. The next
  // check therefore compares all six bytes with memcmp.
  EXPECT_EQ(replace_char(buf, '-', '\0'), 2u);
  EXPECT_EQ(memcmp(buf, "a\0b\0c", 6), 0);
}

TEST(StrSearch, StripQuotes) {
  const TextCase cases[] = {
      {"empty", "", ""},
      {"one quote", "\"", ""},
      {"two quotes", "''", ""},
      {"unmatched pair", "\"abc'", "abc"},
      {"single quotes", "'abc'", "abc"},
      {"opening only", "\"abc", "\"abc"},
      {"closing only", "abc\"", "abc\""},
      {"inner quotes stay", "\"a\"b\"", "a\"b"},
  };
  // One quote comes off each end, and the two need not be the same kind. With a quote at one end
  // alone nothing is removed, except that a text consisting of a single quote becomes empty.
  for (const auto& c : cases) EXPECT_EQ(in_place(c.input, strip_quotes), c.expected) << c.label;
}
