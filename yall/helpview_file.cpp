// Reading the compiled help file: its lines, the index search by category
// or title, and the page boundaries inside a topic. The file may be cut
// short or damaged anywhere: a search that runs out of index is a topic not
// found, a topic that runs out of lines ends there.

#include <cstdio>
#include <cstring>

#include "yall/helpview_detail.h"
#include "yall/strutil.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

HelpTopicRecord current_topic;

int32_t le32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The next index record into record; false when the index ends (the end
// record, or the file runs out inside the index). An offset below -1
// cannot point into the file and ends the index as well.
bool read_index_record(HelpTopicRecord& record) {
  uint8_t bytes[kHelpViewRecordSize];
  if (help_settings.file.fread(bytes, 1, sizeof bytes) != sizeof bytes) return false;
  record.category = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  std::memcpy(record.title, bytes + 2, kHelpViewTitleSize);
  record.title[kHelpViewTitleSize - 1] = 0;
  record.offset = le32(bytes + 2 + kHelpViewTitleSize);
  return record.offset >= 0;
}

bool same_title(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (to_upper_cp437(*a) != to_upper_cp437(*b)) return false;
  return *a == *b;
}

// Searches the index for the first record that matches; a hit positions the
// file at its topic and leaves it current. A miss keeps the topic that was
// current.
template <typename Match>
bool find_topic(Match matches) {
  HelpSettings& h = help_settings;
  char line[kHelpViewLineMax + 1];
  h.file.fseek(h.index_offset, SEEK_SET);
  if (!helpview_detail::read_help_line(line) || std::strncmp(line, "*I", 2) != 0) return false;
  HelpTopicRecord record;
  while (read_index_record(record)) {
    if (!matches(record)) continue;
    current_topic = record;
    h.file.fseek(static_cast<long>(h.index_offset) + record.offset, SEEK_SET);
    return true;
  }
  return false;
}

}  // namespace

namespace helpview_detail {

bool read_help_line(char* line) {
  yfile& f = help_settings.file;
  int length = 0;
  int c = f.fgetc();
  if (c == EOF) {
    line[0] = 0;
    return false;
  }
  for (; c != EOF && c != '\n'; c = f.fgetc())
    if (length < kHelpViewLineMax) line[length++] = static_cast<char>(c);
  while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t' || line[length - 1] == '\r')) --length;
  line[length] = 0;
  return true;
}

bool has_mark(const char* line, const char* mark) {
  return line[0] == mark[0] && line[1] && to_upper_cp437(line[1]) == to_upper_cp437(mark[1]);
}

bool ends_topic(const char* line) { return has_mark(line, "*E") || (has_mark(line, "*B") && line[2] == ' '); }

void help_message(const char* text) {
  if (window_manager.active) window_manager.active->text_attr = help_settings.text_attr;
  WindowPuts(text);
  FlushAndReadKey();
}

}  // namespace helpview_detail

const HelpTopicRecord& CurrentHelpTopic() { return current_topic; }

bool FindHelpCategory(int number) {
  if (find_topic([number](const HelpTopicRecord& r) { return r.category == number; })) return true;
  char text[96];
  std::snprintf(text, sizeof text, "\nHelp category not found:  %d\nPress a key to continue.", number);
  helpview_detail::help_message(text);
  return false;
}

bool FindHelpTopic(const char* title) {
  if (!title) title = "";
  if (find_topic([title](const HelpTopicRecord& r) { return same_title(r.title, title); })) return true;
  char text[kHelpViewLineMax + 96];
  std::snprintf(text, sizeof text, "\nHelp category not found:  %s\nPress a key to continue.", title);
  helpview_detail::help_message(text);
  return false;
}

int SeekHelpPage(long topic_start, int page) {
  yfile& f = help_settings.file;
  f.fseek(topic_start, SEEK_SET);
  long page_start = topic_start;
  int passed = 0;
  char line[kHelpViewLineMax + 1];
  while (passed < page) {
    // A topic cut short ends where the file ends, as at its "*E" line.
    if (!helpview_detail::read_help_line(line) || helpview_detail::ends_topic(line)) {
      f.fseek(page_start, SEEK_SET);
      break;
    }
    if (helpview_detail::has_mark(line, "*P")) {
      ++passed;
      page_start = f.ftell();
    }
  }
  return passed;
}
