// The random-text index: one offset per paragraph of the text, paragraphs
// split at blank lines, with the edges of long lines and of the file's end.

#include "app/compile/random_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/config_fixture.h"
#include "yall/paths.h"

namespace {

// Builds index files from small texts and checks the offsets in them. index_of writes the text,
// has BuildRandomIndex make the index and reads it back as numbers, so the Paragraphs table can
// compare complete offset lists. Failures calls the builder directly, because there the return
// value and the absence of a file are what count.
class RandomIndex : public ConfigTest {
 protected:
  // The offsets of the index built from text.
  std::vector<uint32_t> index_of(const std::string& text) {
    std::string t = write("random.txt", text);
    std::string i = dir_.file("random.mdx");
    EXPECT_TRUE(BuildRandomIndex(t.c_str(), i.c_str()));
    std::string bytes = TempDir::read(i);
    // The loop below takes groups of four bytes, so a stray tail would go unnoticed without this
    // check.
    EXPECT_EQ(bytes.size() % 4, 0u);
    std::vector<uint32_t> out;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
      uint32_t v = 0;
      // Joins the bytes from the highest down, which reads them as little-endian on any host: 03
      // 00 00 00 gives 3.
      for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
      out.push_back(v);
    }
    return out;
  }
};

TEST_F(RandomIndex, Paragraphs) {
  using V = std::vector<uint32_t>;
  struct Case {
    const char* label;
    std::string text;
    // Byte positions, one after each blank line unless the text ends there: "A\n\n\nB\n" has blank
    // lines at 2 and 3, giving 3 and 4 after the initial 0.
    V offsets;
  } cases[] = {
      {"empty text", "", V{0}},
      {"one line", "A\n", V{0}},
      {"A, blank, B", "A\n\nB\n", V{0, 3}},
      {"A, blank, blank, B", "A\n\n\nB\n", V{0, 3, 4}},
      {"blank line of blanks and tabs", "A\n  \t\nB", V{0, 6}},
      {"blank last line adds nothing", "A\n\n", V{0}},
      {"blank lines only", "\n\n", V{0, 1}},
      {"CR LF lines", "A\r\n\r\nB\r\n", V{0, 5}},
      {"last line without its line end", "A\n\nBB", V{0, 3}},
      {"line of 255 characters: its line end is no blank line", std::string(255, 'x') + "\nB\n", V{0}},
      {"long line of blanks is a blank line", std::string(300, ' ') + "\nB\n", V{0, 301}},
      {"last line fills its piece exactly", "A\n\n" + std::string(255, 'x'), V{0, 3}},
      {"blank last line after a long line", "A\n" + std::string(255, ' '), V{0}},
      {"zero bytes count", std::string("A\0B\n\nC\n", 7), V{0, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(index_of(c.text), c.offsets) << c.label;
}

TEST_F(RandomIndex, Failures) {
  std::string index = dir_.file("random.mdx");
  EXPECT_FALSE(BuildRandomIndex(dir_.file("missing.txt").c_str(), index.c_str()));
  EXPECT_FALSE(file_exists(index.c_str())) << "no text: no index";
  std::string text = write("random.txt", "A\n");
  EXPECT_FALSE(BuildRandomIndex(text.c_str(), (dir_.path() + "/nodir/random.mdx").c_str()));
}

}  // namespace
