// The quote buffer's file name; see quote_buffer_name.h.

#include "app/output/quote_buffer_name.h"

#include <cstdio>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "yall/paths.h"
#include "ymb3/msgbase.h"

namespace {

// A path that does not fit gives an empty string, which QuoteBufferFileName hands on as its sign
// of failure.
std::string in_dir(const char* dir, const char* name) {
  char out[kPathBufSize];
  return join_path(out, dir, name, sizeof out) ? out : "";
}

// The digits in the format are a minimum: board 7 gives yelvh007.qbf, board 1234 gives
// yelvh1234.qbf.
std::string numbered(const char* dir, const char* format, uint32_t board) {
  char name[32];
  std::snprintf(name, sizeof name, format, board);
  return in_dir(dir, name);
}

}  // namespace

std::string QuoteBufferFileName(const Area& area) {
  // An area with a context uses that setting alone: when it is empty the name follows from the
  // base, not from the global setting.
  const char* own = area.context ? area.context->quotebuf_file : (g_config ? g_config->quotebuf_file : "");
  if (own[0]) return in_dir(g_config ? g_config->home_dir : "", own);
  const ymo_area& d = *area.driver;
  const char* path = d.path() ? d.path() : "";
  if (d.format & kFormatEzycom) return numbered(g_config->ezycom_msgbase_dir, "yrb%05u.qbf", d.board);
  if (d.format & (kFormatOpus | kFormatFts)) return in_dir(path, "yelvar.qbf");
  if (d.format & kFormatYelvbase) return numbered(g_config->yelvbase_dir, "yelvg%03u.qbf", d.board);
  if (d.format & kFormatHudson) return numbered(g_config->hudson_dir, "yelvh%03u.qbf", d.board);
  const std::string name = std::string(path) + ".qbf";
  // The strict comparison keeps room for the terminating NUL in a path buffer.
  return name.size() < kPathBufSize ? name : "";
}
