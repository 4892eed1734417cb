// Building, linking and freeing message line lists.

#include "ymb3/msgline.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "yall/tracked_alloc.h"

uint32_t msgline_text_colour = 0x07;
uint32_t msgline_kludge_colour = 0x07;

namespace {

MsgLine* new_line(const char* text, uint32_t colour, uint32_t type) {
  if (!text) text = "";
  size_t n = std::strlen(text);
  auto* line = static_cast<MsgLine*>(checked_calloc(1, sizeof(MsgLine), __FILE__, __LINE__));
  char* copy = YMALLOC(char, n + 10);
  std::memcpy(copy, text, n + 1);
  line->text = copy;
  line->colour = colour;
  line->type = type;
  return line;
}

}  // namespace

MsgLine* LinkLine(MsgLine* line, MsgLine* anchor, int direction) {
  if (!line || !anchor) return line;
  if (direction > 0) {
    line->prev = anchor;
    line->next = anchor->next;
    if (anchor->next) anchor->next->prev = line;
    anchor->next = line;
  } else {
    line->next = anchor;
    line->prev = anchor->prev;
    if (anchor->prev) anchor->prev->next = line;
    anchor->prev = line;
  }
  return line;
}

MsgLine* RemoveLine(MsgLine* line) {
  if (!line) return nullptr;
  MsgLine* prev = line->prev;
  MsgLine* next = line->next;
  if (prev) prev->next = next;
  if (next) next->prev = prev;
  YFREE(line->text);
  checked_free(line);
  return next ? next : prev;
}

MsgLine* FirstLineOf(MsgLine* line) {
  if (!line) return nullptr;
  while (line->prev) line = line->prev;
  return line;
}

MsgLine* LastLineOf(MsgLine* line) {
  if (!line) return nullptr;
  while (line->next) line = line->next;
  return line;
}

MsgLine* InsertTextLine(MsgLine* anchor, const char* text, int direction) {
  return LinkLine(new_line(text, msgline_text_colour, LineHardEnd), anchor, direction);
}

MsgLine* AppendTextLine(MsgLine* after, const char* text) { return InsertTextLine(after, text, 1); }

MsgLine* InsertKludge(MsgLine* anchor, const char* text, int direction) {
  return LinkLine(new_line(text, msgline_kludge_colour, LineKludge | LineHardEnd), anchor, direction);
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
  line = FirstLineOf(line);
  while (line) {
    MsgLine* next = line->next;
    YFREE(line->text);
    checked_free(line);
    line = next;
  }
}
