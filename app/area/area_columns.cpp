// The area selection screen's column layout.

#include "app/area/area_columns.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/area/area_list.h"
#include "app/config/area_definitions.h"
#include "app/config/config_globals.h"
#include "yall/video.h"

namespace {

// Turns the layout text into column starts and widths by reading it twice: once to find the
// columns present, their widths and the separator count, then again to place each start.
// SetupAreaListColumns measures the areas and stores the result in the one object that
// area_list_columns hands out, so the configuration and the screen size must be in place before it
// runs.
constexpr char kLetters[kAreaColumnCount + 1] = "AMDCPUNEG";
constexpr int32_t kDefaultWidths[kAreaColumnCount] = {4, 1, -1, 6, 1, 6, 1, 0, 0};
constexpr int32_t kEchoWidthMax = 80;

int column_of(char ch) {
  // strchr would also match the terminating zero and give index 9, one past the last column.
  const char* at = ch ? std::strchr(kLetters, ch) : nullptr;
  return at ? static_cast<int>(at - kLetters) : -1;
}

// The letter's column and, behind it, the end of its width digits.
int read_letter(const char*& p, int32_t& width, bool& has_width) {
  const int column = column_of(*p);
  ++p;
  has_width = false;
  // Digits count as a width only directly behind a column letter; elsewhere each digit is read as
  // a separator of its own.
  if (column >= 0 && std::isdigit(static_cast<unsigned char>(*p))) {
    char* end;
    const long value = std::strtol(p, &end, 10);
    width = value > 9999 ? 9999 : static_cast<int32_t>(value);
    has_width = true;
    p = end;
  }
  return column;
}

}  // namespace

AreaListColumns& area_list_columns() {
  static AreaListColumns columns;
  return columns;
}

int32_t EchoIdColumnWidth(int32_t longest, int32_t setting) {
  if (setting == 0) return longest;
  if (setting > kEchoWidthMax) setting = kEchoWidthMax;
  // With a longest id of 30, -5 gives 25 and -40 gives 0.
  const int32_t width = setting < 0 ? longest + setting : setting;
  return width < 0 ? 0 : width;
}

AreaListColumns ComputeAreaListColumns(const char* layout, int32_t screen_width, int32_t echo_width,
                                       int32_t group_width) {
  AreaListColumns result;
  AreaColumn* col = result.column;
  for (int i = 0; i < kAreaColumnCount; ++i) col[i].width = kDefaultWidths[i];
  col[kColumnEcho].width = echo_width;
  col[kColumnGroup].width = group_width;
  if (!layout) layout = "";

  int32_t separators = 0;
  for (const char* p = layout; *p;) {
    int32_t width = 0;
    bool has_width = false;
    const int column = read_letter(p, width, has_width);
    if (column < 0) {
      ++separators;
      continue;
    }
    col[column].present = true;
    if (has_width) col[column].width = width;
  }

  int32_t others = 0;
  for (int i = 0; i < kAreaColumnCount; ++i) {
    if (!col[i].present) col[i].width = 0;
    if (i != kColumnDesc) others += col[i].width;
  }
  // An absent description already has width 0 and an explicit one such as "D30" is kept. With the
  // default layout on 80 columns, echo width 20 and group width 1: 80 - 2 - 5 separators - 40
  // leaves 33.
  if (col[kColumnDesc].width == -1) {
    const int32_t rest = screen_width - 2 - separators - others;
    col[kColumnDesc].width = rest < 0 ? 0 : rest;
  }

  // Starts need a second pass, since columns behind the description depend on its final width.
  int32_t position = 0;
  for (const char* p = layout; *p;) {
    int32_t width = 0;
    bool has_width = false;
    const int column = read_letter(p, width, has_width);
    if (column < 0) {
      ++position;
      continue;
    }
    col[column].start = position;
    position += col[column].width;
  }
  return result;
}

void SetupAreaListColumns() {
  int32_t longest = 0;
  bool grouped = false, numbered = false;
  for (uint32_t i = 0; g_area_catalog && i < g_area_catalog->count; ++i) {
    const ymo_area& d = *g_area_catalog->areas[i]->driver;
    const int32_t length = static_cast<int32_t>(std::strlen(d.echoid() ? d.echoid() : ""));
    if (length > longest) longest = length;
    if (d.group) grouped = true;
    if (d.group & kGroupNumbered) numbered = true;
  }
  // One numbered group widens the column for every area.
  const int32_t group_width = grouped && g_config->group_by_area_group ? (numbered ? 3 : 1) : 0;
  area_list_columns() = ComputeAreaListColumns(g_config->arealist_format, Video().columns,
                                               EchoIdColumnWidth(longest, g_config->arealist_width), group_width);
}
