#pragma once
// The fixture of the pick-list tests: the window tests' patterned screen and
// empty window stack, a scripted keyboard typed from short key names, and a
// check that a list's window shows exactly the view its indexes describe.
//
// Key scripts are names separated by blanks, each optionally repeated with
// "*n": "Dn*5 PgUp End". A script that runs dry answers Esc, so a list that
// fails to end on its keys fails its test instead of hanging it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/keyboard_fixture.h"
#include "window_fixture.h"
#include "yall/keyboard.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"

namespace pick_test {

constexpr KeyCode kKeyF5 = 0x3F00;

struct KeyName {
  const char* name;
  KeyCode code;
  uint16_t virtual_key;
  uint8_t character;
  uint32_t state;
};
const KeyName kKeyNames[] = {
    {"Home", kKeyHome, 0x24, 0, keyboard_test::kEnh},
    {"End", kKeyEnd, 0x23, 0, keyboard_test::kEnh},
    {"PgUp", kKeyPgUp, 0x21, 0, keyboard_test::kEnh},
    {"PgDn", kKeyPgDn, 0x22, 0, keyboard_test::kEnh},
    {"Up", kKeyUp, 0x26, 0, keyboard_test::kEnh},
    {"Dn", kKeyDown, 0x28, 0, keyboard_test::kEnh},
    {"^Up", kKeyCtrlUp, 0x26, 0, keyboard_test::kEnh | keyboard_test::kCtrl},
    {"^Dn", kKeyCtrlDown, 0x28, 0, keyboard_test::kEnh | keyboard_test::kCtrl},
    {"Esc", kKeyEsc, 0x1B, 0x1B, 0},
    {"Enter", kKeyEnter, 0x0D, 0x0D, 0},
    {"Space", kKeySpace, 0x20, ' ', 0},
    {"F5", kKeyF5, 0x74, 0, 0},
    {"x", 0x2D78, 'X', 'x', 0},
    {"z", 0x2C7A, 'Z', 'z', 0},
};

// A scripted source that answers Esc once the script is used up.
class ScriptSource : public platform::ScriptedKeySource {
 public:
  bool wait(int ms) override {
    platform::ScriptedKeySource::wait(ms);
    if (pending() == 0) {
      ran_dry = true;
      push(0x1B, 0x1B);
    }
    return true;
  }
  bool ran_dry = false;
};

// KeyboardTest's reset of the keyboard state, for a fixture that is a window
// test.
struct KeyboardReset : keyboard_test::KeyboardTest {
  using keyboard_test::KeyboardTest::reset;
};

class PickTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    platform::set_clock(&clock_);
    platform::set_key_source(&keys_);
    KeyboardReset::reset();
  }
  void TearDown() override {
    KeyboardReset::reset();
    platform::set_key_source(nullptr);
    platform::set_clock(nullptr);
    WindowTest::TearDown();
  }
  // Types the script; false (with a failure) for an unknown key name.
  bool type(const std::string& script) {
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
      int repeat = 1;
      const size_t star = word.find('*');
      if (star != std::string::npos) {
        repeat = std::atoi(word.c_str() + star + 1);
        word.resize(star);
      }
      const KeyName* found = nullptr;
      for (const KeyName& k : kKeyNames)
        if (word == k.name) found = &k;
      if (!found) {
        ADD_FAILURE() << "unknown key name " << word;
        return false;
      }
      for (int i = 0; i < repeat; ++i) keys_.push(found->virtual_key, found->character, found->state);
    }
    return true;
  }

  platform::FakeClock clock_;
  ScriptSource keys_;
};

// What a list window's interior should show: row i holds item top + i while
// there are items, then `end_line` (the frame character, or 0 for blanks)
// once, then blanks. Items are drawn by text_of in `width` columns, the
// current row in the bar attribute (when `bar` is set), the others in the
// window attribute. view_fault returns "" or the first difference.
struct ViewFrame {
  int screen_row, screen_column;  // the interior's top-left cell
  uint32_t rows, width;
  int window_attr, bar_attr, border_attr;
  int end_line;
};
struct ViewState {
  bool empty;
  uint32_t top, last_index, current_row;
  bool bar;
};

template <class TextOf>
std::string view_fault(const ViewFrame& f, const ViewState& s, TextOf text_of) {
  bool end_drawn = false;
  for (uint32_t i = 0; i < f.rows; ++i) {
    std::string want;
    int want_attr;
    if (!s.empty && static_cast<uint64_t>(s.top) + i <= s.last_index) {
      want = text_of(s.top + i);
      want.resize(f.width, ' ');
      want_attr = s.bar && i == s.current_row ? f.bar_attr : f.window_attr;
    } else if (!end_drawn && f.end_line) {
      end_drawn = true;
      want.assign(f.width, static_cast<char>(f.end_line));
      want_attr = f.border_attr;
    } else {
      end_drawn = true;
      want.assign(f.width, ' ');
      want_attr = f.window_attr;
    }
    const int r = f.screen_row + static_cast<int>(i);
    const std::string got = window_test::row_text(r, f.screen_column, static_cast<int>(f.width));
    if (got != want) return "row " + std::to_string(i) + " shows \"" + got + "\", not \"" + want + "\"";
    for (uint32_t c = 0; c < f.width; ++c) {
      const int attr = window_test::attr_at(r, f.screen_column + static_cast<int>(c));
      if (attr != want_attr)
        return "row " + std::to_string(i) + " column " + std::to_string(c) + " has attribute " + std::to_string(attr) +
               ", not " + std::to_string(want_attr);
    }
  }
  return "";
}

}  // namespace pick_test
