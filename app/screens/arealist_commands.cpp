// The area selection screen's commands: one row per command number with
// the handler and the one precondition many of them share (the typed text
// is emptied first), and the key's way to its row. Keys that no row takes
// go to the typed search (arealist_search.cpp); the scans and the commands
// over ranges of areas are in arealist_batch.cpp.

#include "app/area/area_list.h"
#include "app/area/semaphore_touch.h"
#include "app/config/config_globals.h"
#include "app/ui/idle_work.h"
#include "app/ui/key_lookup.h"
#include "app/keys/command_ids.h"
#include "app/keys/key_table.h"
#include "app/lang/language_strings.h"
#include "app/screens/arealist.h"
#include "app/screens/arealist_marks.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "app/ui/spawn.h"
#include "yall/menubuild.h"
#include "yall/services.h"

namespace {

enum command_flags : uint8_t {
  kPlain = 0,
  kClearsTyped = 1,  // the typed text is emptied before the handler runs
};

}  // namespace

struct YPickArealist::Command {
  CommandId id;
  uint8_t flags;
  int (YPickArealist::*handler)();
};

const YPickArealist::Command YPickArealist::kCommands[] = {
    {cmd::AREALISTLEAVE, kPlain, &YPickArealist::cmd_abort},
    {cmd::AREALISTASKQUIT, kPlain, &YPickArealist::cmd_ask_quit},
    {cmd::AREALISTBOARDNUMBERS, kPlain, &YPickArealist::cmd_board_numbers},
    {cmd::AREALISTMARKALLREAD, kPlain, &YPickArealist::cmd_catch_up},
    {cmd::AREALISTSHELL, kPlain, &YPickArealist::cmd_shell},
    {cmd::AREADROPMARKS, kPlain, &YPickArealist::cmd_drop_marks},
    {cmd::AREAGOFIRST, kClearsTyped, &YPickArealist::cmd_first},
    {cmd::AREAGOLAST, kClearsTyped, &YPickArealist::cmd_last},
    {cmd::AREAGONEXT, kClearsTyped, &YPickArealist::cmd_next},
    {cmd::AREAGOPREV, kClearsTyped, &YPickArealist::cmd_previous},
    {cmd::AREALISTSETHIGHWATER, kPlain, &YPickArealist::cmd_heat},
    {cmd::AREASPAREAB, kPlain, &YPickArealist::cmd_macro_or_sound},
    {cmd::AREAJUMPNEXTNEW, kClearsTyped, &YPickArealist::cmd_next_marked},
    {cmd::AREALISTNEXTTYPEDMATCH, kPlain, &YPickArealist::cmd_next_match},
    {cmd::AREASPAREAF, kPlain, &YPickArealist::cmd_macro_or_sound},
    {cmd::AREALISTQUIT, kClearsTyped, &YPickArealist::cmd_quit},
    {cmd::AREASCAN, kPlain, &YPickArealist::cmd_scan},
    {cmd::AREALISTPERSONALSCAN, kPlain, &YPickArealist::cmd_personal_scan},
    {cmd::AREALISTENTERAREA, kPlain, &YPickArealist::cmd_select},
    {cmd::AREASELECTMASK, kPlain, &YPickArealist::cmd_mark_sets},
    {cmd::AREASOUNDSTOP, kPlain, &YPickArealist::cmd_sound_stop},
    {cmd::AREALISTMARKSETFLIP, kPlain, &YPickArealist::cmd_mark_flip},
    {cmd::AREATOUCHSEMAPHORE, kPlain, &YPickArealist::cmd_semaphore},
    {cmd::AREAWRITELASTREAD, kPlain, &YPickArealist::cmd_write_lastread},
    {cmd::AREALISTRESETHIGHWATER, kPlain, &YPickArealist::cmd_zap},
    {cmd::AREALISTNOTHING, kPlain, &YPickArealist::cmd_nothing},
};

int YPickArealist::on_key() {
  if (key == kKeyIdleTick) {
    IdleTick(cmd::AREALISTQUIT);
    return 1;
  }
  typed_key_ = key < kFirstBoundCommand ? KeyToLower(key) : key;
  // Shown below the header the screen is a picker, which Esc leaves at once.
  const KeyCode command = below_header && typed_key_ == kKeyEsc ? KeyCode{cmd::AREALISTLEAVE}
                                                                 : KeyToCommand(typed_key_, kKeySetAreaList);
  for (const Command& c : kCommands) {
    if (c.id != command) continue;
    if (c.flags & kClearsTyped) clear_typed();
    return (this->*c.handler)();
  }
  return typed_search(command);
}

void YPickArealist::macro_or_sound() {
  if (!RunKeyMacro(typed_key_, kKeySetAreaList)) PlayErrorSound();
}

// ---- leaving ---------------------------------------------------------------------------

// Abort leaves whatever the row: select stays on a separator, and a list
// of nothing but separators would then never let the picker go.
int YPickArealist::cmd_abort() {
  aborted = 1;
  clear_typed();
  return 0;
}

int YPickArealist::cmd_ask_quit() {
  MenuBuilder menu;
  if (AskQuit(menu) != kQuitAnswer) return 1;
  return cmd_quit();
}

int YPickArealist::cmd_quit() {
  keyboard_state.quit = 1;
  aborted = 1;
  clear_typed();
  return 0;
}

int YPickArealist::cmd_select() {
  if (separator(current_index)) {
    macro_or_sound();
    return 1;
  }
  clear_typed();
  return 0;
}

// ---- the view ----------------------------------------------------------------------------

int YPickArealist::cmd_board_numbers() {
  if (g_config) g_config->switch_bytes[kSwitchAreaList] ^= 1;
  display_page();
  return 1;
}

int YPickArealist::cmd_first() {
  cursor_home();
  return 1;
}

int YPickArealist::cmd_last() {
  cursor_end();
  return 1;
}

int YPickArealist::cmd_next() {
  cursor_down();
  return 1;
}

int YPickArealist::cmd_previous() {
  cursor_up();
  return 1;
}

int YPickArealist::cmd_next_marked() {
  next_marked();
  return 1;
}

int YPickArealist::cmd_next_match() {
  next_match();
  return 1;
}

// ---- marks ---------------------------------------------------------------------------------

int YPickArealist::cmd_mark_flip() {
  if (!empty()) {
    Area& a = *g_area_catalog->areas[current_index];
    const int set = g_area_catalog->curmarkset;
    AreaCatalog::SetMark(a, set, !AreaCatalog::InMarkSet(a, set));
    display_line(1);
  }
  clear_typed();
  cursor_down();
  return 1;
}

int YPickArealist::cmd_mark_sets() {
  PickSelectionMask();
  return 1;
}

// ---- other parts of the program ------------------------------------------------------------

int YPickArealist::cmd_shell() {
  SpawnShell();
  return 1;
}

int YPickArealist::cmd_semaphore() {
  TouchNetmailSemaphore(true);
  return 1;
}

int YPickArealist::cmd_sound_stop() {
  PlayEventSound(kSoundStop);
  return 1;
}

int YPickArealist::cmd_write_lastread() {
  ShowWaitWindow(LangText(LangId::WAIT));
  SaveLastread();
  ShowWaitWindow(nullptr);
  return 1;
}

int YPickArealist::cmd_macro_or_sound() {
  macro_or_sound();
  return 1;
}

int YPickArealist::cmd_nothing() { return 1; }
