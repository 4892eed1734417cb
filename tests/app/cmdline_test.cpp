// The command line: YLVCMD and the arguments becoming run options, the
// D'Bridge editor mode, the usage text, and keystacking words becoming keys
// in the keyboard queue.

#include "app/cmdline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/core/run_options.h"
#include "support/keyboard_fixture.h"
#include "yall/fatal.h"
#include "yall/strutil.h"

namespace {

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    ResetRunOptions();
    tracker_settings() = TrackerSettings{};
  }
  // Applies YLVCMD and the arguments after a program name.
  static void apply(const char* ylvcmd, std::vector<std::string> args, const char* program = "yelvar") {
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    for (std::string& a : args) argv.push_back(a.data());
    ApplyCommandLine(ylvcmd, static_cast<int>(argv.size()), argv.data());
  }
};

// The change a row makes to the options at start; nothing else may change.
using Change = void (*)(RunOptions&);

struct OptionCase {
  const char* label;
  const char* ylvcmd;
  std::vector<std::string> args;
  Change change;
};

void none(RunOptions&) {}
void set(char* field, size_t size, const std::string& text) { copy_bounded(field, text.c_str(), size); }
#define SET(field, text) set(o.field, sizeof o.field, text)

TEST_F(CommandLine, OptionsBecomeRunOptions) {
  const OptionCase cases[] = {
      {"nothing given", nullptr, {}, none},
      {"an empty environment value", "", {}, none},
      {"an unknown letter is ignored", nullptr, {"-K", "/J=3"}, none},
      {"a lone dash or slash", nullptr, {"-", "/"}, none},
      {"-C joined to its file", nullptr, {"-Cmy.cfg"}, [](RunOptions& o) { SET(config_path, "my.cfg"); }},
      {"-C with =", nullptr, {"-C=Other.Cfg"}, [](RunOptions& o) { SET(config_path, "Other.Cfg"); }},
      {"slash and lower case", nullptr, {"/cFoo.cfg"}, [](RunOptions& o) { SET(config_path, "Foo.cfg"); }},
      {"-NOSCAN is not -N", nullptr, {"-NOSCAN"}, [](RunOptions& o) { o.no_scan = 1; }},
      {"-noscan in lower case", nullptr, {"/noscan"}, [](RunOptions& o) { o.no_scan = 1; }},
      {"-N", nullptr, {"-N"}, [](RunOptions& o) { o.startup_share_mode = 0; }},
      {"-NX like -N", nullptr, {"-NX"}, [](RunOptions& o) { o.startup_share_mode = 0; }},
      {"-N- like -N", nullptr, {"-N-"}, [](RunOptions& o) { o.startup_share_mode = 0; }},
      {"-T joined", nullptr, {"-T120"}, [](RunOptions& o) { o.startup_timeout = 120; }},
      {"-T with =", nullptr, {"-t=30"}, [](RunOptions& o) { o.startup_timeout = 30; }},
      {"-E joined", nullptr, {"-ENETMAIL"}, [](RunOptions& o) { SET(startup_area, "NETMAIL"); }},
      {"-E with =", nullptr, {"-E=NETMAIL"}, [](RunOptions& o) { SET(startup_area, "NETMAIL"); }},
      {"-E keeps 80 characters",
       nullptr,
       {"-E" + std::string(90, 'A')},
       [](RunOptions& o) { SET(startup_area, std::string(80, 'A')); }},
      {"-EXPORTSOUP=1 is the export", nullptr, {"-EXPORTSOUP=1"}, [](RunOptions& o) { o.soup_export = 1; }},
      {"-IMPORTSOUP", nullptr, {"-importsoup"}, [](RunOptions& o) { o.soup_import = 1; }},
      {"-S", nullptr, {"-SGAN"}, [](RunOptions& o) { SET(startup_sort_spec, "GAN"); }},
      {"-S keeps 19 characters",
       nullptr,
       {"-S" + std::string(30, 'E')},
       [](RunOptions& o) { SET(startup_sort_spec, std::string(19, 'E')); }},
      {"-Q after -V", nullptr, {"-V", "-Q"}, none},
      {"-V", nullptr, {"-V"}, [](RunOptions& o) { o.quiet = 0; }},
      {"-VV", nullptr, {"-VV"}, [](RunOptions& o) { o.quiet = 0, o.verbose = 1; }},
      {"-V after -VV", nullptr, {"-VV", "-V"}, [](RunOptions& o) { o.quiet = 0; }},
      {"-Q after -VV", nullptr, {"-vv", "-q"}, [](RunOptions& o) { o.verbose = 1; }},
      {"-M", nullptr, {"-M"}, [](RunOptions& o) { o.mute = 1; }},
      {"-M- after -M", nullptr, {"-M", "-M-"}, none},
      {"-D", nullptr, {"-D"}, [](RunOptions& o) { o.old_keywords = 0; }},
      {"-D- after -D", nullptr, {"-D", "-D-"}, none},
      {"-F", nullptr, {"-F"}, [](RunOptions& o) { o.force_compile = 1; }},
      {"-FF", nullptr, {"-ff"}, [](RunOptions& o) { o.force_compile = 2; }},
      {"-F- after -FF", nullptr, {"-FF", "-F-"}, none},
      {"-INSTALL", nullptr, {"-INSTALL"}, [](RunOptions& o) { o.install_request = 1, o.force_compile = 1; }},
      {"-INSTALL=path gets its separator",
       nullptr,
       {"-INSTALL=C:\\MAIL"},
       [](RunOptions& o) { o.install_request = 1, o.force_compile = 1, SET(install_dir, "C:/MAIL/"); }},
      {"-INSTALLX does nothing", nullptr, {"-INSTALLX"}, none},
      {"-Z", nullptr, {"-Z20"}, [](RunOptions& o) { o.track_ring_size = 20; }},
      {"-X", nullptr, {"-X"}, [](RunOptions& o) { o.trace_status = 1; }},
      {"-Y- after -Y", nullptr, {"-Y", "-Y-"}, none},
      {"-?", nullptr, {"-?"}, [](RunOptions& o) { o.usage_requested = 1; }},
      {"/h", nullptr, {"/h"}, [](RunOptions& o) { o.usage_requested = 1; }},
      {"-P and -W", nullptr, {"-P", "-W"}, [](RunOptions& o) { o.raise_priority = 1, o.write_area_defs = 1; }},
      {"the command line after YLVCMD", "-M", {"-M-"}, none},
      {"YLVCMD split at blanks and controls",
       "  -Q\t-T5\r-SA ",
       {"-V"},
       [](RunOptions& o) { o.quiet = 0, o.startup_timeout = 5, SET(startup_sort_spec, "A"); }},
      {"keystacking words", nullptr, {"abc", "13", "@A"}, [](RunOptions& o) { SET(keystack, "abc 13 @A "); }},
      {"keystacking from both sources", "x", {"y"}, [](RunOptions& o) { SET(keystack, "x y "); }},
      {"a word that does not fit is left out",
       nullptr,
       {std::string(70, 'a'), std::string(9, 'b'), "c"},
       [](RunOptions& o) { SET(keystack, std::string(70, 'a') + " c "); }},
  };
  for (const OptionCase& c : cases) {
    reset();
    apply(c.ylvcmd, c.args);
    RunOptions expected;
    c.change(expected);
    EXPECT_TRUE(run_options() == expected) << c.label;
  }
}

TEST_F(CommandLine, TheTrackerOptionsReachTheTracker) {
  apply(nullptr, {"-X", "-Y"});
  EXPECT_TRUE(tracker_settings().check);
  EXPECT_TRUE(tracker_settings().verbose);
  apply(nullptr, {"-X-", "-Y-"});
  EXPECT_FALSE(tracker_settings().check);
  EXPECT_FALSE(tracker_settings().verbose);
}

TEST_F(CommandLine, TheRingSizeReachesTheTrackerOnlyWhenGiven) {
  apply(nullptr, {});
  EXPECT_EQ(tracker_settings().ring_size, 50);
  apply(nullptr, {"-Z7"});
  EXPECT_EQ(tracker_settings().ring_size, 7);
}

TEST_F(CommandLine, DBridgeEditorModeAppliesOnlyYlvcmd) {
  apply("-Q -T9", {"-M", "INTERNAL", "key"}, "C:\\DB\\dbedit.exe");
  const RunOptions& o = run_options();
  EXPECT_EQ(o.dbridge_editor, 1);
  EXPECT_EQ(o.mute, 0);
  EXPECT_EQ(o.startup_timeout, 9);
  EXPECT_STREQ(o.keystack, "");

  reset();
  apply(nullptr, {"-M", "external"}, "C:\\DB\\DBEDIT.EXE");
  EXPECT_EQ(run_options().dbridge_editor, 0) << "no INTERNAL argument";
  EXPECT_EQ(run_options().mute, 1);
}

TEST(UsageText, IsPrintedExactly) {
  const std::string expected =
      "Yelvar/LNX 3.0.0                         \n"
      "-------------------------------------------------------------------------------\n"
      "\n"
      "Commandline syntax: YLVLNX [-options] [keystacking]\n"
      "\n"
      "-C<configfile>  Use a different configuration file.\n"
      "-D              Disable old obsolete configuration keywords.\n"
      "-E<echoid>      Start directly in the specified mail area.\n"
      "-EXPORTSOUP     Export SOUP packets during startup.\n"
      "-F  or  -FF     Force recompile of most (or all with -FF) configuration files.\n"
      "-INSTALL[=path] Start the quick install procedure. Look in path, if given.\n"
      "-IMPORTSOUP     Import SOUP packets during startup.\n"
      "-M              Mute sounds. Disables all noises in Yelvar.\n"
      "-N              Disable share-compatible file opens during startup.\n"
      "-NOSCAN         Temporarily disable area scan during startup.\n"
      "-P              Increase program priority to run faster.\n"
      "-S<sortspec>    Sorts all mail areas according to the sort specs.\n"
      "-T<seconds>     Set a timeout value. Yelvar will auto-exit after timeout.\n"
      "-V  or  -VV     Verbose or Very verbose (-VV) config compile. Use -VV to debug.\n"
      "-W              Write a YELVAREA.INC file with AREADEF's of all mail areas.\n"
      "-X,  -Y,  -Z    Reserved for debugging purposes.\n"
      "\n"
      "Any non-option parameter is stuffed into the keyboard buffer.\n"
      "\n";
  EXPECT_EQ(UsageText(), expected);
  ::testing::internal::CaptureStdout();
  PrintUsage();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
}

// ---- keystacking ---------------------------------------------------------------

using keyboard_test::KeyboardTest;
using KeyStack = KeyboardTest;

std::vector<KeyCode> queued() {
  std::vector<KeyCode> keys;
  while (keyboard_state.queue) keys.push_back(ReadKey(0));
  return keys;
}

TEST_F(KeyStack, WordsBecomeKeysInOrder) {
  struct Case {
    const char* label;
    const char* text;
    std::vector<KeyCode> keys;
  };
  const Case cases[] = {
      {"an empty text", "", {}},
      {"blanks and tabs only", " \t ", {}},
      {"plain characters", "ab", {0x1E61, 0x3062}},
      {"a digit has no scan code", "7", {7}},
      {"a quoted digit", "'7'", {0x0037}},
      {"single quotes", "'a1'", {0x1E61, 0x0031}},
      {"double quotes keep blanks", "\"a b\"", {0x1E61, 0x3920, 0x3062}},
      {"an unclosed quote runs to the end", "'ab", {0x1E61, 0x3062}},
      {"a number is a key code", "283", {kKeyEsc}},
      {"the rest of a number's word is skipped", "13xyz q", {13, 0x1071}},
      {"@ and a number is a scan code", "@59", {kKeyF1}},
      {"@ and a letter is its scan code alone", "@A", {0x1E00}},
      {"@ at the end", "@", {}},
      {"caret and a letter", "^M", {13}},
      {"tilde and a bracket", "~[", {27}},
      {"caret at sign gives nothing", "^@", {}},
      {"a control code keeps to its character byte", "^1", {0x00F1}},
      {"a number keeps 16 bits", "65537", {1}},
  };
  for (const Case& c : cases) {
    ClearStuffedKeys();
    PushKeyStack(c.text);
    EXPECT_EQ(queued(), c.keys) << c.label;
  }
  PushKeyStack(nullptr);
  EXPECT_TRUE(queued().empty());
}

TEST_F(KeyStack, BangDiscardsQueuedKeysAndTypeAhead) {
  StuffKey(0x1071);
  type_char('z');
  PushKeyStack("a ! b");
  EXPECT_EQ(keys_.pending(), 0u);
  EXPECT_EQ(queued(), (std::vector<KeyCode>{0x3062}));
}

TEST_F(KeyStack, CommandLineKeystackIsStuffedInOrder) {
  ResetRunOptions();
  std::string name = "yelvar", w1 = "'abc'", w2 = "13", w3 = "@A", w4 = "-M";
  char* argv[] = {name.data(), w1.data(), w4.data(), w2.data(), w3.data()};
  ApplyCommandLine("^[", 5, argv);
  PushKeyStack(run_options().keystack);
  EXPECT_EQ(queued(), (std::vector<KeyCode>{27, 0x1E61, 0x3062, 0x2E63, 13, 0x1E00}));
  ResetRunOptions();
}

}  // namespace
