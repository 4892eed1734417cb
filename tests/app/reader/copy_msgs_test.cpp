// Copy and move between real bases: what the copy carries (no reply links,
// the AREA line), the move's delete only after a stored copy with the
// source's thread repaired, the question on unsent messages, marked
// batches and Esc, a read-only target, and the reading position afterwards.

#include "app/reader/copy_msgs.h"

#include "app/compose/ctlinfo.h"
#include "app/compose/maker_fixture.h"
#include "app/reader/batch_keys.h"
#include "app/reader/position.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/menus.h"
#include "yall/platform/clock.h"
#include "yall/platform/files.h"

namespace {

constexpr uint32_t kJamLocalBit = 0x00000001u;  // written here: unsent until sent

class CopyMsgsTest : public MakerTest {
 protected:
  void SetUp() override {
    MakerTest::SetUp();
    platform::set_key_source(&quiet_);
    ResetMenuChoices();
  }
  void TearDown() override {
    reader_state() = ReaderState{};
    MakerTest::TearDown();
  }

  // The source area entered on msgno, its copies going to target without
  // the picker.
  Area& From(uint32_t source, uint32_t target, uint32_t msgno = 1) {
    Area& a = Enter(source, msgno);
    a.context->copy_direct = 1;
    copy_bounded(a.context->copy_area_target, area(target).echoid(), sizeof a.context->copy_area_target);
    // The reader's record: the message read whole, as the reader shows it.
    current_ = NewRecord();
    EXPECT_EQ(ReadMessage(a, *current_, msgno, 78, 0), 1);
    reader_state().msg = current_.get();
    reader_state().reading_area = source;
    return a;
  }
  // What a closed area holds, as (number, subject) and the raw texts.
  std::vector<std::string> Texts(uint32_t number) {
    Area& a = area(number);
    OpenArea(a);
    std::vector<std::string> out;
    for (int32_t i = 1; i <= a.msgnos.count; ++i) {
      MsgRecordPtr m = NewRecord();
      EXPECT_EQ(ReadMessage(a, *m, a.msgnos.NumberAt(i), 78, kReadCopy), 1);
      out.push_back(m->txt ? m->txt : "");
    }
    CloseArea(a);
    return out;
  }
  int32_t Count(uint32_t number) {
    Area& a = area(number);
    const bool was_open = a.driver->open_count > 0;
    if (!was_open) OpenArea(a);
    const int32_t n = a.msgnos.count;
    if (!was_open) CloseArea(a);
    return n;
  }
  // The answers typed one by one as the messages are shown.
  void Answers(const char* text) { shown_.set(text); }

  MsgRecordPtr current_;
  QuietKeys quiet_{script_};
  ShownAnswers shown_{script_};
};

TEST_F(CopyMsgsTest, AnEchoCopyGetsTheAreaLineOfItsSourceOnce) {
  struct Case {
    const char* label;
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"plain text", "Hi there.\r", "\001AREA:FIDO.CHAT\rHi there.\r"},
      {"an AREA line already", "\001area:ELSEWHERE\rHi.\r", "\001area:ELSEWHERE\rHi.\r"},
      {"an AREA line without the control character", "AREA:ELSEWHERE\rHi.\r", "AREA:ELSEWHERE\rHi.\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestMsg m;
    m.text = c.text;
    Fill(kJamEcho, {m});
    Fill(kJamOtherEcho, {});
    From(kJamEcho, kJamOtherEcho);
    // The switch is the target's: its context is made when it opens.
    g_config->copy_add_area_line = 1;
    Keys("C");
    CopyMsgs(*current_);
    CloseArea(area(kJamEcho));
    const std::vector<std::string> texts = Texts(kJamOtherEcho);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], c.want);
  }
  // A net target never gets one.
  Fill(kJamEcho, {TestMsg{}});
  Fill(kJamNet, {});
  From(kJamEcho, kJamNet);
  Keys("C");
  CopyMsgs(*current_);
  CloseArea(area(kJamEcho));
  const std::vector<std::string> net = Texts(kJamNet);
  ASSERT_EQ(net.size(), 1u);
  EXPECT_EQ(net[0].find("AREA:"), std::string::npos) << net[0];
}

// A move of the middle message of a thread: the copy carries no links, the
// source's parent and reply link to each other, and the source no longer
// lists it.
TEST_F(CopyMsgsTest, AMoveRepairsTheThreadItLeaves) {
  TestMsg parent, middle, reply;
  parent.reply_first = 2;
  middle.reply_to = 1, middle.reply_first = 3;
  middle.subject = "Middle";
  reply.reply_to = 2;
  Fill(kJamEcho, {parent, middle, reply});
  Fill(kJamOtherEcho, {});
  Area& source = From(kJamEcho, kJamOtherEcho, 2);
  Keys("M");
  CopyMsgs(*current_);
  EXPECT_EQ(source.msgnos.count, 2);
  EXPECT_EQ(source.msgnos.PositionOf(2), 0);
  EXPECT_EQ(Header(kJamEcho, 1)->reply_first, 3u);
  EXPECT_EQ(Header(kJamEcho, 3)->reply_to, 1u);
  CloseArea(source);
  ASSERT_EQ(Count(kJamOtherEcho), 1);
  MsgRecordPtr copy = Header(kJamOtherEcho, 1);
  EXPECT_STREQ(copy->subject, "Middle");
  EXPECT_EQ(copy->reply_to, 0u);
  EXPECT_EQ(copy->reply_first, 0u);
}

TEST_F(CopyMsgsTest, AMoveWhoseCopyIsNotStoredKeepsTheMessage) {
  Fill(kJamEcho, {TestMsg{}});
  Fill(kJamOtherEcho, {});
  Area& source = From(kJamEcho, kJamOtherEcho);
  platform::FakeClock clock;  // the notice waits its ten seconds on this clock
  platform::set_clock(&clock);
  platform::FileFaults full;
  full.write_budget = 0;
  full.only_under = area(kJamOtherEcho).driver->path();
  platform::set_file_faults(full);
  Keys("M");
  CopyMsgs(*current_);
  platform::set_file_faults({});
  platform::set_clock(nullptr);
  EXPECT_EQ(source.msgnos.count, 1) << "the source stays when the target did not store the copy";
  CloseArea(source);
  Area& again = Enter(kJamEcho);
  EXPECT_FALSE(Header(kJamEcho, 1)->attr.has(kAttrDel));
  CloseArea(again);
}

// An unsent message that was not received is shown and asked about: no
// copies it and keeps it; yes moves it.
TEST_F(CopyMsgsTest, MovingAnUnsentMessageAsksFirst) {
  struct Case {
    const char* answer;
    int32_t left_in_source;
  };
  for (const Case& c : {Case{"N", 1}, Case{"Y", 0}}) {
    SCOPED_TRACE(c.answer);
    TestMsg m;
    m.jam_attribute = kJamLocalBit;
    Fill(kJamEcho, {m});
    Fill(kJamOtherEcho, {});
    Area& source = From(kJamEcho, kJamOtherEcho);
    Keys("M");
    Answers(c.answer);
    CopyMsgs(*current_);
    EXPECT_EQ(source.msgnos.count, c.left_in_source);
    EXPECT_EQ(quiet_.dry_reads, 0) << "asked exactly once";
    CloseArea(source);
    EXPECT_EQ(Count(kJamOtherEcho), 1) << "the copy is written either way";
  }
}

TEST_F(CopyMsgsTest, MarkedBatches) {
  // A marked copy writes each marked message in number order and keeps
  // the marks; a marked move empties them.
  Fill(kJamEcho, std::vector<TestMsg>(4));
  Fill(kJamOtherEcho, {});
  Area& source = From(kJamEcho, kJamOtherEcho);
  for (uint32_t n : {1u, 3u, 4u}) source.marked.InsertSorted(n);
  Keys("CM");
  CopyMsgs(*current_);
  EXPECT_EQ(Count(kJamOtherEcho), 3);
  EXPECT_EQ(source.marked.count, 3);
  Keys("MM");
  CopyMsgs(*current_);
  EXPECT_EQ(Count(kJamOtherEcho), 6);
  EXPECT_EQ(source.msgnos.count, 1);
  EXPECT_EQ(source.msgnos.NumberAt(1), 2u);
  EXPECT_EQ(source.marked.count, 0);
}

TEST_F(CopyMsgsTest, EscStopsAMarkedMoveKeepingWhatWasMoved) {
  Fill(kJamEcho, std::vector<TestMsg>(3));
  Fill(kJamOtherEcho, {});
  Area& source = From(kJamEcho, kJamOtherEcho);
  for (uint32_t n : {1u, 2u, 3u}) source.marked.InsertSorted(n);
  Keys("MM");
  script_.push(0x1B, 0x1B, 0);  // waiting when the batch starts
  CopyMsgs(*current_);
  EXPECT_EQ(source.msgnos.count, 3);
  EXPECT_EQ(Count(kJamOtherEcho), 0);
  EXPECT_EQ(source.marked.count, 0) << "a marked move drops the marks also when stopped";
}

TEST_F(CopyMsgsTest, AReadOnlyTargetIsWrittenOnlyAfterYes) {
  Fill(kJamEcho, {TestMsg{}});
  Fill(kJamOtherEcho, {});
  area(kJamOtherEcho).driver->attributes.set(kAttrRo);
  Area& source = From(kJamEcho, kJamOtherEcho);
  AreaContext* own = source.context;
  Keys("CN");
  CopyMsgs(*current_);
  EXPECT_EQ(Count(kJamOtherEcho), 0);
  EXPECT_EQ(source.context, own) << "the reading area has its own context back";
  Keys("CY");
  CopyMsgs(*current_);
  EXPECT_EQ(Count(kJamOtherEcho), 1);
  EXPECT_EQ(source.context, own);
}

// A copy into the reading area itself leaves the area open with its lists.
TEST_F(CopyMsgsTest, ACopyIntoTheReadingArea) {
  Fill(kJamEcho, {TestMsg{}, TestMsg{}});
  Area& source = From(kJamEcho, kJamEcho, 2);
  source.pmlist.InsertSorted(2);
  const int opens = source.driver->open_count;
  Keys("C");
  CopyMsgs(*current_);
  EXPECT_EQ(source.msgnos.count, 3);
  EXPECT_EQ(source.driver->open_count, opens);
  EXPECT_EQ(source.pmlist.count, 1);
}

TEST_F(CopyMsgsTest, TheCommandShowsTheMessageThatTookTheMovedOnesPlace) {
  Fill(kJamEcho, std::vector<TestMsg>(3));
  Fill(kJamOtherEcho, {});
  Area& source = From(kJamEcho, kJamOtherEcho, 2);
  Keys("M");
  CopyMsgsCmd();
  ASSERT_EQ(source.msgnos.count, 2);
  EXPECT_EQ(ReadingNumber(source), 3u);
}

}  // namespace

namespace {

// A forward composes in the source's reply area, with the FWD lines as the
// source's setting says (asked when it is 2).
TEST_F(CopyMsgsTest, AForwardWritesItsFwdLinesAsTheSettingSays) {
  struct Case {
    int32_t setting;
    const char* answer;
    bool fwd_lines;
  };
  const Case cases[] = {{0, "", false}, {1, "", true}, {2, "N", false}, {2, "Y", true}};
  pre_edit_answer = kComposeSaveUnedited;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.setting) + c.answer);
    Fill(kJamEcho, {TestMsg{}});
    Fill(kJamOtherEcho, {});
    Area& a = From(kJamEcho, kJamEcho);
    copy_bounded(a.context->reply_area, "FIDO.TECH", sizeof a.context->reply_area);
    a.context->fwd_lines = c.setting;
    Keys("F");
    Keys(c.answer);
    CopyMsgs(*current_);
    EXPECT_EQ(CurrentArea(), &a) << "the reading area is current again";
    CloseArea(a);
    const std::vector<std::string> texts = Texts(kJamOtherEcho);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Hi there."), std::string::npos);
    EXPECT_EQ(texts[0].find("\001FWDFROM Anna Berg") != std::string::npos, c.fwd_lines) << texts[0];
  }
  write_forward_kludges = true;
}

}  // namespace
