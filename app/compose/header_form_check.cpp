// Inside the header edit form: the address-book and nodelist keys, and the
// checks when the recipient's name and the subject are left with Enter.

#include <strings.h>

#include <cstring>

#include "app/compose/attr_line.h"
#include "app/compose/header_form.h"
#include "app/compose/header_form_internal.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/editor_settings.h"
#include "app/lang/language_strings.h"
#include "app/text/kludges_header.h"
#include "app/ui/sounds.h"
#include "app/ui/ui_colours.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/ystring.h"
#include "ymb3/msgrecord.h"

using namespace header_form;

namespace {

// Connects the recipient and subject fields of the header form with the sources that can complete
// them. A key or a finished field leads to the address macros, the address book, the Internet
// gateway, the nodelist or the area's user lookup, and what they find goes into the field buffers,
// which are then redrawn. Parts of the result also go straight into the message record, so field
// and record must be changed together. The screens and lookups are reached through hooks that may
// be null, in which case that step is skipped.
constexpr KeyCode kKeyF10 = 0x4400;
constexpr KeyCode kKeyShiftF10 = 0x5D00;

bool contains_robot_name(const char* text) {
  if (!g_config) return false;
  for (const RobotName& robot : g_config->robot_names)
    if (robot.text[0] && find_nocase(robot.text, text)) return true;
  return false;
}

// The text between from and to (exclusive) into dest.
void copy_span(char* dest, size_t size, const char* from, const char* to) {
  size_t n = static_cast<size_t>(to - from);
  if (n >= size) n = size - 1;
  std::memcpy(dest, from, n);
  dest[n] = '\0';
}

// No buffer size is passed on, so callers hand in buffers of kHeaderNameSize.
void print_address(char* dest, const ftn_node_address& address) { address.print(dest, nullptr, 0); }

}  // namespace

// The view's msg and area are dereferenced here, so both must be set before the form is built.
YMsgHeaderEdit::YMsgHeaderEdit(HeaderFormView& v, bool lookup_switch)
    : ywinput2(v.window), view(v), msg(*v.msg), area(*v.area), lookup(lookup_switch) {}

int YMsgHeaderEdit::on_key(KeyCode key) {
  if (key == kKeyF10) {
    browse_address_book();
    return 1;
  }
  if (key == kKeyShiftF10) {
    lookup_destination();
    return 1;
  }
  return 0;
}

// The hook works on the field buffers themselves, which is why both fields are redrawn afterwards
// whether or not an entry was chosen.
void YMsgHeaderEdit::browse_address_book() {
  form_field* name = find_field(kFieldToName);
  form_field* address = find_field(kFieldToAddress);
  HideCursor();
  // The address book has Alt keys of its own.
  InstallAttributeKeys(0, &msg);
  if (header_form_hooks().find_in_address_book)
    header_form_hooks().find_in_address_book(msg, name->buffer, address->buffer, true);
  // Pairs with the call with 0 above; a return placed between the two would leave the form without
  // its attribute keys.
  InstallAttributeKeys(1, &msg);
  BindContextHelpKey();
  refresh_field(name);
  refresh_field(address);
  if (current) current->update_length();
  ShowCursor();
}

// Searches by address when one is typed and by name otherwise. The buffer text carries the search
// text in, and after a hit its content goes into the name field.
void YMsgHeaderEdit::lookup_destination() {
  form_field* name = find_field(kFieldToName);
  form_field* address = find_field(kFieldToAddress);
  ftn_node_address typed;
  // Every part starts as unset so that a single number recognised by the parser is enough to
  // choose the search by address.
  typed.set_all(kFtnUnset);
  typed.parse(address->buffer, nullptr, 0);
  const bool any_field = typed.zone != kFtnUnset || typed.net != kFtnUnset || typed.node != kFtnUnset ||
                         typed.point != kFtnUnset;
  char text[kHeaderNameSize];
  if (any_field) {
    print_address(text, typed);
  } else {
    copy_bounded(text, name->buffer, sizeof text);
    trim_right(text);
  }
  ftn_node_address found;
  if (header_form_hooks().lookup_nodelist)
    header_form_hooks().lookup_nodelist(msg, found, text, -6, LangText(LangId::SELECTDESTINATIONNODE));
  ShowCursor();
  // A net of 0 means nothing was found. Finding the address already typed also ends here, so the
  // name field is then left as it is.
  if (found.net == 0 || found.compare(typed) == 0) return;
  char printed[kHeaderNameSize];
  print_address(printed, found);
  set_field_text(address, printed);
  set_field_text(name, text);
}

void header_form::ReportAddressOutOfRange() {
  PlayErrorSound();
  SetStatusText(kAddressOutOfRange);
}

// Returns false only for an address out of range. A recipient that cannot be found still returns
// true, so the user is not held in the name field.
bool YMsgHeaderEdit::check_field() {
  if (!current) return true;
  // The range applies to FTN numbers only: 2:70000/1 is refused because 70000 is above 65535,
  // while in e-mail and news areas the address field holds an Internet address.
  if ((current->id == kFieldFromAddress || current->id == kFieldToAddress) && !is_internet(area) &&
      ftn_address_overflows(current->buffer)) {
    ReportAddressOutOfRange();
    return false;
  }
  if (current->id == kFieldToName) {
    check_recipient();
  } else if (current->id == kFieldSubject) {
    // The hook receives the field's own buffer and may rewrite it, hence the redraw.
    if (header_form_hooks().build_attach_list) header_form_hooks().build_attach_list(msg, current->buffer);
    refresh_field(current);
  }
  return true;
}

void YMsgHeaderEdit::move_on() {
  if (lookup || is_net(area)) next_field();
}

// An address macro named like the typed name: its expansion becomes the
// recipient, its address, subject and attributes the message's.
bool YMsgHeaderEdit::apply_macro(const char* name) {
  if (!g_config) return false;
  const AddressMacro* macro = nullptr;
  for (const AddressMacro& m : g_config->address_macros)
    if (strcasecmp(m.name, name) == 0) {
      macro = &m;
      break;
    }
  if (!macro) return false;

  AreaContext& context = context_of(area);
  const InternetGate& gate = context.internet_gate;
  const bool internet = is_internet(area);
  const char* expansion = macro->to_name;
  char text[kHeaderNameSize];
  if (expansion[0] == '@') {
    const char* slash = std::strchr(expansion, '/');
    const char* address = slash ? slash + 1 : expansion + 1;
    copy_bounded(msg.to_addr, address, sizeof msg.to_addr);
    if (slash) copy_span(msg.realto, sizeof msg.realto, expansion + 1, slash);
    if (gate.name[0]) {
      copy_bounded(msg.replyaddr, address, sizeof msg.replyaddr);
      copy_bounded(text, gate.name, sizeof text);
    } else {
      copy_bounded(text, address, sizeof text);
    }
  } else if (internet) {
    char work[kHeaderNameSize];
    char part_name[kAddressPartSize];
    char part_address[kAddressPartSize];
    copy_bounded(work, expansion, sizeof work);
    SplitAddressName(work, part_name, part_address);
    copy_bounded(text, part_name, sizeof text);
    copy_bounded(msg.to_addr, part_address, sizeof msg.to_addr);
  } else {
    copy_bounded(text, expansion, sizeof text);
  }

  set_field_text(find_field(kFieldToName), text);
  copy_bounded(msg.to, text, sizeof msg.to);
  char printed[kHeaderNameSize];
  if (internet) {
    set_field_text(find_field(kFieldToAddress), msg.to_addr);
    // A macro without an FTN address, seen by net 0, is sent to the gateway's address.
    msg.odest = msg.dest = macro->address.net != 0 ? macro->address : gate.address;
  } else {
    // An internet recipient without an FTN address of its own is mailed to
    // the gateway, as the nodelist lookup does with the same macro.
    ftn_node_address to = macro->address;
    if (to.net == 0 && expansion[0] == '@') to = gate.address;
    print_address(printed, to);
    set_field_text(find_field(kFieldToAddress), printed);
  }
  if (macro->subject[0]) set_field_text(find_field(kFieldSubject), macro->subject);

  AttrUnion(msg.attr, macro->attributes);
  ystring attributes;
  AttrToText(msg.attr, attributes);
  // Without editor settings the attributes are printed at column 44 over 36 columns; a width of 0
  // or less prints nothing.
  const int column = g_editor_settings ? static_cast<int>(g_editor_settings->header_node_column) : 44;
  const int width = g_editor_settings ? static_cast<int>(g_editor_settings->header_node_width) : 36;
  if (width > 0) window->print_field(1, column, view.window_attr, attributes.text(), width, ' ', view.window_attr);
  move_on();
  return true;
}

// Tries the sources in a fixed order and stops at the first that settles the recipient: macro,
// address book, gateway, then either the nodelist or, with lookup off, the wildcard user search.
void YMsgHeaderEdit::check_recipient() {
  form_field* name_field = find_field(kFieldToName);
  form_field* address_field = find_field(kFieldToAddress);
  char* name = name_field->buffer;
  if (apply_macro(name)) return;

  HeaderFormHooks& hooks = header_form_hooks();
  if (hooks.find_in_address_book && hooks.find_in_address_book(msg, name, address_field->buffer, false)) {
    refresh_field(name_field);
    refresh_field(address_field);
    move_on();
    return;
  }
  if (is_internet(area)) return;

  AreaContext& context = context_of(area);
  const InternetGate& gate = context.internet_gate;
  if (std::strchr(name, '@') && gate.address.net != 0) {
    if (gate.name[0]) {
      // name points into the field's buffer, so the typed address must be saved before
      // set_field_text writes the gateway's name over it.
      copy_bounded(msg.replyaddr, name, sizeof msg.replyaddr);
      copy_bounded(msg.to, gate.name, sizeof msg.to);
      set_field_text(name_field, gate.name);
    }
    char printed[kHeaderNameSize];
    print_address(printed, gate.address);
    set_field_text(address_field, printed);
    move_on();
    return;
  }

  if (lookup) {
    // Both fields are filled and the name equals the one last stored, so leaving the field again
    // does not start another search.
    if (!is_blank_text(address_field->buffer) && !is_blank_text(name) && std::strcmp(name, msg.to) == 0) return;
    char text[kHeaderNameSize];
    copy_bounded(text, is_blank_text(name) ? address_field->buffer : name, sizeof text);
    trim_right(text);
    if (!text[0]) copy_bounded(text, " ", sizeof text);
    ftn_node_address found;
    if (hooks.lookup_nodelist) hooks.lookup_nodelist(msg, found, text, 0, LangText(LangId::SELECTDESTINATIONNODE));
    ShowCursor();
    const bool got_address = found.net != 0;
    // These names are acceptable without a nodelist entry, so the search ends without the failure
    // sound.
    if ((find_nocase("Sysop", text) || strcasecmp(text, context.username) == 0) && !got_address) {
      if (!is_net(area)) next_field();
      return;
    }
    // The flag cleared here is saved and put back by run_pass around each pass of the message
    // maker.
    if (contains_robot_name(text)) {
      // Robots read commands line by line: no hard-return marks for them.
      if (g_editor_settings) g_editor_settings->options &= static_cast<uint8_t>(~kEditKeepReturns);
      if (!got_address) return;
    }
    if (got_address) {
      char printed[kHeaderNameSize];
      print_address(printed, found);
      set_field_text(address_field, printed);
      // Storing the name in the message as well is what lets the unchanged-name test above succeed
      // next time.
      copy_bounded(msg.to, text, sizeof msg.to);
      set_field_text(name_field, text);
      next_field();
    } else {
      PlayEventSound(kEventSearchFailed);
    }
    return;
  }

  if ((std::strchr(name, '*') || std::strchr(name, '?')) && UiSwitch(kSwitchLookupUserWild) && area.driver) {
    const char* completed = area.driver->lookup_user(name);
    if (completed) {
      // The driver may return the very pointer it was given, and then there is nothing to copy.
      // The extra byte is for the terminator: a field of 35 characters gets 36.
      if (completed != name) copy_bounded(name, completed, static_cast<size_t>(name_field->max_length) + 1);
      copy_bounded(msg.to, name, sizeof msg.to);
      refresh_field(name_field);
    }
  }
}
