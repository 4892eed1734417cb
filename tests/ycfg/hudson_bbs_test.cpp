// QuickBBS, SuperBBS, RemoteAccess and ProBoard configurations: both
// QuickBBS layouts and the board count that makes MSGCFG.DAT's areas
// Hudson or Yelvbase, the kind bytes of each program, SuperBBS's versions
// and where its address numbers come from, RemoteAccess's two record
// layouts (JAM areas, board numbers, groups, "@" in origins, the RA2 user
// base), ProBoard's bases and AKA indexes; echo ids from AREAS.BBS-style
// lists on the AREAFILE line, the Hudson base directory filled only while
// empty; files cut short.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/config_source.h"
#include "foreign_fixture.h"
#include "support/bbs_records.h"

namespace {

using Strings = std::vector<std::string>;
using namespace foreignfixture;

// The local default holds Pvt so that its removal can be seen: QuickBBS's board "Local" ends as
// Loc Hld, while "Local read-only" keeps Pvt.
constexpr const char* kFlags = "DEFAULTFLAGSNET Pvt\nDEFAULTFLAGSECHO Loc\nDEFAULTFLAGSLOCAL Hld Pvt\n";

// Each test writes the files of one program, names their directory through that program's variable
// or on the AREAFILE line, loads, and checks the submitted areas together with g_config, where the
// Hudson directory and the RA2 user base end up. Echo ids that come from a list are seen in
// Echoids(), not in Submitted(), because they are joined to the boards after submission.
class HudsonBbs : public ForeignTest {
 protected:
  void TearDown() override {
    // A variable that stays set takes precedence over a directory word on the AREAFILE line, so a
    // leftover would send the next case to the wrong files.
    for (const char* v : {"QUICKBBS", "QBBS", "SUPERBBS", "SBBS", "RA", "PB"}) unsetenv(v);
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  // Returns a new subdirectory for each call, "case1/" first. Files survive a TearDown() and
  // SetUp() made by hand, so cases that shared a directory would read each other's files.
  std::string fresh() { return "case" + std::to_string(++case_) + "/"; }
  bool shows(const std::string& shown, const std::string& text) const { return shown.find(text) != std::string::npos; }
  Strings ids() const {
    Strings out;
    for (const AreaDefinition& d : submitted_) out.emplace_back(d.echoid);
    return out;
  }
  int case_ = 0;
};

// The nodes 60, 61 and 62.2 make the index readable from the result: index 2 shows as 2:5020/62.2.
// An index past the table shows as 0:0/0.0.
const std::vector<Address> kAddresses = {{2, 5020, 60, 0}, {2, 5020, 61, 0}, {2, 5020, 62, 2}};

// ---- QuickBBS --------------------------------------------------------------------

TEST_F(HudsonBbs, QuickBbsOldLayoutWithAnAreasBbsList) {
  // Boards are numbered by position. The nameless second record submits nothing but still counts,
  // so "Net" is board 3. The numbers are kind, access and address index: kind 0 is local, 1
  // netmail, and both 2 and the unknown 9 give an echo area. Access 0 takes Pvt away and 3 adds
  // R/O, and address 9 is beyond the table.
  write("qbbs/config.bbs", QbbsConfigBbs({{"Local", "", 0, 0, 0},
                                          {"", "", 2, 0, 0},
                                          {"Net", "", 1, 1, 2},
                                          {"Echo", "", 2, 3, 1},
                                          {"Other", "", 9, 5, 9},
                                          {"Local read-only", "", 0, 3, 0}},
                                         kAddresses, ""));
  // The text before the "!" becomes the origin of the boards, including the space in front of the
  // mark. The other lines give an echo id by board number.
  write("qbbs/areas.bbs", "Our BBS ! Sysop\n3 QB.NET\n4 QB.ECHO ; From the list\n");
  setenv("QBBS", (home() + "qbbs").c_str(), 1);
  // QBBS already names the directory, so the word on the line is read as a list.
  load(std::string(kFlags) + "AREAFILE QuickBBS " + home() + "qbbs/areas.bbs");
  // The first column is empty even for boards 3 and 4, since the reader submits boards without
  // echo ids.
  EXPECT_EQ(Submitted(), (Strings{
                             "|Local||fmt=1|type=10|brd=1|grp=-|2:5020/60.0|Loc Hld|Our BBS ",
                             "|Net||fmt=1|type=1|brd=3|grp=-|2:5020/62.2|Pvt Loc|Our BBS ",
                             "|Echo||fmt=1|type=4|brd=4|grp=-|2:5020/61.0|Loc R/O|Our BBS ",
                             "|Other||fmt=1|type=4|brd=5|grp=-|0:0/0.0|Loc|Our BBS ",
                             "|Local read-only||fmt=1|type=10|brd=6|grp=-|2:5020/60.0|Pvt Loc Hld R/O|Our BBS ",
                         }));
  // The list names boards 3 and 4; the others get automatic echo ids.
  const Strings echoids = Echoids();
  ASSERT_EQ(echoids.size(), 5u);
  EXPECT_EQ(echoids[1], "QB.NET");
  EXPECT_EQ(echoids[2], "QB.ECHO");
  EXPECT_NE(echoids[0], "");
  EXPECT_NE(echoids[3], "");
}

TEST_F(HudsonBbs, QuickBbsNewLayoutAndTheBoardCount) {
  // 200 is the last count that gives Hudson areas. One board more changes the format of the whole
  // file, the first board included.
  struct Case {
    size_t boards;
    uint32_t format;
  } cases[] = {{200, 0x01}, {201, 0x02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boards);
    TearDown();
    SetUp();
    const std::string d = fresh();
    std::vector<QbbsBoard> boards(c.boards, QbbsBoard{"Board", "", 2, 0, 0});
    boards[0] = {"Net", "Own origin", 1, 1, 2};
    // Blanking one board makes the number submitted one less than the count, while the last area
    // still has the full count as its board number.
    boards[1] = {"", "", 2, 0, 0};
    write(d + "quickcfg.dat", QbbsQuickCfg("C:\\QBBS\\MSGBASE", kAddresses));
    write(d + "MSGCFG.DAT", QbbsMsgCfg(boards));
    // An old-layout file lies beside the new ones. Had it been read, an area called "Old layout"
    // would be expected too.
    write(d + "config.bbs", QbbsConfigBbs({{"Old layout", "", 2, 0, 0}}, kAddresses, ""));
    load(std::string(kFlags) + "AREAFILE QUICKBBS " + home() + d);
    ASSERT_EQ(submitted_.size(), c.boards - 1);
    EXPECT_EQ(Submitted()[0], "|Net||fmt=" + std::to_string(c.format) + "|type=1|brd=1|grp=-|2:5020/62.2|Pvt Loc|Own origin");
    EXPECT_EQ(submitted_.back().board, c.boards);
    for (const AreaDefinition& d : submitted_) EXPECT_EQ(d.format, c.format);
    EXPECT_STREQ(g_config->hudson_dir, "C:/QBBS/MSGBASE/");
  }
  // Without a readable quickcfg.dat's addresses the boards have none; a
  // cut MSGCFG.DAT adds nothing; HUDSONPATH of the configuration stays.
  const std::string d = fresh();
  // 100 bytes are too few for the configuration, so neither the addresses nor the base directory
  // can come from this file.
  write(d + "quickcfg.dat", QbbsQuickCfg("C:\\QBBS\\MSGBASE", kAddresses).substr(0, 100));
  write(d + "MSGCFG.DAT", QbbsMsgCfg({{"Net", "", 1, 1, 2}}));
  TearDown();
  SetUp();
  const std::string shown = load("HUDSONPATH /srv/hmb\nAREAFILE QUICKBBS " + home() + d);
  EXPECT_TRUE(shows(shown, "quickcfg.dat is damaged: the configuration is cut short at offset 100")) << shown;
  ASSERT_EQ(submitted_.size(), 1u);
  EXPECT_EQ(submitted_[0].aka.net, 0);
  EXPECT_STREQ(g_config->hudson_dir, "/srv/hmb/");
  // A record has 148 bytes, so 200 bytes hold one whole board and 52 bytes of the next. Even the
  // whole one is not submitted. The quickcfg.dat in this directory is still the cut one.
  write(d + "MSGCFG.DAT", QbbsMsgCfg({{"Net", "", 1, 1, 2}, {"Two", "", 1, 1, 2}}).substr(0, 200));
  TearDown();
  SetUp();
  const std::string cut = load("AREAFILE QUICKBBS " + home() + d);
  EXPECT_TRUE(shows(cut, "MSGCFG.DAT is damaged: the last record is cut short at offset 148")) << cut;
  EXPECT_TRUE(submitted_.empty());
}

// ---- SuperBBS --------------------------------------------------------------------

TEST_F(HudsonBbs, SuperBbsVersionsAndAddressNumbers) {
  // The last two numbers are address indexes from different files: the first of them is kept in
  // boards.bbs, the second in config.bbs. They differ on purpose: "Net" has 2 and 1, so it shows
  // 2:5020/72.0 when the record is used and 2:5020/71.0 when config.bbs is.
  const std::vector<SbbsBoard> boards = {{"Net", 1, 1, 'C', 2, 1}, {"", 2, 0, 0, 0, 0}, {"Echo", 2, 3, 0, 1, 2}};
  const std::vector<Address> addresses = {{2, 5020, 70, 0}, {2, 5020, 71, 0}, {2, 5020, 72, 0}};
  struct Case {
    // The version's high and low bytes are printed as decimal numbers, so 0x010F reads 1.15. The
    // lowest version accepted here is 0x0110, which is 1.16.
    unsigned version;
    const char* error;  // null: read
    Strings akas;       // of the two areas
  } cases[] = {
      {0x010F, "\n* Error: Unsupported version of SuperBBS: 1.15", {}},
      {0x0110, nullptr, {"2:5020/71.0", "2:5020/72.0"}},  // config.bbs's numbers
      {0x0111, nullptr, {"2:5020/72.0", "2:5020/71.0"}},  // the records' own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TearDown();
    SetUp();
    const std::string d = fresh();
    write(d + "config.bbs", SbbsConfigBbs(boards, "Super origin"));
    write(d + "sconfig.bbs", SbbsSconfig(c.version, "C:\\SBBS\\HMB", addresses));
    write(d + "boards.bbs", SbbsBoards(boards));
    setenv("SBBS", (home() + d).c_str(), 1);
    const std::string shown = load(std::string(kFlags) + "AREAFILE SuperBBS");
    // Checked ahead of the version's result because the directory is taken even from a version
    // whose boards are refused.
    EXPECT_STREQ(g_config->hudson_dir, "C:/SBBS/HMB/");
    if (c.error) {
      EXPECT_TRUE(shows(shown, c.error)) << shown;
      EXPECT_EQ(errors(), 1u);
      EXPECT_TRUE(submitted_.empty());
      // The refused version has no addresses in its case, so the comparisons below would index an
      // empty list.
      continue;
    }
    EXPECT_EQ(errors(), 0u) << shown;
    ASSERT_EQ(submitted_.size(), 2u);
    EXPECT_EQ(Submitted()[0], "|Net||fmt=1|type=1|brd=1|grp=C|" + c.akas[0] + "|Pvt Loc|Super origin");
    EXPECT_EQ(Submitted()[1], "|Echo||fmt=1|type=4|brd=3|grp=-|" + c.akas[1] + "|Loc R/O|Super origin");
  }
}

TEST_F(HudsonBbs, SuperBbsMissingAndDamagedFiles) {
  const std::vector<SbbsBoard> boards = {{"Net", 1, 1, 0, 0, 0}, {"Echo", 2, 0, 0, 0, 0}};
  // All three files are needed. If config.bbs or sconfig.bbs is missing, nothing is read and
  // nothing is said. A cut boards.bbs is an error: with records of 70 bytes, 100 bytes break off
  // in the second one.
  struct Case {
    const char* label;
    bool config, sconfig;
    std::string boards;
    const char* message;
  } cases[] = {
      {"no config.bbs", false, true, SbbsBoards(boards), nullptr},
      {"no sconfig.bbs", true, false, SbbsBoards(boards), nullptr},
      {"boards.bbs cut short", true, true, SbbsBoards(boards).substr(0, 100),
       "boards.bbs is damaged: the last record is cut short at offset 70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    const std::string d = fresh();
    if (c.config) write(d + "config.bbs", SbbsConfigBbs(boards, ""));
    if (c.sconfig) write(d + "sconfig.bbs", SbbsSconfig(0x0111, "", {}));
    write(d + "boards.bbs", c.boards);
    const std::string shown = load("AREAFILE SUPERBBS " + home() + d);
    if (c.message) {
      EXPECT_TRUE(shows(shown, c.message)) << shown;
    }
    EXPECT_EQ(errors(), c.message ? 1u : 0u) << shown;
    EXPECT_TRUE(submitted_.empty());
  }
}

// ---- RemoteAccess ----------------------------------------------------------------

TEST_F(HudsonBbs, RemoteAccessOldLayout) {
  write("ra/config.ra", RaConfig(0x0105, "C:\\RA\\MSGBASE", kAddresses));
  // The access number works differently from QuickBBS's: 0 sets Pvt, even on an echo area whose
  // default lacks it, 2 clears it, 3 adds R/O, and an unknown 9 leaves the defaults as they are.
  // The nameless third record is skipped but counted, which makes "Echo" board 4. The "@" in the
  // first origin comes out as "0".
  write("ra/messages.ra", RaMessages(0x0105, {{"Local", "Our BBS @ home", "", 0, 0, 0},
                                              {"Net", "", "", 1, 2, 2},
                                              {"", "", "", 2, 0, 0},
                                              {"Echo", "", "", 2, 3, 1},
                                              {"Kept", "", "", 2, 9, 1},
                                              {"Private echo", "", "", 2, 0, 0}}));
  load(std::string(kFlags) + "AREAFILE RemoteAccess " + home() + "ra");
  EXPECT_EQ(Submitted(), (Strings{
                             "|Local||fmt=1|type=10|brd=1|grp=-|2:5020/60.0|Pvt Loc Hld|Our BBS 0 home",
                             "|Net||fmt=1|type=1|brd=2|grp=-|2:5020/62.2|Loc|",
                             "|Echo||fmt=1|type=4|brd=4|grp=-|2:5020/61.0|Loc R/O|",
                             "|Kept||fmt=1|type=4|brd=5|grp=-|2:5020/61.0|Loc|",
                             "|Private echo||fmt=1|type=4|brd=6|grp=-|2:5020/60.0|Pvt Loc|",
                         }));
  EXPECT_STREQ(g_config->hudson_dir, "C:/RA/MSGBASE/");
  // Version 0x0105 leaves the user base setting at 0; the 2.x cases below end with 2 or 1.
  EXPECT_EQ(g_config->ra2_userbase, 0);
}

TEST_F(HudsonBbs, RemoteAccess2LayoutsAndTheUserBase) {
  // After the paths come kind, access, address index, board and group, then the attribute whose
  // 0x80 makes the area JAM. Group 2 becomes 'B', counting from 1.
  const std::vector<RaArea> areas = {{"Hudson", "", "", 2, 0, 1, 17, 2, 0},
                                     {"Jam", "Jam origin", "C:\\RA\\JAM\\ECHO", 2, 2, 2, 0, 0, 0x80},
                                     {"", "", "", 2, 0, 0, 0, 0, 0},
                                     {"Fourth", "", "", 1, 0, 0, 44, 0, 0}};
  struct Case {
    unsigned version;
    const char* main;  // the main configuration's RA2 line
    // Version 0x0205 numbers boards by position, so the fourth record is board 4 although it holds
    // 44. Version 0x0210 uses the number in the record, 17 and 44.
    Strings boards;    // board or path of the three areas
    // A 2.x config.ra sets 2. With RAUSERBASE2 No in the main configuration the value is 1, and
    // config.ra does not overrule it.
    int userbase;
  } cases[] = {
      {0x0205, "", {"1", "C:/RA/JAM/ECHO", "4"}, 2},
      {0x0210, "", {"17", "C:/RA/JAM/ECHO", "44"}, 2},
      {0x0210, "RAUSERBASE2 No\n", {"17", "C:/RA/JAM/ECHO", "44"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TearDown();
    SetUp();
    const std::string d = fresh();
    // messages.ra is not in the RemoteAccess directory: config.ra names
    // where it is, in a field of 121 characters, so the directory is a
    // short one of its own (the test directory of a build under a long
    // path would not fit).
    char elsewhere[] = "/tmp/ylvra.XXXXXX";
    ASSERT_NE(mkdtemp(elsewhere), nullptr);
    write(d + "config.ra", RaConfig(c.version, "", kAddresses, elsewhere));
    {
      // The inner block closes the stream before load() runs; otherwise part of the data could
      // still be in its buffer.
      std::ofstream out(std::string(elsewhere) + "/messages.ra", std::ios::binary);
      out << RaMessages(c.version, areas);
    }
    setenv("RA", (home() + d).c_str(), 1);
    load(std::string(kFlags) + c.main + "AREAFILE RemoteAccess");
    // Removed before the first assertion that follows, because a failing ASSERT returns from the
    // test and would leave the directory behind.
    std::filesystem::remove_all(elsewhere);
    ASSERT_EQ(submitted_.size(), 3u);
    Strings got;
    // A JAM area is identified by its path and the others by their board, which lets one list of
    // strings cover both.
    for (const AreaDefinition& a : submitted_) got.push_back(a.format == 0x04 ? a.path : std::to_string(a.board));
    EXPECT_EQ(got, c.boards);
    EXPECT_EQ(submitted_[0].group, static_cast<uint32_t>('B'));
    EXPECT_EQ(submitted_[0].format, 0x01u);
    EXPECT_EQ(submitted_[1].format, 0x04u);
    EXPECT_EQ(submitted_[1].aka.compare(ftn_node_address(2, 5020, 62, 2)), 0);
    EXPECT_STREQ(submitted_[1].origin, "Jam origin");
    EXPECT_EQ(submitted_[2].type, 0x01u);
    EXPECT_EQ(g_config->ra2_userbase, c.userbase);
  }
}

TEST_F(HudsonBbs, RemoteAccessWords) {
  // With RA set, a directory word is taken for an AREAS.BBS-style list,
  // which cannot be read: RA's directory is read.
  write("ra/messages.ra", RaMessages(0x0105, {{"From RA", "", "", 2, 2, 0}}));
  write("other/messages.ra", RaMessages(0x0105, {{"From the word", "", "", 2, 2, 0}}));
  setenv("RA", (home() + "ra").c_str(), 1);
  load("AREAFILE RemoteAccess " + home() + "other");
  ASSERT_EQ(submitted_.size(), 1u);
  EXPECT_STREQ(submitted_[0].desc, "From RA");
  EXPECT_EQ(errors(), 0u);
  // The directory was never opened as a list, so it is no source of the
  // configuration.
  for (int32_t i = 0; i < config_sources().count; ++i)
    EXPECT_EQ(std::string(config_sources()[i].path).find("/other"), std::string::npos) << config_sources()[i].path;
  // A list names the boards' echo ids; without config.ra the version is 0.
  TearDown();
  SetUp();
  write("other/areas.bbs", "1 RA.WORD\n");
  // TearDown() has unset RA, so the first word is the directory again and the second is the list.
  load("AREAFILE RemoteAccess " + home() + "other " + home() + "other/areas.bbs");
  EXPECT_EQ(Echoids(), Strings{"RA.WORD"});
  // messages.ra cut short adds nothing.
  TearDown();
  SetUp();
  // Records have 128 bytes, and 200 bytes leave 72 of the second. The first board is complete but
  // is not submitted either.
  write("cut/messages.ra", RaMessages(0x0105, {{"One", "", "", 2, 2, 0}, {"Two", "", "", 2, 2, 0}}).substr(0, 200));
  const std::string shown = load("AREAFILE RemoteAccess " + home() + "cut");
  EXPECT_TRUE(shows(shown, "messages.ra is damaged: the last record is cut short at offset 128")) << shown;
  EXPECT_TRUE(submitted_.empty());
}

// ---- ProBoard --------------------------------------------------------------------

TEST_F(HudsonBbs, ProBoardAreas) {
  write("pb/CONFIG.PRO", PbConfig("C:\\PB\\HMB"));
  write("pb/AKA.PRO", PbAkas(kAddresses));
  // The first number is the board, which ProBoard stores itself. The last three are kind, base and
  // address index. Kind 0 is local, 1 netmail, 2 echo and 3 an echo area with Pvt; 7 gives no type
  // and no flags. Bases 0 to 3 give Hudson, Squish, *.MSG and JAM. The indexes -1 and 9 both miss
  // the table and give a zero address.
  write("pb/msgareas.pb", PbAreas({
                              {12, "Hudson", "", "Pb origin", "PB.HMB", 0, 2, 0, 1},
                              {0, "Squish", "C:\\PB\\SQ", "", "PB.SQ", 1, 1, 1, 2},
                              {0, "Opus", "C:\\PB\\MSG", "", "PB.MSG", 0, 0, 2, 0},
                              {0, "Jam", "C:\\PB\\JAM", "", "PB.JAM", 0, 3, 3, -1},
                              {0, "Far", "C:\\PB\\FAR", "", "PB.FAR", 0, 2, 3, 9},
                              {0, "Odd type", "C:\\PB\\ODD", "", "PB.ODD", 0, 7, 3, 0},
                              {0, "Odd base", "C:\\PB\\BASE", "", "PB.BASE", 0, 2, 6, 0},
                          }));
  // The FTS-1 default does not change ProBoard's *.MSG style.
  load(std::string(kFlags) + "FIDOMSGTYPE FTS1\nHUDSONPATH /srv/hmb\nAREAFILE ProBoard " + home() + "pb");
  EXPECT_EQ(Submitted(), (Strings{
                             "PB.HMB|Hudson||fmt=1|type=4|brd=12|grp=-|2:5020/61.0|Loc|Pb origin",
                             "PB.SQ|Squish|C:/PB/SQ|fmt=8|type=1|brd=0|grp=-|2:5020/62.2|Pvt Loc|",
                             "PB.MSG|Opus|C:/PB/MSG/|fmt=10|type=10|brd=0|grp=-|2:5020/60.0|Pvt Loc Hld|",
                             "PB.JAM|Jam|C:/PB/JAM|fmt=4|type=4|brd=0|grp=-|0:0/0.0|Pvt Loc|",
                             "PB.FAR|Far|C:/PB/FAR|fmt=4|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                             "PB.ODD|Odd type|C:/PB/ODD|fmt=4|type=0|brd=0|grp=-|2:5020/60.0||",
                             "PB.BASE|Odd base||fmt=0|type=4|brd=0|grp=-|2:5020/60.0|Loc|",
                         }));
  // HUDSONPATH filled the directory first, so the one in CONFIG.PRO is not used. The next load has
  // no HUDSONPATH and takes C:\PB\HMB.
  EXPECT_STREQ(g_config->hudson_dir, "/srv/hmb/");
  // The area of an unknown base is dropped by the area list.
  for (const std::string& id : Echoids()) EXPECT_NE(id, "PB.BASE");

  // From PB, without AKA.PRO: zero addresses; msgareas.pb cut short.
  TearDown();
  SetUp();
  write("pb2/CONFIG.PRO", PbConfig("C:\\PB\\HMB"));
  // The area asks for address 1, which cannot be found because pb2 has no AKA.PRO.
  write("pb2/msgareas.pb", PbAreas({{0, "Jam", "C:\\PB\\JAM", "", "PB.JAM", 0, 2, 3, 1}}));
  setenv("PB", (home() + "pb2").c_str(), 1);
  load("AREAFILE ProBoard");
  ASSERT_EQ(submitted_.size(), 1u);
  EXPECT_EQ(submitted_[0].aka.net, 0);
  EXPECT_STREQ(g_config->hudson_dir, "C:/PB/HMB/");
  TearDown();
  SetUp();
  // One whole record of 306 bytes and three stray bytes. These are enough to count as a cut
  // record, and the complete area before them is dropped as well.
  write("pb2/msgareas.pb", PbAreas({{0, "Jam", "C:\\PB\\JAM", "", "PB.JAM", 0, 2, 3, 1}}) + "xyz");
  const std::string shown = load("AREAFILE ProBoard " + home() + "pb2");
  EXPECT_TRUE(shows(shown, "msgareas.pb is damaged: the last record is cut short at offset 306")) << shown;
  EXPECT_TRUE(submitted_.empty());
}

}  // namespace
