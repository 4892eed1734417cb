// Scanning *.MSG areas: which directory entries are messages, the last-read
// position from the last-read file and its saving, the high-water mark and
// what it makes of the sent state, personal mail, the counts for the area
// list, the verbose lines, and the report of a message file that cannot be
// written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fido_fixture.h"

namespace {

std::string U16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// Lists the area with the directory's record of each entry's type, then as
// from a file system that records none (every entry examined): the same
// numbers either way.
class Listings {
 public:
  explicit Listings(bool untyped) { platform::set_file_faults({.untyped_listings = untyped}); }
  ~Listings() { platform::set_file_faults({}); }
};

TEST_F(FidoTest, OnlyNumberedMsgFilesAreMessages) {
  for (const char* name : {"2.msg", "3.MSG", "10.Msg", "11.msg", "11.MSG", "4294967295.msg", "0.msg", "007.msg",
                           "12abc.msg", "abc.msg", "5.msg.bak", "6.txt", "4294967296.msg", "99999999999.msg",
                           " 9.msg", "9 .msg", "-9.msg", "+9.msg", ".msg", "lastread"})
    dir_.write(std::string("area/") + name, fidofixture::Bytes(fidofixture::Message{}));
  platform::make_directory(dir_.file("area/8.msg"));
  for (bool untyped : {false, true}) {
    SCOPED_TRACE(untyped ? "untyped listing" : "typed listing");
    Listings listing(untyped);
    auto area = MakeArea();
    area->open();
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 3, 10, 11, 4294967295u}));
    EXPECT_TRUE(Load(*area, 3));  // found whatever the case of its name
    EXPECT_TRUE(Load(*area, 10));
    area->close();
  }
}

// Numbers that run close together with gaps, across the 64-number words of
// the set they are ordered in, one of them under two names.
TEST_F(FidoTest, CloseNumbersComeOutAscendingEachOnce) {
  std::vector<uint32_t> want;
  for (uint32_t n = 200; n >= 60; --n) {
    if (n % 7 == 0) continue;
    dir_.write("area/" + std::to_string(n) + ".msg", fidofixture::Bytes(fidofixture::Message{}));
    want.insert(want.begin(), n);
  }
  dir_.write("area/100.MSG", fidofixture::Bytes(fidofixture::Message{}));
  auto area = MakeArea();
  area->open();
  EXPECT_EQ(Numbers(), want);
  area->close();
}

// The listing takes a file's type from the directory where it records one;
// links are followed, so what they lead to decides.
TEST_F(FidoTest, LinksNamedLikeMessagesCountAsWhatTheyLeadTo) {
  namespace fs = std::filesystem;
  dir_.write("area/2.msg", fidofixture::Bytes(fidofixture::Message{}));
  dir_.write("elsewhere.msg", fidofixture::Bytes(fidofixture::Message{}));
  platform::make_directory(dir_.file("area/3.msg"));
  platform::make_directory(dir_.file("subdir"));
  fs::create_symlink(dir_.file("elsewhere.msg"), dir_.file("area/4.msg"));  // to a file: a message
  fs::create_symlink(dir_.file("subdir"), dir_.file("area/5.msg"));         // to a directory: not one
  fs::create_symlink(dir_.file("missing.msg"), dir_.file("area/6.msg"));    // leads nowhere: not one
  fs::create_symlink("4.msg", dir_.file("area/7.msg"));                     // a link to a link to a file
  for (bool untyped : {false, true}) {
    SCOPED_TRACE(untyped ? "untyped listing" : "typed listing");
    Listings listing(untyped);
    auto area = MakeArea();
    area->open();
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 4, 7}));
    EXPECT_TRUE(Load(*area, 4));
    area->close();
  }
}

TEST_F(FidoTest, MissingDirectoryScansEmpty) {
  auto area = MakeAreaAt(dir_.file("nowhere") + "/");
  area->open();
  EXPECT_EQ(msgnos_.count, 0);
  EXPECT_EQ(area->lastread_index, 0u);
  area->close();
}

TEST_F(FidoTest, PathWithoutSeparatorNamesTheDirectory) {
  PutSimple(4);
  auto area = MakeAreaAt(dir_.file("area"));
  area->open();
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(area->msg_path(4), MsgFile(4));
  area->close();
}

TEST_F(FidoTest, LastReadPositionFromTheLastReadFile) {
  struct Case {
    const char* label;
    std::vector<uint32_t> messages;
    std::string lastread_file;  // the user is number 3: bytes 6 and 7
    uint32_t index, msgno;
  };
  const std::string before = std::string(6, '\x7F');
  const Case cases[] = {
      {"no last-read file", {5, 6, 7}, "-", 0, 5},
      {"file too short for the user", {5, 6, 7}, before + "\x06", 0, 5},
      {"below the first", {5, 6, 7}, before + U16(3), 0, 5},
      {"on the first", {5, 6, 7}, before + U16(5), 1, 5},
      {"on a middle one", {5, 6, 7}, before + U16(6), 2, 6},
      {"on the highest", {5, 6, 7}, before + U16(7), 3, 7},
      {"above the highest", {5, 6, 7}, before + U16(9), 3, 0},
      {"in a gap", {5, 8, 9}, before + U16(6), 1, 8},
      {"empty area", {}, before + U16(4), 0, 0},
      {"a number above 32767", {40000, 40001}, before + U16(40000), 1, 40000},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = "lr" + std::to_string(round++);
    platform::make_directory(dir_.file(name));
    for (uint32_t n : c.messages) PutSimple(n, "All", 0, 0, 0, name);
    if (c.lastread_file != "-") dir_.write(name + "/lastread", c.lastread_file);
    auto area = MakeArea(name);
    area->open();
    EXPECT_EQ(area->lastread_index, c.index);
    EXPECT_EQ(area->lastread_msgno, c.msgno);
    area->close();
  }
}

TEST_F(FidoTest, LastReadNumberIsSavedAtTheLastCloseAndAtSuspend) {
  for (uint32_t n : {5u, 6u, 7u}) PutSimple(n);
  dir_.write("area/lastread", "abcdefgh");
  auto area = MakeArea();
  area->open();
  area->open();
  area->lastread_index = 2;
  area->close();
  EXPECT_EQ(TempDir::read(dir_.file("area/lastread")), "abcdefgh");  // not the last close
  area->suspend();
  EXPECT_EQ(TempDir::read(dir_.file("area/lastread")), "abcdef" + U16(6));
  area->lastread_index = 3;
  area->close();
  EXPECT_EQ(TempDir::read(dir_.file("area/lastread")), "abcdef" + U16(7));
  EXPECT_EQ(msgnos_.count, 0);

  // A missing file is created, and nothing read writes 0.
  Start(false, false, 1, "LASTREAD.YLV");
  auto other = MakeArea("other");
  other->open();
  other->close();
  EXPECT_EQ(TempDir::read(dir_.file("other/LASTREAD.YLV")), std::string(4, '\0'));
}

TEST_F(FidoTest, HighWaterMarkDecidesWhatIsSent) {
  struct Case {
    const char* label;
    bool highwater;
    uint32_t type;
    uint16_t attribute;      // of every message
    std::vector<bool> uns;   // messages 2 .. 7
    std::vector<bool> snt;
  };
  const uint16_t loc = 0x0100, snt = 0x0008;
  const Case cases[] = {
      {"echo area with the switch: above the mark is unsent", true, kAreaEcho, loc,
       {false, false, false, false, true, true}, {true, true, true, true, false, false}},
      {"the switch overrides the stored Sent", true, kAreaEcho, loc | snt,
       {false, false, false, false, true, true}, {true, true, true, true, false, false}},
      {"echo area without the switch: local and not sent", false, kAreaEcho, loc,
       {true, true, true, true, true, true}, {false, false, false, false, false, false}},
      {"net area ignores the mark", true, kAreaNet, loc | snt,
       {false, false, false, false, false, false}, {true, true, true, true, true, true}},
      {"local area is never unsent", true, kAreaLocal, loc,
       {false, false, false, false, false, false}, {false, false, false, false, false, false}},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Start(c.highwater);
    const std::string name = "hw" + std::to_string(round++);
    PutSimple(1, "", 5, 0, 0, name);  // the mark: 5
    for (uint32_t n = 2; n <= 7; ++n) PutSimple(n, "All", 0, 0, c.attribute, name);
    auto area = MakeArea(name, c.type);
    area->open();
    EXPECT_EQ(area->highwater_mark(), c.highwater && c.type == kAreaEcho ? 5u : 0u);
    for (uint32_t n = 2; n <= 7; ++n) {
      MsgPtr m = Load(*area, n, false);
      ASSERT_TRUE(m);
      EXPECT_EQ(m->attr.has(kAttrUns), c.uns[n - 2]) << n;
      EXPECT_EQ(m->attr.has(kAttrSnt), c.snt[n - 2]) << n;
    }
    area->close();
  }
}

TEST_F(FidoTest, SetAndResetTheHighWaterMark) {
  Start(true);
  PutSimple(1, "", 3);
  for (uint32_t n : {2u, 3u, 8u}) PutSimple(n);
  const std::string before = TempDir::read(MsgFile(1));
  auto area = MakeArea();
  area->set_highwater_mark();
  EXPECT_EQ(area->open_count, 0);
  EXPECT_EQ(Stored(1).reply_to, 8);
  area->reset_highwater_mark();
  EXPECT_EQ(Stored(1).reply_to, 1);
  std::string after = TempDir::read(MsgFile(1));
  // The mark changed, and the attribute word tells that 1.MSG counts as
  // sent (it is saved as loaded); nothing else did.
  EXPECT_EQ(after.substr(0, 184), before.substr(0, 184));
  EXPECT_EQ(Stored(1).attribute, 0x0008);
  EXPECT_EQ(after.substr(188), before.substr(188));

  // Without a 1.MSG, and in a net area, nothing is written.
  auto none = MakeArea("none");
  PutSimple(2, "All", 0, 0, 0, "none");
  none->set_highwater_mark();
  platform::FileStatus st;
  EXPECT_NE(platform::stat_path(MsgFile(1, "none"), st), 0);
  PutSimple(1, "", 3, 0, 0, "net");
  PutSimple(2, "All", 0, 0, 0, "net");
  auto net = MakeArea("net", kAreaNet);
  net->set_highwater_mark();
  EXPECT_EQ(Stored(1, "net").reply_to, 3);
}

TEST_F(FidoTest, PersonalMailAfterTheLastReadMessage) {
  PutSimple(2, "Test User");
  PutSimple(3, "All");
  PutSimple(4, "test user");
  PutSimple(5, "Second Name");
  PutSimple(6, "Test User", 0, 0, 0x0004);  // received
  PutSimple(7, "TEST USER");
  dir_.write("area/lastread", std::string(6, '\0') + U16(3));
  struct Case {
    const char* label;
    int32_t flags;
    std::vector<uint32_t> expected;
  };
  for (const Case& c : {Case{"the first name", 0, {4, 7}}, Case{"every name", kMsgBaseAllUserNames, {4, 5, 7}}}) {
    SCOPED_TRACE(c.label);
    msgbase_settings.flags = c.flags;
    auto area = MakeArea();
    area->scan_area_pm();  // not open: a record for the scan only
    EXPECT_EQ(area->open_count, 0);
    EXPECT_EQ(Personal(), c.expected);
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 3, 4, 5, 6, 7}));
    area->open();
    area->scan_area_pm();
    EXPECT_EQ(Personal(), c.expected);
    area->close();
  }
}

TEST_F(FidoTest, ScanAreaCountsWithoutKeepingNumbers) {
  for (uint32_t n : {2u, 3u, 4u}) PutSimple(n);
  auto area = MakeArea();
  auto other = MakeArea("other");
  YTag other_numbers;
  other->msgnos = &other_numbers;
  other->open();  // one record in use
  area->scan_area();
  EXPECT_EQ(msgnos_.count, 0);
  EXPECT_EQ(msgnos_.count_mirror, 3);
  area->open();  // the record of the scan was given back: a second one is free
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 3, 4}));
  area->scan_area();  // an open area keeps its numbers
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 3, 4}));
  area->close();
  other->close();
}

TEST_F(FidoTest, VerboseScanLines) {
  msgbase_settings.verbose = 1;
  for (uint32_t n : {2u, 4u}) PutSimple(n);
  dir_.write("area/lastread", std::string(6, '\0') + U16(2));
  auto area = MakeArea();
  area->scan_area_pm();
  std::vector<std::string> want = {"- " + dir_.file("area"), "- .", "- ..", "- 2.msg", "- 4.msg", "- lastread",
                                   "- TEST.ECHO: t:2, l:1, fm:2, hm:4, lr:2, u:3, pm: 0"};
  EXPECT_EQ(log_.lines(), want);
  area->scan_area();
  EXPECT_EQ(log_.lines().back(), "- TEST.ECHO: t:2, l:1, fm:2, hm:4, lr:2, u:3, pm: -1");
}

// A message file that cannot be made is a failed save, reported to the
// caller with the file and the reason; the program goes on.
TEST_F(FidoTest, MessageFileThatCannotBeWrittenFailsTheSave) {
  auto area = MakeAreaAt(dir_.file("missing") + "/", kAreaNet);
  area->open();
  MsgPtr m = NewMsg();
  SetText(*m, "Hello\r");
  const MsgSaveStatus saved = area->save_msg(kSaveNew, *m);
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.file, dir_.file("missing") + "/2.msg");
  EXPECT_EQ(saved.reason, "No such file or directory");
  EXPECT_EQ(m->msgno, 0u) << "a failed save gives the message no number";
  EXPECT_EQ(msgnos_.count, 0);
  area->close();
}

}  // namespace
