// The advanced search form: nine rows of pattern, logic and options and
// six labelled settings, each with its pick list on Enter. It collects an
// advanced search and drops it: nothing is searched.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/config/colour_defaults.h"
#include "app/reader/search_commands.h"
#include "app/ui/ui_colours.h"
#include "app/ui/window_helpers.h"
#include "yall/strpick.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winput.h"
#include "yall/ystring.h"
#include "yall/ywindow.h"

namespace {

// Rows and columns inside the window count from 0 within the border. Window rows 1 to 20 leave 18
// inner rows: headings on 0, a line on 1, the nine patterns on 2 to 10, a line on 11 and the six
// settings on 12 to 17. Another pattern row or setting needs kFormBottom moved as well.
constexpr int kFormWidth = 77;
constexpr int kFormTop = 1;
constexpr int kFormBottom = 20;
constexpr int kPatternRows = 9;
constexpr int kFirstPatternRow = 2;
constexpr int kFirstSettingRow = 12;
// The labels start at column 1 and are 14 characters long, so the setting fields begin right after
// them at 15.
constexpr int kSettingColumn = 15;
constexpr int kSettingWidth = 59;
constexpr int kSearchFormHelp = 3006;

// The three columns of a pattern row.
struct PatternColumn {
  const char* heading;
  int column, width, max_length;
  int list;  // SearchFormListOf, or -1
};
constexpr PatternColumn kColumns[] = {
    {"Pattern", 1, 55, 100, -1},
    {"Logic", 59, 5, 5, 0},
    {"Options", 67, 7, 7, 1},
};

// The labelled settings below the patterns.
struct Setting {
  const char* label;
  const char* start;
  int list;
};
constexpr Setting kSettings[] = {
    {"Direction   : ", "Forward", 2},
    {"Messages    : ", "New", 3},
    {"Action      : ", "Read", 4},
    {"Areas       : ", "Current", 5},
    {"Destination : ", "C:\\TEMP\\DUMPFILE.TXT", -1},
    {"Identifier  : ", "Testing", -1},
};

// The first character of an entry is not part of the value: SearchFormChoice drops it and trims
// the rest, so "a and " becomes "and" and "F Forward" becomes "Forward".
const char* const kLogic[] = {"a and ", "o or"};
const char* const kOptions[] = {" Plain ",           " Regex ",           " Wildcard ",         " Fuzzy ",
                                " Success if not found ", " Case sensitive ", " Search \"from\" ",
                                " Search \"to\" ",   " Search \"subject\" ", " Search msg body ", " Search tagline ",
                                " Search tearline ", " Search origin ",   " Search signature ", " Search kludges "};
const char* const kDirection[] = {"F Forward", "B Backward "};
const char* const kMessages[] = {"N New", "U Unread ", "A All"};
const char* const kAction[] = {"R Read", "T Tag", "D Delete ", "W Write", "C Copy", "M Move"};
const char* const kAreas[] = {"C Current ", "A All", "T Tagged"};

template <size_t N>
constexpr SearchFormList list_of(const char* title, const char* const (&entries)[N]) {
  return {title, entries, static_cast<int>(N)};
}
// The order is fixed by the list numbers in kColumns and kSettings, which index this table: 0 is
// Logic, 1 Options, 5 Areas.
constexpr SearchFormList kLists[] = {
    list_of("Logic", kLogic),         list_of("Options", kOptions), list_of("Direction", kDirection),
    list_of("Messages", kMessages),   list_of("Action", kAction),   list_of("Areas", kAreas),
};

// Row and column count from 1, giving ids 111 to 193. check_field takes the column back as id % 10
// - 1 and treats 200 and up as settings, so a tenth row (201 to 203) would collide with them.
constexpr int pattern_id(int row, int column) { return 100 + row * 10 + column; }
constexpr int setting_id(int index) { return 200 + index; }

// The title callback takes no arguments, so check_field leaves the title here before it calls
// PickString.
const char* g_list_title = "";
void list_title() { SetWindowTitle(g_list_title, 2, UiColour(kColourLists, kRoleTitle)); }

class search_form : public ywinput2 {
 public:
  explicit search_form(ywindow* window) : ywinput2(window) {}

  bool check_field() override {
    const int id = current->id;
    int list = -1, left_shift = 0;
    if (id >= 200) {
      list = kSettings[id - 200].list;
    } else {
      const PatternColumn& column = kColumns[id % 10 - 1];
      list = column.list;
      // The Options column starts at 67, too far right for its long entries. On an 80-column
      // screen the list starts at column 49 instead of 69.
      if (list == 1) left_shift = 20;
    }
    if (list < 0) return true;
    const SearchFormList& l = kLists[list];
    std::vector<char*> strings;
    // PickString is given writable, null-terminated pointers, so the constant entries are copied
    // first. The pointers go into texts, which must be filled before they are taken and must
    // outlive the call.
    std::vector<std::string> texts(l.entries, l.entries + l.count);
    for (std::string& t : texts) strings.push_back(t.data());
    strings.push_back(nullptr);
    const int row = window->r1 + 1 + current->row;
    int column = window->c1 + 1 + current->first_column - left_shift;
    if (column < 0) column = 0;
    g_list_title = l.title;
    // The list takes a row for each entry plus two for its border, hence the last row at row +
    // count + 1.
    const int chosen = PickString(row, column, row + l.count + 1, -1, UiBox(kColourLists),
                                  UiColour(kColourLists, kRoleBorder), UiColour(kColourLists, kRoleWindow),
                                  UiColour(kColourLists, kRoleInput), strings.data(), 0, list_title);
    window->select();
    // An options field keeps its text: the choice changes nothing.
    if (chosen >= 0 && list != 1) {
      // The choice is written straight into the field's buffer, so update_length must follow for
      // the field to learn the new length.
      SearchFormChoice(l.entries[chosen], current->buffer, static_cast<unsigned>(current->max_length + 1));
      current->update_length();
    }
    return true;
  }
};

void draw_frame(ywindow& w) {
  const int attr = w.window_attr;
  for (const PatternColumn& c : kColumns) w.print_at(0, c.column, attr, c.heading);
  w.horizontal_line(1, 0, kFormWidth - 2);
  w.horizontal_line(kFirstPatternRow + kPatternRows, 0, kFormWidth - 2);
  // Eleven rows, 0 to 10, bring the two dividers down to just above the line on row 11. Columns 57
  // and 65 fall in the gaps between the fields.
  w.vertical_line(0, 57, kPatternRows + 2);
  w.vertical_line(0, 65, kPatternRows + 2);
  for (size_t i = 0; i < sizeof kSettings / sizeof kSettings[0]; ++i)
    w.print_at(kFirstSettingRow + static_cast<int>(i), 1, attr, kSettings[i].label);
}

}  // namespace

// An unknown number falls back to the Logic list, so -1 does not mean "no list" here; check_field
// tests for that itself.
const SearchFormList& SearchFormListOf(int which) {
  if (which < 0 || which >= static_cast<int>(sizeof kLists / sizeof kLists[0])) which = 0;
  return kLists[which];
}

// Size includes the terminator, and with size 0 out is left untouched. A null or empty entry gives
// an empty string.
void SearchFormChoice(const char* entry, char* out, unsigned size) {
  if (!size) return;
  copy_bounded(out, entry && entry[0] ? entry + 1 : "", size);
  trim_left(trim_right(out));
}

void AdvancedSearchDialog() {
  ywindow window;
  const int columns = Video().columns > 0 ? Video().columns : 80;
  window.r1 = kFormTop;
  window.r2 = kFormBottom;
  // Centres the form: 80 columns give c1 = 1 and c2 = 77. On a screen narrower than the form the
  // left edge is held at 0.
  window.c1 = (columns - kFormWidth) / 2;
  if (window.c1 < 0) window.c1 = 0;
  window.c2 = window.c1 + kFormWidth - 1;
  window.box = UiBox(kColourLists);
  window.border_attr = UiColour(kColourLists, kRoleBorder);
  window.window_attr = UiColour(kColourLists, kRoleWindow);
  window.title_attr = UiColour(kColourLists, kRoleTitle);
  window.title_pos = 2;
  window.shadow_attr = UiShadowColour();
  if (window.open() != 0) return;
  window.title(" Advanced Search Manager ");
  if (UiSwitch(kSwitchWindowShadows)) window.add_shadow();
  draw_frame(window);
  {
    // The destinations live as long as the form and are dropped with it.
    std::vector<ystring> values(kPatternRows * 3 + sizeof kSettings / sizeof kSettings[0]);
    // Declared after values and inside this block, so the form goes first, then the strings its
    // fields point to, and the window is closed last. The vector is sized up front (27 + 6 = 33)
    // because growing it would move the strings.
    search_form form(&window);
    const int input = UiColour(kColourLists, kRoleInput);
    form.setup(input, input, UiColour(kColourLists, kRoleEdit), ' ', 0);
    size_t v = 0;
    for (int r = 1; r <= kPatternRows; ++r)
      for (int c = 1; c <= 3; ++c) {
        // Each pattern field starts with its own row and column as text, such as "3,2".
        char start[16];
        std::snprintf(start, sizeof start, "%i,%i", r, c);
        values[v].assign(start);
        const PatternColumn& col = kColumns[c - 1];
        form.add_field(pattern_id(r, c), kFirstPatternRow + r - 1, col.column, col.width, &values[v++],
                       col.max_length + 1, kCaseNone, kEntryClearOnKey);
      }
    for (size_t i = 0; i < sizeof kSettings / sizeof kSettings[0]; ++i) {
      values[v].assign(kSettings[i].start);
      form.add_field(setting_id(static_cast<int>(i)), kFirstSettingRow + static_cast<int>(i), kSettingColumn,
                     kSettingWidth, &values[v++], kSettingWidth + 1, kCaseNone, kEntryClearOnKey);
    }
    form.run(kSearchFormHelp);
  }
  window.close();
}
