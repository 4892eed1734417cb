#pragma once
// The nodelist index that the FrontDoor mailer (and InterMail) compiles: a
// B-tree of addresses "NODELIST.FDX" (741-byte blocks) and a B-tree of
// sysop names "USERLIST.FDX" (1061-byte blocks), whose keys point at the
// entry's details in the node database "FDNODE.FDA", in a private node or
// point list, or in the raw nodelist. All files are read-only.
//
// Block 0 holds the control record: root block at offset 8 (2), the raw
// nodelist's extension at 257 (3, NODELIST.FDX only). Other blocks: key
// count (1, at most 32), the child below the first key (2), 2 unused, then
// the entries. An address entry (23 bytes): data reference (4), child
// between this key and the next (2), 3 unused, zone, net, node, point
// (16-bit big-endian each), 4 unused, status (1), 1 unused. A name entry
// (33 bytes): reference, child, 3 unused, the name in capitals last name
// first padded to 15, the address (big-endian), status. Reference bit 24:
// FDNODE.FDA; bit 28: private node list; bit 29: private point list; else
// the raw nodelist; for the text files the rest is the byte offset of the
// details (from the system name on).

#include <cstdint>

#include "yall/nodelist_index.h"

class ftn_frontdoor_nodelist_index : public ftn_nodelist_index_base {
 public:
  ~ftn_frontdoor_nodelist_index() override;

  bool seek_key() override;
  bool has_name_order() override { return true; }
  bool has_address_order() override { return true; }
  bool open_index() override;
  void close_index() override;
  bool find_by_name(const char* name) override;
  bool find_by_address(const ftn_node_address& address) override;
  bool step_back() override;
  bool step_forward() override;
  void go_first() override;
  void go_last() override;
  void save_position() override;
  void restore_position() override;
  const char* index_file_label() override;
  const char* entry_source_file() override;

  static constexpr int kMaxKeys = 32;
  static constexpr int kMaxLevels = 8;
  static constexpr int kNameKey = 15;

  // The 15-character key of a name: last name first, capitals, padded.
  static void name_key(const char* name, char key[kNameKey + 1]);

 private:
  struct level {
    uint16_t block = 0;
    int count = 0;
    int pos = 0;  // the current entry (1-based); 0 above the path's end: below the first key
  };
  struct position {
    level path[kMaxLevels];
    int depth = 0;  // levels in use; the current entry is path[depth - 1]
  };

  yfile& index() { return name_order ? name_index_ : address_index_; }
  const char* index_name() const { return name_order ? "USERLIST.FDX" : "NODELIST.FDX"; }
  int block_size() const { return name_order ? 1061 : 741; }
  int entry_size() const { return name_order ? 33 : 23; }
  // Reads a block into the buffer (the one kept in memory).
  bool load_block(uint16_t number);
  const uint8_t* entry_at(int k) const { return buffer_ + 5 + (k - 1) * entry_size(); }
  uint16_t child_of(int k) const;  // k 0: the child below the first key
  int compare_entry(int k) const;
  // Pushes a level for block number, loaded; false on damage.
  bool push(position& p, uint16_t number);
  bool descend_first(position& p, uint16_t child);
  bool descend_last(position& p, uint16_t child);
  bool forward(position& p);
  bool back(position& p);
  bool take(const position& p);
  void load_entry();
  void details_from_database(uint32_t reference);
  void details_from_text(yfile& file, uint32_t offset);

  yfile address_index_, name_index_, raw_, private_node_, private_point_;
  bool intermail_ = false;
  char raw_name_[16] = "";
  uint8_t buffer_[1061] = {};
  uint16_t root_ = 0;
  uint32_t block_count_ = 0;
  position cur_;
  position saved_;
  uint32_t reference_ = 0;
  bool have_entry_ = false;
  char name_key_[kNameKey + 1] = "";
  ftn_node_address address_key_;
};
