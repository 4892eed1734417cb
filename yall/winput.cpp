// The input form: building the field list, moving between fields and the
// run loop. Field editing is in winput_field.cpp, the key table in
// winput_keys.cpp.

#include "yall/winput.h"

#include <algorithm>

#include "yall/helpview.h"
#include "yall/relayout.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/video.h"

ywinput::ywinput(ywindow* window_object) : window(window_object) {}

ywinput::~ywinput() {
  form_field* f = first_field;
  while (f) {
    form_field* next = f->next;
    YFREE(f->buffer);
    YFREE(f);
    f = next;
  }
}

int ywinput::on_key(KeyCode) { return 0; }
bool ywinput::check_field() { return true; }
void ywinput::enter_field() {
  if (current) current->enter();
}
void ywinput::leave_field() {
  if (current) current->leave();
}

void ywinput::setup(int idle, int active, int edit, int fill, int setup_value) {
  idle_attr = idle;
  active_attr = active;
  edit_attr = edit;
  active_fill = edit_fill = static_cast<uint8_t>(fill);
  setup_byte = static_cast<uint8_t>(setup_value);
}

// ---- building ---------------------------------------------------------------------

form_field* ywinput2::add_field(int id, int row, int column, int width, ystring* destination, int buffer_size,
                                int case_conversion, int entry_mode) {
  // One byte is the least that holds the terminator, so max_length is never negative and
  // buffer[max_length] exists.
  if (buffer_size < 1) buffer_size = 1;
  if (width < 0) width = 0;
  form_field* f = YCALLOC(form_field, 1);
  f->form = this;
  f->width_less_one = width - 1;
  f->setup = setup_byte;
  f->live_mode = entry_mode;
  f->entry_mode = entry_mode;
  f->buffer = YMALLOC(char, buffer_size);
  f->buffer[0] = '\0';
  f->max_length = buffer_size - 1;
  f->destination = destination;
  f->id = id;
  f->row = row;
  f->first_column = column;
  f->last_column = column + width - 1;
  f->case_conversion = case_conversion;
  // reload() uses the buffer, max_length, destination and case conversion, so all four must be set
  // by now. A kEntryNormal field keeps its empty text.
  if (entry_mode != kEntryNormal) f->reload();
  f->attribute = idle_attr;
  f->fill_char = idle_fill;

  // The field goes in behind current and then becomes current, so successive calls keep their
  // order. With no current field it goes to the head of the list. After a run, a new field lands
  // behind the one the run ended in.
  f->prev = current;
  if (current) {
    f->next = current->next;
    if (current->next) current->next->prev = f;
    current->next = f;
  } else {
    f->next = first_field;
    if (first_field) first_field->prev = f;
    first_field = f;
  }
  current = f;
  return f;
}

form_field* ywinput2::find_field(int id) const {
  for (form_field* f = first_field; f; f = f->next)
    if (f->id == id) return f;
  return nullptr;
}

void ywinput2::reload_fields() {
  for (form_field* f = first_field; f; f = f->next) {
    // The live mode decides, not the configured one: a kEntryNormal field that has been entered is
    // kEntryEdited by now and takes its destination's text.
    if (f->live_mode != kEntryNormal) {
      f->reload();
    } else {
      f->buffer[0] = '\0';
      f->length = 0;
    }
    f->scroll = 0;
    f->cursor = 0;
    f->cursor_column = 0;
    f->display();
  }
}

// ---- moving between fields -------------------------------------------------------------

form_field* ywinput2::following(form_field* from, bool wrap) const {
  // A null from starts at the head. The second loop, run only when wrapping, stops short of from,
  // which is itself the last candidate: in a form with one usable field, Tab leaves that field and
  // enters it again.
  for (form_field* f = from ? from->next : first_field; f; f = f->next)
    if (f->can_be_current()) return f;
  if (!wrap) return nullptr;
  for (form_field* f = first_field; f && f != from; f = f->next)
    if (f->can_be_current()) return f;
  return from && from->can_be_current() ? from : nullptr;
}

form_field* ywinput2::preceding(form_field* from, bool wrap) const {
  form_field* last = first_field;
  while (last && last->next) last = last->next;
  for (form_field* f = from ? from->prev : last; f; f = f->prev)
    if (f->can_be_current()) return f;
  if (!wrap) return nullptr;
  for (form_field* f = last; f && f != from; f = f->prev)
    if (f->can_be_current()) return f;
  return from && from->can_be_current() ? from : nullptr;
}

void ywinput2::move_to(form_field* field) {
  if (!field) return;
  // The old field is left while it is still current, since leave_field() acts on current.
  if (current) leave_field();
  current = field;
  enter_field();
}

void ywinput2::next_field() { move_to(following(current, true)); }
void ywinput2::previous_field() { move_to(preceding(current, true)); }

bool ywinput2::go_to_field(int row, int column) {
  for (form_field* f = first_field; f; f = f->next) {
    if (!f->can_be_current() || f->row != row || column < f->first_column || column > f->last_column) continue;
    // A hit on the current field counts as found but runs neither leave_field() nor enter_field().
    if (f != current) move_to(f);
    return true;
  }
  return false;
}

int ywinput2::last_interior_row() const {
  if (!window) return -1;
  const int frame = window->box == kNoFrameBox ? 0 : 1;
  // Counted from 0: a framed window with r1 = 5 and r2 = 14 gives 7, for interior rows 0 to 7.
  return window->r2 - window->r1 - 2 * frame;
}

// Scans row by row away from the field and, in each row, from the cursor's column right to the
// field's end, then left to its start. With columns 10 to 20 and the cursor at 13 it tries 13 to
// 20, then 12 down to 10. A field wholly outside that span is not reached.
void ywinput2::field_above_or_below(int direction) {
  if (!current) return;
  const int last_row = direction < 0 ? 0 : last_interior_row();
  const int cursor_col = current->first_column + current->cursor_column;
  for (int r = current->row + direction; direction < 0 ? r >= last_row : r <= last_row; r += direction) {
    for (int c = cursor_col; c <= current->last_column; ++c)
      if (go_to_field(r, c)) return;
    for (int c = cursor_col - 1; c >= current->first_column; --c)
      if (go_to_field(r, c)) return;
  }
}

// ---- the run -------------------------------------------------------------------------------

void ywinput::relayout() {
  RelayoutScreens();
  if (window && !window->is_open()) {
    // Moved onto the screen, and cut to it where it is still larger, so
    // that the fields are edited within the part that shows.
    FitRectToScreen(window->r1, window->c1, window->r2, window->c2);
    // The lower bounds keep one interior row and column however small the screen is: a framed
    // window with r1 = 4 gets an r2 of at least 6.
    const int frame = window->box == kNoFrameBox ? 0 : 1;
    window->r2 = std::max(std::min(window->r2, Video().rows - 1), window->r1 + 2 * frame);
    window->c2 = std::max(std::min(window->c2, Video().columns - 1), window->c1 + 2 * frame);
    if (window->open() != kWinOk) return;
  }
  // Drawing waits until the window has its final rectangle, because visible_width() cuts each
  // field at that window's edge.
  for (form_field* f = first_field; f; f = f->next) f->display();
  // The cursor kept in the part of the field that the new width shows.
  if (current) current->place_cursor(current->cursor);
}

int ywinput2::run(int help_category) {
  cursor_was_hidden = CursorIsHidden() ? 1 : 0;
  done = 0;
  aborted = 0;
  for (form_field* f = first_field; f; f = f->next) f->display();

  form_field* start = start_id ? find_field(start_id) : nullptr;
  if (!start) start = first_field;
  if (start && !start->can_be_current()) start = following(start, true);
  // Set directly, without move_to(): current may still point to a field from adding or from an
  // earlier run, and leave_field() must not run for that one.
  current = start;
  if (current) enter_field();
  if (insert_mode)
    CursorNormal();
  else
    CursorBlock();
  if (current) current->show_cursor();
  // Also a category of 0 is pushed: help inside the form then falls back
  // on the stack. Only a push that succeeded is popped, or the pop would
  // take an entry that belongs to the screen below.
  const bool help_pushed = PushHelpCategory(help_category) == kWinOk;

  for (;;) {
    const KeyCode key = ReadKey(kReadResize);
    if (key == kKeyResize) {
      relayout();
      continue;
    }
    if (!dispatch_key(key)) break;
  }
  if (help_pushed) PopHelpCategory();

  // Untouched fields are assigned too, so a kEntryNormal field that was never entered stores its
  // empty text.
  if (!aborted)
    for (form_field* f = first_field; f; f = f->next)
      if (f->destination) f->destination->assign(f->buffer);
  if (cursor_was_hidden) HideCursor();
  return aborted ? 0 : 1;
}
