// The keywords from the robot names to the zone gate inside group blocks
// (items instead of record fields) and with values far longer than their
// fields: each stores its bounded value and leaves the rest of the record
// as it was.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/config/group_block.h"
#include "support/config_fixture.h"
#include "yall/groupset.h"

namespace {

// Feeds configuration text through the reader and checks what lands in the group store and what
// lands in the single record g_config. Every read_lines call rebuilds the fixture, so the record
// and the group items then describe only that text, and a test that compares two states must copy
// the record before reading again. Group items are compared as raw bytes cut from the data file,
// so a wrong length, a missing terminator or a wrong byte order fails just like a wrong value.
class KeywordGroupsRtoZ : public ConfigTest {
 protected:
  // TearDown and SetUp are run by hand so that one test can read many texts without lines of one
  // leaking into the next. The error check is an EXPECT: a bad line is reported with the reader's
  // output and the test goes on.
  void read_lines(const std::string& text) {
    TearDown();
    SetUp();
    write("t.cfg", text);
    read("t.cfg");
    EXPECT_EQ(errors(), 0u) << output();
  }
  // The bytes of the first item of that type of the first group.
  std::string item(int32_t type) {
    // The settings in memory give only type, group, offset and size of an item; its bytes come
    // from the data file in the fixture's directory, read anew on each call.
    const GroupSettings& g = *g_group_settings;
    std::string data = TempDir::read(dir_.file("yelvrand.yew"));
    // The first match wins. Group 0 is the first GROUP block, so items of later blocks do not
    // count.
    for (int32_t i = 0; i < g.item_count(); ++i)
      if (g.item(i).type == type && g.item(i).group == 0) return data.substr(g.item(i).offset, g.item(i).size);
    // A missing item gives this text instead of an exception; it equals none of the expected byte
    // strings, so the comparison fails readably.
    return "(none)";
  }
  ConfigRecord& cfg() { return *g_config; }
};

// The keyword and its value; a keyword part ending in an opening quote
// takes the value right behind it.
std::string line(const std::string& keyword, const std::string& value) {
  // The keyword must not be empty, because back() needs a character. After an opening quote a
  // blank would become part of the quoted value, so none is added; the quote is left unclosed.
  return keyword + (keyword.back() == '"' ? "" : " ") + value + "\n";
}

// The terminating zero belongs to a stored text, so it is counted in: "needle" gives 7 bytes. The
// length is passed explicitly because a string built from the pointer alone would drop the zero.
std::string text_item(const char* text) { return std::string(text, std::strlen(text) + 1); }
std::string number_item(uint32_t v) {
  // Lowest byte first whatever the machine's own order: 5 becomes 05 00 00 00.
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 24)};
  return std::string(bytes, 4);
}

TEST_F(KeywordGroupsRtoZ, GroupCapableKeywordsStoreItems) {
  // The baseline reads the same block without keywords, so opening and closing a group cannot show
  // up as a difference later.
  read_lines("GROUP Fido.*\nENDOFGROUP\n");
  // A copy is needed because the next read_lines call rebuilds the record.
  auto before = std::make_unique<ConfigRecord>(cfg());
  read_lines(
      "GROUP Fido.*\n"
      "  DefaultSearch  needle\n"
      "  Tagline In the group\n"
      "  TaglinePrefix \"~\"\n"
      "  TaglineSource group.tag\n"
      "  TaglinesOn no\n"
      "  Tearline \"Group tear\"\n"
      "  Template group.tpl \"Group\" 2:2/2\n"
      "  TemplateByAddress yes\n"
      "  TwitHandling Kill\n"
      "  UseAreaSwitch 1\n"
      "  UserName \"Group User, 2:2/2\"\n"
      "  ShowUnknownLines yes\n"
      "  ShowControlLines 2\n"
      "  ShowAllQuotes no\n"
      "  WriteToName Moderator\n"
      "  XlatExport latin_1\n"
      "  XlatImport cp_850\n"
      "ENDOFGROUP\n");
  EXPECT_EQ(FirstConfigDifference(*before, cfg()), nullptr) << "the record is left alone";
  struct Case {
    GroupItemId id;
    // A std::string because number items contain zero bytes. The prefix is one bare byte without a
    // terminator, the template line is kept whole with its quotes and address, and the
    // character-set names arrive in upper case with blanks for underscores.
    std::string bytes;
  } cases[] = {
      {kItemDefaultSearch, text_item("needle")},
      {kItemTagline, text_item("In the group")},
      {kItemTaglinePrefix, "~"},
      {kItemTaglineSource, text_item("group.tag")},
      {kItemTaglinesOn, number_item(0)},
      {kItemTearline, text_item("Group tear")},
      {kItemTemplate, text_item("group.tpl \"Group\" 2:2/2")},
      {kItemTemplateByAddress, number_item(1)},
      {kItemTwitHandling, number_item(5)},
      {kItemUseAreaSwitch, number_item(1)},
      {kItemUserName, text_item("Group User, 2:2/2")},
      {kItemShowUnknownLines, number_item(1)},
      {kItemShowControlLines, number_item(2)},
      {kItemShowAllQuotes, number_item(0)},
      {kItemWriteToName, text_item("Moderator")},
      {kItemXlatExport, text_item("LATIN 1")},
      {kItemXlatImport, text_item("CP 850")},
  };
  for (const Case& c : cases) EXPECT_EQ(item(c.id), c.bytes) << "item " << c.id;
  // One item for each of the 17 keyword lines; this catches a keyword that stores something extra,
  // which the lookups above would miss.
  EXPECT_EQ(g_group_settings->item_count(), 17);
}

TEST_F(KeywordGroupsRtoZ, OtherKeywordsKeepSettingTheRecordInsideABlock) {
  // The Tagline after ENDOFGROUP uses a keyword that makes an item inside a block, so it shows
  // that the block has really been closed.
  read_lines("GROUP Fido.*\nZoneGate 0\nTwitTopic spam\nTempDir /tmp\nENDOFGROUP\nTagline After the block\n");
  // The default is 2, so 0 proves that the line was applied.
  EXPECT_EQ(cfg().zonegate, 0);
  EXPECT_EQ(cfg().twit_subjects.count, 1);
  EXPECT_STREQ(cfg().temp_dir, "/tmp/");
  ASSERT_EQ(cfg().taglines.count, 1);
  EXPECT_STREQ(cfg().taglines[0].text, "After the block");
  EXPECT_EQ(g_group_settings->item_count(), 0);
}

TEST_F(KeywordGroupsRtoZ, LongValuesAreBoundedInItems) {
  const std::string x(2000, 'x');
  read_lines("GROUP G\nDefaultSearch " + x + "\nTagline " + x + "\nTaglineSource " + x + "\nTearline " + x +
             "\nTemplate " + x + "\nUserName " + x + "\nWriteToName " + x + "\nXlatExport " + x + "\nXlatImport " +
             x + "\nENDOFGROUP\n");
  struct Case {
    GroupItemId id;
    // Characters without the terminator, which text_item adds: the DefaultSearch item is 128
    // bytes. UserName keeps up to 255 here because the item holds name and address undivided,
    // while the name in the record's list ends at 35.
    size_t length;
    char c;
  } cases[] = {{kItemDefaultSearch, 127, 'x'}, {kItemTagline, 75, 'x'}, {kItemTaglineSource, 259, 'x'},
               {kItemTearline, 76, 'x'},       {kItemTemplate, 259, 'x'}, {kItemUserName, 255, 'x'},
               {kItemWriteToName, 35, 'x'},    {kItemXlatExport, 16, 'X'}, {kItemXlatImport, 16, 'X'}};
  for (const Case& c : cases) EXPECT_EQ(item(c.id), text_item(std::string(c.length, c.c).c_str())) << "item " << c.id;
}

// Every text keyword with a 2,000-character value: the field holds its
// bounded value and no other byte of the record changes. (The reader's line
// buffer already cuts such a line near 1,000 characters, still far beyond
// any field.)
TEST_F(KeywordGroupsRtoZ, LongValuesLeaveTheRecordIntact) {
  struct Case {
    const char* keyword;  // the value follows
    size_t offset, size;  // the field that may change
    // Empty for the lists, whose text does not lie in the record itself.
    std::string expected;
  };
// Expands to two initializers, the offset and the size, and so fills two members of Case at once.
#define FIELD(f) offsetof(ConfigRecord, f), sizeof(ConfigRecord::f)
  const std::string t = std::string(2000, 'x');
  auto text = [](size_t n) { return std::string(n, 'x'); };
  auto upper = [](size_t n) { return std::string(n, 'X'); };
  // The length includes the closing slash: dir(259) is 258 letters and "/", which fills a 260-byte
  // field together with its terminator.
  auto dir = [](size_t n) { return std::string(n - 1, 'x') + "/"; };
  Case cases[] = {
      {"DEFAULTSEARCH", FIELD(search_default), text(127)},
      {"SEMAPHORE NetmailSem", FIELD(sem_netmail), text(259)},
      {"SEMAPHORE ExitNowSem", FIELD(sem_exit), text(259)},
      {"SOUNDFILESDIR", FIELD(sound_dir), dir(259)},
      {"SOUPFAILEDAREA", FIELD(soup_bad_area), upper(80)},
      {"SOUPMAILAREA", FIELD(soup_email_area), upper(80)},
      {"SOUPOUTDIR", FIELD(soup_export_dir), dir(259)},
      {"SOUPINDIR", FIELD(soup_import_dir), dir(259)},
      {"NEWSGROUPLISTFILE", FIELD(soup_newsgroups_file), text(259)},
      {"SOUPAFTERIMPORT", FIELD(soup_replylinker), text(259)},
      {"REPLYTOHEADER", FIELD(reply_to_default), text(59)},
      {"SOUPAREALOG", FIELD(soup_toss_log), text(259)},
      {"SQUISHUSERFILEDIR", FIELD(squish_user_dir), dir(259)},
      {"STYLEEDGECHARS", FIELD(stylecode_punct), text(40)},
      {"STYLEBREAKCHARS", FIELD(stylecode_stops), text(40)},
      {"SWAPDIR", FIELD(swap_dir), dir(259)},
      {"TAGLINESOURCE", FIELD(tagline_file), text(259)},
      {"TEARLINE", FIELD(tearline_text), text(76)},
      {"TEMPLATEDIR", FIELD(template_dir), dir(259)},
      {"TEMPDIR", FIELD(temp_dir), dir(259)},
      {"USERLISTSOURCE", FIELD(userlist_file), text(259)},
      {"USERPATH", FIELD(user_dir), dir(259)},
      {"WRITETONAME", FIELD(whoto_name), text(35)},
      {"XLATEXPORT", FIELD(export_charset), upper(16)},
      {"XLATIMPORT", FIELD(import_charset), upper(16)},
      {"XLATLOCAL", FIELD(local_charset), upper(16)},
      {"CHARSETTEXTDIR", FIELD(charset_dir), dir(259)},
      // Lists: the list pair changes; its entry is checked below.
      {"MAILROBOT", FIELD(robot_names), ""},
      {"TAGLINE", FIELD(taglines), ""},
      {"TWITTOPIC", FIELD(twit_subjects), ""},
      {"TWITSENDER", FIELD(twit_names), ""},
      {"USERNAME", FIELD(user_names), ""},
      {"TEMPLATE", FIELD(templates), ""},
      {"TEMPLATE file.tpl \"", FIELD(templates), ""},
  };
#undef FIELD
  for (const Case& c : cases) {
    read_lines("");
    // Taken after the empty read and before the long line. The line is then read without
    // rebuilding the fixture, so any difference comes from that line alone.
    auto before = std::make_unique<ConfigRecord>(cfg());
    write("t.cfg", line(c.keyword, t));
    read("t.cfg");
    EXPECT_EQ(errors(), 0u) << c.keyword;
    const char* a = reinterpret_cast<const char*>(before.get());
    const char* b = reinterpret_cast<const char*>(g_config);
    // Compares raw bytes, because a value running past its field would damage a neighbour that no
    // check of the field itself would notice. Only the first stray byte is reported for each
    // keyword.
    for (size_t i = 0; i < sizeof(ConfigRecord); ++i)
      if ((i < c.offset || i >= c.offset + c.size) && a[i] != b[i]) {
        ADD_FAILURE() << c.keyword << " changed byte " << i << " outside its field";
        break;
      }
    if (!c.expected.empty()) {
      EXPECT_EQ(std::string(b + c.offset), c.expected) << c.keyword;
    }
  }

  // The entries of the lists, from the last reads of each.
  struct ListCase {
    const char* line;
    // Called only after the read, since each case has a new record and new list entries.
    std::function<std::string()> entry;
    std::string expected;
  } lists[] = {
      {"MAILROBOT", [] { return std::string(g_config->robot_names[0].text); }, text(35)},
      {"TAGLINE", [] { return std::string(g_config->taglines[0].text); }, text(75)},
      {"TWITTOPIC", [] { return std::string(g_config->twit_subjects[0].text); }, text(127)},
      {"TWITSENDER", [] { return std::string(g_config->twit_names[0].name); }, text(35)},
      {"USERNAME", [] { return std::string(g_config->user_names[0].name); }, text(35)},
      {"TEMPLATE", [] { return std::string(g_config->templates[0].file) + "|" + g_config->templates[0].description; },
       text(259) + "|" + text(44)},
      {"TEMPLATE file.tpl \"", [] { return std::string(g_config->templates[0].description); }, text(44)},
  };
  // TEMPLATE without a quoted description reuses the file name for it, so one value shows both
  // limits: 259 for the file and 44 for the description.
  for (const ListCase& c : lists) {
    read_lines(line(c.line, t));
    EXPECT_EQ(c.entry(), c.expected) << c.line;
  }
}

TEST_F(KeywordGroupsRtoZ, LongCharacterSetWords) {
  const std::string home = dir_.path() + "/";
  // Cutting the first two words to 16 characters must not shift the third: the file name is still
  // found behind them.
  read_lines("CHARSETPAIR " + std::string(400, 'a') + " " + std::string(400, 'b') + " f.chs\n");
  ASSERT_EQ(cfg().charset_tables.count, 1);
  EXPECT_EQ(std::string(cfg().charset_tables[0].from), std::string(16, 'A'));
  EXPECT_EQ(std::string(cfg().charset_tables[0].to), std::string(16, 'B'));
  EXPECT_EQ(std::string(cfg().charset_tables[0].file), home + "f.chs");
  // A source path longer than any path names no file: no entry.
  read_lines("ESCAPESETPAIR a b " + std::string(2000, 'f') + "\n");
  EXPECT_EQ(cfg().escape_tables.count, 0);
}

}  // namespace
