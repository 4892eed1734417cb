// GroupSettings: groups and their patterns, choosing a group by echo id,
// items and their random choice, the cache form and its damaged inputs.

#include "yall/groupset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "support/tempdir.h"
#include "yall/stream_read.h"
#include "yall/yfile.h"

namespace {

// The stores under test take item types 0 to 54, so 55 itself is the first type refused. The
// number also sets the size of the cache form, which holds 55 index entries for each group.
constexpr int kTypes = 55;

// Gives the four bytes of v with the lowest first, so le32(3) is 03 00 00 00. The string has its
// full length before put_le32 writes into it.
std::string le32(uint32_t v) {
  std::string s(4, '\0');
  put_le32(reinterpret_cast<uint8_t*>(s.data()), v);
  return s;
}

// A store with an open item file, as the configuration reader builds it.
struct Built {
  // Declared first because members are destroyed in reverse order: the store goes before the item
  // file it points to, and the file object before the directory it lies in.
  TempDir dir;
  yfile items;
  // The 81 bytes of a name slot leave room for 80 characters and the terminator.
  GroupSettings store{kTypes, 81};

  Built() {
    items.fopen(dir.file("items.yew").c_str(), "wb");
    store.set_item_file(&items);
  }
  // The length includes the terminator, so "ab" is stored as three bytes and reads back as a
  // finished string.
  void text(int type, const char* t) { store.add_item(type, t, static_cast<int32_t>(std::strlen(t) + 1)); }
  // Finishes the store and reopens the item file for reading.
  void done() {
    // The store keeps its pointer to items across the reopening, because the same yfile object is
    // closed and opened again. Reading an item needs both steps: before finish the store gives
    // just counts.
    store.finish();
    items.fclose();
    items.fopen(dir.file("items.yew").c_str(), "rb");
  }
  // The buffer starts zeroed, so a type without items gives an empty string here.
  std::string item(int type) {
    char buf[128] = {};
    store.get_item(type, buf, sizeof buf);
    return buf;
  }
};

TEST(GroupSettings, WithoutGroups) {
  GroupSettings g(kTypes, 81);
  EXPECT_EQ(g.select("ANY.AREA"), nullptr);
  EXPECT_EQ(g.current_group(), -1);
  char buf[8];
  // Without a current group the result is -1. A current group that has no items of the type gives
  // 0 instead, as group C shows in ItemsAreAlternatives.
  EXPECT_EQ(g.get_item(30, buf, sizeof buf), -1);
  g.add_pattern("NO.GROUP");  // needs a group: nothing happens
  EXPECT_EQ(g.pattern_count(), 0);
  EXPECT_FALSE(g.add_item(30, "x", 2));
}

TEST(GroupSettings, MatchingOrder) {
  Built b;
  b.store.add_group("FIDO.*");
  b.store.add_pattern("*.LOCAL");
  b.store.add_group("*");  // matches everything, but comes later
  // Not reached for "FIDO.X": the groups are tried in the order they were added, and "FIDO.*" in
  // group 0 already matches. An exact pattern gets no preference over a wildcard.
  b.store.add_pattern("FIDO.X");
  b.done();
  struct Case {
    const char* echoid;
    const char* pattern;
    int group;
  } cases[] = {
      {"fido.test", "FIDO.*", 0},  // case ignored
      {"FIDO.X", "FIDO.*", 0},     // the earlier group wins
      {"MY.LOCAL", "*.LOCAL", 0},
      {"OTHER", "*", 1},
  };
  for (const Case& c : cases) {
    const char* p = b.store.select(c.echoid);
    ASSERT_NE(p, nullptr) << c.echoid;
    EXPECT_STREQ(p, c.pattern) << c.echoid;
    EXPECT_EQ(b.store.current_group(), c.group) << c.echoid;
  }
  GroupSettings only(kTypes, 81);
  only.add_group("A*");
  EXPECT_EQ(only.select("B"), nullptr);
  EXPECT_EQ(only.current_group(), -1);
}

TEST(GroupSettings, LongNamesAreCut) {
  GroupSettings g(kTypes, 81);
  std::string name(80, 'N');
  // 90 characters go in and the first 80 are kept.
  g.add_group((name + "0123456789").c_str());
  EXPECT_EQ(std::string(g.name(0)), name);
  EXPECT_NE(g.select(name.c_str()), nullptr);
  // The echo id itself is not cut before the comparison, so its 90 characters do not match the 80
  // that were stored.
  EXPECT_EQ(g.select((name + "0123456789").c_str()), nullptr);
}

TEST(GroupSettings, ItemsAreAlternatives) {
  Built b;
  b.store.add_group("A");
  b.text(30, "Origin one");
  b.text(43, "Tearline");
  b.store.add_group("B");
  b.text(30, "Other group");
  b.store.add_group("C");
  b.store.add_group("E");
  b.text(30, "Origin four");
  b.text(30, "Origin five");
  // Groups count from 0, so 3 is "E". The index has no first item until finish has sorted the
  // items.
  EXPECT_EQ(b.store.index_entry(3, 30).first, -1) << "before finish";
  b.done();

  ASSERT_NE(b.store.select("A"), nullptr);
  EXPECT_EQ(b.item(30), "Origin one");
  EXPECT_EQ(b.item(43), "Tearline");
  ASSERT_NE(b.store.select("B"), nullptr);
  EXPECT_EQ(b.item(30), "Other group");
  ASSERT_NE(b.store.select("C"), nullptr);
  char untouched[4] = "abc";
  EXPECT_EQ(b.store.get_item(30, untouched, 4), 0);
  EXPECT_STREQ(untouched, "abc");

  ASSERT_NE(b.store.select("E"), nullptr);
  std::set<std::string> seen;
  std::srand(1);
  // With an even choice between two texts, 50 draws miss one of them with a chance of about 2 in
  // 2^50.
  for (int i = 0; i < 50; ++i) {
    char buf[64] = {};
    // A size of -1 sets no limit, so the buffer must hold the longest alternative. The result is
    // the number of alternatives, not a length.
    EXPECT_EQ(b.store.get_item(30, buf, -1), 2);
    seen.insert(buf);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Origin four", "Origin five"}));
  // A short buffer gets the first bytes; a null buffer only the count.
  b.store.select("A");
  // No terminator is added when the size cuts the text. The third byte, zeroed here and outside
  // the size passed, ends the string.
  char two[3] = {};
  b.store.get_item(43, two, 2);
  EXPECT_STREQ(two, "Te");
  EXPECT_EQ(b.store.get_item(30, nullptr, 10), 1);
}

TEST(GroupSettings, ThreeOriginsInOneGroup) {
  Built b;
  b.store.add_group("G");
  for (const char* o : {"First", "Second", "Third"}) b.text(30, o);
  b.done();
  b.store.select("G");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    char buf[32] = {};
    ASSERT_EQ(b.store.get_item(30, buf, -1), 3);
    seen.insert(buf);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST(GroupSettings, CountWithoutReadingBeforeFinish) {
  Built b;
  b.store.add_group("G");
  b.text(30, "x");
  b.store.select("G");
  char buf[4] = "abc";
  // The count is known as soon as the item is added, but nothing is read while the store is
  // unfinished, and the buffer keeps its contents.
  EXPECT_EQ(b.store.get_item(30, buf, 4), 1);
  EXPECT_STREQ(buf, "abc");
}

TEST(GroupSettings, ItemsWithoutAnItemFileAreRefused) {
  GroupSettings g(kTypes, 81);
  g.add_group("G");
  EXPECT_FALSE(g.add_item(30, "x", 2));
  // A refused item must leave no trace in the item count or in the index.
  EXPECT_EQ(g.item_count(), 0);
  EXPECT_EQ(g.index_entry(0, 30).count, 0);
  EXPECT_FALSE(g.add_item(kTypes, "x", 2)) << "type outside the store";
}

TEST(GroupSettings, ItemFileHoldsTheBytesBackToBack) {
  Built b;
  b.store.add_group("G");
  b.text(30, "ab");
  uint8_t n[4] = {1, 2, 3, 4};
  b.store.add_item(36, n, 4);
  b.text(30, "");
  b.done();
  // The explicit length is needed because the text contains zero bytes. "ab" with its terminator
  // takes offsets 0 to 2, the four numbers 3 to 6 and the empty text's terminator 7.
  EXPECT_EQ(TempDir::read(b.dir.file("items.yew")), std::string("ab\0\x01\x02\x03\x04\0", 8));
  EXPECT_EQ(b.store.data_size(), 8);
  // Sorted by group, type, offset.
  EXPECT_EQ(b.store.item(0).offset, 0);
  // The items were added as types 30, 36, 30 at offsets 0, 3, 7. Sorting puts both of type 30
  // together, so one index entry can cover them with a first item and a count; the bytes in the
  // file stay in the order of adding.
  EXPECT_EQ(b.store.item(1).offset, 7);
  EXPECT_EQ(b.store.item(2).type, 36);
  EXPECT_EQ(b.store.index_entry(0, 30).first, 0);
  EXPECT_EQ(b.store.index_entry(0, 36).first, 2);
}

std::string save(const GroupSettings& g, const TempDir& dir) {
  yfile f;
  f.fopen(dir.file("cache").c_str(), "wb");
  EXPECT_TRUE(g.save_cache(f));
  // Closed before the file is read back, so that buffered bytes have reached it.
  f.fclose();
  return TempDir::read(dir.file("cache"));
}

// The status is taken from the yfile after the load, while the object still exists.
bool load(GroupSettings& g, const TempDir& dir, const std::string& bytes, int* status = nullptr) {
  dir.write("cache", bytes);
  yfile f;
  f.fopen(dir.file("cache").c_str(), "rb");
  bool ok = g.load_cache(f);
  if (status) *status = f.status;
  return ok;
}

TEST(GroupSettings, CacheFormRoundTrip) {
  Built b;
  b.store.add_group("FIDO.*");
  b.store.add_pattern("NET.*");
  b.text(30, "Fido origin");
  b.store.add_group("*");
  b.text(43, "Tear");
  b.done();
  std::string bytes = save(b.store, b.dir);
  // counts, 3 names, 3 patterns, 2 groups, 2 x 55 index entries, 2 items
  EXPECT_EQ(bytes.size(), 16u + 3 * 81 + 3 * 8 + 2 * 4 + 2 * 55 * 8 + 2 * 16);
  // Three names and three patterns come from two groups plus one added pattern, since a group's
  // own name is also a pattern.
  EXPECT_EQ(bytes.substr(0, 16), le32(3) + le32(3) + le32(2) + le32(2));

  GroupSettings copy(kTypes, 81);
  ASSERT_TRUE(load(copy, b.dir, bytes));
  // The cache form holds offsets and lengths but no item text, so the copy needs the same item
  // file to read from.
  copy.set_item_file(&b.items);
  for (const char* echoid : {"FIDO.A", "NET.B", "OTHER"}) {
    ASSERT_STREQ(copy.select(echoid), b.store.select(echoid)) << echoid;
    // Type 0 has no items in either group; it checks that both stores agree on finding nothing.
    for (int type : {30, 43, 0}) {
      char x[32] = {}, y[32] = {};
      EXPECT_EQ(copy.get_item(type, x, -1), b.store.get_item(type, y, -1)) << echoid;
      EXPECT_STREQ(x, y) << echoid;
    }
  }
  EXPECT_EQ(save(copy, b.dir), bytes);

  GroupSettings empty(kTypes, 81), back(kTypes, 81);
  std::string none = save(empty, b.dir);
  // An empty store still writes its four counts. These 16 zero bytes load, while a file of no
  // bytes is refused in DamagedCacheForms.
  EXPECT_EQ(none, le32(0) + le32(0) + le32(0) + le32(0));
  EXPECT_TRUE(load(back, b.dir, none));
  EXPECT_EQ(back.select("X"), nullptr);
}

TEST(GroupSettings, DamagedCacheForms) {
  Built b;
  b.store.add_group("G");
  b.text(30, "x");
  b.done();
  std::string good = save(b.store, b.dir);
  // With one name, one pattern and one group, the patterns start at 97 and the index at 109. The
  // entry for type 30 is then at 109 + 30 * 8 = 349, and its first item at 353.
  const size_t patterns_at = 16 + 81, index_at = patterns_at + 8 + 4;
  // Works on a copy and keeps the length, so a patched case fails for its value and not for a
  // short file.
  auto patched = [&](size_t at, uint32_t v) {
    std::string s = good;
    s.replace(at, 4, le32(v));
    return s;
  };
  struct Case {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"counts cut short", good.substr(0, 10)},
      {"items cut short", good.substr(0, good.size() - 1)},
      {"negative count", patched(0, 0xFFFFFFFF)},
      {"huge count", patched(12, 0x7FFFFFFF)},
      {"pattern names a missing slot", patched(patterns_at, 5)},
      {"pattern names a missing group", patched(patterns_at + 4, 1)},
      {"index points past the items", patched(index_at + 30 * 8 + 4, 1)},
      {"item of a missing type", patched(good.size() - 12, 99)},
  };
  for (const Case& c : cases) {
    GroupSettings g(kTypes, 81);
    int status = 0;
    EXPECT_FALSE(load(g, b.dir, c.bytes, &status)) << c.label;
    EXPECT_NE(status, 0) << c.label;
    // A failed load must leave the store empty, with nothing from the part that was read before
    // the damage.
    EXPECT_EQ(g.group_count(), 0) << c.label;
    EXPECT_EQ(g.select("G"), nullptr) << c.label;
  }
}

}  // namespace
