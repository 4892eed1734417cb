// Opus (sysmsg.dat and system*.dat), FidoPCB, QFront and RA-Echo
// configurations: every kind of area, the records passed over, the second
// echo id and the AKA of Opus records, FidoPCB's keyword lines and the
// directories they extend, QFront's origin numbers (also beyond the
// table), RA-Echo's record size and Hudson boards by record number, and
// files cut short.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "foreign_fixture.h"
#include "support/foreign_builder.h"
#include "support/foreign_records.h"
#include "yall/checksum.h"

namespace {

using Strings = std::vector<std::string>;
using namespace foreignfixture;

// These tests write small binary or text configurations, run load() on a setup text that names the
// reader, and compare the submitted areas and the damage messages. Files that are cut short are
// checked for the offset in the message and for what survives: sometimes nothing, sometimes the
// areas of other files. Where a test has several cases, TearDown and SetUp run between them to
// give each an empty directory and fresh settings. The flags set here differ by kind of area, so
// the expected strings show how each record was classed.
constexpr const char* kFlags = "DEFAULTFLAGSNET Pvt\nDEFAULTFLAGSECHO Loc\nDEFAULTFLAGSLOCAL Hld\n";

// Words with the checksums of FidoPCB's directory keywords, whose own
// spellings are not known.
constexpr const char* kAreaSubdir = "VCLZ";
constexpr const char* kMatrixDir = "EITT";
constexpr const char* kLostDir = "VFK";
// The test lines work only while these words have the checksums the reader looks for. If
// keyword_crc changes, the build stops here, instead of the reader passing over the lines as
// unknown keywords.
static_assert(keyword_crc("VCLZ") == 0x90E4 && keyword_crc("EITT") == 0x7F80 && keyword_crc("VFK") == 0x7C78);

class Smaller : public ForeignTest {
 protected:
  void TearDown() override {
    // A test that sets one of these variables would otherwise steer the reader in later tests of
    // the same process, so they are removed after each case.
    for (const char* v : {"OPUS", "FIDOPCB", "QFRONT", "RAECHO"}) unsetenv(v);
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  bool shows(const std::string& shown, const std::string& text) const { return shown.find(text) != std::string::npos; }
};

// ---- Opus ----------------------------------------------------------------------

TEST_F(Smaller, OpusSysmsgRecords) {
  // "third", "skip", 2 and 3 must not show in the result. They fill parts of a record of varying
  // length that the reader has to step over; a wrong step would make it misread the next record.
  OpusArea one{"OP.ONE", "", "C:\\OP\\ONE", "One", "third", "Opus origin", 0x20, {}, "skip", 2, 3};
  // The second echo id, where there is one, replaces the first, so FIRST does not appear. Flags
  // 0x21 hold both the echo bit 0x20 and the netmail bit 0x01, and netmail wins; 0x00 is local.
  OpusArea net{"FIRST", "SECOND", "C:\\OP\\NET", "Net", "", "", 0x21, {1, 2, 3, 0}, "", 0, 0};
  OpusArea local{"OP.LOCAL", "", "C:\\OP\\LOC", "", "", "", 0x00, {1, 0, 3, 0}, "", 0, 0};  // net 0: no AKA
  write("op/sysmsg.dat", OpusSysmsg({one, net, local}));
  // sysmsg.dat takes precedence: while it exists, the system files beside it are ignored, and this
  // one would otherwise add a fourth area.
  write("op/system1.dat", OpusSystemFile(0x20, "Not read", "C:\\OP\\X", "X"));
  load(std::string(kFlags) + "FIDOMSGTYPE FTS1\nAREAFILE OPUS " + home() + "op");
  EXPECT_EQ(Submitted(), (Strings{
                             "OP.ONE|One|C:/OP/ONE/|fmt=20|type=4|brd=0|grp=-|0:0/0.0|Loc|Opus origin",
                             "SECOND|Net|C:/OP/NET/|fmt=20|type=1|brd=0|grp=-|1:2/3.0|Pvt Loc|",
                             "OP.LOCAL||C:/OP/LOC/|fmt=20|type=10|brd=0|grp=-|0:0/0.0|Loc Hld|",
                         }));
}

// A record has a fixed part of 142 bytes and then its texts, here 5 bytes, so the second begins at
// 147. The first case ends 60 bytes into that record's fixed part, the second lacks just the last
// byte of its texts. Both give the same offset, and the whole first record is not submitted
// either.
TEST_F(Smaller, OpusSysmsgCutShort) {
  const std::string two = OpusSysmsg({{"A", "", "C:\\A", "A", "", "", 0x20, {}, "", 0, 0}, {"B", "", "C:\\B", "Bee", "", "", 0x20, {}, "", 0, 0}});
  struct Case {
    const char* label;
    size_t length;
    const char* message;
  } cases[] = {
      {"in the second fixed part", 142 + 5 + 60, "the last record is cut short at offset 147"},
      {"in the second record's texts", two.size() - 1, "a record's texts reach past the end at offset 147"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    write("sysmsg.dat", two.substr(0, c.length));
    const std::string shown = load("AREAFILE OPUS " + home());
    EXPECT_TRUE(shows(shown, std::string("sysmsg.dat is damaged: ") + c.message)) << shown;
    EXPECT_TRUE(submitted_.empty());
    EXPECT_EQ(errors(), 1u);
  }
}

TEST_F(Smaller, OpusSystemFilesWithoutSysmsg) {
  // Upper and lower case names are mixed on purpose: both SYSTEM1.DAT and system2.dat have to be
  // found.
  write("op/SYSTEM1.DAT", OpusSystemFile(0x01, "Netmail", "C:\\OP\\NET", "NET.ONE"));
  write("op/system2.dat", OpusSystemFile(0x20, "Echo", "C:\\OP\\ECHO", "ECHO.TWO"));
  write("op/system3.dat", OpusSystemFile(0x20, "", "C:\\OP\\NODESC", "NODESC"));  // no description: none
  write("op/system4.dat", OpusSystemFile(0x20, "No path", "", "NOPATH"));
  // Each system file stands for one area, so a short one costs that area alone and the others are
  // still submitted, unlike a cut sysmsg.dat, which yields nothing.
  write("op/system5.dat", OpusSystemFile(0x20, "Short", "C:\\OP\\S", "SHORT").substr(0, 400));
  // This file has valid content, so its absence from the result shows that the reader selects by
  // file name.
  write("op/other.dat", OpusSystemFile(0x20, "Other", "C:\\OP\\O", "OTHER"));
  setenv("OPUS", (home() + "op").c_str(), 1);
  const std::string shown = load(std::string(kFlags) + "AREAFILE OPUS");
  EXPECT_EQ(Submitted(), (Strings{
                             "NET.ONE|Netmail|C:/OP/NET/|fmt=10|type=1|brd=0|grp=-|0:0/0.0|Pvt Loc|",
                             "ECHO.TWO|Echo|C:/OP/ECHO/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                         }));
  EXPECT_TRUE(shows(shown, "system5.dat is damaged: the configuration is cut short at offset 400")) << shown;
}

// ---- FidoPCB -------------------------------------------------------------------

TEST_F(Smaller, FidoPcbKeywordLines) {
  // A subdirectory line belongs to the AREA before it and changes that area alone. FP.ONE has none
  // and gets the default MSGS; for FP.TWO the first SUB takes the place of MSGS and the second is
  // joined on without a slash, giving SUBSUB. Closing backslashes in the paths must not lead to
  // double slashes. The Tag text becomes the origin of the PCBoard areas but not of the mailer's
  // netmail folder.
  write("fp/FIDOPCB.CFG", std::string("; FidoPCB setup\n"
                                      "  Origin 1:234/5.6\n"
                                      "Tag Our PCBoard\n") +
                              kAreaSubdir + " BEFORE\n"  // before any area: nothing
                              "MAIL C:\\FP\\NET\n" +
                              kMatrixDir + " C:\\FP\\MTX\n" + kLostDir + " C:\\FP\\LST\\\n"
                              "PCBoard C:\\PCB\n"
                              "AREA 1 FP.ONE C:\\PCB\\ONE\n"
                              "AREA 2 FP.TWO C:\\PCB\\TWO\\\n" +
                              kAreaSubdir + " SUB\n" + kAreaSubdir + " SUB\n"
                              "Unknown keyword\n");
  load(std::string(kFlags) + "PCBOARDPATH /srv/pcb\nAREAFILE FIDOPCB " + home() + "fp");
  EXPECT_EQ(Submitted(),
            (Strings{
                "NETMAIL|FidoPCB Mailer Netmail|C:/FP/NET/|fmt=10|type=1|brd=0|grp=-|1:234/5.6|Pvt Loc|",
                "MATRIX|FidoPCB Matrix Board|C:/FP/MTX/MATRIX|fmt=80|type=1|brd=0|grp=-|1:234/5.6|Pvt Loc|Our PCBoard",
                "LOST|FidoPCB Lost Mail Board|C:/FP/LST/LOST|fmt=80|type=4|brd=0|grp=-|1:234/5.6|Loc|Our PCBoard",
                "FP.ONE||C:/PCB/ONE/MSGS|fmt=80|type=4|brd=0|grp=-|1:234/5.6|Loc|Our PCBoard",
                "FP.TWO||C:/PCB/TWO/SUBSUB|fmt=80|type=4|brd=0|grp=-|1:234/5.6|Loc|Our PCBoard",
            }));
  // The PCBoard directory replaces the setting.
  EXPECT_STREQ(g_config->pcboard_dir, "C:/PCB/");
}

// The netmail area is made even without a MAIL line, with an empty path, whereas the matrix and
// lost mail areas need their keywords. With no Origin line the address stays zero.
TEST_F(Smaller, FidoPcbWithoutMailStillHasItsNetmailArea) {
  write("FIDOPCB.CFG", "AREA 1 FP.ONE C:\\PCB\\ONE\n");
  setenv("FIDOPCB", dir_.path().c_str(), 1);
  load("AREAFILE FIDOPCB");
  EXPECT_EQ(Submitted(), (Strings{
                             "NETMAIL|FidoPCB Mailer Netmail||fmt=10|type=1|brd=0|grp=-|0:0/0.0|Loc|",
                             "FP.ONE||C:/PCB/ONE/MSGS|fmt=80|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                         }));
}

// ---- QFront --------------------------------------------------------------------

TEST_F(Smaller, QFrontEchosAndOrigins) {
  // The table has 35 entries, numbered from 0. Number 34 is the last that can be used and 35 is
  // one past the end; QF.FAR must still become an area, with an empty origin. QF.PASSED is left
  // out for its flag, not for its origin.
  std::vector<std::string> origins(35);
  origins[0] = "Origin zero";
  origins[34] = "Origin last";
  write("qf/qorigin.dat", QFrontOrigins(origins));
  write("qf/qechos.dat", QFrontEchos({{12, "QF.ONE", 34}, {13, "QF.TWO", 0}, {14, "QF.FAR", 35},
                                      {15, "QF.PASSED", 0, 1}}));
  load(std::string(kFlags) + "AREAFILE QFRONT " + home() + "qf");
  EXPECT_EQ(Submitted(), (Strings{
                             "QF.ONE|||fmt=80|type=4|brd=12|grp=-|0:0/0.0|Loc|Origin last",
                             "QF.TWO|||fmt=80|type=4|brd=13|grp=-|0:0/0.0|Loc|Origin zero",
                             "QF.FAR|||fmt=80|type=4|brd=14|grp=-|0:0/0.0|Loc|",
                         }));
}

TEST_F(Smaller, QFrontWithoutOriginsAndCutShort) {
  write("qechos.dat", QFrontEchos({{12, "QF.ONE", 0}}));
  load("AREAFILE QFRONT " + home());
  ASSERT_EQ(submitted_.size(), 1u);
  EXPECT_STREQ(submitted_[0].origin, "");
  // A missing origin file is normal and raises no error, in contrast to one that exists but is cut
  // short.
  EXPECT_EQ(errors(), 0u);
  TearDown();
  SetUp();
  // An origin file cut short is said, and the areas come without origins;
  // an echo file cut short adds nothing.
  write("qorigin.dat", QFrontOrigins({"Origin zero"}).substr(0, 100));
  // An echo record is 147 bytes, so 200 bytes hold one whole record and part of a second. The
  // message names 147, the start of the cut one, and QF.ONE is dropped with it.
  write("qechos.dat", QFrontEchos({{12, "QF.ONE", 0}, {13, "QF.TWO", 0}}).substr(0, 200));
  const std::string shown = load("AREAFILE QFRONT " + home());
  EXPECT_TRUE(shows(shown, "qorigin.dat is damaged: the configuration is cut short at offset 100")) << shown;
  EXPECT_TRUE(shows(shown, "qechos.dat is damaged: the last record is cut short at offset 147")) << shown;
  EXPECT_TRUE(submitted_.empty());
}

// ---- RA-Echo -------------------------------------------------------------------

TEST_F(Smaller, RaEchoRecordSizesAndBoards) {
  // The record size has to be worked out from the file length. 5200 is both 20 x 260 and 13 x 400,
  // and 260 must win; 3 x 400 = 1200 is no multiple of 260, so there 400 is used.
  struct Case {
    const char* label;
    size_t record;
    size_t count;  // records in the file
  } cases[] = {
      {"5200 bytes: 260-byte records, though 400 divides it too", 260, 20},
      {"400-byte records", 400, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    // Records past the third stay empty. In the 260-byte case there are 17 of them, and none may
    // become an area.
    std::vector<XmArea> areas(c.count);
    areas[0] = {"RA.MSG", "A folder", "C:\\RA\\MSG", "Ra origin", 0, 1, {2, 292, 1, 0}};
    // An area that is not a message folder becomes a Hudson board numbered by its place in the
    // file, counted from one. The second record is therefore board 2, and its path is dropped.
    // RA.P has the folder flag set, but its path "p" does not count as one, so it becomes board 3.
    areas[1] = {"RA.NET", "", "C:\\RA\\NET", "", 1, 0};   // no *.MSG flag: board 2
    areas[2] = {"RA.P", "", "p", "", 2, 1};               // the path "P": board 3
    write("areas.rae", XmRecords(areas, c.record));
    load(std::string(kFlags) + "AREAFILE RA-ECHO " + home());
    EXPECT_EQ(Submitted(), (Strings{
                               "RA.MSG|A folder|C:/RA/MSG/|fmt=10|type=4|brd=0|grp=-|2:292/1.0|Loc|Ra origin",
                               "RA.NET|||fmt=1|type=1|brd=2|grp=-|0:0/0.0|Pvt Loc|",
                               "RA.P|||fmt=1|type=10|brd=3|grp=-|0:0/0.0|Loc Hld|",
                           }));
  }
}

TEST_F(Smaller, RaEchoRecordsBeyondTheBoardsAndOddLengths) {
  // Record 201 without a usable path is passed over; with one it is read.
  std::vector<XmArea> areas(202);
  // Index 199 is record 200, the last that can be a Hudson board. Index 200 would be board 201 and
  // is passed over, while index 201 is a message folder and needs no board number.
  areas[199] = {"RA.200", "", "", "", 0, 0};
  areas[200] = {"RA.201", "", "", "", 0, 0};
  areas[201] = {"RA.202", "", "C:\\RA\\202", "", 0, 1};
  write("ra/areas.rae", XmRecords(areas, 260));
  setenv("RAECHO", (home() + "ra").c_str(), 1);
  load("AREAFILE RAECHO");
  Strings ids;
  for (const AreaDefinition& d : submitted_) ids.emplace_back(d.echoid);
  EXPECT_EQ(ids, (Strings{"RA.200", "RA.202"}));
  TearDown();
  SetUp();
  // One extra byte makes 261, which neither 260 nor 400 divides. The record size is then unknown,
  // so the intact first record is refused as well.
  write("areas.rae", XmRecords({{"RA.ONE", "", "C:\\RA", "", 0, 1}}, 260) + "x");
  const std::string shown = load("AREAFILE RAECHO " + home());
  EXPECT_TRUE(shows(shown, "areas.rae is damaged: a length that is no number of records at offset 261")) << shown;
  EXPECT_TRUE(submitted_.empty());
}

}  // namespace
