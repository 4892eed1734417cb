#pragma once
// What the lookup and the browser share: reading a typed text as an FTN
// address relative to the area's own address.

#include "yall/ftnaddr.h"

namespace nodelist_detail {

// An address typed as such ("1:2/3", "1/1", ".5", "2:*"): the fields not
// given come from aka (zone and net; the node too when a point was given
// without one), the others are 0. False when the text names no field.
bool typed_address(const char* text, const ftn_node_address& aka, ftn_node_address& out);

// The wildcard fields ("*", "?") of a search key become 0; true when there
// were any.
bool clear_wildcards(ftn_node_address& key);

}  // namespace nodelist_detail
