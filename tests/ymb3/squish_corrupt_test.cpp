// Damaged Squish bases: each damage gives a clean refusal (no message, or
// no more of it than the frame and the file hold) reported with the file,
// the message and the offset; never a crash, never a read of a negative or
// oversized length, and never a write into the base.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "squish_fixture.h"
#include "ymb3/msgline.h"

namespace {

using squishfixture::put32;
using namespace sqoff;

// Damages copies of one sound Squish base, each in a single way, and checks that an area still
// reads what is intact, writes nothing and logs what it found. A Files value holds the bytes of
// both files, so the state before and after a run can be compared as a whole. Each round writes
// the files, opens a new area on them, puts it through the same reads and writes, and closes it
// before comparing. The same calls on the sound base must succeed, which proves that they would
// have written. A second test covers how much text a load may return.
struct Files {
  std::string sqd, sqi;
  bool operator==(const Files& o) const { return sqd == o.sqd && sqi == o.sqi; }
};

class SquishCorrupt : public SquishTest {
 protected:
  // Six messages to the user, a free frame behind the third one; the user
  // has read the first.
  static squishfixture::Base SoundBase() {
    squishfixture::Base b;
    for (int i = 1; i <= 6; ++i) {
      squishfixture::Message m;
      m.from = "Someone";
      m.to = "Test User";
      m.subject = "Subject " + std::to_string(i);
      m.ctrl = "\001MSGID: 2:5020/1 " + std::to_string(i);
      m.text = "Text of message " + std::to_string(i) + "\r";
      b.add(m);
      // The free frame lies between messages 3 and 4, so the base has both a message chain and a
      // free chain to damage.
      if (i == 3) b.add_free(64);
    }
    // User number 0 is the one SquishTest starts the driver with.
    b.set_lastread(0, 1);
    return b;
  }

  void Write(const Files& f) {
    WriteFile("sqd", f.sqd);
    WriteFile("sqi", f.sqi);
  }
  Files Read() { return {File("sqd"), File("sqi")}; }

  // Everything a reader does with an open area (every message loaded both
  // ways and dumped, the personal-mail scan), then every kind of write,
  // counting in stored_ those that report the message stored. Returns the
  // numbers whose text loaded.
  std::vector<uint32_t> ReadAndTryToWrite(SquishArea& area) {
    // Only loads with text count here; the header load before each is there to run that path as
    // well. On a damaged base this list may be shorter than the area's list of numbers.
    std::vector<uint32_t> loaded;
    std::vector<uint32_t> numbers;
    // The numbers are copied first, because the saves and the delete below change msgnos_ while
    // the loops are still running.
    for (int32_t i = 1; i <= msgnos_.count; ++i) numbers.push_back(msgnos_.NumberAt(i));
    for (uint32_t n : numbers) {
      Load(area, n, false);
      if (Load(area, n, true)) loaded.push_back(n);
      MsgPtr m = NewMsg();
      m->msgno = n;
      MsgLine* head = nullptr;
      // The dump's lines belong to the caller, who has to free them.
      if (area.make_dump_msg(&head, *m)) FreeMsgLines(head);
    }
    area.scan_area_pm();
    area.scan();
    MsgPtr added = NewMsg();
    std::snprintf(added->to, sizeof added->to, "%s", "All");
    // About 140 characters cannot go into the free frame of 64 bytes, so the save has to add a
    // frame at the end.
    SetText(*added, "A new message that fits no free frame: " + std::string(100, 'x') + "\r");
    stored_ += area.save_msg(kSaveNew, *added) ? 1 : 0;
    for (uint32_t n : numbers) {
      MsgPtr m = NewMsg();
      m->msgno = n;
      m->timesread = 1;
      SetText(*m, "Changed\r");
      // Tried like the other writes but not counted in stored_; the comparison of the files
      // afterwards covers it.
      area.update_timesread(*m);
      stored_ += area.save_hdr(kSaveChanged, *m) ? 1 : 0;
      // Far longer than the original text of under 20 characters, so the message has to outgrow
      // the frame it came from.
      SetText(*m, std::string(500, 'y') + "\r");
      stored_ += area.save_msg(kSaveChanged, *m) ? 1 : 0;
    }
    // Some damaged bases list no messages at all, which leaves nothing to delete.
    if (!numbers.empty()) {
      MsgPtr m = NewMsg();
      m->msgno = numbers[0];
      stored_ += area.del_msg(*m) ? 1 : 0;
    }
    return loaded;
  }
  // Adds up over calls, so a test sets it to 0 before each run it wants to judge.
  int stored_ = 0;

  // Whether the log holds the line, from line `from` on.
  bool Logged(const std::string& text, size_t from = 0) const {
    // Lines must match whole. Starting at `from` keeps a report from an earlier case from passing
    // for this one.
    const std::vector<std::string> lines = log_.lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i] == text) return true;
    return false;
  }
};

TEST_F(SquishCorrupt, DamageIsRefusedReportedAndNeverWritten) {
  const squishfixture::Base sound = SoundBase();
  const Files good{sound.sqd(), sound.sqi()};
  const uint32_t m1 = sound.messages[0], m2 = sound.messages[1], m5 = sound.messages[4];
  const uint32_t free_at = sound.frees[0];
  const std::string sqd = base() + ".sqd", sqi = base() + ".sqi";

  // The two lists of numbers differ on purpose. A bad frame offset leaves a message listed, since
  // the index still names it, but not loadable; a fault in the order of the index shortens the
  // list itself.
  struct Case {
    const char* name;
    std::function<void(Files&)> damage;
    std::vector<uint32_t> listed;  // the numbers a scan accepts
    std::vector<uint32_t> loaded;  // those whose text loads
    std::vector<std::string> log;  // lines that must be in the log
  };
  // An index entry is 12 bytes, with the frame offset first and the number at 4. So 12 + 0 is the
  // second entry's offset, and 4 * 12 + 4 the fifth entry's number; setting that to 2 after a 4
  // ends the list at four messages, reported at offset 48. Offsets are logged unsigned, 0xFFFFFF00
  // as 4294967040.
  const Case cases[] = {
      {"a free chain that loops",
       [&](Files& f) { put32(f.sqd, free_at + kNext, free_at); },
       {1, 2, 3, 4, 5, 6},
       {1, 2, 3, 4, 5, 6},
       {"! A Squish msgbase is damaged: the free chain loops.", ": " + sqd + ", offset " + std::to_string(free_at) + "."}},
      {"a free frame past the end of the file",
       [&](Files& f) { put32(f.sqd, free_at + kNext, 0x7FFFFF00u); },
       {1, 2, 3, 4, 5, 6},
       {1, 2, 3, 4, 5, 6},
       {"! A Squish msgbase is damaged: a frame lies outside the data file.", ": " + sqd + ", offset 2147483392."}},
      {"a free frame whose length reaches past the end",
       [&](Files& f) { put32(f.sqd, free_at + kFrameLength, 0x10000u); },
       {1, 2, 3, 4, 5, 6},
       {1, 2, 3, 4, 5, 6},
       {"! A Squish msgbase is damaged: a frame reaches past the end of the data file."}},
      {"an index entry pointing past the end",
       [&](Files& f) { put32(f.sqi, 12 + 0, 0xFFFFFF00u); },
       {1, 2, 3, 4, 5, 6},
       {1, 3, 4, 5, 6},
       {"! A Squish msgbase is damaged: a frame lies outside the data file.",
        ": " + sqd + ", message 2, offset 4294967040."}},
      {"an index entry pointing into the base header",
       [&](Files& f) { put32(f.sqi, 12 + 0, 100); },
       {1, 2, 3, 4, 5, 6},
       {1, 3, 4, 5, 6},
       {": " + sqd + ", message 2, offset 100."}},
      {"an index going down at its fifth entry",
       [&](Files& f) { put32(f.sqi, 4 * 12 + 4, 2); },
       {1, 2, 3, 4},
       {1, 2, 3, 4},
       {"! A Squish msgbase is damaged: the index numbers do not rise.", ": " + sqi + ", message 2, offset 48."}},
      {"an index repeating its first number",
       [&](Files& f) { put32(f.sqi, 12 + 4, 1); },
       {},
       {},
       {"! A Squish msgbase is damaged: the index repeats its first message number."}},
      {"an index shorter than the header counts",
       [&](Files& f) { f.sqi.resize(2 * 12); },
       {1, 2},
       {1, 2},
       {"! A Squish msgbase is damaged: the index holds fewer entries than the base header counts.",
        ": " + sqi + ", offset 24."}},
      {"a used length smaller than the message header",
       [&](Files& f) { put32(f.sqd, m2 + kTotalLength, 100); },
       {1, 2, 3, 4, 5, 6},
       {1, 3, 4, 5, 6},
       {"! A Squish msgbase is damaged: a frame's used length is smaller than the message header.",
        ": " + sqd + ", message 2, offset " + std::to_string(m2) + "."}},
      {"control information longer than the used length (a negative text length)",
       [&](Files& f) {
         // A used length of 238 is just the message header. Taking off 40 bytes of control
         // information as well gives 238 - 238 - 40 = -40 for the text, which must never be used
         // as a length. The message still counts as loaded.
         put32(f.sqd, m5 + kTotalLength, 238);
         put32(f.sqd, m5 + kCtrlLength, 40);
       },
       {1, 2, 3, 4, 5, 6},
       {1, 2, 3, 4, 5, 6},
       {"! A Squish msgbase is damaged: the control information is longer than the frame's used length.",
        ": " + sqd + ", message 5, offset " + std::to_string(m5) + "."}},
      {"a data file shorter than the base header",
       [&](Files& f) { f.sqd.resize(100); },
       {},
       {},
       {"! A Squish msgbase is damaged: the data file is too short for the base header.", ": " + sqd + ", offset 0."}},
      {"the end of the frames beyond the file",
       [&](Files& f) { put32(f.sqd, kEndFrame, 0x00100000u); },
       {1, 2, 3, 4, 5, 6},
       {1, 2, 3, 4, 5, 6},
       {"! A Squish msgbase is damaged: the end of its frames lies outside the data file.",
        ": " + sqd + ", offset 1048576."}},
      {"a first frame inside the base header",
       [&](Files& f) { put32(f.sqd, kFirstFrame, 8); },
       {1, 2, 3, 4, 5, 6},
       {1, 2, 3, 4, 5, 6},
       {"! A Squish msgbase is damaged: a chain of frames begins or ends outside the data file."}},
      {"a data file cut inside the first message",
       [&](Files& f) { f.sqd.resize(m1 + 28 + 100); },
       {1, 2, 3, 4, 5, 6},
       {},
       {"! A Squish msgbase is damaged: the end of its frames lies outside the data file."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the sound bytes, so damage does not pile up from one to the next.
    Files damaged = good;
    c.damage(damaged);
    Write(damaged);
    const size_t from = log_.lines().size();
    auto area = MakeArea();
    area->open();
    // Taken straight after opening, before the writes get a chance to alter the list.
    std::vector<uint32_t> listed;
    for (int32_t i = 1; i <= msgnos_.count; ++i) listed.push_back(msgnos_.NumberAt(i));
    EXPECT_EQ(listed, c.listed);
    stored_ = 0;
    EXPECT_EQ(ReadAndTryToWrite(*area), c.loaded);
    EXPECT_EQ(stored_, 0) << "a write into a damaged base reported success";
    area->close();
    // Compared after closing, so that a write put off until the close is caught too.
    EXPECT_TRUE(Read() == damaged) << "the base was written";
    for (const std::string& l : c.log) EXPECT_TRUE(Logged(l, from)) << l;
    EXPECT_TRUE(Logged("+ Info: Nothing is written into this area until it is repaired.", from));
  }

  // The same reads and writes change a sound base, and report nothing.
  Write(good);
  const size_t from = log_.lines().size();
  auto area = MakeArea();
  area->open();
  stored_ = 0;
  EXPECT_EQ(ReadAndTryToWrite(*area), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  // One new message, a header save and a text save for each of the six, and one delete: 14.
  EXPECT_EQ(stored_, 1 + 6 * 2 + 1);
  area->close();
  EXPECT_FALSE(Read() == good);
  // A change alone proves little; the chains, the index and the frame bounds must also still agree
  // after all the writes.
  EXPECT_EQ(CheckBase(), "");
  EXPECT_EQ(log_.lines().size(), from);
}

TEST_F(SquishCorrupt, TextIsReadOnlyAsFarAsTheFrameAndTheMaximum) {
  squishfixture::Base b;
  squishfixture::Message m;
  m.to = "All";
  m.text = std::string(1000, 'z') + "\r";
  b.add(m);
  b.write(base());
  // A used length beyond the file: the text ends with the file.
  std::string sqd = File("sqd");
  // The first frame starts right behind the 256-byte base header. Its used length now claims about
  // two gigabytes, so the load has to be limited by something other than that field.
  put32(sqd, 256 + kTotalLength, 0x7FFFFFFFu);
  // Holds the end of the frames at the file's size, so that the used length is the only value out
  // of range.
  put32(sqd, kEndFrame, static_cast<uint32_t>(sqd.size()));
  WriteFile("sqd", sqd);
  auto area = MakeArea();
  area->open();
  MsgPtr r = Load(*area, 1);
  ASSERT_TRUE(r);
  EXPECT_EQ(std::string(r->txt), std::string(1000, 'z') + "\r");

  // The configured maximum holds as well.
  msgbase_settings.maxtext = 100;
  r = Load(*area, 1);
  ASSERT_TRUE(r);
  // Cut at exactly 100 characters, with no line end added.
  EXPECT_EQ(std::string(r->txt), std::string(100, 'z'));
  area->close();
}

}  // namespace
