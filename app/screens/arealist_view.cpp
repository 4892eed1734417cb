// What the area selection screen shows: its two windows per layout (made
// once, then hidden and shown again), the column headings in the list's top
// frame, the rows, the status line, the title row with the typed text and
// the scroll bar.

#include <algorithm>
#include <cstring>
#include <string>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/core/run_values.h"
#include "app/lang/language_strings.h"
#include "app/screens/arealist.h"
#include "app/screens/arealist_columns.h"
#include "app/ui/ui_colours.h"
#include "yall/platform/console.h"
#include "yall/services.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

// Shows the area list in two windows, a title row and a framed list below it. The handles here are
// static, so they outlive the screen object: open_view picks the pair for its layout, shows the
// hidden windows again or makes new ones, and close_view only hides them. The list is shown last
// and must be the active window for redraw and the scroll bar to do anything. draw_row prints one
// row by the shared column layout, and center_bar chooses the bar's row before it displays the
// page.
int YPickArealist::header_title_window = 0;
int YPickArealist::header_list_window = 0;
int YPickArealist::full_title_window = 0;
int YPickArealist::full_list_window = 0;

namespace {

struct Rect {
  int r1, c1, r2, c2;
};

WindowRecord* hidden_window(int handle) {
  // A handle of 0 means no window and ends the loop at once.
  for (WindowRecord* w = window_manager.hidden; handle && w; w = w->below)
    if (w->handle == handle) return w;
  return nullptr;
}

bool is_open(int handle) {
  for (WindowRecord* w = window_manager.active; handle && w; w = w->below)
    if (w->handle == handle) return true;
  return false;
}

// A saved window can be shown again when it is still hidden with the size
// it needs now (the screen may have changed size since).
bool reusable(int handle, const Rect& r) {
  const WindowRecord* w = hidden_window(handle);
  return w && w->r1 == r.r1 && w->c1 == r.c1 && w->r2 == r.r2 && w->c2 == r.c2;
}

// Only a hidden window is discarded, but the handle is zeroed in either case, so that the caller
// can store a new one.
void drop_saved(int& handle) {
  if (hidden_window(handle)) DiscardWindow(handle);
  handle = 0;
}

void hide(int handle) {
  if (!is_open(handle)) return;
  // HideWindow takes no handle, so the window has to be the active one first.
  if (ActiveWindowHandle() != handle) ActivateWindow(handle);
  HideWindow();
}

// Rows print inside the frame and headings on the frame itself, where the same column lies one
// further right.
int heading_column(const AreaColumn& c) { return c.position + 1; }

void heading(const char* text, int column, int attribute) {
  // A right-aligned heading longer than its column can start too far left; this keeps it off the
  // frame's corner.
  if (column < 1) column = 1;
  WindowBorderText(text, 0, column, attribute);
}

}  // namespace

// Zeroing the handles makes the next open_view build its windows anew, headings included.
void YPickArealist::discard_windows() {
  for (int* handle : {&header_list_window, &header_title_window, &full_list_window, &full_title_window}) {
    if (*handle && FindWindow(*handle)) DiscardWindow(*handle);
    *handle = 0;
  }
}

// ---- opening and closing -------------------------------------------------------------

void YPickArealist::open_view() {
  int& saved_title = below_header ? header_title_window : full_title_window;
  int& saved_list = below_header ? header_list_window : full_list_window;
  const int right = platform::screen().columns() - 1;
  const Rect title_rect{row, 0, row, right};
  // The list needs height rows plus two frame lines: with row 0 and height 20 the title is on row
  // 0 and the list window covers 1 to 22.
  const Rect list_rect{row + 1, 0, row + static_cast<int>(height) + 2, right};

  // The windows are reused as a pair; if either no longer fits, both are made again.
  if (reusable(saved_title, title_rect) && reusable(saved_list, list_rect)) {
    UnhideWindow(saved_title);
    title_window = saved_title;
    // The typed text may have changed while the window was hidden.
    print_title();
    UnhideWindow(saved_list);
    list_window = saved_list;
  } else {
    drop_saved(saved_list);
    drop_saved(saved_title);
    title_window = OpenWindow(title_rect.r1, title_rect.c1, title_rect.r2, title_rect.c2, kNoFrameBox,
                              static_cast<int>(window_attr), static_cast<int>(window_attr), -1, -1);
    print_title();
    list_window = OpenWindow(list_rect.r1, list_rect.c1, list_rect.r2, list_rect.c2, box,
                             static_cast<int>(border_attr), static_cast<int>(window_attr),
                             static_cast<int>(user_attr2), -1);
    // Headings are written into the frame only here, so a reused window shows those it was made
    // with.
    draw_headings();
    saved_title = title_window;
    saved_list = list_window;
  }

  // With the switch on and the screen at the top row, a bar outside the current mark set goes to
  // the next marked area. next_marked ends in center_bar itself, so the page is displayed on both
  // paths.
  const bool jump = UiSwitch(kSwitchAreaListStart) && row == 0 && !empty() &&
                    !AreaCatalog::InMarkSet(*g_area_catalog->areas[current_index], g_area_catalog->curmarkset);
  if (jump)
    next_marked();
  else
    center_bar();
}

// The saved handles stay set, which lets open_view find the windows again.
void YPickArealist::close_view() {
  hide(list_window);
  hide(title_window);
}

void YPickArealist::draw_headings() {
  const AreaColumnLayout& l = AreaColumns();
  const int attribute = static_cast<int>(title_attr);
  auto right_aligned = [&](area_column c, const char* text) {
    if (!l.shown(c) || !*text) return;
    // The text ends on the column's last place: position 40, width 6 and a text of 4 give 41 + 6 -
    // 4 = 43, so it covers 43 to 46 on the frame.
    heading(text, heading_column(l[c]) + l[c].width - static_cast<int>(std::strlen(text)), attribute);
  };
  if (l.shown(kColumnArea)) {
    // When the mark column directly follows the area column, the heading moves one place right.
    const bool joined = l.shown(kColumnMark) && l[kColumnMark].position == l[kColumnArea].position + l[kColumnArea].width;
    heading(LangText(LangId::AREACOLUMN), heading_column(l[kColumnArea]) + (joined ? 1 : 0), attribute);
  }
  if (l.shown(kColumnDescription)) heading(LangText(LangId::DESCCOLUMN), heading_column(l[kColumnDescription]), attribute);
  right_aligned(kColumnCount, LangText(LangId::MSGSCOLUMN));
  const int32_t setting = g_config ? g_config->arealist_count_new : 1;
  // Without a configuration the setting counts as 1. Values other than 0 and 1 give an empty text,
  // which right_aligned skips.
  right_aligned(kColumnUnread, setting == 1 ? LangText(LangId::NEW) : setting == 0 ? LangText(LangId::LASTCOLUMN) : "");
  if (l.shown(kColumnEcho)) heading(LangText(LangId::ECHOIDCOLUMN), heading_column(l[kColumnEcho]), attribute);
  if (l.shown(kColumnGroup))
    heading(l[kColumnGroup].width > 2 ? LangText(LangId::GRP) : "G", heading_column(l[kColumnGroup]), attribute);
}

// ---- rows --------------------------------------------------------------------------------

void YPickArealist::draw_row(uint32_t index, uint32_t r, int selected) {
  if (!g_area_catalog || index >= g_area_catalog->count) return;
  const Area& a = *g_area_catalog->areas[index];
  const AreaColumnLayout& l = AreaColumns();
  const int w = static_cast<int>(width);
  const int y = static_cast<int>(r);

  if (a.is_separator()) {
    const int line = BoxCharSets[box >= 0 && box < kBoxSetCount ? box : 0][kBoxTop];
    // The name starts at the description column, or at the echo column when that is not shown. The
    // limit w keeps w - c from going negative.
    const int c = std::min(l.shown(kColumnDescription) ? l[kColumnDescription].position : l[kColumnEcho].position, w);
    std::string text = a.driver->description();
    if (text.size() > static_cast<size_t>(w - c)) text.resize(static_cast<size_t>(w - c));
    if (c > 0) WindowFillRun(y, 0, static_cast<int>(border_attr), line, c);
    WindowPrintAt(y, c, static_cast<int>(title_attr), text.c_str());
    // With w 80, c 10 and a name of 15, the line fills 0 to 9, the name 10 to 24, and the line the
    // remaining 55.
    const int rest = w - c - static_cast<int>(text.size());
    if (rest > 0) WindowFillRun(y, c + static_cast<int>(text.size()), static_cast<int>(border_attr), line, rest);
    return;
  }

  // One character more than the row, for the terminating null.
  std::string text(width + 1, '\0');
  FormatAreaRow(*this, text.data(), index);
  WindowPrintAt(y, 0, static_cast<int>(selected ? bar_attr : window_attr), text.c_str());
  // The mark is printed over the finished row to get a colour of its own, except under the bar.
  if (l.shown(kColumnMark) && l[kColumnMark].position < w &&
      AreaCatalog::InMarkSet(a, g_area_catalog->curmarkset))
    WindowPrintChar(y, l[kColumnMark].position, static_cast<int>(selected ? bar_attr : user_attr1), l.mark_char);
}

// Puts the bar mid-page unless the list's start or end is near. With last_row 20 and last_index
// 50, index 5 goes to row 5, 30 to row 10, and 45 to row 15, so that index 50 fills the last row.
void YPickArealist::center_bar() {
  if (!empty()) {
    const uint32_t half = last_row / 2;
    if (current_index <= half) {
      current_row = current_index;
    } else {
      current_row = half;
      const uint32_t following = last_index - current_index;
      if (following < last_row - half) current_row = last_row - following;
    }
    // In a list shorter than the page the row can come out above the index: index 11 of last_index
    // 12 gives 19, cut to 11 here. Otherwise the page would start before index 0.
    current_row = std::min({current_row, current_index, last_row});
  }
  display_page();
}

void YPickArealist::redraw() {
  // Only while the list is on top: a menu or prompt over it keeps its face.
  if (!list_window || ActiveWindowHandle() != list_window) return;
  display_page();
  update_status();
}

// ---- status ------------------------------------------------------------------------------

void YPickArealist::print_title() {
  std::string text = std::string(title ? title : "") + arealist_search_text;
  // Cuts or pads to the screen width; the blanks wipe what a longer typed text left behind.
  text.resize(static_cast<size_t>(std::max(platform::screen().columns(), 0)), ' ');
  PrintInWindow(title_window, 0, 0, static_cast<int>(window_attr), text.c_str());
}

void YPickArealist::update_status() {
  if (!empty()) {
    const Area& a = *g_area_catalog->areas[current_index];
    // Negative counts become 0 before the unsigned conversion, which would turn -1 into
    // 4294967295.
    const uint32_t messages = static_cast<uint32_t>(std::max(a.msgnos.count_mirror, 0));
    StatusPrintf("%s: %u %s, %u %s, %u %s", a.echoid(), messages,
                 messages == 1 ? LangText(LangId::MSGWORD) : LangText(LangId::MSGSWORD),
                 static_cast<uint32_t>(std::max(a.last_unread, 0)), LangText(LangId::UNREADWORD),
                 static_cast<uint32_t>(std::max(a.pmlist.count_mirror, 0)), LangText(LangId::PERSONAL));
  }
  print_title();
  if (UiSwitch(kSwitchScrollBarAreas) && list_window && ActiveWindowHandle() == list_window && !empty())
    DrawScrollBar(2, static_cast<int>(last_index + 1), static_cast<int>(last_index), static_cast<int>(current_index), 0);
}
