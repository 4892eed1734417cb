// The keywords from the event sounds to the keyboard keywords with rules of
// their own: event sounds, external utilities, file aliases and watched
// files, the compiled file names, file-request routes, the Internet gate
// and servers, the invalidation strings, GIF names and start-up keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/config_source.h"
#include "support/config_fixture.h"
#include "yall/groupset.h"
#include "yall/paths.h"

namespace {

// Checks keywords whose values are split into words, shortened, appended to lists or turned into
// further names. Most tests pass text through run(), which writes it as y.cfg, reads it and
// expects no error, and then inspect g_config. Because run() begins with SetUp, a second call in
// the same test does not see the values of the first. Tests that need something in place before
// the read, such as default lines or an own address, do the steps themselves.
class SpecialKeywordsEK : public ConfigTest {
 protected:
  void run(const std::string& text) {
    // Has to come before the write and the read: the lines are then applied to a fresh
    // configuration, and a list count covers this text alone.
    SetUp();
    write("y.cfg", text);
    read("y.cfg");
    EXPECT_EQ(errors(), 0u) << text;
  }
};

TEST_F(SpecialKeywordsEK, EventSounds) {
  FeedDefaultConfigLines();
  write("y.cfg",
        "SOUNDFOREVENT jobdone off\n"              // same event as JobDone: keeps its sound
        "SOUNDFOREVENT Brand.New OFF\n"            // a new, disabled entry with no sound
        "SOUNDFOREVENT Later\n"                    // no second word: the same
        "SOUNDFOREVENT Later play /snd/later.wav\n");  // now it plays
  read("y.cfg");
  EXPECT_EQ(errors(), 0u);
  auto& ev = g_config->event_sounds;
  // Two of the four lines add an entry, Brand.New at index 10 and Later at index 11. The second
  // Later line updates entry 11 instead of adding a third.
  ASSERT_EQ(ev.count, 12);
  EXPECT_EQ(ev[3].enabled, 1);
  EXPECT_EQ(ev[3].sound.tune, kTuneGotIt);
  const EventSoundEntry& fresh = ev[10];
  // The entry holds a checksum instead of the name. Brand.New gives that of BRAND.NEW, so the case
  // typed in the line does not matter.
  EXPECT_EQ(fresh.event, keyword_crc("BRAND.NEW"));
  EXPECT_EQ(fresh.enabled, 0);
  EXPECT_EQ(fresh.sound.type, 0);
  EXPECT_EQ(fresh.sound.tune, 0);
  EXPECT_STREQ(fresh.sound.file, "");
  EXPECT_EQ(ev[11].enabled, 1);
  EXPECT_EQ(ev[11].sound.type, kSoundFile);
  EXPECT_STREQ(ev[11].sound.file, "/snd/later.wav");
}

TEST_F(SpecialKeywordsEK, ExternalUtilities) {
  run("EXTERNALTOOL 1 -pause cmd\n"
      "TOOLOPTIONS nocls\n"
      "EXTERNALTOOL 2 edit @file\n"
      "EXTERNALTOOL 3 /nopause -NoReload  /usr/bin/spell -x @file\n"
      "EXTERNALTOOL 4 /unknown /bin/true\n"
      "EXTERNALTOOL 5 -unknown -pause\n"
      "EXTERNALTOOL\n");
  // The options start at 0xAF, and "TOOLOPTIONS nocls" clears bit 0x01, so the utilities after it
  // start from 0xAE. Utility 1 comes earlier and gets 0xAF | 0x10 = 0xBF. In number 3, nopause
  // finds 0x10 already clear and noreload clears 0x08, which gives 0xA6. An unknown word after a
  // slash begins the command, as in number 4, while one after a dash is skipped, as in number 5.
  struct Expected {
    uint32_t number;
    uint32_t options;
    const char* command;
  } expected[] = {
      {1, 0xAF | 0x10, "cmd"},
      {2, 0xAE, "edit @file"},
      {3, 0xAE & ~0x08u, "/usr/bin/spell -x @file"},  // an absolute path is no option word
      {4, 0xAE, "/unknown /bin/true"},
      {5, 0xAE | 0x10, ""},
      {0, 0xAE, ""},
  };
  // The bare keyword counts too: it adds a sixth entry with number 0 and an empty command.
  ASSERT_EQ(g_config->external_utils.count, 6);
  for (int i = 0; i < 6; ++i) {
    const ExternalUtility& u = g_config->external_utils[i];
    EXPECT_EQ(u.number, expected[i].number) << i;
    EXPECT_EQ(u.options, expected[i].options) << i;
    EXPECT_STREQ(u.command, expected[i].command) << i;
  }
  EXPECT_EQ(g_config->extutil_options, 0xAE) << "a utility's own options are not kept";
}

TEST_F(SpecialKeywordsEK, FileAliasesAndWatchedFiles) {
  run("FILESHORTNAME nl   /fido/nodelist/nodelist.txt\n"
      "FILESHORTNAME verylongname file with blanks\n"
      "FILESHORTNAME alone\n"
      "FILEWATCH areas.bbs\n"
      "FILEWATCH /etc/fido/more.cfg\n");
  auto& a = g_config->file_aliases;
  // The first word is the alias, cut to eight characters, and the rest of the line is the file,
  // blanks included. A line with one word still makes an entry, with an empty file.
  ASSERT_EQ(a.count, 3);
  EXPECT_STREQ(a[0].name, "nl");
  EXPECT_STREQ(a[0].file, "/fido/nodelist/nodelist.txt");
  EXPECT_STREQ(a[1].name, "verylong");
  EXPECT_STREQ(a[1].file, "file with blanks");
  EXPECT_STREQ(a[2].name, "alone");
  EXPECT_STREQ(a[2].file, "");
  std::vector<std::string> sources;
  for (const ConfigSourceRecord& s : config_sources()) sources.emplace_back(s.path);
  // The main file comes first, then the watched files in the order of their lines. A relative name
  // is placed in the test directory, an absolute one is kept.
  EXPECT_EQ(sources, (std::vector<std::string>{dir_.file("y.cfg"), dir_.file("areas.bbs"), "/etc/fido/more.cfg"}));
}

TEST_F(SpecialKeywordsEK, CompiledFileNames) {
  struct Case {
    const char* line;
    // Plain function pointers, so the lambdas capture nothing and look at g_config when they are
    // called, after SetUp. The casts in the table make their return type match this one exactly.
    const char* (*source)();
    const char* (*compiled)();
    const char* expected_source;
    const char* expected_compiled;
  } cases[] = {
      {"YELVHELP /etc/yelvar/help.txt", [] { return (const char*)g_config->help_source.path; },
       [] { return (const char*)g_config->help_compiled; }, "/etc/yelvar/help.txt", "/etc/yelvar/help.yew"},
      {"YELVHELP /etc/yelvar.d/help", [] { return (const char*)g_config->help_source.path; },
       [] { return (const char*)g_config->help_compiled; }, "/etc/yelvar.d/help", "/etc/yelvar.d/help.yew"},
      {"YELVLANG german.lng", [] { return (const char*)g_config->language_source.path; },
       [] { return (const char*)g_config->language_compiled; }, "german.lng", "german.yew"},
      {"YELVRAND c:\\fido\\rand.cfg", [] { return (const char*)g_config->groups_source.path; },
       [] { return (const char*)g_config->groups_compiled; }, "c:\\fido\\rand.cfg", "c:\\fido\\rand.yew"},
      {"YELVKEYS mykeys.cfg", [] { return (const char*)g_config->keys_source.path; },
       [] { return (const char*)g_config->charsets_compiled; }, "mykeys.cfg", "yelvxlat.yew"},
      {"YELVXLAT /fido/xlat.dat", [] { return (const char*)g_config->keys_source.path; },
       [] { return (const char*)g_config->charsets_compiled; }, "yelvkeys.cfg", "/fido/xlat.yew"},
  };
  for (const Case& c : cases) {
    SetUp();
    // The keywords in the table have eight letters and one blank after them, so the value starts
    // at index 9 and the name is the first eight characters.
    std::string value = std::string(c.line).substr(9);
    EXPECT_EQ(DispatchKeyword(keyword_crc(std::string(c.line, 8)), c.line[0], value.data()), 1) << c.line;
    EXPECT_STREQ(c.source(), c.expected_source) << c.line;
    EXPECT_STREQ(c.compiled(), c.expected_compiled) << c.line;
  }
}

TEST_F(SpecialKeywordsEK, GroupFileNamedByTheConfiguration) {
  // The group file has to exist before y.cfg is read, because that read also compiles the groups.
  write("mygroups.cfg", "GROUP Mine\nENDOFGROUP\n");
  write("y.cfg", "YELVRAND mygroups.cfg\n");
  read("y.cfg");
  EXPECT_EQ(errors(), 0u);
  // The record keeps the relative name, while the file itself is created in the test directory, as
  // the last check shows.
  EXPECT_STREQ(g_config->groups_compiled, "mygroups.yew");
  ASSERT_EQ(g_group_settings->group_count(), 1);
  EXPECT_TRUE(file_exists(dir_.file("mygroups.yew").c_str())) << "the items go to the compiled name";
}

TEST_F(SpecialKeywordsEK, FileRequestRoutes) {
  run("FREQROUTE 2:5020/100 2:5020/1\n"
      "FREQROUTE 1:2/3.4 5\n"
      "FREQROUTE 100\n");
  auto& r = g_config->freq_routes;
  ASSERT_EQ(r.count, 3);
  // A bare number is a node: "100" is read as 0:0/100.0. Nothing is filled in from an own address,
  // unlike with the mail gateway below, and a missing second address equals a default-constructed
  // one.
  EXPECT_EQ(r[0].from.compare(ftn_node_address(2, 5020, 100, 0)), 0);
  EXPECT_EQ(r[0].to.compare(ftn_node_address(2, 5020, 1, 0)), 0);
  EXPECT_EQ(r[1].from.compare(ftn_node_address(1, 2, 3, 4)), 0);
  EXPECT_EQ(r[1].to.compare(ftn_node_address(0, 0, 5, 0)), 0) << "unspecified parts are 0";
  EXPECT_EQ(r[2].from.compare(ftn_node_address(0, 0, 100, 0)), 0);
  EXPECT_EQ(r[2].to.compare(ftn_node_address()), 0);
}

TEST_F(SpecialKeywordsEK, MailGateway) {
  struct Case {
    const char* line;
    const char* name;
    // With 2:292/1 as own address, "854" becomes 2:292/854 and "100.7" becomes 2:292/100.7.
    // Without a comma the whole value is the address and the name stays empty. Blanks before the
    // comma are dropped, and the name is cut to 35 characters.
    ftn_node_address address;
  } cases[] = {
      {"MAILGATEWAY UUCP Gate   , 2:292/854\n", "UUCP Gate", {2, 292, 854, 0}},
      {"MAILGATEWAY 854\n", "", {2, 292, 854, 0}},        // read relative to the first own address
      {"MAILGATEWAY Gate,100.7\n", "Gate", {2, 292, 100, 7}},
      {"MAILGATEWAY A name much longer than thirty-five characters, 1:1/1\n",
       "A name much longer than thirty-five", {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SetUp();
    // Must come after SetUp and before the read, since short addresses are completed from the
    // first entry. run() does both in one go and leaves no place for this line.
    g_config->aka_list.append().address = ftn_node_address(2, 292, 1, 0);
    write("y.cfg", c.line);
    read("y.cfg");
    EXPECT_STREQ(g_config->gate_name, c.name) << c.line;
    EXPECT_EQ(g_config->gate_address.compare(c.address), 0) << c.line;
  }
  run("MAILGATEWAY 2:2/2\n");
  EXPECT_EQ(g_config->gate_address.compare(ftn_node_address(2, 2, 2, 0)), 0) << "without own addresses";
}

TEST_F(SpecialKeywordsEK, ServerNames) {
  run("SERVERNAMES NNTP a b\n"
      "SERVERNAMES smtp mail.example.org\n"
      "SERVERNAMES POP3 pop.example.org user secret ignored\n"
      "SERVERNAMES NNTP\n"         // no word: the last one stays
      "SERVERNAMES NNTPX other\n"  // the kind word is compared whole
      "SERVERNAMES IMAP other\n");
  // Of several words the last one wins, so "a b" leaves b, and the later line without a word does
  // not clear it. The unknown kinds NNTPX and IMAP are passed over without an error.
  EXPECT_STREQ(g_config->nntp_server, "b");
  EXPECT_STREQ(g_config->smtp_server, "mail.example.org");
  EXPECT_STREQ(g_config->pop3_host, "pop.example.org");
  EXPECT_STREQ(g_config->pop3_user, "user");
  EXPECT_STREQ(g_config->pop3_password, "secret");
  run("SERVERNAMES POP3 onlyhost\n");
  EXPECT_STREQ(g_config->pop3_host, "onlyhost");
  // The words are host, user and password in that order. With the host alone, the user stays
  // empty.
  EXPECT_STREQ(g_config->pop3_user, "");
}

TEST_F(SpecialKeywordsEK, InvalidationStrings) {
  run("DEFUSESTRINGS origin \" * Origin: \" \" ! Origin: \"\n"
      "DEFUSESTRINGS TEARLINE --- -!-\n"
      "DEFUSESTRINGS SeenBy SEEN-BY 'SEEN!BY'\n"
      "DEFUSESTRINGS PATH PATH: P@TH:\n");
  // Either kind of quote keeps a text together, and blanks inside the quotes are stored. PATH is
  // not a known kind and is ignored without an error.
  EXPECT_STREQ(g_config->inv_origin_find, " * Origin: ");
  EXPECT_STREQ(g_config->inv_origin_put, " ! Origin: ");
  EXPECT_STREQ(g_config->inv_tearline_find, "---");
  EXPECT_STREQ(g_config->inv_tearline_put, "-!-");
  EXPECT_STREQ(g_config->inv_seenby_find, "SEEN-BY");
  EXPECT_STREQ(g_config->inv_seenby_put, "SEEN!BY");
  run("DEFUSESTRINGS ORIGIN \"a text of more than nineteen\" x\n"
      "DEFUSESTRINGS TEARLINE 1234567890 abcdefghijk\n");
  // The origin text is cut to 19 characters and the tearline texts to 9, so 1234567890 loses its
  // last digit.
  EXPECT_STREQ(g_config->inv_origin_find, "a text of more than");
  EXPECT_STREQ(g_config->inv_origin_put, "x");
  EXPECT_STREQ(g_config->inv_tearline_find, "123456789");
  EXPECT_STREQ(g_config->inv_tearline_put, "abcdefghi");
  EXPECT_STREQ(g_config->inv_seenby_find, "SEEN-BY") << "the defaults of the other kinds";
  // The SEEN!BY set by the first run is gone, because the second run started afresh.
  EXPECT_STREQ(g_config->inv_seenby_put, "SEEN+BY");
}

TEST_F(SpecialKeywordsEK, GifNamesAndStartupKeys) {
  run("GIF logo.gif\n"
      "GIF picture.gif\n"
      "STARTUPKEYS ^Z\n"
      "STARTUPKEYS <F1>\n");
  auto& g = g_config->gif_names;
  ASSERT_EQ(g.count, 2);
  EXPECT_STREQ(g[0].text, "logo.gif");
  // logo.gif has exactly eight characters and fits, while picture.gif has eleven and loses "gif".
  EXPECT_STREQ(g[1].text, "picture.") << "the first eight characters, extension and all";
  // Repeated lines are joined in order, and the key names are stored as typed, not translated into
  // key codes.
  EXPECT_STREQ(g_config->keyboard_stack, "^Z<F1>");
}

}  // namespace
