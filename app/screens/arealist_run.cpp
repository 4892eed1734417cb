// Running the area selection screen: its geometry and colours, the row
// numbers of a run, the running screen that the idle work and the exit
// handler reach, and the text of a row.

#include <algorithm>
#include <cstring>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/core/run_values.h"
#include "app/ui/idle_work.h"
#include "app/screens/arealist.h"
#include "app/screens/arealist_columns.h"
#include "app/ui/screen_layout.h"
#include "app/ui/sounds.h"
#include "app/ui/status_line.h"
#include "app/ui/ui_colours.h"
#include "yall/fatal.h"
#include "yall/platform/console.h"
#include "yall/services.h"
#include "yall/tracked_alloc.h"

namespace {

// Colour slots of the area-list group beyond the common roles.
constexpr int kScrollBarSlot = 6;

// Row numbers by area index, with 0 for a separator. They are owned here, from NumberAreaRows
// until FreeAreaRowNumbers; g_row_count is the length of the array.
uint32_t* g_row_numbers = nullptr;
uint32_t g_row_count = 0;
// The innermost running screen. It points to a local object of PickArea, which must put the outer
// value back before it returns.
YPickArealist* g_running = nullptr;

bool area_list_open() { return g_running != nullptr; }

void redraw_running() {
  if (g_running) g_running->redraw();
}

}  // namespace

// ---- construction -------------------------------------------------------------------

YPickArealist::YPickArealist(const char* title_text, int top_row) {
  // Only the pointer is kept, so the caller's title must outlive the screen.
  title = title_text ? title_text : "";
  row = std::max(top_row, 0);
  column = 0;
  const uint32_t areas = g_area_catalog ? g_area_catalog->count : 0;
  last_index = areas ? areas - 1 : kPickNoItems;
  help_category = kAreaListHelp;
  wrap = UiSwitch(kSwitchList) ? 1 : 0;
  follows_resize = 1;

  box = UiBox(kColourArea);
  window_attr = static_cast<uint32_t>(UiColour(kColourArea, kRoleWindow));
  border_attr = static_cast<uint32_t>(UiColour(kColourArea, kRoleBorder));
  title_attr = static_cast<uint32_t>(UiColour(kColourArea, kRoleTitle));
  bar_attr = static_cast<uint32_t>(UiColour(kColourArea, kRoleInput));
  user_attr1 = static_cast<uint32_t>(UiColour(kColourArea, kRoleHighlight));  // the mark
  user_attr2 = static_cast<uint32_t>(UiColourSlot(ColourSlot(kColourArea, kScrollBarSlot)));

  below_header = row != 0 ? 1 : 0;
  // Needs the title and the row set above, and gives the height from which last_row is reckoned
  // below.
  fit_to_screen();
  typed_length = static_cast<uint32_t>(std::strlen(arealist_search_text));
  last_row = areas ? std::min(height - 1, areas - 1) : 0;
}

void YPickArealist::fit_to_screen() {
  const platform::Screen& s = platform::screen();
  width = static_cast<uint32_t>(std::max(s.columns() - 2, 1));
  // A screen of 25 rows with the list at row 0 gives 21 rows; a tiny screen still gives one.
  height = static_cast<uint32_t>(std::max(s.rows() - row - 4, 1));
  // The typed text shares a line's width with the title: a title of 20 characters on 80 columns
  // leaves 59, if the buffer holds that many.
  const int room = s.columns() - static_cast<int>(std::strlen(title)) - 1;
  typed_max = static_cast<uint32_t>(std::clamp(room, 0, static_cast<int>(sizeof arealist_search_text) - 1));
  if (typed_length > typed_max) {
    typed_length = typed_max;
    arealist_search_text[typed_max] = '\0';
  }
}

void YPickArealist::relayout() {
  // The order matters: the old windows go first, then what lies below is rebuilt, and the sizes
  // and columns are reckoned for the new screen before the view opens on them.
  close_view();
  discard_windows();
  // The picker over the reader's header leaves the reader to lay out the
  // screen under it; the full list covers it all.
  if (below_header)
    relayout_below();
  else
    RebuildBaseWindows();
  fit_to_screen();
  ComputeAreaColumns();
  fit_rows();
  // Opening the view can move the bar, so the area it was on is remembered and centred again.
  const uint32_t kept = current_index;
  open_view();
  if (current_index != kept) {
    current_index = kept;
    center_bar();
  }
  update_status();
}

bool YPickArealist::separator(uint32_t index) const {
  return g_area_catalog && index < g_area_catalog->count && g_area_catalog->areas[index]->is_separator();
}

// Returns the first index from here on that is no separator, going round at the end. With areas 0
// to 4 and separators at 3 and 4, a start at 3 gives 0. If there are only separators, the start
// itself comes back, so callers must still check it.
uint32_t YPickArealist::skip_separators(uint32_t index) const {
  if (empty() || index > last_index) return index;
  uint32_t i = index;
  do {
    if (!separator(i)) return i;
    i = i == last_index ? 0 : i + 1;
  } while (i != index);
  return index;
}

void YPickArealist::clear_typed() {
  // The text is shared and outlives the screen, whose constructor takes its length from it, so
  // text and length are emptied together.
  arealist_search_text[0] = '\0';
  typed_length = 0;
}

// ---- the run ---------------------------------------------------------------------------

int32_t PickArea(const char* title, int top_row, uint32_t* area_number) {
  YTRACK("PickArea");
  if (keyboard_state.quit || !g_area_catalog || g_area_catalog->count == 0) return -1;
  PlayEventSound(kEventArealist);
  InstallAreaListHooks();
  if (!AreaColumnsComputed()) ComputeAreaColumns();

  YPickArealist screen(title, top_row);
  // An id that is not in the list, or no id at all, starts the bar on the first row.
  const int start = area_number ? g_area_catalog->AreaIndexById(*area_number) : -1;
  screen.current_index = start >= 0 ? static_cast<uint32_t>(start) : 0;
  SetOwnMessageMarker(false);

  NumberAreaRows();
  // Runs may nest. The inner run frees the row numbers when it ends, and AreaRowNumber then counts
  // for the outer screen instead.
  YPickArealist* outer = g_running;
  g_running = &screen;
  screen.run();
  g_running = outer;
  FreeAreaRowNumbers();

  const uint32_t number = g_area_catalog->AreaIdByIndex(static_cast<int>(screen.current_index));
  if (screen.aborted) {
    // After an abort the area under the bar is handed back here, while the result is -1. After a
    // choice only the result carries the area, and *area_number keeps its old value.
    if (area_number) *area_number = number;
    return -1;
  }
  return static_cast<int32_t>(number);
}

YPickArealist* RunningAreaList() { return g_running; }

void InstallAreaListHooks() {
  // Both functions go through g_running, so the hooks may stay installed when no screen runs.
  idle_hooks.area_list_open = area_list_open;
  idle_hooks.redraw_area_list = redraw_running;
}

// ---- row numbers -------------------------------------------------------------------------

void NumberAreaRows() {
  if (!g_area_catalog) return;
  const uint32_t count = g_area_catalog->count;
  // An array of the right length is filled again in place; one for another count is replaced.
  if (g_row_numbers && g_row_count != count) FreeAreaRowNumbers();
  if (!g_row_numbers && count) {
    g_row_numbers = YCALLOC(uint32_t, count);
    g_row_count = count;
  }
  uint32_t next = 1;
  // An area, a separator and an area get 1, 0 and 2, so separators leave no gap in the numbers.
  for (uint32_t i = 0; i < g_row_count; ++i) g_row_numbers[i] = g_area_catalog->areas[i]->is_separator() ? 0 : next++;
}

void FreeAreaRowNumbers() {
  if (g_row_numbers) YFREE(g_row_numbers);
  g_row_numbers = nullptr;
  g_row_count = 0;
}

uint32_t AreaRowNumber(uint32_t index) {
  if (!g_area_catalog || index >= g_area_catalog->count) return 0;
  // Without stored numbers the count below gives the same result, at the cost of a walk over the
  // areas before this one.
  if (g_row_numbers && index < g_row_count) return g_row_numbers[index];
  if (g_area_catalog->areas[index]->is_separator()) return 0;
  uint32_t n = 1;
  for (uint32_t i = 0; i < index; ++i) n += g_area_catalog->areas[i]->is_separator() ? 0 : 1;
  return n;
}

int32_t AreaIndexOfRowNumber(uint32_t number) {
  // 0 is the number of every separator, so looking for it would find the first of them instead of
  // an area.
  if (!g_area_catalog || number == 0) return -1;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i)
    if (AreaRowNumber(i) == number) return static_cast<int32_t>(i);
  return -1;
}

// ---- the row text ----------------------------------------------------------------------------

void FormatAreaRow(const YPickArealist& screen, char* buffer, uint32_t index) {
  // An index outside the list keeps the default values, which give number 0 and a dash for both
  // counts. The buffer must hold screen.width + 1 bytes.
  AreaRowValues v;
  if (g_area_catalog && index < g_area_catalog->count) {
    const Area& a = *g_area_catalog->areas[index];
    const ymo_area& d = *a.driver;
    v.number = UiSwitch(kSwitchAreaList) ? d.board : AreaRowNumber(index);
    v.in_mark_set = AreaCatalog::InMarkSet(a, g_area_catalog->curmarkset);
    v.description = d.description();
    v.scanned = (a.state & kAreaScanned) != 0;
    // A negative count would turn into a huge unsigned number, so it is shown as 0.
    v.messages = static_cast<uint32_t>(std::max(a.msgnos.count_mirror, 0));
    v.personal = a.pmlist.count_mirror > 0;
    // With arealist_count_new at 0 the unread column shows the last-read position; otherwise, or
    // without a configuration, it shows the unread count.
    const bool last_read = g_config && g_config->arealist_count_new == 0;
    v.unread = last_read ? static_cast<int64_t>(d.lastread_index) : a.last_unread;
    v.changed = (a.state & kAreaUnreadChanged) != 0;
    v.echoid = d.echoid();
    v.group = d.group;
  }
  FormatAreaColumns(AreaColumns(), v, buffer, screen.width);
}
