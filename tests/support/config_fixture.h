#pragma once
// A fresh configuration for each test: run options at their start values,
// the reader reset, the record and its companions created, the home
// directory a temporary one, console lines captured and bells counted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/core/run_options.h"
#include "support/tempdir.h"
#include "yall/platform/console.h"

class BellCounter : public platform::Presenter {
 public:
  void bell() override { ++bells; }
  int bells = 0;
};

class ConfigTest : public ::testing::Test {
 public:
  // What the console got since the last read.
  static std::string& output();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file under the home directory and returns its path.
  std::string write(const std::string& name, const std::string& text) { return dir_.write(name, text); }
  // Reads the main file as the loader does; returns what the console got.
  std::string read(const std::string& name);
  // The robot names in order (tests use MAILROBOT lines as markers).
  std::vector<std::string> robots() const;
  uint32_t errors() const { return config_reader().error_count; }

  TempDir dir_;
  BellCounter bell_;
};
