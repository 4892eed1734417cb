// WMail, Portal and xMail configurations made field by field: the system
// areas, every kind of area record and the records passed over, boards
// read from paths, flag bits, origins and addresses by number (also beyond
// the tables), Portal's command line, xMail's keyword file and its record
// numbering, and files cut short.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "foreign_fixture.h"
#include "support/foreign_builder.h"
#include "support/foreign_records.h"
#include "ycfg/xmail.h"

namespace {

using Strings = std::vector<std::string>;
using namespace foreignfixture;

// The sets differ by kind of area, so the attribute column of an expected line tells which one was
// applied: "Pvt Cra Loc" for netmail (type=1), "Loc" for echomail (type=4), "Loc Hld" for local
// areas (type=10). Loc shows up in all three, although just the echomail line names it.
constexpr const char* kFlags = "DEFAULTFLAGSNET Pvt Cra\nDEFAULTFLAGSECHO Loc\nDEFAULTFLAGSLOCAL Hld\n";

class Tossers : public ForeignTest {
 protected:
  // Several tests call TearDown() and SetUp() themselves to start again in the middle, so this
  // also clears the variables between their cases. A test that sets another variable has to add it
  // here, or it leaks into the next one.
  void TearDown() override {
    for (const char* v : {"WMAIL", "POPCMDLINE", "XM"}) unsetenv(v);
    ForeignTest::TearDown();
  }
  // Directories are handed to the readers both with this closing slash and, as in home() + "po",
  // without one.
  std::string home() const { return dir_.path() + "/"; }
  // Looks for a part of the output, so a message is found whatever stands before or after it.
  bool shows(const std::string& shown, const std::string& text) const { return shown.find(text) != std::string::npos; }
};

// ---- WMail ---------------------------------------------------------------------

TEST_F(Tossers, WMailSystemAreasAndRecords) {
  // Just the first and the last of the ten places are filled. The records count from 1, so number
  // 1 must give "Origin one" and number 10 "Origin ten"; a reader counting from 0 would miss both.
  std::vector<std::string> origins(10);
  origins[0] = "Origin one";
  origins[9] = "Origin ten";
  write("wm/wmail.prm", WMailPrm("C:\\WM\\DUPES", "C:\\WM\\BAD", origins));
  // The fourth value is the kind: 2 gives echomail, 1 local, 3 netmail, 0 an area of type 0
  // without attributes, and 4 is passed over. Path "17" becomes Hudson board 17, but "201" is a
  // directory, "201/", in *.MSG format. The last two values are the numbers of address and origin;
  // 11 is beyond both tables and gives the main address, 2:280/1.0, and no origin.
  write("wm/areas.prm", WMailAreas({
                            {"Board", "17", "WM.HMB", 2, 0, 1, 1},
                            {"Folder", "201", "WM.201", 1, 0, 2, 10},
                            {"Net", "C:\\WM\\NET2", "WM.NET", 3, 0x81},
                            {"Flags", "C:\\WM\\F", "WM.FLAGS", 2, 0x0A, 11, 11},  // numbers beyond the tables
                            {"No kind", "C:\\WM\\K0", "WM.K0", 0, 0, 0, 0},
                            {"Kind 4", "C:\\WM\\K4", "WM.K4", 4},
                        }));
  // The line below names no directory, so it has to come from the variable.
  setenv("WMAIL", (home() + "wm").c_str(), 1);
  load(std::string(kFlags) + "AREAFILE WMAIL");
  EXPECT_EQ(Submitted(), (Strings{
                             "NETMAIL|WMail Netmail|C:/WM/NET/|fmt=10|type=1|brd=0|grp=-|2:280/1.0|Pvt Cra Loc|",
                             "ECHO_BAD|WMail Bad Msgs Area|C:/WM/BAD/|fmt=10|type=4|brd=0|grp=-|2:280/1.0|Loc|",
                             "ECHO_DUPES|WMail Dupes Area|C:/WM/DUPES/|fmt=10|type=4|brd=0|grp=-|2:280/1.0|Loc|",
                             "WM.HMB|Board|17|fmt=1|type=4|brd=17|grp=-|2:280/1.1|Loc|Origin one",
                             "WM.201|Folder|201/|fmt=10|type=10|brd=201|grp=-|2:280/1.2|Loc Hld|Origin ten",
                             "WM.NET|Net|C:/WM/NET2/|fmt=10|type=1|brd=0|grp=-|2:280/1.0|Pvt Cra Loc K/s|",
                             "WM.FLAGS|Flags|C:/WM/F/|fmt=10|type=4|brd=0|grp=-|2:280/1.0|Cra Loc Att|",
                             "WM.K0|No kind|C:/WM/K0/|fmt=10|type=0|brd=0|grp=-|2:280/1.0||",
                         }));
}

TEST_F(Tossers, WMailWithoutItsParameterFile) {
  // Missing, or cut short (with the line): the areas are still read.
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut);
    // A fresh home for each round, so the second finds neither the files nor the areas of the
    // first.
    TearDown();
    SetUp();
    if (cut) write("wmail.prm", WMailPrm("", "", {}).substr(0, 1000));
    write("areas.prm", WMailAreas({{"Echo", "C:\\WM\\E", "WM.E", 2, 0, 1, 1}}));
    const std::string shown = load("AREAFILE WMAIL " + home());
    // The record asks for address 1 and origin 1, but without a whole wmail.prm it gets 0:0/0.0
    // and no origin, and no netmail area is added. Nothing is taken from the part that was there.
    EXPECT_EQ(Submitted(), Strings{"WM.E|Echo|C:/WM/E/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc|"});
    // A missing file is no error, a cut one counts as one.
    EXPECT_EQ(errors(), cut ? 1u : 0u);
    if (cut) {
      EXPECT_TRUE(shows(shown, "wmail.prm is damaged: the configuration is cut short at offset 1000")) << shown;
    }
  }
  // An areas.prm whose last record is cut adds none of its records.
  TearDown();
  SetUp();
  write("wmail.prm", WMailPrm("", "", {}));
  // The second record starts at offset 361, so 500 bytes hold the first one whole and 139 bytes of
  // the second. The first is dropped all the same, which leaves the netmail area from wmail.prm.
  write("areas.prm", WMailAreas({{"Echo", "C:\\WM\\E", "WM.E"}, {"Echo", "C:\\WM\\F", "WM.F"}}).substr(0, 500));
  const std::string shown = load("AREAFILE WMAIL " + home());
  EXPECT_TRUE(shows(shown, "areas.prm is damaged: the last record is cut short at offset 361")) << shown;
  ASSERT_EQ(submitted_.size(), 1u);
  EXPECT_STREQ(submitted_[0].echoid, "NETMAIL");
}

// ---- Portal --------------------------------------------------------------------

TEST_F(Tossers, PortalSystemAreasAndRecords) {
  // The empty last path is the reason why no area for dupes is expected.
  write("po/portal.cfg", PortalCfg(1, 0, "C:\\PO\\NET", "C:\\PO\\BAD", ""));
  // Number 0 gives the address the system areas have, 1:200/11.0, and number 2 gives 1:200/12.0.
  // The closing 0 of the last record marks it as not in use, so it is missing from the result.
  write("po/portal.are", PortalAre({{"PO.MAIN", "Origin", "Main", 0},
                                    {"PO.TWO", "", "Two", 2},
                                    {"PO.FAR", "", "", 255},  // beyond the table: within the block, zero
                                    {"PO.UNUSED", "", "", 0, 0}}));
  const std::string shown = load(std::string(kFlags) + "AREAFILE PORTAL " + home() + "po");
  EXPECT_EQ(Submitted(), (Strings{
                             "NETMAIL|Portal Netmail|C:/PO/NET/|fmt=10|type=1|brd=0|grp=-|1:200/11.0|Pvt Cra Loc|",
                             "ECHO_BAD|Portal Bad Msgs|C:/PO/BAD/|fmt=10|type=4|brd=0|grp=-|1:200/11.0|Loc|",
                             "PO.MAIN|Main||fmt=10|type=4|brd=0|grp=-|1:200/11.0|Loc|Origin",
                             "PO.TWO|Two||fmt=10|type=4|brd=0|grp=-|1:200/12.0|Loc|",
                             "PO.FAR|||fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                         }));
  // Neither file is announced.
  EXPECT_FALSE(shows(shown, "Reading")) << shown;
}

TEST_F(Tossers, PortalFilesByWordAndCommandLine) {
  struct Case {
    const char* label;
    const char* command_line;  // "@" stands for the home directory
    const char* word;
    // Empty where a Hudson board is expected in place of a path.
    const char* expected_netmail;
  } cases[] = {
      {"-H and -T3: portal03.cfg in that directory", "-h@po -T3", "", "C:\\T3"},
      {"-H apart from its value", "-H @po", "", "C:\\PLAIN"},
      {"a word on the line: the variable is not read", "-H@other -T3", "po", "C:\\PLAIN"},
      {"a file named on the command line", "-t3 @po/named.cfg", "", "C:\\NAMED"},
      {"a Hudson netmail board", "-H@hmb", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    // Every configuration names a different netmail directory, so the path submitted tells which
    // file was read. All of them exist in each case; a wrong choice shows as a wrong path and not
    // as a missing file.
    write("po/portal.cfg", PortalCfg(0, 0, "C:\\PLAIN", "", ""));
    write("po/portal03.cfg", PortalCfg(0, 0, "C:\\T3", "", ""));
    write("po/named.cfg", PortalCfg(0, 0, "C:\\NAMED", "", ""));
    // Board 7 wins over the path given beside it.
    write("hmb/portal.cfg", PortalCfg(0, 7, "C:\\UNUSED", "", ""));
    std::string line = c.command_line;
    // "-h@po -T3" becomes "-h", the home directory, "po -T3". The search starts from the front
    // each time, which relies on home() holding no "@" itself.
    for (size_t at; (at = line.find('@')) != std::string::npos;) line.replace(at, 1, home());
    setenv("POPCMDLINE", line.c_str(), 1);
    // With an empty word the line names no directory and the reader turns to POPCMDLINE. With "po"
    // the variable is set as well, but neither its -H nor its -T3 may count.
    load("AREAFILE PORTAL " + (*c.word ? home() + c.word : std::string()));
    ASSERT_EQ(submitted_.size(), 1u);
    if (*c.expected_netmail) {
      // "C:\T3" gets its slash and then has the backslash at index 2 turned, giving "C:/T3/". This
      // fits paths with a single backslash, as all in the table are.
      std::string path = std::string(c.expected_netmail) + "/";
      path[2] = '/';
      EXPECT_EQ(std::string(submitted_[0].path), path);
    } else {
      EXPECT_EQ(submitted_[0].format, 1u);
      EXPECT_EQ(submitted_[0].board, 7u);
    }
  }
}

TEST_F(Tossers, PortalFilesCutShort) {
  // Cut short, the configuration yields nothing at all, not even its netmail area.
  write("portal.cfg", PortalCfg(0, 0, "C:\\NET", "", "").substr(0, 7000));
  std::string shown = load("AREAFILE PORTAL " + home());
  EXPECT_TRUE(shows(shown, "portal.cfg is damaged: the configuration is cut short at offset 7000")) << shown;
  EXPECT_TRUE(submitted_.empty());
  TearDown();
  SetUp();
  write("portal.cfg", PortalCfg(0, 0, "C:\\NET", "", ""));
  // A single record is longer than 1000 bytes, so the cut lies in the first one, at offset 0. The
  // one area left is the netmail area of the whole portal.cfg.
  write("portal.are", PortalAre({{"A", "", ""}}).substr(0, 1000));
  shown = load("AREAFILE PORTAL " + home());
  EXPECT_TRUE(shows(shown, "portal.are is damaged: the last record is cut short at offset 0")) << shown;
  EXPECT_EQ(submitted_.size(), 1u);
}

// ---- xMail ---------------------------------------------------------------------

TEST_F(Tossers, XMailKeywordFileAndRecords) {
  write("xm/XMAIL.CFG",
        "; xMail setup\n"
        "AKA 2:240/1\n"
        "Origin From the xMail test\n"
        "Netmail C:\\XM\\NETMAIL\n");
  // The last number is the message base: 0 Hudson, 1 *.MSG, 3 Squish, 4 JAM; a record with 2 is
  // passed over. The number before it is the kind: 0 echomail, 1 netmail, 2 local. A Hudson record
  // has no board number of its own but gets its place among the Hudson records, and an empty one
  // keeps its place, so XM.HMB is board 3. NEWSGROUPS loses its last two letters, as the base name
  // is held to eight.
  write("xm/AREAS.XM", XmRecords({
                           {"XM.ONE", "One", "", "", 0, 0},                   // 1: Hudson, board 1
                           {"", "", "", "", 0, 0},                            // 2: not in use, counted
                           {"XM.ODD", "", "C:\\X", "", 0, 2},                 // base 2: not counted
                           {"XM.HMB", "Board", "", "Own", 2, 0, {2, 240, 5, 0}},  // 3
                           {"XM.SQ", "", "C:\\MAIL\\SQUISH\\NEWSGROUPS", "", 1, 3},
                           {"XM.JAM", "", "C:\\J\\SHORT", "", 0, 4},
                           {"XM.MSG", "", "C:\\XM\\MSG\\", "", 0, 1},
                       }));
  setenv("XM", (home() + "xm").c_str(), 1);
  load(std::string(kFlags) + "AREAFILE XMAIL");
  EXPECT_EQ(Submitted(), (Strings{
                             "NETMAIL|xMail Netmail|C:/XM/NETMAIL/|fmt=10|type=1|brd=0|grp=-|0:0/0.0|Pvt Cra Loc|",
                             "XM.ONE|One||fmt=1|type=4|brd=1|grp=-|0:0/0.0|Loc|",
                             "XM.HMB|Board||fmt=1|type=10|brd=3|grp=-|2:240/5.0|Loc Hld|Own",
                             "XM.SQ||C:/MAIL/SQUISH/NEWSGROU|fmt=8|type=1|brd=0|grp=-|0:0/0.0|Pvt Cra Loc|",
                             "XM.JAM||C:/J/SHORT|fmt=4|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                             "XM.MSG||C:/XM/MSG/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                         }));
  ASSERT_GE(g_config->aka_list.count, 1);
  EXPECT_EQ(g_config->aka_list[0].address.net, 240u);
  // The Origin line goes into the list of origins and not to the areas, whose origin column above
  // is empty except for XM.HMB's "Own". The whole list is searched, so the place does not matter.
  bool origin = false;
  for (int32_t i = 0; i < g_config->origins.count; ++i)
    origin |= std::string(g_config->origins[i].text) == "From the xMail test";
  EXPECT_TRUE(origin);
}

TEST_F(Tossers, XMailWithoutItsKeywordFileAndCutShort) {
  // No XMAIL.CFG is written: the areas are read without it, with no error and no netmail area.
  write("AREAS.XM", XmRecords({{"XM.ONE", "", "C:\\X", "", 0, 1}}));
  load("AREAFILE XMAIL " + home());
  EXPECT_EQ(submitted_.size(), 1u);
  EXPECT_EQ(errors(), 0u);
  TearDown();
  SetUp();
  // 399 bytes are less than one record, so the damage is reported at offset 0 and no area is
  // added.
  write("AREAS.XM", XmRecords({{"XM.ONE", "", "C:\\X", "", 0, 1}}).substr(0, 399));
  const std::string shown = load("AREAFILE XMAIL " + home());
  EXPECT_TRUE(shows(shown, "AREAS.XM is damaged: the last record is cut short at offset 0")) << shown;
  EXPECT_TRUE(submitted_.empty());
}

TEST(ShortenBaseName, TheLastComponentKeepsEightCharacters) {
  struct Case {
    const char* path;
    const char* shortened;
  } cases[] = {
      {"C:\\MAIL\\SQUISH\\NEWSGROUPS", "C:\\MAIL\\SQUISH\\NEWSGROU"},
      {"/srv/mail/longername", "/srv/mail/longerna"},
      {"NEWSGROUPS", "NEWSGROU"},
      {"C:\\A\\B", "C:\\A\\B"},        // 8 characters or fewer: whole
      {"C:\\MAIL\\SQ\\", "C:\\MAIL\\SQ\\"},  // a directory: nothing behind the separator
      {"", ""},
  };
  for (const Case& c : cases) {
    // The function takes a writable buffer, so each case works on a copy of its literal.
    std::string text = c.path;
    EXPECT_STREQ(ShortenBaseName(text.data()), c.shortened) << c.path;
  }
}

}  // namespace
