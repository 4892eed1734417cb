// The Internet gate (MAILGATEWAY): an optional name, a comma and the FTN
// address of the gateway, read relative to the first own address; a group
// block may give its areas a gate of their own. And the server names
// (SERVERNAMES), which are only stored.

#include <strings.h>

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/group_block.h"
#include "app/config/keyword_handlers_e_k.h"
#include "app/config/keyword_values.h"
#include "yall/keyword.h"
#include "yall/le_bytes.h"
#include "yall/strutil.h"

namespace {

// The gate as a group item: the name's 36 bytes, then zone, net, node and
// point as 16-bit little-endian words.
constexpr int32_t kGateItemSize = 44;

}  // namespace

void CfgMailGateway() {
  char* value = CurrentConfigValue();
  char name[sizeof g_config->gate_name] = "";
  const char* address_text = value;
  if (char* comma = std::strchr(value, ',')) {
    *comma = 0;
    copy_bounded(name, trim_right(value), sizeof name);
    address_text = comma + 1;
  }
  ftn_node_address address;
  if (!g_config->aka_list.empty()) address = g_config->aka_list[0].address;
  char domain[kFtnDomainSize];
  if (!CfgAddressFits(address_text)) return;
  address.parse(skip_blanks(address_text), domain, sizeof domain);

  uint8_t item[kGateItemSize] = {};
  std::memcpy(item, name, sizeof name);
  put_le16(item + 36, address.zone);
  put_le16(item + 38, address.net);
  put_le16(item + 40, address.node);
  put_le16(item + 42, address.point);
  if (StoreGroupItem(kItemMailGateway, item, kGateItemSize)) return;
  std::memcpy(g_config->gate_name, name, sizeof name);
  g_config->gate_address = address;
}

void CfgServerNames() {
  char* key;
  char* cursor = CurrentConfigValue();
  get_keyword(key, cursor);
  char* single = nullptr;
  if (strcasecmp(key, "NNTP") == 0) single = g_config->nntp_server;
  else if (strcasecmp(key, "SMTP") == 0) single = g_config->smtp_server;
  else if (strcasecmp(key, "POP3") != 0) return;

  if (single) {
    // Every further word replaces the one before.
    while (*cursor) {
      get_keyword(key, cursor);
      copy_bounded(single, key, sizeof g_config->nntp_server);
    }
    return;
  }
  char* const pop3[] = {g_config->pop3_host, g_config->pop3_user, g_config->pop3_password};
  for (char* field : pop3) {
    if (!*cursor) break;
    get_keyword(key, cursor);
    copy_bounded(field, key, sizeof g_config->pop3_host);
  }
}
