#pragma once
// What the four nodelist-index fuzz targets share: a temporary directory
// for the index files, the split of an input into files, and the walk that
// every target runs over the reader (searches by address and name, jumps,
// steps both ways, save and restore). Whatever the bytes, nothing may
// crash, hang, read outside a buffer or leak.
//
// Input layout: count - 1 16-bit little-endian lengths, then the files'
// bytes in order, the last file taking the rest. Lengths that promise more
// than the input holds are cut.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "yall/nodelist_index.h"

namespace nodelistfuzz {

namespace fs = std::filesystem;

class World {
 public:
  World() {
    const char* root = std::getenv("YELVAR_TEST_TMP");
    fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path();
    std::random_device rd;
    dir_ = base / ("yelvar-nodelist-fuzz-" + std::to_string(rd()));
    fs::create_directories(dir_);
    path_ = dir_.string() + "/";
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& dir() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path dir_;
  std::string path_;
};

inline World& world() {
  static World w;
  return w;
}

inline std::vector<std::string> Split(const uint8_t* data, size_t size, size_t count) {
  std::vector<std::string> parts;
  const size_t head = 2 * (count - 1);
  if (size < head) return parts;
  size_t at = head;
  for (size_t i = 0; i + 1 < count; ++i) {
    const size_t want = static_cast<size_t>(data[2 * i] | data[2 * i + 1] << 8);
    const size_t n = want < size - at ? want : size - at;
    parts.emplace_back(reinterpret_cast<const char*>(data + at), n);
    at += n;
  }
  parts.emplace_back(reinterpret_cast<const char*>(data + at), size - at);
  return parts;
}

inline std::string Join(const std::vector<std::string>& parts) {
  std::string in;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    in.push_back(static_cast<char>(parts[i].size() & 0xFF));
    in.push_back(static_cast<char>(parts[i].size() >> 8));
  }
  for (const std::string& p : parts) in += p;
  return in;
}

inline void Walk(ftn_nodelist_index_base& r) {
  if (!r.open_index()) return;
  const char* names[] = {"Ann Example", "", "J.R. Smith", "Zz", "a b c d e f g h i j k l m n o p q r s t u v w x y z"};
  const ftn_node_address addresses[] = {ftn_node_address(1, 2, 3, 0), ftn_node_address(),
                                        ftn_node_address(65535, 65535, 65535, 65535), ftn_node_address(2, 5020, 1, 4)};
  for (int order = 0; order < 2; ++order) {
    if (order == 0) {
      for (const char* n : names) r.find_by_name(n);
    } else {
      for (const ftn_node_address& a : addresses) r.find_by_address(a);
    }
    r.go_first();
    for (int i = 0; i < 40 && r.step_forward(); ++i) {
    }
    r.save_position();
    r.go_last();
    for (int i = 0; i < 40 && r.step_back(); ++i) {
    }
    r.restore_position();
    r.index_file_label();
    r.entry_source_file();
  }
  r.close_index();
}

}  // namespace nodelistfuzz

// Each target's seeds: its builder's index files in the input layout.
std::vector<std::string> NodelistFuzzSeeds();
