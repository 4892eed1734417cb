#pragma once
// *.MSG message files laid out byte by byte from named fields, independently
// of the driver's own record code, and read back into the same fields, for
// tests that need files with given contents (links, damage, either header
// variant) and for the fuzz target's seeds. No test framework is needed
// here.

#include <cstdint>
#include <string>

namespace fidofixture {

constexpr size_t kHeaderSize = 190;

// The stored header and text. The texts go into their fields as they are:
// a text as long as its field (36, 36, 72, 20 bytes) is stored without a
// terminator, a longer one is cut.
struct Message {
  std::string from, to, subject;
  std::string date = "02 Jan 24  03:04:05";
  uint16_t times_read = 0, dest_node = 0, orig_node = 0, cost = 0, orig_net = 0, dest_net = 0;
  // FTS-0001: zones and points. Opus: set_opus_written/arrived fill them.
  uint16_t dest_zone = 0, orig_zone = 0, dest_point = 0, orig_point = 0;
  uint16_t reply_to = 0, attribute = 0, next_reply = 0;
  std::string text;       // the bytes after the header, as given
  bool terminate = true;  // a zero byte after the text

  // A DOS stamp (date word low, time word high) in the Opus words.
  void set_opus_written(uint32_t stamp);
  void set_opus_arrived(uint32_t stamp);
  uint32_t opus_written() const { return dest_zone | static_cast<uint32_t>(orig_zone) << 16; }
  uint32_t opus_arrived() const { return dest_point | static_cast<uint32_t>(orig_point) << 16; }
};

std::string Bytes(const Message& m);
// A file's bytes read back: texts up to their first zero byte; the text is
// everything after the header (terminator included). A file shorter than
// the header gives zeros for what it lacks.
Message Parse(const std::string& bytes);

// The packed DOS stamp (date word low) of a calendar time.
uint32_t DosStamp(int year, int month, int day, int hour, int minute, int second);

}  // namespace fidofixture
