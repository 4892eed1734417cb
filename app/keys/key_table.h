#pragma once
// The key-binding table at run time. All bindings of the program live in one
// array in the configuration record (g_config->key_bindings), sorted by key
// set and key once they are complete and cut into one slice per key set; a
// screen turns a key into its command by a binary search of its own slice.
// Keyboard macros (g_config->key_macros) replay their key codes through the
// keyboard's stuffed-key queue: those of a key set when its screen asks
// (RunKeyMacro), those of key set none from an on-key handler in any screen,
// or once at start-up when bound to the STARTUP pseudo-key.

#include <cstdint>

#include "app/config/key_binding.h"
#include "yall/keyboard.h"

// The first binding of one key set in the sorted array and how many follow.
struct KeySlice {
  int32_t first = 0;
  int32_t count = 0;
};

// Adds a binding. A key below 256 is a plain character and first gets the
// scan code of its key in the high byte. While the KEYSDEFAULTS switch is on,
// a binding of the same key in the same key set only takes the new command;
// otherwise the binding is appended.
void AddKeyBinding(CommandId command, KeyCode key, uint32_t mode);

// The sort order of the table: mode ascending (as signed 32-bit), then key
// ascending (unsigned). Negative, zero or positive.
int CompareKeyBindings(const KeyBinding& a, const KeyBinding& b);

// Sorts the table and finds the slice of each key set. Bindings whose mode
// is no key set (those displaced by a macro, mode 255) belong to no slice.
void SortKeyBindings();
// The slice of a key set (1, 2, 8, 16, 32 or 64); an empty one for any other
// mode. Valid after SortKeyBindings.
const KeySlice& KeySliceOf(uint32_t mode);

// The command bound to key in the given part of the sorted table, found by
// binary search; when the key is not bound and has a character, the search
// is repeated once with the character alone (keys that have no scan code of
// their own, such as the digits, are bound that way). 0 when unbound, also
// for a range outside the table.
CommandId FindKeyCommand(KeyCode key, int32_t first, int32_t count);
inline CommandId FindKeyCommand(KeyCode key, const KeySlice& slice) {
  return FindKeyCommand(key, slice.first, slice.count);
}

// True when a macro of this key and mode exists.
bool HasKeyMacro(KeyCode key, uint32_t mode);
// Pushes the key codes of the first macro of this key and mode into the
// stuffed-key queue; false when there is none.
bool RunKeyMacro(KeyCode key, uint32_t mode);
// Pushes a macro's key codes up to its first 0.
void StuffMacroKeys(const KeyMacro& macro);
// For every macro of key set none: one bound to the start-up key (STARTUP,
// 0xFD00, or 0x0300) is stuffed now; any other becomes an on-key handler of
// its key, which replays the macro whenever the key is pressed.
void InstallGlobalMacros();

// Start-up's check that the program can be driven at all: with no binding
// it ends the program with a fatal configuration error.
void CheckKeyBindings();
