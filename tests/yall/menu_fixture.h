#pragma once
// The fixture of the menu tests: the window tests' patterned screen and
// empty window stack, a scripted keyboard typed by key code, and the menu
// state reset around each test. A script that runs dry answers Esc (so the
// menus unwind and the test fails on the count instead of hanging). F1 in
// a run test captures the screen; the standard vertical menu is built from
// pieces shared by the tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "window_fixture.h"
#include "yall/keyboard.h"
#include "yall/menu.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"

namespace menu_test {

using namespace window_test;

constexpr KeyCode kKeyF5 = 0x3F00;

class MenuKeys : public platform::ScriptedKeySource {
 public:
  bool wait(int) override {
    if (pending()) return true;
    if (++dry_ > 200) {
      ADD_FAILURE() << "the menus kept reading keys after the script ran dry";
      std::abort();
    }
    push(0x1B, 0x1B);
    return true;
  }
  int dry() const { return dry_; }
  void reset() {
    clear();
    dry_ = 0;
  }

 private:
  int dry_ = 0;
};

// The event that types the key: characters as themselves, the others by
// their virtual key.
inline platform::KeyEvent event_for(KeyCode key) {
  struct Named {
    KeyCode key;
    uint16_t vk;
    uint8_t ch;
  };
  static const Named named[] = {
      {kKeyEsc, 0x1B, 0x1B},  {kKeyEnter, 0x0D, 0x0D}, {kKeyUp, 0x26, 0},   {kKeyDown, 0x28, 0},
      {kKeyLeft, 0x25, 0},    {kKeyRight, 0x27, 0},    {kKeyHome, 0x24, 0}, {kKeyEnd, 0x23, 0},
      {kKeyPgUp, 0x21, 0},    {kKeyPgDn, 0x22, 0},     {kKeyF1, 0x70, 0},   {kKeyF5, 0x74, 0},
  };
  for (const Named& n : named)
    if (n.key == key) return platform::KeyEvent{true, n.vk, 0, n.ch};
  return platform::KeyEvent{true, 0, 0, static_cast<uint8_t>(key & 0xFF)};
}

// Forgets every tree and resets the building counters and the module state.
inline void reset_menus() {
  while (window_manager.menu_root) ReleaseMenuRoot(window_manager.menu_root);
  WindowManagerState& m = window_manager;
  m.current_menu = nullptr;
  m.menu_levels = 0;
  m.menu_item_level = 0;
  m.esc_allowed = 1;
  MenuExitOnExtendedKey = 0;
  SetMenuChosenTag(-1);
  menu_help_hooks = MenuHelpHooks{};
  InstallMenuKeyboardHooks();
}

class MenuTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    platform::set_clock(&clock_);
    platform::set_key_source(&keys_);
    ClearStuffedKeys();
    ClearKeyHandlers();
    reset_menus();
    background_ = snapshot();
  }
  void TearDown() override {
    EXPECT_EQ(keys_.dry(), 0) << "the script ran dry";
    reset_menus();
    ClearStuffedKeys();
    platform::set_key_source(nullptr);
    platform::set_clock(nullptr);
    WindowTest::TearDown();
  }
  void type(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) keys_.push(event_for(k));
  }
  // Nothing of a run is left: no window, the screen as before, no tree.
  void expect_all_gone(const char* label) {
    EXPECT_EQ(window_manager.open_count, 0) << label;
    EXPECT_GRID_EQ(snapshot(), background_) << label;
    EXPECT_EQ(window_manager.menu_root, nullptr) << label;
    EXPECT_EQ(window_manager.current_menu, nullptr) << label;
  }

  platform::FakeClock clock_;
  MenuKeys keys_;
  Grid background_;
};

// ---- the run tests' standard pieces -------------------------------------------------------

// What the functions items carry saw.
inline std::vector<std::string> g_log;
inline Grid g_seen;  // the screen when F1 was last pressed
inline std::vector<Grid> g_all_seen;
inline int g_open_count_seen = -1;

inline void capture_screen() {
  g_seen = snapshot();
  g_all_seen.push_back(g_seen);
  g_open_count_seen = window_manager.open_count;
}

// The standard vertical menu: grows from nothing at row 3, column 10 to a
// framed window of rows 3-8, columns 10-20 (interior rows 4-7, columns
// 11-19); Charlie is disabled.
constexpr int kText = 0x17, kQuick = 0x1E, kDisabled = 0x18, kBar = 0x71;

inline void begin_vertical(int type = kMenuVertical) { BeginMenu(3, 10, 2, 9, 0, 0x1F, kText, nullptr, type); }
inline void add_standard_items(KeyFunction select = nullptr) {
  AddMenuItem(0, 0, " Alpha ", 'A', 1, 0, select, 0, 0);
  AddMenuItem(1, 0, " Bravo ", 'B', 2, 0, select, 0, 0);
  AddMenuItem(2, 0, " Charlie ", 'C', 3, kItemDisabled, select, 0, 0);
  AddMenuItem(3, 0, " Delta ", 'D', 4, 0, select, 0, 0);
}
inline void end_standard(int initial_tag = 1, int extra = 0) {
  EndMenu(initial_tag, extra, 255, 0, kText, kQuick, kDisabled, kBar);
}
inline void build_standard() {
  begin_vertical();
  add_standard_items();
  end_standard();
}

inline std::string seen_text(int row, int column, int count) {
  std::string out;
  for (int c = column; c < column + count; ++c) out += static_cast<char>(g_seen.cells[row * g_seen.columns + c].ch);
  return out;
}
inline int seen_attr(int row, int column) { return g_seen.cells[row * g_seen.columns + column].attr; }

// Menu runs with F1 bound to capture_screen, so that a script can look at
// the screen while a menu waits.
class MenuRunTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    g_log.clear();
    g_all_seen.clear();
    g_open_count_seen = -1;
    BindKeyHandler(kKeyF1, capture_screen, 0);
  }
  void TearDown() override {
    ClearKeyHandlers();
    MenuTest::TearDown();
  }
};

}  // namespace menu_test
