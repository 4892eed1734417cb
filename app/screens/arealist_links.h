#pragma once
// What the area selection screen asks of parts of the program that sit
// beside or above it: the range and scan menus and the quit question, the
// area scans, the QWK and SOUP exchange, the shell, the semaphore command and
// the reader's start area. Each is one small function here; the parts that
// provide them plug in through area_list_links, and an unset link does the
// least that keeps the screen sound (a menu answers that nothing was chosen,
// an action does nothing), except the quit question, which is asked here
// with the yes/no question of app/ui/questions.h until a link replaces it.

#include <cstdint>

// Answers of the range menus and the scan menu.
enum area_range : int {
  kRangeAll = 1,
  kRangeMarked = 2,  // the areas of the current mark set
  kRangeCurrent = 3, // the area under the bar
  kRangeMatching = 4,
  kRangeUnscanned = 5,
  kRangeQwkExport = 6,
  kRangeQwkImport = 7,
  kRangeSoupExport = 8,
  kRangeSoupImport = 9,
  kRangeScanList = 10,
  kRangeGroup = 11,
  kRangeNone = 99,
};

// The four range menus of the screen's commands.
enum area_range_menu : int { kHeatMenu, kZapMenu, kCatchUpMenu, kDropMarksMenu };

// The quit question's answer for yes.
constexpr int kQuitAnswerYes = 2048;

struct AreaListLinks {
  int (*ask_quit)() = nullptr;                    // kQuitAnswerYes or 0
  int (*range_menu)(area_range_menu menu) = nullptr;  // 1, 2, 3 or 99
  int (*scan_menu)(bool personal) = nullptr;      // an area_range
  // The area scan with a criterion (the scan menu's answer), the index of
  // the area under the bar and the personal-mail flag; the two counts grow
  // by what a personal-mail scan finds. True when an area was scanned or
  // the list sorted.
  bool (*scan_areas)(int criterion, uint32_t index, bool personal, uint32_t* messages,
                     uint32_t* areas) = nullptr;
  void (*import_qwk)() = nullptr;
  void (*export_qwk)() = nullptr;
  void (*import_soup)() = nullptr;
  void (*export_soup)() = nullptr;
  void (*shell)() = nullptr;
  void (*touch_semaphore)() = nullptr;
  // The echo id the reader starts in next time.
  void (*set_start_area)(const char* echoid) = nullptr;
};
extern AreaListLinks area_list_links;

// The calls the screen makes, each through its link.
int AskQuitProgram();
int AskAreaRange(area_range_menu menu);
int AskScanRange(bool personal);
bool ScanAreasFromList(int criterion, uint32_t index, bool personal, uint32_t* messages, uint32_t* areas);
void ExchangePackets(int answer);  // kRangeQwkExport .. kRangeSoupImport
void ShellFromAreaList();
void TouchSemaphoreFromAreaList();
void SetReaderStartArea(const char* echoid);
