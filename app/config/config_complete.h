#pragma once
// The completion of a configuration just read from its files, which the
// loader (app/config_cache.h) runs before the configuration is used and
// cached.

// Completes a configuration just read from its files (the steps after the
// reading, character sets included).
void CompleteConfiguration();

// The character-set compiler that the completion runs (null, the start
// value: none). The source file names kept in the character-set entries are
// freed after it either way.
using CharsetCompiler = void (*)();
void SetCharsetCompiler(CharsetCompiler compiler);
