// Loading messages through an area: what the read modes parse and keep,
// the destination of messages outside net areas, the hex-dump view, the
// header decoding that file lists escape, reading twice into one record
// (a header read into a record that held a whole message reads as into a
// fresh one), and the header save's refresh of the counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/area/area_fixture.h"
#include "app/text/message_io.h"
#include "ymb3/msgrecord_fixture.h"
#include "ymb3/msgline.h"

namespace {

// A driver with one message, its names and subject as MIME encoded words.
class FakeDriver : public SepArea {
 public:
  msg_attribute_set attr{};
  bool found = true;
  // Counts failed loads too, which lets a test show that a read ended before it reached the
  // driver.
  int loads = 0;
  uint32_t saved_mode = 0;
  int load_hdr(MsgRecord& m) override { return fill(m, false); }
  int load_msg(MsgRecord& m) override { return fill(m, true); }
  // Writes 4 into the counts when a test has pointed msgnos at those of an area, as a base would
  // that has just counted its messages.
  MsgSaveStatus save_hdr(uint32_t mode, MsgRecord&) override {
    saved_mode = mode;
    if (msgnos) msgnos->count_mirror = 4;
    return MsgSaveStatus::ok();
  }
  // Replaces the loaded text with "Raw\r", so a hex view made after this call differs from one
  // made before it. The last line is returned beside the head, which gives the caller the point to
  // append at.
  MsgLine* make_dump_msg(MsgLine** head, MsgRecord& m) override {
    *head = AppendTextLine(nullptr, "Dump title");
    MsgLine* last = AppendTextLine(*head, "Dump line");
    // The text loaded by fill would leak if the pointer were just overwritten.
    if (m.txt) YFREE(m.txt);
    m.txt = YSTRDUP("Raw\r");
    return last;
  }

 private:
  int fill(MsgRecord& m, bool text) {
    ++loads;
    if (!found) return 0;
    copy_bounded(m.by, "=?utf-8?B?c2VuZGVy?=", sizeof m.by);
    copy_bounded(m.to, "=?utf-8?Q?receiver?=", sizeof m.to);
    copy_bounded(m.realby, "=?utf-8?B?cmVhbCBzZW5kZXI=?=", sizeof m.realby);
    copy_bounded(m.realto, "=?utf-8?Q?real_receiver?=", sizeof m.realto);
    copy_bounded(m.subject, "=?utf-8?Q?subject?=", sizeof m.subject);
    // Both addresses get a net other than zero, so that a test can tell a cleared destination from
    // a kept one.
    m.dest.set("2:5020/100");
    m.odest.set("2:5020/100");
    m.attr = attr;
    // Three endings in one text: a bare \r, then \r\n, then none at all. The parse has to give
    // three lines, with no empty one for the \n.
    if (text) m.txt = YSTRDUP("Line one\rLine two\r\nLast");
    return 1;
  }
};

std::vector<std::string> Lines(const MsgRecord& m) {
  std::vector<std::string> out;
  for (const MsgLine* l = m.lines; l; l = l->next) out.push_back(l->text);
  return out;
}

class MessageIoTest : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    driver_ = new FakeDriver;
    area_ = std::make_unique<Area>(driver_);
    driver_->type = kAreaEcho;
  }
  void TearDown() override {
    area_.reset();
    AreaTest::TearDown();
  }
  FakeDriver* driver_;
  std::unique_ptr<Area> area_;
};

// Number 0 ends the read without a driver call, yet the record is cleared: the old sender is gone.
// A number the driver does not find is still stored in msgno, by the whole read as by the header
// read.
TEST_F(MessageIoTest, NumberZeroAndAMissingMessage) {
  MsgRecordPtr m = NewRecord();
  copy_bounded(m->by, "left over", sizeof m->by);
  EXPECT_EQ(ReadMessage(*area_, *m, 0, 79, 0), 0);
  EXPECT_EQ(driver_->loads, 0);
  EXPECT_STREQ(m->by, "");
  driver_->found = false;
  EXPECT_EQ(ReadMessage(*area_, *m, 5, 79, 0), 0);
  EXPECT_EQ(m->msgno, 5u);
  EXPECT_EQ(m->lines, nullptr);
  EXPECT_EQ(ReadMessageHeader(*area_, *m, 6), 0);
  EXPECT_EQ(m->msgno, 6u);
}

TEST_F(MessageIoTest, ReadModes) {
  struct Case {
    const char* label;
    uint32_t mode;
    const char* attrs;
    bool parsed;
    // True where the nets of dest and odest must both come out as zero. This does not simply
    // follow parsed: the move of an unsent, unreceived message is parsed and keeps its
    // destination.
    bool dest_zeroed;
  };
  const Case cases[] = {
      {"reading", 0, "", true, true},
      {"copy", kReadCopy | kReadForward, "UNS", false, false},
      {"move of an unsent, unreceived message", kReadMove | kReadForward, "UNS", true, false},
      {"move of an unsent, received message", kReadMove | kReadForward, "UNS RCV", false, false},
      {"move without the forward bit", kReadMove, "UNS", false, false},
      {"forward", kReadForward, "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    driver_->attr = msg_attribute_set{};
    AttrFromText(driver_->attr, c.attrs);
    // Set in every case, after the case's own attributes, as a probe: a read that parses drops it,
    // and one that leaves the message unparsed keeps it.
    driver_->attr.set(kAttrTou);
    MsgRecordPtr m = NewRecord();
    EXPECT_EQ(ReadMessage(*area_, *m, 1, 79, c.mode), 1);
    EXPECT_EQ(m->lines != nullptr, c.parsed);
    if (c.parsed) {
      EXPECT_EQ(Lines(*m), (std::vector<std::string>{"Line one", "Line two", "Last"}));
    }
    EXPECT_EQ(m->attr.has(kAttrTou), !c.parsed);
    EXPECT_EQ(m->dest.net == 0 && m->odest.net == 0, c.dest_zeroed);
  }
}

// In the fixture's echo area the same mode 0 clears both addresses. The net bit is enough to keep
// them, with or without the e-mail bit beside it.
TEST_F(MessageIoTest, NetAreasKeepTheDestination) {
  for (uint32_t type : {uint32_t{kAreaNet}, uint32_t{kAreaNet | kAreaEmail}}) {
    driver_->type = type;
    MsgRecordPtr m = NewRecord();
    ASSERT_EQ(ReadMessage(*area_, *m, 1, 79, 0), 1);
    EXPECT_EQ(m->dest.compare(ftn_node_address(2, 5020, 100, 0)), 0);
    EXPECT_EQ(m->odest.compare(ftn_node_address(2, 5020, 100, 0)), 0);
  }
}

TEST_F(MessageIoTest, ReadingTwiceIntoOneRecordFreesTheFirstRead) {
  MsgRecordPtr m = NewRecord();
  ASSERT_EQ(ReadMessage(*area_, *m, 1, 79, 0), 1);
  // Taken after the first read, so that it covers one full set of lines and text. An equal count
  // after the second read means that the first set was freed.
  const int live = tracked_live_count();
  ASSERT_EQ(ReadMessage(*area_, *m, 1, 79, 0), 1);
  EXPECT_EQ(tracked_live_count(), live);
  EXPECT_EQ(Lines(*m).size(), 3u);
}

TEST_F(MessageIoTest, TheHexViewShowsTheDumpBeforeTheText) {
  driver_->attributes.set(kAttrHex);
  MsgRecordPtr m = NewRecord();
  ASSERT_EQ(ReadMessage(*area_, *m, 1, 79, 0), 1);
  // The hex row holds the four bytes the driver left, "Raw\r", as 52 61 77 0D. The rest of the 16
  // columns is filled with 00, and both 0D and the zeros show as dots. The text of the load
  // itself, "Line one" and on, appears nowhere.
  EXPECT_EQ(Lines(*m), (std::vector<std::string>{
                          "Dump title", "Dump line", "", "Hexdump of message text:", "",
                          "0000   52 61 77 0D  00 00 00 00  00 00 00 00  00 00 00 00  Raw............."}));
}

// The names are decoded; the subject too, but for the file lists of file
// requests, attaches and update requests, kept byte for byte.
TEST_F(MessageIoTest, AHeaderReadAloneIsDecodedButForFileLists) {
  struct Case {
    const char* label;
    const char* attrs;
    const char* subject;
  };
  const Case cases[] = {
      {"plain message", "", "subject"},
      {"file request", "FRQ", "=?utf-8?Q?subject?="},
      {"file attach", "ATT", "=?utf-8?Q?subject?="},
      {"update request", "URQ", "=?utf-8?Q?subject?="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    driver_->attr = msg_attribute_set{};
    AttrFromText(driver_->attr, c.attrs);
    MsgRecordPtr m = NewRecord();
    ASSERT_EQ(ReadMessageHeader(*area_, *m, 1), 1);
    EXPECT_STREQ(m->by, "sender");
    EXPECT_STREQ(m->to, "receiver");
    EXPECT_STREQ(m->realby, "real sender");
    EXPECT_STREQ(m->realto, "real receiver");
    EXPECT_STREQ(m->subject, c.subject);
    EXPECT_EQ(m->txt, nullptr);
    EXPECT_EQ(m->lines, nullptr);
  }
}

TEST_F(MessageIoTest, SavingAHeaderRefreshesTheCounts) {
  area_->state = kAreaScanned;
  // Points the driver at the area's own counts, so the 4 that save_hdr writes lands in the area
  // and has to turn up as last_unread once the save is done.
  driver_->msgnos = &area_->msgnos;
  MsgRecordPtr m = NewRecord();
  SaveMessageHeader(*area_, kSaveChanged, *m);
  EXPECT_EQ(driver_->saved_mode, kSaveChanged);
  EXPECT_EQ(area_->last_unread, 4);
  EXPECT_EQ(area_->marks & 1, 1);
}

TEST_F(AreaTest, AJamMessageReadsBackAsLines) {
  auto area = MakeJamArea("FIDO.TEST", kAreaEcho);
  OpenArea(*area);
  MsgRecordPtr m = NewUnsent("Round trip");
  SetRecordText(*m, "First line\rSecond line\r");
  m->dest.set("2:5020/7");
  SaveMessage(*area, kSaveNew, *m);
  MsgRecordPtr back = NewRecord();
  ASSERT_EQ(ReadMessage(*area, *back, m->msgno, 79, 0), 1);
  EXPECT_STREQ(back->subject, "Round trip");
  // The address set before the save is not seen here: a message of an echo area is read without a
  // destination.
  EXPECT_EQ(back->dest.net, 0);
  EXPECT_EQ(Lines(*back), (std::vector<std::string>{"First line", "Second line"}));
  MsgRecordPtr header = NewRecord();
  ASSERT_EQ(ReadMessageHeader(*area, *header, m->msgno), 1);
  EXPECT_STREQ(header->by, "Test User");
  EXPECT_EQ(header->txt, nullptr);
  CloseArea(*area);
}

// The list reads every header into one record, which the reader may have
// used for a whole message; the header reads as into a fresh record, its
// encoded words decoded and its plain texts as they were.
TEST_F(AreaTest, AHeaderReadOverAWholeMessageReadsAsIntoAFreshRecord) {
  auto area = MakeJamArea("FIDO.TEST", kAreaEcho);
  OpenArea(*area);
  MsgRecordPtr whole = NewUnsent("A subject that is longer than the one of the message read after it");
  // Control lines, a From line, a tearline and an origin give the parse many fields to fill, and
  // the header read that follows must leave nothing of them behind.
  SetRecordText(*whole,
                "\001REPLYADDR someone@example.org\r\001REPLYTO 2:5020/9 UUCP\r\001CHRS: CP866 2\r"
                "From: Real Sender <real@example.org>\r\rBody line\r--- Tearline 1\r"
                " * Origin: Somewhere far away (2:5020/7)\r");
  SaveMessage(*area, kSaveNew, *whole);
  MsgRecordPtr header = NewUnsent("=?us-ascii?Q?Encoded_subject?=");
  copy_bounded(header->to, "Plain Name", sizeof header->to);
  SetRecordText(*header, "Short\r");
  SaveMessage(*area, kSaveNew, *header);

  MsgRecordPtr used = NewRecord();
  ASSERT_EQ(ReadMessage(*area, *used, whole->msgno, 79, 0), 1);
  // Without this the comparison below could pass although the first read had left nothing to
  // clear.
  ASSERT_NE(used->origin[0], 0);
  ASSERT_EQ(ReadMessageHeader(*area, *used, header->msgno), 1);
  MsgRecordPtr fresh = NewRecord();
  ASSERT_EQ(ReadMessageHeader(*area, *fresh, header->msgno), 1);
  EXPECT_EQ(FirstReadDifference(*used, *fresh), "");
  EXPECT_STREQ(fresh->subject, "Encoded subject");
  EXPECT_STREQ(fresh->to, "Plain Name");
  EXPECT_EQ(fresh->plain_texts, 0) << "ReadMessageHeader consumes the driver's marks";
  CloseArea(*area);
}

}  // namespace
