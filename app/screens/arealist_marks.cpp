// The mark-set picker.

#include "app/screens/arealist_marks.h"

#include <string>

#include "app/area/area_list.h"
#include "app/lang/language_strings.h"
#include "app/screens/arealist.h"
#include "app/ui/prompts.h"
#include "app/ui/ui_colours.h"
#include "yall/keyboard.h"
#include "yall/platform/console.h"
#include "yall/strutil.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

// Shows the mark sets in a framed window, lets their names be edited in place and makes the chosen
// set the current one. PickSelectionMask runs the picker and reads its aborted flag and bar
// position afterwards; on_key ends the run by returning 0 and keeps it going by returning 1. The
// names and the current set live in g_area_catalog, and without it the rows stay blank and nothing
// is stored.
constexpr uint32_t kRows = 16;
constexpr uint32_t kColumns = 47;
constexpr int kWindowFill = 7;
constexpr int kDefaultTitleColour = 0x71;

// Division rounded down, also for a screen narrower than the window.
int floor_half(int n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

}  // namespace

SelMaskPick::SelMaskPick() {
  const platform::Screen& s = platform::screen();
  row = (s.rows() - 18) / 2;
  // The window is 49 columns wide with its frame: a screen of 80 leaves 31, which gives column 14.
  column = floor_half(s.columns() - 49) - 1;
  height = kRows;
  width = kColumns;
  box = UiBox(kColourLists);
  window_attr = static_cast<uint32_t>(UiColour(kColourLists, kRoleWindow));
  border_attr = static_cast<uint32_t>(UiColour(kColourLists, kRoleBorder));
  title_attr = static_cast<uint32_t>(UiColour(kColourLists, kRoleTitle));
  bar_attr = static_cast<uint32_t>(UiColour(kColourLists, kRoleInput));
  user_attr1 = static_cast<uint32_t>(UiColour(kColourLists, kRoleHighlight));
  title = LangText(LangId::SELECTMARK);
  help_category = kMarkSetHelp;
  wrap = 1;
  last_index = kMarkSetCount - 1;
  last_row = kRows - 1;
  // The remainder keeps the bar inside the list. Row and index are equal because the list starts
  // unscrolled.
  current_index = current_row = g_area_catalog ? g_area_catalog->curmarkset % kMarkSetCount : 0;
}

void SelMaskPick::open_view() {
  window = OpenWindow(row, column, row + 17, column + 48, box, static_cast<int>(border_attr), kWindowFill, -1, -1);
  // A title colour of -1 means none is set, so the default is used.
  const int colour = static_cast<int32_t>(title_attr) == -1 ? kDefaultTitleColour : static_cast<int>(title_attr);
  SetWindowTitle(title, 2, colour);
  AddShadow(UiShadowColour());
  display_page();
}

void SelMaskPick::close_view() {
  // CloseWindow takes no handle, so it is called only while this picker's window is the active
  // one.
  if (window && ActiveWindowHandle() == window) CloseWindow();
  window = 0;
}

void SelMaskPick::draw_row(uint32_t index, uint32_t r, int selected) {
  std::string text = " ";
  if (g_area_catalog && index < kMarkSetCount) text += g_area_catalog->marksets[index];
  // Pads the name so that the bar covers the whole row, and cuts one that is too long.
  text.resize(width, ' ');
  WindowPrintAt(static_cast<int>(r), 0, static_cast<int>(selected ? bar_attr : window_attr), text.c_str());
}

int SelMaskPick::on_key() {
  if (key == kKeyEsc) {
    aborted = 1;
    return 0;
  }
  if (key == kKeyEnter) return 0;
  if (key == kKeyIdleTick || key >= 0xFE80 || !g_area_catalog) return 1;
  // The key is typed again into the name's field, where it replaces the old
  // name. It goes in front of keys queued already (a macro's rest).
  StuffKeyFirst(key);
  char name[kMarkSetNameSize];
  // The edit works on a copy, so the stored name changes only when InputLine reports success.
  copy_bounded(name, g_area_catalog->marksets[current_index], sizeof name);
  if (InputLine(name, sizeof name, LangText(LangId::EDITMARKDESCRIPTION), kMarkSetHelp))
    g_area_catalog->SetMarkSetName(static_cast<int>(current_index), name);
  display_line(1);
  return 1;
}

void PickSelectionMask() {
  SelMaskPick picker;
  picker.run();
  // Esc leaves the current set alone, but names edited before it are already stored, so the redraw
  // follows in either case.
  if (!picker.aborted && g_area_catalog) g_area_catalog->curmarkset = static_cast<uint8_t>(picker.current_index);
  if (YPickArealist* screen = RunningAreaList()) screen->redraw();
}
