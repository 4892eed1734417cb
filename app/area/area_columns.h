#pragma once
// The column layout of the area selection screen: which of its nine columns
// a line shows, where each starts and how wide it is. Start-up computes it
// once from the layout setting (AREACOLUMNLAYOUT, "AM D CPUN E G " by
// default), the screen width and the areas; the area selection screen reads
// it.
//
// The layout text names a column by its letter, optionally followed by a
// width ("E20"); every character that is no letter, blanks included, is one
// separator column. A letter that names no column counts as a separator
// too. Columns whose letter is absent have width 0. A description width of
// -1 (the default) takes what the other columns and the separators leave of
// the screen width less 2.

#include <cstdint>

enum area_column : int {
  kColumnArea,      // A: area number or board
  kColumnMask,      // M: mask mark
  kColumnDesc,      // D: description
  kColumnCount,     // C: message count
  kColumnPersonal,  // P: personal-mail mark
  kColumnUnread,    // U: unread count or last read
  kColumnNew,       // N: new-mail mark
  kColumnEcho,      // E: echo id
  kColumnGroup,     // G: group
  kAreaColumnCount
};

struct AreaColumn {
  int32_t start = 0;
  int32_t width = 0;
  bool present = false;
};

struct AreaListColumns {
  AreaColumn column[kAreaColumnCount];
  // The mark characters of the M, P and N columns.
  char mask_mark = 16;
  char personal_mark = '+';
  char new_mark = '*';
};

// The layout as start-up computed it.
AreaListColumns& area_list_columns();

// The width of the echo-id column before the layout is read: the longest
// echo id, changed by the AREALISTWIDTH setting when it is not 0 (capped at
// 80 first; a negative setting is added to the longest length, a positive
// one replaces it; never below 0).
int32_t EchoIdColumnWidth(int32_t longest, int32_t setting);

// The layout of a text for a screen width, with the echo-id and group
// widths found before.
AreaListColumns ComputeAreaListColumns(const char* layout, int32_t screen_width, int32_t echo_width,
                                       int32_t group_width);

// Start-up's layout from the configuration and the area list: the echo-id
// width of the areas' echo ids, the group width 3 when some area has a
// numbered group and 1 when it has a lettered one (only with the group
// column switch on), then the layout text for the screen's width.
void SetupAreaListColumns();
