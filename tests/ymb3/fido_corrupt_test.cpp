// Damaged *.MSG files: a header cut short, fields without their
// terminators, dates that are not dates, texts longer than the loader may
// read, a directory where a message should be. Each is read cleanly (the
// fields the file holds, nothing past them) or refused, and nothing that
// reads or renumbers the area crashes, extends a short file or writes a
// header into it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fido_fixture.h"
#include "ymb3/msgline.h"

namespace {

class FidoCorrupt : public FidoTest {
 protected:
  // Everything a reader does with an open area.
  void ReadEverything(FidoArea& area) {
    for (uint32_t n : Numbers()) {
      Load(area, n, false);
      Load(area, n, true);
      MsgPtr m = NewMsg();
      m->msgno = n;
      MsgLine* head = nullptr;
      if (area.make_dump_msg(&head, *m)) FreeMsgLines(head);
    }
    area.scan_area_pm();
  }
};

fidofixture::Message Sound() {
  fidofixture::Message m;
  m.from = "Sender";
  m.to = "Test User";
  m.subject = "Subject";
  m.orig_net = 5020;
  m.orig_node = 1;
  m.reply_to = 3;
  m.text = "Text\r";
  return m;
}

TEST_F(FidoCorrupt, HeaderCutShortLoadsWhatItHoldsWithAnEmptyText) {
  struct Case {
    size_t size;
    const char* from;
    const char* to;
    uint32_t orig_net;  // at 172
    uint32_t reply_to;  // at 184
    uint32_t written;   // the date text is whole from 164 bytes on
  };
  const uint32_t none = 0xFFFFFFFFu, date = 0x65937D25u;
  const Case cases[] = {
      {0, "", "", 0, 0, none},
      {1, "S", "", 0, 0, none},
      {40, "Sender", "Test", 0, 0, none},
      {150, "Sender", "Test User", 0, 0, none},
      {173, "Sender", "Test User", 0x9C, 0, date},
      {185, "Sender", "Test User", 5020, 3, date},
      {189, "Sender", "Test User", 5020, 3, date},
  };
  const std::string whole = fidofixture::Bytes(Sound());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    PutSimple(2, "All", 5);
    dir_.write("area/5.msg", whole.substr(0, c.size));
    auto area = MakeArea();
    area->open();
    ASSERT_EQ(Numbers(), (std::vector<uint32_t>{2, 5}));
    MsgPtr m = Load(*area, 5);
    ASSERT_TRUE(m);
    EXPECT_STREQ(m->by, c.from);
    EXPECT_STREQ(m->to, c.to);
    EXPECT_EQ(m->orig.net, c.orig_net);
    EXPECT_EQ(m->reply_to, c.reply_to);
    EXPECT_EQ(m->written, c.written);
    ASSERT_NE(m->txt, nullptr);
    EXPECT_STREQ(m->txt, "");
    ReadEverything(*area);
    // However often it was loaded, the short file is logged once.
    int damage = 0;
    for (const std::string& l : log_.lines())
      damage += l == "! A damaged *.MSG message: " + MsgFile(5) + ", message 5, offset " + std::to_string(c.size) +
                         ": the file ends inside the message header.";
    EXPECT_EQ(damage, 1);
    m->timesread = 9;
    area->update_timesread(*m);
    EXPECT_EQ(area->renumber(), 1);
    EXPECT_EQ(Stored(2).reply_to, 3);
    area->close();
    // Renumbering moved it without writing into it, and the times-read
    // update wrote only the field, where the file holds it.
    std::string want = whole.substr(0, c.size);
    if (c.size >= 166) want[164] = 9;
    EXPECT_EQ(TempDir::read(MsgFile(3)), want);
    platform::remove_path(MsgFile(2));
    platform::remove_path(MsgFile(3));
  }
}

TEST_F(FidoCorrupt, FullFieldsHaveNoTerminator) {
  fidofixture::Message s = Sound();
  s.from = std::string(36, 'F');
  s.to = std::string(36, 'T');
  s.subject = std::string(72, 'S');
  s.date = "02 Jan 24  03:04:05X";  // 20 characters, no zero
  Put(2, s);
  auto area = MakeArea();
  area->open();
  MsgPtr m = Load(*area, 2);
  ASSERT_TRUE(m);
  EXPECT_EQ(std::string(m->by), std::string(35, 'F'));
  EXPECT_EQ(std::string(m->to), std::string(35, 'T'));
  EXPECT_EQ(std::string(m->subject), std::string(71, 'S'));
  EXPECT_EQ(m->written, 0x65937D25u);  // 02 Jan 24 03:04:05
  EXPECT_STREQ(m->txt, "Text\r");
  ReadEverything(*area);
  area->close();
}

TEST_F(FidoCorrupt, DatesThatAreNotDates) {
  struct Case {
    const char* label;
    std::string date;
    uint32_t opus_arrived;
    uint32_t written, arrived;
  };
  const Case cases[] = {
      {"empty date, no stamp", "", 0, 0xFFFFFFFFu, 0},
      {"words", "yesterday at noon", 0xFFFFFFFFu, 0xFFFFFFFFu, 0},
      {"month 13 in the stamp", "02 Jan 24  03:04:05", 0x00001A80u | (13u << 5), 0x65937D25u, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fidofixture::Message s = Sound();
    s.date = c.date;
    s.set_opus_arrived(c.opus_arrived);
    Put(2, s, "opus");
    auto area = MakeArea("opus", kAreaEcho, kFormatOpus);
    area->open();
    MsgPtr m = Load(*area, 2);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->written, c.written);
    EXPECT_EQ(m->arrived, c.arrived);
    ReadEverything(*area);
    area->close();
  }
}

TEST_F(FidoCorrupt, TextLongerThanTheLoaderMayRead) {
  msgbase_settings.maxtext = 1000;
  fidofixture::Message s = Sound();
  s.text = std::string(5000, 'x');
  Put(2, s);
  auto area = MakeArea();
  area->open();
  MsgPtr m = Load(*area, 2);
  ASSERT_TRUE(m);
  EXPECT_EQ(std::string(m->txt), std::string(1000, 'x'));
  ReadEverything(*area);
  area->close();
}

TEST_F(FidoCorrupt, DirectoryWhereAMessageShouldBeIsAbsent) {
  Put(2, Sound());
  platform::make_directory(MsgFile(3));
  auto area = MakeArea();
  area->open();
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2}));
  EXPECT_FALSE(Load(*area, 3));
  MsgPtr next = NewMsg();
  area->new_msgno(*next);
  EXPECT_EQ(next->msgno, 4u);  // a new message does not collide with it
  area->close();
}

TEST_F(FidoCorrupt, ShortHighWaterFileAndLastReadFile) {
  Start(true);
  dir_.write("area/1.msg", fidofixture::Bytes(Sound()).substr(0, 185));  // the mark cut in half
  Put(2, Sound());
  dir_.write("area/lastread", "\x01");
  auto area = MakeArea();
  area->open();
  EXPECT_EQ(area->highwater_mark(), 0u);
  EXPECT_EQ(area->lastread_index, 0u);
  MsgPtr m = Load(*area, 2, false);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->attr.has(kAttrUns));
  ReadEverything(*area);
  area->close();
}

}  // namespace
