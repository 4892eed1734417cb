// AREAFILE lines: the echo list (descriptions by echo id) with its options
// and its configuration-source record, the hand-over of the other program
// words to the readers' dispatch and the sort option of the areas a line
// added; and the echo-area list that those readers fill.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/config/config_source.h"
#include "app/core/run_options.h"
#include "area_definitions_fixture.h"
#include "yall/checksum.h"

namespace {

using Strings = std::vector<std::string>;

// Helpers for AREAFILE tests: the descriptions in list order, and whether a path stands among the
// recorded configuration sources.
class AreaFiles : public AreaDefTest {
 protected:
  void SetUp() override {
    AreaDefTest::SetUp();
  }
  std::vector<std::string> Descriptions() {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list().count; ++i) out.emplace_back(area(i).description());
    return out;
  }
  // The path has to match the recorded one exactly, letter case included.
  bool Recorded(const std::string& path) {
    for (const ConfigSourceRecord& r : config_sources())
      if (path == r.path) return true;
    return false;
  }
};

// Each line ends in a newline, so a test can append its AREAFILE line directly.
constexpr const char* kAreas =
    "AREADEF FIDO.TEST \"Old\" 0 ECHO JAM /jam/fido\n"
    "AREADEF LOCAL \"Old local\" 0 LOCAL JAM /jam/local\n"
    "AREADEF OTHER \"Kept\" 0 ECHO JAM /jam/other\n";

// Ids match without regard to case, a comment after the semicolon is cut off, and a description
// stops at 44 characters, so 60 letters D come back as 44. Neither the line starting with a dash
// nor the unknown id changes or adds an area.
TEST_F(AreaFiles, TheEchoListGivesDescriptions) {
  const std::string file = write("echo.lst",
                                 "; a comment line\n"
                                 "fido.test The Fido test echo ; with a comment\n"
                                 "-LOCAL Not an echo id\n"
                                 "UNKNOWN.ECHO Nobody has it\n"
                                 "\n"
                                 "LOCAL " + std::string(60, 'D') + "\n");
  // The line that names the file being read reaches the console only when quiet is off.
  run_options().quiet = 0;
  std::string shown = load(std::string(kAreas) + "AREAFILE ECHOLIST -S /NOCHK " + file);
  EXPECT_EQ(Descriptions(), (Strings{"The Fido test echo", std::string(44, 'D'), "Kept"}));
  EXPECT_NE(shown.find("\n* Reading " + file), std::string::npos) << shown;
  // With these options the file is left out of the source records; the next test gives none and
  // finds it there.
  EXPECT_FALSE(Recorded(file));
  EXPECT_EQ(list().count, 3u);
}

TEST_F(AreaFiles, TheEchoListIsRecordedAsASource) {
  const std::string file = write("echo.lst", "FIDO.TEST New\n");
  // The old AREA form hands "-FILE" lines over; a full path starting
  // with "/" is the file name, not an option.
  std::string shown = load(std::string(kAreas) + "AREA -FILE Echolist " + file);
  EXPECT_EQ(Descriptions(), (Strings{"New", "Old local", "Kept"}));
  EXPECT_TRUE(Recorded(file));
  EXPECT_EQ(shown.find("Reading"), std::string::npos);  // quiet
}

// A line without a file name, a file that is missing and a bare AREAFILE all leave the
// descriptions alone and raise no error.
TEST_F(AreaFiles, EchoListsThatGiveNothing) {
  struct Case {
    const char* label;
    std::string line;
  } cases[] = {
      {"no file name", "AREAFILE ECHOLIST -S /NOCHK"},
      {"a missing file", "AREAFILE ECHOLIST " + dir_.file("missing.lst")},
      {"nothing at all", "AREAFILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh fixture for each case keeps the three areas and the error count from carrying over.
    TearDown();
    SetUp();
    load(kAreas + c.line);
    EXPECT_EQ(Descriptions(), (Strings{"Old", "Old local", "Kept"}));
    EXPECT_EQ(errors(), 0u);
  }
}

// A slash can start an option as well as a full path. A second slash or a backslash further on
// makes it a path, so /NOCHK is an option but /srv/fido and /echolist\x are file names. A word
// that starts with a dash is an option.
TEST(AreaFileOptions, WordsThatAreOptions) {
  struct Case {
    const char* word;
    bool option;
  } cases[] = {
      {"", false},          {"-S", true},          {"-NOCHK", true}, {"/NOCHK", true}, {"/S=EB", true},
      {"/srv/fido", false}, {"/echolist\\x", false}, {"echo.lst", false}, {"C:\\FIDO\\ECHO.LST", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAreaFileOption(c.word), c.option) << c.word;
}

// A stand-in for the readers of other programs' configurations: it
// records what it was given and submits the areas it names.
struct Dispatched {
  // The dispatch takes a plain function, which cannot carry an object, so what it was given is
  // kept in static members.
  static inline uint16_t key = 0;
  static inline std::string rest;
  static void reader(uint16_t k, char* r) {
    key = k;
    rest = r;
    // The ids are neither in order nor in one letter case, so a sorted list, a reversed one and an
    // untouched one all look different.
    const char* ids[] = {"ZULU", "alpha", "Mike"};
    int n = 0;
    for (const char* id : ids) {
      AreaDefinition d;
      d.format = kFormatJam;
      d.type = kAreaEcho;
      d.set_echoid(id);
      // The counter gives each area a path of its own: /other/0, /other/1 and /other/2.
      d.set_path(("/other/" + std::to_string(n++)).c_str());
      SubmitAreaDefinition(d);
    }
    // A cut argument text does not change the sort option.
    r[0] = '\0';
  }
};

TEST_F(AreaFiles, OtherProgramWordsGoToTheDispatch) {
  // Without a dispatch they add nothing and say nothing.
  load("AREAFILE FASTECHO /fe");
  // The fixture starts with no dispatch set, so this first load meets none.
  EXPECT_EQ(list().count, 0u);
  EXPECT_EQ(errors(), 0u);

  SetAreaFileDispatch(Dispatched::reader);
  load("AREAFILE Squish /etc/squish.cfg -NOCHK");
  // The key is the checksum of the word in capitals, although the line spells it Squish.
  EXPECT_EQ(Dispatched::key, keyword_crc("SQUISH"));
  // The reader gets the rest of the line whole, options included.
  EXPECT_EQ(Dispatched::rest, "/etc/squish.cfg -NOCHK");
  EXPECT_EQ(Echoids(), (Strings{"ZULU", "alpha", "Mike"}));
}

// FIRST and BEFORE were defined ahead of the line and must keep their places, though BEFORE would
// sort first. The sort ignores case: in plain byte order alpha would come after ZULU. A dash
// before the E turns the order round, and when both forms are given the one with the dash decides,
// so /SE -S-E gives ZULU, Mike, alpha.
TEST_F(AreaFiles, TheSortOptionSortsTheAddedAreasOnly) {
  SetAreaFileDispatch(Dispatched::reader);
  struct Case {
    const char* label;
    const char* options;
    Strings order;
  } cases[] = {
      {"-S=", "-S=E", {"FIRST", "BEFORE", "alpha", "Mike", "ZULU"}},
      {"-s without =", "/x -s-e", {"FIRST", "BEFORE", "ZULU", "Mike", "alpha"}},
      {"/S", "/se", {"FIRST", "BEFORE", "alpha", "Mike", "ZULU"}},
      {"-S wins over /S", "/SE -S-E", {"FIRST", "BEFORE", "ZULU", "Mike", "alpha"}},
      {"a path is no option", "/srv/fido/squish.cfg", {"FIRST", "BEFORE", "ZULU", "alpha", "Mike"}},
      {"inside a word", "C:\\MY-SE\\X", {"FIRST", "BEFORE", "ZULU", "alpha", "Mike"}},
      {"no option", "", {"FIRST", "BEFORE", "ZULU", "alpha", "Mike"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    // SetUp has just cleared the dispatch, so it has to be set again before the load.
    SetAreaFileDispatch(Dispatched::reader);
    load(std::string("AREADEF FIRST x 0 ECHO JAM /jam/first\n"
                     "AREADEF BEFORE x 0 ECHO JAM /jam/before\n"
                     "AREAFILE SQUISH ") +
         c.options);
    EXPECT_EQ(Echoids(), c.order);
  }
}

// The reader here submits nothing, so -SE has no areas to work on and ZULU stays ahead of ALPHA.
TEST_F(AreaFiles, ALineThatAddsNoAreaSortsNothing) {
  SetAreaFileDispatch([](uint16_t, char*) {});
  load("AREADEF ZULU x 0 ECHO JAM /jam/z\nAREADEF ALPHA x 0 ECHO JAM /jam/a\nAREAFILE OTHER -SE");
  EXPECT_EQ(Echoids(), (Strings{"ZULU", "ALPHA"}));
}

// ---- the echo-area list -------------------------------------------------------------

using EchoAreas = AreaDefTest;

// A board number is stored as bare digits, so "  +45" becomes 45. Zero is no board and is handled
// as a directory, which gives 0/. A leading $ or ! is kept, the path after it is translated and a
// closing slash is dropped. Other paths are directories and end in exactly one slash, while an
// empty path stays empty.
TEST_F(EchoAreas, PathsBoardsAndBases) {
  load("PATHTRANSLATION C:\\FIDO /srv/fido");
  EchoAreaList l;
  struct Case {
    const char* path;
    const char* stored;
  } cases[] = {
      {"123", "123"},
      {"  +45", "45"},
      {"0", "0/"},
      {"$C:\\FIDO\\SQ\\ECHO\\", "$/srv/fido/SQ/ECHO"},
      {"!C:\\FIDO\\JAM\\ECHO", "!/srv/fido/JAM/ECHO"},
      {"C:\\FIDO\\MSG\\ECHO", "/srv/fido/MSG/ECHO/"},
      {"/msg/echo/", "/msg/echo/"},
      {"", ""},
  };
  for (const Case& c : cases) l.add("ECHO", c.path, nullptr);
  // The loop reads one stored area per case, so the counts have to agree first.
  ASSERT_EQ(l.area_count, static_cast<int32_t>(std::size(cases)));
  for (int32_t i = 0; i < l.area_count; ++i) EXPECT_STREQ(l.areas[i]->path, cases[i].stored) << cases[i].path;
}

// Where add gets no description, the one registered under the id is used, blanks and all, and the
// id matches in either case. One given directly loses its leading blanks.
TEST_F(EchoAreas, Descriptions) {
  EchoAreaList l;
  l.add_description("DESCRIBED", "  From the description file  ");
  l.add("GIVEN", "/msg/a", "   Leading blanks go");
  // The text is 40 + 4 + 20 = 64 characters. The cut at 44 leaves the letters x and four blanks,
  // and the blanks are then trimmed, so 40 characters remain.
  l.add("LONG", "/msg/b", (std::string(40, 'x') + "    " + std::string(20, 'y')).c_str());
  l.add("described", "/msg/c", nullptr);
  l.add("UNDESCRIBED", "/msg/d", nullptr);
  EXPECT_STREQ(l.areas[0]->desc, "Leading blanks go");
  EXPECT_STREQ(l.areas[1]->desc, std::string(40, 'x').c_str());
  EXPECT_STREQ(l.areas[2]->desc, "  From the description file  ");
  EXPECT_STREQ(l.areas[3]->desc, "");
  EXPECT_EQ(l.find_description("nope"), nullptr);
}

TEST_F(EchoAreas, LookupsAndGrowth) {
  EchoAreaList l;
  // Both buffers start empty, and for desc that matters: the lookup fills it only when it holds
  // nothing yet.
  char echoid[81] = "";
  char desc[45] = "";
  // Lookups by path and by index both have to fail cleanly on a list with no entries.
  EXPECT_FALSE(l.echoid_by_path(echoid, "/msg/a/", desc));
  EXPECT_FALSE(l.get(0, nullptr, nullptr, nullptr));
  for (int i = 0; i < 160; ++i)
    l.add(("ECHO" + std::to_string(i)).c_str(), ("/msg/" + std::to_string(i)).c_str(), "Desc");
  for (int i = 0; i < 160; ++i) l.add_description(("ECHO" + std::to_string(i)).c_str(), "x");
  ASSERT_EQ(l.area_count, 160);
  ASSERT_EQ(l.description_count, 160);
  // The path is compared without regard to case and with the closing slash that add put on.
  EXPECT_TRUE(l.echoid_by_path(echoid, "/MSG/151/", desc));
  EXPECT_STREQ(echoid, "ECHO151");
  EXPECT_STREQ(desc, "Desc");
  // A description the caller already has is kept, so Own is still there after the lookup.
  std::strcpy(desc, "Own");
  EXPECT_TRUE(l.echoid_by_path(echoid, "/msg/7/", desc));
  EXPECT_STREQ(echoid, "ECHO7");
  EXPECT_STREQ(desc, "Own");
  const char* e = nullptr;
  const char* p = nullptr;
  const char* d = nullptr;
  EXPECT_TRUE(l.get(159, &e, &p, &d));
  EXPECT_STREQ(e, "ECHO159");
  EXPECT_STREQ(p, "/msg/159/");
  // Valid indexes run from 0 to 159; the count itself and negative numbers are refused.
  EXPECT_FALSE(l.get(160, &e, &p, &d));
  EXPECT_FALSE(l.get(-1, &e, &p, &d));
  // Clearing resets the pointers to null as well as the count.
  l.clear();
  EXPECT_EQ(l.area_count, 0);
  EXPECT_EQ(l.areas, nullptr);
  EXPECT_EQ(l.descriptions, nullptr);
}

}  // namespace
