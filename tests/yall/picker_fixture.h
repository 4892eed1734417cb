#pragma once
// The pickers' tests' fixture: scripted keys that cannot run dry, a window
// stack and screen reset around each test, and snapshots of the screen grid.
// F1 is bound to a handler that takes a snapshot, so a script can look at a
// picker between keys; every script ends the picker.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/keyboard_fixture.h"
#include "window_fixture.h"
#include "yall/platform/console.h"
#include "yall/strpick.h"
#include "yall/winmgr.h"

namespace picker_test {

using window_test::Grid;

constexpr int kBorder = 0x1F;
constexpr int kNormal = 0x17;
constexpr int kBar = 0x70;

struct Key {
  uint16_t vk;
  uint8_t ch;
  uint32_t state;
};
constexpr uint32_t kEnh = platform::kEnhancedKey;
constexpr Key kLeft{0x25, 0, kEnh}, kUp{0x26, 0, kEnh}, kRight{0x27, 0, kEnh}, kDown{0x28, 0, kEnh};
constexpr Key kHome{0x24, 0, kEnh}, kEnd{0x23, 0, kEnh}, kPgUp{0x21, 0, kEnh}, kPgDn{0x22, 0, kEnh};
constexpr Key kIns{0x2D, 0, kEnh}, kDel{0x2E, 0, kEnh}, kSpace{0x20, ' ', 0};
constexpr Key kEnter{0x0D, 0x0D, 0}, kEsc{0x1B, 0x1B, 0}, kShot{0x70, 0, 0};
constexpr Key chr(char c) { return Key{0, static_cast<uint8_t>(c), 0}; }

inline std::vector<Grid> g_shots;
inline void take_shot() { g_shots.push_back(window_test::snapshot()); }

// An open function that counts the calls made with a window open.
inline int g_opened = 0;
inline void count_open() { g_opened += window_manager.active != nullptr; }

// A window's interior in screen coordinates.
struct Interior {
  int top, left, bottom, right;
};

inline const platform::Cell& cell(const Grid& g, int row, int column) { return g.cells[row * g.columns + column]; }

// The characters under the bar (one run of bar cells inside the interior).
inline std::string bar_text(const Grid& g, const Interior& in) {
  std::string out;
  for (int r = in.top; r <= in.bottom; ++r)
    for (int c = in.left; c <= in.right; ++c)
      if (cell(g, r, c).attr == kBar) out += static_cast<char>(cell(g, r, c).ch);
  return out;
}

// The words shown in the interior, row by row: the items in index order.
inline std::vector<std::string> words(const Grid& g, const Interior& in) {
  std::vector<std::string> out;
  for (int r = in.top; r <= in.bottom; ++r) {
    std::string word;
    for (int c = in.left; c <= in.right + 1; ++c) {
      const char ch = c <= in.right ? static_cast<char>(cell(g, r, c).ch) : ' ';
      if (ch != ' ') {
        word += ch;
      } else if (!word.empty()) {
        out.push_back(word);
        word.clear();
      }
    }
  }
  return out;
}

inline std::string grid_row(const Grid& g, int row) {
  std::string out;
  for (int c = 0; c < g.columns; ++c) out += static_cast<char>(cell(g, row, c).ch);
  return out;
}

// Strings in buffers of their exact size, so that a write past one shows
// under the address sanitizer.
class Strings {
 public:
  Strings(std::initializer_list<std::string> texts) : Strings(std::vector<std::string>(texts)) {}
  explicit Strings(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
      buffers_.push_back(std::make_unique<char[]>(t.size() + 1));
      t.copy(buffers_.back().get(), t.size());
      buffers_.back()[t.size()] = 0;
      pointers_.push_back(buffers_.back().get());
    }
    pointers_.push_back(nullptr);
  }
  char* const* get() const { return pointers_.data(); }
  std::string operator[](size_t i) const { return pointers_[i]; }

 private:
  std::vector<std::unique_ptr<char[]>> buffers_;
  std::vector<char*> pointers_;
};

inline std::vector<std::string> numbered(int count) {
  std::vector<std::string> out;
  char text[16];
  for (int i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "i%02d", i);
    out.push_back(text);
  }
  return out;
}

// Once the script has run dry: Esc, then Enter, in turn, so that a picker
// that asks for more keys than the script holds ends (and the test fails)
// instead of waiting for ever.
class GuardedKeys : public platform::KeySource {
 public:
  explicit GuardedKeys(platform::ScriptedKeySource& script) : script_(script) {}
  bool peek(platform::KeyEvent& out) override {
    if (!script_.peek(out)) out = fallback();
    return true;
  }
  bool take(platform::KeyEvent& out) override {
    if (script_.take(out)) return true;
    out = fallback();
    ++dry_reads;
    return true;
  }
  bool wait(int) override { return true; }
  int dry_reads = 0;

 private:
  platform::KeyEvent fallback() const {
    return dry_reads % 2 ? platform::KeyEvent{true, 0x0D, 0, 0x0D} : platform::KeyEvent{true, 0x1B, 0, 0x1B};
  }
  platform::ScriptedKeySource& script_;
};

class PickerTest : public keyboard_test::KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    platform::set_key_source(&guard_);
    window_test::reset_windows();
    window_test::pattern_screen(25, 80);
    PickTagChar = 0;
    window_manager.esc_allowed = 1;
    g_shots.clear();
    BindKeyHandler(0x3B00, take_shot, 0);
  }
  void TearDown() override {
    EXPECT_EQ(guard_.dry_reads, 0) << "the script ran out of keys";
    keys_.clear();
    window_test::reset_windows();
    PickTagChar = 0;
    window_manager.esc_allowed = 1;
    KeyboardTest::TearDown();
  }
  void press(std::initializer_list<Key> keys) {
    for (const Key& k : keys) type(k.vk, k.ch, k.state);
  }
  void press(const std::vector<Key>& keys) {
    for (const Key& k : keys) type(k.vk, k.ch, k.state);
  }
  GuardedKeys guard_{keys_};
};

}  // namespace picker_test
