// The line readers of Dutchie, ME2 and Terminate: the lines each passes
// over, how their words become areas, ME2's descriptions for the areas of
// its lists, and Terminate's directory with the lists, echo lists and
// descriptions its configuration names.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foreign_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class LineReaders : public ForeignTest {
 protected:
  void TearDown() override {
    unsetenv("DUTCHIE");
    unsetenv("TMAIL");
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
};

TEST_F(LineReaders, DutchieAreaLines) {
  write("du/DUTCHIE.ARE",
        "; comment\n"
        "- dash\n"
        "PassThru C:\\DU\\PASS Pass PASS.ECHO\n"
        "\x1A\n"
        "\n"
        "  C:\\DU\\FOUR Four_words_echo 123 FOUR.ECHO  \n"
        "C:\\DU\\THREE Three_words THREE.ECHO\r\n"
        "C:\\DU\\TWO Two_words\n");
  setenv("DUTCHIE", (home() + "du").c_str(), 1);
  // FTS-1 style whatever the configuration says.
  load("FIDOMSGTYPE OPUS\nAREAFILE DUTCHIE");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(Submitted(), (Strings{
                             "FOUR.ECHO|Four words echo|C:/DU/FOUR/|fmt=20|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                             "THREE.ECHO|Three words|C:/DU/THREE/|fmt=20|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                         }));
}

TEST_F(LineReaders, Me2DescriptionsAndLocalAreas) {
  write("me2.cfg",
        "* comment\n"
        "; comment\n"
        "LOCAL 'Local notes' 'C:\\ME2\\NOTES'\n"
        "local\t\"Other local' \"C:\\ME2\\OTHER'\n"
        "MY.ECHO 'My echo of the net' 'Net1'\n"
        "LONG.ECHO '" + std::string(40, 'x') + "' 'yyyyyy'\n");
  write("areas.bbs",
        "C:\\ME2\\MY MY.ECHO\n"
        "C:\\ME2\\LONG LONG.ECHO\n"
        "C:\\ME2\\OWN MY.ECHO.TOO ; Its own\n");
  load("AREAPATH " + home() + "\nAREAFILE ME2 me2.cfg areas.bbs");
  EXPECT_EQ(errors(), 0u);
  const std::string my = std::string("My echo of the net") + std::string(15, ' ') + "Net1 ";
  EXPECT_EQ(Submitted(), (Strings{
                             "|Local notes|C:/ME2/NOTES/|fmt=10|type=10|brd=0|grp=-|0:0/0.0|Loc|",
                             "|Other local|C:/ME2/OTHER/|fmt=10|type=10|brd=0|grp=-|0:0/0.0|Loc|",
                             "MY.ECHO|" + my + "|C:/ME2/MY/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                             // A first text longer than its 33 columns pushes the second; 44 are kept.
                             "LONG.ECHO|" + std::string(40, 'x') + "yyyy|C:/ME2/LONG/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                             "MY.ECHO.TOO|Its own|C:/ME2/OWN/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                         }));

  // Without the description file nothing is read, not even the lists.
  TearDown();
  SetUp();
  EXPECT_EQ(load("AREAPATH " + home() + "\nAREAFILE ME2 missing.cfg areas.bbs\nAREAFILE ME2"), " ... ");
  EXPECT_TRUE(submitted_.empty());
}

TEST_F(LineReaders, TerminateAndItsDirectory) {
  write("tm/tm.cfg",
        "% comment\n"
        "Name Jane Point\n"
        "Address 2:5020/4.1\n"
        "Origin Terminate origin\n"
        "Netmail MAIL\\NET\n"
        "AreaFile tm.bbs\n"
        "EchoFile echos.lst\n"
        "Desc LIST.ECHO A_better_description__ and words behind it\n");
  write("tm/tm.bbs", "ECHO\\LIST LIST.ECHO\nC:\\ABS ABS.ECHO ; Absolute\n");
  write("tm/echos.lst", "ABS.ECHO From the echo list\n");
  setenv("TMAIL", (home() + "tm").c_str(), 1);
  // TMAIL.CFG is missing: tm.cfg is read.
  load("AREAFILE TMAIL");
  EXPECT_EQ(errors(), 0u);
  const std::string tm = home() + "tm/";
  EXPECT_EQ(Submitted(), (Strings{
                             "NETMAIL|Terminate Netmail|" + tm + "MAIL/NET/|fmt=10|type=1|brd=0|grp=-|0:0/0.0|Loc|Terminate origin",
                             // The list's relative path lies in the Terminate directory too.
                             "LIST.ECHO||" + tm + "ECHO/LIST/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                             "ABS.ECHO|Absolute|C:/ABS/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc|",
                         }));
  EXPECT_STREQ(area_file_reader().base_dir, "");
  // The echo list and the description line change the areas in the list.
  ASSERT_EQ(list().count, 3u);
  EXPECT_STREQ(area(1).description(), "A better description");
  EXPECT_STREQ(area(2).description(), "From the echo list");
  ASSERT_GE(g_config->user_names.count, 1);
  EXPECT_STREQ(g_config->user_names[g_config->user_names.count - 1].name, "Jane Point");

  // A file named by -C: is read from the Terminate directory.
  TearDown();
  SetUp();
  write("tm/term.cfg", "Netmail C:\\NET\n");
  load("AREAFILE Termail -C:term.cfg " + home() + "tm");
  EXPECT_EQ(Submitted(), (Strings{"NETMAIL|Terminate Netmail|C:/NET/|fmt=10|type=1|brd=0|grp=-|0:0/0.0|Loc|"}));
}

}  // namespace
