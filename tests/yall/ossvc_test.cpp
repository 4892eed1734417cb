// Operating-system services of yall/ossvc.h: the switch words and number
// conversions, the clipboard's line splitter over a fake clipboard, the
// sound device over fake processes, the bell and the time-slice release.

#include "yall/ossvc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "yall/platform/clipboard.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"
#include "yall/platform/mci.h"
#include "yall/platform/process.h"

namespace {

// Every line a clipboard text gives with a buffer of size bytes, and the
// highest byte of the buffer that was written.
struct Lines {
  std::vector<std::string> lines;
  // Counts bytes from the start of the buffer, so a value above the given size means a write past
  // its end.
  size_t max_written = 0;
};

// Runs the splitter from open to the end of the text. The fake lives on the stack, so it must be
// taken out again before the function returns.
Lines clipboard_lines(const std::string& text, size_t size) {
  platform::FakeClipboard fake;
  fake.has_text = true;
  fake.text = text;
  platform::set_clipboard(&fake);
  Lines out;
  clipboard_text clip;
  if (clip.open()) {
    // Eight bytes more than the splitter is told of, all with a known value, so that a write past
    // the end leaves a mark.
    std::vector<char> buf(size + 8, '\x55');
    // The limit of 1000 turns a splitter that never ends into a failed comparison instead of a
    // hang.
    for (int guard = 0; guard < 1000 && clip.next_line(buf.data(), size); ++guard) out.lines.push_back(buf.data());
    // Runs down from the end, so the first changed byte found is the highest. The test i-- > 0
    // keeps the unsigned index from going below zero in the body.
    for (size_t i = buf.size(); i-- > 0;)
      if (buf[i] != '\x55') {
        out.max_written = i + 1;
        break;
      }
  }
  platform::set_clipboard(nullptr);
  return out;
}

}  // namespace

// A missing or empty value means on. Case does not matter, but "O" alone is off while "on" is on,
// and "A" alone goes with "Auto" rather than "Always". Text starting with a digit is read as a
// number up to the first other character and held to the 32-bit range. Words are not recognised
// after a blank, so " Yes" gives 0.
TEST(OsValues, ParseSwitchValue) {
  struct Row {
    const char* text;
    int32_t value;
  } rows[] = {
      {"", 1},       {"Yes", 1},    {"TRUE", 1},   {"on", 1},       {"No", 0},
      {"off", 0},    {"O", 0},      {"FALSE", 0},  {"Always", 2},   {"Ask", 2},
      {"Auto", 3},   {"A", 3},      {"Maybe", 4},  {"17", 17},      {"0", 0},
      {"2x", 2},     {"junk", 0},   {" Yes", 0},   {"99999999999", INT32_MAX},
  };
  for (const Row& r : rows) EXPECT_EQ(parse_switch_value(r.text), r.value) << '"' << r.text << '"';
  EXPECT_EQ(parse_switch_value(nullptr), 1);
}

TEST(OsValues, PercentAndMultiples) {
  EXPECT_EQ(percent_remaining(0, 7), 100u);
  EXPECT_EQ(percent_remaining(3, 1), 67u);
  EXPECT_EQ(percent_remaining(3, 2), 33u);
  EXPECT_EQ(percent_remaining(8, 7), 13u);  // 12.5 rounds up
  EXPECT_EQ(percent_remaining(10, 10), 0u);
  EXPECT_EQ(percent_remaining(10, 0), 100u);
  // Totals whose product with 100 does not fit 32 bits.
  EXPECT_EQ(percent_remaining(4000000000u, 1000000000u), 75u);

  // The result is always above the value when the step is positive, so 8 with step 4 goes on to 12
  // and -4 to 0. A step of zero or less returns the value unchanged.
  struct Row {
    int32_t value, step, expected;
  } rows[] = {{5, 4, 8}, {8, 4, 12}, {0, 8, 8}, {-5, 4, -4}, {-4, 4, 0}, {7, 1, 8}, {7, 0, 7}, {7, -3, 7}};
  for (const Row& r : rows) EXPECT_EQ(next_multiple(r.value, r.step), r.expected) << r.value << " step " << r.step;
}

TEST(OsValues, HexAndDecimal) {
  // Blanks and tabs in front are skipped and reading stops at the first character that is no hex
  // digit, so "0x10" gives 0. More than eight digits push the first ones out: "123456789" keeps
  // 0x23456789.
  struct Hex {
    const char* text;
    uint32_t value;
  } hex[] = {{"", 0}, {"zz", 0}, {"1f", 0x1F}, {"  1F", 0x1F}, {"\t\tAbC9 12", 0xABC9}, {"DEADBEEF", 0xDEADBEEF},
             {"123456789", 0x23456789}, {"0x10", 0}};
  for (const Hex& h : hex) EXPECT_EQ(hex_to_int(h.text), h.value) << '"' << h.text << '"';

  // Unlike the hex reader, this one stops at the limits of 32 bits instead of dropping high
  // digits.
  struct Dec {
    const char* text;
    int32_t value;
  } dec[] = {{"", 0}, {"x", 0}, {"42", 42}, {"  -17z", -17}, {"+8", 8}, {"2147483648", INT32_MAX},
             {"-2147483648", INT32_MIN}, {"-99999999999", INT32_MIN}};
  for (const Dec& d : dec) EXPECT_EQ(text_to_long(d.text), d.value) << '"' << d.text << '"';
  // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
  EXPECT_STREQ(number_text(-2147483647 - 1), "-2147483648");
  EXPECT_STREQ(number_text(0), "0");
}

// The width is the least number of digits, not the most: 5 needs three even at width 2. It is held
// to 32, and zero or a negative width adds no leading zeros, so 0 at width 0 gives an empty
// string.
TEST(OsValues, IntToBinary) {
  struct Row {
    uint32_t value;
    int width;
    const char* text;
  } rows[] = {
      {0, 0, ""},
      {0, 1, "0"},
      {0x05, 8, "00000101"},
      {0x05, 0, "101"},
      {0x05, 2, "101"},
      {0x80000000u, 0, "10000000000000000000000000000000"},
      {0, 40, "00000000000000000000000000000000"},
      {3, -1, "11"},
  };
  for (const Row& r : rows) {
    // 32 digits and the closing zero, the longest result possible.
    char buf[33];
    // Filled so that a missing closing zero would show in the comparison.
    memset(buf, 'x', sizeof buf);
    EXPECT_STREQ(int_to_binary(buf, r.value, r.width), r.text) << r.value << " width " << r.width;
  }
}

// The top byte is the exponent, with 0x81 for 1. Bit 23 is the sign, and the 23 bits below it
// follow a leading 1 that is not stored. For example 100 is 1.5625 times 2^6: the exponent is 0x87
// and .5625 of 2^23 is 0x480000. Zero is the all-zero word.
TEST(OsValues, MicrosoftBinaryFormat) {
  struct Row {
    uint32_t value, mbf;
  } rows[] = {
      {0, 0},
      {1, 0x81000000u},
      {2, 0x82000000u},
      {3, 0x82400000u},
      {100, 0x87480000u},
      {0xFFFFFF, 0x987FFFFFu},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(long_to_mbf(r.value), r.mbf) << r.value;
    EXPECT_EQ(mbf_to_long(r.mbf), r.value) << r.value;
  }
  // Large numbers keep their top 24 bits both ways instead of wrapping the
  // shift: 2^24 + 1 comes back as 2^24, 2^31 + 2^8 exactly.
  EXPECT_EQ(mbf_to_long(long_to_mbf(0x1000001u)), 0x1000000u);
  // Bits 31 and 8 are the two ends of a run of exactly 24 bits, so nothing is lost.
  EXPECT_EQ(mbf_to_long(long_to_mbf(0x80000100u)), 0x80000100u);
  EXPECT_EQ(mbf_to_long(0xA1000000u), 0xFFFFFFFFu);  // 2^32 does not fit
  // The sign is ignored; fractions below 1 give 0; so does exponent 0.
  EXPECT_EQ(mbf_to_long(0x82C00000u), 3u);
  // Exponent 0x80 means 0.5, which is cut to 0 and not rounded up.
  EXPECT_EQ(mbf_to_long(0x80000000u), 0u);
  EXPECT_EQ(mbf_to_long(0x007FFFFFu), 0u);
}

TEST(OsValues, LookupNameValue) {
  // The lookup takes the size in bytes, so the callers below pass sizeof table and not a count of
  // rows.
  const name_value table[] = {{"Low", 1}, {"Normal", 2}, {"High", 3}};
  int32_t v = -1;
  EXPECT_TRUE(lookup_name_value("HIGH", table, sizeof table, &v));
  EXPECT_EQ(v, 3);
  EXPECT_TRUE(lookup_name_value("low", table, sizeof table, &v));
  EXPECT_EQ(v, 1);
  // Set back to a value that no row has, so that the last check shows that failed lookups leave
  // the result alone.
  v = -1;
  // The whole name must match: neither the start of a stored name nor a name with something after
  // it will do.
  EXPECT_FALSE(lookup_name_value("Norm", table, sizeof table, &v));
  EXPECT_FALSE(lookup_name_value("Normal!", table, sizeof table, &v));
  EXPECT_FALSE(lookup_name_value("High", table, sizeof table[0] * 2, &v));  // only the rows the size covers
  EXPECT_EQ(v, -1);
}

TEST(OsClipboard, Lines) {
  struct Row {
    const char* label;
    // A std::string, since one row has a zero byte inside and needs an explicit length.
    std::string text;
    // The buffer size includes the "\n" and the zero, so 6 leaves room for four characters. "abcd"
    // fits whole, while "abcde" gives its last letter to a second piece.
    size_t size;
    std::vector<std::string> lines;
  } rows[] = {
      {"empty text", "", 80, {}},
      {"CR LF pair", "a\r\nb", 80, {"a\n", "b\n"}},
      {"two CRs", "a\r\rb", 80, {"a\n", "\n", "b\n"}},
      {"LF CR pair", "a\n\rb", 80, {"a\n", "b\n"}},
      {"LF lines", "one\ntwo\n", 80, {"one\n", "two\n"}},
      {"trailing blanks and controls cut", "ab  \t\x01\r\n  cd \x7f", 80, {"ab\n", "  cd\n"}},
      {"ends with a line end", "x\r\n", 80, {"x\n"}},
      {"blank lines", "\n\n", 80, {"\n", "\n"}},
      {"line exactly fills the room", "abcd\r\nef", 6, {"abcd\n", "ef\n"}},
      {"line end falls just past the room", "abcde\r\n", 6, {"abcd\n", "e\n"}},
      {"zero byte ends the text", std::string("ab\0cd", 5), 80, {"ab\n"}},
  };
  for (const Row& r : rows) {
    Lines got = clipboard_lines(r.text, r.size);
    EXPECT_EQ(got.lines, r.lines) << r.label;
    // Checks that nothing was written into the spare bytes behind the size given.
    EXPECT_LE(got.max_written, r.size) << r.label;
  }
}

TEST(OsClipboard, LongLinesSplitWithoutLoss) {
  // Each piece fills the buffer exactly (size - 2 characters, "\n", zero)
  // and the next piece starts with the next character; blanks at a split
  // stay, since they are inside the line.
  Lines got = clipboard_lines("abcdefghij\r\nk", 5);
  // Three characters fit each time. The line end after "j" closes that piece, and "k" starts a new
  // one.
  EXPECT_EQ(got.lines, (std::vector<std::string>{"abc\n", "def\n", "ghi\n", "j\n", "k\n"}));
  EXPECT_EQ(got.max_written, 5u);

  got = clipboard_lines("ab cd ef", 5);
  EXPECT_EQ(got.lines, (std::vector<std::string>{"ab \n", "cd \n", "ef\n"}));

  std::string line(1000, 'x');
  // Running letters, so that a character lost or doubled at a split changes the joined text.
  for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 26);
  got = clipboard_lines(line + "\r\n" + line, 81);
  std::string text;
  for (const std::string& piece : got.lines) {
    ASSERT_LE(piece.size(), 80u);
    // Takes off the "\n" that the splitter adds to each piece, so the pieces join to the original
    // line.
    text += piece.substr(0, piece.size() - 1);
  }
  // The line end between the two copies is not part of any piece, so it is missing here as well.
  EXPECT_EQ(text, line + line);
  EXPECT_EQ(got.lines.size(), 26u);  // 13 pieces per line (12 of 79, one of 52)

  // Too small a buffer takes nothing and leaves it as it was.
  EXPECT_TRUE(clipboard_lines("abc", 2).lines.empty());
  // Three bytes are the least that work: one character, the "\n" and the zero.
  EXPECT_EQ(clipboard_lines("abc", 3).lines, (std::vector<std::string>{"a\n", "b\n", "c\n"}));
}

TEST(OsClipboard, OpenCloseAndPut) {
  platform::FakeClipboard fake;
  platform::set_clipboard(&fake);
  clipboard_text clip;
  char buf[16];
  EXPECT_EQ(clip.next_line(buf, sizeof buf), nullptr);  // closed
  EXPECT_FALSE(clip.open());                            // no text
  EXPECT_FALSE(clip.is_open());

  fake.has_text = true;
  fake.text = "first\nsecond";
  ASSERT_TRUE(clip.open());
  EXPECT_STREQ(clip.next_line(buf, sizeof buf), "first\n");
  ASSERT_TRUE(clip.open());  // opening again starts over
  EXPECT_STREQ(clip.next_line(buf, sizeof buf), "first\n");
  clip.close();
  EXPECT_FALSE(clip.is_open());
  EXPECT_EQ(clip.next_line(buf, sizeof buf), nullptr);

  // Makes the fake refuse everything, so both reading and writing must report failure.
  fake.fail = true;
  EXPECT_FALSE(clip.open());
  EXPECT_FALSE(clip.put("text"));
  fake.fail = false;

  // Kept because the fake counts writes, and a refused text must not even clear what is there.
  int writes = fake.writes;
  EXPECT_FALSE(clip.put(""));
  EXPECT_EQ(fake.writes, writes);  // an empty text leaves the clipboard alone
  EXPECT_TRUE(clip.put("block\r\nof text"));
  // The text goes out as it is: the CR LF inside is not changed, unlike in reading.
  EXPECT_EQ(fake.text, "block\r\nof text");
  platform::set_clipboard(nullptr);
}

namespace {

// Sound tests start no real player: the fake takes down each process start and stop. The player is
// set before each test, and the device state, which is shared by all tests, is put back
// afterwards.
class OsSound : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_processes(&fake);
    // The path of the sound file takes the place of @file as one argument.
    platform::set_sound_player("player -q @file");
  }
  void TearDown() override {
    // First, while the fake is still in place, because closing a device stops its running player
    // through it.
    platform::mci_close_all();
    platform::set_sound_player("");
    platform::set_processes(nullptr);
  }
  platform::FakeProcesses fake;
  TempDir dir;
};

}  // namespace

TEST_F(OsSound, NothingOpen) {
  mci_sound device;
  // With nothing open, the four commands return 1 and closing returns 0xFFFF, and none of them may
  // start a process.
  EXPECT_EQ(device.play(), 1);
  EXPECT_EQ(device.stop(), 1);
  EXPECT_EQ(device.pause(), 1);
  EXPECT_EQ(device.resume(), 1);
  EXPECT_EQ(device.close_file(), 0xFFFF);
  EXPECT_FALSE(device.is_playing());
  EXPECT_TRUE(fake.runs.empty());
}

TEST_F(OsSound, PlayStopAndStatus) {
  // Blanks and both kinds of quotes, to show that the command is not split or unquoted after the
  // name is put in.
  std::string path = dir.write("it's a \"ding\".wav", "RIFF");
  sound_player player;
  EXPECT_TRUE(player.initialised());
  ASSERT_EQ(player.load(path.c_str()), 0);
  EXPECT_FALSE(player.is_playing());
  EXPECT_EQ(player.play(), 0);
  ASSERT_EQ(fake.runs.size(), 1u);
  // Blanks and quotes in the name stay inside one argument.
  EXPECT_EQ(fake.runs[0].argv, (std::vector<std::string>{"player", "-q", path}));
  EXPECT_TRUE(fake.runs[0].quiet);
  EXPECT_TRUE(player.is_playing());
  EXPECT_EQ(player.stop(), 0);
  EXPECT_FALSE(player.is_playing());
  // The fake gave the first process number 100, so the player started next is 101.
  EXPECT_EQ(fake.actions, (std::vector<std::string>{"stop 100"}));

  // Playing again starts from the beginning; a player that ends on its own
  // is seen as stopped.
  EXPECT_EQ(player.play(), 0);
  fake.finish(101);
  EXPECT_FALSE(player.is_playing());

  // Loading another file closes the first.
  std::string other = dir.write("b.wav", "RIFF");
  EXPECT_EQ(player.play(), 0);
  ASSERT_EQ(player.load(other.c_str()), 0);
  // The player started just before is stopped as part of the load, so no process is left without
  // an owner.
  EXPECT_EQ(fake.live_count(), 0u);
  EXPECT_EQ(player.unload(), 0);
  // The second unload has nothing to close, which has its own value apart from success.
  EXPECT_EQ(player.unload(), 0xFFFF);
}

TEST_F(OsSound, Failures) {
  mci_sound device;
  EXPECT_EQ(device.open_file(dir.file("missing.wav").c_str()), -1);
  EXPECT_FALSE(device.file_open());

  std::string path = dir.write("a.wav", "RIFF");
  platform::set_sound_player("");
  EXPECT_EQ(device.open_file(path.c_str()), -1);  // no player: no device

  platform::set_sound_player("player");
  ASSERT_EQ(device.open_file(path.c_str()), 0);
  // From here the file opens but the player cannot start. The file stays open, which the status
  // command below depends on.
  fake.fail_start = true;
  EXPECT_EQ(device.play(), 1);
  EXPECT_FALSE(device.is_playing());

  char reply[kMciReplySize];
  // Filled beforehand, so that the reply must really be written even when the command fails.
  memset(reply, 'x', sizeof reply);
  EXPECT_FALSE(mci_command("status nosuch mode wait", reply));
  EXPECT_STREQ(reply, platform::mci_error_text(platform::kMciNotOpen));
  // "noise" is the name under which the open device answers. After the failed start it counts as
  // stopped.
  EXPECT_TRUE(mci_command("status noise mode wait", reply));
  EXPECT_STREQ(reply, "stopped");
  // A null reply is allowed. The unknown command still fails.
  EXPECT_FALSE(mci_command("frobnicate noise", nullptr));

  device.shutdown();
  EXPECT_FALSE(device.file_open());
  EXPECT_FALSE(device.initialised());
}

namespace {
// Counts calls instead of drawing, so the beep can be checked without a console.
struct BellCounter : platform::Presenter {
  int bells = 0, presents = 0;
  void present(const platform::Screen&) override { ++presents; }
  void bell() override { ++bells; }
  bool is_terminal() const override { return true; }
};
}  // namespace

TEST(OsIdentity, BellAndTimeSlice) {
  BellCounter presenter;
  platform::set_presenter(&presenter);
  sound_beep();
  // Taken out before the checks, since the presenter is a local object.
  platform::set_presenter(nullptr);
  EXPECT_EQ(presenter.bells, 1);
  EXPECT_EQ(presenter.presents, 1);  // the screen is shown before the bell

  platform::FakeClock clock;
  // With the fake clock the release only adds to a counter, so the test does not really wait.
  platform::set_clock(&clock);
  os_identity::release_time_slice();
  platform::set_clock(nullptr);
  EXPECT_EQ(clock.slept_ms(), 5u);

  EXPECT_EQ(g_os_identity.code(), kPlatformCode);
  // A literal name, so the check holds only where the program is built for Linux.
  EXPECT_STREQ(g_os_identity.name(), "Linux");
  EXPECT_GT(g_os_identity.major_version(), 0);
}
