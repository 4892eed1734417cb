/*
 * Gives a test its own directory on disk, named after the running test, and deletes it with its
 * contents when the object goes out of scope. Paths from file and write point inside it, so they
 * are of no use after that.
 */
#include "support/tempdir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
  const char* base = std::getenv("YELVAR_TEST_TMP");
  fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path() / "yelvar-tests";
  fs::create_directories(root);
  std::string name;
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    name = std::string(info->test_suite_name()) + "." + info->name();
  // The names of parameterized tests contain slashes, which would otherwise be taken as directory
  // levels that do not exist.
  for (char& c : name)
    if (c == '/') c = '_';
  std::string tmpl = (root / (name + ".XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed: " + tmpl);
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string p = file(name);
  fs::create_directories(fs::path(p).parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  return p;
}

std::string TempDir::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
