#pragma once
// The fixture of the keyword tests K to R: a fresh configuration per case
// of a table, configuration lines read through the reader, and a record
// with the built-in defaults to compare against.

#include <cstring>
#include <new>
#include <string>

#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "support/config_fixture.h"
#include "yall/tracked_alloc.h"

// A record holding only the built-in defaults, as SetupGlobals leaves it,
// with the two fields that the fixture and the reader set in every run: the
// home directory and the group file's name, completed in place.
class DefaultRecord {
 public:
  DefaultRecord() : r_(YCALLOC(ConfigRecord, 1)) {
    ::new (static_cast<void*>(r_)) ConfigRecord();
    StoreConfigDefaults(*r_, MonochromeDisplay());
    if (g_config) {
      std::memcpy(r_->home_dir, g_config->home_dir, sizeof r_->home_dir);
      r_->groups_source = g_config->groups_source;
    }
  }
  ~DefaultRecord() {
    ReleaseConfigLists(*r_);
    YFREE(r_);
  }
  DefaultRecord(const DefaultRecord&) = delete;
  DefaultRecord& operator=(const DefaultRecord&) = delete;
  ConfigRecord& operator*() const { return *r_; }
  ConfigRecord* operator->() const { return r_; }

 private:
  ConfigRecord* r_;
};

class KeywordsKtoR : public ConfigTest {
 protected:
  // A new configuration, as for a new test.
  void fresh() {
    TearDown();
    SetUp();
  }
  // The lines (one configuration file, as the user types it) read through
  // the reader.
  std::string lines(const std::string& text) {
    write("k.cfg", text);
    return read("k.cfg");
  }
  // fresh(), then lines().
  std::string fresh_lines(const std::string& text) {
    fresh();
    return lines(text);
  }
  // The bytes of the group-item file (written once the reader closed it).
  std::string group_items() const { return TempDir::read(dir_.file("yelvrand.yew")); }
};
