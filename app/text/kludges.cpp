// Classifying control lines and RFC header lines by name, joining wrapped
// values, and the hooks of recognition.

#include "app/text/kludges.h"

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

// Classifies a message line by its name and hands its value on for storing. ClassifyControlLine
// cuts out the name and tries the selected tables; a hit goes to StoreFtnKludge or StoreRfcHeader,
// a miss to the configured prefixes and then to the "X-" and "Resent-" test. JoinWrappedValue
// builds one text from a value that runs over several lines.
char own_message_marker = ' ';

namespace {

// Longer names match no row and no prefix longer than a prefix's room.
constexpr size_t kNameRoom = 128;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool begins_nocase(const char* text, const char* prefix) {
  // A text shorter than the prefix fails at its terminator, so nothing behind it is read.
  for (; *prefix; ++text, ++prefix)
    if (upper(*text) != upper(*prefix)) return false;
  return true;
}

bool matches_configured_prefix(const char* name) {
  if (!g_config) return false;
  // An empty prefix would match every name, so empty entries are skipped.
  for (const KludgeName& prefix : g_config->extra_kludges)
    if (prefix.text[0] && begins_nocase(name, prefix.text)) return true;
  return false;
}

}  // namespace

uint32_t ClassifyControlLine(MsgRecord& msg, MsgLine* line, char* text, int getvalue, uint32_t mask) {
  if (!text) return kKludgeNone;
  char* start = text;
  if (begins_nocase(text, "RFC") && text[3] && text[3] != ':') {
    start = text + 3;
    if (!is_letter(*start)) ++start;
  }
  char* stop_at = text;
  while (*stop_at && *stop_at != ' ' && *stop_at != ':') ++stop_at;
  const char stop = *stop_at;
  const size_t length = stop_at >= start ? static_cast<size_t>(stop_at - start) : std::strlen(start);
  if (length == 0) return kKludgeNone;
  char name[kNameRoom];
  const bool whole = length < sizeof name;
  std::memcpy(name, start, whole ? length : sizeof name - 1);
  name[whole ? length : sizeof name - 1] = '\0';

  // Kept apart from the line's own bit because line may be null.
  bool kludge = line && (line->type & LineKludge);
  auto mark = [&]() {
    kludge = true;
    if (line) line->type |= LineKludge;
  };

  // A name of 128 characters or more skips the tables, but its first 127 still go through the
  // prefix tests below.
  if (whole) {
    for (const KludgeTable& table : kKludgeTables) {
      if (!(mask & table.mask)) continue;
      const uint32_t id = FindKludgeName(table.rows, name, stop);
      if (!id) continue;
      // When the name ends the text, value stays on the terminator and is the empty text.
      char* value = stop ? stop_at + 1 : stop_at;
      while (*value && static_cast<unsigned char>(*value) < '!') ++value;
      mark();
      if (id & (kKludgeTableCore | kKludgeTableFtn | kKludgeTableOther))
        StoreFtnKludge(msg, line, id, value, getvalue);
      else
        StoreRfcHeader(msg, line, id, value, getvalue);
      return id;
    }
  }

  uint32_t result = kKludgeNone;
  if (matches_configured_prefix(name)) {
    mark();
    result = kKludgePrefix;
  }
  if (!kludge && stop == ':' && (mask & kKludgeTableRfc) &&
      (begins_nocase(name, "X-") || begins_nocase(name, "Resent-"))) {
    mark();
    result = kKludgeRfcExtension;
  }
  if (kludge) return result;
  return stop == ':' ? kKludgeUnknown : kKludgeNone;
}

char* JoinWrappedValue(const MsgLine* line, const char* value, int blank) {
  if (!line || !(line->type & LineWrapped)) return nullptr;
  if (!value) value = "";
  size_t total = std::strlen(value) + 1;
  // The extra one per piece is room for its blank: "ab" and "cd" take 3 + 3 = 6 bytes, just enough
  // for "ab cd" and its terminator.
  for (const MsgLine* l = line; (l->type & LineWrapped) && l->next; l = l->next) total += std::strlen(l->next->text) + 1;
  char* joined = YMALLOC(char, total);
  size_t length = std::strlen(value);
  std::memcpy(joined, value, length + 1);
  for (const MsgLine* l = line; (l->type & LineWrapped) && l->next; l = l->next) {
    // The blank overwrites the terminator; the copy below brings a new one with the piece.
    if (blank && !(length && joined[length - 1] == ' ')) joined[length++] = ' ';
    const size_t n = std::strlen(l->next->text);
    std::memcpy(joined + length, l->next->text, n + 1);
    length += n;
  }
  return joined;
}

