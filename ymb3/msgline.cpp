// Building message line lists.

#include "ymb3/msgline.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "yall/tracked_alloc.h"

uint32_t msgline_text_colour = 0x07;

MsgLine* AppendTextLine(MsgLine* after, const char* text) {
  if (!text) text = "";
  size_t n = std::strlen(text);
  auto* line = static_cast<MsgLine*>(checked_calloc(1, sizeof(MsgLine), __FILE__, __LINE__));
  char* copy = YMALLOC(char, n + 10);
  std::memcpy(copy, text, n + 1);
  line->text = copy;
  line->colour = msgline_text_colour;
  line->type = LineHardEnd;
  if (after) {
    line->prev = after;
    line->next = after->next;
    if (after->next) after->next->prev = line;
    after->next = line;
  }
  return line;
}

MsgLine* AppendFormattedLine(MsgLine** cursor, const char* format, ...) {
  char buffer[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buffer, sizeof buffer, format, ap);
  va_end(ap);
  *cursor = AppendTextLine(*cursor, buffer);
  return *cursor;
}

MsgLine* AppendHexDump(MsgLine** cursor, const void* data, long count) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  char dump[128];
  for (long at = 0; at < count; at += 16) {
    int n = count - at < 16 ? static_cast<int>(count - at) : 16;
    AppendFormattedLine(cursor, "%04lX   %s", static_cast<unsigned long>(at), hex_dump_line(dump, bytes + at, n, nullptr, 2));
  }
  return *cursor;
}

void FreeMsgLines(MsgLine* line) {
  if (!line) return;
  while (line->prev) line = line->prev;
  while (line) {
    MsgLine* next = line->next;
    YFREE(line->text);
    checked_free(line);
    line = next;
  }
}
