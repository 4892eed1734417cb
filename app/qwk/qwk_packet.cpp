// The QWK packet formats (see qwk_packet.h).

#include "app/qwk/qwk_packet.h"

#include <cstdlib>
#include <cstring>

#include "yall/le_bytes.h"

namespace {

constexpr int kControlLineMax = 255;

// One text line of at most kControlLineMax characters (the rest of a longer
// line is passed over), without its line end and trailing blanks or
// control characters. False at the end of the file.
bool read_control_line(FILE* file, std::string& line) {
  // An empty line returns true with an empty text. A last line without a line feed still counts,
  // since only an end of file before the first character returns false.
  line.clear();
  int c = std::fgetc(file);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    // Characters past the limit are still read, so the rest of a long line is not taken for the
    // next one and the line numbers in ParseQwkControl stay right.
    if (line.size() < kControlLineMax) line += static_cast<char>(c);
    c = std::fgetc(file);
  }
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.pop_back();
  return true;
}

// A field of a header block without its trailing blanks; a NUL ends it,
// and other control characters become blanks (a name is one line).
void copy_field(char* dest, const unsigned char* src, size_t n) {
  // dest needs n + 1 bytes, as a field filled to the end still gets its NUL.
  size_t len = 0;
  while (len < n && src[len]) ++len;
  for (size_t i = 0; i < len; ++i) dest[i] = src[i] < ' ' ? ' ' : static_cast<char>(src[i]);
  while (len && dest[len - 1] == ' ') --len;
  dest[len] = 0;
}

// Decimal digits of a fixed-width field, leading blanks skipped; -1 when
// the field holds no digit there.
long field_number(const unsigned char* p, size_t n) {
  size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  if (i == n || p[i] < '0' || p[i] > '9') return -1;
  long v = 0;
  // Reading stops at the first other character, so "12 " and "12-" both give 12.
  for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) v = v * 10 + (p[i] - '0');
  return v;
}

// Two digits of a date or time field ("%d" of at most two digits).
int two_digits(const unsigned char* p) {
  const long v = field_number(p, 2);
  return v < 0 ? 0 : static_cast<int>(v);
}

void put_field(unsigned char* dest, const std::string& text, size_t n) {
  // The field is padded with blanks and gets no NUL; longer text is cut at n.
  std::memset(dest, ' ', n);
  std::memcpy(dest, text.data(), text.size() < n ? text.size() : n);
}

}  // namespace

QwkControl ParseQwkControl(FILE* file) {
  QwkControl out;
  if (!file) return out;
  std::string line;
  long announced = 0;
  for (int number = 1; read_control_line(file, line); ++number) {
    // The line holds a number, a comma and the id; up to 8 characters behind the comma and its
    // blanks are kept. Without a comma the id stays empty and reading goes on.
    if (number == 5) {
      const size_t comma = line.find(',');
      if (comma == std::string::npos) continue;
      size_t start = comma + 1;
      while (start < line.size() && line[start] == ' ') ++start;
      out.bbs_id = line.substr(start, 8);
      while (!out.bbs_id.empty() && out.bbs_id.back() == ' ') out.bbs_id.pop_back();
    } else if (number == 11) {
      announced = std::strtol(line.c_str(), nullptr, 10) + 1;
      if (announced < 0) announced = 0;
      // The cap keeps a damaged count from letting the list grow with the length of the file.
      if (announced > static_cast<long>(kQwkMaxConferences)) announced = kQwkMaxConferences;
    } else if (number >= 12 && (number - 12) / 2 < announced) {
      if ((number - 12) % 2 == 0) {
        out.conferences.push_back({static_cast<uint32_t>(std::strtoul(line.c_str(), nullptr, 10)), ""});
      } else {
        out.conferences.back().name = line;
      }
    }
  }
  return out;
}

bool QwkIdNamesFile(const char* id) {
  // Refusing a leading dot also rules out "." and "..", and the loop below refuses separators and
  // colons, so the id cannot name another directory or drive.
  if (!id || !*id || *id == '.' || *id == '~') return false;
  for (const char* p = id; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < ' ' || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

QwkHeader DecodeQwkHeader(const unsigned char (&block)[kQwkBlockSize]) {
  QwkHeader h;
  h.status = static_cast<char>(block[0]);
  h.is_private = h.status == '*' || h.status == '+';
  // strchr also finds the terminating NUL of its string, so a status of 0 would count as received
  // without the second test.
  h.is_received = std::strchr("#+-^`", h.status) != nullptr && h.status != 0;
  // The date is MM-DD-YY from byte 8 and the time HH:MM from byte 16; the offsets step over the
  // separators.
  h.month = two_digits(block + 8);
  h.day = two_digits(block + 11);
  const int yy = two_digits(block + 14);
  // Two-digit years turn at 80: 79 is 2079 and 80 is 1980.
  h.year = yy < 80 ? 2000 + yy : 1900 + yy;
  h.hour = two_digits(block + 16);
  h.minute = two_digits(block + 19);
  copy_field(h.to, block + 21, 25);
  copy_field(h.from, block + 46, 25);
  copy_field(h.subject, block + 71, 25);
  const long blocks = field_number(block + 116, 6);
  // The count includes the header block itself. A field without a number becomes 0, which Next()
  // treats as the end.
  h.blocks = blocks < 0 ? 0 : static_cast<uint32_t>(blocks);
  h.is_deleted = block[122] == kQwkDeletedFlag;
  h.conference = get_le16(block + 123);
  return h;
}

QwkMessageReader::QwkMessageReader(FILE* file) : file_(file) {
  if (!file_ || std::fseek(file_, 0, SEEK_END) != 0) return;
  size_ = std::ftell(file_);
  if (size_ < 0) size_ = 0;
  // The first block of the file is not a message, so reading starts at the second.
  std::fseek(file_, static_cast<long>(kQwkBlockSize), SEEK_SET);
}

QwkMessageReader::Result QwkMessageReader::Next(QwkHeader& header, std::string& text) {
  text.clear();
  cut_ = 0;
  if (!file_) return kEnd;
  offset_ = std::ftell(file_);
  unsigned char block[kQwkBlockSize];
  if (offset_ < 0 || std::fread(block, 1, sizeof block, file_) != sizeof block) return kEnd;
  header = DecodeQwkHeader(block);
  // Without a block count there is no telling where the next header lies, so reading ends here.
  if (header.blocks == 0) return kEnd;
  const uint64_t text_blocks = header.blocks - 1;
  const uint64_t left = static_cast<uint64_t>(size_ - offset_) - kQwkBlockSize;
  // The check against the file size comes before the text is allocated, so a damaged count cannot
  // ask for more memory than the file could fill.
  if (text_blocks * kQwkBlockSize > left) return kTooLong;
  const uint64_t kept = text_blocks < kQwkMaxTextBlocks ? text_blocks : kQwkMaxTextBlocks;
  text.resize(static_cast<size_t>(kept * kQwkBlockSize));
  if (kept && std::fread(&text[0], 1, text.size(), file_) != text.size()) return kTooLong;
  cut_ = static_cast<uint32_t>(text_blocks - kept);
  // Blocks beyond the limit are skipped, not left unread, so the next call starts at a header;
  // cut_ keeps how many were dropped.
  if (cut_) std::fseek(file_, static_cast<long>(cut_ * kQwkBlockSize), SEEK_CUR);
  return kMessage;
}

std::string QwkTextToRaw(const char* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // NUL bytes are dropped. The loop after this one removes the blanks that pad the last block,
    // and trailing line ends with them.
    if (c == 0) continue;
    out += c == kQwkLineEnd ? '\r' : static_cast<char>(c);
  }
  while (!out.empty() && static_cast<unsigned char>(out.back()) <= ' ') out.pop_back();
  return out;
}

void BuildQwkReplyHeader(const QwkReply& reply, uint32_t text_blocks, unsigned char (&block)[kQwkBlockSize]) {
  // Bytes that no field below sets stay blank.
  std::memset(block, ' ', sizeof block);
  char buf[32];
  block[0] = reply.is_private ? '*' : ' ';
  std::snprintf(buf, sizeof buf, "%-7u", reply.conference);
  std::memcpy(block + 1, buf, 7);
  // The remainders keep each part to two digits, so 2031 becomes 31 and the text fills its 8 bytes
  // exactly. The copy leaves the NUL behind.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", reply.month % 100, reply.day % 100, reply.year % 100);
  std::memcpy(block + 8, buf, 8);
  std::snprintf(buf, sizeof buf, "%02d:%02d", reply.hour % 100, reply.minute % 100);
  std::memcpy(block + 16, buf, 5);
  put_field(block + 21, reply.to, 25);
  put_field(block + 46, reply.from, 25);
  put_field(block + 71, reply.subject, 25);
  // One is added for the header block: two text blocks give "3" padded to six characters. The
  // remainder keeps the number within the field.
  std::snprintf(buf, sizeof buf, "%-6u", (text_blocks + 1) % 1000000);
  std::memcpy(block + 116, buf, 6);
  block[122] = kQwkReplyFlag;
  // The conference number is stored twice, as text from byte 1 and here as a binary value;
  // DecodeQwkHeader reads this one.
  put_le16(block + 123, reply.conference);
  put_le16(block + 125, reply.logical_number);
  block[127] = ' ';
}

void BuildQwkReplyFirstBlock(const char* bbs_id, unsigned char (&block)[kQwkBlockSize]) {
  std::memset(block, ' ', sizeof block);
  // A null id leaves the whole block blank, and a longer one is cut to 8 characters.
  put_field(block, bbs_id ? bbs_id : "", 8);
}
