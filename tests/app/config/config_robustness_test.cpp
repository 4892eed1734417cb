// The reader against large and damaged files, and reading the same
// configuration twice.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "app/config/config_reader.h"
#include "app/config/keyword_table.h"
#include "app/config/switch_keywords.h"
#include "support/config_fixture.h"
#include "yall/checksum.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

using Robustness = ConfigTest;

// A word that no stage and no reader keyword knows.
bool unknown_word(const std::string& word) {
  // The checksum has 16 bits, so a made-up word can share one with a real keyword. The test
  // therefore goes by checksum, not by spelling.
  uint16_t crc = keyword_crc(word);
  for (uint16_t fixed : std::initializer_list<uint16_t>{kCrcIf, kCrcElif, kCrcElseIf, kCrcElse, kCrcEndIf, kCrcIgnore, kCrcInclude, kCrcAreaFile,
                         kCrcIgnoredKeyword1, kCrcIgnoredKeyword2})
    if (crc == fixed) return false;
  // A word counts as unknown only when all three lookups miss. The letter lookup also needs the
  // word's first character.
  return SwitchByteOf(crc) < 0 && !FindLetterKeyword(word[0], crc) && !FindOlderKeyword(crc);
}

// Builds 10000 lines of six kinds in rotation and counts, while building, the errors the reader
// has to report. One read must then give exactly that count.
TEST_F(Robustness, LargeLongAndGarbageLines) {
  // The fixed seed gives the same garbage bytes on every run, so a failure can be repeated.
  std::mt19937 rng(20240601);
  std::string text;
  unsigned expected_errors = 0;
  unsigned last_bad_line = 0;
  // Both words head lines that are counted as errors below. If either matched a keyword, the
  // expected count would be wrong.
  ASSERT_TRUE(unknown_word("ZQX"));
  ASSERT_TRUE(unknown_word("ZZLONG"));
  for (unsigned line = 1; line <= 10000; ++line) {
    std::string l;
    bool bad = false;
    switch (line % 6) {
      case 0:
        l = "MAILROBOT Bot" + std::to_string(line / 6 % 40);
        break;
      case 1: {
        std::string word = "UNKNOWN" + std::to_string(line);
        // A numbered word that happens to hit a known checksum is turned into a comment, which
        // keeps it out of the error count.
        if (!unknown_word(word)) {
          l = "; " + word;
          break;
        }
        l = word + " value " + std::to_string(line);
        bad = true;
        break;
      }
      case 2:  // longer than the line buffer; its tail is a run of letters
        l = "ZZLONG " + std::string(900 + line % 400, 'A');
        bad = true;
        break;
      case 3:  // binary garbage behind a keyword that ends at a control character
        l = "ZQX\x01";
        for (int i = 0; i < 200; ++i) {
          char c = static_cast<char>(rng() % 256);
          // A random line end would split this line in two, shifting the line numbers and adding
          // errors that are not counted here. The other byte values stay.
          l += c == '\n' ? '\0' : c;
        }
        bad = true;
        break;
      case 4:  // garbage that is a comment; a keyword beyond the buffer never runs
        // The keyword starts after 1101 bytes. If the rest of an overlong line were taken as a new
        // line, a robot named Evil would appear.
        l = "\xFF" + std::string(1100, '\0') + "MAILROBOT Evil";
        break;
      case 5:  // exactly the buffer, then the line end
        // 2 + 1021 gives 1023 characters, and the line end is the 1024th byte.
        l = "; " + std::string(1021, 'c');
        break;
    }
    if (bad) {
      ++expected_errors;
      last_bad_line = line;
    }
    text += l + "\n";
  }
  write("big.cfg", text);
  read("big.cfg");
  EXPECT_EQ(errors(), expected_errors);
  EXPECT_EQ(bell_.bells, static_cast<int>(expected_errors));
  EXPECT_EQ(robots().size(), 40u);
  for (const std::string& r : robots()) EXPECT_NE(r, "Evil");
  // Line numbers count lines, not pieces of lines.
  std::string tail = " at line " + std::to_string(last_bad_line) + ".";
  const std::string& out = output();
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(config_reader().depth, 0u);
}

// None of these inputs holds a keyword, so none may raise an error. Strings with zero bytes get an
// explicit length, because a plain literal would end at its first zero.
TEST_F(Robustness, EmptyAndBinaryOnlyFiles) {
  struct Case {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"only a zero byte", std::string(1, '\0')},
      {"zero bytes and line ends", std::string("\0\n\0\0\n\r\n", 7)},
      {"a line end alone", "\n"},
      {"control characters", "\x01\x02\x03\x04\x1A"},
  };
  for (const Case& c : cases) {
    write("y.cfg", c.bytes);
    read("y.cfg");
    EXPECT_EQ(errors(), 0u) << c.label;
  }
}

TEST_F(Robustness, SameFileReadTwiceGivesTheSameRecord) {
  write("inc.cfg", "MAILROBOT Included\nFREQARCHIVES .QQQ\nGROUP Inc*\nENDOFGROUP\n");
  write("y.cfg",
        "USECHRS no\n"
        "STATUSCLOCK\n"
        "IF LINUX\n"
        "  MAILROBOT Linux\n"
        "ELSE\n"
        "  MAILROBOT Other\n"
        "ENDIF\n"
        "SOUNDFOREVENT JobDone PLAY done.wav\n"
        "SOUNDFOREVENT Custom PLAY SOS\n"
        "INCLUDE inc.cfg\n"
        "GROUP Fido.*\n"
        "MEMBERPATTERNS A.*, B.*\n"
        "ENDOFGROUP\n"
        "UnknownKeyword 1\n");
  // Each call sets the fixture up anew and hands the finished record to the caller, who then has
  // to release it.
  auto read_once = [&] {
    SetUp();
    FeedDefaultConfigLines();
    read("y.cfg");
    ConfigRecord* r = g_config;
    g_config = nullptr;  // kept from the next set-up
    return r;
  };
  ConfigRecord* first = read_once();
  ConfigRecord* second = read_once();
  EXPECT_EQ(FirstConfigDifference(*first, *second), nullptr);
  EXPECT_EQ(second->switch_bytes[kSwitchUseChrs], 0);
  // The two files add at most two robots, one from the IF block and one from the included file.
  // The others must be there before y.cfg is read.
  EXPECT_EQ(second->robot_names.count, 9);
  EXPECT_EQ(second->event_sounds.count, 11);

  // A change is found and named.
  second->robot_names[8].text[0] = 'X';
  EXPECT_STREQ(FirstConfigDifference(*first, *second), "robot_names");
  // The robot name still differs here, so getting "record_size" shows that the size is compared
  // before the lists.
  second->record_size = 1;
  EXPECT_STREQ(FirstConfigDifference(*first, *second), "record_size");

  // Both records were detached from g_config, so the test frees them. The lists go first, since
  // they are reached through the record.
  for (ConfigRecord* r : {first, second}) {
    ReleaseConfigLists(*r);
    YFREE(r);
  }
}

}  // namespace
