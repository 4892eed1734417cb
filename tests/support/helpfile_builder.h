#pragma once
// Builds compiled help files from named fields, so that help tests state
// topics and pages rather than offsets: "*I" CR LF, the index of 36-byte
// records (u16 category, char[30] title, i32 absolute offset of the topic's
// first line after its "*B" line) closed by a record with offset -1,
// CR LF CR LF, then each topic from its "*B" line through its "*E" line
// with a "*P" line between pages.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HelpTopic {
  uint16_t category = 0;
  std::string title;  // cut to 29 characters in the index
  std::vector<std::vector<std::string>> pages;  // the lines of each page
  // The marks as written, so that tests can give them in other cases; an
  // empty end mark leaves the "*E" line out.
  std::string page_mark = "*P";
  std::string end_mark = "*E";
};

class HelpFileBuilder {
 public:
  HelpFileBuilder& add(const HelpTopic& topic);
  // The compiled file.
  std::string bytes() const;
  // Where the index records start, and where the topics start (the size of
  // the head); the absolute offset of a topic's first line.
  static constexpr size_t kIndexStart = 4;
  size_t head_size() const { return 8 + 36 * (topics_.size() + 1); }
  uint32_t topic_offset(size_t index) const;

 private:
  std::string topic_text(const HelpTopic& topic) const;
  std::vector<HelpTopic> topics_;
};
