// Area scans: the walk of ScanAreas over the list, the choice of areas by
// criterion and scan flags, the list file of kScanListFile, the wide states
// around a walk, and the scan of one area.

#include "app/scan/area_scan.h"

#include <strings.h>

#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/area_definitions.h"
#include "app/config/config_globals.h"
#include "app/core/run_values.h"
#include "app/ui/idle_work.h"
#include "app/lang/language_strings.h"
#include "app/lang/language_table.h"
#include "app/core/run_options.h"
#include "app/scan/current_area.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/platform/console.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/ysearch.h"
#include "yall/yfile.h"
#include "ymb3/drivers.h"

namespace {

// The longest list-file line read as one; a longer one goes on as the next.
constexpr int kListLineSize = 512;

// The list file of kScanListFile: its echo-id patterns.
class ListPatterns {
 public:
  bool matches(const char* echoid) const {
    for (const std::string& p : patterns_)
      if (simple_wildcard_match(echoid, p.c_str())) return true;
    return false;
  }

  void read(const AreaCatalog& list, const char* spec) {
    std::string file, option;
    split_spec(spec ? spec : selected_spec(list), file, option);
    if (file.empty()) return;
    char path[kPathBufSize];
    if (!join_path(path, g_config->home_dir, file.c_str(), sizeof path)) return;
    yfile f;
    if (!f.fopen(path, "rt", platform::kShareDenyNone)) return;
    char line[kListLineSize];
    while (f.fgets(line, sizeof line)) add_words(line);
    f.fclose();
    if (!option.empty() && strcasecmp(option.c_str() + 1, "delete") == 0)
      remove_file(path);
  }

 private:
  // The second text of the scan-list pair the scan menu chose.
  static const char* selected_spec(const AreaCatalog& list) {
    const int pair = list.scanlist_current;
    if (pair < 0 || pair >= list.scanlist.EntryCount()) return "";
    const char* text = list.scanlist.EntryAt(2 * pair + 1);
    return text ? text : "";
  }

  // "file [option]": the option is a last word that begins with "-" or "/"
  // behind a blank, so that a file name may hold blanks of its own.
  static void split_spec(const char* spec, std::string& file, std::string& option) {
    std::string text = skip_blanks(spec);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    const size_t blank = text.find_last_of(" \t");
    if (blank != std::string::npos && (text[blank + 1] == '-' || text[blank + 1] == '/')) {
      option = text.substr(blank + 1);
      text.resize(blank);
      while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    }
    file = text;
  }

  void add_words(const char* line) {
    std::string word;
    for (const char* p = line;; ++p) {
      const char c = *p;
      if (c == 0 || c == ',' || static_cast<unsigned char>(c) <= ' ') {
        if (!word.empty()) patterns_.push_back(word);
        word.clear();
        if (c == 0) return;
      } else {
        word += c;
      }
    }
  }

  std::vector<std::string> patterns_;
};

// The scan flags of one area under the personal-mail flag.
struct AreaChoice {
  bool pm_listed;    // f1: in the personal-mail scan list
  bool pm_excluded;  // f2: in its exclude list
  bool pm_included;  // f3: in its include list
  bool listed;
  bool forced;
  bool excluded;

  AreaChoice(uint8_t flags, bool personal) {
    pm_listed = personal && (flags & kScanFlagPersonal);
    pm_excluded = personal && (flags & kScanFlagPersonalSkip);
    pm_included = personal && (flags & kScanFlagPersonalAdd);
    listed = (flags & kScanFlagAreaScan) || pm_listed;
    forced = (flags & kScanFlagScanAdd) || pm_included || (pm_excluded && listed);
    excluded = flags & kScanFlagScanSkip;
  }
};

struct WalkState {
  const AreaCatalog& list;
  int criterion;
  int index;  // of the area named by the caller after sorting; -1 none
  bool personal;
  uint32_t group;
  const ListPatterns& patterns;
};

bool chosen(const WalkState& w, int i, const Area& area, const AreaChoice& c) {
  switch (w.criterion) {
    case kScanStartup: return c.listed && (!c.excluded || c.forced);
    case kScanAll: return !c.excluded || c.forced;
    case kScanMarked: return AreaCatalog::InMarkSet(area, w.list.curmarkset);
    case kScanOne: return i == w.index;
    case kScanMatching: return find_nocase(arealist_search_text, area.echoid()) != nullptr;
    case kScanUnscanned: return !(area.state & (w.personal ? kAreaPmScanned : kAreaScanned));
    case kScanListFile: return w.patterns.matches(area.echoid());
    case kScanGroup: return w.index >= 0 && area.driver->group == w.group;
    case kScanNetmail: return (area.driver->type & kAreaNet) != 0;
    default: return false;
  }
}

// Esc typed at the console ends the walk; any other key is kept for later.
// The queued keys are not looked at, so keystacked keys keep their order.
// Asking the console is a system call and a walk passes a thousand areas
// in milliseconds: it is asked before the first area, then again only
// once kConsoleCheckMs have passed, or at once after a check found a key.
// Each ask also puts the screen on the terminal, so that a slow walk shows
// the area it has reached on the status line.
class EscapeWatch {
 public:
  bool typed() {
    const uint64_t now = elapsed_ms();
    if (asked_ && !key_found_ && now - asked_ms_ < kConsoleCheckMs) return false;
    asked_ = true;
    asked_ms_ = now;
    platform::present_screen();
    key_found_ = KbdPeekKey() != 0;
    if (!key_found_) return false;
    const KeyCode key = KbdReadKey(0);
    if (key == kKeyEsc) return true;
    if (key != 0 && key != 0xFFFF) StuffKey(key);
    return false;
  }

 private:
  static constexpr uint64_t kConsoleCheckMs = 20;
  bool asked_ = false;
  bool key_found_ = false;
  uint64_t asked_ms_ = 0;
};

void empty_list(YTag& tag) {
  tag.Clear();
  tag.count_mirror = 0;
}

// "Scanning <echo id>" on the status line, made without a format: a scan
// of many areas shows one for each.
void show_scanned_area(const Area& area) {
  static std::string text;
  text.assign(skip_blanks(LangText(LangId::SCANNINGAREA))).append(" ").append(area.echoid());
  SetStatusText(text.c_str());
}

void scan_chosen_area(Area& area, const WalkState& w, const AreaChoice& c, PersonalMailFound& found) {
  // The marks stay: they are the user's and come from the last-read file,
  // which start-up reads before its scan; a mark of a message that left the
  // base matches no number of the area and is passed over.
  if (!area.driver->open_count) {
    empty_list(area.msgnos);
    empty_list(area.pmlist);
  }
  if (!ScreenBlanking()) show_scanned_area(area);
  const bool pm_scan = (c.pm_listed || (w.personal && w.criterion != kScanStartup)) &&
                       !(c.pm_excluded && !c.pm_included);
  if (!pm_scan) {
    ScanArea(area);
    return;
  }
  ScanAreaPM(area);
  if (area.pmlist.count != 0) {
    found.messages += static_cast<uint32_t>(area.pmlist.count);
    ++found.areas;
  }
  if (g_config->personal_mail_flags & kPmScanListOnly) area.pmlist.Clear();
}

}  // namespace

bool ScanAreas(AreaCatalog& list, int criterion, int index, bool personal, PersonalMailFound& found,
               const char* list_spec) {
  YTRACK("ScanAreas");
  if (!g_config) return false;
  ListPatterns patterns;
  if (criterion == kScanListFile) patterns.read(list, list_spec);

  const bool named = index >= 0 && static_cast<uint32_t>(index) < list.count;
  const uint32_t group = named && criterion == kScanGroup ? list.AreaByIndex(index)->driver->group : 0;
  const uint32_t number = named ? list.AreaIdByIndex(index) : 0;
  bool result = false;
  if (g_config->scan_sort[0]) {
    list.SortAreas(g_config->scan_sort);
    result = true;
  }
  WalkState walk{list, criterion, named ? list.AreaIndexById(number) : -1, personal, group, patterns};

  // The formats in use are those of the list's areas, known once the
  // configuration is read.
  const uint32_t formats = list.formats;
  OpenWideMsgBaseStates(formats);
  EscapeWatch escape;
  for (int i = 0; i < static_cast<int>(list.count); ++i) {
    if (escape.typed()) break;
    Area& area = *list.AreaByIndex(i);
    if (area.is_separator()) continue;
    SelectAreaByIndex(list, i);
    const AreaChoice choice(area.driver->scan_flags, personal);
    if (!chosen(walk, i, area, choice)) continue;
    result = true;
    scan_chosen_area(area, walk, choice, found);
  }
  CloseWideMsgBaseStates(formats);
  return result;
}

void ScanArea(Area& area) {
  YTRACK("ScanArea");
  if (!area.driver) return;
  if (run_options().verbose_log) YLOG("- ScanArea: %s", area.echoid());
  area.driver->msgnos = &area.msgnos;
  area.driver->pmlist = &area.pmlist;
  area.driver->scan_area();
  area.state |= kAreaScanned;
  UpdateAreaUnread(area);
}

void ScanAreaPM(Area& area) {
  YTRACK("ScanAreaPM");
  if (!area.driver) return;
  if (run_options().verbose_log) YLOG("- ScanAreaPM: %s", area.echoid());
  area.driver->msgnos = &area.msgnos;
  area.driver->pmlist = &area.pmlist;
  area.driver->scan_area_pm();
  area.state |= kAreaScanned | kAreaPmScanned;
  UpdateAreaUnread(area);
}

bool StartupAreaScan() {
  YTRACK("StartupAreaScan");
  if (run_options().no_scan || !g_config || !g_area_catalog) return false;
  if (run_options().verbose_log) YLOG("- AreaScan during startup");
  PersonalMailFound found;
  ScanAreas(*g_area_catalog, kScanStartup, -1, (g_config->personal_mail_flags & kPmScanAtStartup) != 0, found);
  NoteAreasScanned();
  return true;
}
