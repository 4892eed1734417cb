// D'Bridge, from files made by the test: DBRIDGE.PRM by line numbers, the
// four layouts of DBRIDGE.ADF chosen by an option or by the file size,
// the dbridge.aa1/aa2 pair, the records passed over, and area files that
// fit no layout or are cut short.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foreign_fixture.h"
#include "support/foreign_builder.h"

namespace {

using Strings = std::vector<std::string>;
using namespace foreignfixture;

class DBridge : public ForeignTest {
 protected:
  void TearDown() override {
    // Environment variables outlive a test; if DB stayed set, it would lead a later load to the
    // directory used here.
    unsetenv("DBRIDGE");
    unsetenv("DB");
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  // Each kind of area gets a flag of its own, so the summaries show which default was applied: Cra
  // for netmail, Hld for echo, Frq for local.
  static constexpr const char* kFlags = "DEFAULTFLAGSNET Cra\nDEFAULTFLAGSECHO Hld\nDEFAULTFLAGSLOCAL Frq\n";

  // DBRIDGE.PRM: the lines the reader takes, the others filler.
  static std::string Prm(char netmail_kind, const std::string& board20 = "   17") {
    // The index is the line number counted from 1; lines[0] is not written.
    std::vector<std::string> lines(21, "filler");
    lines[2] = std::string(1, netmail_kind) + "older";
    lines[3] = "  C:\\DB\\NETMAIL   ";
    lines[8] = "C:\\DB\\BAD  ";
    lines[11] = "C:\\DB\\HUDSON  ";
    lines[15] = "2:280/5  ";
    // The board number starts after 50 characters, and the filler in front must not be taken for
    // part of it. With netmail kind Q this gives board 17.
    lines[20] = std::string(50, '.') + board20;
    std::string out;
    for (size_t i = 1; i < lines.size(); ++i) out += lines[i] + "\r\n";
    return out;
  }
  static std::vector<DbArea> Areas() {
    // One area for each path through the reader: a folder with its fields filled, a netmail board
    // with lower-case letters, a local folder, an unused record, a base of kind J that is passed
    // over, and a Hudson area on board 0, whose fate depends on the layout.
    std::vector<DbArea> a(6);
    a[0].echoid = "MSG.ECHO", a[0].desc = "A folder echo", a[0].path = "C:\\DB\\ECHO", a[0].origin = "DB origin";
    a[0].group = 'C', a[0].priv = true, a[0].aka = {2, 280, 5, 1};
    a[1].echoid = "BOARD.NET", a[1].desc = "Netmail board", a[1].base = 'q', a[1].kind = 'n', a[1].board = 7;
    a[2].echoid = "LOCAL", a[2].path = "C:\\DB\\LOCAL", a[2].kind = 'L';
    a[3].echoid = "UNUSED", a[3].in_use = false, a[3].path = "C:\\DB\\UNUSED";
    a[4].echoid = "OTHER.BASE", a[4].base = 'J', a[4].path = "C:\\DB\\OTHER";
    a[5].echoid = "BOARD.ZERO", a[5].base = 'Q', a[5].board = 0;
    return a;
  }
  // There is no header, so the file length is the number of areas times the record size. Choosing
  // a layout by size rests on this.
  static std::string Adf(size_t record_size, const std::vector<DbArea>& areas = Areas()) {
    std::string out;
    for (const DbArea& a : areas) out += a.adf(record_size);
    return out;
  }
};

const Strings kAreas = {
    "MSG.ECHO|A folder echo|C:/DB/ECHO/|fmt=10|type=4|brd=0|grp=C|2:280/5.1|Pvt Loc Hld|DB origin",
    "BOARD.NET|Netmail board||fmt=1|type=1|brd=7|grp=-|0:0/0.0|Cra Loc|",
    "LOCAL||C:/DB/LOCAL/|fmt=10|type=10|brd=0|grp=-|0:0/0.0|Loc Frq|",
};
const std::string kBoardZero = "BOARD.ZERO|||fmt=1|type=4|brd=0|grp=-|0:0/0.0|Loc Hld|";

TEST_F(DBridge, ThePrmGivesTheNetmailAndBadMessagesAreas) {
  struct Case {
    const char* label;
    std::string prm;
    Strings expected;
  } cases[] = {
      {"a file of three lines", "Line one\r\nF\r\nC:\\DB\\NET\r\n",
       {"NETMAIL|D'Bridge Netmail|C:/DB/NET/|fmt=10|type=1|brd=0|grp=-|0:0/0.0|Cra Loc|"}},
      {"netmail in a folder", Prm('f'),
       {"NETMAIL|D'Bridge Netmail|C:/DB/NETMAIL/|fmt=10|type=1|brd=0|grp=-|0:0/0.0|Cra Loc|",
        "ECHO_BAD|D'Bridge Bad Messages|C:/DB/BAD/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc Hld|"}},
      {"netmail on the board of line 20", Prm('Q'),
       {"NETMAIL|D'Bridge Netmail||fmt=1|type=1|brd=17|grp=-|0:0/0.0|Cra Loc|",
        "ECHO_BAD|D'Bridge Bad Messages|C:/DB/BAD/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc Hld|"}},
      {"no netmail kind", Prm('X'), {"ECHO_BAD|D'Bridge Bad Messages|C:/DB/BAD/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc Hld|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    write("db/DBRIDGE.PRM", c.prm);
    // The AREAFILE line names no directory, so the reader finds the file through DB. TearDown
    // clears the variable, hence it is set again for each case.
    setenv("DB", (home() + "db").c_str(), 1);
    load(std::string(kFlags) + "AREAFILE DBRIDGE");
    EXPECT_EQ(errors(), 0u);
    EXPECT_EQ(Submitted(), c.expected);
  }
  // Line 11 of the last file fills the Hudson directory; line 15 is an
  // address of ours.
  EXPECT_STREQ(g_config->hudson_dir, "C:/DB/HUDSON/");
  ASSERT_EQ(g_config->aka_list.count, 1);
  EXPECT_EQ(g_config->aka_list[0].address.compare(ftn_node_address(2, 280, 5, 0)), 0);
}

TEST_F(DBridge, TheAreaFileLayoutByOptionOrBySize) {
  // Without an option the length must divide evenly by a record size. Six records of 1779 bytes
  // make 10674, which neither 601 nor 606 divides. 606 records of 601 bytes make 364206, which
  // both divide, and the expected areas come out only if 601 is preferred.
  struct Case {
    const char* label;
    std::string option;
    size_t written;  // record size the file is made with
    size_t records;  // records in the file (the areas, then empty ones)
  } cases[] = {
      {"-2011: 1779-byte records, board 0 passed over", "-2011", 1779, 6},
      {"-1047A27: 601-byte records", "-1047a27", 601, 6},
      {"-1047A22: 606-byte records", "-1047A22", 606, 6},
      {"-1046: 587-byte records", "/x -1046", 587, 6},
      {"3 x 606 bytes without an option", "", 606, 6},
      {"601 x 606 bytes is read with 601-byte records", "", 601, 606},
      {"1779-byte records by their size", "", 1779, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    std::vector<DbArea> areas = Areas();
    areas.resize(c.records);
    // The padding records are marked unused so that they change the file's length but submit
    // nothing.
    for (size_t i = 6; i < areas.size(); ++i) areas[i].in_use = false;
    write("DBRIDGE.ADF", Adf(c.written, areas));
    load(std::string(kFlags) + "AREAFILE D'Bridge " + home() + " " + c.option);
    EXPECT_EQ(errors(), 0u);
    // The layouts other than 1779 bytes keep a Hudson area on board 0.
    Strings expected = kAreas;
    if (c.written != 1779) expected.push_back(kBoardZero);
    EXPECT_EQ(Submitted(), expected);
  }
}

TEST_F(DBridge, ThePairOfAreaFiles) {
  std::string aa1, aa2;
  // Record n of one file belongs with record n of the other, so both are built in the same pass.
  // Their names are then written in different letter case, and both must be found.
  for (const DbArea& a : Areas()) aa1 += a.aa1(), aa2 += a.aa2();
  write("dbridge.aa1", aa1);
  write("DBRIDGE.AA2", aa2);
  load(std::string(kFlags) + "AREAFILE DBRIDGE " + home());
  Strings expected = kAreas;
  expected.push_back(kBoardZero);
  EXPECT_EQ(Submitted(), expected);
  EXPECT_EQ(errors(), 0u);

  // DBRIDGE.ADF is read in place of the pair when both are there.
  TearDown();
  SetUp();
  write("DBRIDGE.ADF", Adf(1779, {Areas()[0]}));
  load("AREAFILE DBRIDGE " + home());
  // The pair is still in the directory and would have submitted four areas; a single one shows
  // that DBRIDGE.ADF was read.
  EXPECT_EQ(submitted_.size(), 1u);
}

TEST_F(DBridge, AreaFilesThatFitNoLayoutOrAreCutShort) {
  std::string aa1, aa2;
  for (const DbArea& a : Areas()) aa1 += a.aa1(), aa2 += a.aa2();
  // The offsets point at the first record that is not whole. Six 587-byte records end at 3522,
  // where xyz begins, and six of dbridge.aa1 end at 450. The 1000 bytes of dbridge.aa2 hold one
  // whole 512-byte record, so the second is missing at 512.
  struct Case {
    const char* label;
    std::string adf, aa1, aa2, option;
    const char* shown;  // null: nothing said
  } cases[] = {
      {"a size that fits no layout", std::string(1000, '\0'), "", "", "", nullptr},
      {"the option's layout with a record cut short", Adf(587) + "xyz", "", "", "-1046",
       "DBRIDGE.ADF is damaged: the last record is cut short at offset 3522"},
      {"dbridge.aa1 cut short", "", aa1 + "x", aa2, "", "dbridge.aa1 is damaged: the last record is cut short at offset 450"},
      {"dbridge.aa2 with fewer records", "", aa1, aa2.substr(0, 1000), "",
       "dbridge.aa2 is damaged: it holds fewer records than dbridge.aa1 at offset 512"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    // Files of the case before survive TearDown, and a leftover DBRIDGE.ADF would be read in place
    // of the pair.
    for (const char* f : {"DBRIDGE.ADF", "dbridge.aa1", "dbridge.aa2"}) std::remove(dir_.file(f).c_str());
    if (!c.adf.empty()) write("DBRIDGE.ADF", c.adf);
    if (!c.aa1.empty()) write("dbridge.aa1", c.aa1), write("dbridge.aa2", c.aa2);
    const std::string shown = load("AREAFILE DBRIDGE " + home() + " " + c.option);
    if (c.shown) EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    else EXPECT_EQ(shown, " ... ");
    EXPECT_EQ(errors(), c.shown ? 1u : 0u);
    // Damage at the end discards the whole file: the complete records in front of it are not
    // submitted either.
    EXPECT_TRUE(submitted_.empty());
  }
}

}  // namespace
