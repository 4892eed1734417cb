// IMAIL (structures 4, 5 and 6), WaterGate and LoraBBS configurations made
// field by field: every kind and base of area, the records passed over,
// the groups, addresses and origins, the directories that fill empty
// settings, the version and signature messages, and files cut short or
// whose length bytes lie.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "foreign_fixture.h"
#include "support/foreign_builder.h"
#include "support/foreign_records.h"

namespace {

using Strings = std::vector<std::string>;
using namespace foreignfixture;

// Each test writes configuration files made by the builder functions, hands load() a setup text
// with an AREAFILE line, and compares what the reader submitted, as one string per area, or the
// messages it showed. A test that runs several cases calls TearDown and SetUp itself, so that
// files, settings and submitted areas of one case do not reach the next. The default flags differ
// for net, echo, local and e-mail areas, so the flags column of an expected string also proves
// which kind the reader chose.
constexpr const char* kFlags = "DEFAULTFLAGSNET Pvt Cra\nDEFAULTFLAGSECHO Loc\nDEFAULTFLAGSLOCAL Hld\n"
                               "DEFAULTFLAGSEMAIL K/s\n";

class Readers : public ForeignTest {
 protected:
  void TearDown() override {
    // The environment belongs to the whole process. A variable left set here would lead a later
    // test's reader to a directory of this one, so the variables go before the base class cleans
    // up.
    for (const char* v : {"IMAIL", "WTRGATE", "LORA", "LORABBS"}) unsetenv(v);
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  bool shows(const std::string& shown, const std::string& text) const { return shown.find(text) != std::string::npos; }
};

// ---- IMAIL ---------------------------------------------------------------------

TEST_F(Readers, EveryIMailStructureGivesItsAreas) {
  // The same ten records are written in each layout. Five become areas; the inactive one, the
  // passthrough one, the unknown base 5 and boards 0 and 201 do not.
  for (const IMailLayout& l : kIMail) {
    SCOPED_TRACE(l.revision);
    // The framework has already called SetUp once, so each pass ends the running fixture before it
    // starts a fresh one. The last fixture stays open for the framework's own TearDown, which
    // keeps the calls paired.
    TearDown();
    SetUp();
    write("im/imail.cf", IMailCf(l));
    // Revision 4 stores the group as a letter, the others as a number. So 'c' is expected as "C"
    // and 3 as "#3", while a group of zero shows as "-" in revision 4 and as "#0" elsewhere.
    const unsigned group = l.revision == 4 ? 'c' : 3;
    // In the fifth value the low hex digit picks the base (1 *.MSG, 2 Squish, 3 Hudson, 4 JAM) and
    // the high digit the kind (8 echo, 9 local, A netmail). 0xA1 is therefore a netmail folder,
    // and 0x54, with a kind not in that list, still comes out as a JAM echo. Address numbers count
    // from one: 2 gives 2:5020/1.2 and 0 gives no address.
    write(std::string("im/") + l.area_file,
          IMailAr(l, {
                         {"JAM.ECHO", "A JAM echo", "Our origin", "C:\\IM\\JAM\\ECHO", 0x84, 0, 2, group},
                         {"MSG.NET", "Netmail folder", "", "C:\\IM\\NET2", 0xA1, 0, 1},
                         {"SQ.LOCAL", "", "", "C:\\IM\\SQ", 0x92},
                         {"HMB.ECHO", "On a board", "", "", 0x83, 200},
                         {"OTHER.KIND", "", "", "C:\\IM\\OK", 0x54, 0, 40},  // address 40: zero in the block
                         {"INACTIVE", "", "", "C:\\IM\\X", 0x84, 0, 0, 0, 0},
                         {"PASSED", "", "", "C:\\IM\\X", 0x84, 0, 0, 0, 0x21},
                         {"BASE5", "", "", "C:\\IM\\X", 0x85},
                         {"BOARD0", "", "", "", 0x93, 0},
                         {"BOARD201", "", "", "", 0x83, 201},
                     }));
    const std::string shown = load(std::string(kFlags) + "AREAFILE IMAIL " + home() + "im");
    const std::string g = l.revision == 4 ? "C" : "#3";
    // The order matters: the netmail area from imail.cf comes first, then the records in file
    // order. Folder paths gain a closing slash, while JAM and Squish paths name a file and stay
    // without one.
    EXPECT_EQ(Submitted(), (Strings{
                               "NETMAIL|IMAIL Netmail|C:/IM/NETMAIL/|fmt=10|type=1|brd=0|grp=-|2:5020/1.0|Pvt Cra Loc|",
                               "JAM.ECHO|A JAM echo|C:/IM/JAM/ECHO|fmt=4|type=4|brd=0|grp=" + g +
                                   "|2:5020/1.2|Loc|Our origin",
                               "MSG.NET|Netmail folder|C:/IM/NET2/|fmt=10|type=1|brd=0|grp=" +
                                   std::string(l.revision == 4 ? "-" : "#0") + "|2:5020/1.0|Pvt Cra Loc|",
                               "SQ.LOCAL||C:/IM/SQ|fmt=8|type=10|brd=0|grp=" +
                                   std::string(l.revision == 4 ? "-" : "#0") + "|0:0/0.0|Loc Hld|",
                               "HMB.ECHO|On a board||fmt=1|type=4|brd=200|grp=" +
                                   std::string(l.revision == 4 ? "-" : "#0") + "|0:0/0.0|Loc|",
                               "OTHER.KIND||C:/IM/OK|fmt=4|type=4|brd=0|grp=" +
                                   std::string(l.revision == 4 ? "-" : "#0") + "|0:0/0.0|Loc|",
                           }));
    // Boards run from 1 to 200, so HMB.ECHO with 200 is the highest that passes. The check does
    // not depend on the kind, as BOARD0 is a local area and BOARD201 an echo.
    EXPECT_TRUE(shows(shown, "\n* Warning: Invalid board 0 (BOARD0) in IMAIL.AR - skipped.")) << shown;
    EXPECT_TRUE(shows(shown, "\n* Warning: Invalid board 201 (BOARD201) in IMAIL.AR - skipped.")) << shown;
    // The setup text names no base directories, so those of imail.cf are taken, with slashes
    // turned and one added at the end.
    EXPECT_STREQ(g_config->jam_dir, "C:/IM/JAM/");
    EXPECT_STREQ(g_config->hudson_dir, "C:/IM/HMB/");
  }
}

// Version and structure revision are checked separately: 1.70 is accepted with revision 5 but
// refused with 7, and revision 5 is accepted with 1.70 but refused with 1.50 or 0.70.
TEST_F(Readers, IMailVersionsThatAreNotRead) {
  struct Case {
    unsigned major, minor, revision;
    const char* message;  // null: read
  } cases[] = {
      {1, 70, 5, nullptr},
      {1, 60, 4, nullptr},
      {1, 50, 5, "\n* Error: IMAIL 1.50 (structure revision 5.00) is not supported - Skipping."},
      {2, 0, 6, "\n* Error: IMAIL 2.00 (structure revision 6.00) is not supported - Skipping."},
      {0, 70, 5, "\n* Error: IMAIL 0.70 (structure revision 5.00) is not supported - Skipping."},
      {1, 70, 7, "\n* Error: IMAIL 1.70 (structure revision 7.00) is not supported - Skipping."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " rev " + std::to_string(c.revision));
    TearDown();
    SetUp();
    // Revision 7 has no layout of its own and borrows that of revision 5. The layout is copied
    // before its revision is overwritten, so the shared table keeps its values for the other
    // cases.
    IMailLayout l = kIMail[c.revision == 4 ? 0 : c.revision == 6 ? 2 : 1];
    l.revision = c.revision;
    write("imail.cf", IMailCf(l, c.major, c.minor));
    // The message is shown also when quiet.
    const std::string shown = load("AREAFILE IMAIL " + home());
    if (c.message) {
      EXPECT_TRUE(shows(shown, c.message)) << shown;
      EXPECT_TRUE(submitted_.empty());
    } else {
      // No area file is written in this test, so an accepted version yields just the netmail area
      // that imail.cf itself defines.
      EXPECT_EQ(submitted_.size(), 1u) << shown;
    }
  }
}

TEST_F(Readers, IMailFilesCutShort) {
  const IMailLayout& l = kIMail[1];
  // imail.cf shorter than its structure's block: nothing at all.
  write("imail.cf", IMailCf(l).substr(0, 9000));
  std::string shown = load("AREAFILE IMAIL " + home());
  EXPECT_TRUE(shows(shown, "imail.cf is damaged: the configuration is cut short at offset 9000")) << shown;
  EXPECT_TRUE(submitted_.empty());
  TearDown();
  SetUp();
  // An area file whose last record is cut: the netmail area, no record.
  write("imail.cf", IMailCf(l));
  // The cut at 3000 bytes falls inside the second record. The message gives 2228, where that
  // record begins, whereas for imail.cf above it gives the length of the file. The first record is
  // whole, yet it is not submitted either.
  write("IMAIL.AR", IMailAr(l, {{"A", "", "", "C:\\A", 0x84}, {"B", "", "", "C:\\B", 0x84}}).substr(0, 3000));
  shown = load("AREAFILE IMAIL " + home());
  EXPECT_TRUE(shows(shown, "IMAIL.AR is damaged: the last record is cut short at offset 2228")) << shown;
  // ASSERT ends the test here if the count is wrong, because the next line would otherwise index
  // an empty vector.
  ASSERT_EQ(submitted_.size(), 1u);
  EXPECT_STREQ(submitted_[0].echoid, "NETMAIL");
  EXPECT_EQ(errors(), 1u);
}

TEST_F(Readers, IMailDirectoryFromTheVariableAndTheSettingsThatWin) {
  const IMailLayout& l = kIMail[2];
  write("im/imail.cf", IMailCf(l));
  setenv("IMAIL", (home() + "im").c_str(), 1);
  // AREAFILE has no directory word, so the reader has to find imail.cf through the variable.
  // JAMPATH is already set and is kept; the Hudson directory is not set and is filled from the
  // file.
  load("JAMPATH /srv/jam\nAREAFILE IMAIL");
  ASSERT_EQ(submitted_.size(), 1u);
  EXPECT_STREQ(g_config->jam_dir, "/srv/jam/");
  EXPECT_STREQ(g_config->hudson_dir, "C:/IM/HMB/");
}

// ---- WaterGate -----------------------------------------------------------------

TEST_F(Readers, WaterGateSystemAreasAndAreabase) {
  // The style value decides the format of message folders: 0 gives fmt=20 and 1 gives fmt=10. The
  // JAM, Squish and other areas must stay the same in both passes.
  for (unsigned style : {0u, 1u}) {
    SCOPED_TRACE(style);
    TearDown();
    SetUp();
    const std::string wg = home() + "wg/";
    // The configuration lies in the home directory but names wg/ as its own, and the area base is
    // written there. The areas are found only if the reader follows the directory stored in the
    // file.
    write("wtrcfg.tdb", WgConfig(wg, style));
    // The numbers are kind, base, address and origin. Kinds 0 to 3 are echo, net, local and
    // e-mail; kind 4 and base 0 are passed over, while base 7 is kept with fmt=0. Origin 0 means
    // the record's own text, 1 and 2 pick from the configuration's list, and 9 gives none, so "Not
    // used" must not appear. Address 21 yields 0:0/0.0.
    write("wg/areabase.tdb", WgAreabase({
                                 {"WG.ECHO", "Jam echo", "", "C:\\WG\\ECHO", 0, 3, 2, 1},
                                 {"WG.MAIL", "E-mail", "Own origin", "C:\\WG\\MAIL", 3, 2, 21, 0},
                                 {"WG.NET", "", "", "C:\\WG\\NET2", 1, 1, 3, 2},
                                 {"WG.LOCAL", "", "Not used", "C:\\WG\\WC", 2, 4, 0, 9},
                                 {"WG.ODD", "", "", "C:\\WG\\ODD", 0, 7},  // a base without a format
                                 {"PASSED", "", "", "C:\\X", 0, 3, 1, 0, 1},
                                 {"KIND4", "", "", "C:\\X", 4, 3},
                                 {"BASE0", "", "", "C:\\X", 0, 0},
                             }));
    load(std::string(kFlags) + "AREAFILE WaterGate " + home());
    const std::string msg = style ? "10" : "20";
    EXPECT_EQ(Submitted(), (Strings{
                               "NETMAIL|WaterGate Netmail|C:/WG/NET/|fmt=" + msg + "|type=1|brd=0|grp=-|1:100/1.0|Pvt Cra Loc|",
                               "BADMAIL|WaterGate Badmail|C:/WG/BAD|fmt=4|type=4|brd=0|grp=-|1:100/1.0|Loc|",
                               "WG.ECHO|Jam echo|C:/WG/ECHO|fmt=4|type=4|brd=0|grp=-|1:100/2.0|Loc|Origin one",
                               "WG.MAIL|E-mail|C:/WG/MAIL|fmt=8|type=2|brd=0|grp=-|0:0/0.0|K/s|Own origin",
                               "WG.NET||C:/WG/NET2/|fmt=" + msg + "|type=1|brd=0|grp=-|1:100/3.0|Pvt Cra Loc|Origin two",
                               "WG.LOCAL||C:/WG/WC|fmt=100|type=10|brd=0|grp=-|0:0/0.0|Loc Hld|",
                               "WG.ODD||C:/WG/ODD|fmt=0|type=4|brd=0|grp=-|1:100/1.0|Loc|",
                           }));
    EXPECT_STREQ(g_config->jam_dir, wg.c_str());
  }
}

TEST_F(Readers, WaterGateSignaturesAndLyingLengths) {
  const std::string wg = home();
  write("wtrcfg.tdb", WgConfig(wg, 0, "WtrGate Config 21"));
  std::string shown = load("AREAFILE WaterGate " + home());
  EXPECT_TRUE(shows(shown, "\n* Error: WaterGate \"WtrGate Config 21\" is not supported - Skipping.")) << shown;
  EXPECT_TRUE(submitted_.empty());
  TearDown();
  SetUp();
  // The area base of another layout: the system areas only.
  write("wtrcfg.tdb", WgConfig(wg));
  write("areabase.tdb", WgAreabase({{"A", "", "", "C:\\A", 0, 3}}, "WtrGate AreaBase 06"));
  shown = load("AREAFILE WaterGate " + home());
  EXPECT_TRUE(shows(shown, "\n* Error: WaterGate Areabase \"WtrGate AreaBase 06\" is not supported - Skipping."))
      << shown;
  // The two left are the netmail and bad mail areas, which come from wtrcfg.tdb and do not need
  // the area base.
  EXPECT_EQ(submitted_.size(), 2u);
  TearDown();
  SetUp();
  // Length bytes of 255: each text ends where its field does.
  write("wtrcfg.tdb", WgConfig(wg));
  std::string base = WgAreabase({{std::string(70, 'E'), std::string(90, 'D'), "", "C:\\A", 0, 3}});
  // The first record starts at 26, after the signature field. Its name has the length byte at 63
  // and room for 60 characters, so the length byte of the description follows at 63 + 1 + 60 =
  // 124. Trusting 255 would run the name on into the description.
  base[26 + 63] = '\xFF';
  base[26 + 124] = '\xFF';
  write("areabase.tdb", base);
  load("AREAFILE WaterGate " + home());
  ASSERT_EQ(submitted_.size(), 3u);
  EXPECT_EQ(std::string(submitted_[2].echoid), std::string(60, 'E'));
  EXPECT_EQ(std::string(submitted_[2].desc), std::string(44, 'D'));
  TearDown();
  SetUp();
  // Cut short: the configuration refused; an area base with a cut record
  // leaves the system areas.
  write("wtrcfg.tdb", WgConfig(wg).substr(0, 6000));
  shown = load("AREAFILE WaterGate " + home());
  EXPECT_TRUE(shows(shown, "wtrcfg.tdb is damaged: the configuration is cut short at offset 6000")) << shown;
  EXPECT_TRUE(submitted_.empty());
  TearDown();
  SetUp();
  write("wtrcfg.tdb", WgConfig(wg));
  write("areabase.tdb", WgAreabase({{"A", "", "", "C:\\A", 0, 3}}).substr(0, 300));
  shown = load("AREAFILE WaterGate " + home());
  EXPECT_TRUE(shows(shown, "areabase.tdb is damaged: the last record is cut short at offset 26")) << shown;
  EXPECT_EQ(submitted_.size(), 2u);
  TearDown();
  SetUp();
  // The signature alone, without the rest of its field.
  write("wtrcfg.tdb", WgConfig(wg));
  // Twenty bytes are fewer than the 26 of the signature field, so the file is reported as cut in
  // the signature and not as an area base without records.
  write("areabase.tdb", WgAreabase({}).substr(0, 20));
  shown = load("AREAFILE WaterGate " + home());
  EXPECT_TRUE(shows(shown, "areabase.tdb is damaged: the signature is cut short at offset 20")) << shown;
  EXPECT_EQ(submitted_.size(), 2u);
}

// ---- LoraBBS -------------------------------------------------------------------

TEST_F(Readers, LoraSystemAreasAndSysmsg) {
  write("lo/config.dat", LoraConfig(true));
  // The first record holds both 9 and 300 and must become Yelvbase board 300; the second holds 9
  // and no Yelvbase number, so it becomes Hudson board 9. In the flags 0x01 is echo, 0x02 netmail,
  // 0x08 private and 0x40 Squish. 0x0B sets echo and netmail together, and netmail wins; 0x00 is a
  // local area.
  write("lo/SYSMSG.DAT", LoraSysmsg({
                             {"Yelvbase", "", "Orig", "LO.YB", 0x01, 9, 300, 5, 1},
                             {"Hudson", "", "", "LO.HMB", 0x09, 9, 0, 5},
                             {"Squish", "C:\\LO\\SQ", "", "LO.SQ", 0x41},
                             {"Net", "C:\\LO\\NET2", "", "LO.NET", 0x0B, 0, 0, 0, 1},
                             {"Local", "C:\\LO\\LOC", "", "LO.LOC", 0x00},
                             {"At 203", "C:\\X", "", "X1", 0x01, 0, 0, 1},
                             {"Passed", "C:\\X", "", "X2", 0x01, 0, 0, 0, 0, 0x02},
                         }));
  load(std::string(kFlags) + "AREAFILE LORABBS " + home() + "lo");
  // The three system areas have empty flags although defaults are set, unlike the areas of
  // SYSMSG.DAT, which take the defaults for their kind. "Pvt" on LO.HMB comes from its own 0x08
  // bit, as the echo default is just "Loc".
  EXPECT_EQ(Submitted(), (Strings{
                             "NETMAIL|LoraBBS Netmail|C:/LO/NET/|fmt=10|type=1|brd=0|grp=-|2:331/1.0||",
                             "ECHO_BAD|LoraBBS Bad Echo|C:/LO/BAD/|fmt=10|type=4|brd=0|grp=-|2:331/1.0||",
                             "ECHO_PERSONAL|LoraBBS Personal Mail|C:/LO/PERS/|fmt=10|type=4|brd=0|grp=-|2:331/1.0||",
                             "LO.YB|Yelvbase||fmt=2|type=4|brd=300|grp=-|2:331/1.7|Loc|Orig",
                             "LO.HMB|Hudson||fmt=1|type=4|brd=9|grp=-|2:331/1.0|Pvt Loc|",
                             "LO.SQ|Squish|C:/LO/SQ|fmt=8|type=4|brd=0|grp=-|2:331/1.0|Loc|",
                             "LO.NET|Net|C:/LO/NET2/|fmt=10|type=1|brd=0|grp=-|2:331/1.7|Pvt Cra Loc|",
                             "LO.LOC|Local|C:/LO/LOC/|fmt=10|type=10|brd=0|grp=-|2:331/1.0|Loc Hld|",
                         }));
  EXPECT_STREQ(g_config->hudson_dir, "C:/LO/MSGBASE/");
  EXPECT_STREQ(g_config->yelvbase_dir, "C:/LO/MSGBASE/");
}

TEST_F(Readers, LoraDirectoryByWordOrVariables) {
  // The number of areas tells which directory was read: a/ gives two, b/ gives one, and none means
  // that no configuration was found. A null pointer leaves the variable unset, which differs from
  // setting it to an empty text.
  struct Case {
    const char* label;
    const char* lora;
    const char* lorabbs;
    const char* word;
    size_t areas;
  } cases[] = {
      {"LORA first", "a", "b", "", 2},
      {"LORABBS when LORA is not set", nullptr, "b", "", 1},
      {"the word over both", "a", "b", "b", 1},
      {"neither: the area directory (none there)", nullptr, nullptr, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    write("a/config.dat", LoraConfig(false));  // netmail and bad echo
    // This block has the full length of a configuration, so it is not refused as cut short, but it
    // names just the netmail directory, at offset 323. Without a bad echo path there is no such
    // area.
    Bytes b(LoraConfig(false).size());
    b.text(323, "C:\\LO\\NET", 40);
    write("b/config.dat", b.str());  // netmail only
    if (c.lora) setenv("LORA", (home() + c.lora).c_str(), 1);
    if (c.lorabbs) setenv("LORABBS", (home() + c.lorabbs).c_str(), 1);
    load("AREAFILE LORABBS " + (*c.word ? home() + c.word : std::string()));
    EXPECT_EQ(submitted_.size(), c.areas);
    // A missing configuration is not counted as an error, so the last case must end with no areas
    // and no errors.
    EXPECT_EQ(errors(), 0u);
  }
}

}  // namespace
