// Splitting a message text into lines and telling the body from the control
// lines. Which lines count depends on where they stand: only the lowest
// tearline is one, an origin or plain SEEN-BY only below it, and an AREA
// line only before the body starts, so the classes are found in two walks.

#include "yall/line_index.h"

#include <cstring>

namespace {

// Splitting cuts the caller's buffer into records that point into it, so the buffer must outlive
// them and stay where it is. Classifying then changes only the class of each record, and sets
// every class afresh, so it can be repeated after more text was appended. Prefix tests go by the
// stored length, because the last line may have no terminator.
bool begins(const message_line& line, const char* prefix) {
  size_t n = std::strlen(prefix);
  return line.length >= 0 && static_cast<size_t>(line.length) >= n &&
         std::memcmp(line.text, prefix, n) == 0;
}

bool is_tearline(const message_line& line) {
  return (line.length == 3 && std::memcmp(line.text, "---", 3) == 0) || begins(line, "--- ");
}

struct KludgeRow {
  const char* prefix;
  int32_t line_class;
};

constexpr KludgeRow kKludges[] = {
    {"\001INTL ", kLineIntl},         {"\001FMPT ", kLineFmpt},
    {"\001TOPT ", kLineTopt},         {"\001MSGID: ", kLineMsgid},
    {"\001REPLY: ", kLineReply},      {"\001PID: ", kLinePid},
    {"\001SEEN-BY: ", kLineKludgeSeenBy}, {"\001PATH: ", kLinePath},
    {"\001CHARSET: ", kLineCharset},  {"\001CHRS: ", kLineChrs},
    {"\001VIA: ", kLineVia},          {"\001FLAGS ", kLineFlags},
};

// The first matching row wins, and since no prefix here begins another, the order of the rows is
// free. Each prefix includes its trailing blank, so ^A"PID:" without one becomes kLineKludge.
int32_t kludge_class(const message_line& line) {
  for (const KludgeRow& row : kKludges)
    if (begins(line, row.prefix)) return row.line_class;
  return kLineKludge;
}

}  // namespace

int32_t message_line_index::split(char* text, int32_t length) {
  if (!text || length <= 0) return count();
  int32_t i = 0;
  for (;;) {
    // A CR is not skipped, so empty lines survive: "a\r\n\rb" gives "a", "" and "b", the LF being
    // dropped.
    while (i < length) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c != 0 && c != 10 && !(soft_cr_ == 10 && c == 0x8D)) break;
      ++i;
    }
    if (i >= length) break;
    int32_t start = i;
    while (i < length && text[i] != '\r') ++i;
    items_.push_back({text + start, i - start, kLineBody});
    if (i < length) text[i++] = '\0';
  }
  return count();
}

int32_t message_line_index::classify() {
  bool tear_seen = false, origin_seen = false;
  // Walking upwards makes the first tearline met the lowest one. Once it is seen, tearlines,
  // origins and plain SEEN-BY lines further up stay body text.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    message_line& line = *it;
    line.line_class = kLineBody;
    if (line.length > 0 && line.text[0] == '\001') {
      line.line_class = kludge_class(line);
    } else if (begins(line, "AREA:")) {
      line.line_class = kLineArea;
    } else if (!tear_seen && is_tearline(line)) {
      line.line_class = kLineTear;
      tear_seen = true;
    } else if (!tear_seen && !origin_seen && begins(line, " * Origin: ")) {
      line.line_class = kLineOrigin;
      origin_seen = true;
    } else if (!tear_seen && !origin_seen && begins(line, "SEEN-BY: ")) {
      line.line_class = kLineSeenBy;
    }
  }

  int32_t sum = 0;
  // The second walk only turns kLineArea into kLineBody, both counted here, so the sum stays
  // right. "Hello" and "---" give 6 + 4 = 10.
  for (const message_line& line : items_)
    if (line.line_class <= kLineOrigin) sum += line.length + 1;

  bool body_seen = false;
  for (message_line& line : items_) {
    if (line.line_class == kLineArea) {
      if (body_seen) line.line_class = kLineBody;
      // An accepted AREA line closes the door too, so a second one becomes body text; control
      // lines in between do not.
      body_seen = true;
    } else if (line.line_class == kLineBody) {
      body_seen = true;
    }
  }
  return sum;
}
