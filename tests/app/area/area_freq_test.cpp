// File requests: the request file's name for node, point and foreign-zone
// destinations, its lines, the flow file's flavour letter, and how saving a
// file-request message uses them.

#include <gtest/gtest.h>

#include "area_fixture.h"
#include "yall/paths.h"

namespace {

// The main address puts the tests in zone 2. Only "out" is made here, so the directory of a
// foreign zone is left to the code under test.
class FreqTest : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    AddAka("2:5020/1");
    make_dir(path("out").c_str());
  }
  static ftn_node_address Address(const char* text) {
    ftn_node_address a;
    a.set(text);
    return a;
  }
  static msg_attribute_set Attrs(const char* text) {
    msg_attribute_set s{};
    AttrFromText(s, text);
    return s;
  }
};

// The name is net and node as four hex digits each: 5020 is 139C and 100 is 0064, giving 139C0064.
// A point gets a .PNT directory of that name, with its own number as eight digits inside. Zone 3
// differs from the main zone and moves to out.003.
TEST_F(FreqTest, RequestFileAndFlowFileNames) {
  struct Case {
    const char* label;
    const char* dest;
    const char* base;  // below the temporary directory
  };
  const Case cases[] = {
      {"node in the main zone", "2:5020/100", "out/139C0064"},
      {"point in the main zone", "2:5020/100.7", "out/139C0064.PNT/00000007"},
      {"node in another zone", "3:633/260", "out.003/02790104"},
      {"point in another zone", "3:633/260.1", "out.003/02790104.PNT/00000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFileRequest("FILES", Address(c.dest), Attrs("HLD"));
    EXPECT_EQ(TempDir::read(path(std::string(c.base) + ".REQ")), "FILES\r\n");
    EXPECT_TRUE(file_exists(path(std::string(c.base) + ".HLO").c_str()));
  }
}

TEST_F(FreqTest, FlavourLetterOfTheFlowFile) {
  struct Case {
    const char* label;
    const char* attrs;
    const char* ext;
  };
  const Case cases[] = {
      {"no flavour", "", ".FLO"},          {"hold", "HLD", ".HLO"},
      {"direct", "DIR", ".DLO"},           {"crash", "CRA", ".CLO"},
      {"immediate", "IMM", ".ILO"},        {"immediate wins", "HLD DIR CRA IMM", ".ILO"},
      {"crash before direct", "DIR CRA", ".CLO"},
  };
  // Each case gets a node of its own, so a flow file left by an earlier case cannot satisfy the
  // check.
  int node = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ftn_node_address dest(2, 1, static_cast<uint16_t>(node++), 0);
    WriteFileRequest("X", dest, Attrs(c.attrs));
    std::string base = OutboundBaseName(dest, false);
    EXPECT_TRUE(file_exists((base + c.ext).c_str())) << base + c.ext;
  }
}

// A word starting with ! or $ stays on the line of the file before it, and any other word begins a
// new line. The second call adds to the request file and does not replace it.
TEST_F(FreqTest, EveryFileOnItsLineWithItsPasswordAndTimeStamp) {
  const ftn_node_address dest = Address("2:5020/100");
  WriteFileRequest("FILE1.ZIP FILE2.ZIP !secret NEWFILES $1234", dest, Attrs(""));
  WriteFileRequest("MORE", dest, Attrs(""));
  EXPECT_EQ(TempDir::read(path("out/139C0064.REQ")), "FILE1.ZIP\r\nFILE2.ZIP !secret\r\nNEWFILES $1234\r\nMORE\r\n");
}

// The parent directory is absent as well, and the writer must not create it on the way to the
// point's directory.
TEST_F(FreqTest, ARequestToAnOutboundThatCannotBeMadeWritesNothing) {
  copy_bounded(g_config->outbound_dir, path("missing/out/").c_str(), sizeof g_config->outbound_dir);
  WriteFileRequest("X", Address("2:5020/100.7"), Attrs(""));
  EXPECT_FALSE(is_dir(path("missing").c_str()));
}

// With the switch off the message is saved as it is. With it on, the request file is written and
// the saved message loses its file-request attribute. With the 0x10 flag too, only the request
// file is written and the attribute stays.
TEST_F(FreqTest, SavingAFileRequestMessage) {
  struct Case {
    const char* label;
    bool switch_on;
    bool no_wazoo_msg;
    bool request_file;
    int saved;
    bool frq_after;
  };
  const Case cases[] = {
      {"request list off", false, false, false, 1, true},
      {"request list on", true, false, true, 1, false},
      {"request file only", true, true, true, 0, true},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g_config->switch_bytes[kSwitchFreqList] = c.switch_on;
    g_config->freq_flags = 2 | (c.no_wazoo_msg ? 0x10 : 0);
    ftn_node_address dest(2, 5020, static_cast<uint16_t>(200 + i), 0);
    // A fresh base for each case, so the message count starts from 0.
    auto area = MakeJamArea("NETMAIL", kAreaNet, "net" + std::to_string(i++));
    auto m = NewUnsent("FILES.ZIP");
    m->attr.set(kAttrFrq);
    m->dest = dest;
    OpenArea(*area);
    SaveMessage(*area, kSaveNew, *m);
    EXPECT_EQ(area->msgnos.count, c.saved);
    CloseArea(*area);
    // Read from the caller's own record, which SaveMessage changes in place.
    EXPECT_EQ(m->attr.has(kAttrFrq), c.frq_after);
    EXPECT_EQ(file_exists((OutboundBaseName(dest, false) + ".REQ").c_str()), c.request_file);
  }
}

}  // namespace
