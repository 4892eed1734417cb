#pragma once
// Area scans: the counts of all, unread and personal messages that the area
// list shows, asked of each area's driver without opening the area by hand.
// ScanAreas walks the list and scans the areas that one criterion chooses;
// the reader's start-up runs it on the configured area-scan list
// (StartupAreaScan), the area list from its scan menu, and the semaphore
// poll when another program asks for it (app/scan/semaphores.h).
//
// An area's scan flags (area_scan_flag, app/config/area_definitions.h) say
// which of the configured scan lists its echo id is in: the area-scan list,
// its exclude and include lists, and the same three for the personal-mail
// scan. The include lists only override the exclude lists; they choose no
// area of their own.
//
// While ScanAreas runs, each area of the list becomes the current area in
// turn (app/scan/current_area.h) and the status line names the area being
// scanned (not while the screen blanker runs). Esc at the console ends the
// scan after the current area; any other key typed meanwhile is queued for
// whoever reads keys next. The formats that keep one program-wide state
// (PCBoard, Yelvbase, Hudson) have it opened once around the whole walk
// through the message-base format table, when their drivers provide it.

#include <cstdint>

class Area;
class AreaCatalog;

// The criteria of ScanAreas.
enum scan_criterion : int {
  kScanStartup = 0,     // the area-scan list (with the personal-mail scan: and its list)
  kScanAll = 1,         // every area not excluded
  kScanMarked = 2,      // the current mark set
  kScanOne = 3,         // the area at the given index
  kScanMatching = 4,    // echo id contains the area list's typed text
  kScanUnscanned = 5,   // not scanned yet (personal-mail scan: not personal-mail scanned)
  kScanListFile = 10,   // echo id matches a pattern of a list file
  kScanGroup = 11,      // the group of the area at the given index
  kScanNetmail = 12,    // the netmail areas
};

// Bits of the personal-mail scan options (PERSONALSCANOPTIONS).
enum pm_scan_option : int32_t {
  kPmScanAtStartup = 1,  // STARTUP: the start-up scan looks for personal mail
  kPmScanAllNames = 2,   // ALLNAMES: every user name counts (the drivers' concern)
  kPmScanListOnly = 4,   // LISTONLY: keep each area's count, not its list
};

// What a scan found for the user, added to by each scan.
struct PersonalMailFound {
  uint32_t messages = 0;
  uint32_t areas = 0;  // areas with at least one personal message
};

// Scans the areas of list chosen by criterion; personal asks for the
// personal-mail scan, found collects its totals. index names the area of
// kScanOne and kScanGroup (one outside the list names none). list_spec is
// kScanListFile's list: a file name (resolved against the home directory)
// optionally followed by an option word, where "-delete" or "/delete" (any
// case) deletes the file once read; null takes the second text of the
// scan-list pair the scan menu chose. The list file's lines are split at
// commas, blanks and tabs into echo-id wildcard patterns; a missing or
// unreadable file chooses no area.
// When a scan sort order is configured, the list is sorted with it
// first. Returns true when an area was scanned or the list was sorted.
bool ScanAreas(AreaCatalog& list, int criterion, int index, bool personal, PersonalMailFound& found,
               const char* list_spec = nullptr);

// The count scan of one area (the driver's scan_area) and the count and
// personal-mail scan (scan_area_pm): the area's lists are lent to the
// driver, the area is marked scanned (and personal-mail scanned) and its
// unread count refreshed. -Y logs "- ScanArea: %s" / "- ScanAreaPM: %s".
void ScanArea(Area& area);
void ScanAreaPM(Area& area);

// The reader's start-up scan: nothing under -NOSCAN (false). Otherwise the
// kScanStartup scan of the program's list, with the personal-mail scan when
// the personal-mail options hold STARTUP, and the exit handler is told that
// areas were scanned in this run (true). -Y logs "- AreaScan during
// startup" first.
bool StartupAreaScan();
