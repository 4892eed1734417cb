#pragma once
// The fixture of the question and menu tests: the screen services' fixture
// (ui_fixture.h) with the menu layer reset, its hot keys installed, the
// remembered choices and the menus' hooks back at their start, and a key
// source behind the scripted keys that answers Esc once a script has run
// dry (a menu that does not give way then ends the test instead of hanging
// it). answer() runs a menu on a script and notes what the screen showed at
// the script's first key.

#include <functional>
#include <string>
#include <vector>

#include "app/ui/menu_hooks.h"
#include "app/ui/menus.h"
#include "ui_fixture.h"
#include "yall/menu_fixture.h"
#include "yall/menubuild.h"

namespace menus_test {

using ui_test::UiTest;

class MenusTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dry_keys_.reset();
    platform::set_key_source(&dry_keys_);
    menu_test::reset_menus();
    ResetMenuChoices();
    menu_hooks = MenuHooks{};
  }
  void TearDown() override {
    menu_hooks = MenuHooks{};
    ResetMenuChoices();
    menu_test::reset_menus();
    UiTest::TearDown();
  }

  // Queues a script: "{Name}" is a key of the table of keyboard_fixture.h
  // (F2 is the snapshot key), every other character is typed.
  static void script(const std::string& keys) { keyboard_test::stuff_script(keys); }

  // The rows of the screen as they stood when the script's first key was
  // read, and the status text then.
  struct Shown {
    std::vector<std::string> rows;
    std::string status;
    std::string wait;
    const std::string& row(int r) const { return rows.at(static_cast<size_t>(r)); }
    // Whether a row holds the text.
    bool has(int r, const std::string& text) const { return row(r).find(text) != std::string::npos; }
  };

  // Runs the menu on the keys (the script syntax of ui_fixture.h); the
  // screen is captured before the first key. Also checks that nothing of
  // the script is left over and that the menu closed its windows.
  int answer(const std::function<int()>& run, const std::string& keys) {
    shown_ = Shown{};
    ui_test::snapshot_action() = [this] { capture(); };
    script("{F2}" + keys);
    const int result = run();
    EXPECT_EQ(keyboard_state.queue, nullptr) << "keys left over: " << keys;
    EXPECT_EQ(window_manager.menu_root, nullptr) << keys;
    return result;
  }

  void capture() {
    shown_.rows.clear();
    for (int r = 0; r < 25; ++r) shown_.rows.push_back(row(r));
    shown_.status = StatusText();
    shown_.wait = WaitWindowText() ? WaitWindowText() : "";
  }

  // The menu's frame: its top-left corner (the single-line box of the list
  // colours) at row, column.
  static bool corner_at(const Shown& s, int r, int c) {
    return static_cast<uint8_t>(s.row(r).at(static_cast<size_t>(c))) == 0xDA;
  }

  MenuBuilder menu_;
  Shown shown_;
  menu_test::MenuKeys dry_keys_;
};

}  // namespace menus_test
