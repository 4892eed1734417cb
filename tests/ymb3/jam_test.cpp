// The JAM driver on bases it writes itself: creating a base, saving and
// loading every stored field, changing, deleting and the times-read update
// (the scans are in jam_scan_test.cpp).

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

// Builds the value from the highest byte down, so the bytes 00 04 00 00 give 1024. The unsigned
// cast stops bytes of 0x80 and above from being sign-extended over the rest, and at() throws when
// a file is shorter than the test expects instead of reading past its end.
uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s.at(at + i));
  return v;
}

// Cuts the text to n - 1 characters and terminates it.
void Copy(char* dest, size_t n, const char* text) { std::snprintf(dest, n, "%s", text); }
// The field must be a char array: on a pointer, sizeof would give the size of the pointer and cut
// the text there.
#define COPY(field, text) Copy(field, sizeof field, text)

// A netmail with every stored field set.
MsgPtr FullNetMessage() {
  MsgPtr m = NewMsg();
  COPY(m->by, "Test User");
  COPY(m->to, "Sys\x8Ep \x99per");  // high-ASCII name
  COPY(m->subject, "Re: the \x84nderung");
  m->orig = ftn_node_address(2, 5020, 9999, 1);
  COPY(m->orig_domain, "fidonet");
  m->dest = ftn_node_address(2, 5020, 1, 0);
  m->written = 0x65937D25u;
  m->arrived = 0x65937E00u;
  m->received = 0x65938000u;
  m->cost = 42;
  m->timesread = 3;
  m->reply_to = 7;
  m->reply_first = 0;
  m->reply_next = 11;
  // IMM, DIR and UNS are left out on purpose. The round-trip test expects them to appear on
  // loading, the first two from the FLAGS line and the last by derivation.
  for (msg_attr a : {kAttrPvt, kAttrCra, kAttrLoc, kAttrKs, kAttrHld, kAttrFrq, kAttrAtt, kAttrTrs, kAttrOrp,
                     kAttrAs, kAttrZon, kAttrTfs, kAttrKfs, kAttrRrq, kAttrCfm, kAttrLok})
    m->attr.set(a);
  // The addresses agree with the fields above: INTL names the destination first, and FMPT supplies
  // the sender's point 1. The literal is split after \x81 because b and e are hex digits, which
  // the escape would otherwise swallow.
  SetText(*m,
          "\001INTL 2:5020/1 2:5020/9999\r\001FMPT 1\r"
          "\001MSGID: 2:5020/9999.1 12345678\r\001REPLY: 2:5020/1 87654321\r\001PID: Yelvar 1.0\r"
          "\001CHRS: CP437 2\r\001FLAGS IMM DIR\r\001VIA: 2:5020/9999 @20240102.030405\r"
          "Hello \x81" "ber all.\r\rSecond paragraph.\r--- Yelvar\r * Origin: Home (2:5020/9999.1)\r");
  return m;
}

TEST_F(JamTest, MissingBaseIsCreated) {
  auto area = MakeArea();
  area->open();
  for (const char* ext : {"jhr", "jdt", "jdx", "jlr"}) {
    platform::FileStatus st;
    EXPECT_EQ(platform::stat_path(base() + "." + ext, st), 0) << ext;
  }
  std::string jhr = File("jhr");
  ASSERT_EQ(jhr.size(), 1024u);
  // The length is passed because the signature's fourth byte is a NUL, at which a plain C string
  // would end.
  EXPECT_EQ(jhr.substr(0, 4), std::string("JAM\0", 4));
  EXPECT_EQ(Get32(jhr, 4), 1798366830u);  // DateCreated: the clock's 2026-12-27 10:20:30
  EXPECT_EQ(Get32(jhr, 8), 0u);           // ModCounter
  EXPECT_EQ(Get32(jhr, 12), 0u);          // ActiveMsgs
  EXPECT_EQ(Get32(jhr, 16), 0xFFFFFFFFu);  // PasswordCRC
  EXPECT_EQ(Get32(jhr, 20), 1u);           // BaseMsgNum
  EXPECT_EQ(Get32(jhr, 24), 0u);
  // The 28 bytes checked so far and these 996 zeros make up the 1024 of the base header.
  EXPECT_EQ(jhr.substr(28), std::string(996, '\0'));
  EXPECT_EQ(msgnos_.count, 0);
  EXPECT_EQ(area->lastread_index, 0u);
  EXPECT_EQ(File("jlr"), "");
  area->close();

  // The user's record is appended when the last-read state is first saved.
  std::string jlr = File("jlr");
  // One record of four 32-bit values. The file was still empty before close(), so closing is what
  // appended it.
  ASSERT_EQ(jlr.size(), 16u);
  EXPECT_EQ(Get32(jlr, 0), crc_lower("Test User"));
  EXPECT_EQ(Get32(jlr, 4), crc_lower("Test User"));
  EXPECT_EQ(Get32(jlr, 8), 0u);
  EXPECT_EQ(Get32(jlr, 12), 0u);
  // ModCounter was 0 after creation, so writing the last-read record counts as one modification of
  // the base.
  EXPECT_EQ(Get32(File("jhr"), 8), 1u);
}

TEST_F(JamTest, EveryStoredFieldRoundTrips) {
  auto area = MakeArea("net", kAreaNet, "NETMAIL");
  area->open();
  MsgPtr m = FullNetMessage();
  // The save writes the number it assigned back into m, and also enters it in the area's list of
  // numbers.
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  EXPECT_EQ(m->msgno, 1u);
  ASSERT_EQ(msgnos_.count, 1);
  EXPECT_EQ(msgnos_.NumberAt(1), 1u);

  MsgPtr got = Load(*area, 1);
  ASSERT_TRUE(got);
  EXPECT_STREQ(got->by, m->by);
  EXPECT_STREQ(got->to, m->to);
  EXPECT_STREQ(got->subject, m->subject);
  EXPECT_EQ(got->oorig.compare(ftn_node_address(2, 5020, 9999, 1)), 0);
  EXPECT_EQ(got->orig.compare(ftn_node_address(2, 5020, 9999, 1)), 0);
  EXPECT_STREQ(got->orig_domain, "fidonet");
  EXPECT_EQ(got->odest.compare(ftn_node_address(2, 5020, 1, 0)), 0);
  EXPECT_EQ(got->dest.compare(ftn_node_address(2, 5020, 1, 0)), 0);
  EXPECT_EQ(got->msgid_addr.compare(ftn_node_address(2, 5020, 9999, 1)), 0);
  EXPECT_STREQ(got->msgid, "2:5020/9999.1 12345678");
  EXPECT_STREQ(got->reply, "2:5020/1 87654321");
  EXPECT_STREQ(got->pid, "Yelvar 1.0");
  EXPECT_EQ(got->written, m->written);
  EXPECT_EQ(got->arrived, m->arrived);
  EXPECT_EQ(got->received, m->received);
  EXPECT_EQ(got->cost, 42u);
  EXPECT_EQ(got->timesread, 3u);
  EXPECT_EQ(got->reply_to, 7u);
  EXPECT_EQ(got->reply_next, 11u);
  // The first text in a new base begins at the very start of .jdt.
  EXPECT_EQ(got->txtstart, 0u);
  EXPECT_EQ(got->txtlength, m->txtlength);
  EXPECT_EQ(got->jam_sublen, m->jam_sublen);
  // The mapped attributes, IMM and DIR also from FLAGS, and UNS derived:
  // a local netmail not yet sent.
  msg_attribute_set want = m->attr;
  want.set(kAttrImm);
  want.set(kAttrDir);
  want.set(kAttrUns);
  // The failure text prints just word[0] of both sets, so a difference in another word shows two
  // equal numbers.
  EXPECT_TRUE(AttrEqual(got->attr, want)) << std::hex << got->attr.word[0] << " " << want.word[0];
  EXPECT_STREQ(got->txt,
               "\001INTL 2:5020/1 2:5020/9999\r\001FMPT 1\r"
               "\001MSGID: 2:5020/9999.1 12345678\r\001REPLY: 2:5020/1 87654321\r\001PID: Yelvar 1.0\r"
               "\001CHRS: CP437 2\r\001FLAGS IMM DIR\r\001VIA: 2:5020/9999 @20240102.030405\r"
               "Hello \x81" "ber all.\r\rSecond paragraph.\r--- Yelvar\r * Origin: Home (2:5020/9999.1)\r");

  // The header alone: the same fields, no text.
  MsgPtr hdr = Load(*area, 1, false);
  ASSERT_TRUE(hdr);
  // Code that loads a header alone must expect a null text pointer, not an empty string.
  EXPECT_EQ(hdr->txt, nullptr);
  EXPECT_STREQ(hdr->msgid, "2:5020/9999.1 12345678");
  area->close();
}

TEST_F(JamTest, EchomailKeepsSeenByAndPathLastAndSplitsLongOnes) {
  auto area = MakeArea();
  area->open();
  MsgPtr m = NewMsg();
  COPY(m->by, "Test User");
  COPY(m->to, "All");
  COPY(m->subject, "Hi");
  // Local and sent together are the counterpart of the netmail test, where a local message without
  // Snt came back with UNS.
  m->attr.set(kAttrLoc);
  m->attr.set(kAttrSnt);
  std::string seenby = "SEEN-BY: 5020/1";
  for (int n = 100; n < 130; ++n) seenby += " " + std::to_string(n);  // 135 characters of value
  // Longer than the pid field holds, to show that the field is cut to 79 characters while the text
  // is not.
  const std::string pid(100, 'P');
  SetText(*m, "\001MSGID: 2:5020/9999 1\r\001PID: " + pid + "\rBody\r--- \r * Origin: x (2:5020/9999)\r" + seenby +
                  "\r\001PATH: 5020/9999 5020/1\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  MsgPtr got = Load(*area, 1);
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->attr.has(kAttrUns));  // sent
  EXPECT_EQ(got->orig.compare(ftn_node_address(2, 5020, 9999, 0)), 0);  // from the MSGID only
  EXPECT_EQ(std::string(got->pid), std::string(79, 'P'));  // the control line keeps all of it
  // The first SEEN-BY line ends with 115 because 15 characters and sixteen numbers of four
  // characters each, blank included, make 79. The other fourteen numbers follow under a repeated
  // SEEN-BY, and no number is broken in two.
  EXPECT_EQ(std::string(got->txt),
            "\001MSGID: 2:5020/9999 1\r\001PID: " + pid + "\rBody\r--- \r * Origin: x (2:5020/9999)\r"
               "SEEN-BY: 5020/1 100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115\r"
               "SEEN-BY: 116 117 118 119 120 121 122 123 124 125 126 127 128 129\r"
               "\001PATH: 5020/9999 5020/1\r");
  area->close();
}

TEST_F(JamTest, SoftCrAtLineStartsFollowsTheSwitch) {
  struct Case {
    int32_t softcr;
    const char* stored;
  };
  int n = 0;
  // Both cases save the same text. The linefeed after Two goes either way, while the 0x8D at the
  // start of the second line is dropped with softcr 0 and kept with 1.
  for (const Case& c : {Case{0, "One\rTwo\rThree\r"}, Case{1, "One\r\x8DTwo\rThree\r"}}) {
    msgbase_settings.softcr = c.softcr;
    // A base for each case, since the check compares the whole .jdt and a second message would add
    // to it.
    std::string name = "soft" + std::to_string(n++);
    auto area = MakeArea(name);
    area->open();
    MsgPtr m = NewMsg();
    COPY(m->to, "All");
    SetText(*m, "One\r\x8DTwo\r\nThree\r");
    EXPECT_TRUE(area->save_msg(kSaveNew, *m));
    EXPECT_EQ(File("jdt", name), c.stored) << c.softcr;
    area->close();
  }
}

TEST_F(JamTest, ChangedSubfieldsMoveTheHeaderAHeaderSaveStaysInPlace) {
  auto area = MakeArea();
  area->open();
  MsgPtr m = NewMsg();
  COPY(m->to, "All");
  COPY(m->subject, "First");
  SetText(*m, "Some text here\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  size_t jhr_size = File("jhr").size();
  // An index entry has 8 bytes, with the offset of the message header in the second four. The
  // first header follows the 1024-byte base header directly.
  uint32_t first_at = Get32(File("jdx"), 4);
  EXPECT_EQ(first_at, 1024u);

  // Header only: rewritten where it is.
  MsgPtr got = Load(*area, 1);
  got->timesread = 9;
  EXPECT_TRUE(area->save_hdr(kSaveChanged, *got));
  EXPECT_EQ(File("jhr").size(), jhr_size);
  EXPECT_EQ(Get32(File("jdx"), 4), first_at);
  EXPECT_EQ(Load(*area, 1)->timesread, 9u);

  // A longer subject changes SubfieldLen: the old copy is deleted in place.
  got = Load(*area, 1);
  // The subject grows from 5 to 21 characters, so the header with its subfields no longer fits in
  // its old place.
  COPY(got->subject, "A much longer subject");
  EXPECT_TRUE(area->save_msg(kSaveChanged, *got));
  std::string jhr = File("jhr");
  uint32_t new_at = Get32(File("jdx"), 4);
  // The new header starts where .jhr ended before, and the index entry now points there.
  EXPECT_EQ(new_at, jhr_size);
  EXPECT_EQ(Get32(jhr, first_at + 52) & 0x80000000u, 0x80000000u);  // old Attribute: DELETED
  // The old copy no longer claims any text, while message 1 still loads its text through the new
  // header.
  EXPECT_EQ(Get32(jhr, first_at + 64), 0u);                          // old TxtLen
  MsgPtr again = Load(*area, 1);
  EXPECT_STREQ(again->subject, "A much longer subject");
  EXPECT_STREQ(again->txt, "Some text here\r");
  EXPECT_EQ(again->timesread, 9u);
  area->close();
}

// A changed text never overwrites the old one, whatever its length: it
// goes behind the end of .jdt, so that a save cut short leaves the old
// message whole until the index entry turns to the new one.
TEST_F(JamTest, AChangedTextGoesBehindTheOldOne) {
  auto area = MakeArea();
  area->open();
  MsgPtr m = NewMsg();
  COPY(m->to, "All");
  SetText(*m, "Twelve chars\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  // m still carries number 1 from the first save, so these saves change that message and add no
  // other.
  SetText(*m, "Other text!!\r");  // the same length
  EXPECT_TRUE(area->save_msg(kSaveChanged, *m));
  EXPECT_EQ(File("jdt"), "Twelve chars\rOther text!!\r");
  SetText(*m, "Short\r");
  EXPECT_TRUE(area->save_msg(kSaveChanged, *m));
  EXPECT_STREQ(Load(*area, 1)->txt, "Short\r");
  SetText(*m, "A text that is longer than before\r");
  EXPECT_TRUE(area->save_msg(kSaveChanged, *m));
  EXPECT_EQ(File("jdt"), "Twelve chars\rOther text!!\rShort\rA text that is longer than before\r");
  MsgPtr got = Load(*area, 1);
  // The three earlier texts take 13, 13 and 6 bytes, so the fourth begins at 32.
  EXPECT_EQ(got->txtstart, 32u);
  EXPECT_STREQ(got->txt, "A text that is longer than before\r");
  area->close();
}

TEST_F(JamTest, DeleteSoftAndHard) {
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard" : "soft");
    // Hard or soft deletion is chosen when the driver starts, so it is restarted for each pass.
    JamExit();
    JamInit(hard);
    std::string name = hard ? "hard" : "soft";
    auto area = MakeArea(name);
    area->open();
    for (const char* to : {"One", "Two"}) {
      MsgPtr m = NewMsg();
      COPY(m->to, to);
      SetText(*m, "x\r");
      EXPECT_TRUE(area->save_msg(kSaveNew, *m));
    }
    EXPECT_EQ(Get32(File("jhr", name), 12), 2u);
    MsgPtr m = Load(*area, 1);
    m->attr.set(kAttrDel);
    EXPECT_TRUE(area->del_msg(*m));
    std::string jdx = File("jdx", name);
    EXPECT_EQ(Get32(jdx, 0), 0xFFFFFFFFu);
    // Both modes wipe the first half of the index entry. A soft delete keeps the header offset,
    // which is why the message can still be listed and loaded after the scan below.
    EXPECT_EQ(Get32(jdx, 4), hard ? 0xFFFFFFFFu : 1024u);
    EXPECT_EQ(Get32(File("jhr", name), 12), 1u);  // ActiveMsgs
    EXPECT_EQ(Get32(File("jhr", name), 1024 + 52) & 0x80000000u, 0x80000000u);
    area->scan();
    EXPECT_EQ(msgnos_.count, hard ? 1 : 2);
    EXPECT_EQ(static_cast<bool>(Load(*area, 1)), !hard);
    // Deleting it again does not count it twice.
    if (!hard) {
      EXPECT_TRUE(area->del_msg(*m));
      EXPECT_EQ(Get32(File("jhr", name), 12), 1u);
    }
    area->close();
  }
}

TEST_F(JamTest, TimesReadIsWrittenUnderTheLock) {
  msgbase_settings.locking = 1;
  auto area = MakeArea();
  area->open();
  MsgPtr m = NewMsg();
  COPY(m->to, "All");
  SetText(*m, "x\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  // Taken after the save, so that the check below measures the update alone.
  uint32_t mods = Get32(File("jhr"), 8);

  // While another program holds the lock, the update waits for it.
  struct Svc : ApplicationServices {
    int holder = -1;
    int waits = 0;
    int locked_file_wait(unsigned long retry, int, const char*) override {
      // The driver is inside this call while it waits, so the lock has to be released here for its
      // next attempt to succeed.
      if (retry == 1) platform::unlock_range(holder, 0, 1);
      waits += retry != 0;
      return 1;
    }
  } svc;
  // A second handle in this process plays the other program, so the test depends on range locks
  // conflicting between handles and not just between processes.
  svc.holder = platform::open_file(base() + ".jhr", platform::kOpenReadWrite, platform::kShareDenyNone);
  ASSERT_EQ(platform::lock_range(svc.holder, 0, 1), 0);
  SetApplicationServices(&svc);
  m->timesread = 5;
  area->update_timesread(*m);
  // svc is a local object, so the pointer to it must not outlive the test.
  SetApplicationServices(nullptr);
  EXPECT_EQ(svc.waits, 1);
  EXPECT_FALSE(area->area_record()->locked);  // released again
  // The times-read count lies 12 bytes into the message header, which for message 1 starts at
  // 1024.
  EXPECT_EQ(Get32(File("jhr"), 1024 + 12), 5u);
  EXPECT_EQ(Get32(File("jhr"), 8), mods + 1);
  platform::close_file(svc.holder);

  // A message without a header is left alone.
  m->msgno = 9;
  area->update_timesread(*m);
  // An update that finds no header must not count as a modification either.
  EXPECT_EQ(Get32(File("jhr"), 8), mods + 1);
  area->close();
}

}  // namespace
