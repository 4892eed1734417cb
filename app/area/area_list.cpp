// The area list: construction, the driver factory, lookups and mark sets.

#include "app/area/area_list.h"

#include <strings.h>

#include <cstring>

#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/drivers.h"

// Builds and owns the array of Area pointers behind g_area_catalog. The configuration comes in
// through add_area: NewArea picks the driver for a format and wraps it in an Area, AppendArea or
// ReplaceArea takes ownership, and the caller gets the bare driver to fill. Both refuse an Area
// without a driver, which is why code walking the list uses driver unchecked. Lookups scan from
// the front, so with a duplicate echo id or number the first area wins. An index holds only until
// the list is sorted or reset.
AreaCatalog* g_area_catalog = nullptr;

// The configuration's program list is whatever g_area_catalog is at the
// time, so that a list put in its place (the configuration cache's) is
// the one the configuration lines fill.
void CreateAreaCatalog() {
  SetProgramAreaList([]() -> AreaDefinitionTarget* { return g_area_catalog; });
  // A repeated call keeps the present list and its areas.
  if (!g_area_catalog) g_area_catalog = new AreaCatalog;
}

void DestroyAreaCatalog() {
  delete g_area_catalog;
  g_area_catalog = nullptr;
}

// ---- the factory --------------------------------------------------------------

namespace {

AreaSelector area_selector = nullptr;

}  // namespace

// The driver of a format comes from its row; the separator lines of the
// list are the only areas that are not a base.
Area* NewArea(uint32_t format) {
  YTRACK("NewArea");
  ymo_area* driver = nullptr;
  if (format == kFormatSeparator) {
    driver = new SepArea;
    // SepArea is constructed directly, not through MakeMsgBaseDriver, so its format is set here.
    driver->format = format;
  } else if (const MsgBaseDriverRow* row = MsgBaseDriverOf(format)) {
    // A known format without a maker is logged and left out; a format with no row at all goes on
    // with a null driver to the Area constructor, which treats it as fatal.
    if (!row->make) {
      YLOG("! No %s driver in this build: an area of format 0x%X is left out.", row->driver,
           static_cast<unsigned>(format));
      return nullptr;
    }
    driver = MakeMsgBaseDriver(format);
  }
  Area* area = new Area(driver);
  // The constructor's fatal exit returns only under a test's services.
  if (!area->driver) {
    delete area;
    return nullptr;
  }
  return area;
}

const char* FormatExportWord(uint32_t format) { return MsgBaseExportWord(format); }

void SetAreaSelector(AreaSelector selector) { area_selector = selector; }

// ---- the list -------------------------------------------------------------------

AreaCatalog::AreaCatalog() {
  std::memset(marksets, 0, sizeof marksets);
  copy_bounded(marksets[0], "Mark Areas with New Mail", kMarkSetNameSize);
  for (int i = 1; i < kMarkSetCount; ++i) copy_bounded(marksets[i], "(unused)", kMarkSetNameSize);
}

AreaCatalog::~AreaCatalog() {
  ResetAreas();
  scanlist.FreeStorage();
}

// Count has to return to 0 together with the null array, because Grow allocates only when count is
// a multiple of 50. The mark-set names and the sort order are kept.
void AreaCatalog::ResetAreas() {
  scanlist.FreeStorage();
  for (uint32_t i = 0; i < count; ++i) delete areas[i];
  if (areas) YFREE(areas);
  areas = nullptr;
  count = 0;
  iter_position = 0;
  iter_area = nullptr;
}

void AreaCatalog::Grow() {
  constexpr uint32_t kStep = 50;
  // Capacity is not stored but follows from count: 0 allocates 50 entries, 1 to 49 do nothing, 50
  // reallocates to 100. This works only while areas are added one at a time, with Grow called
  // before each.
  if (count % kStep == 0) areas = YREALLOC(Area*, areas, count + kStep);
}

void AreaCatalog::AppendArea(Area* area) {
  if (!area || !area->driver) {
    delete area;
    return;
  }
  Grow();
  if (!areas) return;
  areas[count++] = area;
}

void AreaCatalog::ReplaceArea(uint32_t index, Area* area) {
  if (index >= count || !area || !area->driver) {
    delete area;
    return;
  }
  delete areas[index];
  areas[index] = area;
}

namespace {

void report_bad_index(int index, uint32_t count) {
  YLOG("! %s", error_exit_text(kErrIndex, __FILE__, __LINE__));
  YLOG("! Arealist index out of bounds.");
  YLOG(": Tried to access record %i, but the range was only 0 - %u.", index, count - 1);
  YLOG("+ Advice: Report this to the author.");
  ErrorExit(kErrIndex);
}

}  // namespace

Area* AreaCatalog::AreaByIndex(int index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= count) {
    report_bad_index(index, count);
    return nullptr;
  }
  return areas[index];
}

uint32_t AreaCatalog::AreaIdByIndex(int index) const {
  Area* a = AreaByIndex(index);
  return a ? a->driver->number : 0;
}

int AreaCatalog::AreaIndexByEcho(const char* echoid) const {
  for (uint32_t i = 0; i < count; ++i)
    if (strcasecmp(areas[i]->echoid(), echoid) == 0) return static_cast<int>(i);
  return -1;
}

Area* AreaCatalog::AreaByEcho(const char* echoid) const {
  int i = AreaIndexByEcho(echoid);
  return i < 0 ? nullptr : areas[i];
}

int AreaCatalog::AreaIndexById(uint32_t number) const {
  for (uint32_t i = 0; i < count; ++i)
    if (areas[i]->driver->number == number) return static_cast<int>(i);
  return -1;
}

Area* AreaCatalog::AreaById(uint32_t number) const {
  int i = AreaIndexById(number);
  return i < 0 ? nullptr : areas[i];
}

int AreaCatalog::SetCurrentAreaById(uint32_t number) {
  int i = AreaIndexById(number);
  // The index is returned even when no selector is set; then nothing becomes current.
  if (i >= 0 && area_selector) area_selector(i);
  return i;
}

ymo_area* AreaCatalog::area_driver_by_echo(const char* echoid) const {
  Area* a = AreaByEcho(echoid);
  return a ? a->driver : nullptr;
}

ymo_area* AreaCatalog::add_area(uint32_t format, int replace) {
  Area* area = NewArea(format);
  if (!area) return nullptr;
  ymo_area* driver = area->driver;
  // A negative replace appends, otherwise it is the index of the area to destroy and replace. The
  // driver stays owned by its Area, so the caller must not free it.
  if (replace < 0) AppendArea(area);
  else ReplaceArea(static_cast<uint32_t>(replace), area);
  return driver;
}

void AreaCatalog::add_range_entry(const char* name, const char* list) {
  scanlist.AddString(name);
  scanlist.AddString(list);
}

void AreaCatalog::SetAreaDescription(const char* echoid, const char* description) {
  Area* a = AreaByEcho(echoid);
  if (!a) return;
  ymo_area& d = *a->driver;
  d.names.Assign(d.echoid(), description, d.path());
}

void AreaCatalog::AssignPcbConference(uint32_t number, const char* name) {
  for (uint32_t i = 0; i < count; ++i) {
    ymo_area& d = *areas[i]->driver;
    const MsgBaseDriverRow* row = DriverRowOf(&d);
    if (!row || row->location != AreaLocation::kConference) continue;
    // Both tests run on one area before the next is looked at, so list order decides, not the kind
    // of match. For number 5 and name "X", an earlier area with path "x" gets board 5 even if a
    // later one has board 5 and no path.
    if (d.board == number && !d.path()[0]) {
      d.names.Assign(d.echoid(), d.description(), name);
      return;
    }
    if (strcasecmp(d.path(), name) == 0) {
      d.board = number;
      return;
    }
  }
}

void AreaCatalog::SetMarkSetName(int set, const char* name) {
  if (set < 0 || set >= kMarkSetCount) return;
  copy_bounded(marksets[set], name ? name : "", kMarkSetNameSize);
}

void AreaCatalog::SetMark(Area& area, int set, bool on) {
  if (set < 0 || set >= kMarkSetCount) return;
  // Set 0 is bit 0x0001 and set 3 is 0x0008, so the 16 sets fill the 16-bit marks exactly.
  const uint16_t bit = static_cast<uint16_t>(1u << set);
  area.marks = on ? static_cast<uint16_t>(area.marks | bit) : static_cast<uint16_t>(area.marks & ~bit);
}
