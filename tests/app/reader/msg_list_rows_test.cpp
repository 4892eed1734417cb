// The message list's rows read straight from a JAM base are the rows the
// whole header read gives: one base of many kinds of header (plain and
// encoded texts, high-bit and zero bytes, empty and missing fields, texts
// at and past the plain length, subfields cut short or too long for one
// read, FLAGS, the user's own names, deleted messages, an index entry
// pointing past the header file), repeated so that headers lie across the
// 64 KiB read-ahead pieces, listed once by the JAM driver and once by one
// that always takes the whole read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/area/area_fixture.h"
#include "app/reader/msg_list.h"
#include "app/text/message_io.h"
#include "ymb3/jam_layout.h"

namespace {

// The JAM driver without its straight list rows: every row through the
// record.
class WholeReadJam : public JamArea {
 public:
  bool load_plain_list_row(uint32_t, MsgListHeader&, bool) override { return false; }
};

constexpr uint32_t kLocal = 0x00000001u;
constexpr uint32_t kSent = 0x00000010u;
constexpr uint32_t kFileRequest = 0x00001000u;
constexpr uint32_t kPrivate = 0x00000004u;  // a bit the list does not mark

struct RowCase {
  const char* label;
  std::vector<jamfixture::Subfield> subfields;
  uint32_t attribute;
  std::string raw;  // bytes behind the subfields (damage)
  bool straight;    // read straight into the row
  bool index_past_end = false;
};

std::vector<RowCase> Cases() {
  const std::string padding(700, 'p');
  return {
      {"plain", {{kJamSenderName, "Anna Berg"}, {kJamReceiverName, "All"}, {kJamSubject, "Kernel config"}}, 0, "", true},
      {"from the user, any case", {{kJamSenderName, "test user"}, {kJamReceiverName, "All"}}, 0, "", true},
      {"to the second name", {{kJamSenderName, "Olof"}, {kJamReceiverName, "SECOND NAME"}}, 0, "", true},
      {"no subfields", {}, 0, "", true},
      {"empty values", {{kJamSenderName, ""}, {kJamReceiverName, ""}, {kJamSubject, ""}}, 0, "", true},
      {"127-byte subject", {{kJamSubject, std::string(127, 's')}}, 0, "", true},
      {"128-byte subject", {{kJamSubject, std::string(128, 's')}}, 0, "", false},
      {"300-byte name", {{kJamSenderName, std::string(300, 'n')}}, 0, "", false},
      {"encoded subject", {{kJamSubject, "=?utf-8?Q?caf=C3=A9?="}}, 0, "", false},
      {"encoded name", {{kJamSenderName, "=?iso-8859-1?Q?J=F6rg?="}}, 0, "", false},
      {"high-bit name", {{kJamSenderName, "J\xf6rg Gr\xfc"}}, 0, "", false},
      {"high-bit subject", {{kJamSubject, "\x8f\xa0\xe0\xa8\xa2\xa5\xe2"}}, 0, "", false},
      {"space and tilde, the ends of plain", {{kJamSubject, " ~ a~ "}}, 0, "", true},
      {"DEL byte", {{kJamSubject, "Tab\x7f"}}, 0, "", false},
      {"control byte", {{kJamReceiverName, "Ann\x1f"}}, 0, "", false},
      {"63-byte name", {{kJamSenderName, std::string(63, 'n')}}, 0, "", true},
      {"64-byte name", {{kJamSenderName, std::string(64, 'n')}}, 0, "", true},
      {"'=' as the 63rd byte", {{kJamSubject, std::string(62, 'e') + "="}}, 0, "", false},
      {"zero byte in the name", {{kJamSenderName, std::string("Ann\0a", 5)}}, 0, "", false},
      {"last subject plain", {{kJamSubject, "=?utf-8?Q?x?="}, {kJamSubject, "Second"}}, 0, "", true},
      {"last subject encoded", {{kJamSubject, "First"}, {kJamSubject, "=?utf-8?Q?y?="}}, 0, "", false},
      {"FLAGS", {{kJamSenderName, "Anna"}, {kJamFlags, "IMM DIR LOK"}}, 0, "", true},
      {"local, unsent", {{kJamSenderName, "Someone"}, {kJamSubject, "Mine"}}, kLocal, "", true},
      {"local, sent", {{kJamSenderName, "Someone"}}, kLocal | kSent, "", true},
      {"deleted", {{kJamSenderName, "Gone"}, {kJamSubject, "Was here"}}, kJamAttrDeleted, "", true},
      {"file request, encoded list", {{kJamSubject, "=?utf-8?Q?a?= FILES.ZIP"}}, kFileRequest, "", false},
      {"private", {{kJamSubject, "Just us"}}, kPrivate, "", true},
      {"other subfields around",
       {{kJamOAddress, "2:5020/1"}, {kJamMsgId, "2:5020/1 1234abcd"}, {kJamSenderName, "Pat"},
        {kJamPid, "Tosser 1"}, {kJamSeenBy2D, "5020/1 2 3"}, {kJamSubject, "Around"}, {kJamPath2D, "5020/1"}},
       0,
       "",
       true},
      {"subfields longer than one read", {{kJamSeenBy2D, padding + padding}, {kJamSubject, "After"}}, 0, "", false},
      // A subfield header whose length runs past the subfield area.
      {"subfield cut short",
       {{kJamSubject, "Before"}},
       0,
       std::string("\x02\x00\x00\x00\x40\x00\x00\x00Name", 12),
       false},
      {"index past the file", {{kJamSubject, "Unreachable"}}, 0, "", false, true},
      {"a few bytes after the last subfield", {{kJamSubject, "Tail"}}, 0, std::string("\x06\x00\x00", 3), true},
  };
}

class MsgListRowsTest : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    copy_bounded(g_config->user_names.append().name, "Test User", 36);
    copy_bounded(g_config->user_names.append().name, "Second Name", 36);
  }

  // The rows of every message, listed as the list reads them, a page of
  // 25 rows in each pass.
  std::vector<MsgListEntry> Rows(Area& area) {
    OpenArea(area);
    MsgRecordPtr scratch = NewRecord();
    std::vector<MsgListEntry> rows(static_cast<size_t>(area.msgnos.count));
    for (size_t i = 0; i < rows.size(); ++i)
      FillMsgListEntry(area, *scratch, static_cast<uint32_t>(i), true, 79, rows[i], i % 25 != 0);
    CloseArea(area);
    return rows;
  }
};

TEST_F(MsgListRowsTest, RowsReadStraightAreTheRowsOfTheWholeRead) {
  const std::vector<RowCase> cases = Cases();
  // Enough headers, of shifting sizes, to fill several read-ahead pieces.
  constexpr uint32_t kRounds = 24;
  jamfixture::Base b;
  std::vector<const RowCase*> of_message;
  for (uint32_t round = 0; round < kRounds; ++round) {
    for (const RowCase& c : cases) {
      jamfixture::Message m;
      m.attribute = kJamTypeEcho | c.attribute;
      m.times_read = round % 2;
      m.date_written = 1766923200u + round;
      m.date_processed = 1766923300u + round;
      m.date_received = round % 3 ? 1766923400u + round : 0;
      m.subfields = c.subfields;
      m.subfields.push_back({kJamMsgId, "2:5020/1 " + std::string(round * 7 % 61, 'a')});
      m.raw_subfields = c.raw;
      b.add(m);
      of_message.push_back(&c);
    }
  }
  b.write(path("rows"));
  // The index entry of each round's "index past the file" message points
  // far past the end of the header file.
  std::string index = jamfixture::read_file(path("rows") + ".jdx");
  for (size_t i = 0; i < of_message.size(); ++i)
    if (of_message[i]->index_past_end) index.replace(i * kJamIndexSize + 4, 4, "\x7f\x7f\x7f\x7f");
  jamfixture::write_file(path("rows") + ".jdx", index);

  std::unique_ptr<Area> straight = MakeJamArea("ROWS.ECHO", kAreaEcho, "rows");
  Area whole(new WholeReadJam);
  whole.driver->names.Build("ROWS.ECHO", "Test area", path("rows").c_str());
  whole.driver->type = kAreaEcho;
  whole.driver->format = kFormatJam;

  const std::vector<MsgListEntry> got = Rows(*straight);
  const std::vector<MsgListEntry> want = Rows(whole);
  ASSERT_EQ(got.size(), of_message.size());
  ASSERT_EQ(want.size(), got.size());

  OpenArea(*straight);
  for (size_t i = 0; i < got.size(); ++i) {
    const RowCase* c = of_message[i];
    SCOPED_TRACE(c->label);
    SCOPED_TRACE(i);
    MsgListHeader row;
    EXPECT_EQ(ReadPlainListRow(*straight, row, got[i].number, false), c->straight);
    const MsgListEntry& g = got[i];
    const MsgListEntry& w = want[i];
    EXPECT_EQ(g.number, w.number);
    EXPECT_EQ(g.state, w.state);
    EXPECT_STREQ(g.markers, w.markers);
    EXPECT_STREQ(g.from, w.from);
    EXPECT_STREQ(g.to, w.to);
    EXPECT_STREQ(g.subject, w.subject);
    EXPECT_EQ(g.written, w.written);
    EXPECT_EQ(g.arrived, w.arrived);
    EXPECT_EQ(g.received, w.received);
    EXPECT_EQ(g.own_marker, w.own_marker);
  }
  CloseArea(*straight);
}

// The marks the user's names and the attributes give, on rows read
// straight: the comparison above holds them equal, this that they are set.
TEST_F(MsgListRowsTest, StraightRowsCarryTheMarks) {
  jamfixture::Base b;
  jamfixture::Message m;
  m.attribute = kJamTypeEcho | kLocal;
  m.subfields = {{kJamSenderName, "TEST USER"}, {kJamReceiverName, "second name"}, {kJamSubject, "Hello"}};
  b.add(m);
  b.write(path("marks"));
  std::unique_ptr<Area> area = MakeJamArea("MARKS.ECHO", kAreaEcho, "marks");
  const std::vector<MsgListEntry> rows = Rows(*area);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].state & kListFromMe);
  EXPECT_TRUE(rows[0].state & kListToMe);
  EXPECT_TRUE(rows[0].state & kListUnsent);
  EXPECT_STREQ(rows[0].from, "TEST USER");
  EXPECT_STREQ(rows[0].subject, "Hello");
}

// Each name of a row against every user name, ignoring case: the from and
// to marks are set apart, by either user name, and never by an empty name
// or one that only starts like a user name.
TEST_F(MsgListRowsTest, TheNamesMarksComeFromEveryUserName) {
  struct NameCase {
    const char* from;
    const char* to;
    uint8_t marks;
  };
  const NameCase cases[] = {
      {"test user", "Nobody", kListFromMe},
      {"Nobody", "SECOND NAME", kListToMe},
      {"Second Name", "Test User", kListFromMe | kListToMe},
      {"", "", 0},
      {"Test Use", "Second Names", 0},
      {"\xc9milie", "S", 0},
  };
  jamfixture::Base b;
  for (const NameCase& c : cases) {
    jamfixture::Message m;
    m.attribute = kJamTypeEcho | kSent;
    m.subfields = {{kJamSenderName, c.from}, {kJamReceiverName, c.to}, {kJamSubject, "Names"}};
    b.add(m);
  }
  b.write(path("names"));
  std::unique_ptr<Area> area = MakeJamArea("NAMES.ECHO", kAreaEcho, "names");
  const std::vector<MsgListEntry> rows = Rows(*area);
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].from);
    EXPECT_EQ(rows[i].state & (kListFromMe | kListToMe), cases[i].marks);
  }
}

// A pass over a page reads at the moment of its first row; the first row
// of the next pass reads the base anew once the read-ahead time is past.
TEST_F(MsgListRowsTest, APassReadsAtTheMomentOfItsFirstRow) {
  const auto write_base = [this](const char* second_subject) {
    jamfixture::Base b;
    for (const char* subject : {"Subject 1", second_subject, "Subject 3"}) {
      jamfixture::Message m;
      m.attribute = kJamTypeEcho;
      m.subfields = {{kJamSenderName, "Anna"}, {kJamSubject, subject}};
      b.add(m);
    }
    b.write(path("pass"));
  };
  write_base("Subject 2");
  std::unique_ptr<Area> area = MakeJamArea("PASS.ECHO", kAreaEcho, "pass");
  OpenArea(*area);
  MsgListHeader row;
  ASSERT_TRUE(ReadPlainListRow(*area, row, 1, false));
  write_base("Subject X");  // the same length, in place, by another program
  log_.clock().advance_ms(kJamReadAheadMs);
  ASSERT_TRUE(ReadPlainListRow(*area, row, 2, true));
  EXPECT_STREQ(row.subject, "Subject 2") << "the pass's moment, the bytes read then";
  ASSERT_TRUE(ReadPlainListRow(*area, row, 2, false));
  EXPECT_STREQ(row.subject, "Subject X");
  CloseArea(*area);
}

}  // namespace
