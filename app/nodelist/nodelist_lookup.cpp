// LookupNodelist: a typed recipient through the address macros, the
// internet gateway, a typed FTN address and the nodelist index; and the
// browser for information (NodelistLookupCmd).

#include "app/nodelist/nodelist_lookup.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/carbon.h"
#include "app/compose/header_form.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/editor/commands.h"
#include "app/lang/language_strings.h"
#include "app/nodelist/nodelist_internal.h"
#include "app/scan/current_area.h"
#include "app/ui/ui_colours.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/nodelist_yelvnode.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "ymb3/msgrecord.h"

using nodelist_detail::clear_wildcards;
using nodelist_detail::typed_address;

namespace {

// Turns a typed recipient into a name and an address, with the nodelist index as the last resort.
// LookupNodelist() rewrites both in place and, unless forced by a negative top_row, returns early
// when a macro, the gateway, a trailing address or a special name settles them. Otherwise
// search_index() opens a reader, lends it to the browser through g_current and leaves the hit in
// LastNodelistResult(). NodelistLookupCmd() takes the forced way for information, and
// InstallNodelistLookup() sets the hooks that lead here.
constexpr size_t kNameSize = 128;
constexpr int kUnableShownMs = 10000;

// Borrowed from search_index(), which owns the reader; null outside its run.
ftn_nodelist_index_base* g_current = nullptr;

// What a lookup needs of the area it runs in.
struct AreaFacts {
  ftn_node_address aka;
  const char* username = "";
  const InternetGate* gate = nullptr;
  uint32_t type = 0;
  // A gateway counts as configured only when its address has a net.
  bool has_gateway() const { return gate && gate->address.net != 0; }
};

AreaFacts facts_of(Area* area) {
  AreaFacts f;
  if (!area) return f;
  if (area->driver) {
    f.type = area->driver->type;
    f.aka = area->driver->aka;
  }
  // The context's address replaces the driver's, while the type comes from the driver alone.
  if (area->context) {
    f.aka = area->context->aka.address;
    f.username = area->context->username;
    f.gate = &area->context->internet_gate;
  }
  return f;
}

bool contains_robot_name(const char* text) {
  if (!g_config) return false;
  for (const RobotName& robot : g_config->robot_names)
    if (robot.text[0] && find_nocase(robot.text, text)) return true;
  return false;
}

// Whether an unforced lookup asks the nodelist in an area of this type.
bool nodelist_used(uint32_t type) {
  // The order matters for a type with several bits: mail and news areas skip the nodelist whatever
  // else is set.
  if (type & (kAreaEmail | kAreaNews)) return false;
  if (type & kAreaNet) return UiSwitch(kSwitchNodeLookupNetmail);
  if (type & kAreaEcho) return UiSwitch(kSwitchNodeLookupEchomail);
  return UiSwitch(kSwitchNodeLookup);
}

// Writes up to kNameSize bytes, so a name buffer passed to LookupNodelist() must be at least that
// large.
void set_text(char* dest, const char* text) { copy_bounded(dest, text, kNameSize); }

void show_and_wait(const char* text) {
  ShowWaitWindow(text);
  ReadKeyTimeout(kUnableShownMs);
  ShowWaitWindow(nullptr);
}

// What is wrong with a damaged index: in the log and, for as long as the
// "unable to access" message would stay, in the wait window.
void show_damage(const ftn_nodelist_index_base& reader) {
  YLOG("! Nodelist index damaged: %s", reader.damage().c_str());
  const std::string text = " Nodelist index damaged: " + reader.damage() + " ";
  show_and_wait(text.c_str());
}

// The lookup's use of the index (step 9 and 10): true when an entry was
// found or chosen; it is then the last result.
bool search_index(MsgRecord& msg, const char* name, bool by_name, const ftn_node_address& key, bool hit_allowed,
                  bool forced, int browser_row, const char* typed, const char* status_text, Area* area) {
  std::unique_ptr<ftn_nodelist_index_base> reader = CreateNodelistIndex();
  if (!reader) return false;
  // Only the program's own index has a list of source nodelists to check.
  if (dynamic_cast<ftn_yelvar_nodelist_index*>(reader.get())) LoadNodeIndexList();
  g_current = reader.get();
  bool found = false;
  if (!reader->open_index()) {
    if (reader->damage().empty()) {
      show_and_wait(LangText(LangId::UNABLETOACCESSTHENODEL));
    } else {
      show_damage(*reader);
    }
  } else {
    if (by_name) {
      reader->find_by_name(name);
    } else {
      reader->find_by_address(key);
    }
    // An inexact match is no hit; it only gives the browser a place to start.
    found = hit_allowed && reader->exact;
    if (found) {
      reader->save_position();
      // If the next entry matches exactly too, the name is shared and the user must choose.
      // Restoring the position puts the browser on the first of them.
      if (reader->step_forward() && reader->exact) found = false;  // not unique
      reader->restore_position();
    }
    if (!reader->damage().empty()) {
      // A damaged index gives nothing: its message instead of the browser.
      show_damage(*reader);
      found = false;
    } else {
      // Set even without a hit, so callers may use it only when this function returns true.
      LastNodelistResult() = reader->entry;
      // A forced lookup shows the browser even for a unique hit, and the result then says whether
      // the user chose an entry.
      if (!found || forced) {
        const std::string status = StatusText();
        SetStatusText(status_text);
        found = NodelistBrowser(msg, typed, browser_row, area);
        SetStatusText(status.c_str());
      }
    }
  }
  reader->close_index();
  // Cleared before the reader is destroyed on return, so that the browser can't get a dangling
  // pointer.
  g_current = nullptr;
  return found;
}

}  // namespace

ftn_nodelist_index_base* CurrentNodelistIndex() { return g_current; }

void LookupNodelist(MsgRecord& msg, ftn_node_address& address, char* name, int top_row, const char* status_text,
                    Area* area) {
  if (!area) area = CurrentArea();
  const AreaFacts facts = facts_of(area);
  // The sign carries the force and the rest the row: -6 forces the browser open at row 6. Row 0
  // can't be forced.
  const bool forced = top_row < 0;
  const int browser_row = forced ? -top_row : top_row;

  trim_right(name);
  char typed[kNameSize];
  // Kept for the browser's title, since the rules below may rewrite name.
  set_text(typed, name);
  ftn_node_address key;
  bool by_name = true;
  bool hit_allowed = true;

  // An empty name opens the browser at the area's own address; that entry is never taken as a hit
  // by itself.
  if (!name[0]) {
    key = facts.aka;
    by_name = false;
    hit_allowed = false;
  }

  if (g_config) {
    // A forced lookup goes on after a match, so a later macro can match the name that an earlier
    // one put in.
    for (const AddressMacro& m : g_config->address_macros) {
      if (strcasecmp(name, m.name) != 0) continue;
      const char* expansion = m.to_name;
      // "@Name/rest" gives the name "Name" and puts "rest" in both address fields; "@rest" without
      // a slash gives the name "UUCP".
      if (expansion[0] == '@') {
        const char* slash = std::strchr(expansion, '/');
        if (slash) {
          std::string real(expansion + 1, static_cast<size_t>(slash - expansion - 1));
          set_text(name, real.c_str());
          copy_bounded(msg.to_addr, slash + 1, sizeof msg.to_addr);
          copy_bounded(msg.replyaddr, slash + 1, sizeof msg.replyaddr);
        } else {
          copy_bounded(msg.to_addr, expansion + 1, sizeof msg.to_addr);
          copy_bounded(msg.replyaddr, expansion + 1, sizeof msg.replyaddr);
          set_text(name, "UUCP");
        }
      } else {
        set_text(name, expansion);
      }
      // The macro's own address goes first, then the gateway's; with neither the address is empty.
      address = m.address.net != 0 ? m.address : (facts.gate ? facts.gate->address : ftn_node_address());
      trim_right(name);
      if (!forced) return;
    }
  }

  if (std::strchr(name, '@') && facts.has_gateway()) {
    copy_bounded(msg.to_addr, name, sizeof msg.to_addr);
    // A named gateway becomes the recipient, and the typed text moves to the address fields.
    // Without a name the text itself stays as the recipient.
    if (facts.gate->name[0]) {
      copy_bounded(msg.replyaddr, name, sizeof msg.replyaddr);
      copy_bounded(msg.to, facts.gate->name, sizeof msg.to);
      set_text(name, facts.gate->name);
    }
    address = facts.gate->address;
    by_name = false;
    if (!forced) return;
  }

  // Tests the typed text so that an empty one keeps the area's own address as its key.
  if (typed[0]) {
    ftn_node_address a;
    if (typed_address(name, facts.aka, a)) {
      address = a;
      key = a;
      by_name = false;
      // The key loses its wildcards but address keeps them. A wildcard stands for no single node,
      // so the choice is left to the browser.
      if (clear_wildcards(key)) hit_allowed = false;
    }
  }

  if (by_name) {
    // "Ann Lee 2:310/20" becomes the name "Ann Lee" and the address 2:310/20. With "Ann Lee"
    // alone, "Lee" yields no net and the name stays whole.
    if (char* blank = std::strrchr(name, ' ')) {
      // parse() leaves fields it does not find as they were, so an old net would pass for a typed
      // one.
      address.reset();
      address.parse(blank + 1, nullptr, 0);
      if (address.net != 0) {
        *blank = '\0';
        trim_right(name);
        if (!forced) return;
      }
    }
  }

  // These names get no address from the nodelist. The test of name[0] keeps an empty name from
  // matching an empty user name.
  if (find_nocase("Sysop", name) || (name[0] && strcasecmp(name, facts.username) == 0) || contains_robot_name(name)) {
    address.reset();
    if (!forced) return;
  }

  bool found = false;
  if (forced || nodelist_used(facts.type))
    found = search_index(msg, name, by_name, key, hit_allowed, forced, browser_row, typed, status_text, area);

  const ftn_nodelist_record& last = LastNodelistResult();
  if (found) {
    set_text(name, last.sysop);
    address = last.address;
  } else {
    // Without a hit or a choice the caller gets an empty address.
    address.reset();
  }

  // A system field with an "@" is used as an internet address, and the mail goes by way of the
  // gateway.
  if (!forced && found && UiSwitch(kSwitchLookupInetNames) && last.system[0] && std::strchr(last.system, '@') &&
      facts.has_gateway()) {
    copy_bounded(msg.to_addr, last.system, sizeof msg.to_addr);
    copy_bounded(msg.replyaddr, last.system, sizeof msg.replyaddr);
    if (facts.gate->name[0]) {
      copy_bounded(msg.to, facts.gate->name, sizeof msg.to);
    } else if (std::strlen(last.system) >= 36) {
      // An address of 36 characters or more stays in the address fields under the name "UUCP"; one
      // of 35 goes into msg.to and the address fields are emptied.
      copy_bounded(msg.to, "UUCP", sizeof msg.to);
    } else {
      copy_bounded(msg.to, last.system, sizeof msg.to);
      msg.to_addr[0] = msg.replyaddr[0] = '\0';
    }
    set_text(name, msg.to);
    address = facts.gate->address;
  }
}

// Looks up the recipient when which is 0, the sender when it is 1, and otherwise the first word of
// text, which may be null.
void NodelistLookupCmd(MsgRecord& msg, const char* text, int which, Area* area) {
  if (!area) area = CurrentArea();
  const AreaFacts facts = facts_of(area);
  const std::string status = StatusText();
  HideCursor();
  ShowWaitWindow(LangText(LangId::WAIT));
  char lookup[kNameSize] = "";
  // Takes the address by value, so filling in a missing zone leaves the message unchanged.
  auto print_with_zone = [&](ftn_node_address a) {
    if (a.zone == 0) a.zone = facts.aka.zone;
    char printed[kFtnAddressTextSize];
    a.print(printed, nullptr, 0);
    set_text(lookup, printed);
  };
  if (which == 0) {
    // Only a netmail message is looked up by its destination address; in other areas the
    // recipient's name is used.
    if (facts.type & kAreaNet) {
      print_with_zone(msg.dest);
    } else {
      set_text(lookup, msg.to);
    }
  } else if (which == 1) {
    print_with_zone(msg.orig);
  } else if (text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const size_t n = std::strcspn(p, " \t\r\n");
    copy_bounded(lookup, std::string(p, n < kNameSize - 1 ? n : kNameSize - 1).c_str(), sizeof lookup);
  }
  // Receives the address found, which is not needed here.
  ftn_node_address scratch;
  LookupNodelist(msg, scratch, lookup, -6, LangText(LangId::NODELISTLOOKUPINFORMAT), area);
  SetStatusText(status.c_str());
  ShowWaitWindow(nullptr);
}

namespace {

// The hook passes no area, so the default of LookupNodelist() applies.
void header_lookup(MsgRecord& msg, ftn_node_address& address, char* name, int top_row, const char* status) {
  LookupNodelist(msg, address, name, top_row, status);
}

void editor_lookup(MsgRecord* msg, const char* text, int mode) {
  if (msg) NodelistLookupCmd(*msg, text, mode);
}

}  // namespace

// Must run before the header form, the carbon copies or the editor call their lookup hooks.
void InstallNodelistLookup() {
  header_form_hooks().lookup_nodelist = header_lookup;
  carbon_copy_hooks().lookup = header_lookup;
  editor_command_hooks.nodelist_lookup = editor_lookup;
}

namespace nodelist_detail {

// An address typed as such ("1:2/3", "1/1", ".5", "2:*"), completed from
// the area's own address; false when the text names no field.
bool typed_address(const char* text, const ftn_node_address& aka, ftn_node_address& out) {
  ftn_node_address a;
  // Marks each field first, so that a typed 0 can be told from a field not given.
  a.set_all(kFtnUnset);
  a.parse(text, nullptr, 0);
  const bool zone = a.zone != kFtnUnset, net = a.net != kFtnUnset, node = a.node != kFtnUnset,
             point = a.point != kFtnUnset;
  if (!zone && !net && !node && !point) return false;
  // With the own address 2:310/20, ".5" becomes 2:310/20.5 and "1/1" becomes 2:1/1. The own node
  // is used only with a point; a net typed alone gets node 0.
  out.zone = zone ? a.zone : aka.zone;
  out.net = net ? a.net : aka.net;
  out.node = node ? a.node : (point ? aka.node : 0);
  out.point = point ? a.point : 0;
  return true;
}

// The wildcard fields ("*", "?") of a search key become 0; true when there
// were any.
bool clear_wildcards(ftn_node_address& key) {
  bool any = false;
  // The wildcards are the values from kFtnUnknown up, so an ordinary number is left alone.
  for (uint16_t* f : {&key.zone, &key.net, &key.node, &key.point})
    if (*f >= kFtnUnknown) {
      *f = 0;
      any = true;
    }
  return any;
}

}  // namespace nodelist_detail
