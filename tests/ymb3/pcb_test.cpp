// The PCBoard driver: PCBOARD.DAT and the conference file, last-read
// numbers in USERS (MBF) and USERS.INF, the base header and index as
// stored, long names in extended headers, net addresses in the receiver,
// line ends, mail-waiting flags, the refused PCBoard setup, and the faults
// mended (conferences past the table, the active count on delete).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgrecord_fixture.h"
#include "support/logcapture.h"
#include "support/msgbase_settings.h"
#include "support/tempdir.h"
#include "support/userfile_builder.h"
#include "yall/datetime.h"
#include "yall/le_bytes.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/pcb.h"

namespace {

// Runs the PCBoard driver on real files in a temporary directory and checks both the records it
// hands back and the bytes it leaves on disk. Setup writes the board's configuration, Start makes
// the driver read it, MakeArea lends an area its number lists, and SaveNew, Load and Read work
// through that area or look at its files from outside. Setup has to come before Start, since a
// changed configuration counts only after the driver has started again. The areas stay alive until
// TearDown, which destroys them before the driver stops. Fixed dates, names and offsets let the
// tests compare stored bytes exactly.
constexpr uint32_t kWritten = 1699999980;  // 2023-11-14 22:13:00
// With one application the first user record must begin at 16 + 34 = 50, which the start-up test
// checks. Records are 100 bytes, so user number 2 starts at 150.
const UsersInfLayout kInf{.fixed_size = 20, .applications = 1, .record_size = 100};

class PcbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = msgbase_settings;
    SetTestMsgBaseSettings(names_, 2);
    // A PCBOARD variable set on the machine running the tests must not have a say in where the
    // driver looks.
    unsetenv("PCBOARD");
  }
  // The areas go first, while the driver they work with is still up. The settings were filled from
  // names_, which dies with the fixture, so the saved ones are put back last.
  void TearDown() override {
    areas_.clear();
    PcbExit();
    msgbase_settings = saved_;
  }

  // PCBOARD.DAT, a conference file of `conferences` records, USERS with the
  // user as the second record (USERS.INF number 2), USERS.INF.
  void Setup(int conferences, int cr_lines = 1) {
    std::string dat;
    // An entry is known only by its position, counted from 1, so the lines between are written
    // too, as empty ones.
    for (int line = 1; line <= 210; ++line) {
      // The blanks in front and the tab behind are there to be trimmed; the start-up test compares
      // the path without them.
      if (line == 29) dat += "  " + dir_.file("USERS") + "\t";
      if (line == 31) dat += dir_.file("CNAMES");
      if (line == 180) dat += dir_.file("USERS.INF");
      if (line == 208) dat += std::to_string(cr_lines);
      dat += "\r\n";
    }
    dir_.write("PCBOARD.DAT", dat);
    // The file opens with the record size as a 16-bit little-endian number, 0x0040 = 64, matching
    // the records built below. The explicit length 2 keeps the zero byte, which would otherwise
    // end the string.
    std::string conf("\x40\0", 2);
    for (int c = 0; c < conferences; ++c) {
      std::string rec(64, '\0');
      const std::string name = dir_.file("CONF" + std::to_string(c));
      // The name field has 36 bytes from offset 27. The count replaced equals the count inserted
      // in both cases (a 20-character name replaces 20 bytes, a 50-character one 36), so the
      // record stays 64 bytes long and the following ones stay aligned.
      rec.replace(27, name.size() < 37 ? name.size() : 36, name.substr(0, 36));
      conf += rec;
    }
    dir_.write("CNAMES.@@@", conf);
    UserFileBuilder users(UserFormat::pcb);
    // The stranger takes the first record in both files, so a write that ignores the user's record
    // number lands on the wrong user and shows.
    UserFields other, me;
    other.name = "Someone Else";
    other.usersinf_number = 1;
    me.name = "Test User";
    me.usersinf_number = 2;
    users.add(other).add(me);
    dir_.write("USERS", users.bytes());
    dir_.write("USERS.INF", usersinf_file(kInf, 2));
  }
  // A user of -1 makes the driver look the record up by name, while 0 or more is taken as the
  // record number. The driver is stopped first, so each call reads the files afresh and nothing
  // cached from an earlier start helps a test to pass.
  void Start(int32_t user = -1) {
    PcbExit();
    PcbInit(dir_.path().c_str(), user, [](uint32_t n, const char* name) {
      conferences_seen.push_back(std::to_string(n) + "=" + name);
    });
  }
  // The reference stays valid when later calls make areas_ grow, because each Held has its own
  // heap block. That also keeps the addresses of msgnos and pmlist fixed, which the area holds as
  // pointers.
  PcbArea& MakeArea(uint32_t conference, uint32_t type = kAreaEcho) {
    auto& a = areas_.emplace_back(std::make_unique<Held>());
    a->area.names.Build("TEST.PCB", "Test", dir_.file("CONF" + std::to_string(conference)).c_str());
    a->area.board = conference;
    a->area.type = type;
    a->area.format = kFormatPcb;
    a->area.msgnos = &a->msgnos;
    a->area.pmlist = &a->pmlist;
    return a->area;
  }
  // Gives the number the driver assigned, or 0 when the save was refused, so callers can check
  // success and number in one comparison.
  uint32_t SaveNew(PcbArea& area, const char* subject, const char* text, const char* to = "All") {
    MsgPtr m = NewMsg();
    copy_bounded(m->by, "Some Sender", sizeof m->by);
    copy_bounded(m->to, to, sizeof m->to);
    copy_bounded(m->subject, subject, sizeof m->subject);
    m->written = kWritten;
    SetText(*m, text);
    return area.save_msg(kSaveNew, *m) ? m->msgno : 0;
  }
  // The number goes in through the record itself. A null pointer means the driver did not find the
  // message, so tests for damage can expect it and others should check before using it.
  MsgPtr Load(PcbArea& area, uint32_t n) {
    MsgPtr m = NewMsg();
    m->msgno = n;
    return area.load_msg(*m) ? std::move(m) : MsgPtr();
  }
  std::string Read(const std::string& name) const { return TempDir::read(dir_.file(name)); }

  struct Held {
    PcbArea area;
    YTag msgnos, pmlist;
  };
  // Static because the callback in Start captures nothing and so cannot reach the fixture. It
  // therefore outlives a test and has to be cleared before its contents are counted.
  static inline std::vector<std::string> conferences_seen;
  TempDir dir_;
  LogCapture log_;
  MsgBaseSettings saved_{};
  char user1_[16] = "Test User";
  char user2_[16] = "Other Name";
  char* names_[2] = {user1_, user2_};
  std::vector<std::unique_ptr<Held>> areas_;
};

TEST_F(PcbTest, StartUpReadsPcboardDatAndTheConferences) {
  Setup(41);
  conferences_seen.clear();
  Start();
  const PcbState* s = PcbDriverState();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->users_path, dir_.file("USERS")) << "blanks and control characters trimmed";
  EXPECT_EQ(s->conferences, 41);
  // One bit per conference, rounded up to bytes: 41 need 6 and 40 need 5. The extension covers
  // only those from the 41st on, so it is 1 byte here and 0 for 40. The two set-ups sit on either
  // side of that border.
  EXPECT_EQ(s->conf_bytes, 6);
  EXPECT_EQ(s->ext_bytes, 1);
  EXPECT_EQ(s->user_recno, 1u) << "found by name";
  EXPECT_EQ(s->usersinf_first, 16 + 34);
  ASSERT_EQ(conferences_seen.size(), 41u);
  // The stored field ends after 36 characters, so a longer temporary path arrives cut.
  EXPECT_EQ(conferences_seen[0], "0=" + dir_.file("CONF0").substr(0, 36));
  Setup(40);
  Start(0);
  EXPECT_EQ(PcbDriverState()->conf_bytes, 5);
  EXPECT_EQ(PcbDriverState()->ext_bytes, 0);
  EXPECT_EQ(PcbDriverState()->user_recno, 0u) << "a configured number is kept";
}

TEST_F(PcbTest, AMissingPcboardDatIsTheRefusedSetup) {
  // Setup is not called, so the directory has no PCBOARD.DAT. Start ends the process, which is why
  // it runs in a child; the parent then reads the log the child wrote.
  EXPECT_EXIT(Start(), ::testing::ExitedWithCode(34), "");
  const std::vector<std::string> l = log_.lines();
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l[1], "! Configured for PCBoard, but can't find it.");
  EXPECT_EQ(l[2], ": " + dir_.file("PCBOARD.DAT") + ".");
  EXPECT_EQ(l[3], "+ Advice: Add or correct the PCBOARDPATH keyword.");
}

// Conference 5's last read as an MBF single in the user's USERS record;
// conference 40's as a u32 in USERS.INF behind the conference bit fields.
TEST_F(PcbTest, LastReadsInUsersAndUsersInf) {
  Setup(41);
  Start();
  // The two conferences lie on either side of the border at 40: number 5 has its slot in USERS,
  // number 40 is the first one kept in USERS.INF.
  for (uint32_t c : {5u, 40u}) {
    PcbArea& a = MakeArea(c);
    a.open();
    for (int i = 0; i < 3; ++i) ASSERT_NE(SaveNew(a, "S", "T\r"), 0u);
    // Set while the area is open, since the value is expected on disk once the area has been
    // closed.
    a.lastread_index = 2;
    a.close();
  }
  const std::string users = Read("USERS");
  // The user is the second 400-byte record and the table of 4-byte numbers starts at 225 within
  // it, so conference 5 is at 400 + 225 + 20 = 645.
  EXPECT_EQ(le32_at(users, 400 + 225 + 4 * 5), long_to_mbf(2));
  EXPECT_EQ(mbf_to_long(long_to_mbf(2)), 2u);
  const std::string inf = Read("USERS.INF");
  // 50 + 100 + 20 skips to the user's application data, then 12 bytes of conference bits and 3 of
  // extension bits come before the numbers: 185. Conference 40 is the first there, so nothing more
  // is added.
  const size_t at = kInf.first() + 1 * kInf.record_size + kInf.fixed_size + 2 * 6 + 3 * 1;
  EXPECT_EQ(le32_at(inf, at), 2u);
  EXPECT_EQ(le32_at(users, 225 + 4 * 5), 0u) << "the other user's record is untouched";
  // A new start and a new area make sure that the 2 comes from the file and not from memory.
  Start();
  PcbArea& again = MakeArea(40);
  again.open();
  EXPECT_EQ(again.lastread_index, 2u);
  EXPECT_EQ(again.lastread_msgno, 2u);
  again.close();
}

// A conference past the conference file's count has no last-read entry:
// nothing is read or written for it (no write past the table).
TEST_F(PcbTest, AConferencePastTheTableKeepsNoLastRead) {
  Setup(2);
  Start();
  const std::string users = Read("USERS"), inf = Read("USERS.INF");
  // The conference file describes only numbers 0 and 1. Messages can still be saved in number 7,
  // since the area brings its own path; only the last-read number has no place.
  PcbArea& a = MakeArea(7);
  a.open();
  ASSERT_NE(SaveNew(a, "S", "T\r"), 0u);
  a.lastread_index = 1;
  a.close();
  a.open();
  // The 1 set before closing is gone, and 0 stands for nothing read.
  EXPECT_EQ(a.lastread_index, 0u);
  a.close();
  EXPECT_EQ(Read("USERS"), users);
  EXPECT_NE(log_.raw().find("the conference is not in the conference file"), std::string::npos);
}

TEST_F(PcbTest, TheBaseHeaderIndexAndHeaderAsStored) {
  Setup(2);
  Start();
  PcbArea& a = MakeArea(1, kAreaEcho);
  a.open();
  ASSERT_EQ(SaveNew(a, "Hello", "Line one\rLine two\r", "Test User"), 1u);
  a.close();
  const std::string msg = Read("CONF1"), idx = Read("CONF1.IDX");
  // One block each for the base header, the message header and the text.
  ASSERT_EQ(msg.size(), 3u * 128u);
  // Offset 0 holds the highest number and offset 8 the count of active messages. With a single
  // message the values coincide; the test for changes and deletes tells these two apart.
  EXPECT_EQ(le32_at(msg, 0), long_to_mbf(1));
  EXPECT_EQ(le32_at(msg, 4), long_to_mbf(1));
  EXPECT_EQ(le32_at(msg, 8), long_to_mbf(1));
  EXPECT_EQ(msg.substr(16, 6), "      ") << "not left LOCKED";
  const std::string h = msg.substr(128, 128);
  EXPECT_EQ(h[0], ' ');
  EXPECT_EQ(le32_at(h, 1), long_to_mbf(1));
  // The block count includes the header itself: one header and one text block.
  EXPECT_EQ(static_cast<uint8_t>(h[9]), 2u);
  // The literal is split because a hex escape takes in all hex digits that follow, so the 2 and 3
  // of the year would become part of it.
  EXPECT_EQ(h.substr(10, 8), "11-14\xC4" "23") << "sent: 0xC4 as the second separator";
  EXPECT_EQ(h.substr(18, 5), "22:13");
  EXPECT_EQ(h.substr(23, 25), "Test User" + std::string(16, ' '));
  EXPECT_EQ(h.substr(58, 25), "Some Sender" + std::string(14, ' '));
  EXPECT_EQ(h.substr(83, 25), "Hello" + std::string(20, ' '));
  // 0xE1 marks an active message; a deleted one carries 0xE2.
  EXPECT_EQ(static_cast<uint8_t>(h[120]), 0xE1);
  EXPECT_EQ(h[121], 'E');
  EXPECT_EQ(msg.substr(256, 18), "Line one\rLine two\r");
  // The two lines take 9 bytes each, so the text ends at 256 + 18 = 274 and blanks fill the other
  // 110 bytes of the block.
  EXPECT_EQ(msg.substr(274), std::string(128 - 18, ' '));
  ASSERT_EQ(idx.size(), 64u);
  // The index stores the byte offset of the message header. The base header fills the first 128
  // bytes, so the first message sits at 128.
  EXPECT_EQ(le32_at(idx, 0), 128u);
  EXPECT_EQ(le32_at(idx, 4), 1u);
  EXPECT_EQ(idx.substr(8, 25), "Test User" + std::string(16, ' '));
  EXPECT_EQ(idx[58], ' ');
  EXPECT_EQ(le16_at(idx, 59), static_cast<uint16_t>(day_number(1923, 11, 14))) << "the year as 1900 + year % 100";
}

TEST_F(PcbTest, UnsentChangedAndDeleted) {
  Setup(2);
  Start();
  PcbArea& a = MakeArea(1, kAreaEcho);
  a.open();
  MsgPtr m = NewMsg();
  copy_bounded(m->to, "All", sizeof m->to);
  m->attr.set(kAttrUns);
  m->written = kWritten;
  SetText(*m, "First\r");
  ASSERT_TRUE(a.save_msg(kSaveNew, *m));
  // The date starts at 10 in the header and its second separator is 5 further on. '-' there means
  // not yet sent.
  EXPECT_EQ(Read("CONF1")[128 + 15], '-');
  EXPECT_TRUE(Load(a, 1)->attr.has(kAttrUns));
  // The tosser marks it sent.
  {
    // The file is altered behind the open area, so the next load passes only if the header is read
    // from disk again.
    std::string msg = Read("CONF1");
    msg[128 + 15] = static_cast<char>(0xC4);
    dir_.write("CONF1", msg);
  }
  EXPECT_FALSE(Load(a, 1)->attr.has(kAttrUns));
  ASSERT_EQ(SaveNew(a, "Two", "Second\r"), 2u);

  // A changed text: a new number at the end, the old copy deleted.
  MsgPtr c = Load(a, 1);
  SetText(*c, "Changed\r");
  // The record goes in as number 1 and comes back as number 3, so a caller has to take the number
  // from the record after a changed save.
  ASSERT_TRUE(a.save_msg(kSaveChanged, *c));
  EXPECT_EQ(c->msgno, 3u);
  const std::string idx = Read("CONF1.IDX");
  // The old entry keeps its offset with the sign turned: 128 becomes -128, which marks it deleted
  // without moving the entries behind it.
  EXPECT_EQ(static_cast<int32_t>(le32_at(idx, 0)), -128);
  EXPECT_EQ(static_cast<uint8_t>(Read("CONF1")[128 + 120]), 0xE2);
  EXPECT_EQ(mbf_to_long(le32_at(Read("CONF1"), 8)), 2u) << "two active after the change";
  EXPECT_EQ(a.msgnos->count, 2);

  // A delete lowers the active count.
  MsgPtr d = Load(a, 2);
  ASSERT_TRUE(a.del_msg(*d));
  a.close();
  EXPECT_EQ(mbf_to_long(le32_at(Read("CONF1"), 8)), 1u);
  // Only the active count falls. The highest number stays at 3, although message 3 is now the only
  // one left.
  EXPECT_EQ(mbf_to_long(le32_at(Read("CONF1"), 0)), 3u);
  a.open();
  EXPECT_EQ(a.msgnos->count, 1);
  EXPECT_STREQ(Load(a, 3)->txt, "Changed\r");
  a.close();
}

// Long names in extended headers; in a net area the receiver carries the
// destination, the crash bit and the origin.
TEST_F(PcbTest, LongNamesAndNetAddresses) {
  Setup(3);
  Start();
  PcbArea& echo = MakeArea(1, kAreaEcho);
  echo.open();
  // At 29 characters this is over the 25 the header field holds, as is the 32-character subject,
  // so both need an extended header. The sender fits.
  const char* longname = "A Receiver Of Thirty Chars Ok";
  ASSERT_EQ(SaveNew(echo, "A subject that is longer than 25", "Text\r", longname), 1u);
  const std::string msg = Read("CONF1");
  EXPECT_EQ(msg.substr(128 + 23, 25), std::string(longname).substr(0, 25));
  // An extended header opens with the two bytes 0xFF 0x40 and an 8-character tag. It stands at
  // 256, where the text would otherwise begin.
  EXPECT_EQ(msg.substr(256, 10), std::string("\xFF\x40TO     :", 10));
  // One bit for each extended header present, here 1 + 4 = 5 for receiver and subject.
  EXPECT_EQ(static_cast<uint8_t>(msg[128 + 126]), 1u | 4u);
  MsgPtr m = Load(echo, 1);
  EXPECT_STREQ(m->to, longname);
  EXPECT_STREQ(m->subject, "A subject that is longer than 25");
  // The extended headers share the text blocks, so loading has to take them out before the text is
  // handed over.
  EXPECT_STREQ(m->txt, "Text\r");
  echo.close();

  PcbArea& net = MakeArea(2, kAreaNet);
  net.open();
  MsgPtr n = NewMsg();
  copy_bounded(n->to, "Sysop", sizeof n->to);
  copy_bounded(n->by, "Test User", sizeof n->by);
  n->dest = n->odest = ftn_node_address(2, 280, 1, 0);
  n->orig = n->oorig = ftn_node_address(2, 280, 2, 0);
  n->attr.set(kAttrCra);
  SetText(*n, "Hi\r");
  ASSERT_TRUE(net.save_msg(kSaveNew, *n));
  MsgPtr back = Load(net, 1);
  // The addresses and the crash mark are parsed out of the stored receiver again, leaving the bare
  // name.
  EXPECT_STREQ(back->to, "Sysop");
  EXPECT_EQ(back->dest.net, 280u);
  EXPECT_EQ(back->dest.node, 1u);
  EXPECT_EQ(back->orig.node, 2u);
  EXPECT_TRUE(back->attr.has(kAttrCra));
  EXPECT_STREQ(back->txt, "Hi\r");
  net.close();
  // The whole receiver is 26 characters, one more than the header field holds, so it can be found
  // in one piece only in an extended header.
  EXPECT_NE(Read("CONF2").find("Sysop@2:280/1 +C [2:280/2]"), std::string::npos);
}

TEST_F(PcbTest, LineEndsOf0xE3AndTheCallersTextKept) {
  Setup(2, 0);
  Start();
  PcbArea& a = MakeArea(1);
  a.open();
  MsgPtr m = NewMsg();
  SetText(*m, "One\rTwo\r");
  ASSERT_TRUE(a.save_msg(kSaveNew, *m));
  // The line ends are converted for the file only; the caller's record must still hold carriage
  // returns after the save.
  EXPECT_STREQ(m->txt, "One\rTwo\r");
  EXPECT_EQ(Read("CONF1").substr(256, 8), "One\xE3Two\xE3");
  EXPECT_STREQ(Load(a, 1)->txt, "One\rTwo\r");
  a.close();
}

// An unread message to the user sets the conference's mail-waiting bit,
// reading it clears it; personal mail comes from the index.
TEST_F(PcbTest, MailWaitingAndPersonalMail) {
  Setup(3);
  Start();
  PcbArea& a = MakeArea(2);
  a.open();
  ASSERT_EQ(SaveNew(a, "S", "T\r", "Test User"), 1u);
  EXPECT_TRUE(usersinf_bit(Read("USERS.INF"), kInf, 2, 2));
  // "Other" is not the configured "Other Name", so this message belongs to neither user and must
  // stay out of the personal mail.
  ASSERT_EQ(SaveNew(a, "S", "T\r", "Other"), 2u);
  MsgPtr m = Load(a, 1);
  m->attr.set(kAttrRcv);
  // Saving the header alone is enough to clear the bit, because message 1 was the only unread one
  // for the user.
  ASSERT_TRUE(a.save_hdr(kSaveChanged, *m));
  EXPECT_FALSE(usersinf_bit(Read("USERS.INF"), kInf, 2, 2));
  EXPECT_EQ(Read("CONF2")[128], '-') << "received public";
  ASSERT_EQ(SaveNew(a, "S", "T\r", "TEST USER"), 3u);
  a.close();
  a.scan_area_pm();
  ASSERT_EQ(a.pmlist->count, 1);
  // Number 1 has been received and number 2 is for someone else. Number 3 counts although its
  // receiver is in capitals, so names are compared without regard to case.
  EXPECT_EQ(a.pmlist->NumberAt(1), 3u);
  EXPECT_EQ(a.msgnos->count_mirror, 3);
}

// A conference written byte by byte as PCBoard keeps it (MBF 1.0 is
// 0x81000000): read as the program's own.
TEST_F(PcbTest, AConferenceBuiltFromTheLayoutLoads) {
  Setup(2);
  auto field = [](const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); };
  std::string base(128, ' ');
  // A highest number, a lowest number and an active count of 1 each, written as raw bytes so that
  // a mistake in the driver's own conversion cannot hide itself.
  for (int i = 0; i < 3; ++i) base.replace(4 * i, 4, std::string("\0\0\0\x81", 4));
  std::string h(128, ' ');
  h.replace(1, 4, std::string("\0\0\0\x81", 4));
  h.replace(5, 4, std::string(4, '\0'));
  // '*' is private and unread, which the checks below expect as the private attribute without the
  // received one. The index entry carries the same character.
  h[0] = '*';
  h[9] = 2;
  h.replace(10, 8, "01-02-24");
  h.replace(18, 5, "03:04");
  h.replace(23, 25, field("Test User", 25));
  h.replace(48, 4, std::string(4, '\0'));
  h.replace(58, 25, field("Sender", 25));
  h.replace(83, 25, field("Subj", 25));
  h.replace(108, 12, field("secret", 12));
  h[120] = static_cast<char>(0xE1);
  h.replace(122, 6, std::string(6, '\0'));
  dir_.write("CONF1", base + h + field("Hello\r", 128));
  std::string idx(64, '\0');
  // The header's offset 128 split into bytes, low byte first: 128 and 0.
  idx[1] = static_cast<char>(128 >> 8), idx[0] = static_cast<char>(128 & 0xFF);
  idx[4] = 1;
  idx.replace(8, 25, field("Test User", 25));
  idx[58] = '*';
  dir_.write("CONF1.IDX", idx);
  Start();
  PcbArea& a = MakeArea(1, kAreaEcho);
  a.open();
  ASSERT_EQ(a.msgnos->count, 1);
  MsgPtr m = Load(a, 1);
  ASSERT_TRUE(m);
  EXPECT_STREQ(m->to, "Test User");
  EXPECT_STREQ(m->by, "Sender");
  EXPECT_STREQ(m->pcb_password, "secret");
  EXPECT_TRUE(m->attr.has(kAttrPvt));
  EXPECT_FALSE(m->attr.has(kAttrRcv));
  EXPECT_TRUE(m->attr.has(kAttrUns)) << "'-' as the second separator";
  EXPECT_EQ(m->written, static_cast<uint32_t>(1704164640)) << "2024-01-02 03:04";
  EXPECT_STREQ(m->txt, "Hello\r");
  a.close();
}

// The status character found in the header, the two attributes wanted now, and the character that
// must be stored.
struct StatusCase {
  uint8_t stored;
  bool rcv, pvt;
  uint8_t want;
};

TEST(PcbLayout, StatusCharacters) {
  const StatusCase cases[] = {
      {' ', true, false, '-'}, {'!', true, false, '#'}, {'$', true, false, '#'}, {'%', true, false, '^'},
      {'*', true, true, '+'},  {'~', true, false, 0x60}, {0, true, true, '+'},   {0, true, false, '-'},
      {'#', true, false, '#'}, {'^', true, false, '^'}, {0x60, true, false, 0x60},
      {0, false, false, ' '},  {0, false, true, '*'},   {'!', false, false, '!'}, {'~', false, true, '*'},
      {'-', false, false, ' '}, {'+', false, true, '*'}, {'#', false, false, '!'},
  };
  // Marking received keeps the kind of message: '!' becomes '#', '%' becomes '^'. Taking the mark
  // away goes back, '#' to '!'. A stored 0 has no kind to keep, so the two attributes alone
  // decide, as in private and received giving '+'.
  for (const StatusCase& c : cases)
    EXPECT_EQ(pcb_status_for(c.stored, c.rcv, c.pvt), c.want)
        << "'" << static_cast<char>(c.stored) << "' rcv " << c.rcv << " pvt " << c.pvt;
}

// Damage: an index entry pointing past the message file is absent; blocks
// past the end are read as far as they go.
TEST_F(PcbTest, DamagedConferencesReadAsFarAsTheyGo) {
  Setup(2);
  Start();
  PcbArea& a = MakeArea(1);
  a.open();
  // 300 characters need three text blocks, so the cut made below falls inside the first of them.
  ASSERT_EQ(SaveNew(a, "S", std::string(300, 'x').c_str()), 1u);
  ASSERT_EQ(SaveNew(a, "S", "Two\r"), 2u);
  a.close();
  std::string idx = Read("CONF1.IDX");
  // The second 64-byte entry starts at 64. With three bytes set to 0x7F the offset becomes
  // 0x7F7F7F, over eight million, in a file of a few hundred bytes.
  idx[64] = '\x7F';  // message 2's header far beyond the file
  idx[65] = idx[66] = '\x7F';
  dir_.write("CONF1.IDX", idx);
  std::string msg = Read("CONF1");
  // Keeps the base header, the first message header and 100 bytes of text, which is what the load
  // must return although the header still counts three text blocks.
  dir_.write("CONF1", msg.substr(0, 128 + 128 + 100));
  a.open();
  // The list is built from the index, so the unreachable message is counted and fails only when it
  // is loaded.
  EXPECT_EQ(a.msgnos->count, 2);
  MsgPtr one = Load(a, 1);
  ASSERT_TRUE(one);
  EXPECT_EQ(std::string(one->txt), std::string(100, 'x'));
  EXPECT_FALSE(Load(a, 2));
  a.close();
  EXPECT_NE(log_.raw().find("the index points outside the message file"), std::string::npos);
  EXPECT_NE(log_.raw().find("the text blocks run past the end of the message file"), std::string::npos);
}

TEST_F(PcbTest, ATextOverTheBlockCountIsRefused) {
  Setup(2);
  Start();
  PcbArea& a = MakeArea(1);
  a.open();
  ASSERT_EQ(SaveNew(a, "S", "Kept\r"), 1u);
  const std::string before = Read("CONF1");
  MsgPtr m = NewMsg();
  // The text alone fills 255 blocks, and the header makes 256, one more than the one-byte block
  // count can hold.
  SetText(*m, std::string(255 * 128, 'y'));
  const MsgSaveStatus s = a.save_msg(kSaveNew, *m);
  EXPECT_FALSE(s);
  EXPECT_EQ(s.reason, "the text is longer than a message can be");
  a.close();
  // The refusal must come before anything is written, so the message file is compared byte for
  // byte.
  EXPECT_EQ(Read("CONF1"), before);
}

}  // namespace

namespace {

// What a save killed in the middle of its blocks leaves: part of a block
// at the end of the message file, named by no index entry. The next
// message goes on the next whole block, and the others read as before.
TEST_F(PcbTest, ANewMessageStartsOnAWholeBlockBehindAPartOne) {
  Setup(2);
  Start();
  PcbArea& a = MakeArea(1);
  a.open();
  ASSERT_EQ(SaveNew(a, "First", "One\r"), 1u);
  a.close();
  const std::string conf = Read("CONF1");
  ASSERT_EQ(conf.size() % 128, 0u);
  dir_.write("CONF1", conf + std::string(50, 'x'));
  a.open();
  ASSERT_EQ(SaveNew(a, "Second", "Two\r"), 2u);
  const std::string idx = Read("CONF1.IDX");
  ASSERT_EQ(idx.size(), 128u);
  // The sound file is 384 bytes and the stray part makes it 434, so the next whole block starts at
  // 512 = 384 + 128. Starting at 434 would put every later header off the block grid.
  EXPECT_EQ(le32_at(idx, 64), conf.size() + 128);
  MsgPtr first = Load(a, 1), second = Load(a, 2);
  ASSERT_TRUE(first && second);
  EXPECT_STREQ(first->subject, "First");
  EXPECT_STREQ(second->subject, "Second");
  EXPECT_EQ(std::string(second->txt).substr(0, 4), "Two\r");
  a.close();
}

}  // namespace
