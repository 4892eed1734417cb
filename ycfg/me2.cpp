// ME2's description file: "LOCAL 'description' 'path'" lines and
// "ECHOID 'text' 'text'" lines, each quoted text opened by any one
// character and closed by an apostrophe.

#include "ycfg/me2.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "app/config/config_lines.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ycfg/areasbbs.h"
#include "ymb3/msgbase.h"

namespace {

// Blanks passed over, one character (the opening quote) passed over, then
// the text up to the next apostrophe, cut in place; p moves behind it.
char* quoted_text(char*& p) {
  p = skip_blanks(p);
  if (*p) ++p;
  char* start = p;
  while (*p && *p != '\'') ++p;
  if (*p) *p++ = '\0';
  return start;
}

void submit_local(AreaFileReader& context, char* p) {
  AreaDefinition def;
  def.type = kAreaLocal;
  def.attributes = context.local_attributes;
  def.format = static_cast<uint32_t>(context.msg_format);
  def.set_desc(quoted_text(p));
  SetForeignPath(def, quoted_text(p));
  context.submit(def);
}

void add_description(AreaFileReader& context, char* line) {
  char* p = skip_word(line);
  if (*p) *p++ = '\0';
  const char* first = quoted_text(p);
  const char* second = quoted_text(p);
  char desc[2 * 256];
  std::snprintf(desc, sizeof desc, "%-33s%-5s", first, second);
  desc[44] = '\0';
  context.echo_areas.add_description(line, desc);
}

}  // namespace

void LoadMe2Areas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadMe2Areas");
  char* text = skip_blanks(arguments);
  if (!*text) return;
  char* rest = skip_word(text);
  if (*rest) *rest++ = '\0';
  rest = skip_blanks(rest);
  const std::string options(rest);

  char name[kPathBufSize];
  if (!join_path(name, context.area_path ? context.area_path : "", text)) return;
  yfile file;
  if (!context.open(file, name, "rt", options.c_str())) return;
  ConfigLineReader lines(file, 255);
  while (char* raw = lines.next()) {
    trim_right(raw);
    char* line = skip_blanks(raw);
    if (!*line || *line == '*' || *line == ';') continue;
    if (strncasecmp(line, "LOCAL", 5) == 0 && (line[5] == ' ' || line[5] == '\t')) submit_local(context, line + 5);
    else add_description(context, line);
  }
  file.fclose();
  LoadAreasBbs(context, rest);
}
