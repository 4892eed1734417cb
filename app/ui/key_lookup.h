#pragma once
// How a screen turns a key into a command: a key read with idle keys, each
// idle key handed to IdleTick with the screen's time-out command, and a key
// below the command range lower-cased and looked up in the screen's key set
// (the binary search of app/keys/key_table.h). Unbound keys stay themselves;
// the screens run the keyboard macro of their key set for them
// (RunKeyMacro). Also the context-help key run on behalf of the window
// layer.

#include <cstdint>

#include "app/config/key_binding.h"
#include "yall/keyboard.h"

// Codes from here up are commands already, never looked up.
constexpr KeyCode kFirstBoundCommand = 0xFE80;

// The command bound to the key (lower-cased) in the key set, or the
// lower-cased key when it is unbound; a code from 0xFE80 up as it is.
KeyCode KeyToCommand(KeyCode key, uint32_t key_set);
// Reads keys with idle keys on, running IdleTick(timeout_command) for each
// idle key, until a real key comes; returns it through KeyToCommand.
// With follows_resize a change of the terminal's size comes back as
// kKeyResize, untranslated.
KeyCode ReadCommandKey(uint32_t key_set, KeyCode timeout_command, bool follows_resize = false);

// Runs an on-key handler with the cursor (position and visibility) and the
// window layer's current menu kept around it.
void RunKeyCallback(KeyFunction function);
// Runs the on-key handler bound to F1 (the context help) through
// RunKeyCallback; nothing when none is bound. The application's services
// answer RunHelpKey with it.
void RunBoundHelpKey();
