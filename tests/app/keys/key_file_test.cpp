// Reading the key file: key and command words, replacing and keeping the
// built-in bindings, the error lines, macros, and when the file is read
// again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/config_source.h"
#include "app/keys/command_ids.h"
#include "app/keys/default_keys.h"
#include "app/core/run_options.h"
#include "keys_fixture.h"
#include "yall/paths.h"
#include "yall/platform/files.h"

namespace {

using KeyFile = KeysTest;

// The binding of key in mode, or null.
const KeyBinding* binding(KeyCode key, uint32_t mode) {
  for (const KeyBinding& b : g_config->key_bindings)
    if (b.key == key && b.mode == mode) return &b;
  return nullptr;
}

std::vector<KeyCode> macro_keys(const KeyMacro& m) {
  std::vector<KeyCode> out;
  for (uint16_t k : m.keys) {
    if (!k) break;
    out.push_back(k);
  }
  return out;
}

TEST_F(KeyFile, KeyWordsGiveTheirCodes) {
  struct Case {
    const char* line;
    KeyCode key;
  };
  const Case cases[] = {
      {"$3B00 READERREPLY", kKeyF1},
      {"$3b00 READERREPLY", kKeyF1},
      {"f1 readerreply", kKeyF1},
      {"q READERREPLY", 0x1071},
      {"Q READERREPLY", 0x1071},
      {"$0071 READERREPLY", 0x1071},    // a character code below 256 gets its scan code
      {"d READERREPLY", 0x2064},        // "d" has the checksum of a command
      {"$842 READERREPLY", 0x0842},     // "$842" has the checksum of STARTUP
      {"$12345 READERREPLY", 0x1234},   // four digits at most
      {"KEYPAD5 READERREPLY", 0x0035},  // a digit has no scan code of its own
      {" \t ^Z\tREADERREPLY and more words", 0x2C1A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fresh();
    keep_defaults(false);
    EXPECT_EQ(read_keys(std::string(c.line) + "\n"), 1);
    EXPECT_EQ(errors(), 0u);
    ASSERT_EQ(g_config->key_bindings.count, 1);
    EXPECT_EQ(g_config->key_bindings[0].key, c.key);
    EXPECT_EQ(g_config->key_bindings[0].command, cmd::READERREPLY);
    EXPECT_EQ(g_config->key_bindings[0].mode, kKeySetReader);
  }
}

TEST_F(KeyFile, BadWordsAreReportedWithFileAndLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"EDITABORT READERREPLY", "\n* yelvkeys.cfg: Invalid key \"EDITABORT\" in line 3."},
      {"XY READERREPLY", "\n* yelvkeys.cfg: Invalid key \"XY\" in line 3."},
      {"F1 HOME", "\n* yelvkeys.cfg: Invalid key command \"HOME\" in line 3."},
      {"F1 STARTUP", "\n* yelvkeys.cfg: Invalid key command \"STARTUP\" in line 3."},
      {"F1 NOSUCHCOMMAND", "\n* yelvkeys.cfg: Invalid key command \"NOSUCHCOMMAND\" in line 3."},
      {"F1", "\n* yelvkeys.cfg: Invalid key command \"\" in line 3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fresh();
    read_keys(std::string("; my keys\n\n") + c.line + "\r\n");
    EXPECT_EQ(output(), c.message);
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(bell_.bells, 1);
    EXPECT_EQ(g_config->key_bindings.count, kDefaultKeyCount);
    EXPECT_EQ(command(kKeyF1, kKeySetReader), 0);
  }
}

TEST_F(KeyFile, ReadingGoesOnAfterBadLinesAndMutedErrorsRingNoBell) {
  run_options().mute = 1;
  read_keys("XY READERREPLY\nF1 HOME\nF1 READERREPLY\n");
  EXPECT_EQ(output(),
            "\n* yelvkeys.cfg: Invalid key \"XY\" in line 1."
            "\n* yelvkeys.cfg: Invalid key command \"HOME\" in line 2.");
  EXPECT_EQ(errors(), 2u);
  EXPECT_EQ(bell_.bells, 0);
  EXPECT_EQ(command(kKeyF1, kKeySetReader), cmd::READERREPLY);
}

TEST_F(KeyFile, KeptDefaultsAreReplacedOnlyInTheKeySetNamed) {
  read_keys("@X READERQUIT\nF1 READERREPLY\n");
  EXPECT_EQ(g_config->key_bindings.count, kDefaultKeyCount + 1);
  EXPECT_EQ(command(0x2D00, kKeySetReader), cmd::READERQUIT);
  EXPECT_EQ(command(0x2D00, kKeySetAreaList), cmd::AREALISTASKQUIT);
  EXPECT_EQ(command(0x2D00, kKeySetEditor), cmd::EDITASKEXIT);
  EXPECT_EQ(command(kKeyF1, kKeySetReader), cmd::READERREPLY);
}

TEST_F(KeyFile, WithoutKeptDefaultsTheFileIsTheWholeTable) {
  keep_defaults(false);
  read_keys("; just one\nF1 READERREPLY\n");
  ASSERT_EQ(g_config->key_bindings.count, 1);
  EXPECT_EQ(KeySliceOf(kKeySetReader).count, 1);
  EXPECT_EQ(KeySliceOf(kKeySetEditor).count, 0);

  // A file of macros alone binds nothing, so the built-in bindings come in.
  fresh();
  keep_defaults(false);
  read_keys("F3 READERKEYMACRO \"x\"\n");
  EXPECT_EQ(g_config->key_bindings.count, kDefaultKeyCount);
  EXPECT_EQ(g_config->key_macros.count, 1);
}

TEST_F(KeyFile, KeySetMacroTakesTheKeyInItsSetOnly) {
  read_keys("F2 READERKEYMACRO \"abc\" ENTER\n");
  EXPECT_EQ(errors(), 0u);
  ASSERT_EQ(g_config->key_macros.count, 1);
  const KeyMacro& m = g_config->key_macros[0];
  EXPECT_EQ(m.mode, kKeySetReader);
  EXPECT_EQ(m.key, 0x3C00);
  EXPECT_EQ(macro_keys(m), (std::vector<KeyCode>{0x1E61, 0x3062, 0x2E63, kKeyEnter}));
  // The reader's own F2 binding is displaced; the editor's stays.
  ASSERT_NE(binding(0x3C00, kKeySetDisplaced), nullptr);
  EXPECT_EQ(binding(0x3C00, kKeySetDisplaced)->command, cmd::READEREDITMESSAGE);
  EXPECT_EQ(command(0x3C00, kKeySetReader), 0);
  EXPECT_EQ(KeySliceOf(kKeySetReader).count, 126);
  EXPECT_EQ(command(0x3C00, kKeySetEditor), cmd::EDITSAVEMSG);

  EXPECT_TRUE(HasKeyMacro(0x3C00, kKeySetReader));
  EXPECT_FALSE(HasKeyMacro(0x3C00, kKeySetEditor));
  EXPECT_TRUE(stuffed().empty());
  EXPECT_FALSE(RunKeyMacro(0x3C00, kKeySetEditor));
  EXPECT_TRUE(RunKeyMacro(0x3C00, kKeySetReader));
  EXPECT_EQ(stuffed(), (std::vector<KeyCode>{0x1E61, 0x3062, 0x2E63, kKeyEnter}));
}

TEST_F(KeyFile, GlobalMacrosRunAtStartOrOnTheirKeyAnywhere) {
  read_keys("STARTUP MACRO \"x\"\nALTF9 MACRO \"hello\"\n");
  EXPECT_EQ(errors(), 0u);
  // The start-up macro is already waiting.
  EXPECT_EQ(stuffed(), std::vector<KeyCode>{0x2D78});
  // Alt-F9 is consumed and replaced by the macro's keys, in every screen.
  StuffKey(0x7000);
  EXPECT_EQ(stuffed(), (std::vector<KeyCode>{0x2368, 0x1265, 0x266C, 0x266C, 0x186F}));
  // Its bindings in the key sets stay: the handler takes the key first.
  EXPECT_EQ(command(0x7000, kKeySetReader), cmd::READERMARKMENU);
}

TEST_F(KeyFile, MacroItems) {
  struct Case {
    const char* label;
    std::string items;
    std::vector<KeyCode> keys;
    std::string output;
  };
  const std::string hundred(100, 'a');
  const Case cases[] = {
      {"characters as written", "\"aB !\"", {0x1E61, 0x3042, 0x3920, 0x0221}, ""},
      {"names of keys and commands", "ESC READERREPLY \"\" ^A", {kKeyEsc, cmd::READERREPLY, 0x1E01}, ""},
      {"unknown words are skipped", "\"a\" BOGUS d ENTER", {0x1E61, kKeyEnter},
       "\n* yelvkeys.cfg: Invalid key command \"BOGUS\" in line 1."
       "\n* yelvkeys.cfg: Invalid key command \"d\" in line 1."},
      {"an unclosed text ends with the line", "\"ab\r", {0x1E61, 0x3062}, ""},
      {"at most 79 keys", "\"" + hundred + "\" ENTER", std::vector<KeyCode>(79, 0x1E61), ""},
      {"no items", "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fresh();
    read_keys("F3 READERKEYMACRO " + c.items + "\n");
    EXPECT_EQ(output(), c.output);
    ASSERT_EQ(g_config->key_macros.count, 1);
    EXPECT_EQ(macro_keys(g_config->key_macros[0]), c.keys);
  }
}

TEST_F(KeyFile, ReadOnlyWhenChangedOrForced) {
  run_options().quiet = 0;
  EXPECT_EQ(read_keys("F1 READERREPLY\n"), 1);
  EXPECT_EQ(output(), "\n* Reading " + key_file_);
  EXPECT_EQ(g_config->keys_source.time, file_time(key_file_.c_str()));
  ASSERT_EQ(config_sources().count, 1);
  EXPECT_EQ(std::string(config_sources()[0].path), key_file_);

  // Unchanged since it was read: the bindings in hand stay as they are.
  g_config->key_bindings[0].command = cmd::READERQUIT;
  output().clear();
  EXPECT_EQ(ReadKeyFile(0), 0);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(g_config->key_bindings.count, kDefaultKeyCount + 1);

  // A recompile, or a file whose time moved, is read again.
  EXPECT_EQ(ReadKeyFile(1), 1);
  EXPECT_EQ(command(kKeyF1, kKeySetReader), cmd::READERREPLY);
  write("yelvkeys.cfg", "F1 READERQUOTEREPLY\n");
  g_config->keys_source.time -= 1;
  EXPECT_EQ(ReadKeyFile(0), 1);
  EXPECT_EQ(command(kKeyF1, kKeySetReader), cmd::READERQUOTEREPLY);
  EXPECT_EQ(g_config->key_bindings.count, kDefaultKeyCount + 1);
}

TEST_F(KeyFile, WithoutAKeyFileTheBuiltInBindingsHold) {
  EXPECT_EQ(ReadKeyFile(0), 0);
  EXPECT_EQ(g_config->key_bindings.count, kDefaultKeyCount);
  EXPECT_EQ(errors(), 0u);

  // A key file that was read once and is gone now takes its bindings and
  // macros with it.
  fresh();
  read_keys("F1 READERREPLY\nF3 READERKEYMACRO \"x\"\n");
  ASSERT_EQ(platform::remove_path(key_file_), 0);
  EXPECT_EQ(ReadKeyFile(0), 1);
  EXPECT_EQ(g_config->key_bindings.count, kDefaultKeyCount);
  EXPECT_EQ(g_config->key_macros.count, 0);
  EXPECT_EQ(command(kKeyF1, kKeySetReader), 0);
  EXPECT_EQ(g_config->keys_source.time, 0u);
}

TEST_F(KeyFile, LongLinesAreCutNotSplit) {
  // The tail of an overlong line is no line of its own.
  read_keys("F1 READERREPLY " + std::string(1100, 'x') + " F2 READERQUIT\nF3 READERQUIT\n");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(command(kKeyF1, kKeySetReader), cmd::READERREPLY);
  EXPECT_EQ(command(0x3D00, kKeySetReader), cmd::READERQUIT);
  EXPECT_EQ(command(0x3C00, kKeySetReader), cmd::READEREDITMESSAGE);
}

}  // namespace
