// The area list's range menus: which areas a scan, heat, zap, catch-up or
// mark drop works on, and the scan menu's further kinds of scan.

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/core/run_values.h"
#include "app/qwk/qwk_setup.h"
#include "app/ui/menus.h"
#include "app/ui/questions.h"
#include "app/ui/ui_texts.h"
#include "yall/menu.h"
#include "yall/services.h"

namespace {

// These tags link the items to scope_of. Fixed items lie below 1000, and scan list entries take
// kScanListTag plus their position, so tag 1002 is the third entry. A new fixed tag must stay
// below kScanListTag, or scope_of could take it for an entry.
enum : int {
  kAllTag = 100,
  kMarkedTag,
  kCurrentTag,
  kMatchingTag,
  kUnscannedTag,
  kGroupTag,
  kQwkTag,
  kQwkImportTag,
  kQwkExportTag,
  kSoupTag,
  kSoupExportTag,
  kSoupImportTag,
  kQuitTag,
  kScanListTag = 1000,  // + the entry's position
};

// A packet submenu whose two items end the whole menu.
void packet_submenu(MenuBuilder& menu, const char* title, int import_tag, int export_tag) {
  // The title is set before Begin so that it belongs to the level Begin opens. Both callers add
  // the item that leads to this submenu immediately before the call.
  menu.SetTitleText(title);
  menu.Begin(kMenuVertical);
  menu.ItemFlags(import_tag, YELVAR_UI_TEXT(IMPORT, "I Import"), kItemEndTree);
  menu.ItemFlags(export_tag, YELVAR_UI_TEXT(EXPORT, "E Export"), kItemEndTree);
  menu.End();
}

void add_scan_items(MenuBuilder& menu) {
  menu.Item(kMatchingTag, YELVAR_UI_TEXT(SCANMATCHING, "t Scan Matching  "));
  menu.Item(kUnscannedTag, YELVAR_UI_TEXT(SCANUNSCANNED, "U Scan Unscanned "));
  menu.Item(kGroupTag, YELVAR_UI_TEXT(SCANGROUP, "G Scan Group"));
  if (g_area_catalog) {
    const YAreaListScan& list = g_area_catalog->scanlist;
    // An entry takes two places in the list and its menu text is the first of them, so entry 3 is
    // read at index 6 while its tag is 1003.
    for (int n = 0; n < list.EntryCount(); ++n) menu.Item(kScanListTag + n, list.EntryAt(2 * n));
  }
  // The import directory alone decides here: when it is empty, the export item is left out as
  // well.
  if (g_qwk_setup && *g_qwk_setup->import_dir(nullptr)) {
    menu.Item(kQwkTag, YELVAR_UI_TEXT(QWKPACKET2, "Q QWK Packet"));
    packet_submenu(menu, YELVAR_UI_TEXT(QWKPACKET1, " QWK Packet "), kQwkImportTag, kQwkExportTag);
  }
  if (g_config && *g_config->soup_import_dir) {
    menu.Item(kSoupTag, YELVAR_UI_TEXT(SOUPPACKET2, "S SOUP Packet"));
    packet_submenu(menu, YELVAR_UI_TEXT(SOUPPACKET1, " SOUP Packet "), kSoupImportTag, kSoupExportTag);
  }
}

// Turns the chosen tag into a scope. For a scan list entry it also records which entry was chosen,
// because the scope value alone doesn't tell.
int scope_of(int tag) {
  switch (tag) {
    case kAllTag:
      return kScopeAll;
    case kMarkedTag:
      return kScopeMarked;
    case kCurrentTag:
      return kScopeCurrent;
    case kMatchingTag:
      return kScopeMatching;
    case kUnscannedTag:
      return kScopeUnscanned;
    case kGroupTag:
      return kScopeGroup;
    case kQwkImportTag:
      return kScopeQwkImport;
    case kQwkExportTag:
      return kScopeQwkExport;
    case kSoupExportTag:
      return kScopeSoupExport;
    case kSoupImportTag:
      return kScopeSoupImport;
    default:
      break;
  }
  // The position is checked against the list again before it is stored. With three entries, tag
  // 1002 sets scanlist_current to 2, while 1003 falls through to kScopeNone.
  if (tag >= kScanListTag && g_area_catalog && tag - kScanListTag < g_area_catalog->scanlist.EntryCount()) {
    g_area_catalog->scanlist_current = tag - kScanListTag;
    return kScopeScanList;
  }
  // Quit, the two packet titles and a menu left without a choice end here, so callers must treat
  // kScopeNone as nothing to do.
  return kScopeNone;
}

}  // namespace

// Builds, runs and evaluates the menu in one call. The scan form adds its items between the three
// common scopes and the quit item; the other forms can answer only all, marked, current or none.
int AreaScopeMenu(MenuBuilder& menu, const char* title, const char* all, const char* marked, const char* current,
                  bool scan_form, const char* quit, int help_category) {
  PrepareMenu(menu, 1, 2, title, help_category);
  menu.Begin(kMenuVertical);
  menu.Item(kAllTag, all);
  menu.Item(kMarkedTag, marked);
  menu.Item(kCurrentTag, current);
  if (scan_form) {
    add_scan_items(menu);
    // A pending search text puts the bar on the matching scan; without one, the scan form names no
    // initial item.
    if (*arealist_search_text) menu.SetInitialTag(kMatchingTag);
  } else {
    // The bar starts on the current area, so confirming at once affects one area and not all of
    // them.
    menu.SetInitialTag(kCurrentTag);
  }
  menu.Item(kQuitTag, quit);
  menu.End();
  return scope_of(menu.Start());
}

// personal_mail changes only the title. The scope comes back the same way for both kinds of scan,
// so the caller has to keep them apart itself.
int ScanMenu(MenuBuilder& menu, bool personal_mail) {
  const char* title =
      personal_mail ? YELVAR_UI_TEXT(SCANPM, " Scan PM ") : YELVAR_UI_TEXT(SCANAREAS, " Scan Areas ");
  return AreaScopeMenu(menu, title, YELVAR_UI_TEXT(SCANALL, "A Scan All       "),
                       YELVAR_UI_TEXT(SCANMARKED, "M Scan Marked    "),
                       YELVAR_UI_TEXT(SCANCURRENT, "C Scan Current   "), true,
                       YELVAR_UI_TEXT(NOSCANESC, "N No Scan  / ESC "), 2002);
}

int HeatMenu(MenuBuilder& menu) {
  return AreaScopeMenu(menu, YELVAR_UI_TEXT(HEATAREAS, " Heat Areas "), YELVAR_UI_TEXT(HEATALL, "A Heat All      "),
                       YELVAR_UI_TEXT(HEATMARKED, "M Heat Marked   "),
                       YELVAR_UI_TEXT(HEATCURRENT, "C Heat Current  "), false,
                       YELVAR_UI_TEXT(NOHEATESC, "N No Heat / ESC "), 2004);
}

int ZapMenu(MenuBuilder& menu) {
  return AreaScopeMenu(menu, YELVAR_UI_TEXT(ZAPAREAS, " Zap Areas "), YELVAR_UI_TEXT(ZAPALL, "A Zap All      "),
                       YELVAR_UI_TEXT(ZAPMARKED, "M Zap Marked   "), YELVAR_UI_TEXT(ZAPCURRENT, "C Zap Current  "),
                       false, YELVAR_UI_TEXT(NOZAPESC, "N No Zap / ESC "), 2005);
}

int DropMarksMenu(MenuBuilder& menu) {
  return AreaScopeMenu(menu, YELVAR_UI_TEXT(DROPMSGMARKS, " Drop Msg Marks "),
                       YELVAR_UI_TEXT(DROPALL, "A Drop All       "), YELVAR_UI_TEXT(DROPMARKED, "M Drop Marked    "),
                       YELVAR_UI_TEXT(DROPCURRENT, "C Drop Current   "), false,
                       YELVAR_UI_TEXT(NODROPESC, "N No Drop / ESC  "), 2007);
}

int CatchUpMenu(MenuBuilder& menu) {
  return AreaScopeMenu(menu, YELVAR_UI_TEXT(CATCHUPAREAS, " Catch-Up Areas "),
                       YELVAR_UI_TEXT(CATCHALL, "A Catch All      "),
                       YELVAR_UI_TEXT(CATCHMARKED, "M Catch Marked   "),
                       YELVAR_UI_TEXT(CATCHCURRENT, "C Catch Current  "), false,
                       YELVAR_UI_TEXT(NOCATCHESC, "N No Catch / ESC "), 2008);
}
