#pragma once
// The input-form tests' fixture: a blank screen, an empty window stack, the
// scripted key source, a window object for the form and a form that records
// what the base calls. Key scripts are texts in which "{Name}" stands for a
// key (the table of keyboard_fixture.h) and every other character is typed;
// they go to the keyboard queue, and a few Esc presses wait in the key
// source behind them so that a script that does not end the form cannot
// hang the test (expect_script_ended tells).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/keyboard_fixture.h"
#include "window_fixture.h"
#include "yall/keyboard.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winput.h"
#include "yall/ywindow.h"

namespace form_test {

// The probe key: test forms take a snapshot when it comes.
constexpr KeyCode kProbeKey = kKeyF1;

constexpr int kBackstopKeys = 3;

class FormTest : public keyboard_test::KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    window_test::reset_windows();
    platform::Screen& s = platform::screen();
    s.resize(25, 80);
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) s.set(r, c, platform::Cell{});
    Video().SetMode(0);
    ShowCursor();
    CursorNormal();
    VidSetCursor(0, 0);
    // Frame rows 2 and 9, columns 5 and 36: interior rows 3-8 and columns
    // 6-35 (6 rows of 30 columns).
    window.r1 = 2, window.c1 = 5, window.r2 = 9, window.c2 = 36;
    window.box = 0;
    window.window_attr = 0x17;
    window.border_attr = 0x1F;
  }
  void TearDown() override {
    ClearStuffedKeys();
    window.discard();
    window_test::reset_windows();
    KeyboardTest::TearDown();
  }

  static KeyCode key_of(char c) { return keyboard_test::typed_key(c); }

  // Queues the script's keys, with the backstop behind them.
  void script(const char* keys) {
    keyboard_test::stuff_script(keys);
    for (int i = 0; i < kBackstopKeys; ++i) keys_.push(0x1B, 0x1B);
  }
  // True when the run ended on the script's own keys.
  ::testing::AssertionResult script_ended() {
    if (keyboard_state.queue) return ::testing::AssertionFailure() << "keys of the script are left";
    if (keys_.pending() != kBackstopKeys) return ::testing::AssertionFailure() << "the script did not end the form";
    return ::testing::AssertionSuccess();
  }

  // Screen text and attribute of a window-relative cell of the interior.
  static std::string text_at(int row, int column, int count) {
    return window_test::row_text(3 + row, 6 + column, count);
  }
  static int attr_at(int row, int column) { return window_test::attr_at(3 + row, 6 + column); }
  // The console cursor, window-relative.
  static int cursor_row() { return platform::screen().cursor_row - 3; }
  static int cursor_column() { return platform::screen().cursor_column - 6; }

  ywindow window;
};

// A form that records what the base calls and can be steered by the test.
class test_form : public ywinput2 {
 public:
  explicit test_form(ywindow* w) : ywinput2(w) {}

  int on_key(KeyCode key) override {
    if (key_hook && key_hook(key)) return 1;
    if (key == kProbeKey) {
      if (probe) probe();
      return 1;
    }
    keys_seen.push_back(key);
    const char code = picture && current ? picture(current->id) : 0;
    const char c = static_cast<char>(key & 0xFF);
    return code && c && picture_char_ok(c, code) == 0 ? 1 : 0;
  }
  bool check_field() override {
    calls.push_back("check " + std::to_string(current->id));
    return !refuse || !refuse(*current);
  }
  void enter_field() override {
    calls.push_back("enter " + std::to_string(current->id));
    entered.push_back(current->id);
    ywinput2::enter_field();
  }
  void leave_field() override {
    calls.push_back("leave " + std::to_string(current->id));
    ywinput2::leave_field();
  }

  std::function<void()> probe;            // runs on the probe key
  std::function<bool(KeyCode)> key_hook;  // true: the key is consumed
  std::function<bool(const form_field&)> refuse;
  std::function<char(int)> picture;  // the picture code of a field id, 0 none
  std::vector<std::string> calls;
  std::vector<int> entered;
  std::vector<KeyCode> keys_seen;
};

}  // namespace form_test
