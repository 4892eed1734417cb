// The Version 7 nodelist index reader: a B-tree search down the index
// blocks, steps along the chained leaves, entries from NODEX.DAT (and from
// the raw line in NODEX.DTP when the record points there).

#include "yall/nodelist_version7.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "yall/le_bytes.h"
#include "yall/strutil.h"

const char kV7DefaultNodeFlagNames[16][kV7FlagNameSize] = {"Hub", "Host", "Region", "Zone", "CM,"};

namespace {

constexpr int kHeaderSize = 16;
constexpr int kIndexKeySize = 12;
constexpr int kLeafKeySize = 8;
constexpr int kRecordHeader = 22;
constexpr uint16_t kPointBit = 0x1000;
constexpr int kExtensionLineMax = 1024;
// A search goes down at most this many index levels: a tree of 512-byte
// blocks holds far more keys than any nodelist in fewer; more means the
// lower-block links loop.
constexpr int kMaxDepth = 16;

constexpr char kAlphabet[] = " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789";
constexpr int kAlphabetSize = sizeof kAlphabet - 1;

char packed_char(unsigned i) { return i < static_cast<unsigned>(kAlphabetSize) ? kAlphabet[i] : '?'; }

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

int unpack_v7_text(const uint8_t* packed, int n, char* out, int size) {
  int kept = 0;
  for (int i = 0; i + 1 < n; i += 2) {
    unsigned w = get_le16(packed + i);
    const char c[3] = {packed_char(w / 1600), packed_char(w / 40 % 40), packed_char(w % 40)};
    for (char ch : c)
      if (kept + 1 < size) out[kept++] = ch;
  }
  if (size > 0) out[kept] = '\0';
  return kept;
}

ftn_version7_nodelist_index::~ftn_version7_nodelist_index() {
  if (is_open) close_index();
}

bool ftn_version7_nodelist_index::open_index() {
  if (is_open) close_index();
  clear_damage();
  if (!open_in_dir(address_index_, "NODEX.NDX") ||
      (!open_in_dir(name_index_, "SYSOP.NDX") && !open_in_dir(name_index_, "NODEX.SDX")) ||
      !open_in_dir(data_, "NODEX.DAT")) {
    close_index();
    return false;
  }
  ext_a_ = ext_b_ = 0;
  if (open_in_dir(extension_, "NODEX.DTP")) {
    uint8_t head[5];
    if (extension_.read_at(0, head, sizeof head) == 5) {
      ext_a_ = head[3];
      ext_b_ = head[4];
    } else {
      extension_.close();
    }
  }
  leaf_pos_ = 0;
  is_open = true;
  return true;
}

void ftn_version7_nodelist_index::close_index() {
  address_index_.close();
  name_index_.close();
  data_.close();
  extension_.close();
  leaf_pos_ = 0;
  is_open = false;
}

const char* ftn_version7_nodelist_index::current_index_name() const {
  return name_order ? "SYSOP.NDX" : "NODEX.NDX";
}
const char* ftn_version7_nodelist_index::index_file_label() { return current_index_name(); }
const char* ftn_version7_nodelist_index::entry_source_file() {
  return from_extension_ ? "NODEX.DTP" : nullptr;
}

bool ftn_version7_nodelist_index::read_control() {
  uint8_t control[6];
  if (current_index().read_at(0, control, sizeof control) != 6) {
    note_damage(current_index_name(), 0, "no control block");
    return false;
  }
  block_size_ = get_le16(control);
  root_ = get_le32(control + 2);
  const int64_t length = current_index().filelength();
  if (block_size_ < kHeaderSize || length <= 0) {
    note_damage(current_index_name(), 0, "block size below the block header");
    return false;
  }
  block_count_ = static_cast<uint32_t>(length / block_size_ + (length % block_size_ ? 1 : 0));
  return true;
}

bool ftn_version7_nodelist_index::read_block(uint32_t number, block& b) {
  const int64_t offset = static_cast<int64_t>(number) * block_size_;
  if (number == 0 || number >= block_count_) {
    note_damage(current_index_name(), offset, "block link outside the file");
    return false;
  }
  std::memset(b.bytes, 0, sizeof b.bytes);
  if (current_index().read_at(offset, b.bytes, kBlockRead) <= kHeaderSize) {
    note_damage(current_index_name(), offset, "block cut short");
    return false;
  }
  b.number = number;
  b.leaf = get_le32(b.bytes) == 0xFFFFFFFFu;
  b.first_child = get_le32(b.bytes);
  b.prev_leaf = get_le32(b.bytes + 4);
  b.next_leaf = get_le32(b.bytes + 8);
  b.count = static_cast<int16_t>(get_le16(b.bytes + 12));
  const int per_key = b.leaf ? kLeafKeySize : kIndexKeySize;
  if (b.count < 0 || kHeaderSize + b.count * per_key > kBlockRead) {
    note_damage(current_index_name(), offset, "key count beyond the block");
    return false;
  }
  return true;
}

// A block of the leaf chain: a leaf with keys.
bool ftn_version7_nodelist_index::read_leaf(uint32_t number, block& b) {
  if (!read_block(number, b)) return false;
  if (b.leaf && b.count > 0) return true;
  note_damage(current_index_name(), static_cast<int64_t>(number) * block_size_, "leaf chain leads to a block that is no leaf");
  return false;
}

bool ftn_version7_nodelist_index::key_text(const block& b, int k, const uint8_t*& text, int& length) {
  const int per_key = b.leaf ? kLeafKeySize : kIndexKeySize;
  const uint8_t* slot = b.bytes + kHeaderSize + (k - 1) * per_key;
  const int at = get_le16(slot);
  length = get_le16(slot + 2);
  if (at < kHeaderSize || at + length > kBlockRead) {
    note_damage(current_index_name(), static_cast<int64_t>(b.number) * block_size_ + at,
                "key text outside its block");
    return false;
  }
  if (length > kKeyMax) length = kKeyMax;
  text = b.bytes + at;
  return true;
}

uint32_t ftn_version7_nodelist_index::lower_block(const block& b, int k) const {
  return k == 0 ? b.first_child : get_le32(b.bytes + kHeaderSize + (k - 1) * kIndexKeySize + 8);
}
uint32_t ftn_version7_nodelist_index::record_offset(const block& b, int k) const {
  return get_le32(b.bytes + kHeaderSize + (k - 1) * kLeafKeySize + 4);
}

int ftn_version7_nodelist_index::compare_key(const uint8_t* text, int length) const {
  if (name_order) return compare_names_nocase(name_key_, reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  ftn_node_address a;
  if (length >= 2) a.zone = get_le16(text);
  if (length >= 4) a.net = get_le16(text + 2);
  if (length >= 6) a.node = get_le16(text + 4);
  if (length >= 8) a.point = get_le16(text + 6);
  return address_key_.compare(a);
}

// Compares the search key with leaf key k of the current block; a key that
// cannot be read compares as greater (the search stops before it).
int ftn_version7_nodelist_index::compare_at(int k) {
  const uint8_t* text;
  int length;
  if (!key_text(cur_, k, text, length)) return -1;
  return compare_key(text, length);
}

bool ftn_version7_nodelist_index::find_by_name(const char* name) {
  name_order = true;
  char text[kNameKeyMax + 1];
  copy_field(text, name, std::strlen(name));
  replace_char(text, '.', ' ');
  // name_to_last_first needs two bytes beyond the name.
  char turned[kNameKeyMax + 3];
  name_to_last_first(turned, text);
  capitalize_words(turned);
  copy_field(name_key_, turned, std::strlen(turned));
  return seek_key();
}

bool ftn_version7_nodelist_index::find_by_address(const ftn_node_address& address) {
  name_order = false;
  address_key_ = address;
  return seek_key();
}

void ftn_version7_nodelist_index::go_first() {
  if (name_order) {
    name_key_[0] = '\0';
  } else {
    address_key_.reset();
  }
  seek_key();
}

void ftn_version7_nodelist_index::go_last() {
  if (name_order) {
    std::memset(name_key_, 0xFF, kNameKeyMax);
    name_key_[kNameKeyMax] = '\0';
  } else {
    address_key_.set_all(0xFFFF);
  }
  seek_key();
}

bool ftn_version7_nodelist_index::seek_key() {
  exact = false;
  leaf_pos_ = 0;
  if (!is_open || !read_control()) return false;
  block b;
  if (!read_block(root_, b)) return false;
  int index_last = 0;
  for (int depth = 0; !b.leaf; ++depth) {
    if (b.count == 0 || depth >= kMaxDepth) {
      if (depth >= kMaxDepth) note_damage(current_index_name(), static_cast<int64_t>(b.number) * block_size_, "index levels loop");
      return false;
    }
    int k = 1;
    int c = 0;
    for (; k <= b.count; ++k) {
      const uint8_t* text;
      int length;
      if (!key_text(b, k, text, length)) return false;
      c = compare_key(text, length);
      if (c <= 0) break;
    }
    index_last = c;
    // On an equal key the walk goes down to the left of it: equal keys may
    // begin in the leaves before the one the key separates, and the leaf
    // walk below goes on into the next leaf when they do not.
    const uint32_t down = lower_block(b, k - 1);
    if (!read_block(down, b)) return false;
  }
  cur_ = b;
  if (cur_.count == 0) return false;

  int previous = index_last;
  int last = index_last;
  int k = 1;
  for (; k <= cur_.count; ++k) {
    previous = last;
    last = compare_at(k);
    if (last == 0) {
      leaf_pos_ = k;
      take_position();
      // Back to the first of the equal keys, across leaves; a chain that
      // loops ends the walk after as many steps as the file has keys.
      for (uint64_t guard = uint64_t{block_count_} * 64; guard > 0 && exact; --guard)
        if (!step_back()) break;
      if (!exact) step_forward();
      exact = true;
      return true;
    }
    if (last < 0) break;
  }
  leaf_pos_ = k;
  if (k > cur_.count && cur_.next_leaf != 0) {
    // Past the leaf's last key: the key may begin the next leaf.
    block next;
    if (read_leaf(cur_.next_leaf, next)) {
      block here = cur_;
      cur_ = next;
      const int c = compare_at(1);
      if (c == 0) {
        leaf_pos_ = 1;
        take_position();
        exact = true;
        return true;
      }
      cur_ = here;
    }
  }
  if (previous > 0 && last < 0 && previous > -last) {
    leaf_pos_ = k;
    if (!move_back()) leaf_pos_ = k;
  } else if ((index_last < 0 ? -index_last : index_last) > (last < 0 ? -last : last)) {
    if (k > cur_.count) leaf_pos_ = cur_.count;
    move_forward();
  } else if (leaf_pos_ > 1) {
    --leaf_pos_;
    if (leaf_pos_ > cur_.count) leaf_pos_ = cur_.count;
  }
  if (leaf_pos_ > cur_.count) leaf_pos_ = cur_.count;
  take_position();
  exact = false;
  return false;
}

// One position back without loading: across to the previous leaf at
// position 1. False, unchanged, at the first key.
bool ftn_version7_nodelist_index::move_back() {
  if (leaf_pos_ > 1) {
    --leaf_pos_;
    return true;
  }
  block b;
  if (cur_.prev_leaf == 0 || !read_leaf(cur_.prev_leaf, b)) return false;
  cur_ = b;
  leaf_pos_ = b.count;
  return true;
}

bool ftn_version7_nodelist_index::move_forward() {
  if (leaf_pos_ < cur_.count) {
    ++leaf_pos_;
    return true;
  }
  block b;
  if (cur_.next_leaf == 0 || !read_leaf(cur_.next_leaf, b)) return false;
  cur_ = b;
  leaf_pos_ = 1;
  return true;
}

bool ftn_version7_nodelist_index::step_back() {
  if (!is_open || leaf_pos_ == 0) return false;
  const block keep = cur_;
  const int pos = leaf_pos_;
  if (!move_back()) {
    cur_ = keep;
    leaf_pos_ = pos;
    return false;
  }
  take_position();
  return true;
}

bool ftn_version7_nodelist_index::step_forward() {
  if (!is_open || leaf_pos_ == 0) return false;
  const block keep = cur_;
  const int pos = leaf_pos_;
  if (!move_forward()) {
    cur_ = keep;
    leaf_pos_ = pos;
    return false;
  }
  take_position();
  return true;
}

void ftn_version7_nodelist_index::save_position() {
  saved_block_ = cur_.number;
  saved_pos_ = leaf_pos_;
}

void ftn_version7_nodelist_index::restore_position() {
  if (!is_open || saved_pos_ == 0) return;
  block b;
  if (!read_leaf(saved_block_, b) || saved_pos_ > b.count) return;
  cur_ = b;
  leaf_pos_ = saved_pos_;
  take_position();
}

void ftn_version7_nodelist_index::take_position() {
  if (leaf_pos_ < 1 || leaf_pos_ > cur_.count) return;
  const uint8_t* text;
  int length;
  if (!key_text(cur_, leaf_pos_, text, length)) return;
  std::memcpy(key_, text, static_cast<size_t>(length));
  key_[length] = '\0';
  key_length_ = length;
  exact = compare_key(text, length) == 0;
  load_entry();
}

void ftn_version7_nodelist_index::load_entry() {
  const uint32_t at = record_offset(cur_, leaf_pos_);
  uint8_t head[kRecordHeader];
  if (data_.read_at(at, head, sizeof head) != kRecordHeader) {
    note_damage("NODEX.DAT", at, "node record outside the file");
    return;
  }
  entry.clear_details();
  from_extension_ = false;
  const int phone_len = head[15], password_len = head[16], system_len = head[17], sysop_len = head[18],
            location_len = head[19], packed_len = head[20];
  uint8_t rest[3 * 255];
  const long got = data_.read_at(at + kRecordHeader, rest, static_cast<size_t>(phone_len + password_len + packed_len));
  const int have = got < 0 ? 0 : static_cast<int>(got);
  copy_field(entry.phone, reinterpret_cast<const char*>(rest), static_cast<size_t>(phone_len < have ? phone_len : have));
  const int packed_at = phone_len + password_len;
  const int packed_have = have > packed_at ? (have - packed_at < packed_len ? have - packed_at : packed_len) : 0;
  char text[kKeyMax + 1];
  const int unpacked = unpack_v7_text(rest + packed_at, packed_have, text, sizeof text);

  int p = 0;
  auto take = [&](char* field, size_t size, int n) {
    const int avail = unpacked - p;
    const int len = n < avail ? n : (avail > 0 ? avail : 0);
    copy_field(field, size, text + p, static_cast<size_t>(len));
    p += len;
  };
  take(entry.system, sizeof entry.system, system_len);
  capitalize_words(entry.system);
  if (name_order) {
    char name[kKeyMax + 3];
    copy_field(name, key_, static_cast<size_t>(key_length_));
    name_to_first_last(name, name);
    copy_field(entry.sysop, name, std::strlen(name));
    char skip[kKeyMax + 1];
    take(skip, sizeof skip, sysop_len);
  } else {
    take(entry.sysop, sizeof entry.sysop, sysop_len);
  }
  capitalize_words(entry.sysop);
  take(entry.location, sizeof entry.location, location_len);
  capitalize_words(entry.location);

  const uint16_t node_flags = get_le16(head + 12);
  const bool point = node_flags & kPointBit;
  int digits = 0;
  uint32_t offset = 0;
  while (digits < 8 && p + digits < unpacked && is_hex(text[p + digits])) {
    const char c = text[p + digits];
    offset = offset << 4 | static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    ++digits;
  }
  if (!(digits == 8 && extension_.isopen() && load_extension(offset, point))) {
    for (int bit = 3; bit >= 0; --bit)
      if (node_flags & (1u << bit)) {
        copy_field(entry.status, node_flag_names ? node_flag_names[bit] : "", kV7FlagNameSize);
        break;
      }
    std::snprintf(entry.baud, sizeof entry.baud, "%u", head[21] * 300u);
    std::string flags;
    for (int bit = 4; bit < 16; ++bit)
      if (node_flags & (1u << bit) && node_flag_names) flags += std::string(node_flag_names[bit], strnlen(node_flag_names[bit], kV7FlagNameSize));
    for (int bit = 0; bit < 8; ++bit)
      if (head[14] & (1u << bit) && modem_type_names)
        flags += std::string(modem_type_names[bit], strnlen(modem_type_names[bit], kV7FlagNameSize));
    if (!flags.empty()) flags.pop_back();
    copy_field(entry.flags, flags.c_str(), flags.size());
  }
  entry.set_address(ftn_node_address(get_le16(head), get_le16(head + 2), get_le16(head + 4),
                                     point ? get_le16(head + 6) : 0));
}

bool ftn_version7_nodelist_index::load_extension(uint32_t offset, bool point) {
  const int64_t at = static_cast<int64_t>(offset) + ext_a_ + (point ? 0 : ext_b_);
  uint8_t length_bytes[2];
  if (extension_.read_at(at, length_bytes, 2) != 2) return false;
  const int length = get_le16(length_bytes);
  if (length >= kExtensionLineMax) return false;
  char line[kExtensionLineMax + 1];
  const long got = extension_.read_at(at + 2, line, static_cast<size_t>(length));
  if (got < 0) return false;
  line[got] = '\0';
  // A line with a zero byte ends there.
  entry.parse_line(line);
  from_extension_ = true;
  return true;
}
