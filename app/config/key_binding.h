#pragma once
// The records of the key-binding table and of the keyboard macros, as the
// configuration record holds them. A key is a KeyCode (scan code in the high
// byte, character in the low byte); a mode is a key set (1 area list,
// 2 editor, 8 message and thread lists, 16 nodelist browser, 32 reader,
// 64 file selector; 0 for a macro that works everywhere, 255 for a binding
// displaced by a macro).

#include <cstdint>

using CommandId = uint16_t;

enum key_set_mode : uint32_t {
  kKeySetNone = 0,
  kKeySetAreaList = 1,
  kKeySetEditor = 2,
  kKeySetMsgList = 8,
  kKeySetNodelist = 16,
  kKeySetReader = 32,
  kKeySetFileSelector = 64,
  kKeySetDisplaced = 255,
};

struct KeyBinding {
  uint16_t key;
  CommandId command;
  uint32_t mode;
};

// A macro replays up to 79 key codes; the rest of keys stays 0, so the
// sequence always ends at a 0.
struct KeyMacro {
  static constexpr int kMaxKeys = 79;
  uint32_t mode;
  uint16_t key;
  uint16_t keys[128];
};
