// Group blocks in the configuration: the store they build, the group file,
// the item file, the items group-capable keywords store, and the closing
// steps that mark the Internet areas.

#include <gtest/gtest.h>

#include <strings.h>

#include <iterator>
#include <string>

#include "app/config/config_source.h"
#include "app/config/group_block.h"
#include "support/config_fixture.h"
#include "yall/groupset.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

using GroupBlocks = ConfigTest;

// Runs small configuration files through the reader and checks which groups, patterns and items
// land in the global g_group_settings. The tests share the ConfigTest fixture under local aliases;
// its write() makes the files and read() runs the reader over them. ItemsInsideABlock calls the
// keyword handlers directly, to reach the stored bytes. The last test installs hooks and a small
// area table to see what is changed after the outermost file ends.
TEST_F(GroupBlocks, BlocksBuildTheStore) {
  write("y.cfg",
        "GROUP Fido.* more words\n"
        "MEMBERPATTERNS LOCAL.*, NET*\tOTHER\n"
        "ENDOFGROUP\n"
        "MEMBERPATTERNS OUTSIDE.*\n"  // outside a block: nothing
        "GROUP *\n"
        "ENDOFGROUP\n");
  read("y.cfg");
  EXPECT_EQ(errors(), 0u);
  GroupSettings& g = *g_group_settings;
  ASSERT_EQ(g.group_count(), 2);
  // A group's own name is stored as its first pattern: Fido.*, LOCAL.*, NET* and OTHER make 4, and
  // * makes 5. The extra words after Fido.* add nothing.
  ASSERT_EQ(g.pattern_count(), 5);
  EXPECT_STREQ(g.name(g.pattern(0).name), "Fido.*");
  EXPECT_STREQ(g.name(g.pattern(3).name), "OTHER");
  EXPECT_EQ(config_reader().groups_seen, 2);
  EXPECT_FALSE(config_reader().group_block);

  struct Case {
    const char* echoid;
    const char* pattern;
    int32_t group;
  } cases[] = {
      {"FIDO.TEST", "Fido.*", 0}, {"local.x", "LOCAL.*", 0}, {"NETMAIL", "NET*", 0},
      {"other", "OTHER", 0},      {"OUTSIDE.A", "*", 1},      {"", "*", 1},
  };
  // select() ignores case and also makes the group of the matching pattern current. OUTSIDE.A
  // falls to * because the line outside the blocks stored no pattern.
  for (const Case& c : cases) {
    const char* p = g.select(c.echoid);
    ASSERT_NE(p, nullptr) << c.echoid;
    EXPECT_STREQ(p, c.pattern) << c.echoid;
    EXPECT_EQ(g.current_group(), c.group) << c.echoid;
  }
}

TEST_F(GroupBlocks, FirstGroupCreatesTheItemFileAndTheEndClosesIt) {
  write("y.cfg", "GROUP A*\nENDOFGROUP\n");
  read("y.cfg");
  // GROUP alone creates the file, even though this block stores no item.
  EXPECT_TRUE(file_exists(dir_.file("yelvrand.yew").c_str()));
  EXPECT_FALSE(group_item_file().isopen());
  EXPECT_EQ(g_group_settings->item_file(), nullptr);
}

TEST_F(GroupBlocks, BlockLeftOpenRunsIntoIncludes) {
  write("inc.cfg", "MEMBERPATTERNS FROM.INCLUDE\n");
  write("y.cfg", "GROUP A*\nINCLUDE inc.cfg\n");
  read("y.cfg");
  EXPECT_TRUE(config_reader().group_block);
  ASSERT_EQ(g_group_settings->pattern_count(), 2);
  EXPECT_STREQ(g_group_settings->name(g_group_settings->pattern(1).name), "FROM.INCLUDE");
}

TEST_F(GroupBlocks, ItemsInsideABlock) {
  // What the group-capable handlers do: inside a block the value is an
  // item; outside it they set the record.
  EXPECT_FALSE(StoreGroupText(kItemOrigin, "outside"));
  // CfgGroup takes the group's name from current_value, so the test points it at G1 before the
  // call.
  char value[] = "G1";
  config_reader().current_value = value;
  CfgGroup();
  EXPECT_TRUE(StoreGroupText(kItemOrigin, "First origin"));
  EXPECT_TRUE(StoreGroupNumber(kItemQuoteWrap, 0x01020304));
  EXPECT_TRUE(StoreGroupText(kItemOrigin, "Second"));
  CfgEndOfGroup();
  EXPECT_FALSE(StoreGroupNumber(kItemQuoteWrap, 1));
  // Closing comes before reading the bytes back, so that buffered writes have reached the file.
  // The store must then let go of the closed file.
  group_item_file().fclose();
  g_group_settings->set_item_file(nullptr);
  g_group_settings->finish();

  // The group file form: the items' bytes back to back.
  std::string bytes = TempDir::read(dir_.file("yelvrand.yew"));
  // Texts keep their ending zero and the number is stored lowest byte first: 13 + 4 + 7 = 24
  // bytes. The explicit length is needed because the literal holds zeros.
  EXPECT_EQ(bytes, std::string("First origin\0\x04\x03\x02\x01Second\0", 24));

  yfile f;
  ASSERT_TRUE(f.fopen(dir_.file("yelvrand.yew").c_str(), "rb"));
  g_group_settings->set_item_file(&f);
  ASSERT_NE(g_group_settings->select("G1"), nullptr);
  char buf[64] = {};
  EXPECT_EQ(g_group_settings->get_item(kItemQuoteWrap, buf, 4), 1);
  EXPECT_EQ(std::string(buf, 4), "\x04\x03\x02\x01");
  // The result is the number of items of that kind, here two; either text may come back.
  EXPECT_EQ(g_group_settings->get_item(kItemOrigin, buf, -1), 2);
  EXPECT_TRUE(std::string(buf) == "First origin" || std::string(buf) == "Second") << buf;
  EXPECT_EQ(g_group_settings->get_item(kItemTearline, buf, -1), 0);
  // f is local while the store is global, so the pointer must be cleared before f goes away.
  g_group_settings->set_item_file(nullptr);
}

TEST_F(GroupBlocks, GroupFileIsReadOnlyWithoutGroupsInTheMainFile) {
  write("yelvrand.cfg", "GROUP FromGroupFile\nENDOFGROUP\nMAILROBOT InGroupFile\n");
  write("y.cfg", "MAILROBOT Main\n");
  read("y.cfg");
  EXPECT_EQ(robots(), (std::vector<std::string>{"Main", "InGroupFile"}));
  EXPECT_EQ(g_group_settings->group_count(), 1);
  // -1 tells that the group file was read; without such a file the value stays 0.
  EXPECT_EQ(config_reader().groups_seen, -1);
  EXPECT_STREQ(g_config->groups_source.path, dir_.file("yelvrand.cfg").c_str()) << "completed in place";

  SetUp();
  write("y.cfg", "GROUP InMain\nENDOFGROUP\nMAILROBOT Main\n");
  read("y.cfg");
  EXPECT_EQ(robots(), (std::vector<std::string>{"Main"}));
  EXPECT_EQ(g_group_settings->group_count(), 1);
  EXPECT_STREQ(g_group_settings->name(0), "InMain");
}

TEST_F(GroupBlocks, MissingGroupFileIsNoError) {
  write("y.cfg", "MAILROBOT Main\n");
  read("y.cfg");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(config_reader().groups_seen, 0);
}

}  // namespace

namespace {

// ---- the closing steps ---------------------------------------------------------

struct FakeArea {
  const char* echoid;
  uint32_t type;
};
FakeArea g_areas[] = {{"NET.MAIL", 0x01}, {"COMP.LANG.C", 0x04}, {"ALT.TEST", 0x04}, {"LIST.AREA", 0x10},
                      {"SOUP.MAIL", 0x10}, {"UNLISTED", 0x04}};

// Returns a pointer into the table, so the closing steps change the type in place. An unlisted
// name such as nosuch.group gives null.
uint32_t* fake_area_type(const char* echoid) {
  for (FakeArea& a : g_areas)
    if (strcasecmp(a.echoid, echoid) == 0) return &a.type;
  return nullptr;
}

using ClosingSteps = ConfigTest;

TEST_F(ClosingSteps, InternetAreasAreMarked) {
  // Static, so that the lambda can count without a capture.
  static int after = 0;
  config_reader_hooks().area_type_word = fake_area_type;
  config_reader_hooks().after_closing = [] { ++after; };
  std::string groups = write("newsgroups.lst",
                             "comp.lang.c: the C language\n"
                             "NET.MAIL!\n"
                             "alt.test more\n"
                             "unlisted\n"  // no cut character: no change
                             "nosuch.group:\n");
  copy_bounded(g_config->soup_newsgroups_file, groups.c_str(), sizeof g_config->soup_newsgroups_file);
  copy_bounded(g_config->soup_email_area, "soup.mail", sizeof g_config->soup_email_area);
  copy_bounded(g_config->mailing_lists.append().echoid, "LIST.AREA", 81);
  write("y.cfg", "INCLUDE inc.cfg\n");
  write("inc.cfg", "MAILROBOT X\n");
  read("y.cfg");
  EXPECT_EQ(after, 1) << "once, after the outermost file";
  // In the order of g_areas: types 0x01 and 0x10 both end as 0x2003, and 0x04 becomes 0x200C.
  // UNLISTED keeps 0x04.
  uint32_t expected[] = {0x2003, 0x200C, 0x200C, 0x2003, 0x2003, 0x04};
  for (size_t i = 0; i < std::size(g_areas); ++i) EXPECT_EQ(g_areas[i].type, expected[i]) << g_areas[i].echoid;
  EXPECT_EQ(config_sources().count, 3) << "the newsgroups file is a source too";
}

}  // namespace
