#pragma once
// What the readers of other programs' text configurations share: the
// walk over a file's keyword lines, the words and quoted texts of a value,
// and the depth to which include lines are followed.

#include <cstddef>
#include <cstdint>

#include "app/config/config_lines.h"
#include "yall/keyword.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

// Include lines are followed this deep; an include cycle stops there.
constexpr int kForeignIncludeDepth = 8;

// Every line of file (up to size - 1 characters; the tail of a longer one
// is dropped), blanks and control characters removed at both ends, empty
// lines and lines starting with one of the comment characters passed
// over; the first word's keyword checksum and the value behind it go to
// handle(crc, value), the value writable.
template <typename Handle>
void ForEachKeywordLine(yfile& file, size_t size, const char* comments, Handle handle) {
  ConfigLineReader lines(file, size);
  while (char* raw = lines.next()) {
    trim_right(raw);
    char* line = skip_blanks(raw);
    if (!*line || std::strchr(comments, *line)) continue;
    char* key = line;
    char* value = line;
    const uint16_t crc = get_keyword_crc(key, value);
    handle(crc, value);
  }
}

// The next word, or text in double quotes (without them), of text at p,
// cut in place; p moves behind it. Null when nothing is left.
inline char* NextForeignToken(char*& p) {
  p = skip_blanks(p);
  if (!*p) return nullptr;
  char* start = p;
  if (*p == '"') {
    start = ++p;
    while (*p && *p != '"') ++p;
  } else {
    p = skip_word(p);
  }
  if (*p) *p++ = '\0';
  return start;
}
