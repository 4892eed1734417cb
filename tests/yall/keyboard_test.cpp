// The keyboard layer over a scripted key source and a fake clock: event
// translation and normalisation, the raw read's peek and wait, the queue,
// idle processing, ReadKeyTimeout, and the mouse that is never there.

#include "yall/keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/keyboard_fixture.h"
#include "yall/datetime.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"
#include "yall/video.h"

namespace {

using namespace keyboard_test;

// ---- translation ----------------------------------------------------------------

TEST_F(KeyboardTest, EventsReadAsThePcKeyCodes) {
  // vk, ch and state describe the incoming event; key is the expected code, with the scan code in
  // the high byte and the character in the low one, so 0x1E61 is scan code 0x1E with 'a' (0x61).
  struct Row {
    const char* label;
    uint16_t vk;
    uint8_t ch;
    uint32_t state;
    KeyCode key;
  };
  // The character alone does not settle the code: 0x0A gives 0x1C0A from Enter but 0x240A from J.
  // With AltGr the scan code follows the character typed, not the key pressed, so Q with '@' reads
  // 0x0340, the same scan code as the 2 key.
  const Row rows[] = {
      {"letter", 'A', 'a', 0, 0x1E61},
      {"shifted letter", 'A', 'A', kShift, 0x1E41},
      {"digit 7 has no scan code", '7', '7', 0, 0x0037},
      {"shifted digit", '1', '!', kShift, 0x0221},
      {"space", 0x20, ' ', 0, 0x3920},
      {"Esc", 0x1B, 0x1B, 0, 0x011B},
      {"Enter", 0x0D, 0x0D, 0, 0x1C0D},
      {"keypad Enter", 0x0D, 0x0D, kEnh, 0x1C0D},
      {"Ctrl-Enter", 0x0D, 0x0A, kCtrl, 0x1C0A},
      {"Ctrl-J", 'J', 0x0A, kCtrl, 0x240A},
      {"Backspace", 0x08, 0x08, 0, 0x0E08},
      {"Ctrl-Backspace", 0x08, 0x7F, kCtrl, 0x0E7F},
      {"Ctrl-H", 'H', 0x08, kCtrl, 0x2308},
      {"Tab", 0x09, 0x09, 0, 0x0F09},
      {"Shift-Tab", 0x09, 0x09, kShift, 0x0F00},
      {"Ctrl-Tab", 0x09, 0, kCtrl, 0x9400},
      {"Ctrl-2", '2', 0, kCtrl, 0x0300},
      {"Ctrl-6", '6', 0x1E, kCtrl, 0x071E},
      {"left Alt X", 'X', 'x', kAlt, 0x2D00},
      {"left Alt 1", '1', '1', kAlt, 0x7800},
      {"AltGr Q types @", 'Q', '@', kAltGr, 0x0340},
      {"AltGr 7 types {", '7', '{', kAltGr, 0x1A7B},
      {"Up", 0x26, 0, kEnh, 0x4800},
      {"Up with 0xE0", 0x26, 0xE0, kEnh, 0x4800},
      {"Ctrl-Left", 0x25, 0, kEnh | kCtrl, 0x7300},
      {"Alt-PgDn", 0x22, 0, kEnh | kAlt, 0xA100},
      {"Alt on the keypad's Home", 0x24, 0, kAlt, 0x9700},
      {"F1", 0x70, 0, 0, 0x3B00},
      {"Shift-F10", 0x79, 0, kShift, 0x5D00},
      {"Alt-F12", 0x7B, 0, kAlt, 0x8C00},
      {"keypad 5 with Shift", 0x65, 0, kShift, 0x0035},
      {"keypad 3 with NumLock", 0x63, '3', platform::kNumLock, 0x0033},
      {"Ctrl keypad *", 0x6A, 0, kCtrl, 0x9600},
      {"dead-key circumflex", 0xDC, '^', 0, 0x075E},
      {"dead-key tilde", 0xDC, '~', 0, 0x297E},
      {"code-page character", 0, 0x82, 0, 0x0082},
      {"character 0xE0 off the arrows", 0, 0xE0, 0, 0x00E0},
      {"Alt with a character and no row", 0xBC, ',', kAlt, 0x332C},
  };
  for (const Row& r : rows) {
    // One event in, one key out. The pending count of 0 shows the event was taken, so no row can
    // leak into the next.
    type(r.vk, r.ch, r.state);
    EXPECT_EQ(KbdReadKey(0), r.key) << r.label;
    EXPECT_EQ(keys_.pending(), 0u) << r.label;
  }
}

// A single read passes over all three unusable events and returns the 'b' behind them, leaving
// nothing waiting.
TEST_F(KeyboardTest, EventsWithoutACodeAreSkipped) {
  type(0x0C, 0);                          // keypad 5 with NumLock off
  type('1', 0, kCtrl);                    // Ctrl-1 has no code
  keys_.push(KeyEvent{false, 'A', 0, 'a'});  // not a key press
  type('B', 'b');
  EXPECT_EQ(KbdReadKey(0), 0x3062);
  EXPECT_EQ(keys_.pending(), 0u);
}

TEST_F(KeyboardTest, NormalisationKeepsTheCodesOnlyScanCodesTellApart) {
  struct Row {
    int raw;
    KeyCode key;
  };
  // A control character without a scan code is taken as Ctrl with a letter: 0x000A becomes 0x240A,
  // while 0x1C0A stays Ctrl-Enter. For an ordinary letter the scan code is replaced by the
  // letter's own: 0x12345 ends in 0x45, 'E', and gives 0x1245. The error value -1 becomes 0xFFFF.
  const Row rows[] = {
      {0, 0},           {0x4C00, 0x0035}, {0x48E0, 0x4800}, {0x00E0, 0x00E0}, {0x0E08, 0x0E08},
      {0x0008, 0x2308}, {0x0F09, 0x0F09}, {0x0009, 0x1709}, {0x1C0A, 0x1C0A}, {0x000A, 0x240A},
      {0x1C0D, 0x1C0D}, {0xE00D, 0x1C0D}, {0xE00A, 0x1C0A}, {0x0415, 0x0415}, {0x0015, 0x1615},
      {0x011B, 0x011B}, {0x001B, 0x011B}, {0x0035, 0x0035}, {0x0061, 0x1E61}, {0x0E7F, 0x0E7F},
      {-1, 0xFFFF},     {0x12345, 0x1245},
  };
  for (const Row& r : rows) EXPECT_EQ(KbdNormaliseKey(r.raw), r.key) << std::hex << r.raw;
}

TEST_F(KeyboardTest, TranslationTableIsCompleteAndConsistent) {
  int rows = 0;
  while (KeyTranslationTable[rows].virtual_key != -1) ++rows;
  EXPECT_EQ(rows, kKeyTranslationRows);
  // Compares each pair of rows once, since a virtual key may stand in the table only once.
  for (int i = 0; i < rows; ++i)
    for (int j = i + 1; j < rows; ++j)
      EXPECT_NE(KeyTranslationTable[i].virtual_key, KeyTranslationTable[j].virtual_key) << i << " " << j;
  // Alt with a letter gives the letter's scan code.
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(KbdTranslateEvent(c, c, kAlt), ScanCodeTable[c + 0x20]) << c;
}

TEST_F(KeyboardTest, KeyHelpers) {
  EXPECT_EQ(ScanCodeOfChar('a'), 0x1E);
  EXPECT_EQ(ScanCodeOfChar('5'), 0);
  EXPECT_EQ(ScanCodeOfChar(0x7F), 0x0E);
  EXPECT_EQ(ScanCodeOfChar(0x80), 0);
  // Lowering touches just the character byte and keeps the scan code, 0x1E41 to 0x1E61. Codes
  // without a letter from A to Z, such as 0x4800 or the code-page character 0x8E, come back
  // unchanged.
  EXPECT_EQ(KeyToLower(0x1E41), 0x1E61);
  EXPECT_EQ(KeyToLower(0x1E61), 0x1E61);
  EXPECT_EQ(KeyToLower(0x005A), 0x007A);
  EXPECT_EQ(KeyToLower(0x4800), 0x4800);
  EXPECT_EQ(KeyToLower(0x008E), 0x008E);
}

// ---- raw read -------------------------------------------------------------------------

TEST_F(KeyboardTest, PeekLooksWithoutTaking) {
  // With nothing waiting, modes 1 and 2 both answer 0 at once instead of blocking.
  EXPECT_EQ(KbdReadRawKey(1), 0);
  EXPECT_EQ(KbdReadRawKey(2), 0);
  type('A', 'a');
  EXPECT_EQ(KbdPeekKey(), 0x1E61);
  EXPECT_EQ(keys_.pending(), 1u);
  keys_.clear();

  // An event without a translation is removed; VK 0xBA stays waiting.
  type(0x0C, 0);
  EXPECT_EQ(KbdPeekKey(), 0);
  EXPECT_EQ(keys_.pending(), 0u);
  type(0xBA, 0);
  // The raw read reports this event as -1, which KbdPeekKey turns into 0xFFFF. Neither call
  // removes it.
  EXPECT_EQ(KbdReadRawKey(1), -1);
  EXPECT_EQ(KbdPeekKey(), 0xFFFF);
  EXPECT_EQ(keys_.pending(), 1u);
}

// A key source whose wait delivers one key, noting how often the screen had
// been shown by then.
class DeliveringSource : public platform::ScriptedKeySource {
 public:
  explicit DeliveringSource(CountingPresenter& p) : presenter_(p) {}
  // The Up key is pushed only here, so a read gets it only by really waiting. The present count is
  // copied at that moment to show what had been drawn before the wait.
  bool wait(int ms) override {
    waited_ms = ms;
    presents_at_wait = presenter_.count;
    push(0x26, 0, platform::kEnhancedKey);
    return true;
  }
  int waited_ms = 0;
  // Starts at -1 so that a wait that never happened differs from a wait with no present before it.
  int presents_at_wait = -1;

 private:
  // Held by reference, so the presenter has to outlive the source; the tests declare it first.
  CountingPresenter& presenter_;
};

TEST_F(KeyboardTest, WaitingReadShowsTheScreenFirst) {
  CountingPresenter presenter;
  DeliveringSource source(presenter);
  platform::set_presenter(&presenter);
  platform::set_key_source(&source);
  EXPECT_EQ(KbdReadKey(0), 0x4800);
  EXPECT_EQ(source.waited_ms, 1000);
  EXPECT_EQ(source.presents_at_wait, 1);
}

// The terminal resized the screen grid: the geometry follows, and the key
// comes back once, first, to a screen that asks for it; a screen that does
// not ask reads its keys and the resize waits for the next that does.
TEST_F(KeyboardTest, AResizeComesBackOnceToTheScreenThatFollowsIt) {
  VideoState& video = Video();
  const int rows = platform::screen().rows(), columns = platform::screen().columns();
  video.SetMode(0);
  // The counter is compared relative to this value, so resizes counted earlier do not matter.
  const uint32_t resizes = keyboard_state.screen_resizes;

  platform::screen().resize(10, 20);
  type_char('a');
  // The 'a' was already waiting, yet the resize is returned ahead of it; the same call made again
  // then yields the 'a'.
  EXPECT_EQ(ReadKey(1 | kReadResize), kKeyResize);
  EXPECT_EQ(video.rows, 10);
  EXPECT_EQ(video.columns, 20);
  EXPECT_EQ(keyboard_state.screen_resizes, resizes + 1);
  EXPECT_EQ(ReadKey(1 | kReadResize), 0x1E61);

  CountingPresenter presenter;
  DeliveringSource source(presenter);
  platform::set_presenter(&presenter);
  platform::set_key_source(&source);
  platform::screen().resize(50, 132);
  // This read does not pass kReadResize, so it returns the Up key. The new geometry is applied all
  // the same, and only the notice stays behind in resize_pending until the next read that asks.
  EXPECT_EQ(ReadKey(0), 0x4800);
  EXPECT_EQ(keyboard_state.resize_pending, 1);
  EXPECT_EQ(video.columns, 132);
  EXPECT_EQ(ReadKey(kReadResize), kKeyResize);
  EXPECT_EQ(keyboard_state.resize_pending, 0);
  EXPECT_EQ(keyboard_state.screen_resizes, resizes + 2);

  // Screen and video state are shared, so the old size goes back, and the flag is cleared to keep
  // this last resize from being reported to a later reader.
  platform::screen().resize(rows, columns);
  video.SetMode(0);
  keyboard_state.resize_pending = 0;
}

TEST_F(KeyboardTest, FlushTypeAheadStopsAtTheFirstEventThatIsNoKey) {
  type_char('a');
  type_char('b');
  // The flush drops 'a' and 'b', takes this non-key event as well and ends there, so the one event
  // left is the 'c'.
  keys_.push(KeyEvent{false, 0, 0, 0});
  type_char('c');
  StuffKey(0x1E61);
  FlushTypeAhead();
  ASSERT_EQ(keys_.pending(), 1u);
  EXPECT_EQ(KbdReadKey(0), 0x2E63);
  EXPECT_EQ(KeyPending(), 0x1E61);  // the queue is not touched
}

// ---- queue ------------------------------------------------------------------------------

TEST_F(KeyboardTest, QueuedKeysComeFirstInFirstOut) {
  // Typed before anything is queued, yet read last: the queue goes ahead of the key source.
  type_char('z');
  EXPECT_EQ(StuffKey(0xFE10), 0);
  StuffKey(0x4800);
  StuffKey(kKeyIdleTick);
  EXPECT_EQ(KeyPending(), 0xFE10);
  // KeyPending sets this flag too, though it leaves the key in the queue. With nothing pending the
  // flag stays 0.
  EXPECT_EQ(keyboard_state.key_from_queue, 1);
  EXPECT_EQ(ReadKey(0), 0xFE10);
  EXPECT_EQ(ReadKey(0), 0x4800);
  EXPECT_EQ(ReadKey(0), kKeyIdleTick);
  EXPECT_EQ(keyboard_state.key_from_queue, 1);
  EXPECT_EQ(ReadKey(0), 0x2C7A);
  EXPECT_EQ(keyboard_state.key_from_queue, 0);
  EXPECT_EQ(KeyPending(), 0);
  EXPECT_EQ(keyboard_state.key_from_queue, 0);

  StuffKey(1);
  StuffKey(2);
  ClearStuffedKeys();
  EXPECT_EQ(keyboard_state.queue, nullptr);
}

TEST_F(KeyboardTest, AKeyPutBackInFrontIsReadFirst) {
  StuffKeyFirst(3);  // into an empty queue
  StuffKey(4);
  // The queue grows from 3 to 3, 4 and then 2, 3, 4, which is the order read back.
  StuffKeyFirst(2);
  EXPECT_EQ(ReadKey(0), 2);
  EXPECT_EQ(ReadKey(0), 3);
  EXPECT_EQ(ReadKey(0), 4);
  EXPECT_EQ(keyboard_state.queue, nullptr);
}

TEST_F(KeyboardTest, ARealKeyStampsItsTimeAndAnIdleTickDoesNot) {
  clock_.advance_ms(0);
  elapsed_ms();
  clock_.advance_ms(700);
  StuffKey(kKeyIdleTick);
  ReadKey(0);
  // The clock already stands at 700 here, so a tick that did stamp its time would show up as 700
  // instead of 0.
  EXPECT_EQ(keyboard_state.last_key_time, 0);
  StuffKey(0x1E61);
  ReadKey(0);
  EXPECT_EQ(keyboard_state.last_key_time, 700);
}

// ---- idle processing ---------------------------------------------------------------------

int g_idle_calls = 0;
uint8_t g_in_idle_seen = 0;
int g_key_after_calls = 0;
platform::ScriptedKeySource* g_keys = nullptr;

// Samples in_idle_callback while the callback is running, as the flag is 0 again once ReadKey
// returns. On the call numbered g_key_after_calls it types a 'q' to end the wait; 0 turns that
// off. g_keys must be set before a nonzero count is used.
void count_idle() {
  ++g_idle_calls;
  g_in_idle_seen = keyboard_state.in_idle_callback;
  if (g_key_after_calls && g_idle_calls == g_key_after_calls) g_keys->push('Q', 'q');
}

class IdleTest : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    g_idle_calls = 0;
    g_in_idle_seen = 0;
    g_key_after_calls = 0;
    // The callback is a plain function and cannot reach the fixture's keys_, so it goes through
    // this pointer.
    g_keys = &keys_;
    keyboard_state.idle_enabled = 1;
    keyboard_state.idle_interval = 500;
    keyboard_state.idle_callback = count_idle;
    // Starts the interval now, so that the first tick is measured from the end of the setup.
    KbdStampIdleTime();
  }
};

TEST_F(IdleTest, TicksArriveOncePerInterval) {
  const uint64_t start = elapsed_ms();
  EXPECT_EQ(ReadKey(1), kKeyIdleTick);
  const uint64_t first = elapsed_ms();
  // A tick needs more than the interval, not exactly 500 ms. The upper bound leaves 10 ms for the
  // steps in which the wait sleeps.
  EXPECT_GT(first - start, 500u);
  EXPECT_LE(first - start, 510u);
  EXPECT_EQ(ReadKey(1), kKeyIdleTick);
  EXPECT_GT(elapsed_ms() - first, 500u);
  EXPECT_LE(elapsed_ms() - first, 510u);
  EXPECT_EQ(g_idle_calls, 2);
  EXPECT_EQ(g_in_idle_seen, 1);
  EXPECT_EQ(keyboard_state.in_idle_callback, 0);
  // Two ticks were returned, and neither counted as a key press.
  EXPECT_EQ(keyboard_state.last_key_time, 0);
}

// Without flag 1, ReadKey keeps waiting through the ticks. The third callback types 'q' (0x1071),
// and the empty queue afterwards shows that no tick was stored for later.
TEST_F(IdleTest, WithoutDeliveryOnlyTheCallbackRuns) {
  g_key_after_calls = 3;
  EXPECT_EQ(ReadKey(0), 0x1071);
  EXPECT_EQ(g_idle_calls, 3);
  EXPECT_EQ(KeyPending(), 0);
}

TEST_F(IdleTest, AWaitingKeyIsReadWithoutIdling) {
  type_char('a');
  EXPECT_EQ(ReadKey(1), 0x1E61);
  EXPECT_EQ(g_idle_calls, 0);
  EXPECT_EQ(clock_.slept_ms(), 0u);
}

TEST_F(IdleTest, AClockThatWentBackTicksAtOnce) {
  // Puts the last tick 100 seconds into the future, so a plain elapsed-time comparison would stay
  // silent for that long.
  keyboard_state.last_idle_tick = static_cast<int64_t>(elapsed_ms()) + 100000;
  EXPECT_EQ(ReadKey(1), kKeyIdleTick);
  EXPECT_EQ(clock_.slept_ms(), 5u);
  // The new stamp is 5 ms behind the clock because it was taken before the single 5 ms sleep.
  EXPECT_EQ(keyboard_state.last_idle_tick, static_cast<int64_t>(elapsed_ms()) - 5);
}

TEST_F(IdleTest, TheScreenIsShownBeforeTheWaitAndAfterEachCallback) {
  CountingPresenter presenter;
  platform::set_presenter(&presenter);
  g_key_after_calls = 2;
  ReadKey(0);
  // One present before the wait and one after each of the two callbacks make 3.
  EXPECT_EQ(presenter.count, 3);
}

// ---- ReadKeyTimeout ----------------------------------------------------------------------

TEST_F(KeyboardTest, TimeoutReturnsQueuedKeysAtOnceAndZeroWhenNothingCame) {
  EXPECT_EQ(ReadKeyTimeout(0), 0);
  StuffKey(0x4800);
  EXPECT_EQ(ReadKeyTimeout(0), 0x4800);
  EXPECT_EQ(clock_.slept_ms(), 0u);

  type_char('a');  // type-ahead is discarded
  EXPECT_EQ(ReadKeyTimeout(300), 0);
  // The 'a' typed beforehand neither ends the wait nor shortens it: the full 300 ms pass, with at
  // most 5 ms of overrun.
  EXPECT_GE(clock_.slept_ms(), 300u);
  EXPECT_LE(clock_.slept_ms(), 305u);
}

TEST_F(KeyboardTest, TimeoutCallsTheIdleCallbackEverySecond) {
  g_idle_calls = 0;
  g_key_after_calls = 0;
  keyboard_state.idle_callback = count_idle;
  EXPECT_EQ(ReadKeyTimeout(3000), 0);
  // Three seconds give two calls, not three, as the third second ends together with the timeout.
  EXPECT_EQ(g_idle_calls, 2);

  g_idle_calls = 0;
  // The first callback types 'q', which ends the wait long before the 10 seconds are over.
  g_key_after_calls = 1;
  g_keys = &keys_;
  EXPECT_EQ(ReadKeyTimeout(10000), 0x1071);
  EXPECT_EQ(g_idle_calls, 1);
}

// A reset is recorded in reset_done but reports 0, no mouse, and a level set afterwards is ignored
// and stays 0.
TEST_F(KeyboardTest, TheMouseIsNeverPresent) {
  EXPECT_EQ(MouseReset(), 0);
  EXPECT_EQ(mouse_state.reset_done, 1);
  MouseSetLevel(3);
  EXPECT_EQ(mouse_state.level, 0);
}

}  // namespace
