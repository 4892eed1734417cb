// Reading and writing the compiled help file's parts: index records, the
// soundness check the compiler runs before it trusts an existing file, and
// the topic, page and link reads of the viewer.

#include "app/compile/help_file.h"

#include <cstdio>
#include <cstring>

#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

constexpr char kIndexLine[] = "*I\r\n";
constexpr char kHeadEnd[] = "\r\n\r\n";

char upper(char c) { return to_upper_cp437(c); }

bool starts_marker(const char* line, char letter) {
  return line[0] == '*' && upper(line[1]) == letter;
}

bool same_title(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (upper(*a) != upper(*b)) return false;
  return *a == *b;
}

bool read_bytes_equal(yfile& file, const char* expected, size_t n) {
  char got[8] = {};
  return n <= sizeof got && file.fread(got, 1, n) == n && std::memcmp(got, expected, n) == 0;
}

// Reads the "*I" line at index_offset; false when it is not there.
bool seek_index(yfile& file, int64_t index_offset) {
  if (file.fseek(static_cast<long>(index_offset), SEEK_SET) != 0) return false;
  HelpLine line;
  return ReadHelpLine(file, line) == kHelpLineText && starts_marker(line, 'I');
}

template <class Match>
bool find_record(yfile& file, int64_t index_offset, HelpIndexRecord& record, Match match) {
  record = HelpIndexRecord{};
  if (!seek_index(file, index_offset)) return false;
  while (ReadHelpIndexRecord(file, record)) {
    if (record.offset == kHelpEndOffset) return false;
    if (match(record)) return file.fseek(static_cast<long>(index_offset + record.offset), SEEK_SET) == 0;
  }
  return false;
}

}  // namespace

bool WriteHelpIndexRecord(yfile& file, const HelpIndexRecord& record) {
  char title[kHelpTitleSize] = {};
  copy_bounded(title, record.title, sizeof title);
  return file.write_word(record.category) && file.fwrite(title, 1, sizeof title) == sizeof title &&
         file.write_long(record.offset);
}

bool ReadHelpIndexRecord(yfile& file, HelpIndexRecord& record) {
  record.category = file.read_word();
  bool whole = file.ok() && file.fread(record.title, 1, kHelpTitleSize) == kHelpTitleSize;
  bool terminated = std::memchr(record.title, 0, kHelpTitleSize) != nullptr;
  record.title[kHelpTitleMax] = '\0';
  record.offset = whole ? file.read_long() : 0;
  return whole && file.ok() && terminated;
}

bool HelpFileIsSound(const char* path) {
  yfile file;
  if (!file.fopen(path, "rb", platform::kShareDenyNone)) return false;
  if (file.fseek(0, SEEK_END) != 0) return false;
  int64_t length = file.ftell();
  if (length < HelpHeadSize(0) || file.fseek(0, SEEK_SET) != 0) return false;
  if (!read_bytes_equal(file, kIndexLine, 4)) return false;

  // Only as many records as the file can hold are read, so a missing end
  // record cannot lead the check past the file.
  int64_t room = (length - 8) / kHelpIndexRecordSize;
  std::vector<int32_t> offsets;
  bool ended = false;
  for (int64_t i = 0; i < room && !ended; ++i) {
    HelpIndexRecord record;
    if (!ReadHelpIndexRecord(file, record)) return false;
    if (record.offset == kHelpEndOffset) ended = true;
    else offsets.push_back(record.offset);
  }
  if (!ended || !read_bytes_equal(file, kHeadEnd, 4)) return false;

  int64_t head = HelpHeadSize(static_cast<int64_t>(offsets.size()));
  for (int32_t offset : offsets) {
    if (offset < head || offset > length) return false;
    // A topic's text starts behind its "*B " line, so at a line start (or
    // at the end of a file whose last line is that "*B " line).
    if (offset < length) {
      if (file.fseek(offset - 1, SEEK_SET) != 0 || file.fgetc() != '\n') return false;
    }
  }
  return true;
}

help_line_kind ReadHelpLine(yfile& file, HelpLine& line) {
  // Cleared first, so that a line end in the buffer was read by this call
  // even when the line holds zero bytes.
  std::memset(line, 0, sizeof line);
  if (!file.fgets(line, sizeof line)) return kHelpLineFileEnd;
  if (!std::memchr(line, '\n', sizeof line - 1)) {
    // Pass over the rest of an overlong line: it is cut, never a line of
    // its own that could pass for a marker.
    int c;
    while ((c = file.fgetc()) != EOF && c != '\n') {
    }
  }
  trim_right_space(line);
  if (starts_marker(line, 'P')) return kHelpLinePageEnd;
  if (starts_marker(line, 'E')) return kHelpLineTopicEnd;
  if (starts_marker(line, 'B') && line[2] == ' ') return kHelpLineTopicEnd;
  return kHelpLineText;
}

bool FindHelpCategory(yfile& file, int64_t index_offset, uint16_t category, HelpIndexRecord& record) {
  return find_record(file, index_offset, record, [&](const HelpIndexRecord& r) { return r.category == category; });
}

bool FindHelpTopic(yfile& file, int64_t index_offset, const char* title, HelpIndexRecord& record) {
  return find_record(file, index_offset, record, [&](const HelpIndexRecord& r) { return same_title(r.title, title); });
}

int32_t SeekHelpPage(yfile& file, int64_t topic_start, int32_t page) {
  file.fseek(static_cast<long>(topic_start), SEEK_SET);
  int32_t passed = 0;
  long page_start = static_cast<long>(topic_start);
  HelpLine line;
  while (passed < page) {
    help_line_kind kind = ReadHelpLine(file, line);
    if (kind == kHelpLineTopicEnd || kind == kHelpLineFileEnd) {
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

void LayoutHelpLine(const char* line, int32_t row, HelpLine& shown, HelpLinkTable& links) {
  size_t out = 0;
  bool in_link = false;
  size_t link_start = 0;
  for (const char* p = line; *p && out < kHelpLineMax; ++p) {
    if (*p != '^') {
      shown[out++] = *p;
      continue;
    }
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
    if (links.count >= kHelpMaxLinks) {
      ++links.dropped;
      continue;
    }
    HelpLink& link = links.links[links.count++];
    link.row = row;
    link.column = static_cast<int32_t>(link_start);
    size_t n = out - link_start;
    std::memcpy(link.text, shown + link_start, n);
    link.text[n] = '\0';
  }
  shown[out] = '\0';
}

void ReadHelpPage(yfile& file, HelpPage& page) {
  page.lines.clear();
  page.links = HelpLinkTable{};
  page.last = true;
  HelpLine line;
  HelpLine shown;
  for (;;) {
    help_line_kind kind = ReadHelpLine(file, line);
    if (kind == kHelpLinePageEnd) {
      page.last = false;
      return;
    }
    if (kind != kHelpLineText) return;
    LayoutHelpLine(line, static_cast<int32_t>(page.lines.size()), shown, page.links);
    page.lines.emplace_back(shown);
  }
}
