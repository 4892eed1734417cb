// The search-specification language and the matching of one message: the
// parser's options, quotes and operators, the grouping of mixed chains,
// the fields each term looks at with the hits they mark, and the code
// page's case folding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/search/search_spec.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// A message in memory: header fields and typed lines.
struct Msg {
  // The record exists before the constructor's body runs, so the header can be copied straight
  // into it. A Msg owns it and frees it at the end; a copied Msg would free the same record twice,
  // so pass it by reference or pointer.
  MsgRecord* rec = NewMsgRecord();
  MsgLine* last = nullptr;
  Msg(const char* from, const char* to, const char* subject) {
    copy_bounded(rec->by, from, sizeof rec->by);
    copy_bounded(rec->to, to, sizeof rec->to);
    copy_bounded(rec->subject, subject, sizeof rec->subject);
  }
  ~Msg() { FreeMsgRecord(rec); }
  // The last line is the anchor for the next append. It is null for the first line, which becomes
  // the head of the record's list and stays so. The type replaces the whole value after the
  // append, so a hard end beside another flag must be given too.
  MsgLine* line(const char* text, uint32_t type = LineHardEnd) {
    last = AppendTextLine(last, text);
    last->type = type;
    if (!rec->lines) rec->lines = last;
    return last;
  }
};

// The standard test message: a body, a tagline, tearline, origin and a
// control line, each with words of its own.
Msg* standard() {
  Msg* m = new Msg("Alice Brown", "Bob Smith", "Weekend plans");
  m->line("\001MSGID: 2:280/1 cafebabe", LineKludge);
  m->line("Hello Bob, shall we go hiking?");
  m->line(" AB> quoted walnut", LineQuote | LineHardEnd);
  m->line("... a tagline about turnips", LineTagline);
  m->line("--- Kettle 1.0", LineTearline);
  m->line(" * Origin: The Granary (2:280/1)", LineOrigin);
  return m;
}

// A single negated term is parsed as the plain term with negated_whole set, so match_msg answers
// for the term itself and the result is turned round here: for !alice the pass finds alice, and
// this returns false. With fields 0 only the specification's own prefixes choose where to look.
bool matches(const char* spec, Msg& m, int fields = kSearchFieldsHeaderAndText) {
  yelvar_search_manager sm;
  sm.parse_spec(spec, fields);
  const bool r = sm.match_msg(*m.rec, false, true);
  return sm.negated_whole ? !r : r;
}

TEST(SearchOptions, PrefixesSetFlipAndClearTheTermsFlags) {
  struct Case {
    const char* text;
    const char* rest;  // what follows the options
    bool negated, case_sensitive;
    std::vector<int> looks;
    search_method method;
    int32_t degree;
  };
  // A ^ or ' acts on the field prefix just before it: in <<^x the first < turns field 0 on and the
  // ^ after the second turns it off again. The last method letter wins, so ?r?p ends as plain, and
  // the digits after ?f are read as one number.
  const Case cases[] = {
      {"word", "word", false, false, {}, kSearchPlain, 1},
      {"!=word", "word", true, true, {}, kSearchPlain, 1},
      {"<>:#._*@%x", "x", false, false, {0, 1, 2, 3, 4, 5, 6, 7, 8}, kSearchPlain, 1},
      {"<^x", "x", false, false, {0}, kSearchPlain, 1},    // flipped from off
      {"<<^x", "x", false, false, {}, kSearchPlain, 1},    // on, then flipped off
      {"<'x", "x", false, false, {}, kSearchPlain, 1},     // set off
      {"^'<x", "x", false, false, {0}, kSearchPlain, 1},   // lone ^ and ' skipped
      {"?rx", "x", false, false, {}, kSearchRegex, 1},
      {"?Wx", "x", false, false, {}, kSearchWildcard, 1},  // the letter in either case
      {"?f2x", "x", false, false, {}, kSearchApproximate, 2},
      {"?f12x", "x", false, false, {}, kSearchApproximate, 12},
      {"?r?px", "x", false, false, {}, kSearchPlain, 1},
      {"?zx", "x", false, false, {}, kSearchPlain, 1},     // an unknown method letter is skipped
      {"!?", "", true, false, {}, kSearchPlain, 1},        // "?" at the very end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    search_item term;
    const char* rest = ParseSearchOptions(term, c.text);
    EXPECT_STREQ(rest, c.rest);
    EXPECT_EQ(term.reverse(), c.negated);
    EXPECT_EQ(term.case_sensitive(), c.case_sensitive);
    EXPECT_EQ(term.method(), c.method);
    EXPECT_EQ(term.degree(), c.degree);
    for (int i = 0; i < kLookCount; ++i) {
      const bool want = std::find(c.looks.begin(), c.looks.end(), i) != c.looks.end();
      EXPECT_EQ(term.look[i] != 0, want) << "look " << i;
    }
  }
}

TEST(SearchSpec, TermsQuotesEscapesAndOperators) {
  struct Case {
    const char* spec;
    std::vector<std::string> patterns;
    // How each term is joined to the next: 0 for &, 1 for | and also for the last term. In "a & b
    // | c" that gives 0 for a, 1 for b and 1 for c.
    std::vector<int> logic;
    int direction;
    bool negated_whole;
  };
  // Spaces outside quotes are dropped and do not separate terms. The C++ literals double each
  // backslash: the parser sees x'it\'s here', where the x ends the options, the next ' opens a
  // quote and \' puts a quote into the text. A quote left open runs to the end.
  const Case cases[] = {
      {"hello", {"hello"}, {1}, 1, false},
      {"-hello", {"hello"}, {1}, -1, false},
      {"+hello", {"hello"}, {1}, 1, false},
      {"two words", {"twowords"}, {1}, 1, false},
      {"\"two words\"", {"two words"}, {1}, 1, false},
      {"x'it\\'s here'", {"xit's here"}, {1}, 1, false},
      {"'lead quote'", {"leadquote"}, {1}, 1, false},  // a leading ' is an option character
      {"a\\&b", {"a&b"}, {1}, 1, false},
      {"\"open quote", {"open quote"}, {1}, 1, false},
      {"tail\\", {"tail"}, {1}, 1, false},
      {"a & b | c", {"a", "b", "c"}, {0, 1, 1}, 1, false},
      {"a & & b", {"a", "b"}, {0, 1}, 1, false},  // the empty term is left out
      {"!alone", {"alone"}, {1}, 1, true},
      {"", {}, {}, 1, false},
      {"  |  ", {}, {}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    yelvar_search_manager sm;
    sm.parse_spec(c.spec, kSearchFieldsHeaderAndText);
    ASSERT_EQ(sm.term_count(), static_cast<int32_t>(c.patterns.size()));
    for (int32_t i = 0; i < sm.term_count(); ++i) {
      EXPECT_STREQ(sm.term(i).pattern().text(), c.patterns[static_cast<size_t>(i)].c_str());
      EXPECT_EQ(sm.term(i).logic, c.logic[static_cast<size_t>(i)]);
      // The negation of an only term is moved to negated_whole, so !alone gives false here too.
      EXPECT_FALSE(sm.term(i).reverse());
    }
    EXPECT_EQ(sm.direction, c.direction);
    EXPECT_EQ(sm.negated_whole != 0, c.negated_whole);
  }
}

TEST(SearchSpec, ALongTermKeepsItsFirst255Characters) {
  yelvar_search_manager sm;
  sm.parse_spec(std::string(300, 'x').c_str(), kSearchFieldsHeader);
  ASSERT_EQ(sm.term_count(), 1);
  EXPECT_EQ(std::strlen(sm.term(0).pattern().text()), 255u);
}

TEST(SearchSpec, DefaultFieldsComeOnlyWhenTheHeaderIsNotChosen) {
  struct Case {
    const char* spec;
    int fields;
    std::vector<int> looks;  // of the first term
  };
  // The default fields are added unless the term names a header field itself. #x names only the
  // body, so the three header fields join it; <=x names the sender, so the default's body stays
  // out as well.
  const Case cases[] = {
      {"x", kSearchFieldsHeader, {kLookFrom, kLookTo, kLookSubject}},
      {"x", kSearchFieldsHeaderAndText, {kLookFrom, kLookTo, kLookSubject, kLookBody}},
      {"<=x", kSearchFieldsHeaderAndText, {kLookFrom}},
      {"#x", kSearchFieldsHeader, {kLookFrom, kLookTo, kLookSubject, kLookBody}},
      {"x", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    yelvar_search_manager sm;
    sm.parse_spec(c.spec, c.fields);
    ASSERT_EQ(sm.term_count(), 1);
    for (int i = 0; i < kLookCount; ++i) {
      const bool want = std::find(c.looks.begin(), c.looks.end(), i) != c.looks.end();
      EXPECT_EQ(sm.term(0).look[i] != 0, want) << "look " << i;
    }
  }
}

TEST(SearchSpec, LaterTermsStartFromTheGlobalOptionsAndAddTheirOwn) {
  yelvar_search_manager sm;
  // The second term takes case sensitivity and the sender from the leading =< and adds the
  // recipient by its own >. As header fields are then chosen, the default does not add the
  // subject.
  sm.parse_spec("=<abc & >def", kSearchFieldsHeaderAndText);
  ASSERT_EQ(sm.term_count(), 2);
  EXPECT_TRUE(sm.term(1).case_sensitive());
  EXPECT_TRUE(sm.term(1).look[kLookFrom]);
  EXPECT_TRUE(sm.term(1).look[kLookTo]);
  EXPECT_FALSE(sm.term(1).look[kLookSubject]);
}

TEST(SearchMatch, TheDecisivePassCombinesTerms) {
  std::unique_ptr<Msg> m(standard());
  struct Case {
    const char* spec;
    bool found;
  };
  // In a mixed chain the | part is worked out first: skating & weekend | hiking is false & true,
  // where reading from the left would give true. In ?w\*plans the backslash ends the options and
  // keeps the * as a wildcard for the text before plans. hikimg differs from hiking in one letter
  // and hikxxg in two, so they need degrees 1 and 2.
  const Case cases[] = {
      {"hiking", true},
      {"HIKING", true},
      {"=HIKING", false},
      {"skating", false},
      {"hiking & weekend & alice", true},
      {"hiking & weekend & carol", false},
      {"skating | carol | walnut", true},
      {"skating | carol | kayak", false},
      {"hiking & !carol", true},
      {"hiking & !alice", false},
      {"!carol", true},   // success if not found
      {"!alice", false},
      {"skating & weekend | hiking", false},  // skating & (weekend | hiking)
      {"hiking & skating | weekend", true},   // hiking & (skating | weekend)
      {"\"go hiking\"", true},
      {"go hiking", false},  // searched as "gohiking"
      {"", false},
      {"?rhik.ng", true},
      {"?r[", false},  // does not compile: matches nothing
      {"?w\\*plans", true},
      {"?w*plans", false},  // "*" is the origin prefix: the whole subject is not "plans"
      {"?f1hikimg", true},
      {"?f0hikimg", false},
      {"?f2hikxxg", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(matches(c.spec, *m), c.found);
  }
}

TEST(SearchMatch, EachFieldPrefixLooksOnlyWhereItSays) {
  struct Case {
    const char* spec;
    bool found;
    // The exact hit mask of the first term, so a hit in another field fails the case. For <#bob
    // only the body counts: the sender is Alice, and the recipient is not searched.
    uint32_t bits;
  };
  const Case cases[] = {
      {"<alice", true, kHitFrom},       {"<bob", false, 0},
      {">bob", true, kHitTo},           {":plans", true, kHitSubject},
      {"#walnut", true, kHitBody},      {"#turnips", false, 0},
      {".turnips", true, kHitTagline},  {"_kettle", true, kHitTearline},
      {"*granary", true, kHitOrigin},   {"%cafebabe", true, kHitControl},
      {"#cafebabe", false, 0},          {"<#bob", true, kHitBody},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    // A new message for each case, so that no bits from an earlier one can be read below.
    std::unique_ptr<Msg> m(standard());
    EXPECT_EQ(matches(c.spec, *m, 0), c.found);
    EXPECT_EQ(m->rec->search_hits[0], c.bits);
  }
}

TEST(SearchMatch, HitsAreMarkedOnTheLinesAndInTheRecord) {
  std::unique_ptr<Msg> m(standard());
  yelvar_search_manager sm;
  sm.parse_spec("bob | turnips", kSearchFieldsHeaderAndText);
  // With the first argument false a term goes on to its other fields after a hit, so bob ends with
  // both kHitTo and kHitBody.
  ASSERT_TRUE(sm.match_msg(*m->rec, false, true));
  ASSERT_FALSE(sm.match_msg(*m->rec, false, false));  // the marking pass decides nothing
  EXPECT_TRUE(sm.result(0));
  EXPECT_FALSE(sm.result(1));  // turnips only in the tagline, which 15 does not search
  EXPECT_EQ(m->rec->search_hits[0], kHitTo | kHitBody);
  // The lines come in the order standard() adds them, so the single true is the greeting. The hit
  // in the recipient has no line and shows only in the record.
  std::vector<bool> marked;
  for (MsgLine* l = m->rec->lines; l; l = l->next) marked.push_back(l->type & LineSearchHit);
  EXPECT_EQ(marked, (std::vector<bool>{false, true, false, false, false, false}));
}

TEST(SearchMatch, FirstHitOnlyStopsATermAtItsFirstHit) {
  std::unique_ptr<Msg> m(standard());
  yelvar_search_manager sm;
  sm.parse_spec("o", kSearchFieldsHeaderAndText);  // in every field
  EXPECT_TRUE(sm.match_msg(*m->rec, true, true));
  EXPECT_EQ(m->rec->search_hits[0], kHitFrom);
}

TEST(SearchMatch, SenderAndRecipientTakeTheInternetFieldsFirst) {
  Msg m("uucp", "uucp", "list mail");
  copy_bounded(m.rec->raw_from, "Carol <carol@example.org>", sizeof m.rec->raw_from);
  copy_bounded(m.rec->realby, "Ignored Realname", sizeof m.rec->realby);
  copy_bounded(m.rec->raw_to, "dave@example.org", sizeof m.rec->raw_to);
  copy_bounded(m.rec->cc, "erin@example.org", sizeof m.rec->cc);
  copy_bounded(m.rec->bcc, "frank@example.org", sizeof m.rec->bcc);
  EXPECT_TRUE(matches("<carol", m, 0));
  EXPECT_FALSE(matches("<realname", m, 0));
  EXPECT_FALSE(matches("<uucp", m, 0));
  for (const char* who : {">dave", ">erin", ">frank"}) EXPECT_TRUE(matches(who, m, 0)) << who;
  EXPECT_FALSE(matches(">uucp", m, 0));
  // With raw_from empty the search moves on to realby, which was passed over while raw_from had
  // text.
  m.rec->raw_from[0] = 0;
  EXPECT_TRUE(matches("<realname", m, 0));
}

TEST(SearchMatch, IgnoringCaseFoldsTheCodePagesLetters) {
  // "MÜLLER" and "ÄRGER" in code page 437 against their lower-case forms.
  Msg m("M\x81ller", "\x84rger", "Gr\x81\xE1" "e");
  m.line("Caf\x82 cr\x8Fme \x91");
  struct Case {
    const char* spec;
    bool found;
  };
  // Folding pairs \x9A with \x81, \x8E with \x84, \x90 with \x82 and \x92 with \x91, but does not
  // turn an accented letter into the plain one, so cafe is not found. The ?f1 case succeeds
  // because just one L is missing.
  const Case cases[] = {
      {"<M\x9ALLER", true},       {"=<M\x9Aller", false},  {"><\x8ERGER", true},
      {"#CAF\x90", true},         {"#\x8F" "ME", true},    {"#\x92", true},
      {"?r<M\x9AL+ER", true},     {"?w<m\x9A*", true},     {"?f1<M\x9ALER", true},
      {"#?rCAF\x90 ", true},      {"#caf\x90", true},      {"#cafe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(matches(c.spec, m, 0), c.found);
  }
}

TEST(FoldedFinder, FindsAcrossTheSkipTableAndAtTheEdges) {
  struct Case {
    const char* pattern;
    const char* text;
    bool found;
  };
  // In aaab the match for aab starts at the second character, so a skip one place too long would
  // miss it. An empty pattern is found even in an empty text.
  const Case cases[] = {
      {"abc", "abc", true},      {"abc", "xxabc", true},     {"abc", "abcxx", true},   {"abc", "ab", false},
      {"ABC", "xaBcx", true},    {"aab", "aaab", true},      {"b\x9A", "B\x81", true}, {"", "", true},
      {"abc", "", false},        {"x", "yyyyyX", true},      {"ab", "ba", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    folded_finder f;
    f.prepare(c.pattern, std::strlen(c.pattern));
    EXPECT_EQ(f.find(c.text), c.found) << c.text;
  }
}

}  // namespace

namespace {

// The sixteen-at-a-time search against a plain one, over texts whose
// matches fall at every place of a block and across the blocks' ends.
TEST(AsciiFinder, AgreesWithAPlainSearchAtEveryPlace) {
  // Twenty q and an r make a pattern longer than one block of sixteen.
  const std::string patterns[] = {"a", "ab", "zebra", "ZeBrA-1", std::string(20, 'q') + "r"};
  for (const std::string& pattern : patterns) {
    ascii_finder f;
    f.prepare(pattern.c_str(), pattern.size());
    std::string lower = pattern;
    for (char& c : lower) c = to_lower_cp437(c);
    // Lengths up to 59 reach past three blocks. The start moves from 0 to one place past the last
    // that fits: for ab in five characters, 0 to 3 must be found, while 4 has no room, leaves only
    // dots and must not be.
    for (size_t length = 0; length < 60; ++length)
      for (size_t at = 0; at + pattern.size() <= length + pattern.size(); ++at) {
        std::string text(length, '.');
        if (at + pattern.size() <= length) {
          // Odd places of the text take the pattern's own case and even ones the lower case, so
          // ZeBrA-1 stands as zebra-1 at an even start and as ZeBrA-1 at an odd one.
          for (size_t j = 0; j < pattern.size(); ++j) text[at + j] = (at + j) % 2 ? pattern[j] : lower[j];
        }
        const bool want = at + pattern.size() <= length;
        ASSERT_EQ(f.find(text.c_str()), want) << pattern << " in " << text;
        if (!want) break;
      }
  }
}

// Letters are equal in either case; other characters only as they are,
// also those that differ from another by the letters' case bit.
TEST(AsciiFinder, OnlyLettersIgnoreCase) {
  struct Case {
    const char* pattern;
    const char* text;
    bool found;
  };
  // The pairs { and [, ` and @, - and \x0D differ by just 0x20, the bit that separates a from A,
  // so setting that bit in every byte would make them equal. The last text is split because B is a
  // hex digit and would join the escape.
  const Case cases[] = {
      {"{ab", "[ab", false}, {"ab[", "AB{", false}, {"@b", "`b", false}, {"x@", "x`", false},
      {"{a}", "{A}", true},  {"Zz", "zZ", true},    {"a-b", "A-B", true}, {"a-b", "A\x0D" "B", false},
  };
  for (const Case& c : cases) {
    ascii_finder f;
    f.prepare(c.pattern, std::strlen(c.pattern));
    // At the start of a block and at its last place.
    for (const std::string& text : {std::string(c.text), std::string(40, '.') + c.text + std::string(40, '.')})
      EXPECT_EQ(f.find(text.c_str()), c.found) << c.pattern << " in " << text;
  }
}

}  // namespace
