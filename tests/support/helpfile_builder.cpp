// The compiled help file from named topics.

#include "support/helpfile_builder.h"

namespace {

void put_u16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}

void put_u32(std::string& out, uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

// The title is cut to 29 characters and padded to 30, so a zero byte always ends it. The record is
// thus 2 + 30 + 4 = 36 bytes, the size head_size counts with.
void put_record(std::string& out, uint16_t category, const std::string& title, uint32_t offset) {
  put_u16(out, category);
  std::string field = title.substr(0, 29);
  field.resize(30, '\0');
  out += field;
  put_u32(out, offset);
}

std::string header_line(const HelpTopic& topic) {
  return "*B " + std::to_string(topic.category) + "," + topic.title + "\r\n";
}

}  // namespace

HelpFileBuilder& HelpFileBuilder::add(const HelpTopic& topic) {
  topics_.push_back(topic);
  return *this;
}

std::string HelpFileBuilder::topic_text(const HelpTopic& topic) const {
  std::string out = header_line(topic);
  for (size_t p = 0; p < topic.pages.size(); ++p) {
    if (p > 0) out += topic.page_mark + "\r\n";
    for (const std::string& line : topic.pages[p]) out += line + "\r\n";
  }
  return topic.end_mark.empty() ? out : out + topic.end_mark + "\r\n";
}

// Adds the head, the whole texts of the topics before and this topic's own header line; index must
// be below the number of topics. A lone topic with category 1 and title "A" has a head of 80 bytes
// and an 8-byte header line, so the result is 88.
uint32_t HelpFileBuilder::topic_offset(size_t index) const {
  size_t offset = head_size();
  for (size_t i = 0; i < index; ++i) offset += topic_text(topics_[i]).size();
  return static_cast<uint32_t>(offset + header_line(topics_[index]).size());
}

std::string HelpFileBuilder::bytes() const {
  std::string out = "*I\r\n";
  for (size_t i = 0; i < topics_.size(); ++i) put_record(out, topics_[i].category, topics_[i].title, topic_offset(i));
  // The closing record is the extra one in head_size.
  put_record(out, 0, "", 0xFFFFFFFFu);
  out += "\r\n\r\n";
  for (const HelpTopic& topic : topics_) out += topic_text(topic);
  return out;
}
