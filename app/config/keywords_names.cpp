// Handlers of the names lists: the own names (USERNAME and its older form
// SYSOP; the first is the main user, and the message bases get them all)
// and the names of twits. Both take a name optionally followed by an FTN
// address; a name without one gets the wildcard address (every field
// kFtnAny).

#include <strings.h>

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/keyword_handlers.h"
#include "app/config/keyword_values.h"
#include "app/config/keywords_address.h"
#include "app/config/keyword_handlers_r_z.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

// The last blank of the text, or null.
char* last_blank(char* text) {
  char* found = nullptr;
  for (char* p = text; *p; ++p)
    if (*p == ' ' || *p == '\t') found = p;
  return found;
}

// The start of an address read from text: the primary own address, or the
// wildcard address when there is none yet.
ftn_node_address address_defaults() {
  if (!g_config->aka_list.empty()) return g_config->aka_list[0].address;
  ftn_node_address any;
  any.set_all(kFtnAny);
  return any;
}

ftn_node_address parse_address(const char* text) {
  ftn_node_address address = address_defaults();
  if (!CfgAddressFits(text)) return address;
  char domain[kFtnDomainSize] = "";
  address.parse(text, domain, sizeof domain);
  return address;
}

}  // namespace

void CfgUserName() {
  char* value = CfgUnquotedValue();
  if (is_blank_text(value)) return;
  if (InGroupBlock()) {
    StoreGroupText(kItemUserName, CfgValueCut(255));
    return;
  }

  // Where the name ends and the address text begins: behind the last
  // comma; else behind the last blank when that text is an address with a
  // net ("Joe User 2:2/2" but not "Joe Q User").
  char* cut = nullptr;
  const char* address_text = nullptr;
  if (char* comma = std::strrchr(value, ',')) {
    cut = comma;
    address_text = skip_blanks(comma + 1);
  } else if (char* blank = last_blank(value)) {
    ftn_node_address probe;
    probe.set(blank + 1);
    if (probe.net != 0) {
      cut = blank;
      address_text = blank + 1;
    }
  }

  UserName entry{};
  entry.address.set_all(kFtnAny);
  // "Name," gives no address text: the name keeps the wildcard address.
  if (address_text && *address_text) {
    entry.address = parse_address(address_text);
    // Without an ADDRESS line so far the own name's address becomes the
    // own address.
    if (g_config->aka_list.empty()) {
      char text[kFtnAddressTextSize];
      entry.address.print(text, nullptr, 0);
      CfgAddress(text);
    }
  }

  if (cut) *cut = '\0';
  trim_right(value);
  copy_bounded(entry.name, skip_blanks(value), sizeof entry.name);
  for (const UserName& u : g_config->user_names)
    if (strcasecmp(u.name, entry.name) == 0) return;
  g_config->user_names.append() = entry;
}

void AddUserName(const char* text) {
  char* copy = YSTRDUP(text ? text : "");
  config_reader().current_value = copy;
  CfgUserName();
  YFREE(copy);
  config_reader().current_value = nullptr;
}

void CfgTwitSender() {
  char* value = skip_blanks(CfgValue());
  TwitName entry{};
  entry.address.set_all(kFtnAny);
  char* blank = last_blank(value);
  char* text = blank ? blank + 1 : value;
  if (*text >= '0' && *text <= '9') {
    ftn_node_address address = parse_address(text);
    if (address.net != 0) {
      entry.address = address;
      *text = '\0';  // the name is what stands before the address
    }
  }
  trim_right(value);
  copy_bounded(entry.name, value, sizeof entry.name);
  g_config->twit_names.append() = entry;
}
