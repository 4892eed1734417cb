// FMAIL.CFG and FMAIL.AR of the three layouts, made by the builder: the
// system areas of the configuration, the area records, the choice of the
// layout by the version bytes and the area file's revision, groups,
// attribute codes, the directory, the revision message, a missing area
// file, and files cut short or whose header lies.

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

// The tests here build an FMAIL.CFG, mostly with an FMAIL.AR, in a temporary directory, run an
// AREAFILE FMAIL line through load() and compare what the reader put into submitted_, the output
// and the error count. Config() and Areas() give the common input and write_home() stores it. A
// test that loops over cases calls TearDown() and SetUp() at the top of each turn, so that
// submitted_ and the error count start afresh. The directory and its files survive that restart,
// so a turn must overwrite or remove what an earlier one left.
class FMail : public ForeignTest {
 protected:
  void TearDown() override {
    // The variable belongs to the process, not to the fixture, and would outlive the test that set
    // it.
    unsetenv("FMAIL");
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  // The three defaults differ so that the expected attributes tell which one an area got: Pvt for
  // netmail, Cra for echo areas, Hld for local ones.
  static constexpr const char* kFlags = "DEFAULTFLAGSNET Pvt\nDEFAULTFLAGSECHO Cra\nDEFAULTFLAGSLOCAL Hld\n";

  static FMailConfig Config(FMailLayout layout) {
    FMailConfig c;
    c.layout = layout;
    c.addresses = {{2, 5020, 1, 0}, {2, 5020, 1, 7}};
    // Entry 0 has no board and gives no area. Entry 1 joins board 5 with the second address and
    // the second description, which makes NET_AKA1 at 2:5020/1.7.
    c.netmail_boards = {0, 5};
    c.board_descs = {"", "Netmail of the point"};
    c.recovery = 3;
    c.bad = 201;  // not a board: left out
    c.dupes = 4;
    c.netmail = "C:\\FM\\NET";
    c.sent = "   ";  // blank: left out
    c.received = "C:\\FM\\RCVD";
    c.personal = "C:\\FM\\PERS";
    return c;
  }
  static std::vector<FMailArea> Areas() {
    // The inactive record 3 is in no expected list. Records 1, 2 and 5 tell the layouts apart: the
    // old one drops a path, a missing board and board 300, while the newer ones hand all three on.
    std::vector<FMailArea> a(6);
    a[0].echoid = "HUDSON.ECHO", a[0].desc = "On board 10", a[0].board = 10, a[0].origin = "Our origin";
    a[0].group_bits = 0x8, a[0].attribute_code = 1;
    a[1].echoid = "JAM.LOCAL", a[1].desc = "Local JAM", a[1].jam_path = "C:\\FM\\JAM\\LOCAL", a[1].local = true;
    a[1].address = 1, a[1].attribute_code = 3;
    a[2].echoid = "NOWHERE", a[2].desc = "Neither board nor path";
    a[3].echoid = "ASLEEP", a[3].board = 11, a[3].active = false;
    // The old layout takes the second name when the first is empty; the newer ones submit an empty
    // echo id. Code 0 clears Pvt, which changes nothing here because the echo default is only Cra.
    a[4].echoid = "", a[4].second_echoid = "SECOND.ID", a[4].board = 12, a[4].address = 40, a[4].attribute_code = 0;
    a[5].echoid = "OFF.BOARD", a[5].board = 300;
    return a;
  }
  void write_home(const FMailConfig& c, const std::vector<FMailArea>& areas, const std::string& sub = "") {
    write(sub + "FMAIL.CFG", c.cfg_bytes());
    write(sub + "FMAIL.AR", c.ar_bytes(areas));
  }
};

TEST_F(FMail, EveryLayoutGivesItsSystemAreasAndItsAreas) {
  // Order counts, since the lists are compared whole. The blank sent directory and board 201 for
  // bad mail leave no line, so six of the possible system areas remain.
  const Strings system = {
      "NETMAIL|FMail Netmail|C:/FM/NET/|fmt=10|type=1|brd=0|grp=-|2:5020/1.0|Pvt Loc|",
      "NET_RECEIVED|FMail Netmail Received|C:/FM/RCVD/|fmt=10|type=1|brd=0|grp=-|2:5020/1.0|Pvt Loc|",
      "NET_AKA1|Netmail of the point||fmt=1|type=1|brd=5|grp=-|2:5020/1.7|Pvt Loc|",
      "ECHO_RECOVERY|FMail Recovery Board||fmt=1|type=4|brd=3|grp=-|2:5020/1.0|Cra Loc|",
      "ECHO_DUPES|FMail Duplicates Board||fmt=1|type=4|brd=4|grp=-|2:5020/1.0|Cra Loc|",
      "ECHO_PERSONAL|FMail Personal Mail|C:/FM/PERS/|fmt=10|type=4|brd=0|grp=-|2:5020/1.0|Cra Loc|",
  };
  struct Case {
    const char* label;
    FMailLayout layout;
    Strings areas;
  } cases[] = {
      {"the old layout: Hudson boards 1-200 only, no groups",
       FMailLayout::old,
       {"HUDSON.ECHO|On board 10||fmt=1|type=4|brd=10|grp=-|2:5020/1.0|Pvt Cra Loc|Our origin",
        "SECOND.ID|||fmt=1|type=4|brd=12|grp=-|2:5020/1.0|Cra Loc|"}},  // address 40: entry 0
      {"layout 1.00", FMailLayout::v100, {}},
      {"layout 1.16", FMailLayout::v116, {}},
  };
  // Both newer layouts must give this same list, so it is kept once and the cases for them leave
  // their own list empty. An area without group bits shows as Z, and JAM.LOCAL, being local, takes
  // Hld instead of Cra.
  const Strings newer = {
      "HUDSON.ECHO|On board 10||fmt=1|type=4|brd=10|grp=D|2:5020/1.0|Pvt Cra Loc|Our origin",
      "JAM.LOCAL|Local JAM|C:/FM/JAM/LOCAL|fmt=4|type=10|brd=0|grp=Z|2:5020/1.7|Loc Hld R/O|",
      "NOWHERE|Neither board nor path||fmt=0|type=4|brd=0|grp=Z|2:5020/1.0|Cra Loc|",
      "|||fmt=1|type=4|brd=12|grp=Z|2:5020/1.0|Cra Loc|",
      "OFF.BOARD|||fmt=1|type=4|brd=300|grp=Z|2:5020/1.0|Cra Loc|",
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    write_home(Config(c.layout), Areas());
    // With quiet on, a missing announcement would prove nothing, so it is off just for this load.
    run_options().quiet = 0;
    const std::string shown = load(std::string(kFlags) + "AREAFILE FMAIL " + home());
    run_options().quiet = 1;
    EXPECT_EQ(errors(), 0u);
    // The reader announces none of its files.
    EXPECT_EQ(shown.find("FMAIL."), std::string::npos) << shown;
    // The system areas come from FMAIL.CFG and are submitted before the records of FMAIL.AR.
    Strings expected = system;
    const Strings& areas = c.layout == FMailLayout::old ? c.areas : newer;
    expected.insert(expected.end(), areas.begin(), areas.end());
    EXPECT_EQ(Submitted(), expected);
  }
}

// The configuration is built in the 1.16 form in every case and only its first two bytes change.
// Whether NET_AKA31 appears then depends on the layout the reader chose, not on different data.
TEST_F(FMail, TheVersionBytesAndTheAreaFileRevisionChooseTheLayout) {
  struct Case {
    const char* label;
    char first, second;
    unsigned revision;  // of FMAIL.AR; 0: no area file
    const char* netmail_aka;  // of NET_AKA31, the last entry of the 1.16 table
    bool read;
  } cases[] = {
      {"0x00 0x5D: the old layout whatever the area file says", 0x00, 0x5D, 0x0110, nullptr, true},
      {"0x00 0x5E and revision 1.00", 0x00, 0x5E, 0x0100, nullptr, true},
      {"0x00 0x5E and revision 1.0F", 0x00, 0x5E, 0x010F, nullptr, true},
      {"0x00 0x5E and revision 1.10: the 1.16 layout", 0x00, 0x5E, 0x0110, "3:3/31.0", true},
      {"0x00 0x5E and revision 1.FF", 0x00, 0x5E, 0x01FF, "3:3/31.0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    FMailConfig fm;
    fm.layout = FMailLayout::v116;
    fm.netmail = "C:\\FM\\NET";
    std::string cfg = fm.cfg_bytes();
    cfg[0] = c.first;
    cfg[1] = c.second;
    // Entry 31 of the 1.16 tables: its board at 17726, its address at
    // 17792 + 310; the older layouts have no such entry.
    cfg[17726] = 77;
    // An address takes 10 bytes, so entry 31 starts 310 bytes into the table. Zone, net and node
    // are 16-bit numbers 2 bytes apart, which gives 3:3/31.0 here.
    cfg[17792 + 310] = 3, cfg[17792 + 312] = 3, cfg[17792 + 314] = 31;
    write("FMAIL.CFG", cfg);
    FMailConfig ar = fm;
    // The area file must have the form that its revision claims: 0x010F gets the 1.00 form, 0x0110
    // the 1.16 one.
    ar.layout = c.revision < 0x0110 && c.second != 0x5D ? FMailLayout::v100 : FMailLayout::v116;
    // An old FMAIL.AR holds bare records; a newer one its header.
    write("FMAIL.AR", c.second == 0x5D ? std::string() : ar.ar_bytes({}, c.revision));
    load("AREAFILE FMAIL " + home());
    EXPECT_EQ(errors(), 0u);
    ASSERT_FALSE(submitted_.empty());
    EXPECT_STREQ(submitted_[0].echoid, "NETMAIL");
    // No recovery, duplicates or personal area is set and there are no area records, so entry 31
    // is the last thing submitted if it is read at all. It shows only Loc because no default flags
    // are given.
    const std::string last = Described(submitted_.back());
    if (c.netmail_aka) EXPECT_EQ(last, std::string("NET_AKA31|||fmt=1|type=1|brd=77|grp=-|") + c.netmail_aka + "|Loc|");
    else EXPECT_EQ(last.find("NET_AKA31"), std::string::npos);
  }
}

// This uses the 1.00 layout because the old one has no groups. The echo default is Pvt, so that a
// code which clears it can be told from one which leaves it.
TEST_F(FMail, GroupBitsAndAttributeCodes) {
  struct Case {
    uint32_t bits;
    unsigned code;
    const char* group_and_flags;
  } cases[] = {
      {0, 0xFF, "grp=Z|2:5020/1.0|Pvt Loc"},       // no bit: Z; another code changes nothing
      {0x8, 0, "grp=D|2:5020/1.0|Loc"},            // bit 3; 0 clears PVT
      {0x10 | 0x8, 2, "grp=D|2:5020/1.0|Loc"},      // the lowest bit; 2 clears PVT
      {1u << 24, 1, "grp=Y|2:5020/1.0|Pvt Loc"},    // bit 24; 1 sets PVT
      {1u << 25, 3, "grp=Z|2:5020/1.0|Pvt Loc R/O"}, // bits past 24 count for nothing; 3 keeps PVT, adds R/O
  };
  FMailConfig c = Config(FMailLayout::v100);
  // Without system areas, submitted_[i] belongs to cases[i]; a single one left over would shift
  // every comparison.
  c.netmail = c.received = c.personal = "";
  c.netmail_boards.clear();
  c.recovery = c.dupes = 0;
  std::vector<FMailArea> areas;
  for (const Case& k : cases) {
    FMailArea a;
    a.echoid = "G" + std::to_string(areas.size());
    a.jam_path = "C:\\JAM\\" + a.echoid;
    a.group_bits = k.bits;
    a.attribute_code = k.code;
    areas.push_back(a);
  }
  write_home(c, areas);
  load("DEFAULTFLAGSECHO Pvt\nAREAFILE FMAIL " + home());
  // Stops the test on a wrong count, since the loop below indexes submitted_ by case.
  ASSERT_EQ(submitted_.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const std::string d = Described(submitted_[i]);
    // Everything from the group on is compared. The added bar is the one before the origin, which
    // is empty here.
    EXPECT_EQ(d.substr(d.find("grp=")), cases[i].group_and_flags + std::string("|"));
  }
}

TEST_F(FMail, TheDirectoryFromTheWordTheVariableOrTheAreaDirectory) {
  // Each directory gets its own netmail path, so the path of the first submitted area tells which
  // FMAIL.CFG was read. In the second case /NOCHK is an option and must not be taken for the
  // directory.
  for (const char* d : {"word", "env", "areas"}) {
    FMailConfig c = Config(FMailLayout::old);
    c.netmail = std::string("C:\\") + d;
    write_home(c, {}, std::string(d) + "/");
  }
  struct Case {
    const char* label;
    std::string variable;
    std::string lines;
    const char* netmail;
  } cases[] = {
      {"the word wins over the variable", home() + "env", "AREAFILE FMAIL " + home() + "word", "C:/word/"},
      {"the variable", home() + "env", "AREAFILE FMAIL /NOCHK", "C:/env/"},
      {"the area directory", "", "AREAPATH " + home() + "areas\nAREAFILE FMAIL", "C:/areas/"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    TearDown();
    SetUp();
    // This has to follow TearDown(), which removes the variable.
    if (k.variable.empty()) unsetenv("FMAIL");
    else setenv("FMAIL", k.variable.c_str(), 1);
    load(k.lines);
    ASSERT_FALSE(submitted_.empty());
    EXPECT_STREQ(submitted_[0].path, k.netmail);
  }
}

// Only revisions 1.xx are accepted, so 0.FF and 2.00 fail on either side. For the newer version
// bytes the revision is needed to choose the layout, so without it not even the system areas are
// submitted. The old layout needs no revision and keeps its six.
TEST_F(FMail, AnUnknownRevisionOrAMissingAreaFile) {
  struct Case {
    const char* label;
    FMailLayout layout;
    bool area_file;
    unsigned revision;
    const char* shown;  // null: no message
    size_t submitted;
  } cases[] = {
      {"revision 2.00", FMailLayout::v116, true, 0x0200, "\n* Error: Unknown FMail config revision 0200h - Skipping.", 0},
      {"revision 0.FF", FMailLayout::v116, true, 0x00FF, "\n* Error: Unknown FMail config revision 00FFh - Skipping.", 0},
      {"no FMAIL.AR to tell the revision", FMailLayout::v116, false, 0,
       "\n* Error: Unknown FMail config revision 0000h - Skipping.", 0},
      {"the old layout without FMAIL.AR keeps its system areas", FMailLayout::old, false, 0, nullptr, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    const FMailConfig fm = Config(c.layout);
    write("FMAIL.CFG", fm.cfg_bytes());
    if (c.area_file) write("FMAIL.AR", fm.ar_bytes(Areas(), c.revision));
    else std::remove(dir_.file("FMAIL.AR").c_str());
    const std::string shown = load("AREAFILE FMAIL " + home());
    if (c.shown) {
      // The whole output is compared, so any further message would fail the case.
      EXPECT_EQ(shown, std::string(" ... ") + c.shown);
      EXPECT_EQ(errors(), 1u);
    } else {
      EXPECT_EQ(errors(), 0u);
    }
    EXPECT_EQ(submitted_.size(), c.submitted);
  }
}

// The cut at 18000 falls inside the address table at 17792, within entry 20. The area file is 4160
// bytes long, so dropping 10 gives the offset 4150. The whole records before that cut are not
// submitted either: the count stays at the six system areas.
TEST_F(FMail, FilesCutShortOrWhoseHeaderLies) {
  const FMailConfig fm = Config(FMailLayout::v116);
  const std::string ar = fm.ar_bytes(Areas());
  // Returns a copy of the good area file with one 16-bit header field replaced, low byte first.
  // Offset 36 holds the place of the first record and offset 48 the record size.
  auto header = [&](size_t at, unsigned v) {
    std::string s = ar;
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
    return s;
  };
  struct Case {
    const char* label;
    std::string cfg, ar;
    const char* file;
    const char* what;
    size_t submitted;  // the system areas stay when only the area file is damaged
  } cases[] = {
      {"FMAIL.CFG of one byte", std::string(1, '\x01'), ar, "FMAIL.CFG", "the configuration is cut short at offset 1", 0},
      {"FMAIL.CFG cut short", fm.cfg_bytes().substr(0, 18000), ar, "FMAIL.CFG",
       "the configuration is cut short at offset 18000", 0},
      {"the last record cut short", fm.cfg_bytes(), ar.substr(0, ar.size() - 10), "FMAIL.AR",
       "the last record is cut short at offset 4150", 6},
      {"a record size of 0", fm.cfg_bytes(), header(48, 0), "FMAIL.AR",
       "the header gives no place or size of the records at offset 0", 6},
      {"the first record beyond the file", fm.cfg_bytes(), header(36, 0xFFFF), "FMAIL.AR",
       "the header gives no place or size of the records", 6},
      {"the first record inside the header", fm.cfg_bytes(), header(36, 10), "FMAIL.AR",
       "the header gives no place or size of the records", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    write("FMAIL.CFG", c.cfg);
    write("FMAIL.AR", c.ar);
    const std::string shown = load("AREAFILE FMAIL " + home());
    // The text is searched for, not compared whole, so a case may leave out the offset at the end
    // of the message.
    EXPECT_NE(shown.find("* Error: " + dir_.file(c.file) + " is damaged: " + c.what), std::string::npos) << shown;
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(submitted_.size(), c.submitted);
  }
}

}  // namespace
