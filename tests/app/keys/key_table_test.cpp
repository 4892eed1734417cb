// The sorted binding table: its order, the key-set slices, the lookup with
// its retry on the character alone, and the fatal end of a start-up that
// has no binding at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys/command_ids.h"
#include "keys_fixture.h"
#include "support/logcapture.h"

namespace {

using KeyTable = KeysTest;

// The order has to hold for each pair taken both ways round, since sorting and slicing both rest
// on it; the results are exactly -1, 0 or 1, not just a sign.
TEST(CompareKeyBindings, ModeFirstThenKeyUnsigned) {
  struct Case {
    const char* label;
    KeyBinding a, b;
    int order;
  };
  // Each binding is key, command, mode. The first row differs in its command and still compares
  // equal, so the command takes no part. In the last row 0x80000000 read as a signed number is
  // negative, which puts it before mode 1.
  const Case cases[] = {
      {"same key and mode", {0x1071, 1, 32}, {0x1071, 2, 32}, 0},
      {"mode decides before key", {0xFFFF, 0, 1}, {0x0001, 0, 2}, -1},
      {"keys compare unsigned", {0x8000, 0, 32}, {0x7FFF, 0, 32}, 1},
      {"displaced bindings last", {0x0001, 0, kKeySetDisplaced}, {0xFFFF, 0, kKeySetFileSelector}, 1},
      {"modes compare signed", {0x0001, 0, 0x80000000u}, {0x0001, 0, 1}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareKeyBindings(c.a, c.b), c.order) << c.label;
    EXPECT_EQ(CompareKeyBindings(c.b, c.a), -c.order) << c.label;
  }
}

// Follows a key through the two steps of the lookup: the full code first, then the low byte with
// the scan code dropped.
TEST_F(KeyTable, FindKeyCommandSearchesOneSliceAndRetriesTheCharacter) {
  keep_defaults(false);
  AddKeyBinding(cmd::READERREPLY, '5', kKeySetReader);  // a digit: no scan code, key 0x0035
  // AddKeyBinding puts the scan code on a plain letter: 'q' (0x71) is stored as 0x1071, the code
  // the exact case looks up.
  AddKeyBinding(cmd::READERQUIT, 'q', kKeySetReader);
  AddKeyBinding(cmd::READGOFIRSTMSG, kKeyHome, kKeySetReader);
  AddKeyBinding(cmd::EDITGOBEGLINE, kKeyHome, kKeySetEditor);
  AddKeyBinding(cmd::EDITTOUPPER, 0x0041, kKeySetEditor);  // 'A' with the scan code of its key
  // A slice is a first index and a count, so the bindings of one set must lie side by side before
  // KeySliceOf is asked.
  SortKeyBindings();
  const KeySlice reader = KeySliceOf(kKeySetReader);
  ASSERT_EQ(reader.count, 3);
  struct Case {
    const char* label;
    KeyCode key;
    CommandId command;
  };
  // 0x4C35 has no binding of its own; without its high byte it is 0x0035, the stored '5'. The
  // reverse does not work: 0x0071 is not widened to 0x1071, so 'q' without its scan code finds
  // nothing.
  const Case cases[] = {
      {"exact", 0x1071, cmd::READERQUIT},
      {"another set's key is not found", 0x1E41, 0},
      {"the character alone", 0x4C35, cmd::READERREPLY},
      {"exact, high byte 0", 0x0035, cmd::READERREPLY},
      {"no character to retry", kKeyEnd, 0},
      {"no scan code to drop", 0x0071, 0},
      {"unbound", 0x1F73, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindKeyCommand(c.key, reader), c.command) << c.label;
  // Home is bound in the reader and in the editor; the slice alone decides which command comes
  // back.
  EXPECT_EQ(command(kKeyHome, kKeySetEditor), cmd::EDITGOBEGLINE);
  EXPECT_EQ(command(0x1E41, kKeySetEditor), cmd::EDITTOUPPER);
  // Ranges that are empty or do not lie inside the table find nothing.
  EXPECT_EQ(FindKeyCommand(kKeyHome, 0, 0), 0);
  // The numbers are first index and count. Five bindings are stored, so first 3 with count 3 would
  // run to index 5, one past the last.
  EXPECT_EQ(FindKeyCommand(kKeyHome, -1, 3), 0);
  EXPECT_EQ(FindKeyCommand(kKeyHome, 3, 3), 0);
  EXPECT_EQ(command(kKeyHome, kKeySetNone), 0);
  EXPECT_EQ(command(kKeyHome, kKeySetDisplaced), 0);
}

// The bindings go in out of order, so the positions checked below come from the sort: area list at
// 0 and 1, file selector at 2, displaced at 3.
TEST_F(KeyTable, SortedTableIsCutIntoKeySetSlices) {
  keep_defaults(false);
  AddKeyBinding(cmd::FILEPICKERTAKE, kKeyEnter, kKeySetFileSelector);
  AddKeyBinding(cmd::READERREPLY, kKeyF1, kKeySetDisplaced);
  AddKeyBinding(cmd::AREAGOFIRST, kKeyHome, kKeySetAreaList);
  AddKeyBinding(cmd::AREAGOLAST, kKeyEnd, kKeySetAreaList);
  SortKeyBindings();
  const ConfigList<KeyBinding>& t = g_config->key_bindings;
  for (int32_t i = 1; i < t.count; ++i) EXPECT_LE(CompareKeyBindings(t[i - 1], t[i]), 0);
  EXPECT_EQ(KeySliceOf(kKeySetAreaList).first, 0);
  EXPECT_EQ(KeySliceOf(kKeySetAreaList).count, 2);
  EXPECT_EQ(KeySliceOf(kKeySetFileSelector).first, 2);
  EXPECT_EQ(KeySliceOf(kKeySetFileSelector).count, 1);
  EXPECT_EQ(KeySliceOf(kKeySetReader).count, 0);
  EXPECT_EQ(t[3].mode, kKeySetDisplaced);
}

// The second F1 binding overwrites the command of the first, leaving one row; with the switch off
// the same key and set gets a second row.
TEST_F(KeyTable, KeptDefaultsSwitchDecidesBetweenReplaceAndAppend) {
  AddKeyBinding(cmd::READERREPLY, kKeyF1, kKeySetReader);
  AddKeyBinding(cmd::READERQUIT, kKeyF1, kKeySetReader);
  ASSERT_EQ(g_config->key_bindings.count, 1);
  EXPECT_EQ(g_config->key_bindings[0].command, cmd::READERQUIT);
  keep_defaults(false);
  AddKeyBinding(cmd::READERREPLY, kKeyF1, kKeySetReader);
  EXPECT_EQ(g_config->key_bindings.count, 2);
}

TEST_F(KeyTable, NoBindingAtAllEndsTheStart) {
  LogCapture log;
  AddKeyBinding(cmd::READERREPLY, kKeyF1, kKeySetReader);
  CheckKeyBindings();
  EXPECT_TRUE(log.lines().empty());
  g_config->key_bindings.release();
  // The death test runs the call in a child process, so this process lives on to read the log. The
  // empty pattern accepts whatever the child prints to stderr.
  EXPECT_EXIT(CheckKeyBindings(), ::testing::ExitedWithCode(33), "");
  std::vector<std::string> lines;
  // Only the lines before the track dump are compared, as the dump's content is not part of this
  // check.
  for (const std::string& l : log.lines()) {
    if (l == "! Function track dump follows:") break;
    lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 3u);
  // rfind with position 0 is a prefix test; what follows the comma in the brackets is left open.
  EXPECT_EQ(lines[0].rfind("! Config error exit at [key_table.cpp,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "! There do not seem to be any command keys defined.");
  EXPECT_EQ(lines[2], "+ Advice: Check your key setup in YELVKEYS.CFG.");
}

}  // namespace
