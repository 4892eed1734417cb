// The Version 7 nodelist index reader on index files built by the tests:
// searches by address and name, the walk along the leaf chain, entries
// from NODEX.DAT and from NODEX.DTP, and damaged files refused.

#include "yall/nodelist_version7.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/nodelist_builder.h"
#include "support/tempdir.h"

namespace {

using nodelistfixture::Address;
using nodelistfixture::V7Node;

// Builds a node with the usual details, which tests then change. The speed is in units of 300, so
// 32 reads back as 9600. No extension line is set, so such a node gets its entry from NODEX.DAT.
V7Node Node(Address a, const std::string& sysop, const std::string& system = "Some System") {
  V7Node n;
  n.address = a;
  n.sysop = sysop;
  n.system = system;
  n.location = "Some Town";
  n.phone = "1-555-0100";
  n.baud = 32;
  return n;
}

class V7Test : public ::testing::Test {
 protected:
  // A small max_keys spreads few nodes over many blocks. With sdx the name index is written only
  // under its other name. Without dtp no NODEX.DTP is written, but one from an earlier call in the
  // same directory is not removed.
  void Write(const std::vector<V7Node>& nodes, int max_keys = 0, bool sdx = false, bool dtp = true) {
    files = nodelistfixture::BuildV7(nodes, max_keys);
    dir.write("NODEX.NDX", files.ndx);
    dir.write(sdx ? "NODEX.SDX" : "SYSOP.NDX", files.sdx);
    dir.write("NODEX.DAT", files.dat);
    if (dtp) dir.write("NODEX.DTP", files.dtp);
  }
  ftn_version7_nodelist_index& Open() {
    reader.index_path = dir.path().c_str();
    // Does not stop the test on failure, as the function returns a value and a fatal assertion
    // needs a void one.
    EXPECT_TRUE(reader.open_index());
    return reader;
  }

  TempDir dir;
  nodelistfixture::V7Files files;
  ftn_version7_nodelist_index reader;
};

// Two bytes, low byte first, hold three characters as digits in base 40, where 0 is a blank and 1
// is E. The value 1 gives digits 0, 0, 1, and 40 gives 0, 1, 0. The value 65535 has 40 as its
// first digit, one past the highest valid digit 39.
TEST(V7Packing, UnpacksWholePairs) {
  char out[16];
  const uint8_t one[] = {0x01, 0x00};
  EXPECT_EQ(unpack_v7_text(one, 2, out, sizeof out), 3);
  EXPECT_STREQ(out, "  E");
  const uint8_t forty[] = {40, 0, 0xFF};  // the odd byte is not unpacked
  unpack_v7_text(forty, 3, out, sizeof out);
  EXPECT_STREQ(out, " E ");
  const uint8_t high[] = {0xFF, 0xFF};  // 65535: beyond the alphabet, still printable
  unpack_v7_text(high, 2, out, sizeof out);
  EXPECT_EQ(std::string(out).size(), 3u);
  // Room for three bytes leaves two characters and the closing zero, and the return value counts
  // only the characters.
  EXPECT_EQ(unpack_v7_text(high, 2, out, 3), 2) << "kept to the room given";
}

TEST_F(V7Test, EntryFromTheExtensionLine) {
  V7Node hub = Node({1, 2, 3, 0}, "Ann Example");
  // The line differs from the record's own system and town, so the checks show which of the two
  // was used.
  hub.dtp_line = "Hub,3,Hub_System,Hub_Town,Ann_Example,1-555-3,9600,CM,XA";
  Write({hub, Node({1, 2, 4, 0}, "Bob Other")});
  Open();
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 2, 3, 0)));
  EXPECT_STREQ(reader.entry.status, "Hub");
  EXPECT_STREQ(reader.entry.system, "Hub System");
  EXPECT_STREQ(reader.entry.flags, "CM,XA");
  EXPECT_STREQ(reader.entry.address_text, "1:2/3");
  EXPECT_STREQ(reader.entry_source_file(), "NODEX.DTP");
  EXPECT_STREQ(reader.index_file_label(), "NODEX.NDX");
  // The next node has no extension line, so its source file is null: the details come from the
  // data record. A step also clears exact, which belongs to searches.
  ASSERT_TRUE(reader.step_forward());
  EXPECT_EQ(reader.entry_source_file(), nullptr);
  EXPECT_FALSE(reader.exact);
}

TEST_F(V7Test, EntryFromTheDataRecord) {
  // Capitals in the record, while the entry is expected as "Hub System": the reader changes the
  // case of packed text.
  V7Node hub = Node({1, 2, 3, 0}, "Ann Example", "HUB SYSTEM");
  hub.node_flags = 0x0001 | 0x0010;
  // The node has an extension line but NODEX.DTP is not written. The reader must fall back to the
  // record, or the system would read "X".
  hub.dtp_line = "Hub,3,X,Y,Z,P,300";
  V7Node zone = Node({1, 0, 0, 0}, "Zed Coordinator");
  // Bits 0 and 3 together. Bit 0 alone would give "Hub", as for the node above.
  zone.node_flags = 0x0001 | 0x0008;
  V7Node point = Node({1, 2, 3, 7}, "Pat Point");
  point.is_point = true;
  Write({hub, zone, point}, 0, false, /*dtp=*/false);
  Open();
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 2, 3, 0)));
  EXPECT_STREQ(reader.entry.status, "Hub") << "node-flag bit 0";
  EXPECT_STREQ(reader.entry.flags, "CM") << "bit 4, its comma dropped";
  EXPECT_STREQ(reader.entry.baud, "9600");
  EXPECT_STREQ(reader.entry.system, "Hub System");
  EXPECT_STREQ(reader.entry.sysop, "Ann Example");
  EXPECT_STREQ(reader.entry.location, "Some Town");
  EXPECT_STREQ(reader.entry.phone, "1-555-0100");
  EXPECT_EQ(reader.entry_source_file(), nullptr);
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 0, 0, 0)));
  EXPECT_STREQ(reader.entry.status, "Zone") << "the highest of bits 0-3";
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 2, 3, 7)));
  EXPECT_EQ(reader.entry.address.point, 7) << "a point record's point is its hub field";

  // One name for each bit of the modem byte, with its own comma. Slots not listed are empty
  // strings.
  const char modem[8][kV7FlagNameSize] = {"V34,", "", "HST,"};
  // The reader gets a pointer to the array, so the array has to live as long as the searches that
  // use it.
  reader.modem_type_names = modem;
  V7Node m = Node({1, 5, 5, 0}, "Modem User");
  m.node_flags = 0x0010;
  // Bits 0 and 2, so names 0 and 2 are added after "CM,", and the comma after the last is dropped.
  m.modem = 0x05;
  // Replaces the files of the first half, so the reader must be opened again before the search.
  Write({m}, 0, false, false);
  Open();
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 5, 5, 0)));
  EXPECT_STREQ(reader.entry.flags, "CM,V34,HST");
}

TEST_F(V7Test, NameSearchTurnsTheNameAndLandsOnTheFirstOfEqualKeys) {
  std::vector<V7Node> nodes;
  // Twelve other names make the tree deep enough for the equal keys to lie below several blocks.
  for (int i = 0; i < 12; ++i) nodes.push_back(Node({1, 2, static_cast<uint16_t>(10 + i), 0}, "Name " + std::string(1, static_cast<char>('A' + i))));
  V7Node smith = Node({1, 3, 1, 0}, "J R Smith");
  smith.name_key = "Smith, J R ";  // what "J.R. Smith" turns into: dots become blanks
  nodes.push_back(smith);
  nodes.push_back(Node({1, 3, 2, 0}, "Eve Equal"));
  nodes.push_back(Node({1, 3, 3, 0}, "Eve Equal"));
  nodes.push_back(Node({1, 3, 4, 0}, "Eve Equal"));
  Write(nodes, 2);  // two keys a block: the equal keys span leaves
  Open();
  ASSERT_TRUE(reader.find_by_name("J.R. Smith"));
  // The sysop comes from the index key and not from the record, which has one blank here. The
  // key's "J R " ends in a blank, and the one put before "Smith" makes two.
  EXPECT_STREQ(reader.entry.sysop, "J R  Smith") << "the key turned first name first";
  EXPECT_STREQ(reader.index_file_label(), "SYSOP.NDX");
  ASSERT_TRUE(reader.find_by_name("eve equal"));
  EXPECT_EQ(reader.entry.address.node, 2) << "the first of the equal keys, in the earlier block";
  // Whether a step back is possible is left open. What counts is that it never reports an exact
  // match.
  EXPECT_FALSE(reader.step_back() && reader.exact);
  // One letter longer than a stored name: a key that is only the start of the name sought does not
  // match.
  EXPECT_FALSE(reader.find_by_name("Eve Equals"));
  EXPECT_FALSE(reader.exact);
}

TEST_F(V7Test, AddressSearchAndWalkOverADeepTree) {
  std::vector<V7Node> nodes;
  for (uint16_t net = 1; net <= 6; ++net)
    for (uint16_t node = 1; node <= 7; ++node) nodes.push_back(Node({2, net, static_cast<uint16_t>(node * 10), 0}, "Op " + std::to_string(net * 100 + node)));
  // Two keys a block turn the 42 nodes into several levels for both indexes.
  Write(nodes, 2);
  Open();
  for (const V7Node& n : nodes) {
    // Fatal, so that a lost key stops the test at the first node, named in the message.
    ASSERT_TRUE(reader.find_by_address(ftn_node_address(n.address.zone, n.address.net, n.address.node, 0)))
        << n.address.net << "/" << n.address.node;
    ASSERT_TRUE(reader.find_by_name(n.sysop.c_str())) << n.sysop;
  }
  reader.find_by_address(ftn_node_address());
  reader.go_first();
  EXPECT_STREQ(reader.entry.address_text, "2:1/10");
  // Starts at 1, since go_first already stands on the first entry.
  int walked = 1;
  while (reader.step_forward()) ++walked;
  EXPECT_EQ(walked, static_cast<int>(nodes.size()));
  EXPECT_STREQ(reader.entry.address_text, "2:6/70");
  // A failed step must leave the entry in place, as the next check shows.
  EXPECT_FALSE(reader.step_forward()) << "at the last entry";
  EXPECT_STREQ(reader.entry.address_text, "2:6/70");
  reader.go_last();
  EXPECT_STREQ(reader.entry.address_text, "2:6/70");
  reader.go_first();
  EXPECT_FALSE(reader.step_back());
  EXPECT_STREQ(reader.entry.address_text, "2:1/10");

  // Between two keys: the nearer one by the depth of the match.
  EXPECT_FALSE(reader.find_by_address(ftn_node_address(2, 3, 15, 0)));
  // 2:3/10 and 2:3/20 agree equally with 2:3/15, and here the smaller key is kept. The FrontDoor
  // reader keeps the greater one in such a case.
  EXPECT_STREQ(reader.entry.address_text, "2:3/10");
  // The step moves on to 2:3/20, so the check after it passes only if the position and the entry
  // both come back.
  reader.save_position();
  reader.step_forward();
  reader.restore_position();
  EXPECT_STREQ(reader.entry.address_text, "2:3/10");
}

TEST_F(V7Test, SdxStandsInForAMissingSysopIndex) {
  Write({Node({1, 1, 1, 0}, "Ann Example")}, 0, /*sdx=*/true);
  Open();
  EXPECT_TRUE(reader.find_by_name("Ann Example"));
  // The label names the usual file even though NODEX.SDX was the one read.
  EXPECT_STREQ(reader.index_file_label(), "SYSOP.NDX");
}

TEST_F(V7Test, MissingFilesAreRefused) {
  for (const char* missing : {"NODEX.NDX", "SYSOP.NDX", "NODEX.DAT"}) {
    SCOPED_TRACE(missing);
    // A new directory for each round, so that no file of the round before fills the gap.
    TempDir d;
    const nodelistfixture::V7Files f = nodelistfixture::BuildV7({Node({1, 1, 1, 0}, "A B")});
    // The three names listed are required. NODEX.DTP is not written in any round, since the reader
    // opens without it.
    if (std::string(missing) != "NODEX.NDX") d.write("NODEX.NDX", f.ndx);
    if (std::string(missing) != "SYSOP.NDX") d.write("SYSOP.NDX", f.sdx);
    if (std::string(missing) != "NODEX.DAT") d.write("NODEX.DAT", f.dat);
    ftn_version7_nodelist_index r;
    r.index_path = d.path().c_str();
    EXPECT_FALSE(r.open_index());
    EXPECT_FALSE(r.is_open);
  }
}

// Damage at a known place of a one-leaf index: the reader refuses the read,
// keeps its entry, and names what was wrong.
TEST_F(V7Test, DamagedIndexesAreRefusedWithAMessage) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer.
    void (*spoil)(nodelistfixture::V7Files&);
    const char* message;
  };
  // The offsets follow the layout of the file. Block 0 starts with the block size and then the
  // root number. The single leaf is block 1, at 512, with its key count at 12 and its first key at
  // 16. Numbers are low byte first, so 0x80 at 13 makes the count negative, and a 1 at 16 + 7
  // moves the record offset up by 16777216.
  const Case cases[] = {
      {"block size zero", [](nodelistfixture::V7Files& f) { f.ndx[0] = f.ndx[1] = 0; }, "block size"},
      {"root beyond the file", [](nodelistfixture::V7Files& f) { f.ndx[2] = 90; }, "outside the file"},
      {"key count beyond the block", [](nodelistfixture::V7Files& f) { f.ndx[512 + 12] = 100; }, "key count"},
      {"negative key count", [](nodelistfixture::V7Files& f) { f.ndx[512 + 13] = '\x80'; }, "key count"},
      {"key text outside the block", [](nodelistfixture::V7Files& f) { f.ndx[512 + 16 + 1] = 2; }, "key text"},
      {"record outside NODEX.DAT", [](nodelistfixture::V7Files& f) { f.ndx[512 + 16 + 7] = 1; }, "NODEX.DAT"},
      {"index block leading to itself",
       [](nodelistfixture::V7Files& f) {
         // The explicit length 4 keeps the zero bytes of the number. Block 1 now leads to block 1.
         f.ndx.replace(512, 4, std::string("\x01\0\0\0", 4));  // the leaf becomes an index block over itself
         f.ndx[512 + 12] = 1;
       },
       "loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nodelistfixture::V7Files f = nodelistfixture::BuildV7({Node({1, 2, 3, 0}, "Ann Example")});
    c.spoil(f);
    TempDir d;
    d.write("NODEX.NDX", f.ndx);
    d.write("SYSOP.NDX", f.sdx);
    d.write("NODEX.DAT", f.dat);
    ftn_version7_nodelist_index r;
    r.index_path = d.path().c_str();
    // Even a block size of zero passes here, because the values are checked when a block is read.
    ASSERT_TRUE(r.open_index());
    r.find_by_address(ftn_node_address(1, 2, 3, 0));
    // The new reader's entry has net 0, and the node sought has net 2, so any partial read would
    // show.
    EXPECT_EQ(r.entry.address.net, 0) << "the entry stays as it was";
    EXPECT_NE(r.damage().find(c.message), std::string::npos) << r.damage();
    // Stops at the dot because one of the cases names NODEX.DAT and the others NODEX.NDX.
    EXPECT_NE(r.damage().find("NODEX."), std::string::npos) << r.damage();
  }
}

TEST_F(V7Test, LoopingLeafChainEndsTheWalk) {
  std::vector<V7Node> nodes;
  // Four equal names at two a block fill exactly two leaves, so the search for the first has to go
  // back through the chain.
  for (uint16_t i = 1; i <= 4; ++i) nodes.push_back(Node({1, 1, i, 0}, "Same Name"));
  nodelistfixture::V7Files f = nodelistfixture::BuildV7(nodes, 2);
  // Leaves are blocks 1 and 2 of SYSOP.NDX; the first one's previous leaf
  // becomes the second, so that the walk back over equal keys circles.
  f.sdx[512 + 4] = 2;
  dir.write("NODEX.NDX", f.ndx);
  dir.write("SYSOP.NDX", f.sdx);
  dir.write("NODEX.DAT", f.dat);
  Open();
  // The search still succeeds, and that it returns at all shows that the circle was noticed.
  EXPECT_TRUE(reader.find_by_name("Same Name"));
  EXPECT_STREQ(reader.entry.sysop, "Same Name");
}

TEST_F(V7Test, ExtensionLinesOfAThousandBytesAreNotUsed) {
  V7Node n = Node({1, 2, 3, 0}, "Ann Example");
  // Gives the record the status "Hub", while the line below says "Pvt", so the status tells which
  // one was used.
  n.node_flags = 1;
  n.dtp_line = "Pvt,3," + std::string(1100, 'x');
  Write({n});
  Open();
  ASSERT_TRUE(reader.find_by_address(ftn_node_address(1, 2, 3, 0)));
  EXPECT_STREQ(reader.entry.status, "Hub") << "the data record's own details";
  EXPECT_EQ(reader.entry_source_file(), nullptr);
}

}  // namespace
