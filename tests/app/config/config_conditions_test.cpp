// The truth of conditions: this build's system names, yes-words, numbers.

#include <gtest/gtest.h>

#include "app/config/config_reader.h"
#include "yall/ossvc.h"

namespace {

// Compares EvaluateCondition with exactly 0 or 1, so the text 5 must give 1, not 5. Words must
// match in whole: LINUXX and YES PLEASE are 0, while 12abc still counts as true.
TEST(EvaluateCondition, Words) {
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"", 0},      {"LINUX", 1}, {"linux", 1},    {"UNIX", 1},   {"WIN32", 0}, {"win32", 0}, {"NT", 0},
      {"W32", 0},   {"OS/2", 0},  {"OS2", 0},      {"386", 0},    {"DOS", 0},   {"FIREBIRD", 1}, {"yes", 1},
      {"TRUE", 1},  {"on", 1},    {"no", 0},       {"off", 0},    {"0", 0},     {"5", 1},     {"12abc", 1},
      {"00", 0},    {"-1", 0},    {"LINUXX", 0},   {"YES PLEASE", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(EvaluateCondition(c.text), c.value) << '"' << c.text << '"';
  // The result depends on the machine, so it is computed here.
  EXPECT_EQ(EvaluateCondition("INOS2"), g_os_identity.major_version() >= 10 ? 1u : 0u);
  EXPECT_EQ(EvaluateCondition(nullptr), 0u);
}

}  // namespace
