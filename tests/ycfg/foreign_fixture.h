#pragma once
// The common ground of the tests of the other programs' readers: the
// area-definition fixture (a fresh configuration, the program's area list,
// an empty echo-area list) with the AREAFILE lines going to these readers,
// the run's reader context back at its start, and the trace lines of the
// definitions the readers submit.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/config/area_definitions_fixture.h"
#include "app/config/config_reader.h"
#include "app/core/run_options.h"
#include "ycfg/framework.h"
#include "yall/platform/files.h"
#include "yall/ystring.h"
#include "ymb3/msgattr.h"

class ForeignTest : public AreaDefTest {
 protected:
  void SetUp() override {
    AreaDefTest::SetUp();
    InstallForeignReaders();
    area_file_reader().base_dir[0] = '\0';
    submitted_.clear();
    area_file_reader().observed = &submitted_;
  }
  void TearDown() override {
    area_file_reader().observed = nullptr;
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
  // "echoid|desc|path|fmt=F|type=T|brd=B|grp=G|aka|attributes|origin" of
  // a definition as a reader handed it on (hexadecimal format and type;
  // the group as a letter, "#n" or "-"; the attributes' display names).
  static std::string Described(const AreaDefinition& d) {
    char head[160];
    char group[16] = "-";
    if (d.group >= 'A' && d.group <= 'Z') std::snprintf(group, sizeof group, "%c", static_cast<char>(d.group));
    else if (d.group >= 0x8000) std::snprintf(group, sizeof group, "#%u", d.group - 0x8000);
    else if (d.group) std::snprintf(group, sizeof group, "?%u", d.group);
    std::snprintf(head, sizeof head, "|fmt=%X|type=%X|brd=%u|grp=%s|%u:%u/%u.%u|", d.format, d.type, d.board, group,
                  d.aka.zone, d.aka.net, d.aka.node, d.aka.point);
    ystring attributes;
    AttrToText(d.attributes, attributes);
    // R/O is never shown on screen, so it has no display name.
    if (d.attributes.has(kAttrRo)) attributes.append(attributes.length() ? " R/O" : "R/O");
    return std::string(d.echoid) + "|" + d.desc + "|" + d.path + head + attributes.c_str() + "|" + d.origin;
  }
  // What the readers handed on since the test began, described.
  std::vector<std::string> Submitted() const {
    std::vector<std::string> out;
    for (const AreaDefinition& d : submitted_) out.push_back(Described(d));
    return out;
  }

  std::vector<AreaDefinition> submitted_;

  // The origin text of an area's driver.
  static std::string Origin(const ymo_area& d) {
    if (d.origin_index >= static_cast<uint32_t>(g_config->origins.count)) return "<none>";
    return g_config->origins[static_cast<int32_t>(d.origin_index)].text;
  }
};
