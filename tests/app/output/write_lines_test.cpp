// The line writer's modes: which visible lines reach the file, the file
// emptied first, %NAME% in the name, and the failures (a name that cannot
// be opened); the hard-return mark of the editor hand-over with its way
// back through LoadTextBody; the write command's masking, CR LF and paging.

#include "app/output/write_lines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/text/tokens_text.h"
#include "support/tempdir.h"
#include "yall/paths.h"
#include "yall/platform/clock.h"
#include "yall/platform/console.h"
#include "yall/platform/files.h"
#include "yall/platform/process.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

struct Spec {
  const char* text;  // null: a line without text
  uint32_t type;
  bool visible;
};

class WriteLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_clock(&clock_);
    platform::set_key_source(&keys_);
    msg_ = NewMsgRecord();
    const Spec specs[] = {
        {"\001MSGID: 2:5020/100.5 12345678", LineKludge | LineHardEnd, true},
        {"\001UNKNOWN: x", LineHidden | LineHardEnd, true},
        {"\001PATH: 5020/100", LineKludge | LineHardEnd, false},
        {"Hello All,", LineHardEnd, true},
        {"", LineHardEnd, true},
        {nullptr, 0, true},
        {"> A quote", LineQuote | LineHardEnd, true},
        {"--- Yelvar", LineTearline | LineHardEnd, true},
        {" * Origin: Home (2:5020/100.5)", LineOrigin | LineHardEnd, true},
    };
    MsgLine* last = nullptr;
    std::vector<MsgLine*> shown;
    for (const Spec& s : specs) {
      last = AppendTextLine(last, s.text ? s.text : "");
      if (!s.text) {
        YFREE(last->text);
        last->text = nullptr;
      }
      last->type = s.type;
      if (!msg_->lines) msg_->lines = last;
      if (s.visible) shown.push_back(last);
    }
    msg_->visible = static_cast<MsgLine**>(checked_calloc(shown.size() + 1, sizeof(MsgLine*), __FILE__, __LINE__));
    for (size_t i = 0; i < shown.size(); ++i) msg_->visible[i] = shown[i];
    msg_->visible_count = static_cast<int32_t>(shown.size());
  }
  void TearDown() override {
    FreeMsgRecord(msg_);
    platform::set_key_source(nullptr);
    platform::set_clock(nullptr);
  }

  TempDir dir_;
  platform::FakeClock clock_;
  platform::ScriptedKeySource keys_;
  MsgRecord* msg_ = nullptr;
};

TEST_F(WriteLinesTest, EachModeWritesItsVisibleLines) {
  struct Case {
    const char* label;
    int32_t mode;
    const char* want;
  };
  const Case cases[] = {
      {"editor", kWriteEditor,
       "\001MSGID: 2:5020/100.5 12345678\n\001UNKNOWN: x\nHello All,\n\n> A quote\n--- Yelvar\n"
       " * Origin: Home (2:5020/100.5)\n"},
      {"utility", kWriteUtility, "Hello All,\n\n> A quote\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = dir_.write("out.txt", std::string(500, 'x'));  // emptied first
    EXPECT_TRUE(WriteMsgLines(c.mode, file.c_str(), *msg_));
    EXPECT_EQ(TempDir::read(file), c.want);
  }
}

// The file given to the external editor may hold private netmail: made
// anew for the user alone, a planted symbolic link replaced.
TEST_F(WriteLinesTest, TheEditorFileIsTheUsersAloneAndNeverALink) {
  namespace fs = std::filesystem;
  const std::string victim = dir_.write("victim", "untouched");
  const std::string file = dir_.file("editor.txt");
  fs::create_symlink(victim, file);
  const mode_t before = ::umask(022);
  EXPECT_TRUE(WriteMsgLines(kWriteEditor, file.c_str(), *msg_));
  ::umask(before);
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(TempDir::read(victim), "untouched");
}

TEST_F(WriteLinesTest, TheNameMayNameEnvironmentVariables) {
  platform::set_environment("YLV_TEST_DIR", dir_.path().c_str());
  EXPECT_TRUE(WriteMsgLines(kWriteEditor, "%YLV_TEST_DIR%/env.txt", *msg_));
  EXPECT_TRUE(file_exists(dir_.file("env.txt").c_str()));
  platform::set_environment("YLV_TEST_DIR", nullptr);
}

TEST_F(WriteLinesTest, FailuresWriteNothingAndSaySo) {
  EXPECT_FALSE(WriteMsgLines(kWriteEditor, dir_.path().c_str(), *msg_));  // a directory
  EXPECT_FALSE(WriteMsgLines(kWriteEditor, "", *msg_));
  EXPECT_FALSE(WriteMsgLines(kWriteEditor, dir_.file("no/such/dir/f.txt").c_str(), *msg_));
  EXPECT_FALSE(WriteMsgLines(kWriteFile, dir_.file("no/such/dir/f.txt").c_str(), *msg_));
  EXPECT_FALSE(file_exists(dir_.file("no/such/dir/f.txt").c_str()));
}

// The write command's mode: every visible line, control characters masked
// (ESC kept in a file only), CR LF, an empty line after the message; with
// append flags a second message goes behind the first.
TEST_F(WriteLinesTest, TheFileModeMasksControlCharactersAndEndsLinesWithCrLf) {
  MsgLine* line = msg_->visible[2];  // "Hello All,"
  YFREE(line->text);
  line->text = YSTRDUP("Hi \x1b[1mAll\x1b[0m,\tthere");
  WriterState& state = writer_state();
  state = WriterState{};
  const std::string file = dir_.write("out.txt", "old");
  ASSERT_TRUE(WriteMsgLines(kWriteFile, file.c_str(), *msg_));
  const std::string once =
      "@MSGID: 2:5020/100.5 12345678\r\n@UNKNOWN: x\r\nHi \x1b[1mAll\x1b[0m,.there\r\n\r\n> A quote\r\n"
      "--- Yelvar\r\n * Origin: Home (2:5020/100.5)\r\n\r\n";
  EXPECT_EQ(TempDir::read(file), once);
  state.open_flags = platform::kOpenWrite | platform::kOpenCreate | platform::kOpenAppend;
  ASSERT_TRUE(WriteMsgLines(kWriteFile, file.c_str(), *msg_));
  EXPECT_EQ(TempDir::read(file), once + once);

  // On the printer ESC is masked too, and the handle stays open.
  const std::string printed = dir_.file("printer.out");
  state.handle = platform::open_file(printed, platform::kOpenWrite | platform::kOpenCreate, platform::kShareDenyNone);
  ASSERT_GE(state.handle, 0);
  ASSERT_TRUE(WriteMsgLines(kWriteFile, kPrinterMarker, *msg_));
  EXPECT_EQ(platform::close_file(state.handle), 0) << "still open";
  state = WriterState{};
  const std::string text = TempDir::read(printed);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(text.find("Hi .[1mAll.[0m,.there\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\f') << "a form feed after the message";
}

// Paging on the printer: the header's six lines count even when it is left
// out, so the first form feed follows the 54th line of a 60-line page.
TEST_F(WriteLinesTest, ThePrinterGetsAFormFeedAfterEveryPage) {
  std::vector<MsgLine*> shown;
  MsgLine* last = nullptr;
  MsgRecord* msg = NewMsgRecord();
  for (int i = 1; i <= 130; ++i) {
    last = AppendTextLine(last, std::to_string(i).c_str());
    if (!msg->lines) msg->lines = last;
    shown.push_back(last);
  }
  msg->visible = static_cast<MsgLine**>(checked_calloc(shown.size() + 1, sizeof(MsgLine*), __FILE__, __LINE__));
  for (size_t i = 0; i < shown.size(); ++i) msg->visible[i] = shown[i];
  msg->visible_count = static_cast<int32_t>(shown.size());

  WriterState& state = writer_state();
  state = WriterState{};
  const std::string printed = dir_.file("printer.out");
  state.handle = platform::open_file(printed, platform::kOpenWrite | platform::kOpenCreate, platform::kShareDenyNone);
  ASSERT_TRUE(WriteMsgLines(kWriteFile, kPrinterMarker, *msg));
  platform::close_file(state.handle);
  state = WriterState{};
  FreeMsgRecord(msg);
  const std::string text = TempDir::read(printed);
  EXPECT_NE(text.find("\r\n54\r\n\f55\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n114\r\n\f115\r\n"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
  EXPECT_EQ(text.substr(text.size() - 8), "130\r\n\r\n\f");
}

// With the keep-returns switch on, the editor gets the mark after every
// line that ends a paragraph, so that the lines come back as they went and
// only a wrapped line is joined to the next; the utility mode never has it.
TEST(WriteLinesMarkTest, TheEditorFileMarksHardLineEndsAndLoadsBackAsWritten) {
  TempDir dir;
  EditorSettings settings;
  EditorSettings* saved = g_editor_settings;
  g_editor_settings = &settings;
  MsgRecord* msg = NewMsgRecord();
  const Spec specs[] = {
      {"Anna Berg      2:5020/77", LineHardEnd, true},
      {"Mark Olsen     2:5020/88", LineHardEnd, true},
      {"", LineHardEnd, true},
      {"A paragraph that was ", LineWrapped, true},
      {"wrapped.", LineHardEnd, true},
      {"--- Yelvar", LineTearline | LineHardEnd, true},
  };
  MsgLine* last = nullptr;
  msg->visible = static_cast<MsgLine**>(checked_calloc(std::size(specs) + 1, sizeof(MsgLine*), __FILE__, __LINE__));
  for (const Spec& s : specs) {
    last = AppendTextLine(last, s.text);
    last->type = s.type;
    if (!msg->lines) msg->lines = last;
    msg->visible[msg->visible_count++] = last;
  }

  const std::string file = dir.file("yelvar.msg");
  ASSERT_TRUE(WriteMsgLines(kWriteEditor, file.c_str(), *msg));
  EXPECT_EQ(TempDir::read(file),
            "Anna Berg      2:5020/77<<\nMark Olsen     2:5020/88<<\n\nA paragraph that was \nwrapped.<<\n"
            "--- Yelvar<<\n");
  LoadTextBody(*msg, file.c_str());
  ASSERT_NE(msg->txt, nullptr);
  EXPECT_STREQ(msg->txt, "Anna Berg      2:5020/77\rMark Olsen     2:5020/88\r\rA paragraph that was wrapped.\r"
                         "--- Yelvar\r");

  ASSERT_TRUE(WriteMsgLines(kWriteUtility, file.c_str(), *msg));
  EXPECT_EQ(TempDir::read(file), "Anna Berg      2:5020/77\nMark Olsen     2:5020/88\n\nA paragraph that was \nwrapped.\n");

  settings.options &= static_cast<uint8_t>(~kEditKeepReturns);
  ASSERT_TRUE(WriteMsgLines(kWriteEditor, file.c_str(), *msg));
  EXPECT_EQ(TempDir::read(file).find("<<"), std::string::npos);
  FreeMsgRecord(msg);
  g_editor_settings = saved;
}

}  // namespace
