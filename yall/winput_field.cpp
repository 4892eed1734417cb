// One edit field of an input form: its look by entry mode, the cursor and
// the scroll offset, drawing, and the editing operations on its buffer.
// The key table that calls them is in winput_keys.cpp.
//
// The cursor is a buffer index from 0 to the length; the visible part starts
// at the scroll offset, and the cursor always lies inside it.

#include <cstring>

#include "yall/strutil.h"
#include "yall/winput.h"

bool form_field::is_current() const { return form && form->current == this; }

int form_field::visible_width() const {
  if (!can_be_current()) return 0;
  int width = width_less_one + 1;
  const ywindow* w = form ? form->window : nullptr;
  if (w) {
    const int frame = w->box == kNoFrameBox ? 0 : 1;
    const int room = (w->c2 - w->c1 + 1 - 2 * frame) - first_column;
    if (room < width) width = room;
  }
  return width < 1 ? 1 : width;
}

void form_field::display() {
  const int width = visible_width();
  if (width == 0 || !form || !form->window) return;
  // Past the terminator the buffer holds nothing worth showing.
  const char* text = scroll < length ? buffer + scroll : "";
  form->window->print_field(row, first_column, attribute, text, width, fill_char, attribute);
}

void form_field::show_cursor() const {
  if (is_current() && form->window) form->window->set_cursor(row, first_column + cursor_column);
}

void form_field::place_cursor(int position) {
  if (position > length) position = length;
  if (position < 0) position = 0;
  cursor = position;
  const int width = visible_width();
  const int old_scroll = scroll;
  if (cursor < scroll) scroll = cursor;
  if (width > 0 && cursor > scroll + width - 1) scroll = cursor - width + 1;
  cursor_column = cursor - scroll;
  if (scroll != old_scroll) display();
  show_cursor();
}

void form_field::cursor_end() {
  // A full buffer has no cell behind its text: the cursor stays on the last
  // character.
  place_cursor(length == max_length && length > 0 ? length - 1 : length);
}

void form_field::convert_case() {
  switch (case_conversion) {
    case kCaseLower:
      strlwr_cp437(buffer);
      break;
    case kCaseUpper:
      strupr_cp437(buffer);
      break;
    case kCaseWords:
      capitalize_words(buffer);
      break;
    default:
      break;
  }
}

void form_field::reload() {
  copy_bounded(buffer, destination ? destination->text() : "", static_cast<size_t>(max_length) + 1);
  convert_case();
  length = static_cast<int32_t>(std::strlen(buffer));
}

void form_field::update_length() {
  buffer[max_length] = '\0';
  length = static_cast<int32_t>(std::strlen(buffer));
  if (scroll > length) scroll = 0;
  display();
  place_cursor(length);
}

void form_field::enter() {
  switch (live_mode) {
    case kEntryNormal:
      attribute = form->edit_attr;
      fill_char = form->edit_fill;
      live_mode = kEntryEdited;
      scroll = 0;
      display();
      place_cursor(0);
      break;
    case kEntryClearOnKey:
    case kEntryReadOnly:
      attribute = form->active_attr;
      fill_char = form->active_fill;
      display();
      cursor_end();
      break;
    default:
      scroll = 0;
      display();
      place_cursor(0);
      break;
  }
}

void form_field::leave() {
  if (live_mode != kEntryEdited) {
    attribute = form->idle_attr;
    fill_char = form->idle_fill;
  }
  scroll = 0;
  cursor = 0;
  cursor_column = 0;
  display();
}

bool form_field::begin_editing() {
  if (live_mode != kEntryClearOnKey) return false;
  attribute = form->edit_attr;
  fill_char = form->edit_fill;
  live_mode = kEntryEdited;
  display();
  return true;
}

void form_field::type_char(char c) {
  if (live_mode == kEntryReadOnly) return;
  if (live_mode == kEntryClearOnKey) {
    buffer[0] = '\0';
    length = 0;
    scroll = 0;
    cursor = 0;
    begin_editing();
  }
  // Neither mode lets a field grow past its maximum length.
  if (cursor >= max_length) return;
  if (form->insert_mode) {
    if (length >= max_length) return;
    std::memmove(buffer + cursor + 1, buffer + cursor, static_cast<size_t>(length - cursor) + 1);
    ++length;
  } else if (cursor == length) {
    buffer[++length] = '\0';
  }
  if (case_conversion == kCaseLower) c = to_lower_cp437(c);
  if (case_conversion == kCaseUpper) c = to_upper_cp437(c);
  buffer[cursor] = c;
  if (case_conversion == kCaseWords) capitalize_words(buffer);
  display();
  place_cursor(cursor + 1);
}

void form_field::delete_range(int position, int count) {
  if (position < 0 || count <= 0 || position >= length) return;
  if (count > length - position) count = length - position;
  std::memmove(buffer + position, buffer + position + count, static_cast<size_t>(length - position - count) + 1);
  length -= count;
  place_cursor(position);
  display();
}
