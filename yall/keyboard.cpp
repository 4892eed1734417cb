// The keyboard layer: key events of the installed key source to KeyCode
// values, the queue of pushed-back keys, on-key handlers and menu hot keys,
// and the idle processing of the key wait. The translation data lives in
// keyboard_table.cpp; the key source (a terminal, or the tests' script) in
// yall/platform.

#include "yall/keyboard.h"

#include "yall/datetime.h"
#include "yall/ossvc.h"
#include "yall/platform/console.h"
#include "yall/services.h"
#include "yall/tracked_alloc.h"
#include "yall/video.h"

KeyboardState keyboard_state;
KeyboardHooks keyboard_hooks;
MouseState mouse_state;
int KeyHandlersSuspended = 0;

namespace {

constexpr uint32_t kAltPressed = platform::kRightAlt | platform::kLeftAlt;
constexpr uint32_t kCtrlPressed = platform::kRightCtrl | platform::kLeftCtrl;

bool is_ascii_alnum(uint16_t vk) {
  return (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x61 && vk <= 0x7A);
}

// The characters that dead keys leave: they must come through as
// themselves, never as the table's code for the key that typed them.
bool is_dead_key_character(uint8_t ch) { return ch == 0x5E || ch == 0x7E || ch == 0x60 || ch == 0xF9 || ch == 0xEF; }

// SIGHUP or SIGTERM arrived: run the application's exit once. True when the
// wait has to end anyway (the exit returned because one is running).
bool termination_pending() {
  static bool exit_run = false;
  if (!platform::termination_requested()) return false;
  if (!exit_run) {
    exit_run = true;
    if (keyboard_hooks.on_termination)
      keyboard_hooks.on_termination();
    else
      ErrorExit(0);
  }
  return true;
}

int64_t now_ms() { return static_cast<int64_t>(elapsed_ms()); }

void call_idle_callback() {
  if (!keyboard_state.idle_callback) return;
  keyboard_state.in_idle_callback = 1;
  keyboard_state.idle_callback();
  keyboard_state.in_idle_callback = 0;
}

bool handler_in_list(const KeyHandlerNode* node) {
  for (const KeyHandlerNode* n = keyboard_state.handlers; n; n = n->next)
    if (n == node) return true;
  return false;
}

KeyCode take_queued_key() {
  StuffedKeyNode* head = keyboard_state.queue;
  const KeyCode key = head->key;
  keyboard_state.queue = head->next;
  if (keyboard_state.queue) keyboard_state.queue->prev = nullptr;
  YFREE(head);
  return key;
}

// Runs the on-key handler or menu hot key of key; returns the key ReadKey
// goes on with (0 when it was consumed).
KeyCode run_bound_key(KeyCode key) {
  KeyHandlerNode* node = keyboard_state.handlers;
  while (node && node->key != key) node = node->next;
  if (node) {
    KeyHandlerNode* outer = keyboard_state.running_handler;
    // A handler may unbind its own key, which frees its node: the result is
    // then the one the node held when it was called.
    KeyCode result = node->result;
    keyboard_state.running_handler = node;
    RunKeyHandler(node->function);
    if (handler_in_list(node)) result = node->result;
    keyboard_state.running_handler = outer;
    return result >= 1 && result < kFirstCommandKey ? result : 0;
  }
  if (keyboard_hooks.find_hot_key) {
    if (KeyFunction select = keyboard_hooks.find_hot_key(key)) {
      RunKeyHandler(select);
      return 0;
    }
  }
  return key;
}

}  // namespace

// The record is built before main, when no key source is installed yet (and
// the default one may not be built either), and destroyed after the key
// source may be gone: the console is taken by KbdInitConsole at start-up and
// given back by KbdRestoreConsole or by the key source's own destruction.
KeyboardState::KeyboardState() = default;

KeyboardState::~KeyboardState() = default;

// ---- console ------------------------------------------------------------------

void KbdInitConsole() { platform::key_source().open(); }

void KbdRestoreConsole() { platform::key_source().close(); }

// ---- translation ----------------------------------------------------------------

int KbdTranslateEvent(uint16_t vk, uint8_t ch, uint32_t state) {
  const KeyTranslationRow* row = KeyTranslationTable;
  while (row->virtual_key != -1 && row->virtual_key != vk) ++row;
  if (row->virtual_key == -1) return ch ? ch : -1;

  int32_t value;
  if (state & kAltPressed)
    value = row->alt;
  else if (state & kCtrlPressed)
    value = row->ctrl;
  else if (state & platform::kShift)
    value = row->shift;
  else if (vk >= 'A' && vk <= 'Z')
    value = ch;
  else
    value = row->plain;

  // The character typed wins over the table, so that AltGr combinations and
  // the control characters of Ctrl-letters come through.
  if (value != -1 && ch != 0 && !(state & platform::kLeftAlt) && is_ascii_alnum(vk)) return ch;
  if (value == -1) return -1;
  if (value & 0x10000) return (value & 0xFF) << 8;
  return value;
}

bool IsKeypadNavigationKey(uint16_t vk, uint32_t state) {
  if (state & platform::kEnhancedKey) return false;
  return vk == 0x0C || (vk >= 0x21 && vk <= 0x28) || vk == 0x2D || vk == 0x2E;
}

KeyCode KbdNormaliseKey(int raw) {
  uint16_t code = static_cast<uint16_t>(raw & 0xFFFF);
  const uint8_t c = code & 0xFF;
  const uint8_t h = code >> 8;
  if (c == 0 || c >= 0x80) {
    // Keypad 5 without a character is the digit.
    if (code == 0x4C00) code = 0x0035;
    if ((code & 0xFF) == 0xE0 && (code >> 8) != 0) code &= 0xFF00;
    return code;
  }
  // Keys that the scan code keeps apart from the control character they
  // share with a letter: Backspace, Tab, Enter, Ctrl-Enter, the section sign,
  // Esc.
  if ((c == 0x08 && h == 0x0E) || (c == 0x09 && h == 0x0F) || ((c == 0x0A || c == 0x0D) && h == 0x1C) ||
      (c == 0x15 && h == 0x04) || (c == 0x1B && h == 0x01))
    return code;
  if ((c == 0x0A || c == 0x0D) && h == 0xE0) return static_cast<KeyCode>(0x1C00 | c);
  return static_cast<KeyCode>(ScanCodeTable[c] | c);
}

// ---- reading ----------------------------------------------------------------------

int KbdReadRawKey(int mode) {
  platform::KeySource& source = platform::key_source();
  platform::KeyEvent e;
  if (mode == 2) return 0;
  if (mode == 1) {
    if (!source.peek(e)) return 0;
    if (e.key_down) {
      const int code = KbdTranslateEvent(e.virtual_key, e.character, e.control_state);
      if (code != -1 || e.virtual_key == 0xBA) return code;
    }
    source.take(e);
    return 0;
  }
  for (;;) {
    if (!source.peek(e)) {
      if (termination_pending()) return kKeyEsc;
      platform::present_screen();
      if (NoticeScreenResize()) return 0;
      source.wait(1000);
      continue;
    }
    source.take(e);
    if (!e.key_down) continue;
    uint16_t vk = e.virtual_key;
    uint8_t ch = e.character;
    const uint32_t state = e.control_state;
    const bool alt = (state & kAltPressed) != 0;
    if ((state & platform::kEnhancedKey) && ch == 0xE0) ch = 0;
    // The character comes with the event. Alt held on the keypad's own keys
    // (IsKeypadNavigationKey) would compose a character from their digits,
    // which a terminal cannot send: such an event is translated as an
    // ordinary key.
    if (ch != 0 && !alt && is_dead_key_character(ch)) vk = static_cast<uint16_t>(ch << 8);
    const int code = KbdTranslateEvent(vk, ch, state);
    if (code != -1) return code;
  }
}

KeyCode KbdReadKey(int mode) { return KbdNormaliseKey(KbdReadRawKey(mode)); }

KeyCode KbdPeekKey() { return KbdReadKey(1); }

KeyCode KeyPending() {
  if (keyboard_state.queue) {
    keyboard_state.key_from_queue = 1;
    return keyboard_state.queue->key;
  }
  keyboard_state.key_from_queue = 0;
  return KbdPeekKey();
}

bool NoticeScreenResize() {
  const platform::Screen& s = platform::screen();
  VideoState& video = Video();
  if (s.rows() == video.current_info.rows && s.columns() == video.current_info.columns) return false;
  video.SetMode(0);
  keyboard_state.resize_pending = 1;
  ++keyboard_state.screen_resizes;
  return true;
}

KeyCode ReadKey(int deliver_idle) {
  KeyboardState& ks = keyboard_state;
  const bool want_resize = (deliver_idle & kReadResize) != 0;
  for (;;) {
    if (want_resize && (ks.resize_pending || NoticeScreenResize())) {
      ks.resize_pending = 0;
      return kKeyResize;
    }
    if (ks.idle_enabled) {
      platform::present_screen();
      while (KeyPending() == 0) {
        if (termination_pending()) return kKeyEsc;
        // The presenter resizes the grid when it shows it after SIGWINCH.
        if (platform::presenter().resize_pending()) platform::present_screen();
        if (want_resize && NoticeScreenResize()) break;
        const int64_t now = now_ms();
        int64_t elapsed = now - ks.last_idle_tick;
        if (elapsed < 0) {
          ks.last_idle_tick = now;
          elapsed = static_cast<int64_t>(ks.idle_interval) + 1;
        }
        if (elapsed > ks.idle_interval) {
          ks.last_idle_tick = now;
          call_idle_callback();
          if (deliver_idle & 1) StuffKey(kKeyIdleTick);
          platform::present_screen();
        }
        os_identity::release_time_slice();
      }
      if (want_resize && ks.resize_pending) continue;
    }

    KeyCode key;
    if (ks.queue) {
      ks.key_from_queue = 1;
      key = take_queued_key();
    } else {
      ks.key_from_queue = 0;
      key = KbdReadKey(0);
      // The shift state that would modify the code is always 0 here
      // (KbdReadRawKey mode 2), so no_shift_translation changes nothing.
    }
    if (key != kKeyIdleTick) KbdStampKeyTime();
    if (key != 0 && !KeyHandlersSuspended) key = run_bound_key(key);
    if (key != 0) return key;
  }
}

KeyCode FlushAndReadKey() {
  FlushTypeAhead();
  return ReadKey(0);
}

KeyCode ReadKeyTimeout(int ms) {
  FlushTypeAhead();
  const int64_t deadline = now_ms() + ms;
  int64_t last = now_ms();
  platform::present_screen();
  for (;;) {
    if (KeyPending()) return ReadKey(0);
    const int64_t now = now_ms();
    if (now >= deadline) return 0;
    if (termination_pending()) return kKeyEsc;
    if (now - last >= 1000) {
      if (keyboard_state.idle_callback) keyboard_state.idle_callback();
      last = now;
      platform::present_screen();
    }
    os_identity::release_time_slice();
  }
}

void FlushTypeAhead() {
  while (KbdPeekKey() != 0) KbdReadKey(0);
}

// ---- queue --------------------------------------------------------------------------

int StuffKey(KeyCode key) {
  StuffedKeyNode* node = YCALLOC(StuffedKeyNode, 1);
  node->key = key;
  StuffedKeyNode* tail = keyboard_state.queue;
  while (tail && tail->next) tail = tail->next;
  node->prev = tail;
  if (tail)
    tail->next = node;
  else
    keyboard_state.queue = node;
  return 0;
}

int StuffKeyFirst(KeyCode key) {
  StuffedKeyNode* node = YCALLOC(StuffedKeyNode, 1);
  node->key = key;
  node->next = keyboard_state.queue;
  if (node->next) node->next->prev = node;
  keyboard_state.queue = node;
  return 0;
}

void ClearStuffedKeys() {
  while (keyboard_state.queue) take_queued_key();
}

// ---- on-key handlers -------------------------------------------------------------

int BindKeyHandler(KeyCode key, KeyFunction function, KeyCode result) {
  KeyHandlerNode* node = keyboard_state.handlers;
  while (node && node->key != key) node = node->next;
  if (!function) {
    if (!node) return 2;
    if (node->prev)
      node->prev->next = node->next;
    else
      keyboard_state.handlers = node->next;
    if (node->next) node->next->prev = node->prev;
    YFREE(node);
    return 0;
  }
  if (node) {
    node->function = function;
    return 0;
  }
  node = YCALLOC(KeyHandlerNode, 1);
  if (!node) return 1;
  node->key = key;
  node->function = function;
  node->result = result;
  node->next = keyboard_state.handlers;
  if (node->next) node->next->prev = node;
  keyboard_state.handlers = node;
  return 0;
}

void ClearKeyHandlers() {
  while (KeyHandlerNode* node = keyboard_state.handlers) {
    keyboard_state.handlers = node->next;
    YFREE(node);
  }
}

KeyHandlerNode* SwapKeyHandlers(KeyHandlerNode* list) {
  KeyHandlerNode* previous = keyboard_state.handlers;
  keyboard_state.handlers = list;
  return previous;
}

void RunKeyHandler(KeyFunction function) {
  KeyHandlerContext saved;
  if (keyboard_hooks.save_handler_context) keyboard_hooks.save_handler_context(&saved);
  if (function) function();
  if (keyboard_hooks.restore_handler_context) keyboard_hooks.restore_handler_context(&saved);
}

// ---- key helpers ---------------------------------------------------------------------

uint8_t ScanCodeOfChar(uint8_t ch) { return ch >= 0x80 ? 0 : static_cast<uint8_t>(ScanCodeTable[ch] >> 8); }

KeyCode KeyToLower(KeyCode key) {
  const uint8_t c = key & 0xFF;
  return c >= 'A' && c <= 'Z' ? static_cast<KeyCode>(key + 0x20) : key;
}

void KbdStampKeyTime() { keyboard_state.last_key_time = now_ms(); }

void KbdStampIdleTime() { keyboard_state.last_idle_tick = now_ms(); }

// ---- mouse ----------------------------------------------------------------------------

int MouseReset() {
  mouse_state.reset_done = 1;
  return mouse_state.present;
}

void MouseSetLevel(int level) {
  if (!mouse_state.present)
    mouse_state.level = 0;
  else
    mouse_state.level = level < 0 ? 0 : level > 3 ? 3 : level;
}

int MouseGetStatus(int* buttons, int* row, int* column) {
  if (buttons) *buttons = mouse_state.buttons;
  if (row) *row = mouse_state.row;
  if (column) *column = mouse_state.column;
  return mouse_state.buttons;
}

void MouseHidePointer() {}
void MouseShowPointer() {}
void MouseSetPosition(int, int) {}
int MouseButtonPress(int) { return 0; }
void MouseSetRange(int, int, int, int) {}
void MouseRestore() {}
