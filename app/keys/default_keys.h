#pragma once
// The built-in key bindings, written as the lines of a key file: a key word
// and a command word per line. LoadDefaultKeys (app/keys/key_file.h) runs
// them through the key file's own line reader, so a default binding is made
// exactly as the same line in the user's key file would make it.

#include <span>

// Every line binds one key of one key set; no key appears twice in a set.
std::span<const char* const> DefaultKeyLines();

// The number of built-in bindings.
constexpr int kDefaultKeyCount = 255;
