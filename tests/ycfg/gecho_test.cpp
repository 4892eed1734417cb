// setup.ge and areafile.ge made field by field, for the versions whose
// layouts differ (1.00, 1.02, 1.10, 1.20): the system areas with their
// boards and paths, users and addresses, every base of area record and
// those passed over, groups, addresses and origins, the *.MSG style and
// its warning, the JAM directory, the revision message and damaged files.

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

// In the expected lines Pvt marks netmail and Hld a local area. Loc appears on each line of the
// 1.20 test, so an echo area is known by having neither of the others.
constexpr const char* kFlags = "DEFAULTFLAGSNET Pvt\nDEFAULTFLAGSECHO Loc\nDEFAULTFLAGSLOCAL Hld\n";

// Tests build a GEchoSetup, change the fields they are about, write it as setup.ge with an
// areafile.ge beside it, and load a configuration that names the directory by a word or through
// GE. The results are read from submitted_, the areas as the reader handed them over. Loops call
// TearDown() and SetUp() for a clean configuration, while the files already written stay.
class GEcho : public ForeignTest {
 protected:
  void TearDown() override {
    unsetenv("GE");
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  bool shows(const std::string& shown, const std::string& text) const { return shown.find(text) != std::string::npos; }

  // The minor version is a plain number, so 1.02 is Setup(1, 2) and 1.20 is Setup(1, 20). The
  // netmail, bad, received and sent paths alone give four system areas in 1.20. The third address
  // has net 0 on purpose, and users 1 and 2 have no name.
  static GEchoSetup Setup(unsigned major, unsigned minor) {
    GEchoSetup s;
    s.major = major, s.minor = minor;
    s.netmail = "C:\\GE\\NET";
    s.bad = "C:\\GE\\BAD";
    s.received = "C:\\GE\\RCV";
    s.sent = "C:\\GE\\SENT";
    s.users = {"Sysop Zero", "", "", "User Three"};
    s.addresses = {{2, 2, 1, 0}, {2, 2, 1, 1}, {2, 0, 3, 0}};
    s.origins = {"", "Origin one", "Origin two"};
    return s;
  }
  // Returns the ids as submitted, in order, before the area list has done anything with them.
  std::vector<std::string> EchoIds() const {
    std::vector<std::string> out;
    for (const AreaDefinition& d : submitted_) out.emplace_back(d.echoid);
    return out;
  }
};

TEST_F(GEcho, Version120SystemAreasAndRecords) {
  GEchoSetup s = Setup(1, 20);
  s.bad_board = 300;        // no board: the path
  s.dupe_board = 7;         // no duplicates area from 1.20 on
  s.recovered_board = 5;
  // C:\GE\SENT is set as well, but a valid board wins over the path: NET_SENT comes out as Hudson
  // with board 150 and no path. The received netmail has no board and so uses its path.
  s.sent_board = 150;
  // The index is the user's number. It gives the id ECHO_PM3, and the user table gives the name in
  // the description.
  s.pm_boards[3] = 60;
  s.user_boards[0] = 61;
  s.aka_boards[1] = 44;
  s.aka_boards[2] = 45;     // address 2 has net 0: no area
  s.personal = "C:\\GE\\PERS";
  write("ge/setup.ge", s.bytes());
  // The numbers are base, board, type, group, address and origin, then flags. GE.HMB with 1, 9, 2,
  // 4 is a local area on Hudson board 9 in group #5, since 1.20 counts groups from 0. GE.MSG uses
  // address 2, whose net is 0, and gets no address at all. The last five records are dropped, for
  // board 300, a blank path, base 7 and the flags 0x10 and 0x04.
  write("ge/areafile.ge", GEchoAreaFile({
                              {"GE.JAM", "Jam", "C:\\GE\\JAM\\ECHO", "Own", 3, 0, 0, 0, 1, 0},
                              {"GE.HMB", "", "", "", 1, 9, 2, 4},
                              {"GE.MSG", "", "C:\\GE\\MSG", "", 2, 0, 1, 0, 2, 2},
                              {"GE.PCB", "", "C:\\PCB\\MSGS", "", 4, 0},
                              {"GE.WC", "", "C:\\WC", "", 6, 12},
                              {"HMB.300", "", "", "", 1, 300},
                              {"SQ.BLANK", "", " ", "", 5},
                              {"BASE7", "", "C:\\X", "", 7, 5},
                              {"FLAG10", "", "C:\\X", "", 3, 0, 0, 0, 0, 0, 0x10},
                              {"FLAG04", "", "C:\\X", "", 3, 0, 0, 0, 0, 0, 0x04},
                          }));
  load(std::string(kFlags) + "AREAFILE GEcho " + home() + "ge");
  EXPECT_EQ(Submitted(), (Strings{
                             "NETMAIL|GEcho Netmail|C:/GE/NET/|fmt=10|type=1|brd=0|grp=-|2:2/1.0|Pvt Loc|",
                             "ECHO_BAD|GEcho Bad Msgs|C:/GE/BAD/|fmt=10|type=4|brd=0|grp=-|2:2/1.0|Loc|",
                             "ECHO_RECOVERED|GEcho Recovered Msgs (HMB)||fmt=1|type=4|brd=5|grp=-|2:2/1.0|Loc|",
                             "NET_RECEIVED|GEcho Received Netmail|C:/GE/RCV/|fmt=10|type=1|brd=0|grp=-|2:2/1.0|Pvt Loc|",
                             "NET_SENT|GEcho Sent Netmail (HMB)||fmt=1|type=1|brd=150|grp=-|2:2/1.0|Pvt Loc|",
                             "ECHO_PM3|GEcho PM for User Three||fmt=1|type=4|brd=60|grp=-|2:2/1.0|Loc|",
                             "ECHO_PERSONAL|GEcho Personal Mail|C:/GE/PERS/|fmt=10|type=4|brd=0|grp=-|2:2/1.0|Loc|",
                             "NET_USER0|GEcho Netmail for Sysop Zero||fmt=1|type=1|brd=61|grp=-|2:2/1.0|Pvt Loc|",
                             "NET_AKA1|GEcho Netmail, 2:2/1.1||fmt=1|type=1|brd=44|grp=-|2:2/1.1|Pvt Loc|",
                             "GE.JAM|Jam|C:/GE/JAM/ECHO|fmt=4|type=4|brd=0|grp=#1|2:2/1.1|Loc|Own",
                             "GE.HMB|||fmt=1|type=10|brd=9|grp=#5|2:2/1.0|Loc Hld|",
                             "GE.MSG||C:/GE/MSG/|fmt=10|type=1|brd=0|grp=#1|0:0/0.0|Pvt Loc|Origin two",
                             "GE.PCB||C:/PCB/MSGS|fmt=80|type=4|brd=0|grp=#1|2:2/1.0|Loc|",
                             "GE.WC||C:/WC|fmt=100|type=4|brd=12|grp=#1|2:2/1.0|Loc|",
                         }));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(GEcho, OlderVersionsReadTheirOwnFields) {
  // NET_AKA1 is in the lists below 1.10 and absent at 1.10, which shows which address boards were
  // read. OLD.HMB and OLD.MSG, both of base 0, count in 1.00 alone. The group 'C' stays as it is
  // in these three versions, without the shift of 1.20.
  struct Case {
    const char* label;
    unsigned major, minor;
    Strings echoids;
    unsigned received_format, group;
  } cases[] = {
      // Below 1.10 the bytes: a received-netmail board of 201 falls back to
      // the path, the duplicates area exists, groups are the byte as it is,
      // and a record of an unlisted base is still read by its board or flag.
      {"1.00", 1, 0, {"NETMAIL", "ECHO_BAD", "ECHO_DUPES", "NET_RECEIVED", "NET_AKA1", "OLD.HMB", "OLD.MSG", "A.JAM"},
       0x10, 'C'},
      {"1.02", 1, 2, {"NETMAIL", "ECHO_BAD", "ECHO_DUPES", "NET_RECEIVED", "NET_AKA1", "A.JAM"}, 0x10, 'C'},
      // From 1.10 the 16-bit fields, which hold nothing here but the
      // received board of 201 (also no Hudson area); the bad-messages area
      // comes from its path, and the address table is the wide one.
      {"1.10", 1, 10, {"NETMAIL", "ECHO_BAD", "ECHO_DUPES", "NET_RECEIVED", "A.JAM"}, 0x10, 'C'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    GEchoSetup s = Setup(c.major, c.minor);
    // With no path, ECHO_BAD can come from nothing but board 3 in the older versions. At 1.10 the
    // path is put back and the board cleared, so the same area has to come from the path.
    s.bad = "";
    if (c.minor >= 10) {
      s.addresses = {{2, 2, 1, 0}};
      s.bad = "C:\\GE\\BAD";
      s.bad_board = 0;
    } else {
      s.bad_board = 3;
      s.aka_boards[1] = 4;
    }
    s.dupe_board = 6;
    // 201 is one above the highest Hudson board, so NET_RECEIVED must take the path and the *.MSG
    // format in each version.
    s.received_board = 201;
    s.received = "C:\\GE\\RCV";
    s.sent = "";
    std::string bytes = s.bytes();
    if (c.minor >= 10) {
      // The narrow fields of older versions are not read from 1.10 on.
      bytes[10] = 3;
      // A board for address 1 in the place where older versions keep it. If 1.10 read it, NET_AKA1
      // would appear in the list, just as the 3 at offset 10 would show as the board of ECHO_BAD.
      bytes[4117 + 1] = 4;
    }
    write("setup.ge", bytes);
    // OLD.HMB is recognised by its board 8 and OLD.MSG by the 0x04 in its last field, because
    // their base of 0 says nothing.
    write("areafile.ge", GEchoAreaFile({{"OLD.HMB", "", "", "", 0, 8},
                                        {"OLD.MSG", "", "C:\\OLD", "", 0, 0, 0, 0, 0, 0, 0, 0x04},
                                        {"A.JAM", "", "C:\\A", "", 3, 0, 0, 'C'}}));
    load("FIDOMSGTYPE OPUS\nAREAFILE GEcho " + home());
    EXPECT_EQ(EchoIds(), c.echoids);
    for (const AreaDefinition& d : submitted_) {
      const std::string id = d.echoid;
      if (id == "NET_RECEIVED") {
        EXPECT_EQ(d.format, c.received_format);
      } else if (id == "A.JAM") {
        EXPECT_EQ(d.group, c.group);
      } else if (id == "ECHO_BAD") {
        EXPECT_EQ(d.board, c.minor < 10 ? 3u : 0u);
      }
    }
  }
}

TEST_F(GEcho, TheStyleOfMsgAreasAndItsWarning) {
  // From 1.02 on the setup's bit decides: set gives Opus (0x10) and clear gives FTS-1 (0x20),
  // whatever FIDOMSGTYPE says. The warning comes only when the bit is clear and the default is
  // OPUS, so an FTS1 default silences it. Before 1.02 the bit is ignored.
  struct Case {
    unsigned minor;
    bool opus_bit;
    const char* default_style;
    uint32_t format;
    bool warned;
  } cases[] = {
      {2, false, "OPUS", 0x20, true},
      {2, false, "FTS1", 0x20, false},
      {2, true, "FTS1", 0x10, false},
      {0, false, "OPUS", 0x10, false},  // before 1.02: the default
      {0, true, "FTS1", 0x20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minor) + " " + c.default_style + (c.opus_bit ? " opus bit" : ""));
    TearDown();
    SetUp();
    GEchoSetup s = Setup(1, c.minor);
    s.opus = c.opus_bit;
    write("setup.ge", s.bytes());
    write("areafile.ge", GEchoAreaFile({{"A.MSG", "", "C:\\A", "", 2}}));
    const std::string shown = load(std::string("FIDOMSGTYPE ") + c.default_style + "\nAREAFILE GEcho " + home());
    ASSERT_FALSE(submitted_.empty());
    // The first area is the netmail area of setup.ge and the last is the record from areafile.ge,
    // so both sources are checked for the same style.
    EXPECT_EQ(submitted_[0].format, c.format);
    EXPECT_EQ(submitted_.back().format, c.format);
    const std::string warning =
        "\n* Warning - FTS-1 format is used for *.MSG. For better compatibility set this"
        "\n* in GSETUP: Miscellanous->GEcho Options->MSG compatibilty = Opus (not Fido)."
        "\n* To disable this warning, set FIDOMSGTYPE FTS1 in your Yelvar setup.";
    // Compares presence with expectation, so a warning shown where none belongs fails too.
    EXPECT_EQ(shows(shown, warning), c.warned) << shown;
    EXPECT_EQ(errors(), 0u);
  }
}

TEST_F(GEcho, TheJamDirectoryReplacesTheSettingAndTheVariableIsCut) {
  GEchoSetup s = Setup(1, 20);
  s.jam = "C:\\GE\\JAMBASE";
  s.hudson = "C:\\GE\\HMB";
  write("ge/setup.ge", s.bytes());
  // The value goes on after the directory with options, which must be cut off for setup.ge to be
  // found.
  setenv("GE", (home() + "ge -options of GEcho").c_str(), 1);
  load("JAMPATH /srv/jam\nHUDSONPATH /srv/hmb\nAREAFILE GEcho");
  EXPECT_FALSE(submitted_.empty());
  // The two settings are treated in opposite ways: the JAM directory of setup.ge overrides
  // JAMPATH, while its Hudson directory gives way to HUDSONPATH.
  EXPECT_STREQ(g_config->jam_dir, "C:/GE/JAMBASE/");
  EXPECT_STREQ(g_config->hudson_dir, "/srv/hmb/");
}

TEST_F(GEcho, RevisionsAndDamagedFiles) {
  // In the last case the second record starts at 267, and a file of 300 bytes holds only 33 of it.
  // The offset is the start of the incomplete record, whereas for setup.ge it is the length of the
  // data.
  struct Case {
    const char* label;
    std::string setup, areafile;
    const char* message;
    // Four are the system areas of setup.ge, which survive a damaged areafile.ge. Record A of the
    // last case is whole, yet it is not submitted, so a cut file adds nothing.
    size_t areas;
  } cases[] = {
      {"revision 3", [] { GEchoSetup s = Setup(1, 20); s.revision = 3; return s.bytes(); }(), "",
       "\n* Error: GEcho system file revision level 3 is not supported - Skipping.", 0},
      {"setup.ge cut short", Setup(1, 20).bytes().substr(0, 4000), "",
       "setup.ge is damaged: the configuration is cut short at offset 4000", 0},
      {"records of size 0", Setup(1, 20).bytes(), GEchoAreaFile({{"A", "", "C:\\A", ""}}, 0),
       "areafile.ge is damaged: the header gives no place or size of the records at offset 0", 4},
      {"a first record beyond the end", Setup(1, 20).bytes(), GEchoAreaFile({}, 243, 0, 6).replace(0, 2, "\xFF\x7F"),
       "areafile.ge is damaged: the header gives no place or size of the records at offset 0", 4},
      {"the last record cut", Setup(1, 20).bytes(), GEchoAreaFile({{"A", "", "C:\\A", ""}, {"B", "", "C:\\B", ""}}).substr(0, 300),
       "areafile.ge is damaged: the last record is cut short at offset 267", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    write("setup.ge", c.setup);
    // Nothing removes the file between cases. The cases without one stand first in the table;
    // placed later, they would find the file of the case before.
    if (!c.areafile.empty()) write("areafile.ge", c.areafile);
    const std::string shown = load("AREAFILE GEcho " + home());
    EXPECT_TRUE(shows(shown, c.message)) << shown;
    EXPECT_EQ(submitted_.size(), c.areas);
    EXPECT_EQ(errors(), 1u);
  }
}

}  // namespace
