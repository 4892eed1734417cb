// The SOUP packet formats (see soup_packet.h).

#include "app/qwk/soup_packet.h"

#include <cstring>

#include "app/qwk/qwk_packet.h"

namespace {

// Classifies the lines of AREAS and cuts message files into single messages, one for each call of
// Next. The reader's state is the file's own position plus, for mailboxes, one line read ahead, so
// nothing else may move the file between calls. The size is measured once at construction, and
// every announced length is compared with what remains before it is used. Binary and rnews
// messages carry their length in front, while mailbox messages end where the next "From " line
// begins. The largest message is one byte less than the buffer, 65534.
constexpr size_t kMaxMessage = kSoupBufferSize - 1;
// sizeof counts the closing NUL, so the uses below subtract one to get the 9 characters of the
// mark.
constexpr char kRnewsMark[] = "#! rnews ";

// Puts the position back after measuring, so reading starts where the caller left the file. A null
// file or a failed measurement gives 0.
long file_length(FILE* file) {
  if (!file) return 0;
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return size < 0 ? 0 : size;
}

}  // namespace

bool ParseSoupAreasLine(const char* line, SoupAreaLine& out) {
  out = SoupAreaLine{};
  const char* fields[3];
  size_t lengths[3];
  const char* p = line;
  for (int i = 0; i < 3; ++i) {
    // p is null once a field ended without a tab. "a<tab>b" therefore fails at the third field,
    // while "a<tab>b<tab>" passes with an empty encoding and kind kNone.
    if (!p) return false;
    const char* tab = std::strchr(p, '\t');
    fields[i] = p;
    lengths[i] = tab ? static_cast<size_t>(tab - p) : std::strlen(p);
    p = tab ? tab + 1 : nullptr;
  }
  out.prefix.assign(fields[0], lengths[0]);
  out.name.assign(fields[1], lengths[1]);
  out.encoding.assign(fields[2], lengths[2]);
  const std::string& e = out.encoding;
  if (e.empty()) return true;
  out.has_index = e.size() >= 2;
  // In a two-character encoding the second letter serves twice, as index letter and as kind: "um"
  // is mail with an index. A lone "u" gives 0 here and becomes news.
  const char kind = e.size() >= 3 ? e[2] : e.size() == 2 ? e[1] : 0;
  switch (e[0]) {
    case 'b': out.kind = SoupKind::kMail; out.format = SoupFormat::kBinary; break;
    case 'B': out.kind = SoupKind::kNews; out.format = SoupFormat::kBinary; break;
    case 'm': out.kind = SoupKind::kMail; out.format = SoupFormat::kMailbox; break;
    case 'u':
      out.kind = kind == 'm' ? SoupKind::kMail : SoupKind::kNews;
      out.format = SoupFormat::kRnews;
      break;
    default: out.kind = SoupKind::kNone; break;
  }
  return true;
}

bool SoupPrefixNamesFile(const char* prefix) {
  return QwkIdNamesFile(prefix) && !std::strchr(prefix, ' ');
}

SoupMessageReader::SoupMessageReader(FILE* file, SoupFormat format)
    : file_(file), format_(format), size_(file_length(file)) {}

SoupMessageReader::Result SoupMessageReader::Next(std::string& text) {
  text.clear();
  if (!file_) return kEnd;
  switch (format_) {
    case SoupFormat::kBinary: return next_binary(text);
    case SoupFormat::kRnews: return next_rnews(text);
    case SoupFormat::kMailbox: return next_mailbox(text);
  }
  return kEnd;
}

SoupMessageReader::Result SoupMessageReader::read_body(size_t n, std::string& text) {
  const long here = std::ftell(file_);
  // The remaining room is checked before the resize, so a false length allocates nothing.
  if (here < 0 || static_cast<unsigned long>(size_ - here) < n) return kTooLong;
  text.resize(n);
  if (n && std::fread(&text[0], 1, n, file_) != n) return kTooLong;
  return kMessage;
}

SoupMessageReader::Result SoupMessageReader::next_binary(std::string& text) {
  for (;;) {
    unsigned char len[4];
    const size_t got = std::fread(len, 1, 4, file_);
    // No bytes at all is the regular end of the file; one to three bytes are a broken length.
    if (got == 0) return kEnd;
    if (got < 4) return kTooLong;
    const uint32_t n = static_cast<uint32_t>(len[0]) << 24 | static_cast<uint32_t>(len[1]) << 16 |
                       static_cast<uint32_t>(len[2]) << 8 | len[3];
    const long here = std::ftell(file_);
    // Must come before the skip below: fseek can move past the end without an error, and the next
    // read would then look like a regular end.
    if (here < 0 || static_cast<unsigned long>(size_ - here) < n) return kTooLong;
    if (n > kMaxMessage) {
      ++skipped_;
      std::fseek(file_, static_cast<long>(n), SEEK_CUR);
      continue;
    }
    return read_body(n, text);
  }
}

bool SoupMessageReader::read_line(std::string& line) {
  line.clear();
  int c;
  // The size is tested before fgetc, so no byte is taken and lost when the line is full. A line of
  // 70000 bytes comes as 65534 bytes and then the rest.
  while (line.size() < kMaxMessage && (c = std::fgetc(file_)) != EOF) {
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !line.empty();
}

SoupMessageReader::Result SoupMessageReader::next_rnews(std::string& text) {
  for (;;) {
    std::string line;
    if (!read_line(line)) return kEnd;
    // A header line without its LF, cut off by the end of the file or longer than the buffer, also
    // counts as out of step.
    if (line.compare(0, sizeof kRnewsMark - 1, kRnewsMark) != 0 || line.back() != '\n') return kOutOfStep;
    const char* digits = line.c_str() + sizeof kRnewsMark - 1;
    while (*digits == ' ') ++digits;
    if (*digits < '0' || *digits > '9') return kOutOfStep;
    unsigned long n = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
      n = n * 10 + static_cast<unsigned long>(*digits - '0');
      // Checking after each digit ends a long number early: in a file of 1000 bytes, "99999" stops
      // at 9999.
      if (n > static_cast<unsigned long>(size_)) return kTooLong;
    }
    const long here = std::ftell(file_);
    if (here < 0 || static_cast<unsigned long>(size_ - here) < n) return kTooLong;
    if (n > kMaxMessage) {
      ++skipped_;
      std::fseek(file_, static_cast<long>(n), SEEK_CUR);
      continue;
    }
    return read_body(n, text);
  }
}

// For "From a", "x", "From b", "y", the first call returns the first two lines and keeps "From b"
// pending. The second call starts with it and runs to the end of the file, and the third finds
// nothing and returns kEnd. Text before the first "From " line forms a message of its own.
SoupMessageReader::Result SoupMessageReader::next_mailbox(std::string& text) {
  std::string line;
  bool started = false;
  bool cut = false;
  bool line_start = true;
  if (have_pending_) {
    text = pending_;
    line_start = text.back() == '\n';
    have_pending_ = false;
    started = true;
  }
  while (read_line(line)) {
    // A "From " line at the start of a line begins the next message.
    if (line_start && started && line.compare(0, 5, "From ") == 0) {
      pending_ = line;
      have_pending_ = true;
      break;
    }
    // read_line may deliver a long line in pieces; a piece that happens to begin with "From " must
    // not split the message.
    line_start = line.back() == '\n';
    started = true;
    if (text.size() + line.size() > kMaxMessage) {
      // cut keeps the count at one per message, however many lines are left out. Reading goes on
      // so that the next "From " line is still found.
      if (!cut) ++skipped_;
      cut = true;
      continue;
    }
    text += line;
  }
  return started ? kMessage : kEnd;
}

// The reverse of the decoding in next_binary, highest byte first: 300 becomes 0, 0, 1, 44.
void PutSoupLength(unsigned char (&bytes)[4], uint32_t length) {
  bytes[0] = static_cast<unsigned char>(length >> 24);
  bytes[1] = static_cast<unsigned char>(length >> 16);
  bytes[2] = static_cast<unsigned char>(length >> 8);
  bytes[3] = static_cast<unsigned char>(length);
}
