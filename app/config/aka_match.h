#pragma once
// Which of the user's own addresses (the AKA list of ADDRESS and AKA lines,
// the first the main address) a message is written from: the first
// OWNADDRESSRULE whose pattern matches the destination and whose address is
// an AKA decides; otherwise the AKA that agrees with the destination
// furthest (zone, then net, node, point), unless the current address agrees
// as far and is an AKA itself. The index of an AKA in the list is
// FindAkaIndex (app/config/keywords_address.h).

#include <cstdint>

#include "yall/ftnaddr.h"

// The zone gate for mail from one zone to another: zone:zone/to_zone.0.
void MakeZoneGateAddress(ftn_node_address& out, uint16_t from_zone, uint16_t to_zone);
// How far address agrees with pattern, whose fields may be "*": 0 the zones
// differ (a zone of 0 agrees with any), 1 the nets, 2 the nodes, 3 the
// points differ, 4 all agree.
int AddressMatchLevel(const ftn_node_address& pattern, const ftn_node_address& address);
// Chooses the AKA for a message from address (the current choice) to
// destination, sets address to it and returns its index. AKAs whose net is
// their point net (the number after the comma) are taken only by a rule or
// as the current address. Without any AKA the address stays and the answer
// is -1.
int MatchBestAka(ftn_node_address& address, const ftn_node_address& destination);
