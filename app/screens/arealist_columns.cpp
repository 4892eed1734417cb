// The area-list column layout and the text of one area row.

#include "app/screens/arealist_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "yall/platform/console.h"

namespace {

// Turns the layout text of the area list into a position and a width for each column, and writes
// the values of one area into a row at those places. ComputeAreaColumns measures the area list and
// the screen, has LayoutAreaColumns place the letters and stores the result, which AreaColumns
// hands out. FormatAreaColumns gets its layout and values as arguments and does not touch that
// stored state. A new screen width or a longer echo id therefore shows only after another
// ComputeAreaColumns.
constexpr char kColumnLetters[] = "AMDCPUNEG";
// The letters must stand in the order of enum area_column, since column_of returns the place of a
// letter as its column index: 'D' gives 2, kColumnDescription. This checks their number only, not
// their order.
static_assert(sizeof kColumnLetters - 1 == kAreaColumnCount);

// Column widths beyond any screen are held here, so that the sums below
// cannot overflow.
constexpr int32_t kWidthLimit = 9999;
constexpr int32_t kEchoWidthCap = 80;
// Stands for a description without a width of its own. read_width returns nothing below 0, so a
// written width is not mistaken for it.
constexpr int32_t kRestOfRow = -1;

int column_of(char c) {
  const char* p = c ? std::strchr(kColumnLetters, c) : nullptr;
  return p ? static_cast<int>(p - kColumnLetters) : -1;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits behind a letter; p is left on the first character after them.
int32_t read_width(const char*& p) {
  int32_t n = 0;
  while (is_digit(*p)) {
    // Held at every digit, so the product stays below 100000 however many digits follow: 12000
    // becomes 9999 at its fifth digit.
    n = std::min<int32_t>(n * 10 + (*p - '0'), kWidthLimit);
    ++p;
  }
  return n;
}

AreaColumnLayout g_layout;
bool g_computed = false;

}  // namespace

// Two passes are needed because the description's width depends on columns written behind it,
// whose positions depend on that width in turn. For "AM D CPUN E G " with a row of 78, echo width
// 20 and group width 1, the five blanks and the 40 of the other columns leave 33 for the
// description; A then stands at 0, D at 6, C at 40, E at 55 and G at 76.
AreaColumnLayout LayoutAreaColumns(const char* layout, int row_width, int echo_width, int group_width) {
  AreaColumnLayout out;
  const int32_t defaults[kAreaColumnCount] = {4, 1, kRestOfRow, 6, 1, 6, 1, std::clamp(echo_width, 0, kWidthLimit),
                                              std::clamp(group_width, 0, kWidthLimit)};
  bool present[kAreaColumnCount] = {};
  for (int i = 0; i < kAreaColumnCount; ++i) out.columns[i].width = defaults[i];
  if (!layout) layout = "";

  // First pass: which columns are there, their widths and the blanks between.
  int32_t separators = 0;
  for (const char* p = layout; *p;) {
    const int c = column_of(*p++);
    if (c < 0) {
      ++separators;
      continue;
    }
    present[c] = true;
    if (is_digit(*p)) out.columns[c].width = read_width(p);
  }
  // Must come before the sum below, or the default widths of columns that are not in the text
  // would be taken from the description.
  for (int i = 0; i < kAreaColumnCount; ++i)
    if (!present[i]) out.columns[i].width = 0;
  AreaColumn& description = out.columns[kColumnDescription];
  if (description.width == kRestOfRow) {
    int64_t rest = int64_t{row_width} - separators;
    for (int i = 0; i < kAreaColumnCount; ++i)
      if (i != kColumnDescription) rest -= out.columns[i].width;
    description.width = static_cast<int32_t>(std::clamp<int64_t>(rest, 0, kWidthLimit));
  }

  // Second pass: the positions.
  int32_t position = 0;
  for (const char* p = layout; *p;) {
    const int c = column_of(*p++);
    if (c < 0) {
      position = std::min(position + 1, kWidthLimit * kAreaColumnCount);
      continue;
    }
    while (is_digit(*p)) ++p;
    out.columns[c].position = position;
    position = std::min(position + out.columns[c].width, kWidthLimit * kAreaColumnCount);
  }
  return out;
}

int AreaEchoColumnWidth(const AreaCatalog& list, int32_t setting) {
  int32_t longest = 0;
  for (uint32_t i = 0; i < list.count; ++i)
    longest = std::max<int32_t>(longest, static_cast<int32_t>(std::strlen(list.areas[i]->echoid())));
  if (setting == 0) return longest;
  setting = std::min(setting, kEchoWidthCap);
  // With a longest echo id of 30, a setting of -5 gives 25, and a setting of 100, held above,
  // gives 80.
  const int32_t width = setting < 0 ? longest + setting : setting;
  return std::max(width, 0);
}

int AreaGroupColumnWidth(const AreaCatalog& list, bool group_column) {
  if (!group_column) return 0;
  int width = 0;
  for (uint32_t i = 0; i < list.count; ++i) {
    const uint32_t group = list.areas[i]->driver->group;
    // One numbered group settles the width for the whole list, so the search ends here; a letter
    // only raises it to 1.
    if (group & 0x8000) return 3;
    if (group) width = 1;
  }
  return width;
}

void ComputeAreaColumns(bool group_column) {
  // Two less than the screen, as fit_to_screen reckons the width of the rows.
  const int row_width = platform::screen().columns() - 2;
  int echo = 0, group = 0;
  if (g_area_catalog) {
    echo = AreaEchoColumnWidth(*g_area_catalog, g_config ? g_config->arealist_width : 0);
    group = AreaGroupColumnWidth(*g_area_catalog, group_column);
  }
  g_layout = LayoutAreaColumns(g_config ? g_config->arealist_format : "AM D CPUN E G ", row_width, echo, group);
  g_computed = true;
}

bool AreaColumnsComputed() { return g_computed; }
const AreaColumnLayout& AreaColumns() { return g_layout; }

void ForgetAreaColumns() {
  g_layout = AreaColumnLayout();
  g_computed = false;
}

// ---- a row ---------------------------------------------------------------------------

namespace {

class RowWriter {
 public:
  RowWriter(char* buffer, size_t width) : buffer_(buffer), width_(width) {
    std::memset(buffer_, ' ', width_);
    buffer_[width_] = '\0';
  }

  void left(const AreaColumn& c, const char* text) {
    if (c.width <= 0 || !text) return;
    const size_t n = std::min(std::strlen(text), static_cast<size_t>(c.width));
    put(c.position, text, n);
  }
  // A text that does not fit keeps its first characters.
  void right(const AreaColumn& c, const char* text) {
    if (c.width <= 0) return;
    const size_t len = std::strlen(text);
    const size_t w = static_cast<size_t>(c.width);
    // In a column of 6 at position 40, "123" starts at 43, while "1234567" starts at 40 and is cut
    // to "123456".
    if (len >= w)
      put(c.position, text, w);
    else
      put(c.position + static_cast<int64_t>(w - len), text, len);
  }
  void mark(const AreaColumn& c, bool on, char ch) {
    const char text[2] = {ch, '\0'};
    if (on) left(c, text);
  }

 private:
  // Drops the characters that fall outside the row, so no layout position can reach the terminator
  // or the memory behind it.
  void put(int64_t at, const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i, ++at)
      if (at >= 0 && static_cast<size_t>(at) < width_) buffer_[at] = text[i];
  }

  char* buffer_;
  size_t width_;
};

}  // namespace

void FormatAreaColumns(const AreaColumnLayout& layout, const AreaRowValues& v, char* buffer, size_t width) {
  RowWriter row(buffer, width);
  char number[24];

  std::snprintf(number, sizeof number, "%u", v.number);
  row.right(layout[kColumnArea], number);
  row.mark(layout[kColumnMark], v.in_mark_set, layout.mark_char);
  row.left(layout[kColumnDescription], v.description);
  std::snprintf(number, sizeof number, "%u", v.messages);
  row.right(layout[kColumnCount], v.scanned ? number : "-");
  row.mark(layout[kColumnPersonal], v.personal, layout.personal_char);
  std::snprintf(number, sizeof number, "%lld", static_cast<long long>(v.unread));
  row.right(layout[kColumnUnread], v.scanned ? number : "-");
  row.mark(layout[kColumnChanged], v.changed, layout.changed_char);
  row.left(layout[kColumnEcho], v.echoid);

  const AreaColumn& group = layout[kColumnGroup];
  // A numbered group needs at least three columns and otherwise shows nothing: 0x800C shows as 12
  // behind one blank.
  if (v.group >= 'A' && v.group <= 'Z') {
    const char letter[2] = {static_cast<char>(v.group), '\0'};
    row.right(group, letter);
  } else if ((v.group & 0x8000) && group.width > 2) {
    std::snprintf(number, sizeof number, "%u", v.group & 0x7FFF);
    row.right(group, number);
  }
}
