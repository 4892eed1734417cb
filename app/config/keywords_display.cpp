// The display keywords of the first family: the built-in colour sets, the
// fields of the message header view, where pick lists keep their bar, the
// display margin and tab width, and the personal-mail sound.

#include <cstring>

#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/config/keyword_values.h"
#include "app/config/number_ranges.h"
#include "app/config/keyword_handlers_a_e.h"

void CfgBeepPersonal() { g_config->beep_personal = CfgSwitchValue(); }

void CfgColourScheme() {
  if (CfgValueIs("Normal")) {
    std::memcpy(g_config->colours, BuiltinColourTable(false), sizeof g_config->colours);
  } else if (CfgValueIs("Intense")) {
    g_config->intense = 1;
    std::memcpy(g_config->colours, BuiltinIntenseColourTable(), sizeof g_config->colours);
  } else if (CfgValueIs("Mono")) {
    std::memcpy(g_config->colours, BuiltinColourTable(true), sizeof g_config->colours);
  }
}

void CfgShowAttachSizes() {
  static constexpr CfgOption kWords[] = {{"NO", 0}, {"BYTES", 1}, {"KBYTES", 2}};
  CfgStoreWholeOption(g_config->disp_attach_size, kWords);
}

void CfgShowTextSize() {
  static constexpr CfgOption kWords[] = {{"NO", 0}, {"BYTES", 1}, {"KBYTES", 2}, {"LINES", 3}};
  CfgStoreWholeOption(g_config->disp_msg_size, kWords);
}

void CfgShowBoardNumber() { g_config->disp_area_number = CfgSwitchValue(); }

void CfgDispHdrDate() { CfgRangedPair("DISPHDRDATE", g_config->hdr_date_pos, g_config->hdr_date_len); }
void CfgDispHdrName() { CfgRangedPair("DISPHDRNAME", g_config->hdr_name_pos, g_config->hdr_name_len); }
void CfgDispHdrNode() { CfgRangedPair("DISPHDRNODE", g_config->hdr_node_pos, g_config->hdr_node_len); }

void CfgListBarPosition() {
  static constexpr CfgOption kWords[] = {
      {"TOP", 2}, {"NEARTOP", 1}, {"MIDDLE", 0}, {"NEARBOTTOM", -1}, {"BOTTOM", -2},
  };
  CfgStoreWholeOption(g_config->list_cursor_pos, kWords);
}

// Start-up turns the configured margin into the effective one.
// The margin also wraps the text a message is saved with: below a full line
// it would split the tearline and the origin line (up to 79 characters), so
// only 80 to 255, or 0 to -20 (that much less than the screen's width), are
// taken.
void CfgViewerMargin() {
  if (CfgRangedNumber("VIEWERMARGIN", g_config->disp_margin_given)) g_config->disp_margin = g_config->disp_margin_given;
}

void CfgTabWidth() { CfgRangedNumber("TABWIDTH", g_config->tab_size); }
