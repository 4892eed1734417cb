// Saving a message through its area, and recording an unsent one for the
// tosser: the run's exit code and unsent counters, the JAM export list and
// the QWK, SOUP or configured export list.

#include <cstdio>
#include <cstring>

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "app/config/map_path.h"
#include "app/core/run_values.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/drivers.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int32_t kFreqNoWazooMsg = 0x10;  // FREQMODE NOWAZOOMSG: the request file only

enum unsent_kind { kUnsentLocal, kUnsentNet, kUnsentEcho };

// E-mail areas carry the net bit and news areas the echo bit, so they
// count as net and echo mail.
unsent_kind kind_of(uint32_t type) {
  if (type & kAreaLocal) return kUnsentLocal;
  if (type & kAreaNet) return kUnsentNet;
  return kUnsentEcho;
}

void count_unsent(uint32_t type) {
  static const int kExitBits[] = {1, 2, 4};
  unsent_kind k = kind_of(type);
  exit_code |= kExitBits[k];
  ++unsent_saved[k];
}

// The tosser's JAM list names the base by the path it knows it by.
void append_jam_export(const ymo_area& d, uint32_t msgno) {
  const char* list_word = (d.type & kAreaNet) ? "net" : "echo";
  char list[kPathBufSize];
  if (std::snprintf(list, sizeof list, "%s%smail.jam", g_config->jam_dir, list_word) >= static_cast<int>(sizeof list))
    return;
  char path[kPathBufSize];
  copy_bounded(path, d.path(), sizeof path);
  MapPath(path, kMapPathOut);
  char line[kPathBufSize + 16];
  std::snprintf(line, sizeof line, "%s %lu", path, static_cast<unsigned long>(msgno));
  AppendUniqueLine(list, line);
}

void append_echo_and_number(const char* name, const ymo_area& d, uint32_t msgno) {
  char list[kPathBufSize];
  if (!join_path(list, g_config->home_dir, name, sizeof list)) return;
  char line[128];
  std::snprintf(line, sizeof line, "%s %lu", d.echoid(), static_cast<unsigned long>(msgno));
  AppendUniqueLine(list, line);
}

void record_for_export(const ymo_area& d, uint32_t msgno) {
  const MsgBaseDriverRow* row = DriverRowOf(&d);
  if (row && row->tosser_jam_list && (d.type & (kAreaNet | kAreaEcho)) && !(d.type & kAreaLocal))
    append_jam_export(d, msgno);
  if (d.type & kAreaQwk) {
    append_echo_and_number("yelvqwk.lst", d, msgno);
  } else if (d.type & (kAreaEmail | kAreaNews)) {
    append_echo_and_number("yelvsoup.lst", d, msgno);
  } else if (g_config->sem_exportlist[0]) {
    char list[kPathBufSize];
    if (join_path(list, g_config->area_dir, g_config->sem_exportlist, sizeof list)) AppendUniqueLine(list, d.echoid());
  }
}

// A text longer than the most a load reads (the editor's maximum message
// size) would come back cut, its tearline and origin lost: such a message
// is refused, not stored.
MsgSaveStatus check_text_size(const ymo_area& d, const MsgRecord& msg) {
  const size_t size = msg.txt ? std::strlen(msg.txt) : 0;
  const int32_t most = msgbase_settings.maxtext;
  if (most <= 0 || size <= static_cast<size_t>(most)) return MsgSaveStatus::ok();
  char reason[160];
  std::snprintf(reason, sizeof reason, "the text of %zu bytes is larger than the maximum message size of %d bytes",
                size, static_cast<int>(most));
  return MsgSaveStatus::failed(d.path(), reason);
}

}  // namespace

bool FitTextToMaximumSize(MsgRecord& msg) {
  const int32_t most = msgbase_settings.maxtext;
  if (!msg.txt || most <= 0 || std::strlen(msg.txt) <= static_cast<size_t>(most)) return false;
  size_t cut = static_cast<size_t>(most);
  while (cut > 0 && msg.txt[cut - 1] != '\r') --cut;
  if (cut == 0) cut = static_cast<size_t>(most);
  msg.txt[cut] = 0;
  return true;
}

bool SaveMessage(Area& area, uint32_t mode, MsgRecord& msg) {
  YTRACK("SaveMessage");
  if (!area.driver || !g_config) return false;
  ymo_area& d = *area.driver;

  if (g_config->switch_bytes[kSwitchFreqList] && msg.attr.has(kAttrFrq)) {
    WriteFileRequest(msg.subject, msg.dest, msg.attr);
    if (g_config->freq_flags & kFreqNoWazooMsg) return true;
    msg.attr.clear(kAttrFrq);
  }
  if (d.type & (kAreaEmail | kAreaNews)) {
    if (msg.realby[0]) copy_bounded(msg.by, msg.realby, sizeof msg.by);
    if (msg.realto[0]) copy_bounded(msg.to, msg.realto, sizeof msg.to);
  }
  // Nothing is recorded for a message that is not stored: no export line,
  // no exit-code bit. The user is told, and the text kept for a retry.
  MsgSaveStatus saved = check_text_size(d, msg);
  if (saved) saved = d.save_msg(mode, msg);
  if (!saved) {
    ReportSaveFailure(area, saved);
    KeepTextForRetry(msg);
    return false;
  }

  const bool unsent = msg.attr.has(kAttrUns);
  if ((mode & kSaveApplication) && !unsent) return true;
  UpdateAreaUnread(area);
  // A message written into a local area is never unsent (nothing exports
  // it), yet the exit code is to tell that local mail was written: it
  // counts without going on any list.
  if (!unsent) {
    if ((d.type & kAreaLocal) && !(mode & kSaveApplication)) count_unsent(d.type);
    return true;
  }
  count_unsent(d.type);
  record_for_export(d, msg.msgno);
  return true;
}

