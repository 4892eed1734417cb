// The editor's main loop on the headless console with scripted keys: typing
// and the ways out, autosave and the inactivity time-out under the fake
// clock, recovery of an unfinished message, the editor file's layout and
// its marker, the spell checker and the range-check prompt.

#include "app/editor/editor_main.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <cstring>

#include "app/config/switch_keywords.h"
#include "app/ui/idle_work.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/wait_window.h"
#include "editor_fixture.h"
#include "support/logcapture.h"
#include "support/tempdir.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace editor_test {
namespace {

const std::string kMarker = "+$!$+ Yelvar Internal Editor: Unfinished Message!";

class EditorMain : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    copy_bounded(g_config->home_dir, (dir_.path() + "/").c_str(), sizeof g_config->home_dir);
    InstallInternalEditor();
    // A check that fires is a failure of these tests: noted, not prompted.
    editor_hooks.range_check = [](InternalEditor*, const char* condition, long, long, const char*, unsigned, bool) {
      range_checks().emplace_back(condition);
    };
    keyboard_state.quit = 0;
  }
  void TearDown() override {
    // A text loaded into an editor of open() belongs to that editor.
    if (editor_) msg_.lines = nullptr;
    ClearMessage(msg_);
    keyboard_state.quit = 0;
    EXPECT_TRUE(range_checks().empty()) << range_checks().front();
    EditorTest::TearDown();
  }

  // Queues keys: "{NAME}" is a key by its key-file name, other characters
  // are typed.
  static void keys(const std::string& script) { keyboard_test::stuff_script(script, editor_key_named); }

  // Runs the editor on msg_ with these lines (none: an empty message).
  int32_t edit(const Lines& lines, const std::string& script, int32_t start = 0) {
    if (!lines.empty()) msg_.lines = make_text(lines);
    keys(script);
    start_line_ = start;
    return RunInternalEditor(kComposeNew, start_line_, msg_);
  }
  Lines text() const { return msg_.lines ? texts_of(msg_.lines) : Lines{}; }

  std::string editor_file() const { return dir_.file("yelvar.msg"); }
  std::string file_bytes() const {
    return file_exists(editor_file().c_str()) ? TempDir::read(editor_file()) : std::string("<none>");
  }
  void write_editor_file(const std::string& bytes) const { dir_.write("yelvar.msg", bytes); }
  bool marked() const { return file_bytes().rfind(kMarker + "\r\n", 0) == 0; }

  void set_quit_now_save(bool on) { g_config->switch_bytes[kSwitchEditQuitSave] = on ? 1 : 0; }

  TempDir dir_;
  MsgRecord msg_{};
  int32_t start_line_ = 0;
};

TEST_F(EditorMain, TypedLinesAreSavedAndTheFileIsWrittenWithoutMarker) {
  EXPECT_EQ(edit({}, "Hello{ENTER}World{@S}"), kEditSave);
  EXPECT_EQ(text(), (Lines{"Hello\n", "World\n"}));
  EXPECT_EQ(start_line_, 2) << "1-based line of the cursor";
  EXPECT_EQ(file_bytes(), "Hello\r\nWorld\r\n");
  EXPECT_EQ(keyboard_state.quit, 0);
  EXPECT_EQ(current_editor, nullptr);
}

// The editor's file may hold private netmail: it is made anew for the user
// alone, whatever the umask, and a symbolic link planted under its name is
// replaced, never written through.
// The terminal narrows to 30 columns under the editor (the display margin
// follows it to 20): the long line is wrapped again to the new margin as
// typing would wrap it, and typing goes on at the cursor's character, the
// end of the text.
TEST_F(EditorMain, AResizeWrapsTheTextAgainForTheNewWidth) {
  BindKeyHandler(0x6800, [] {
    platform::screen().resize(25, 30);
    g_config->disp_margin = 20;
  }, 0);
  const std::string words = "alpha bravo charlie delta echo foxtrot golf hotel india juliett";
  EXPECT_EQ(edit({}, words + "{AltF1}Z{@S}"), kEditSave);
  ClearKeyHandlers();
  std::string joined;
  for (const std::string& line : text()) {
    EXPECT_LE(line.size(), 21u) << "\"" << line << "\"";
    joined += line;
  }
  EXPECT_EQ(joined, words + "Z\n");
  EXPECT_GT(text().size(), 3u);
  platform::screen().resize(25, 80);
  Video().SetMode(0);
}

TEST_F(EditorMain, TheFileIsTheUsersAloneAndNeverALink) {
  namespace fs = std::filesystem;
  const std::string victim = dir_.write("victim", "untouched");
  fs::create_symlink(victim, editor_file());
  const mode_t before = ::umask(022);
  EXPECT_EQ(edit({}, "Private{@S}"), kEditSave);
  ::umask(before);
  EXPECT_FALSE(fs::is_symlink(editor_file()));
  EXPECT_EQ(fs::status(editor_file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(file_bytes(), "Private\r\n");
  EXPECT_EQ(TempDir::read(victim), "untouched");
}

TEST_F(EditorMain, TheWaysOut) {
  struct Row {
    const char* label;
    const char* keys;
    bool quit_now_saves;
    int32_t exit;
    int quit;
    bool marker;
  };
  const Row rows[] = {
      {"Esc, drop it", "{ESC}Y", true, kEditDiscard, 0, false},
      {"Esc, keep editing", "{ESC}N{@S}", true, kEditSave, 0, false},
      {"Alt-X, quit, drop it", "{@X}YY", true, kEditDiscard, 1, false},
      {"Alt-X, quit, keep it", "{@X}YN", true, kEditSave, 1, false},
      {"Alt-X, stay", "{@X}N{@S}", true, kEditSave, 0, false},
      {"Ctrl-Q saving", "{^Q}", true, kEditSave, 1, false},
      {"Ctrl-Q keeping the marker", "{^Q}", false, kEditDiscard, 1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    set_quit_now_save(r.quit_now_saves);
    keyboard_state.quit = 0;
    EXPECT_EQ(edit({"text\n"}, r.keys), r.exit);
    EXPECT_EQ(keyboard_state.quit, r.quit);
    EXPECT_EQ(marked(), r.marker) << file_bytes();
    EXPECT_EQ(text(), (Lines{"text\n"}));
    ClearMessage(msg_);
    ClearStuffedKeys();
  }
}

TEST_F(EditorMain, AnUnboundKeyWithoutCharacterDoesNothing) {
  // Ctrl-F12 has no binding, no character and no macro.
  EXPECT_EQ(edit({"ab\n"}, "{CTRLF12}x{@S}"), kEditSave);
  EXPECT_EQ(text(), (Lines{"xab\n"}));
  EXPECT_EQ(presenter_.bells, 0);
}

TEST_F(EditorMain, QuitNowWithoutSavingIsOfferedAtTheNextRun) {
  set_quit_now_save(false);
  EXPECT_EQ(edit({}, "lost words{^Q}"), kEditDiscard);
  EXPECT_EQ(file_bytes(), kMarker + "\r\nlost words\r\n");
  ClearMessage(msg_);

  // Any key but Esc takes it; the start line asked for is ignored.
  EXPECT_EQ(edit({"new\n", "text\n", "here\n"}, "x{@S}", 2), kEditSave);
  EXPECT_EQ(text(), (Lines{"lost words\n"}));
  EXPECT_EQ(start_line_, 1);
  EXPECT_EQ(file_bytes(), "lost words\r\n") << "deleted, then written again at the end";
}

TEST_F(EditorMain, RecoveryIsOfferedForTheMarkerInAnyCaseWithinTheFirstLine) {
  const std::string upper = "+$!$+ YELVAR INTERNAL EDITOR: UNFINISHED MESSAGE!";
  struct Row {
    const char* label;
    std::string first_line;
    bool offered;
    Lines loaded;
  };
  const Lines old{"old text\n"};
  const Lines mine{"xmine\n"};
  const Row rows[] = {
      {"as written", kMarker, true, old},
      {"other case", upper, true, old},
      {"after other text", "xx " + kMarker, true, old},
      // The first line is read as 255 characters at most: its line end
      // then starts the body.
      {"ending at character 255", std::string(255 - kMarker.size(), '.') + kMarker, true, {"\n", "old text\n"}},
      {"beyond character 255", std::string(256 - kMarker.size(), '.') + kMarker, false, mine},
      {"on the second line", "first\r\n" + kMarker, false, mine},
      {"missing", "plain", false, mine},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    write_editor_file(r.first_line + "\r\nold text\r\n");
    EXPECT_EQ(EditorFileHasMarker(editor_file().c_str()), r.offered);
    // Offered, "x" takes it and the first Alt-S saves; else "x" is typed.
    EXPECT_EQ(edit({"mine\n"}, "x{@S}"), kEditSave);
    EXPECT_EQ(text(), r.loaded);
    ClearMessage(msg_);
    ClearStuffedKeys();
  }
  EXPECT_FALSE(EditorFileHasMarker(dir_.file("none").c_str()));
}

TEST_F(EditorMain, EscAtTheRecoveryKeepsTheTextAndTheFileIsOverwrittenAtTheEnd) {
  write_editor_file(kMarker + "\r\nold text\r\n");
  EXPECT_EQ(edit({"mine\n"}, "{ESC}{@S}"), kEditSave);
  EXPECT_EQ(text(), (Lines{"mine\n"}));
  EXPECT_EQ(file_bytes(), "mine\r\n");
}

TEST_F(EditorMain, AStartLineBeyondTheWindowShowsTheLineBeforeItOnTheTopRow) {
  Lines lines;
  for (int i = 0; i < 30; ++i) lines.push_back("line " + std::to_string(i) + "\n");
  // Row 6 of the screen is the editor's top row.
  ui_test::snapshot_action() = [&] { EXPECT_EQ(row(6).substr(0, 7), "line 24"); };
  EXPECT_EQ(edit(lines, "{F2}x{@S}", 25), kEditSave);
  EXPECT_EQ(text()[25], "xline 25\n");
  EXPECT_EQ(start_line_, 26);
  EXPECT_EQ(row(7).substr(0, 8), "xline 25") << "the cursor's line on row 1";

  ClearMessage(msg_);
  EXPECT_EQ(edit(lines, "x{@S}", 5), kEditSave);
  EXPECT_EQ(row(6).substr(0, 6), "line 0");
  EXPECT_EQ(row(11).substr(0, 7), "xline 5");

  ClearMessage(msg_);
  EXPECT_EQ(edit({"one\n", "two\n"}, "x{@S}", 40), kEditSave) << "past the end: the last line";
  EXPECT_EQ(text(), (Lines{"one\n", "xtwo\n"}));
}

TEST_F(EditorMain, AutosaveWritesTheFileOnIdleTicksUntilTheTimeOutSaves) {
  g_editor_settings->autosave_seconds = 30;
  g_config->timeout = 75;
  keyboard_state.idle_enabled = 1;
  keyboard_state.idle_interval = 500;
  KbdStampKeyTime();
  KbdStampIdleTime();
  static std::vector<uint64_t> written;  // seconds after the start
  static std::string path;
  static uint64_t start;
  written.clear();
  path = editor_file();
  start = clock_.monotonic_ms();
  keyboard_state.idle_callback = [] {
    if (!file_exists(path.c_str())) return;
    const std::string bytes = TempDir::read(path);
    EXPECT_EQ(bytes, kMarker + "\r\nidle\r\n");
    written.push_back((platform::clock().monotonic_ms() - start) / 1000);
    remove_file(path.c_str());
  };
  msg_.lines = make_text({"idle\n"});
  start_line_ = 0;
  EXPECT_EQ(RunInternalEditor(kComposeNew, start_line_, msg_), kEditSave) << "the time-out's quit-now saves";
  EXPECT_EQ(keyboard_state.quit, 1);
  EXPECT_EQ(written, (std::vector<uint64_t>{30, 60}));
  EXPECT_EQ(file_bytes(), "idle\r\n");
  keyboard_state.idle_callback = nullptr;
}

TEST_F(EditorMain, TheFileRunsSoftLinesTogetherAndLoadingSplitsThemAgain) {
  InternalEditor& ed = open({"one two ", "three four ", "five\n", "\n", "", "six\n"}, 1, 3, 18, 12, 12);
  ed.msg = &msg_;
  Editsavefile(ed, kEditFileWithMarker);
  EXPECT_EQ(file_bytes(), kMarker + "\r\none two three four five\r\n\r\nsix\r\n");
  Editsavefile(ed, kEditFileNoMarker);
  EXPECT_EQ(file_bytes(), "one two three four five\r\n\r\nsix\r\n");

  // Loaded back (a marker line is skipped) and wrapped at the text margin
  // less one; the cursor keeps its row, at column 0.
  Editsavefile(ed, kEditFileWithMarker);
  EditLoadFile(ed);
  EXPECT_EQ(lines(), (Lines{"one two ", "three four ", "five\n", "\n", "six\n"}));
  EXPECT_EQ(ed.curr_line->text, std::string("three four "));
  EXPECT_EQ(ed.row, 1);
  EXPECT_EQ(ed.line_index, 1);
  EXPECT_EQ(ed.col, 0);
  EXPECT_EQ(msg_.lines, FirstLineOf(ed.curr_line));
  expect_screen_matches_text();
}

TEST_F(EditorMain, LoadingAnEmptyOrMissingFile) {
  InternalEditor& ed = open({"keep\n"}, 0, 2);
  ed.msg = &msg_;
  EditLoadFile(ed);
  EXPECT_EQ(lines(), (Lines{"keep\n"})) << "no file: nothing changes";
  EXPECT_EQ(ed.col, 2);

  write_editor_file(kMarker + "\r\n");
  EditLoadFile(ed);
  EXPECT_EQ(lines(), (Lines{"\n"})) << "an empty text still has its one line";
  EXPECT_EQ(ed.row, 0);
}

TEST_F(EditorMain, TheSpellCheckerWorksOnTheFileWithoutMarker) {
  const std::string script = dir_.write("spell.sh", "grep -q Unfinished \"$1\" && exit 1\n"
                                                    "sed -e s/teh/the/ \"$1\" > \"$1.new\" && mv \"$1.new\" \"$1\"\n");
  const std::string command = "/bin/sh " + script + " @FILE";
  g_editor_settings->strings.ReplaceString(static_cast<int>(g_editor_settings->spell_checker), command.c_str());
  EXPECT_EQ(edit({}, "teh cat{F9}{@S}"), kEditSave);
  EXPECT_EQ(text(), (Lines{"the cat\n"}));
}

TEST_F(EditorMain, WithoutASpellCheckerF9SaysSoAndTakesNoKey) {
  static std::string shown;
  for (const char* command : {""}) {
    g_editor_settings->strings.ReplaceString(static_cast<int>(g_editor_settings->spell_checker), command);
    shown.clear();
    // What the wait window (inside its frame) shows when the key after F9 is read.
    const KeyCode c = keyboard_test::typed_key('c');
    BindKeyHandler(
        c, [] { if (shown.empty()) shown = window_test::row_text(WaitRow() + 1, 0, 80); }, c);
    // The key right after F9 is typed, not swallowed by a wait.
    EXPECT_EQ(edit({}, "ab{F9}c{@S}"), kEditSave) << '"' << command << '"';
    ClearKeyHandlers();
    EXPECT_EQ(text(), (Lines{"abc\n"}));
    EXPECT_NE(shown.find(kNoSpellChecker), std::string::npos) << shown;
    EXPECT_EQ(WaitWindowHandle(), 0);
  }
}

TEST_F(EditorMain, TheHeaderFormRunsWithTheComposeModeAndEditingGoesOn) {
  static int32_t form_mode;
  static bool window_set_aside;
  form_mode = -1;
  window_set_aside = false;
  menu_hooks.edit_header = [](MsgRecord&, int32_t mode) {
    form_mode = mode;
    window_set_aside = current_editor && current_editor->handle() == 0;
    return 1;
  };
  EXPECT_EQ(edit({"text\n"}, "{@H}x{@S}"), kEditSave);
  menu_hooks.edit_header = nullptr;
  EXPECT_EQ(form_mode, kComposeNew);
  EXPECT_TRUE(window_set_aside);
  EXPECT_EQ(text(), (Lines{"xtext\n"}));
}

class RangeCheck : public EditorMain {};

TEST_F(RangeCheck, AnyKeyButEscGoesOnAfterTheTextWasSavedWithMarker) {
  InternalEditor& ed = open({"text\n"});
  ed.msg = &msg_;
  for (int mute = 0; mute < 2; ++mute) {
    SCOPED_TRACE(mute);
    run_options().mute = mute;
    presenter_.bells = 0;
    remove_file(editor_file().c_str());
    std::string shown;
    ui_test::snapshot_action() = [&] { shown = WaitWindowText(); };
    keys("{F2}x");
    Editrangecheck(&ed, "col > maxcol", 81, 79, "/src/app/editor/commands_cursor.cpp", 42, true);
    EXPECT_EQ(shown, " Range check: (col > maxcol) <81,79> [commands_cursor.cpp,42] ");
    EXPECT_EQ(presenter_.bells, mute ? 0 : 1);
    EXPECT_EQ(file_bytes(), kMarker + "\r\ntext\r\n");
    EXPECT_EQ(WaitWindowHandle(), 0);
    EXPECT_STREQ(StatusText(), "ESC exits. Other keys: Tries to continue");
  }
  std::string shown;
  ui_test::snapshot_action() = [&] { shown = WaitWindowText(); };
  keys("{F2}x");
  Editrangecheck(&ed, "__currline == NULL", 0, 0, "model_wrap.cpp", 7, false);
  EXPECT_EQ(shown, " Range check: (__currline == NULL) [model_wrap.cpp,7] ");
  EXPECT_EQ(lines(), (Lines{"text\n"}));
}

// Ends the child of the death test with the log's lines on stderr.
LogCapture* dying_log = nullptr;
class DyingServices : public ApplicationServices {
 public:
  void error_exit(int kind) override {
    for (const std::string& line : dying_log->lines()) std::fprintf(stderr, "%s\n", line.c_str());
    std::_Exit(kind);
  }
};

TEST_F(RangeCheck, EscLogsTheDetailsAndEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        LogCapture log;
        dying_log = &log;
        platform::set_clock(&clock_);
        DyingServices services;
        SetApplicationServices(&services);
        InternalEditor& ed = open({"text\n"}, 0, 3);
        ed.msg = &msg_;
        g_config->disp_margin = 79;
        g_config->quote_margin = 70;
        keys("{ESC}");
        Editrangecheck(&ed, "row > maxrow", 18, 17, "x/commands_cursor.cpp", 9, true);
        std::_Exit(99);
      },
      ::testing::ExitedWithCode(12),
      "! An internal editor range check failed.\n"
      ": Details: \\(row > maxrow\\) <18,17>.\n"
      ": Details: r0,c3,mr17,mc79,i1,dm79,qm70,eqm75.\n"
      "\\+ Advice: Report to the Author.");
}

}  // namespace
}  // namespace editor_test
