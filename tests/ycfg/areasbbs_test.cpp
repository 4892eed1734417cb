// AREAS.BBS-style lists through AREAFILE lines of a main configuration:
// the lines that are skipped, the origin line, boards and paths giving the
// formats, descriptions, DOS paths reaching the bases through the drive
// table; several lists on one line and across lines; the echo ids that
// the list gives to areas defined later; files that cannot be read, are
// damaged or are not text at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/area/area_context.h"
#include "app/config/config_source.h"
#include "foreign_fixture.h"
#include "support/jambuilder.h"
#include "yall/paths.h"
#include "ycfg/areasbbs.h"
#include "ymb3/jam.h"

namespace {

using Strings = std::vector<std::string>;

// These tests write a list, load a configuration whose AREAFILE line names it, and check the
// areas, the traces of what was submitted and the errors. AreasBbsFile further down skips the
// configuration text.
class AreasBbs : public ForeignTest {
 protected:
  bool Recorded(const std::string& path) {
    for (const ConfigSourceRecord& r : config_sources())
      if (path == r.path) return true;
    return false;
  }
  std::string home() const { return dir_.path() + "/"; }
};

// Descriptions are cut at 44 characters, here the 40 x and the four blanks. The blanks at the end
// then go too, so LONG.ECHO is left with exactly 40 x.
const std::string kLong = std::string(40, 'x') + "    " + std::string(16, 'y');  // 60 characters

// The first line gives the origin, the next eight are passed over by their first character or
// word, eight give areas, and the last two hold one word or blanks. Boards 123, 345 and 501 become
// formats 1, 2 and 16. A leading $ gives Squish, a leading ! or a third word jam gives JAM, and
// the plain paths give message folders.
const std::string kList =
    "Our BBS ! Joe Sysop\n"
    "; a comment line\n"
    "% percent\n"
    "- dash\n"
    "# hash\n"
    "@ at\n"
    "P PASS.ECHO C:\\PASS\n"
    "Passthru OTHER.PASS\n"
    "PASSTHRU:ALSO skipped\n"
    "   123 HUDSON.ECHO\n"
    "345 YELV.ECHO ; Yelvbase echo\n"
    "501 MSG501.ECHO\n"
    "$C:\\SQ\\SQUISH.ECHO SQUISH.ECHO\n"
    "C:\\JAM\\JAMWORD JAMWORD.ECHO jam\n"
    "!C:\\JAM\\BANG BANG.ECHO\n"
    "\tC:\\MSG\\MYECHO MYECHO.ECHO ;   My echo   \r\n"
    "C:\\MSG\\LONG LONG.ECHO ;" + kLong + "\n"
    "LONELYWORD\n"
    " \t \n";

TEST_F(AreasBbs, TheListGivesItsAreas) {
  write("areas.bbs", kList);
  const Strings traces = load_traced("ADDRESS 2:5020/1\nAREAPATH " + home() + "\nAREAFILE AreasBBS areas.bbs");
  EXPECT_EQ(errors(), 0u);
  // What was submitted, the AKA left unset.
  EXPECT_EQ(traces, (Strings{
                        "fmt=1, eid=\"HUDSON.ECHO\", pth=\"\", brd=123, gid=0, aka=0:0/0.0",
                        "fmt=2, eid=\"YELV.ECHO\", pth=\"\", brd=345, gid=0, aka=0:0/0.0",
                        "fmt=16, eid=\"MSG501.ECHO\", pth=\"501\", brd=501, gid=0, aka=0:0/0.0",
                        "fmt=8, eid=\"SQUISH.ECHO\", pth=\"C:/SQ/SQUISH.ECHO\", brd=0, gid=0, aka=0:0/0.0",
                        "fmt=4, eid=\"JAMWORD.ECHO\", pth=\"C:/JAM/JAMWORD\", brd=0, gid=0, aka=0:0/0.0",
                        "fmt=4, eid=\"BANG.ECHO\", pth=\"C:/JAM/BANG\", brd=0, gid=0, aka=0:0/0.0",
                        "fmt=16, eid=\"MYECHO.ECHO\", pth=\"C:/MSG/MYECHO/\", brd=0, gid=0, aka=0:0/0.0",
                        "fmt=16, eid=\"LONG.ECHO\", pth=\"C:/MSG/LONG/\", brd=0, gid=0, aka=0:0/0.0",
                    }));
  EXPECT_EQ(list().formats, kFormatHudson | kFormatYelvbase | kFormatSquish | kFormatJam | kFormatOpus);
  // The same areas once they are in the list: the address is filled from ADDRESS, an empty
  // description has become the echo id, and the path 501 has gained its slash. The fmt here is
  // hexadecimal, so 10 is the 16 of the traces.
  EXPECT_EQ(Summaries(), (Strings{
                             "HUDSON.ECHO|HUDSON.ECHO|123|fmt=1|type=4|brd=123|grp=0|2:5020/1.0",
                             "YELV.ECHO|Yelvbase echo|345|fmt=2|type=4|brd=345|grp=0|2:5020/1.0",
                             "MSG501.ECHO|MSG501.ECHO|501/|fmt=10|type=4|brd=501|grp=0|2:5020/1.0",
                             "SQUISH.ECHO|SQUISH.ECHO|C:/SQ/SQUISH.ECHO|fmt=8|type=4|brd=0|grp=0|2:5020/1.0",
                             "JAMWORD.ECHO|JAMWORD.ECHO|C:/JAM/JAMWORD|fmt=4|type=4|brd=0|grp=0|2:5020/1.0",
                             "BANG.ECHO|BANG.ECHO|C:/JAM/BANG|fmt=4|type=4|brd=0|grp=0|2:5020/1.0",
                             "MYECHO.ECHO|My echo|C:/MSG/MYECHO/|fmt=10|type=4|brd=0|grp=0|2:5020/1.0",
                             "LONG.ECHO|" + std::string(40, 'x') + "|C:/MSG/LONG/|fmt=10|type=4|brd=0|grp=0|2:5020/1.0",
                         }));
  for (uint32_t i = 0; i < list().count; ++i) {
    SCOPED_TRACE(area(i).echoid());
    EXPECT_EQ(Origin(area(i)), "Our BBS ");
    EXPECT_EQ(area(i).attributes.word[0], g_config->attr_echo.word[0]);
    EXPECT_EQ(area(i).attributes.word[1], g_config->attr_echo.word[1]);
  }
}

TEST_F(AreasBbs, TheConfiguredStyleAndFlagsOfTheAreas) {
  write("areas.bbs", "C:\\MSG\\ECHO ECHO\n");
  // FIDOMSGTYPE decides what a plain path becomes: Opus in the test above, FTS1 here.
  load("FIDOMSGTYPE FTS1\nDEFAULTFLAGSECHO Pvt\nAREAFILE AREAS.BBS " + dir_.file("areas.bbs"));
  ASSERT_EQ(list().count, 1u);
  EXPECT_EQ(area(0).format, static_cast<uint32_t>(kFormatFts));
  EXPECT_EQ(area(0).attributes.word[0], g_config->attr_echo.word[0]);
  EXPECT_TRUE(area(0).attributes.has(kAttrPvt));
}

TEST_F(AreasBbs, DosPathsReachTheirBasesThroughTheDriveTable) {
  // C: now stands for the test directory, so C:\JAM\MYECHO leads to jam/myecho inside it. The area
  // keeps its DOS path, as the check of path() shows; the table comes into play when the base is
  // opened.
  platform::set_drive_map("C=" + dir_.path());
  platform::make_directory((home() + "jam").c_str());
  jamfixture::Base base;
  for (int i = 0; i < 2; ++i) {
    jamfixture::Message m;
    m.subfields = {{2, "Sender"}, {3, "All"}, {6, "Subject"}};
    m.text = "Text\r";
    base.add(m);
  }
  base.write(home() + "jam/myecho");  // found whatever the case the list uses
  write("areas.bbs", "C:\\JAM\\MYECHO MYECHO jam\n");
  load("AREAFILE AreasBBS " + dir_.file("areas.bbs"));
  ASSERT_EQ(list().count, 1u);
  EXPECT_STREQ(area(0).path(), "C:/JAM/MYECHO");

  // These settings are global to the process, so they are copied here and put back after JamExit
  // for the tests that follow.
  const MsgBaseSettings saved = msgbase_settings;
  msgbase_settings.usercount = 0;
  msgbase_settings.sharemode = g_config->file_share_mode;
  msgbase_settings.maxtext = 65536;
  JamInit(false);
  Area& a = *list().areas[0];
  OpenArea(a);
  ASSERT_NE(a.context, nullptr);
  EXPECT_EQ(a.msgnos.count, 2);
  CloseArea(a);
  JamExit();
  msgbase_settings = saved;
}

// After each named file the whole list collected so far is submitted, not just the new areas. With
// a.bbs and then b.bbs that is A, then A and B: the traces show A, A, B while the area list holds
// two areas. Submitting A again is also what gives it the later origin.
TEST_F(AreasBbs, ListsOnOneLineAndAcrossLines) {
  write("a.bbs", "First BBS ! Sysop\nC:\\MSG\\A A.ECHO\n");
  write("b.bbs", "Second BBS ! Sysop\nC:\\MSG\\B B.ECHO\n");
  write("c.bbs", "C:\\MSG\\C C.ECHO\n");
  struct Case {
    const char* label;
    std::string lines;
    Strings submitted;  // echo ids in the order of submission
    Strings origins;    // of the areas in the list
  } cases[] = {
      {"the second list submits the first one's areas again, with its origin",
       "AREAFILE AreasBBS a.bbs b.bbs", {"A.ECHO", "A.ECHO", "B.ECHO"}, {"Second BBS ", "Second BBS "}},
      {"a list without an origin line keeps the one in force",
       "AREAFILE AreasBBS a.bbs c.bbs", {"A.ECHO", "A.ECHO", "C.ECHO"}, {"First BBS ", "First BBS "}},
      {"a later line submits the earlier line's areas too",
       "AREAFILE AreasBBS b.bbs\nAREAFILE AREAS.BBS a.bbs", {"B.ECHO", "B.ECHO", "A.ECHO"},
       {"First BBS ", "First BBS "}},
      {"a missing list still submits the areas read before",
       "AREAFILE AreasBBS a.bbs missing.bbs", {"A.ECHO", "A.ECHO"}, {"First BBS "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Called by hand to give each case a fresh configuration. The directory keeps its files, so
    // the lists written before the loop can still be read.
    TearDown();
    SetUp();
    Strings ids;
    for (const std::string& t : load_traced("AREAPATH " + home() + "\n" + c.lines)) {
      const size_t at = t.find("eid=\"") + 5;
      ids.push_back(t.substr(at, t.find('"', at) - at));
    }
    EXPECT_EQ(ids, c.submitted);
    Strings origins;
    for (uint32_t i = 0; i < list().count; ++i) origins.push_back(Origin(area(i)));
    EXPECT_EQ(origins, c.origins);
  }
}

TEST_F(AreasBbs, AnAreaDefinedLaterTakesTheEchoIdOfItsPath) {
  write("areas.bbs", "C:\\MSG\\MYECHO MYECHO ; My echo\n");
  // The definition leaves its echo id empty and spells the path in other letter case, so the match
  // must ignore case. The id and description come from the list; the format and the path's
  // spelling come from the definition.
  load("AREAFILE AreasBBS " + dir_.file("areas.bbs") + "\n"
       "AREADEF \"\" \"\" 0 ECHO FTS1 c:\\msg\\myecho\n");
  // The definition found its echo id, merged with the list's area and
  // replaced it.
  EXPECT_EQ(Summaries(), (Strings{"MYECHO|My echo|c:/msg/myecho/|fmt=20|type=4|brd=0|grp=0|0:0/0.0"}));
}

TEST_F(AreasBbs, ReadingLinesSourcesAndOptions) {
  const std::string file = write("areas.bbs", "C:\\MSG\\A A.ECHO\n");
  struct Case {
    const char* label;
    std::string line;
    bool quiet;
    bool shown;
    bool recorded;
    uint32_t areas;
  } cases[] = {
      {"quiet: recorded, not shown", "AREAFILE AreasBBS " + file, true, false, true, 1},
      {"talking: shown and recorded", "AREAFILE AreasBBS " + file, false, true, true, 1},
      {"options are no files; /NOCHK keeps it unrecorded", "AREAFILE AreasBBS -X /NOCHK " + file, false, true, false, 1},
      {"a missing file says nothing", "AREAFILE AreasBBS " + dir_.file("missing.bbs"), false, false, false, 0},
      {"no file at all", "AREAFILE AreasBBS -S", false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    run_options().quiet = c.quiet;
    const std::string shown = load(c.line);
    EXPECT_EQ(shown.find("\n* Reading " + file) != std::string::npos, c.shown) << shown;
    // This asks about areas.bbs even where the line names missing.bbs or no file, so the records
    // of earlier cases must be gone by then.
    EXPECT_EQ(Recorded(file), c.recorded);
    EXPECT_EQ(list().count, c.areas);
    EXPECT_EQ(errors(), 0u);
  }
}

// ---- the list into the echo-area list ------------------------------------------------

struct Record {
  std::string echoid, path, desc;
  bool operator==(const Record&) const = default;
};

// Calls the reader with a list and an origin of its own, so the tests see the records as the
// reader stores them, before submission. A JAM path still carries its ! here, which the submitted
// areas above no longer show.
class AreasBbsFile : public ForeignTest {
 protected:
  void SetUp() override {
    ForeignTest::SetUp();
    context_.load_settings(*g_config, 1);
  }
  // The reader adds to list_ and overwrites origin_ only on an origin line, so both carry over
  // from one call to the next. A test that reads several files must reset what it checks.
  AreasBbsResult Read(const std::string& bytes) {
    const std::string file = write("list.bbs", bytes);
    return ReadAreasBbsFile(context_, file.c_str(), origin_, "");
  }
  std::vector<Record> Records() const {
    std::vector<Record> out;
    for (int32_t i = 0; i < list_.area_count; ++i)
      out.push_back({list_.areas[i]->echoid, list_.areas[i]->path, list_.areas[i]->desc});
    return out;
  }

  // Must stay declared before context_, which is built with a reference to it: members are
  // constructed in order of declaration.
  EchoAreaList list_;
  AreaFileReader context_{list_};
  char origin_[kForeignOriginSize] = {};
};

TEST_F(AreasBbsFile, DamagedAndForeignBytes) {
  // The length is given because the bytes include zeros; without it the string would end after the
  // first two.
  const std::string garbage("\xFF\xFE\x00\x01\x02\x80\x90 \x00\x00\xFF\xFF", 12);
  // In these cases passed counts the lines with a single word. A zero byte after C:\MSG\A hides
  // A.ECHO, so that line is passed while the next one gives its area. The dropped tail of an
  // overlong line is neither counted nor read as a new line, so X.ECHO does not appear.
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<Record> records;
    int32_t passed;
  } cases[] = {
      {"an empty file", "", {}, 0},
      {"binary bytes: one word a line", garbage + "\n" + garbage, {}, 2},
      {"a zero byte ends the line", "C:\\MSG\\A" + std::string(1, '\0') + " A.ECHO\nC:\\MSG\\B B.ECHO\n",
       {{"B.ECHO", "C:/MSG/B/", ""}}, 1},
      {"the tail of an overlong line is dropped",
       "C:\\MSG\\A A.ECHO ;" + std::string(300, 'd') + " C:\\MSG\\X X.ECHO\nC:\\MSG\\B B.ECHO",
       {{"A.ECHO", "C:/MSG/A/", std::string(44, 'd')}, {"B.ECHO", "C:/MSG/B/", ""}}, 0},
      {"an overlong word without a line end", std::string(3000, 'w'), {}, 1},
      {"the last line ends without a line end: no third word", "C:\\MSG\\A A.ECHO",
       {{"A.ECHO", "C:/MSG/A/", ""}}, 0},
      {"a JAM word on a path marked already", "!C:\\JAM\\A A.ECHO JAM\n", {{"A.ECHO", "!C:/JAM/A", ""}}, 0},
      {"a path alone", "C:\\MSG\\A\n C:\\MSG\\B ; described\n", {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Read appends, so without this the records of earlier cases would be compared too.
    list_.clear();
    const AreasBbsResult r = Read(c.bytes);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(Records(), c.records);
    EXPECT_EQ(r.areas, static_cast<int32_t>(c.records.size()));
    EXPECT_EQ(r.passed, c.passed);
  }
}

TEST_F(AreasBbsFile, RecordedDescriptionsFillWhatTheListLacks) {
  list_.add_description("a.echo", "From the descriptions");
  // The recorded id is in lower case and still matches. A bare semicolon counts as a description,
  // though an empty one, and so keeps the recorded text out. The repeated echo id gives three
  // records, as the reader does not merge them.
  Read("C:\\MSG\\A A.ECHO\nC:\\MSG\\B A.ECHO ;\nC:\\MSG\\C A.ECHO ; Own\n");
  EXPECT_EQ(Records(), (std::vector<Record>{{"A.ECHO", "C:/MSG/A/", "From the descriptions"},
                                            {"A.ECHO", "C:/MSG/B/", ""},
                                            {"A.ECHO", "C:/MSG/C/", "Own"}}));
}

TEST_F(AreasBbsFile, TheOriginLine) {
  struct Case {
    const char* label;
    std::string bytes;
    std::string origin;
  } cases[] = {
      {"text in front of the mark, its blank kept", "Our BBS !Sysop\n", "Our BBS "},
      {"a mark in the first place is a path", "!C:\\JAM\\A A.ECHO\n", "Before"},
      {"a mark inside the description is no origin", "C:\\MSG\\A A.ECHO ; Wow!\n", "Before"},
      {"a long origin keeps 63 characters", std::string(100, 'o') + "!\n", std::string(63, 'o')},
      {"the last origin line wins", "One ! a\nTwo ! b\n", "Two "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A known text shows the difference between an origin left alone and one that was cleared.
    copy_bounded(origin_, "Before", sizeof origin_);
    Read(c.bytes);
    EXPECT_EQ(std::string(origin_), c.origin);
  }
}

TEST_F(AreasBbsFile, TheNameIsJoinedToTheAreaDirectory) {
  write("sub/list.bbs", "C:\\MSG\\A A.ECHO\n");
  char area_dir[260];
  set_dir_path(area_dir, (dir_.path() + "/sub").c_str());
  // area_path holds a pointer, not a copy, so area_dir must stay alive and unchanged until the
  // read is done.
  context_.area_path = area_dir;
  EXPECT_TRUE(ReadAreasBbsFile(context_, "list.bbs", origin_, "").opened);
  EXPECT_EQ(list_.area_count, 1);
  context_.area_path = nullptr;
  EXPECT_FALSE(ReadAreasBbsFile(context_, "", origin_, "").opened);
  EXPECT_FALSE(ReadAreasBbsFile(context_, nullptr, origin_, "").opened);
}

TEST_F(AreasBbsFile, TheBaseDirectoryPrefixesRelativePaths) {
  write("list.bbs",
        "501 BOARD\n"
        "msg\\rel REL\n"
        "$sq\\rel SQREL\n"
        "C:\\MSG\\ABS ABS\n"
        "/srv/msg/abs UNIXABS\n");
  // The base directory goes in front of paths with neither a drive nor a leading slash. The $ does
  // not get in the way: $sq\rel becomes /srv/tm/sq/rel. Board 501 is prefixed as well, since its
  // number serves as its folder name.
  copy_bounded(context_.base_dir, "/srv/tm/", sizeof context_.base_dir);
  // The submissions are checked through their traces, so tracing is switched on and earlier output
  // cleared before the first call.
  run_options().verbose = 1;
  output().clear();
  char args[300];
  copy_bounded(args, dir_.file("list.bbs").c_str(), sizeof args);
  LoadAreasBbs(context_, args);
  // Submitting again does not prefix twice.
  copy_bounded(args, dir_.file("missing.bbs").c_str(), sizeof args);
  // The missing file adds no area, but the five already in the list are submitted again, which
  // makes ten paths in all.
  LoadAreasBbs(context_, args);
  run_options().verbose = 0;
  const Strings paths = [&] {
    Strings out;
    for (const std::string& t : Traces(output())) {
      const size_t at = t.find("pth=\"") + 5;
      out.push_back(t.substr(at, t.find('"', at) - at));
    }
    return out;
  }();
  const Strings once{"/srv/tm/501", "/srv/tm/msg/rel/", "/srv/tm/sq/rel", "C:/MSG/ABS/", "/srv/msg/abs/"};
  Strings twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(paths, twice);
}

}  // namespace
