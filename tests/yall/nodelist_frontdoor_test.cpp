// The FrontDoor nodelist index reader on B-trees built by the tests: the
// name key, searches and nearest matches, in-order walks over deep trees,
// details from the raw nodelist, the private lists and FDNODE.FDA, and
// damaged trees refused.

#include "yall/nodelist_frontdoor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/nodelist_builder.h"
#include "support/tempdir.h"

namespace {

using nodelistfixture::Address;
using nodelistfixture::FdKey;

// The key has a fixed width of 15 characters. The word after the last blank goes first, then one
// blank, then the rest, all in capitals and padded or cut: LONGLASTNAME takes 12, the blank makes
// 13, and only QU of QUENTIN still fits. A trailing blank counts as that last blank, so "Ann  "
// has an empty last word and its key starts with a blank.
TEST(FdNameKey, TurnsCapitalisesAndFits) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"sysop", "SYSOP          "},
      {"Ann Example", "EXAMPLE ANN    "},
      {"Quentin Longlastname", "LONGLASTNAME QU"},
      {"A B C", "C A B          "},
      {"Ann  ", " ANN           "},
  };
  for (const auto& c : cases) {
    // 15 key characters and the closing zero.
    char key[16];
    ftn_frontdoor_nodelist_index::name_key(c.name, key);
    EXPECT_STREQ(key, c.key) << c.name;
  }
}

class FdTest : public ::testing::Test {
 protected:
  // One key per line of a raw nodelist NODELIST.123, the sysop from the line.
  void AddNode(Address a, const std::string& sysop, uint8_t status = 0) {
    std::string s = sysop;
    for (char& c : s)
      if (c == ' ') c = '_';
    // Taken before the add, so that it is the number of the line about to be added and
    // details_offset(line) below points into that same line.
    const size_t line = raw.offsets.size();
    // Only status 4 gets a word in the first field. Any other status leaves it empty, so the line
    // starts with its comma.
    raw.add(std::string(status == 4 ? "Hub" : "") + "," + std::to_string(a.node) + ",System_" +
            std::to_string(a.node) + ",Town," + s + ",1-555-" + std::to_string(a.node) + ",9600,CM,XA");
    char name[16];
    // The stored name comes from the reader's own name_key, whose literal results FdNameKey
    // checks.
    ftn_frontdoor_nodelist_index::name_key(sysop.c_str(), name);
    // The details word is a plain offset into the raw nodelist here. The tests that want another
    // details file set bits from 24 upwards in it and push their keys themselves.
    keys.push_back({a, name, static_cast<uint32_t>(raw.details_offset(line)), status});
  }
  // Call this after the last key is added, since it writes keys and raw as they stand. max_keys
  // limits the keys in a block, so a small value gives a deep tree from few keys. "123" in the
  // address index is the extension under which the raw nodelist is written.
  void Write(int max_keys = 32) {
    dir.write("NODELIST.FDX", nodelistfixture::BuildFdAddressIndex(keys, "123", max_keys));
    dir.write("USERLIST.FDX", nodelistfixture::BuildFdNameIndex(keys, max_keys));
    dir.write("NODELIST.123", raw.text);
  }
  ftn_frontdoor_nodelist_index& Open() {
    reader.index_path = dir.path().c_str();
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(reader.open_index());
    return reader;
  }

  TempDir dir;
  nodelistfixture::RawNodelist raw;
  // Both index files are built from this one list, so an address and a name lead to the same
  // details word.
  std::vector<FdKey> keys;
  ftn_frontdoor_nodelist_index reader;
};

TEST_F(FdTest, AddressSearchFillsTheEntryFromTheRawNodelist) {
  AddNode({1, 2, 3, 0}, "Ann Example", 4);
  AddNode({1, 3, 1, 0}, "Bob Other");
  Write();
  Open();
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 2, 3, 0)));
  EXPECT_STREQ(reader.entry.status, "Hub");
  EXPECT_STREQ(reader.entry.system, "System 3");
  EXPECT_STREQ(reader.entry.sysop, "Ann Example");
  EXPECT_STREQ(reader.entry.phone, "1-555-3");
  EXPECT_STREQ(reader.entry.baud, "9600");
  EXPECT_STREQ(reader.entry.flags, "CM,XA");
  EXPECT_STREQ(reader.entry_source_file(), "NODELIST.123");
  EXPECT_STREQ(reader.index_file_label(), "NODELIST.FDX");
  // The name search goes through the other index, which changes the label, and it ignores case.
  ASSERT_TRUE(reader.find_by_name("bob other"));
  EXPECT_STREQ(reader.entry.address_text, "1:3/1");
  EXPECT_STREQ(reader.index_file_label(), "USERLIST.FDX");
}

TEST_F(FdTest, BetweenTwoKeysTheDeeperMatchWins) {
  AddNode({1, 2, 3, 0}, "Ann Example");
  AddNode({1, 3, 1, 0}, "Bob Other");
  AddNode({1, 3, 9, 0}, "Cid Third");
  Write();
  Open();
  // 1:2/5 falls between 1:2/3 and 1:3/1. The smaller key shares zone and net with it, the greater
  // one only the zone, so the reader ends on the smaller although the search fails.
  EXPECT_FALSE(reader.find_by_address(ftn_node_address(1, 2, 5, 0)));
  EXPECT_STREQ(reader.entry.address_text, "1:2/3") << "agrees in zone and net with the smaller key";
  // 1:3/5 falls between 1:3/1 and 1:3/9, which both share zone and net with it, so the depth of
  // the match does not decide.
  EXPECT_FALSE(reader.find_by_address(ftn_node_address(1, 3, 5, 0)));
  EXPECT_STREQ(reader.entry.address_text, "1:3/9") << "both agree in net: the greater key stays";
}

TEST_F(FdTest, WalksDeepTreesInKeyOrderBothWays) {
  // Keys are added in address order, 5 nets of 9 nodes and then three more, 48 in all. The checks
  // on positions in the walk below depend on that order.
  for (uint16_t net = 1; net <= 5; ++net)
    for (uint16_t node = 1; node <= 9; ++node)
      AddNode({1, net, node, 0}, "Op" + std::to_string(net) + " N" + std::to_string(node));
  AddNode({1, 6, 1, 0}, "Same Name");
  AddNode({1, 6, 2, 0}, "Same Name");
  AddNode({1, 6, 3, 0}, "Same Name");
  Write(2);  // two keys a block: a tree of several levels
  Open();
  // The result is not checked. The search comes before go_first so that the walk is one over the
  // address index.
  reader.find_by_address(ftn_node_address());
  reader.go_first();
  // go_first already shows the first entry, and step_forward adds only those after it.
  std::vector<std::string> seen{reader.entry.address_text};
  while (reader.step_forward()) seen.push_back(reader.entry.address_text);
  // Fatal, because seen[9] below needs a full list.
  ASSERT_EQ(seen.size(), keys.size());
  EXPECT_EQ(seen.front(), "1:1/1");
  // Nine nodes a net, so index 9 is the first node of net 2.
  EXPECT_EQ(seen[9], "1:2/1");
  EXPECT_EQ(seen.back(), "1:6/3");
  EXPECT_FALSE(reader.step_forward());
  EXPECT_STREQ(reader.entry.address_text, "1:6/3") << "unchanged at the last key";
  // Starts on the last entry. Each successful step lowers it before comparing, so it ends at 0
  // only if the walk back met every entry of the walk forward.
  size_t back = seen.size() - 1;
  while (reader.step_back()) ASSERT_EQ(seen[--back], reader.entry.address_text);
  EXPECT_EQ(back, 0u);
  reader.go_last();
  EXPECT_STREQ(reader.entry.address_text, "1:6/3");

  // Upper blocks hold keys of their own, not just separators, so finding every key also covers
  // matches above the leaves.
  for (const FdKey& k : keys) ASSERT_TRUE(reader.find_by_address(ftn_node_address(k.address.zone, k.address.net, k.address.node, 0)));
  // With two keys a block the three equal names cannot share one block, so the search has to look
  // beyond the block of its first match.
  ASSERT_TRUE(reader.find_by_name("Same Name"));
  EXPECT_STREQ(reader.entry.address_text, "1:6/1") << "the first of the equal names";
  // The last key is 1:6/3, which has the same name, so only the address can show that the position
  // came back.
  reader.save_position();
  reader.go_last();
  reader.restore_position();
  EXPECT_STREQ(reader.entry.address_text, "1:6/1");
}

TEST_F(FdTest, DetailsFromTheNodeDatabase) {
  // Bit 24 of the details word sends the reader to FDNODE.FDA. The three words are identical, so
  // the record has to be found by its address.
  keys.push_back({{2, 5020, 1, 0}, "", 1u << 24, 0});
  keys.push_back({{2, 5020, 2, 0}, "", 1u << 24, 0});
  keys.push_back({{2, 5020, 3, 0}, "", 1u << 24, 0});
  Write();
  // Same address as the next record and placed before it, so a reader that ignored the first word
  // would show "Not This".
  nodelistfixture::FdaRecord skipped{1, 4, {2, 5020, 1, 0}, 0, 7, "Skipped", "", "", "Not This"};
  nodelistfixture::FdaRecord used{0, 9, {2, 5020, 1, 0}, 0x2 | 0x800000 | 0x80000, 8, "Data System", "7-495-1",
                                   "Moscow", "Dee Base"};
  // 60 characters for a field that holds 30, to check that the stored length is not believed
  // beyond the field.
  nodelistfixture::FdaRecord fast{0, 0, {2, 5020, 2, 0}, 0, 19, std::string(60, 'S'), "", "", ""};
  dir.write("FDNODE.FDA", nodelistfixture::FdaBytes(skipped) + nodelistfixture::FdaBytes(used) +
                              nodelistfixture::FdaBytes(fast));
  Open();
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(2, 5020, 1, 0)));
  EXPECT_STREQ(reader.entry.sysop, "Dee Base") << "a record with a non-zero first word is skipped";
  // The index key carries status 0, so this word comes from the record.
  EXPECT_STREQ(reader.entry.status, "Point");
  EXPECT_STREQ(reader.entry.baud, "") << "speed code 8 has no speed";
  EXPECT_STREQ(reader.entry.flags, "CM,LO,XA");
  EXPECT_STREQ(reader.entry.location, "Moscow");
  EXPECT_STREQ(reader.entry_source_file(), "FDNODE.FDA");
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(2, 5020, 2, 0)));
  EXPECT_STREQ(reader.entry.baud, "115200");
  EXPECT_EQ(std::string(reader.entry.system), std::string(30, 'S')) << "the length byte is held to the field";
  // The key exists, so the search succeeds. The fields must be emptied, or details of the node
  // found before would stay in the entry.
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(2, 5020, 3, 0)));
  EXPECT_STREQ(reader.entry.sysop, "") << "no record: no details";
}

TEST_F(FdTest, PrivateListsByMailer) {
  nodelistfixture::RawNodelist pvt;
  // The status field is empty, so the "Pvt" expected below comes from the status 5 of the key.
  pvt.add(",9,Private_Box,Here,Pat_Private,-Unpublished-,300");
  pvt.add(";A comment line");
  // Bit 28 selects the private node list and bit 29 the private point list. The low bits remain
  // the offset within that list.
  keys.push_back({{1, 9, 9, 0}, "", static_cast<uint32_t>(pvt.details_offset(0)) | 1u << 28, 5});
  // Uses the start of the line and not its details offset, so that the ';' is the first byte read.
  keys.push_back({{1, 9, 10, 0}, "", static_cast<uint32_t>(pvt.offsets[1]) | 1u << 28, 5});
  keys.push_back({{1, 9, 9, 1}, "", static_cast<uint32_t>(pvt.details_offset(0)) | 1u << 29, 9});
  Write();
  // Both lists have the same text, so only the source file name tells which one was read.
  dir.write("FDNET.PVT", pvt.text);
  dir.write("FDPOINT.PVT", pvt.text);
  Open();
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 9, 9, 0)));
  EXPECT_STREQ(reader.entry.sysop, "Pat Private");
  EXPECT_STREQ(reader.entry.status, "Pvt");
  EXPECT_STREQ(reader.entry_source_file(), "FDNET.PVT");
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 9, 10, 0)));
  EXPECT_STREQ(reader.entry.sysop, "") << "a line beginning with ';' gives no details";
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 9, 9, 1)));
  EXPECT_STREQ(reader.entry_source_file(), "FDPOINT.PVT");
  EXPECT_STREQ(reader.entry.sysop, "Pat Private");

  // The file may be empty: its presence alone makes the reader use the IM names. The index is
  // opened again to take note of it.
  dir.write("IMNODE.CTL", "");
  Open();
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 9, 9, 0)));
  EXPECT_STREQ(reader.entry_source_file(), "IMNET.PVT");
  EXPECT_STREQ(reader.entry.sysop, "") << "IMNET.PVT is missing";
}

TEST_F(FdTest, MissingIndexesAreRefusedAndAnEmptyIndexOpens) {
  // Set by hand, since Open() expects success.
  reader.index_path = dir.path().c_str();
  EXPECT_FALSE(reader.open_index());
  dir.write("NODELIST.FDX", nodelistfixture::BuildFdAddressIndex({}, "123"));
  EXPECT_FALSE(reader.open_index()) << "USERLIST.FDX missing";
  dir.write("USERLIST.FDX", nodelistfixture::BuildFdNameIndex({}));
  ASSERT_TRUE(reader.open_index());
  // An index without keys is valid: searches and steps just fail, and no damage is reported.
  EXPECT_FALSE(reader.find_by_name("Anyone"));
  EXPECT_FALSE(reader.step_forward());
  EXPECT_TRUE(reader.damage().empty());
}

TEST_F(FdTest, DamagedTreesAreRefusedWithAMessage) {
  struct Case {
    const char* what;
    size_t at;  // in NODELIST.FDX
    // An empty string means that the file is cut at the offset instead of being overwritten.
    std::string bytes;
    const char* message;
  };
  // Three keys under a root of one key: root block 1 (children 2 and 3).
  const Case cases[] = {
      {"key count over 32", 741 * 1, std::string(1, '\x21'), "32 keys"},
      {"child outside the file", 741 * 1 + 1, std::string("\x40\x00", 2), "outside the file"},
      {"child leading back to the root", 741 * 1 + 1, std::string("\x01\x00", 2), "loop"},
      {"a child block without keys", 741 * 2, std::string(1, '\0'), "without keys"},
      {"a file cut inside its last block", 741 * 3 + 100, "", "outside the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With one key a block these make a root and two children. Blocks are 741 bytes, block 0 comes
    // before the root, and a block starts with its key count and then a two-byte child number, low
    // byte first.
    std::vector<FdKey> ks = {{{1, 1, 1, 0}, "A", 0, 0}, {{1, 1, 2, 0}, "B", 0, 0}, {{1, 1, 3, 0}, "C", 0, 0}};
    std::string fdx = nodelistfixture::BuildFdAddressIndex(ks, "123", 1);
    if (c.bytes.empty()) {
      fdx.resize(c.at);
    } else {
      // Replaces as many bytes as it puts in, so the later blocks keep their places.
      fdx.replace(c.at, c.bytes.size(), c.bytes);
    }
    TempDir d;
    d.write("NODELIST.FDX", fdx);
    d.write("USERLIST.FDX", nodelistfixture::BuildFdNameIndex(ks, 1));
    ftn_frontdoor_nodelist_index r;
    r.index_path = d.path().c_str();
    // Opening succeeds in all the cases, since the damage shows only when a block is read.
    ASSERT_TRUE(r.open_index());
    r.find_by_address(ftn_node_address(1, 1, 1, 0));
    // The search for the smallest key need not touch block 3, which two of the cases could depend
    // on. Four steps are more than the two keys left, so the walk reaches every block.
    for (int i = 0; i < 4; ++i) r.step_forward();
    EXPECT_NE(r.damage().find(c.message), std::string::npos) << r.damage();
    EXPECT_NE(r.damage().find("NODELIST.FDX"), std::string::npos) << r.damage();
  }
}

}  // namespace
