// The WildCat! driver beyond its layout: the last-read file written and
// read in one layout, the scan of a closed area beside two open ones, the
// limits of the 16-bit fields, and damaged areas read as far as they are
// sound, reported, and never written.

#include <cerrno>
#include <string>
#include <vector>

#include "wcat_fixture.h"
#include "yall/platform/files.h"
#include "ymb3/msgline.h"

namespace {

using wcatfixture::Get16;
using wcatfixture::Header;
using wcatfixture::Le16;
using wcatfixture::Le32;

// The last read is stored as the number of the message at the last-read
// position, a u16 at the user's number x 2 of <path>.LRD, and the scan
// reads that very field: a user above 0 keeps the place too.
TEST_F(WCatTest, TheLastReadIsWrittenAndReadInOneLayout) {
  WCatExit();
  WCatInit(5);
  WCatArea& a = MakeArea();
  a.open();
  for (const char* s : {"A", "B", "C"}) ASSERT_NE(SaveNew(a, s, "Text\r"), 0u);
  a.lastread_index = 2;
  a.close();
  const std::string lrd = Read("area.LRD");
  ASSERT_EQ(lrd.size(), 12u);
  EXPECT_EQ(lrd.substr(10), Le16(2));
  EXPECT_EQ(lrd.substr(0, 10), std::string(10, '\0'));
  a.lastread_index = a.lastread_msgno = 0;
  a.scan_area();
  EXPECT_EQ(a.lastread_index, 2u);
  EXPECT_EQ(a.lastread_msgno, 2u);
  // A file another program wrote for this user is read the same way.
  dir_.write("area.LRD", std::string(10, '\0') + Le16(3));
  a.scan_area();
  EXPECT_EQ(a.lastread_index, 3u);
}

// A last-read number between two messages, and one below the first.
TEST_F(WCatTest, TheLastReadPositionFollowsTheNumbers) {
  wcatfixture::Area area;
  for (uint16_t n : {3, 5, 9}) {
    Header h;
    h.msgno = n;
    area.add(h, "T\r");
  }
  Write("area", area);
  struct Case {
    uint16_t last_read;
    uint32_t index, msgno;
  } cases[] = {{0, 0, 3}, {1, 0, 3}, {3, 1, 3}, {4, 1, 5}, {9, 3, 9}, {40, 3, 0}};
  WCatArea& a = MakeArea();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_read);
    dir_.write("area.LRD", Le16(c.last_read));
    a.scan_area();
    EXPECT_EQ(a.lastread_index, c.index);
    EXPECT_EQ(a.lastread_msgno, c.msgno);
  }
}

// Counting an area that is not open while two others are: the two keep
// their files and index, and the pool has no record to spare for it.
TEST_F(WCatTest, AClosedAreaIsScannedBesideTwoOpenOnes) {
  WCatArea& a = MakeArea("a");
  WCatArea& b = MakeArea("b");
  WCatArea& c = MakeArea("c");
  c.open();
  for (const char* s : {"C1", "C2", "C3"}) ASSERT_NE(SaveNew(c, s, "Text\r"), 0u);
  c.close();
  a.open();
  b.open();
  ASSERT_EQ(SaveNew(a, "A1", "In a\r"), 1u);
  ASSERT_EQ(SaveNew(b, "B1", "In b\r"), 1u);
  c.scan_area();
  EXPECT_EQ(c.msgnos->count_mirror, 3);
  c.scan_area_pm();
  EXPECT_EQ(c.msgnos->count_mirror, 3);
  for (WCatArea* open : {&a, &b}) {
    ASSERT_NE(open->area_record(), nullptr);
    EXPECT_TRUE(open->area_record()->ix.isopen());
    EXPECT_EQ(open->area_record()->in_use, 1u);
    MsgPtr m = Load(*open, 1);
    ASSERT_TRUE(m);
    EXPECT_STREQ(m->subject, open == &a ? "A1" : "B1");
  }
  ASSERT_EQ(SaveNew(a, "A2", "More\r"), 2u);
  b.close();
  a.close();
  EXPECT_EQ(Get16(Read("a.IX"), 2), 2);
}

TEST_F(WCatTest, TextsBeyondTheLengthFieldAreRefusedWhole) {
  WCatArea& a = MakeArea();
  a.open();
  ASSERT_NE(SaveNew(a, "Fits", std::string(65535, 'x')), 0u);
  MsgPtr m = NewMsg();
  SetText(*m, std::string(65536, 'y'));
  const MsgSaveStatus saved = a.save_msg(kSaveNew, *m);
  EXPECT_FALSE(saved);
  EXPECT_NE(saved.reason.find("65535"), std::string::npos) << saved.reason;
  EXPECT_EQ(m->msgno, 0u);
  EXPECT_EQ(a.msgnos->count, 1);
  a.close();
}

// The 16-bit numbers: 65535 is the last one a message gets; then saves
// are refused instead of wrapping to 0. A head whose next number is
// already taken gives the number above the highest.
TEST_F(WCatTest, MessageNumbersRiseAndEndAt65535) {
  wcatfixture::Area area;
  Header h;
  h.msgno = 65534;
  area.add(h, "T\r");
  Write("area", area);
  WCatArea& a = MakeArea();
  a.open();
  EXPECT_EQ(SaveNew(a, "Last", "T\r"), 65535u);
  MsgPtr m = NewMsg();
  SetText(*m, "T\r");
  const MsgSaveStatus saved = a.save_msg(kSaveNew, *m);
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.reason, "the area's message numbers are used up");
  EXPECT_EQ(a.msgnos->count, 2);
  a.close();

  area.set_head(1, 65534);  // next names the message that exists
  Write("taken", area);
  WCatArea& t = MakeArea("taken");
  t.open();
  MsgPtr next = NewMsg();
  t.new_msgno(*next);
  EXPECT_EQ(next->msgno, 65535u);
  EXPECT_EQ(SaveNew(t, "Above", "T\r"), 65535u);
  t.close();
}

// Damaged areas: read as far as they are sound, each finding reported
// with the file, the message and the offset; an area whose index is
// damaged is not written.
TEST_F(WCatTest, DamagedAreasAreReadAsFarAsTheyAreSound) {
  wcatfixture::Area good;
  for (const char* s : {"One", "Two", "Three"}) {
    Header h;
    h.subject = s;
    good.add(h, std::string(s) + "\r");
  }
  constexpr uint32_t kAll = 0xFFFFFFFF;
  struct Case {
    const char* name;
    std::string ix, dat;
    int32_t count;        // messages the scan finds
    uint32_t unreadable;  // a message that does not load, 0 none, kAll every one
    const char* finding;  // in the damage report, "" none
    bool writable;
  };
  std::string shifted = good.ix;
  shifted.replace(8 + 6, 4, Le32(static_cast<uint32_t>(good.dat.size())));  // message 2 past the end
  std::string repeated = good.ix;
  repeated.replace(6 + 12, 2, Le16(2));  // 1, 2, 2
  std::string long_text = good.dat;
  long_text.replace(290, 2, Le16(60000));
  std::string other_number = good.dat;
  other_number.replace(4, 2, Le16(7));
  std::string no_magic = good.dat;
  no_magic.replace(0, 4, "XXXX");
  const Case cases[] = {
      {"sound", good.ix, good.dat, 3, 0, "", true},
      {"head counts more than the file", good.ix.substr(0, 2) + Le16(9) + good.ix.substr(4), good.dat, 3, 0,
       "counts more entries", false},
      {"an entry cut short", good.ix.substr(0, good.ix.size() - 3), good.dat, 2, 0, "counts more entries", false},
      {"numbers that do not rise", repeated, good.dat, 2, 0, "do not rise", false},
      {"a header past the data file", shifted, good.dat, 3, 2, "outside the data file", true},
      {"a text past the data file", good.ix, long_text, 3, 0, "runs past the end", true},
      {"a header of another number", good.ix, other_number, 3, 1, "no header of its message", true},
      {"no header magic", good.ix, no_magic, 3, 1, "no header of its message", true},
      {"an index of three bytes", std::string("\x06\0\x05", 3), good.dat, 0, 0, "", true},
      {"an empty data file", good.ix, "", 3, kAll, "outside the data file", true},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "case" + std::to_string(round++);
    dir_.write(name + ".IX", c.ix);
    dir_.write(name + ".DAT", c.dat);
    WCatArea& a = MakeArea(name);
    a.scan_area();
    EXPECT_EQ(a.msgnos->count_mirror, c.count) << "counted closed";
    a.open();
    ASSERT_EQ(a.msgnos->count, c.count);
    for (int32_t i = 1; i <= a.msgnos->count; ++i) {
      const uint32_t n = a.msgnos->NumberAt(i);
      MsgPtr m = Load(a, n);
      EXPECT_EQ(static_cast<bool>(m), n != c.unreadable && c.unreadable != kAll) << n;
      MsgLine* head = nullptr;
      MsgPtr d = NewMsg();
      d->msgno = n;
      if (a.make_dump_msg(&head, *d)) FreeMsgLines(head);
    }
    const std::vector<std::string> damage = Damage();
    if (*c.finding) {
      ASSERT_FALSE(damage.empty());
      EXPECT_NE(damage.back().find(c.finding), std::string::npos) << damage.back();
      EXPECT_NE(damage.back().find(dir_.file(name)), std::string::npos) << damage.back();
    }
    const std::string ix_before = Read(name + ".IX");
    const MsgSaveStatus saved = [&] {
      MsgPtr m = NewMsg();
      SetText(*m, "New\r");
      return a.save_msg(kSaveNew, *m);
    }();
    EXPECT_EQ(static_cast<bool>(saved), c.writable) << saved.reason;
    if (!c.writable) {
      EXPECT_EQ(Read(name + ".IX"), ix_before) << "nothing written";
    }
    a.close();
  }
}

}  // namespace

namespace {

// An area whose files refuse every open for writing (a read-only mount,
// files without write permission; the platform layer's fault seam shows
// both, as the tests run with any rights): read, shown and scanned, marked
// a read-only area; a save reports the refusal and no file changes.
TEST_F(WCatTest, AnAreaThatRefusesWritingIsReadAndOnlySavesFail) {
  struct Case {
    int err;
    const char* reason;
  };
  for (const Case& c : {Case{EROFS, "Read-only file system"}, Case{EACCES, "Permission denied"}}) {
    SCOPED_TRACE(c.reason);
    WCatArea& a = MakeArea(std::string("ro") + std::to_string(c.err));
    a.open();
    ASSERT_EQ(SaveNew(a, "First", "One\r"), 1u);
    ASSERT_EQ(SaveNew(a, "Second", "Two\r"), 2u);
    a.lastread_index = 1;
    a.close();
    const std::string base = a.path();
    const auto files = [&] { return TempDir::read(base + ".IX") + "|" + TempDir::read(base + ".DAT") + "|" + TempDir::read(base + ".LRD"); };
    const std::string before = files();

    platform::set_file_faults({.refuse_write_opens = c.err});
    a.scan_area();
    EXPECT_EQ(a.msgnos->count_mirror, 2);
    a.open();
    ASSERT_EQ(a.msgnos->count, 2);
    EXPECT_EQ(a.lastread_index, 1u);
    EXPECT_TRUE(a.attributes.has(kAttrRo));
    MsgPtr second = Load(a, 2);
    ASSERT_TRUE(second);
    EXPECT_STREQ(second->txt, "Two\r");
    MsgPtr m = NewMsg();
    SetText(*m, "New\r");
    const MsgSaveStatus saved = a.save_msg(kSaveNew, *m);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.reason, c.reason);
    EXPECT_FALSE(a.del_msg(*second));
    a.lastread_index = 2;
    a.close();
    platform::set_file_faults({});
    EXPECT_EQ(files(), before);
  }
}

}  // namespace
