// The log's five styles, its header blocks and the kept lines.

#include "yall/logfile.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "yall/datetime.h"
#include "yall/platform/clock.h"

namespace {

// Fixes the clock at Friday 5 February 1999, 09:07:03, so that the expected texts can hold literal
// dates and times.
class LogStyles : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.set(platform::LocalTime{1999, 2, 5, 9, 7, 3, 0});
    platform::set_clock(&clock_);
  }
  // The clock is a member of the fixture, so the global pointer to it must be cleared before the
  // fixture goes.
  void TearDown() override { platform::set_clock(nullptr); }

  // Writes the texts to a new log and returns the whole file. The counter in the name matters when
  // a test uses one style twice: a shared path would mix the two results.
  std::string write(int style, const char* id, const std::vector<std::string>& texts) {
    log_file log;
    std::string path = dir_.file("style" + std::to_string(style) + "-" + std::to_string(++files_) + ".log");
    EXPECT_EQ(log.open(path.c_str(), "Yelvar 1.0", id, style, 0, 0x20), 0);
    // Passed through "%s" so that a percent sign in a text is not read as a format.
    for (auto& t : texts) log.write_line("%s", t.c_str());
    log.close();
    return TempDir::read(path);
  }

  TempDir dir_;
  platform::FakeClock clock_;
  int files_ = 0;
};

TEST_F(LogStyles, HeaderAndLineOfEachStyle) {
  struct Case {
    int style;
    const char* expected;
  };
  // The first character of a text is its mark. The first three styles put it before the time, the
  // last two leave it out. The id shows up in the MAX and BINK styles.
  const Case cases[] = {
      {kLogFD, "\n----------  Fri 05 Feb 99, Yelvar 1.0\n: 09:07:03  words here\n"},
      {kLogMAX, "\n+ 05 Feb 09:07:03 YLVW Begin, Yelvar 1.0\n: 05 Feb 09:07:03 YLVW words here\n"},
      {kLogBINK, "\n> 05-Feb 09:07:03 YLVW Yelvar 1.0\n: 05-Feb 09:07:03 YLVW words here\n"},
      {kLogQBBS,
       "\n05-Feb-99 09:07  **************************************************\n05-Feb-99 09:07  Yelvar 1.0\n"
       "05-Feb-99 09:07  words here\n"},
      {kLogDB, "\n02/05/99 09:07  Yelvar 1.0\n02/05/99 09:07  words here\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(write(c.style, "YLVW", {": words here"}), c.expected) << c.style;
}

TEST_F(LogStyles, IdIsShownAsFourCharacters) {
  // A longer id is cut after four characters, a shorter one is padded on the left.
  EXPECT_EQ(write(kLogBINK, "YLVWX", {"* x"}), "\n> 05-Feb 09:07:03 YLVW Yelvar 1.0\n* 05-Feb 09:07:03 YLVW x\n");
  EXPECT_EQ(write(kLogBINK, "YLV", {"* x"}), "\n> 05-Feb 09:07:03  YLV Yelvar 1.0\n* 05-Feb 09:07:03  YLV x\n");
}

TEST_F(LogStyles, ShortTextsAndReplacedMonthNames) {
  EXPECT_EQ(write(kLogFD, "YLVW", {"!", ""}), "\n----------  Fri 05 Feb 99, Yelvar 1.0\n! 09:07:03  \n  09:07:03  \n");
  // Index 15 holds the short name of February, as the next line's "05-Fev" shows.
  set_date_name(7 + 7 + 1, "Fev");
  EXPECT_EQ(write(kLogBINK, "YLVW", {"+ x"}), "\n> 05-Fev 09:07:03 YLVW Yelvar 1.0\n+ 05-Fev 09:07:03 YLVW x\n");
  // The names are shared by the whole program, so leaving "Fev" in place would break the tests
  // that expect "Feb".
  reset_date_names();
}

TEST_F(LogStyles, KeepsTenLinesFromTheFirstError) {
  log_file log;
  std::string path = dir_.file("kept.log");
  ASSERT_EQ(log.open(path.c_str(), "T", "YLVW", kLogFD, 0, 0x20), 0);
  log.write_line("+ before");
  EXPECT_EQ(log.kept_count(), -1);
  log.write_line("! first error");
  for (int i = 0; i < 9; ++i) log.write_line(": detail %d", i);
  log.write_line("+ %s", std::string(100, 'x').c_str());
  // Counting starts at the "!" line: 1 + 9 + 1 = 11. The tenth kept line, index 9, is therefore
  // "detail 8"; before the error the count was -1.
  EXPECT_EQ(log.kept_count(), 11);
  EXPECT_STREQ(log.kept_line(0), "! 09:07:03  first error");
  EXPECT_STREQ(log.kept_line(9), ": 09:07:03  detail 8");
}

TEST_F(LogStyles, LongLinesAreCutOnlyWhenKept) {
  log_file log;
  std::string path = dir_.file("long.log");
  ASSERT_EQ(log.open(path.c_str(), "T", "YLVW", kLogFD, 0, 0x20), 0);
  log.write_line("! %s", std::string(100, 'y').c_str());
  // The stamp takes 12 characters, so the full line would be 112 long.
  EXPECT_EQ(std::string(log.kept_line(0)).size(), 78u);
  // The file gets the whole text: a line that names two long paths (a
  // rename) must name both whole.
  log.write_line(": %s", std::string(1000, 'z').c_str());
  log.close();
  std::string text = TempDir::read(path);
  size_t last = text.rfind(": 09:07:03  ");
  ASSERT_NE(last, std::string::npos);
  // The 1 taken off is the newline; what remains is the stamp and the whole text.
  EXPECT_EQ(text.size() - last - 1, 12u + 1000u);
}

TEST_F(LogStyles, UnopenableLogStillKeepsLines) {
  log_file log;
  std::string path = dir_.file("no/such/dir/x.log");
  // The directory does not exist, so opening fails, yet the error line below is still counted as
  // kept.
  EXPECT_NE(log.open(path.c_str(), "T", "YLVW", kLogFD, 0, 0x20), 0);
  EXPECT_NE(log.open_status(), 0);
  log.write_line("! lost");
  EXPECT_EQ(log.kept_count(), 1);
  EXPECT_FALSE(log.is_open());
}

TEST_F(LogStyles, SetIdentityStartsANewHeader) {
  log_file log;
  std::string path = dir_.file("ident.log");
  ASSERT_EQ(log.open(path.c_str(), "First", "YLVW", kLogDB, 0, 0x20), 0);
  log.write_line("* one");
  // The -1 leaves the style as it was: the second header and line are again in the DB form.
  log.set_identity("Second", nullptr, -1);
  log.write_line("* two");
  log.close();
  EXPECT_EQ(TempDir::read(path),
            "\n02/05/99 09:07  First\n02/05/99 09:07  one\n\n02/05/99 09:07  Second\n02/05/99 09:07  two\n");
}

}  // namespace
