// The keyboard layer's on-key handlers and menu hot keys inside ReadKey, and
// the end of the key waits when termination was requested.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/keyboard_fixture.h"
#include "yall/keyboard.h"

namespace {

using namespace keyboard_test;

// ---- on-key handlers ------------------------------------------------------------------------

int g_handler_calls = 0;
// Holds the key of the handler node that was current during the last call to handler(), with 0
// standing for no running node.
KeyCode g_running_key = 0;
// Bound handlers take no arguments, so this one learns its key from
// keyboard_state.running_handler. The null test turns a call made without that pointer into a
// recorded 0, which the key comparison then reports.
void handler() {
  ++g_handler_calls;
  g_running_key = keyboard_state.running_handler ? keyboard_state.running_handler->key : 0;
}
void other_handler() { g_handler_calls += 100; }
// Removes its own binding while it is still running. The key has to come from running_handler,
// since nothing is passed in.
void unbind_self() {
  ++g_handler_calls;
  BindKeyHandler(keyboard_state.running_handler->key, nullptr, 0);
}
// Changes the result in the running node itself, so the value given to BindKeyHandler is
// overridden from inside the call.
void set_result_to_down() { keyboard_state.running_handler->result = 0x5000; }

class HandlerTest : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    g_handler_calls = 0;
    g_running_key = 0;
  }
};

TEST_F(HandlerTest, TheResultKeyDecidesWhatReadKeyReturns) {
  struct Row {
    const char* label;
    KeyCode result;
    KeyCode read;  // 0: consumed, the next key comes
  };
  const Row rows[] = {
      {"result 0 consumes", 0, 0},
      {"a command number consumes", 0xFE00, 0},
      {"the highest key", 0xFDFF, 0xFDFF},
      {"Up", 0x4800, 0x4800},
  };
  // Each row binds F1, types F1 and then 'n'. A consuming result makes ReadKey go on to the 'n'
  // (0x316E), while any other result is returned in place of F1. 0xFDFF is returned and 0xFE00 is
  // not, which pins the boundary between keys and command numbers.
  for (const Row& r : rows) {
    ASSERT_EQ(BindKeyHandler(0x3B00, handler, r.result), 0);
    g_handler_calls = 0;
    type(0x70, 0);
    type_char('n');
    const KeyCode expected = r.read ? r.read : 0x316E;
    EXPECT_EQ(ReadKey(0), expected) << r.label;
    EXPECT_EQ(g_handler_calls, 1) << r.label;
    EXPECT_EQ(g_running_key, 0x3B00) << r.label;
    EXPECT_EQ(keyboard_state.running_handler, nullptr) << r.label;
    // In the rows where ReadKey returned the result, the 'n' is still waiting and would be read by
    // the next row.
    keys_.clear();
    ClearKeyHandlers();
  }
}

TEST_F(HandlerTest, BindingReplacesTheFunctionOnlyAndUnbindingReportsAMissingKey) {
  EXPECT_EQ(BindKeyHandler(0x1E61, nullptr, 0), 2);
  EXPECT_EQ(BindKeyHandler(0x1E61, handler, 0x4800), 0);
  EXPECT_EQ(BindKeyHandler(0x3062, handler, 0), 0);
  EXPECT_EQ(keyboard_state.handlers->key, 0x3062);  // newest first
  // The second bind passes result 0, yet the read below still gives 0x4800: an existing node keeps
  // its old result and takes only the new function. The count of 100 shows that other_handler ran
  // once and handler not at all.
  EXPECT_EQ(BindKeyHandler(0x1E61, other_handler, 0), 0);
  type_char('a');
  EXPECT_EQ(ReadKey(0), 0x4800);
  EXPECT_EQ(g_handler_calls, 100);

  EXPECT_EQ(BindKeyHandler(0x1E61, nullptr, 0), 0);
  EXPECT_EQ(BindKeyHandler(0x1E61, nullptr, 0), 2);
  type_char('a');
  EXPECT_EQ(ReadKey(0), 0x1E61);
  // Unbinding took out the older node behind 0x3062, which must now be the whole list.
  EXPECT_EQ(keyboard_state.handlers->key, 0x3062);
  EXPECT_EQ(keyboard_state.handlers->prev, nullptr);
}

TEST_F(HandlerTest, QueuedKeysRunHandlersToo) {
  BindKeyHandler(0x4800, handler, 0x5000);
  StuffKey(0x4800);
  EXPECT_EQ(ReadKey(0), 0x5000);
  EXPECT_EQ(g_handler_calls, 1);
}

// A result changed during the call counts for that same read, and a handler that unbinds itself
// still has its bound result delivered.
TEST_F(HandlerTest, AHandlerMaySetItsResultOrUnbindItself) {
  BindKeyHandler(0x4800, set_result_to_down, 0);
  StuffKey(0x4800);
  EXPECT_EQ(ReadKey(0), 0x5000);

  BindKeyHandler(0x1E61, unbind_self, 0x4D00);
  StuffKey(0x1E61);
  // By the second 'a' the binding is gone, so the key comes back as itself and the call count
  // stays at 1.
  StuffKey(0x1E61);
  EXPECT_EQ(ReadKey(0), 0x4D00);
  EXPECT_EQ(ReadKey(0), 0x1E61);
  EXPECT_EQ(g_handler_calls, 1);
}

TEST_F(HandlerTest, SuspendedHandlersAndSwappedListsDoNotRun) {
  BindKeyHandler(0x1E61, handler, 0);
  KeyHandlersSuspended = 1;
  StuffKey(0x1E61);
  EXPECT_EQ(ReadKey(0), 0x1E61);
  KeyHandlersSuspended = 0;

  // Installing an empty list hands back the old one, which the test must keep to put it back. The
  // second swap returns nullptr, the empty list it replaces.
  KeyHandlerNode* saved = SwapKeyHandlers(nullptr);
  StuffKey(0x1E61);
  EXPECT_EQ(ReadKey(0), 0x1E61);
  EXPECT_EQ(SwapKeyHandlers(saved), nullptr);
  // With the list restored, result 0 consumes the 'a' and ReadKey moves on to 0x3062. The single
  // call counted at the end belongs to this 'a', so neither of the earlier ones reached the
  // handler.
  StuffKey(0x1E61);
  StuffKey(0x3062);
  EXPECT_EQ(ReadKey(0), 0x3062);
  EXPECT_EQ(g_handler_calls, 1);
}

// ---- menu hot keys and the handler context ----------------------------------------------------

std::vector<std::string> g_trace;
void hot_item() { g_trace.push_back("item"); }
// Answers for F2 (0x3C00) alone; the nullptr for other keys lets 0x3D00 through to the caller.
KeyFunction find_f2(KeyCode key) { return key == 0x3C00 ? hot_item : nullptr; }
// The 7 is a mark that restore_context looks for, proving that the context filled here is the one
// handed back after the call.
void save_context(KeyHandlerContext* c) {
  g_trace.push_back("save");
  c->cursor_row = 7;
}
void restore_context(const KeyHandlerContext* c) { g_trace.push_back(c->cursor_row == 7 ? "restore" : "bad"); }
void traced_handler() { g_trace.push_back("handler"); }

TEST_F(HandlerTest, HotKeysRunWhenNoHandlerTakesTheKey) {
  g_trace.clear();
  keyboard_hooks.find_hot_key = find_f2;
  keyboard_hooks.save_handler_context = save_context;
  keyboard_hooks.restore_handler_context = restore_context;
  StuffKey(0x3C00);
  StuffKey(0x3D00);
  EXPECT_EQ(ReadKey(0), 0x3D00);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"save", "item", "restore"}));

  // F2 now has both a bound handler and a hot key. The handler wins and the item does not run,
  // still between one save and one restore.
  g_trace.clear();
  BindKeyHandler(0x3C00, traced_handler, 0);
  StuffKey(0x3C00);
  StuffKey(0x3D00);
  EXPECT_EQ(ReadKey(0), 0x3D00);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"save", "handler", "restore"}));

  // The F2 binding and the hot key are both still in place, so the empty trace shows that
  // suspension turns off both and saves no context.
  g_trace.clear();
  KeyHandlersSuspended = 1;
  StuffKey(0x3C00);
  EXPECT_EQ(ReadKey(0), 0x3C00);
  EXPECT_TRUE(g_trace.empty());
}

// ---- termination ---------------------------------------------------------------------------------

int g_exits = 0;
void count_exit() { ++g_exits; }

TEST_F(KeyboardTest, TerminationEndsTheKeyWaitsAfterRunningTheExitOnce) {
  // EXPECT_EXIT runs the block in a separate process, so the termination request and the hook do
  // not reach other tests. Exit code 3 requires Esc from all three waits and a single call of the
  // hook across them; any other outcome exits with 1.
  EXPECT_EXIT(
      {
        keyboard_hooks.on_termination = count_exit;
        platform::request_termination();
        const bool first = KbdReadKey(0) == kKeyEsc;
        keyboard_state.idle_enabled = 1;
        const bool idle = ReadKey(1) == kKeyEsc;
        const bool timed = ReadKeyTimeout(5000) == kKeyEsc;
        std::exit(first && idle && timed && g_exits == 1 ? 3 : 1);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
