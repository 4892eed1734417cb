#pragma once
// A user list: a text file of fixed 62-byte lines, one system operator a
// line, sorted by name without regard to case. Bytes 0-59 hold the name
// (last name, a comma and a blank, the first names), blanks, and the FTN
// address as the last word; bytes 60-61 the line end. Name order only; the
// entry has the name and the address and nothing else. Read-only.

#include "yall/nodelist_index.h"

class ftn_fidouser_nodelist_index : public ftn_nodelist_index_base {
 public:
  ~ftn_fidouser_nodelist_index() override;

  bool seek_key() override;
  bool has_name_order() override { return true; }
  bool has_address_order() override { return false; }
  // index_path is the list file itself.
  bool open_index() override;
  void close_index() override;
  bool find_by_name(const char* name) override;
  bool find_by_address(const ftn_node_address& address) override;
  bool step_back() override;
  bool step_forward() override;
  void go_first() override;
  void go_last() override;
  void save_position() override { saved_line_ = line_; }
  void restore_position() override;
  const char* index_file_label() override;
  const char* entry_source_file() override { return nullptr; }

  static constexpr int kLine = 62;

 private:
  // Reads line k: its name into name_ (false, entry unchanged, when the
  // line cannot be read or has no blank); with load, fills the entry too.
  bool read_line(int k, bool load);
  int compare_line() const;
  void go_to(int k);

  yfile file_;
  int line_ = 1;  // kept across close and open
  int count_ = 0;
  int saved_line_ = 1;
  char name_[kLine] = "";
  char key_[80] = "";
};
