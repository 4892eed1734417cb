// The expansion of @-tokens: the scan of a text and the replacement of one
// token in a bounded buffer. The values come from tokens_values.cpp.

#include "app/text/tokens.h"

#include <strings.h>

#include <cstring>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/text/tokens_table.h"
#include "ymb3/msgrecord.h"

// The value may take only what the text behind the token and its terminator leave of room. With
// room 16 and "@cname, hi" at position, rest is 4, so at most 11 characters of the value go in.
int ReplaceToken(char*& position, size_t room, const char* token, const char* value) {
  const size_t token_length = std::strlen(token);
  if (strncasecmp(position, token, token_length) != 0) return 0;
  const size_t rest = std::strlen(position + token_length);
  size_t value_length = std::strlen(value);
  const size_t fits = room > rest + 1 ? room - rest - 1 : 0;
  if (value_length > fits) value_length = fits;
  // The tail moves first, terminator included, because a value longer than the token would
  // otherwise overwrite it.
  std::memmove(position + value_length, position + token_length, rest + 1);
  std::memcpy(position, value, value_length);
  position += value_length;
  return 1;
}

char* ExpandTokens(int32_t mode, char* text, size_t size, const MsgRecord& message, const MsgRecord& source,
                   uint32_t area_id, const Area& current) {
  if (!text) return text;
  static const AreaContext kNoContext{};
  const TokenScope scope{mode, message, source, area_id, current, current.context ? *current.context : kNoContext};
  const size_t length = std::strlen(text);
  // Raising a too small size keeps the subtraction for room below from wrapping around.
  if (size < length + 1) size = length + 1;
  size_t count = 0;
  const TokenRow* rows = TokenRows(&count);

  char* p = text;
  while (*p) {
    if (*p == '\n') {
      *p++ = '\r';
      continue;
    }
    if (*p != '@') {
      ++p;
      continue;
    }
    if (p[1] == '@') {
      std::memmove(p, p + 1, std::strlen(p + 1) + 1);
      ++p;
      continue;
    }
    const size_t room = size - static_cast<size_t>(p - text);
    bool replaced = false;
    for (size_t i = 0; i < count && !replaced; ++i) {
      // The name is compared here first so that a value is computed only for the row that matches.
      if (strncasecmp(p, rows[i].name, std::strlen(rows[i].name)) != 0) continue;
      replaced = ReplaceToken(p, room, rows[i].name, rows[i].value(scope).c_str()) != 0;
    }
    // After a replacement p already stands behind the value; another step would skip a character,
    // perhaps the "@" of a token that follows directly.
    if (!replaced) ++p;
  }
  return text;
}
