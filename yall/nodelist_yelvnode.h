#pragma once
// Yelvnode, the program's own compiled nodelist index, in the nodelist
// directory: "yelvnode.yxn", records of 48 bytes sorted by name without
// regard to case (position (4): bits 24-31 the row of the raw nodelist in
// yelvnode.yxl, 255 for none, bits 0-23 the byte offset of the entry's
// line; zone, net, node, point (2 each); the sysop's name last name first,
// 36 bytes, terminated); "yelvnode.yxa", the 16-bit record numbers of the
// same records in address order; and "yelvnode.yxl", one line per raw
// nodelist: its path and its last-write stamp when the index was compiled.
// The details of an entry come from its line in the raw nodelist, which is
// opened when an entry needs it. Read-only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "yall/nodelist_index.h"

// One line of yelvnode.yxl: the first word is the path, the number after
// it the stamp. False for a line without a word.
bool parse_yelvnode_list_line(const char* line, std::string& path, uint32_t& stamp);

class ftn_yelvar_nodelist_index : public ftn_nodelist_index_base {
 public:
  ~ftn_yelvar_nodelist_index() override;

  // Rewrites a nodelist path of the list file in place (size bytes); the
  // configuration's path mapping. Null: paths are taken as they stand.
  char* (*map_path)(char* path, size_t size) = nullptr;

  bool seek_key() override;
  bool has_name_order() override { return true; }
  bool has_address_order() override { return true; }
  // index_path is the nodelist directory.
  bool open_index() override;
  void close_index() override;
  bool find_by_name(const char* name) override;
  bool find_by_address(const ftn_node_address& address) override;
  bool step_back() override;
  bool step_forward() override;
  void go_first() override;
  void go_last() override;
  void save_position() override { saved_ = record_; }
  void restore_position() override;
  const char* index_file_label() override;
  const char* entry_source_file() override;

  static constexpr int kRecord = 48;
  static constexpr int kNameSize = 36;
  static constexpr uint8_t kNoRow = 255;

  // The name key: "john smith" gives "Smith, John", "John.Smith" gives
  // "Smith, John.", "J. Smith" gives "Smith, J."; at most 79 characters.
  static void name_key(const char* name, char key[80]);

  struct nodelist_file {
    std::string path;
    uint32_t stamp = 0;
  };
  const std::vector<nodelist_file>& nodelists() const { return nodelists_; }

 private:
  bool read_record(int k);
  int compare_record() const;
  void load_entry();
  void go_to(int k);

  yfile address_file_, name_file_, nodelist_;
  std::vector<nodelist_file> nodelists_;
  int row_ = -1;  // of the nodelist file now open (or that failed to open); -1 none
  uint8_t buffer_[kRecord] = {};
  int record_ = 1;
  int count_ = 0;
  int name_records_ = 0;
  int saved_ = 1;
  bool loaded_ = false;
  char name_key_[80] = "";
  ftn_node_address address_key_;
};
