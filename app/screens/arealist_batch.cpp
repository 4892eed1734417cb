// The area selection screen's commands over a range of areas (all of them,
// those of the current mark set, or the one under the bar, asked with a
// range menu and visited in list order): heat and zap (the high-water mark
// of the one-file-per-message bases), catch-up, dropping message marks; and
// the scans, which also lead to the QWK and SOUP exchange. The menus are
// those of app/ui/menus.h, the scans those of app/scan/area_scan.h.

#include <cstdio>
#include <string>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/core/run_options.h"
#include "app/lang/language_strings.h"
#include "app/scan/area_scan.h"
#include "app/scan/current_area.h"
#include "app/scan/semaphores.h"
#include "app/screens/arealist.h"
#include "app/text/message_io.h"
#include "app/ui/menus.h"
#include "app/ui/ui_colours.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/menubuild.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int kPersonalNoticeMs = 10000;

// Whether the area at index belongs to the range the menu answered.
bool in_range(int range, uint32_t index, uint32_t bar) {
  switch (range) {
    case kScopeAll: return true;
    case kScopeMarked: return AreaCatalog::InMarkSet(*g_area_catalog->areas[index], g_area_catalog->curmarkset);
    case kScopeCurrent: return index == bar;
    default: return false;
  }
}

bool is_range(int answer) { return answer == kScopeAll || answer == kScopeMarked || answer == kScopeCurrent; }

int ask(int (*menu_function)(MenuBuilder&)) {
  MenuBuilder menu;
  return menu_function(menu);
}

// The packet job of a scan menu answer; the job's count is not needed here.
void exchange_packets(int answer) {
  uint32_t (*job)() = nullptr;
  switch (answer) {
    case kScopeQwkImport: job = semaphore_jobs.import_qwk; break;
    case kScopeQwkExport: job = semaphore_jobs.export_qwk; break;
    case kScopeSoupImport: job = semaphore_jobs.import_soup; break;
    case kScopeSoupExport: job = semaphore_jobs.export_soup; break;
    default: break;
  }
  if (job) job();
}

// " Scanning Area:" without its leading blank.
const char* scanning_text() { return skip_blanks(LangText(LangId::SCANNINGAREA)); }

void catch_up(Area& area, MsgRecord* msg) {
  ymo_area& d = *area.driver;
  StatusPrintf("%s ...", area.echoid());
  const int index = g_area_catalog->AreaIndexById(d.number);
  if (index >= 0) SelectAreaByIndex(*g_area_catalog, index);
  // An area the reader holds open keeps its context: only this open is undone.
  const bool was_open = d.open_count > 0;
  OpenArea(area);
  if (UiSwitch(kSwitchUseTimesRead) && UiSwitch(kSwitchCatchUp)) {
    ShowWaitWindow(LangText(LangId::WAIT));
    for (int32_t position = static_cast<int32_t>(d.lastread_index) + 1; position <= area.msgnos.count; ++position) {
      if (!ReadMessageHeader(area, *msg, area.msgnos.NumberAt(position))) continue;
      if (msg->timesread++ == 0) d.update_timesread(*msg);
    }
    ShowWaitWindow(nullptr);
  }
  d.lastread_index = static_cast<uint32_t>(area.msgnos.count);
  d.lastread_msgno = area.msgnos.NumberAt(area.msgnos.count);
  area.state &= static_cast<uint8_t>(~kAreaUnreadKnown);
  if (was_open) {
    d.close();
    UpdateAreaUnread(area);
  } else {
    CloseArea(area);
  }
}

}  // namespace

// ---- catch-up and marks ---------------------------------------------------------------

void CatchUpAreas(YPickArealist& screen, uint32_t index) {
  YTRACK("CatchUpAreas");
  (void)screen;
  MsgRecord* msg = NewMsgRecord();
  const int range = ask(CatchUpMenu);
  if (is_range(range))
    for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
      Area& a = *g_area_catalog->areas[i];
      if (!a.is_separator() && in_range(range, i, index)) catch_up(a, msg);
    }
  FreeMsgRecord(msg);
}

void DropAreaMarks(YPickArealist& screen, uint32_t index) {
  YTRACK("DropAreaMarks");
  (void)screen;
  uint64_t marked = 0;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) marked += static_cast<uint32_t>(g_area_catalog->areas[i]->marked.count);
  char notice[kNumberTextSize + 40];
  std::snprintf(notice, sizeof notice, LangText(LangId::MESSAGESAREMARKED), number_with_dots(marked));
  ShowWaitWindow(notice);
  const int range = ask(DropMarksMenu);
  ShowWaitWindow(nullptr);
  if (!is_range(range)) return;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
    Area& a = *g_area_catalog->areas[i];
    if (a.is_separator() || !in_range(range, i, index)) continue;
    a.marked.Clear();
    a.marked.count_mirror = 0;
  }
}

int YPickArealist::cmd_catch_up() {
  CatchUpAreas(*this, current_index);
  display_page();
  return 1;
}

int YPickArealist::cmd_drop_marks() {
  DropAreaMarks(*this, current_index);
  return 1;
}

// ---- heat and zap ------------------------------------------------------------------------

void YPickArealist::heat_or_zap(int range, bool set) {
  if (!is_range(range)) return;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
    if (!in_range(range, i, current_index)) continue;
    Area& a = *g_area_catalog->areas[i];
    StatusPrintf("%s %s", scanning_text(), a.echoid());
    // The driver opens the base itself and works on the lists it is lent.
    a.driver->msgnos = &a.msgnos;
    a.driver->pmlist = &a.pmlist;
    if (set)
      a.driver->set_highwater_mark();
    else
      a.driver->reset_highwater_mark();
  }
}

int YPickArealist::cmd_heat() {
  heat_or_zap(ask(HeatMenu), true);
  return 1;
}

int YPickArealist::cmd_zap() {
  heat_or_zap(ask(ZapMenu), false);
  return 1;
}

// ---- scans -------------------------------------------------------------------------------------

void YPickArealist::scan() {
  const uint32_t index = current_index;
  const std::string echoid = g_area_catalog->areas[index]->echoid();
  MenuBuilder menu;
  const int answer = ScanMenu(menu, personal_scan != 0);
  if (answer == kScopeNone) {
    personal_scan = 0;
    return;
  }
  ShowWaitWindow(LangText(LangId::WAIT));
  // The reader starts in the area scanned from next time.
  copy_bounded(run_options().startup_area, echoid.c_str(), sizeof run_options().startup_area);
  bool changed = false;
  if (answer >= kScopeQwkExport && answer <= kScopeSoupImport) {
    exchange_packets(answer);
  } else {
    if (msgbase_settings.verbose) YLOG("- AreaScan from arealist");
    PersonalMailFound found{personal_found, personal_areas};
    changed = ScanAreas(*g_area_catalog, answer, static_cast<int>(index), personal_scan != 0, found);
    personal_found = found.messages;
    personal_areas = found.areas;
  }
  ShowWaitWindow(nullptr);
  // The scan may have sorted the list: the area is found again by its echo id.
  const int now = AreaIndexByEcho(echoid.c_str());
  if (now >= 0) SelectAreaByIndex(*g_area_catalog, now);
  if (changed) {
    current_index = sort_keeping(echoid.c_str());
    center_bar();
  }

  if (personal_scan) {
    char notice[160];
    if (personal_found)
      std::snprintf(notice, sizeof notice, LangText(LangId::FOUNDPERSONALMAILINARE), personal_found,
                    personal_found == 1 ? "" : "s", personal_areas, personal_areas == 1 ? "" : "s");
    else
      copy_bounded(notice, LangText(LangId::NOPERSONALMAILFOUND), sizeof notice);
    ShowWaitWindow(notice);
    ReadKeyTimeout(kPersonalNoticeMs);
    ShowWaitWindow(nullptr);
  }
  personal_scan = 0;
}

int YPickArealist::cmd_scan() {
  scan();
  return 1;
}

int YPickArealist::cmd_personal_scan() {
  personal_scan = 1;
  personal_found = 0;
  personal_areas = 0;
  scan();
  return 1;
}
