// Saves killed at random moments: a child process saves long new messages
// and changes an old one in a loop until it is killed with SIGKILL; the
// base is then read by a reader of its own here (from the bytes, not
// through the driver) and must hold every message whole, the old ones
// unchanged, and the changed one either as it was or as one of its new
// texts (a format that stores a changed text under a new number may hold
// the old copy beside the new one, never neither). A save made afterwards,
// in a new run of the driver, must come out whole too. Every format with a
// driver has a row: JAM, *.MSG, WildCat!, Ezycom, Squish, Hudson, Yelvbase
// and PCBoard.
//
// Each text names itself on its first line ("Text <tag>"), so that the
// reader can tell from the text alone what it must be.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "msgrecord_fixture.h"
#include "support/logcapture.h"
#include "support/msgbase_settings.h"
#include "support/pcboard_setup.h"
#include "support/tempdir.h"
#include "yall/le_bytes.h"
#include "yall/platform/files.h"
#include "yall/platform/process.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/fido.h"
#include "ymb3/board_base.h"
#include "ymb3/ezycom.h"
#include "ymb3/jam.h"
#include "ymb3/pcb.h"
#include "ymb3/squish.h"
#include "ymb3/wcat.h"
#include "support/ezycombuilder.h"
#include "support/wcatbuilder.h"

namespace {

constexpr int kKills = 100;

// The lines of every text: as long as the format lets a message be (the
// 16-bit text lengths, PCBoard's 255 blocks), so that kills land inside
// the writes of the text.
int text_lines = 3000;

// Kept once made: the reader asks for the same texts round after round.
const std::string& TextOf(const std::string& tag) {
  static std::map<std::pair<int, std::string>, std::string> made;
  std::string& text = made[{text_lines, tag}];
  if (text.empty()) {
    text = "Text " + tag + "\r";
    for (int i = 0; i < text_lines; ++i) text += "Line " + std::to_string(i) + " of " + tag + ", long enough to be wrapped.\r";
  }
  return text;
}

// "" when text is the whole text its first line names, else what is wrong.
std::string CheckText(const std::string& text, std::string* tag) {
  if (text.rfind("Text ", 0) != 0) return "a text that names nothing: " + text.substr(0, 40);
  *tag = text.substr(5, text.find('\r') - 5);
  if (text != TextOf(*tag)) return "text " + *tag + " is not whole (" + std::to_string(text.size()) + " bytes)";
  return "";
}

uint32_t Le32(const std::string& s, size_t at) { return get_le32(reinterpret_cast<const uint8_t*>(s.data()) + at); }
uint16_t Le16(const std::string& s, size_t at) { return get_le16(reinterpret_cast<const uint8_t*>(s.data()) + at); }

// The messages of a JAM base by number, read from its files: subject and
// text, or a fault.
std::string ReadJam(const std::string& base, std::map<uint32_t, std::string>& tags) {
  const std::string jhr = TempDir::read(base + ".jhr"), jdx = TempDir::read(base + ".jdx"),
                    jdt = TempDir::read(base + ".jdt");
  if (jhr.size() < 1024 || jhr.compare(0, 4, std::string("JAM\0", 4)) != 0) return "no base header";
  const uint32_t base_num = Le32(jhr, 20) ? Le32(jhr, 20) : 1;
  for (size_t i = 0; i + 8 <= jdx.size(); i += 8) {
    const uint32_t at = Le32(jdx, i + 4), msgno = base_num + static_cast<uint32_t>(i / 8);
    const std::string where = "message " + std::to_string(msgno) + ": ";
    if (at == 0xffffffffu) continue;
    if (uint64_t{at} + 76 > jhr.size() || jhr.compare(at, 4, std::string("JAM\0", 4)) != 0)
      return where + "no header at " + std::to_string(at);
    const uint32_t sublen = Le32(jhr, at + 8), offset = Le32(jhr, at + 60), length = Le32(jhr, at + 64);
    if (Le32(jhr, at + 48) != msgno) return where + "header of another number";
    if (uint64_t{at} + 76 + sublen > jhr.size()) return where + "subfields past the end of .jhr";
    if (uint64_t{offset} + length > jdt.size()) return where + "text past the end of .jdt";
    std::string subject;
    for (size_t p = at + 76; p + 8 <= size_t{at} + 76 + sublen;) {
      const uint32_t n = Le32(jhr, p + 4);
      if (p + 8 + n > size_t{at} + 76 + sublen) return where + "a subfield runs past its header";
      if ((get_le16(reinterpret_cast<const uint8_t*>(jhr.data()) + p)) == 6) subject = jhr.substr(p + 8, n);
      p += 8 + n;
    }
    std::string tag;
    if (std::string bad = CheckText(jdt.substr(offset, length), &tag); !bad.empty()) return where + bad;
    tags[msgno] = subject + "|" + tag;
  }
  return "";
}

// The same for a *.MSG directory: every numbered file.
std::string ReadFido(const std::string& dir, std::map<uint32_t, std::string>& tags) {
  for (const std::string& name : platform::list_directory(dir)) {
    if (name.size() < 5 || name.substr(name.size() - 4) != ".msg") continue;
    const uint32_t msgno = static_cast<uint32_t>(std::stoul(name));
    const std::string bytes = TempDir::read(dir + "/" + name);
    const std::string where = name + ": ";
    if (bytes.size() < 191) return where + "shorter than a header and a text";
    const size_t end = bytes.find('\0', 190);
    if (end != bytes.size() - 1) return where + "no text terminated at the end of the file";
    const std::string subject(bytes.c_str() + 72);
    std::string tag;
    if (std::string bad = CheckText(bytes.substr(190, end - 190), &tag); !bad.empty()) return where + bad;
    tags[msgno] = subject + "|" + tag;
  }
  return "";
}

// The same for a WildCat! area: the index head's count of entries, each
// at a live header of its number with its whole text (0x00 where the text
// had Ctrl-A; these have none).
std::string ReadWCat(const std::string& base, std::map<uint32_t, std::string>& tags) {
  std::map<uint32_t, wcatfixture::ReadMessage> messages;
  const std::string bad = wcatfixture::ReadArea(TempDir::read(base + ".IX"), TempDir::read(base + ".DAT"), messages);
  if (!bad.empty()) return bad;
  for (const auto& [msgno, m] : messages) {
    std::string tag;
    if (std::string wrong = CheckText(m.text, &tag); !wrong.empty()) return "message " + std::to_string(msgno) + ": " + wrong;
    tags[msgno] = m.subject + "|" + tag;
  }
  return "";
}

// The same for board 1 of an Ezycom base: every whole header record with
// its text (terminated) inside the text file; deleted ones are left out.
std::string ReadEzycom(const std::string& dir, std::map<uint32_t, std::string>& tags) {
  const std::string hdr = TempDir::read(EzycomBoardFile(dir + "/", 102, 1, 'H')),
                    txt = TempDir::read(EzycomBoardFile(dir + "/", 102, 1, 'T'));
  for (size_t i = 0; i < hdr.size() / 186; ++i) {
    const ezycomfixture::Header h = ezycomfixture::ParseHeader(hdr, i);
    const std::string where = "message " + std::to_string(i + 1) + ": ";
    if (h.msgattr & 0x01) continue;
    if (h.txtlength == 0 || uint64_t{h.txtstart} + h.txtlength > txt.size()) return where + "text outside the text file";
    if (txt[h.txtstart + h.txtlength - 1] != '\0') return where + "text without its terminator";
    std::string tag;
    if (std::string bad = CheckText(txt.substr(h.txtstart, h.txtlength - 1), &tag); !bad.empty()) return where + bad;
    tags[static_cast<uint32_t>(i + 1)] = h.subject + "|" + tag;
  }
  return "";
}

// The same for a PCBoard conference: every index entry not marked deleted
// at a live header block within the message file, its blocks too; the
// text is the blocks behind the header without the padding blanks.
std::string ReadPcb(const std::string& dir, std::map<uint32_t, std::string>& tags) {
  const std::string msg = TempDir::read(dir + "/CONF"), idx = TempDir::read(dir + "/CONF.IDX");
  if (msg.size() < 128) return "no base header";
  for (size_t i = 0; i + 64 <= idx.size(); i += 64) {
    const int32_t at = static_cast<int32_t>(Le32(idx, i));
    const uint32_t msgno = Le32(idx, i + 4);
    const std::string where = "message " + std::to_string(msgno) + ": ";
    if (at <= 0) continue;  // deleted (or never written)
    if (static_cast<size_t>(at) + 128 > msg.size()) return where + "header past the end of the message file";
    const uint8_t blocks = static_cast<uint8_t>(msg[at + 9]);
    // A header marked deleted is a deleted message, whatever its entry
    // says yet (the delete marks the header first).
    if (static_cast<uint8_t>(msg[at + 120]) == 0xE2) continue;
    if (static_cast<uint8_t>(msg[at + 120]) != 0xE1) return where + "the header is neither active nor deleted";
    if (blocks < 1 || static_cast<size_t>(at) + blocks * size_t{128} > msg.size()) return where + "blocks past the end";
    std::string text = msg.substr(at + 128, (blocks - 1) * size_t{128});
    text.erase(text.find_last_not_of(' ') + 1);
    std::string subject = msg.substr(at + 83, 25);
    subject.erase(subject.find_last_not_of(' ') + 1);
    std::string tag;
    if (std::string bad = CheckText(text, &tag); !bad.empty()) return where + bad;
    tags[msgno] = subject + "|" + tag;
  }
  return "";
}

// The same for a Squish base: the base header's count of index entries,
// each at a message frame within .sqd whose lengths hold the message
// header, the control information and the text (its terminator, if any,
// left off).
std::string ReadSquish(const std::string& base, std::map<uint32_t, std::string>& tags) {
  const std::string sqd = TempDir::read(base + ".sqd"), sqi = TempDir::read(base + ".sqi");
  if (sqd.size() < 256) return "no base header";
  const uint32_t count = Le32(sqd, 4);
  if (size_t{count} * 12 > sqi.size()) return "the base header counts more messages than the index holds";
  for (size_t i = 0; i < count; ++i) {
    const uint32_t at = Le32(sqi, i * 12), msgno = Le32(sqi, i * 12 + 4);
    const std::string where = "message " + std::to_string(msgno) + ": ";
    if (uint64_t{at} + 28 + 238 > sqd.size()) return where + "frame past the end of .sqd";
    if (Le32(sqd, at) != 0xAFAE4453u) return where + "no frame at " + std::to_string(at);
    const uint32_t frame_length = Le32(sqd, at + 12), total = Le32(sqd, at + 16), ctrl = Le32(sqd, at + 20);
    if (total > frame_length || uint64_t{at} + 28 + frame_length > sqd.size()) return where + "frame lengths past .sqd";
    if (total < 238 + uint64_t{ctrl}) return where + "a used length below its header and control information";
    std::string text = sqd.substr(at + 28 + 238 + ctrl, total - 238 - ctrl);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    std::string subject = sqd.substr(at + 28 + 76, 72);
    subject.resize(std::strlen(subject.c_str()));
    std::string tag;
    if (std::string bad = CheckText(text, &tag); !bad.empty()) return where + bad;
    tags[msgno] = subject + "|" + tag;
  }
  // The free chain holds free frames only: a frame of it that a message
  // still uses is room the next save takes, overwriting that message.
  std::set<uint32_t> live;
  for (size_t i = 0; i < count; ++i) live.insert(Le32(sqi, i * 12));
  size_t steps = sqd.size() / 28 + 1;
  for (uint32_t at = Le32(sqd, 112); at != 0; at = Le32(sqd, at + 4)) {
    if (steps-- == 0) return "the free chain loops";
    if (uint64_t{at} + 28 > sqd.size()) return "a free frame past the end of .sqd";
    if (Le32(sqd, at) != 0xAFAE4453u || Le16(sqd, at + 24) != 1 || live.count(at))
      return "the free chain runs into a frame in use at " + std::to_string(at);
  }
  return "";
}

// The same for board 1 of a Hudson or Yelvbase base: every index record
// of the board that is not marked deleted, its header (of its number and
// board) and the text blocks it names, all whole; the text is the blocks'
// characters without the terminator. The two layouts as they are laid
// out, offset by offset.
struct BoardLayout {
  const char* ext;
  size_t header, index, width;  // record sizes; the width of the numbers
  size_t start, blocks, attr, board, subject;  // header offsets
};
constexpr BoardLayout kHudsonLayout{"bbs", 187, 3, 2, 8, 10, 24, 26, 114};
constexpr BoardLayout kYelvbaseLayout{"dat", 198, 6, 4, 14, 18, 32, 36, 125};

// A little-endian number of 1, 2 or 4 bytes.
uint32_t Get(const std::string& s, size_t at, size_t width) {
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}

std::string ReadBoard(const BoardLayout& l, const std::string& dir, std::map<uint32_t, std::string>& tags) {
  const std::string ext = std::string(".") + l.ext;
  const std::string idx = TempDir::read(dir + "/msgidx" + ext), hdr = TempDir::read(dir + "/msghdr" + ext),
                    txt = TempDir::read(dir + "/msgtxt" + ext);
  const uint32_t deleted = l.width == 2 ? 0xFFFFu : 0xFFFFFFFFu;
  for (size_t i = 0; i + l.index <= idx.size(); i += l.index) {
    const uint32_t msgno = Get(idx, i, l.width), board = Get(idx, i + l.width, l.index - l.width);
    if (msgno == deleted || board != 1) continue;
    const std::string where = "message " + std::to_string(msgno) + ": ";
    const size_t at = i / l.index * l.header;
    if (at + l.header > hdr.size()) return where + "no header for its index record";
    if (Get(hdr, at, l.width) != msgno || static_cast<uint8_t>(hdr[at + l.board]) != 1)
      return where + "a header of another number or board";
    if (hdr[at + l.attr] & 0x01) continue;  // deleted
    const uint32_t start = Get(hdr, at + l.start, l.width), blocks = Get(hdr, at + l.blocks, 2);
    if ((uint64_t{start} + blocks) * 256 > txt.size()) return where + "text blocks past the end of the text file";
    std::string text;
    for (uint32_t b = 0; b < blocks; ++b) {
      const size_t block = (size_t{start} + b) * 256;
      text.append(txt, block + 1, static_cast<uint8_t>(txt[block]));
    }
    while (!text.empty() && text.back() == '\0') text.pop_back();
    std::string tag;
    if (std::string bad = CheckText(text, &tag); !bad.empty()) return where + bad;
    tags[msgno] = hdr.substr(at + l.subject + 1, static_cast<uint8_t>(hdr[at + l.subject])) + "|" + tag;
  }
  return "";
}

// A format in the test: its driver's start and stop for a round's
// directory, an area of it there, and the reader of its files.
struct KillCase {
  const char* name;
  int lines;  // of every text
  bool renumbers;  // a changed text is stored under a new number
  void (*start)(const TempDir& dir);
  void (*stop)();
  std::unique_ptr<ymo_area> (*make)(const std::string& dir);
  std::string (*read)(const std::string& dir, std::map<uint32_t, std::string>& tags);
};

std::unique_ptr<ymo_area> Lend(std::unique_ptr<ymo_area> area, uint32_t format, const std::string& path) {
  area->format = format;
  area->names.Build("TEST.ECHO", "Test area", path.c_str());
  area->type = kAreaEcho;
  return area;
}

const KillCase kCases[] = {
    {"Jam", 3000, false, [](const TempDir&) { JamInit(false); }, JamExit,
     [](const std::string& dir) { return Lend(std::make_unique<JamArea>(), kFormatJam, dir + "/area"); },
     [](const std::string& dir, std::map<uint32_t, std::string>& tags) { return ReadJam(dir + "/area", tags); }},
    {"Fido", 3000, false, [](const TempDir& dir) { FidoInit(nullptr, false, false, 3, dir.path().c_str()); }, FidoExit,
     [](const std::string& dir) {
       platform::make_directory(dir + "/area");
       return Lend(std::make_unique<FidoArea>(), kFormatFts, dir + "/area/");
     },
     [](const std::string& dir, std::map<uint32_t, std::string>& tags) { return ReadFido(dir + "/area", tags); }},
    {"WildCat", 1400, false, [](const TempDir&) { WCatInit(3); }, WCatExit,
     [](const std::string& dir) { return Lend(std::make_unique<WCatArea>(), kFormatWCat, dir + "/area"); },
     [](const std::string& dir, std::map<uint32_t, std::string>& tags) { return ReadWCat(dir + "/area", tags); }},
    {"Ezycom", 3000, false,
     [](const TempDir& dir) {
       unsetenv("EZY");
       EzycomInit((dir.path() + "/").c_str(), (dir.path() + "/").c_str(), 3);
     },
     EzycomExit,
     [](const std::string&) {
       std::unique_ptr<ymo_area> area = Lend(std::make_unique<EzycomArea>(), kFormatEzycom, "1");
       area->board = 1;
       return area;
     },
     ReadEzycom},
    {"Squish", 3000, false, [](const TempDir& dir) { SquishInit(dir.path().c_str(), 3, false, 1, 2); }, SquishExit,
     [](const std::string& dir) { return Lend(std::make_unique<SquishArea>(), kFormatSquish, dir + "/area"); },
     [](const std::string& dir, std::map<uint32_t, std::string>& tags) { return ReadSquish(dir + "/area", tags); }},
    {"Hudson", 1000, false, [](const TempDir& dir) { HudsonInit(dir.path().c_str(), dir.path().c_str(), 3, 16000000, 0); },
     HudsExit,
     [](const std::string&) {
       std::unique_ptr<ymo_area> area = Lend(std::make_unique<HudsArea>(), kFormatHudson, "1");
       area->board = 1;
       return area;
     },
     [](const std::string& dir, std::map<uint32_t, std::string>& tags) { return ReadBoard(kHudsonLayout, dir, tags); }},
    {"Yelvbase", 1000, false, [](const TempDir& dir) { YelvbaseInit(dir.path().c_str(), dir.path().c_str(), 3); }, YelvExit,
     [](const std::string&) {
       std::unique_ptr<ymo_area> area = Lend(std::make_unique<YelvArea>(), kFormatYelvbase, "1");
       area->board = 1;
       return area;
     },
     [](const std::string& dir, std::map<uint32_t, std::string>& tags) { return ReadBoard(kYelvbaseLayout, dir, tags); }},
    {"PCBoard", 600, true,
     [](const TempDir& dir) {
       unsetenv("PCBOARD");
       WritePcboardSetup(dir);
       PcbInit(dir.path().c_str(), 3);
     },
     PcbExit,
     [](const std::string& dir) {
       std::unique_ptr<ymo_area> area = Lend(std::make_unique<PcbArea>(), kFormatPcb, dir + "/CONF");
       area->board = 1;
       return area;
     },
     ReadPcb},
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KillDuringSave : public ::testing::TestWithParam<KillCase> {
 protected:
  void SetUp() override {
    saved_ = msgbase_settings;
    SetTestMsgBaseSettings(names_, 1);
    text_lines = GetParam().lines;
  }
  void TearDown() override {
    GetParam().stop();
    msgbase_settings = saved_;
  }

  // A round's directory, the driver started on it.
  void NewRound() {
    GetParam().stop();
    round_ = std::make_unique<TempDir>();  // the last round's files go
    GetParam().start(*round_);
  }

  std::unique_ptr<ymo_area> MakeArea() {
    std::unique_ptr<ymo_area> area = GetParam().make(round_->path());
    area->msgnos = &msgnos_;
    area->pmlist = &pmlist_;
    return area;
  }

  std::string Read(std::map<uint32_t, std::string>& tags) { return GetParam().read(round_->path(), tags); }

  // The number the message is stored under; 0 when the save failed.
  static uint32_t Save(ymo_area& area, uint32_t mode, uint32_t msgno, const std::string& subject,
                       const std::string& tag) {
    MsgPtr m = NewMsg();
    copy_bounded(m->by, "Some Sender", sizeof m->by);
    copy_bounded(m->to, "All", sizeof m->to);
    copy_bounded(m->subject, subject.c_str(), sizeof m->subject);
    m->msgno = msgno;
    if (!(mode & kSaveNew)) {
      MsgPtr old = NewMsg();
      old->msgno = msgno;
      if (!area.load_hdr(*old)) return 0;
      *m = *old;
      m->txt = nullptr;
    }
    SetText(*m, TextOf(tag));
    return area.save_msg(mode, *m) ? m->msgno : 0;
  }

  LogCapture log_;
  std::unique_ptr<TempDir> round_;
  YTag msgnos_, pmlist_;
  char user1_[16] = "Test User";
  char* names_[1] = {user1_};

 private:
  MsgBaseSettings saved_{};
};

TEST_P(KillDuringSave, LeavesEveryMessageWholeOrAbsent) {
  std::mt19937 rng(20261228);
  std::uniform_int_distribution<int> delay_us(0, 12000);
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    NewRound();
    uint32_t changed = 0;
    {
      std::unique_ptr<ymo_area> area = MakeArea();
      area->open();
      for (const char* tag : {"k1", "k2", "k3"}) ASSERT_TRUE(Save(*area, kSaveNew, 0, std::string("S") + tag, tag));
      changed = area->msgnos->NumberAt(2);
      area->close();
    }
    std::map<uint32_t, std::string> before;
    ASSERT_EQ(Read(before), "");

    const platform::ProcessId child = platform::fork_running([&] {
      std::unique_ptr<ymo_area> area = MakeArea();
      area->open();
      for (int k = 0;; ++k) {
        const std::string tag = "n" + std::to_string(k);
        Save(*area, kSaveNew, 0, "S" + tag, tag);
        // A format that stores a changed text under a new number deletes
        // the old copy: the next change is made to the new one.
        if (uint32_t now = Save(*area, kSaveChanged, changed, "Sk2", "c" + std::to_string(k))) changed = now;
      }
      return 0;
    });
    ASSERT_NE(child, platform::kNoProcess);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    ASSERT_EQ(platform::kill_at_once(child), 128 + 9);

    std::map<uint32_t, std::string> after;
    ASSERT_EQ(Read(after), "");
    // The changed message is there as it was or with one of its new
    // texts; a format that renumbers a changed text may hold both copies
    // for a moment, never neither. Every other message is as it was, and
    // every new one whole.
    int copies = 0;
    for (const auto& [msgno, what] : after) {
      if (what.rfind("Sk2|", 0) == 0) {
        ++copies;
        EXPECT_TRUE(what == "Sk2|k2" || what.rfind("Sk2|c", 0) == 0) << what;
        EXPECT_TRUE(msgno == changed || (GetParam().renumbers && !before.count(msgno))) << msgno;
        continue;
      }
      if (before.count(msgno)) {
        EXPECT_EQ(what, before[msgno]) << msgno;
        continue;
      }
      const std::string tag = what.substr(what.find('|') + 1);  // a new message: subject "S<tag>"
      EXPECT_EQ(what, "S" + tag + "|" + tag);
    }
    EXPECT_GE(copies, 1) << "the changed message is lost";
    EXPECT_LE(copies, GetParam().renumbers ? 2 : 1);
    for (const auto& [msgno, what] : before)
      if (what.rfind("Sk2|", 0) != 0) {
        EXPECT_TRUE(after.count(msgno)) << msgno << " is lost";
      }

    // A save after the kill, in a new run, goes behind whatever the killed
    // one left.
    GetParam().stop();
    GetParam().start(*round_);
    {
      std::unique_ptr<ymo_area> area = MakeArea();
      area->open();
      ASSERT_TRUE(Save(*area, kSaveNew, 0, "Safter", "after"));
      area->close();
    }
    std::map<uint32_t, std::string> last;
    ASSERT_EQ(Read(last), "");
    after.emplace(last.rbegin()->first, "Safter|after");
    EXPECT_EQ(last, after);
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, KillDuringSave, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

}  // namespace
