#pragma once
// The area selection screen's tests: a fresh configuration (ConfigTest)
// whose area list comes from AREADEF lines over real JAM and *.MSG bases in
// the temporary directory, the drivers started, the built-in key bindings,
// a blank 25 x 80 screen with an empty window stack, the application's
// services, and keys from a script. Key scripts are texts in which "{Name}"
// stands for a key (the table of keyboard_fixture.h) and every other
// character is typed; they go to the keyboard queue. F2 runs the test's
// snapshot function inside the screen's key wait, which is how a test looks
// at the open screen.
//
// The console behind the queue has no keys of its own, except keys a test
// schedules for a moment of the fake clock; should a screen wait for keys
// the script did not give, the console answers with Esc and Ctrl-Q (which
// leave every screen here) and the test fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/app_exit.h"
#include "app/app_services.h"
#include "app/area/area_list.h"
#include "app/core/run_values.h"
#include "app/ui/idle_work.h"
#include "app/keys/key_file.h"
#include "app/keys/key_table.h"
#include "app/scan/current_area.h"
#include "app/screens/arealist.h"
#include "app/screens/arealist_columns.h"
#include "app/ui/prompts.h"
#include "app/ui/status_line.h"
#include "app/ui/wait_window.h"
#include "support/config_fixture.h"
#include "support/fidobuilder.h"
#include "support/jambuilder.h"
#include "support/keyboard_fixture.h"
#include "support/msgbase_settings.h"
#include "yall/keyboard.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/services.h"
#include "yall/video.h"
#include "yall/window_fixture.h"
#include "ymb3/fido.h"
#include "ymb3/jam.h"

namespace arealist_test {

// Console keys that appear at given moments of the fake clock.
class TimedKeySource : public platform::KeySource {
 public:
  explicit TimedKeySource(platform::FakeClock& clock) : clock_(clock) {}

  void push_at(uint64_t when_ms, uint16_t virtual_key, uint8_t character, uint32_t state = 0) {
    events_.push_back({when_ms, platform::KeyEvent{true, virtual_key, state, character}});
  }
  void clear() {
    events_.clear();
    dry_ms_ = 0;
    rescues = 0;
  }

  bool peek(platform::KeyEvent& out) override {
    if (!ready()) return false;
    out = events_.front().event;
    return true;
  }
  bool take(platform::KeyEvent& out) override {
    if (!peek(out)) return false;
    events_.pop_front();
    return true;
  }
  bool wait(int ms) override {
    if (ready()) return true;
    const uint64_t step = ms > 0 ? static_cast<uint64_t>(ms) : 1;
    if (!events_.empty()) {
      const uint64_t now = clock_.monotonic_ms();
      clock_.advance_ms(std::min(step, events_.front().when - now));
      return ready();
    }
    clock_.advance_ms(step);
    dry_ms_ += step;
    if (dry_ms_ >= kDryLimitMs) rescue();
    return ready();
  }

  int rescues = 0;

 private:
  static constexpr uint64_t kDryLimitMs = 600000;
  struct Timed {
    uint64_t when;
    platform::KeyEvent event;
  };
  bool ready() const { return !events_.empty() && events_.front().when <= clock_.monotonic_ms(); }
  void rescue() {
    dry_ms_ = 0;
    if (++rescues > 20) {
      std::fprintf(stderr, "a screen kept waiting for keys the test did not give\n");
      std::abort();
    }
    const uint64_t now = clock_.monotonic_ms();
    push_at(now, 0x1B, 0x1B);
    push_at(now, 'Q', 0x11, platform::kLeftCtrl);
  }

  platform::FakeClock& clock_;
  std::deque<Timed> events_;
  uint64_t dry_ms_ = 0;
};

// The application's services, with every status text and wait text kept.
class RecordingServices : public YelvarServices {
 public:
  void set_status_text(const char* text) override {
    statuses.emplace_back(text ? text : "");
    YelvarServices::set_status_text(text);
  }
  void show_wait_window(const char* text) override {
    if (text) waits.emplace_back(text);
    YelvarServices::show_wait_window(text);
  }
  std::vector<std::string> statuses, waits;
};
constexpr KeyCode kSnapshotKey = 0x3C00;

inline std::function<void()>& snapshot_action() {
  static std::function<void()> action;
  return action;
}
inline void run_snapshot() {
  if (snapshot_action()) snapshot_action()();
}

class ArealistTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    platform::set_clock(&clock_);
    clock_.set(platform::LocalTime{2024, 5, 6, 12, 34, 56, 0});
    keys_.clear();
    platform::set_key_source(&keys_);
    ClearStuffedKeys();
    ClearKeyHandlers();
    keyboard_state.quit = 0;
    keyboard_state.idle_enabled = 0;
    keyboard_state.idle_callback = nullptr;
    KeyHandlersSuspended = 0;
    window_test::reset_windows();
    platform::Screen& s = platform::screen();
    s.resize(25, 80);
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) s.set(r, c, platform::Cell{});
    Video().SetMode(0);
    ShowCursor();
    VidSetCursor(0, 0);
    services_.statuses.clear();
    services_.waits.clear();
    SetApplicationServices(&services_);
    SetStatusLineWindow(0);
    SetStartupWaitRow(false);
    SetInputEntryMode(2);
    SetOwnMessageMarker(false);
    CreateAreaCatalog();
    LoadDefaultKeys();
    SortKeyBindings();
    idle_hooks = IdleHooks{};
    ForgetAreaColumns();
    arealist_search_text[0] = '\0';
    saved_settings_ = msgbase_settings;
    platform::make_directory((home() + "jam").c_str());
    BindKeyHandler(kSnapshotKey, run_snapshot, 0);
  }

  void TearDown() override {
    EXPECT_EQ(keys_.rescues, 0) << "the screen waited for keys the script did not give";
    snapshot_action() = nullptr;
    ClearStuffedKeys();
    ShowWaitText(nullptr);
    SetStatusText("");
    SetApplicationServices(nullptr);
    YPickArealist::discard_windows();
    window_test::reset_windows();
    FreeAreaRowNumbers();
    SetAreaSelector(nullptr);
    ClearCurrentArea();
    DestroyAreaCatalog();
    JamExit();
    FidoExit();
    msgbase_settings = saved_settings_;
    ForgetAreaColumns();
    idle_hooks = IdleHooks{};
    keyboard_state.quit = 0;
    keyboard_state.idle_enabled = 0;
    keyboard_state.idle_interval = 0;
    arealist_search_text[0] = '\0';
    ClearKeyHandlers();
    platform::set_key_source(nullptr);
    platform::set_clock(nullptr);
    ConfigTest::TearDown();
  }

  std::string home() const { return dir_.path() + "/"; }

  // A JAM base of messages to the given receivers, with reader's last-read
  // position after the first `last_read` of them.
  void jam_base(const std::string& name, const std::vector<std::string>& to, uint32_t last_read) {
    jamfixture::Base b;
    for (const std::string& receiver : to) {
      jamfixture::Message m;
      m.subfields = {{2, "Sender"}, {3, receiver}, {6, "Subject"}};
      m.text = "Text\r";
      b.add(m);
    }
    b.add_lastread(jamfixture::crc_lower(kUser), 0, last_read, last_read);
    b.write(home() + "jam/" + name);
  }
  // *.MSG files 1 .. count in a directory under the home directory.
  void msg_dir(const std::string& dir, int count) {
    platform::make_directory((home() + dir).c_str());
    for (int i = 1; i <= count; ++i) {
      fidofixture::Message m;
      m.from = "Sender";
      m.to = "All";
      m.subject = "Subject";
      m.text = "Text\r";
      dir_.write(dir + "/" + std::to_string(i) + ".msg", fidofixture::Bytes(m));
    }
  }

  // The configuration lines, read as the main file, then the drivers of the
  // formats in use started.
  void configure(const std::string& lines) {
    const std::string shown = read_text("USERNAME " + std::string(kUser) + "\nJAMPATH " + home() + "jam/\n" + lines);
    ASSERT_EQ(errors(), 0u) << shown;
    names_[0] = user_;
    SetTestMsgBaseSettings(names_, 1, g_config->file_share_mode);
    if (g_area_catalog->formats & kFormatJam) JamInit(false);
    if (g_area_catalog->formats & (kFormatOpus | kFormatFts)) FidoInit(nullptr, true, false, 0, dir_.path().c_str());
  }
  std::string read_text(const std::string& text) {
    write("arealist.cfg", text + "\n");
    return read("arealist.cfg");
  }

  // The start-up scan of one area: counts and personal mail.
  static void scan(const char* echoid) {
    Area* a = AreaByEcho(echoid);
    ASSERT_NE(a, nullptr) << echoid;
    a->driver->msgnos = &a->msgnos;
    a->driver->pmlist = &a->pmlist;
    a->driver->scan_area_pm();
    a->state |= kAreaScanned | kAreaPmScanned;
    UpdateAreaUnread(*a);
  }
  static Area& area(const char* echoid) { return *AreaByEcho(echoid); }
  static uint32_t number_of(const char* echoid) { return AreaByEcho(echoid)->driver->number; }
  static std::string echo_of(int32_t number) {
    if (number < 0) return "-1";
    const Area* a = AreaById(static_cast<uint32_t>(number));
    return a ? a->echoid() : "?";
  }
  // The echo ids in list order, separated by blanks.
  static std::string order() {
    std::string out;
    for (uint32_t i = 0; i < g_area_catalog->count; ++i) out += std::string(i ? " " : "") + g_area_catalog->areas[i]->echoid();
    return out;
  }

  // Queues the script's keys.
  static void script(const char* keys) { keyboard_test::stuff_script(keys); }

  // PickArea in the full layout from the area with that echo id.
  int32_t pick(const char* start, const char* keys, int top_row = 0, const char* title = ">>Pick New Area: ") {
    script(keys);
    start_number_ = AreaByEcho(start) ? number_of(start) : 0;
    return PickArea(title, top_row, &start_number_);
  }

  static std::string row(int r) { return platform::screen().row_text(r); }
  static std::string text_at(int r, int c, int n) { return window_test::row_text(r, c, n); }
  static int attr_at(int r, int c) { return window_test::attr_at(r, c); }
  static int char_at(int r, int c) { return window_test::char_at(r, c); }

  static constexpr const char* kUser = "Test Sysop";
  platform::FakeClock clock_;
  TimedKeySource keys_{clock_};
  RecordingServices services_;
  uint32_t start_number_ = 0;

 private:
  MsgBaseSettings saved_settings_{};
  char user_[16] = "Test Sysop";
  char* names_[1] = {nullptr};
};

}  // namespace arealist_test
