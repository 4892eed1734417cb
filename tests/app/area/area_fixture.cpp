/*
 * Builds the surroundings an area test runs in and takes them down again, and makes the areas and
 * messages the tests work on. Setup goes from the globals to the directories inside them, then to
 * the message base settings and last to the JAM driver; teardown runs the other way. Areas come
 * either with a real JAM driver and a base in the temporary directory, or as bare list entries
 * that need no files.
 */
#include "area_fixture.h"

#include <sstream>

#include "app/core/run_values.h"
#include "app/scan/current_area.h"
#include "support/msgbase_settings.h"

// A final LF adds no empty line, but blank lines inside the text are kept: "a\r\n\r\n" gives "a"
// and "".
std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream in(TempDir::read(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// Needs an existing catalog. An area may be open more than once, so it is closed until its count
// reaches 0.
void DestroyAreaList() {
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
    Area* a = g_area_catalog->areas[i];
    while (a->driver->open_count > 0) CloseArea(*a);
  }
  // Comes before the catalog goes, so that the current area does not outlive the list it came
  // from.
  ClearCurrentArea();
  DestroyAreaCatalog();
}

void AreaTest::SetUp() {
  SetupGlobals();
  copy_bounded(g_config->home_dir, home().c_str(), sizeof g_config->home_dir);
  copy_bounded(g_config->jam_dir, home().c_str(), sizeof g_config->jam_dir);
  copy_bounded(g_config->area_dir, home().c_str(), sizeof g_config->area_dir);
  copy_bounded(g_config->outbound_dir, (home() + "out/").c_str(), sizeof g_config->outbound_dir);
  // Saved before the test settings overwrite them; TearDown puts this copy back.
  saved_ = msgbase_settings;
  SetTestMsgBaseSettings(names_, 2);
  JamInit(false);
  exit_code = 0;
  for (int& n : unsent_saved) n = 0;
  keep_message_shown = false;
}

void AreaTest::TearDown() {
  JamExit();
  msgbase_settings = saved_;
  ReleaseGlobals();
  exit_code = 0;
  for (int& n : unsent_saved) n = 0;
}

std::unique_ptr<Area> AreaTest::MakeJamArea(const std::string& echo, uint32_t type, const std::string& base) {
  std::unique_ptr<Area> area(NewArea(kFormatJam));
  area->driver->names.Build(echo.c_str(), "Test area", path(base).c_str());
  area->driver->type = type;
  area->driver->format = kFormatJam;
  return area;
}

// The area is returned as a plain pointer that nothing here keeps, so the caller must pass it on.
Area* AreaTest::MakeListArea(const char* echo, uint32_t format, uint32_t type, const char* desc, const char* p) {
  Area* area = new Area(new SepArea);
  area->driver->names.Build(echo, desc, p);
  area->driver->format = format;
  area->driver->type = type;
  return area;
}

MsgRecordPtr AreaTest::NewUnsent(const char* subject) const {
  MsgRecordPtr m = NewRecord();
  copy_bounded(m->by, "Test User", sizeof m->by);
  copy_bounded(m->to, "All", sizeof m->to);
  copy_bounded(m->subject, subject, sizeof m->subject);
  m->attr.set(kAttrUns);
  m->attr.set(kAttrLoc);
  SetRecordText(*m, "Body\r");
  return m;
}

void AreaTest::AddAka(const char* address) {
  AkaEntry& e = g_config->aka_list.append();
  e.address.set(address);
}
