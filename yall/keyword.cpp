// Splits a configuration line in place into key and value; see keyword.h for
// the rules. Every scan below checks for the terminator before it looks at
// an escape, so a backslash at the end of a line escapes nothing.

#include "yall/keyword.h"

#include "yall/checksum.h"

namespace {

inline bool is_blank(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

inline char* skip_blanks(char* p) {
  while (is_blank(*p)) ++p;
  return p;
}

// The end of a quoted key: the next `quote` not preceded by a backslash, or
// the terminator.
char* find_closing(char* p, char quote) {
  char prev = 0;
  for (; *p; prev = *p, ++p)
    if (*p == quote && prev != '\\') break;
  return p;
}

// Scans the key at p; returns its start and leaves `next` where the blanks
// before the value begin.
char* split_key(char* p, bool stop_at_equals, char*& next) {
  char* start;
  char* end;
  if (*p == '"' || *p == '\'') {
    start = p + 1;
    end = find_closing(start, *p);
  } else if (*p == '(') {
    start = p + 1;
    end = start;
    while (*end && *end != ')') ++end;
  } else {
    start = p;
    end = p;
    while (*end && !is_blank(*end) && !(stop_at_equals && *end == '=')) ++end;
    if (*end) {
      for (char* c = end; c > start && c[-1] == ','; --c) c[-1] = '\0';
    }
  }
  if (*end) {
    *end = '\0';
    next = end + 1;
  } else {
    next = end;
  }
  return start;
}

// The value ends at the first ';' outside double-quoted stretches.
void cut_comment(char* value) {
  bool quoted = false;
  char prev = 0;
  for (char* p = value; *p; prev = *p, ++p) {
    if (*p == '"' && prev != '\\') {
      quoted = !quoted;
    } else if (*p == ';' && !quoted) {
      *p = '\0';
      return;
    }
  }
}

void cut_trailing_blanks(char* value) {
  char* end = value;
  while (*end) ++end;
  while (end > value && is_blank(end[-1])) *--end = '\0';
}

void unescape_quotes(char* key) {
  char* out = key;
  for (char* in = key; *in; ++in) {
    if (*in == '\\' && in[1] == '"') ++in;
    *out++ = *in;
  }
  *out = '\0';
}

}  // namespace

void get_keyword_value(char*& key, char*& cursor, bool stop_at_equals) {
  char* p = skip_blanks(cursor);
  char* next;
  key = split_key(p, stop_at_equals, next);
  p = skip_blanks(next);
  if (stop_at_equals && *p == '=') p = skip_blanks(p + 1);
  cut_comment(p);
  cut_trailing_blanks(p);
  unescape_quotes(key);
  cursor = p;
}

void get_keyword(char*& key, char*& cursor) { get_keyword_value(key, cursor, false); }

bool has_open_quote(const char* line) {
  const char* p = line;
  for (;;) {
    while (*p && is_blank(*p)) ++p;
    if (!*p || *p == ';') return false;
    if (*p == '"' || *p == '\'') {
      const char quote = *p++;
      char prev = 0;
      for (; *p; prev = *p, ++p)
        if (*p == quote && prev != '\\') break;
      if (!*p) return true;
      ++p;
    } else {
      while (*p && !is_blank(*p)) ++p;
    }
  }
}

uint16_t get_keyword_crc(char*& key, char*& cursor) {
  get_keyword(key, cursor);
  return strcrc16(key, true, 0);
}
