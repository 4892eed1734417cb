// The JAM driver's scans: the user's last-read record, the counts and the
// last-read position of the worked examples, scans of areas that are not
// open, personal mail by the configured names, and the reply chain.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "jam_fixture.h"
#include "support/jambuilder.h"
#include "yall/platform/files.h"
#include "yall/services.h"

namespace {

using jamfixture::crc_lower;

uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s.at(at + i));
  return v;
}

void Copy(char* dest, size_t n, const char* text) { std::snprintf(dest, n, "%s", text); }
#define COPY(field, text) Copy(field, sizeof field, text)

TEST_F(JamTest, LastReadRecordOfTheUserIsFoundAndWritten) {
  jamfixture::Base b;
  for (int i = 0; i < 4; ++i) {
    jamfixture::Message m;
    m.subfields = {{3, "All"}};
    b.add(m);
  }
  b.add_lastread(crc_lower("Someone"), 1, 1, 1);
  b.add_lastread(crc_lower("Else"), 2, 2, 4);
  b.add_lastread(crc_lower("test user"), 3, 2, 3);
  b.write(base());
  auto area = MakeArea();
  area->open();
  EXPECT_EQ(area->area_record()->lastread_pos, 2u);
  EXPECT_EQ(area->lastread_index, 2u);
  EXPECT_EQ(area->lastread_msgno, 2u);
  area->lastread_index = 4;
  area->close();
  std::string jlr = File("jlr");
  ASSERT_EQ(jlr.size(), 48u);
  EXPECT_EQ(jlr.substr(0, 32), b.jlr().substr(0, 32));
  EXPECT_EQ(Get32(jlr, 32), crc_lower("Test User"));
  EXPECT_EQ(Get32(jlr, 36), 3u);  // UserID as stored
  EXPECT_EQ(Get32(jlr, 40), 4u);
  EXPECT_EQ(Get32(jlr, 44), 4u);  // HighReadMsg raised

  // Reading back down keeps the high mark.
  area->open();
  area->lastread_index = 1;
  area->close();
  EXPECT_EQ(Get32(File("jlr"), 40), 1u);
  EXPECT_EQ(Get32(File("jlr"), 44), 4u);
}

// The counts and the last-read position of an index laid out as a row
// says ('x' a message, '.' an entry without one), the same from the count
// scan of a closed area and from an open (which keeps the numbers).
TEST_F(JamTest, ScanGivesCountsAndLastReadPosition) {
  struct Case {
    const char* label;
    uint32_t base_msg_num;
    std::string layout;
    uint32_t last_read;  // 0: no last-read record
    uint32_t index, msgno;
  };
  const Case cases[] = {
      {"empty index", 1, "", 4, 0, 0},
      {"only entries without messages", 1, "...", 2, 0, 0},
      {"below the first", 5, "xxx", 3, 0, 5},
      {"on one", 5, "xxx", 6, 2, 6},
      {"above the last", 5, "xxx", 9, 3, 0},
      {"new user", 5, "xxx", 0, 0, 5},
      {"gaps below", 1, "....xxx", 6, 2, 6},
      {"on the last", 1, "....xxx", 7, 3, 7},
      {"on a deleted one", 1, "x.x.x", 2, 1, 3},
      {"on the one after a deleted one", 1, "x.x.x", 3, 2, 3},
      {"gaps at the end", 1, "xx..", 3, 2, 0},
      {"past gaps at the end", 1, "xx..", 9, 2, 0},
      {"numbers at the top of the range", 0xFFFFFFF0u, "x.x", 0xFFFFFFFFu, 2, 0},
      // A count reads the index in pieces of 8,192 entries; an index shorter
      // than a piece is read without asking its length.
      {"a piece exactly", 1, std::string(8191, 'x') + ".", 8192, 8191, 0},
      {"deleted ones across the pieces' seam", 1, std::string(8190, 'x') + "...." + std::string(10, 'x'), 8192,
       8190, 8195},
      {"in the first piece of two", 1, std::string(9000, 'x'), 100, 100, 100},
      {"in the second piece", 1, std::string(8192, 'x') + "." + std::string(20, 'x'), 8200, 8199, 8200},
      {"only the second piece has messages", 1, std::string(8192, '.') + "xx", 0, 0, 8193},
      {"none in the second piece", 1, std::string(8191, 'x') + std::string(10, '.'), 9000, 8191, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    jamfixture::Base b;
    b.base_msg_num = c.base_msg_num;
    std::vector<uint32_t> numbers;
    uint32_t number = c.base_msg_num;
    for (const char kind : c.layout) {
      if (kind == '.') {
        ++number;
        b.add_gap();
        continue;
      }
      jamfixture::Message m;
      m.subfields = {{3, "All"}};
      b.add(m);
      numbers.push_back(number++);
    }
    if (c.last_read) b.add_lastread(crc_lower("Test User"), 0, c.last_read, c.last_read);
    std::string name = "scan" + std::to_string(n++);
    b.write(base(name));
    auto area = MakeArea(name);

    msgbase_settings.verbose = 1;
    area->lastread_index = area->lastread_msgno = 12345;
    area->scan_area();
    msgbase_settings.verbose = 0;
    EXPECT_EQ(msgnos_.count_mirror, static_cast<int32_t>(numbers.size()));
    EXPECT_EQ(area->lastread_index, c.index);
    EXPECT_EQ(area->lastread_msgno, c.msgno);
    char want[128];
    std::snprintf(want, sizeof want, "- TEST.ECHO: t:%zu, l:%u, fm:%u, hm:%u, lr:%u, u:0, pm:-1", numbers.size(),
                  c.index, numbers.empty() ? 0 : numbers.front(), numbers.empty() ? 0 : numbers.back(),
                  c.last_read);
    ASSERT_FALSE(log_.lines().empty());
    EXPECT_EQ(log_.lines().back(), want);

    // The close writes the last-read record: the open comes second.
    area->open();
    EXPECT_EQ(std::vector<uint32_t>(msgnos_.numbers, msgnos_.numbers + msgnos_.count), numbers);
    EXPECT_EQ(area->lastread_index, c.index);
    EXPECT_EQ(area->lastread_msgno, c.msgno);
    area->close();
  }
}

// An index whose last entry is cut short (a tosser's write under way, or a
// crash) counts its whole entries, whether it is shorter than a piece of the
// count's reads, a piece exactly, or longer. Every second message has no
// receiver, so that its entry's CRC is all ones like an unset offset.
TEST_F(JamTest, ScanCountsTheWholeEntriesOfAnIndexCutShort) {
  int n = 0;
  for (const size_t entries : {size_t{3}, size_t{8191}, size_t{8192}, size_t{8200}}) {
    SCOPED_TRACE(entries);
    jamfixture::Base b;
    for (size_t i = 0; i < entries; ++i) {
      jamfixture::Message m;
      if (i % 2) m.subfields = {{3, "All"}};
      b.add(m);
    }
    b.add_lastread(crc_lower("Test User"), 0, 2, 2);
    const std::string name = "torn" + std::to_string(n++);
    b.write(base(name));
    std::FILE* jdx = std::fopen((base(name) + ".jdx").c_str(), "ab");
    ASSERT_NE(jdx, nullptr);
    std::fwrite("\x01\x02\x03\xff\xff\xff", 1, 6, jdx);
    std::fclose(jdx);
    auto area = MakeArea(name);
    area->scan_area();
    EXPECT_EQ(msgnos_.count_mirror, static_cast<int32_t>(entries));
    EXPECT_EQ(area->lastread_index, 2u);
    EXPECT_EQ(area->lastread_msgno, 2u);
  }
}

// The user's record is found wherever it lies among the records, which are
// read in blocks of 64; a record cut short at the end of the file is no
// record, and a user without one gets the next place.
TEST_F(JamTest, LastReadRecordIsFoundInAnyBlock) {
  struct Row {
    const char* label;
    int others;  // records of other users
    int at;      // place of the user's record among them; -1: none
    bool torn;   // the file ends in part of a record
    uint32_t pos;
  };
  const Row rows[] = {
      {"first", 5, 0, false, 0},           {"last of the first block", 70, 63, false, 63},
      {"first of the second block", 70, 64, false, 64}, {"third block", 140, 130, false, 130},
      {"none", 70, -1, false, 70},         {"none, torn end", 3, -1, true, 3},
      {"before a torn end", 3, 2, true, 2},
  };
  for (const Row& row : rows) {
    jamfixture::Base b;
    jamfixture::Message m;
    m.subfields = {{3, "All"}};
    b.add(m);
    for (int i = 0; i < row.others; ++i) {
      if (i == row.at) b.add_lastread(crc_lower("Test User"), 7, 1, 1);
      b.add_lastread(crc_lower("Other " + std::to_string(i)), static_cast<uint32_t>(i + 100), 1, 1);
    }
    b.write(base());
    if (row.torn) dir_.write("area.jlr", File("jlr") + std::string(10, 'x'));
    auto area = MakeArea();
    area->open();
    EXPECT_EQ(area->area_record()->lastread_pos, row.pos) << row.label;
    EXPECT_EQ(area->area_record()->lastread.user_crc, crc_lower("Test User")) << row.label;
    area->close();
  }
}

TEST_F(JamTest, ScanOfAClosedAreaCountsOnlyAndLeavesNoOpen) {
  msgbase_settings.verbose = 1;
  jamfixture::Base b;
  for (int i = 0; i < 3; ++i) {
    jamfixture::Message m;
    m.subfields = {{3, "All"}};
    b.add(m);
  }
  b.add_gap();
  b.add_lastread(crc_lower("Test User"), 0, 2, 2);
  b.write(base());
  auto area = MakeArea();
  area->scan_area();
  EXPECT_EQ(area->open_count, 0);
  EXPECT_EQ(area->area_record(), nullptr);
  EXPECT_EQ(msgnos_.count_mirror, 3);
  EXPECT_EQ(msgnos_.numbers, nullptr);
  EXPECT_EQ(area->lastread_index, 2u);
  EXPECT_FALSE(area->skip_text);
  auto lines = log_.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "- TEST.ECHO: t:3, l:2, fm:1, hm:3, lr:2, u:0, pm:-1");
  // Nothing was written: no last-read record yet.
  EXPECT_EQ(File("jlr"), b.jlr());
}

// A scan only reads, so it opens the files for reading and takes no share
// lock: a tosser holding the header file with writes denied to others does
// not make it wait. A base that is not there yet is still made.
TEST_F(JamTest, ScanOfAClosedAreaReadsPastAHolderThatDeniesWriting) {
  jamfixture::Base b;
  for (int i = 0; i < 2; ++i) {
    jamfixture::Message m;
    m.subfields = {{3, "All"}};
    b.add(m);
  }
  b.add_lastread(crc_lower("Test User"), 0, 1, 1);
  b.write(base());
  struct Svc : ApplicationServices {
    int waits = 0;
    int locked_file_wait(unsigned long retry, int, const char*) override {
      waits += retry != 0;
      return 0;  // give up at once
    }
  } svc;
  const int holder = platform::open_file(base() + ".jhr", platform::kOpenReadWrite, platform::kShareDenyWrite);
  ASSERT_GE(holder, 0);
  SetApplicationServices(&svc);
  auto area = MakeArea();
  area->scan_area();
  SetApplicationServices(nullptr);
  platform::close_file(holder);
  EXPECT_EQ(svc.waits, 0);
  EXPECT_EQ(msgnos_.count_mirror, 2);
  EXPECT_EQ(area->lastread_index, 1u);
  EXPECT_EQ(File("jhr"), b.jhr());

  auto fresh = MakeArea("fresh");
  fresh->scan_area();
  EXPECT_EQ(msgnos_.count_mirror, 0);
  EXPECT_EQ(File("jhr", "fresh").size(), 1024u);  // a new base header
}

TEST_F(JamTest, PersonalMailByConfiguredNames) {
  struct Row {
    const char* to;
    bool received;
    bool deleted;
  };
  const Row rows[] = {
      {"Test User", false, false},    // 1: at the last-read position
      {"Other", false, false},        // 2
      {"test user", false, false},    // 3
      {"Second Name", false, false},  // 4: only when every name counts
      {"Test User", true, false},     // 5: received
      {"TEST USER", false, true},     // 6: deleted
      {"Test User", false, false},    // 7
  };
  auto area = MakeArea();
  area->open();
  for (const Row& r : rows) {
    MsgPtr m = NewMsg();
    COPY(m->to, r.to);
    if (r.received) m->attr.set(kAttrRcv);
    SetText(*m, "x\r");
    EXPECT_TRUE(area->save_msg(kSaveNew, *m));
    if (r.deleted) {
      m->attr.set(kAttrDel);
      EXPECT_TRUE(area->del_msg(*m));
    }
  }
  area->lastread_index = 1;
  area->close();

  struct Case {
    int32_t flags;
    std::vector<uint32_t> want;
  };
  for (const Case& c : {Case{0, {3, 7}}, Case{kMsgBaseAllUserNames, {3, 4, 7}}}) {
    msgbase_settings.flags = c.flags;
    area->scan_area_pm();
    std::vector<uint32_t> got(pmlist_.numbers, pmlist_.numbers + pmlist_.count);
    EXPECT_EQ(got, c.want) << c.flags;
    // The numbers are let go; the area list's count stays.
    EXPECT_EQ(msgnos_.count, 0);
    EXPECT_EQ(msgnos_.count_mirror, 7);
    EXPECT_EQ(area->open_count, 0);
  }

  // On an open area the numbers stay for the reader.
  area->open();
  area->scan_area_pm();
  EXPECT_EQ(msgnos_.count, 7);
  EXPECT_EQ(pmlist_.count, 3);
  area->close();
}

TEST_F(JamTest, ReplyChainIsFollowedIntoReplyMore) {
  auto area = MakeArea();
  area->open();
  const int kMessages = 40;
  for (int i = 1; i <= kMessages; ++i) {
    MsgPtr m = NewMsg();
    COPY(m->to, "All");
    if (i == 1) m->reply_first = 2;
    if (i >= 2) m->reply_to = 1;
    if (i >= 2 && i < kMessages) m->reply_next = static_cast<uint32_t>(i + 1);
    SetText(*m, "x\r");
    EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  }
  MsgPtr first = Load(*area, 1, false);
  EXPECT_EQ(first->reply_first, 2u);
  for (int k = 0; k < kReplyMoreCount; ++k) EXPECT_EQ(first->reply_more[k], static_cast<uint32_t>(k + 3)) << k;

  // A chain that runs into a missing message or loops ends all the same.
  MsgPtr m = Load(*area, 4, false);
  m->reply_next = 2;
  EXPECT_TRUE(area->save_hdr(kSaveChanged, *m));
  MsgPtr looped = Load(*area, 1, false);
  EXPECT_EQ(looped->reply_more[0], 3u);
  EXPECT_EQ(looped->reply_more[1], 4u);
  EXPECT_EQ(looped->reply_more[2], 2u);
  EXPECT_EQ(looped->reply_more[28], 4u);  // 29 entries at most
  m = Load(*area, 3, false);
  m->reply_next = 99;
  EXPECT_TRUE(area->save_hdr(kSaveChanged, *m));
  MsgPtr cut = Load(*area, 1, false);
  EXPECT_EQ(cut->reply_more[0], 3u);
  EXPECT_EQ(cut->reply_more[1], 99u);
  EXPECT_EQ(cut->reply_more[2], 0u);
  area->close();
}

}  // namespace
