#pragma once
// GroupSettings: the store of the configuration's groups. A group has a name
// and member patterns; settings written inside its block become typed items
// of the group instead of global settings. The store keeps the names and
// patterns, one index row per group with an entry per item type, and one
// record per item that points into the group-item file, where the items'
// bytes lie back to back (no header, no separators).
//
// Calling order: while the configuration is read, add_group for each group,
// set_item_file once the item file is created, add_pattern and add_item
// inside a group; finish once after the last configuration file. A run
// that loads the configuration cache calls load_cache instead. At run time
// select chooses the group of an echo id and get_item fetches its items,
// with a stream of the item file attached by the caller.
//
// Cache form (integers 32-bit little-endian): name_count, pattern_count,
// group_count, item_count; the name slots (name_size bytes each); the
// patterns {name index, group}; the groups' name indexes; the index
// entries {count, first}, group by group and type by type; the item
// records {group, type, offset, size} in sorted order. A piece whose count
// is 0 is empty.

#include <cstdint>

class yfile;

class GroupSettings {
 public:
  struct Pattern {
    int32_t name;   // slot index
    int32_t group;
  };
  struct IndexEntry {
    int32_t count;
    int32_t first;  // position in items of the first; -1 before finish and while there is none
  };
  struct Item {
    int32_t group;
    int32_t type;
    int32_t offset;  // in the item file
    int32_t size;
  };

  GroupSettings(int32_t type_count, int32_t name_size);
  // Frees the arrays; the item file is not closed (it is not owned).
  ~GroupSettings();
  GroupSettings(const GroupSettings&) = delete;
  GroupSettings& operator=(const GroupSettings&) = delete;

  // The stream add_item writes to and get_item reads from (null: none).
  void set_item_file(yfile* file) { item_file_ = file; }
  yfile* item_file() const { return item_file_; }

  // Appends a zero-filled name slot holding at most name_size - 1
  // characters of text; returns its index.
  int32_t add_name(const char* text);
  // Starts a group: its name is also its first member pattern.
  void add_group(const char* name);
  // A further member pattern of the last group. Needs a started group.
  void add_pattern(const char* text);
  // An item of the last group: its bytes are written to the item file at
  // data_size. Needs a started group. Without an item file the item is
  // refused (nothing could fetch its bytes); false then, and for a type
  // outside the store's types.
  bool add_item(int32_t type, const void* bytes, int32_t size);
  // Sorts the items (group, type, offset) and fills each index entry's first.
  void finish();

  // Chooses the group of the first pattern, in the order of addition, that
  // matches text as a whole ("*" and "?", case ignored); returns that
  // pattern's text as written, or null (no group chosen).
  const char* select(const char* text);
  // The number of items of type in the chosen group (-1 when none is
  // chosen). When there are some, one chosen at random is copied into
  // buffer: min(size, its size) bytes, size -1 standing for its own size;
  // nothing is read for a null buffer or an amount of 0. Read errors leave
  // the buffer with what was read.
  int32_t get_item(int32_t type, void* buffer, int32_t size);

  bool save_cache(yfile& stream) const;
  // Reads the cache form into an empty store. A damaged form (cut short,
  // negative counts, indexes that point outside the store) leaves the store
  // empty and returns false.
  bool load_cache(yfile& stream);

  int32_t type_count() const { return type_count_; }
  int32_t name_size() const { return name_size_; }
  int32_t name_count() const { return name_count_; }
  int32_t pattern_count() const { return pattern_count_; }
  int32_t group_count() const { return group_count_; }
  int32_t item_count() const { return item_count_; }
  int32_t current_group() const { return current_group_; }
  int32_t data_size() const { return data_size_; }
  const char* name(int32_t slot) const { return names_ + static_cast<long>(slot) * name_size_; }
  const Pattern& pattern(int32_t i) const { return patterns_[i]; }
  const IndexEntry& index_entry(int32_t group, int32_t type) const {
    return index_[static_cast<long>(group) * type_count_ + type];
  }
  const Item& item(int32_t i) const { return items_[i]; }

 private:
  void clear();
  bool valid() const;

  int32_t type_count_;
  int32_t name_size_;
  char* names_ = nullptr;
  int32_t name_count_ = 0;
  Pattern* patterns_ = nullptr;
  int32_t pattern_count_ = 0;
  int32_t* groups_ = nullptr;
  int32_t group_count_ = 0;
  int32_t current_group_ = -1;
  IndexEntry* index_ = nullptr;
  Item* items_ = nullptr;
  int32_t item_count_ = 0;
  yfile* item_file_ = nullptr;
  int32_t data_size_ = 0;
};

// Order of item records: group, then type, then offset (ascending).
int CompareGroupItems(const GroupSettings::Item& a, const GroupSettings::Item& b);
