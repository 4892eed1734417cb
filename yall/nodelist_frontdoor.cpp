// The FrontDoor nodelist index reader: B-tree searches and in-order walks
// with the path from the root kept (one block in memory at a time), and
// entries filled from the node database or from a nodelist text line.

#include "yall/nodelist_frontdoor.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "yall/le_bytes.h"
#include "yall/strutil.h"

namespace {

// Finds entries by sysop name or by address in one of two B-trees and walks them in key order. A
// search or step builds a path of blocks in a local position, and take() makes it current only
// once its block has loaded, so a failed move leaves the old place standing. name_order picks the
// file, block size and entry layout, so a position fits only the index it was made in. The helpers
// read the one shared buffer_, so load_block() must have fetched the right block just before. Each
// entry taken is filled through its reference.
constexpr uint32_t kInDatabase = 1u << 24;
constexpr uint32_t kInPrivateNodes = 1u << 28;
constexpr uint32_t kInPrivatePoints = 1u << 29;
constexpr int kFdaRecord = 178;
constexpr int kDetailsRead = 255;

uint16_t get_be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Serves index entries only: the database record keeps its address little-endian and in another
// order.
ftn_node_address address_be(const uint8_t* p) {
  return ftn_node_address(get_be16(p), get_be16(p + 2), get_be16(p + 4), get_be16(p + 6));
}

const char* status_name(uint8_t code) {
  static const char* const kNames[] = {"", "Zone", "Region", "Host", "Hub", "Pvt", "Hold", "Down", "", "Point"};
  return code < sizeof kNames / sizeof kNames[0] ? kNames[code] : "";
}

const char* speed_name(uint8_t code) {
  switch (code) {
    case 2: return "300";
    case 4: return "1200";
    case 5: return "2400";
    case 6: return "4800";
    case 7: return "9600";
    case 10: return "7200";
    case 11: return "12000";
    case 12: return "14400";
    case 13: return "16800";
    case 14: return "19200";
    case 15: return "38400";
    case 16: return "57600";
    case 17: return "64000";
    case 18: return "76800";
    case 19: return "115200";
    default: return "";
  }
}

// The capability bits in the order their names are written.
struct capability {
  uint32_t bit;
  const char* name;
};
constexpr capability kCapabilities[] = {
    {0x2, "CM"},         {0x4, "MO"},       {0x800000, "LO"},   {0x4000, "V32"},     {0x200000, "V32B"},
    {0x8000, "V33"},     {0x10000, "V34"},  {0x20000, "V42"},   {0x100000, "V42B"},  {0x1000, "MNP"},
    {0x10, "H96"},       {0x8, "HST"},      {0x2000, "H14"},    {0x400000, "H16"},   {0x40, "MAX"},
    {0x20, "PEP"},       {0x1000000, "ZYX"}, {0x80000, "XA"},   {0x100, "XB"},       {0x40000, "XC"},
    {0x400, "XP"},       {0x200, "XR"},     {0x800, "XW"},      {0x80, "XX"},        {0x10000000, "FAX"},
    {0x2000000, "V110L"}, {0x4000000, "V110H"}, {0x8000000, "X75"},
};

// A length-prefixed text of at most max characters.
void take_pascal(char* field, size_t size, const uint8_t* p, int max) {
  // The clip keeps a wrong length byte from reaching into the next field: a length of 200 in a
  // field of 36 takes 36 characters.
  const int n = p[0] < max ? p[0] : max;
  copy_field(field, size, reinterpret_cast<const char*>(p + 1), static_cast<size_t>(n));
}

}  // namespace

// The last blank splits the name: "John Doe" becomes "DOE JOHN" and seven blanks, while "Sysop" is
// only capitalised and padded. Names that agree in the first 15 characters after the swap share a
// key, so a search can meet equal keys.
void ftn_frontdoor_nodelist_index::name_key(const char* name, char key[kNameKey + 1]) {
  char text[320];
  const size_t len = std::strlen(name) < 159 ? std::strlen(name) : 159;
  const char* blank = nullptr;
  for (size_t i = len; i-- > 0;)
    if (name[i] == ' ') {
      blank = name + i;
      break;
    }
  if (!blank) {
    copy_field(text, sizeof text, name, len);
  } else if (static_cast<size_t>(blank - name) + 1 == len) {
    // Trailing blanks: a blank and the rest, not reordered.
    size_t end = len;
    while (end > 0 && name[end - 1] == ' ') --end;
    text[0] = ' ';
    copy_field(text + 1, sizeof text - 1, name, end);
  } else {
    const size_t before = static_cast<size_t>(blank - name);
    std::snprintf(text, sizeof text, "%.*s %.*s", static_cast<int>(len - before - 1), blank + 1,
                  static_cast<int>(before), name);
  }
  trim_right(text);
  strupr_cp437(text);
  std::snprintf(key, kNameKey + 1, "%-15.15s", text);
}

ftn_frontdoor_nodelist_index::~ftn_frontdoor_nodelist_index() {
  if (is_open) close_index();
}

bool ftn_frontdoor_nodelist_index::open_index() {
  if (is_open) close_index();
  clear_damage();
  {
    yfile control;
    if (open_in_dir(control, "IMNODE.CTL")) intermail_ = true;
  }
  if (!open_in_dir(address_index_, "NODELIST.FDX")) {
    close_index();
    return false;
  }
  uint8_t ext[3] = {};
  std::strcpy(raw_name_, "NODELIST.");
  if (address_index_.read_at(257, ext, 3) == 3) {
    // The extension names a file inside the directory: nothing but letters
    // and digits is taken from the index for it.
    bool usable = true;
    for (uint8_t c : ext) usable = usable && std::isalnum(c);
    if (usable) {
      std::memcpy(raw_name_ + 9, ext, 3);
      raw_name_[12] = '\0';
      // The raw nodelist and the private lists may be absent, since details_from_text() leaves the
      // details empty when its file is not open. The two index files are required.
      open_in_dir(raw_, raw_name_);
    }
  }
  if (!open_in_dir(name_index_, "USERLIST.FDX")) {
    close_index();
    return false;
  }
  open_in_dir(private_node_, intermail_ ? "IMNET.PVT" : "FDNET.PVT");
  open_in_dir(private_point_, intermail_ ? "IMPOINT.PVT" : "FDPOINT.PVT");
  cur_.depth = saved_.depth = 0;
  have_entry_ = false;
  is_open = true;
  return true;
}

void ftn_frontdoor_nodelist_index::close_index() {
  address_index_.close();
  name_index_.close();
  raw_.close();
  private_node_.close();
  private_point_.close();
  cur_.depth = saved_.depth = 0;
  is_open = false;
}

const char* ftn_frontdoor_nodelist_index::index_file_label() { return index_name(); }

const char* ftn_frontdoor_nodelist_index::entry_source_file() {
  if (!have_entry_) return nullptr;
  if (reference_ & kInDatabase) return "FDNODE.FDA";
  if (reference_ & kInPrivateNodes) return intermail_ ? "IMNET.PVT" : "FDNET.PVT";
  if (reference_ & kInPrivatePoints) return intermail_ ? "IMPOINT.PVT" : "FDPOINT.PVT";
  return raw_name_;
}

bool ftn_frontdoor_nodelist_index::load_block(uint16_t number) {
  const int64_t offset = static_cast<int64_t>(number) * block_size();
  // Block 0 is the control record, which is why a link of 0 can mean "no child".
  if (number == 0 || number >= block_count_) {
    note_damage(index_name(), offset, "child block outside the file");
    return false;
  }
  if (index().read_at(offset, buffer_, static_cast<size_t>(block_size())) != block_size()) {
    note_damage(index_name(), offset, "block cut short");
    return false;
  }
  if (buffer_[0] > kMaxKeys) {
    note_damage(index_name(), offset, "more than 32 keys in a block");
    return false;
  }
  return true;
}

uint16_t ftn_frontdoor_nodelist_index::child_of(int k) const {
  return k == 0 ? get_le16(buffer_ + 1) : get_le16(entry_at(k) + 4);
}

// For names the size of the result is the 1-based place of the first difference: "DOE JANE"
// against "DOE JOHN" gives -6. seek_key() uses it to judge which neighbour is closer.
int ftn_frontdoor_nodelist_index::compare_entry(int k) const {
  const uint8_t* e = entry_at(k);
  if (!name_order) return address_key_.compare(address_be(e + 9));
  for (int i = 0; i < kNameKey; ++i) {
    const uint8_t a = static_cast<uint8_t>(name_key_[i]), b = e[9 + i];
    if (a != b) return a > b ? i + 1 : -(i + 1);
  }
  return 0;
}

bool ftn_frontdoor_nodelist_index::push(position& p, uint16_t number) {
  const int64_t offset = static_cast<int64_t>(number) * block_size();
  for (int i = 0; i < p.depth; ++i)
    if (p.path[i].block == number) {
      note_damage(index_name(), offset, "child links loop");
      return false;
    }
  if (p.depth == kMaxLevels) {
    note_damage(index_name(), offset, "tree deeper than 8 levels");
    return false;
  }
  if (!load_block(number)) return false;
  // Callers count on at least one key: descend_first() sets pos to 1 without looking at the count.
  if (buffer_[0] == 0) {
    note_damage(index_name(), offset, "block without keys");
    return false;
  }
  p.path[p.depth++] = level{number, buffer_[0], 0};
  return true;
}

bool ftn_frontdoor_nodelist_index::descend_first(position& p, uint16_t child) {
  for (;;) {
    if (!push(p, child)) return false;
    child = child_of(0);
    if (child == 0) {
      p.path[p.depth - 1].pos = 1;
      return true;
    }
  }
}

bool ftn_frontdoor_nodelist_index::descend_last(position& p, uint16_t child) {
  for (;;) {
    if (!push(p, child)) return false;
    level& l = p.path[p.depth - 1];
    // With each level on its last key, forward() finds nothing more in these blocks and climbs
    // past them.
    l.pos = l.count;
    child = child_of(l.count);
    if (child == 0) return true;
  }
}

// The next key in key order; false (p unusable) at the last key or on damage.
bool ftn_frontdoor_nodelist_index::forward(position& p) {
  if (p.depth == 0) return false;
  level& l = p.path[p.depth - 1];
  if (!load_block(l.block)) return false;
  // The keys below this child sort before the next key of the block, so the subtree is entered
  // first, at its leftmost key.
  const uint16_t child = child_of(l.pos);
  if (child != 0) return descend_first(p, child);
  if (l.pos < l.count) {
    ++l.pos;
    return true;
  }
  // The first level with a key left holds the next one: after the subtree behind entry 2 of 5
  // comes entry 3. A level entered below its first key has pos 0 and so moves to entry 1.
  for (--p.depth; p.depth > 0; --p.depth) {
    level& up = p.path[p.depth - 1];
    if (up.pos < up.count) {
      ++up.pos;
      return true;
    }
  }
  return false;
}

bool ftn_frontdoor_nodelist_index::back(position& p) {
  if (p.depth == 0) return false;
  level& l = p.path[p.depth - 1];
  if (!load_block(l.block)) return false;
  const uint16_t left = child_of(l.pos - 1);
  if (left != 0) {
    // pos must name the key before the subtree entered, or a later climb would land on the wrong
    // one: going left from key 3 leaves pos at 2.
    --l.pos;
    return descend_last(p, left);
  }
  if (l.pos > 1) {
    --l.pos;
    return true;
  }
  // The entry whose child was entered is the predecessor of the whole subtree. At pos 0 nothing in
  // that block lies before it, so the climb goes on.
  for (--p.depth; p.depth > 0; --p.depth)
    if (p.path[p.depth - 1].pos >= 1) return true;
  return false;
}

// Makes p the current position and loads its entry.
bool ftn_frontdoor_nodelist_index::take(const position& p) {
  if (p.depth == 0 || !load_block(p.path[p.depth - 1].block)) return false;
  const level& l = p.path[p.depth - 1];
  // The block was read anew, so pos is checked against the count it holds now, not the one stored
  // in the path.
  if (l.pos < 1 || l.pos > buffer_[0]) return false;
  cur_ = p;
  // Measured against the last search key on every move, which lets seek_key() recognise equal keys
  // while stepping.
  exact = compare_entry(l.pos) == 0;
  load_entry();
  return true;
}

bool ftn_frontdoor_nodelist_index::step_forward() {
  if (!is_open) return false;
  position p = cur_;
  return forward(p) && take(p);
}

bool ftn_frontdoor_nodelist_index::step_back() {
  if (!is_open) return false;
  position p = cur_;
  return back(p) && take(p);
}

void ftn_frontdoor_nodelist_index::save_position() { saved_ = cur_; }

// name_order must be as it was at save_position(), because block numbers belong to one index. With
// nothing saved the depth is 0 and take() changes nothing.
void ftn_frontdoor_nodelist_index::restore_position() {
  if (is_open) take(saved_);
}

bool ftn_frontdoor_nodelist_index::find_by_name(const char* name) {
  name_order = true;
  name_key(name, name_key_);
  return seek_key();
}

bool ftn_frontdoor_nodelist_index::find_by_address(const ftn_node_address& address) {
  name_order = false;
  address_key_ = address;
  return seek_key();
}

// The search is expected to miss; its result is ignored because the nearest entry becomes current
// all the same.
void ftn_frontdoor_nodelist_index::go_first() {
  if (name_order) {
    std::memset(name_key_, ' ', kNameKey);
  } else {
    address_key_.reset();
  }
  seek_key();
}

void ftn_frontdoor_nodelist_index::go_last() {
  if (name_order) {
    // compare_entry() compares unsigned bytes, so no character sorts above 0xFF and the search
    // runs down the right edge to the last key.
    std::memset(name_key_, 0xFF, kNameKey);
  } else {
    address_key_.set_all(0xFFFF);
  }
  seek_key();
}

// True only for an exact match, with the first of equal keys current. A miss returns false but
// still makes a nearby entry current, unless the index is empty or damaged.
bool ftn_frontdoor_nodelist_index::seek_key() {
  exact = false;
  if (!is_open) return false;
  uint8_t control[260];
  if (index().read_at(0, control, sizeof control) != static_cast<long>(sizeof control)) {
    note_damage(index_name(), 0, "no control record");
    return false;
  }
  root_ = get_le16(control + 8);
  // The division drops a partial block at the end of the file, so load_block() refuses its number.
  block_count_ = static_cast<uint32_t>(index().filelength() / block_size());
  // An index without keys: the root lies beyond the end.
  if (root_ == 0 || root_ >= block_count_) return false;
  {
    if (!load_block(root_)) return false;
    // Tested before push(), which would note a block without keys as damage; an empty root is just
    // an empty index.
    if (buffer_[0] == 0) return false;
  }

  position p;
  int previous = 0, last = 0;
  bool found = false;
  uint16_t number = root_;
  for (;;) {
    if (!push(p, number)) return false;
    level& l = p.path[p.depth - 1];
    uint16_t next = child_of(0);
    int k = 1;
    for (; k <= l.count; ++k) {
      // The last two results are kept across levels, because the neighbour on the other side of
      // the key may stand in a parent block.
      previous = last;
      last = compare_entry(k);
      if (last <= 0) break;
      next = child_of(k);
    }
    if (last == 0) {
      l.pos = k;
      found = true;
      break;
    }
    // When every key of the block is lower, the path stops at the last one, otherwise at the first
    // key above the wanted one.
    const int stop = k > l.count ? l.count : k;
    if (next == 0) {
      l.pos = stop;
      break;
    }
    l.pos = k - 1;  // the walk goes on below the child of the entry before the stop
    number = next;
  }
  if (!take(p)) return false;
  if (found) {
    // Equal keys may precede the one found, so the walk goes back until exact turns false, then
    // one step forward. The guard, 32 keys for each block and one more, bounds the walk if damaged
    // links keep it going.
    for (uint32_t guard = block_count_ * kMaxKeys + 1; guard > 0 && exact; --guard)
      if (!step_back()) break;
    if (!exact) step_forward();
    exact = true;
    return true;
  }
  // Searching "DOE JANE" between "DOE JACK" (7) and "DOE JOHN" (-6) stops at the latter; as 7 > 6
  // it steps back to "DOE JACK", which shares six leading characters instead of five.
  if (previous > 0 && last < 0 && previous > -last) step_back();
  exact = false;
  return false;
}

void ftn_frontdoor_nodelist_index::load_entry() {
  const uint8_t* e = entry_at(cur_.path[cur_.depth - 1].pos);
  reference_ = get_le32(e);
  have_entry_ = true;
  entry.set_address(address_be(e + (name_order ? 24 : 9)));
  entry.clear_details();
  if (reference_ & kInDatabase) {
    // The record is looked up by entry.address, so set_address() must come first. It brings its
    // own status, so the index's status byte is used for the text sources only.
    details_from_database(reference_);
    return;
  }
  copy_field(entry.status, status_name(e[name_order ? 32 : 21]), sizeof entry.status);
  const uint32_t offset = reference_ & ~(kInPrivateNodes | kInPrivatePoints);
  if (reference_ & kInPrivateNodes) {
    details_from_text(private_node_, offset);
  } else if (reference_ & kInPrivatePoints) {
    details_from_text(private_point_, offset);
  } else {
    details_from_text(raw_, offset);
  }
}

void ftn_frontdoor_nodelist_index::details_from_text(yfile& file, uint32_t offset) {
  if (!file.isopen()) return;
  char line[kDetailsRead + 1];
  // One byte of line stays free for the terminator; a longer line is cut at 255 characters.
  const long got = file.read_at(offset, line, kDetailsRead);
  if (got <= 0) return;
  line[got] = '\0';
  if (line[0] == ';') return;
  // The details end with the line: at its carriage return, or at a bare
  // line feed in a nodelist written with Unix line ends.
  line[std::strcspn(line, "\r\n")] = '\0';
  parse_nodelist_details(entry, line);
}

void ftn_frontdoor_nodelist_index::details_from_database(uint32_t) {
  yfile fda;
  if (!open_in_dir(fda, "FDNODE.FDA")) return;
  const ftn_node_address want = entry.address;
  uint8_t records[kFdaRecord * 64];
  for (int64_t at = 0;; ) {
    const long got = fda.read_at(at, records, sizeof records);
    if (got < kFdaRecord) return;
    for (long r = 0; r + kFdaRecord <= got; r += kFdaRecord) {
      const uint8_t* p = records + r;
      const ftn_node_address a(get_le16(p + 9), get_le16(p + 7), get_le16(p + 5), get_le16(p + 11));
      // A record whose first four bytes are not zero is passed over even when its address matches.
      if (get_le32(p) != 0 || a.compare(want) != 0) continue;
      take_pascal(entry.sysop, sizeof entry.sysop, p + 137, 36);
      take_pascal(entry.system, sizeof entry.system, p + 24, 30);
      take_pascal(entry.phone, sizeof entry.phone, p + 55, 40);
      take_pascal(entry.location, sizeof entry.location, p + 96, 40);
      copy_field(entry.baud, speed_name(p[23]), sizeof entry.baud);
      copy_field(entry.status, status_name(p[4]), sizeof entry.status);
      const uint32_t bits = get_le32(p + 19);
      // All 28 names with their commas take 108 characters, so the buffer holds any combination;
      // new names must keep within its size.
      char flags[200] = "";
      for (const capability& c : kCapabilities)
        if (bits & c.bit) {
          std::strcat(flags, c.name);
          std::strcat(flags, ",");
        }
      if (flags[0]) flags[std::strlen(flags) - 1] = '\0';
      copy_field(entry.flags, flags, std::strlen(flags));
      return;
    }
    // Advances by whole records so that a split one is read again from its start: 400 bytes hold
    // two records, and the next read begins 356 further on. A rest shorter than one record ends
    // the search.
    at += got - got % kFdaRecord;
  }
}
