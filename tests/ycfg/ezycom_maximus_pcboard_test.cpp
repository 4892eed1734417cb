// Ezycom, Maximus and PCBoard configurations: both Ezycom layouts chosen by
// the version text, the task's configuration file, the netmail, netmail
// board and system board areas, the area records in use; Maximus 2 and 3
// told apart by their area files, the word that names a file, heap texts
// and paths below the Maximus directory; PCBoard conferences with their
// companion kinds, descriptions and echo ids, the FidoNet configuration of
// versions 2 and 3; the directories filled only while empty; files cut
// short or whose sizes lie.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "foreign_fixture.h"
#include "support/bbs_records.h"

namespace {

using Strings = std::vector<std::string>;
using namespace foreignfixture;

// The three sets differ so that an expected flag text shows which default an area took. Loc also
// turns up on netmail and local areas, though only the echo set names it: with these lines a
// netmail area reads "Pvt Loc" and a local one "Loc Hld".
constexpr const char* kFlags = "DEFAULTFLAGSNET Pvt\nDEFAULTFLAGSECHO Loc\nDEFAULTFLAGSLOCAL Hld\n";

// The cases of a table share one gtest test, so the loops below call TearDown and SetUp by hand to
// start each case afresh. The calls balance: the first TearDown closes the SetUp that gtest ran,
// and gtest's own TearDown closes the last SetUp. A case must set its environment variables after
// SetUp, because TearDown removes them.
class BbsTest : public ForeignTest {
 protected:
  void TearDown() override {
    // gtest runs TearDown after a failed assertion too, so a directory or task named by one test
    // cannot steer the reader in the next. Removing a variable that is not set does nothing.
    for (const char* v : {"EZY", "TASK", "MAXIMUS", "PCBOARD"}) unsetenv(v);
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  // A fresh directory for each case of a table (the test's directory
  // outlives the cases), relative to the test's directory.
  std::string fresh() { return "case" + std::to_string(++case_) + "/"; }
  // Not reset by the TearDown and SetUp calls inside a test, so the names stay distinct there:
  // case1/, case2/ and on. gtest makes a new fixture object for each test, which starts again from
  // 0.
  int case_ = 0;
  bool shows(const std::string& shown, const std::string& text) const { return shown.find(text) != std::string::npos; }
  // The echo ids of what the readers handed on.
  Strings ids() const {
    // Keeps the order in which the areas were handed on, so a comparison with a list checks the
    // order as well as the names.
    Strings out;
    for (const AreaDefinition& d : submitted_) out.emplace_back(d.echoid);
    return out;
  }
};

// ---- Ezycom ----------------------------------------------------------------------

EzycomSetup EzySetup(bool layout110) {
  // The tests change copies of this setup, so a change here shifts what several of them expect.
  // Area addresses count from 1: EZ.LOCAL's 1 is the first table entry, 2:5020/10.0, EZ.NET's 4 is
  // the fourth, 2:5020/10.3, and EZ.ECHO's 0 is none.
  EzycomSetup s;
  s.layout110 = layout110;
  s.version = layout110 ? "1.10" : "1.02";
  s.netmail = "C:\\EZY\\NET";
  s.msgbase = "C:\\EZY\\MSGBASE";
  s.userbase = "C:\\EZY\\USERS";
  s.origin = "Ezycom origin";
  s.addresses = {{2, 5020, 10, 0}, {0, 0, 0, 0}, {2, 5020, 10, 1}, {2, 5020, 10, 3}};
  s.netmail_boards = {5, 6, 0, 7};  // entry 1 has net 0, entry 2 no board
  s.watchdog = 20, s.bad = 21;
  // The position in the list is the board number, from 1. The third record, which has no name,
  // gives no area but still takes number 3, so EZ.ECHO is board 4. Type 3 of the last record gives
  // no area either, while types 0, 1 and 5 come out as 10, 1 and 4.
  s.areas = {{"Local board", "EZ.LOCAL", "", 0, 1, 1, 0},
             {"Net board", "EZ.NET", "Own origin", 1, 2, 4, 'B'},
             {"", "EZ.UNUSED", "", 2, 0, 1, 0},
             {"Echo board", "EZ.ECHO", "", 5, 7, 0, 3},
             {"Strange type", "EZ.ODD", "", 3, 0, 1, 0}};
  return s;
}

TEST_F(BbsTest, EzycomLayoutsGiveTheSameAreas) {
  for (bool layout110 : {false, true}) {
    SCOPED_TRACE(layout110 ? "1.10" : "1.02");
    TearDown();
    SetUp();
    const EzycomSetup s = EzySetup(layout110);
    write("ezy/CONFIG.EZY", s.config());
    // The names of these two files are asked of the setup, so each layout is stored under the
    // names that belong to it.
    write(std::string("ezy/") + s.constant_name(), s.constant());
    write(std::string("ezy/") + s.area_name(), s.area_file());
    load(std::string(kFlags) + "AREAFILE Ezycom " + home() + "ezy");
    // One list serves both layouts. The netmail board areas are named by table position from 0, so
    // the fourth entry is NET_AKA3; entry 1 drops out although it has board 6, and entry 2 because
    // its board is 0. EZ.LOCAL has Pvt beyond its defaults and EZ.NET lacks it, which comes from
    // the records and not from kFlags. An area's own origin wins over the common one, and group 3,
    // which is no letter, shows as ?3.
    EXPECT_EQ(Submitted(), (Strings{
                               "NETMAIL|Ezycom Netmail|C:/EZY/NET/|fmt=10|type=1|brd=0|grp=-|2:5020/10.0|Pvt Loc|",
                               "NET_AKA0|Ezycom Netmail Board, 2:5020/10||fmt=40|type=1|brd=5|grp=-|2:5020/10.0|Pvt Loc|",
                               "NET_AKA3|Ezycom Netmail Board, 2:5020/10.3||fmt=40|type=1|brd=7|grp=-|2:5020/10.3|Pvt Loc|",
                               "LOCAL_WATCHDOG|Ezycom Watchdog Board||fmt=40|type=10|brd=20|grp=-|2:5020/10.0|Loc Hld|",
                               "ECHO_BAD|Ezycom Bad Echomail Board||fmt=40|type=4|brd=21|grp=-|2:5020/10.0|Loc|",
                               "EZ.LOCAL|Local board||fmt=40|type=10|brd=1|grp=-|2:5020/10.0|Pvt Loc Hld|Ezycom origin",
                               "EZ.NET|Net board||fmt=40|type=1|brd=2|grp=B|2:5020/10.3|Loc|Own origin",
                               "EZ.ECHO|Echo board||fmt=40|type=4|brd=4|grp=?3|0:0/0.0|Loc|Ezycom origin",
                           }));
    EXPECT_STREQ(g_config->ezycom_msgbase_dir, "C:/EZY/MSGBASE/");
    EXPECT_STREQ(g_config->ezycom_userbase_dir, "C:/EZY/USERS/");
    EXPECT_EQ(errors(), 0u);
  }
}

TEST_F(BbsTest, EzycomVersionsAndTheTaskFile) {
  // The version is not compared part by part as whole numbers: that would put 1.2 below 1.10,
  // since 2 is less than 10, and pick the older layout, where the table expects the newer one.
  // Text behind the number, as in "1.10 beta", changes nothing. The setup's 1.02 is accepted and
  // 1.01 refused, so the lower limit lies between them.
  struct Case {
    const char* version;
    bool layout110;  // the layout the text selects
    bool refused;
  } cases[] = {
      {"1.05", false, false}, {"1.2", true, false}, {"1.10", true, false}, {"1.10 beta", true, false},
      {"1.01", false, true},  {"0.99", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TearDown();
    SetUp();
    EzycomSetup s = EzySetup(c.layout110);
    s.version = c.version;
    // Without a netmail directory no NETMAIL area is made, so the expected list begins with
    // NET_AKA0.
    s.netmail.clear();
    write("CONFIG.EZY", s.config());
    write(s.constant_name(), s.constant());
    write(s.area_name(), s.area_file());
    // The AREAFILE line below carries no word, so the directory has to come from this variable.
    setenv("EZY", dir_.path().c_str(), 1);
    const std::string shown = load("AREAFILE Ezycom");
    if (c.refused) {
      // The three files are complete, so the refusal rests on the version text alone, and not even
      // the system areas are handed on.
      EXPECT_TRUE(shows(shown, std::string("\n* Error: Ezycom v") + c.version + " is not supported - Skipping."))
          << shown;
      EXPECT_EQ(errors(), 1u);
      EXPECT_TRUE(submitted_.empty());
    } else {
      EXPECT_EQ(errors(), 0u) << shown;
      EXPECT_EQ(ids(), (Strings{"NET_AKA0", "NET_AKA3", "LOCAL_WATCHDOG", "ECHO_BAD", "EZ.LOCAL", "EZ.NET", "EZ.ECHO"}));
    }
  }
  // TASK picks CONFIG.<task> when it exists, else CONFIG.EZY; an empty
  // TASK is none.
  struct Task {
    // CONFIG.5 and CONFIG.EZY differ only in the netmail directory, so the path of the one area
    // tells which of them was read. The last row writes CONFIG.5 although TASK is empty, to show
    // that it is then left alone.
    const char* task;
    bool task_file;
    const char* netmail;
  } tasks[] = {{"5", true, "C:\\TASK5"}, {"5", false, "C:\\MAIN"}, {"", true, "C:\\MAIN"}};
  for (const Task& t : tasks) {
    SCOPED_TRACE(std::string("TASK=") + t.task + (t.task_file ? " with CONFIG.5" : ""));
    TearDown();
    SetUp();
    EzycomSetup s = EzySetup(true);
    // Strips the setup down to its netmail area, so that the single area submitted is the one
    // whose path is checked.
    s.areas.clear();
    s.netmail_boards.clear();
    s.watchdog = s.bad = 0;
    s.netmail = "C:\\MAIN";
    // The cases need separate directories: the CONFIG.5 of the first would otherwise be found by
    // the second, which must fall back to CONFIG.EZY.
    const std::string d = fresh();
    write(d + "CONFIG.EZY", s.config());
    if (t.task_file) {
      s.netmail = "C:\\TASK5";
      write(d + "CONFIG.5", s.config());
    }
    write(d + s.constant_name(), s.constant());
    setenv("TASK", t.task, 1);
    load("AREAFILE Ezycom " + home() + d);
    ASSERT_EQ(submitted_.size(), 1u);
    // Brings the expected DOS path into the stored form: position 2 is the backslash behind the
    // drive, so C:\TASK5 becomes C:/TASK5, and a slash is added at the end.
    EXPECT_EQ(std::string(submitted_[0].path), std::string(t.netmail).replace(2, 1, "/") + "/");
  }
}

TEST_F(BbsTest, EzycomRecordsBeyondTheAreasInUseAndOwnSettings) {
  EzycomSetup s = EzySetup(true);
  s.netmail.clear();
  s.netmail_boards.clear();
  s.watchdog = s.bad = 0;
  s.in_use = 1;  // only board 1 counts
  s.areas[0].address = 0;  // no table entry: the zero address
  write("CONFIG.EZY", s.config());
  write("CONSTANT.EZY", s.constant());
  write("MESSAGES.EZY", s.area_file());
  // EZYCOMMSGPATH stands before AREAFILE, so that setting is already filled when the configuration
  // is read, and it is kept. The user directory has no line of its own and is taken from
  // CONFIG.EZY.
  load("EZYCOMMSGPATH /srv/ezy/msg\nAREAFILE Ezycom " + home());
  EXPECT_EQ(ids(), Strings{"EZ.LOCAL"});
  EXPECT_EQ(submitted_[0].aka.net, 0);
  EXPECT_STREQ(g_config->ezycom_msgbase_dir, "/srv/ezy/msg/");
  EXPECT_STREQ(g_config->ezycom_userbase_dir, "C:/EZY/USERS/");
}

TEST_F(BbsTest, EzycomDamagedOrMissingFiles) {
  const EzycomSetup s = EzySetup(true);
  // An empty constant or areas text means that the file is not written: a missing file passes
  // without a message, a damaged one counts one error. Area records take 272 bytes, so 272 * 2 +
  // 10 leaves two whole records and ten bytes of a third. The message gives 544, where the third
  // begins, and the two whole records are not handed on either; the system areas come from the
  // other files and remain.
  struct Case {
    const char* label;
    std::string config, constant, areas;
    const char* message;  // null: nothing said
    Strings ids;
    bool settings;
  } cases[] = {
      {"no constant file: nothing at all", s.config(), "", s.area_file(), nullptr, {}, false},
      {"no area file: the system areas", s.config(), s.constant(), "", nullptr,
       {"NETMAIL", "NET_AKA0", "NET_AKA3", "LOCAL_WATCHDOG", "ECHO_BAD"}, true},
      {"configuration cut short", s.config().substr(0, 5000), s.constant(), s.area_file(),
       "CONFIG.EZY is damaged: the configuration is cut short at offset 5000", {}, false},
      {"constant file cut short", s.config(), s.constant().substr(0, 600), s.area_file(),
       "CONSTANT.EZY is damaged: the configuration is cut short at offset 600", {}, false},
      {"area file cut short", s.config(), s.constant(), s.area_file().substr(0, 272 * 2 + 10),
       "MESSAGES.EZY is damaged: the last record is cut short at offset 544",
       {"NETMAIL", "NET_AKA0", "NET_AKA3", "LOCAL_WATCHDOG", "ECHO_BAD"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    // A file left out of one case must not be found lying there from an earlier one.
    const std::string d = fresh();
    write(d + "CONFIG.EZY", c.config);
    if (!c.constant.empty()) write(d + "CONSTANT.EZY", c.constant);
    if (!c.areas.empty()) write(d + "MESSAGES.EZY", c.areas);
    const std::string shown = load("AREAFILE Ezycom " + home() + d);
    if (c.message) {
      EXPECT_TRUE(shows(shown, c.message)) << shown;
      EXPECT_EQ(errors(), 1u);
    } else {
      EXPECT_EQ(errors(), 0u) << shown;
    }
    EXPECT_EQ(ids(), c.ids);
    // Asks only whether the directory was filled. That happens once CONFIG.EZY and the constant
    // file have both been read, whatever becomes of the area file.
    EXPECT_EQ(g_config->ezycom_msgbase_dir[0] != '\0', c.settings);
  }
}

// ---- Maximus ---------------------------------------------------------------------

TEST_F(BbsTest, Maximus2AreaFile) {
  // Area records point into this list from 0, so index 1 is 2:5020/20.1. The indexes -1 and 500
  // have no entry; their areas are kept and get the zero address.
  write("max/max.prm", Max2Prm({{2, 5020, 20, 0}, {2, 5020, 20, 1}}));
  // Base 2 gives fmt=8 and a path without a closing slash, bases 0 and 1 give fmt=20 and a path
  // with one. The record with a blank description and the one of base 3 give no area. Flag 0x0800
  // or 0x20 makes type 4, 0x0001 type 1, and no flag type 10.
  write("max/area.dat", Max2Areas({
                            {"C:\\MAX\\SQ\\ECHO", "MX.ECHO", "Echo area", "Max origin", 2, 0x0800, 1},
                            {"C:\\MAX\\NET", "MX.NET", "Net area", "", 0, 0x0001, 0},
                            {"C:\\MAX\\LOC", "MX.LOC", "Local area", "", 1, 0x0000, -1},
                            {"C:\\MAX\\NODESC", "MX.NODESC", " ", "", 2, 0x20, 0},
                            {"C:\\MAX\\HMB", "MX.HMB", "Other base", "", 3, 0x20, 0},
                            {"C:\\MAX\\FAR", "MX.FAR", "Far index", "", 2, 0x20, 500},
                        }));
  load(std::string(kFlags) + "FIDOMSGTYPE FTS1\nAREAFILE MAXIMUS " + home() + "max");
  EXPECT_EQ(Submitted(), (Strings{
                             "MX.ECHO|Echo area|C:/MAX/SQ/ECHO|fmt=8|type=4|brd=0|grp=-|2:5020/20.1|Loc|Max origin",
                             "MX.NET|Net area|C:/MAX/NET/|fmt=20|type=1|brd=0|grp=-|2:5020/20.0|Pvt Loc|",
                             "MX.LOC|Local area|C:/MAX/LOC/|fmt=20|type=10|brd=0|grp=-|0:0/0.0|Loc Hld|",
                             "MX.FAR|Far index|C:/MAX/FAR|fmt=8|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                         }));
  // The setting was empty, so the Maximus directory fills it.
  EXPECT_EQ(std::string(g_config->squish_user_dir), home() + "max/");
}

TEST_F(BbsTest, Maximus2RecordSizesAndDamage) {
  const std::vector<Max2Area> two = {{"C:\\A", "MX.A", "A", "", 2, 0x20, 0}, {"C:\\B", "MX.B", "B", "", 2, 0x20, 0}};
  // Records need not have the 1120 bytes of the first read. With 900 the second record begins
  // inside what was already read, with 1200 beyond it, and a step of 1120 would miss it both
  // times. The file cut to 1120 + 500 bytes still has one whole record, but the message names
  // 1120, the start of the second, and nothing is handed on.
  struct Case {
    const char* label;
    std::string file;
    const char* message;
    Strings ids;
  } cases[] = {
      {"records of 900 bytes behind a first read of 1120", Max2Areas(two, 900), nullptr, {"MX.A", "MX.B"}},
      {"records of 1200 bytes", Max2Areas(two, 1200), nullptr, {"MX.A", "MX.B"}},
      {"a record size too small", Max2Areas(two, 100), "a record size too small for the records' fields at offset 4", {}},
      {"cut short", Max2Areas(two).substr(0, 1120 + 500), "the last record is cut short at offset 1120", {}},
      {"shorter than the first record", Max2Areas(two).substr(0, 1000), "the first record is cut short at offset 1000", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    const std::string d = fresh();
    // No max.prm is written here: its absence is no error and does not hold the areas back.
    write(d + "area.dat", c.file);
    const std::string shown = load("AREAFILE MAXIMUS " + home() + d);
    if (c.message) {
      EXPECT_TRUE(shows(shown, std::string("area.dat is damaged: ") + c.message)) << shown;
    }
    EXPECT_EQ(errors(), c.message ? 1u : 0u) << shown;
    EXPECT_EQ(ids(), c.ids);
  }
}

TEST_F(BbsTest, Maximus3AreaFileAndTheWordsThatNameIt) {
  // The relative path MSG\FIDO is placed below the Maximus directory. An empty description falls
  // back to the name, so M3.FIDO shows "Name one", while M3.SQ shows its own text. The last three
  // records give no area, because of flag 0x4000, an empty path and base 3. The address stands in
  // the record itself and not as an index into max.prm.
  const std::string areas = Max3Areas({
      {"Name one", "MSG\\FIDO", "M3.FIDO", "", "Max3 origin", 0x0020 | 0x0800, 1, {2, 5020, 30, 0}},
      {"Name two", "C:\\MSG\\SQ", "M3.SQ", "Squish here", "", 0x0008, 2, {}},
      {"Local", "C:\\MSG\\LOC", "M3.LOC", "", "", 0x0000, 2, {}},
      {"Hidden", "C:\\MSG\\HID", "M3.HIDDEN", "", "", 0x4000 | 0x20, 2, {}},
      {"No path", "", "M3.NOPATH", "", "", 0x20, 2, {}},
      {"Other base", "C:\\MSG\\OTHER", "M3.OTHER", "", "", 0x20, 3, {}},
  });
  write("max/max.prm", Max3Prm("marea"));
  write("max/marea.dat", areas);
  // Lies beside marea.dat in the older layout: if it were read, MX.OLD would appear in the list
  // below.
  write("max/area.dat", Max2Areas({{"C:\\OLD", "MX.OLD", "Old", "", 2, 0x20, 0}}));
  // Two directory words: the last one counts.
  load(std::string(kFlags) + "FIDOMSGTYPE FTS1\nAREAFILE MAXIMUS " + home() + "nothing " + home() + "max");
  const std::string max = home() + "max/";
  EXPECT_EQ(Submitted(), (Strings{
                             "M3.FIDO|Name one|" + max + "MSG/FIDO/|fmt=20|type=4|brd=0|grp=-|2:5020/30.0|Loc R/O|Max3 origin",
                             "M3.SQ|Squish here|C:/MSG/SQ|fmt=8|type=1|brd=0|grp=-|0:0/0.0|Pvt Loc|",
                             "M3.LOC|Local|C:/MSG/LOC|fmt=8|type=10|brd=0|grp=-|0:0/0.0|Loc Hld|",
                         }));
  // Naming marea.dat itself reads it in the Maximus 2 layout, which finds
  // no area in it; MAXIMUS names max.prm, and its directory is used.
  TearDown();
  SetUp();
  write("max/max.prm", Max3Prm("marea"));
  write("max/marea.dat", areas);
  load("AREAFILE MAXIMUS " + home() + "max/marea.dat");
  EXPECT_TRUE(submitted_.empty());
  TearDown();
  SetUp();
  write("max/max.prm", Max3Prm("marea"));
  write("max/marea.dat", areas);
  setenv("MAXIMUS", (home() + "max/max.prm").c_str(), 1);
  load("SQUISHUSERFILEDIR /srv/sq\nAREAFILE MAXIMUS");
  EXPECT_EQ(ids(), (Strings{"M3.FIDO", "M3.SQ", "M3.LOC"}));
  // The line before AREAFILE filled this setting, so the Maximus directory does not replace it.
  EXPECT_STREQ(g_config->squish_user_dir, "/srv/sq/");
}

TEST_F(BbsTest, Maximus3DamagedFiles) {
  const std::string one = Max3Areas({{"One", "C:\\ONE", "M3.ONE", "", "", 0x20, 2, {}}});
  // Four bytes for the number at the start of the file and six for the lengths of one record,
  // which stay 0.
  Bytes zero(4 + 6);
  zero.u32(0, 0x1A49023F);  // a record of length 0 would never end the walk
  // Two rows expect silence and still no area: another number at the start of marea.dat, and a
  // name in max.prm that lies nowhere. In the latter, 829 fixed bytes are followed by the five of
  // "marea", so offset 999 points past the end. The row with "xx" leaves two bytes where the
  // lengths take six; its offset depends on the size of the record in front, so the message is
  // matched without the number.
  struct Case {
    const char* label;
    std::string prm, areas;
    const char* message;
  } cases[] = {
      {"another magic", Max3Prm("marea"), Max3Areas({{"One", "C:\\ONE", "M3.ONE", "", "", 0x20, 2, {}}}, 0x12345678), nullptr},
      {"a record of length 0", Max3Prm("marea"), zero.str(), "marea.dat is damaged: a record shorter than its lengths at offset 4"},
      {"a record past the end", Max3Prm("marea"), one.substr(0, one.size() - 3), "marea.dat is damaged: a record reaches past the end at offset 4"},
      {"lengths cut short", Max3Prm("marea"), one + "xx", "marea.dat is damaged: a record's lengths are cut short at offset"},
      {"max.prm cut short", Max3Prm("marea").substr(0, 500), one, "max.prm is damaged: the configuration is cut short at offset 500"},
      {"a heap offset beyond the heap", Bytes(829).u16(2, 829).u16(823, 999).str() + "marea", one, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    const std::string d = fresh();
    write(d + "max.prm", c.prm);
    write(d + "marea.dat", c.areas);
    const std::string shown = load("AREAFILE MAXIMUS " + home() + d);
    if (c.message) {
      EXPECT_TRUE(shows(shown, c.message)) << shown;
    }
    EXPECT_EQ(errors(), c.message ? 1u : 0u) << shown;
    EXPECT_TRUE(submitted_.empty());
  }
}

// ---- PCBoard ---------------------------------------------------------------------

const std::vector<PcbConference> kConferences = {
    {"Main", "C:\\PCB\\MAIN", "", 0, 0, 0, 0},
    {"Support", "C:\\PCB\\SUP", " Desk", 1, 0, 3, 1},
    {"News", "C:\\PCB\\NEWS", "", 0, 0, 4, 0},
    {"Echo", "C:\\PCB\\ECHO", "", 0, 1, 7, 0},
    {"", "C:\\PCB\\UNUSED", "", 0, 1, 5, 0},
    {"NoPath", "", "", 0, 1, 5, 0},
    {"Fido", "C:\\PCB\\FIDO", "", 0, 0, 5, 0},
    {"Netmail", "C:\\PCB\\NETC", "", 0, 0, 5, 0},
};

TEST_F(BbsTest, PcboardConferencesWithoutFidoNet) {
  write("pcb/PCBOARD.DAT", PcbDat("CNAMES", ""));
  // The conference file and its companion are built from the same table and matched by position.
  // The record without a name and the one without a path give no area but keep their numbers, so
  // Fido is board 6 and Netmail board 7.
  write("pcb/CNAMES.@@@", PcbConferences(kConferences));
  write("pcb/CNAMES.add", PcbCompanion(kConferences));
  load(std::string(kFlags) + "DEFAULTFLAGSEMAIL Cra\nAREAFILE PCBOARD " + home() + "pcb");
  // A space in the name becomes an underscore in the echo id but stays in the description. Fido
  // and Netmail differ in the table only by name and path, and the name Netmail is what makes the
  // second type 1. Support takes Cra from the e-mail default; its Pvt and R/O come from the
  // conference.
  EXPECT_EQ(Submitted(), (Strings{
                             "Main|Main|C:/PCB/MAIN|fmt=80|type=10|brd=0|grp=-|0:0/0.0|Loc Hld|",
                             "Support_Desk|Support Desk|C:/PCB/SUP|fmt=80|type=2|brd=1|grp=-|0:0/0.0|Pvt Cra R/O|",
                             "News|News|C:/PCB/NEWS|fmt=80|type=8|brd=2|grp=-|0:0/0.0||",
                             "Echo|Echo|C:/PCB/ECHO|fmt=80|type=4|brd=3|grp=-|0:0/0.0|Loc|",
                             "Fido|Fido|C:/PCB/FIDO|fmt=80|type=4|brd=6|grp=-|0:0/0.0|Loc|",
                             "Netmail|Netmail|C:/PCB/NETC|fmt=80|type=1|brd=7|grp=-|0:0/0.0|Pvt Loc|",
                         }));
  // The directory of the word fills the empty setting as it stands.
  EXPECT_EQ(std::string(g_config->pcboard_dir), home() + "pcb/");
}

TEST_F(BbsTest, PcboardFidoNetVersion2) {
  write("pcb/PCBOARD.DAT", PcbDat("CNAMES", home() + "fido"));
  write("pcb/CNAMES.@@@", PcbConferences(kConferences));
  write("pcb/CNAMES.add", PcbCompanion(kConferences));
  // The records name their conference by number, 6 for Fido and 3 for Echo, and need not be in
  // order. They replace the echo id, path, address and origin, while the description stays the
  // conference's. The id "netmail", in small letters too, turns conference 3 from type 4 into type
  // 1.
  write("fido/pcbfido.cfg", PcbFido2("C:\\PCB\\NETMAIL",
                                     {{6, "FIDO ECHO", "C:\\PCB\\FIDO2", "2:5020/40.1", "Fido origin"},
                                      {3, "netmail", "C:\\PCB\\NM", "2:5020/40", ""}},
                                     {"2:5020/40", "2:5020/41"}));
  setenv("PCBOARD", (home() + "pcb").c_str(), 1);
  load(std::string(kFlags) + "AREAFILE PCBOARD");
  EXPECT_EQ(Submitted(), (Strings{
                             "NETMAIL.MSG|PCBoard Netmail (*.MSG)|C:/PCB/NETMAIL/|fmt=10|type=1|brd=0|grp=-|2:5020/40.0|Pvt Loc|",
                             "Main|Main|C:/PCB/MAIN|fmt=80|type=10|brd=0|grp=-|0:0/0.0|Loc Hld|",
                             "Support_Desk|Support Desk|C:/PCB/SUP|fmt=80|type=2|brd=1|grp=-|0:0/0.0|Pvt R/O|",
                             "News|News|C:/PCB/NEWS|fmt=80|type=8|brd=2|grp=-|0:0/0.0||",
                             "netmail|Echo|C:/PCB/NM|fmt=80|type=1|brd=3|grp=-|2:5020/40.0|Pvt Loc|",
                             "FIDO_ECHO|Fido|C:/PCB/FIDO2|fmt=80|type=4|brd=6|grp=-|2:5020/40.1|Loc|Fido origin",
                             "Netmail|Netmail|C:/PCB/NETC|fmt=80|type=1|brd=7|grp=-|0:0/0.0|Pvt Loc|",
                         }));
  // Ends the test before the index below could reach past the list. The second address serves none
  // of the areas above, so it can be checked only here.
  ASSERT_GE(g_config->aka_list.count, 2);
  EXPECT_EQ(g_config->aka_list[1].address.compare(ftn_node_address(2, 5020, 41, 0)), 0);
  EXPECT_EQ(std::string(g_config->pcboard_dir), home() + "pcb/");
}

TEST_F(BbsTest, PcboardFidoNetVersion3) {
  write("PCBOARD.DAT", PcbDat(home() + "CNAMES", home() + "fido"));
  write("CNAMES.@@@", PcbConferences(kConferences));
  write("CNAMES.add", PcbCompanion(kConferences));
  write("fido/pcbfido.cfg", PcbFido3("C:\\PCB\\NET3"));
  // The last two numbers are indexes from 0 into akas.dat and origins.dat, so FIDO.ECHO gets
  // 2:5020/50.5 and "Origin three". With two addresses and one origin, 7 and 9 lie beyond both
  // files, yet MAIN.ECHO is still handed on.
  write("fido/areas.dat", PcbAreasDat({{6, "FIDO.ECHO", "", "", "", 1, 0}, {0, "MAIN.ECHO", "", "", "", 7, 9}}));
  write("fido/akas.dat", PcbAkasDat({{{2, 5020, 50, 0}, 0}, {{2, 5020, 50, 5}, 1}}));
  write("fido/origins.dat", PcbOriginsDat({"Origin three"}));
  load("PCBOARDPATH /srv/mine\nAREAFILE PCBOARD " + home());
  EXPECT_EQ(ids(), (Strings{"NETMAIL.MSG", "MAIN.ECHO", "Support_Desk", "News", "Echo", "FIDO.ECHO", "Netmail"}));
  // The netmail area takes the second address, whose entry carries a 1, and not simply the first
  // of the file.
  EXPECT_EQ(submitted_[0].aka.compare(ftn_node_address(2, 5020, 50, 5)), 0);
  // Address and origin indexes beyond their files give neither.
  EXPECT_EQ(submitted_[1].aka.net, 0);
  EXPECT_STREQ(submitted_[1].origin, "");
  EXPECT_EQ(submitted_[5].aka.compare(ftn_node_address(2, 5020, 50, 5)), 0);
  EXPECT_STREQ(submitted_[5].origin, "Origin three");
  EXPECT_STREQ(g_config->pcboard_dir, "/srv/mine/");
  EXPECT_EQ(errors(), 0u);

  // A version-3 file of another version counts as empty.
  TearDown();
  SetUp();
  // (The FidoNet directory named relative to PCBoard's.)
  write("PCBOARD.DAT", PcbDat("CNAMES", "fido2"));
  write("CNAMES.@@@", PcbConferences(kConferences));
  write("CNAMES.add", PcbCompanion(kConferences));
  // A directory of its own, since the good files of the first part still lie in fido.
  write("fido2/pcbfido.cfg", PcbFido3("C:\\PCB\\NET3"));
  write("fido2/areas.dat", PcbAreasDat({{6, "FIDO.ECHO", "", "", "", 1, 0}}, 4));
  load("AREAFILE PCBOARD " + home());
  // pcbfido.cfg itself is good, so NETMAIL.MSG is still made; only the area records are lost, and
  // conference 6 goes by its own name, Fido.
  EXPECT_EQ(ids(), (Strings{"NETMAIL.MSG", "Main", "Support_Desk", "News", "Echo", "Fido", "Netmail"}));
}

TEST_F(BbsTest, PcboardMissingAndDamagedFiles) {
  const std::string conferences = PcbConferences(kConferences);
  // Damage to the conference or companion file costs all areas, damage to pcbfido.cfg only what it
  // would have added: the six conferences with a name and a path remain. The offsets follow from
  // the record sizes: 2 bytes and two conferences of 64 end at 130, and 300 companion bytes hold
  // one record of 256 and part of the next. A cut at 512 falls between two records and is no
  // damage.
  struct Case {
    const char* label;
    std::string dat, conf, add, fido;
    const char* message;
    size_t areas;
  } cases[] = {
      {"no PCBOARD.DAT", "", conferences, PcbCompanion(kConferences), "", nullptr, 0},
      {"no companion file", PcbDat("CNAMES", ""), conferences, "", "", nullptr, 0},
      {"record size 0", PcbDat("CNAMES", ""), Bytes(2).str() + std::string(64, 'x'), PcbCompanion(kConferences), "",
       "CNAMES.@@@ is damaged: a record size of 0 at offset 0", 0},
      {"a conference cut short", PcbDat("CNAMES", ""), conferences.substr(0, 2 + 64 * 2 + 5),
       PcbCompanion(kConferences), "", "CNAMES.@@@ is damaged: the last record is cut short at offset 130", 0},
      {"a companion cut short", PcbDat("CNAMES", ""), conferences, PcbCompanion(kConferences).substr(0, 300), "",
       "CNAMES.add is damaged: the last record is cut short at offset 256", 0},
      {"fewer companion records: the rest read as zero", PcbDat("CNAMES", ""), conferences,
       PcbCompanion(kConferences).substr(0, 512), "", nullptr, 6},
      {"pcbfido.cfg whose counts lie", PcbDat("CNAMES", "@FIDO"), conferences, PcbCompanion(kConferences),
       PcbFido2("C:\\NET", {{6, "X", "", "", ""}}, {"2:5020/1"}).substr(0, 2000),
       "pcbfido.cfg is damaged: the records reach past the end at offset 2000", 6},
      {"pcbfido.cfg of another version", PcbDat("CNAMES", "@FIDO"), conferences, PcbCompanion(kConferences),
       Bytes(2).u16(0, 4).str(), nullptr, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    const std::string r = fresh(), d = home() + r;
    std::string dat = c.dat;
    // The directory of a case is known only inside the loop, so the table writes @FIDO in its
    // place. Rows without that mark keep their PCBOARD.DAT as built.
    if (const size_t at = dat.find("@FIDO"); at != std::string::npos) dat.replace(at, 5, d + "FIDO");
    if (!dat.empty()) write(r + "PCBOARD.DAT", dat);
    write(r + "CNAMES.@@@", c.conf);
    if (!c.add.empty()) write(r + "CNAMES.add", c.add);
    if (!c.fido.empty()) write(r + "FIDO/pcbfido.cfg", c.fido);
    const std::string shown = load("AREAFILE PCBOARD " + d);
    if (c.message) {
      EXPECT_TRUE(shows(shown, c.message)) << shown;
    }
    EXPECT_EQ(errors(), c.message ? 1u : 0u) << shown;
    EXPECT_EQ(submitted_.size(), c.areas);
    // The setting is filled before PCBOARD.DAT is opened.
    EXPECT_EQ(std::string(g_config->pcboard_dir), d);
  }
}

}  // namespace
