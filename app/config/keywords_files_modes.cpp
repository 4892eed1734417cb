// Files, modes and message-base settings of the family K to R: the log,
// the names file, the outbound directory, the stored-only swap and PCBoard
// modes, the personal-mail scan options, the Hudson user-base form and the
// reply linking.

#include "app/config/config_globals.h"
#include "app/config/keyword_values.h"
#include "app/config/number_ranges.h"
#include "app/config/keyword_handlers_k_r.h"

void CfgLogTextFile() { CfgStoreText(g_config->log_path); }

void CfgLogStyle() {
  static constexpr CfgOption kStyles[] = {{"FD", 0}, {"MAX", 1}, {"BINK", 2}, {"QBBS", 3}, {"DB", 4}};
  CfgStoreWholeOption(g_config->log_style, kStyles);
}

// A misspelt word means "ask", not the previous answer.
void CfgMarkMode() {
  static constexpr CfgOption kModes[] = {{"Marked", 1}, {"Current", 0}, {"Previous", 2}};
  if (!CfgStoreWholeOption(g_config->marked_or_current, kModes)) g_config->marked_or_current = -1;
}

void CfgShortcutFile() { CfgStoreText(g_config->names_file); }
void CfgOutgoingDir() { CfgStoreDirectory(g_config->outbound_dir); }

void CfgOverlaySwap() {
  static constexpr CfgOption kModes[] = {{"EMS", 1}, {"EXT", 2}, {"DISK", 0}};
  CfgStoreWholeOption(g_config->swap_mode, kModes);
}
void CfgOldSwapEms() { g_config->swap_mode = CfgSwitchValue() != 0 ? 1 : 0; }
void CfgOldSwapExt() { g_config->swap_mode = CfgSwitchValue() != 0 ? 2 : 0; }

void CfgPcboardMode() { g_config->pcboard_mode = CfgValueIs("PCBOARD") ? 0 : 1; }
void CfgPcboardPath() { CfgStoreDirectory(g_config->pcboard_dir); }
void CfgPcboardUserIndex() { CfgRangedNumber("PCBOARDUSERINDEX", g_config->pcboard_user_number); }

// Tested in this order, so that "NOTSTARTUP", which contains "STARTUP",
// clears the bit the shorter word set.
void CfgPersonalScanOptions() {
  struct Option {
    const char* word;
    int32_t bit;
    bool set;
  };
  static const Option kOptions[] = {
      {"STARTUP", 1, true},  {"NOTSTARTUP", 1, false},  {"ALLNAMES", 2, true},
      {"NOTALLNAMES", 2, false}, {"LISTONLY", 4, true}, {"NOTLISTONLY", 4, false},
  };
  int32_t& flags = g_config->personal_mail_flags;
  for (const Option& o : kOptions)
    if (CfgValueContains(o.word)) flags = o.set ? (flags | o.bit) : (flags & ~o.bit);
}

// 0 is left for "not given", which lets the Hudson driver judge the form by
// the file's size.
void CfgRaUserbase2() { g_config->ra2_userbase = CfgSwitchValue() != 0 ? 2 : 1; }

void CfgReplyChainStyle() {
  static constexpr CfgOption kStyles[] = {{"Chain", 0}, {"Direct", 1}};
  CfgStoreWholeOption(g_config->reply_link_direct, kStyles);
}

void CfgReplyLinkScan() {
  static constexpr CfgOption kScans[] = {{"Fast", 0}, {"Full", 1}};
  CfgStoreWholeOption(g_config->reply_scan_full, kScans);
}
