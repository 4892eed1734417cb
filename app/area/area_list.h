#pragma once
// AreaCatalog: the one program-wide list of message areas. The
// configuration, a layer below, adds areas through the interface it owns
// (AreaDefinitionTarget, app/config/area_definition_target.h): it asks for an
// area of a format, which the factory NewArea makes with the driver class
// of that format bit, and fills the driver from its definition;
// CreateAreaCatalog makes g_area_catalog the configuration's program list.
// The reader finds areas by index, number
// or echo id, sorts the list by an order of letters and keeps 16
// named mark sets. The list keeps each area's last-read position, marks and
// lists between runs in yelvlast.lst (area_lastread.cpp), writes and reads
// its part of the configuration cache (area_cache.cpp), and exports every
// area as a configuration line (area_export_defs.cpp). Sorting is in
// area_sort.cpp.
//
// yelvlast.lst, little-endian, in the home directory:
//   0 u16 signature 0x1A02; 2: the 16 mark-set names, 45 bytes each; then
//   per scanned area that is not a separator, in list order: u32 strcrc32
//   of the echo id (start 0, case kept), u32 last-read index, u32 message
//   count, u32 last unread count, u16 marks, byte flags (1 scanned, 2 last
//   unread count known, 4 count changed), then the marked and the
//   personal-mail list, each a u32 count and that many u32 numbers.

#include <cstdint>

#include "app/area/area.h"
#include "app/config/area_definition_target.h"
#include "yall/strbag.h"

class yfile;

constexpr int kMarkSetCount = 16;
constexpr int kMarkSetNameSize = 45;
constexpr int kSortSpecSize = 20;
constexpr uint16_t kLastreadSignature = 0x1A02;
constexpr const char* kLastreadFileName = "yelvlast.lst";

class AreaCatalog final : public AreaDefinitionTarget {
 public:
  char marksets[kMarkSetCount][kMarkSetNameSize];
  uint8_t curmarkset = 0;
  uint32_t count = 0;
  Area** areas = nullptr;  // tracked allocation, grown by 50 entries
  // The cache writer's walk over the list.
  uint32_t iter_position = 0;  // 1-based; 0 before the first
  Area* iter_area = nullptr;
  char sortspec[kSortSpecSize] = {};
  uint32_t formats = 0;  // OR of the format bits of the defined areas
  YAreaListScan scanlist;     // pairs: the menu text, the list file with its option
  int32_t scanlist_current = 0;  // the pair the scan menu chose last (0-based)

  // Mark set 0 "Mark Areas with New Mail", the others "(unused)"; no areas.
  AreaCatalog();
  ~AreaCatalog();
  AreaCatalog(const AreaCatalog&) = delete;
  AreaCatalog& operator=(const AreaCatalog&) = delete;

  // Frees the scan patterns' storage, destroys every Area and the array.
  void ResetAreas();
  // Takes an Area (from NewArea) at the end of the list. The list owns it
  // from then on; an Area without a driver is destroyed, null is ignored.
  void AppendArea(Area* area);
  // Destroys the Area at index and puts area in its place (same ownership;
  // an index outside the list destroys area).
  void ReplaceArea(uint32_t index, Area* area);

  // The area at an index, and its number. An index outside 0 .. count - 1
  // is the Index fatal exit (null or 0 should that return).
  Area* AreaByIndex(int index) const;
  uint32_t AreaIdByIndex(int index) const;
  // First match in list order, echo ids compared ignoring case; -1 or null.
  int AreaIndexByEcho(const char* echoid) const;
  Area* AreaByEcho(const char* echoid) const;
  int AreaIndexById(uint32_t number) const;
  Area* AreaById(uint32_t number) const;
  // Makes the area current through the application's area selector and
  // returns its index (-1, and nothing selected, for an unknown number).
  int SetCurrentAreaById(uint32_t number);
  // The first area with the echo id gets the description; echo id and path stay.
  void SetAreaDescription(const char* echoid, const char* description);
  // For each conference the PCBoard driver finds: the first PCBoard area
  // that has the number as its board and no path gets the name as its path,
  // or that has the name as its path (ignoring case) gets the number as its
  // board; only that one.
  void AssignPcbConference(uint32_t number, const char* name);

  // Mark sets. Names keep at most 44 characters.
  void SetMarkSetName(int set, const char* name);
  static bool InMarkSet(const Area& area, int set) { return set >= 0 && set < kMarkSetCount && ((area.marks >> set) & 1); }
  static void SetMark(Area& area, int set, bool on);

  // Sorts the areas from first up to end (exclusive; -1 the end of the
  // list) by spec (null: the configured area order). The first 19
  // characters of the sort order are kept in sortspec; the whole of it
  // sorts. An empty sort order leaves the order.
  void SortAreas(const char* spec, int first = 0, int end = -1);

  // The configuration's view of the list (app/config/area_definition_target.h).
  uint32_t area_count() const override { return count; }
  ymo_area& area_driver(uint32_t index) const override { return *areas[index]->driver; }
  ymo_area* area_driver_by_echo(const char* echoid) const override;
  ymo_area* add_area(uint32_t format, int replace) override;
  void sort_areas(const char* spec, int first, int end) override { SortAreas(spec, first, end); }
  void add_format(uint32_t format) override { formats |= format; }
  uint32_t formats_in_use() const override { return formats; }
  void add_range_entry(const char* name, const char* list) override;

  // yelvlast.lst in the home directory. Saving writes every scanned area
  // that is not a separator; a file that cannot be created is skipped.
  // Loading restores, for every entry whose echo-id checksum matches an area,
  // its counts, marks and lists (the area counts as scanned with the counts
  // of the previous run); a missing file or one with another signature
  // changes nothing, an entry without an area is skipped, and an entry cut
  // short or with a list count beyond the file's end ends the reading
  // without touching its area.
  void SaveLastread() const;
  void LoadLastread();
  // Writes every area as an AREADEF or AREASEP line, in aligned columns.
  // False when the file cannot be created.
  bool WriteAreaDefinitions(const char* file) const;

  // The list's part of the configuration cache: the scan patterns, count,
  // formats, then per area the 41-byte definition head and the three texts.
  // Reading appends the areas it reads; false when the stream is cut short,
  // damaged, or names a format without a driver.
  bool WriteAreasToCache(yfile& stream);
  bool ReadAreasFromCache(yfile& stream);

 private:
  void Grow();
};

// The program's list, between CreateAreaCatalog and DestroyAreaCatalog,
// and the configuration's (ProgramAreaList) from the first CreateAreaCatalog on.
extern AreaCatalog* g_area_catalog;
void CreateAreaCatalog();
void DestroyAreaCatalog();

// The factory: the driver of a format bit and an Area around it (the
// driver's pointer fields null). A bit without a format is the Area's
// out-of-memory fatal exit; a format whose driver this build does not
// have yet is logged and gives null.
Area* NewArea(uint32_t format);
// The word of a format in the area-definition export ("Jam   ", ...), or "".
const char* FormatExportWord(uint32_t format);

// The application's way of making an area the reader's current one
// (SelectAreaByIndex); SetCurrentAreaById calls it.
using AreaSelector = void (*)(int index);
void SetAreaSelector(AreaSelector selector);

// The operations of the global list.
inline Area* AreaByIndex(int index) { return g_area_catalog->AreaByIndex(index); }
inline uint32_t AreaIdByIndex(int index) { return g_area_catalog->AreaIdByIndex(index); }
inline int AreaIndexByEcho(const char* echoid) { return g_area_catalog->AreaIndexByEcho(echoid); }
inline Area* AreaByEcho(const char* echoid) { return g_area_catalog->AreaByEcho(echoid); }
inline int AreaIndexById(uint32_t number) { return g_area_catalog->AreaIndexById(number); }
inline Area* AreaById(uint32_t number) { return g_area_catalog->AreaById(number); }
inline int SetCurrentAreaById(uint32_t number) { return g_area_catalog->SetCurrentAreaById(number); }
inline void SetAreaDesc(const char* echoid, const char* description) {
  g_area_catalog->SetAreaDescription(echoid, description);
}
inline void SortAreas(const char* spec, int first = 0, int end = -1) { g_area_catalog->SortAreas(spec, first, end); }
inline void SaveLastread() { g_area_catalog->SaveLastread(); }
inline void LoadLastread() { g_area_catalog->LoadLastread(); }
