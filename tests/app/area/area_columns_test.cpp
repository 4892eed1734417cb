// The area selection screen's column layout: the echo-id width from the
// longest echo id and the width setting, and the two passes over the
// layout text (which columns, their widths, the description taking the
// rest, then the start positions).

#include "app/area/area_columns.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AreaColumns, EchoIdWidth) {
  struct Case {
    const char* label;
    int32_t longest, setting, width;
  };
  const Case cases[] = {
      {"no setting: the longest echo id", 20, 0, 20}, {"a negative setting is added", 20, -3, 17},
      {"a positive one replaces it", 20, 5, 5},        {"capped at 80", 20, 100, 80},
      {"never below 0", 20, -30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(EchoIdColumnWidth(c.longest, c.setting), c.width);
  }
}

// start and width of each column A M D C P U N E G; -1 for an absent one.
using Layout = std::vector<std::pair<int32_t, int32_t>>;

Layout layout_of(const AreaListColumns& columns) {
  Layout out;
  for (const AreaColumn& c : columns.column) out.emplace_back(c.present ? c.start : -1, c.width);
  return out;
}

TEST(AreaColumns, Layouts) {
  struct Case {
    const char* label;
    const char* text;
    int32_t screen, echo, group;
    Layout expected;
  };
  const Layout none(kAreaColumnCount, {-1, 0});
  const Case cases[] = {
      {"no layout: no column", "", 80, 12, 1, none},
      {"A and E: no description", "AE", 80, 12, 0,
       {{0, 4}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {4, 12}, {-1, 0}}},
      {"the default layout: the description takes the rest", "AM D CPUN E G ", 80, 12, 0,
       {{0, 4}, {4, 1}, {6, 42}, {49, 6}, {55, 1}, {56, 6}, {62, 1}, {64, 12}, {77, 0}}},
      {"numbered groups", "AM D CPUN E G ", 80, 12, 3,
       {{0, 4}, {4, 1}, {6, 39}, {46, 6}, {52, 1}, {53, 6}, {59, 1}, {61, 12}, {74, 3}}},
      {"widths given behind the letters", "A3 D20 E8", 80, 12, 0,
       {{0, 3}, {-1, 0}, {4, 20}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {25, 8}, {-1, 0}}},
      {"a letter that names no column is a separator", "AXE", 80, 12, 0,
       {{0, 4}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {5, 12}, {-1, 0}}},
      {"a screen too narrow for the rest", "A D E", 10, 12, 0,
       {{0, 4}, {-1, 0}, {5, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {6, 12}, {-1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(layout_of(ComputeAreaListColumns(c.text, c.screen, c.echo, c.group)), c.expected);
  }
}

}  // namespace
