#pragma once
// Input forms: one-line edit fields at fixed places in a window, each
// editing a copy of a destination string. `ywinput` is the form bound to a
// window object and holds the field list; `ywinput2` adds the field
// editing, the key table and the run loop. The application derives its
// forms from `ywinput2` and refines them through the virtual operations
// below, which the base calls at fixed points:
//   on_key       every key the key table does not handle, before it is typed;
//   check_field  Enter in a field (false keeps the cursor there);
//   enter_field  whenever a field becomes current;
//   leave_field  whenever the current field is left, and on Esc and Ctrl-Enter;
//   relayout     the terminal changed size while the form ran.
// A form edits its buffers only: the destinations change when the form is
// accepted, every buffer assigned to its destination in field order.
//
// Fields are drawn with WindowPrintField into the form's window, which is
// selected first when it is not the active one. Positions are window
// relative. A field that reaches past the window's right edge is edited
// within the part that lies inside the window, so the cursor never leaves
// the interior. Keys that cannot act (a full buffer, a read-only field, no
// field above) do nothing; there are no error results.
//
// Picture codes (picture_char_ok of yall/strutil.h) are a subclass's
// business: its on_key consumes the characters the picture refuses.

#include <cstdint>

#include "yall/keyboard.h"
#include "yall/ystring.h"
#include "yall/ywindow.h"

class ywinput;

// Case conversion of a field.
enum form_case : int32_t {
  kCaseNone = 0,
  kCaseLower = 1,
  kCaseUpper = 2,
  kCaseWords = 3,  // capitalize_words
};

// Entry modes: what the buffer holds at construction and what entering the
// field and its first editing key do.
enum form_entry : int32_t {
  // Empty buffer; entering shows the edit attribute and fill, cursor at the
  // start, and the live mode becomes kEntryEdited.
  kEntryNormal = 0,
  // The destination's text; entering puts the cursor at the start and
  // leaves the attribute alone.
  kEntryEdited = 1,
  // The destination's text, shown in the active attribute with the cursor
  // at the end; a typed character empties the buffer first, a cursor key
  // keeps the text, and either switches to the edit attribute and the live
  // mode kEntryEdited.
  kEntryClearOnKey = 2,
  // The destination's text, which nothing can change; Left and Right leave
  // the field instead of moving inside it, the word keys do nothing, Home
  // and End still show either end of a long text.
  kEntryReadOnly = 3,
};

// One edit field (tracked allocation, owned by its form).
struct form_field {
  ywinput* form;
  int32_t cursor_column;   // the cursor's offset from the field's first column
  int32_t width_less_one;  // -1: the field can never become current
  int32_t attribute;       // as drawn now
  uint8_t setup;           // the form's setup byte
  uint8_t fill_char;       // pads the visible part after the text
  int32_t live_mode;       // form_entry, as the field is now
  char* buffer;            // max_length + 1 bytes
  int32_t scroll;          // index of the first visible character
  int32_t length;
  int32_t cursor;  // index into the buffer, 0..length
  int32_t max_length;
  ystring* destination;  // the caller's; may be null (an empty source, never assigned)
  int32_t id;
  int32_t row, first_column, last_column;
  int32_t case_conversion;  // form_case
  int32_t entry_mode;       // form_entry, as configured
  form_field* prev;
  form_field* next;

  // Shows the field as its live mode wants it on entering (the table of
  // form_entry) and puts the cursor there.
  void enter();
  // Back to the start of the text; a field that was not edited (clear on
  // first key, read-only) returns to the idle attribute and fill, an edited
  // one keeps its look so that the form shows what was typed into.
  void leave();
  // The length becomes that of the text in the buffer (cut to the maximum
  // length) and the cursor goes to its end; the field is redrawn. For
  // forms that write into the buffer themselves.
  void update_length();

  // ---- the field's machinery, used by the form ----
  bool can_be_current() const { return width_less_one >= 0; }
  bool is_current() const;
  // The columns shown: the width, cut at the window's right edge (at least
  // one for a field that can become current).
  int visible_width() const;
  // The visible part from the scroll offset, padded with the fill character.
  void display();
  // Cursor to a buffer index (clamped to the text), scrolling the field when
  // the index lies outside the visible part.
  void place_cursor(int position);
  // The console cursor to the field's cursor cell (only while current).
  void show_cursor() const;
  // Buffer from the destination, cut to the maximum length, case-converted,
  // measured.
  void reload();
  void convert_case();
  // A clear-on-first-key field's first editing action: edit attribute and
  // fill, live mode kEntryEdited. True when the field switched.
  bool begin_editing();
  // Algorithms of typing and deleting; each redraws the field.
  void type_char(char c);
  void delete_range(int position, int count);
  void cursor_end();
};

class ywinput {
 public:
  // No fields, attributes 7, blank fill characters, insert mode.
  explicit ywinput(ywindow* window_object);
  // Frees every field and its buffer; the destinations are the caller's.
  virtual ~ywinput();
  ywinput(const ywinput&) = delete;
  ywinput& operator=(const ywinput&) = delete;

  // Nonzero: the key is consumed. The default handles nothing, so the
  // key's character is typed.
  virtual int on_key(KeyCode key);
  // Enter in the current field; false refuses the value.
  virtual bool check_field();
  virtual void enter_field();
  virtual void leave_field();
  // The terminal changed size while the form ran. The default lays the
  // screens below out again (yall/relayout.h); a window of the form's own,
  // which they close, opens again at its rectangle moved onto the screen;
  // then every field is drawn again with the cursor in the current one. A
  // form in a screen's window finds it opened again by that screen and
  // draws what it adds itself, before calling this.
  virtual void relayout();

  // The fill character becomes the active and edit fill characters.
  void setup(int idle, int active, int edit, int fill, int setup_value);

  form_field* first_field = nullptr;  // in adding order
  form_field* current = nullptr;
  int32_t idle_attr = 7;
  int32_t active_attr = 7;
  int32_t edit_attr = 7;
  uint8_t setup_byte = 0;
  uint8_t idle_fill = ' ';
  uint8_t active_fill = ' ';
  uint8_t edit_fill = ' ';
  int32_t insert_mode = 1;  // 0: overwrite
  int32_t done = 0;
  int32_t aborted = 0;
  int32_t start_id = 0;  // the field that a run starts in; 0: the first
  uint8_t cursor_was_hidden = 0;
  ywindow* window;
};

class ywinput2 : public ywinput {
 public:
  explicit ywinput2(ywindow* window_object) : ywinput(window_object) {}

  // A field after the current one, which it becomes. Entry modes other than
  // kEntryNormal copy the destination's text, cut to buffer_size - 1
  // characters; the case conversion is applied and the field is shown idle.
  // A width below 1 makes a field that can never become current; a buffer
  // size below 1 counts as 1 (an empty text).
  form_field* add_field(int id, int row, int column, int width, ystring* destination, int buffer_size,
                        int case_conversion, int entry_mode);
  form_field* find_field(int id) const;
  // Every field's buffer back from its destination (emptied while its live
  // mode is kEntryNormal), case-converted and redrawn; between runs.
  void reload_fields();
  // Shows the fields, edits them until the form is done and, unless it was
  // aborted, assigns every buffer to its destination. 1 accepted, 0 aborted.
  // The run starts in the field with start_id (0 or an id no field has: the
  // first field); when that field cannot become current, in the next one
  // that can. A form without such a field still reads keys: Enter and
  // Ctrl-Enter accept it, Esc aborts it, and no virtual operation but
  // on_key is called. The help category is current while the form runs
  // (pushed and popped on the help viewer's stack, yall/helpview.h).
  int run(int help_category);
  // One key of the key table; returns 0 once the form is done.
  int dispatch_key(KeyCode key);
  // The field that contains the window cell, when it can become current,
  // becomes current (leaving the old one and entering it). False: none.
  bool go_to_field(int row, int column);
  // Leave, then enter the next field that can become current, wrapping.
  void next_field();
  void previous_field();

 private:
  struct key_row;
  static const key_row kKeyTable[];

  // The next (or previous) field after `from` that can become current,
  // wrapping around the list when asked; null when there is none.
  form_field* following(form_field* from, bool wrap) const;
  form_field* preceding(form_field* from, bool wrap) const;
  void move_to(form_field* field);
  void field_above_or_below(int direction);
  int last_interior_row() const;

  void key_esc();
  void key_ctrl_enter();
  void key_enter();
  void key_up() { field_above_or_below(-1); }
  void key_down() { field_above_or_below(1); }
  void key_left();
  void key_right();
  void key_home();
  void key_end();
  void key_ctrl_home();
  void key_ctrl_end();
  void key_word_left();
  void key_word_right();
  void key_backspace();
  void key_delete();
  void key_ctrl_backspace();
  void key_ctrl_t();
  void key_ctrl_r();
  void key_insert();
  void key_nothing() {}
};
