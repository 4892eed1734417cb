// DUTCHIE.ARE: a line per area, its description written with "_" for
// blanks; the areas are FTS-1 *.MSG directories whatever the default.

#include "ycfg/dutchie.h"

#include <strings.h>

#include "app/config/config_lines.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ymb3/msgbase.h"

namespace {

bool is_passed_over(const char* line) {
  return !*line || *line == ';' || *line == '-' || *line == 0x1A || strncasecmp(line, "PASSTHRU", 8) == 0;
}

}  // namespace

void LoadDutchieAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadDutchieAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kDutchie, context.area_path);
  char name[kPathBufSize];
  if (!join_path(name, dir, "DUTCHIE.ARE")) return;
  yfile file;
  if (!context.open(file, name, "rb", args.options.c_str())) return;
  ConfigLineReader lines(file, 255);
  while (char* raw = lines.next()) {
    trim_right(raw);
    char* line = skip_blanks(raw);
    if (is_passed_over(line)) continue;
    char* words[4] = {};
    char* p = line;
    for (char*& word : words) {
      p = skip_blanks(p);
      if (!*p) break;
      word = p;
      p = skip_word(p);
      if (*p) *p++ = '\0';
    }
    // Without a third word there is no echo id to give the area.
    if (!words[2]) continue;
    AreaDefinition def;
    def.type = kAreaEcho;
    def.attributes = context.echo_attributes;
    def.format = kFormatFts;
    SetForeignPath(def, words[0]);
    replace_char(words[1], '_', ' ');
    def.set_desc(words[1]);
    def.set_echoid(words[3] ? words[3] : words[2]);
    context.submit(def);
  }
  file.fclose();
}
