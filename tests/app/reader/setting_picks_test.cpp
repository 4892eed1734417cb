// The setting pick lists on an open area: the choice written into the
// area's settings, an "@" entry's file of lines, the cuts to the screen
// and to the field, the AKA that follows a user name, the first word of a
// character-set name, and the notices of empty lists that change nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/reader/position_fixture.h"
#include "app/ui/setting_picks.h"
#include "yall/strutil.h"

namespace {

using picker_test::kDown;
using picker_test::kEnter;
using picker_test::kEsc;

// Each test queues keys, calls one pick function on the open area, then checks three things: the
// return value, the field in the area's context and, for lists that keep one, the current index in
// g_config. The fixture reads keys from the script alone and points the home directory at its own
// folder, so an "@" entry can name a file by its bare name. Tests that rely on fixed indexes
// release the global list first and append their own entries.
class SettingPicksTest : public PositionTest {
 protected:
  void SetUp() override {
    PositionTest::SetUp();
    area_ptr_ = &open({{}});
    // The script alone: once it is read, no key waits, and a notice's timed
    // wait runs out on the fake clock.
    platform::set_key_source(&script_);
    copy_bounded(g_config->home_dir, home().c_str(), sizeof g_config->home_dir);
  }
  AreaContext& context() { return *area_ptr_->context; }
  Area& area() { return *area_ptr_; }
  void tagline(const char* text) { copy_bounded(g_config->taglines.append().text, text, 76); }
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before a pick list reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(path(name)) << text; }
  // Null until SetUp has opened the area; context() and area() dereference it without a check.
  Area* area_ptr_ = nullptr;
};

TEST_F(SettingPicksTest, ATaglineIsChosenAndRemembered) {
  tagline("First tagline");
  tagline("Second tagline");
  keys({kDown, kEnter});
  EXPECT_EQ(PickTagline(area()), 1);
  EXPECT_STREQ(context().tagline, "Second tagline");
  EXPECT_EQ(g_config->tagline_current, 1);
  // "kept" is written over the earlier choice so that any write after Esc would show.
  keys({kEsc});
  copy_bounded(context().tagline, "kept", sizeof context().tagline);
  EXPECT_EQ(PickTagline(area()), 0);
  EXPECT_STREQ(context().tagline, "kept");
}

TEST_F(SettingPicksTest, AnAtEntryShowsItsFileAndOffersItsLines) {
  char shown[128];
  // The expected text has the name after the last backslash, in its own case, inside brackets with
  // a blank on each side.
  TaglineDisplay("@C:\\FIDO\\TAGS.TXT", shown, sizeof shown, 80);
  EXPECT_STREQ(shown, " [TAGS.TXT] ");
  TaglineDisplay("@tags.txt", shown, sizeof shown, 80);
  EXPECT_STREQ(shown, " [tags.txt] ");

  // The lines end differently, one in blanks and CR LF, the other in a bare LF; picking the second
  // shows that the file is split correctly after the first.
  write("tags.txt", "One line   \r\nAnother line\n");
  tagline("@tags.txt");
  g_config->tagline_current = 0;
  // The first Enter opens the "@" entry's file, then Down and Enter take its second line.
  keys({kEnter, kDown, kEnter});
  EXPECT_EQ(PickTagline(area()), 1);
  EXPECT_STREQ(context().tagline, "Another line");
  // The index remembered is that of the "@" entry in the configured list, not that of the line
  // within the file.
  EXPECT_EQ(g_config->tagline_current, 0);
}

TEST_F(SettingPicksTest, ALongFileLineIsCutToTheScreenThenToTheField) {
  write("origins.txt", std::string(200, 'o') + "\n");
  copy_bounded(g_config->origins.append().text, "@origins.txt", 64);
  keys({kEnter, kEnter});
  EXPECT_EQ(PickOrigin(area()), 1);
  // The 200 characters shrink twice: to 75 for the screen, then to the 63 that fit before the
  // field's terminator.
  EXPECT_EQ(std::string(context().origin), std::string(63, 'o'));
  char line[256];
  keys({kEnter});
  // A 256-byte buffer could hold the whole line, so the screen's cut shows by itself here.
  EXPECT_EQ(PickLineFromFile("origins.txt", line, sizeof line, " Origins ", " none "), 1);
  EXPECT_EQ(std::strlen(line), 75u);  // screen width - 5
}

TEST_F(SettingPicksTest, EmptyListsShowTheirNoticeAndChangeNothing) {
  // No key waits: each notice waits out its time on the fake clock.
  copy_bounded(context().tagline, "kept", sizeof context().tagline);
  EXPECT_EQ(PickTagline(area()), 0);
  EXPECT_EQ(PickOrigin(area()), 0);
  // An index is returned here and 0 would be a valid choice, so nothing chosen is -1.
  EXPECT_EQ(PickTemplate(area()), -1);
  tagline("@missing.txt");
  keys({kEnter});
  EXPECT_EQ(PickTagline(area()), 0);
  EXPECT_STREQ(context().tagline, "kept");
  g_config->aka_list.release();
  AkaEntry& one = g_config->aka_list.append();
  one.address.set("2:5020/1");
  context().aka = one;
  // With a single AKA the call returns 1 without any key, so 1 does not prove that the address
  // changed.
  EXPECT_EQ(PickAka(area()), 1);
  EXPECT_EQ(context().aka.address.compare(one.address), 0);
}

TEST_F(SettingPicksTest, AUserNameBringsTheAkaOfItsAddress) {
  g_config->aka_list.release();
  for (const char* a : {"2:5020/1", "2:5020/2", "2:5020/3"}) g_config->aka_list.append().address.set(a);
  g_config->user_names.release();
  UserName& first = g_config->user_names.append();
  copy_bounded(first.name, "First Name", sizeof first.name);
  // This address matches none of the AKAs, while the second name's equals aka_list[2]; the AKA
  // found must therefore come from the chosen name.
  first.address.set("1:1/1");
  UserName& second = g_config->user_names.append();
  copy_bounded(second.name, "Second Name", sizeof second.name);
  second.address.set("2:5020/3");
  keys({kDown, kEnter});
  EXPECT_EQ(PickUsername(area()), 1);
  EXPECT_STREQ(context().username, "Second Name");
  EXPECT_EQ(context().aka.address.compare(g_config->aka_list[2].address), 0);
  EXPECT_EQ(g_config->username_current, 1);
}

TEST_F(SettingPicksTest, AnAkaChoiceTakesTheAddress) {
  g_config->aka_list.release();
  for (const char* a : {"2:5020/1", "2:5020/2", "2:5020/3"}) g_config->aka_list.append().address.set(a);
  // The list opens on the area's present AKA, index 1, so one Down reaches index 2. Opened at the
  // top, the same keys would choose the address already set.
  context().aka = g_config->aka_list[1];
  keys({kDown, kEnter});  // the list starts on the second
  EXPECT_EQ(PickAka(area()), 1);
  EXPECT_EQ(context().aka.address.compare(g_config->aka_list[2].address), 0);
}

TEST_F(SettingPicksTest, ACharsetPairSetsTheImportNamesFirstWord) {
  g_config->charset_tables.release();
  auto pair = [](const char* from, const char* to) {
    CharsetTableEntry& e = g_config->charset_tables.append();
    copy_bounded(e.from, from, sizeof e.from);
    copy_bounded(e.to, to, sizeof e.to);
  };
  pair("LATIN-1", "IBMPC");
  pair("IBMPC", "LATIN-1");  // exports: not offered
  // The target matches the local set although its case differs, so two pairs are offered, and Down
  // goes from "LATIN-1" straight to "CP 866", of which "CP" is stored.
  pair("CP 866", "ibmpc");
  copy_bounded(g_config->local_charset, "IBMPC", sizeof g_config->local_charset);
  keys({kDown, kEnter});
  EXPECT_EQ(PickCharsetPair(area()), 1);
  EXPECT_STREQ(context().import_charset, "CP");
  // Fewer than two pairs: the notice.
  g_config->charset_tables.release();
  pair("LATIN-1", "IBMPC");
  // One pair is left: the result is still 1, but the name stays "CP" instead of becoming
  // "LATIN-1".
  EXPECT_EQ(PickCharsetPair(area()), 1);
  EXPECT_STREQ(context().import_charset, "CP");
}

TEST_F(SettingPicksTest, ATemplateChoiceSetsTheFileAndReturnsItsIndex) {
  for (const char* f : {"one.tpl", "two.tpl"}) {
    TemplateEntry& t = g_config->templates.append();
    copy_bounded(t.file, f, sizeof t.file);
    copy_bounded(t.description, f, sizeof t.description);
  }
  keys({kDown, kEnter});
  // The result is the template's index, so the second of the two entries gives 1.
  EXPECT_EQ(PickTemplate(area()), 1);
  EXPECT_STREQ(context().template_file, "two.tpl");
}

}  // namespace
