// The reader's two cycling modes, each stepped by its key while its notice
// is up: the area's twit mode (how messages of filtered senders are shown)
// and the program's style-code display. A notice waits three seconds for
// the next step; Enter or the time running out keeps the mode reached, Esc
// goes back.

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/switch_keywords.h"
#include "app/lang/language_strings.h"
#include "app/reader/reader_commands.h"
#include "app/scan/current_area.h"
#include "yall/keyboard.h"
#include "yall/services.h"

namespace {

constexpr int kStepWaitMs = 3000;

struct ModeStep {
  int from;
  int to;
  LangId notice;
};

// Twit modes: 1 displayed, 2 blanked, 3 skipped, 4 ignored and skipped,
// 5 killed.
constexpr ModeStep kTwitSteps[] = {
    {1, 2, LangId::TWITMSGSBLANKED},        {2, 3, LangId::TWITMSGSSKIPPED},
    {3, 4, LangId::TWITMSGSIGNOREDANDSKIP}, {4, 5, LangId::TWITMSGSKILLED},
    {5, 1, LangId::TWITMSGSDISPLAYED},
};

// Style codes: bit 0 drawn as styles, bit 1 the marks stripped.
constexpr ModeStep kStyleSteps[] = {
    {0, 1, LangId::STYLECODESENABLED},
    {2, 1, LangId::STYLECODESENABLED},
    {1, 3, LangId::STYLECODESENABLEDANDST},
    {3, 0, LangId::STYLECODESDISABLED},
};

// Steps mode through the table, showing each new mode's notice, until a
// key ends the cycle; false when Esc ended it. A mode the table does not
// hold is left alone and ends the cycle at once (true, nothing shown).
template <size_t N>
bool cycle(int& mode, const ModeStep (&steps)[N]) {
  for (;;) {
    const ModeStep* step = nullptr;
    for (const ModeStep& s : steps)
      if (s.from == mode) step = &s;
    if (!step) {
      ShowWaitWindow(nullptr);
      return true;
    }
    mode = step->to;
    ShowWaitWindow(LangText(step->notice));
    const KeyCode key = ReadKeyTimeout(kStepWaitMs);
    if (key == 0 || key == kKeyEnter || key == kKeyEsc) {
      ShowWaitWindow(nullptr);
      return key != kKeyEsc;
    }
  }
}

}  // namespace

void TwitModeCmd() {
  Area* area = CurrentArea();
  if (!area || !area->context || !g_config) return;
  int mode = area->context->twit_mode;
  bool known = false;
  for (const ModeStep& s : kTwitSteps) known |= s.from == mode;
  if (!known) return;
  const bool keep = cycle(mode, kTwitSteps);
  // Esc: the configured default, not the mode the area had before. Kept:
  // the new mode becomes the default of the areas opened later too.
  if (keep) g_config->twit_mode = mode;
  area->context->twit_mode = keep ? mode : g_config->twit_mode;
}

void StyleCodesCmd() {
  if (!g_config) return;
  uint8_t& styles = g_config->switch_bytes[kSwitchStyleCodes];
  int mode = (styles ? 1 : 0) + 2 * (g_config->stylecode_hide ? 1 : 0);
  if (!cycle(mode, kStyleSteps)) return;
  styles = mode & 1;
  g_config->stylecode_hide = (mode & 2) ? 1 : 0;
}
