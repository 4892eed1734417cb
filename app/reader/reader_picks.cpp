// The setting pick lists (app/ui/setting_picks.h) as reader commands and
// as the menus' and the message maker's pickers, all on the current area.

#include "app/reader/reader_picks.h"

#include "app/compose/maker.h"
#include "app/reader/position.h"
#include "app/scan/current_area.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/setting_picks.h"

namespace {

template <int (*Pick)(Area&)>
int on_current() {
  Area* area = CurrentArea();
  return area ? Pick(*area) : 0;
}

// A reader command: the list, then the message as it was.
template <int (*Pick)(Area&)>
void command() {
  on_current<Pick>();
  reading_state().repaint = true;
}

void maker_template() { on_current<PickTemplate>(); }

}  // namespace

void PickTaglineCmd() { command<PickTagline>(); }
void PickOriginCmd() { command<PickOrigin>(); }
void PickUsernameCmd() { command<PickUsername>(); }
void PickTemplateCmd() { command<PickTemplate>(); }
void PickAkaCmd() { command<PickAka>(); }
void PickCharsetPairCmd() { command<PickCharsetPair>(); }

void InstallSettingPicks() {
  menu_hooks.pick_tagline = on_current<PickTagline>;
  menu_hooks.pick_origin = on_current<PickOrigin>;
  menu_hooks.pick_template = on_current<PickTemplate>;
  menu_hooks.pick_charset_pair = on_current<PickCharsetPair>;
  maker_hooks().pick_template = maker_template;
}
