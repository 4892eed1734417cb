// Which nodelist index the configuration names, and the check of the
// nodelists that the program's own index was compiled from.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/map_path.h"
#include "app/config/node_flag_labels.h"
#include "app/lang/language_strings.h"
#include "app/nodelist/nodelist_lookup.h"
#include "app/ui/sounds.h"
#include "app/ui/ui_colours.h"
#include "yall/keyboard.h"
#include "yall/nodelist_frontdoor.h"
#include "yall/nodelist_userlist.h"
#include "yall/nodelist_version7.h"
#include "yall/nodelist_yelvnode.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/yfile.h"

namespace {

// Picks the nodelist reader that the configuration asks for, and compares the source nodelists
// with the time stamps recorded for the program's own index. CreateNodelistIndex() gives the
// caller an unopened reader to own. LoadNodeIndexList() reads the recorded list and, when the
// check is switched on, warns of files missing or changed; g_list_time keeps it from doing so
// again until the list changes or ForgetNodeIndexList() is called.
constexpr int kNoticeMs = 10000;
constexpr int kTimesMs = 100000;

uint32_t g_list_time = 0;
ftn_nodelist_record g_last_result;

// Gives MapPath the two-argument form that the reader's map_path takes.
char* map_in(char* path, size_t size) { return MapPath(path, kMapPathIn, size); }

// Puts the status text back when it goes out of scope.
class StatusKeeper {
 public:
  StatusKeeper() : kept_(StatusText()) {}
  // Runs on the early returns too, so a list that can't be opened leaves no status text behind.
  ~StatusKeeper() { SetStatusText(kept_.c_str()); }

 private:
  std::string kept_;
};

// Waits for a key for at most kNoticeMs and leaves the wait window open; the caller closes it.
void notice(const char* label, const char* path) {
  WaitWindowPrintf(" %s %s ", label, path);
  PlayEventSound(kEventAttention);
  ReadKeyTimeout(kNoticeMs);
}

}  // namespace

// One slot for the whole program: the next lookup overwrites it, so copy what must last.
ftn_nodelist_record& LastNodelistResult() { return g_last_result; }

std::unique_ptr<ftn_nodelist_index_base> CreateNodelistIndex() {
  if (!g_config) return nullptr;
  ConfigRecord& c = *g_config;
  // The first setting that is filled in decides, in the order of these tests. The program's own
  // index is the fallback, so null comes back only without a configuration.
  if (c.v7_nodelist_dir[0]) {
    auto r = std::make_unique<ftn_version7_nodelist_index>();
    r->node_flag_names = g_node_flag_labels.flags;
    r->modem_type_names = g_node_flag_labels.user_flags;
    r->index_path = c.v7_nodelist_dir;
    return r;
  }
  if (c.fd_nodelist_dir[0]) {
    auto r = std::make_unique<ftn_frontdoor_nodelist_index>();
    r->index_path = c.fd_nodelist_dir;
    return r;
  }
  if (c.fidouser_file[0]) {
    auto r = std::make_unique<ftn_fidouser_nodelist_index>();
    r->index_path = c.fidouser_file;
    return r;
  }
  auto r = std::make_unique<ftn_yelvar_nodelist_index>();
  r->map_path = map_in;
  r->index_path = c.nodelist_dir;
  return r;
}

// Drops the remembered time, so that the next load compares the list file anew.
void ForgetNodeIndexList() { g_list_time = 0; }

void LoadNodeIndexList() {
  if (!g_config) return;
  const char* dir = g_config->nodelist_dir;
  char list_path[kPathBufSize];
  if (!join_path(list_path, dir, "yelvnode.yxl", sizeof list_path)) return;
  const uint32_t time = file_time(list_path);
  // The same list is not read twice, and its warnings do not come back with each lookup.
  if (time == g_list_time) return;
  g_list_time = time;

  StatusKeeper status;
  SetStatusText(LangText(LangId::CHECKINGNODELISTS));
  yfile list;
  if (!list.fopen(list_path, "rt", static_cast<int>(g_config->file_share_mode))) return;
  std::vector<ftn_yelvar_nodelist_index::nodelist_file> files;
  char line[257];
  while (list.fgets(line, sizeof line)) {
    ftn_yelvar_nodelist_index::nodelist_file f;
    // A line that does not parse, or whose path does not fit, is skipped and the rest still count.
    if (!parse_yelvnode_list_line(line, f.path, f.stamp)) continue;
    char path[kPathBufSize];
    if (!join_path(path, dir, f.path.c_str(), sizeof path)) continue;
    f.path = path;
    files.push_back(f);
  }
  list.fclose();
  if (!UiSwitch(kSwitchNodelistCheck)) return;
  for (ftn_yelvar_nodelist_index::nodelist_file& f : files) {
    char path[kPathBufSize];
    // MapPath changes its buffer in place, so it gets a bounded copy and f.path stays as listed.
    std::snprintf(path, sizeof path, "%s", f.path.c_str());
    MapPath(path, kMapPathIn, sizeof path);
    if (!file_exists(path)) {
      notice(LangText(LangId::NODELISTMISSING), path);
      ShowWaitWindow(nullptr);
      continue;
    }
    const uint32_t written = file_time(path);
    // Any difference counts, so an older file put back is reported like a newer one.
    if (written == f.stamp) continue;
    notice(LangText(LangId::NODELISTOUTOFDATE), path);
    WaitWindowPrintf(" mt:%08lu (%08lu) ", static_cast<unsigned long>(written), static_cast<unsigned long>(f.stamp));
    ReadKeyTimeout(kTimesMs);
    ShowWaitWindow(nullptr);
  }
}
