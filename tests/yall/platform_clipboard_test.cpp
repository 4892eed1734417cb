// The system clipboard: which tool a session's displays choose (over fake
// processes), the home-directory file where no tool can be started, and the
// code-page-437 / UTF-8 conversion of what goes in and out.

#include "yall/platform/clipboard.h"

#include <gtest/gtest.h>

#include <sys/stat.h>  // the file's mode: test check only

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "yall/platform/oem_text.h"
#include "yall/platform/process.h"

using namespace platform;

using Args = std::vector<std::string>;

namespace {

// Sets or clears environment variables for one test and puts them back.
class EnvGuard {
 public:
  // A null value removes the variable. Only the first call for a name records what was there; a
  // later one would save the test's own value, as with WAYLAND_DISPLAY, which SetUp clears before
  // a test sets it.
  void set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // An empty optional stands for a variable that was not set, which has to be unset again and not
  // left with an empty value.
  ~EnvGuard() {
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class PlatformClipboard : public ::testing::Test {
 protected:
  // The fake keeps real clipboard tools from being started, and HOME points into the temporary
  // directory so that the user's own clipboard file is not touched. Each test begins with no
  // display.
  void SetUp() override {
    set_processes(&fake);
    env.set("HOME", dir.path().c_str());
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("DISPLAY", nullptr);
  }
  void TearDown() override { set_processes(nullptr); }
  // Members are destroyed in reverse order, so env puts HOME back before dir is gone.
  FakeProcesses fake;
  TempDir dir;
  EnvGuard env;
  SystemClipboard clip;
};

}  // namespace

TEST(PlatformOemText, Conversions) {
  struct Row {
    const char* label;
    std::string oem;
    std::string utf8;
  } rows[] = {
      {"empty", "", ""},
      {"ASCII and line ends", "a\tb\r\nc", "a\tb\r\nc"},
      {"umlauts", "\x84\x94\x81\xE1", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},
      {"box drawing", "\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
      {"last code", "\xFF", "\xC2\xA0"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(oem_to_utf8(r.oem), r.utf8) << r.label;
    EXPECT_EQ(utf8_to_oem(r.utf8), r.oem) << r.label;
  }
  // These cases go one way only. A character the code page lacks becomes a single ? however many
  // bytes it has, and bytes that are not valid UTF-8 pass through unchanged.
  struct In {
    const char* label;
    std::string utf8;
    std::string oem;
  } in[] = {
      {"not in the code page", "\xE2\x82\xAC", "?"},
      {"four-byte character", "\xF0\x9F\x98\x80!", "?!"},
      {"raw code-page byte kept", "\x84x", "\x84x"},
      {"cut sequence kept as bytes", "\xC3", "\xC3"},
      {"overlong form kept as bytes", "\xC0\xAF", "\xC0\xAF"},
  };
  for (const In& r : in) EXPECT_EQ(utf8_to_oem(r.utf8), r.oem) << r.label;
  for (int c = 0; c < 256; ++c) {
    // Built from a count and a character, so that code 0 gives a string of one byte and not an
    // empty one.
    std::string one(1, static_cast<char>(c));
    EXPECT_EQ(utf8_to_oem(oem_to_utf8(one)), one) << c;
  }
}

TEST_F(PlatformClipboard, DisplayChoosesTheTool) {
  env.set("WAYLAND_DISPLAY", "wayland-0");
  env.set("DISPLAY", ":0");
  // With both displays set, Wayland wins. The pair \r\n becomes \n, while the lone \r at the end
  // stays.
  EXPECT_TRUE(clip.set_text("Gr\x81\xE1\r\nline\r"));
  ASSERT_EQ(fake.runs.size(), 1u);
  EXPECT_EQ(fake.runs[0].argv, (Args{"wl-copy"}));
  EXPECT_EQ(fake.runs[0].input, "Gr\xC3\xBC\xC3\x9F\nline\r");  // UTF-8, LF line ends

  fake.output = "\xC3\xA4rger\n";
  std::string text;
  EXPECT_TRUE(clip.get_text(text));
  EXPECT_EQ(fake.runs.back().argv, (Args{"wl-paste", "--no-newline"}));
  EXPECT_EQ(text, "\x84rger\n");

  // A tool that runs and fails (an empty clipboard) is the answer.
  fake.exit_code = 1;
  EXPECT_FALSE(clip.get_text(text));
  EXPECT_FALSE(clip.set_text("x"));
  fake.exit_code = 0;

  env.set("WAYLAND_DISPLAY", nullptr);
  fake.runs.clear();
  EXPECT_TRUE(clip.set_text("x"));
  EXPECT_TRUE(clip.get_text(text));
  ASSERT_EQ(fake.runs.size(), 2u);
  EXPECT_EQ(fake.runs[0].argv, (Args{"xclip", "-selection", "clipboard", "-in"}));
  EXPECT_EQ(fake.runs[1].argv, (Args{"xclip", "-selection", "clipboard", "-out"}));
}

TEST_F(PlatformClipboard, FileWhereNoToolRuns) {
  std::string text;
  EXPECT_FALSE(clip.get_text(text));  // no display, no file yet
  EXPECT_TRUE(clip.set_text("\x84\r\nb"));
  EXPECT_TRUE(fake.runs.empty());
  std::string path = dir.file(".yelvar-clipboard");
  EXPECT_EQ(clipboard_file_path(), path);
  // The file holds the same form the tools are given, UTF-8 with bare line feeds, so the \r\n put
  // in comes back as \n.
  EXPECT_EQ(TempDir::read(path), "\xC3\xA4\nb");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(clip.get_text(text));
  EXPECT_EQ(text, "\x84\nb");

  // Tools that are not installed fall through to the file.
  env.set("DISPLAY", ":0");
  fake.fail_start = true;
  EXPECT_TRUE(clip.set_text("two"));
  // The failed start is still recorded as a run, which shows that the tool was tried before the
  // file was written.
  EXPECT_EQ(fake.runs.size(), 1u);
  EXPECT_TRUE(clip.get_text(text));
  EXPECT_EQ(text, "two");

  // The tool still fails to start and there is no home directory for the file, so nothing is left
  // to write to or read from.
  env.set("HOME", nullptr);
  EXPECT_EQ(clipboard_file_path(), "");
  EXPECT_FALSE(clip.set_text("three"));
  EXPECT_FALSE(clip.get_text(text));
}
