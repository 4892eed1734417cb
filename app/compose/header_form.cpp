// The header edit form's run: the fields filled from the message, the form
// run with the attribute toggles, and the accepted fields written back. The
// checks and keys inside the form are in header_form_check.cpp.

#include "app/compose/header_form.h"

#include <algorithm>
#include <cstring>

#include "app/config/aka_match.h"
#include "app/compose/attr_line.h"
#include "app/compose/header_form_internal.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/editor_settings.h"
#include "app/config/keywords_address.h"
#include "app/ui/ui_colours.h"
#include "yall/helpview.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/ystring.h"
#include "yall/ywindow.h"
#include "ymb3/msgrecord.h"

namespace header_form {

AreaContext& context_of(Area& area, int32_t mode) {
  // mode matters only on the first call for an area, as a context that is already loaded is
  // returned as it is. LoadAreaContext has to set area.context, which is dereferenced right after.
  if (!area.context) LoadAreaContext(area, mode);
  return *area.context;
}

void refresh_field(form_field* field) {
  if (!field) return;
  // The buffer holds max_length + 1 bytes, and the terminator is forced before strlen reads it.
  // The field being edited keeps its cursor and only has its length brought up to date; the others
  // go back to their start and are redrawn.
  field->buffer[field->max_length] = '\0';
  if (field->is_current()) {
    field->update_length();
    return;
  }
  field->length = static_cast<int32_t>(std::strlen(field->buffer));
  field->scroll = 0;
  field->cursor = 0;
  field->cursor_column = 0;
  field->display();
}

// A null field is ignored, so a lookup by id can be passed on untested, and a null text empties
// the field.
void set_field_text(form_field* field, const char* text) {
  if (!field) return;
  copy_bounded(field->buffer, text ? text : "", static_cast<size_t>(field->max_length) + 1);
  refresh_field(field);
}

}  // namespace header_form

using namespace header_form;

namespace {

// One set of hooks for the whole program, handed out by reference. Each entry may be null and is
// tested before it is called.
HeaderFormHooks g_hooks;

// The interior width of a window object.
int window_width(const ywindow& w) {
  // A frame takes one column on each side: columns 0 to 79 give 78 inside, or 80 without a frame.
  const int frame = w.box == kNoFrameBox ? 0 : 2;
  return w.c2 - w.c1 + 1 - frame;
}

int date_column(int width) {
  int column = g_config ? g_config->hdr_date_pos : -20;
  // A negative position counts from the right edge: -20 in a width of 80 is column 60. If the
  // window is too narrow for that, column 0 is used.
  if (column < 0) column += width;
  return column < 0 ? 0 : column;
}

void copy_text(char* dest, const ystring& text, size_t size) { copy_bounded(dest, text.text(), size); }

// The five texts the form edits and the sender's address as it started.
struct HeaderTexts {
  // The form's fields point at these strings, so the object has to outlive the form.
  // from_address_before is never edited; write_ftn compares with it to see whether the user
  // changed the sender's address.
  ystring from_name, from_address, to_name, to_address, subject;
  ystring from_address_before;
};

// The address field whose text holds a number too large for its part (0:
// none); such an address is never accepted, as it could only be stored
// wrapped or unknown.
int overflowing_field(const HeaderTexts& t, const Area& area) {
  // Internet addresses are free text and have no number parts to check. 0 can mean "none" although
  // it is also a field id, since that id belongs to the sender's name and not to an address.
  if (is_internet(area)) return 0;
  if (ftn_address_overflows(t.from_address.text())) return kFieldFromAddress;
  if (ftn_address_overflows(t.to_address.text())) return kFieldToAddress;
  return 0;
}

// A net of 0 counts as no address, and the field is then left empty. Outside internet areas the
// recipient shown is replyaddr when it is set, so an address that write_ftn stored there behind
// "UUCP" appears again when the message is edited.
void fill_texts(HeaderTexts& t, const MsgRecord& msg, const Area& area) {
  const bool internet = is_internet(area);
  t.from_name = msg.realby[0] ? msg.realby : msg.by;
  if (internet)
    t.from_address = msg.from_addr;
  else if (msg.orig.net != 0)
    msg.orig.to_ystring_domain(t.from_address, msg.orig_domain, kFtnPrintDomainBehind);
  if (internet)
    t.to_name = msg.realto[0] ? msg.realto : msg.to;
  else
    t.to_name = msg.replyaddr[0] ? msg.replyaddr : msg.to;
  if (internet)
    t.to_address = msg.to_addr;
  else if (msg.dest.net != 0)
    msg.dest.to_ystring_domain(t.to_address, msg.dest_domain, kFtnPrintDomainBehind);
  t.subject = msg.subject;
  t.from_address_before = t.from_address;
}

int start_field(int32_t mode, const MsgRecord& msg, const Area& area) {
  switch (mode) {
    case kComposeQuoteReply:
    case kComposeReply:
    case kComposeChange:
      return kFieldSubject;
    case kComposeComment:
      // A comment in a net area may still lack a destination, and then the recipient has to be
      // entered first.
      return is_net(area) && msg.dest.net == 0 ? kFieldToName : kFieldSubject;
    default:
      return kFieldToName;
  }
}

void add_fields(YMsgHeaderEdit& form, HeaderTexts& t, const AreaContext& context, bool lookup, bool net) {
  const EditorSettings* e = g_editor_settings;
  const int name_column = e ? static_cast<int>(e->header_name_column) : 8;
  const int name_width = e ? static_cast<int>(e->header_name_width) : 36;
  const int node_column = e ? static_cast<int>(e->header_node_column) : 44;
  const int node_width = e ? static_cast<int>(e->header_node_width) : 36;
  const int name_case = context.edit_flagb02 ? kCaseWords : kCaseNone;
  // With neither the lookup nor a net area the recipient's address gets width 0 and is not shown,
  // but the field still exists under its id. draw_form_frame is called with the same condition and
  // must stay in step with it.
  const int to_node_width = !lookup && !net ? 0 : node_width;
  form.add_field(kFieldFromName, 2, name_column, name_width, &t.from_name, kHeaderNameSize, name_case,
                 kEntryClearOnKey);
  form.add_field(kFieldFromAddress, 2, node_column, node_width, &t.from_address, kHeaderNameSize, kCaseNone,
                 kEntryClearOnKey);
  form.add_field(kFieldToName, 3, name_column, name_width, &t.to_name, kHeaderNameSize, name_case, kEntryClearOnKey);
  form.add_field(kFieldToAddress, 3, node_column, to_node_width, &t.to_address, kHeaderNameSize, kCaseNone,
                 kEntryClearOnKey);
  form.add_field(kFieldSubject, 4, 8, Video().columns - 8, &t.subject, kHeaderSubjectSize, kCaseNone,
                 kEntryClearOnKey);
}

// Row 3's date area blanked when the recipient's address is not shown, and
// the two key hints on row 5.
void draw_form_frame(HeaderFormView& view, bool hide_address) {
  ywindow& w = *view.window;
  const int width = window_width(w);
  if (hide_address) {
    const int column = date_column(width);
    if (column < width) w.print_field(3, column, view.to_attr, "", width - column, ' ', view.to_attr);
  }
  const char* nodelist = " #F10: Nodelist ";
  const char* book = " F10: Addressbook ";
  // The hints are set from the right edge inwards. In a width of 80 the 16 characters of the first
  // start at column 63 and the 18 of the second at 43. A hint whose column would be negative is
  // left out, so a narrow window loses the address book's first.
  const int nodelist_column = width - 1 - static_cast<int>(std::strlen(nodelist));
  const int book_column = nodelist_column - 2 - static_cast<int>(std::strlen(book));
  if (nodelist_column >= 0) w.print_at(5, nodelist_column, view.title_attr, nodelist);
  if (book_column >= 0) w.print_at(5, book_column, view.title_attr, book);
}

}  // namespace

void YMsgHeaderEdit::relayout() {
  if (form_field* subject = find_field(kFieldSubject)) {
    // The new width is set before the base class lays out the fields. At 132 columns, a subject
    // that starts at column 8 is 124 wide and ends at column 131.
    const int width = std::max(Video().columns - subject->first_column, 1);
    subject->width_less_one = width - 1;
    subject->last_column = subject->first_column + width - 1;
  }
  ywinput2::relayout();
  draw_form_frame(view, !lookup && !is_net(area));
  // The attribute line keeps a window handle, so it is pointed at the window that the view holds
  // now.
  SetAttributeLineView(AttributeLineView{view.window->handle(), view.window_attr});
  if (current) current->show_cursor();
}

namespace {

void write_internet(MsgRecord& msg, const HeaderTexts& t, const char* to_name, AreaContext& context) {
  // The order counts: realto is copied from the msg.to set here, and realby from the msg.by that
  // write_back has already stored. The raw fields likewise follow the two addresses.
  copy_bounded(msg.to, to_name, sizeof msg.to);
  copy_bounded(msg.realby, msg.by, sizeof msg.realby);
  copy_bounded(msg.realto, msg.to, sizeof msg.realto);
  copy_text(msg.from_addr, t.from_address, sizeof msg.from_addr);
  copy_text(msg.to_addr, t.to_address, sizeof msg.to_addr);
  copy_bounded(msg.raw_from, msg.from_addr, sizeof msg.raw_from);
  copy_bounded(msg.raw_to, msg.to_addr, sizeof msg.raw_to);
  // Missing node addresses are filled in, the origin with the area's own address and the
  // destination with the internet gateway's.
  if (msg.orig.net == 0) msg.oorig = msg.orig = context.aka.address;
  if (msg.dest.net == 0) msg.odest = msg.dest = context.internet_gate.address;
}

void write_ftn(MsgRecord& msg, const HeaderTexts& t, const char* to_name, Area& area, AreaContext& context) {
  // A name with '@' is an internet recipient. With a gateway configured it goes to replyaddr and
  // msg.to is not touched here. Without one, up to 34 characters fit msg.to directly, and a longer
  // name takes the "UUCP" route.
  if (std::strchr(to_name, '@')) {
    if (context.internet_gate.name[0]) {
      copy_bounded(msg.replyaddr, to_name, sizeof msg.replyaddr);
    } else if (std::strlen(to_name) > 34) {
      // Longer than a to-name may be: the gateway finds it in REPLYADDR.
      copy_bounded(msg.to, "UUCP", sizeof msg.to);
      copy_bounded(msg.replyaddr, to_name, sizeof msg.replyaddr);
    } else {
      copy_bounded(msg.to, to_name, sizeof msg.to);
    }
  } else {
    copy_bounded(msg.to, to_name, sizeof msg.to);
  }

  if (t.from_address.length() > 0) {
    // Parsing starts from the area's own address, which supplies the parts left out: with
    // 2:5020/1, the text ".3" gives 2:5020/1.3. An empty field leaves msg.orig alone.
    ftn_node_address origin = context.aka.address;
    origin.parse(t.from_address.text(), msg.orig_domain, sizeof msg.orig_domain);
    msg.orig = origin;
  }
  char to_address[kHeaderNameSize];
  copy_text(to_address, t.to_address, sizeof to_address);
  // Without a destination the message goes to the sender's own node: from 2:5020/1.3 it becomes
  // 2:5020/1. This needs msg.orig in its final form, so the sender is handled first.
  if (!to_address[0]) {
    ftn_node_address node = msg.orig;
    node.point = 0;
    node.print(to_address, nullptr, 0);
  }
  ftn_node_address destination = context.aka.address;
  destination.parse(to_address, nullptr, 0);
  msg.odest = msg.dest = destination;

  // An own address the user left alone may still be the wrong network's:
  // the domain follows the address that matching picks for the destination.
  const bool unchanged = std::strcmp(t.from_address.text(), t.from_address_before.text()) == 0;
  // Applies only when the sender is one of the configured addresses, was not edited, and the area
  // uses its driver's own address with matching switched on. An address that the user typed keeps
  // its domain.
  if (g_config && FindAkaIndex(msg.orig) >= 0 && unchanged && area.driver &&
      context.aka.address.compare(area.driver->aka) == 0 && context.aka_matching) {
    // Matching works on a copy and only the index it returns is used, so msg.orig itself stays as
    // it is and just the domain changes.
    ftn_node_address scratch = msg.orig;
    const int index = MatchBestAka(scratch, msg.dest);
    if (index >= 0 && index < g_config->aka_list.count)
      copy_bounded(msg.orig_domain, g_config->aka_list[index].domain, sizeof msg.orig_domain);
  }
}

// Names and subject are stored before the area-specific part, which reads msg.by. The address book
// is asked with a null address, so it can replace the name but does not deliver an address.
void write_back(MsgRecord& msg, const HeaderTexts& t, Area& area, AreaContext& context) {
  copy_text(msg.by, t.from_name, sizeof msg.by);
  copy_text(msg.subject, t.subject, sizeof msg.subject);
  char to_name[kHeaderNameSize];
  copy_text(to_name, t.to_name, sizeof to_name);
  if (g_hooks.find_in_address_book) g_hooks.find_in_address_book(msg, to_name, nullptr, false);
  if (is_internet(area))
    write_internet(msg, t, to_name, context);
  else
    write_ftn(msg, t, to_name, area, context);

  // Runs last, so that it also reaches the copies in realby and realto. With no separator
  // character set, the texts stay as typed.
  const char soft = g_editor_settings ? g_editor_settings->separator_char : 0;
  if (soft)
    for (char* text : {msg.by, msg.to, msg.realby, msg.realto, msg.subject})
      replace_char(text, static_cast<char>(0x8D), soft);
}

}  // namespace

HeaderFormHooks& header_form_hooks() { return g_hooks; }

bool HeaderLookupSwitch(uint32_t type) {
  // The net bit is tested first, so a type with both bits set follows the net-area switch.
  if (type & kAreaNet) return UiSwitch(kSwitchNodeLookupNetmail);
  if (type & kAreaEcho) return UiSwitch(kSwitchNodeLookupEchomail);
  return UiSwitch(kSwitchNodeLookup);
}

bool HeaderEditForm(int32_t mode, HeaderFormView& view) {
  // Without an open window, an area and a message the call counts as abandoned, and nothing has
  // been changed or installed yet.
  if (!view.window || !view.area || !view.msg || !view.window->is_open()) return true;
  MsgRecord& msg = *view.msg;
  Area& area = *view.area;
  AreaContext& context = context_of(area, mode);
  const bool lookup = HeaderLookupSwitch(area_kind(area));
  const bool net = is_net(area);

  HeaderTexts texts;
  fill_texts(texts, msg, area);
  YMsgHeaderEdit form(view, lookup);
  const int box = UiBox(kColourReader);
  form.setup(view.window_attr, view.window_attr, UiColour(kColourHeader, kRoleEdit), BoxCharSets[box][kBoxLightShade],
             0);
  add_fields(form, texts, context, lookup, net);
  form.start_id = start_field(mode, msg, area);

  // The attribute line's view and the help category are saved here and restored on the way out,
  // whichever way the form ends.
  const AttributeLineView line_before = CurrentAttributeLineView();
  SetAttributeLineView(AttributeLineView{view.window->handle(), view.window_attr});
  InstallAttributeKeys(1, &msg);
  BindContextHelpKey();
  const int help_before = window_manager.help_category;
  ShowCursor();
  draw_form_frame(view, !lookup && !net);

  bool accepted = form.run(4000) == 1;
  // An address with a number out of range sends the user back into the form, starting at that
  // field. The loop ends when both addresses fit, when the form is left with Esc, or when the
  // program is quitting.
  while (accepted && !keyboard_state.quit) {
    const int bad = overflowing_field(texts, area);
    if (!bad) break;
    ReportAddressOutOfRange();
    form.start_id = bad;
    form.reload_fields();
    accepted = form.run(4000) == 1;
  }
  HideCursor();
  InstallAttributeKeys(0, &msg);
  SetHelpCategory(help_before);

  const bool aborted = !accepted;
  // Leaving the subject may have built an attach list, which must not outlive a header that is not
  // written back. When the program quits after an accepted form, the list is emptied too, yet the
  // result is still false.
  if (aborted || keyboard_state.quit) {
    if (g_hooks.empty_attach_list) g_hooks.empty_attach_list();
  } else {
    write_back(msg, texts, area, context);
  }
  // Painted after the write-back, so the view shows the stored values.
  if (view.paint) view.paint(view.paint_context);
  SetAttributeLineView(line_before);
  return aborted;
}
