// The in-memory screen, the headless presenter and the scripted key source.

#include "yall/platform/console.h"

#include <csignal>

#include "yall/platform/clock.h"

namespace platform {

namespace {
// Drawing changes only the cells in memory until present_screen hands them to the installed
// presenter. Presenter and key source are replaceable pointers whose defaults show nothing and
// deliver no keys, so code can run without a terminal. Waits without a key go through the
// installed clock, which lets a fake clock skip them.
Presenter g_headless;
Presenter* g_presenter = &g_headless;

class NoKeys : public KeySource {
 public:
  bool peek(KeyEvent&) override { return false; }
  bool take(KeyEvent&) override { return false; }
  bool wait(int ms) override {
    // A negative wait becomes 0; cast directly, -1 would turn into a sleep of about 49 days.
    clock().sleep_ms(static_cast<uint32_t>(ms > 0 ? ms : 0));
    return false;
  }
};
NoKeys g_no_keys;
KeySource* g_keys = &g_no_keys;

// This type can be set from a signal handler and read by the main program without a torn value.
volatile std::sig_atomic_t g_terminate = 0;
}  // namespace

void Screen::resize(int rows, int columns) {
  if (rows < 1) rows = 1;
  if (columns < 1) columns = 1;
  // A cell's index depends on the column count: row 1 starts at 80 with 80 columns but at 100 with
  // 100. The cells are therefore copied one by one, and get() needs the old dimensions until the
  // copy is done.
  std::vector<Cell> fresh(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  for (int r = 0; r < rows && r < rows_; ++r)
    for (int c = 0; c < columns && c < columns_; ++c)
      fresh[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)] = get(r, c);
  cells_ = std::move(fresh);
  rows_ = rows;
  columns_ = columns;
  // Shrinking could leave the cursor outside the screen, so it is pulled back to the last row or
  // column.
  if (cursor_row >= rows_) cursor_row = rows_ - 1;
  if (cursor_column >= columns_) cursor_column = columns_ - 1;
}

Cell Screen::get(int row, int column) const {
  if (!inside(row, column)) return Cell{};
  return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
}

void Screen::set(int row, int column, Cell cell) {
  if (!inside(row, column)) return;
  cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)] = cell;
}

std::string Screen::row_text(int row) const {
  std::string s;
  for (int c = 0; c < columns_; ++c) s += static_cast<char>(get(row, c).ch);
  return s;
}

Screen& screen() {
  // Built on first use, so it is ready even when called during the start-up of other globals.
  static Screen s;
  return s;
}

Presenter& presenter() { return *g_presenter; }
void set_presenter(Presenter* p) { g_presenter = p ? p : &g_headless; }
void present_screen() { g_presenter->present(screen()); }

KeySource& key_source() { return *g_keys; }
void set_key_source(KeySource* s) { g_keys = s ? s : &g_no_keys; }

bool ScriptedKeySource::peek(KeyEvent& out) {
  if (events_.empty()) return false;
  out = events_.front();
  return true;
}

bool ScriptedKeySource::take(KeyEvent& out) {
  if (events_.empty()) return false;
  // Copied before the pop, which destroys the queued event.
  out = events_.front();
  events_.pop_front();
  return true;
}

bool ScriptedKeySource::wait(int ms) {
  if (!events_.empty()) return true;
  clock().sleep_ms(static_cast<uint32_t>(ms > 0 ? ms : 0));
  return !events_.empty();
}

bool termination_requested() { return g_terminate != 0; }
void request_termination() { g_terminate = 1; }

}  // namespace platform
