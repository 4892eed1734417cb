#pragma once
// The columns of the area selection screen: where each of the nine column
// letters of the area-list layout setting (AREACOLUMNLAYOUT, default
// "AM D CPUN E G ") stands in a row and how wide it is, and the row text of
// an area made from them. The layout is computed once, when start-up has
// the area list and the screen size; the screen (app/screens/arealist.h)
// reads it for every row it draws and for its headings.
//
// Layout text: the letters are placed in the order written; digits right
// behind a letter set that column's width; every other character (blanks,
// digits not behind a letter, other letters) is one column of blanks. A
// letter missing from the text has width 0 and shows nothing.
//
//   A area number (4)   M mark-set mark (1)   D description (rest of the row)
//   C message count (6) P personal mark (1)   U unread count or last read (6)
//   N changed mark (1)  E echo id (longest)   G group (1 or 3, see below)

#include <cstddef>
#include <cstdint>

class AreaCatalog;

enum area_column : int {
  kColumnArea,
  kColumnMark,
  kColumnDescription,
  kColumnCount,
  kColumnPersonal,
  kColumnUnread,
  kColumnChanged,
  kColumnEcho,
  kColumnGroup,
  kAreaColumnCount
};

struct AreaColumn {
  int32_t position = 0;
  int32_t width = 0;  // 0: not shown
};

struct AreaColumnLayout {
  AreaColumn columns[kAreaColumnCount];
  // The marks of the mark-set, personal-mail and changed columns.
  char mark_char = 16;
  char personal_char = '+';
  char changed_char = '*';

  const AreaColumn& operator[](area_column c) const { return columns[c]; }
  AreaColumn& operator[](area_column c) { return columns[c]; }
  bool shown(area_column c) const { return columns[c].width > 0; }
};

// The layout of `layout` on rows of row_width characters, with the echo-id
// and group widths the area list needs. A description of the default width
// takes what the separators and the other columns leave of the row (none
// when they leave nothing); an explicit width stays as given.
AreaColumnLayout LayoutAreaColumns(const char* layout, int row_width, int echo_width, int group_width);

// The echo-id column's width: the longest echo id of the list; a setting
// (AREALISTWIDTH) other than 0 is first held at 80, then a negative one is
// taken off that length and a positive one replaces it. Never below 0.
int AreaEchoColumnWidth(const AreaCatalog& list, int32_t setting);
// The group column's width: 0 when it is switched off or no area has a
// group, 3 when some area's group is a number, else 1.
int AreaGroupColumnWidth(const AreaCatalog& list, bool group_column);

// Start-up: the layout of the configured setting for the area list and the
// screen as they are now. No configuration setting switches the group
// column off; the parameter lets a caller do so.
void ComputeAreaColumns(bool group_column = true);
bool AreaColumnsComputed();
// The computed layout (all widths 0 before ComputeAreaColumns).
const AreaColumnLayout& AreaColumns();
// Tests: back to the state before ComputeAreaColumns.
void ForgetAreaColumns();

// What a row shows of one area, gathered by the screen.
struct AreaRowValues {
  uint32_t number = 0;  // row or board number
  bool in_mark_set = false;
  const char* description = "";
  bool scanned = false;
  uint32_t messages = 0;
  bool personal = false;
  int64_t unread = 0;  // or the last-read position
  bool changed = false;
  const char* echoid = "";
  uint32_t group = 0;  // a letter, 0x8000 + n for group n, 0 none
};

// Fills buffer with width blanks and the columns' texts in their places
// (numbers right-aligned keeping their first digits when too long, texts
// left-aligned and cut), then the terminator; buffer holds width + 1 bytes.
// A column running past the row is cut at its end.
void FormatAreaColumns(const AreaColumnLayout& layout, const AreaRowValues& values, char* buffer, size_t width);
