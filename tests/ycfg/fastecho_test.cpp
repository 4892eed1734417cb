// fastecho.cfg of the three system file revisions, made by the builder:
// the netmail area and every kind and base of area record, the records
// passed over, the address and origin tables from the header and from the
// extension blocks, the Hudson directory, the directory from the word, the
// variable or the area directory, the revision message, and files cut
// short or whose counts and sizes lie.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foreign_fixture.h"
#include "support/foreign_builder.h"

namespace {

using Strings = std::vector<std::string>;
using namespace foreignfixture;

class FastEcho : public ForeignTest {
 protected:
  // The variable is one of the places the reader takes its directory from, so a value left behind
  // would steer the next test.
  void TearDown() override {
    unsetenv("FASTECHO");
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  // The default flags told apart, so that each area shows which set it took.
  static constexpr const char* kFlags = "DEFAULTFLAGSNET Pvt Cra\nDEFAULTFLAGSECHO Loc\nDEFAULTFLAGSLOCAL Hld\n";

  static FastEchoConfig Config(unsigned revision) {
    FastEchoConfig c;
    c.revision = revision;
    c.netmail = "C:\\FE\\NETMAIL";
    c.addresses = {{2, 5020, 1, 0}, {2, 5020, 1, 1}, {2, 5020, 1, 2}};
    c.origins = {"Origin zero", "Origin one", "", "", "", "Origin five"};
    // With two nodes counted, the reader has to pass their records before it reaches the areas at
    // the end of the file.
    c.nodes = 2;
    // The first five areas are handed on, the last three are not: kind 5, base 6 and board 0x8000
    // each rule a record out. Kinds 0, 3 and 4 come out as type 4, kind 1 as type 1 and kind 2 as
    // type 10. Addresses, origins and groups count from 0, so JAM.ECHO's 2, 5 and 1 are
    // 2:5020/1.2, "Origin five" and group B.
    c.areas = {
        {"JAM.ECHO", "C:\\FE\\JAM\\ECHO", "A JAM echo", 0, 3, 0, 2, 5, 1},
        {"MSG.NET", "C:\\FE\\NET", "Netmail folder", 1, 1, 0, 1, 1, 0},
        {"SQ.LOCAL", "C:\\FE\\SQ\\LOCAL", "Local Squish", 2, 2, 0, 0, 0, 2},
        {"HUDSON.ECHO", "", "On a board", 3, 0, 12, 0, 0, 0},
        {"ALSO.ECHO", "C:\\FE\\ALSO", "", 4, 3, 0, 12, 0, 0},  // address 12 lies beyond the table
        {"BAD.KIND", "C:\\FE\\BAD", "", 5, 3, 0, 0, 0, 0},
        {"BAD.BASE", "C:\\FE\\BAD2", "", 0, 6, 0, 0, 0, 0},
        {"NO.BOARD", "C:\\FE\\NOBOARD", "", 0, 3, 0x8000, 0, 0, 0},
    };
    return c;
  }
};

TEST_F(FastEcho, EveryRevisionGivesItsAreas) {
  // Revisions 4 and 5 lay out the group and origin in one byte (origin 5,
  // group 1 = "B"), revision 6 gives the group byte (1 = "B") and an origin
  // number that must be below the origin count.
  for (unsigned revision : {4u, 5u, 6u}) {
    SCOPED_TRACE(revision);
    TearDown();
    SetUp();
    write("fe/fastecho.cfg", Config(revision).bytes());
    load(std::string(kFlags) + "AREAFILE FASTECHO " + home() + "fe");
    EXPECT_EQ(errors(), 0u);
    const std::string o5 = "Origin five";
    // Address 12 of ALSO.ECHO has no entry and falls back to the first address, 2:5020/1.0, not to
    // zero. HUDSON.ECHO has no path and is told by its board, 12.
    EXPECT_EQ(Submitted(), (Strings{
                               "NETMAIL|FastEcho Netmail|C:/FE/NETMAIL/|fmt=10|type=1|brd=0|grp=-|2:5020/1.0|Pvt Cra Loc|",
                               "JAM.ECHO|A JAM echo|C:/FE/JAM/ECHO|fmt=4|type=4|brd=0|grp=B|2:5020/1.2|Loc|" + o5,
                               "MSG.NET|Netmail folder|C:/FE/NET/|fmt=10|type=1|brd=0|grp=A|2:5020/1.1|Pvt Cra Loc|Origin one",
                               "SQ.LOCAL|Local Squish|C:/FE/SQ/LOCAL|fmt=8|type=10|brd=0|grp=C|2:5020/1.0|Loc Hld|Origin zero",
                               "HUDSON.ECHO|On a board||fmt=1|type=4|brd=12|grp=A|2:5020/1.0|Loc|Origin zero",
                               "ALSO.ECHO||C:/FE/ALSO|fmt=4|type=4|brd=0|grp=A|2:5020/1.0|Loc|Origin zero",
                           }));
  }
}

TEST_F(FastEcho, TheGroupByteOfRevision6) {
  FastEchoConfig c = Config(6);
  c.areas.clear();
  for (unsigned group : {0u, 3u, 25u, 26u, 30u, 191u, 255u})
    c.areas.push_back({"G" + std::to_string(group), "C:\\FE\\G" + std::to_string(group), "", 0, 3, 0, 0, 0, group});
  write("fastecho.cfg", c.bytes());
  load("AREAFILE FASTECHO " + home());
  Strings groups;
  // Entry 0 is the netmail area, so both loops begin at 1. Twelve characters are enough to tell
  // the ids apart, which is why the longer paths below look cut off.
  for (size_t i = 1; i < submitted_.size(); ++i) groups.push_back(Described(submitted_[i]).substr(0, 12));
  // 'A' + d while that is a letter; beyond "Z" the numbered groups from 1;
  // a sum that wraps to 0 is no group at all (and one that wraps further,
  // a character below the letters).
  EXPECT_EQ(groups, (Strings{"G0||C:/FE/G0", "G3||C:/FE/G3", "G25||C:/FE/G", "G26||C:/FE/G", "G30||C:/FE/G",
                             "G191||C:/FE/", "G255||C:/FE/"}));
  // The sums are taken in one byte: 65 + 25 is 90, the letter Z, and 26 is the first beyond it,
  // giving 0x8001. 65 + 191 is 256, which leaves 0, and 65 + 255 is 320, which leaves 64, the
  // character @.
  std::vector<uint32_t> values;
  for (size_t i = 1; i < submitted_.size(); ++i) values.push_back(submitted_[i].group);
  EXPECT_EQ(values, (std::vector<uint32_t>{'A', 'D', 'Z', 0x8001, 0x8005, 0, '@'}));
}

TEST_F(FastEcho, AddressesFromTheHeaderAndFromTheBlock) {
  // The netmail area uses the first address, so its text shows which table was read. Revision 6
  // takes its addresses from the block alone, hence the zero address when there is none.
  struct Case {
    const char* label;
    unsigned revision;
    bool block;
    const char* netmail_aka;
  } cases[] = {
      {"revision 4 without a block: the header's entries", 4, false, "2:5020/1.0"},
      {"revision 5 with a block: the block's entries win", 5, true, "9:9/9.0"},
      {"revision 6 without a block: zero", 6, false, "0:0/0.0"},
      {"revision 6 with a block", 6, true, "9:9/9.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    FastEchoConfig fe = Config(c.revision);
    fe.areas.clear();
    fe.block_addresses = c.block;
    std::string bytes = fe.bytes();
    if (c.block) {
      // The block's first entry differs from the header's.
      FastEchoConfig other = fe;
      other.addresses[0] = {9, 9, 9, 0};
      bytes = other.bytes();
      // Puts 2:5020/1.0 back into the header's first entry, so that only the block holds 9:9/9.0.
      // The bytes are four 16-bit numbers, low byte first: 2, 0x139C = 5020, 1 and 0. The length 8
      // is given because the text contains zero bytes and would otherwise end at the first.
      if (c.revision != 6) bytes.replace(2134, 8, std::string("\x02\x00\x9C\x13\x01\x00\x00\x00", 8));
    }
    write("fastecho.cfg", bytes);
    load("AREAFILE FASTECHO " + home());
    ASSERT_EQ(submitted_.size(), 1u);
    EXPECT_NE(Described(submitted_[0]).find("|" + std::string(c.netmail_aka) + "|"), std::string::npos)
        << Described(submitted_[0]);
  }
}

TEST_F(FastEcho, OtherBlocksAreSkippedAndOriginsBeyondTheCountAreNone) {
  FastEchoConfig c = Config(6);
  // Two kinds of block that the reader has no use for, one of them without content. It must step
  // over both by their lengths to find the areas behind them.
  c.other_blocks = {{3, std::string(100, 'x')}, {9, ""}};
  c.origins = {"First", "Second"};
  // Two origins have the numbers 0 and 1. Index 1 is the last good one; 2 equals the count and
  // gives an empty origin, while the area itself stays.
  c.areas = {{"O1.ECHO", "C:\\FE\\O1", "", 0, 3, 0, 0, 1, 0}, {"O2.ECHO", "C:\\FE\\O2", "", 0, 3, 0, 0, 2, 0}};
  write("fastecho.cfg", c.bytes());
  load("AREAFILE FASTECHO " + home());
  ASSERT_EQ(submitted_.size(), 3u);
  EXPECT_STREQ(submitted_[1].origin, "Second");
  EXPECT_STREQ(submitted_[2].origin, "");
}

TEST_F(FastEcho, TheHudsonDirectoryFillsAnEmptySetting) {
  platform::set_drive_map("C=" + dir_.path());
  FastEchoConfig c = Config(5);
  c.hudson = "C:\\FE\\HUDSON";
  write("fastecho.cfg", c.bytes());
  load("AREAFILE FASTECHO " + home());
  // The drive letter stays in the setting although C is mapped above; only the slashes are turned
  // and one is added at the end.
  EXPECT_STREQ(g_config->hudson_dir, "C:/FE/HUDSON/");

  TearDown();
  SetUp();
  write("fastecho.cfg", c.bytes());
  load("HUDSONPATH /srv/mine\nAREAFILE FASTECHO " + home());
  EXPECT_STREQ(g_config->hudson_dir, "/srv/mine/");
}

TEST_F(FastEcho, TheDirectoryFromTheWordTheVariableOrTheAreaDirectory) {
  platform::set_drive_map("D=" + dir_.path());
  FastEchoConfig c = Config(6);
  c.areas.resize(1);
  // The three files differ only in the netmail directory, which repeats the name of the place they
  // lie in, so the path of the first area tells which was read.
  for (const char* d : {"word", "env", "areas"}) {
    c.netmail = std::string("C:\\") + d;
    write(std::string(d) + "/fastecho.cfg", c.bytes());
  }
  // The variable says ENV while the directory is env, so it has to be found in spite of the letter
  // case. In the last row -x is not taken for a directory, and with the variable unset AREAPATH
  // decides.
  struct Case {
    const char* label;
    std::string variable;
    std::string lines;
    const char* netmail;
  } cases[] = {
      {"the word wins over the variable", "D:\\ENV", "AREAFILE FASTECHO " + home() + "word", "C:/word/"},
      {"the variable, a DOS path through the drive table", "D:\\ENV", "AREAFILE FASTECHO", "C:/env/"},
      {"the area directory", "", "AREAPATH " + home() + "areas\nAREAFILE FASTECHO -x", "C:/areas/"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    TearDown();
    SetUp();
    platform::set_drive_map("D=" + dir_.path());
    if (k.variable.empty()) unsetenv("FASTECHO");
    else setenv("FASTECHO", k.variable.c_str(), 1);
    load(k.lines);
    ASSERT_FALSE(submitted_.empty());
    EXPECT_STREQ(submitted_[0].path, k.netmail);
  }
  // The second key of the reader, whose word is known only by its checksum.
  submitted_.clear();
  // Set again because the last case removed it; that case's drive map is still in force. The empty
  // word names no directory, so the variable decides.
  setenv("FASTECHO", "D:\\ENV", 1);
  char none[1] = "";
  EXPECT_TRUE(DispatchAreaFile(area_file_reader(), 0x8007, none));
  ASSERT_FALSE(submitted_.empty());
  EXPECT_STREQ(submitted_[0].path, "C:/env/");
}

TEST_F(FastEcho, AnotherRevisionIsToldAndAddsNothing) {
  FastEchoConfig c = Config(6);
  std::string bytes = c.bytes();
  // Changes only the low byte of the revision at the start. The rest remains a good file of
  // revision 6, so the refusal rests on this number alone.
  bytes[0] = 7;
  write("fastecho.cfg", bytes);
  const std::string shown = load("AREAFILE FASTECHO " + home());
  EXPECT_NE(shown.find("* Error: FastEcho system file revision level 7 is not supported - skipping.\n"),
            std::string::npos) << shown;
  EXPECT_EQ(errors(), 1u);
  EXPECT_TRUE(submitted_.empty());
}

TEST_F(FastEcho, FilesCutShortOrLyingAddNothing) {
  const std::string good = Config(6).bytes();
  // Patches a copy, low byte first, so each case differs from the good file in one number.
  auto with_u16 = [&](size_t at, unsigned v) {
    std::string s = good;
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
    return s;
  };
  auto with_u32 = [&](size_t at, uint32_t v) {
    std::string s = with_u16(at, v & 0xFFFF);
    s[at + 2] = static_cast<char>((v >> 16) & 0xFF);
    s[at + 3] = static_cast<char>(v >> 24);
    return s;
  };
  // Offsets 6 and 8 hold the node and area counts, 4640 the size of the blocks together, and 4644
  // is the first block, whose length follows two bytes later. Added to 4644 in 32 bits, 0xFFFFFFF0
  // would wrap to 4628, a place inside the file, so the bounds check must not rely on such a sum.
  // A size of 3 is less than the six bytes of a block header.
  struct Case {
    const char* label;
    std::string bytes;
    const char* what;
  } cases[] = {
      {"an empty file", "", "the header is cut short at offset 0"},
      {"one byte", std::string(1, '\x06'), "the header is cut short at offset 1"},
      {"the header cut short", good.substr(0, 4000), "the header is cut short at offset 4000"},
      {"the last area record cut short", good.substr(0, good.size() - 1), "the area records reach past the end"},
      {"more areas than the file holds", with_u16(8, 500), "the area records reach past the end"},
      {"more nodes than the file holds", with_u16(6, 0xFFFF), "the node records reach past the end"},
      {"blocks larger than the file", with_u32(4640, 0xFFFFFFF0u), "the extension blocks reach past the end"},
      {"a block larger than the blocks", with_u32(4644 + 2, 0x7FFFFFFFu),
       "an extension block reaches past the blocks' end at offset 4644"},
      {"blocks ending inside a block header", with_u32(4640, 3), "an extension block header is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    const std::string name = write("fastecho.cfg", c.bytes);
    const std::string shown = load("AREAFILE FASTECHO " + home());
    EXPECT_NE(shown.find("* Error: " + name + " is damaged: " + c.what), std::string::npos) << shown;
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(submitted_.empty());
    // Damage in one place costs the whole file: neither the netmail area nor the whole records in
    // front of a cut reach the list.
    EXPECT_EQ(list().count, 0u);
  }
}

}  // namespace
