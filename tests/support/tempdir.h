#pragma once
// A fresh directory per test under the build's test area, removed afterwards.

#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;
  // Writes a file (binary) and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;
  static std::string read(const std::string& path);

 private:
  std::string path_;
};
