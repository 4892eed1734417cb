#pragma once
// What the address keywords offer the rest of the program: the address list
// and the address macros that other parts (area definitions, user names,
// other programs' configurations, the names file) feed directly, and the
// lookup in the address list.

#include <cstdint>

#include "yall/ftnaddr.h"

// ADDRESS, AKA: adds one own address ("zone:net/node.point@domain", then
// optionally "," and the AKA number) to aka_list. Parts the text leaves out
// come from the primary (first) address. A blank text changes nothing; an
// address already listed is not added again. Inside a group block the
// entry is also stored as the group's address item.
void CfgAddress(const char* text);
// A copy of the text runs through HEADERSHORTCUT's handler (the lines of
// the names file).
void AddAddressMacro(const char* text);
// The index of the first aka_list entry whose four address fields equal
// address, or -1.
int32_t FindAkaIndex(const ftn_node_address& address);
