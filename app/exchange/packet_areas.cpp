// What the packet imports and exports share (see packet_areas.h).

#include "app/exchange/packet_areas.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/lang/language_strings.h"
#include "app/scan/current_area.h"
#include "app/text/charset.h"
#include "app/text/kludge_tables.h"
#include "app/ui/spawn.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

// Keeps one area open for a packet job, moves message numbers and import flags between files and
// the area catalog, and picks the translation for reply text. Use closes the former area before it
// opens the next, and leaves none in use when the index or driver is missing, so a caller tests
// area() after it. The character set functions share the program's current table:
// ChooseReplyCharset may replace it, and its level belongs to the table in use then, so
// TranslatedLine has to follow it without another load between.
void PacketTarget::Use(int index) {
  if (index == index_ && area_) return;
  Close();
  if (!g_area_catalog || index < 0 || index >= static_cast<int>(g_area_catalog->count)) return;
  SelectAreaByIndex(*g_area_catalog, index);
  Area* area = g_area_catalog->AreaByIndex(index);
  if (!area || !area->driver) return;
  OpenArea(*area);
  area->driver->lock();
  LoadAreaContext(*area, kComposeReading);
  area_ = area;
  index_ = index;
}

void PacketTarget::Close() {
  if (!area_) return;
  area_->driver->unlock();
  CloseArea(*area_);
  area_ = nullptr;
  index_ = -1;
}

namespace {

bool home_file(char (&path)[kPathBufSize], const char* name) {
  return g_config && join_path(path, g_config->home_dir, name, sizeof path);
}

}  // namespace

uint32_t QueueExportList(const char* name, bool (*accepts)(const Area& area)) {
  char path[kPathBufSize];
  if (!g_area_catalog || !home_file(path, name)) return 0;
  FILE* list = fsopen(path, "rt", g_config->file_share_mode);
  if (!list) return 0;
  uint32_t queued = 0;
  char line[512];
  while (std::fgets(line, sizeof line, list)) {
    // The word is ended in place for the lookup, then the byte is put back so that strtoul can
    // start at rest.
    char* rest = skip_word(line);
    const char saved = *rest;
    *rest = 0;
    Area* area = g_area_catalog->AreaByEcho(line);
    *rest = saved;
    if (!area || !accepts(*area)) continue;
    const unsigned long number = std::strtoul(rest, nullptr, 10);
    // strtoul gives 0 when no digits follow, so "ECHO abc" and "ECHO 0" both queue nothing; the
    // upper bound keeps the cast from cutting a larger number.
    if (!number || number > 0xFFFFFFFFul) continue;
    area->exported.InsertSorted(static_cast<uint32_t>(number));
    ++queued;
  }
  std::fclose(list);
  return queued;
}

void RemoveExportList(const char* name) {
  char path[kPathBufSize];
  if (home_file(path, name)) remove_file(path);
}

void WriteTossLog(const char* log) {
  if (!g_area_catalog) return;
  FILE* out = log && *log ? fsopen(log, "at", g_config->file_share_mode) : nullptr;
  if (log && *log && !out) YLOG("! The toss log %s could not be opened.", log);
  // The loop runs without a log too, since the flags have to change either way; a second call then
  // finds no area to list.
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
    Area& area = *g_area_catalog->areas[i];
    if (!(area.state & kAreaImported)) continue;
    area.state = static_cast<uint8_t>((area.state & ~kAreaImported) | kAreaUnreadChanged);
    if (out) std::fprintf(out, "%s\n", area.echoid());
  }
  if (out) std::fclose(out);
}

void RunAfterImport(const char* command) {
  if (!command || !*command) return;
  char message[kPathBufSize + 32];
  std::snprintf(message, sizeof message, LangText(LangId::REPLYLINKER), command);
  SpawnCommand(command, message, 0, 0, 0, 0);
}

void ReportRefusedPacket(const char* kind, const std::string& reason) {
  YLOG("! %s packet refused: %s.", kind, reason.c_str());
  StatusPrintf("%s packet refused: %.60s", kind, reason.c_str());
}

namespace {

// The current table's level: none without a table, 2 for one compiled
// without a level.
uint32_t table_level() {
  const CharsetTable* table = translation_state().table;
  if (!table) return 0;
  return table->level ? table->level : 2;
}

bool table_carries(const char* name) {
  const CharsetTable* table = translation_state().table;
  return table && find_nocase(name, table->to);
}

uint32_t load_export(const char* name) {
  if (table_carries(name)) return table_level();
  LoadCharsetPair(g_config ? g_config->local_charset : "", name);
  return table_level();
}

}  // namespace

ReplyCharset ChooseReplyCharset(const MsgRecord& msg, bool latin1_only) {
  ReplyCharset out;
  out.level = table_level();
  // The set the message is in: the one a table translated it from, else
  // the one it declares and no table knew.
  const char* charset = msg.charset[0] ? msg.charset : msg.declared_charset;
  // The flag outranks every name, and LATIN1QP is tried before the latin1_only branch, so a QWK
  // reply to such a message still loads that table but does not go out quoted-printable. With
  // latin1_only and, say, CP437, nothing is loaded and the level of the current table stands.
  if (msg.text_flags & 4) {
    out.level = load_export("MNEMONIC");
  } else if (find_nocase("LATIN1QP", charset)) {
    out.quoted_printable = !latin1_only;
    out.level = load_export("LATIN1QP");
  } else if (latin1_only) {
    if (find_nocase("LATIN-1", charset)) out.level = load_export("LATIN-1");
  } else if (charset[0]) {
    out.level = load_export(charset);
  }
  return out;
}

std::string TranslatedLine(const char* text, uint32_t level) {
  const size_t length = std::strlen(text);
  // TranslateText is given no buffer size, so the room is fixed here: three bytes for each source
  // byte and the null, 31 for a text of 10.
  std::vector<char> out(3 * length + 1);
  TranslateText(out.data(), text, level, translation_state().table, 0, 0);
  return out.data();
}

bool IsControlLine(const MsgLine& line) { return (line.type & (LineKludge | LineHidden)) != 0; }

bool IsReplyHeaderLine(const MsgLine& line) {
  if (line.kind & KindRfcHeader) return true;
  // Any other kind loses here even when the line is hidden; only kind 0 goes on to the tests
  // below.
  if (line.kind) return false;
  if (line.type & LineHidden) return true;
  // A recognised line without a kind: an RFC header this program does not
  // act on ("Path:", "X-Anything:") or an FTN control line ("TZUTC:").
  const char* text = line.text ? line.text : "";
  if (*text == '\001') ++text;
  const size_t n = std::strcspn(text, " :");
  // The name has to run straight into a colon: "Path: a" stops at index 4 on one, while "see this:
  // a" stops at the blank and fails, as does text with neither.
  if (text[n] != ':') return false;
  const std::string name(text, n);
  return FindKludgeName(kRfcHeaders, name.c_str(), ':') != 0 || strncasecmp(text, "X-", 2) == 0 ||
         strncasecmp(text, "Resent-", 7) == 0;
}
