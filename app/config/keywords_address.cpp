// The own addresses (ADDRESS, AKA), the header editor's address macros
// (HEADERSHORTCUT and the names file), the rules that pick an own address
// for a destination (OWNADDRESSRULE) and the per-area best-address switch.

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/group_block.h"
#include "app/config/keyword_values.h"
#include "app/config/keywords_address.h"
#include "app/config/keyword_handlers_a_e.h"
#include "app/core/run_options.h"
#include "yall/keyword.h"
#include "yall/le_bytes.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

// Room for the address part of a value: far more than any address with a
// full 40-character domain; what lies beyond cannot be a valid address.
constexpr size_t kAddressTextRoom = 128;

// The stored form of an address entry (the group item): the four fields,
// the domain and the AKA number, little-endian.
constexpr int32_t kAkaEntrySize = 51;
static_assert(8 + sizeof(AkaEntry::domain) + 2 == kAkaEntrySize);

void store_aka_item(const AkaEntry& entry) {
  uint8_t bytes[kAkaEntrySize];
  put_le16(bytes, entry.address.zone);
  put_le16(bytes + 2, entry.address.net);
  put_le16(bytes + 4, entry.address.node);
  put_le16(bytes + 6, entry.address.point);
  std::memcpy(bytes + 8, entry.domain, sizeof entry.domain);
  put_le16(bytes + 8 + sizeof entry.domain, entry.aka_number);
  StoreGroupItem(kItemAddress, bytes, kAkaEntrySize);
}

// Reads an address from text, with the parts it leaves out taken from the
// primary address (when there is one); the domain goes to domain when given.
// An address out of range is reported and leaves address as it was: false.
bool parse_own_address(ftn_node_address& address, const char* text, char* domain, size_t size) {
  if (!CfgAddressFits(text)) return false;
  char scratch[sizeof AkaEntry::domain];
  if (!domain) {
    domain = scratch;
    size = sizeof scratch;
    scratch[0] = '\0';
  }
  if (!g_config->aka_list.empty()) {
    const AkaEntry& primary = g_config->aka_list[0];
    address = primary.address;
    copy_bounded(domain, primary.domain, size);
  }
  address.parse(text, domain, size);
  return true;
}

}  // namespace

int32_t FindAkaIndex(const ftn_node_address& address) {
  for (int32_t i = 0; i < g_config->aka_list.count; ++i) {
    const ftn_node_address& a = g_config->aka_list[i].address;
    if (a.zone == address.zone && a.net == address.net && a.node == address.node && a.point == address.point)
      return i;
  }
  return -1;
}

void CfgAddress(const char* text) {
  if (!text || is_blank_text(text)) return;
  if (run_options().verbose) ConfigPrintf("\n  CfgAddress(%s)", text);
  AkaEntry entry{};
  char address[kAddressTextRoom];
  const char* comma = std::strchr(text, ',');
  if (comma) {
    entry.aka_number = static_cast<uint16_t>(text_to_long(comma + 1));
    CfgCopySpan(address, sizeof address, text, comma);
  } else {
    copy_bounded(address, text, sizeof address);
  }
  if (!parse_own_address(entry.address, address, entry.domain, sizeof entry.domain)) return;
  if (InGroupBlock()) store_aka_item(entry);
  if (FindAkaIndex(entry.address) >= 0) return;
  g_config->aka_list.append() = entry;
}

void CfgAddressKeyword() { CfgAddress(CfgValue()); }

void CfgAutoAddressEntry() { g_config->addressbook_add = CfgSwitchValue(); }

void CfgHeaderShortcut() {
  // The entry comes first: a line that stops early keeps what it gave.
  AddressMacro& macro = g_config->address_macros.append();
  const char* p = CfgValue();
  const char* comma = std::strchr(p, ',');
  if (!comma) return;
  CfgCopySpan(macro.name, sizeof macro.name, p, comma);

  p = skip_blanks(comma + 1);
  comma = std::strchr(p, ',');
  CfgCopySpan(macro.to_name, sizeof macro.to_name, p, comma ? comma : end_of_text(p));
  if (!comma) return;

  p = skip_blanks(comma + 1);
  comma = std::strchr(p, ',');
  char address[kAddressTextRoom];
  CfgCopySpan(address, sizeof address, p, comma ? comma : end_of_text(p));
  parse_own_address(macro.address, address, nullptr, 0);
  if (!comma) return;

  p = skip_blanks(comma + 1);
  const char* close = (*p == '"' || *p == '\'') ? std::strchr(p + 1, *p) : nullptr;
  if (!close) {
    copy_bounded(macro.subject, p, sizeof macro.subject);
    return;
  }
  CfgCopySpan(macro.subject, sizeof macro.subject, p + 1, close);
  if (close[1] == ',') AttrFromText(macro.attributes, close + 2);
}

void AddAddressMacro(const char* text) {
  char* copy = YSTRDUP(text ? text : "");
  char* saved = config_reader().current_value;
  config_reader().current_value = copy;
  CfgHeaderShortcut();
  config_reader().current_value = saved;
  YFREE(copy);
}

void CfgOwnAddressRule() {
  char* pattern;
  char* cursor = CfgValue();
  get_keyword(pattern, cursor);
  if (!CfgAddressFits(pattern) || !CfgAddressFits(cursor)) return;
  AkaMatchRule& rule = g_config->aka_match_rules.append();
  char domain[sizeof AkaEntry::domain] = "";
  // Every field the pattern leaves out matches anything.
  rule.pattern.set_all(kFtnAny);
  rule.pattern.parse(pattern, domain, sizeof domain);
  rule.aka.parse(cursor, domain, sizeof domain);
}

// Only a group block gives it a meaning; elsewhere the area-type switches
// decide.
void CfgBestAddressPerArea() { StoreGroupNumber(kItemBestAddressPerArea, CfgSwitchValue()); }
