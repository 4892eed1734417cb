#pragma once
// AreaDefinitionTarget: the list that the area definitions of the
// configuration go into, as this layer sees it. The configuration reads
// and completes each definition (area_definitions.h) but does not own the
// areas: the area catalog, a layer above, implements this interface and
// turns a definition's format into an area with its driver. The
// configuration works on the drivers alone (their echo ids, bases and
// heads, ymb3/msgbase.h), so nothing here needs the catalog's own types.
//
// The program's list is asked of the source installed by
// SetProgramAreaList: CreateAreaCatalog installs one that gives the
// catalog's current list (the configuration cache replaces that list
// whole), so there is no start-up hook to forget. While there is no list
// the configuration lines that define areas do nothing.

#include <cstdint>

class ymo_area;

class AreaDefinitionTarget {
 public:
  // The areas of the list, in list order, and the driver of one
  // (index < area_count()).
  virtual uint32_t area_count() const = 0;
  virtual ymo_area& area_driver(uint32_t index) const = 0;
  // The driver of the first area whose echo id matches, ignoring case; null.
  virtual ymo_area* area_driver_by_echo(const char* echoid) const = 0;
  // Makes an area of the format's driver and puts it at the end of the list
  // (replace < 0) or in place of the area at replace; returns its driver,
  // for the caller to fill. Null, with nothing added, when this build has
  // no driver for the format (logged).
  virtual ymo_area* add_area(uint32_t format, int replace) = 0;
  // Sorts the areas from first up to end (exclusive) by a sort order.
  virtual void sort_areas(const char* spec, int first, int end) = 0;
  // The OR of the format bits of the definitions that passed their check.
  virtual void add_format(uint32_t format) = 0;
  virtual uint32_t formats_in_use() const = 0;
  // One pair of the area list's range entries: the menu text and the list
  // file with its option.
  virtual void add_range_entry(const char* name, const char* list) = 0;

 protected:
  ~AreaDefinitionTarget() = default;
};

// The program's list, or null (none yet, or no source installed).
using ProgramAreaListSource = AreaDefinitionTarget* (*)();
void SetProgramAreaList(ProgramAreaListSource source);
AreaDefinitionTarget* ProgramAreaList();
