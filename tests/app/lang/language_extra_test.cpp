// Language files loaded while the program runs, and the day and month
// names that reach the date formatter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/language_reader.h"
#include "language_fixture.h"
#include "yall/datetime.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

// Records what the wait window showed; null (closing it) as "<closed>".
class WaitWindowRecorder : public ApplicationServices {
 public:
  // A std::string must not be built from a null pointer. Storing a marker instead also keeps the
  // closing in sequence with the texts shown.
  void show_wait_window(const char* text) override { shown.emplace_back(text ? text : "<closed>"); }
  std::vector<std::string> shown;
};

class ExtraLanguageTest : public LanguageTest {
 protected:
  // The base set-up comes first because ReadLanguage needs the fresh table. If the assertion
  // fails, the test body is not run.
  void SetUp() override {
    LanguageTest::SetUp();
    SetApplicationServices(&services_);
    ASSERT_EQ(ReadLanguage(0), 1);  // the defaults, as after start-up
  }
  // The services pointer is taken back while services_ still exists, so nothing is left pointing
  // at a destroyed member.
  void TearDown() override {
    SetApplicationServices(nullptr);
    LanguageTest::TearDown();
  }
  WaitWindowRecorder services_;
};

TEST_F(ExtraLanguageTest, ReplacesTheTextsItNamesForTheRestOfTheRun) {
  // The quotes keep the blanks around the word; TUE is not named and so holds its default until
  // the second file.
  write("area.lng", "IMPORTTITLE \" Einlesen \"\nMON Mo\n");
  ReadExtraLanguage("area.lng");
  EXPECT_EQ(slot(LangId::IMPORTTITLE), " Einlesen ");
  EXPECT_EQ(slot(LangId::MON), "Mo");
  EXPECT_EQ(slot(LangId::TUE), "Tue");

  // Leaving the area loads the next area's file; the old text does not
  // come back where that file is silent.
  write("other.lng", "TUE Di\n");
  ReadExtraLanguage(dir_.file("other.lng").c_str());
  EXPECT_EQ(slot(LangId::IMPORTTITLE), " Einlesen ");
  EXPECT_EQ(slot(LangId::TUE), "Di");
  EXPECT_EQ(errors(), 0u);
  EXPECT_TRUE(services_.shown.empty());
}

// A file that does not exist, an empty name and a null pointer are all accepted without an error
// being counted.
TEST_F(ExtraLanguageTest, MissingFileChangesNothing) {
  ReadExtraLanguage("none.lng");
  ReadExtraLanguage("");
  ReadExtraLanguage(nullptr);
  // Compares the slots themselves, because LangText falls back on the default and would hide a
  // slot that had been emptied.
  for (int i = 0; i < kLanguageSlots; ++i) ASSERT_STREQ(LanguageSlot(i), kLanguageRows[i].text) << i;
  EXPECT_EQ(errors(), 0u);
}

TEST_F(ExtraLanguageTest, LinesOfUpTo255Characters) {
  std::string text(300, 'x');
  write("long.lng", "IMPORTTITLE " + text + "\nMON Mo\n");
  ReadExtraLanguage("long.lng");
  // The identifier and its blank take 12 of the 255 characters, leaving 243 of the 300 for the
  // text. The 57 left over are dropped, and MON on the next line is still read.
  EXPECT_EQ(slot(LangId::IMPORTTITLE), std::string(255 - 12, 'x'));
  EXPECT_EQ(slot(LangId::MON), "Mo") << "the rest of the long line is no line";
}

TEST_F(ExtraLanguageTest, UnknownIdentifierShownInTheWaitWindow) {
  write("area.lng", "MON Mo\nOLDTEXT Weg\nTUE Di\n");
  ReadExtraLanguage("area.lng");
  EXPECT_TRUE(services_.shown.empty()) << "older keywords allowed: skipped silently";
  EXPECT_EQ(errors(), 0u);

  run_options().old_keywords = 0;  // -D
  ReadExtraLanguage("area.lng");
  const std::vector<std::string> expected = {" area.lng line 2: \"OLDTEXT\" is obsolete or unknown ", "<closed>"};
  EXPECT_EQ(services_.shown, expected);
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(bell_.bells, 1);
  EXPECT_EQ(output(), "") << "nothing on the console";
  // The unknown line does not stop the reading: TUE comes after it and is set.
  EXPECT_EQ(slot(LangId::TUE), "Di");

  run_options().mute = 1;
  ReadExtraLanguage("area.lng");
  // Muting silences the bell but the error is still counted, so the total goes from 1 to 2.
  EXPECT_EQ(errors(), 2u);
  EXPECT_EQ(bell_.bells, 1) << "muted";
}

// ---- day and month names ---------------------------------------------------

std::string format(const char* pattern, int wday, int mon) {
  // The names are picked by tm_wday and tm_mon as given; the weekday need not fit the date.
  ytm t;
  t.tm_mday = 3;
  t.tm_mon = mon;
  t.tm_year = 125;
  t.tm_wday = wday;
  char buf[80];
  format_time(buf, sizeof buf, pattern, t);
  return buf;
}

// Uses the plain fixture, since the source file has to be in place before the first ReadLanguage.
TEST_F(LanguageTest, DayAndMonthNamesReachTheDateFormatter) {
  write("yelvlang.cfg", "SUN So\nSUNDAY Sonntag\nMAYSHORT Mai\nMAYLONG Mai\nDEC Dez\nDECEMBER Dezember\n");
  ReadLanguage(0);
  // Weekday 0 is Sunday and month 4 is May. May is spelled alike in its short and long form, so
  // the two have separate identifiers.
  EXPECT_EQ(format("%a %A %b %B", 0, 4), "So Sonntag Mai Mai");
  EXPECT_EQ(format("%a %A %b %B", 6, 11), "Sat Saturday Dez Dezember");
  EXPECT_EQ(format("%a %b", 1, 0), "Mon Jan");

  write("area.lng", "MON Lu\nJAN ene\n");
  ReadExtraLanguage("area.lng");
  EXPECT_EQ(format("%a %b", 1, 0), "Lu ene") << "handed over again";
  // SUN is not in area.lng, so the name from yelvlang.cfg stays in force.
  EXPECT_EQ(format("%a", 0, 0), "So");

  // The compiled file gives the same names at the next start.
  InitLanguageTable();
  // The result is 0 here, where reading without a compiled file gave 1 in the other fixture's
  // set-up.
  EXPECT_EQ(ReadLanguage(0), 0);
  EXPECT_EQ(format("%a %A %b %B", 0, 11), "So Sonntag Dez Dezember");

  ReleaseLanguageTable();
  // The formatter has its own English names to fall back on once the table is released.
  EXPECT_EQ(format("%a %b", 0, 11), "Sun Dec") << "cleared at the end";
}

}  // namespace
