// Damaged JAM bases: each damage gives a clean refusal (no message, or no
// more of it than the files hold), never a crash, never a read past a file
// or an allocation by a stored length, and never a write into the base.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "jam_fixture.h"
#include "support/jambuilder.h"
#include "yall/platform/files.h"
#include "yall/yfile.h"
#include "ymb3/msgline.h"

namespace {

using jamfixture::crc_lower;
using jamfixture::put32;

// Bases are built in memory as four strings, damaged by a small function, written to a temporary
// directory and opened through JamArea. The tests then load, dump, scan and save, and check the
// records returned, the save statuses and the log lines. Where a base must stay as it was, its
// files are read back and compared with the strings written. Tests and area share the fixture's
// number list: open fills it, and it turns a position into a message number.
struct Files {
  // FilesOf and Read fill these by position, so the order must stay jhr, jdt, jdx, jlr; a swap
  // would still compile and mix up the files.
  std::string jhr, jdt, jdx, jlr;
  bool operator==(const Files& o) const { return jhr == o.jhr && jdt == o.jdt && jdx == o.jdx && jlr == o.jlr; }
};

// The table-driven tests start from SoundBase, turn it into strings with FilesOf, damage those and
// store them with Write; Read fetches the same four files for the comparison.
class JamCorrupt : public JamTest {
 protected:
  // One message to the user with a text of 20 bytes, the user's last-read
  // record on it.
  static jamfixture::Base SoundBase() {
    jamfixture::Base b;
    jamfixture::Message m;
    // The header record starts at 1024 and its fixed part takes 76 bytes, so the first subfield
    // lies at 1100. The damage cases count on this layout, on the sender (id 2) being the first
    // subfield and on the text starting at 0 in the text file.
    m.subfields = {{2, "Someone"}, {3, "Test User"}, {6, "Subject"}, {4, "2:5020/1 1234abcd"}};
    m.text = "Twenty bytes of tex\r";
    b.add(m);
    b.add_lastread(crc_lower("Test User"), 0, 1, 1);
    return b;
  }
  static Files FilesOf(const jamfixture::Base& b) { return {b.jhr(), b.jdt(), b.jdx(), b.jlr()}; }

  void Write(const Files& f) {
    jamfixture::write_file(base() + ".jhr", f.jhr);
    jamfixture::write_file(base() + ".jdt", f.jdt);
    jamfixture::write_file(base() + ".jdx", f.jdx);
    jamfixture::write_file(base() + ".jlr", f.jlr);
  }
  Files Read() { return {File("jhr"), File("jdt"), File("jdx"), File("jlr")}; }

  // Everything a reader does with an open area: every message loaded both
  // ways and dumped, and the personal-mail scan.
  void ReadEverything(JamArea& area) {
    // Positions run from 1. A refused base leaves the count at 0; then nothing is loaded or dumped
    // here and only the personal-mail scan runs.
    for (int32_t i = 1; i <= msgnos_.count; ++i) {
      uint32_t n = msgnos_.NumberAt(i);
      Load(area, n, false);
      Load(area, n, true);
      MsgPtr m = NewMsg();
      m->msgno = n;
      MsgLine* head = nullptr;
      // The list of lines is the caller's to free, when the dump returned one.
      if (area.make_dump_msg(&head, *m)) FreeMsgLines(head);
    }
    area.scan_area_pm();
  }
};

TEST_F(JamCorrupt, DamagedHeaderFileIsReadAsEmptyAndNeverWritten) {
  struct Case {
    const char* label;
    std::function<void(Files&)> damage;
    const char* reason;
  };
  // The base header takes 1024 bytes, so 500 and 1 are both too short. The signature is the four
  // bytes J, A, M and zero: index 2 hits the M and index 3 the zero, which counts as much as the
  // letters.
  const Case cases[] = {
      {"truncated header file", [](Files& f) { f.jhr.resize(500); }, "it is too short for the base header"},
      {"one byte", [](Files& f) { f.jhr.resize(1); }, "it is too short for the base header"},
      {"bad signature", [](Files& f) { f.jhr[2] = 'X'; }, "the base header has no JAM signature"},
      {"signature without its zero", [](Files& f) { f.jhr[3] = ' '; }, "the base header has no JAM signature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case damages a fresh copy, and Write replaces the files of the case before, so damage
    // does not add up.
    Files f = FilesOf(SoundBase());
    c.damage(f);
    Write(f);
    auto area = MakeArea();
    area->open();
    EXPECT_EQ(msgnos_.count, 0);
    EXPECT_FALSE(Load(*area, 1));
    ReadEverything(*area);
    MsgPtr m = NewMsg();
    // Number 1 is that of the message in the sound base, so a save that passed over the damaged
    // header would have a record to hit, and the byte comparison would show it.
    m->msgno = 1;
    m->timesread = 7;
    SetText(*m, "New text\r");
    // Every write reports that nothing was stored.
    for (const MsgSaveStatus& saved : {area->save_msg(kSaveNew, *m), area->save_msg(kSaveChanged, *m),
                                       area->save_hdr(kSaveChanged, *m), area->del_msg(*m)}) {
      EXPECT_FALSE(saved);
      EXPECT_EQ(saved.file, base() + ".jhr");
      EXPECT_EQ(saved.reason, "the base header is damaged");
    }
    // Nothing these calls return is checked; the byte comparison after close is what shows that
    // they left the files alone.
    area->update_timesread(*m);
    area->lock();
    area->unlock();
    area->close();
    // The count scan of the closed area reads the header as the open does.
    area->scan_area();
    EXPECT_EQ(msgnos_.count_mirror, 0);
    EXPECT_TRUE(Read() == f);
    // The log runs on through the cases, so only its last two lines are compared: the finding,
    // then the file with the reason.
    auto lines = log_.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "! A JAM msgbase header file is damaged; the area is left unchanged.");
    EXPECT_EQ(lines.back(), ": " + base() + ".jhr: " + c.reason + ".");
  }
}

TEST_F(JamCorrupt, DamagedMessagesAreRefusedOrCutToTheFiles) {
  struct Case {
    const char* label;
    std::function<void(Files&)> damage;
    // False means that the load gives no record at all; text and subject are then null and are not
    // compared.
    bool loads;
    const char* text;  // expected text when it loads
    const char* subject;
  };
  // An index entry is 8 bytes with the header's offset at 4. In the header at 1024, the subfield
  // length is at 8, the text offset at 60 and the text length at 64. So 1030 points six bytes into
  // a header, and an index of 5 bytes holds no whole entry. A length of 0x7FFFFFFF in the first
  // subfield ends the subfields there, which loses the subject and the MSGID line but not the
  // text. A text file of 6 bytes yields "Twenty", and a carriage return is added.
  const Case cases[] = {
      {"sound", [](Files&) {}, true, "\001MSGID: 2:5020/1 1234abcd\rTwenty bytes of tex\r", "Subject"},
      {"index entry past the end of the header file",
       [](Files& f) { put32(f.jdx, 4, static_cast<uint32_t>(f.jhr.size()) - 10); }, false, nullptr, nullptr},
      {"index entry far past the end", [](Files& f) { put32(f.jdx, 4, 0xFFFFFFF0u); }, false, nullptr, nullptr},
      {"index entry onto a non-header", [](Files& f) { put32(f.jdx, 4, 1030); }, false, nullptr, nullptr},
      {"subfield length past the header file",
       [](Files& f) { put32(f.jhr, 1024 + 8, 5000); }, true, "\001MSGID: 2:5020/1 1234abcd\rTwenty bytes of tex\r",
       "Subject"},
      {"subfield data length past the subfields",
       [](Files& f) { put32(f.jhr, 1024 + 76 + 4, 0x7FFFFFFFu); }, true, "Twenty bytes of tex\r", ""},
      {"text length past the text file", [](Files& f) { put32(f.jhr, 1024 + 64, 0xFFFFFFF0u); }, true,
       "\001MSGID: 2:5020/1 1234abcd\rTwenty bytes of tex\r", "Subject"},
      {"text offset past the text file", [](Files& f) { put32(f.jhr, 1024 + 60, 1000); }, true,
       "\001MSGID: 2:5020/1 1234abcd\r", "Subject"},
      {"text file cut short", [](Files& f) { f.jdt.resize(6); }, true, "\001MSGID: 2:5020/1 1234abcd\rTwenty\r",
       "Subject"},
      {"short last-read record", [](Files& f) { f.jlr.resize(10); }, true,
       "\001MSGID: 2:5020/1 1234abcd\rTwenty bytes of tex\r", "Subject"},
      {"index cut inside an entry", [](Files& f) { f.jdx.resize(5); }, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Files f = FilesOf(SoundBase());
    c.damage(f);
    Write(f);
    auto area = MakeArea();
    area->open();
    MsgPtr m = Load(*area, 1);
    ASSERT_EQ(static_cast<bool>(m), c.loads);
    if (m) {
      EXPECT_STREQ(m->txt, c.text);
      EXPECT_STREQ(m->subject, c.subject);
    }
    ReadEverything(*area);
    // Compared before close, so this covers loading, dumping and scanning only; close may store
    // the last-read position.
    EXPECT_TRUE(Read() == f) << "a reader wrote into the base";
    if (!c.loads) {
      // The writer finds the message gone and writes nothing either.
      MsgPtr w = NewMsg();
      w->msgno = 1;
      SetText(*w, "Changed\r");
      const MsgSaveStatus saved = area->save_msg(kSaveChanged, *w);
      EXPECT_FALSE(saved);
      EXPECT_EQ(saved.reason, "message 1 is no longer in the base");
      // The count of readings lives in the message header, so this call too depends on the index
      // entry and must write nothing when that leads nowhere.
      area->update_timesread(*w);
      EXPECT_TRUE(Read() == f) << "the writer wrote into the base";
    }
    area->close();
  }
}

TEST_F(JamCorrupt, NumbersOutsideTheIndexHaveNoMessage) {
  jamfixture::Base b = SoundBase();
  // The first index entry gets this number and later ones count up from it, so the base holds
  // number 10 alone.
  b.base_msg_num = 10;
  b.write(base());
  auto area = MakeArea();
  area->open();
  EXPECT_EQ(msgnos_.NumberAt(1), 10u);
  // 0, 3 and 9 lie below the first number, where an unsigned subtraction of 10 would wrap to a
  // huge position. 11 is the first number past the only entry, and 0xFFFFFFFF is the largest there
  // is.
  for (uint32_t n : {0u, 3u, 9u, 11u, 0xFFFFFFFFu}) EXPECT_FALSE(Load(*area, n)) << n;
  EXPECT_TRUE(Load(*area, 10));
  area->close();
}

TEST_F(JamCorrupt, BaseNumberZeroIsTakenAsOne) {
  jamfixture::Base b = SoundBase();
  // Counting from the stored 0 would number the first message 0; the list and the load must agree
  // on 1 instead.
  b.base_msg_num = 0;
  b.write(base());
  auto area = MakeArea();
  area->open();
  EXPECT_EQ(msgnos_.NumberAt(1), 1u);
  EXPECT_TRUE(Load(*area, 1));
  area->close();
}

TEST_F(JamCorrupt, IndexNumbersStopBeforeTheLargestNumber) {
  jamfixture::Base b = SoundBase();
  b.base_msg_num = 0xFFFFFFFFu;
  b.add(jamfixture::Message{});  // would be number 2^32
  b.write(base());
  auto area = MakeArea();
  area->open();
  // The index has two entries, but the 32-bit number after 0xFFFFFFFF would wrap to 0, so only the
  // first entry is listed.
  ASSERT_EQ(msgnos_.count, 1);
  EXPECT_EQ(msgnos_.NumberAt(1), 0xFFFFFFFFu);
  area->close();
}

// An index of more entries than a message list can number (a sparse file
// of 16 GiB here) is damaged: nothing of it is read or written into, and
// the area shows no messages.
TEST_F(JamCorrupt, AnIndexOfMoreThanTwoToTheThirtyOneEntriesIsRefused) {
  SoundBase().write(base());
  const Files before = Read();
  {
    // The inner block ends the life of this file object before the area touches the index.
    yfile jdx(base().append(".jdx").c_str(), platform::kOpenReadWrite | platform::kOpenBinary);
    // 2^31 entries of 8 bytes plus one more make 17179869192 bytes, the size in the log line
    // below: 2147483649 entries against a limit of 2147482623.
    ASSERT_EQ(jdx.chsize((int64_t{1} << 31) * 8 + 8), 0);
  }
  auto area = MakeArea();
  // The scan of the closed area and the open must each refuse the index; the first is seen in
  // count_mirror, the second in count.
  area->scan_area();
  EXPECT_EQ(msgnos_.count_mirror, 0);
  area->open();
  EXPECT_EQ(msgnos_.count, 0);
  ReadEverything(*area);
  MsgPtr m = NewMsg();
  SetText(*m, "New text\r");
  EXPECT_FALSE(area->save_msg(kSaveNew, *m));
  area->close();
  // The index is left out of the comparison, as reading it back would pull 16 GiB into a string.
  EXPECT_EQ(File("jhr"), before.jhr);
  EXPECT_EQ(File("jdt"), before.jdt);
  const auto lines = log_.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "! A JAM msgbase index file is damaged; the area is left unchanged.");
  EXPECT_EQ(lines.back(), ": " + base() + ".jdx: 17179869192 bytes, more entries than the 2147482623 an area can hold.");
  platform::remove_path(base() + ".jdx");
}

TEST_F(JamCorrupt, LoadsNeverReadMoreThanTheConfiguredMaximum) {
  jamfixture::Base b;
  jamfixture::Message m;
  m.subfields = {{3, "All"}, {4, "2:5020/1 1"}, {2001, "5020/1"}};
  m.text = std::string(100, 'x') + "\r";
  b.add(m);
  b.write(base());
  auto area = MakeArea();
  area->open();
  struct Case {
    int32_t maxtext;
    std::string text;
  };
  // ctrl is 19 bytes and trail 16, together the 35 taken off below: a maximum of 40 leaves 5 bytes
  // of the text, and the carriage return that closes them comes on top. At 0 both lines still
  // come, without any text; at 1000 the whole text fits.
  const std::string ctrl = "\001MSGID: 2:5020/1 1\r", trail = "SEEN-BY: 5020/1\r";
  for (const Case& c : {Case{0, ctrl + trail}, Case{40, ctrl + std::string(40 - 35, 'x') + "\r" + trail},
                        Case{1000, ctrl + std::string(100, 'x') + "\r" + trail}}) {
    // The area stays open while the maximum changes, so each load has to use the current value.
    // TearDown puts the saved settings back.
    msgbase_settings.maxtext = c.maxtext;
    MsgPtr got = Load(*area, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(got->txt), c.text) << c.maxtext;
  }
  area->close();
}

// Each damage a load finds is logged once, however often the message is
// loaded, with the file, the message number, the offset and the finding;
// the area keeps the finding of the message for the viewer.
TEST_F(JamCorrupt, DamageIsLoggedOnceWithTheFileTheMessageAndTheOffset) {
  struct Case {
    const char* label;
    std::function<void(Files&)> damage;
    const char* ext;  // the file named; null: no damage line
    // A function of the damaged files, since in one case the offset depends on the size of the
    // header file.
    std::function<uint64_t(const Files&)> offset;
    const char* what;
  };
  auto at = [](uint64_t n) { return [n](const Files&) { return n; }; };
  // The offset tells where the finding was made: the header's place taken from the index (1030),
  // the start of the subfields (1024 + 76 = 1100), or the text offset stored in the header (0 or
  // 1000).
  const Case cases[] = {
      {"sound", [](Files&) {}, nullptr, at(0), nullptr},
      {"index entry past the end of the header file",
       [](Files& f) { put32(f.jdx, 4, static_cast<uint32_t>(f.jhr.size()) - 10); }, "jhr",
       [](const Files& f) { return static_cast<uint64_t>(f.jhr.size()) - 10; },
       "the index points past the end of the header file"},
      {"index entry onto a non-header", [](Files& f) { put32(f.jdx, 4, 1030); }, "jhr", at(1030),
       "the header has no JAM signature"},
      {"subfield length past the header file", [](Files& f) { put32(f.jhr, 1024 + 8, 5000); }, "jhr", at(1100),
       "the subfields run past the end of the file"},
      {"subfield data length past the subfields", [](Files& f) { put32(f.jhr, 1024 + 76 + 4, 0x7FFFFFFFu); },
       "jhr", at(1100), "a subfield runs past the header's subfields"},
      {"text length past the text file", [](Files& f) { put32(f.jhr, 1024 + 64, 0xFFFFFFF0u); }, "jdt", at(0),
       "the text runs past the end of the file"},
      {"text offset past the text file", [](Files& f) { put32(f.jhr, 1024 + 60, 1000); }, "jdt", at(1000),
       "the text offset lies past the end of the file"},
      {"text file cut short", [](Files& f) { f.jdt.resize(6); }, "jdt", at(0), "the text runs past the end of the file"},
      {"short last-read record", [](Files& f) { f.jlr.resize(10); }, nullptr, at(0), nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A base name of its own for each case keeps a finding already logged for one case from being
    // taken for that of the next.
    const std::string name = "damage" + std::to_string(n++);
    Files f = FilesOf(SoundBase());
    c.damage(f);
    jamfixture::write_file(base(name) + ".jhr", f.jhr);
    jamfixture::write_file(base(name) + ".jdt", f.jdt);
    jamfixture::write_file(base(name) + ".jdx", f.jdx);
    jamfixture::write_file(base(name) + ".jlr", f.jlr);
    const size_t before = log_.lines().size();
    auto area = MakeArea(name);
    // Two openings with six loads each make twelve loads for one expected line, so the memory of
    // what was logged has to outlast close.
    for (int pass = 0; pass < 2; ++pass) {
      area->open();
      for (int load = 0; load < 3; ++load) {
        Load(*area, 1, false);
        Load(*area, 1, true);
      }
      area->close();
    }
    std::vector<std::string> damage;
    const std::vector<std::string> lines = log_.lines();
    for (size_t i = before; i < lines.size(); ++i)
      if (lines[i].rfind("! A damaged ", 0) == 0) damage.push_back(lines[i]);
    // The area keeps the finding for the viewer's notice.
    const char* found = area->damage_found(1);
    // The streamed values are evaluated only when a check fails, so front() is not called on an
    // empty vector. The continue keeps the null ext and what of these cases away from the string
    // code below.
    if (!c.ext) {
      EXPECT_TRUE(damage.empty()) << damage.front();
      EXPECT_EQ(found, nullptr) << found;
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found, c.what);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0], "! A damaged JAM message: " + base(name) + "." + c.ext + ", message 1, offset " +
                             std::to_string(c.offset(f)) + ": " + c.what + ".");
  }
}

}  // namespace
