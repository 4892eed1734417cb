// The keywords from the robot names to the zone gate that fill lists: own
// names, twit names and subjects, taglines, templates and character-set
// tables, read through the reader as a user types them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/keyword_handlers.h"
#include "support/config_fixture.h"
#include "yall/strutil.h"

namespace {

// Reads short configurations and compares the lists they leave behind. Addresses are turned into
// zone:net/node.point text, so an entry can be checked as one string and a failure shows all its
// parts. Each read_lines call starts from a fresh fixture, which keeps entries of earlier cases
// out of the counts. Within one text the order of lines matters: an address given earlier can fill
// in the missing parts of later ones, and the first user name with an address can supply the own
// address.
std::string address_text(const ftn_node_address& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) + "." +
         std::to_string(a.point);
}

// What address_text gives for an entry whose four parts are all 65534, the result expected for a
// name without a usable address.
constexpr const char* kAny = "65534:65534/65534.65534";

class KeywordListsRtoZ : public ConfigTest {
 protected:
  // A fresh configuration that has read these lines without an error.
  void read_lines(const std::string& text) {
    // The lists grow with every line read, so the old configuration has to go before the next
    // text; otherwise the counts would include earlier cases.
    TearDown();
    SetUp();
    write("t.cfg", text);
    read("t.cfg");
    EXPECT_EQ(errors(), 0u) << text << output();
  }
  ConfigRecord& cfg() { return *g_config; }
  // The own addresses in list order. An empty list gives an empty vector, so one comparison covers
  // number, order and content.
  std::vector<std::string> akas() {
    std::vector<std::string> out;
    for (const AkaEntry& a : cfg().aka_list) out.push_back(address_text(a.address));
    return out;
  }
};

TEST_F(KeywordListsRtoZ, UserNames) {
  // The last comma separates the address, so "Doe, John, 2:2/2" keeps its first comma in the name.
  // Without a comma the last word is split off only when it reads as an address: "Sysop 5" stays a
  // name. A name repeated in another case is dropped, and the first entry keeps its address, here
  // the wildcard.
  struct Case {
    const char* label;
    const char* lines;
    // An empty vector means that the line must add no entry.
    std::vector<std::string> names;  // "name|address" per entry
  } cases[] = {
      {"blank", "UserName   \n", {}},
      {"only quotes", "UserName \"\"\n", {}},
      {"name alone: the wildcard address", "UserName John Doe\n", {std::string("John Doe|") + kAny}},
      {"name, comma, address", "UserName John Doe, 2:2/2\n", {"John Doe|2:2/2.0"}},
      {"without the comma", "UserName John Doe 2:2/2\n", {"John Doe|2:2/2.0"}},
      {"blanks and a tab after the comma", "UserName  John Doe ,  \t1:2/3.4\n", {"John Doe|1:2/3.4"}},
      {"quotes removed", "UserName \"John Doe, 2:2/2\"\n", {"John Doe|2:2/2.0"}},
      {"last word is no address", "UserName John Q. Public\n", {std::string("John Q. Public|") + kAny}},
      {"a node alone has no net", "UserName Sysop 5\n", {std::string("Sysop 5|") + kAny}},
      {"last comma cuts", "UserName Doe, John, 2:2/2\n", {"Doe, John|2:2/2.0"}},
      {"comma without an address", "UserName Joe,\n", {std::string("Joe|") + kAny}},
      {"same name in another case", "UserName John Doe\nusername JOHN DOE, 2:2/3\n",
       {std::string("John Doe|") + kAny}},
      {"cut to 35 characters", "UserName A Very Long Name Of Somebody Or Other, 2:2/2\n",
       {"A Very Long Name Of Somebody Or Oth|2:2/2.0"}},
      {"older form SYSOP", "Sysop Jane Roe, 2:2/9\n", {"Jane Roe|2:2/9.0"}},
      {"several names in order", "UserName Joe\nUserName Jim, 2:2/1\nUserName Jane\n",
       {std::string("Joe|") + kAny, "Jim|2:2/1.0", std::string("Jane|") + kAny}},
  };
  for (const Case& c : cases) {
    read_lines(c.lines);
    std::vector<std::string> got;
    for (const UserName& u : cfg().user_names) got.push_back(std::string(u.name) + "|" + address_text(u.address));
    EXPECT_EQ(got, c.names) << c.label;
  }
}

TEST_F(KeywordListsRtoZ, FirstUserNameAddressBecomesTheOwnAddress) {
  // Joe brings no address, so the list is still empty when John Doe comes and his address is
  // taken. Jim's address then stays in his own entry only.
  read_lines("UserName Joe\nUserName John Doe 2:5020/100.1\nUserName Jim, 1:1/1\n");
  EXPECT_EQ(akas(), (std::vector<std::string>{"2:5020/100.1"})) << "only while the address list is empty";
  // An ASSERT, because the next line indexes the third entry.
  ASSERT_EQ(cfg().user_names.count, 3);
  EXPECT_EQ(address_text(cfg().user_names[2].address), "1:1/1.0");

  read_lines("Address 2:5020/100\nUserName John Doe, 1:2/3\n");
  EXPECT_EQ(akas(), (std::vector<std::string>{"2:5020/100.0"})) << "an ADDRESS came first";
}

TEST_F(KeywordListsRtoZ, UserNameAddressesStartFromThePrimaryAddress) {
  // Missing parts on the left come from the own address and a missing point becomes 0: "200" gives
  // 2:5020/200.0, ".7" keeps node 100 and gives 2:5020/100.7, and a full address replaces
  // everything.
  read_lines("Address 2:5020/100\nUserName Jim, 200\nUserName Jill, .7\nUserName Jack 1:2/3\n");
  ASSERT_EQ(cfg().user_names.count, 3);
  EXPECT_EQ(address_text(cfg().user_names[0].address), "2:5020/200.0");
  EXPECT_EQ(address_text(cfg().user_names[1].address), "2:5020/100.7");
  EXPECT_EQ(address_text(cfg().user_names[2].address), "1:2/3.0");
  EXPECT_EQ(akas(), (std::vector<std::string>{"2:5020/100.0"}));
}

TEST_F(KeywordListsRtoZ, AddUserNameTakesTheSameRoad) {
  // Called directly, without a file. The second call repeats the name in lower case and the third
  // passes null; neither adds an entry, which leaves two of the four calls.
  AddUserName("Jane Roe, 2:2/5");
  AddUserName("jane roe");
  AddUserName(nullptr);
  AddUserName(std::string(2000, 'n').c_str());
  ASSERT_EQ(cfg().user_names.count, 2);
  EXPECT_STREQ(cfg().user_names[0].name, "Jane Roe");
  EXPECT_EQ(address_text(cfg().user_names[0].address), "2:2/5.0");
  EXPECT_EQ(std::string(cfg().user_names[1].name), std::string(35, 'n'));
  // The current value is set only while the call runs; afterwards it must not point to text that
  // no longer exists.
  EXPECT_EQ(CurrentConfigValue(), nullptr) << "the copy is gone";
}

TEST_F(KeywordListsRtoZ, TwitSenders) {
  struct Case {
    const char* label;
    const char* lines;
    // Here a bare number does count as a node, unlike in the user name case above: "Bad Guy 13"
    // takes zone and net from the own address, or leaves them at the wildcard when there is none.
    // An address alone gives an entry with an empty name.
    std::string entry;  // "name|address" of the last entry
  } cases[] = {
      {"name alone", "TwitSender Bad Guy\n", std::string("Bad Guy|") + kAny},
      {"name and address", "TwitSender Bad Guy 2:5020/13\n", "Bad Guy|2:5020/13.0"},
      {"address alone", "TwitSender 2:5020/13\n", "|2:5020/13.0"},
      {"last word not a number", "TwitSender Bad Guy Jr\n", std::string("Bad Guy Jr|") + kAny},
      {"a node after the primary address", "Address 2:5020/100\nTwitSender Bad Guy 13\n", "Bad Guy|2:5020/13.0"},
      {"a node without an own address", "TwitSender Bad Guy 13\n", "Bad Guy|65534:65534/13.0"},
      {"cut to 35 characters", "TwitSender Somebody With A Really Long Name Indeed 2:2/2\n",
       "Somebody With A Really Long Name In|2:2/2.0"},
  };
  for (const Case& c : cases) {
    read_lines(c.lines);
    // Guards the index count - 1 below, which would be -1 for an empty list.
    ASSERT_GE(cfg().twit_names.count, 1) << c.label;
    const TwitName& t = cfg().twit_names[cfg().twit_names.count - 1];
    EXPECT_EQ(std::string(t.name) + "|" + address_text(t.address), c.entry) << c.label;
  }
}

TEST_F(KeywordListsRtoZ, TwitTopicsAndTaglines) {
  // Topics lose their quotes and taglines keep them. An unquoted topic is taken whole, not only
  // its first word.
  read_lines(
      "TwitTopic \"Buy now\"\n"
      "TwitTopic spam spam spam\n"
      "Tagline Press any key to continue.\n"
      "Tagline \"Quoted: kept\"\n"
      "TAGLINE A tagline that goes on and on well past the seventy-five characters a tagline may hold\n");
  ASSERT_EQ(cfg().twit_subjects.count, 2);
  EXPECT_STREQ(cfg().twit_subjects[0].text, "Buy now");
  EXPECT_STREQ(cfg().twit_subjects[1].text, "spam spam spam");
  ASSERT_EQ(cfg().taglines.count, 3);
  EXPECT_STREQ(cfg().taglines[0].text, "Press any key to continue.");
  EXPECT_STREQ(cfg().taglines[1].text, "\"Quoted: kept\"");
  EXPECT_EQ(std::string(cfg().taglines[2].text),
            std::string("A tagline that goes on and on well past the seventy-five characters a tagline may hold")
                .substr(0, 75));
}

TEST_F(KeywordListsRtoZ, TaglinePrefixAndTearline) {
  struct Case {
    // Both fields are checked for each line, so the one that was not named must still show its
    // default. A keyword without a value clears its field instead of keeping the default.
    const char* line;
    char prefix;
    const char* tearline;
  } cases[] = {
      {"TaglinePrefix ~", '~', "@longpid @version"},
      {"TaglinePrefix \"*\"", '*', "@longpid @version"},
      {"TaglinePrefix", '\0', "@longpid @version"},
      {"Tearline \"Yelvar @version\"", '.', "Yelvar @version"},
      {"Tearline", '.', ""},
  };
  for (const Case& c : cases) {
    read_lines(std::string(c.line) + "\n");
    EXPECT_EQ(cfg().tagline_char, c.prefix) << c.line;
    EXPECT_STREQ(cfg().tearline_text, c.tearline) << c.line;
  }
}

TEST_F(KeywordListsRtoZ, Templates) {
  struct Case {
    const char* line;
    const char* file;
    // Without a quoted description the file name stands in. A template without an address gets
    // 0:0/0.0, not the wildcard used for names.
    const char* description;
    const char* address;
  } cases[] = {
      {"Template default.tpl", "default.tpl", "default.tpl", "0:0/0.0"},
      {"Template net.tpl \"Netmail template\" 2:5020/100", "net.tpl", "Netmail template", "2:5020/100.0"},
      {"Template echo.tpl 'For echoes'", "echo.tpl", "For echoes", "0:0/0.0"},
      {"Template echo.tpl 2:5020/100.1", "echo.tpl", "echo.tpl", "2:5020/100.1"},
      {"Template \"My Template.tpl\" \"Mine\"", "My Template.tpl", "Mine", "0:0/0.0"},
      {"Template t.tpl \"A description that is longer than forty-four characters\"", "t.tpl",
       "A description that is longer than forty-four", "0:0/0.0"},
  };
  for (const Case& c : cases) {
    read_lines(std::string(c.line) + "\n");
    ASSERT_EQ(cfg().templates.count, 1) << c.line;
    const TemplateEntry& t = cfg().templates[0];
    EXPECT_STREQ(t.file, c.file) << c.line;
    EXPECT_STREQ(t.description, c.description) << c.line;
    EXPECT_EQ(address_text(t.address), c.address) << c.line;
  }
  // Templates are appended in the order read; the second line does not replace the first.
  read_lines("Template a.tpl\nTemplate b.tpl\n");
  ASSERT_EQ(cfg().templates.count, 2);
  EXPECT_STREQ(cfg().templates[1].file, "b.tpl");
}

TEST_F(KeywordListsRtoZ, CharacterSetTables) {
  const std::string home = dir_.path() + "/";
  read_lines("CharsetPair LATIN-1 IBM_PC latin1.chs\n");
  ASSERT_EQ(cfg().charset_tables.count, 1);
  // This reference is good only until the next read_lines call, which rebuilds the configuration.
  const CharsetTableEntry& e = cfg().charset_tables[0];
  EXPECT_STREQ(e.from, "LATIN-1");
  EXPECT_STREQ(e.to, "IBM PC");
  // The file is held by pointer, and building a std::string from null is undefined, so this check
  // has to stop the test.
  ASSERT_NE(e.file, nullptr);
  EXPECT_EQ(std::string(e.file), home + "latin1.chs");
  EXPECT_EQ(std::string(cfg().charset_dir), home) << "the home directory stands in";
  EXPECT_EQ(cfg().escape_tables.count, 0);

  struct Case {
    const char* label;
    const char* lines;
    int32_t charset_count, escape_count;
    // Null marks a case that must add no entry.
    const char* file;  // of the last entry, relative to the home directory when it starts without "/"
  } cases[] = {
      {"two words add nothing", "CharsetPair LATIN-1 IBMPC\n", 0, 0, nullptr},
      {"one word", "CharsetPair LATIN-1\n", 0, 0, nullptr},
      {"the source directory", "CharsetTextDir /usr/share/charsets\nCharsetPair a b x.chs\n", 1, 0,
       "/usr/share/charsets/x.chs"},
      {"a path stays", "CharsetPair a b /etc/x.chs\n", 1, 0, "/etc/x.chs"},
      {"tabs between the words", "CharsetPair\ta\tb\tx.chs\textra\n", 1, 0, "x.chs"},
      {"older form CHARSET", "CHARSET a b c.chs\n", 1, 0, "c.chs"},
      {"escape tables", "EscapeSetPair Composed cp_437 composed.esc\nEscapeSetPair MNEMONIC x mn.esc\n", 0, 2,
       "mn.esc"},
  };
  for (const Case& c : cases) {
    read_lines(c.lines);
    EXPECT_EQ(cfg().charset_tables.count, c.charset_count) << c.label;
    EXPECT_EQ(cfg().escape_tables.count, c.escape_count) << c.label;
    // The source directory is filled in only when an entry is made, so here it must still be
    // empty. The continue also avoids indexing an empty list with -1.
    if (!c.file) {
      EXPECT_EQ(cfg().charset_dir[0], '\0') << c.label;
      continue;
    }
    // Picks the list that the case fills; both have the same type, so one reference serves either.
    auto& list = c.escape_count ? cfg().escape_tables : cfg().charset_tables;
    std::string want = c.file[0] == '/' ? c.file : home + c.file;
    EXPECT_EQ(std::string(list[list.count - 1].file), want) << c.label;
  }
  // These lines look at what the last case of the loop left behind, so the escape table case has
  // to stay last. They show the upper case and the blank in place of the underscore.
  EXPECT_STREQ(cfg().escape_tables[0].from, "COMPOSED");
  EXPECT_STREQ(cfg().escape_tables[0].to, "CP 437");
}

}  // namespace
