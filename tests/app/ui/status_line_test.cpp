// The status line on the cell grid: its three parts by the settings, the
// own-program marker, a text cut to the room left, the clock kept going by
// the keyboard's idle callback, the line drawn only once with STATUSREFRESH
// off, and the active window and cursor left alone.

#include "app/ui/status_line.h"

#include <string>
#include <vector>

#include "ui_fixture.h"
#include "yall/datetime.h"
#include "yall/services.h"

namespace {

using ui_test::UiTest;

const std::string kBar = "\xB3";

// Cuts or fills to exactly width cells: "Reading" at 48 becomes 7 letters and 41 spaces.
std::string padded(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

class StatusLineTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The base set-up empties the window stack and clears the status-line handle, so this window
    // has to be opened after it.
    handle_ = open_status_line();
  }
  int handle_ = 0;
};

TEST_F(StatusLineTest, ThePartsFollowTheSettingsAndFillTheRowExactly) {
  const std::string logo = "Yelvar/LNX 3.0.0 " + kBar + " ";
  const std::string clock = " " + kBar + " 12:34:56";
  const std::string long_text(127, 'x');
  struct Row {
    const char* label;
    int mode;  // STATUSLINEMODE
    bool clock;
    std::string text;
    std::string expected;
  };
  // Each expected row adds up to 80 cells. In the first, a space, 19 cells of program part, 48 of
  // text, 11 of clock and a closing space; without the clock its 11 cells go to the text, which
  // then has 59.
  const Row rows[] = {
      {"program and clock", 0, true, "Reading", " " + logo + padded("Reading", 48) + clock + " "},
      {"help hint", 1, true, "Reading", " F1 Help " + kBar + " " + padded("Reading", 57) + clock + " "},
      {"nothing but the text", -1, false, "Reading", " " + padded("Reading", 78) + " "},
      {"a long text is cut to the room", 0, true, long_text, " " + logo + std::string(48, 'x') + clock + " "},
      {"no text", 0, false, "", " " + logo + padded("", 59) + " "},
  };
  for (const Row& r : rows) {
    // The settings go in before the text because SetStatusText draws with what it finds. The first
    // three rows pass the same text, so an unchanged text must still be redrawn.
    g_config->statusline_help = r.mode;
    g_config->switch_bytes[kSwitchStatusClock] = r.clock;
    SetStatusText(r.text.c_str());
    EXPECT_EQ(row(24), r.expected) << r.label;
    EXPECT_EQ(attr_at(24, 0), 0x30) << r.label;
    EXPECT_EQ(attr_at(24, 79), 0x30) << r.label;
  }
}

TEST_F(StatusLineTest, TheMarkerStandsBetweenPlatformAndVersion) {
  SetOwnMessageMarker(true);
  DrawStatusLine();
  // The literal is split because a hex escape also takes in the hex digits after it, here the 3.
  // The marker replaces the space, so the part stays 16 cells wide.
  EXPECT_EQ(text_at(24, 1, 16), "Yelvar/LNX\xFD" "3.0.0");
  SetOwnMessageMarker(false);
  DrawStatusLine();
  EXPECT_EQ(text_at(24, 1, 16), "Yelvar/LNX 3.0.0");
}

// A key source whose one key arrives at a set time of the fake clock.
class LateKey : public platform::KeySource {
 public:
  LateKey(platform::FakeClock& clock, uint64_t due) : clock_(clock), due_(due) {}
  bool peek(platform::KeyEvent& out) override {
    if (taken_ || clock_.monotonic_ms() < due_) return false;
    out = platform::KeyEvent{true, 0x41, 0, 'a'};
    return true;
  }
  bool take(platform::KeyEvent& out) override {
    if (!peek(out)) return false;
    taken_ = true;
    return true;
  }
  // Moves the fake clock on by the whole wait instead of sleeping, which is what brings the key
  // due.
  bool wait(int ms) override {
    clock_.advance_ms(static_cast<uint64_t>(ms));
    platform::KeyEvent e;
    return peek(e);
  }

 private:
  platform::FakeClock& clock_;
  uint64_t due_;
  bool taken_ = false;
};

std::vector<std::string>* g_clocks = nullptr;
// The callback takes no arguments, so it reaches the test's list through g_clocks, which must be
// set before a key is awaited. The time fills columns 71 to 78; a reading equal to the last one is
// dropped, so several redraws within a second count once.
void draw_and_note_clock() {
  DrawStatusLine();
  const std::string clock = platform::screen().row_text(24).substr(71, 8);
  if (g_clocks->empty() || g_clocks->back() != clock) g_clocks->push_back(clock);
}

TEST_F(StatusLineTest, TheIdleCallbackKeepsTheClockGoingWhileAKeyIsAwaited) {
  SetStatusText("Waiting");
  std::vector<std::string> clocks;
  g_clocks = &clocks;
  // With a redraw every 500 ms from 12:34:56, the last one before the key comes at 2500 ms,
  // 12:34:58.5, hence three different readings.
  LateKey key(clock_, clock_.monotonic_ms() + 2600);
  platform::set_key_source(&key);
  keyboard_state.idle_enabled = 1;
  keyboard_state.idle_interval = 500;
  keyboard_state.idle_callback = draw_and_note_clock;
  keyboard_state.last_idle_tick = static_cast<int64_t>(elapsed_ms());

  EXPECT_EQ(ReadKey(0), 0x1E61);
  // The key source and the list are locals, so the global pointers to them are withdrawn before
  // they go out of scope.
  platform::set_key_source(&keys_);
  g_clocks = nullptr;
  EXPECT_EQ(clocks, (std::vector<std::string>{"12:34:56", "12:34:57", "12:34:58"}));
  EXPECT_EQ(text_at(24, 20, 7), "Waiting");
}

TEST_F(StatusLineTest, WithRefreshOffTheLineIsDrawnOnceOnly) {
  g_config->switch_bytes[kSwitchStatusRefresh] = 0;
  SetStatusText("first");
  SetStatusText("second");
  EXPECT_EQ(text_at(24, 20, 6), "first ");
  SetStatusLineWindow(handle_);  // a new window is drawn again
  SetStatusText("third");
  EXPECT_EQ(text_at(24, 20, 6), "third ");
}

TEST_F(StatusLineTest, TheActiveWindowAndTheCursorStay) {
  const int other = OpenWindow(2, 2, 10, 40, 0, 0x1F, 0x17, -1, -1);
  SetWindowCursor(3, 4);
  SetStatusText("Reading");
  EXPECT_EQ(ActiveWindowHandle(), other);
  // Window top 2, one row of frame and cursor row 3 give 6; the column is 2 + 1 + 4 = 7.
  EXPECT_EQ(platform::screen().cursor_row, 6);
  EXPECT_EQ(platform::screen().cursor_column, 7);
  EXPECT_EQ(text_at(24, 20, 7), "Reading");
}

TEST_F(StatusLineTest, WithoutItsWindowNothingIsDrawn) {
  SetStatusLineWindow(0);
  const window_test::Grid before = window_test::snapshot();
  SetStatusText("Reading");
  EXPECT_GRID_EQ(window_test::snapshot(), before);
  EXPECT_STREQ(StatusText(), "Reading");
}

}  // namespace
