// The trailer a template ends with: tagline, tearline and origin line, as
// the area's settings ask for them, each with its tokens expanded.

#include <cstdio>
#include <cstring>

#include "app/area/area_context.h"
#include "app/area/random_line.h"
#include "app/compose/template_internal.h"
#include "app/text/tokens.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace {

// Bits of the trailer setting (the context's ctlinfo).
constexpr int32_t kTrailerTearline = 1;
constexpr int32_t kTrailerOrigin = 2;

// The message's tearline as it is written: "--- " and its text, a text
// beginning with "@" first replaced by a random line of the file it names.
char* tearline_of(const MsgRecord& message, char* out, size_t size) {
  char text[sizeof message.tearline];
  copy_bounded(text, message.tearline, sizeof text);
  if (text[0] == '@') PickRandomLine(text, sizeof text, text + 1);
  trim_left(trim_right(text));
  std::snprintf(out, size, "--- %s", text);
  return trim_right(out);
}

void append_trailer_line(TemplateRun& run, char* line) {
  trim_right(line);
  if (line[0]) run.append_line(line);
}

}  // namespace

void AppendTemplateTrailer(TemplateRun& run) {
  const AreaContext& x = run.context;
  char line[kTokenLineSize];
  if (x.tagline_support && x.tagline[0]) {
    std::snprintf(line, sizeof line, "%c%c%c %s", x.tagline_char, x.tagline_char, x.tagline_char, x.tagline);
    append_trailer_line(run, line);
  }
  if (x.ctlinfo & kTrailerTearline) append_trailer_line(run, tearline_of(run.message, line, sizeof line));
  if (x.ctlinfo & kTrailerOrigin) {
    std::snprintf(line, sizeof line, " * Origin: %s", run.message.origin);
    append_trailer_line(run, line);
  }
}
