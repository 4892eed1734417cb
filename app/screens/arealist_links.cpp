// The area selection screen's calls into other parts, and what they do
// while those parts have not plugged in.

#include "app/screens/arealist_links.h"

#include "app/lang/language_strings.h"
#include "app/ui/questions.h"
#include "yall/menubuild.h"

AreaListLinks area_list_links;

namespace {

constexpr int kQuitRow = 1;
constexpr int kQuitColumn = 2;
constexpr int kQuitHelp = 1002;

}  // namespace

int AskQuitProgram() {
  if (area_list_links.ask_quit) return area_list_links.ask_quit();
  MenuBuilder menu;
  const int yes = AskYesNo(menu, kQuitRow, kQuitColumn, LangText(LangId::QUITPROGRAM), LangText(LangId::YESPLEASE9),
                           LangText(LangId::NO9), kQuitHelp, true);
  return yes ? kQuitAnswerYes : 0;
}

int AskAreaRange(area_range_menu menu) {
  return area_list_links.range_menu ? area_list_links.range_menu(menu) : kRangeNone;
}

int AskScanRange(bool personal) {
  return area_list_links.scan_menu ? area_list_links.scan_menu(personal) : kRangeNone;
}

bool ScanAreasFromList(int criterion, uint32_t index, bool personal, uint32_t* messages, uint32_t* areas) {
  return area_list_links.scan_areas && area_list_links.scan_areas(criterion, index, personal, messages, areas);
}

void ExchangePackets(int answer) {
  void (*run)() = nullptr;
  switch (answer) {
    case kRangeQwkImport: run = area_list_links.import_qwk; break;
    case kRangeQwkExport: run = area_list_links.export_qwk; break;
    case kRangeSoupImport: run = area_list_links.import_soup; break;
    case kRangeSoupExport: run = area_list_links.export_soup; break;
    default: break;
  }
  if (run) run();
}

void ShellFromAreaList() {
  if (area_list_links.shell) area_list_links.shell();
}

void TouchSemaphoreFromAreaList() {
  if (area_list_links.touch_semaphore) area_list_links.touch_semaphore();
}

void SetReaderStartArea(const char* echoid) {
  if (area_list_links.set_start_area) area_list_links.set_start_area(echoid);
}
