// block_store: records kept packed in row order through adds, inserts,
// replacements and removals, the range markers, words, copies and the stream
// form with its damaged inputs.

#include "yall/blockstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "yall/stream_read.h"
#include "yall/yfile.h"
#include "yall/ystring.h"

namespace {

std::string le32(uint32_t v) {
  std::string s(4, '\0');
  // Little-endian form, used to spell out the expected and the damaged streams byte by byte.
  put_le32(reinterpret_cast<uint8_t*>(s.data()), v);
  return s;
}

std::vector<std::string> texts(const block_store& s) {
  std::vector<std::string> out;
  for (int r = 0; r < s.row_count(); ++r) out.emplace_back(s.row_text(r));
  return out;
}

// Every record starts where the one before it ends.
void expect_packed(const block_store& s) {
  // Adds up the row lengths and compares each row's address with that running offset. The total
  // must equal data_used, so slack after the last row is caught as well; an empty store must
  // report 0.
  int at = 0;
  for (int r = 0; r < s.row_count(); ++r) {
    ASSERT_EQ(s.row_data(r), s.row_data(0) + at) << "row " << r;
    at += s.row_length(r);
  }
  EXPECT_EQ(at, s.data_used());
}

block_store& fill(block_store& s, std::initializer_list<const char*> items) {
  for (const char* t : items) s.add_string(t);
  return s;
}

TEST(BlockStore, EmptyStore) {
  block_store s;
  char buf[4];
  EXPECT_EQ(s.row_count(), 0);
  // A row that does not exist gives -1, which sets it apart from an existing empty row, for which
  // get gives 0.
  EXPECT_EQ(s.get(0, buf), -1);
  EXPECT_EQ(s.row_data(0), nullptr);
  EXPECT_EQ(s.row_length(0), 0);
  // Changing or removing rows that are not there must leave the store empty rather than create a
  // row.
  s.replace_string(0, "x");
  s.remove_rows(0, 5);
  EXPECT_EQ(s.row_count(), 0);
  EXPECT_EQ(s.add(buf, -1), -1);
}

TEST(BlockStore, AddAndGet) {
  block_store s;
  EXPECT_EQ(s.add("abc", 3), 0);
  EXPECT_EQ(s.add_string("de"), 1);
  EXPECT_EQ(s.add_string(ystring("f")), 2);
  EXPECT_EQ(s.add(nullptr, 0), 3);
  // Raw adds store just their bytes, while strings bring their terminating zero: 3 for "abc", 3
  // for "de", 2 for "f" and 0 for the null row make 8.
  EXPECT_EQ(s.data_used(), 8);
  char buf[8] = {};
  EXPECT_EQ(s.get(0, buf), 3);
  EXPECT_EQ(std::string(buf, 3), "abc");
  // The third argument limits the copy, and the result is the number of bytes copied: 1 of the 3
  // stored here, and below 2 although 10 are allowed.
  EXPECT_EQ(s.get(1, buf, 1), 1);
  EXPECT_EQ(buf[0], 'd');
  EXPECT_EQ(s.get(2, buf, 10), 2);
  EXPECT_STREQ(buf, "f");
  EXPECT_EQ(s.get(3, buf), 0);
  expect_packed(s);
}

// Runs of delimiters, also at either end, yield no empty words. A caller's own set replaces the
// default one, which is why the space survives in "y z".
TEST(BlockStore, AddWords) {
  struct Case {
    const char* label;
    const char* text;
    const char* delimiters;
    std::vector<std::string> words;
  } cases[] = {
      {"empty", "", nullptr, {}},
      {"only delimiters", " ,\t, ", nullptr, {}},
      {"default delimiters", "a, b\tc", nullptr, {"a", "b", "c"}},
      {"own delimiters", "x;y z;;", ";", {"x", "y z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    block_store s;
    int n = c.delimiters ? s.add_words(c.text, c.delimiters) : s.add_words(c.text);
    EXPECT_EQ(n, static_cast<int>(c.words.size()));
    EXPECT_EQ(texts(s), c.words);
  }
}

TEST(BlockStore, InsertShiftsLaterRows) {
  block_store s;
  fill(s, {"b", "d"});
  // The rows are now a, b, d, so the next insert at 2 lands between b and d.
  s.insert_string(0, "a");
  s.insert_string(2, ystring("cc"));
  s.insert_string(4, "e");    // at the end: appends
  s.insert_string(99, "f");   // past the end: appends
  s.insert_string(-1, "no");  // before the start: nothing
  EXPECT_EQ(texts(s), (std::vector<std::string>{"a", "b", "cc", "d", "e", "f"}));
  expect_packed(s);
}

TEST(BlockStore, ReplaceGrowsAndShrinksInPlace) {
  block_store s;
  fill(s, {"one", "two", "three"});
  // The new text is longer than "two", so "three" has to move up; the packed check shows that it
  // moved by exactly the difference.
  s.replace_string(1, "twenty-two");
  EXPECT_EQ(texts(s), (std::vector<std::string>{"one", "twenty-two", "three"}));
  expect_packed(s);
  // An empty string shrinks the row but does not remove it, so the row count stays 3.
  s.replace_string(1, "");
  s.replace_string(0, "ONE");  // same length
  s.replace_string(3, "no such row");
  EXPECT_EQ(texts(s), (std::vector<std::string>{"ONE", "", "three"}));
  expect_packed(s);
}

// The end is exclusive: 1 to 3 removes b and c. Bounds outside the store are cut to it, so -1 to 4
// removes all four rows, and a reversed range removes nothing.
TEST(BlockStore, RemoveRows) {
  struct Case {
    const char* label;
    int first, end;
    std::vector<std::string> left;
  } cases[] = {
      {"empty range", 2, 2, {"a", "b", "c", "d"}},
      {"reversed range", 3, 1, {"a", "b", "c", "d"}},
      {"first row", 0, 1, {"b", "c", "d"}},
      {"middle rows", 1, 3, {"a", "d"}},
      {"end past the count", 2, 10, {"a", "b"}},
      {"all", -1, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    block_store s;
    fill(s, {"a", "b", "c", "d"});
    s.remove_rows(c.first, c.end);
    EXPECT_EQ(texts(s), c.left);
    expect_packed(s);
  }
}

TEST(BlockStore, ExtraBytesTravelWithTheirRow) {
  // The third constructor argument sets the extra bytes kept for each row, 4 here; a store made
  // without it gives null from row_extra.
  block_store s(8192, 4096, 4);
  fill(s, {"a", "c"});
  ASSERT_NE(s.row_extra(1), nullptr);
  std::memcpy(s.row_extra(1), "CCCC", 4);
  s.insert_string(1, "b");
  // The inserted row starts with zeroed extra bytes rather than those of the row it displaced, and
  // "CCCC" moves on to row 2 with "c". The pointers are fetched again after the insert, since rows
  // have shifted.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.row_extra(1)), 4), std::string(4, '\0'));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.row_extra(2)), 4), "CCCC");
  EXPECT_EQ(block_store().row_extra(0), nullptr);
}

TEST(BlockStore, ManyRowsGrowBothBuffers) {
  block_store s(16, 8);  // small growth steps: many reallocations
  for (int i = 0; i < 10000; ++i) s.add_string(std::to_string(i).c_str());
  // Of 10000 rows, 0 to 99 and 9900 to 9999 remain, 200 in all. The insert at 100 makes 201 and
  // pushes "9900" to row 101.
  s.remove_rows(100, 9900);
  s.insert_string(100, "x");
  ASSERT_EQ(s.row_count(), 201);
  EXPECT_STREQ(s.row_text(99), "99");
  EXPECT_STREQ(s.row_text(100), "x");
  EXPECT_STREQ(s.row_text(101), "9900");
  expect_packed(s);
}

// ---- markers -----------------------------------------------------------------

TEST(BlockStore, InsertMovesMarkersAboveTheRow) {
  block_store s;
  fill(s, {"a", "b", "c", "d"});
  block_marker* before = s.add_marker(0, 1);
  block_marker* at = s.add_marker(2, 3);
  block_marker* after = s.add_marker(3, 3);
  s.insert_string(2, "new");
  EXPECT_EQ(before->first, 0u);
  EXPECT_EQ(before->last, 1u);
  // A marker that starts at the insert row keeps its start and gains a row at the end, so it takes
  // in the new row. One that starts above the row moves as a whole.
  EXPECT_EQ(at->first, 2u);
  EXPECT_EQ(at->last, 4u);
  EXPECT_EQ(after->first, 4u);
  EXPECT_EQ(after->last, 4u);
}

// Positions past the removed rows drop by 3 and positions inside them fall to 3, the row that
// closes the gap. So 4 to 8 becomes 3 to 5, and 3 to 5 shrinks to 3 to 3 while the marker itself
// stays.
TEST(BlockStore, RemoveRowsAdjustsMarkers) {
  // Rows 3 to 5 of 10 are removed (k = 3).
  struct Case {
    const char* label;
    uint32_t first, last, new_first, new_last;
  } cases[] = {
      {"wholly before", 0, 2, 0, 2},
      {"ends inside", 1, 4, 1, 3},
      {"spans the range", 1, 8, 1, 5},
      {"inside", 3, 5, 3, 3},
      {"starts inside", 4, 8, 3, 5},
      {"wholly after", 6, 9, 3, 6},
  };
  block_store s;
  for (int i = 0; i < 10; ++i) s.add_string("r");
  // The markers are added in table order, so marker i belongs to case i below.
  for (const Case& c : cases) s.add_marker(c.first, c.last);
  s.remove_rows(3, 6);
  ASSERT_EQ(s.marker_count(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(cases[i].label);
    EXPECT_EQ(s.marker(i)->first, cases[i].new_first);
    EXPECT_EQ(s.marker(i)->last, cases[i].new_last);
  }
}

TEST(BlockStore, RemoveMarkerClosesTheGap) {
  block_store s;
  block_marker* a = s.add_marker(1, 1);
  block_marker* b = s.add_marker(2, 2);
  block_marker* c = s.add_marker(3, 3);
  s.remove_marker(b);
  ASSERT_EQ(s.marker_count(), 2);
  // The pointers handed out by add_marker still name the same markers after another one is
  // removed; just the index of c changes.
  EXPECT_EQ(s.marker(0), a);
  EXPECT_EQ(s.marker(1), c);
  // Markers are told apart by address, so a foreign one removes nothing.
  block_marker stranger{};
  s.remove_marker(&stranger);  // not ours: nothing
  EXPECT_EQ(s.marker_count(), 2);
  EXPECT_EQ(s.marker(2), nullptr);
}

TEST(BlockStore, CopyFromTakesEverything) {
  block_store s(8192, 4096, 2);
  fill(s, {"a", "bb"});
  std::memcpy(s.row_extra(1), "XY", 2);
  s.add_marker(0, 1);
  block_store copy;
  // The target starts with a row, a marker and no extra bytes, to show that the copy replaces all
  // three and does not append.
  fill(copy, {"old"});
  copy.add_marker(5, 5);
  copy.copy_from(s);
  EXPECT_EQ(texts(copy), texts(s));
  EXPECT_EQ(copy.extra_bytes(), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(copy.row_extra(1)), 2), "XY");
  ASSERT_EQ(copy.marker_count(), 1);
  // The copy has marker objects of its own, so moving a marker in one store leaves the other
  // alone.
  EXPECT_NE(copy.marker(0), s.marker(0));
  EXPECT_EQ(copy.marker(0)->last, 1u);
}

// ---- stream form -------------------------------------------------------------

std::string write_store(const TempDir& dir, const block_store& s) {
  std::string path = dir.file("store.bin");
  // There is no explicit close; f goes out of scope on return, before the caller reads the file
  // back.
  yfile f;
  f.fopen(path.c_str(), "wb");
  EXPECT_TRUE(s.write_to(f));
  return path;
}

TEST(BlockStoreStream, Layout) {
  TempDir dir;
  block_store s(8192, 4096, 1);
  fill(s, {"a", "bc"});
  s.row_extra(1)[0] = 'E';
  s.add_marker(0, 1);
  // The stream holds data size, row count and marker count, then the packed data, then offset,
  // length and extra bytes for each row, then first and last for each marker. Row 1 is "bc" with
  // its zero: offset 2, length 3, extra byte 'E'. The number of extra bytes is not stored, so the
  // reading store must be built with the same one.
  EXPECT_EQ(TempDir::read(write_store(dir, s)), le32(5) + le32(2) + le32(1) + std::string("a\0bc\0", 5) + le32(0) +
                                                    le32(2) + std::string(1, '\0') + le32(2) + le32(3) + "E" +
                                                    le32(0) + le32(1));
}

TEST(BlockStoreStream, RoundTrips) {
  TempDir dir;
  block_store empty(8192, 4096, 3);
  block_store many(8192, 4096, 3);
  for (int i = 0; i < 10000; ++i) {
    // Every fifth row is an empty string, which still stores its zero; the row added after the
    // loop has no bytes at all.
    many.add_string(i % 5 == 0 ? "" : ("row " + std::to_string(i)).c_str());
    // Keeps the low 8 bits of the row number, so row 300 gets 44 and extra bytes from a wrong row
    // are likely to show.
    many.row_extra(i)[2] = static_cast<uint8_t>(i);
  }
  many.add(nullptr, 0);
  for (uint32_t i = 0; i < 100; ++i) many.add_marker(i, i * 2);
  for (const block_store* s : {&empty, &many}) {
    std::string path = write_store(dir, *s);
    yfile f;
    f.fopen(path.c_str(), "rb");
    block_store back(8192, 4096, 3);
    // The old row and marker must be gone after the read, or the counts compared below would not
    // match.
    fill(back, {"old"});
    back.add_marker(7, 7);
    ASSERT_TRUE(back.read_from(f));
    EXPECT_TRUE(f.ok());
    ASSERT_EQ(back.row_count(), s->row_count());
    EXPECT_EQ(back.data_used(), s->data_used());
    for (int r = 0; r < s->row_count(); ++r) {
      ASSERT_EQ(back.row_length(r), s->row_length(r)) << r;
      ASSERT_EQ(std::memcmp(back.row_data(r), s->row_data(r), static_cast<size_t>(s->row_length(r))), 0) << r;
      ASSERT_EQ(std::memcmp(back.row_extra(r), s->row_extra(r), 3), 0) << r;
    }
    ASSERT_EQ(back.marker_count(), s->marker_count());
    for (int i = 0; i < s->marker_count(); ++i) EXPECT_EQ(back.marker(i)->last, s->marker(i)->last);
    expect_packed(back);
    back.add_string("more");  // still usable
  }
}

TEST(BlockStoreStream, DamagedFormsFailCleanly) {
  // Announces 5 data bytes, 2 rows and 1 marker. The store below has no extra bytes, so each row
  // entry is 8 bytes, and cutting the rows at 12 ends in the middle of the second.
  const std::string head = le32(5) + le32(2) + le32(1);
  const std::string data("a\0bc\0", 5);
  const std::string rows = le32(0) + le32(2) + le32(2) + le32(3);
  const std::string marker = le32(0) + le32(1);
  // Sizes that are too large for the input but within the limits run into the end of the file,
  // while those past the limits are a bad form. Among the row cases, "rows not packed" starts row
  // 1 at 3 though row 0 ends at 2, and "rows short of the data" covers 4 of the 5 bytes.
  struct Case {
    const char* label;
    std::string bytes;
    int status;
  } cases[] = {
      {"nothing", "", platform::kStatusEndOfFile},
      {"header cut short", le32(5) + le32(2), platform::kStatusEndOfFile},
      {"data cut short", head + "a", platform::kStatusEndOfFile},
      {"rows cut short", head + data + rows.substr(0, 12), platform::kStatusEndOfFile},
      {"marker cut short", head + data + rows + le32(0), platform::kStatusEndOfFile},
      {"data size that lies", le32(0x30000000) + le32(2) + le32(1) + data + rows + marker, platform::kStatusEndOfFile},
      {"data size past the limit", le32(0xFFFFFFFF) + le32(2) + le32(1) + data + rows + marker, kStatusBadForm},
      {"row count that lies", le32(5) + le32(0x01000000) + le32(1) + data + rows + marker, platform::kStatusEndOfFile},
      {"row count past the limit", le32(5) + le32(0xFFFFFFFF) + le32(1) + data + rows + marker, kStatusBadForm},
      {"marker count that lies", le32(5) + le32(2) + le32(0xFFFFFFFF) + data + rows + marker, platform::kStatusEndOfFile},
      {"row past the data", head + data + le32(0) + le32(2) + le32(2) + le32(9) + marker, kStatusBadForm},
      {"rows not packed", head + data + le32(0) + le32(2) + le32(3) + le32(2) + marker, kStatusBadForm},
      {"rows short of the data", head + data + le32(0) + le32(2) + le32(2) + le32(2) + marker, kStatusBadForm},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = dir.write("bad.bin", c.bytes);
    yfile f;
    f.fopen(path.c_str(), "rb");
    block_store s;
    // Gives the store contents to lose: a failed read must leave it empty, with neither the old
    // rows nor part of the new ones.
    fill(s, {"old"});
    s.add_marker(0, 0);
    EXPECT_FALSE(s.read_from(f));
    EXPECT_EQ(f.status, c.status);
    EXPECT_EQ(s.row_count(), 0);
    EXPECT_EQ(s.data_used(), 0);
    EXPECT_EQ(s.marker_count(), 0);
    // An index of 0 shows that the store is usable again and starts from the first row.
    EXPECT_EQ(s.add_string("new"), 0);
  }
}

}  // namespace
