// The Ezycom driver: the layouts chosen by the base's version, the board
// files' names, the combined last-read file, the shared files every save
// updates, the user's posted count, and the boards a layout cannot keep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ezycom_fixture.h"
#include "support/userfile_builder.h"
#include "yall/le_bytes.h"

namespace {

using ezycomfixture::ParseHeader;

// Gives 0xFFFF when the two bytes are not wholly inside the string, so a file that is too short
// fails the comparison instead of being read past its end.
uint16_t U16(const std::string& s, size_t at) {
  return s.size() >= at + 2 ? get_le16(reinterpret_cast<const uint8_t*>(s.data()) + at) : 0xFFFF;
}

// One expected file name; the kind is H for the header file and T for the text file.
struct NameCase {
  int32_t version;
  uint32_t board;
  char kind;
  const char* name;
};

TEST(EzycomLayout, BoardFileNames) {
  const NameCase cases[] = {
      {110, 5, 'H', "b/AREA1/MH00005.BBS"},   {102, 5, 'T', "b/AREA1/MSGT005.BBS"},
      {102, 1, 'H', "b/AREA1/MSGH001.BBS"},   {110, 1, 'H', "b/AREA1/MH00001.BBS"},
      {102, 100, 'H', "b/AREA1/MSGH100.BBS"}, {102, 101, 'H', "b/AREA2/MSGH101.BBS"},
      {102, 1000, 'H', "b/AREA10/MSGH100.BBS"}, {110, 1536, 'T', "b/AREA16/MT01536.BBS"},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(EzycomBoardFile("b/", c.version, c.board, c.kind), c.name) << c.version << " " << c.board;
}

// Each board that a layout keeps has its own last-read place; a 1.02 board
// above 1000 would share a file name with a neighbour, one above the
// layout's boards another user's last-read block.
TEST(EzycomLayout, BoardsTheLayoutsKeep) {
  EXPECT_TRUE(EzycomBoardFits(102, 1000));
  EXPECT_FALSE(EzycomBoardFits(102, 1001));
  // Both numbers are cut to 100 and both fall in AREA11, so the two boards would share one file.
  // Board 1000 escapes this because it lies in AREA10.
  EXPECT_EQ(EzycomBoardFile("", 102, 1001, 'H'), EzycomBoardFile("", 102, 1009, 'H'));
  EXPECT_TRUE(EzycomBoardFits(110, 1536));
  EXPECT_FALSE(EzycomBoardFits(110, 1537));
  EXPECT_FALSE(EzycomBoardFits(110, 0));
  // Per user max_boards / 16 groups of 34 bytes; a value after the group's
  // two-byte head.
  EXPECT_EQ(EzycomLastreadOffset(1024, 0, 1), 2);
  // Sixteen two-byte values fill a group: the last one sits at 2 + 15 * 2 = 32.
  EXPECT_EQ(EzycomLastreadOffset(1024, 0, 16), 32);
  // Board 17 opens the second group, at 34 plus that group's own two-byte head.
  EXPECT_EQ(EzycomLastreadOffset(1024, 0, 17), 36);
  // With 1024 boards a user has 64 groups, or 2176 bytes, so user 3 starts at 6528.
  EXPECT_EQ(EzycomLastreadOffset(1024, 3, 1), 3 * 64 * 34 + 2);
  EXPECT_EQ(EzycomLastreadOffset(1536, 1, 1536), 96 * 34 + 95 * 34 + 2 + 15 * 2);
  // The value lies at 63 * 34 + 2 + 30 = 2174 and takes two bytes, ending exactly at 2176, where
  // the next user begins.
  EXPECT_EQ(EzycomLastreadOffset(1024, 0, 1024) + 2, 64 * 34) << "the last board ends the user's block";
}

// The quick-scan hash: CRC-32 of the upper-cased name without the final
// inversion; ASCII letters are upper-cased, code-page letters kept.
TEST(EzycomLayout, NameHashUpperCasesAsciiOnly) {
  EXPECT_EQ(EzycomNameHash("test user"), EzycomNameHash("TEST USER"));
  // The fixed value pins the algorithm itself; the comparison above would hold for any hash that
  // ignores case.
  EXPECT_EQ(EzycomNameHash("All"), 0x5240CCA8u);
  EXPECT_NE(EzycomNameHash("\x84"), EzycomNameHash("\x8E")) << "CP437 a-umlaut and A-umlaut stay apart";
}

// A version text, the layout number it must select, and the header file that board 1 then gets. An
// empty text means that no configuration file is written.
struct VersionCase {
  const char* text;
  int32_t version;
  const char* board1;
};

class EzycomVersion : public EzycomTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(EzycomVersion, ChosenByTheConfigurationFile) {
  // The empty case leaves the base without a configuration file, which must fall back to the 1.02
  // layout.
  if (*GetParam().text) Version(GetParam().text);
  Start();
  EXPECT_EQ(EzycomDriverSettings()->version, GetParam().version);
  EXPECT_EQ(EzycomDriverSettings()->max_boards, GetParam().version == 110 ? 1536 : 1024);
  EXPECT_EQ(EzycomDriverSettings()->user->ext_size(), GetParam().version == 110 ? 320 : 192);
  EzycomArea& a = MakeArea(1);
  // Opening the board creates its files, so the name on disk shows which layout is really in use,
  // beyond what the settings report.
  a.open();
  a.close();
  platform::FileStatus st;
  EXPECT_EQ(platform::stat_path(MsgFile(GetParam().board1), st), 0) << GetParam().board1;
}

INSTANTIATE_TEST_SUITE_P(Texts, EzycomVersion,
                         ::testing::Values(VersionCase{"1.02", 102, "AREA1/MSGH001.BBS"},
                                           VersionCase{"1.10", 110, "AREA1/MH00001.BBS"},
                                           VersionCase{"2.00", 110, "AREA1/MH00001.BBS"},
                                           VersionCase{"1.10a", 110, "AREA1/MH00001.BBS"},
                                           VersionCase{"", 102, "AREA1/MSGH001.BBS"}));

// Both files exist with different versions, so the version found tells which of them was read.
TEST_F(EzycomTest, TheTaskNumbersConfigurationFileWinsWhenItExists) {
  Version("1.02");
  Version("1.10", "CONFIG.7");
  setenv("TASK", "7", 1);
  Start();
  EXPECT_EQ(EzycomDriverSettings()->version, 110);
  setenv("TASK", "8", 1);
  // Start shuts the driver down first, so the changed environment is looked at again.
  Start();
  EXPECT_EQ(EzycomDriverSettings()->version, 102) << "no CONFIG.8: CONFIG.EZY";
}

TEST_F(EzycomTest, BoardsLiveInTheirHundredsDirectory) {
  Start();
  for (uint32_t b : {100u, 101u}) {
    EzycomArea& a = MakeArea(b);
    a.open();
    ASSERT_NE(SaveNew(a, "S", "T\r"), 0u);
    a.close();
  }
  EXPECT_EQ(Read("msg/AREA1/MSGH100.BBS").size(), 186u);
  EXPECT_EQ(Read("msg/AREA2/MSGH101.BBS").size(), 186u);
}

// A stored value is the number plus one; 1 means nothing read.
TEST_F(EzycomTest, LastReadValuesAreTheNumberPlusOne) {
  // A user number above zero makes sure that the user's block is counted into the offset.
  Start(2);
  EzycomArea& a = MakeArea(17);
  a.open();
  for (int i = 0; i < 9; ++i) ASSERT_NE(SaveNew(a, "S", "T\r"), 0u);
  a.close();
  // User 2 starts at 2 * 2176 = 4352, and board 17 is the first value of the second group, 36
  // bytes further: 4388.
  const int64_t at = EzycomLastreadOffset(1024, 2, 17);
  // Nine messages were saved but none read, so closing stores 1 and not 10.
  EXPECT_EQ(U16(Read("users/LASTCOMB.BBS"), static_cast<size_t>(at)), 1u);
  a.open();
  EXPECT_EQ(a.lastread_index, 0u);
  a.lastread_index = a.lastread_msgno = 7;
  a.close();
  const std::string lastcomb = Read("users/LASTCOMB.BBS");
  EXPECT_EQ(U16(lastcomb, static_cast<size_t>(at)), 8u);
  // The file ends right behind the value just written, at 4390.
  EXPECT_EQ(lastcomb.size(), static_cast<size_t>(at + 2)) << "nothing of another user or board written";
  a.open();
  EXPECT_EQ(a.lastread_index, 7u);
  EXPECT_EQ(a.lastread_msgno, 7u);
  a.close();
}

// Every save marks the board for export, lists the receiver for the quick
// scan and rewrites the board's count; a header-only save too.
TEST_F(EzycomTest, EverySaveUpdatesTheSharedFiles) {
  Start();
  EzycomArea& a = MakeArea(3);
  a.open();
  ASSERT_EQ(SaveNew(a, "One", "Text\r", "Test User"), 1u);
  ASSERT_EQ(SaveNew(a, "Two", "Text\r"), 2u);
  // Loads the header without its text, for the save of the header alone that follows.
  MsgPtr m = Load(a, 1, false);
  ASSERT_TRUE(m);
  m->attr.set(kAttrRcv);
  ASSERT_TRUE(a.save_hdr(kSaveChanged, *m));
  a.close();

  // One byte for each board, counted from zero: board 3 sets the third.
  EXPECT_EQ(Read("msg/MSGEXPRT.BBS"), std::string("\0\0\1", 3));
  const std::string fast = Read("msg/MSGFAST.BBS");
  // Three saves of 8 bytes each: a four-byte name hash, then the board and the message number in
  // two bytes each.
  ASSERT_EQ(fast.size(), 24u);
  const auto* p = reinterpret_cast<const uint8_t*>(fast.data());
  EXPECT_EQ(get_le32(p), EzycomNameHash("TEST USER"));
  EXPECT_EQ(get_le16(p + 4), 3u);
  EXPECT_EQ(get_le16(p + 6), 1u);
  EXPECT_EQ(get_le32(p + 8), EzycomNameHash("ALL"));
  EXPECT_EQ(get_le16(p + 14), 2u);
  EXPECT_EQ(get_le16(p + 22), 1u) << "the header-only save is listed again";
  // Two bytes for each board, so board 3's count is at offset 4. It stays at 2 because the
  // header-only save added no message.
  EXPECT_EQ(Read("msg/MSGCOUNT.BBS"), std::string("\0\0\0\0\2\0", 6));
}

// The extension file starts with 5 posted messages for user 3, and two new ones make 7.
TEST_F(EzycomTest, PostedMessagesAreCountedAtTheLastReadSave) {
  dir_.write("users/USERSEXT.BBS", ezycom_ext_file(192, {0, 0, 0, 5}));
  Start(3);
  EzycomArea& a = MakeArea(1);
  a.open();
  ASSERT_NE(SaveNew(a, "A", "T\r"), 0u);
  ASSERT_NE(SaveNew(a, "B", "T\r"), 0u);
  // Suspending already writes the count. The close after the resume must not add the same two
  // messages again.
  a.suspend();
  EXPECT_EQ(ezycom_ext_posted(Read("users/USERSEXT.BBS"), 3, 192), 7u);
  a.resume();
  a.close();
  EXPECT_EQ(ezycom_ext_posted(Read("users/USERSEXT.BBS"), 3, 192), 7u) << "counted once";
}

TEST_F(EzycomTest, StartUpFindsOrAddsTheMainUser) {
  UserFileBuilder users(UserFormat::ezycom);
  UserFields other;
  other.name = "Someone Else";
  users.add(other);
  dir_.write("users/USERS.BBS", users.bytes());
  // A negative number makes the driver look for the main user by name. The only user on file has
  // number 0, so the added one gets 1.
  Start(-1);
  EXPECT_EQ(EzycomDriverSettings()->user_recno, 1u);
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"* User \"Test User\" not found in " + userbase() + "USERS.BBS.",
                                                    "* Now added with user number 1."}));
  // The file did not exist before, so it must also cover user 0 for the new record to stand at its
  // own place.
  EXPECT_EQ(Read("users/USERSEXT.BBS").size(), 2u * 192u) << "the new user's extension record";
  Start(-1);
  EXPECT_EQ(EzycomDriverSettings()->user_recno, 1u) << "found the second time";

  EzycomArea& a = MakeArea(1);
  // The buffer holds the pattern and then receives the name that was found, so it needs the full
  // name size. The match ignores case, and the same buffer is returned.
  char name[kUserNameSize] = "some*";
  EXPECT_EQ(a.lookup_user(name), name);
  EXPECT_STREQ(name, "Someone Else");
  char none[kUserNameSize] = "nobody*";
  EXPECT_EQ(a.lookup_user(none), nullptr);
}

// A changed text goes to the end of the text file, however long it is,
// and the header then points at it: the old text stays whole until then.
TEST_F(EzycomTest, ChangedTextsAreAppended) {
  Start();
  EzycomArea& a = MakeArea(1);
  a.open();
  ASSERT_EQ(SaveNew(a, "S", "abcd"), 1u);
  ASSERT_EQ(SaveNew(a, "S", "next"), 2u);
  MsgPtr m = Load(a, 1);
  // Even a text of the same length is not written over the old one.
  SetText(*m, "wxyz");
  ASSERT_TRUE(a.save_msg(kSaveChanged, *m));
  // Three texts of four characters, each with its closing zero: 15 bytes, which is also where the
  // next text will start.
  EXPECT_EQ(Read("msg/AREA1/MSGT001.BBS"), std::string("abcd\0next\0wxyz\0", 15));
  SetText(*m, "wxyz!");
  ASSERT_TRUE(a.save_msg(kSaveChanged, *m));
  EXPECT_EQ(Read("msg/AREA1/MSGT001.BBS"), std::string("abcd\0next\0wxyz\0wxyz!\0", 21));
  const auto h = ParseHeader(Read("msg/AREA1/MSGH001.BBS"), 0);
  EXPECT_EQ(h.txtstart, 15u);
  // Five characters and the closing zero.
  EXPECT_EQ(h.txtlength, 6u);
  EXPECT_STREQ(Load(a, 1)->txt, "wxyz!");
  EXPECT_STREQ(Load(a, 2)->txt, "next");
  a.close();
}

// Deleting only sets bit 0x01 in the header. The record stays and is still counted after a reopen,
// so the messages behind a deleted one keep their numbers.
TEST_F(EzycomTest, ADeletedMessageKeepsItsRecord) {
  Start();
  EzycomArea& a = MakeArea(1);
  a.open();
  ASSERT_EQ(SaveNew(a, "S", "T"), 1u);
  MsgPtr m = Load(a, 1);
  ASSERT_TRUE(a.del_msg(*m));
  a.close();
  a.open();
  EXPECT_EQ(a.msgnos->count, 1);
  EXPECT_EQ(ParseHeader(Read("msg/AREA1/MSGH001.BBS"), 0).msgattr & 0x01, 0x01);
  EXPECT_TRUE(Load(a, 1)->attr.has(kAttrDel));
  a.close();
}

TEST_F(EzycomTest, AMissingBoardDirectoryIsMadeOnFirstOpen) {
  Start();
  // Board 250 belongs in the third directory, as 249 / 100 + 1 is 3, and nothing has created that
  // directory before the open.
  EzycomArea& a = MakeArea(250);
  a.open();
  EXPECT_EQ(a.msgnos->count, 0);
  a.close();
  EXPECT_EQ(Read("msg/AREA3/MSGH250.BBS"), "");
  EXPECT_EQ(Read("msg/AREA3/MSGT250.BBS"), "");
}

// Unsent mail: bit 0x02 in a net area, 0x20 in an echo area, neither in a
// local one; both load as UNS.
TEST_F(EzycomTest, UnsentBitsByAreaKind) {
  Start();
  const struct {
    uint32_t board, type;
    uint8_t bit;
  } cases[] = {{1, kAreaNet, 0x02}, {2, kAreaEcho, 0x20}, {3, kAreaLocal, 0x00}};
  for (const auto& c : cases) {
    // A board of its own for each case keeps the checked header at record 0.
    EzycomArea& a = MakeArea(c.board, c.type);
    a.open();
    MsgPtr m = NewMsg();
    m->attr.set(kAttrUns);
    m->attr.set(kAttrPvt);
    m->attr.set(kAttrKs);
    SetText(*m, "T");
    ASSERT_TRUE(a.save_msg(kSaveNew, *m));
    const auto h = ParseHeader(Read("msg/AREA1/MSGH00" + std::to_string(c.board) + ".BBS"), 0);
    // Compares the whole byte, so an unsent bit of the wrong kind would fail as well as a missing
    // one.
    EXPECT_EQ(h.msgattr, 0x08 | c.bit) << c.board;
    EXPECT_EQ(h.netattr, 0x01) << c.board;
    // In the local area no bit was stored, so the attribute is gone after loading.
    EXPECT_EQ(Load(a, 1)->attr.has(kAttrUns), c.bit != 0) << c.board;
    a.close();
  }
}

TEST_F(EzycomTest, TimesReadSetsTheReadBitAndKeepsACallersLock) {
  Start();
  EzycomArea& a = MakeArea(1);
  a.open();
  ASSERT_EQ(SaveNew(a, "S", "T"), 1u);
  a.lock();
  MsgPtr m = Load(a, 1);
  EXPECT_EQ(m->timesread, 0u);
  m->timesread = 1;
  // The update runs while the caller holds the lock, and must leave it held when it returns.
  a.update_timesread(*m);
  EXPECT_TRUE(a.area_record()->locked);
  a.unlock();
  // The whole byte is compared, so setting the read bit may not touch the other bits.
  EXPECT_EQ(ParseHeader(Read("msg/AREA1/MSGH001.BBS"), 0).extattr, 0x80);
  EXPECT_EQ(Load(a, 1)->timesread, 1u);
  a.close();
}

// Boards a layout cannot keep are refused: nothing read, nothing written,
// no other user's last-read numbers touched.
TEST_F(EzycomTest, BoardsBeyondTheLayoutAreRefused) {
  Start(0);
  // Board 1001 would have a last-read place but shares its file name with others. Board 1025 has
  // no place: for user 0 its offset would be 64 * 34 + 2 = 2178, which is user 1's value for board
  // 1.
  for (uint32_t board : {1001u, 1025u}) {
    EzycomArea& a = MakeArea(board);
    a.open();
    EXPECT_EQ(a.msgnos->count, 0);
    MsgPtr m = NewMsg();
    SetText(*m, "T");
    const MsgSaveStatus s = a.save_msg(kSaveNew, *m);
    EXPECT_FALSE(s);
    EXPECT_EQ(s.reason, "the board is outside what the base's layout can keep");
    // A last-read number is set so that the close has something it could write; the missing file
    // below shows that it did not.
    a.lastread_index = 1;
    a.close();
  }
  platform::FileStatus st;
  EXPECT_NE(platform::stat_path(dir_.file("users/LASTCOMB.BBS"), st), 0);
  // Both refused boards would lie in this directory, so its absence shows that opening them
  // created nothing.
  EXPECT_NE(platform::stat_path(dir_.file("msg/AREA11"), st), 0);
  EXPECT_NE(log_.raw().find("the board is outside what the base's layout can keep"), std::string::npos);
}

TEST_F(EzycomTest, PersonalMailAfterTheLastReadOne) {
  Start();
  EzycomArea& a = MakeArea(1);
  a.open();
  // Message 1 falls to the last-read number, 2 to its receiver and 3 to its received mark, which
  // leaves only 4. The names differ in case to show that the match ignores it.
  SaveNew(a, "1", "T", "Test User");
  SaveNew(a, "2", "T", "Other Name");
  SaveNew(a, "3", "T", "test user");
  MsgPtr m = Load(a, 3);
  m->attr.set(kAttrRcv);
  ASSERT_TRUE(a.save_hdr(kSaveChanged, *m));
  SaveNew(a, "4", "T", "TEST USER");
  // Set just before the close, which saves it, so that the scan of the closed area starts behind
  // message 1.
  a.lastread_index = a.lastread_msgno = 1;
  a.close();
  a.scan_area_pm();
  ASSERT_EQ(a.pmlist->count, 1) << "the read one, the received one and the other name's are not listed";
  EXPECT_EQ(a.pmlist->NumberAt(1), 4u);
  // The total covers every message of the board, not just the personal ones.
  EXPECT_EQ(a.msgnos->count_mirror, 4);
}

}  // namespace
