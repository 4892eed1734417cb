// The uuencode file decoder: finds the first "begin" line of a text file
// (after any "table" block that replaces the alphabet), writes the file it
// names into the given directory and decodes data lines until "end". Mail
// systems strip trailing blanks, so short data lines are padded back before
// they are decoded.

#include <strings.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "app/text/codecs.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

constexpr size_t kResultSize = 260;
constexpr size_t kLineSize = 256;  // lines of at most 255 characters
constexpr int kInvalid = -1;

struct UuAlphabet {
  std::array<int16_t, 256> value;
  char pad;

  // Characters 32-95 stand for their code less 32, the backquote for 0 and
  // the tilde for 62 (both written by encoders that avoid the blank).
  UuAlphabet() : pad(' ') {
    value.fill(kInvalid);
    for (int c = 32; c <= 95; ++c) value[c] = static_cast<int16_t>(c - 32);
    value['`'] = 0;
    value['~'] = 62;
  }
  int of(char c) const { return value[static_cast<unsigned char>(c)]; }
};

bool first_word_is(const char* word, const char* end, const char* wanted, bool ignore_case) {
  size_t n = std::strlen(wanted);
  if (static_cast<size_t>(end - word) != n) return false;
  return ignore_case ? strncasecmp(word, wanted, n) == 0 : std::memcmp(word, wanted, n) == 0;
}

// The lines after "table" give the characters of values 0, 1, ... until 64
// are known or the file ends.
void read_table(yfile& in, UuAlphabet& alphabet) {
  alphabet.value.fill(kInvalid);
  char line[kLineSize];
  int count = 0;
  while (count < 64 && in.fgets(line, sizeof line)) {
    trim_right(line);
    for (const char* p = line; *p && count < 64; ++p) {
      if (count == 0) alphabet.pad = *p;
      alphabet.value[static_cast<unsigned char>(*p)] = static_cast<int16_t>(count++);
    }
  }
}

// Leaves the "begin" line in `line`; false when the file ends first.
bool find_begin(yfile& in, UuAlphabet& alphabet, char* line) {
  while (in.fgets(line, kLineSize)) {
    char* word = skip_blanks(line);
    char* end = skip_word(word);
    if (first_word_is(word, end, "table", true)) {
      read_table(in, alphabet);
    } else if (first_word_is(word, end, "begin", false)) {
      return true;
    }
  }
  return false;
}

// The last component of a file name; null when that is empty, "." or "..".
const char* last_component(char* name) {
  for (char* p = name; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
  if (!*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return nullptr;
  return name;
}

// The output path of a name in the directory (which ends in a separator);
// false when it does not fit.
bool output_path(char* path, const char* dir, const char* name) {
  return add_path_copy(path, dir, name, kResultSize);
}

// Asks about an output file that exists until the answer is to write (true,
// append set for appending) or to leave it (false). A new name is cut to
// its last component and joined to the directory again.
bool settle_existing(char* path, const char* dir, UudecodeExistsQuestion ask, bool& append) {
  append = false;
  while (ask && file_exists(path)) {
    char typed[kResultSize] = "";
    switch (ask(path, typed, sizeof typed)) {
      case kUudecodeOverwrite:
        return true;
      case kUudecodeAppend:
        append = true;
        return true;
      case kUudecodeRename: {
        const char* name = last_component(typed);
        if (!name || !output_path(path, dir, name)) return false;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

// The file name of a "begin" line (after the word "begin"), cut to its last
// path component: the name comes from a message, and a path in it must not
// reach outside the directory the user chose. Null when there is none.
const char* begin_file_name(char* line) {
  char* mode = skip_blanks(skip_word(skip_blanks(line)));
  char* name = skip_blanks(skip_word(mode));
  *skip_word(name) = 0;
  return last_component(name);
}

void strip_line_end(char* line) {
  size_t n = std::strlen(line);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
  line[n] = 0;
}

// A line that is "end" alone (any case, trailing blanks allowed). It ends
// the file even when a "table" alphabet makes "e" a valid count character,
// as the tables with lower-case letters do; a data line of that count is
// far longer.
bool is_end_line(const char* line) {
  if (strncasecmp(line, "end", 3) != 0) return false;
  for (const char* p = line + 3; *p; ++p)
    if (*p != ' ' && *p != '\t') return false;
  return true;
}

// Writes the bytes of one data line whose count character stands for n > 0;
// false when the write fails.
bool decode_data_line(char* line, int n, const UuAlphabet& alphabet, yfile& out) {
  const size_t groups = static_cast<size_t>(n + 2) / 3;
  const size_t expected = 1 + 4 * groups;  // at most 85, well inside the line buffer
  size_t len = std::strlen(line);
  if (len < expected) std::memset(line + len, alphabet.pad, expected - len);
  unsigned char bytes[3 * 21];
  for (size_t g = 0; g < groups; ++g) {
    unsigned v[4];
    for (int k = 0; k < 4; ++k) {
      int x = alphabet.of(line[1 + 4 * g + k]);
      v[k] = x == kInvalid ? 255u : static_cast<unsigned>(x);
    }
    bytes[3 * g] = static_cast<unsigned char>(v[0] * 4 + v[1] / 16);
    bytes[3 * g + 1] = static_cast<unsigned char>(v[1] * 16 + v[2] / 4);
    bytes[3 * g + 2] = static_cast<unsigned char>(v[2] * 64 + v[3]);
  }
  size_t count = static_cast<size_t>(n);
  return out.fwrite(bytes, 1, count) == count;
}

// Decodes data lines until "end"; true when it was reached and every byte
// written.
bool decode_body(yfile& in, const UuAlphabet& alphabet, yfile& out) {
  char line[kLineSize];
  while (in.fgets(line, sizeof line)) {
    strip_line_end(line);
    if (!line[0]) continue;
    if (is_end_line(line)) return true;
    int n = alphabet.of(line[0]);
    if (n == kInvalid) {
      if (strncasecmp(line, "end", 3) == 0) return true;
      continue;
    }
    if (n > 0 && !decode_data_line(line, n, alphabet, out)) return false;
  }
  return false;
}

}  // namespace

int UudecodeFile(const char* input_path, char* dir_and_result, UudecodeExistsQuestion ask) {
  char dir[kResultSize];
  copy_bounded(dir, dir_and_result, sizeof dir);
  dir_and_result[0] = 0;
  yfile in;
  if (!in.fopen(input_path, "rt")) return 0;

  UuAlphabet alphabet;
  char line[kLineSize];
  if (!find_begin(in, alphabet, line)) return 0;
  const char* name = begin_file_name(line);
  if (!name) return 0;
  // A directory given without its separator would otherwise be taken for
  // the whole output path.
  if (!add_backslash(dir, sizeof dir)) return 0;
  if (!output_path(dir_and_result, dir, name)) return 0;
  bool append = false;
  if (!settle_existing(dir_and_result, dir, ask, append)) {
    dir_and_result[0] = 0;
    return 0;
  }

  yfile out;
  if (!out.fopen(dir_and_result, append ? "ab" : "wb")) {
    dir_and_result[0] = 0;
    return 0;
  }
  bool complete = decode_body(in, alphabet, out);
  if (out.fclose() != 0) complete = false;
  in.fclose();
  if (!complete) dir_and_result[0] = 0;
  return 0;
}
