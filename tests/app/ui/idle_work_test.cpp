// Idle work under a fake clock: the idle callback's rhythm, the inactivity
// time-out, the semaphore poll of the area selection screen, the screen
// blanker (with the time-out still ending the screen below it, and the key
// that ends it consumed), the key lookup of a screen and the help key.

#include "app/ui/idle_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/key_lookup.h"
#include "app/keys/command_ids.h"
#include "app/keys/key_table.h"
#include "app/app_fixture.h"
#include "yall/relayout.h"
#include "yall/video.h"

namespace {

constexpr KeyCode kLeaveReader = 0xFF78;

// What the hooks saw, second by second of idle time.
struct Seen {
  std::vector<long> polls;          // idle seconds of each semaphore poll
  std::vector<long> blank_seconds;  // idle seconds looked at while blanking
  std::vector<long> plain_seconds;  // ... while not blanking
  int callbacks = 0;
  int redraws = 0;
  bool area_list_open = false;
  std::string box_text;  // the screen's rows at the last look while blanking
  // Keys typed at that idle second (the scripted source has no times).
  long type_at = -1;
  std::vector<uint8_t> type_keys;
  // The terminal resized to resize_rows x resize_columns at that second.
  long resize_at = -1;
  int resize_rows = 0, resize_columns = 0;
};
Seen g_seen;
platform::ScriptedKeySource* g_keys = nullptr;

bool area_list_open() { return g_seen.area_list_open; }
// With a poll interval of 1 the area list's poll looks once per idle second.
void poll_semaphores() {
  const long s = IdleSeconds();
  g_seen.polls.push_back(s);
  (ScreenBlanking() ? g_seen.blank_seconds : g_seen.plain_seconds).push_back(s);
  if (ScreenBlanking()) {
    g_seen.box_text.clear();
    for (int r = 0; r < platform::screen().rows(); ++r) g_seen.box_text += platform::screen().row_text(r) + "\n";
  }
  if (s == g_seen.resize_at) platform::screen().resize(g_seen.resize_rows, g_seen.resize_columns);
  if (s == g_seen.type_at)
    for (uint8_t k : g_seen.type_keys) g_keys->push(0, k);
}
void redraw_area_list() { ++g_seen.redraws; }
void count_callback() { ++g_seen.callbacks; }
int g_help_runs = 0;
void help_handler() { ++g_help_runs; }

class Idle : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    g_seen = Seen{};
    g_keys = &keys_;
    idle_hooks.area_list_open = area_list_open;
    idle_hooks.poll_semaphores = poll_semaphores;
    idle_hooks.redraw_area_list = redraw_area_list;
    InstallIdleCallback(count_callback);
    g_config->timeout = 0;
    g_config->blanker_seconds = 0;
    g_config->sem_poll_seconds = 0;
  }
  void TearDown() override {
    g_keys = nullptr;
    AppTest::TearDown();
  }
  // The reader's key read, in seconds of fake time until it returns.
  KeyCode read_reader_key(double& seconds) {
    const uint64_t start = now_ms();
    const KeyCode key = ReadCommandKey(kKeySetReader, kLeaveReader);
    seconds = static_cast<double>(now_ms() - start) / 1000.0;
    return key;
  }
};

TEST_F(Idle, TheCallbackRunsEveryHalfSecondWhileAKeyIsAwaited) {
  g_config->timeout = 10;
  double seconds = 0;
  EXPECT_EQ(read_reader_key(seconds), kLeaveReader);
  EXPECT_NEAR(seconds, 10.0, 0.6);
  EXPECT_NEAR(g_seen.callbacks, 20, 1);
  EXPECT_EQ(keyboard_state.idle_interval, 500);
}

TEST_F(Idle, IdleSecondsCountFromTheLastRealKey) {
  keyboard_state.last_key_time = 1000;
  keyboard_state.last_idle_tick = 3999;
  EXPECT_EQ(IdleSeconds(), 2);
  keyboard_state.last_idle_tick = 500;  // a key after the last idle call
  EXPECT_EQ(IdleSeconds(), 0);
}

TEST_F(Idle, TheTimeOutPushesTheScreensCommand) {
  g_config->timeout = 5;
  StuffKey(kKeyIdleTick);
  keyboard_state.last_idle_tick = keyboard_state.last_key_time + 4999;
  IdleTick(kLeaveReader);
  EXPECT_EQ(keyboard_state.queue->key, kKeyIdleTick) << "not yet";
  ClearStuffedKeys();
  keyboard_state.last_idle_tick = keyboard_state.last_key_time + 5000;
  IdleTick(kLeaveReader);
  ASSERT_NE(keyboard_state.queue, nullptr);
  EXPECT_EQ(keyboard_state.queue->key, kLeaveReader);
  ClearStuffedKeys();
  IdleTick(0);
  EXPECT_EQ(keyboard_state.queue, nullptr) << "a screen without a time-out command";
}

TEST_F(Idle, SemaphoresArePolledOnlyWhileTheAreaListWaits) {
  g_config->timeout = 35;
  g_config->sem_poll_seconds = 10;
  double seconds = 0;
  g_seen.area_list_open = true;
  EXPECT_EQ(read_reader_key(seconds), kLeaveReader);
  EXPECT_EQ(g_seen.polls, (std::vector<long>{10, 20, 30}));

  g_seen = Seen{};
  KbdStampKeyTime();
  EXPECT_EQ(read_reader_key(seconds), kLeaveReader);
  EXPECT_TRUE(g_seen.polls.empty()) << "a message is read, not the area list";

  g_seen = Seen{};
  g_seen.area_list_open = true;
  g_config->sem_poll_seconds = 0;
  KbdStampKeyTime();
  EXPECT_EQ(read_reader_key(seconds), kLeaveReader);
  EXPECT_TRUE(g_seen.polls.empty()) << "no poll interval";
}

TEST_F(Idle, TheTimeOutEndsTheScreenEvenWhileBlanked) {
  g_config->timeout = 60;
  g_config->blanker_seconds = 30;
  g_config->sem_poll_seconds = 1;
  g_seen.area_list_open = true;
  VidPrint(3, 5, 0x1F, "Message text");
  double seconds = 0;
  EXPECT_EQ(read_reader_key(seconds), kLeaveReader);
  EXPECT_NEAR(seconds, 60.5, 0.6);
  // At second 30 the poll comes just before the blanker starts; the
  // blanker polls from then on, and at second 60 ends its key wait.
  std::vector<long> plain, blank;
  for (long s = 1; s <= 60; ++s) (s <= 30 ? plain : blank).push_back(s);
  EXPECT_EQ(g_seen.plain_seconds, plain);
  EXPECT_EQ(g_seen.blank_seconds, blank);
  EXPECT_NE(g_seen.box_text.find(" Yelvar/LNX 3.0.0 "), std::string::npos);
  EXPECT_EQ(platform::screen().row_text(3).substr(5, 12), "Message text") << "the screen is back";
  EXPECT_FALSE(ScreenBlanking());
  EXPECT_EQ(keyboard_state.idle_callback, &count_callback);
  EXPECT_EQ(g_seen.redraws, 1) << "the area list is drawn again";
}

TEST_F(Idle, TheKeyThatEndsTheBlankerIsConsumed) {
  g_config->blanker_seconds = 3;
  g_config->blanker_show = 0;  // blank screen only
  g_config->sem_poll_seconds = 1;
  g_seen.area_list_open = true;
  g_seen.type_at = 5;
  g_seen.type_keys = {'x', 'y'};
  g_help_runs = 0;
  BindKeyHandler(0x2D78, help_handler, 0);  // handlers do not run while blanked
  const bool hidden = CursorIsHidden();
  double seconds = 0;
  EXPECT_EQ(read_reader_key(seconds), 0x1579) << "the second key reaches the screen";
  EXPECT_NEAR(seconds, 5.0, 0.6);
  EXPECT_EQ(g_seen.plain_seconds, (std::vector<long>{1, 2, 3}));
  EXPECT_EQ(g_seen.blank_seconds, (std::vector<long>{4, 5}));
  EXPECT_EQ(g_help_runs, 0);
  EXPECT_EQ(g_seen.box_text.find("Yelvar"), std::string::npos) << "blanker type 0 shows no box";
  EXPECT_EQ(CursorIsHidden(), hidden);
  EXPECT_EQ(KeyHandlersSuspended, 0);
  EXPECT_FALSE(ScreenBlanking());
}

TEST_F(Idle, TheBlankerBoxTakesTheSecondLine) {
  g_config->blanker_seconds = 1;
  g_config->sem_poll_seconds = 1;
  g_seen.area_list_open = true;
  g_seen.type_at = 2;
  g_seen.type_keys = {'x'};
  SetBlankerSecondLine("Gone fishing");
  keyboard_state.last_idle_tick = keyboard_state.last_key_time + 1000;
  RunScreenBlanker();
  SetBlankerSecondLine("");
  EXPECT_NE(g_seen.box_text.find(" Gone fishing "), std::string::npos);
  EXPECT_NE(g_seen.box_text.find(" Yelvar/LNX 3.0.0 "), std::string::npos);
  EXPECT_EQ(KeyPending(), 0) << "the key was consumed";
  EXPECT_EQ(platform::screen().row_text(0), std::string(80, ' ')) << "the blank window is closed";
}

// The screen below the blanker, laid out for each size it is given.
std::vector<int> g_rows_laid_out;
void lay_out_message(void*) {
  while (window_manager.open_count > 0) CloseWindow();
  g_rows_laid_out.push_back(Video().rows);
  VidPrint(3, 5, 0x1F, "Message text");
}

// A resize while blanked is no key: the screen below is laid out for the new
// size and the blank covers all of it again, until a real key ends it.
TEST_F(Idle, TheBlankerFollowsAResize) {
  g_config->blanker_seconds = 1;
  g_config->blanker_show = 0;
  g_config->sem_poll_seconds = 1;
  g_seen.area_list_open = true;
  g_seen.resize_at = 2;
  g_seen.resize_rows = 12;
  g_seen.resize_columns = 40;
  g_seen.type_at = 4;
  g_seen.type_keys = {'x'};
  g_rows_laid_out.clear();
  const ScreenLayout below(lay_out_message, nullptr);
  keyboard_state.last_idle_tick = keyboard_state.last_key_time + 1000;
  RunScreenBlanker();
  EXPECT_EQ(g_rows_laid_out, (std::vector<int>{12}));
  std::string blank;
  for (int r = 0; r < 12; ++r) blank += std::string(40, ' ') + "\n";
  EXPECT_EQ(g_seen.box_text, blank) << "the blank covers the new size, the message under it";
  EXPECT_EQ(KeyPending(), 0) << "the key was consumed";
  EXPECT_EQ(platform::screen().row_text(3).substr(5, 12), "Message text") << "the screen is back";
  EXPECT_FALSE(ScreenBlanking());
  platform::screen().resize(25, 80);
  NoticeScreenResize();
  keyboard_state.resize_pending = 0;
}

// ---- key lookup and the help key ------------------------------------------------------

TEST_F(Idle, KeysBecomeTheCommandsOfTheirKeySet) {
  AddKeyBinding(cmd::READERQUIT, 'q', kKeySetReader);
  AddKeyBinding(cmd::AREALISTQUIT, 'q', kKeySetAreaList);
  SortKeyBindings();
  struct Case {
    const char* label;
    KeyCode key;
    uint32_t key_set;
    KeyCode result;
  };
  const Case cases[] = {
      {"bound", 0x1071, kKeySetReader, cmd::READERQUIT},
      {"upper case is lowered first", 0x1051, kKeySetReader, cmd::READERQUIT},
      {"another key set", 0x1071, kKeySetAreaList, cmd::AREALISTQUIT},
      {"unbound stays lowered", 0x1E41, kKeySetReader, 0x1E61},
      {"a command code is not looked up", 0xFE90, kKeySetReader, 0xFE90},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyToCommand(c.key, c.key_set), c.result) << c.label;
  StuffKey(0x1051);
  EXPECT_EQ(ReadCommandKey(kKeySetReader, kLeaveReader), cmd::READERQUIT);
}

TEST_F(Idle, TheHelpKeyRunsTheHandlerBoundToF1) {
  g_help_runs = 0;
  RunBoundHelpKey();
  EXPECT_EQ(g_help_runs, 0);
  BindKeyHandler(0x3C00, count_callback, 0);
  BindKeyHandler(kKeyF1, help_handler, 0);
  RunBoundHelpKey();
  EXPECT_EQ(g_help_runs, 1);
  EXPECT_EQ(g_seen.callbacks, 0);
}

}  // namespace
