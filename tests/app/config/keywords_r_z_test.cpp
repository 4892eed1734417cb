// The keywords from the robot names to the zone gate that set one field:
// lines typed as a user types them, read through the reader, and the
// fields they leave behind.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/config/keyword_table.h"
#include "app/core/run_options.h"
#include "support/config_fixture.h"
#include "yall/video.h"

namespace {

// Reads one or two lines at a time and checks the field each should set, including what happens
// when the value is missing, malformed or an unknown word. Most tests are tables whose rows name
// the field by a member pointer or a small function, which is applied to the record only after the
// reading. Each read_lines call starts from a fresh configuration, so a field not named by the
// text holds its default. Tests that must show that nothing changed copy the record first and
// compare the whole of it.
class KeywordsRtoZ : public ConfigTest {
 protected:
  // A fresh configuration that has read these lines without an error.
  void read_lines(const std::string& text) {
    TearDown();
    SetUp();
    write("t.cfg", text);
    read("t.cfg");
    EXPECT_EQ(errors(), 0u) << text << output();
  }
  ConfigRecord& cfg() { return *g_config; }
};

TEST_F(KeywordsRtoZ, DefaultsBeforeAnyLine) {
  // An empty file is read as well, so these are the values left after a reading and not just those
  // of a new record. Later tests lean on them, such as BlankAfter without a value, which expects
  // 180 and 1.
  read_lines("");
  EXPECT_EQ(cfg().blanker_seconds, 180);
  EXPECT_EQ(cfg().blanker_show, 1);
  // -1 marks an entry that no line has set; 0 could not, because it is a valid palette value.
  for (int32_t p : cfg().palette) EXPECT_EQ(p, -1);
  EXPECT_EQ(cfg().palette_set, 0);
  EXPECT_EQ(cfg().file_share_mode, 64);
  EXPECT_EQ(cfg().internet_margin, 76);
  EXPECT_EQ(cfg().squish_free_mode, 1);
  EXPECT_EQ(cfg().squish_scan, 2);
  EXPECT_EQ(cfg().tagline_char, '.');
  EXPECT_EQ(cfg().tagline_support, 1);
  EXPECT_STREQ(cfg().tearline_text, "@longpid @version");
  EXPECT_EQ(cfg().twit_mode, 2);
  EXPECT_EQ(cfg().use_intl, 1);
  EXPECT_STREQ(cfg().userlist_file, "yelvar.lst");
  EXPECT_EQ(cfg().view_quotes, 1);
  EXPECT_STREQ(cfg().whoto_name, "All");
  EXPECT_STREQ(cfg().local_charset, "IBMPC");
  EXPECT_EQ(cfg().zonegate, 2);
}

// One line per keyword, each as a user might write it (case, indentation,
// tabs, comments), and the field it sets.
TEST_F(KeywordsRtoZ, OneValueKeywords) {
  struct Case {
    const char* line;
    // Turns the field into text, so numbers and character arrays share one table. It takes the
    // record as an argument because the record is a new one for each case.
    std::function<std::string(ConfigRecord&)> field;
    std::string expected;
  };
  // The returned function outlives this call, so it captures the member pointer by value.
  auto num = [](int32_t ConfigRecord::*f) { return [f](ConfigRecord& r) { return std::to_string(r.*f); }; };
  // Generic, because arrays of different lengths have different member pointer types.
  auto text = [](auto f) { return [f](ConfigRecord& r) { return std::string(r.*f); }; };
  // Directories gain a closing slash and backslashes are turned round. TimeZone keeps its digits
  // as a plain number, so -0130 is -130 and not a count of minutes. XlatExport and XlatImport
  // change underscores to blanks and XlatLocal does not, though all three go to upper case; the
  // long name is cut to 16 characters, "A VERY LONG CHAR".
  Case cases[] = {
      {"ScreenCols 132", num(&ConfigRecord::screen_cols), "132"},
      {"  SCREENROWS\t50 ; tall", num(&ConfigRecord::screen_rows), "50"},
      {"DefaultSearch  Fido  Net ", text(&ConfigRecord::search_default), "Fido  Net"},
      {"SoundFilesDir /usr/share/sounds", text(&ConfigRecord::sound_dir), "/usr/share/sounds/"},
      {"SoundFilesDir C:\\SOUNDS\\", text(&ConfigRecord::sound_dir), "C:/SOUNDS/"},
      {"SoupFailedArea soup.bad", text(&ConfigRecord::soup_bad_area), "SOUP.BAD"},
      {"SoupMailArea e-mail", text(&ConfigRecord::soup_email_area), "E-MAIL"},
      {"InternetLineWidth 72", num(&ConfigRecord::internet_margin), "72"},
      {"SoupOutDir soup/out", text(&ConfigRecord::soup_export_dir), "soup/out/"},
      {"SoupInDir soup/in/", text(&ConfigRecord::soup_import_dir), "soup/in/"},
      {"NewsgroupListFile News.Lst", text(&ConfigRecord::soup_newsgroups_file), "News.Lst"},
      {"SoupAfterImport linker -q @file", text(&ConfigRecord::soup_replylinker), "linker -q @file"},
      {"ReplyToHeader me@example.org", text(&ConfigRecord::reply_to_default), "me@example.org"},
      {"SoupAreaLog soup.log", text(&ConfigRecord::soup_toss_log), "soup.log"},
      {"SquishUserIndex -1", num(&ConfigRecord::squish_user_number), "-1"},
      {"SquishUserFileDir /bbs", text(&ConfigRecord::squish_user_dir), "/bbs/"},
      {"SwapDir /tmp", text(&ConfigRecord::swap_dir), "/tmp/"},
      {"TaglineSource taglines.txt", text(&ConfigRecord::tagline_file), "taglines.txt"},
      {"TaglinesOn No", num(&ConfigRecord::tagline_support), "0"},
      {"TemplateByAddress Yes", num(&ConfigRecord::template_match), "1"},
      {"TemplateDir tpl", text(&ConfigRecord::template_dir), "tpl/"},
      {"TempDir /var/tmp", text(&ConfigRecord::temp_dir), "/var/tmp/"},
      {"Timeout 600", num(&ConfigRecord::timeout), "600"},
      {"TimeZone -0130", num(&ConfigRecord::timezone_offset), "-130"},
      {"TimeZone +0200", num(&ConfigRecord::timezone_offset), "200"},
      {"UseAreaSwitch on", num(&ConfigRecord::uarea_switch), "1"},
      {"WriteIntlLine 0", num(&ConfigRecord::use_intl), "0"},
      {"WriteIntlLine 2", num(&ConfigRecord::use_intl), "2"},
      {"UserListSource users.lst", text(&ConfigRecord::userlist_file), "users.lst"},
      {"UserPath /bbs/users", text(&ConfigRecord::user_dir), "/bbs/users/"},
      {"ShowUnknownLines yes", num(&ConfigRecord::view_hidden), "1"},
      {"ShowControlLines true", num(&ConfigRecord::view_kludges), "1"},
      {"ShowAllQuotes off", num(&ConfigRecord::view_quotes), "0"},
      {"WriteToName Sysop", text(&ConfigRecord::whoto_name), "Sysop"},
      {"WildcatUserIndex 12", num(&ConfigRecord::wildcat_user_number), "12"},
      {"XlatExport latin_1", text(&ConfigRecord::export_charset), "LATIN 1"},
      {"XlatImport cp_850_x", text(&ConfigRecord::import_charset), "CP 850 X"},
      {"XlatLocal cp_437", text(&ConfigRecord::local_charset), "CP_437"},
      {"XlatExport a_very_long_charset_name", text(&ConfigRecord::export_charset), "A VERY LONG CHAR"},
      {"CharsetTextDir charsets", text(&ConfigRecord::charset_dir), "charsets/"},
      {"ZoneGate no", num(&ConfigRecord::zonegate), "0"},
      {"ZoneGate 1", num(&ConfigRecord::zonegate), "1"},
  };
  for (const Case& c : cases) {
    read_lines(std::string(c.line) + "\n");
    EXPECT_EQ(c.field(cfg()), c.expected) << c.line;
  }
}

TEST_F(KeywordsRtoZ, AcceptedAndIgnored) {
  read_lines("");
  // All the lines below are read on top of this same record without a rebuild, so a change made by
  // any of them would show.
  auto before = std::make_unique<ConfigRecord>(cfg());
  for (const char* line : {"REMPTY1 anything", "rempty2", "UserList whatever it says", "OLDEMPTY9 x", "OldEmpty10",
                           "OLDEMPTY11 1 2 3"}) {
    write("t.cfg", std::string(line) + "\n");
    read("t.cfg");
    EXPECT_EQ(errors(), 0u) << line;
    EXPECT_EQ(FirstConfigDifference(*before, cfg()), nullptr) << line;
  }
  // The old-only keywords are gone with -D.
  run_options().old_keywords = 0;
  write("t.cfg", "OLDEMPTY9 x\n");
  read("t.cfg");
  // Exactly one: the lines before it left no errors behind.
  EXPECT_EQ(errors(), 1u);
}

TEST_F(KeywordsRtoZ, OlderFormsReachTheSameHandlers) {
  // Older spellings known only by their checksums: the rows of the third
  // stage carry them.
  struct Case {
    // The checksum alone is enough for the lookup; the older spelling is not needed.
    uint16_t crc;
    const char* keyword;
  } cases[] = {{0x108C, "BLANKAFTER"},    {0x72B2, "SCREENCOLS"},    {0x59F0, "SCREENROWS"},
               {0x895B, "FILESHARING"},   {0xA138, "SOUPFAILEDAREA"}, {0x9D58, "TWITHANDLING"},
               {0xB8DC, "USERLISTSOURCE"}, {0x967F, "USERNAME"},      {0x7967, "CHARSETPAIR"},
               {0xA21A, "ESCAPESETPAIR"}, {0xC70F, "XLATEXPORT"},    {0x1155, "XLATIMPORT"}};
  for (const Case& c : cases) {
    const KeywordRow* older = FindOlderKeyword(c.crc);
    // Current keywords are found by first letter and checksum, older forms by checksum only.
    // Comparing the handlers shows that both rows lead to the same code.
    const KeywordRow* row = FindLetterKeyword(c.keyword[0], keyword_crc(c.keyword));
    ASSERT_NE(older, nullptr) << c.keyword;
    ASSERT_NE(row, nullptr) << c.keyword;
    EXPECT_EQ(older->handler, row->handler) << c.keyword;
  }
  // SHARE, the older form of FILESHARING, read from a file.
  read_lines("SHARE no\n");
  // The default is 64, so 0 shows that the older word reached the handler with its value.
  EXPECT_EQ(cfg().file_share_mode, 0);
}

TEST_F(KeywordsRtoZ, ScreenBlanker) {
  struct Case {
    const char* line;
    // The first word that is a number gives the seconds, and words before it are skipped: "x5 0"
    // gives 0, because a digit inside a word does not count. A word such as Black or blackout
    // turns show to 0 on either side of the number.
    int32_t seconds, show;
  } cases[] = {
      {"BlankAfter", 180, 1},
      {"BlankAfter 60", 60, 1},
      {"BlankAfter 300, Black", 300, 0},
      {"BlankAfter blackout\t90", 90, 0},
      {"BlankAfter x5 0", 0, 1},
  };
  for (const Case& c : cases) {
    read_lines(std::string(c.line) + "\n");
    EXPECT_EQ(cfg().blanker_seconds, c.seconds) << c.line;
    EXPECT_EQ(cfg().blanker_show, c.show) << c.line;
  }
}

TEST_F(KeywordsRtoZ, ConsolePalette) {
  struct Case {
    const char* line;
    // The rejected numbers 16 and -1 have no entry of their own, so those rows look at entry 0,
    // which must stay unset.
    int index;
    // Each of the three colour parts runs from 0 to 3 and is split over two bits: for the first, 2
    // sets 0x04 and 1 sets 0x20, so 3 gives 0x24. With 0x12 and 0x09 for the other two, (3 3 3)
    // gives 0x3F. Parts that are not given count as 0, so "(3" is 0x24 and a missing value is 0,
    // but the entry still counts as set.
    int32_t entry;
    int32_t set;
  } cases[] = {
      {"ConsolePalette 16 7", 0, -1, 0},
      {"ConsolePalette -1 7", 0, -1, 0},
      {"ConsolePalette 1 (3 3 3)", 1, 0x3F, 1},
      {"ConsolePalette 2 5", 2, 5, 1},
      {"ConsolePalette 15 (2 0 0)", 15, 0x04, 1},
      {"ConsolePalette 3 (1 0 0)", 3, 0x20, 1},
      {"ConsolePalette 4 (0 2 1)", 4, 0x02 | 0x08, 1},
      {"ConsolePalette 5 (0 1 2)", 5, 0x10 | 0x01, 1},
      {"ConsolePalette 6 (3", 6, 0x24, 1},
      {"ConsolePalette 7", 7, 0, 1},
  };
  for (const Case& c : cases) {
    read_lines(std::string(c.line) + "\n");
    EXPECT_EQ(cfg().palette[c.index], c.entry) << c.line;
    EXPECT_EQ(cfg().palette_set, c.set) << c.line;
  }
}

TEST_F(KeywordsRtoZ, VideoMode) {
  struct Case {
    const char* line;
    // A plain number is kept as it is, while the number after "Mode" is read as hexadecimal and
    // moved up by eight bits: 1C gives 0x1C00. 4350 means either 43 or 50 lines, depending on the
    // display, and is 50 here. "Modest" has no number after "Mode" and gives 0.
    int32_t mode;
  } cases[] = {
      {"VideoMode", 0}, {"VideoMode 25", 25}, {"VideoMode 4350", 50}, {"VideoMode Mode 3", 0x300},
      {"VideoMode mode1C", 0x1C00}, {"VideoMode Modest", 0}, {"VideoMode 0 Mode 3", 0},
  };
  for (const Case& c : cases) {
    read_lines(std::string(c.line) + "\n");
    EXPECT_EQ(cfg().screen_mode, c.mode) << c.line;
  }
  // A display that can show 43 lines.
  int32_t saved = Video().device_code;
  Video().device_code |= 0x0200;
  read_lines("VIDEOMODE 4350\n");
  // An EXPECT and not an ASSERT: a failed check must still reach the line that restores the
  // display.
  EXPECT_EQ(cfg().screen_mode, 43);
  Video().device_code = saved;
}

TEST_F(KeywordsRtoZ, OptionWordsAndModes) {
  // An option word must be the whole value: "MSGAPI2" gives 3, but with another word behind it the
  // line falls through to 4. FileSharing takes yes or no value at all as 64, and a number as it
  // stands. For TwitHandling, yes and no are not 1 and 0 but modes 1 and 2.
  struct Case {
    const char* line;
    // All the fields in this table are int32_t, so one member pointer type covers them and no
    // function is needed.
    int32_t ConfigRecord::*field;
    int32_t expected;
  } cases[] = {
      {"FileSharing 0", &ConfigRecord::file_share_mode, 0},
      {"FileSharing yes", &ConfigRecord::file_share_mode, 64},
      {"FileSharing 32", &ConfigRecord::file_share_mode, 32},
      {"FileSharing", &ConfigRecord::file_share_mode, 64},
      {"FileSharing off", &ConfigRecord::file_share_mode, 0},
      {"SquishFreeMode MsgApi1", &ConfigRecord::squish_free_mode, 2},
      {"SquishFreeMode MSGAPI2", &ConfigRecord::squish_free_mode, 3},
      {"SquishFreeMode no", &ConfigRecord::squish_free_mode, 0},
      {"SquishFreeMode MSGAPI2 please", &ConfigRecord::squish_free_mode, 4},  // M: 4
      {"SquishScan api", &ConfigRecord::squish_scan, 1},
      {"SquishScan Quick", &ConfigRecord::squish_scan, 2},
      {"SquishScan slow", &ConfigRecord::squish_scan, 2},
      {"StatusLineMode NoLogo", &ConfigRecord::statusline_help, -1},
      {"StatusLineMode yes", &ConfigRecord::statusline_help, 1},
      {"StatusLineMode 2", &ConfigRecord::statusline_help, 2},
      {"TwitHandling Skip", &ConfigRecord::twit_mode, 3},
      {"TwitHandling blank", &ConfigRecord::twit_mode, 2},
      {"TwitHandling SHOW", &ConfigRecord::twit_mode, 1},
      {"TwitHandling Ignore", &ConfigRecord::twit_mode, 4},
      {"TwitHandling kill", &ConfigRecord::twit_mode, 5},
      {"TwitHandling no", &ConfigRecord::twit_mode, 2},
      {"TwitHandling yes", &ConfigRecord::twit_mode, 1},
  };
  for (const Case& c : cases) {
    read_lines(std::string(c.line) + "\n");
    EXPECT_EQ(cfg().*c.field, c.expected) << c.line;
  }
  // SquishScan with another word keeps what an earlier line gave.
  read_lines("SquishScan API\nSquishScan other\n");
  EXPECT_EQ(cfg().squish_scan, 1);
}

TEST_F(KeywordsRtoZ, StyleCodeCharacters) {
  struct Case {
    const char* line;
    // Null skips the check of this field, while "" demands that it be empty.
    const char* edge;
    // The doubled backslashes reach the reader as single ones, and the handler resolves them: \x40
    // is "@" and \101, in octal, is "A". Without quotes only the first word is taken; with them
    // blanks belong to the value.
    const char* stops;
  } cases[] = {
      {"StyleEdgeChars \" .,\\t\\n\"", " .,\t\n", ""},
      {"StyleEdgeChars .,!? only the first word", ".,!?", ""},
      {"StyleBreakChars \\x40\\101", nullptr, "@A"},
      {"StyleBreakChars '<>' ; quoted", nullptr, "<>"},
      {"StyleEdgeChars", "", ""},
  };
  for (const Case& c : cases) {
    read_lines(std::string(c.line) + "\n");
    // EXPECT_STREQ against null would fail rather than skip, hence the test. The break characters
    // are checked in every row, so a line that sets the edge characters must leave them empty.
    if (c.edge) {
      EXPECT_STREQ(cfg().stylecode_punct, c.edge) << c.line;
    }
    EXPECT_STREQ(cfg().stylecode_stops, c.stops) << c.line;
  }
}

TEST_F(KeywordsRtoZ, Semaphores) {
  struct Case {
    const char* kind;
    // The array length is part of the pointer's type, so all these fields must be exactly 260
    // characters long.
    char (ConfigRecord::*field)[260];
  } cases[] = {
      {"NetmailSem", &ConfigRecord::sem_netmail},        {"ECHOMAILSEM", &ConfigRecord::sem_echomail},
      {"ExportList", &ConfigRecord::sem_exportlist},     {"MarkAreasSem", &ConfigRecord::sem_markareas},
      {"ScanAllSem", &ConfigRecord::sem_scan_all},       {"ScanListSem", &ConfigRecord::sem_scan_list},
      {"ScanKind12Sem", &ConfigRecord::sem_scan_12},     {"PmScanAllSem", &ConfigRecord::sem_pmscan_all},
      {"PmScanListSem", &ConfigRecord::sem_pmscan_list}, {"PmScanKind12Sem", &ConfigRecord::sem_pmscan_12},
      {"QwkImportSem", &ConfigRecord::sem_qwk_import},   {"QwkExportSem", &ConfigRecord::sem_qwk_export},
      {"SoupImportSem", &ConfigRecord::sem_soup_import}, {"SoupExportSem", &ConfigRecord::sem_soup_export},
      {"ExitNowSem", &ConfigRecord::sem_exit},
  };
  for (const Case& c : cases) {
    // The path holds the name of its kind, so a value stored in another semaphore's field cannot
    // pass. Blanks before it, and the blanks and comment after it, must be dropped: NetmailSem
    // leaves "flags/NetmailSem.now".
    read_lines(std::string("Semaphore ") + c.kind + "   flags/" + c.kind + ".now  ; set by the tosser\n");
    EXPECT_EQ(std::string(cfg().*c.field), std::string("flags/") + c.kind + ".now") << c.kind;
  }
  // This kind takes a number instead of a path and has its own field, so it stands outside the
  // table.
  read_lines("Semaphore PollSeconds 30\n");
  EXPECT_EQ(cfg().sem_poll_seconds, 30);
  read_lines("");
  // Copied before the next call rebuilds the record.
  auto fresh = std::make_unique<ConfigRecord>(cfg());
  // An unknown kind and a missing one are passed over: read_lines itself expects no error, and the
  // comparison shows that no field was touched.
  read_lines("Semaphore NoSuchSem x.sem\nSemaphore\n");
  EXPECT_EQ(FirstConfigDifference(*fresh, cfg()), nullptr);
}

}  // namespace
