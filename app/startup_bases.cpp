// The start-up checks, the message-base settings and the drivers' start.

#include "app/startup_bases.h"

#include <vector>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/keys/key_table.h"
#include "app/lang/language_strings.h"
#include "app/core/run_options.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "ymb3/board_base.h"
#include "ymb3/drivers.h"

namespace {

// The drivers read the names through the settings for the whole run.
std::vector<char*> g_user_names;

// Stops at the first area that is not a separator. A missing catalog or an empty list gives false,
// so CheckStartupLists refuses both just as it refuses a list of separators alone.
bool has_mail_area() {
  for (uint32_t i = 0; g_area_catalog && i < g_area_catalog->count; ++i)
    if (!g_area_catalog->areas[i]->is_separator()) return true;
  return false;
}

// line is the caller's __LINE__, so the logged exit text points at the check that failed and not
// at this helper. ErrorExit stays last because it ends the run and the log lines have to be
// written before it.
void refuse(const char* reason, const char* advice, unsigned line) {
  YLOG("! %s", error_exit_text(kErrConfig, __FILE__, line));
  YLOG("! %s", reason);
  YLOG("+ %s", advice);
  ErrorExit(kErrConfig);
}

// The configured values of the drivers' start-up entries.
MsgBaseStartValues start_values() {
  const ConfigRecord& r = *g_config;
  MsgBaseStartValues v;
  v.jam_harddelete = r.switch_bytes[kSwitchJamEraseDeleted] != 0;
  v.msg_lastread_name = r.msg_lastread_name;
  v.msg_highwater = r.switch_bytes[kSwitchFidoHighWater] != 0;
  v.msg_nul_to_lf = r.switch_bytes[kSwitchFidoNulToLf] != 0;
  v.msg_user_number = r.msg_user_number;
  v.user_file_dir = r.squish_user_dir;
  v.squish_user_number = r.squish_user_number;
  v.squish_direct = r.switch_bytes[kSwitchSquishDirectFlag] != 0;
  v.squish_free_mode = r.squish_free_mode;
  v.squish_scan = r.squish_scan;
  v.hudson_dir = r.hudson_dir;
  v.hudson_sys_dir = r.hudson_user_dir;
  v.hudson_user_number = r.hudson_user_number;
  v.hudson_size_limit = r.hudson_size_limit;
  // An empty yelvbase directory falls back to the Hudson one: with yelvbase_dir "" and hudson_dir
  // "/mail/hmb" the driver gets "/mail/hmb". The user directory on the next line has no such
  // fallback.
  v.yelvbase_dir = *r.yelvbase_dir ? r.yelvbase_dir : r.hudson_dir;
  v.yelvbase_sys_dir = r.yelvbase_user_dir;
  v.yelvbase_user_number = r.yelvbase_user_number;
  v.ezycom_msgbase_dir = r.ezycom_msgbase_dir;
  v.ezycom_userbase_dir = r.ezycom_userbase_dir;
  v.ezycom_user_number = r.ezycom_user_number;
  v.pcboard_dir = r.pcboard_dir;
  v.pcboard_user_number = r.pcboard_user_number;
  v.wcat_user_number = r.wildcat_user_number;
  // The catalog is looked up when the callback runs, not when these values are gathered; without
  // one the conference is dropped.
  v.pcb_conference = [](uint32_t number, const char* name) {
    if (g_area_catalog) g_area_catalog->AssignPcbConference(number, name);
  };
  // The help screens the board-numbered bases show at start-up.
  board_size_warning_help = ShowBaseSizeWarning;
  board_mismatch_help = ShowBaseMismatchHelp;
  return v;
}

}  // namespace

// InitProgram calls this before CheckStartupLists, so the address list and the catalog may still
// be missing here. Separators are not skipped: each catalog entry needs a driver, as it is
// dereferenced unchecked.
void AssignMainAddress() {
  if (g_config->aka_list.empty() || !g_area_catalog) return;
  const ftn_node_address& main = g_config->aka_list[0].address;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
    ymo_area& d = *g_area_catalog->areas[i]->driver;
    // The whole address is replaced, not the net alone.
    if (d.aka.net == 0) d.aka = main;
  }
}

// The first check that fails ends the start, so a setup without areas and without user names
// reports only the areas.
void CheckStartupLists() {
  if (!has_mail_area())
    refuse("There do not seem to be any mail areas defined.", "Advice: Check your setup of mail areas.", __LINE__);
  if (g_config->user_names.empty())
    refuse("There do not seem to be any USERNAME's defined.", "Advice: Check your setup of USERNAME's.", __LINE__);
  CheckKeyBindings();
}

bool LockingWanted(int32_t share_mode, const char* home_dir) { return share_mode != 0 && lock_test(home_dir); }

void SetMsgBaseSettings() {
  StatusPrintf(LangText(LangId::LOCKSHARECAPABILITY), LangText(LangId::CHECKING));
  // The vector holds pointers to the configured names, not copies, so those names must stay in
  // place while the settings are in use.
  g_user_names.clear();
  for (UserName& u : g_config->user_names) g_user_names.push_back(u.name);

  MsgBaseSettings& s = msgbase_settings;
  s.sink = &yelvar_log;
  s.verbose = run_options().verbose_log;
  s.locking = LockingWanted(g_config->file_share_mode, g_config->home_dir);
  // The array's address is taken only after the last push_back, since a growing vector may move
  // its storage.
  s.usernames = g_user_names.empty() ? nullptr : g_user_names.data();
  s.usercount = static_cast<int32_t>(g_user_names.size());
  s.sharemode = g_config->file_share_mode;
  s.softcr = g_config->switch_bytes[kSwitchSoftCrAsText];
  s.flags = g_config->personal_mail_flags;
  s.maxtext = g_editor_settings ? static_cast<int32_t>(g_editor_settings->size_limit) : 512000;
}

void StartAreaFormats() {
  // start_values is evaluated before the call, so the two help hooks, which it sets outside the
  // returned struct, are in place when the formats start.
  StartMsgBaseFormats(g_area_catalog ? g_area_catalog->formats : 0, LangText(LangId::CHECKING), start_values());
}
