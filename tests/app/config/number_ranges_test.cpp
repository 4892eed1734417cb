// Every ranged keyword refuses a number just outside each of its intervals
// at the line (file, line, keyword and range named) and keeps its default,
// and takes the bounds themselves. The cases come from the range table, so
// a new row is tested by being there.

#include "app/config/number_ranges.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/config/editor_settings.h"
#include "keywords_k_r_fixture.h"

namespace {

using NumberRanges_ = KeywordsKtoR;

// The configuration line that gives the keyword the number n.
std::string line_for(const NumberRange& r, int64_t n) {
  const std::string k = r.keyword, v = std::to_string(n);
  if (k == "POLLSECONDS") return "SEMAPHORE POLLSECONDS " + v;
  if (k.rfind("DISPHDR", 0) == 0 || k.rfind("EDITHEADER", 0) == 0) return k + " 5 " + v;
  return k + " " + v;
}

// The editor's numbers as one text, to compare against the built-in ones.
std::string editor_numbers(const EditorSettings& e) {
  std::string s;
  for (uint32_t v : {e.autosave_seconds, e.header_name_column, e.header_name_width, e.header_node_column,
                     e.header_node_width, e.line_width, e.size_limit, e.right_margin, e.undelete_depth})
    s += std::to_string(v) + " ";
  return s;
}

struct Bounds {
  int64_t lo, hi;
};

TEST_F(NumberRanges_, OutsideEveryIntervalIsRefusedAtTheLineAndTheDefaultHolds) {
  const std::string default_editor = editor_numbers(EditorSettings());
  for (const NumberRange& r : NumberRanges()) {
    Bounds intervals[2] = {{r.lo, r.hi}, {r.lo2, r.hi2}};
    for (const Bounds& b : intervals) {
      if (b.lo > b.hi) continue;
      for (int64_t n : {b.lo - 1, b.hi + 1}) {
        if (n < INT32_MIN || n > INT32_MAX || InNumberRange(r, static_cast<int32_t>(n))) continue;
        const std::string line = line_for(r, n);
        SCOPED_TRACE(line);
        const std::string shown = fresh_lines("\n" + line + "\n");
        EXPECT_EQ(errors(), 1u) << shown;
        EXPECT_NE(shown.find(std::string("* k.cfg: ") + r.keyword + " " + std::to_string(n) + " at line 2 is outside "),
                  std::string::npos)
            << shown;
        EXPECT_NE(shown.find("; the default holds."), std::string::npos) << shown;
        DefaultRecord reference;
        const char* diff = FirstConfigDifference(*g_config, *reference);
        EXPECT_EQ(diff, nullptr) << diff;
        EXPECT_EQ(editor_numbers(*g_editor_settings), default_editor);
      }
      for (int64_t n : {b.lo, b.hi}) {
        const std::string line = line_for(r, n);
        fresh_lines(line + "\n");
        EXPECT_EQ(errors(), 0u) << line;
      }
    }
  }
}

// The cases that once reached the features: a tab width the text engine
// clamps silently, a Date offset of five digits, minutes past the hour.
TEST_F(NumberRanges_, AbsurdValuesThatOnceReachedTheFeatures) {
  for (const char* line : {"TABWIDTH 100", "TIMEZONE 99999", "TIMEZONE 0175", "TIMEZONE -0090", "EDITWIDTH 5",
                           "INTERNETLINEWIDTH 1", "SCREENROWS 3", "EDITMAXSIZE 0", "HUDSONUSERINDEX -7"}) {
    fresh_lines(std::string(line) + "\n");
    EXPECT_EQ(errors(), 1u) << line;
  }
  fresh_lines("TIMEZONE -0130\nTIMEZONE +0545\n");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(g_config->timezone_offset, 545);
}

}  // namespace
