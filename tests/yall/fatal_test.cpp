// Fatal-report texts, the function tracker and the fatal exit.

#include "yall/fatal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/logcapture.h"
#include "yall/services.h"

namespace {

// The base name starts behind the last separator, be it a backslash or a slash. An unnamed kind
// contributes an empty name, which leaves the text with a leading blank.
TEST(ErrorExitText, NamesKindBaseNameAndLine) {
  set_os_error(0);
  EXPECT_STREQ(error_exit_text(kErrOpen, "C:\\src\\ymb3\\jam.cpp", 74), "Open error exit at [jam.cpp,74].");
  EXPECT_STREQ(error_exit_text(kErrConfig, "app/config.cpp", 9), "Config error exit at [config.cpp,9].");
  EXPECT_STREQ(error_exit_text(kErrUnnamed, "x.cpp", 1), " error exit at [x.cpp,1].");
}

TEST(ErrorExitText, RemembersTheOsErrorOnlyForSystemKinds) {
  set_os_error(0);
  errno = ENOENT;
  error_exit_text(kErrMemory, "a", 1);
  EXPECT_EQ(remembered_os_error(), 0u);
  error_exit_text(kErrRead, "a", 1);
  EXPECT_EQ(remembered_os_error(), static_cast<unsigned>(ENOENT));
  // The first remembered code stays, so the later EACCES cannot replace ENOENT. The text below
  // therefore reports 2, the value of ENOENT, although errno was set to another code.
  errno = EACCES;
  error_exit_text(kErrRead, "a", 1);  // already remembered: kept
  EXPECT_EQ(remembered_os_error(), static_cast<unsigned>(ENOENT));
  std::string text = os_error_text();
  EXPECT_NE(text.find(" reports error 2: File not found."), std::string::npos) << text;
}

TEST(DosErrorText, TableEdges) {
  EXPECT_STREQ(dos_error_text(0), "No error");
  EXPECT_STREQ(dos_error_text(32), "Sharing violation");
  EXPECT_STREQ(dos_error_text(45), "Reserved");
  // Codes 89 and 90 sit on either side of the table's end; beyond it the fallback text answers.
  EXPECT_STREQ(dos_error_text(89), "Function not supported on network");
  EXPECT_STREQ(dos_error_text(90), "Unknown error");
  EXPECT_STREQ(dos_error_text(150), "Unknown error");
}

// Only the dump's lines, without their clock values.
std::vector<std::string> dump_lines(const LogCapture& log) {
  std::vector<std::string> out;
  for (auto& l : log.lines()) {
    // The prefix is a dash, a blank, eight digits and two blanks, 12 characters in all. Cutting
    // exactly that much keeps the nesting indent that follows it.
    if (l.rfind("- ", 0) == 0 && l.size() > 12)
      out.push_back(l.substr(12));  // "- 00001234  " removed
    else
      out.push_back(l);
  }
  return out;
}

TEST(Tracker, RingKeepsTheNewestFirst) {
  LogCapture log;
  tracker_init(50);
  static std::string names[60];
  for (int i = 0; i < 60; ++i) {
    names[i] = "F" + std::to_string(i);
    tracker_note(names[i].c_str());
    tracker_note(nullptr);
  }
  tracker_dump();
  auto l = dump_lines(log);
  // One header and 50 names. The null notes take no slot; if they did, the ring could not reach
  // back to F10.
  ASSERT_EQ(l.size(), 51u);
  EXPECT_EQ(l[0], "! Function track dump follows:");
  EXPECT_EQ(l[1], "F59");
  EXPECT_EQ(l[50], "F10");
  tracker_free();
}

TEST(Tracker, NestingIndentsAndVerboseLogs) {
  LogCapture log;
  tracker_init(-1);
  tracker_settings().verbose = true;
  {
    YTRACK("Outer");
    YTRACK("Inner");
  }
  tracker_settings().verbose = false;
  auto l = dump_lines(log);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], "Outer");
  EXPECT_EQ(l[1], "  Inner");
  tracker_dump();
  l = dump_lines(log);
  // The capture still holds the two verbose lines, so with the header and two names it has 5. The
  // dump runs newest first, which puts Inner before Outer here.
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[3], "  Inner");
  EXPECT_EQ(l[4], "Outer");
  tracker_free();
}

TEST(Tracker, NoRingNoEffect) {
  LogCapture log;
  tracker_init(0);
  tracker_note("X");
  tracker_dump();
  EXPECT_TRUE(log.lines().empty());
}

TEST(ErrorExit, FatalExitCodesAndDump) {
  struct Case {
    int kind;
    int code;
  };
  for (Case c : {Case{kErrConfig, 33}, Case{kErrOpen, 34}, Case{kErrPointer, 34}, Case{kErrNo, 0}}) {
    LogCapture log;
    // The statement runs in a child process, so its exit does not end the test program, and the
    // tracker it sets up is not this process's tracker.
    EXPECT_EXIT(
        {
          tracker_init(10);
          tracker_note("MakeMsg");
          YLOG("! %s", error_exit_text(c.kind, __FILE__, 42));
          YLOG("! A semaphore file could not be opened.");
          ErrorExit(c.kind);
        },
        ::testing::ExitedWithCode(c.code), "");
    auto l = dump_lines(log);
    if (c.kind == kErrNo) {
      // This kind exits with 0 and without a track dump, so just the two lines logged before the
      // exit remain.
      EXPECT_EQ(l.size(), 2u);
      continue;
    }
    ASSERT_EQ(l.size(), 4u) << c.kind;
    EXPECT_EQ(l[0], std::string("! ") + error_kind_name(c.kind) + " error exit at [fatal_test.cpp,42].");
    EXPECT_EQ(l[2], "! Function track dump follows:");
    EXPECT_EQ(l[3], "MakeMsg");
  }
}

}  // namespace
