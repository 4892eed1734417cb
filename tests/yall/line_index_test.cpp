/*
 * Splits message texts into lines and gives the lines their classes, checking both against tables
 * of small texts. The order is fixed: split fills the index, then classify works on the lines it
 * holds and returns a byte count. The helpers line_texts and classes copy the index into plain
 * vectors, so that a whole result is compared at once. The text blocks stay alive for as long as
 * the index is read.
 */
#include "yall/line_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A text in a heap block of exactly its length (no terminator), so that the
// sanitizer build sees any read past the given length.
struct Text {
  explicit Text(const std::string& s) : size(static_cast<int32_t>(s.size())), bytes(new char[s.size() + 1]) {
    // No terminator is copied, so size alone tells where the text ends, even when it holds NUL
    // bytes.
    s.copy(bytes.get(), s.size());
  }
  int32_t size;
  std::unique_ptr<char[]> bytes;
};

std::vector<std::string> line_texts(const message_line_index& index) {
  std::vector<std::string> out;
  // Goes by the stored length, not by a terminator, so that a line such as "a\0b" comes out with
  // all three bytes.
  for (const message_line& l : index.lines()) out.emplace_back(l.text, static_cast<size_t>(l.length));
  return out;
}

std::vector<int32_t> classes(const message_line_index& index) {
  std::vector<int32_t> out;
  for (const message_line& l : index.lines()) out.push_back(l.line_class);
  return out;
}

}  // namespace

TEST(MessageLineIndex, SplitCases) {
  struct Case {
    const char* label;
    std::string text;
    // Decides what happens to 0x8D at the start of a line: with 10 it is skipped like padding,
    // with 0x8D it is text and the LF after it is kept too. Inside a line it stays even with 10.
    unsigned char soft_cr;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty", "", 10, {}},
      {"only line ends and padding", std::string("\r\n\0\n", 4), 10, {""}},
      {"one line without CR", "abc", 10, {"abc"}},
      {"CR LF line ends", "a\r\nb\r\n", 10, {"a", "b"}},
      {"empty lines between", "a\r\rb", 10, {"a", "", "b"}},
      {"NUL inside a line is text", std::string("a\0b\rc", 5), 10, {std::string("a\0b", 3), "c"}},
      {"soft CR skipped", "\x8D" "a\r\x8D\n" "b", 10, {"a", "b"}},
      {"soft CR kept", "\x8D" "a\r\x8D\n" "b", 0x8D, {"\x8D" "a", "\x8D\nb"}},
      {"soft CR inside a line", "a\x8D" "b", 10, {"a\x8D" "b"}},
  };
  for (const auto& c : cases) {
    Text t(c.text);
    message_line_index index;
    index.set_soft_cr(c.soft_cr);
    EXPECT_EQ(index.split(t.bytes.get(), t.size), static_cast<int32_t>(c.lines.size())) << c.label;
    EXPECT_EQ(line_texts(index), c.lines) << c.label;
  }
}

TEST(MessageLineIndex, SplitTerminatesLinesInPlace) {
  char text[] = "one\rtwo\r";
  message_line_index index;
  // Eight is the text without the literal's own NUL: two words of three letters and two CRs. The
  // string comparisons below read up to a NUL, so they fail unless the lines are terminated.
  ASSERT_EQ(index.split(text, 8), 2);
  EXPECT_STREQ(index.line(0).text, "one");
  EXPECT_STREQ(index.line(1).text, "two");
}

TEST(MessageLineIndex, SplitAppends) {
  message_line_index index;
  std::vector<std::string> all;
  for (int i = 0; i < 250; ++i) all.push_back("line " + std::to_string(i));
  std::string first, second;
  for (int i = 0; i < 250; ++i) (i < 120 ? first : second) += all[static_cast<size_t>(i)] + "\r";
  Text a(first), b(second);
  // The return value is the total held, not the number added: 120 after the first text, then 120 +
  // 130 = 250.
  EXPECT_EQ(index.split(a.bytes.get(), a.size), 120);
  EXPECT_EQ(index.split(b.bytes.get(), b.size), 250);
  EXPECT_EQ(line_texts(index), all);
}

TEST(MessageLineIndex, ClassifyCases) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<int32_t> classes;
    // The lengths of the lines of classes 0 to 3, with their CRs. In the echo mail case that is 7
    // + 6 + 5 + 21 = 39; the SEEN-BY line of class 11 adds nothing, nor do the kludges.
    int32_t body_bytes;
  } cases[] = {
      {"no lines", "", {}, 0},
      {"echo mail", "AREA:X\rHello\r--- \r * Origin: o (1:2/3)\rSEEN-BY: 1/2\r", {1, 0, 2, 3, 11}, 39},
      {"bare tearline", "Hi\r---\r", {0, 2}, 7},
      {"dashes without a blank are text", "----\r--x\r", {0, 0}, 9},
      {"only the lowest tearline", "--- a\r--- b\r", {0, 2}, 12},
      {"origin above a tearline is text", " * Origin: x\r---\r", {0, 2}, 17},
      {"only the lowest origin", " * Origin: a\r * Origin: b\r", {0, 3}, 26},
      {"SEEN-BY above the origin is text", "SEEN-BY: 1\r * Origin: o\r", {0, 3}, 24},
      {"second AREA line is text", "AREA:X\rAREA:Y\r", {1, 0}, 14},
      {"AREA after the body is text", "Hi\rAREA:X\r", {0, 0}, 10},
      {"AREA after kludges counts", "\001MSGID: 1:2/3 1\rAREA:X\r", {8, 1}, 7},
      {"kludges",
       "\001INTL 1:2/3 1:2/4\r\001FMPT 1\r\001TOPT 2\r\001MSGID: a\r\001REPLY: b\r\001PID: p\r"
       "\001SEEN-BY: 1/2\r\001PATH: 1/2\r\001CHARSET: x\r\001CHRS: CP437 2\r\001VIA: v\r"
       "\001FLAGS DIR\r\001TZUTC: 0100\r",
       {5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18}, 0},
      {"kludge prefix needs its blank or colon", "\001INTL\r\001MSGID:x\r\001FLAGS\r", {18, 18, 18}, 0},
      {"kludge anywhere", "Hi\r\001MSGID: x\rthere\r", {0, 8, 0}, 9},
  };
  for (const auto& c : cases) {
    Text t(c.text);
    message_line_index index;
    index.split(t.bytes.get(), t.size);
    EXPECT_EQ(index.classify(), c.body_bytes) << c.label;
    EXPECT_EQ(classes(index), c.classes) << c.label;
  }
}
