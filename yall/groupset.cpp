// The group store: building it from the configuration, choosing a group by
// echo id, fetching items, and its cache form.

#include "yall/groupset.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "yall/stream_read.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"
#include "yall/ysearch.h"

namespace {

// Nulling the pointer lets clear() run any number of times, and lets grow() start again from a
// null array.
template <class T>
void free_array(T*& p) {
  if (p) YFREE(p);
  p = nullptr;
}

// Takes an element count, not a byte count, and may move the block, so the caller has to store the
// result back into its own pointer.
template <class T>
T* grow(T* p, long count) {
  return static_cast<T*>(tracked_realloc(p, sizeof(T) * static_cast<size_t>(count), __FILE__, __LINE__));
}

}  // namespace

// Group and type come first so that the items of one pair end up side by side after finish() sorts
// them. The offset breaks ties because qsort is not stable.
int CompareGroupItems(const GroupSettings::Item& a, const GroupSettings::Item& b) {
  if (a.group != b.group) return a.group < b.group ? -1 : 1;
  if (a.type != b.type) return a.type < b.type ? -1 : 1;
  if (a.offset != b.offset) return a.offset < b.offset ? -1 : 1;
  return 0;
}

// A name slot is at least one byte wide, which leaves room for the terminator.
GroupSettings::GroupSettings(int32_t type_count, int32_t name_size)
    : type_count_(type_count), name_size_(name_size < 1 ? 1 : name_size) {}

GroupSettings::~GroupSettings() { clear(); }

// Returns the store to its empty state but does not touch item_file_. With data_size_ back at 0,
// offsets are counted from the start again.
void GroupSettings::clear() {
  free_array(names_);
  free_array(patterns_);
  free_array(groups_);
  free_array(index_);
  free_array(items_);
  name_count_ = pattern_count_ = group_count_ = item_count_ = 0;
  current_group_ = -1;
  data_size_ = 0;
}

// Names sit in one block of fixed-width slots and are referred to by slot number, which stays good
// when the block moves. With name_size_ 10, slot 3 starts at byte 30.
int32_t GroupSettings::add_name(const char* text) {
  names_ = grow(names_, static_cast<long>(name_count_ + 1) * name_size_);
  char* slot = names_ + static_cast<long>(name_count_) * name_size_;
  // The whole slot is cleared because save_cache writes full slots, including the bytes behind the
  // terminator.
  std::memset(slot, 0, static_cast<size_t>(name_size_));
  copy_bounded(slot, text ? text : "", static_cast<size_t>(name_size_));
  return name_count_++;
}

// The group's own name also becomes its first pattern, sharing the same slot, so select() can find
// a group that was given no further patterns.
void GroupSettings::add_group(const char* name) {
  groups_ = grow(groups_, group_count_ + 1);
  index_ = grow(index_, static_cast<long>(group_count_ + 1) * type_count_);
  int32_t slot = add_name(name);
  groups_[group_count_] = slot;
  IndexEntry* row = index_ + static_cast<long>(group_count_) * type_count_;
  // A first of -1 means "not located yet"; finish() replaces it for the pairs that have items.
  for (int32_t t = 0; t < type_count_; ++t) row[t] = {0, -1};
  ++group_count_;
  patterns_ = grow(patterns_, pattern_count_ + 1);
  patterns_[pattern_count_++] = {slot, group_count_ - 1};
}

// A pattern belongs to the group added last; before any group it is dropped.
void GroupSettings::add_pattern(const char* text) {
  if (group_count_ == 0) return;
  int32_t slot = add_name(text);
  patterns_ = grow(patterns_, pattern_count_ + 1);
  patterns_[pattern_count_++] = {slot, group_count_ - 1};
}

// Adds to the latest group. The offset is the sum of the sizes so far: sizes 10, 0 and 5 get
// offsets 0, 10 and 10. An empty item writes no bytes but still counts and can be drawn.
bool GroupSettings::add_item(int32_t type, const void* bytes, int32_t size) {
  if (group_count_ == 0 || type < 0 || type >= type_count_ || size < 0 || !item_file_) return false;
  items_ = grow(items_, item_count_ + 1);
  items_[item_count_] = {group_count_ - 1, type, data_size_, size};
  if (size > 0) item_file_->fwrite(bytes, 1, static_cast<size_t>(size));
  data_size_ += size;
  ++index_[static_cast<long>(group_count_ - 1) * type_count_ + type].count;
  ++item_count_;
  return true;
}

// Call after the last add_item, which keeps the counts; only the first positions are set here.
// Items of types 1, 0, 1 in group 0 sort to 0, 1, 1, giving first 0 for type 0 and first 1 for
// type 1.
void GroupSettings::finish() {
  if (item_count_ > 1)
    std::qsort(items_, static_cast<size_t>(item_count_), sizeof(Item), [](const void* a, const void* b) {
      return CompareGroupItems(*static_cast<const Item*>(a), *static_cast<const Item*>(b));
    });
  for (int32_t i = 0; i < item_count_; ++i) {
    const Item& it = items_[i];
    if (i == 0 || it.group != items_[i - 1].group || it.type != items_[i - 1].type)
      index_[static_cast<long>(it.group) * type_count_ + it.type].first = i;
  }
}

// The first match in order of addition wins, so earlier groups take precedence. Without a match
// the previous selection is dropped too, and get_item then gives -1.
const char* GroupSettings::select(const char* text) {
  for (int32_t i = 0; i < pattern_count_; ++i) {
    const char* pattern = name(patterns_[i].name);
    if (simple_wildcard_match(text ? text : "", pattern)) {
      current_group_ = patterns_[i].group;
      return pattern;
    }
  }
  current_group_ = -1;
  return nullptr;
}

// Returns how many items the selected group has of this type, not the bytes read; -1 means no
// group is selected. A null buffer just asks for the count.
int32_t GroupSettings::get_item(int32_t type, void* buffer, int32_t size) {
  if (current_group_ < 0) return -1;
  if (type < 0 || type >= type_count_) return 0;
  const IndexEntry& e = index_entry(current_group_, type);
  if (e.count == 0) return 0;
  // Before finish the items cannot be located: the count alone is known.
  if (e.first < 0) return e.count;
  // Draws one item at random from the pair's run: first 4 and count 3 give index 4, 5 or 6.
  const Item& it = items_[e.first + std::rand() % e.count];
  // A size of -1 asks for the whole item, and a larger size is cut to the item's length. A smaller
  // one reads just the beginning.
  int32_t amount = size == -1 || size > it.size ? it.size : size;
  if (buffer && amount > 0 && item_file_) {
    item_file_->fseek(it.offset, SEEK_SET);
    item_file_->fread(buffer, 1, static_cast<size_t>(amount));
  }
  return e.count;
}

// ---- cache form -------------------------------------------------------------

bool GroupSettings::save_cache(yfile& s) const {
  // The counts lead so that load_cache can size each piece. type_count_ and name_size_ are not
  // written, so the loading object must be constructed with the same values. The item bytes
  // themselves stay in the item file.
  bool ok = s.write_dword(static_cast<uint32_t>(name_count_)) && s.write_dword(static_cast<uint32_t>(pattern_count_)) &&
            s.write_dword(static_cast<uint32_t>(group_count_)) && s.write_dword(static_cast<uint32_t>(item_count_));
  if (ok && name_count_ > 0)
    ok = s.fwrite(names_, 1, static_cast<size_t>(name_count_) * static_cast<size_t>(name_size_)) ==
         static_cast<size_t>(name_count_) * static_cast<size_t>(name_size_);
  for (int32_t i = 0; ok && i < pattern_count_; ++i)
    ok = s.write_long(patterns_[i].name) && s.write_long(patterns_[i].group);
  for (int32_t i = 0; ok && i < group_count_; ++i) ok = s.write_long(groups_[i]);
  long entries = static_cast<long>(group_count_) * type_count_;
  for (long i = 0; ok && i < entries; ++i) ok = s.write_long(index_[i].count) && s.write_long(index_[i].first);
  for (int32_t i = 0; ok && i < item_count_; ++i)
    ok = s.write_long(items_[i].group) && s.write_long(items_[i].type) && s.write_long(items_[i].offset) &&
         s.write_long(items_[i].size);
  return ok;
}

namespace {

// One piece of n bytes into a tracked buffer (null for n = 0); a count that
// lies runs into the end of the stream rather than into one huge block.
bool read_piece(yfile& s, size_t n, uint8_t*& out) {
  // Stays null on failure as well, so load_cache can free whatever is non-null.
  out = nullptr;
  if (n == 0) return true;
  uint8_t* buf = nullptr;
  bool ok = read_growing(s, n, [&buf](size_t size) {
    buf = static_cast<uint8_t*>(tracked_realloc(buf, size, __FILE__, __LINE__));
    return buf;
  });
  if (!ok) {
    if (buf) YFREE(buf);
    return false;
  }
  out = buf;
  return true;
}

int32_t le32(const uint8_t* p) { return static_cast<int32_t>(get_le32(p)); }

}  // namespace

// Checks that every stored index stays inside its array, since select() and get_item() use them
// without checking again.
bool GroupSettings::valid() const {
  for (int32_t i = 0; i < pattern_count_; ++i)
    if (patterns_[i].name < 0 || patterns_[i].name >= name_count_ || patterns_[i].group < 0 ||
        patterns_[i].group >= group_count_)
      return false;
  for (int32_t i = 0; i < group_count_; ++i)
    if (groups_[i] < 0 || groups_[i] >= name_count_) return false;
  long entries = static_cast<long>(group_count_) * type_count_;
  for (long i = 0; i < entries; ++i) {
    const IndexEntry& e = index_[i];
    if (e.count < 0 || e.count > item_count_) return false;
    // Subtracting avoids overflow in first + count: with 10 items and a count of 4, first may be
    // at most 6. A first of -1 is accepted, as a store saved before finish() holds it.
    if (e.first != -1 && (e.first < 0 || e.first > item_count_ - e.count)) return false;
  }
  for (int32_t i = 0; i < item_count_; ++i) {
    const Item& it = items_[i];
    if (it.group < 0 || it.group >= group_count_ || it.type < 0 || it.type >= type_count_ || it.offset < 0 ||
        it.size < 0)
      return false;
  }
  return true;
}

// Replaces the current contents; on failure the store is left empty.
bool GroupSettings::load_cache(yfile& s) {
  clear();
  int32_t counts[4];
  for (int32_t& c : counts) c = s.read_long();
  if (s.status != 0) return false;
  for (int32_t c : counts)
    if (c < 0) {
      fail_stream_form(s, kStatusBadForm);
      return false;
    }
  const size_t names = static_cast<size_t>(counts[0]), patterns = static_cast<size_t>(counts[1]),
               groups = static_cast<size_t>(counts[2]), items = static_cast<size_t>(counts[3]);
  // The later pointers start as null because a failed piece skips the reads after it, while the
  // cleanup loop looks at all five.
  uint8_t *name_bytes, *pattern_bytes = nullptr, *group_bytes = nullptr, *index_bytes = nullptr,
                       *item_bytes = nullptr;
  bool ok = read_piece(s, names * static_cast<size_t>(name_size_), name_bytes) &&
            read_piece(s, patterns * 8, pattern_bytes) && read_piece(s, groups * 4, group_bytes) &&
            read_piece(s, groups * static_cast<size_t>(type_count_) * 8, index_bytes) &&
            read_piece(s, items * 16, item_bytes);
  if (ok) {
    // The name block is adopted as it is, and nulling name_bytes keeps the cleanup from freeing
    // it. The other pieces are decoded into new arrays.
    names_ = reinterpret_cast<char*>(name_bytes);
    name_bytes = nullptr;
    name_count_ = counts[0];
    if (patterns) patterns_ = YCALLOC(Pattern, patterns);
    for (size_t i = 0; i < patterns; ++i) patterns_[i] = {le32(pattern_bytes + 8 * i), le32(pattern_bytes + 8 * i + 4)};
    pattern_count_ = counts[1];
    if (groups) {
      groups_ = YCALLOC(int32_t, groups);
      if (type_count_ > 0) index_ = YCALLOC(IndexEntry, groups * static_cast<size_t>(type_count_));
    }
    for (size_t i = 0; i < groups; ++i) groups_[i] = le32(group_bytes + 4 * i);
    for (size_t i = 0; i < groups * static_cast<size_t>(type_count_); ++i)
      index_[i] = {le32(index_bytes + 8 * i), le32(index_bytes + 8 * i + 4)};
    group_count_ = counts[2];
    if (items) items_ = YCALLOC(Item, items);
    for (size_t i = 0; i < items; ++i) {
      const uint8_t* p = item_bytes + 16 * i;
      items_[i] = {le32(p), le32(p + 4), le32(p + 8), le32(p + 12)};
      // Added in 64 bits so that two large values cannot wrap. data_size_ is not in the cache and
      // is rebuilt as the furthest item end.
      int64_t end = static_cast<int64_t>(items_[i].offset) + items_[i].size;
      if (end > data_size_ && end <= INT32_MAX) data_size_ = static_cast<int32_t>(end);
    }
    item_count_ = counts[3];
    // Runs once all counts are set, because the checks compare against them.
    if (!valid()) {
      fail_stream_form(s, kStatusBadForm);
      ok = false;
    }
  }
  for (uint8_t* p : {name_bytes, pattern_bytes, group_bytes, index_bytes, item_bytes})
    if (p) YFREE(p);
  if (!ok) clear();
  return ok;
}
