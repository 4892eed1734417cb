#pragma once
// The Version 7 nodelist index that many mailers compile: an address
// B-tree "NODEX.NDX", a name B-tree "SYSOP.NDX" (or "NODEX.SDX"), the node
// data "NODEX.DAT" and optionally "NODEX.DTP" with every entry's raw
// nodelist line. Leaves hold every key and are chained both ways; index
// blocks only lead the search down. All files are read-only.
//
// Block 0 is the control block: block size (2), root block (4). Index and
// leaf blocks (512 bytes read at block x block size): first word -1 in a
// leaf, else the block below the first key (4); previous and next leaf (4,
// 4); key count (2, signed); 2 unused; then per key an index block has
// text offset (2), text length (2), 4 unused, lower block (4), a leaf has
// text offset (2), text length (2) and the record offset in NODEX.DAT (4).
// Address keys are zone, net, node[, point] as 16-bit little-endian words;
// name keys the sysop's name, last name first.

#include <cstdint>

#include "yall/nodelist_index.h"

// The name tables for the bits of a node's flags (16 slots) and modem type
// (8 slots), 9 bytes a slot; configured names carry a comma behind them.
constexpr int kV7FlagNameSize = 9;
using v7_flag_names = const char (*)[kV7FlagNameSize];
// The built-in node-flag names: "Hub", "Host", "Region", "Zone", "CM,".
extern const char kV7DefaultNodeFlagNames[16][kV7FlagNameSize];

class ftn_version7_nodelist_index : public ftn_nodelist_index_base {
 public:
  ~ftn_version7_nodelist_index() override;

  // Set by the creator; the built-in node-flag names and no modem names
  // when left alone.
  v7_flag_names node_flag_names = kV7DefaultNodeFlagNames;
  v7_flag_names modem_type_names = nullptr;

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

  static constexpr int kBlockRead = 512;
  static constexpr int kKeyMax = 159;
  static constexpr int kNameKeyMax = 79;

 private:
  struct block {
    uint32_t number = 0;
    uint8_t bytes[kBlockRead] = {};
    bool leaf = false;
    int count = 0;
    uint32_t first_child = 0, prev_leaf = 0, next_leaf = 0;
  };

  yfile& current_index() { return name_order ? name_index_ : address_index_; }
  const char* current_index_name() const;
  bool read_control();
  bool read_block(uint32_t number, block& b);
  bool read_leaf(uint32_t number, block& b);
  // Key k (1-based) of b: its text and length; false when it lies outside.
  bool key_text(const block& b, int k, const uint8_t*& text, int& length);
  uint32_t lower_block(const block& b, int k) const;
  uint32_t record_offset(const block& b, int k) const;
  int compare_key(const uint8_t* text, int length) const;
  int compare_at(int k);
  // Takes the key of the leaf position, loads the entry and sets exact.
  void take_position();
  void load_entry();
  bool load_extension(uint32_t offset, bool point);
  bool move_back();
  bool move_forward();

  yfile address_index_, name_index_, data_, extension_;
  uint16_t block_size_ = 0;
  uint32_t root_ = 0;
  uint32_t block_count_ = 0;
  block cur_;
  int leaf_pos_ = 0;
  char key_[kKeyMax + 1] = "";
  int key_length_ = 0;
  uint8_t ext_a_ = 0, ext_b_ = 0;
  bool from_extension_ = false;
  uint32_t saved_block_ = 0;
  int saved_pos_ = 0;
  char name_key_[kNameKeyMax + 1] = "";
  ftn_node_address address_key_;
};

// The published Version 7 text packing: every 16-bit little-endian word
// gives three characters of the alphabet " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789".
// Unpacks the whole pairs of n bytes into out (size bytes, at most size - 1
// characters kept, terminated); returns the characters kept.
int unpack_v7_text(const uint8_t* packed, int n, char* out, int size);
