// The reader of the key file and of the built-in binding lines.

#include "app/keys/key_file.h"

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_lines.h"
#include "app/config/config_reader.h"
#include "app/keys/command_ids.h"
#include "app/keys/default_keys.h"
#include "app/keys/key_names.h"
#include "app/keys/key_table.h"
#include "app/core/run_options.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

// Where a line comes from, for its messages.
struct LineOrigin {
  const char* name;  // the file name without its directory
  unsigned line;
};

void invalid_key(const LineOrigin& at, const char* word) {
  ConfigError("\n* %s: Invalid key \"%s\" in line %d.", at.name, word, static_cast<int>(at.line));
}

void invalid_command(const LineOrigin& at, const char* word) {
  ConfigError("\n* %s: Invalid key command \"%s\" in line %d.", at.name, word, static_cast<int>(at.line));
}

bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The next word: blanks and control characters before it are skipped, and
// it ends at the first of them, which is overwritten by the terminator.
char* next_word(char*& cursor) {
  while (*cursor && is_blank(*cursor)) ++cursor;
  char* word = cursor;
  while (*cursor && !is_blank(*cursor)) ++cursor;
  if (*cursor) *cursor++ = '\0';
  return word;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The key code of a key word; false when the word names no key.
bool key_of_word(const char* word, KeyCode& key) {
  if (const KeyNameEntry* e = FindKeyName(word)) {
    if (e->category != 0) return false;  // a command where a key belongs
    key = e->value;
    return true;
  }
  if (word[0] == '$') {
    unsigned code = 0;
    for (int i = 1; i <= 4 && hex_digit(word[i]) >= 0; ++i)
      code = code << 4 | static_cast<unsigned>(hex_digit(word[i]));
    key = static_cast<KeyCode>(code);
    return true;
  }
  if (word[0] && !word[1]) {
    // Only ASCII letters change case here.
    const unsigned char c = static_cast<unsigned char>(word[0]);
    key = static_cast<KeyCode>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return true;
  }
  return false;
}

// A plain character as a keyboard would deliver it: its key's scan code
// above the character as written.
KeyCode typed_key(unsigned char c) { return static_cast<KeyCode>(ScanCodeOfChar(c) << 8 | c); }

// The items of a macro line after its pseudo-command.
void read_macro(const LineOrigin& at, KeyCode key, uint32_t mode, char* cursor) {
  KeyMacro& macro = g_config->key_macros.append();
  int stored = 0;
  auto store = [&](KeyCode code) {
    if (stored < KeyMacro::kMaxKeys) macro.keys[stored++] = code;
  };
  for (;;) {
    while (*cursor && is_blank(*cursor)) ++cursor;
    if (!*cursor) break;
    if (*cursor == '"') {
      // Characters past the limit are dropped; the text still ends at its
      // closing quote (or at the end of the line).
      for (++cursor; *cursor && *cursor != '"'; ++cursor) store(typed_key(static_cast<unsigned char>(*cursor)));
      if (*cursor == '"') ++cursor;
      continue;
    }
    const char* word = next_word(cursor);
    if (const KeyNameEntry* e = FindKeyName(word))
      store(e->value);
    else
      invalid_command(at, word);
  }
  if (key < 256) key = typed_key(static_cast<unsigned char>(key));
  macro.key = key;
  macro.mode = mode;
  // The key now belongs to the macro in its key set.
  for (KeyBinding& b : g_config->key_bindings)
    if (b.key == key && b.mode == mode) {
      b.mode = kKeySetDisplaced;
      break;
    }
}

void read_line(const LineOrigin& at, char* line) {
  // The line end is no part of the line (an unclosed quote must not take it).
  size_t n = std::strlen(line);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
  char* cursor = line;
  while (*cursor && is_blank(*cursor)) ++cursor;
  if (!*cursor || *cursor == ';') return;

  const char* key_word = next_word(cursor);
  KeyCode key;
  if (!key_of_word(key_word, key)) {
    invalid_key(at, key_word);
    return;
  }
  const char* command_word = next_word(cursor);
  const KeyNameEntry* e = FindKeyName(command_word);
  if (!e) {
    invalid_command(at, command_word);
    return;
  }
  if (IsMacroCommand(e->value)) {
    read_macro(at, key, e->category, cursor);
    return;
  }
  if (e->category == 0) {  // a key name where a command belongs
    invalid_command(at, command_word);
    return;
  }
  AddKeyBinding(e->value, key, e->category);
}

void release_keys() {
  g_config->key_bindings.release();
  g_config->key_macros.release();
}

}  // namespace

void LoadDefaultKeys() {
  LineOrigin at{"built-in keys", 0};
  for (const char* text : DefaultKeyLines()) {
    char line[64];
    copy_bounded(line, text, sizeof line);
    ++at.line;
    read_line(at, line);
  }
}

int ReadKeyFile(int force) {
  YTRACK("ReadKeyFile");
  ConfigRecord& config = *g_config;
  char path[kPathBufSize];
  if (!add_path_copy(path, config.home_dir, config.keys_source.path))
    copy_bounded(path, config.keys_source.path, sizeof path);

  ConfigSourceRecord now = config.keys_source;
  copy_bounded(now.path, path, sizeof now.path);
  const bool read = force != 0 || ConfigSourceChanged(now);
  if (read) {
    yfile file;
    if (file.fopen(path, "rt", config.file_share_mode)) {
      RememberConfigSource(path, 0);
      StampConfigSource(config.keys_source, path);
      if (!run_options().quiet) ConfigPrintf("\n* Reading %s", path);
      release_keys();
      if (config.switch_bytes[kSwitchKeysDefaults]) LoadDefaultKeys();
      file.setvbuf(nullptr, _IOFBF, 8192);
      ConfigLineReader lines(file, 1024);
      LineOrigin at{debug_basename(path), 0};
      while (char* line = lines.next()) {
        at.line = lines.line_number();
        read_line(at, line);
      }
      file.fclose();
    } else {
      // The bindings of a key file that is gone must not outlive it: the
      // built-in ones take their place.
      release_keys();
      ClearConfigSourceStamp(config.keys_source);
    }
  }
  if (config.key_bindings.empty()) LoadDefaultKeys();
  SortKeyBindings();
  InstallGlobalMacros();
  return read ? 1 : 0;
}
