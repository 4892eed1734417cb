#pragma once
// The common ground of the area-definition tests: a fresh configuration
// (ConfigTest) with the program's area list, the definition counters at
// their start, an empty echo-area list, no reader of other programs'
// configurations, and the log captured; a definition builder and a one-line
// summary of an area's driver for table comparisons.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/area/area_list.h"
#include "app/config/area_definitions.h"
#include "app/config/echo_area_list.h"
#include "config_fixture.h"
#include "support/logcapture.h"
#include "yall/strutil.h"

class AreaDefTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    CreateAreaCatalog();
    ResetAreaDefinitionCounters();
    echo_area_list().clear();
    SetAreaFileDispatch(nullptr);
  }
  void TearDown() override {
    SetAreaFileDispatch(nullptr);
    echo_area_list().clear();
    ResetAreaDefinitionCounters();
    DestroyAreaCatalog();
    ConfigTest::TearDown();
  }

  // The lines as the main file; returns what the console got.
  std::string load(const std::string& lines) {
    write("y.cfg", lines + "\n");
    return read("y.cfg");
  }

  AreaCatalog& list() { return *g_area_catalog; }
  ymo_area& area(uint32_t i) { return *g_area_catalog->areas[i]->driver; }

  static AreaDefinition Def(uint32_t format, uint32_t type, const char* echoid, const char* path = "",
                            uint32_t board = 0) {
    AreaDefinition d;
    d.format = format;
    d.type = type;
    d.board = board;
    d.set_echoid(echoid);
    d.set_path(path);
    return d;
  }
  // AddAreaDefinition on the program's list with a copy of d.
  void Add(AreaDefinition d) { AddAreaDefinition(list(), d); }

  // The four fields of the driver's address, "z:n/n.p".
  static std::string Aka(const ymo_area& d) {
    char aka[kFtnAddressTextSize];
    std::snprintf(aka, sizeof aka, "%u:%u/%u.%u", d.aka.zone, d.aka.net, d.aka.node, d.aka.point);
    return aka;
  }
  // "echoid|desc|path|format|type|board|group|aka" of a driver.
  static std::string Summary(const ymo_area& d) {
    char head[96];
    std::snprintf(head, sizeof head, "|fmt=%X|type=%X|brd=%u|grp=%X|", static_cast<unsigned>(d.format),
                  static_cast<unsigned>(d.type), static_cast<unsigned>(d.board), static_cast<unsigned>(d.group));
    return std::string(d.echoid()) + "|" + d.description() + "|" + d.path() + head + Aka(d);
  }
  std::vector<std::string> Summaries() {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list().count; ++i) out.push_back(Summary(area(i)));
    return out;
  }
  std::vector<std::string> Echoids() {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list().count; ++i) out.emplace_back(area(i).echoid());
    return out;
  }

  LogCapture log_;
};
