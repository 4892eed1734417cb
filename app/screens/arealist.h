#pragma once
// The area selection screen: the list of every message area with its counts,
// from which the user picks the area to read (the full screen under a title
// row, top row 0) or the target of a reply, copy, move or file request (below
// the six-row message header, top row 6). It is also where areas are scanned,
// caught up, heated and zapped, where area marks are set and dropped and
// where the current mark set is chosen (the mark-set picker,
// app/screens/arealist_marks.h).
//
// The screen is a pick list (yall/winpick.h) over the areas of the area list
// in their current order; it changes that order only through the list's sort.
// Separators are drawn as lines with their description and never carry the
// bar. Keys reach it through the area-list key set (app/keys); its commands
// are rows of one table (arealist_commands.cpp). Its range and scan menus
// are those of app/ui/menus.h, its scans those of app/scan/area_scan.h, its shell
// app/ui/spawn.h and its semaphore app/area/semaphore_touch.h; the area the
// reader starts in next is the run options' start area (app/core).
//
// Files: arealist_run.cpp (PickArea, the row numbers, the running screen and
// its hooks), arealist_view.cpp (windows, rows, status), arealist_commands.cpp
// (the command table), arealist_search.cpp (type-ahead and the jumps),
// arealist_batch.cpp (scans, heat, zap, catch-up, drop marks),
// arealist_columns.h (the columns), arealist_marks.h (the mark-set picker).

#include <cstddef>
#include <cstdint>

#include "yall/winpick.h"

class Area;

// Help category of the screen.
constexpr uint32_t kAreaListHelp = 2000;

class YPickArealist : public ywinpick {
 public:
  // The geometry and colours for a run with this title below top_row: the
  // list two columns narrower than the screen, screen rows - top_row - 4
  // rows (at least 1), the bar on index 0.
  YPickArealist(const char* title, int top_row);

  // ---- the screen's own fields ----
  int list_window = 0;   // the layout's bordered window of the rows
  int title_window = 0;  // the one-row window above it
  uint32_t typed_length = 0;
  uint32_t personal_found = 0;  // messages found by the last personal-mail scan
  uint32_t personal_areas = 0;  // areas in which they were found
  uint8_t personal_scan = 0;    // the scan being run looks for personal mail
  uint32_t typed_max = 0;       // screen width - title length - 1, at most 80
  uint8_t below_header = 0;     // the top row is not 0

  // The windows of the two layouts live for the whole run of the program:
  // the first opening of a layout makes them, closing hides them, a later
  // opening shows them again.
  static int header_title_window, header_list_window;
  static int full_title_window, full_list_window;
  // Forgets the four windows without restoring the screen (the exit handler).
  static void discard_windows();

  // The bar to the next area of the current mark set after it (wrapping;
  // it stays when there is none), centred.
  void next_marked();
  // The bar to the next area whose echo id holds the typed text (any area
  // when there is none), wrapping, centred.
  void next_match();
  // The bar's row for its index (as high as half the view, lower near the
  // end of the list), then the page.
  void center_bar();
  // Page, bar and status again (after the blanker or a picker).
  void redraw();
  // The typed text emptied (the title shows it at the next status).
  void clear_typed();

  bool separator(uint32_t index) const;
  // From index on, the first area that is not a separator, wrapping past
  // the last row to the first; index itself when every area is one.
  uint32_t skip_separators(uint32_t index) const;

 protected:
  void open_view() override;
  void close_view() override;
  void before_move() override { clear_typed(); }
  // The terminal changed size: the base windows, the columns and this
  // screen's windows made again for it, the bar kept on its area.
  void relayout() override;
  void update_status() override;
  void draw_row(uint32_t index, uint32_t row, int selected) override;
  int on_key() override;
  bool can_select(uint32_t index) override { return !separator(index); }

 private:
  struct Command;
  static const Command kCommands[];

  // Width, height and the typed text's room from the screen size.
  void fit_to_screen();

  // The command handlers: 0 leaves the list.
  int cmd_abort();
  int cmd_ask_quit();
  int cmd_board_numbers();
  int cmd_catch_up();
  int cmd_shell();
  int cmd_drop_marks();
  int cmd_first();
  int cmd_last();
  int cmd_next();
  int cmd_previous();
  int cmd_heat();
  int cmd_macro_or_sound();
  int cmd_next_marked();
  int cmd_next_match();
  int cmd_quit();
  int cmd_scan();
  int cmd_personal_scan();
  int cmd_select();
  int cmd_mark_sets();
  int cmd_sound_stop();
  int cmd_mark_flip();
  int cmd_semaphore();
  int cmd_write_lastread();
  int cmd_zap();
  int cmd_nothing();

  // Typed search with the key as it came in (lower-cased).
  int typed_search(KeyCode key);
  // The bar to target by the last step of the typed search.
  void move_bar_to(uint32_t target);
  // The key's macro of the area-list key set, or the invalid-key sound.
  void macro_or_sound();
  // The area's index after the list was sorted again and renumbered.
  uint32_t sort_keeping(const char* echoid);
  void print_title();
  void draw_headings();
  void heat_or_zap(int range, bool set);
  void scan();

  KeyCode typed_key_ = 0;  // the key being handled, lower-cased, before the lookup
};

// Runs the screen. area_number names the area the bar starts on (index 0
// when the list has no such area); the result is the number of the area
// chosen, or -1. When the user aborts or quits, area_number receives the
// number of the area under the bar. -1 at once when the program-wide quit
// flag is set or the list has no areas. Titles: ">>Pick New Area: " at row
// 0, ">>Answer In Area: " and ">>Filerequest In Area: " at row 6.
int32_t PickArea(const char* title, int top_row, uint32_t* area_number);

// The catch-up command: asks the range (all, current mark set, the area at
// index) and marks every message of those areas read.
void CatchUpAreas(YPickArealist& screen, uint32_t index);
// The drop-marks command: shows how many messages are marked, asks the range
// and empties the marked lists of those areas.
void DropAreaMarks(YPickArealist& screen, uint32_t index);

// The row text of the area at index: screen.width blanks with the columns
// in their places; buffer holds screen.width + 1 bytes.
void FormatAreaRow(const YPickArealist& screen, char* buffer, uint32_t index);

// The row numbers of one run of the screen: separators 0, the other areas
// 1, 2, 3 ... in list order. Allocated by the first call of a run, numbered
// again by the others (after every sort); freed at the end of the run.
void NumberAreaRows();
void FreeAreaRowNumbers();
// The row number of an area; counted on the spot when no run holds them.
uint32_t AreaRowNumber(uint32_t index);
// The area with that row number, or -1.
int32_t AreaIndexOfRowNumber(uint32_t number);

// The running screen, or null (the exit handler, the idle work, the picker).
YPickArealist* RunningAreaList();

// Points the idle work at the screen (whether it is open, its redraw).
// PickArea does it on each run.
void InstallAreaListHooks();
