// AddAreaDefinition and the definition record: the checks of each format
// (board limits, paths), merging by echo id or base, automatic echo ids in
// every style, aliases before the exclude and include patterns, e-mail
// and news typing, the first net area's echo id, own addresses, the echo
// list's echo ids, the numbers and the setters' bounds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/core/run_options.h"
#include "area_definitions_fixture.h"
#include "ymb3/fido.h"
#include "ymb3/jam.h"

namespace {

using Strings = std::vector<std::string>;

// Each row is one definition put into an empty catalogue. The limits come in pairs, the last board
// accepted and the first one refused: 200 and 201, 500 and 501, 1536 and 1537. Board 0 is refused
// for Hudson as well, while PCBoard and a separator pass with no path at all.
TEST_F(AreaDefTest, EachFormatChecksItsBoardOrPath) {
  struct Case {
    const char* label;
    uint32_t format;
    uint32_t board;
    const char* path;
    bool kept;             // the check passes (the format bit is then in use)
    const char* path_out;  // the completed path
  };
  const Case cases[] = {
      {"Hudson board 0", kFormatHudson, 0, "", false, ""},
      {"Hudson board 1", kFormatHudson, 1, "", true, "1"},
      {"Hudson board 200", kFormatHudson, 200, "ignored", true, "200"},
      {"Hudson board 201", kFormatHudson, 201, "", false, ""},
      {"Yelvbase board 500", kFormatYelvbase, 500, "", true, "500"},
      {"Yelvbase board 501", kFormatYelvbase, 501, "", false, ""},
      {"Ezycom board 1536", kFormatEzycom, 1536, "", true, "1536"},
      {"Ezycom board 1537", kFormatEzycom, 1537, "", false, ""},
      {"JAM without a path", kFormatJam, 0, "", false, ""},
      {"JAM base loses one trailing separator", kFormatJam, 0, "C:\\Mail\\Fido\\", true, "C:/Mail/Fido"},
      {"Squish base", kFormatSquish, 0, "/sq/fido/", true, "/sq/fido"},
      {"WildCat! base", kFormatWCat, 0, "wc\\conf", true, "wc/conf"},
      {"*.MSG Opus gets its separator", kFormatOpus, 0, "/msg/net", true, "/msg/net/"},
      {"*.MSG FTS-1 keeps one", kFormatFts, 0, "\\msg\\net\\", true, "/msg/net/"},
      {"*.MSG without a path", kFormatFts, 0, "", false, ""},
      {"PCBoard without a path", kFormatPcb, 3, "", true, ""},
      {"separator", kFormatSeparator, 0, "", true, ""},
      {"AdeptXBBS", kFormatXbbs, 0, "/xbbs/area", false, "/xbbs/area"},
      {"no format", 0, 0, "/p", false, "/p"},
      {"a bit outside the table", 0x400, 0, "/p", false, "/p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The formats mask gathers the bits of all definitions added to a catalogue, so every row
    // needs its own. In a shared one the bits of earlier rows would hide a refused format.
    AreaCatalog local;
    AreaDefinition d = Def(c.format, kAreaEcho, "AREA", c.path, c.board);
    // The definition is passed by reference and completed in place, which is why d.path can be
    // compared afterwards. Hudson board 200 turns the given "ignored" into "200".
    AddAreaDefinition(local, d);
    EXPECT_EQ(local.formats, c.kept ? c.format : 0u);
    if (c.kept) {
      EXPECT_STREQ(d.path, c.path_out);
    } else {
      EXPECT_EQ(local.count, 0u);
    }
  }
}

TEST_F(AreaDefTest, PathsAreMappedAndExpanded) {
  // The prefix matches in any case and only the prefix is replaced: C:\MAIL\NET becomes
  // /var/mail/NET/, with NET as written and the final separator added for *.MSG.
  load("PATHTRANSLATION C:\\MAIL /var/mail");
  setenv("YLV_AREA_TEST_DIR", "/env/dir", 1);
  // Building a std::string from a null pointer is undefined, so a missing HOME becomes an empty
  // text. The expected path is built from the real home directory of whoever runs the test.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  struct Case {
    const char* label;
    uint32_t format;
    const char* path;
    std::string expected;
  } cases[] = {
      {"mapped", kFormatJam, "c:\\mail\\fido\\x", "/var/mail/fido/x"},
      {"mapped *.MSG", kFormatOpus, "C:\\MAIL\\NET", "/var/mail/NET/"},
      {"environment", kFormatJam, "%YLV_AREA_TEST_DIR%\\fido", "/env/dir/fido"},
      {"home", kFormatJam, "~/jam/fido", home + "/jam/fido"},
      {"quotes removed", kFormatJam, "\"/my jam/fido\"", "/my jam/fido"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AreaDefinition d = Def(c.format, kAreaEcho, "AREA", c.path);
    // All rows share the echo id AREA, so from the second row on the area is replaced and not
    // added. Only the path left in the definition matters here.
    AddAreaDefinition(list(), d);
    EXPECT_EQ(std::string(d.path), c.expected);
  }
  // The variable belongs to the whole process and would otherwise stay set for the tests that run
  // after this one.
  unsetenv("YLV_AREA_TEST_DIR");
}

// Every format the configuration names has a driver: none of its areas is
// left out for want of one.
TEST_F(AreaDefTest, AnAreaOfEveryFormatIsKept) {
  const uint32_t formats[] = {kFormatHudson, kFormatYelvbase, kFormatJam, kFormatSquish, kFormatOpus,
                              kFormatFts,    kFormatEzycom,   kFormatPcb, kFormatWCat};
  uint32_t n = 0;
  for (uint32_t format : formats) {
    SCOPED_TRACE(format);
    // Echo id and path both carry the running number, because a repeated echo id or base would
    // merge with an earlier area and the count would stop growing.
    AreaDefinition d = Def(format, kAreaEcho, ("AREA." + std::to_string(n)).c_str(), ("/some/area" + std::to_string(n)).c_str());
    // Board 1 lies within the limits of the three board formats. Each of them then gets the path
    // "1", yet they stay separate areas because their formats differ.
    d.board = 1;
    Add(d);
    // The assertion evaluates its argument once, so n grows by one per format. The area just added
    // then stands at n - 1 and has that same number, since nothing was dropped or replaced before
    // it.
    ASSERT_EQ(list().count, ++n);
    EXPECT_EQ(area(n - 1).number, n - 1);
  }
  for (const std::string& l : log_.lines()) EXPECT_EQ(l.find("driver in this build"), std::string::npos) << l;
}

// The format is tried by both kinds of configuration line and by a direct definition. None of the
// three may leave an area or even a bit in the formats mask.
TEST_F(AreaDefTest, EveryAdeptXbbsDefinitionIsDropped) {
  load("AREADEF X1 \"Adept\" 0 ECHO XBBS /xbbs/one\n"
       "AREA X2 Adept X /xbbs/two");
  Add(Def(kFormatXbbs, kAreaEcho, "X3", "/xbbs/three"));
  EXPECT_EQ(list().count, 0u);
  EXPECT_EQ(list().formats, 0u);
}

TEST_F(AreaDefTest, TheSameEchoIdReplacesTheAreaInItsPlace) {
  AreaDefinition first = Def(kFormatJam, kAreaEcho, "FIDO.TEST", "/jam/first");
  first.set_desc("First");
  Add(first);
  Add(Def(kFormatJam, kAreaEcho, "OTHER", "/jam/other"));
  AreaDefinition second = Def(kFormatOpus, kAreaEcho, "fido.test", "/msg/second");
  second.set_desc("Second");
  Add(second);
  // In a summary fmt, type and grp are hexadecimal. The new echo id, description, path and format
  // all replace the old ones, while the area keeps its place in front of OTHER.
  EXPECT_EQ(Summaries(), (Strings{"fido.test|Second|/msg/second/|fmt=10|type=4|brd=0|grp=0|0:0/0.0",
                                  "OTHER|OTHER|/jam/other|fmt=4|type=4|brd=0|grp=0|0:0/0.0"}));
  // Since the format changed from JAM to *.MSG, the object itself has to be exchanged; copying the
  // new values into the old JAM object would leave the wrong driver behind.
  EXPECT_EQ(typeid(area(0)), typeid(FidoArea));
  // Numbers come from a running counter and not from the position: the first definition took 0,
  // OTHER took 1, and the replacement takes 2 although it stands at index 0.
  EXPECT_EQ(area(0).number, 2u);
  EXPECT_EQ(list().formats, kFormatJam | kFormatOpus);
}

TEST_F(AreaDefTest, TheSameBaseReplacesTheArea) {
  // Both *.MSG styles name one directory; case is ignored.
  Add(Def(kFormatOpus, kAreaEcho, "OPUS.NAME", "/msg/x"));
  // This matches the base above only after completion: the Opus path "/msg/x" has gained its
  // separator by then, and the comparison ignores case.
  Add(Def(kFormatFts, kAreaEcho, "FTS.NAME", "/MSG/X/"));
  Add(Def(kFormatJam, kAreaEcho, "JAM.ONE", "/jam/x"));
  Add(Def(kFormatJam, kAreaEcho, "JAM.TWO", "/JAM/X"));
  // A JAM base and a *.MSG directory are different bases.
  Add(Def(kFormatOpus, kAreaEcho, "MSG.THREE", "/jam/x"));
  EXPECT_EQ(Echoids(), (Strings{"FTS.NAME", "JAM.TWO", "MSG.THREE"}));
  EXPECT_EQ(area(0).format, kFormatFts);
}

// The merge target is found through an index of the list; the list may
// change behind the definitions' back (a sort, an area appended without a
// definition, definitions into another list) and the merges still land on
// the area that holds the echo id or the base now.
TEST_F(AreaDefTest, MergesFollowTheListWhenItChangesBetweenDefinitions) {
  Add(Def(kFormatJam, kAreaEcho, "ALPHA", "/jam/alpha"));
  Add(Def(kFormatJam, kAreaEcho, "BRAVO", "/jam/bravo"));
  Add(Def(kFormatJam, kAreaEcho, "CHARLIE", "/jam/charlie"));
  // The sort turns the order into CHARLIE, BRAVO, ALPHA. A position remembered from before it
  // would now put "alpha" over CHARLIE at index 0.
  list().SortAreas("-E");
  Add(Def(kFormatJam, kAreaEcho, "alpha", "/jam/alpha2"));
  // The echo id is new, so only the base can find the target. It belongs to BRAVO, which therefore
  // becomes DELTA in the middle of the list.
  Add(Def(kFormatJam, kAreaEcho, "DELTA", "/JAM/BRAVO"));
  EXPECT_EQ(Echoids(), (Strings{"CHARLIE", "DELTA", "alpha"}));

  // This area enters the list without passing through a definition, so the index has had no chance
  // to record it. The later "echo" must still replace it instead of adding a fifth area.
  Area* appended = NewArea(kFormatJam);
  appended->driver->names.Build("ECHO", "Echo", "/jam/echo");
  list().AppendArea(appended);
  AreaCatalog other;
  AreaDefinition elsewhere = Def(kFormatJam, kAreaEcho, "CHARLIE", "/jam/other");
  // The same echo id goes into a second catalogue between two definitions for the first. The index
  // must not carry over: this one stays in the other list, and the next "Charlie" replaces the
  // area at index 0 of the fixture's list.
  AddAreaDefinition(other, elsewhere);
  Add(Def(kFormatJam, kAreaEcho, "echo", "/jam/echo2"));
  Add(Def(kFormatJam, kAreaEcho, "Charlie", "/jam/charlie3"));
  EXPECT_EQ(Echoids(), (Strings{"Charlie", "DELTA", "alpha", "echo"}));
  ASSERT_EQ(other.count, 1u);
  EXPECT_STREQ(other.areas[0]->driver->path(), "/jam/other");
}

TEST_F(AreaDefTest, AreasWithoutAnEchoIdAndSeparatorsAreNotMergeTargets) {
  // A separator's description stays as given.
  Add(Def(kFormatJam, kAreaNet | kAreaEmail, "", "/jam/mail1"));
  Add(Def(kFormatJam, kAreaNet | kAreaEmail, "", "/jam/mail2"));
  Add(Def(kFormatSeparator, kAreaEcho, "SEP"));
  Add(Def(kFormatJam, kAreaEcho, "SEP", "/jam/sep"));
  // Two empty echo ids do not count as equal, so both mail areas stay. The separator SEP is not
  // replaced by the JAM area of the same echo id, and only the JAM area gets its echo id as
  // description.
  EXPECT_EQ(Summaries(), (Strings{"||/jam/mail1|fmt=4|type=3|brd=0|grp=0|0:0/0.0",
                                  "||/jam/mail2|fmt=4|type=3|brd=0|grp=0|0:0/0.0",
                                  "SEP|||fmt=8000|type=4|brd=0|grp=0|0:0/0.0",
                                  "SEP|SEP|/jam/sep|fmt=4|type=4|brd=0|grp=0|0:0/0.0"}));
}

TEST_F(AreaDefTest, AutomaticEchoIdsInEveryStyle) {
  struct Case {
    const char* style;
    Strings ids;
  } cases[] = {
      {"VERBOSE", {"NET001", "NET002", "ECHO001", "LOCAL001", "", "", "ECHO002"}},
      {"SHORT", {"NET001", "NET002", "ECHO001", "LOCAL001", "", "", "ECHO002"}},
      {"LONG", {"NETMAIL001", "NETMAIL002", "ECHOMAIL001", "LOCAL001", "", "", "ECHOMAIL002"}},
  };
  // Each kind has its own counter: the last definition is the seventh, but gets ECHO002. Types
  // combined with e-mail or news stay without an echo id, and the echo and news area before it
  // used up no echo number.
  const uint32_t types[] = {kAreaNet, kAreaNet, kAreaEcho, kAreaLocal, kAreaNet | kAreaEmail, kAreaEcho | kAreaNews,
                            kAreaEcho};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // Running the fixture's two steps by hand gives each row a new configuration and an empty
    // list, so the numbering starts at 001 again. The calls stay paired with the ones the test
    // framework makes around the test.
    TearDown();
    SetUp();
    load(std::string("FOREIGNECHOIDSTYLE ") + c.style);
    int n = 0;
    for (uint32_t type : types) Add(Def(kFormatJam, type, "", ("/jam/a" + std::to_string(n++)).c_str()));
    EXPECT_EQ(Echoids(), c.ids);
  }
}

TEST_F(AreaDefTest, ForeignEchoIdsAreKeptOnlyInTheVerboseStyle) {
  struct Case {
    int32_t mode;
    const char* expected;
  } cases[] = {{0, "FOREIGN.ECHO"}, {1, "ECHO001"}, {2, "ECHOMAIL001"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    g_config->auto_echoid_mode = c.mode;
    AreaDefinition d = Def(kFormatJam, kAreaEcho, "", "/jam/foreign");
    // The foreign echo id is kept apart from the echo id, which is still empty. The mode then
    // decides between taking it over and numbering the area.
    d.set_foreign_echoid("FOREIGN.ECHO");
    Add(d);
    ASSERT_EQ(list().count, 1u);
    EXPECT_STREQ(area(0).echoid(), c.expected);
  }
}

TEST_F(AreaDefTest, AliasesComeBeforeTheExcludeAndIncludePatterns) {
  // Everything is excluded and FIDO.* brought back. The definition old.name survives only because
  // it has already become FIDO.RENAMED when the patterns are applied; the alias is found in any
  // case.
  load("AREAALIAS OLD.NAME FIDO.RENAMED\n"
       "AREAEXCLUDE *\n"
       "AREAINCLUDE FIDO.*");
  Add(Def(kFormatJam, kAreaEcho, "old.name", "/jam/1"));
  Add(Def(kFormatJam, kAreaEcho, "OTHER.ECHO", "/jam/2"));
  Add(Def(kFormatJam, kAreaEcho, "fido.kept", "/jam/3"));
  // An automatic echo id goes through the patterns like a given one: ECHO001 matches "*" but not
  // FIDO.*, so the area is dropped.
  Add(Def(kFormatJam, kAreaEcho, "", "/jam/4"));  // ECHO001
  EXPECT_EQ(Echoids(), (Strings{"FIDO.RENAMED", "fido.kept"}));
  // The dropped definitions took no numbers.
  EXPECT_EQ(area(1).number, 1u);
}

TEST_F(AreaDefTest, EmailAndNewsPatternsTypeTheArea) {
  load("EMAILAREAPATTERNS INET.*\n"
       "NEWSAREAPATTERNS INET.NEWS.*");
  Add(Def(kFormatJam, kAreaNet, "INET.MAIL", "/jam/1"));
  Add(Def(kFormatJam, kAreaEcho, "INET.NEWS.GROUP", "/jam/2"));
  Add(Def(kFormatJam, kAreaLocal, "LOCAL.AREA", "/jam/3"));
  Add(Def(kFormatSeparator, kAreaEcho, "INET.SEP"));
  std::vector<uint32_t> types;
  for (uint32_t i = 0; i < list().count; ++i) types.push_back(area(i).type);
  // INET.NEWS.GROUP matches both patterns and news wins, giving 0x0C. The e-mail type replaces the
  // given one instead of being added to it: the separator came in as an echo area, 0x04, and ends
  // as 0x03. LOCAL.AREA matches neither and keeps 0x10.
  EXPECT_EQ(types, (std::vector<uint32_t>{0x03, 0x0C, 0x10, 0x03}));
}

TEST_F(AreaDefTest, TheFirstNetAreaGivesTheRequestAndReplyAreas) {
  struct Case {
    const char* label;
    const char* settings;
    const char* freq;
    const char* reply;
  } cases[] = {
      {"both empty", "", "NETMAIL", "NETMAIL"},
      {"request area set", "AREAFREQ MYFREQ", "MYFREQ", "NETMAIL"},
      {"reply area set", "AREAREPLY MYREPLY", "NETMAIL", "MYREPLY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    load(c.settings);
    // A separator of net type does not count as the first net area, or the two settings would
    // become NETSEP.
    Add(Def(kFormatSeparator, kAreaNet, "NETSEP"));
    Add(Def(kFormatJam, kAreaEcho, "ECHO.FIRST", "/jam/echo"));
    Add(Def(kFormatJam, kAreaNet, "NETMAIL", "/jam/net"));
    Add(Def(kFormatJam, kAreaNet, "NET.SECOND", "/jam/net2"));
    EXPECT_STREQ(g_config->filerequest_area, c.freq);
    EXPECT_STREQ(g_config->reply_area, c.reply);
  }
  // A later net definition never fills them, even when they were emptied.
  g_config->filerequest_area[0] = '\0';
  Add(Def(kFormatJam, kAreaNet, "NET.THIRD", "/jam/net3"));
  EXPECT_STREQ(g_config->filerequest_area, "");
}

TEST_F(AreaDefTest, OwnAddresses) {
  // Without an address list an area keeps a zero address.
  Add(Def(kFormatJam, kAreaEcho, "NO.AKA", "/jam/0"));
  EXPECT_EQ(area(0).aka.net, 0u);

  load("ADDRESS 2:5020/1\nAKA 2:5020/2");
  // Loading the addresses has kept the list, so NO.AKA is still at index 0 and this is area 1.
  // With no address of its own it takes the first configured one, 2:5020/1.
  Add(Def(kFormatJam, kAreaEcho, "PRIMARY", "/jam/1"));
  AreaDefinition listed = Def(kFormatJam, kAreaEcho, "LISTED", "/jam/2");
  listed.aka = ftn_node_address(2, 5020, 2, 0);
  Add(listed);
  AreaDefinition other = Def(kFormatJam, kAreaEcho, "OTHER", "/jam/3");
  other.aka = ftn_node_address(1, 100, 7, 3);
  Add(other);
  EXPECT_EQ(Strings({Aka(area(1)), Aka(area(2)), Aka(area(3))}), (Strings{"2:5020/1.0", "2:5020/2.0", "1:100/7.3"}));
  // The address 1:100/7.3 was in no list and is appended as the third entry, while 2:5020/2 was
  // found and not entered twice.
  ASSERT_EQ(g_config->aka_list.count, 3);
  EXPECT_EQ(g_config->aka_list[2].address.compare(ftn_node_address(1, 100, 7, 3)), 0);
}

TEST_F(AreaDefTest, DescriptionsDefaultToTheEchoId) {
  const std::string long_id(80, 'L');
  Add(Def(kFormatJam, kAreaEcho, long_id.c_str(), "/jam/1"));
  AreaDefinition own = Def(kFormatJam, kAreaEcho, "OWN", "/jam/2");
  own.set_desc("Own description");
  Add(own);
  EXPECT_EQ(std::string(area(0).echoid()), long_id);
  // The echo id keeps all 80 characters, but its copy as a description is cut to the 44 a
  // description can hold.
  EXPECT_EQ(std::string(area(0).description()), long_id.substr(0, 44));
  EXPECT_STREQ(area(1).description(), "Own description");
}

TEST_F(AreaDefTest, AnAreaWithoutAnEchoIdTakesTheEchoListsOne) {
  echo_area_list().add("LIST.ECHO", "/msg/list", "From the list");
  echo_area_list().add("OTHER.ECHO", "/msg/other", "Other description");
  Add(Def(kFormatOpus, kAreaEcho, "", "/MSG/LIST"));
  AreaDefinition own = Def(kFormatOpus, kAreaEcho, "", "/msg/other/");
  own.set_desc("Mine");
  Add(own);
  // No match: an automatic echo id.
  Add(Def(kFormatOpus, kAreaEcho, "", "/msg/unlisted"));
  // The list's paths match in any case, with or without a final separator. Its description is used
  // only where the definition has none, so "Mine" stays. The two matches took no automatic number,
  // which leaves ECHO001 for the third.
  EXPECT_EQ(Summaries(), (Strings{"LIST.ECHO|From the list|/MSG/LIST/|fmt=10|type=4|brd=0|grp=0|0:0/0.0",
                                  "OTHER.ECHO|Mine|/msg/other/|fmt=10|type=4|brd=0|grp=0|0:0/0.0",
                                  "ECHO001|ECHO001|/msg/unlisted/|fmt=10|type=4|brd=0|grp=0|0:0/0.0"}));
}

TEST_F(AreaDefTest, TheCopyIntoTheDriverIsWhole) {
  load("ORIGIN First origin\nORIGIN Second origin");
  AreaDefinition d = Def(kFormatJam, kAreaLocal, "LOCAL.AREA", "/jam/local");
  d.group = 'G';
  d.set_origin("Second origin");
  d.attributes.set(kAttrPvt);
  d.scan_flags = kScanFlagAreaScan | kScanFlagPersonalAdd;
  d.aka = ftn_node_address(2, 5020, 9, 1);
  d.number = 77;  // replaced by the counter
  Add(d);
  const ymo_area& a = area(0);
  EXPECT_EQ(a.number, 0u);
  EXPECT_EQ(a.group, static_cast<uint32_t>('G'));
  EXPECT_EQ(a.origin_index, 1u);
  EXPECT_TRUE(a.attributes.has(kAttrPvt));
  EXPECT_EQ(a.scan_flags, kScanFlagAreaScan | kScanFlagPersonalAdd);
  // The group prints as 47 because 'G' is 0x47, and type 10 is likewise hexadecimal, the local
  // type 0x10.
  EXPECT_EQ(Summary(a), "LOCAL.AREA|LOCAL.AREA|/jam/local|fmt=4|type=10|brd=0|grp=47|2:5020/9.1");
}

TEST_F(AreaDefTest, TheVerboseSwitchShowsEveryDefinitionAsGiven) {
  run_options().verbose = 1;
  output().clear();
  AreaDefinition d = Def(kFormatXbbs, kAreaEcho, "X.AREA", "/xbbs", 3);
  d.group = 0x8002;
  d.aka = ftn_node_address(2, 5020, 1, 4);
  Add(d);
  // The numbers here are decimal, unlike in the summaries: group 0x8002 shows as 32770. The line
  // appears although the format is then dropped, so it must be written before the checks.
  EXPECT_EQ(output(), "\n  fmt=512, eid=\"X.AREA\", pth=\"/xbbs\", brd=3, gid=32770, aka=2:5020/1.4");
  EXPECT_EQ(list().count, 0u);
}

TEST_F(AreaDefTest, SettersKeepTheirBounds) {
  AreaDefinition d;
  d.set_echoid(std::string(100, 'E').c_str());
  d.set_desc(std::string(60, 'D').c_str());
  d.set_path(std::string(300, 'P').c_str());
  EXPECT_EQ(std::string(d.echoid), std::string(80, 'E'));
  EXPECT_EQ(std::string(d.desc), std::string(44, 'D'));
  EXPECT_EQ(std::string(d.path), std::string(259, 'P'));
  d.set_path("'/quoted path'");
  EXPECT_STREQ(d.path, "/quoted path");
  EXPECT_STREQ(d.set_origin_text(std::string(70, 'O').c_str()), std::string(63, 'O').c_str());
  d.reset();
  // Joined by a bitwise or, the values give 0 only if each of them is 0, so one comparison covers
  // all the fields.
  EXPECT_EQ(d.echoid[0] | d.desc[0] | d.path[0] | d.origin[0], 0);
  EXPECT_EQ(d.format | d.type | d.board | d.origin_index, 0u);
}

TEST_F(AreaDefTest, OriginIndexes) {
  load("ORIGIN First\nORIGIN Second");
  AreaDefinition d;
  // The result is the index of the text in the list of origins, and an unknown text is appended
  // first: after First and Second, "Third" becomes 2. A blank text returns the index set before
  // and adds nothing.
  EXPECT_EQ(d.set_origin("Second"), 1u);
  EXPECT_EQ(d.set_origin("   "), 1u);  // blank: kept
  EXPECT_EQ(d.set_origin("Third"), 2u);
  EXPECT_EQ(d.set_origin("second"), 3u);  // case counts
  ASSERT_EQ(g_config->origins.count, 4);
  EXPECT_STREQ(g_config->origins[3].text, "second");
  EXPECT_EQ(d.set_origin("First"), 0u);
}

}  // namespace
