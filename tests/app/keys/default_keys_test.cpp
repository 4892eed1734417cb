// The built-in bindings: they read without a single error, fill each key
// set with its keys, and bind what the key sets are known to do.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "app/keys/command_ids.h"
#include "app/keys/default_keys.h"
#include "keys_fixture.h"

namespace {

using DefaultKeys = KeysTest;

// Loads the built-in table alone, with no key file, and checks it as a whole: no duplicates, no
// incomplete key codes and a fixed number of keys per set.
TEST_F(DefaultKeys, ReadWithoutErrorsAndFillEveryKeySet) {
  LoadDefaultKeys();
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(output(), "");
  ASSERT_EQ(g_config->key_bindings.count, kDefaultKeyCount);
  std::set<std::pair<uint32_t, KeyCode>> seen;
  for (const KeyBinding& b : g_config->key_bindings) {
    // insert() reports false when the pair is already there. The same key may appear in several
    // sets, but only once in each.
    EXPECT_TRUE(seen.insert({b.mode, b.key}).second) << std::hex << b.key << " twice in " << b.mode;
    EXPECT_GE(b.key, 0x100) << "a plain character without its scan code";
  }
  // The slices are taken from the sorted table, so sorting has to come before KeySliceOf().
  SortKeyBindings();
  // These counts are exact, 255 in total, so adding or removing a built-in binding means changing
  // its set's number here.
  const std::pair<uint32_t, int> sets[] = {{kKeySetAreaList, 25}, {kKeySetEditor, 68}, {kKeySetMsgList, 15},
                                           {kKeySetNodelist, 6},  {kKeySetReader, 127}, {kKeySetFileSelector, 14}};
  for (auto [mode, count] : sets) EXPECT_EQ(KeySliceOf(mode).count, count) << mode;
}

TEST_F(DefaultKeys, BindWhatTheScreensExpect) {
  struct Case {
    const char* label;
    KeyCode key;
    uint32_t mode;
    CommandId command;
  };
  // A key code holds the scan code in its high byte and the character in its low byte: 0x1071 is
  // scan code 0x10 with 'q' (0x71), and 0x7000 has no character. Alt-F9 and Alt-F10 appear twice
  // because the command depends on the key set. Command 0 stands for no binding.
  const Case cases[] = {
      {"Alt-F9 marks in the reader", 0x7000, kKeySetReader, cmd::READERMARKMENU},
      {"Alt-F9 marks in the lists", 0x7000, kKeySetMsgList, cmd::MSGLISTMARKMENU},
      {"Alt-F10 asks to quit in the area list", 0x7100, kKeySetAreaList, cmd::AREALISTASKQUIT},
      {"Alt-F10 opens the address book in the reader", 0x7100, kKeySetReader, cmd::READADDRESSBOOK},
      {"F8 loads a file in the editor", 0x4200, kKeySetEditor, cmd::EDITLOADFILE},
      {"q quote-replies", 0x1071, kKeySetReader, cmd::READERQUOTEREPLY},
      {"d deletes (its checksum is a command's)", 0x2064, kKeySetReader, cmd::READERDELETE},
      {"# opens the thread list", 0x0423, kKeySetReader, cmd::READERTHREADLIST},
      {"< goes to the first message", 0x333C, kKeySetReader, cmd::READGOFIRSTMSG},
      {"+ marks a file", 0x0D2B, kKeySetFileSelector, cmd::FILEPICKERMARK},
      {"Ctrl-M drops marks", 0x320D, kKeySetAreaList, cmd::AREADROPMARKS},
      {"Esc leaves the node browser", kKeyEsc, kKeySetNodelist, cmd::NODEBROWSERLEAVE},
      {"F1 is left to help", kKeyF1, kKeySetReader, 0},
  };
  LoadDefaultKeys();
  SortKeyBindings();
  for (const Case& c : cases) EXPECT_EQ(command(c.key, c.mode), c.command) << c.label;
}

}  // namespace
