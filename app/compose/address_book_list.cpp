// The address book's screens: the list (browse and select mode) with its
// fixed keys, and the edit form of one entry. See address_book.h.

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/area/area.h"
#include "app/compose/address_book.h"
#include "app/lang/language_strings.h"
#include "app/scan/current_area.h"
#include "app/ui/idle_work.h"
#include "app/ui/sounds.h"
#include "app/ui/status_line.h"
#include "app/ui/ui_colours.h"
#include "yall/datetime.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"
#include "yall/winput.h"
#include "yall/ywindow.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// The list's keys are fixed: they are not taken from the key bindings.
constexpr KeyCode kKeyAltP = 0x1900;

// Decides which address draw_row shows: the internet one in e-mail and news areas, the FTN one
// elsewhere. With no current area or no driver the result is false, so rows fall back to the FTN
// address.
bool internet_area() {
  const Area* area = CurrentArea();
  return area && area->driver && (area->driver->type & (kAreaEmail | kAreaNews));
}

int colour(colour_role role) { return UiColour(kColourLists, role); }

// The row position of the bar in a list longer than the window: the middle.
constexpr int kListPosition = 0;

}  // namespace

// ---- the list ----------------------------------------------------------------------

bool yuserbase::run_list(MsgRecord* message, bool select_mode) {
  // Everything the window needs is set before run(), which works through the overrides below. They
  // share one record and one current_index, so any of them may leave another entry in record than
  // the one under the bar.
  select_mode_ = select_mode;
  row = top_row();
  column = 0;
  const int rows = Video().rows, columns = Video().columns;
  // The three rows taken off are the two border lines and the status line. On a 25-row screen
  // browse mode starts at row 1 and gets 21 rows, select mode starts at row 6 and gets 16; both
  // bottom borders land on row 23, which leaves row 24 free. A tiny screen still gets one row.
  height = static_cast<uint32_t>(rows - 3 - row > 1 ? rows - 3 - row : 1);
  width = static_cast<uint32_t>(columns - 2 > 30 ? columns - 2 : 30);
  box = UiBox(kColourLists);
  border_attr = colour(kRoleBorder);
  window_attr = colour(kRoleWindow);
  title_attr = colour(kRoleTitle);
  bar_attr = colour(kRoleInput);
  help_category = 6000;
  wrap = UiSwitch(kSwitchList);
  refresh_count();
  // last_row is the last window row in use, not a count: five entries have last_index 4 and so
  // last_row 4, while a longer list stops at height - 1. It depends on refresh_count having run.
  last_row = last_index < height - 1 ? last_index : height - 1;
  // Browsing starts on the writer of the message when the book has an entry for that name, because
  // a match moves current_index. realby is preferred over by when it is filled.
  if (!select_mode && message) find(message->realby[0] ? message->realby : message->by, false);
  // An index kept from an earlier use can lie past the end if the file has become shorter since.
  if (current_index > last_index) current_index = last_index;
  aborted = 0;
  run();
  if (aborted) return false;
  // Drawing rows overwrites record, so the chosen entry is read again before the caller uses it.
  read_record(current_index);
  return true;
}

void yuserbase::open_view() {
  // The extra 1 on each axis makes room for the border, so height and width count only the inside.
  OpenWindow(row, column, row + static_cast<int>(height) + 1, column + static_cast<int>(width) + 1, box,
             static_cast<int>(border_attr), 7, -1, -1);
  view_open_ = true;
  // The 28 columns kept back hold the mark, the gaps and the address. At width 78 each text column
  // gets 25: the name starts at 2, the organisation at 28 and the address at 54, which leaves 24
  // for it. The title offsets below follow the same sums and must change together with the format
  // in draw_row.
  column_width = (static_cast<int32_t>(width) - 28) / 2;
  const int title = static_cast<int>(title_attr);
  WindowBorderText("Name", 0, 2, title);
  WindowBorderText("Organisation", 0, column_width + 3, title);
  WindowBorderText("Address", 0, 2 * column_width + 4, title);
  place_cursor(kListPosition);
}

void yuserbase::close_view() {
  // view_open_ guards against closing a window that was not opened by open_view, and a second call
  // does nothing.
  if (!view_open_) return;
  CloseWindow();
  view_open_ = false;
}

void yuserbase::draw_row(uint32_t index, uint32_t at_row, int selected) {
  // This replaces the shared record with the row being drawn. Code that needs the entry under the
  // bar has to read it again after any drawing.
  read_record(index);
  char address[160] = "";
  if (internet_area()) {
    if (record.internet[0]) std::snprintf(address, sizeof address, "<%s>", record.internet);
  } else if (record.ftn.net != 0) {
    char text[kFtnAddressTextSize];
    std::snprintf(address, sizeof address, "(%s)", record.ftn.print(text, nullptr, kFtnPrintDomainBehind));
  }
  // The value serves as both width and precision in the format. A negative precision would count
  // as none and let a long name push the later columns aside, so at least 1 is used.
  const int w = column_width > 0 ? column_width : 1;
  char line[512];
  std::snprintf(line, sizeof line, "%c %-*.*s %-*.*s %s ", record.deleted ? 'D' : ' ', w, w, record.name, w, w,
                record.organisation, address);
  char shown[512];
  // The size passed includes the terminator, hence width + 1 for width characters. On a very wide
  // screen both calls stop at the 511 characters the buffer can hold.
  copy_bounded(shown, line, width + 1 < sizeof shown ? width + 1 : sizeof shown);
  set_width(shown, width < sizeof shown - 1 ? width : sizeof shown - 1);
  const int attribute = static_cast<int>(selected ? bar_attr : window_attr);
  WindowPrintAt(static_cast<int>(at_row), 0, attribute, shown);
}

void yuserbase::update_status() {
  // The count is refreshed here too, so that entries added or packed by another running copy show
  // up in the totals. The page is repainted only while the window is open.
  refresh_count();
  if (changed_ && view_open_) redraw();
  DrawScrollBar(2, static_cast<int>(last_index + 1), static_cast<int>(last_index), static_cast<int>(current_index), 0);
  // Indexes count from 0 and the display from 1: index 4 with last_index 9 reads "5 of 10 (5
  // left)".
  StatusPrintf("Yelvar's Address Book - %d of %d (%d left)", static_cast<int>(current_index + 1),
               static_cast<int>(last_index + 1), static_cast<int>(last_index - current_index));
}

void yuserbase::redraw() {
  refresh_count();
  last_row = last_index < height - 1 ? last_index : height - 1;
  // The entry in the top row is current_index - current_row. With the bar on row 5 but index 3
  // that would be -2, so the bar is placed anew; the same happens when its row lies below the last
  // one in use.
  if (current_row > current_index || current_row > last_row) place_cursor(kListPosition);
  display_page();
  changed_ = false;
  DrawScrollBar(2, static_cast<int>(last_index + 1), static_cast<int>(last_index), static_cast<int>(current_index), 0);
  StatusPrintf("Yelvar's Address Book - %d of %d (%d left)", static_cast<int>(current_index + 1),
               static_cast<int>(last_index + 1), static_cast<int>(last_index - current_index));
}

void yuserbase::key_enter() {
  read_record(current_index);
  if (record.deleted) return;
  // The lock is held for as long as the form is open, and edit_record reads the entry again under
  // it. The user therefore edits the latest stored version, and no other copy can change the book
  // before the write.
  lock_book();
  if (edit_record(current_index)) {
    // current_index is looked at again here on purpose: typing another entry's name in the form
    // moves it, and the write must go to that entry. Editing is not a use, so no stamp is set.
    write_record(current_index, false);
    display_line(1);
  }
  unlock_book();
}

void yuserbase::key_insert() {
  record.clear();
  lock_book();
  // The new index is taken only after locking and counting again; otherwise two copies of the
  // program could both append at the same place.
  refresh_count();
  const uint32_t n = last_index + 1;
  // Index n lies past the last record, so the read in edit_record gives a zeroed record and the
  // form opens blank.
  if (edit_record(n)) {
    if (last_index == n - 1) last_index = n;
    // While the window is not yet full, the new entry takes one more row: with five entries
    // last_row goes from 4 to 5.
    if (last_row < height - 1) last_row = n;
    write_record(n, false);
    current_index = n;
  }
  unlock_book();
  // Runs after a cancelled form as well, so the row limits again match what is really in the file.
  refresh_count();
  last_row = last_index < height - 1 ? last_index : height - 1;
  place_cursor(kListPosition);
}

void yuserbase::key_delete() {
  lock_book();
  refresh_count();
  // The entry is read again under the lock, so the mark is switched from its stored state and
  // changes made by others are kept. A second press takes the mark off; the record keeps its place
  // until the book is packed.
  read_record(current_index);
  record.deleted = record.deleted ? 0 : 1;
  write_record(current_index, false);
  unlock_book();
  redraw();
}

// Returning 0 ends the list and 1 keeps it going. run_list tells the two ways out apart by aborted
// alone.
int yuserbase::on_key() {
  switch (key) {
    case kKeyEsc:
      aborted = 1;
      return 0;
    case kKeyEnter:
      // In select mode Enter picks the entry, so the edit form is reached by it only when
      // browsing.
      if (select_mode_) {
        aborted = 0;
        return 0;
      }
      key_enter();
      return 1;
    case kKeyInsert:
      key_insert();
      return 1;
    case kKeyDelete:
      key_delete();
      return 1;
    case kKeyAltP:
      pack();
      // Packing moves later entries to lower indexes, so the old position may mean another person
      // or none. The bar goes back to the first entry before anything is drawn.
      current_row = 0;
      current_index = 0;
      redraw();
      return 1;
    case kKeyIdleTick:
      IdleTick(0);
      return 1;
    default:
      PlayErrorSound();
      return 1;
  }
}

// ---- the edit form -------------------------------------------------------------------

class addressbook_form : public ywinput2 {
 public:
  addressbook_form(ywindow* window_object, yuserbase& book) : ywinput2(window_object), book_(book) {}

  // Texts in the record's order: macro, name, FTN address, internet, nick,
  // organisation, address 1-3, data, voice, fax, home page, comment 1-3.
  ystring strings[16];

  // The FTN address is a structure, not text, so its slot in the table is an empty filler and is
  // set separately. Net 0 means no address and is shown as a blank field.
  void load(const AddressBookRecord& r) {
    const char* texts[16] = {r.macro,    r.name,       "",          r.internet,    r.nick,     r.organisation,
                             r.address1, r.address2,   r.address3,  r.data_phone,  r.voice_phone, r.fax,
                             r.home_page, r.comment1,  r.comment2,  r.comment3};
    for (int i = 0; i < 16; ++i) strings[i] = texts[i];
    if (r.ftn.net != 0)
      r.ftn.to_ystring(strings[2]);
    else
      strings[2] = "";
  }
  // Only the edited fields are overwritten. The deleted mark, the use stamps and the reserved
  // bytes stay as they are in r, so r must already hold the entry being edited.
  void store(AddressBookRecord& r) const {
    copy_bounded(r.macro, strings[0].text(), sizeof r.macro);
    copy_bounded(r.name, strings[1].text(), sizeof r.name);
    // The old address is cleared before the new text is parsed, so that no part of it carries
    // over.
    r.ftn.reset();
    r.ftn.set_from(strings[2]);
    copy_bounded(r.internet, strings[3].text(), sizeof r.internet);
    copy_bounded(r.nick, strings[4].text(), sizeof r.nick);
    copy_bounded(r.organisation, strings[5].text(), sizeof r.organisation);
    copy_bounded(r.address1, strings[6].text(), sizeof r.address1);
    copy_bounded(r.address2, strings[7].text(), sizeof r.address2);
    copy_bounded(r.address3, strings[8].text(), sizeof r.address3);
    copy_bounded(r.data_phone, strings[9].text(), sizeof r.data_phone);
    copy_bounded(r.voice_phone, strings[10].text(), sizeof r.voice_phone);
    copy_bounded(r.fax, strings[11].text(), sizeof r.fax);
    copy_bounded(r.home_page, strings[12].text(), sizeof r.home_page);
    copy_bounded(r.comment1, strings[13].text(), sizeof r.comment1);
    copy_bounded(r.comment2, strings[14].text(), sizeof r.comment2);
    copy_bounded(r.comment3, strings[15].text(), sizeof r.comment3);
  }

  // The last number of each row is an index into strings and must match the order in load and
  // store. longest leaves out the terminator, hence the + 1 below: a name of 127 characters needs
  // 128 bytes, the size of the record's field. A larger limit would let the user type text that
  // store cuts off.
  void add_fields() {
    struct Field {
      int id, row, column, width, longest, string;
    };
    static constexpr Field kFields[] = {
        {1, 0, 13, 59, 127, 1},   {0, 1, 13, 20, 19, 0},    {5, 1, 46, 26, 39, 4},    {2, 2, 13, 20, 23, 2},
        {3, 2, 46, 26, 127, 3},   {6, 3, 13, 59, 77, 5},    {11, 5, 13, 20, 39, 10},  {12, 6, 13, 20, 39, 11},
        {10, 7, 13, 20, 39, 9},   {7, 5, 46, 26, 77, 6},    {8, 6, 46, 26, 77, 7},    {9, 7, 46, 26, 77, 8},
        {16, 8, 46, 26, 127, 12}, {18, 9, 13, 59, 77, 13},  {19, 10, 13, 59, 77, 14}, {20, 11, 13, 59, 77, 15},
    };
    for (const Field& f : kFields)
      add_field(f.id, f.row, f.column, f.width, &strings[f.string], f.longest + 1, kCaseNone, kEntryClearOnKey);
  }

  // Typing the full name of another entry switches the form to it.
  bool check_field() override {
    // Id 1 is the full name field. find has already put the match into the book's record and moved
    // current_index, so key_enter later writes to that entry. Macros are not compared here, and a
    // name without a match is simply accepted.
    if (current && current->id == 1 && book_.find(current->buffer, false)) {
      load(book_.record);
      reload_fields();
      next_field();
    }
    return true;
  }

 private:
  yuserbase& book_;
};

namespace {

void print_date(ywindow& w, int at_row, int at_column, uint32_t seconds) {
  if (seconds == 0) return;
  const ytm t = seconds_to_tm(seconds);
  // The month is added to the id of the first month name, so a value outside 0 to 11 would fetch
  // an unrelated text; it counts as January instead.
  const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
  char text[32];
  // The year is cut to two digits: tm_year 105 is 2005 and prints as 05.
  std::snprintf(text, sizeof text, "%02d %s %02d", t.tm_mday,
                LangText(static_cast<LangId>(static_cast<int>(LangId::JAN) + month)), (t.tm_year + 1900) % 100);
  w.print_at(at_row, at_column, w.window_attr, text);
}

}  // namespace

// Fills record from the form but does not write it to the file. The caller holds the lock around
// the call and writes when the result is true.
bool yuserbase::edit_record(uint32_t index) {
  const int rows = Video().rows, columns = Video().columns;
  ywindow w;
  // The form takes 16 rows and 75 columns, border included. On a 25 by 80 screen it covers rows 4
  // to 19 and columns 2 to 76, which leaves 14 rows and 73 columns inside for the labels and lines
  // below.
  w.r1 = (rows - 16) / 2;
  w.c1 = (columns - 75) / 2;
  w.r2 = w.r1 + 15;
  w.c2 = w.c1 + 74;
  w.box = UiBox(kColourLists);
  w.border_attr = colour(kRoleBorder);
  w.window_attr = colour(kRoleWindow);
  const int title_colour = colour(kRoleTitle);
  w.title_attr = title_colour == -1 ? 0x71 : title_colour;
  w.shadow_attr = UiShadowColour();
  // A window that cannot be opened counts as a cancelled edit, so callers write nothing.
  if (w.open() != 0) return false;
  w.add_shadow();
  char title[32];
  std::snprintf(title, sizeof title, " Record <%u> ", index + 1);
  w.title(title);

  read_record(index);
  struct Label {
    int row, column;
    const char* text;
  };
  static constexpr Label kLabels[] = {
      {0, 1, "Full Name :"},  {1, 1, "Macro Name:"},  {1, 34, "Nick Name :"},  {2, 1, "Fidonet   :"},
      {2, 34, "Internet  :"}, {3, 1, "Organisat.:"},  {5, 1, "Voice Num.:"},   {6, 1, "Fax Number:"},
      {7, 1, "Data Num. :"},  {5, 34, "Address(1):"}, {6, 34, "Address(2):"},  {7, 34, "Address(3):"},
      {8, 1, "Group     :"},  {8, 34, "Homepage  :"}, {9, 1, "Comment(1):"},   {10, 1, "Comment(2):"},
      {11, 1, "Comment(3):"}, {13, 1, "First Used:"}, {13, 27, "Last Used:"},  {13, 53, "Times Used:"},
  };
  for (const Label& l : kLabels) w.print_at(l.row, l.column, w.window_attr, l.text);
  // The line drawing calls name no window, so this one has to be selected first.
  w.select();
  DrawHorizontalLine(4, 0, 73, w.box, w.border_attr);
  DrawHorizontalLine(12, 0, 73, w.box, w.border_attr);
  print_date(w, 13, 13, record.first_used);
  print_date(w, 13, 38, record.last_used);
  char used[16];
  std::snprintf(used, sizeof used, "%8ld", static_cast<long>(record.times_used));
  w.print_at(13, 64, w.window_attr, used);

  addressbook_form form(&w, *this);
  const int box_set = UiBox(kColourLists);
  form.setup(colour(kRoleInput), colour(kRoleInput), colour(kRoleEdit), BoxCharSets[box_set][kBoxLightShade], 0);
  form.load(record);
  form.add_fields();
  ShowCursor();
  const bool accepted = form.run(6001) == 1;
  HideCursor();
  w.close();
  // The form keeps its own copy of the texts, so they outlast the window. On cancel they are
  // dropped and never reach record.
  if (accepted) form.store(record);
  return accepted;
}
