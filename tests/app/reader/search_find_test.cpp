// FindString over a real JAM base: the walk in both directions from the
// reading position, the start message never found again at once, the end
// of the area and Esc putting the position back, the twit filter's skip,
// the whole negation, and the quick look at raw texts agreeing with the
// full match wherever decoding could change a text.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "app/config/config_globals.h"
#include "app/reader/position_fixture.h"
#include "app/reader/search_commands.h"
#include "app/search/search_spec.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"

namespace {

// Keys for the walk: none waiting, or an Esc waiting from the start.
class WalkKeys : public platform::KeySource {
 public:
  bool peek(platform::KeyEvent& out) override {
    if (keys.empty()) return false;
    out = keys.front();
    return true;
  }
  bool take(platform::KeyEvent& out) override {
    if (keys.empty()) return false;
    out = keys.front();
    keys.pop_front();
    return true;
  }
  bool wait(int) override { return !keys.empty(); }
  std::deque<platform::KeyEvent> keys;
};

class FindStringTest : public PositionTest {
 protected:
  void SetUp() override {
    PositionTest::SetUp();
    platform::set_key_source(&walk_);
  }
  Area& base() {
    return open({
        {"Alice", "All", "Apples", 0, 0, 0, 0, "2:5020/1", "", 0x60000000u, 0, "About apples.\r"},
        {"Bob", "All", "Pears", 0, 0, 0, 0, "2:5020/2", "", 0x60000000u, 0, "Pears and a walnut.\r"},
        {"Carol", "All", "Plums", 0, 0, 0, 0, "2:5020/3", "", 0x60000000u, 0, "Plums, no nuts.\r"},
        {"Dave", "All", "More pears", 0, 0, 0, 0, "2:5020/4", "", 0x60000000u, 0, "Walnut trees.\r"},
        {"Erin", "All", "Gr\x81\xE1" "e", 0, 0, 0, 0, "2:5020/5", "", 0x60000000u, 0, "M\x81ller says hi.\r"},
    });
  }
  bool find(const char* spec, int fields = kSearchFieldsHeaderAndText) {
    return FindString(*area_, *current_, spec, fields);
  }
  WalkKeys walk_;
};

TEST_F(FindStringTest, WalksFromTheReadingPositionInTheSpecificationsDirection) {
  base();
  struct Case {
    uint32_t start;
    const char* spec;
    bool found;
    uint32_t position;
  };
  const Case cases[] = {
      {1, "walnut", true, 2},   {2, "walnut", true, 4},    // the start message is not found again
      {4, "-walnut", true, 2},  {4, "+walnut", false, 4},  // past the last: none, the position stays
      {5, "apples", false, 5},  {5, "-apples", true, 1},   {1, "-apples", false, 1},
      {1, "m\x9Aller", true, 5}, {1, "<carol & :plums", true, 3}, {1, "pears & !trees", true, 2},
      {1, "!pears", true, 3},   // negated as a whole: the first message without it
      {0, "apples", true, 1},   // nothing read yet: from the first message
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    SCOPED_TRACE(c.start);
    set_position(c.start);
    EXPECT_EQ(find(c.spec), c.found);
    EXPECT_EQ(position(), c.position);
  }
}

TEST_F(FindStringTest, AFoundMessageIsInTheRecordWithItsHitsMarked) {
  base();
  set_position(1);
  ASSERT_TRUE(find("walnut | bob"));
  EXPECT_EQ(current_->msgno, area_->msgnos.NumberAt(2));
  EXPECT_EQ(current_->search_hits[0], kHitFrom | kHitBody);
  int marked = 0;
  for (MsgLine* l = current_->lines; l; l = l->next)
    if (l->type & LineSearchHit) ++marked;
  EXPECT_EQ(marked, 1);
  // Reading it again clears the marks.
  LoadMessage(*area_, *current_, 79);
  EXPECT_EQ(current_->search_hits[0], 0u);
}

TEST_F(FindStringTest, EscStopsTheSearchAndPutsThePositionBack) {
  base();
  set_position(1);
  walk_.keys.push_back(platform::KeyEvent{true, 0x1B, 0, 0x1B});
  EXPECT_FALSE(find("walnut"));
  EXPECT_EQ(position(), 1u);
}

TEST_F(FindStringTest, TheTwitFiltersSkipIsPassedOver) {
  base();
  TwitName& twit = g_config->twit_names.append();
  copy_bounded(twit.name, "Bob", sizeof twit.name);
  twit.address.set_all(kFtnAny);
  area_->context->twit_mode = 3;
  set_position(1);
  ASSERT_TRUE(find("walnut"));
  EXPECT_EQ(position(), 4u);
}

TEST_F(FindStringTest, TextsThatDecodingChangesAreParsedBeforeTheyAreJudged) {
  // A quoted-printable body holds the word only once decoded; a soft CR
  // and a tab sit where the raw bytes differ from the lines.
  open({
      {"Frank", "All", "Encoded", 0, 0, 0, 0, "2:5020/1", "", 0x60000000u, 0,
       "\001RFC-Content-Transfer-Encoding: quoted-printable\rA hidden w=61lnut.\r"},
      {"Gina", "All", "Tabs", 0, 0, 0, 0, "2:5020/2", "", 0x60000000u, 0, "Tab\tseparated.\r"},
  });
  yelvar_search_manager sm;
  for (const char* spec : {"walnut", "w=61lnut", "tab", "separated"}) {
    SCOPED_TRACE(spec);
    sm.parse_spec(spec, kSearchFieldsHeaderAndText);
    for (uint32_t p = 1; p <= 2; ++p) {
      // The quick look may only answer "no" where the full match says no.
      MsgRecordPtr raw = NewRecord();
      ASSERT_TRUE(ReadMessage(*area_, *raw, area_->msgnos.NumberAt(static_cast<int32_t>(p)), 79, kReadCopy));
      const bool rejected = sm.rejects_raw(*raw);
      MsgRecordPtr full = NewRecord();
      ASSERT_TRUE(ReadMessage(*area_, *full, area_->msgnos.NumberAt(static_cast<int32_t>(p)), 79, 0));
      if (rejected) {
        EXPECT_FALSE(sm.match_msg(*full, false, true)) << p;
      }
    }
  }
}

TEST(SearchRawLook, RejectsOnlyTextsItIsSureOf) {
  struct Case {
    const char* spec;
    const char* text;
    bool rejected;
  };
  const Case cases[] = {
      {"walnut", "Plums and pears.\r", true},
      {"walnut", "A WALNUT.\r", false},
      {"walnut", "Plums \x81 pears.\r", false},          // a byte decoding could change
      {"walnut", "Plums = pears.\r", false},             // quoted-printable could hide it
      {"walnut", "Plums in base64.\r", true},
      {"walnut", "Content-Transfer-Encoding: base64\rd2FsbnV0\r", false},  // a body decoding could change
      {"walnut", "\001RFC-Content-Transfer-Encoding: base64\rd2FsbnV0\r", false},
      {"walnut", "Hi\rcontent-transfer-encoding: x-uue\r", false},
      {"walnut", "\001MSGID: 1:2/3 4\rPlums.\r", true},  // control lines are plain
      {"!walnut", "Plums.\r", true},  // the decisive pass, before the whole negation
      {"plums & !walnut", "Pears.\r", true},
      {"pears | !walnut", "Plums.\r", false},            // the negated term holds
      {"?rwal.ut", "Plums.\r", false},                   // not a plain pattern
      {"\"wal nut\"", "Plums.\r", false},                // a blank in the pattern
      {"m\x9Aller", "Plums.\r", false},                  // a pattern byte above 127
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    SCOPED_TRACE(c.text);
    yelvar_search_manager sm;
    sm.parse_spec(c.spec, kSearchFieldsHeaderAndText);
    MsgRecordPtr m = NewRecord();
    copy_bounded(m->by, "Someone", sizeof m->by);
    m->txt = static_cast<char*>(YMEMDUP(c.text, std::strlen(c.text) + 1));
    EXPECT_EQ(sm.rejects_raw(*m), c.rejected);
  }
}

// A byte that is not plain anywhere in a long text (at every place of the
// sixteen-byte blocks and in the tail) makes the quick look unsure.
TEST(SearchRawLook, ABadByteAnywhereIsSeen) {
  yelvar_search_manager sm;
  sm.parse_spec("walnut", kSearchFieldsHeaderAndText);
  for (const char bad : {'\x81', '=', '\x7F', '\x02', '\x1D'})
    for (size_t at = 0; at < 70; ++at) {
      std::string text(70, 'x');
      for (size_t i = 10; i < text.size(); i += 11) text[i] = '\r';
      text[at] = bad;
      MsgRecordPtr m = NewRecord();
      m->txt = static_cast<char*>(YMEMDUP(text.c_str(), text.size() + 1));
      ASSERT_FALSE(sm.rejects_raw(*m)) << at << " " << static_cast<int>(bad);
    }
  // And without one, a long text of line controls is plain.
  MsgRecordPtr m = NewRecord();
  const std::string text = std::string(100, 'y') + "\r\n\t\001" + std::string(33, 'z');
  m->txt = static_cast<char*>(YMEMDUP(text.c_str(), text.size() + 1));
  EXPECT_TRUE(sm.rejects_raw(*m));
}

}  // namespace
