#pragma once
// The fixture of the screen-service tests: a blank 25 x 80 screen and an
// empty window stack, a fake clock at 12:34:56, scripted keys, a fresh
// configuration, the application's services installed and the bells the
// presenter rings counted. Key scripts are texts in which "{Name}" stands
// for a key (the table of keyboard_fixture.h) and every other character is
// typed; they go to the keyboard queue. On-key handlers bound to F2 run
// inside a screen's key wait, which is how a test looks at a screen that is
// still open.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "app/app_services.h"
#include "app/config/config_globals.h"
#include "app/core/run_options.h"
#include "app/text/quote_rules.h"
#include "app/ui/prompts.h"
#include "app/ui/sounds.h"
#include "app/ui/status_line.h"
#include "app/ui/wait_window.h"
#include "support/keyboard_fixture.h"
#include "yall/platform/mci.h"
#include "yall/platform/process.h"
#include "yall/video.h"
#include "yall/window_fixture.h"

namespace ui_test {

class BellPresenter : public platform::Presenter {
 public:
  void bell() override { ++bells; }
  bool is_terminal() const override { return true; }
  int bells = 0;
};

constexpr KeyCode kSnapshotKey = 0x3C00;

// The handler bound to F2 runs the test's function.
inline std::function<void()>& snapshot_action() {
  static std::function<void()> action;
  return action;
}
inline void run_snapshot() {
  if (snapshot_action()) snapshot_action()();
}

class UiTest : public keyboard_test::KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    clock_.set(platform::LocalTime{2024, 5, 6, 12, 34, 56, 0});
    ResetRunOptions();
    SetupGlobals();
    window_test::reset_windows();
    platform::Screen& s = platform::screen();
    s.resize(25, 80);
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) s.set(r, c, platform::Cell{});
    Video().SetMode(0);
    ShowCursor();
    CursorNormal();
    VidSetCursor(0, 0);
    platform::set_presenter(&presenter_);
    InstallYelvarServices();
    SetStatusLineWindow(0);
    SetStartupWaitRow(false);
    SetInputEntryMode(2);
    SetExtraQuoteChars("");
    SetOwnMessageMarker(false);
    BindKeyHandler(kSnapshotKey, run_snapshot, 0);
  }
  void TearDown() override {
    snapshot_action() = nullptr;
    ClearStuffedKeys();
    // The services forget their windows before the stack is emptied, since
    // handles are given out again from 1.
    ShowWaitText(nullptr);
    ProgressMeter(kProgressClose, 0, 0, 0, nullptr);
    CloseSound();
    platform::mci_close_all();
    platform::set_sound_player("");
    platform::set_processes(nullptr);
    SetStatusText("");
    SetStatusLineWindow(0);
    SetApplicationServices(nullptr);
    window_test::reset_windows();
    platform::set_presenter(nullptr);
    ReleaseGlobals();
    ResetRunOptions();
    KeyboardTest::TearDown();
  }

  // Queues the script's keys.
  static void script(const char* keys) { keyboard_test::stuff_script(keys); }

  // The status-line window on the last row, as start-up opens it.
  int open_status_line() {
    const int handle = OpenWindow(24, 0, 24, 79, 5, 0x30, 0x30, -1, -1);
    SetStatusLineWindow(handle);
    return handle;
  }

  static std::string row(int r) { return platform::screen().row_text(r); }
  static std::string text_at(int r, int c, int n) { return window_test::row_text(r, c, n); }
  static int attr_at(int r, int c) { return window_test::attr_at(r, c); }

  BellPresenter presenter_;
};

}  // namespace ui_test
