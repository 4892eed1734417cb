// The name table of the key file: every row's checksum is its name's, the
// checksums are distinct and sorted (the binary search relies on both), the
// key sets hold their commands, and the words that look like names but are
// other key forms are never taken for names.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "app/keys/command_ids.h"
#include "app/keys/key_names.h"
#include "yall/checksum.h"
#include "yall/keyboard.h"

namespace {

TEST(KeyNames, ChecksumsAreTheNamesOwnDistinctAndSorted) {
  const auto table = KeyNameTable();
  ASSERT_EQ(table.size(), static_cast<size_t>(kKeyNameCount));
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].checksum, strcrc16(table[i].name, true, 0)) << table[i].name;
    EXPECT_NE(table[i].value, 0) << table[i].name;
    // Strictly ascending: no two names share a checksum.
    if (i > 0) {
      EXPECT_LT(table[i - 1].checksum, table[i].checksum) << table[i - 1].name << " " << table[i].name;
    }
  }
}

TEST(KeyNames, EveryKeySetHoldsItsCommandsInItsRanges) {
  struct Set {
    uint16_t category;
    int commands;
    CommandId macro, nothing, low, high;  // the set's own block is low..high
  };
  const Set sets[] = {
      {kKeySetAreaList, 27, cmd::AREALISTMACRO, cmd::AREALISTNOTHING, 0xFEA0, 0xFEB9},
      {kKeySetEditor, 60, cmd::EDITORKEYMACRO, cmd::EDITORNOTHING, 0xFEC0, 0xFEFA},
      {kKeySetMsgList, 18, cmd::MSGLISTKEYMACRO, cmd::MSGLISTNOTHING, 0xFF10, 0xFF20},
      {kKeySetNodelist, 13, cmd::NODEBROWSERKEYMACRO, cmd::NODEBROWSERNOTHING, 0xFF30, 0xFF3A},
      {kKeySetReader, 108, cmd::READERKEYMACRO, cmd::READERREDRAWONLY, 0xFF40, 0xFF91},
      {kKeySetFileSelector, 17, cmd::FILEPICKERKEYMACRO, cmd::FILEPICKERNOTHING, 0xFF00, 0xFF0F},
  };
  std::map<uint16_t, int> per_category;
  for (const KeyNameEntry& e : KeyNameTable()) ++per_category[e.category];
  EXPECT_EQ(per_category[0], kKeyNameKeyCount);
  for (const Set& s : sets) {
    SCOPED_TRACE(s.category);
    EXPECT_EQ(per_category[s.category], s.commands);
    for (const KeyNameEntry& e : KeyNameTable()) {
      if (e.category != s.category) continue;
      const bool utility = s.category == kKeySetReader && e.value >= 0xFE81 && e.value <= 0xFE98;
      const bool own = e.value >= s.low && e.value <= s.high;
      EXPECT_TRUE(own || utility || e.value == s.macro || e.value == s.nothing) << e.name;
    }
    EXPECT_TRUE(IsMacroCommand(s.macro));
    EXPECT_GE(s.nothing, 0xFFA0);
    EXPECT_LE(s.nothing, 0xFFA5);
  }
}

TEST(KeyNames, LookupByChecksum) {
  struct Case {
    const char* name;
    uint16_t value, category;
  };
  const Case cases[] = {
      {"ESC", kKeyEsc, 0},
      {"STARTUP", 0xFD00, 0},
      {"MACRO", cmd::MACRO, 0},
      {"KEYPAD5", 0x0035, 0},
      {"^-", 0x0C1F, 0},
      {"EDITLOADFILE", 0xFEE5, kKeySetEditor},
      {"READERREPLY", 0xFF7B, kKeySetReader},
      {"READEXTUTIL24", 0xFE98, kKeySetReader},
      {"FILEPICKERKEYMACRO", 0xFE03, kKeySetFileSelector},
  };
  for (const Case& c : cases) {
    uint16_t category = 99;
    EXPECT_EQ(LookupKeyName(keyword_crc(c.name), category), c.value) << c.name;
    EXPECT_EQ(category, c.category) << c.name;
  }
  // Outside the table's range, and inside it without a row.
  const auto table = KeyNameTable();
  uint16_t category = 99;
  ASSERT_GT(table.front().checksum, 0);
  ASSERT_LT(table.back().checksum, 0xFFFF);
  EXPECT_EQ(LookupKeyName(table.front().checksum - 1, category), 0);
  EXPECT_EQ(LookupKeyName(table.back().checksum + 1, category), 0);
  EXPECT_EQ(LookupKeyName(keyword_crc("NOSUCHNAME"), category), 0);
  EXPECT_EQ(category, 0);
}

TEST(KeyNames, WordsAreUpperCasedAndOtherKeyFormsAreNoNames) {
  ASSERT_NE(FindKeyName("readerReply"), nullptr);
  EXPECT_EQ(FindKeyName("readerReply")->value, cmd::READERREPLY);
  // No name could be a plain character or a hexadecimal code ...
  for (const KeyNameEntry& e : KeyNameTable()) {
    EXPECT_GT(std::strlen(e.name), 1u) << e.name;
    EXPECT_NE(e.name[0], '$') << e.name;
  }
  // ... yet some of those words have a name's checksum.
  EXPECT_NE(FindKeyNameEntry(strcrc16("d", true, 0)), nullptr);
  EXPECT_NE(FindKeyNameEntry(strcrc16("$842", true, 0)), nullptr);
  EXPECT_EQ(FindKeyName("d"), nullptr);
  EXPECT_EQ(FindKeyName("$842"), nullptr);
  EXPECT_EQ(FindKeyName(""), nullptr);
}

TEST(KeyNames, LetterKeysUseTheKeyboardsScanCodes) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string alt = std::string("@") + c, ctrl = std::string("^") + c;
    const uint16_t scan = ScanCodeTable[static_cast<unsigned char>(c)] & 0xFF00;
    ASSERT_NE(FindKeyName(alt.c_str()), nullptr) << alt;
    ASSERT_NE(FindKeyName(ctrl.c_str()), nullptr) << ctrl;
    EXPECT_EQ(FindKeyName(alt.c_str())->value, scan) << alt;
    EXPECT_EQ(FindKeyName(ctrl.c_str())->value, scan | (c - 'A' + 1)) << ctrl;
  }
}

}  // namespace
