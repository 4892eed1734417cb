// The text matchers and the search pattern object: a table of cases per
// engine, cross-checks of the exact and approximate engines against plain
// searches on a random corpus, and the engine life cycle of ysearch and
// search_item.

#include "yall/ysearch.h"

#include <clocale>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "yall/strutil.h"

namespace {

// ---- exact search ------------------------------------------------------------------

TEST(BmhSearcher, Cases) {
  // The pattern stands before the text here, while the wildcard tables further down have the text
  // first. All fields but the flags are strings, so a swapped pair would compile unnoticed.
  struct Row {
    const char* label;
    const char* pattern;
    const char* text;
    bool ignore_case;
    bool found;
  } rows[] = {
      {"empty pattern, empty text", "", "", false, true},
      {"empty pattern", "", "abc", true, true},
      {"empty text", "a", "", false, false},
      {"pattern longer than text", "needle", "needl", false, false},
      {"whole text", "needle", "needle", false, true},
      {"at the start", "needle", "needle in a haystack", false, true},
      {"at the end", "needle", "a haystack needle", false, true},
      {"one character", "k", "haystack", false, true},
      {"one character absent", "z", "haystack", false, false},
      {"case differs", "ABC", "xabcx", false, false},
      {"ignoring case", "ABC", "xabcx", true, true},
      {"ignoring case, mixed", "nEeDlE", "NEEDLE", true, true},
      {"last character repeats", "abcc", "abcabcabcc", false, true},
      {"near miss after repeat", "abab", "abaabab", false, true},
      {"overlapping misses", "aab", "aaaaaa", false, false},
      {"periodic", "abab", "ababab", false, true},
      {"last character everywhere", "xa", "aaaaaaaa", false, false},
      {"high bytes", "\x8E\x99", "x\x8E\x99y", false, true},
      {"code-page-437 letters fold: \u00e4 and \u00c4", "\x84", "\x8E", true, true},
      {"\u00e9 finds \u00c9", "caf\x82", "CAF\x90!", true, true},
      {"\u00d6 finds \u00f6 behind other letters", "K\x99LN", "in k\x94ln", true, true},
      {"\u00e4 and \u00c4 differ with case", "\x84", "\x8E", false, false},
      {"\u00e2 has no capital of its own", "\x83", "A", true, false},
  };
  for (const Row& r : rows) {
    bmh_searcher s;
    // A searcher is built anew for every row, so no skip data from an earlier pattern can hide a
    // mistake; preparing twice has a test of its own.
    s.prepare(r.pattern, r.ignore_case);
    EXPECT_EQ(s.find(r.text), r.found) << r.label;
  }
}

TEST(BmhSearcher, UnpreparedFindsNothingAndRepreparing) {
  bmh_searcher s;
  // An unprepared searcher is not the same as one prepared with the empty pattern: the first finds
  // nothing, the second is found in every text, as the table's first rows show.
  EXPECT_FALSE(s.find("abc"));
  s.prepare("abc", false);
  EXPECT_TRUE(s.find("xabc"));
  // The second prepare must replace the first pattern completely, so the old one is searched for
  // again and must be missed.
  s.prepare("xyz", false);
  EXPECT_FALSE(s.find("xabc"));
  EXPECT_TRUE(s.find("axyz"));
}

// A random corpus over a small alphabet (so that partial matches abound): the
// exact engine agrees with the string utilities' plain search in both case
// modes, and the approximate engine with no differences allowed agrees too.
TEST(BmhSearcher, AgreesWithPlainSearchOnRandomCorpus) {
  // The seed is fixed and the standard defines the generator's sequence, so a failing round can be
  // repeated.
  std::mt19937 rng(20240611);
  const char alphabet[] = "abcAB";
  auto random_text = [&](int max_len) {
    std::string s(rng() % (max_len + 1), ' ');
    // The modulus 5 leaves out the terminating zero of the alphabet array, which would cut a text
    // short.
    for (char& c : s) c = alphabet[rng() % 5];
    return s;
  };
  int hits = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string pattern = random_text(6);
    std::string text = random_text(40);
    bool ignore_case = round % 2;
    bmh_searcher s;
    s.prepare(pattern.c_str(), ignore_case);
    // The plain searches return a pointer to the match or nullptr; comparing with nullptr turns
    // that into the bool that find gives.
    bool expected = ignore_case ? find_nocase(pattern.c_str(), text.c_str()) != nullptr
                                : find_text(pattern.c_str(), text.c_str()) != nullptr;
    ASSERT_EQ(s.find(text.c_str()), expected) << "pattern '" << pattern << "' text '" << text << "'";
    // Empty patterns stay in the comparison of the exact engine and are left out for the
    // approximate one, whose empty case has rows in its own table.
    if (!pattern.empty()) {
      fuzzy_searcher f;
      // The last argument means case-sensitive here, the opposite of the flag bmh_searcher takes,
      // hence the negation.
      f.prepare(pattern.c_str(), 0, !ignore_case);
      ASSERT_EQ(f.find_first(text.c_str()), expected) << "k=0: pattern '" << pattern << "' text '" << text << "'";
    }
    hits += expected;
  }
  // The corpus must exercise both outcomes.
  EXPECT_GT(hits, 500);
  EXPECT_LT(hits, 3500);
}

// ---- approximate search ------------------------------------------------------------

struct FuzzyRow {
  const char* label;
  const char* pattern;
  // The number of differences allowed, where a missing, an added or a changed character counts as
  // one.
  int k;
  bool case_sensitive;
  const char* text;
  bool found;
  // The end is inclusive: "hello" in "say hello" runs from 4 to 8. The empty pattern is the
  // exception to keep in mind, as it reports 0 and 0 although no character was matched.
  int start, end, differences;  // positions in text, when found
};

TEST(FuzzySearcher, Cases) {
  // The search stops at the first end within the limit, even if the match could run on. In "say
  // helllo" that is position 7, because "hell" lacks just the final "o"; the whole "helllo" also
  // has one difference but ends later.
  const FuzzyRow rows[] = {
      {"empty pattern", "", 1, false, "abc", true, 0, 0, 0},
      {"empty pattern, empty text", "", 0, false, "", true, 0, 0, 0},
      {"empty text", "abc", 1, false, "", false, 0, 0, 0},
      {"exact", "hello", 0, true, "say hello", true, 4, 8, 0},
      {"one deletion", "hello", 1, false, "helo world", true, 0, 3, 1},
      {"two substitutions", "hello", 1, false, "hxlxo", false, 0, 0, 0},
      {"first end wins", "hello", 1, false, "say helllo", true, 4, 7, 1},
      {"substitution", "hello", 1, false, "jello", true, 0, 4, 1},
      {"case counts", "HELLO", 0, true, "hello", false, 0, 0, 0},
      {"case ignored", "HELLO", 0, false, "hello", true, 0, 4, 0},
      {"two allowed", "hello", 2, false, "hxlxo", true, 0, 4, 2},
      {"pattern within degree", "ab", 2, false, "z", true, 0, 0, 2},
      {"code-page-437 case ignored", "J\x99RG", 0, false, "j\x94rg", true, 0, 3, 0},
      {"code-page-437 case counts", "J\x99RG", 0, true, "J\x94RG", false, 0, 0, 0},
  };
  for (const FuzzyRow& r : rows) {
    fuzzy_searcher f;
    f.prepare(r.pattern, r.k, r.case_sensitive);
    ASSERT_EQ(f.find_first(r.text), r.found) << r.label;
    if (!r.found) {
      // After a failed search the results are reset to nullptr and -1, not left from an earlier
      // match. Leaving the row here also keeps the null pointer out of the subtractions below.
      EXPECT_EQ(f.match_start(), nullptr) << r.label;
      EXPECT_EQ(f.differences(), -1) << r.label;
      continue;
    }
    // The matcher reports pointers into the caller's own text, so subtracting its start gives the
    // position, and the text must stay alive for as long as the results are used.
    EXPECT_EQ(f.match_start() - r.text, r.start) << r.label;
    EXPECT_EQ(f.match_end() - r.text, r.end) << r.label;
    EXPECT_EQ(f.differences(), r.differences) << r.label;
  }
}

TEST(FuzzySearcher, FindNextGoesOn) {
  const char* text = "xabyab";
  fuzzy_searcher f;
  f.prepare("ab", 0, true);
  ASSERT_TRUE(f.find_first(text));
  EXPECT_EQ(f.match_start() - text, 1);
  // find_next takes no text: it goes on in the one given to find_first, behind the last match. In
  // "xabyab" the matches lie at 1 to 2 and 4 to 5.
  ASSERT_TRUE(f.find_next());
  EXPECT_EQ(f.match_start() - text, 4);
  EXPECT_EQ(f.match_end() - text, 5);
  EXPECT_FALSE(f.find_next());
  // Running out of matches clears the previous match as well, so its position must be read before
  // the next call.
  EXPECT_EQ(f.match_start(), nullptr);
  // A new search starts over.
  ASSERT_TRUE(f.find_first(text));
  EXPECT_EQ(f.match_end() - text, 2);
}

// Levenshtein distance of a and b.
int edit_distance(const std::string& a, const std::string& b) {
  // One row of the distance table is enough. While i characters of a are done, row[j] is the
  // distance between them and the first j characters of b; at the start i is 0 and j insertions
  // are needed.
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the value of the previous row one column to the left, which is about to be overwritten
    // and is needed for the substitution.
    int diag = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old value has to be saved before the assignment, since it becomes the diagonal for the
      // next column.
      int up = row[j];
      // The cheapest of dropping a character of a, adding one of b, or pairing the two, which is
      // free if they are equal. For "ab" against "b" the single column goes from 1 to 1 and then,
      // by the free pairing of the two b's, stays 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// Fewest differences of the pattern against any run of text ending at
// position end (inclusive).
int best_ending_at(const std::string& pattern, const std::string& text, size_t end) {
  // Leaving out the whole pattern costs its length, so the result is never higher than that. With
  // k at least as large as the pattern, the very first position of a text therefore qualifies.
  int best = static_cast<int>(pattern.size());  // against the empty run
  // from may equal end, which gives the run of one character; the empty run is covered by the
  // starting value.
  for (size_t from = 0; from <= end; ++from)
    best = std::min(best, edit_distance(pattern, text.substr(from, end - from + 1)));
  return best;
}

// Against brute force over all runs of the text: the first qualifying end,
// its count of differences, and a start whose run really has that count.
TEST(FuzzySearcher, AgreesWithBruteForceOnRandomCorpus) {
  std::mt19937 rng(7);
  const char alphabet[] = "abc";
  auto random_text = [&](int min_len, int max_len) {
    // Both limits are included: 1 and 5 give lengths 1 to 5.
    std::string s(min_len + rng() % (max_len - min_len + 1), ' ');
    for (char& c : s) c = alphabet[rng() % 3];
    return s;
  };
  for (int round = 0; round < 1500; ++round) {
    std::string pattern = random_text(1, 5);
    std::string text = random_text(0, 14);
    // Degrees 0 to 2 against patterns of 1 to 5 characters also bring up limits as large as the
    // pattern or larger.
    int k = static_cast<int>(rng() % 3);
    int first_end = -1, best = -1;
    // The loop ends at the first qualifying position, as the engine must. An empty text has no
    // position at all, so no match is expected there even if k covers the whole pattern.
    for (size_t end = 0; end < text.size() && first_end < 0; ++end) {
      int d = best_ending_at(pattern, text, end);
      // The comma keeps both assignments under the if, so best belongs to the end that was
      // recorded.
      if (d <= k) first_end = static_cast<int>(end), best = d;
    }
    fuzzy_searcher f;
    f.prepare(pattern.c_str(), k, true);
    std::string where = "pattern '" + pattern + "' k=" + std::to_string(k) + " text '" + text + "'";
    ASSERT_EQ(f.find_first(text.c_str()), first_end >= 0) << where;
    if (first_end < 0) continue;
    ASSERT_EQ(f.match_end() - text.c_str(), first_end) << where;
    // The count must be the smallest possible for this end, not merely some value within k.
    ASSERT_EQ(f.differences(), best) << where;
    size_t start = static_cast<size_t>(f.match_start() - text.c_str());
    // A start one past the end stands for the empty run, the case where the whole pattern is left
    // out. Anything larger would make the length below wrap around, so the check has to stop the
    // test.
    ASSERT_LE(start, static_cast<size_t>(first_end) + 1) << where;
    // Several starts can give the same smallest count, so the reported run is measured again
    // instead of being compared with one chosen start.
    EXPECT_EQ(edit_distance(pattern, text.substr(start, first_end - start + 1)), best) << where;
  }
}

// ---- regular expressions ---------------------------------------------------------------

TEST(RegexMatcher, Cases) {
  struct Row {
    const char* label;
    const char* pattern;
    // Without kRegexExtended the pattern is a basic expression, in which a bare | is an ordinary
    // character and \| is the alternation.
    int compile_flags;
    const char* text;
    int match_flags;
    bool match;
  } rows[] = {
      {"empty pattern", "", kRegexExtended, "", 0, true},
      {"empty pattern, any text", "", 0, "abc", 0, true},
      {"substring", "ell", kRegexExtended, "hello", 0, true},
      {"alternation", "cat|dog", kRegexExtended, "hotdog", 0, true},
      {"basic takes | literally", "cat|dog", 0, "hotdog", 0, false},
      {"basic literal |", "cat|dog", 0, "a cat|dog", 0, true},
      {"GNU basic \\+", "ab\\+c", 0, "abbbc", 0, true},
      {"GNU basic \\|", "cat\\|dog", 0, "hotdog", 0, true},
      {"case counts", "HELLO", kRegexExtended, "say hello", 0, false},
      {"case ignored", "HELLO", kRegexExtended | kRegexIgnoreCase, "say hello", 0, true},
      {"anchored", "^Re:", kRegexExtended, "Re: hi", 0, true},
      {"not at a line start", "^Re:", kRegexExtended, "Re: hi", kRegexNotBol, false},
      {"end anchor", "hi$", kRegexExtended, "Re: hi", 0, true},
      {"not at a line end", "hi$", kRegexExtended, "Re: hi", kRegexNotEol, false},
      {"line start needs newline flag", "^b", kRegexExtended, "a\nb", 0, false},
      {"line start after newline", "^b", kRegexExtended | kRegexNewline, "a\nb", 0, true},
      {"dot takes a newline", "a.c", kRegexExtended, "a\nc", 0, true},
      {"dot stops at newline", "a.c", kRegexExtended | kRegexNewline, "a\nc", 0, false},
      {"interval", "^a{2,3}$", kRegexExtended, "aaa", 0, true},
      {"interval exceeded", "^a{2,3}$", kRegexExtended, "aaaa", 0, false},
  };
  for (const Row& r : rows) {
    regex_matcher re;
    ASSERT_EQ(re.compile(r.pattern, r.compile_flags), 0) << r.label;
    // The expression may match anywhere in the text, so the interval rows are anchored at both
    // ends; unanchored, "a{2,3}" would also be found inside "aaaa".
    EXPECT_EQ(re.match(r.text, r.match_flags), r.match) << r.label;
  }
}

TEST(RegexMatcher, InvalidExpressionsFailCleanly) {
  // In turn: an open group, an open set, an interval whose minimum exceeds its maximum, a
  // backslash with nothing behind it, and a star with nothing to repeat.
  const char* bad[] = {"(", "[a", "a{2,1}", "\\", "*a"};
  for (const char* pattern : bad) {
    regex_matcher re;
    // A valid expression goes in first, so the failed compile must also discard that one. If it
    // were kept, compiled() would still be true.
    re.compile("ok", kRegexExtended);
    EXPECT_NE(re.compile(pattern, kRegexExtended), 0) << pattern;
    EXPECT_FALSE(re.compiled()) << pattern;
    // The pattern is tried as its own text to show that a failed expression does not fall back to
    // a literal search.
    EXPECT_FALSE(re.match(pattern)) << pattern;
    EXPECT_FALSE(re.match("")) << pattern;
  }
  regex_matcher never;
  EXPECT_FALSE(never.match("anything"));
  // Releasing a matcher that never held an expression must work too, and so must the destructor
  // that runs after both calls.
  never.release();  // twice is harmless
  never.release();
}

// Under a UTF-8 locale glibc would take a code-page letter such as 0x8E for
// a broken sequence that "." does not match.
TEST(RegexMatcher, CodePageBytesAreCharactersInAnyLocale) {
  // The string returned by setlocale may be overwritten by the next call, so it is copied before
  // the locale is changed.
  std::string old = std::setlocale(LC_ALL, nullptr);
  // A refused setlocale leaves the locale as it was, so the skip has nothing to restore.
  if (!std::setlocale(LC_ALL, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  regex_matcher re;
  EXPECT_EQ(re.compile("^.x$", kRegexExtended), 0);
  // The anchors leave exactly one character for the dot, so the match succeeds only if the byte
  // 0x8E counts as a character by itself.
  EXPECT_TRUE(re.match("\x8Ex"));
  // The range has raw high bytes as its ends, which are no valid UTF-8; the expression has to
  // compile and pick out single bytes all the same.
  EXPECT_EQ(re.compile("[\x80-\xFF]", kRegexExtended), 0);
  EXPECT_TRUE(re.match("ab\x99"));
  EXPECT_FALSE(re.match("abc"));
  // The locale belongs to the whole process and would reach later tests. The checks above are
  // EXPECTs, so a failed one still gets to this line.
  std::setlocale(LC_ALL, old.c_str());
}

// ---- wildcards -------------------------------------------------------------------------

TEST(WildcardMatch, Cases) {
  // The pattern has to cover the whole text, unlike in the searches above. One text is written as
  // two literals because the "e" after \xE1 would otherwise be read as part of the hex escape.
  struct Row {
    const char* label;
    const char* text;
    const char* pattern;
    bool ignore_case;
    bool match;
  } rows[] = {
      {"both empty", "", "", false, true},
      {"empty pattern", "a", "", false, false},
      {"empty text", "", "a", false, false},
      {"star alone, empty text", "", "*", false, true},
      {"stars, empty text", "", "**", false, true},
      {"star alone", "abc", "*", false, true},
      {"star inside", "abc", "a*c", false, true},
      {"star backtracks", "abcbcd", "a*bcd", false, true},
      {"star, text runs out", "abc", "a*d", false, false},
      {"stars in a row", "abc", "a**c", false, true},
      {"question mark", "abc", "a?c", false, true},
      {"question mark, text short", "ab", "a?c", false, false},
      {"text longer", "abcd", "abc", false, false},
      {"negated set", "abc", "a[^b]c", false, false},
      {"negated set matches", "axc", "a[^b]c", false, true},
      {"dash first is literal", "a-c", "a[-x]c", false, true},
      {"dash last is literal", "a-", "a[b-]", false, true},
      {"bracket first is literal", "]", "[]]", false, true},
      {"bracket set misses", "x", "[]]", false, false},
      {"negated bracket", "x", "[^]]", false, true},
      {"range", "b", "[a-c]", false, true},
      {"code-page-437 letters fold", "Gr\x81\xE1" "e", "GR\x9A*", true, true},
      {"code-page-437 letters with case", "Gr\x81\xE1" "e", "GR\x9A*", false, false},
      {"outside range", "d", "[a-c]", false, false},
      {"range ignoring case", "B", "[a-c]", true, true},
      {"range with case", "B", "[a-c]", false, false},
      {"unclosed set", "b", "[abc", false, true},
      {"escaped star", "a*c", "a\\*c", false, true},
      {"escaped star is literal", "abc", "a\\*c", false, false},
      {"escaped bracket", "[", "\\[", false, true},
      {"trailing backslash", "a\\", "a\\", false, true},
      {"case counts", "ABC", "abc", false, false},
      {"case ignored", "ABC", "a*C", true, true},
  };
  // In the backtracking row "a*bcd" first tries the "bc" at position 1, fails at the "b" after it,
  // and lets the star grow to take "bc" so that the rest fits. A set without its closing bracket
  // ends with the pattern and still matches its members.
  for (const Row& r : rows) EXPECT_EQ(wildcard_match(r.text, r.pattern, r.ignore_case), r.match) << r.label;
}

// The text-ran-out rule keeps hopeless patterns with many stars cheap.
TEST(WildcardMatch, ManyStarsOnALongTextEndQuickly) {
  // The text has no "b", so the first pattern must fail. Trying every way to spread the stars over
  // 5000 characters would not finish in reasonable time, and a lost shortcut would show as a
  // hanging test, since no time is measured.
  std::string text(5000, 'a');
  EXPECT_FALSE(wildcard_match(text.c_str(), "*a*a*a*a*a*a*a*a*b", false));
  // The same stars without the "b" do match: the last "a" can be moved to the end of the text.
  EXPECT_TRUE(wildcard_match(text.c_str(), "*a*a*a*a*a*a*a*a", false));
}

TEST(SimpleWildcardMatch, Cases) {
  // There is no case column: this matcher takes no such flag and ignores case.
  struct Row {
    const char* label;
    const char* text;
    const char* pattern;
    bool match;
  } rows[] = {
      {"both empty", "", "", true},
      {"empty text, star", "", "*", true},
      {"empty text", "", "a", false},
      {"empty pattern", "a", "", false},
      {"prefix and star", "NET.ECHO", "net.*", true},
      {"first occurrence taken", "xabyab", "*ab", false},
      {"suffix found", "xyab", "*ab", true},
      {"star then text", "abc", "*b*", true},
      {"segment missing", "abc", "*d", false},
      {"question mark", "abc", "a?c", true},
      {"question mark, text short", "ab", "a?c", false},
      {"text longer", "abc", "?", false},
      {"star at the end, text used up", "a", "a*", true},
      {"stars at the end, text used up", "a", "a**", true},
      {"star then question mark", "abc", "*?bc", true},
      {"no backtracking after a star", "abc", "*?c", false},
      {"ignoring case", "Fido.Net", "FIDO.NET", true},
  };
  // After a star the first place where the next piece fits is final. "*ab" on "xabyab" takes the
  // "ab" at 1 and is left with "yab", so it fails; likewise in "*?c" the question mark takes the
  // "a" of "abc" and the "c" meets "b".
  for (const Row& r : rows) EXPECT_EQ(simple_wildcard_match(r.text, r.pattern), r.match) << r.label;
}

// ---- ysearch and search_item -------------------------------------------------------------

TEST(YSearch, Defaults) {
  ysearch s;
  EXPECT_EQ(s.method(), kSearchPlain);
  EXPECT_FALSE(s.case_sensitive());
  EXPECT_FALSE(s.reverse());
  EXPECT_EQ(s.degree(), 1);
  EXPECT_EQ(s.found_value(), 1);
  EXPECT_EQ(s.reverse_value(), 0);
  // The engine is not built with the object but when a search first needs it.
  EXPECT_FALSE(s.has_engine());
  EXPECT_TRUE(s.search("anything"));  // the empty pattern
}

TEST(YSearch, EachMethod) {
  // The approximate rows set no degree and so rely on the default of 1: "Helo" lacks one letter,
  // while "hxlxo" has two wrong ones. A null text counts as not found.
  struct Row {
    const char* label;
    search_method method;
    const char* pattern;
    bool case_sensitive;
    const char* text;
    bool found;
  } rows[] = {
      {"plain", kSearchPlain, "ABC", false, "xabcx", true},
      {"plain with case", kSearchPlain, "ABC", true, "xabcx", false},
      {"regex ignoring case", kSearchRegex, "^re: (hi|hello)$", false, "Re: Hello", true},
      {"regex with case", kSearchRegex, "^re:", true, "Re: Hello", false},
      {"regex is extended", kSearchRegex, "a+b", true, "xaab", true},
      {"invalid regex", kSearchRegex, "(", false, "(", false},
      {"wildcard is whole-text", kSearchWildcard, "hello", false, "say hello", false},
      {"wildcard", kSearchWildcard, "*HELLO*", false, "say hello there", true},
      {"wildcard with case", kSearchWildcard, "*HELLO*", true, "say hello there", false},
      {"approximate", kSearchApproximate, "hello", false, "say Helo", true},
      {"approximate beyond degree", kSearchApproximate, "hello", false, "hxlxo", false},
      {"null text", kSearchPlain, "a", false, nullptr, false},
  };
  for (const Row& r : rows) {
    ysearch s;
    s.set_method(r.method);
    s.set_pattern(r.pattern);
    s.set_case_sensitive(r.case_sensitive);
    // The settings are complete by now, and this call builds the engine from them.
    EXPECT_EQ(s.search(r.text), r.found) << r.label;
    EXPECT_EQ(s.last_found(), r.found) << r.label;
    // The kept engine gives the same answer the second time.
    EXPECT_EQ(s.search(r.text), r.found) << r.label;
  }
}

TEST(YSearch, ValueDependsOnlyOnReverseFlag) {
  ysearch s;
  s.set_pattern("abc");
  s.set_values(7, -3);
  // The result says whether the text was found; the value comes back separately through this
  // reference.
  int32_t value = 0;
  EXPECT_TRUE(s.search_value("xabc", value));
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(s.search_value("xyz", value));
  // The value stays 7 on a miss, so it must not be taken as the sign of a match.
  EXPECT_EQ(value, 7);
  s.set_reverse(true);
  // The reverse flag swaps the value for the second one, -3, and leaves the result itself alone:
  // "abc" is still reported as found.
  EXPECT_TRUE(s.search_value(ystring("abc"), value));
  EXPECT_EQ(value, -3);
  EXPECT_FALSE(s.search_value("xyz", value));
  EXPECT_EQ(value, -3);
  EXPECT_EQ(s.last_value(), -3);
}

TEST(YSearch, ChangesRebuildTheEngine) {
  ysearch s;
  s.set_pattern("abc");
  EXPECT_TRUE(s.search(ystring("ABC")));
  EXPECT_TRUE(s.has_engine());
  // Changing the setting drops the engine at once; the next search builds a new one. Were the old
  // one kept, "ABC" would still be found below.
  s.set_case_sensitive(true);
  EXPECT_FALSE(s.has_engine());
  EXPECT_FALSE(s.search("ABC"));
  s.set_pattern("xyz");
  EXPECT_TRUE(s.search("axyz"));
  s.set_method(kSearchApproximate);
  s.set_degree(0);
  // With no difference allowed "xyz" is missing from "axyy"; with one it is found, since "xy"
  // lacks just the "z".
  EXPECT_FALSE(s.search("axyy"));
  s.set_degree(1);
  EXPECT_TRUE(s.search("axyy"));
  // Values and the reverse flag do not shape the engine.
  s.set_reverse(true);
  s.set_values(2, 3);
  EXPECT_TRUE(s.has_engine());
}

TEST(SearchItem, CopiesTakeSettingsButNoEngines) {
  // The settings below are all given values other than their defaults, so one that is forgotten in
  // a copy shows up as a default in the loop further down.
  search_item a;
  a.set_method(kSearchRegex);
  a.set_pattern("^Re:");
  a.set_second_text("label");
  a.set_case_sensitive(true);
  a.set_reverse(true);
  a.set_degree(3);
  a.set_values(5, 6);
  a.logic = 0;
  a.look[kLookSubject] = 1;
  a.look[kLookKludges] = 1;
  // The source needs a live engine, or the copies would be without one for a trivial reason.
  EXPECT_TRUE(a.search("Re: x"));
  ASSERT_TRUE(a.has_engine());

  search_item b(a);
  search_item c;
  c.set_pattern("old");
  // The target gets an engine for "old" before the assignment. It has to go with the old settings,
  // or the copy would go on searching for "old".
  EXPECT_TRUE(c.search("old"));
  ASSERT_TRUE(c.has_engine());
  c = a;
  // The same checks run for the copy constructor and for assignment, so a new setting has to be
  // carried over by both.
  for (const search_item* copy : {&b, &c}) {
    EXPECT_FALSE(copy->has_engine());
    EXPECT_STREQ(copy->pattern().text(), "^Re:");
    EXPECT_STREQ(copy->second_text().text(), "label");
    EXPECT_EQ(copy->method(), kSearchRegex);
    EXPECT_TRUE(copy->case_sensitive());
    EXPECT_TRUE(copy->reverse());
    EXPECT_EQ(copy->degree(), 3);
    EXPECT_EQ(copy->found_value(), 5);
    EXPECT_EQ(copy->reverse_value(), 6);
    EXPECT_EQ(copy->logic, 0);
    for (int i = 0; i < kLookCount; ++i) EXPECT_EQ(copy->look[i], i == kLookSubject || i == kLookKludges) << i;
  }
  // The copy builds its own engine from the copied settings on its first search; the miss on "re:
  // y" shows that case sensitivity came along.
  EXPECT_TRUE(c.search("Re: y"));
  EXPECT_FALSE(c.search("re: y"));
  EXPECT_TRUE(c.has_engine());
  // Assignment normally drops the target's engine, so without a check for the same object this
  // would throw away an engine whose settings have not changed.
  c = c;  // self-assignment keeps everything
  EXPECT_TRUE(c.has_engine());
  EXPECT_STREQ(c.pattern().text(), "^Re:");
}

TEST(SearchItem, Defaults) {
  search_item item;
  EXPECT_EQ(item.logic, 1);
  // With no entry of look set by default, a new item has no place selected until its user sets
  // one.
  for (int i = 0; i < kLookCount; ++i) EXPECT_EQ(item.look[i], 0) << i;
}

}  // namespace
