#pragma once
// The SOUP packet formats: the lines of AREAS, the three forms of message
// file (binary, mailbox, rnews batch) cut into messages, and the binary
// reply form. Nothing here touches an area; the import and export
// (app/exchange/) do. A packet is hostile input: the prefix of an AREAS line
// names files in the import directory, so SoupPrefixNamesFile checks it
// before it is used, and every length is checked against the room of the
// message buffer and against what the file still holds.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The room of the import's message and line buffers; a message or a line
// is at most one less.
constexpr size_t kSoupBufferSize = 65535;

enum class SoupKind { kNone, kMail, kNews };
enum class SoupFormat { kBinary, kMailbox, kRnews };

// One AREAS line: prefix, area name and encoding, tab-separated (further
// fields ignored).
struct SoupAreaLine {
  std::string prefix;
  std::string name;
  std::string encoding;
  SoupKind kind = SoupKind::kNone;  // none: not imported
  SoupFormat format = SoupFormat::kBinary;
  bool has_index = false;  // an index file "<prefix>.IDX" goes with it
};
// Splits and classifies a line (without its line end); false for a line of
// fewer than three fields. The encoding's first character is the format
// ("b" binary mail, "B" binary news, "m" mailbox mail, "u" rnews batch),
// its second an index letter when present, and the third (or the second
// when the field has two characters) the kind, which only decides for "u":
// "m" mail, else news.
bool ParseSoupAreasLine(const char* line, SoupAreaLine& out);

// True when a prefix can name a file in the import directory: the same
// rule as a QWK BBS id (qwk_packet.h: no separator, drive, control
// character, leading "." or "~"), and no blank.
bool SoupPrefixNamesFile(const char* prefix);

// Cuts a message file into messages.
class SoupMessageReader {
 public:
  enum Result {
    kMessage,   // one message in the text
    kEnd,       // no more messages
    kOutOfStep, // an rnews batch whose next line is not "#! rnews <n>"
    kTooLong,   // a length beyond the file's end: the rest is not read
  };

  SoupMessageReader(FILE* file, SoupFormat format);

  // The next message into text (cleared first). A binary or rnews message
  // longer than kSoupBufferSize - 1 bytes is passed over whole (skipped()
  // counts it) and the one after it is read; a mailbox message is cut at
  // that size, the rest of it up to the next "From " line dropped.
  Result Next(std::string& text);
  // Messages passed over or cut because they were too long for the buffer.
  uint32_t skipped() const { return skipped_; }

 private:
  Result next_binary(std::string& text);
  Result next_rnews(std::string& text);
  Result next_mailbox(std::string& text);
  // Reads n bytes (n fits the buffer) or reports kTooLong.
  Result read_body(size_t n, std::string& text);
  // One line of the file with its LF (at most kSoupBufferSize - 1 bytes;
  // a longer line comes in pieces). False at the end.
  bool read_line(std::string& line);

  FILE* file_;
  SoupFormat format_;
  long size_;
  std::string pending_;  // a mailbox "From " line read ahead
  bool have_pending_ = false;
  uint32_t skipped_ = 0;
};

// The 4-byte big-endian length of the binary form.
void PutSoupLength(unsigned char (&bytes)[4], uint32_t length);
