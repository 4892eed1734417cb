// The key table of the input form: one row per key and its handler. Keys
// that no row names go to on_key and, when it leaves them, are typed.
// Handlers that work on the current field only run when there is one.

#include <cctype>

#include "yall/video.h"
#include "yall/winput.h"

struct ywinput2::key_row {
  KeyCode key;
  void (ywinput2::*handler)();
  // Guards the handlers that use current without testing it; the others test it themselves or do
  // without it.
  bool needs_field;
};

// A key named here is neither offered to on_key() nor typed, even when its handler is skipped for
// lack of a field. Without its key_nothing row, Ctrl-U could be typed as its low byte 0x15.
const ywinput2::key_row ywinput2::kKeyTable[] = {
    {kKeyEsc, &ywinput2::key_esc, false},
    {kKeyCtrlEnter, &ywinput2::key_ctrl_enter, false},
    {kKeyEnter, &ywinput2::key_enter, false},
    {kKeyTab, &ywinput2::next_field, true},
    {kKeyShiftTab, &ywinput2::previous_field, true},
    {kKeyUp, &ywinput2::key_up, true},
    {kKeyDown, &ywinput2::key_down, true},
    {kKeyLeft, &ywinput2::key_left, true},
    {kKeyRight, &ywinput2::key_right, true},
    {kKeyHome, &ywinput2::key_home, true},
    {kKeyEnd, &ywinput2::key_end, true},
    {kKeyCtrlHome, &ywinput2::key_ctrl_home, true},
    {kKeyCtrlEnd, &ywinput2::key_ctrl_end, true},
    {kKeyCtrlLeft, &ywinput2::key_word_left, true},
    {kKeyCtrlRight, &ywinput2::key_word_right, true},
    {kKeyBackspace, &ywinput2::key_backspace, true},
    {kKeyDelete, &ywinput2::key_delete, true},
    {kKeyCtrlBackspace, &ywinput2::key_ctrl_backspace, true},
    {0x1414, &ywinput2::key_ctrl_t, true},  // Ctrl-T
    {0x1312, &ywinput2::key_ctrl_r, true},  // Ctrl-R
    {kKeyInsert, &ywinput2::key_insert, false},
    {0x1615, &ywinput2::key_nothing, false},  // Ctrl-U
    {0x1519, &ywinput2::key_nothing, false},  // Ctrl-Y
};

int ywinput2::dispatch_key(KeyCode key) {
  bool handled = false;
  for (const key_row& row : kKeyTable) {
    if (row.key != key) continue;
    if (current || !row.needs_field) (this->*row.handler)();
    handled = true;
    break;
  }
  // The order matters: on_key() sees the key first, also when no field is current, and only a key
  // that it leaves and that has a nonzero low byte is typed.
  if (!handled && !on_key(key) && (key & 0xFF) && current) current->type_char(static_cast<char>(key & 0xFF));
  return done ? 0 : 1;
}

// ---- leaving the form --------------------------------------------------------------------

void ywinput2::key_esc() {
  if (current) leave_field();
  done = 1;
  aborted = 1;
}

// Accepts the form from whichever field is current; check_field() is not asked.
void ywinput2::key_ctrl_enter() {
  if (current) leave_field();
  done = 1;
}

void ywinput2::key_enter() {
  if (!current) {
    done = 1;
    return;
  }
  if (!check_field()) return;
  leave_field();
  // No wrapping here: Enter in the last usable field finds no next one and accepts the form.
  form_field* next = following(current, false);
  if (!next) {
    done = 1;
    return;
  }
  // Set directly, since move_to() would call leave_field() a second time.
  current = next;
  enter_field();
}

// ---- cursor and field moves ------------------------------------------------------------------

void ywinput2::key_left() {
  form_field* f = current;
  if (f->live_mode == kEntryReadOnly || f->cursor == 0) {
    previous_field();
    return;
  }
  f->begin_editing();
  f->place_cursor(f->cursor - 1);
}

void ywinput2::key_right() {
  form_field* f = current;
  // The first Right in a clear-on-first-key field only switches it to editing. Its cursor is
  // already at the end of the text, so going on could leave the field at once.
  if (f->begin_editing()) return;
  if (f->live_mode == kEntryReadOnly || f->cursor >= f->length) {
    next_field();
    return;
  }
  f->place_cursor(f->cursor + 1);
}

void ywinput2::key_home() {
  current->begin_editing();
  current->place_cursor(0);
}

void ywinput2::key_end() {
  current->begin_editing();
  current->cursor_end();
}

void ywinput2::key_ctrl_home() {
  move_to(following(nullptr, false));
  // Entering puts the cursor at the end of a clear-on-first-key or read-only field, so it is moved
  // to the start here. The live mode is unchanged, and a typed character still empties the former.
  if (current) current->place_cursor(0);
}

void ywinput2::key_ctrl_end() {
  move_to(preceding(nullptr, false));
  if (current) current->cursor_end();
}

namespace {

// Letters and digits of the C locale and the code page's letters.
bool is_word_char(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u < 0x80) return std::isalnum(u) != 0;
  return u <= 0x9B || u == 0x9D || (u >= 0x9F && u <= 0xA5) || u == 0xE1;
}

bool is_blank(char c) { return c == ' '; }

}  // namespace

void ywinput2::key_word_left() {
  form_field* f = current;
  if (f->live_mode == kEntryReadOnly) return;
  f->begin_editing();
  int p = f->cursor;
  // Stepping back first gets off the start of a word. In "one two" with the cursor at 7, p goes to
  // 6, runs back to the blank at 3 and ends at 4; from 4 it goes on to 0.
  if (p > 0) --p;
  while (p > 0 && !is_word_char(f->buffer[p])) --p;
  while (p > 0 && is_word_char(f->buffer[p])) --p;
  if (p > 0) ++p;
  f->place_cursor(p);
}

void ywinput2::key_word_right() {
  form_field* f = current;
  if (f->live_mode == kEntryReadOnly) return;
  f->begin_editing();
  int p = f->cursor;
  if (p < f->length) ++p;
  while (p < f->length && is_word_char(f->buffer[p])) ++p;
  while (p < f->length && !is_word_char(f->buffer[p])) ++p;
  f->place_cursor(p);
}

// ---- deleting -----------------------------------------------------------------------------------

void ywinput2::key_backspace() {
  form_field* f = current;
  if (f->live_mode == kEntryReadOnly || f->cursor == 0) return;
  f->begin_editing();
  f->delete_range(f->cursor - 1, 1);
}

void ywinput2::key_delete() {
  form_field* f = current;
  if (f->live_mode == kEntryReadOnly) return;
  f->begin_editing();
  f->delete_range(f->cursor, 1);
}

void ywinput2::key_ctrl_backspace() {
  form_field* f = current;
  if (f->live_mode == kEntryReadOnly || f->cursor == 0) return;
  f->begin_editing();
  // The run removed is all blanks or all non-blanks, so punctuation goes with its word, unlike in
  // the word moves. With "ab", two blanks and the cursor at 4, start goes from 3 to 2 and both
  // blanks are deleted; the next press removes "ab".
  const bool blanks = is_blank(f->buffer[f->cursor - 1]);
  int start = f->cursor - 1;
  while (start > 0 && is_blank(f->buffer[start - 1]) == blanks) --start;
  f->delete_range(start, f->cursor - start);
}

void ywinput2::key_ctrl_t() {
  form_field* f = current;
  if (f->live_mode == kEntryReadOnly || f->cursor >= f->length) return;
  f->begin_editing();
  const bool blanks = is_blank(f->buffer[f->cursor]);
  int end = f->cursor + 1;
  while (end < f->length && is_blank(f->buffer[end]) == blanks) ++end;
  f->delete_range(f->cursor, end - f->cursor);
}

// ---- reloading and the mode ---------------------------------------------------------------------

void ywinput2::key_ctrl_r() {
  form_field* f = current;
  f->reload();
  // enter() leaves the scroll offset alone for clear-on-first-key and read-only fields, so without
  // this a shorter reloaded text could first be drawn from an old offset.
  f->scroll = 0;
  f->cursor = 0;
  // The field's own enter(), not enter_field(), so a subclass's override does not run.
  f->enter();
}

void ywinput2::key_insert() {
  // The mode belongs to the form, so it holds for all its fields and for later runs.
  insert_mode = !insert_mode;
  if (insert_mode)
    CursorNormal();
  else
    CursorBlock();
  if (current) current->show_cursor();
}
