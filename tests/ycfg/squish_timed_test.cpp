// squish.cfg and timed.cfg as text files: their area lines and options,
// groups from the AREAFILE line and from an area option, addresses given
// behind "-p", includes resolved against the main file's directory (and a
// cycle of them), origins that last across includes, pass-through areas,
// the lists and tossers they name, and the settings they carry over.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foreign_fixture.h"
#include "support/foreign_builder.h"
#include "support/foreign_records.h"
#include "ycfg/timed.h"

namespace {

using Strings = std::vector<std::string>;

class SquishTimed : public ForeignTest {
 protected:
  void TearDown() override {
    unsetenv("SQUISH");
    unsetenv("TIMED");
    ForeignTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  static constexpr const char* kFlags =
      "ADDRESS 2:5020/1.9\nDEFAULTFLAGSNET Cra\nDEFAULTFLAGSECHO Hld\nDEFAULTFLAGSLOCAL Frq\n";
};

TEST_F(SquishTimed, SquishAreaLinesAndTheirOptions) {
  write("sq/squish.cfg",
        "; a comment\n"
        "Address 2:5020/2\n"
        "Origin First origin\n"
        "EchoArea MSG.ECHO C:\\SQ\\MSG\n"
        "  EchoArea SQ.ECHO C:\\SQ\\ECHO -$ -p2:280/5\n"
        "EchoArea GROUPED C:\\SQ\\GROUPED -$gC\n"
        "echoarea NAMED C:\\SQ\\NAMED -$n\"Named echo\" -f\n"
        "BadArea BAD C:\\SQ\\BAD -$\n"
        "DupeArea DUPES C:\\SQ\\DUPES -$ -p5\n"
        "NetArea NETMAIL C:\\SQ\\NET\n"
        "LocalArea LOCAL C:\\SQ\\LOCAL -$ -pRubbish\n"
        "EchoArea PASSTHRU C:\\SQ\\PASS -$ -0\n"
        "EchoArea LONELY\n"
        "UnknownKeyword whatever\n");
  load(std::string(kFlags) + "AREAFILE SQUISH -G=#3 " + home() + "sq");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(Submitted(), (Strings{
                             "MSG.ECHO||C:/SQ/MSG/|fmt=10|type=4|brd=0|grp=#3|0:0/0.0|Loc Hld|First origin",
                             // The point of the primary address where the option gives none.
                             "SQ.ECHO||C:/SQ/ECHO|fmt=8|type=4|brd=0|grp=#3|2:280/5.9|Loc Hld|First origin",
                             "GROUPED||C:/SQ/GROUPED|fmt=8|type=4|brd=0|grp=C|0:0/0.0|Loc Hld|First origin",
                             // -f after -$ turns the area back to *.MSG.
                             "NAMED|Named echo|C:/SQ/NAMED/|fmt=10|type=4|brd=0|grp=#3|0:0/0.0|Loc Hld|First origin",
                             "BAD||C:/SQ/BAD|fmt=8|type=4|brd=0|grp=#3|0:0/0.0|Loc Hld|First origin",
                             "DUPES||C:/SQ/DUPES|fmt=8|type=4|brd=0|grp=#3|2:5020/5.9|Loc Hld|First origin",
                             "NETMAIL||C:/SQ/NET/|fmt=10|type=1|brd=0|grp=#3|0:0/0.0|Cra Loc|First origin",
                             "LOCAL||C:/SQ/LOCAL|fmt=8|type=10|brd=0|grp=#3|2:5020/0.9|Loc Frq|First origin",
                         }));
  // The address line is one of ours; the directory of squish.cfg is where
  // the Squish user file is.
  EXPECT_GE(g_config->aka_list.count, 2);
  EXPECT_STREQ(g_config->squish_user_dir, (home() + "sq/").c_str());
}

TEST_F(SquishTimed, SquishGroupsOfTheAreaFileLine) {
  write("squish.cfg", "EchoArea ECHO C:\\SQ\\ECHO -$\n");
  struct Case {
    const char* option;
    uint32_t group;
  } cases[] = {{"-G=#3", 0x8003}, {"-g#70000", 0x8000 + (70000 & 0xFFFF)}, {"-G=B", 'B'}, {"-G=b", 0}, {"-GX", 'X'},
               {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    TearDown();
    SetUp();
    load(std::string("AREAFILE SQUISH ") + c.option + " " + dir_.file("squish.cfg"));
    ASSERT_EQ(submitted_.size(), 1u);
    EXPECT_EQ(submitted_[0].group, c.group);
  }
}

TEST_F(SquishTimed, SquishIncludesOriginsListsAndTheVariable) {
  // A name with a separator is taken as it stands; a bare name lies in the
  // main file's directory.
  write("main/squish.cfg",
        "Origin Main origin\n"
        "Include " + home() + "main/sub/first.cfg\n"
        "EchoArea AFTER C:\\SQ\\AFTER\n"
        "AreasBBS areas.bbs\n"
        "Include loop.cfg\n");
  // An include inside an included file is resolved against the main file's
  // directory, not the including file's.
  write("main/sub/first.cfg", "EchoArea FIRST C:\\SQ\\FIRST\nInclude second.cfg\n");
  write("main/second.cfg", "Origin Second origin\nEchoArea SECOND C:\\SQ\\SECOND\n");
  write("main/sub/second.cfg", "EchoArea WRONG C:\\SQ\\WRONG\n");
  write("main/loop.cfg", "EchoArea LOOP C:\\SQ\\LOOP\nInclude loop.cfg\n");
  write("main/areas.bbs", "C:\\LIST\\ECHO LIST.ECHO\n");
  setenv("SQUISH", (home() + "main").c_str(), 1);
  load("AREAFILE Squish");
  Strings ids;
  for (const AreaDefinition& d : submitted_) ids.push_back(std::string(d.echoid) + "|" + d.origin);
  Strings expected = {"FIRST|Main origin", "SECOND|Second origin", "AFTER|Second origin", "LIST.ECHO|"};
  // The cycle stops at the include depth.
  for (int i = 0; i < 8; ++i) expected.push_back("LOOP|Second origin");
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(SquishTimed, TimedAreaLinesAndSettings) {
  write("td/timed.cfg",
        "Name Joe Sysop\n"
        "Address 2:5020/3\n"
        "HudsonPath C:\\HUDSON\n"
        "JamLog C:\\JAM\\echomail.jam\n"
        "LastRead lastread.xyz\n"
        "SquishOffset 4\n"
        "Origin TimEd origin\n"
        "EchoArea \"Both formats\" BOTH C:\\TD\\BOTH -J -$\n"
        "EchoArea Board BOARD 12 -H\n"
        "EchoArea Jammed JAMMED C:\\TD\\JAM -j -p2:280/5\n"
        "NetArea Netmail NETMAIL C:\\TD\\NET\n"
        "LocalArea \"Local area\" LOCAL C:\\TD\\LOCAL -$\n"
        "EchoArea Short SHORT\n"
        "Include more.cfg\n");
  write("td/more.cfg", "EchoArea More MORE C:\\TD\\MORE\n");
  setenv("TIMED", (home() + "td").c_str(), 1);
  load(std::string(kFlags) + "AREAFILE TIMED");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(Submitted(), (Strings{
                             "BOTH|Both formats|C:/TD/BOTH|fmt=8|type=4|brd=0|grp=-|0:0/0.0|Loc Hld|TimEd origin",
                             "BOARD|Board|12|fmt=1|type=4|brd=12|grp=-|0:0/0.0|Loc Hld|TimEd origin",
                             "JAMMED|Jammed|C:/TD/JAM|fmt=4|type=4|brd=0|grp=-|2:280/5.9|Loc Hld|TimEd origin",
                             "NETMAIL|Netmail|C:/TD/NET/|fmt=10|type=1|brd=0|grp=-|0:0/0.0|Cra Loc|TimEd origin",
                             "LOCAL|Local area|C:/TD/LOCAL|fmt=8|type=10|brd=0|grp=-|0:0/0.0|Loc Frq|TimEd origin",
                             "MORE|More|C:/TD/MORE/|fmt=10|type=4|brd=0|grp=-|0:0/0.0|Loc Hld|TimEd origin",
                         }));
  EXPECT_STREQ(g_config->hudson_dir, "C:/HUDSON/");
  EXPECT_STREQ(g_config->jam_dir, "C:/JAM/echomail.jam/");
  EXPECT_STREQ(g_config->msg_lastread_name, "lastread.xyz");
  EXPECT_EQ(g_config->squish_user_number, 4);
  ASSERT_GE(g_config->user_names.count, 1);
  EXPECT_STREQ(g_config->user_names[g_config->user_names.count - 1].name, "Joe Sysop");
}

TEST_F(SquishTimed, TimedHandsTheTossersConfigurationsToTheirReaders) {
  foreignfixture::FastEchoConfig fe;
  fe.netmail = "C:\\FE\\NET";
  write("fe/fastecho.cfg", fe.bytes());
  write("sq/squish.cfg", "EchoArea SQ.ECHO C:\\SQ\\ECHO -$\n");
  foreignfixture::GEchoSetup ge;
  ge.received = "C:\\GE\\RCV";
  write("ge/setup.ge", ge.bytes());
  write("timed.cfg",
        "FastEchoCfg " + home() + "fe/fastecho.cfg\n"
        "SquishCfg " + home() + "sq/squish.cfg\n"
        "GEchoCfg " + home() + "ge/setup.ge\n"
        "IMAILCfg " + home() + "nothing/imail.cf\n");
  const std::string shown = load("AREAFILE TIMED -c=timed.cfg " + home());
  Strings ids;
  for (const AreaDefinition& d : submitted_) ids.push_back(d.echoid);
  // GEcho's areas come from the directory of the file named; an IMAIL
  // directory without its files adds nothing and says nothing.
  EXPECT_EQ(ids, (Strings{"NETMAIL", "SQ.ECHO", "NET_RECEIVED"})) << shown;
  EXPECT_EQ(errors(), 0u);
}

TEST(CutAtLastSlash, BackslashFirstThenSlash) {
  struct Case {
    const char* path;
    const char* cut;
  } cases[] = {{"C:\\FE\\fastecho.cfg", "C:\\FE"}, {"/srv/fe/fastecho.cfg", "/srv/fe"},
               {"noslash", "noslash"}, {"", ""}};
  for (const Case& c : cases) {
    std::string text = c.path;
    EXPECT_STREQ(CutAtLastSlash(text.data()), c.cut) << c.path;
  }
}

}  // namespace
