// ystring: construction, growth, editing and the stream form.

#include "yall/ystring.h"

#include <gtest/gtest.h>

#include <string>

#include "support/tempdir.h"
#include "yall/yfile.h"

namespace {

TEST(YString, Construction) {
  ystring empty;
  EXPECT_STREQ(empty.text(), "");
  EXPECT_EQ(empty.capacity(), 0);
  ystring from_null(static_cast<const char*>(nullptr));
  EXPECT_EQ(from_null.length(), 0);
  ystring abc("abc");
  EXPECT_EQ(abc.length(), 3);
  // The explicit count of 3 sets the capacity, while length() stops at the first NUL, so "a\0b"
  // has length 1 and capacity 3.
  ystring bytes("a\0b", 3);
  EXPECT_EQ(bytes.length(), 1);
  EXPECT_EQ(bytes.capacity(), 3);
  ystring dashes(4, '-');
  EXPECT_STREQ(dashes.text(), "----");
  ystring zero('\0');
  EXPECT_EQ(zero.length(), 0);
  ystring copy(abc);
  EXPECT_STREQ(copy.text(), "abc");
  EXPECT_EQ(copy.capacity(), abc.capacity());
}

TEST(YString, SharedEmptyTextIsNeverWritten) {
  ystring a, b;
  EXPECT_EQ(a.text(), b.text());
  // Both empty strings return the same text pointer, so the append must give a its own buffer;
  // writing through the shared one would change b as well.
  a.append("x");
  EXPECT_NE(a.text(), b.text());
  EXPECT_STREQ(b.text(), "");
  b.trim();
  b.to_upper();
  b.cut_at(0);
  EXPECT_STREQ(b.text(), "");
  ystring c;
  c.reserve(0);  // always a fresh allocation
  EXPECT_NE(c.text(), b.text());
  EXPECT_EQ(c.capacity(), 0);
}

TEST(YString, AssignFromInsideItself) {
  ystring s("hello world");
  // The source points into the string's own buffer, so it must stay readable until the copy is
  // done. Offset 6 skips "hello " and leaves "world".
  s.assign(s.text() + 6);
  EXPECT_STREQ(s.text(), "world");
  s.append(s);
  EXPECT_STREQ(s.text(), "worldworld");
  s.append(s.text() + 5);
  EXPECT_STREQ(s.text(), "worldworldworld");
}

TEST(YString, ResizeKeepsContentsAndFills) {
  ystring s("ab");
  s.resize(5, '.');
  EXPECT_STREQ(s.text(), "ab...");
  s.resize(1, '.');
  EXPECT_STREQ(s.text(), "a");
  s.append_char('z');
  EXPECT_STREQ(s.text(), "az");
  s.resize(0, 'q');
  EXPECT_STREQ(s.text(), "");
}

TEST(YString, FormatKeeps2047Characters) {
  ystring s;
  std::string big(3000, 'x');
  // The return value is the length kept, not the length the arguments would need: 3000 characters
  // are cut to 2047. The next call replaces the text instead of adding to it.
  EXPECT_EQ(s.format("%s", big.c_str()), 2047);
  EXPECT_EQ(s.format("%d-%s", 7, "a"), 3);
  EXPECT_STREQ(s.text(), "7-a");
}

TEST(YString, Editing) {
  ystring s("  Some Text \t");
  s.trim();
  EXPECT_STREQ(s.text(), "Some Text");
  EXPECT_EQ(s.find_char('T'), 5);
  EXPECT_EQ(s.find_char('T', 6), -1);
  s.to_upper();
  EXPECT_STREQ(s.text(), "SOME TEXT");
  // The search ignores case, so "e" matches both capital E's, and inserted text is not searched
  // again; otherwise "eee" would keep matching itself.
  EXPECT_TRUE(s.replace_all("e", "eee"));
  EXPECT_STREQ(s.text(), "SOMeee TeeeXT");
  EXPECT_FALSE(s.replace_all("q", "r"));
  ystring e;
  EXPECT_FALSE(e.replace_all("a", "b"));
  ystring q("\"quoted'");
  q.strip_quotes();
  EXPECT_STREQ(q.text(), "quoted");
  EXPECT_TRUE(ystring(" \t").is_blank());
}

TEST(YString, StreamForm) {
  TempDir dir;
  std::string path = dir.file("s.bin");
  {
    yfile f;
    f.fopen(path.c_str(), "wb");
    ystring().write_to(f);
    ystring("abc").write_to(f);
    f.fclose();
  }
  // Each string is a 4-byte little-endian length, its characters and a NUL: 5 bytes for the empty
  // one and 8 for "abc", 13 together. The explicit size keeps std::string from stopping at the
  // first NUL.
  EXPECT_EQ(TempDir::read(path), std::string("\0\0\0\0\0\3\0\0\0abc\0", 13));
  yfile f;
  f.fopen(path.c_str(), "rb");
  ystring a("junk"), b;
  a.read_from(f);
  b.read_from(f);
  EXPECT_STREQ(a.text(), "");
  EXPECT_STREQ(b.text(), "abc");
  EXPECT_TRUE(f.ok());
}

TEST(YString, StreamLengthThatLiesIsRefused) {
  TempDir dir;
  // The length reads as 0x7FFFFFFF with only two bytes behind it. The literal is split because
  // "\x7Fab" would be taken as one long hex escape.
  std::string path = dir.write("bad.bin", std::string("\xFF\xFF\xFF\x7F" "ab", 6));
  yfile f;
  f.fopen(path.c_str(), "rb");
  ystring s("x");
  s.read_from(f);
  // The old "x" is gone too: a refused read leaves the string empty, not unchanged.
  EXPECT_STREQ(s.text(), "");
}

}  // namespace
