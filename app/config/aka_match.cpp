// The AKA rules.

#include "app/config/aka_match.h"

#include "app/config/config_globals.h"
#include "app/config/keywords_address.h"

void MakeZoneGateAddress(ftn_node_address& out, uint16_t from_zone, uint16_t to_zone) {
  out = ftn_node_address(from_zone, from_zone, to_zone, 0);
}

int AddressMatchLevel(const ftn_node_address& pattern, const ftn_node_address& address) {
  // A zone of 0 on either side skips this test, so such a pair is compared from the net on:
  // 2:240/5 against 0:240/7 gives 2.
  if (pattern.zone && address.zone && pattern.zone != kFtnAny && pattern.zone != address.zone) return 0;
  if (pattern.net != kFtnAny && pattern.net != address.net) return 1;
  if (pattern.node != kFtnAny && pattern.node != address.node) return 2;
  return pattern.point == kFtnAny || pattern.point == address.point ? 4 : 3;
}

int MatchBestAka(ftn_node_address& address, const ftn_node_address& destination) {
  if (!g_config || g_config->aka_list.empty()) return -1;
  const ConfigList<AkaEntry>& akas = g_config->aka_list;

  int chosen = -1;
  // A matching rule whose address is not in the AKA list does not end the search; later rules
  // still get their turn.
  for (const AkaMatchRule& rule : g_config->aka_match_rules)
    if (destination.match(rule.pattern)) {
      chosen = FindAkaIndex(rule.aka);
      if (chosen >= 0) break;
    }

  if (chosen < 0) {
    int best = -1, best_level = -1;
    for (int i = 0; i < akas.count; ++i) {
      if (akas[i].address.net == akas[i].aka_number) continue;
      const int level = AddressMatchLevel(akas[i].address, destination);
      // Strictly greater, so the earliest AKA wins a tie; starting from -1, even level 0 is taken,
      // and best stays negative only when every AKA was skipped above.
      if (level > best_level) {
        best = i;
        best_level = level;
      }
    }
    const int current = FindAkaIndex(address);
    if (best < 0)
      chosen = current >= 0 ? current : 0;
    else if (current >= 0 && AddressMatchLevel(address, destination) >= best_level)
      chosen = current;
    else
      chosen = best;
  }
  // The list is not empty here, so the fallback index 0 is valid.
  address = akas[chosen].address;
  return chosen;
}
