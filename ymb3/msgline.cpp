// Building, linking and freeing message line lists.

#include "ymb3/msgline.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "yall/tracked_alloc.h"

// Builds and frees doubly linked lines whose memory takes two forms: new_line gives a line its own
// record and text, while MsgLineBlocks::make carves both out of a counted block. A line's block
// pointer tells the forms apart, and freeing branches on it, so both can stand in one list. The
// insert and append functions build a line and pass it to LinkLine; RemoveLine and FreeMsgLines
// both end in free_line.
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

// A block of lines: this header, then the lines' records and texts. Every
// line made in it counts, and the maker while it makes lines there.
struct MsgLineBlock {
  // Starts at 1 for the maker. After three lines it is 4, and the block is freed only when the
  // maker and all three have let go, in whatever order.
  size_t holds;
  size_t bytes;  // behind the header
};

namespace {

// Rounded up to a multiple of 16 so that the first record behind the header keeps the allocation's
// alignment: 8 becomes 16, 16 stays 16.
constexpr size_t kBlockHeader = (sizeof(MsgLineBlock) + 15) / 16 * 16;
constexpr size_t kLaterBlockBytes = 4096;

char* block_bytes(MsgLineBlock* block) { return reinterpret_cast<char*>(block) + kBlockHeader; }

void release_block(MsgLineBlock* block) {
  if (--block->holds == 0) YFREE(block);
}

// Compares addresses because a set block pointer does not settle it: after OwnLineText the record
// still lies in the block but its text does not.
bool text_in_block(const MsgLine& line) {
  if (!line.block || !line.text) return false;
  const char* bytes = block_bytes(line.block);
  return line.text >= bytes && line.text < bytes + line.block->bytes;
}

void free_line(MsgLine* line) {
  // Must come before release_block, which may free the block that holds this record and the size
  // text_in_block reads.
  FreeLineText(*line);
  if (line->block)
    release_block(line->block);
  else
    checked_free(line);
}

}  // namespace

void FreeLineText(MsgLine& line) {
  if (!text_in_block(line)) YFREE(line.text);
  line.text = nullptr;
}

char* OwnLineText(MsgLine& line) {
  if (text_in_block(line)) {
    const size_t n = std::strlen(line.text);
    char* copy = YMALLOC(char, n + 10);
    std::memcpy(copy, line.text, n + 1);
    line.text = copy;
  }
  return line.text;
}

MsgLineBlocks::~MsgLineBlocks() {
  if (block_) release_block(block_);
}

void MsgLineBlocks::start_block(size_t bytes) {
  // Gives up only the maker's hold; lines already made there keep the old block alive, and its
  // unused rest is abandoned.
  if (block_) release_block(block_);
  block_ = static_cast<MsgLineBlock*>(static_cast<void*>(YMALLOC(char, kBlockHeader + bytes)));
  block_->holds = 1;
  block_->bytes = bytes;
  free_ = block_bytes(block_);
  left_ = bytes;
}

MsgLine* MsgLineBlocks::make(const char* text, size_t length) {
  // The record, then the text with its room, up to the next record's alignment.
  const size_t need = (sizeof(MsgLine) + length + 10 + alignof(MsgLine) - 1) / alignof(MsgLine) * alignof(MsgLine);
  // With a 48-byte record aligned to 8, a text of 5 needs 48 + 5 + 10 = 63 bytes, rounded up to
  // 64.
  if (need > left_) {
    // An oversized line gets a block of exactly its need, so the next line starts another.
    start_block(need > next_bytes_ ? need : next_bytes_);
    next_bytes_ = kLaterBlockBytes;
  }
  auto* line = new (free_) MsgLine{};
  line->text = free_ + sizeof(MsgLine);
  std::memcpy(line->text, text, length);
  line->text[length] = 0;
  line->block = block_;
  ++block_->holds;
  free_ += need;
  left_ -= need;
  return line;
}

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
  // Both neighbours are read first, since free_line may release the record's memory.
  MsgLine* prev = line->prev;
  MsgLine* next = line->next;
  if (prev) prev->next = next;
  if (next) next->prev = prev;
  free_line(line);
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
    // For 20 bytes the rows hold 16 at offset 0000 and 4 at 0010.
    int n = count - at < 16 ? static_cast<int>(count - at) : 16;
    AppendFormattedLine(cursor, "%04lX   %s", static_cast<unsigned long>(at), hex_dump_line(dump, bytes + at, n, nullptr, 2));
  }
  return *cursor;
}

void FreeMsgLines(MsgLine* line) {
  line = FirstLineOf(line);
  while (line) {
    // Read before the free; the next line's own hold keeps a shared block alive.
    MsgLine* next = line->next;
    free_line(line);
    line = next;
  }
}
