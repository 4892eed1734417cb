// The screen set-up of start-up, the base windows and the start-up window.

#include "app/startup_screen.h"

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/lang/language_strings.h"
#include "app/ui/status_line.h"
#include "app/ui/ui_colours.h"
#include "app/ui/window_helpers.h"
#include "app/core/version.h"
#include "yall/services.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

constexpr int kNoFrame = 5;
constexpr int kPlainBox = 7;
// A configured size below these minimums is ignored by SetupScreen, not raised to them.
constexpr int kMinConfiguredRows = 10;
constexpr int kMinConfiguredColumns = 80;

// The banner of the start-up window: "#" a full block, "^" an upper and
// "_" a lower half block; in the plain box style every mark is "*".
constexpr const char* kBanner[] = {
    " #   #  #^^^^  #      #   #  _^^^_  #^^^_",
    " ^_ _^  #___   #      #   #  #   #  #___^",
    "   #    #      #      ^_ _^  #^^^#  # ^_ ",
    "   #    #____  #____    ^    #   #  #   #",
};
constexpr int kVersionRow = 4;
constexpr int kVersionEnd = 42;  // the column of the version's last character
constexpr int kTitleColumn = 46;
constexpr const char* kTitle = "   The Yelvar Msg Editor   ";
constexpr int kRuleRow = 6;
constexpr int kDividerColumn = 45;

// The handle of the start-up window, 0 while there is none. ShowStartupScreen sets it and
// DiscardStartupWindow clears it.
int g_startup_window = 0;

// Zero counts as the right edge here: with a width of 80, 0 gives 80, -5 gives 75 and 40 stays 40.
int32_t from_right(int32_t value, int32_t width) { return value <= 0 ? value + width : value; }

// Unlike from_right this leaves 0 alone, because 0 is a valid first column: with a width of 80, -1
// gives 79 and 0 stays 0.
void from_right_if_negative(int32_t& value, int32_t width) {
  if (value < 0) value += width;
}
// For settings held unsigned. The sign test needs the signed value, as an unsigned one is never
// below zero: a stored 4294967286 is -10 and becomes 70 on 80 columns.
void from_right_if_negative(uint32_t& value, int32_t width) {
  int32_t v = static_cast<int32_t>(value);
  from_right_if_negative(v, width);
  value = static_cast<uint32_t>(v);
}

void draw_banner(int box, int attribute) {
  for (int row = 0; row < static_cast<int>(sizeof kBanner / sizeof kBanner[0]); ++row) {
    char line[64];
    int n = 0;
    // The limit keeps one byte of line free for the terminating zero.
    for (const char* p = kBanner[row]; *p && n < static_cast<int>(sizeof line) - 1; ++p) {
      char ch = *p;
      // The plain box test comes first, so that with this style no mark reaches the block
      // characters below. Blanks pass through unchanged in either style.
      if (ch != ' ' && box == kPlainBox) ch = '*';
      else if (ch == '#') ch = static_cast<char>(0xDB);
      else if (ch == '^') ch = static_cast<char>(0xDF);
      else if (ch == '_') ch = static_cast<char>(0xDC);
      line[n++] = ch;
    }
    line[n] = 0;
    WindowPrintAt(row, 0, attribute, line);
  }
}

}  // namespace

void SetupScreen() {
  VideoState& video = Video();
  const int32_t mode = g_config->screen_mode;
  // One setting holds two kinds of value. Above 255 the part over the low byte is a column count,
  // so 33792 gives 33792 >> 8 = 132 columns; other non-zero values are a row count, and 0 leaves
  // the screen as it is.
  if (mode > 255)
    video.SetColumns(mode >> 8);
  else if (mode != 0)
    video.SetRows(mode);
  video.SetIntensity(g_config->intense);
  HideCursor();

  // Read only now, because the mode calls above may have changed the size.
  int rows = video.rows, columns = video.columns;
  // The configured size can only shrink the screen: on 50 rows, a setting of 25 gives 25, while 60
  // or 5 leaves 50.
  if (g_config->screen_rows >= kMinConfiguredRows && g_config->screen_rows < rows) rows = g_config->screen_rows;
  if (g_config->screen_cols >= kMinConfiguredColumns && g_config->screen_cols < columns)
    columns = g_config->screen_cols;
  if (rows != video.rows || columns != video.columns) video.SetScreenSize(columns, rows);
}

void DeriveMarginWidths() {
  const int32_t width = Video().columns;
  ConfigRecord& r = *g_config;
  // The result goes into a different field from the setting, so the margin can be derived again
  // after a resize: a given -1 becomes 79 on 80 columns and 131 on 132.
  r.disp_margin = from_right(r.disp_margin_given, width);
  if (r.disp_margin > width) r.disp_margin = width;
  r.quote_margin = from_right(r.quote_margin_copy, width);
  if (g_editor_settings) {
    EditorSettings& e = *g_editor_settings;
    e.line_width = static_cast<uint32_t>(from_right(static_cast<int32_t>(e.line_width), width));
    e.right_margin = static_cast<uint32_t>(from_right(static_cast<int32_t>(e.right_margin), width));
  }
}

void DeriveHeaderColumns() {
  const int32_t width = Video().columns;
  ConfigRecord& r = *g_config;
  for (int32_t* value : {&r.hdr_date_pos, &r.hdr_date_len, &r.hdr_name_pos, &r.hdr_name_len, &r.hdr_node_pos,
                         &r.hdr_node_len})
    from_right_if_negative(*value, width);
  if (g_editor_settings) {
    EditorSettings& e = *g_editor_settings;
    for (uint32_t* value : {&e.header_name_column, &e.header_name_width, &e.header_node_column, &e.header_node_width})
      from_right_if_negative(*value, width);
  }
}

void CreateBaseWindows() {
  const int rows = Video().rows, columns = Video().columns;
  const int status = UiColour(kColourStatus, kRoleWindow);
  // Rows and columns count from 0: on a 25 by 80 screen the status line is row 24 and the
  // background below takes rows 0 to 23.
  SetStatusLineWindow(OpenWindow(rows - 1, 0, rows - 1, columns - 1, kNoFrame, status, status, -1, -1));
  SetStatusText("");

  // The fill character is shared window manager state, so it is set just for the background window
  // and must go back to a blank afterwards, or later windows would open shaded.
  window_manager.fill_char = BoxCharSets[UiBox(kColourLogo)][kBoxMediumShade];
  OpenWindow(0, 0, rows - 2, columns - 1, kNoFrame, UiColour(kColourBackground, kRoleBorder),
             UiColour(kColourBackground, kRoleWindow), -1, -1);
  window_manager.fill_char = ' ';
}

void ReopenBaseWindows() {
  // The windows' saved cells are of the old size: none of them can be put
  // back, so every window goes and each screen opens its own again.
  while (window_manager.open_count > 0) CloseWindow();
  CreateBaseWindows();
  if (g_config) {
    DeriveMarginWidths();
    DeriveHeaderColumns();
  }
}

void ShowStartupScreen() {
  const int rows = Video().rows, columns = Video().columns;
  const int box = UiBox(kColourLogo);
  const int border = UiColour(kColourLogo, kRoleBorder);
  // On a 25 by 80 screen the window covers rows 1 to 21 and columns 2 to 76, which leaves the
  // status line and a strip of background visible.
  g_startup_window = OpenWindow(1, 2, rows - 4, columns - 4, box, border, UiColour(kColourLogo, kRoleWindow), -1, -1);
  // A handle of 0 means that the window did not open. The drawing is then skipped, but the status
  // text is still set.
  if (g_startup_window) {
    AddWindowShadow();
    draw_banner(box, UiColour(kColourLogo, kRoleHighlight));
    const char* version = LongVersionText();
    // Aligns the version to the right: a text of 10 characters starts at column 42 + 1 - 10 = 33
    // and ends at column 42, short of the divider.
    WindowPrintAt(kVersionRow, kVersionEnd + 1 - static_cast<int>(std::strlen(version)),
                  UiColour(kColourLogo, kRoleWindow), version);
    WindowPrintAt(0, kTitleColumn, UiColour(kColourLogo, kRoleTitle), kTitle);
    // Runs over rows 0 to 6, so that the divider meets the horizontal rule.
    DrawVerticalLine(0, kDividerColumn, kRuleRow + 1, box, border);
    if (const WindowRecord* w = FindWindow(g_startup_window))
      DrawHorizontalLine(kRuleRow, 0, WindowColumns(w), box, border);
  }
  SetStatusText(LangText(LangId::INITIALIZING));
}

void DiscardStartupWindow() {
  if (g_startup_window) DiscardWindow(g_startup_window);
  // With the handle cleared, a second call does nothing.
  g_startup_window = 0;
}
