#pragma once
// The stored form of the key-binding table and the keyboard macros, as the
// configuration cache keeps them after the other lists of the configuration
// record: the bindings as 8-byte records {u16 key, u16 command, u32 mode},
// then the macros as 262-byte records {u32 mode, u16 key, 128 x u16 key
// codes}, little-endian. The counts travel in the record, ahead of the lists.
//
// A stored form that is cut short, or whose count cannot fit in what is left
// of the file, is refused: the list is left empty and the stream's status
// says why (38 cut short, kStatusBadForm a count that does not fit).

#include <cstdint>

#include "app/config/key_binding.h"
#include "app/core/config_list.h"

class yfile;

constexpr int kKeyBindingRecordSize = 8;
constexpr int kKeyMacroRecordSize = 262;

// True when every record was written.
bool WriteKeyBindings(yfile& stream, const ConfigList<KeyBinding>& list);
bool WriteKeyMacros(yfile& stream, const ConfigList<KeyMacro>& list);
// Replace the list (which must own its array or have none) with count
// records read from the stream. True when all of them were read.
bool ReadKeyBindings(yfile& stream, ConfigList<KeyBinding>& list, int32_t count);
bool ReadKeyMacros(yfile& stream, ConfigList<KeyMacro>& list, int32_t count);
