// AREAFILE and the echo list: the program word picks the reader (the echo
// list here, the readers of other programs' configurations through the
// dispatch hook), and the areas a line added may be sorted by an option of
// the line.

#include <strings.h>

#include <cstring>
#include <string>

#include "app/config/area_definitions.h"
#include "app/config/config_globals.h"
#include "app/config/config_lines.h"
#include "app/config/config_reader.h"
#include "app/config/config_source.h"
#include "app/config/keyword_values.h"
#include "app/core/run_options.h"
#include "yall/keyword.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ymb3/msgbase.h"

namespace {

constexpr uint16_t kCrcEchoList = keyword_crc("ECHOLIST");
static_assert(kCrcEchoList == 0xCE70);

AreaFileDispatch g_dispatch = nullptr;

// The word that starts with the switch ("-S", "/S"), or null.
const char* find_switch_word(const char* options, char lead) {
  for (const char* p = options; (p = std::strchr(p, lead)) != nullptr; ++p) {
    const bool word_start = p == options || static_cast<unsigned char>(p[-1]) <= ' ';
    if (word_start && (p[1] == 'S' || p[1] == 's')) {
      std::string word(p, skip_word_const(p));
      if (IsAreaFileOption(word.c_str())) return p;
    }
  }
  return nullptr;
}

// Sorts the areas from first on when the options ask for it.
void sort_added_areas(AreaDefinitionTarget& list, uint32_t first, const char* options) {
  const uint32_t count = list.area_count();
  if (count <= first) return;
  const char* sw = find_switch_word(options, '-');
  if (!sw) sw = find_switch_word(options, '/');
  if (!sw) return;
  const char* spec = sw + 2;
  if (*spec == '=') ++spec;
  std::string letters(spec, skip_word_const(spec));
  list.sort_areas(letters.c_str(), static_cast<int>(first), static_cast<int>(count));
}

}  // namespace

bool IsAreaFileOption(const char* word) {
  if (word[0] == '-') return true;
  return word[0] == '/' && !std::strpbrk(word + 1, "/\\");
}

void SetAreaFileDispatch(AreaFileDispatch dispatch) { g_dispatch = dispatch; }

void ReadAreaFile(AreaDefinitionTarget& list, char* text) {
  char* word;
  char* rest = text;
  get_keyword(word, rest);
  const uint16_t key = CfgWordChecksum(word);
  // A reader may cut its text; the sort option is read from a copy.
  const std::string options = rest;
  const uint32_t before = list.area_count();
  if (key == kCrcEchoList) LoadEchoListFile(list, rest);
  else if (g_dispatch) g_dispatch(key, rest);
  sort_added_areas(list, before, options.c_str());
}

void ReadAreaFileOfProgramList(char* value) {
  if (AreaDefinitionTarget* list = ProgramAreaList()) ReadAreaFile(*list, value);
}

void LoadEchoListFile(AreaDefinitionTarget& list, char* text) {
  std::string options;
  const char* name = nullptr;
  char* cursor = text;
  for (;;) {
    char* word;
    get_keyword(word, cursor);
    if (!*word) break;
    if (!IsAreaFileOption(word)) {
      name = word;
      continue;
    }
    if (!options.empty()) options += ' ';
    options += word;
  }
  if (!name) return;

  yfile f;
  if (!f.fopen(name, "rt", g_config->file_share_mode)) return;
  if (!run_options().quiet) ConfigPrintf("\n* Reading %s", name);
  RememberConfigSourceOpt(name, options.c_str());
  ConfigLineReader lines(f, 256);
  while (char* line = lines.next()) {
    char* echoid;
    char* desc = line;
    get_keyword(echoid, desc);
    const unsigned char c = static_cast<unsigned char>(echoid[0]);
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) continue;
    char bounded[sizeof AreaDefinition::desc];
    copy_bounded(bounded, desc, sizeof bounded);
    if (ymo_area* d = list.area_driver_by_echo(echoid)) d->names.Assign(d->echoid(), bounded, d->path());
  }
  f.fclose();
}

void LoadEchoList(char* text) {
  if (AreaDefinitionTarget* list = ProgramAreaList()) LoadEchoListFile(*list, text);
}
