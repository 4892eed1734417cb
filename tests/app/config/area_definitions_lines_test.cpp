// The area lines as a user types them: AREADEF and AREASEP with every
// type, group and format word, the old AREA form with its letters, board
// words and AKA index, AREADESC changes of defined areas, AREARANGELIST,
// and lines that give no definition.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area_definitions_fixture.h"
#include "yall/strbag.h"
#include "yall/ystring.h"

namespace {

using Strings = std::vector<std::string>;

// Turns a set into words, so that a failed comparison prints something readable.
std::string attrs(const msg_attribute_set& set) {
  ystring out;
  AttrToText(set, out);
  return out.c_str();
}
// The expected words pass through the same conversion as the actual set, so their order and
// spelling in a test do not matter.
std::string attrs_of(const char* words) {
  msg_attribute_set set{};
  AttrFromText(set, words);
  return attrs(set);
}

// Parses single lines without touching the area list, or loads whole configurations. Every test
// starts with two addresses, 2:5020/1 as index 0 and 2:5020/2 as index 1, and one origin at index
// 0.
class AreaLines : public AreaDefTest {
 protected:
  void SetUp() override {
    AreaDefTest::SetUp();
    // A test's own load adds to what this one set up, so the next new origin gets index 1.
    load("ADDRESS 2:5020/1\nAKA 2:5020/2\nORIGIN First origin");
  }

  // The definition a line gives, as "echoid|desc|path|fmt|type|brd|grp|aka",
  // or "dropped".
  template <bool (*Parse)(char*, AreaDefinition&)>
  static std::string Parsed(const char* line, AreaDefinition* out = nullptr) {
    // The parsers take a writable buffer, so the literal is copied first.
    std::string text = line;
    AreaDefinition d;
    // A refused line leaves out untouched.
    if (!Parse(text.data(), d)) return "dropped";
    if (out) *out = d;
    char head[96];
    std::snprintf(head, sizeof head, "|fmt=%X|type=%X|brd=%u|grp=%X|%u:%u/%u.%u", static_cast<unsigned>(d.format),
                  static_cast<unsigned>(d.type), static_cast<unsigned>(d.board), static_cast<unsigned>(d.group),
                  d.aka.zone, d.aka.net, d.aka.node, d.aka.point);
    // The parts are laid out as in Summary, but they come from the definition itself, before any
    // area is made from it.
    return std::string(d.echoid) + "|" + d.desc + "|" + d.path + head;
  }
};

// Numbers in the expected text are hexadecimal except for the board and the address. Group A is
// its character code, 41, and #3 is 8000 plus 3, while a small a gives no group. A lone 100 takes
// zone and net from the primary address and becomes 2:5020/100. Board formats have a number in
// place of a path and refuse one out of range: Hudson takes 1 and 200 but not 0 or 201, and Yelv
// takes 500 but not 501.
TEST_F(AreaLines, AreadefWords) {
  struct Case {
    const char* line;
    const char* expected;
  } cases[] = {
      // Degenerate lines first.
      {"", "dropped"},
      {"ECHO.ID", "dropped"},
      {"BAD \"Bad type\" 0 MAILBOX JAM /jam/bad", "dropped"},
      {"BAD \"Bad format\" 0 ECHO ZIP /jam/bad", "dropped"},
      // Type and group words.
      {"FIDO.TEST \"Fido test\" A ECHO JAM /jam/fido 2:5020/3", "FIDO.TEST|Fido test|/jam/fido|fmt=4|type=4|brd=0|grp=41|2:5020/3.0"},
      {"NETMAIL Netmail #3 net Opus \"/msg/net mail\" .", "NETMAIL|Netmail|/msg/net mail|fmt=10|type=1|brd=0|grp=8003|2:5020/1.0"},
      {"MAIL Mail 0 EMail Fts1 /msg/mail", "MAIL|Mail|/msg/mail|fmt=20|type=3|brd=0|grp=0|2:5020/1.0"},
      {"NEWS News a News *.MSG /msg/news 100", "NEWS|News|/msg/news|fmt=10|type=C|brd=0|grp=0|2:5020/100.0"},
      {"LOC Local Z LOCAL FIDO /msg/loc 1:2/3.4", "LOC|Local|/msg/loc|fmt=10|type=10|brd=0|grp=5A|1:2/3.4"},
      // Format words.
      {"F Ftsc 0 ECHO FTSC /msg/f", "F|Ftsc|/msg/f|fmt=20|type=4|brd=0|grp=0|2:5020/1.0"},
      {"H Hudson 0 ECHO HUDSON 200", "H|Hudson||fmt=1|type=4|brd=200|grp=0|2:5020/1.0"},
      {"H Qbbs 0 ECHO QBBS 1", "H|Qbbs||fmt=1|type=4|brd=1|grp=0|2:5020/1.0"},
      {"H Hudson 0 ECHO HUDSON 201", "dropped"},
      {"H Hudson 0 ECHO HUDSON 0", "dropped"},
      {"Y Yelv 0 ECHO YELV 500", "Y|Yelv||fmt=2|type=4|brd=500|grp=0|2:5020/1.0"},
      {"Y Yelvbase 0 ECHO YELVBASE 501", "dropped"},
      {"E Ezycom 0 ECHO EZYCOM 1537", "E|Ezycom||fmt=40|type=4|brd=1537|grp=0|2:5020/1.0"},
      {"S Squish 0 ECHO SQUISH /sq/s", "S|Squish|/sq/s|fmt=8|type=4|brd=0|grp=0|2:5020/1.0"},
      {"P Pcb 0 ECHO PCB Support", "P|Pcb|Support|fmt=80|type=4|brd=0|grp=0|2:5020/1.0"},
      {"P Pcboard 0 ECHO PCBOARD Support", "P|Pcboard|Support|fmt=80|type=4|brd=0|grp=0|2:5020/1.0"},
      {"W Wcat 0 ECHO WCAT /wc/w", "W|Wcat|/wc/w|fmt=100|type=4|brd=0|grp=0|2:5020/1.0"},
      {"W Wildcat 0 ECHO WILDCAT /wc/w", "W|Wildcat|/wc/w|fmt=100|type=4|brd=0|grp=0|2:5020/1.0"},
      {"X Xbbs 0 ECHO XBBS /x", "X|Xbbs|/x|fmt=200|type=4|brd=0|grp=0|2:5020/1.0"},
      {"SEP Sep 0 ECHO SEP /ignored", "SEP|Sep||fmt=8000|type=4|brd=0|grp=0|2:5020/1.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed<ParseAreaDef>(c.line), c.expected) << c.line;
}

// Every set gains LOC, even from empty brackets. An origin text already known gives its index,
// here 0, and a new one is appended and gets index 1.
TEST_F(AreaLines, AreadefAttributesAndOrigin) {
  struct Case {
    const char* line;
    std::string attributes;
    uint32_t origin;
  } cases[] = {
      {"N n 0 NET JAM /j 2:5020/1 (Pvt Cra) \"First origin\"", attrs_of("LOC PVT CRA"), 0},
      {"E e 0 ECHO JAM /j . () \"A new origin\"", attrs_of("LOC"), 1},
      // E-mail areas start from the netmail defaults, news areas from the echomail ones.
      {"M m 0 EMAIL JAM /j . (Pvt)", attrs_of("LOC PVT"), 0},
      {"W w 0 NEWS JAM /j . (Cra)", attrs_of("LOC CRA"), 0},
  };
  // Both defaults set Hld, which must not turn up in the e-mail and news rows below.
  load("DEFAULTFLAGSEMAIL Hld\nDEFAULTFLAGSNEWSGROUP Hld");
  for (const Case& c : cases) {
    AreaDefinition d;
    ASSERT_NE(Parsed<ParseAreaDef>(c.line, &d), "dropped") << c.line;
    EXPECT_EQ(d.origin_index, c.origin) << c.line;
    EXPECT_EQ(attrs(d.attributes), c.attributes) << c.line;
  }
  // Only one origin was new, so the list holds the one from SetUp and this one.
  ASSERT_EQ(g_config->origins.count, 2);
  EXPECT_STREQ(g_config->origins[1].text, "A new origin");
}

// A separator needs an id, a description, a group and a type; the format and path after them are
// ignored and the format is always 8000. A bad type still drops the line.
TEST_F(AreaLines, AreasepReadsTheHeadOnly) {
  EXPECT_EQ(Parsed<ParseAreaSep>("SEP1 \"Separator one\" #2 LOCAL JAM /jam/x"),
            "SEP1|Separator one||fmt=8000|type=10|brd=0|grp=8002|0:0/0.0");
  EXPECT_EQ(Parsed<ParseAreaSep>("SEP2 \"Bad\" 0 BOGUS"), "dropped");
  // Loading goes on to add the definition to the list, which is where the 0:0/0.0 seen above gives
  // way to a real address.
  load("AREASEP \"Net areas\" \"--- Netmail ---\" 0 NET");
  ASSERT_EQ(list().count, 1u);
  // The primary address, as every definition without one.
  EXPECT_EQ(Summary(area(0)), "Net areas|--- Netmail ---||fmt=8000|type=1|brd=0|grp=0|2:5020/1.0");
  EXPECT_TRUE(g_area_catalog->areas[0]->is_separator());
}

// The third field packs format and type into letters of either case: the first letter gives the
// format, and N or L make the area netmail or local. E is looked for last and anywhere in the
// field, so JNE is an echo area, and so is EN, where the E also names the format. The AKA index
// counts from 0, so 1 picks 2:5020/2.
TEST_F(AreaLines, OldAreaForm) {
  struct Case {
    const char* line;
    const char* expected;
  } cases[] = {
      // Lines with fewer than four fields or an open quote give nothing.
      {"", "dropped"},
      {"ONLY two", "dropped"},
      {"THREE fields J", "dropped"},
      {"OPEN \"not closed J /jam/x", "dropped"},
      // The format letter, the type letters N, L and E (E tested last).
      {"FIDO.TEST \"Fido test\" J /jam/fido", "FIDO.TEST|Fido test|/jam/fido|fmt=4|type=4|brd=0|grp=0|2:5020/1.0"},
      {"NETMAIL 'Net mail' JN /jam/net", "NETMAIL|Net mail|/jam/net|fmt=4|type=1|brd=0|grp=0|2:5020/1.0"},
      {"LOWER x jl /jam/low", "LOWER|x|/jam/low|fmt=4|type=10|brd=0|grp=0|2:5020/1.0"},
      {"EZY Ezycom EN 12", "EZY|Ezycom||fmt=40|type=4|brd=12|grp=0|2:5020/1.0"},
      {"NETECHO x JNE /jam/ne", "NETECHO|x|/jam/ne|fmt=4|type=4|brd=0|grp=0|2:5020/1.0"},
      {"HUD x HN 7", "HUD|x||fmt=1|type=1|brd=7|grp=0|2:5020/1.0"},
      {"QB x Q 8", "QB|x||fmt=1|type=4|brd=8|grp=0|2:5020/1.0"},
      {"RB x R 9", "RB|x||fmt=1|type=4|brd=9|grp=0|2:5020/1.0"},
      {"YB x G 300", "YB|x||fmt=2|type=4|brd=300|grp=0|2:5020/1.0"},
      {"SQ x ML /sq/loc", "SQ|x|/sq/loc|fmt=8|type=10|brd=0|grp=0|2:5020/1.0"},
      {"SEP x - /sep", "SEP|x|/sep|fmt=8000|type=4|brd=0|grp=0|2:5020/1.0"},
      {"FTS x S /msg/fts", "FTS|x|/msg/fts|fmt=20|type=4|brd=0|grp=0|2:5020/1.0"},
      {"OPUS x O /msg/opus", "OPUS|x|/msg/opus|fmt=10|type=4|brd=0|grp=0|2:5020/1.0"},
      {"PC x P conf", "PC|x|conf|fmt=80|type=4|brd=0|grp=0|2:5020/1.0"},
      {"WC x W /wc", "WC|x|/wc|fmt=100|type=4|brd=0|grp=0|2:5020/1.0"},
      {"XB x X /xb", "XB|x|/xb|fmt=200|type=4|brd=0|grp=0|2:5020/1.0"},
      // The rest: an AKA index (out of range: the first) and attribute words.
      {"AKA1 x J /jam/a Pvt 1", "AKA1|x|/jam/a|fmt=4|type=4|brd=0|grp=0|2:5020/2.0"},
      {"AKA9 x J /jam/a 9", "AKA9|x|/jam/a|fmt=4|type=4|brd=0|grp=0|2:5020/1.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed<ParseAreaLine>(c.line), c.expected) << c.line;

  AreaDefinition d;
  // Only the attributes matter here, so the summary is ignored. The closing 1 is read as the AKA
  // index and adds no attribute.
  Parsed<ParseAreaLine>("ATTR x JN /jam/a Pvt Cra 1", &d);
  EXPECT_EQ(attrs(d.attributes), attrs_of("LOC PVT CRA"));
}

TEST_F(AreaLines, OldAreaFormWithoutAddresses) {
  TearDown();
  SetUp();
  // With the list empty, index 1 and the fallback to the first address both find nothing, and the
  // area ends up with an address of zeros.
  g_config->aka_list.release();
  load("AREA FIDO x J /jam/fido 1");
  ASSERT_EQ(list().count, 1u);
  EXPECT_EQ(Aka(area(0)), "0:0/0.0");
}

// Mixes the line forms in one file. The second fido.test replaces the first in its place, since
// ids match without regard to case. An empty id is made up as ECHO001 and also serves as the
// description. In the old form a single L gives both the Opus format and the local type, and the
// directory gains its closing slash.
TEST_F(AreaLines, AConfigurationOfAreas) {
  load("AREASEP NETSEP \"Net areas\" 0 NET\n"
       "AREADEF NETMAIL \"Netmail\" 0 NET JAM /jam/netmail . (Pvt)\n"
       "  AREADEF \"FIDO.TEST\" 'Fido test' F ECHO JAM /jam/fido  ; a comment\n"
       "AREA LOCAL.AREA \"Local area\" L /msg/local\n"
       "AREADEF fido.test \"Replaced\" F ECHO JAM /jam/fido2\n"
       "AREADEF SQ.ECHO \"Squish\" 0 ECHO SQUISH /sq/echo\n"
       "AREADEF \"\" \"\" 0 ECHO JAM /jam/noid");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(Summaries(), (Strings{
                             "NETSEP|Net areas||fmt=8000|type=1|brd=0|grp=0|2:5020/1.0",
                             "NETMAIL|Netmail|/jam/netmail|fmt=4|type=1|brd=0|grp=0|2:5020/1.0",
                             "fido.test|Replaced|/jam/fido2|fmt=4|type=4|brd=0|grp=46|2:5020/1.0",
                             "LOCAL.AREA|Local area|/msg/local/|fmt=10|type=10|brd=0|grp=0|2:5020/1.0",
                             "SQ.ECHO|Squish|/sq/echo|fmt=8|type=4|brd=0|grp=0|2:5020/1.0",
                             "ECHO001|ECHO001|/jam/noid|fmt=4|type=4|brd=0|grp=0|2:5020/1.0",
                         }));
  EXPECT_EQ(list().formats, kFormatSeparator | kFormatJam | kFormatOpus | kFormatSquish);
  // NETSEP is also of the net type and comes first, but a separator is not taken for file
  // requests.
  EXPECT_STREQ(g_config->filerequest_area, "NETMAIL");
  std::vector<uint32_t> numbers;
  for (uint32_t i = 0; i < list().count; ++i) numbers.push_back(area(i).number);
  // Every definition uses up a number, even one that replaces another. FIDO.TEST had 2, its
  // replacement took 4, and so 2 is missing and the third area is out of step.
  EXPECT_EQ(numbers, (std::vector<uint32_t>{0, 1, 4, 3, 5, 6}));
}

// Inside the block a new origin text is not added to the configuration's list: the count stays 1
// and the area keeps index 0.
TEST_F(AreaLines, AnOriginInsideAGroupBlockKeepsTheIndex) {
  load("GROUP FIDO.*\n"
       "AREADEF FIDO.X x 0 ECHO JAM /jam/x . () \"Group origin\"\n"
       "ENDOFGROUP");
  ASSERT_EQ(list().count, 1u);
  EXPECT_EQ(area(0).origin_index, 0u);
  EXPECT_EQ(g_config->origins.count, 1);
}

// AREADESC finds an area by its id in either case and changes only the fields it is given. A dash
// keeps the old group, address, attributes or origin, but as a description it is taken literally,
// so B is now called "-". An empty description clears the old one. A small q becomes group Q, 51.
// An unknown id changes nothing and adds no area.
TEST_F(AreaLines, AreadescChangesDefinedAreas) {
  load("ORIGIN Second origin\n"
       "AREADEF A \"Desc A\" X ECHO JAM /jam/a 2:5020/5 (Pvt) \"Second origin\"\n"
       "AREADEF B \"Desc B\" 0 ECHO JAM /jam/b\n"
       "AREADEF C \"Desc C\" 0 ECHO JAM /jam/c\n"
       "AREADESC a \"New A\"\n"
       "AREADESC B - #4 - - -\n"
       "AREADESC C \"\" q 1:2/3 (Cra) \"Third origin\"\n"
       "AREADESC UNKNOWN \"Nothing\" A\n"
       "AREADESC A \"Again A\" - - - -");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(Summaries(), (Strings{
                             "A|Again A|/jam/a|fmt=4|type=4|brd=0|grp=58|2:5020/5.0",
                             "B|-|/jam/b|fmt=4|type=4|brd=0|grp=8004|2:5020/1.0",
                             "C||/jam/c|fmt=4|type=4|brd=0|grp=51|1:2/3.0",
                         }));
  EXPECT_EQ(attrs(area(0).attributes), attrs_of("LOC PVT"));
  // The attributes given replace the old set completely, so the LOC that AREADEF put there is
  // gone.
  EXPECT_EQ(attrs(area(2).attributes), attrs_of("CRA"));
  // A keeps Second origin through both changes, B has the first one, and the new text given for C
  // is appended as index 2.
  EXPECT_EQ(area(0).origin_index, 1u);
  EXPECT_EQ(area(1).origin_index, 0u);
  EXPECT_EQ(area(2).origin_index, 2u);
  EXPECT_EQ(list().count, 3u);
}

// A lone node number normally borrows zone and net from the primary address. Without one they stay
// zero, and the line still takes effect.
TEST_F(AreaLines, AreadescAddressWithoutAnAddressList) {
  TearDown();
  SetUp();
  g_config->aka_list.release();
  load("AREADEF A \"Desc A\" 0 ECHO JAM /jam/a\n"
       "AREADESC A \"Desc\" - 100");
  ASSERT_EQ(list().count, 1u);
  EXPECT_EQ(Aka(area(0)), "0:0/100.0");
}

// The words after the name stay together as one string, however many patterns there are.
TEST_F(AreaLines, ArearangelistAddsPairsToTheAreaList) {
  load("AREARANGELIST \"Fido areas\" FIDO.* LOCAL.*\n"
       "AREARANGELIST Net NET*");
  const YAreaListScan& bag = list().scanlist;
  // The count is in pairs, but EntryAt numbers the single strings, so two pairs are read at 0 to
  // 3, name and patterns in turn.
  ASSERT_EQ(bag.EntryCount(), 2);
  EXPECT_STREQ(bag.EntryAt(0), "Fido areas");
  EXPECT_STREQ(bag.EntryAt(1), "FIDO.* LOCAL.*");
  EXPECT_STREQ(bag.EntryAt(2), "Net");
  EXPECT_STREQ(bag.EntryAt(3), "NET*");
}

}  // namespace

// A quote left open names its line; the areas around it stay defined.
TEST_F(AreaLines, AnUnterminatedQuoteInAreadefNamesItsLine) {
  const std::string shown = load("AREADEF NETMAIL \"Netmail\" 0 NET JAM /jam/netmail\n"
                                 "AREADEF FIDO.TEST \"Fido test 0 ECHO JAM /jam/fido\n"
                                 "AREADEF LOCAL 'Local 0 LOCAL JAM /jam/local\n"
                                 "AREADEF BOBS \"Bob's area\" 0 ECHO JAM /jam/bobs ; Bob's\n");
  EXPECT_EQ(errors(), 2u);
  EXPECT_NE(shown.find("Unterminated quote in AREADEF at line 2."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Unterminated quote in AREADEF at line 3."), std::string::npos) << shown;
  // The two faulty lines add no area, while those before and after them are defined as usual.
  EXPECT_EQ(Summaries(), (Strings{
                             "NETMAIL|Netmail|/jam/netmail|fmt=4|type=1|brd=0|grp=0|2:5020/1.0",
                             "BOBS|Bob's area|/jam/bobs|fmt=4|type=4|brd=0|grp=0|2:5020/1.0",
                         }));
}
