#pragma once
// The string picker of the toolkit: a null-terminated array of strings in a
// window of its own, laid out in as many columns as fit, with a bar the user
// moves over them, a first-letter search and, when PickTagChar is set,
// tagging in the strings' first character. It runs its own key loop (it is
// no pick-list object). The file picker (yall/filepick.h) is built on it.

#include <cstdint>

// Called once the picker's window is open (a title, a help line...).
using PickOpenFunction = void (*)();

// The character that marks a tagged string; 0 switches tagging off. A
// string's first character is its tag position: a blank is untagged, the
// tag character tagged (the caller prepares the strings with a leading
// blank).
extern int PickTagChar;

// PickString's working state.
struct PickStringLayout {
  int32_t count = 0;    // strings
  int32_t last = -1;    // index of the last string
  int32_t current = 0;  // under the bar
  int32_t top = 0;      // the view's first item, always at a row start
  int32_t bottom = -1;  // the view's last item
  int32_t columns = 1;
  int32_t page = 0;     // items in a full view: columns x height
  int32_t longest = 0;  // the longest string's length, the width of a column
  int32_t width = 0;    // of the interior
  int32_t height = 0;   // of the interior
  int32_t gap = 0;      // blanks between columns
  int32_t lead = 0;     // extra blanks before the first column
  int32_t normal_attr = 0;
  int32_t bar_attr = 0;
};

// Shows strings (ended by a null pointer) in a window r1, c1, r2, c2 (screen
// coordinates, frame included; c2 = -1 makes the window just wide enough for
// the longest string) with the box set and attributes; the border attribute
// is also the scroll-bar attribute. open_function (may be null) runs once
// the window is open. The bar starts on `start` (an index out of range
// counts as 0).
//
// Keys: Enter chooses; Esc leaves unless window_manager.esc_allowed is 0
// (a pending termination of the program always lets it leave); the arrows,
// Home, End, PgUp and PgDn move the bar; a character key moves it to the
// next string, cyclically, that starts with that character in either case
// (the second character when the first string starts with a blank, which
// is then the tag position). With tagging on: "*" tags and "/" untags every
// string; "+" or Insert tags, "-" or Delete untags, Space toggles the
// current one, and a Down key is queued so the bar moves on. Empty strings
// are never tagged (their first byte is the terminator).
//
// Returns the chosen index with code 0, or -1 with window_manager.result:
// 1 after Esc, 8 when the longest string is wider than the interior or the
// interior has no row, 3 for an empty array (no window is opened), or the
// code of the window opening that failed. The window is closed on return.
int PickString(int r1, int c1, int r2, int c2, int box, int border_attr, int window_attr, int bar_attr,
               char* const* strings, int start, PickOpenFunction open_function);
