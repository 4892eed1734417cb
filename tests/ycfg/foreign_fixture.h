#pragma once
// The common ground of the tests of the other programs' readers: the
// area-definition fixture (a fresh configuration, the program's area list,
// an empty echo-area list) with the AREAFILE lines going to these readers,
// the run's reader context back at its start, and the trace lines of the
// definitions the readers submit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/area_definitions_fixture.h"
#include "app/config/config_reader.h"
#include "app/core/run_options.h"
#include "ycfg/framework.h"
#include "yall/platform/files.h"

class ForeignTest : public AreaDefTest {
 protected:
  void SetUp() override {
    AreaDefTest::SetUp();
    config_reader_hooks().area_file = ReadAreaFileOfProgramList;
    InstallForeignReaders();
    area_file_reader().base_dir[0] = '\0';
  }
  void TearDown() override {
    area_file_reader().base_dir[0] = '\0';
    platform::set_drive_map("");
    AreaDefTest::TearDown();
  }

  // The trace lines of the definitions handed to the area list while the
  // lines were read ("fmt=..., eid=..."), without their lead.
  std::vector<std::string> load_traced(const std::string& lines) {
    run_options().verbose = 1;
    std::string shown = load(lines);
    run_options().verbose = 0;
    return Traces(shown);
  }
  static std::vector<std::string> Traces(const std::string& shown) {
    std::vector<std::string> out;
    const std::string lead = "\n  fmt=";
    for (size_t at = shown.find(lead); at != std::string::npos; at = shown.find(lead, at + 1)) {
      size_t end = shown.find('\n', at + 1);
      out.push_back("fmt=" + shown.substr(at + lead.size(), end == std::string::npos ? end : end - at - lead.size()));
    }
    return out;
  }
  // The origin text of an area's driver.
  static std::string Origin(const ymo_area& d) {
    if (d.origin_index >= static_cast<uint32_t>(g_config->origins.count)) return "<none>";
    return g_config->origins[static_cast<int32_t>(d.origin_index)].text;
  }
};
