// The reader's renumber command: the driver packs the numbers of its base
// (only the *.MSG format can), and the lists that hold old numbers are
// emptied.

#include "app/area/area.h"
#include "app/area/semaphore_touch.h"
#include "app/config/config_globals.h"
#include "app/core/run_values.h"
#include "app/lang/language_strings.h"
#include "app/core/sound_spec.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/services.h"

namespace {

constexpr int kRenumberNoticeMs = 5000;

}  // namespace

void RenumberArea(Area& area) {
  YTRACK("RenumberArea");
  if (!area.driver) return;
  if (area.driver->renumber()) {
    area.marked.Clear();
    area.marked.count_mirror = 0;
    area.exported.Clear();
    area.exported.count_mirror = 0;
    if (area.driver->type & kAreaNet) TouchNetmailSemaphore(false);
    StatusPrintf("%u %s", static_cast<unsigned>(area.msgnos.count), LangText(LangId::MESSAGESRENUMBEREDPRES));
  } else {
    PlayEventSound(kEventJobFailed);
    SetStatusText(LangText(LangId::THISAREACANNOTBERENUMB));
    keep_message_shown = true;
  }
  ReadKeyTimeout(kRenumberNoticeMs);
}
