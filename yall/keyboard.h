#pragma once
// The keyboard layer of the text-mode toolkit. Key events of the installed
// key source (yall/platform/console.h) become 16-bit KeyCode values: scan code
// in the high byte, character in the low byte, as the PC keyboard BIOS gave
// them. Keys pushed back with StuffKey are read before the console; on-key
// handlers bound to single keys and the hot keys of the open menu tree run
// inside ReadKey; while nobody types, ReadKey calls the idle callback at a
// fixed interval and can hand out idle ticks (0x0200) as a pseudo-key.
//
// Every screen reads its keys through ReadKey. KbdReadKey and KbdPeekKey read
// the key source directly (no queue, no handlers, no idle processing).
//
// Layers above this one (menus, window manager, application) reach into the
// key wait through KeyboardHooks below; with no hook installed each of them
// does nothing.

#include <cstdint>

using KeyCode = uint16_t;
// An on-key handler, a menu item's select function, the idle callback.
using KeyFunction = void (*)();

// Keys that other layers test by value.
constexpr KeyCode kKeyIdleTick = 0x0200;
// The terminal changed size: the screen geometry (Video()) already follows
// it, and the screen that reads this lays out its windows again.
constexpr KeyCode kKeyResize = 0x0300;
constexpr KeyCode kKeyEsc = 0x011B;
constexpr KeyCode kKeyEnter = 0x1C0D;
constexpr KeyCode kKeyCtrlEnter = 0x1C0A;
constexpr KeyCode kKeyBackspace = 0x0E08;
constexpr KeyCode kKeyCtrlBackspace = 0x0E7F;
constexpr KeyCode kKeyTab = 0x0F09;
constexpr KeyCode kKeyShiftTab = 0x0F00;
constexpr KeyCode kKeySpace = 0x3920;
constexpr KeyCode kKeyF1 = 0x3B00;
constexpr KeyCode kKeyUp = 0x4800;
constexpr KeyCode kKeyDown = 0x5000;
constexpr KeyCode kKeyLeft = 0x4B00;
constexpr KeyCode kKeyRight = 0x4D00;
constexpr KeyCode kKeyHome = 0x4700;
constexpr KeyCode kKeyEnd = 0x4F00;
constexpr KeyCode kKeyPgUp = 0x4900;
constexpr KeyCode kKeyPgDn = 0x5100;
constexpr KeyCode kKeyInsert = 0x5200;
constexpr KeyCode kKeyDelete = 0x5300;
constexpr KeyCode kKeyCtrlUp = 0x8D00;
constexpr KeyCode kKeyCtrlDown = 0x9100;
constexpr KeyCode kKeyCtrlLeft = 0x7300;
constexpr KeyCode kKeyCtrlRight = 0x7400;
constexpr KeyCode kKeyCtrlHome = 0x7700;
constexpr KeyCode kKeyCtrlEnd = 0x7500;
constexpr KeyCode kKeyCtrlPgUp = 0x8400;
constexpr KeyCode kKeyCtrlPgDn = 0x7600;
// Codes from here up are application command numbers; from the queue they
// are ordinary keys, as a handler's result they consume the key.
constexpr KeyCode kFirstCommandKey = 0xFE00;

// ---- state ------------------------------------------------------------------

// One pushed-back key (tracked allocation).
struct StuffedKeyNode {
  StuffedKeyNode* prev;
  StuffedKeyNode* next;
  KeyCode key;
};

// One on-key handler (tracked allocation). The result key decides what
// ReadKey returns after the handler ran: 1..0xFDFF replaces the key, anything
// else consumes it. The key-binding layer keeps its own data in it and reads
// it back through KeyboardState::running_handler.
struct KeyHandlerNode {
  KeyHandlerNode* next;
  KeyHandlerNode* prev;
  KeyCode key;
  KeyFunction function;
  KeyCode result;
};

struct KeyboardState {
  KeyboardState();
  ~KeyboardState();
  KeyboardState(const KeyboardState&) = delete;
  KeyboardState& operator=(const KeyboardState&) = delete;

  StuffedKeyNode* queue = nullptr;        // head; first in, first out
  KeyHandlerNode* handlers = nullptr;     // newest binding first
  // The node whose function ReadKey is calling now (null outside a call).
  KeyHandlerNode* running_handler = nullptr;
  // Set by menus, the string picker and the help viewer around their
  // ReadKey; only mouse handling would consult it.
  int32_t waiting_in_menu = 0;
  // 1 when the key KeyPending or ReadKey last took came from the queue.
  int32_t key_from_queue = 0;
  // The application copies its configuration switch here. The shift state
  // it would act on is never available on a terminal, so it changes nothing.
  int32_t no_shift_translation = 1;
  // The idle timer, configured by writing these fields directly.
  int32_t idle_enabled = 0;
  int32_t idle_interval = 0;      // milliseconds; the application sets 500
  int64_t last_idle_tick = 0;     // elapsed_ms of the last idle tick
  KeyFunction idle_callback = nullptr;
  int64_t last_key_time = 0;      // elapsed_ms of the last real key
  uint8_t in_idle_callback = 0;   // 1 while the idle callback runs
  // The application-wide quit request: any screen may set it; the toolkit
  // only keeps it.
  uint8_t quit = 0;
  // A resize noticed in a key wait that no screen has laid out for yet:
  // it stays set through screens that do not follow the size (menus,
  // prompts) until one reads its keys with kReadResize.
  uint8_t resize_pending = 0;
  // Counts the resizes noticed: a screen compares it with the count it was
  // laid out for when a screen opened over it may have taken the key.
  uint32_t screen_resizes = 0;
};

// The one keyboard state, built before main runs.
extern KeyboardState keyboard_state;

// While nonzero, on-key handlers and menu hot keys do not run (the screen
// blanker sets it around its own key wait).
extern int KeyHandlersSuspended;

// What RunKeyHandler keeps around a handler: the window manager's current
// menu and the cursor, which a handler may change by opening windows.
struct KeyHandlerContext {
  void* current_menu = nullptr;
  int cursor_row = 0;
  int cursor_column = 0;
  int cursor_hidden = 0;
};

// Installed by the layers that come later. Each may stay null.
struct KeyboardHooks {
  // The menu layer: FindHotKeyItem over the open menu tree; returns the
  // select function of the first enabled item whose hot key is key, or null
  // (also when no menu tree is open).
  KeyFunction (*find_hot_key)(KeyCode key) = nullptr;
  // The window manager: saves and puts back the current-menu pointer, the
  // cursor position and whether the cursor is hidden.
  void (*save_handler_context)(KeyHandlerContext* saved) = nullptr;
  void (*restore_handler_context)(const KeyHandlerContext* saved) = nullptr;
  // The application's exit, run on the main thread when the terminal went
  // away or the program was told to end (SIGHUP, SIGTERM) while it waited
  // for a key. Null runs ErrorExit(0). When it returns (an exit already
  // running), every key wait answers Esc from then on, so screens unwind.
  KeyFunction on_termination = nullptr;
};
extern KeyboardHooks keyboard_hooks;

// ---- console ------------------------------------------------------------------

// Takes the terminal for key input (raw mode, key reporting): at start-up
// once the key source is installed, and again after an external program has
// run. KbdRestoreConsole gives it back (before a child process and in the
// exit handler; a TerminalKeySource also gives it back when destroyed).
// KeyboardState's constructor and destructor leave the console alone: they
// run before main and after the key source may be gone.
void KbdInitConsole();
void KbdRestoreConsole();

// ---- reading ---------------------------------------------------------------------

// Mode 0 waits for and consumes one key event and returns its code; mode 1
// returns the code of the first waiting event without removing it (0 when
// none; an event that is no key is removed; a key without a translation
// reads -1); mode 2 is the shift state, always 0 here.
int KbdReadRawKey(int mode);
// KbdNormaliseKey of KbdReadRawKey in the same mode.
KeyCode KbdReadKey(int mode);
KeyCode KbdPeekKey();
// The head of the queue without removing it, else KbdPeekKey; sets
// key_from_queue accordingly.
KeyCode KeyPending();
// The next key, never 0. deliver_idle bit 0 makes idle ticks come back as
// 0x0200; kReadResize makes a change of the terminal's size come back as
// kKeyResize (once per change, to the first screen that asks).
constexpr int kReadResize = 2;
KeyCode ReadKey(int deliver_idle);
// Compares the screen grid with the geometry the program reads: when the
// terminal resized it, the geometry is read again, resize_pending is set and
// the answer is true.
bool NoticeScreenResize();
KeyCode FlushAndReadKey();
// Discards type-ahead, then waits up to ms for a key; 0 when the time ran
// out. Queued keys survive the discard and come back at once.
KeyCode ReadKeyTimeout(int ms);
// Discards the key events waiting at the console (not the queue), up to the
// first event that is no key.
void FlushTypeAhead();

// ---- queue --------------------------------------------------------------------------
int StuffKey(KeyCode key);
// Puts a key back in front of the queue: it is read before the keys queued
// already (a key handed on to the next reader).
int StuffKeyFirst(KeyCode key);
void ClearStuffedKeys();

// ---- on-key handlers -------------------------------------------------------------
// A null function removes the binding (2 when the key had none); a function
// for a bound key replaces only the function; otherwise a new binding goes
// to the head of the list. 0 on success, 1 when no node could be allocated.
int BindKeyHandler(KeyCode key, KeyFunction function, KeyCode result);
void ClearKeyHandlers();
// Installs another list (null: an empty one) and returns the previous one.
KeyHandlerNode* SwapKeyHandlers(KeyHandlerNode* list);
// Calls function with the current menu and the cursor kept around it.
void RunKeyHandler(KeyFunction function);

// ---- translation --------------------------------------------------------------------
// One row of KeyTranslationTable: virtual-key code and the value for the key
// alone, with Shift, with Ctrl and with Alt. -1 is no code; a value with bit
// 0x10000 holds only a scan code in its low byte (key code scan << 8);
// anything else is a key code.
struct KeyTranslationRow {
  int32_t virtual_key;
  int32_t plain;
  int32_t shift;
  int32_t ctrl;
  int32_t alt;
};
constexpr int kKeyTranslationRows = 78;
// kKeyTranslationRows rows, ended by a row whose virtual key is -1.
extern const KeyTranslationRow KeyTranslationTable[kKeyTranslationRows + 1];
// Per ASCII character, the scan code (shifted left by 8) of the key that types
// it on a US layout; the digits have 0.
extern const uint16_t ScanCodeTable[128];

// A key-down event to a raw code: a key code, or -1 when it has none.
int KbdTranslateEvent(uint16_t virtual_key, uint8_t character, uint32_t control_state);
// The numeric keypad's own navigation keys (NumLock off): not ENHANCED_KEY.
bool IsKeypadNavigationKey(uint16_t virtual_key, uint32_t control_state);
// A raw code (low 16 bits) to a KeyCode: ordinary characters get the scan
// code of ScanCodeTable, except the codes that keys keep apart by their scan
// code (Backspace, Tab, Enter and Ctrl-Enter, Esc).
KeyCode KbdNormaliseKey(int raw);

// ---- key helpers ---------------------------------------------------------------------
uint8_t ScanCodeOfChar(uint8_t ch);
KeyCode KeyToLower(KeyCode key);
void KbdStampKeyTime();
void KbdStampIdleTime();

// ---- mouse ----------------------------------------------------------------------------
// There is no mouse on a terminal here: the record stays absent and level 0,
// and the operations only keep the record as described.
struct MouseState {
  int32_t present = 0;
  int32_t level = 0;  // 0..3; menus act on the mouse only with bit 2
  int32_t reset_done = 0;
  int32_t buttons = 0;
  int32_t presses = 0;
  int32_t row = 0;
  int32_t column = 0;
};
extern MouseState mouse_state;

// Returns the present flag (0).
int MouseReset();
void MouseSetLevel(int level);
// Fills buttons, row and column from the record; returns the button bits.
int MouseGetStatus(int* buttons, int* row, int* column);
void MouseHidePointer();
void MouseShowPointer();
void MouseSetPosition(int row, int column);
// The press count of a button since the last call (always 0).
int MouseButtonPress(int button);
void MouseSetRange(int row1, int column1, int row2, int column2);
void MouseRestore();
