#pragma once
// Pick lists: the scrolling one-column lists of the toolkit. `ywinpick` is
// the base class of every list screen (area list, thread list, file
// selector, address book, selection masks): it moves the selection bar over
// any number of items shown in a window, scrolls the view under it, skips
// items that cannot be selected and hands every other key to the subclass.
// `BrowseList` is the same loop for callers without a class: a record and a
// table of callbacks.
//
// The base draws nothing of its own except the line under a short list; it
// asks the subclass for every row through draw_row and opens and closes no
// window (open_view and close_view do). Every movement costs work in
// proportion to the window's height, never to the list's length, except
// where it walks over items that cannot be selected.
//
// A list follows the terminal's size unless follows_resize is cleared.
//
// Indexes and rows are unsigned. A list of no items has the last index
// kPickNoItems (count - 1 of a count of 0): it shows the end line on its
// first row, never calls draw_row or can_select, and moves nothing.

#include <cstdint>

#include "yall/keyboard.h"
#include "yall/relayout.h"

constexpr uint32_t kPickNoItems = UINT32_MAX;

// The help viewer comes later in the toolkit and installs these, so that a
// list's help category is current while the list runs. A null hook, or a
// push that does not answer 0, leaves the categories alone (and nothing is
// popped at the end).
struct PickListHelpHooks {
  int (*push)(int32_t category) = nullptr;  // 0 when the category was pushed
  int (*pop)() = nullptr;
};
extern PickListHelpHooks pick_list_help;

// ---- the list class ------------------------------------------------------------

// Subclasses set the position, size, attributes and indexes, open their
// window in open_view and draw their rows in draw_row. The base calls the
// virtual operations at fixed points of run(), which subclasses rely on:
//   open_view      once at the start of run, before anything is shown
//                  (default: display_page)
//   close_view     once at the end of run
//   before_move    before every movement key is carried out
//   update_status  before every key is read
//   draw_row       one item at a window row, with the bar when selected
//   scroll_rows    the view moves by one row: 1 contents up, 0 down
//                  (default: ScrollWindow on the active window)
//   on_key         every key that is not a movement key (in `key`), and
//                  every idle tick, whose result is ignored; 0 leaves run
//   can_select     whenever the bar is about to stop on an item
//   relayout       the terminal changed size (only with follows_resize),
//                  also under a window opened over the list or while a
//                  screen opened from it ran (default: close_view, the
//                  screens below laid out again, the window moved and cut
//                  to the new size, open_view); a subclass whose size
//                  follows the screen's sets it again in its own
//
// The view shows the items from top = current_index - current_row on the
// window rows 0 to last_row. The current index must lie between the first
// and the last index and the current row at most at last_row and at most at
// the current index; every movement keeps it so.
class ywinpick {
 public:
  ywinpick() = default;
  virtual ~ywinpick() = default;
  ywinpick(const ywinpick&) = delete;
  ywinpick& operator=(const ywinpick&) = delete;

  // open_view; the help category pushed when nonzero; the bar moved on
  // when the current item cannot be selected; then update_status, a key
  // (idle ticks go to on_key) and handle_key until it answers 0; the help
  // category popped, close_view. Always 0.
  int run();
  // Carries out `key`: the movement keys (Home, Up, PgUp, End, Down, PgDn,
  // Ctrl-Up, Ctrl-Down) call before_move and the movement and answer 1;
  // any other key goes to on_key, whose answer is returned. The answer is
  // kept in keep_running.
  int handle_key();

  // The bar's movements. Each stops only on a selectable item, going on in
  // the same direction past the others, and sets `direction` (-1 or 1).
  // Up at the first index wraps to the end with `wrap`, Down at the last
  // index to the start; otherwise a bar left on an item that cannot be
  // selected turns back once.
  void cursor_up();
  void cursor_down();
  void page_up();
  void page_down();
  void cursor_home();
  void cursor_end();
  // The items move under a fixed bar by one (Ctrl-Up, Ctrl-Down).
  void scroll_view_up();
  void scroll_view_down();

  // draw_row of the current item at the current row.
  void display_line(int selected);
  // The cursor to the bar's row, and the current item with the bar.
  void show_bar();
  // Every row of the view; under a list that ends above the last row, one
  // row of the box set's horizontal edge in the border attribute, blanks in
  // the window attribute below it. The cursor goes to the bar's row.
  void display_page();
  // Chooses the bar's row for the current item, then display_page. When the
  // list is longer than the window: mode 0 the middle row, 1 a quarter down,
  // -1 three quarters down (each no further than the current index, and
  // lower when the view would run past the end), 2 the row that shows as
  // much as possible below the item, -2 the last row; other modes keep the
  // row. When the list fits, the row is the current index.
  void place_cursor(int mode);

  bool empty() const { return last_index == kPickNoItems; }
  // The index of the view's first row.
  uint32_t top_index() const { return current_index >= current_row ? current_index - current_row : 0; }

  // ---- fields (all 0 on construction) ----
  KeyCode key = 0;                 // the key being handled
  uint8_t keep_running = 0;        // the last answer of handle_key
  int32_t row = 0, column = 0;     // the window's position, for open_view
  uint32_t height = 0, width = 0;  // the interior's size
  int32_t box = 0;
  uint32_t border_attr = 0, window_attr = 0, title_attr = 0, bar_attr = 0;
  uint32_t user_attr1 = 0, user_attr2 = 0, user_attr3 = 0;  // the subclass's own
  const char* title = nullptr;
  uint32_t help_category = 0;  // 0 = none
  uint32_t last_index = 0;     // the highest item index; kPickNoItems: no items
  uint32_t first_index = 0;    // the lowest index the bar may reach
  uint32_t last_row = 0;       // height - 1
  uint32_t current_index = 0;  // the item under the bar
  uint32_t current_row = 0;    // the bar's row in the window
  uint8_t aborted = 0;         // set by subclasses (Esc), read by their callers
  uint8_t wrap = 0;            // Up on the first item goes to the last, and back
  int32_t direction = 0;       // -1 after a move up, 1 after a move down
  uint8_t follows_resize = 1;  // the list lays itself out again in relayout

 protected:
  virtual void open_view() { display_page(); }
  virtual void close_view() {}
  virtual void before_move() {}
  virtual void update_status() {}
  virtual void draw_row(uint32_t index, uint32_t row, int selected) = 0;
  virtual void scroll_rows(int direction);
  virtual int on_key() { return 0; }
  virtual void relayout();
  // The screens under the list laid out again (inside relayout).
  void relayout_below();
  // After relayout changed height: last_row follows it, and the bar's row
  // stays inside the view and at most at the current index.
  void fit_rows();
  virtual bool can_select(uint32_t index) {
    (void)index;
    return true;
  }

 private:
  // An index within first..last that can_select accepts (can_select is
  // never asked about an index outside the list).
  bool selectable(uint32_t index);
  // The first selectable index from `from` up to `to`, or the last one from
  // `from` down to `to`.
  bool find_forward(uint32_t from, uint32_t to, uint32_t& found);
  bool find_backward(uint32_t from, uint32_t to, uint32_t& found);
  // The bar's row that puts item s as near the end row of the view as the
  // items after it allow.
  uint32_t row_ending_at(uint32_t s, uint32_t end_row) const;
  // The turn back of a bar left on an item that cannot be selected, taken
  // once: when it reaches the other end too, no item can be selected.
  void turn_back(void (ywinpick::*movement)());
  void fill_row(uint32_t row, uint32_t attribute, int character);

  bool turning_back_ = false;
  const ScreenLayout* layout_ = nullptr;  // while run() runs
  // The place and size the list was built with, which the default relayout
  // fits to every new size.
  int32_t built_row_ = 0, built_column_ = 0;
  uint32_t built_height_ = 0, built_width_ = 0;
};

// ---- the list loop for callers without a class --------------------------------------

// The fields BrowseList works with; the caller's own fields (window,
// attributes, its data) come in a struct derived from this one, which the
// callbacks cast back.
struct BrowseListRecord {
  int32_t help_category = 0;  // 0 = none
  uint32_t last_index = 0;    // kPickNoItems: no items
  uint32_t first_index = 0;
  uint32_t last_row = 0;
  uint32_t current_index = 0;
  uint32_t current_row = 0;
  int32_t bar = 0;     // 1 while the current line is drawn with the bar
  int32_t result = 0;  // BrowseList's answer, set by the callbacks
  uint8_t wrap = 0;
  int8_t direction = 0;  // -1 or 1
  uint8_t follows_resize = 0;  // the caller lays the list out again in relayout
};

// Open, close, before move and after display may be null. display_line
// draws the current index at the current row (with the bar when `bar` is
// 1); redraw_page draws the whole view; scroll moves the view's contents
// by one row (0 down, 1 up). other_key gets every key that is not a
// movement key and every idle tick (whose answer is ignored); it answers 0
// to leave the list, and leaves behind in *key the key to carry out next:
// 0 when it handled the key, or a movement key. A null other_key leaves
// the list on any such key. relayout (only with follows_resize) gets a
// change of the terminal's size, also one that a screen opened from the
// list took: the caller sizes and opens its window again and redraws; the
// bar and the status follow.
struct BrowseListCallbacks {
  void (*open)(BrowseListRecord* list) = nullptr;
  void (*close)(BrowseListRecord* list) = nullptr;
  void (*before_move)(BrowseListRecord* list) = nullptr;
  void (*after_display)(BrowseListRecord* list) = nullptr;
  void (*display_line)(BrowseListRecord* list) = nullptr;
  void (*redraw_page)(BrowseListRecord* list) = nullptr;
  void (*scroll)(BrowseListRecord* list, int direction) = nullptr;
  int (*other_key)(BrowseListRecord* list, KeyCode* key) = nullptr;
  void (*relayout)(BrowseListRecord* list) = nullptr;
};

// Runs the list until other_key answers 0; returns list->result. The same
// keys as ywinpick move the bar (Home, Up, PgUp, End, Down, PgDn call
// before_move first); every item counts as selectable. A key that other_key
// leaves behind unchanged and that is no movement key is not carried out
// again (it would only be handed back to other_key for ever).
int BrowseList(BrowseListRecord* list, const BrowseListCallbacks* callbacks);
