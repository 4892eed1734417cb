// Message-ID translation, mailing-list routing and header-name tests.

#include "app/text/msgid.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/search/search_spec.h"
#include "yall/checksum.h"
#include "yall/strutil.h"

namespace {

constexpr char kEncodedPrefix[] = "<MSGID_";
constexpr size_t kEncodedPrefixLength = sizeof kEncodedPrefix - 1;
// The fields of an expression that names none: sender, recipient,
// subject and body.
constexpr int kNewsgroupSearchFields = 15;

// The encoding writes upper-case hexadecimal digits; a letter counts by its
// place in the alphabet from A = 10, whatever its case.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

void decode_ftn_identifier(const char* p, std::string& out) {
  while (*p && *p != '@') {
    char c = *p;
    if (c == '=') {
      if (!p[1] || !p[2]) break;
      c = static_cast<char>(digit_value(p[1]) * 16 + digit_value(p[2]));
      p += 3;
    } else {
      if (c == '_') c = ' ';
      ++p;
    }
    // Control bytes, decoded or raw, would split the control line.
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
}

// The Message-ID comes from a message header: its control characters are
// not written (a CR or 0x01 would end the control line or start another),
// while the serial is still the CRC of the Message-ID as received, so that
// a reply to it is matched by the same value.
void copy_with_serial(const char* id, const char* echo_id, std::string& out) {
  bool quoted = std::strchr(id, ' ') != nullptr;
  if (quoted) out += '"';
  for (const char* p = id; *p; ++p) {
    if (static_cast<unsigned char>(*p) < 0x20) continue;
    if (quoted && *p == '"') out += '"';
    out += *p;
  }
  if (quoted) out += '"';
  uint32_t crc = strcrc32(id, false, 0xFFFFFFFFu);
  crc = ~strcrc32(echo_id, true, crc);
  char serial[16];
  std::snprintf(serial, sizeof serial, " %08lx", static_cast<unsigned long>(crc));
  out += serial;
}

bool is_email_area(const Area* area) {
  return area && area->driver && (area->driver->type & kAreaEmail) != 0;
}

// The number of the area the row sends to, or false when none has its echo id.
bool row_area(const MailingListEntry& row, uint32_t& number) {
  const Area* area = AreaByEcho(row.echoid);
  if (!area) return false;
  number = area->driver->number;
  return true;
}

}  // namespace

char* MessageIdToKludge(const char* message_id, char* out, const char* echo_id, const char* kludge_name,
                        size_t size) {
  if (!out || size == 0) return out;
  if (!message_id) message_id = "";
  if (!echo_id) echo_id = "";
  std::string line = "\x01";
  line += kludge_name ? kludge_name : "";
  line += ": ";
  if (strncasecmp(message_id, kEncodedPrefix, kEncodedPrefixLength) == 0)
    decode_ftn_identifier(message_id + kEncodedPrefixLength, line);
  else
    copy_with_serial(message_id, echo_id, line);
  return copy_bounded(out, line.c_str(), size);
}

uint32_t AreaByNewsgroupName(const Area* current, const char* name, uint32_t fallback) {
  if (!is_email_area(current) || !name) return fallback;
  for (const MailingListEntry& row : g_config->mailing_lists) {
    uint32_t number;
    if (row.kind == 0 && strcasecmp(name, row.list_address) == 0 && row_area(row, number)) return number;
  }
  return fallback;
}

uint32_t AreaByNewsgroupSpec(const Area* current, MsgRecord& msg, uint32_t fallback) {
  if (!is_email_area(current)) return fallback;
  for (const MailingListEntry& row : g_config->mailing_lists) {
    uint32_t number;
    if (row.kind != 0 && MatchSearchSpec(row.list_address, kNewsgroupSearchFields, msg) && row_area(row, number))
      return number;
  }
  return fallback;
}

bool MatchHeaderName(const char*& cursor, const char* name) {
  size_t n = std::strlen(name);
  if (strncasecmp(cursor, name, n) != 0) return false;
  cursor = skip_blanks(cursor + n);
  return true;
}

bool MatchHeaderName(char*& cursor, const char* name) {
  const char* p = cursor;
  if (!MatchHeaderName(p, name)) return false;
  cursor += p - cursor;
  return true;
}
