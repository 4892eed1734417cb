#pragma once
// The compiled language file: the slot texts in the order of the entries
// sorted by checksum, each followed by one NUL byte, and nothing else (no
// header, no count), so start-up fills the table with one read and no
// parsing. Its length is the sum of the text lengths plus one byte per slot.
//
// The file carries no check of its own; what a file found on disk must
// satisfy before its texts are used is that it splits into exactly
// kLanguageSlots texts with nothing behind the last one, and that it is no
// larger than kMaxCompiledLanguageSize. Anything else (a file cut short by a
// full disk, a file of another program) is refused whole and the table is
// left as it was, so the caller can compile the source instead.

#include <cstddef>
#include <cstdint>

#include "app/lang/language_table.h"

// A source line holds at most 1023 characters, so no text is longer.
constexpr int64_t kMaxCompiledLanguageSize = int64_t{kLanguageSlots} * 1024;

enum class CompiledLanguageStatus {
  kLoaded,      // every slot holds the file's text
  kCannotOpen,  // no such file, or it could not be opened or read
  kMalformed,   // refused; the detail says why
};

// Splits bytes into the texts of the sorted entries (texts[i] points into
// bytes). False when they do not split as above; detail (size bytes, may be
// null) then says why, with the offset or count that shows it.
bool SplitCompiledLanguage(const char* bytes, size_t length, const char* texts[kLanguageSlots], char* detail,
                           size_t size);

// Reads the compiled file and, when it is sound, stores its texts in the
// slots. A malformed file is reported in the log with the reason.
CompiledLanguageStatus ReadCompiledLanguage(const char* path, int share_mode);

// Writes the slot texts (an empty slot as its default) to path. False when
// the file cannot be created or a write fails; a partial file is then
// refused by the next ReadCompiledLanguage.
bool WriteCompiledLanguage(const char* path, int share_mode);
