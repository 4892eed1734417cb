#pragma once
// Turning a typed recipient into a name and an FTN address: the configured
// address macros, internet addresses through the area's gateway, an FTN
// address typed as such (alone or behind a name), and the configured
// nodelist index. A unique exact hit in the index is taken at once;
// anything else opens the nodelist browser, a full-width list in which the
// user walks the index in name or address order, types a new search text
// and picks an entry.
//
// The index is the first configured of: the Version 7 directory, the
// FrontDoor directory, the user-list file, the program's own Yelvnode index
// in the nodelist directory. A lookup owns its reader while it runs; during
// that time the reader is the current nodelist index, which the browser
// works on. An index that cannot be opened shows " Unable to access the
// nodelist or index files " for up to 10 seconds; a damaged one shows what
// is wrong with it; both then count as nothing found.

#include <memory>

#include "yall/ftnaddr.h"
#include "yall/nodelist_index.h"

class Area;
struct MsgRecord;

// The entry of the last lookup that opened an index or of the last choice
// in the browser; empty at start.
ftn_nodelist_record& LastNodelistResult();
// The reader of the lookup in progress, or null.
ftn_nodelist_index_base* CurrentNodelistIndex();

// The reader of the configured format with its files set, not opened; null
// when no nodelist is configured at all (no nodelist directory either).
std::unique_ptr<ftn_nodelist_index_base> CreateNodelistIndex();

// Before a lookup in the Yelvnode index: when yelvnode.yxl changed since
// the last call, and the nodelist-check switch is on, warns about every
// listed nodelist that is missing ("Nodelist missing:") or whose file time
// differs from the one compiled in ("Nodelist out of date:").
void LoadNodeIndexList();
// Forgets the remembered time of yelvnode.yxl (tests, a new configuration).
void ForgetNodeIndexList();

// name: at least 128 bytes, in and out. address: out, net 0 when nothing
// was found. A negative top row forces the browser (opened at -top_row).
// area: the area the message is written in (null: the current area).
void LookupNodelist(MsgRecord& msg, ftn_node_address& address, char* name, int top_row, const char* status_text,
                    Area* area = nullptr);

// The browser over the current nodelist index, from start_text, at
// top_row (0 or more). True when an entry was chosen; it is then the last
// nodelist result.
bool NodelistBrowser(MsgRecord& msg, const char* start_text, int top_row, Area* area = nullptr);

// The browser for information: which 0 the message's destination (its
// to-name outside net areas), 1 its origin, 2 the word at the start of
// text.
void NodelistLookupCmd(MsgRecord& msg, const char* text, int which, Area* area = nullptr);

// Puts the lookup behind the header form, the carbon copies and the
// editor's lookup commands.
void InstallNodelistLookup();
