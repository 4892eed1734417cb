// The look at an edited message: crosspost lines turned into the target
// areas under the three crosspost-list settings (patterns, hidden words,
// list files, the current area, words that match nothing), the quote
// percentage, and the echo-id pattern.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/area/area_list.h"
#include "app/compose/edit_loop_internal.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/scan/current_area.h"
#include "edit_fixture.h"
#include "ymb3/msgline.h"

namespace {

using Lines = std::vector<std::string>;

class CrosspostTest : public EditLoopTest {
 protected:
  void SetUp() override {
    EditLoopTest::SetUp();
    Enter(kChat);
    PrepareNew();
  }
  // Replaces the message's lines; a text starting with ">" is a quote.
  void SetText(const Lines& texts) {
    FreeMsgLines(message_->lines);
    message_->lines = nullptr;
    MsgLine* last = nullptr;
    for (const std::string& t : texts) {
      last = AppendTextLine(last, t.c_str());
      if (t[0] == '>') last->type |= LineQuote;
      if (t.rfind("---", 0) == 0) last->type |= LineTearline;
      if (!message_->lines) message_->lines = last;
    }
  }
  Lines Texts() const {
    Lines out;
    for (const MsgLine* l = message_->lines; l; l = l->next) out.emplace_back(l->text);
    return out;
  }
  // The echo ids of the crosspost list in order.
  Lines Targets() const {
    Lines out;
    for (int i = 0; i < args_.crosspost_count; ++i)
      out.emplace_back(g_area_catalog->AreaByIndex(args_.crosspost[i])->echoid());
    return out;
  }
  void Scan() { ScanEditedLines(*CurrentArea(), args_, *message_); }
};

TEST_F(CrosspostTest, TheSettingDecidesWhatBecomesOfTheLine) {
  struct Case {
    const char* label;
    int32_t setting;
    Lines want_text;
  };
  const Case cases[] = {
      {"one line per area", 3,
       {"Text", "* Crossposted in FIDO.CHAT", "* Crossposted in FIDO.TECH", "After"}},
      {"keep", 4, {"Text", "XC: FIDO.* #OTHER.TALK", "After"}},
      {"remove", 0, {"Text", "After"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g_config->crosspost_mode = c.setting;
    args_.crosspost_count = 0;
    args_.crosspost_pending = false;
    SetText({"Text", "XC: FIDO.* #OTHER.TALK", "After"});
    Scan();
    EXPECT_EQ(Texts(), c.want_text);
    // FIDO.CHAT is the area written in: no copy; the hidden area gets one.
    EXPECT_EQ(Targets(), (Lines{"FIDO.TECH", "OTHER.TALK"}));
    EXPECT_TRUE(args_.crosspost_pending);
  }
}

TEST_F(CrosspostTest, ListFilesUnmatchedWordsAndAFirstLine) {
  dir_.write("areas.lst", "FIDO.TECH,@nested\nlocal other.talk\n");
  SetText({"xp: @areas.lst, NO.SUCH", "Body"});
  Scan();
  EXPECT_EQ(Texts(), (Lines{"* Crossposted in FIDO.TECH", "* Crossposted in LOCAL", "* Crossposted in OTHER.TALK",
                            "Body"}));
  EXPECT_EQ(Targets(), (Lines{"FIDO.TECH", "LOCAL", "OTHER.TALK"}));

  // Nothing matches: the line stays as written and nobody gets a copy.
  args_.crosspost_count = 0;
  args_.crosspost_pending = false;
  SetText({"XC: NO.SUCH @missing.lst", "Body"});
  Scan();
  EXPECT_EQ(Texts(), (Lines{"XC: NO.SUCH @missing.lst", "Body"}));
  EXPECT_EQ(args_.crosspost_count, 0);
  EXPECT_FALSE(args_.crosspost_pending);

  // The only line, removed.
  g_config->crosspost_mode = 0;
  SetText({"XC: FIDO.TECH"});
  Scan();
  EXPECT_EQ(message_->lines, nullptr);
  EXPECT_EQ(Targets(), Lines{"FIDO.TECH"});
}

TEST_F(CrosspostTest, TheListHoldsAtMost512Areas) {
  args_.crosspost_count = kCrosspostMax - 1;
  SetText({"XC: FIDO.TECH OTHER.TALK"});
  Scan();
  EXPECT_EQ(args_.crosspost_count, kCrosspostMax);
  EXPECT_EQ(g_area_catalog->AreaByIndex(args_.crosspost[kCrosspostMax - 1])->echoid(), std::string("FIDO.TECH"));
}

TEST_F(CrosspostTest, QuotePercentageCountsTextAndQuotesButNotTheTrailer) {
  // 60 characters of text, 40 quoted, a tearline that does not count.
  SetText({std::string(60, 'a'), "> " + std::string(38, 'q'), "--- Yelvar"});
  Scan();
  EXPECT_EQ(message_->quote_pct, 40);
  SetText({"--- Yelvar"});
  Scan();
  EXPECT_EQ(message_->quote_pct, 0);
  // The inserted crosspost lines count as text.
  g_config->crosspost_mode = 3;
  SetText({"> " + std::string(24, 'q'), "XC: FIDO.TECH"});  // 26 quoted, 26 of "* Crossposted in FIDO.TECH"
  Scan();
  EXPECT_EQ(message_->quote_pct, 50);
}

TEST(QuotePercent, RoundsTheUnquotedShareHalfUp) {
  struct Case {
    uint64_t total, quoted;
    int32_t want;
  };
  const Case cases[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 100}, {100, 40, 40}, {3, 1, 33}, {200, 1, 0}, {8, 3, 37}};
  for (const Case& c : cases) EXPECT_EQ(QuotePercent(c.total, c.quoted), c.want) << c.total << "/" << c.quoted;
}

TEST(EchoPatternMatch, StarAndQuestionMarkWithoutCase) {
  struct Case {
    const char* pattern;
    const char* text;
    bool want;
  };
  const Case cases[] = {
      {"", "", true},           {"", "A", false},          {"*", "", true},
      {"FIDO.*", "fido.chat", true}, {"FIDO.*", "FIDO", false}, {"*AB", "XABYAB", true},
      {"F?DO.CHAT", "FIDO.CHAT", true}, {"FIDO.CHAT", "FIDO.CHATS", false}, {"*.T*K", "OTHER.TALK", true},
  };
  for (const Case& c : cases) EXPECT_EQ(EchoPatternMatch(c.pattern, c.text), c.want) << c.pattern << " " << c.text;
}

}  // namespace
