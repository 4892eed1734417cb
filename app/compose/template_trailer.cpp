// The trailer a template ends with: tagline, tearline and origin line, as
// the area's settings ask for them, each with its tokens expanded.

#include <cstdio>
#include <cstring>

#include "app/area/area_context.h"
#include "app/compose/template_internal.h"
#include "app/compose/trailer.h"
#include "app/text/tokens.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace {

// Bits of the trailer setting (the context's ctlinfo).
constexpr int32_t kTrailerTearline = 1;
constexpr int32_t kTrailerOrigin = 2;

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
  if (x.ctlinfo & kTrailerTearline) append_trailer_line(run, MakeTearline(run.message, line, sizeof line));
  if (x.ctlinfo & kTrailerOrigin) {
    std::snprintf(line, sizeof line, " * Origin: %s", run.message.origin);
    append_trailer_line(run, line);
  }
}
