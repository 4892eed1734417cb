// The configuration reader: comments, keyword lines, unknown keywords,
// conditional sections, IGNORE, includes, the group file, the fatal open
// error, and the three dispatch stages.

#include "app/config/config_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/area/area_list.h"
#include "app/config/area_definitions.h"
#include "app/config/config_source.h"
#include "app/config/keyword_table.h"
#include "support/config_fixture.h"
#include "support/logcapture.h"
#include "yall/checksum.h"
#include "yall/groupset.h"
#include "yall/strutil.h"

namespace {

using Reader = ConfigTest;
using Robots = std::vector<std::string>;

// Feeds small configuration files to the reader and compares the stored names, the error count,
// the printed output and the recorded sources. MAILROBOT serves as the probe: its name reaches the
// list only if the line was acted on, and since a name is stored once, the lines use different
// names. Most tests go through write() and read() of the fixture. Fatal errors are run in a child
// process because they end the program, and the dispatch tests hand DispatchKeyword a key, a
// letter and a value directly.
TEST_F(Reader, CommentsAndKeywordLines) {
  write("y.cfg",
        "\n"
        "   \t \n"
        "1MAILROBOT Digit\n"
        "; MAILROBOT Semicolon\n"
        "# MAILROBOT Hash\n"
        "[MAILROBOT] Bracket\n"
        "\x80MAILROBOT High\n"
        "MAILROBOT Plain\n"
        "  \t MAILROBOT Indented\n"
        "mailrobot Lower ; a comment\n"
        "MAILROBOT\tTabbed\r\n"
        "MAILROBOT Last");  // no line end
  EXPECT_EQ(read("y.cfg"), " ... ");
  // Lines that start with a digit, a semicolon, a hash, a bracket or a high byte leave no name and
  // no error. The trailing comment and the carriage return are cut from the value, and a last line
  // without a line end still counts.
  EXPECT_EQ(robots(), (Robots{"Plain", "Indented", "Lower", "Tabbed", "Last"}));
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(bell_.bells, 0);
}

TEST_F(Reader, UnknownKeyword) {
  write("sub/y.cfg", "MAILROBOT A\nNoSuchKeyword some value\n");
  // The message names the file without its directory, although the full path was given.
  EXPECT_EQ(read(dir_.file("sub/y.cfg")), " ... \n* y.cfg: Unknown keyword \"NoSuchKeyword\" at line 2.");
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(bell_.bells, 1);

  run_options().mute = 1;
  read(dir_.file("sub/y.cfg"));
  EXPECT_EQ(errors(), 2u) << "the count goes on over files";
  EXPECT_EQ(bell_.bells, 1) << "muted";

  // Silent reading reports nothing.
  output().clear();
  ReadConfigLines(dir_.file("sub/y.cfg").c_str(), 1);
  EXPECT_EQ(output(), " ... ");
  EXPECT_EQ(errors(), 2u);
}

TEST_F(Reader, ProgressLinesUnlessQuiet) {
  write("inc.cfg", "MAILROBOT Inner\n");
  write("y.cfg", "MAILROBOT Outer\nINCLUDE inc.cfg\nAREAFILE Other c:\\x\n");
  EXPECT_EQ(read("y.cfg"), " ... ");
  run_options().quiet = 0;
  std::string main = dir_.file("y.cfg"), inc = dir_.file("inc.cfg");
  // The Including line shows the name as written, the Reading line the completed path. Resuming is
  // printed after an include and also after an AREAFILE line.
  EXPECT_EQ(read("y.cfg"), " ... \n* Reading " + main + "\n* Including inc.cfg\n* Reading " + inc + "\n* Resuming " +
                               main + "\n* Handling AREAFILE Other c:\\x\n* Resuming " + main);
}

TEST_F(Reader, TraceLines) {
  run_options().verbose = 1;
  write("y.cfg", "IF WIN32\nMAILROBOT Skipped\nENDIF\nMAILROBOT Read\n");
  // The sign shows the state after the line was handled: IF WIN32 is already marked with a minus,
  // and ENDIF with a plus because it ends the skipping.
  EXPECT_EQ(read("y.cfg"),
            " ... \n -0001: IF WIN32\n -0002: MAILROBOT Skipped\n +0003: ENDIF \n +0004: MAILROBOT Read");
}

// There is one condition at a time, not a stack. In IF 0, IF 1, A, ENDIF, B the inner IF is
// counted as an error but still replaces the outer condition, so A is read; the ENDIF then closes
// the section and B is read too. A second ELSE is likewise an error, yet the lines after it are
// read.
TEST_F(Reader, ConditionalSections) {
  struct Case {
    const char* label;
    const char* text;
    Robots robots;
    uint32_t errors;
  } cases[] = {
      {"this build is Linux", "IF LINUX\nMAILROBOT A\nELSE\nMAILROBOT B\nENDIF\n", {"A"}, 0},
      {"and not Windows", "IF WIN32\nMAILROBOT A\nELSE\nMAILROBOT B\nENDIF\n", {"B"}, 0},
      {"nor OS/2", "IF OS/2\nMAILROBOT A\nELSE\nMAILROBOT B\nENDIF\n", {"B"}, 0},
      {"IF 0", "IF 0\nMAILROBOT A\nENDIF\nMAILROBOT C\n", {"C"}, 0},
      {"IF no", "IF no\nMAILROBOT A\nENDIF\n", {}, 0},
      {"IF 5", "IF 5\nMAILROBOT A\nENDIF\n", {"A"}, 0},
      {"ELIF taken", "IF 0\nMAILROBOT A\nELIF yes\nMAILROBOT B\nELSE\nMAILROBOT C\nENDIF\n", {"B"}, 0},
      {"ELIF after a taken branch", "IF 1\nMAILROBOT A\nELIF 1\nMAILROBOT B\nELSEIF 1\nMAILROBOT C\nENDIF\n", {"A"}, 0},
      {"ELSEIF", "IF 0\nMAILROBOT A\nELSEIF UNIX\nMAILROBOT B\nENDIF\n", {"B"}, 0},
      {"nested IF replaces the condition", "IF 0\nIF 1\nMAILROBOT A\nENDIF\nMAILROBOT B\n", {"A", "B"}, 1},
      {"misplaced ELSE, then ENDIF", "ELSE\nMAILROBOT A\nENDIF\nMAILROBOT B\n", {"A", "B"}, 2},
      {"second ELSE", "IF 1\nELSE\nMAILROBOT A\nELSE\nMAILROBOT B\nENDIF\n", {"B"}, 1},
      {"misplaced ENDIF", "ENDIF\nMAILROBOT A\n", {"A"}, 1},
      {"misplaced ELIF", "ELIF 1\nMAILROBOT A\n", {"A"}, 1},
      {"unknown keyword in a skipped branch", "IF 0\nNoSuchKeyword\nENDIF\n", {}, 0},
      {"IGNORE region", "IGNORE\nMAILROBOT A\nNoSuchKeyword\nIGNORE\nMAILROBOT B\n", {"B"}, 0},
  };
  for (const Case& c : cases) {
    // Each case needs an empty record and an error count of 0. The framework also calls SetUp
    // before the loop and TearDown after it, so both must stand two calls in a row.
    SetUp();
    write("y.cfg", c.text);
    read("y.cfg");
    EXPECT_EQ(robots(), c.robots) << c.label;
    EXPECT_EQ(errors(), c.errors) << c.label;
    TearDown();
  }
}

TEST_F(Reader, MisplacedConditionalMessages) {
  write("y.cfg", "ELSE\nENDIF\nIF 1\nIF 1\nELSE\nELIF 1\nELSE\nENDIF\nENDIF\n");
  EXPECT_EQ(read("y.cfg"),
            " ... "
            "\n* y.cfg: Misplaced ELSE at line 1."
            "\n* y.cfg: Misplaced ENDIF at line 2."  // ELSE alone opens no section
            "\n* y.cfg: Misplaced IF at line 4. IF's cannot be nested."
            "\n* y.cfg: Misplaced ELIF/ELSEIF at line 6."
            "\n* y.cfg: Misplaced ELSE at line 7."
            "\n* y.cfg: Misplaced ENDIF at line 9.");
  EXPECT_EQ(errors(), 6u);
}

TEST_F(Reader, ConditionsSpanFilesButIgnoreDoesNot) {
  // The IF of the main file covers the included file's lines; an IGNORE
  // left open in the included file ends with it.
  write("inc.cfg", "MAILROBOT InIncluded\nIGNORE\nMAILROBOT IgnoredInIncluded\n");
  write("y.cfg", "IF 0\nINCLUDE inc.cfg\nENDIF\nINCLUDE inc.cfg\nMAILROBOT AfterInclude\n");
  read("y.cfg");
  // The first INCLUDE adds nothing under IF 0; the second adds InIncluded. AfterInclude shows that
  // the open IGNORE did not outlive its file.
  EXPECT_EQ(robots(), (Robots{"InIncluded", "AfterInclude"}));
  // An IGNORE in the including file does not reach into the included one.
  SetUp();
  write("inc2.cfg", "MAILROBOT Included\n");
  write("y2.cfg", "IGNORE\nMAILROBOT Skipped\nIGNORE\nINCLUDE inc2.cfg\n");
  read("y2.cfg");
  EXPECT_EQ(robots(), (Robots{"Included"}));
}

TEST_F(Reader, IncludesAreRecordedAsSources) {
  write("inc.cfg", "MAILROBOT Inner\n");
  write("y.cfg", "INCLUDE inc.cfg\nINCLUDE " + dir_.file("inc.cfg") + "\n");
  read("y.cfg");
  // The main file and two includes: a file included twice is recorded twice, even when it is named
  // in two ways.
  ASSERT_EQ(config_sources().count, 3);
  EXPECT_STREQ(config_sources()[0].path, dir_.file("y.cfg").c_str());
  EXPECT_STREQ(config_sources()[1].path, dir_.file("inc.cfg").c_str());
  EXPECT_NE(config_sources()[1].time, 0u);
  EXPECT_EQ(robots(), (Robots{"Inner"})) << "the second include adds nothing new";
  EXPECT_EQ(config_reader().depth, 0u);
}

// The tests run in another directory than the home directory: a relative
// include with a directory part is found under the home directory all the
// same.
TEST_F(Reader, AnIncludeWithADirectoryPartIsUnderTheHomeDirectory) {
  write("inc/areas.inc", "MAILROBOT Nested\n");
  // A missing include would end the program, so reaching the checks shows that the backslash form
  // was found as well.
  write("y.cfg", "INCLUDE inc/areas.inc\nINCLUDE inc\\areas.inc\n");
  read("y.cfg");
  EXPECT_EQ(robots(), (Robots{"Nested"}));
  EXPECT_EQ(errors(), 0u);
  ASSERT_GE(config_sources().count, 2);
  EXPECT_STREQ(config_sources()[1].path, dir_.file("inc/areas.inc").c_str());
}

TEST_F(Reader, SelfIncludeEndsInAMessage) {
  write("y.cfg", "MAILROBOT A\nINCLUDE y.cfg\n");
  read("y.cfg");
  EXPECT_NE(output().find("INCLUDE nested too deeply at line 2."), std::string::npos);
  // Only the innermost level reports; the outer levels then finish normally and bring depth back
  // to 0.
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(config_reader().depth, 0u);
}

TEST_F(Reader, MissingFileIsFatal) {
  struct Case {
    const char* label;
    const char* main;
    std::string path;
  } cases[] = {
      {"main file", nullptr, dir_.file("none.cfg")},
      {"include", "MAILROBOT A\nINCLUDE gone.cfg\n", dir_.file("gone.cfg")},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so that lines[0] is the first line of this case's error.
    LogCapture log;
    if (c.main) write("y.cfg", c.main);
    // The exit happens in a child process, so changes it makes in memory are lost here. That
    // leaves the exit code and the log to check.
    EXPECT_EXIT(ReadConfigLines(c.main ? "y.cfg" : "none.cfg", 0), ::testing::ExitedWithCode(34), "") << c.label;
    auto lines = log.lines();
    ASSERT_GE(lines.size(), 4u) << c.label;
    // Compared only up to the comma, so the test does not depend on what follows the source name.
    EXPECT_EQ(lines[0].rfind("! Open error exit at [config_reader.cpp,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "! Unable to open configuration file.");
    EXPECT_EQ(lines[2], ": " + c.path);
    EXPECT_NE(lines[3].find(" reports error 2: "), std::string::npos) << lines[3];
  }
}

// Only a regular file is read: a directory, a device (which would be read
// for ever) or a FIFO (which would stop the start) is the open error, and
// the INCLUDE line that named it is logged with it.
TEST_F(Reader, AnIncludeOfAnythingButARegularFileIsTheOpenError) {
  const std::string fifo = dir_.file("fifo");
  // Without the FIFO its case would run into a missing file instead and test the wrong error.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir_.path(), "Is a directory"},
      {"/dev/zero", "error 22: Invalid parameter"},
      {fifo, "error 22: Invalid parameter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    write("y.cfg", "MAILROBOT A\nINCLUDE " + c.path + "\n");
    EXPECT_EXIT(ReadConfigLines("y.cfg", 0), ::testing::ExitedWithCode(34), "");
    auto lines = log.lines();
    // One line more than for a missing main file: the reason is followed by the INCLUDE line's
    // place.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "! Unable to open configuration file.");
    EXPECT_EQ(lines[2], ": " + c.path);
    EXPECT_NE(lines[3].find(c.reason), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4], ": INCLUDE at y.cfg, line 2.");
  }
}

// ---- dispatch stages -----------------------------------------------------------

TEST_F(Reader, SwitchValues) {
  struct Case {
    const char* value;
    uint8_t byte;
  } cases[] = {{"", 1},  {"yes", 1}, {"Y", 1},  {"on", 1},    {"2", 1},   {"1", 1},
               {"no", 0}, {"off", 0}, {"0", 0}, {"maybe", 1}, {"xyz", 0}};
  for (const Case& c : cases) {
    // 7 is neither result, so a byte that was not written is noticed. An empty value means yes,
    // and 2 is stored as 1.
    g_config->switch_bytes[kSwitchUseChrs] = 7;
    char value[16];
    copy_bounded(value, c.value, sizeof value);
    EXPECT_EQ(DispatchKeyword(keyword_crc("USECHRS"), 'U', value), 1);
    EXPECT_EQ(g_config->switch_bytes[kSwitchUseChrs], c.byte) << '"' << c.value << '"';
  }
}

TEST_F(Reader, EachSwitchKeywordSetsItsOwnByte) {
  for (int i = 0; i < kSwitchCount; ++i) {
    // Asks for the opposite of the default, so the byte has to change: a default of 1 gets no, a
    // default of 0 gets yes.
    std::string line = std::string(kSwitchKeywords[i].name) + (kSwitchKeywords[i].default_value ? " no\n" : " yes\n");
    write("y.cfg", line);
    uint8_t before[kSwitchCount];
    // Earlier rounds leave their bytes flipped, so each round compares with a copy taken just
    // before its read, not with the defaults.
    std::memcpy(before, g_config->switch_bytes, sizeof before);
    read("y.cfg");
    for (int j = 0; j < kSwitchCount; ++j)
      EXPECT_EQ(g_config->switch_bytes[j], i == j ? before[j] ^ 1 : before[j]) << kSwitchKeywords[i].name << " byte " << j;
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Reader, LetterArmsAndOlderForms) {
  char value[32] = "Pat*";
  // The group is opened by hand, since patterns are stored only inside a block.
  g_group_settings->add_group("G");
  config_reader().group_block = true;
  // MEMBERPATTERNS by its own name (arm M only), and by its older form.
  EXPECT_EQ(DispatchKeyword(keyword_crc("MEMBERPATTERNS"), 'm', value), 1);
  EXPECT_EQ(DispatchKeyword(keyword_crc("MEMBERPATTERNS"), 'X', value), 0) << "found only under its first letter";
  EXPECT_EQ(DispatchKeyword(0xD095, 'Q', value), 1);
  // G itself, then Pat* once under each form: 1 + 2 = 3. The refused call under X added nothing,
  // and the small letter m was accepted like M.
  EXPECT_EQ(g_group_settings->pattern_count(), 3);
  // Accepted without action.
  EXPECT_EQ(DispatchKeyword(keyword_crc("REMPTY1"), 'R', value), 1);
  // -D: the older forms are unknown.
  run_options().old_keywords = 0;
  EXPECT_EQ(DispatchKeyword(0xD095, 'Q', value), 0);
  EXPECT_EQ(DispatchKeyword(keyword_crc("MEMBERPATTERNS"), 'M', value), 1);
  // The value of the last dispatched keyword stays available to its handler here.
  EXPECT_STREQ(CurrentConfigValue(), value);
}

TEST_F(Reader, IgnoredKeywords) {
  write("y.cfg", "IGNOREDKEYWORD1 anything\nIGNOREDKEYWORD2\n");
  read("y.cfg");
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Reader, AreaFileGoesToItsReader) {
  // Static, because the dispatch lambda has no capture to reach them with.
  static std::string seen;
  static uint16_t seen_key;
  seen.clear();
  SetAreaFileDispatch([](uint16_t key, char* rest) {
    seen_key = key;
    seen = rest;
  });
  CreateAreaCatalog();
  write("y.cfg", "AREAFILE FastEcho c:\\fe ; the tosser\n");
  read("y.cfg");
  DestroyAreaCatalog();
  // The dispatch is global; setting it back keeps later tests from writing into these statics.
  SetAreaFileDispatch(nullptr);
  // The key does not depend on case: FastEcho in the file gives the key of FASTECHO. The rest
  // arrives without the comment and the blank before it.
  EXPECT_EQ(seen_key, keyword_crc("FASTECHO"));
  EXPECT_EQ(seen, "c:\\fe");
  EXPECT_EQ(errors(), 0u);
}

}  // namespace
