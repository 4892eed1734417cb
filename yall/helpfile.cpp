// Reading the compiled help file: index records, lines and their marks, the
// index search by category or title, page boundaries inside a topic, and
// the layout of a line's links. The file may be cut short or damaged
// anywhere: a search that runs out of index is a topic not found, a topic
// that runs out of lines ends there.

#include "yall/helpfile.h"

#include <cstdio>
#include <cstring>

#include "yall/le_bytes.h"
#include "yall/strutil.h"

namespace {

// An empty line fails the first test, so the character behind its terminator is never read.
bool marked(const char* line, char letter) { return line[0] == '*' && to_upper_cp437(line[1]) == letter; }

bool same_title(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (to_upper_cp437(*a) != to_upper_cp437(*b)) return false;
  // True only when both titles end together; "Menu" does not match "Menus".
  return *a == *b;
}

// Searches the index for the first record that matches.
template <typename Match>
bool seek_record(yfile& file, int64_t index_offset, HelpIndexRecord& record, Match matches) {
  // Cleared first, so a search that fails at the "*I" line leaves an empty record instead of an
  // earlier hit.
  record = HelpIndexRecord{};
  file.fseek(static_cast<long>(index_offset), SEEK_SET);
  HelpLine line;
  if (ReadHelpLine(file, line) == kHelpLineFileEnd || std::strncmp(line, "*I", 2) != 0) return false;
  // The offset is tested before the match, so a search for category 0 stops at the end record
  // rather than finding it.
  while (ReadHelpIndexRecord(file, record) && record.offset >= 0) {
    if (!matches(record)) continue;
    file.fseek(static_cast<long>(index_offset) + record.offset, SEEK_SET);
    return true;
  }
  return false;
}

}  // namespace

bool ReadHelpIndexRecord(yfile& file, HelpIndexRecord& record, bool* title_terminated) {
  uint8_t bytes[kHelpIndexRecordSize];
  if (file.fread(bytes, 1, sizeof bytes) != sizeof bytes) return false;
  record.category = get_le16(bytes);
  std::memcpy(record.title, bytes + 2, kHelpTitleSize);
  // Must look before the next statement forces a terminator into the last byte, or the answer
  // would be true for any field.
  if (title_terminated) *title_terminated = std::memchr(record.title, 0, kHelpTitleSize) != nullptr;
  record.title[kHelpTitleMax] = '\0';
  record.offset = static_cast<int32_t>(get_le32(bytes + 2 + kHelpTitleSize));
  return true;
}

help_line_kind ReadHelpLine(yfile& file, HelpLine& line) {
  size_t length = 0;
  int c = file.fgetc();
  // Only an end of file before the first character counts as file end; an empty line is text, and
  // a last line without LF is still returned.
  if (c == EOF) {
    line[0] = '\0';
    return kHelpLineFileEnd;
  }
  for (; c != EOF && c != '\n'; c = file.fgetc())
    if (length < kHelpLineMax) line[length++] = static_cast<char>(c);
  while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t' || line[length - 1] == '\r')) --length;
  line[length] = '\0';
  if (marked(line, 'P')) return kHelpLinePageEnd;
  // "*B" needs a blank behind it, whereas "*P" and "*E" count whatever follows them.
  if (marked(line, 'E') || (marked(line, 'B') && line[2] == ' ')) return kHelpLineTopicEnd;
  return kHelpLineText;
}

bool SeekHelpCategory(yfile& file, int64_t index_offset, int category, HelpIndexRecord& record) {
  return seek_record(file, index_offset, record, [category](const HelpIndexRecord& r) { return r.category == category; });
}

bool SeekHelpTitle(yfile& file, int64_t index_offset, const char* title, HelpIndexRecord& record) {
  return seek_record(file, index_offset, record, [title](const HelpIndexRecord& r) { return same_title(r.title, title); });
}

int32_t SeekTopicPage(yfile& file, int64_t topic_start, int32_t page) {
  file.fseek(static_cast<long>(topic_start), SEEK_SET);
  long page_start = static_cast<long>(topic_start);
  int32_t passed = 0;
  HelpLine line;
  while (passed < page) {
    const help_line_kind kind = ReadHelpLine(file, line);
    if (kind == kHelpLineTopicEnd || kind == kHelpLineFileEnd) {
      // The reads have passed the last page's lines, so go back to its start. With one "*P" in the
      // topic, page 5 passes that mark, meets the end and returns 1.
      file.fseek(page_start, SEEK_SET);
      break;
    }
    if (kind == kHelpLinePageEnd) {
      ++passed;
      page_start = file.ftell();
    }
  }
  return passed;
}

// Adds to links without resetting it, so one table can gather the lines of a page. Columns count
// shown characters: "a^^b ^Go^" gives "a^b Go" with a link "Go" at column 4.
void LayoutHelpLine(const char* line, int32_t row, HelpLine& shown, HelpLinkTable& links) {
  size_t out = 0;
  bool in_link = false;
  size_t link_start = 0;
  for (const char* p = line; *p && out < kHelpLineMax; ++p) {
    if (*p != '^') {
      shown[out++] = *p;
      continue;
    }
    // Tested before the link carets, also inside a link: "^a^^b^" is one link with the text "a^b".
    if (p[1] == '^') {
      shown[out++] = '^';
      ++p;
      continue;
    }
    if (!in_link) {
      in_link = true;
      link_start = out;
      continue;
    }
    in_link = false;
    // The link's text is already in shown, so only its table entry is left out.
    if (links.count >= kHelpMaxLinks) {
      ++links.dropped;
      continue;
    }
    HelpLink& link = links.links[links.count++];
    link.row = row;
    link.column = static_cast<int32_t>(link_start);
    const size_t n = out - link_start;
    // Both positions lie within kHelpLineMax, so the text and its terminator fit.
    std::memcpy(link.text, shown + link_start, n);
    link.text[n] = '\0';
  }
  shown[out] = '\0';
}
