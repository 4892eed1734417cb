// The definition record and AddAreaDefinition: completing a definition,
// checking it by its format, and adding, merging or dropping it. The list
// is an AreaDefinitionTarget: the area layer makes the area of a format and
// this file fills its driver, so the configuration never includes the
// catalog above it.

#include "app/config/area_definitions.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "app/config/area_merge_index.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/echo_area_list.h"
#include "app/config/keyword_handlers.h"
#include "app/config/keywords_address.h"
#include "app/config/map_path.h"
#include "app/core/run_options.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/ysearch.h"
#include "ymb3/drivers.h"
#include "ymb3/msgbase.h"

// ---- the record ------------------------------------------------------------

void AreaDefinition::set_echoid(const char* text) { copy_bounded(echoid, text ? text : "", sizeof echoid); }

void AreaDefinition::set_desc(const char* text) { copy_bounded(desc, text ? text : "", sizeof desc); }

void AreaDefinition::set_foreign_echoid(const char* text) {
  set_echoid(g_config && g_config->auto_echoid_mode != 0 ? "" : text);
}

void AreaDefinition::set_path(const char* text) {
  copy_bounded(path, text ? text : "", sizeof path);
  strip_quotes(path);
}

uint32_t AreaDefinition::set_origin(const char* text) {
  origin_index = OriginIndexFor(text, origin_index);
  return origin_index;
}

const char* AreaDefinition::set_origin_text(const char* text) {
  copy_bounded(origin, text ? text : "", sizeof origin);
  set_origin(origin);
  return origin;
}

uint32_t OriginIndexFor(const char* text, uint32_t current) {
  if (!text || is_blank_text(text) || !g_config) return current;
  ConfigList<OriginText>& origins = g_config->origins;
  for (int32_t i = 0; i < origins.count; ++i)
    if (std::strcmp(origins[i].text, text) == 0) return static_cast<uint32_t>(i);
  const int32_t before = origins.count;
  AddOrigin(text);
  // Inside a group block the origin becomes the group's item and the list
  // does not grow: the last entry would be another area's origin.
  return origins.count > before ? static_cast<uint32_t>(origins.count - 1) : current;
}

// ---- the program's list --------------------------------------------------------

namespace {
ProgramAreaListSource g_program_list = nullptr;
}

void SetProgramAreaList(ProgramAreaListSource source) { g_program_list = source; }
AreaDefinitionTarget* ProgramAreaList() { return g_program_list ? g_program_list() : nullptr; }

// ---- the counters ------------------------------------------------------------

namespace {
AreaDefinitionCounters g_counters;
}

AreaDefinitionCounters& area_definition_counters() { return g_counters; }
void ResetAreaDefinitionCounters() { g_counters = AreaDefinitionCounters{}; }

// ---- completing a definition ----------------------------------------------------

namespace {

// A board-numbered base is named by its board.
bool check_board(AreaDefinition& def, uint32_t limit) {
  if (def.board < 1 || def.board > limit) return false;
  std::snprintf(def.path, sizeof def.path, "%u", static_cast<unsigned>(def.board));
  return true;
}

// A base named by its path (directory: a *.MSG directory, which keeps its
// trailing separator; else a base name, which loses one).
void complete_path(AreaDefinition& def, bool directory) {
  MapPath(def.path, kMapPathIn, sizeof def.path);
  if (directory) add_backslash(def.path, sizeof def.path);
  else strip_backslash(def.path);
  expand_env(def.path, sizeof def.path);
}

bool check_format(AreaDefinition& def) {
  if (def.format == kFormatSeparator) return true;
  const MsgBaseDriverRow* row = MsgBaseDriverOf(def.format);
  switch (row ? row->location : AreaLocation::kNone) {
    case AreaLocation::kBoard: return check_board(def, row->max_board);
    case AreaLocation::kPath:
      if (!def.path[0]) return false;
      complete_path(def, false);
      return true;
    case AreaLocation::kDirectory:
      if (!def.path[0]) return false;
      complete_path(def, true);
      return true;
    case AreaLocation::kConference:
      // A conference may be named by its number alone; the driver gives the
      // path later.
      complete_path(def, false);
      return true;
    case AreaLocation::kNone: return false;  // AdeptXBBS and anything unknown
  }
  return false;
}

bool matches_any(const char* echoid, const ConfigList<EchoPattern>& patterns) {
  for (const EchoPattern& p : patterns)
    if (simple_wildcard_match(echoid, p.text)) return true;
  return false;
}

// Net, echo and local areas without an echo id get a numbered one; e-mail
// and news areas keep theirs empty.
void make_auto_echoid(AreaDefinition& def) {
  if (!is_blank_text(def.echoid)) return;
  AreaDefinitionCounters& c = g_counters;
  const char* mail = g_config->auto_echoid_mode == 2 ? "MAIL" : "";
  if (def.type == kAreaNet) std::snprintf(def.echoid, sizeof def.echoid, "NET%s%03u", mail, c.net_id++);
  else if (def.type == kAreaEcho) std::snprintf(def.echoid, sizeof def.echoid, "ECHO%s%03u", mail, c.echo_id++);
  else if (def.type == kAreaLocal) std::snprintf(def.echoid, sizeof def.echoid, "LOCAL%03u", c.local_id++);
}

void apply_echo_alias(AreaDefinition& def) {
  for (const EchoAlias& a : g_config->echo_aliases)
    if (strcasecmp(a.from, def.echoid) == 0) {
      copy_bounded(def.echoid, a.to, sizeof def.echoid);
      return;
    }
}

bool is_echoid_allowed(const char* echoid) {
  if (g_config->exclude_patterns.empty()) return true;
  return !matches_any(echoid, g_config->exclude_patterns) || matches_any(echoid, g_config->include_patterns);
}

void apply_type_patterns(AreaDefinition& def) {
  if (matches_any(def.echoid, g_config->email_patterns)) def.type = kAreaNet | kAreaEmail;
  // The news test comes second, so that it wins.
  if (matches_any(def.echoid, g_config->news_patterns)) def.type = kAreaEcho | kAreaNews;
}

// The area the definition replaces: the same echo id, or the same base
// (path and board, and the format or both *.MSG). An empty echo id names
// no area, so that e-mail and news areas without one stay apart.
// The areas of the lists definitions are added to, by echo id and path.
AreaMergeIndex& merge_index() {
  static AreaMergeIndex index;
  return index;
}

void remember_first_net_area(const AreaDefinition& def) {
  if (def.format == kFormatSeparator || !(def.type & kAreaNet) || g_counters.net_area_seen) return;
  g_counters.net_area_seen = true;
  if (!g_config->filerequest_area[0])
    copy_bounded(g_config->filerequest_area, def.echoid, sizeof g_config->filerequest_area);
  if (!g_config->reply_area[0]) copy_bounded(g_config->reply_area, def.echoid, sizeof g_config->reply_area);
}

// An own address that is not listed yet joins the AKA list; an area without
// one takes the primary address.
void settle_address(AreaDefinition& def) {
  if (def.aka.net != 0) {
    if (FindAkaIndex(def.aka) >= 0) return;
    char text[kFtnAddressTextSize];
    CfgAddress(def.aka.print(text, nullptr, 0));
  } else if (!g_config->aka_list.empty()) {
    def.aka = g_config->aka_list[0].address;
  }
}

void copy_into_driver(const AreaDefinition& def, ymo_area& d) {
  d.number = def.number;
  d.group = def.group;
  d.type = def.type;
  d.format = def.format;
  d.board = def.board;
  d.aka = def.aka;
  d.origin_index = def.origin_index;
  d.attributes = def.attributes;
  d.scan_flags = def.scan_flags;
  d.names.Build(def.echoid, def.desc, def.path);
}

}  // namespace

void AddAreaDefinition(AreaDefinitionTarget& list, AreaDefinition& def) {
  if (!g_config) return;
  if (run_options().verbose)
    ConfigPrintf("\n  fmt=%u, eid=\"%s\", pth=\"%s\", brd=%u, gid=%u, aka=%u:%u/%u.%u", def.format, def.echoid,
                 def.path, def.board, def.group, def.aka.zone, def.aka.net, def.aka.node, def.aka.point);
  if (!check_format(def)) return;
  list.add_format(def.format);

  const bool separator = def.format == kFormatSeparator;
  if (!separator) {
    if (is_blank_text(def.echoid)) echo_area_list().echoid_by_path(def.echoid, def.path, def.desc);
    make_auto_echoid(def);
    apply_echo_alias(def);
    if (!is_echoid_allowed(def.echoid)) return;
    if (is_blank_text(def.desc)) copy_bounded(def.desc, def.echoid, sizeof def.desc);
  }
  apply_type_patterns(def);

  // The merge is found before the new area joins the list. A format
  // without a driver in this build is left out here, with the list's log
  // line; the definition then takes no number.
  const int merge = merge_index().find(list, def.echoid, def.path, def.board, def.format);
  ymo_area* driver = list.add_area(def.format, merge);
  if (!driver) return;
  def.number = g_counters.area_number++;
  remember_first_net_area(def);
  settle_address(def);
  copy_into_driver(def, *driver);
  merge_index().note(list, merge >= 0 ? static_cast<uint32_t>(merge) : list.area_count() - 1);
}

void SubmitAreaDefinition(AreaDefinition& def) {
  if (AreaDefinitionTarget* list = ProgramAreaList()) AddAreaDefinition(*list, def);
}
