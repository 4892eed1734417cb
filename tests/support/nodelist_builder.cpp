/*
 * Builds nodelist files and their indexes as byte strings in memory. The index builders sort their
 * keys first and then hand them to a tree, since both trees split the keys by position and do not
 * sort. One tree grows from linked leaves upwards, the other from its root downwards; both keep
 * block 0 for the file's header, so that block number 0 can mean no block. References and offsets
 * in the indexes point into the data file the same call builds or are taken from the caller's
 * records.
 */
#include "support/nodelist_builder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>

namespace nodelistfixture {

namespace {

// Stores in place: unlike an append, this needs a string that already reaches past the field.
void put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
void put16be(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v >> 8);
  s[at + 1] = static_cast<char>(v & 0xFF);
}
void append16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

auto address_tuple(const Address& a) { return std::make_tuple(a.zone, a.net, a.node, a.point); }

// Turns "John Q Public" into "Public, John Q"; a name without a blank stays as it is.
std::string last_first(const std::string& name) {
  size_t blank = name.rfind(' ');
  if (blank == std::string::npos) return name;
  return name.substr(blank + 1) + ", " + name.substr(0, blank);
}

// ---- Version 7 B+-tree ----------------------------------------------------
constexpr size_t kV7Block = 512;

struct V7Key {
  std::string text;
  uint32_t value;  // leaf: the record offset; index: the lower block
};

// Blocks of 512 bytes, numbered by their place in the vector, with the header block present from
// the start. A max_keys of 0 or less leaves only the block size as the limit; small values give
// deep trees from few keys.
struct V7Tree {
  std::vector<std::string> blocks{std::string(kV7Block, '\0')};
  int max_keys;

  uint32_t add_block(const std::string& b) {
    blocks.push_back(b);
    return static_cast<uint32_t>(blocks.size() - 1);
  }

  // Lays keys into one block: slots from offset 16, texts behind them.
  static std::string lay(uint32_t first, uint32_t prev, uint32_t next, const std::vector<V7Key>& keys, bool leaf) {
    std::string b(kV7Block, '\0');
    // The first field tells the kinds of block apart: 0xFFFFFFFF marks a leaf, while an index
    // block holds its leftmost child there.
    put32(b, 0, leaf ? 0xFFFFFFFFu : first);
    put32(b, 4, prev);
    put32(b, 8, next);
    put16(b, 12, static_cast<uint16_t>(keys.size()));
    // A leaf slot is text offset, text length and value. An index slot has four more bytes, left
    // zero, before the value.
    const size_t slot = leaf ? 8 : 12;
    size_t text_at = 16 + keys.size() * slot;
    for (size_t i = 0; i < keys.size(); ++i) {
      const size_t s = 16 + i * slot;
      put16(b, s, static_cast<uint16_t>(text_at));
      put16(b, s + 2, static_cast<uint16_t>(keys[i].text.size()));
      put32(b, s + (leaf ? 4 : 8), keys[i].value);
      // Replaces as many bytes as it writes, so the block keeps its size as long as the caller has
      // checked the keys with fits().
      b.replace(text_at, keys[i].text.size(), keys[i].text);
      text_at += keys[i].text.size();
    }
    return b;
  }

  bool fits(size_t used, size_t count, const std::string& text, size_t slot) const {
    if (max_keys > 0 && count >= static_cast<size_t>(max_keys)) return false;
    return used + slot + text.size() <= kV7Block;
  }

  // Builds the tree over sorted keys; returns the root block.
  uint32_t build(const std::vector<V7Key>& keys) {
    struct Child {
      uint32_t block;
      std::string first;
    };
    std::vector<Child> level;
    std::vector<std::vector<V7Key>> leaves;
    std::vector<V7Key> cur;
    size_t used = 16;
    // Fills each leaf until the next key would not fit. The first key of a leaf is taken
    // unchecked, so a text may have at most 512 - 16 - 8 = 488 bytes.
    for (const V7Key& k : keys) {
      if (!cur.empty() && !fits(used, cur.size(), k.text, 8)) {
        leaves.push_back(cur);
        cur.clear();
        used = 16;
      }
      cur.push_back(k);
      used += 8 + k.text.size();
    }
    // Also run without any keys, so that an empty tree still has one empty leaf as its root.
    leaves.push_back(cur);
    // The leaves are added one after another with nothing between, so their neighbours' numbers
    // are known beforehand. Three leaves in a new tree become blocks 1, 2 and 3, and the middle
    // one links to 1 and 3.
    const uint32_t first_leaf = static_cast<uint32_t>(blocks.size());
    for (size_t i = 0; i < leaves.size(); ++i) {
      const uint32_t prev = i == 0 ? 0 : first_leaf + static_cast<uint32_t>(i) - 1;
      const uint32_t next = i + 1 == leaves.size() ? 0 : first_leaf + static_cast<uint32_t>(i) + 1;
      const uint32_t n = add_block(lay(0, prev, next, leaves[i], true));
      level.push_back({n, leaves[i].empty() ? std::string() : leaves[i][0].text});
    }
    while (level.size() > 1) {
      // Children grouped under index blocks; a last group of one child
      // takes one from the group before it, so that no index block is
      // left without keys.
      std::vector<std::vector<Child>> groups;
      size_t i = 0;
      while (i < level.size()) {
        std::vector<Child> g{level[i++]};
        size_t u = 16;
        // The first child of a group needs no key, hence the size less one: max_keys 2 allows
        // three children.
        while (i < level.size() && fits(u, g.size() - 1, level[i].first, 12)) {
          u += 12 + level[i].first.size();
          g.push_back(level[i++]);
        }
        groups.push_back(g);
      }
      if (groups.size() > 1 && groups.back().size() == 1) {
        std::vector<Child>& before = groups[groups.size() - 2];
        groups.back().insert(groups.back().begin(), before.back());
        before.pop_back();
      }
      std::vector<Child> up;
      for (const std::vector<Child>& g : groups) {
        std::vector<V7Key> ks;
        // Each key is the lowest key under its child, and the first child goes into the block's
        // first field instead. Children starting at B, F and M give the keys F and M.
        for (size_t j = 1; j < g.size(); ++j) ks.push_back({g[j].first, g[j].block});
        // The group's lowest key goes up with the block, to separate it from its neighbours on the
        // next level.
        up.push_back({add_block(lay(g[0].block, 0, 0, ks, false)), g[0].first});
      }
      level = up;
    }
    return level[0].block;
  }

  // Completes the header block with the block size and the root, so the tree must be built first.
  std::string bytes(uint32_t root) {
    put16(blocks[0], 0, kV7Block);
    put32(blocks[0], 2, root);
    std::string out;
    for (const std::string& b : blocks) out += b;
    return out;
  }
};

// A character outside the alphabet counts as a blank, index 0. The test of c is needed because
// strchr finds the terminating zero as well.
int alphabet_index(char c) {
  static const char kAlphabet[] = " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789";
  const char* p = std::strchr(kAlphabet, std::toupper(static_cast<unsigned char>(c)));
  return p && c ? static_cast<int>(p - kAlphabet) : 0;
}

// ---- FrontDoor B-tree -----------------------------------------------------
struct FdTree {
  size_t block_size;
  size_t entry_size;
  int max_keys;
  std::function<std::string(const FdKey&)> entry_bytes;
  std::vector<std::string> blocks;

  // Top-down: at most max_keys separators per block, the ranges between
  // them built below. Returns the block number (0 for an empty range).
  uint16_t build(const std::vector<FdKey>& keys, size_t lo, size_t hi) {
    if (lo >= hi) return 0;
    const size_t n = hi - lo;
    const size_t at = blocks.size();
    // The number is taken before the children are built, so a parent comes before its children in
    // the file and the root is block 1.
    blocks.emplace_back(block_size, '\0');
    std::vector<size_t> seps;
    std::vector<uint16_t> children;
    if (n <= static_cast<size_t>(max_keys)) {
      for (size_t i = lo; i < hi; ++i) seps.push_back(i);
      children.assign(seps.size() + 1, 0);
    } else {
      const size_t parts = static_cast<size_t>(max_keys) + 1;
      // Spreads the separators evenly. Ten keys from 0 with max_keys 2 make three parts: the
      // separators are keys 3 and 6, and the ranges 0-2, 4-5 and 7-9 go to the children. There are
      // more keys than separators here, so no two separators coincide.
      for (size_t j = 1; j < parts; ++j) seps.push_back(lo + j * n / parts);
      size_t from = lo;
      for (size_t s : seps) {
        children.push_back(build(keys, from, s));
        from = s + 1;
      }
      children.push_back(build(keys, from, hi));
    }
    // Taken only now, since the recursive calls append to blocks and may move its elements.
    std::string& b = blocks[at];
    // Byte 0 is the key count, bytes 1-2 the leftmost child, and the entries follow from byte 5.
    b[0] = static_cast<char>(seps.size());
    put16(b, 1, children[0]);
    for (size_t i = 0; i < seps.size(); ++i) {
      std::string e = entry_bytes(keys[seps[i]]);
      // Bytes 4-5 of an entry belong to the tree; the entry_bytes functions leave them zero.
      put16(e, 4, children[i + 1]);
      b.replace(5 + i * entry_size, entry_size, e);
    }
    return static_cast<uint16_t>(at);
  }
};

// Assembles header and tree. Without keys the root field gets the number of blocks, 1, which is
// one past the last block in the file.
std::string fd_file(FdTree& tree, const std::vector<FdKey>& keys, const std::string& extension) {
  tree.blocks.assign(1, std::string(tree.block_size, '\0'));
  const uint16_t root = tree.build(keys, 0, keys.size());
  put16(tree.blocks[0], 8, root ? root : static_cast<uint16_t>(tree.blocks.size()));
  tree.blocks[0].replace(257, 3, (extension + "   ").substr(0, 3));
  std::string out;
  for (const std::string& b : tree.blocks) out += b;
  return out;
}

void put_address_be(std::string& s, size_t at, const Address& a) {
  put16be(s, at, a.zone);
  put16be(s, at + 2, a.net);
  put16be(s, at + 4, a.node);
  put16be(s, at + 6, a.point);
}

// Writes a length byte and at most max characters, so the field takes up to max + 1 bytes; those
// behind a shorter text are left alone.
void put_pascal(std::string& s, size_t at, const std::string& text, size_t max) {
  const size_t n = std::min(text.size(), max);
  s[at] = static_cast<char>(n);
  s.replace(at + 1, n, text.substr(0, n));
}

}  // namespace

size_t RawNodelist::add(const std::string& line) {
  offsets.push_back(text.size());
  text += line + "\r\n";
  return offsets.back();
}

// Finds the position just behind the line's second comma: in "Pvt,5,Name" that is 6 past the
// line's start. The line must have two commas, or the search runs on into the text behind it.
size_t RawNodelist::details_offset(size_t i) const {
  size_t at = offsets[i];
  for (int commas = 0; commas < 2; ++at)
    if (text[at] == ',') ++commas;
  return at;
}

// Packs three characters into 16 bits, base 40, after padding with blanks to a multiple of three.
// "EAN" has the indexes 1, 2 and 3 and gives (1 * 40 + 2) * 40 + 3 = 1683. The highest index is
// 38, so a group always fits.
std::string PackV7(const std::string& text) {
  std::string t = text;
  while (t.size() % 3) t.push_back(' ');
  std::string out;
  for (size_t i = 0; i < t.size(); i += 3)
    append16(out, static_cast<uint16_t>((alphabet_index(t[i]) * 40 + alphabet_index(t[i + 1])) * 40 +
                                        alphabet_index(t[i + 2])));
  return out;
}

V7Files BuildV7(const std::vector<V7Node>& nodes, int max_keys) {
  V7Files f;
  // The length is given because the text starts with zero bytes, which would end it otherwise.
  f.dtp = std::string("\0\0\0\x04\x02", 5);
  std::vector<V7Key> by_address, by_name;
  for (const V7Node& n : nodes) {
    std::string text = n.system + n.sysop + n.location;
    // The packed text ends with the line's offset in dtp as eight hex digits, taken before
    // anything is appended: "00000005" for the first such node. There, 6 zero bytes (4 for a
    // point) and a 16-bit length precede the line.
    if (!n.dtp_line.empty()) {
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(f.dtp.size()));
      text += hex;
      f.dtp += std::string(n.is_point ? 4 : 6, '\0');
      append16(f.dtp, static_cast<uint16_t>(n.dtp_line.size()));
      f.dtp += n.dtp_line;
    } else {
      text += n.packed_tail;
    }
    const std::string packed = PackV7(text);
    const uint32_t offset = static_cast<uint32_t>(f.dat.size());
    std::string head(22, '\0');
    put16(head, 0, n.address.zone);
    put16(head, 2, n.address.net);
    put16(head, 4, n.address.node);
    // The record holds a point number only for nodes marked as points, while the index key below
    // always holds the address's own.
    put16(head, 6, n.is_point ? n.address.point : 0);
    put16(head, 12, static_cast<uint16_t>(n.node_flags | (n.is_point ? 0x1000 : 0)));
    head[14] = static_cast<char>(n.modem);
    // The lengths are single bytes, so each text, and the packed one too, must stay within 255
    // bytes. Those of system, sysop and location count characters before packing, as the three are
    // packed as one run.
    head[15] = static_cast<char>(n.phone.size());
    head[16] = static_cast<char>(n.password.size());
    head[17] = static_cast<char>(n.system.size());
    head[18] = static_cast<char>(n.sysop.size());
    head[19] = static_cast<char>(n.location.size());
    head[20] = static_cast<char>(packed.size());
    head[21] = static_cast<char>(n.baud);
    f.dat += head + n.phone + n.password + packed;

    std::string key(8, '\0');
    put16(key, 0, n.address.zone);
    put16(key, 2, n.address.net);
    put16(key, 4, n.address.node);
    put16(key, 6, n.address.point);
    by_address.push_back({key, offset});
    by_name.push_back({n.name_key.empty() ? last_first(n.sysop) : n.name_key, offset});
  }
  // Compares the fields as numbers. The stored bytes are low byte first, so comparing them as text
  // would put net 256 (00 01) before net 1 (01 00).
  std::stable_sort(by_address.begin(), by_address.end(), [](const V7Key& a, const V7Key& b) {
    auto t = [](const std::string& k) {
      auto w = [&](size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(k[i]) | static_cast<uint8_t>(k[i + 1]) << 8); };
      return std::make_tuple(w(0), w(2), w(4), w(6));
    };
    return t(a.text) < t(b.text);
  });
  // Case is ignored, and nodes with equal names keep the order they were given in.
  std::stable_sort(by_name.begin(), by_name.end(),
                   [](const V7Key& a, const V7Key& b) { return upper(a.text) < upper(b.text); });
  V7Tree a{{std::string(kV7Block, '\0')}, max_keys};
  f.ndx = a.bytes(a.build(by_address));
  V7Tree s{{std::string(kV7Block, '\0')}, max_keys};
  f.sdx = s.bytes(s.build(by_name));
  return f;
}

std::string BuildFdAddressIndex(std::vector<FdKey> keys, const std::string& extension, int max_keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const FdKey& a, const FdKey& b) { return address_tuple(a.address) < address_tuple(b.address); });
  // The block size is 5 + 32 * 23 = 741, so max_keys may be at most 32. The address is stored high
  // byte first, unlike the reference.
  FdTree tree{741, 23, max_keys, [](const FdKey& k) {
                std::string e(23, '\0');
                put32(e, 0, k.reference);
                put_address_be(e, 9, k.address);
                e[21] = static_cast<char>(k.status);
                return e;
              }, {}};
  return fd_file(tree, keys, extension);
}

std::string BuildFdNameIndex(std::vector<FdKey> keys, int max_keys) {
  // Cut and padded before sorting, so that the order is that of the stored names; names alike in
  // their first 15 characters keep the caller's order.
  for (FdKey& k : keys) k.name = (k.name + std::string(15, ' ')).substr(0, 15);
  std::stable_sort(keys.begin(), keys.end(), [](const FdKey& a, const FdKey& b) { return a.name < b.name; });
  // Again room for 32 entries: 5 + 32 * 33 = 1061.
  FdTree tree{1061, 33, max_keys, [](const FdKey& k) {
                std::string e(33, '\0');
                put32(e, 0, k.reference);
                e.replace(9, 15, k.name);
                put_address_be(e, 24, k.address);
                e[32] = static_cast<char>(k.status);
                return e;
              }, {}};
  return fd_file(tree, keys, "");
}

// A fixed record of 178 bytes with the address in the order node, net, zone, point. Each text's
// maximum plus its length byte ends where the next begins: 24 + 31 = 55, 55 + 41 = 96, 96 + 41 =
// 137.
std::string FdaBytes(const FdaRecord& r) {
  std::string s(178, '\0');
  put32(s, 0, r.first);
  s[4] = static_cast<char>(r.status);
  put16(s, 5, r.address.node);
  put16(s, 7, r.address.net);
  put16(s, 9, r.address.zone);
  put16(s, 11, r.address.point);
  put32(s, 19, r.capabilities);
  s[23] = static_cast<char>(r.speed);
  put_pascal(s, 24, r.system, 30);
  put_pascal(s, 55, r.phone, 40);
  put_pascal(s, 96, r.location, 40);
  put_pascal(s, 137, r.sysop, 36);
  return s;
}

// Pads or cuts the name so that the address ends at column 60: a 7-character address leaves 53 for
// the name. The address may not be longer than 60.
std::string UserListLine(const std::string& name, const std::string& address) {
  std::string line = name;
  const size_t room = 60 - address.size();
  line.resize(room, ' ');
  return line.substr(0, room) + address + "\r\n";
}

// Gives two files: yxn with the records in name order, and yxa with their 16-bit numbers in
// address order.
YelvFiles BuildYelvnode(std::vector<YelvRecord> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const YelvRecord& a, const YelvRecord& b) { return upper(a.name) < upper(b.name); });
  YelvFiles f;
  std::vector<uint16_t> order;
  for (size_t i = 0; i < records.size(); ++i) {
    const YelvRecord& r = records[i];
    std::string rec(48, '\0');
    // The row takes the top byte and the offset the lower 24 bits: row 2 and offset 0x1234 give
    // 0x02001234.
    put32(rec, 0, static_cast<uint32_t>(r.row) << 24 | (r.offset & 0xFFFFFF));
    put16(rec, 4, r.address.zone);
    put16(rec, 6, r.address.net);
    put16(rec, 8, r.address.node);
    put16(rec, 10, r.address.point);
    // At most 35 characters from byte 12, which leaves the last of the 48 bytes zero.
    rec.replace(12, std::min<size_t>(r.name.size(), 35), r.name.substr(0, 35));
    f.yxn += rec;
    order.push_back(static_cast<uint16_t>(i));
  }
  // Sorts record numbers, not records, so yxn keeps its order. If the second name has the lowest
  // address, yxa starts with 1.
  std::stable_sort(order.begin(), order.end(), [&](uint16_t a, uint16_t b) {
    return address_tuple(records[a].address) < address_tuple(records[b].address);
  });
  for (uint16_t m : order) append16(f.yxa, m);
  return f;
}

}  // namespace nodelistfixture
