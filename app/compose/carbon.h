#pragma once
// Carbon copies: a message written outside echomail may name further
// recipients on text lines starting with "CC:" (names separated by commas;
// "#name" a recipient left out of the written list, "@file" a list file in
// the home directory whose lines name recipients the same way). When the
// message is saved, the user is asked what to do with them; each recipient
// then becomes a copy of the message record addressed to them, and the
// "CC:" lines are replaced by a list of the recipients in the form the
// COPYLISTHANDLING setting asks for:
//   0 Remove      nothing
//   1 Hidden      a control line "CC: name  z:n/n.p" per recipient
//   2 Visible     the same as text lines
//   3 Names only  text lines "CC: " with the names, ", " between them,
//                 broken before the display margin
//   4 Keep        the "CC:" lines stay as written
// Lists 1-3 start with the message's own recipient; recipients given with
// "#" are not listed.

#include <cstdint>

#include "yall/ftnaddr.h"

class Area;
struct MsgRecord;

// What carbon copies need of the screens above the text engine. The header
// view is the viewer's (menu_hooks.redraw_header, app/ui/menu_hooks.h).
struct CarbonCopyHooks {
  // Whether to process the copies; it may change msg's attributes (the
  // copies take them) and the list setting. Unset: CarbonCopyMenu
  // (app/ui/compose_menus.h).
  bool (*ask)(MsgRecord& msg) = nullptr;
  // The nodelist lookup of a recipient in an area of netmail kind: address
  // comes in as the copy's origin, name (128 bytes) as written; both come
  // back resolved. Unset: nothing resolves (the address becomes 0:0/0.0 and
  // the recipient gets no copy).
  void (*lookup)(MsgRecord& msg, ftn_node_address& address, char* name, int top_row, const char* title) = nullptr;
};
CarbonCopyHooks& carbon_copy_hooks();

// Processes the "CC:" lines of msg in area (open, outside echomail) and
// returns the number of copies made; *copies receives an array of them
// (tracked allocation, YFREE it), or null when there is none. Each copy is
// the message record with its own recipient (to-name of at most 35
// characters, destination and stored destination), NWM, the carbon-copy
// attributes (DEFAULTFLAGSCOPY) and TOU for a listed recipient; it shares
// the message's text, line list, visible-line array and Internet
// identifiers, so a copy is never cleared or freed on its own. The message
// keeps its own attributes. When lines were removed or written, the
// visible-line array is built again with the area's display switches.
//
// A recipient gets no copy when their address has no net (outside local
// areas), and when address and name are those of the message's own
// recipient. Empty names are passed over. A list file that cannot be read
// names nobody; in a list file an entry naming another file is ignored and
// an empty entry ends its line.
int ProcessCarbonCopies(Area& area, MsgRecord& msg, MsgRecord** copies);
