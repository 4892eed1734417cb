// The conditions of IF, ELIF and ELSEIF lines: the names of systems (true
// for the system this build runs on), yes-words, and numbers.

#include <strings.h>

#include "app/config/config_reader.h"
#include "yall/ossvc.h"

namespace {

struct ConditionWord {
  const char* word;
  uint32_t value;
};

// The whole text, case ignored. This build runs on Linux.
constexpr ConditionWord kConditionWords[] = {
    {"OS/2", 0}, {"OS2", 0},   {"NT", 0},    {"W32", 0},      {"WIN32", 0}, {"386", 0}, {"DOS", 0},
    {"LINUX", 1}, {"UNIX", 1}, {"FIREBIRD", 1}, {"YES", 1},  {"TRUE", 1},  {"ON", 1},
};

}  // namespace

uint32_t EvaluateCondition(const char* text) {
  if (!text) text = "";
  for (const ConditionWord& w : kConditionWords)
    if (strcasecmp(text, w.word) == 0) return w.value;
  // A system of major version 10 or later.
  if (strcasecmp(text, "INOS2") == 0) return g_os_identity.major_version() >= 10 ? 1 : 0;
  long n = 0;
  for (const char* p = text; *p >= '0' && *p <= '9' && n < 1000000000; ++p) n = n * 10 + (*p - '0');
  return n != 0 ? 1 : 0;
}
