#pragma once
// The help viewer tests' fixture: the window tests' patterned screen, a key
// source that hands out one key per key wait (as a person types: nothing
// is waiting ahead, so flushing type-ahead loses no script key) and keeps
// the screen as it was at every wait, a help file built in a temporary
// directory and help installed over it with a small window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "support/helpfile_builder.h"
#include "support/keyboard_fixture.h"
#include "support/tempdir.h"
#include "window_fixture.h"
#include "yall/helpview.h"
#include "yall/keyboard.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"

namespace help_test {

using namespace window_test;

constexpr KeyCode kKeyF3 = 0x3D00;
constexpr KeyCode kKeyF5 = 0x3F00;

// The code ReadKey gives for a typed character.
inline KeyCode key_of(char c) { return keyboard_test::typed_key(c); }

// Every wait releases the next key of the script and first records the
// screen: screens[i] is what was shown while key i was awaited. A script
// that runs dry answers Esc, so that the screens unwind and the test fails
// on the count instead of hanging.
class TypedKeys : public platform::KeySource {
 public:
  bool peek(platform::KeyEvent& out) override {
    if (!released_) return false;
    out = *released_;
    return true;
  }
  bool take(platform::KeyEvent& out) override {
    if (!peek(out)) return false;
    released_.reset();
    return true;
  }
  bool wait(int) override {
    if (released_) return true;
    if (resize_wait >= 0 && screens.size() == static_cast<size_t>(resize_wait))
      platform::screen().resize(resize_rows, resize_columns);
    screens.push_back(snapshot());
    if (script_.empty()) {
      if (++dry_ > 50) {
        ADD_FAILURE() << "keys were read after the script ran dry";
        std::abort();
      }
      released_ = platform::KeyEvent{true, 0x1B, 0, 0x1B};
      return true;
    }
    released_ = script_.front();
    script_.pop_front();
    return true;
  }
  void type(KeyCode key) { script_.push_back(event_for(key)); }
  void reset() {
    script_.clear();
    released_.reset();
    screens.clear();
    dry_ = 0;
    resize_wait = -1;
  }
  int dry() const { return dry_; }
  size_t left() const { return script_.size(); }

  std::vector<Grid> screens;
  // The terminal resized at that wait, before its key is released.
  int resize_wait = -1, resize_rows = 0, resize_columns = 0;

 private:
  static platform::KeyEvent event_for(KeyCode key) {
    if (key == kKeyF3) return platform::KeyEvent{true, 0x72, 0, 0};
    return menu_test::event_for(key);
  }
  std::deque<platform::KeyEvent> script_;
  std::optional<platform::KeyEvent> released_;
  int dry_ = 0;
};

// The help window: frame rows 2 and 9, columns 10 and 49; interior rows
// 3-8, columns 11-48 (6 rows of 38 columns).
constexpr int kTop = 2, kLeft = 10, kBottom = 9, kRight = 49;
constexpr int kWindowAttr = 0x1F, kTextAttr = 0x1E, kLinkAttr = 0x1B, kSelectionAttr = 0x70;

inline std::string grid_text(const Grid& g, int row, int column, int count) {
  std::string out;
  for (int c = column; c < column + count && c < g.columns; ++c)
    out += static_cast<char>(g.cells[row * g.columns + c].ch);
  return out;
}
inline int grid_attr(const Grid& g, int row, int column) { return g.cells[row * g.columns + column].attr; }
// An interior row of the help window without its trailing blanks.
inline std::string help_row(const Grid& g, int row) {
  std::string text = grid_text(g, kTop + 1 + row, kLeft + 1, kRight - kLeft - 1);
  return text.erase(text.find_last_not_of(' ') + 1);
}
inline int help_attr(const Grid& g, int row, int column) { return grid_attr(g, kTop + 1 + row, kLeft + 1 + column); }
// Frame text at a frame column of the top or bottom border.
inline std::string border_text(const Grid& g, bool bottom, int column, int count) {
  return grid_text(g, bottom ? kBottom : kTop, kLeft + column, count);
}
// Whether a border row holds the text anywhere.
inline bool border_has(const Grid& g, bool bottom, const std::string& text) {
  return grid_text(g, bottom ? kBottom : kTop, kLeft, kRight - kLeft + 1).find(text) != std::string::npos;
}

// Puts the help settings back to what the program starts with.
inline void reset_help() {
  if (window_manager.help) InstallHelp(nullptr, 0, 0, 0, 0, 0, nullptr);
  HelpSettings& h = help_settings;
  h.file.close();
  h.stack_top = -1;
  h.r1 = 3, h.c1 = 8, h.r2 = 21, h.c2 = 71;
  h.box = 0;
  h.title_flag = 1;
  h.index_offset = 0;
  window_manager.help_category = 0;
}

// The fixture over any test base (the window tests' or the configuration
// tests'): the screen, the keys and the help settings are set up after the
// base's own set-up and put back before its tear-down.
template <class Base>
class HelpFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    reset_windows();
    pattern_screen(25, 80);
    platform::set_clock(&clock_);
    platform::set_key_source(&keys_);
    ClearStuffedKeys();
    ClearKeyHandlers();
    menu_test::reset_menus();
    reset_help();
    background_ = snapshot();
  }
  void TearDown() override {
    EXPECT_EQ(keys_.dry(), 0) << "the script ran dry";
    reset_help();
    menu_test::reset_menus();
    ClearStuffedKeys();
    ClearKeyHandlers();
    platform::set_key_source(nullptr);
    platform::set_clock(nullptr);
    reset_windows();
    Base::TearDown();
  }

  // Writes the help file and installs help over it with F1.
  void install(const std::string& bytes) { install_path(help_dir_.write("yelvhelp.yew", bytes)); }
  void install_path(const std::string& path) {
    path_ = path;
    ASSERT_EQ(InstallHelp(path_.c_str(), kKeyF1, kWindowAttr, kTextAttr, kLinkAttr, kSelectionAttr, nullptr), 0);
    ASSERT_EQ(SetHelpWindow(kTop, kLeft, kBottom, kRight, 0, 1), 0);
  }
  void type(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) keys_.type(k);
  }
  // The screen below asks for a key with the category current: F1 and the
  // script run inside help, and the first key that help hands back or
  // that follows it is returned.
  KeyCode help_on(int category, std::initializer_list<KeyCode> keys) {
    SetHelpCategory(category);
    keys_.type(kKeyF1);
    type(keys);
    return ReadKey(0);
  }
  const Grid& screen(size_t i) {
    static const Grid none;
    if (i >= keys_.screens.size()) {
      ADD_FAILURE() << "no screen " << i << " (" << keys_.screens.size() << " waits)";
      return none;
    }
    return keys_.screens[i];
  }
  // Help is gone: no window, the screen as before, the category as before.
  void expect_help_closed(int category, const char* label) {
    EXPECT_EQ(window_manager.open_count, 0) << label;
    EXPECT_GRID_EQ(snapshot(), background_) << label;
    EXPECT_EQ(window_manager.help_category, category) << label;
    EXPECT_EQ(window_manager.menu_root, nullptr) << label;
    EXPECT_FALSE(help_settings.file.isopen()) << label;
  }

  platform::FakeClock clock_;
  TypedKeys keys_;
  TempDir help_dir_;
  std::string path_;
  Grid background_;
};

using HelpTest = HelpFixture<WindowTest>;

}  // namespace help_test
