// The two flat nodelist readers on files built by the tests: the user list
// (fixed lines, name order only) and Yelvnode (name records, the address
// order, and details from a raw FTS-0005 nodelist written here).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/nodelist_builder.h"
#include "support/tempdir.h"
#include "yall/nodelist_userlist.h"
#include "yall/nodelist_yelvnode.h"

namespace {

using nodelistfixture::UserListLine;
using nodelistfixture::YelvRecord;

// The reader's index_path is set from c_str(), so the path is a member here: the text has to stay
// alive and unchanged while the reader uses it.
class UserListTest : public ::testing::Test {
 protected:
  ftn_fidouser_nodelist_index& Open(const std::string& lines) {
    path = dir.write("NODELIST.USR", lines);
    reader.index_path = path.c_str();
    EXPECT_TRUE(reader.open_index());
    return reader;
  }
  TempDir dir;
  std::string path;
  ftn_fidouser_nodelist_index reader;
};

TEST_F(UserListTest, SearchesByNameOnly) {
  Open(UserListLine("Example, Ann", "1:2/3") + UserListLine("Other, Bob", "2:5020/1.4") +
       UserListLine("Zed, Cy", "3:1/1"));
  ASSERT_TRUE(reader.find_by_name("bob other"));
  EXPECT_STREQ(reader.entry.sysop, "Bob Other");
  EXPECT_STREQ(reader.entry.address_text, "2:5020/1.4");
  EXPECT_STREQ(reader.entry.system, "");
  EXPECT_STREQ(reader.index_file_label(), "NODELIST.USR");
  EXPECT_EQ(reader.entry_source_file(), nullptr);
  // There is no address order to search: the call fails and leaves both the order and the current
  // entry, Bob Other, as they were.
  EXPECT_FALSE(reader.find_by_address(ftn_node_address(1, 2, 3, 0)));
  EXPECT_TRUE(reader.name_order) << "the order stays name order";
  EXPECT_STREQ(reader.entry.sysop, "Bob Other");
  reader.go_first();
  EXPECT_FALSE(reader.step_back());
  EXPECT_STREQ(reader.entry.sysop, "Ann Example");
  reader.go_last();
  EXPECT_FALSE(reader.step_forward());
  EXPECT_STREQ(reader.entry.sysop, "Cy Zed");
}

TEST_F(UserListTest, NearestLineByTheDepthOfTheMatch) {
  // "Smith" sorts between these lines: "Smit," comes before it and "Smithers" after. The search
  // fails but still leaves an entry loaded, here the first line.
  Open(UserListLine("Smit, A", "1:1/1") + UserListLine("Smithers, B", "1:1/2"));
  EXPECT_FALSE(reader.find_by_name("Smith"));
  EXPECT_STREQ(reader.entry.sysop, "A Smit") << "the back step from line 1 fails: the search stays there";
}

TEST_F(UserListTest, EqualNamesAndEmptyLists) {
  Open(UserListLine("Alpha, A", "1:1/1") + UserListLine("Same, Sam", "1:1/2") + UserListLine("Same, Sam", "1:1/3") +
       UserListLine("Zulu, Z", "1:1/4"));
  ASSERT_TRUE(reader.find_by_name("Sam Same"));
  // The search may stop on either of the equal lines. From node 3, one step back has to reach node
  // 2 with exact still true; from node 2 the check after the block is enough.
  if (reader.entry.address.node == 3) {
    ASSERT_TRUE(reader.step_back());
    EXPECT_TRUE(reader.exact) << "the other equal line";
  }
  EXPECT_TRUE(reader.exact);

  // An empty list opens, but a search and a step in it both fail and the entry stays blank. A
  // missing file already fails in open_index.
  ftn_fidouser_nodelist_index empty;
  const std::string p = dir.write("EMPTY.USR", "");
  empty.index_path = p.c_str();
  ASSERT_TRUE(empty.open_index());
  EXPECT_FALSE(empty.find_by_name("Anyone"));
  EXPECT_EQ(empty.entry.address.net, 0);
  EXPECT_FALSE(empty.step_forward());

  ftn_fidouser_nodelist_index missing;
  const std::string q = dir.file("NONE.USR");
  missing.index_path = q.c_str();
  EXPECT_FALSE(missing.open_index());
}

// The last word moves to the front, followed by a comma and the rest, with capitals at the start
// of each part. A dot stays with the first part, while a separating space or underscore is
// dropped: "John.Smith" gives "Smith, John." but "ann_example" gives "Example, Ann".
TEST(YelvnodeKey, TurnsTheName) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"john smith", "Smith, John"}, {"John.Smith", "Smith, John."}, {"J. Smith", "Smith, J."},
      {"Smith", "Smith"},            {"  ann_example  ", "Example, Ann"}, {"", ""},
      {".Smith", ".Smith"}  // a separator at the first character is none,
  };
  for (const auto& c : cases) {
    char key[80];
    ftn_yelvar_nodelist_index::name_key(c.name, key);
    EXPECT_STREQ(key, c.key) << c.name;
  }
}

class YelvnodeTest : public ::testing::Test {
 protected:
  // Call this before Open. The yxn file holds the name records, yxa the address order over them
  // and yxl the raw nodelists they refer to.
  void Write(const std::vector<YelvRecord>& records, const std::string& list) {
    const nodelistfixture::YelvFiles f = nodelistfixture::BuildYelvnode(records);
    dir.write("yelvnode.yxn", f.yxn);
    dir.write("yelvnode.yxa", f.yxa);
    dir.write("yelvnode.yxl", list);
  }
  ftn_yelvar_nodelist_index& Open() {
    // This reader takes the directory and finds its files there by name, where the user list
    // reader takes the file itself.
    reader.index_path = dir.path().c_str();
    EXPECT_TRUE(reader.open_index());
    return reader;
  }
  TempDir dir;
  ftn_yelvar_nodelist_index reader;
};

TEST_F(YelvnodeTest, EntriesFromTheRawNodelist) {
  nodelistfixture::RawNodelist raw;
  raw.add(";A Comment");
  raw.add("Zone,1,Zone_One,Somewhere,Zed_Coordinator,1-555-1,9600,CM");
  raw.add("Hub,3,Hub_Box,Hub_Town,Ann_Example,1-555-3,2400,XA");
  raw.add(",4,Node_Four,Town,Bob_Other,-Unpublished-,300");
  dir.write("NODELIST.123", raw.text);
  // Each record gives a row of the list file, the byte offset of a line in that raw nodelist, the
  // address and the name. Row 0 is NODELIST.123; 255 stands for no row, which leaves just the
  // index data.
  Write({{0, static_cast<uint32_t>(raw.offsets[1]), {1, 0, 0, 0}, "Coordinator, Zed"},
         {0, static_cast<uint32_t>(raw.offsets[2]), {1, 1, 3, 0}, "Example, Ann"},
         {0, static_cast<uint32_t>(raw.offsets[3]), {1, 1, 4, 0}, "Other, Bob"},
         {0, static_cast<uint32_t>(raw.offsets[0]), {1, 1, 5, 0}, "Commented, Carl"},
         {255, 0, {1, 1, 6, 0}, "Rowless, Rita"}},
        "NODELIST.123 12345\r\n");
  Open();
  ASSERT_TRUE(reader.find_by_name("ann example"));
  EXPECT_STREQ(reader.entry.status, "Hub");
  EXPECT_STREQ(reader.entry.system, "Hub Box");
  EXPECT_STREQ(reader.entry.baud, "2400");
  EXPECT_STREQ(reader.entry.address_text, "1:1/3");
  EXPECT_STREQ(reader.entry_source_file(), "NODELIST.123");
  EXPECT_STREQ(reader.index_file_label(), "YELVNODE.YXN");
  ASSERT_EQ(reader.nodelists().size(), 1u);
  EXPECT_EQ(reader.nodelists()[0].stamp, 12345u);

  // Searching by address also switches the order that go_first and step_forward follow, and the
  // index label with it.
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 1, 4, 0)));
  EXPECT_STREQ(reader.entry.sysop, "Bob Other");
  EXPECT_STREQ(reader.index_file_label(), "YELVNODE.YXA");
  reader.go_first();
  EXPECT_EQ(reader.entry.address.zone, 1) << "the zone entry first";
  EXPECT_STREQ(reader.entry.address_text, "") << "a net of 0 prints as nothing";
  ASSERT_TRUE(reader.step_forward());
  EXPECT_STREQ(reader.entry.sysop, "Ann Example");

  // This record's offset leads to the comment line, so the name comes from the index and the
  // details stay empty.
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 1, 5, 0)));
  EXPECT_STREQ(reader.entry.sysop, "Carl Commented") << "a ';' line is not parsed";
  EXPECT_STREQ(reader.entry.system, "");
  EXPECT_STREQ(reader.entry_source_file(), "NODELIST.123");
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 1, 6, 0)));
  EXPECT_STREQ(reader.entry.sysop, "Rita Rowless");
  EXPECT_STREQ(reader.entry.phone, "");
  EXPECT_STREQ(reader.entry_source_file(), "YELVNODE.YXA") << "no row: the index label";

  // The address lies past the last one, and the failed search stays on that last entry.
  EXPECT_FALSE(reader.find_by_address(ftn_node_address(1, 1, 9, 0)));
  EXPECT_STREQ(reader.entry.address_text, "1:1/6");
}

// Nine other names sort before the three equal ones. The search has to end on the first of these,
// node 20, so a step back from there cannot land on another equal name.
TEST_F(YelvnodeTest, ThreeEqualNamesLandOnTheFirst) {
  std::vector<YelvRecord> records;
  for (uint16_t i = 1; i <= 9; ++i) records.push_back({255, 0, {2, 2, i, 0}, "Name" + std::to_string(i) + ", X"});
  for (uint16_t i = 20; i < 23; ++i) records.push_back({255, 0, {2, 3, i, 0}, "Same, Sam"});
  Write(records, "");
  Open();
  ASSERT_TRUE(reader.find_by_name("Sam Same"));
  EXPECT_EQ(reader.entry.address.node, 20);
  EXPECT_FALSE(reader.step_back() && reader.exact);
}

TEST_F(YelvnodeTest, DamagedIndexesAreRefused) {
  // Fewer name records than the address order promises.
  const nodelistfixture::YelvFiles f = nodelistfixture::BuildYelvnode({{255, 0, {1, 1, 1, 0}, "A, B"}, {255, 0, {1, 1, 2, 0}, "C, D"}});
  dir.write("yelvnode.yxn", f.yxn.substr(0, 48));
  dir.write("yelvnode.yxa", f.yxa);
  dir.write("yelvnode.yxl", "");
  reader.index_path = dir.path().c_str();
  EXPECT_FALSE(reader.open_index());
  EXPECT_NE(reader.damage().find("yelvnode.yxa"), std::string::npos) << reader.damage();

  // A record number beyond the name records.
  dir.write("yelvnode.yxn", f.yxn);
  // The length is given because the bytes contain zeros; without it the string would end at the
  // first one and be empty.
  dir.write("yelvnode.yxa", std::string("\x00\x00\x07\x00", 4));
  // A bad record number does not stop the open; it is noticed when an entry is read through it.
  ASSERT_TRUE(reader.open_index());
  reader.find_by_address(ftn_node_address(1, 1, 2, 0));
  reader.go_last();
  EXPECT_NE(reader.damage().find("beyond"), std::string::npos) << reader.damage();

  dir.write("yelvnode.yxa", f.yxa);
  std::remove(dir.file("yelvnode.yxl").c_str());
  EXPECT_FALSE(reader.open_index()) << "the list file is needed";
}

TEST(YelvnodeList, Lines) {
  std::string path;
  uint32_t stamp = 0;
  // Leading blanks are skipped, the path ends at the next blank and the number after it is the
  // stamp. A line of blanks has no path and gives false.
  ASSERT_TRUE(parse_yelvnode_list_line("  /fido/NODELIST.123   1234567\n", path, stamp));
  EXPECT_EQ(path, "/fido/NODELIST.123");
  EXPECT_EQ(stamp, 1234567u);
  EXPECT_FALSE(parse_yelvnode_list_line("   \n", path, stamp));
}

}  // namespace
