#pragma once
// What the fuzz targets share: their working directory (a new one under
// YELVAR_TEST_TMP or the system's temporary directory, for the life of the
// target, removed with everything in it at the end) and the writing of an
// input file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

class FuzzDir {
 public:
  explicit FuzzDir(const char* prefix) {
    const char* root = std::getenv("YELVAR_TEST_TMP");
    std::filesystem::path base = root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    std::random_device rd;
    path_ = base / (prefix + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~FuzzDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FuzzDir(const FuzzDir&) = delete;
  FuzzDir& operator=(const FuzzDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
}
