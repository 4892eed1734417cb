// yelvlast.lst: written for the scanned areas only and read back into a
// list whose areas are found by their echo ids' checksums; a missing file,
// another signature and damaged entries change nothing they should not.

#include <gtest/gtest.h>

#include "area_fixture.h"
#include "yall/checksum.h"

namespace {

using jamfixture::append16;
using jamfixture::append32;

// Files are made in two ways: by SaveLastread from areas built with Scanned, or byte by byte with
// Head and Entry, which allows damage that saving would not produce.
class LastreadTest : public AreaTest {
 protected:
  std::string file() const { return path("yelvlast.lst"); }
  static Area* Scanned(const char* echo, int32_t messages, uint32_t lastread, std::vector<uint32_t> marked,
                       std::vector<uint32_t> personal) {
    Area* a = MakeListArea(echo);
    a->msgnos.count_mirror = messages;
    a->driver->lastread_index = lastread;
    for (uint32_t n : marked) a->marked.AppendNumber(n);
    for (uint32_t n : personal) a->pmlist.AppendNumber(n);
    a->state = kAreaScanned;
    // Comes after the count and the lastread index, from which the unread number follows: 10
    // messages with index 4 leave 6.
    UpdateAreaUnread(*a);
    return a;
  }
  // The file's head: signature and mark-set names.
  static std::string Head(uint16_t signature = kLastreadSignature) {
    std::string s;
    append16(s, signature);
    for (int i = 0; i < kMarkSetCount; ++i) {
      std::string name = "Set " + std::to_string(i);
      // Padded with zeros to the full field, so every name has its end and the entries start at a
      // fixed offset.
      name.resize(kMarkSetNameSize, '\0');
      s += name;
    }
    return s;
  }
  // One entry: a head of 19 bytes (four 32-bit values, 16-bit marks, one flag byte), then two
  // lists, each a 32-bit count followed by its numbers. The checksum of the echo id stands in for
  // the name.
  static void Entry(std::string& s, const char* echo, uint32_t lastread, uint32_t count, uint32_t unread,
                    uint16_t marks, uint8_t flags, std::vector<uint32_t> marked, std::vector<uint32_t> personal) {
    append32(s, strcrc32(echo, false, 0));
    append32(s, lastread);
    append32(s, count);
    append32(s, unread);
    append16(s, marks);
    s += static_cast<char>(flags);
    append32(s, static_cast<uint32_t>(marked.size()));
    for (uint32_t n : marked) append32(s, n);
    append32(s, static_cast<uint32_t>(personal.size()));
    for (uint32_t n : personal) append32(s, n);
  }
  static std::vector<uint32_t> Numbers(const YTag& t) {
    std::vector<uint32_t> out;
    // Positions in a tag count from 1.
    for (int32_t i = 1; i <= t.count; ++i) out.push_back(t.NumberAt(i));
    return out;
  }
};

// Saving must leave out the separator, although it is marked as scanned, and the area never
// scanned. Loading must pass over the entry of FIDO.TWO, whose area now has another name, and
// still reach FIDO.THREE behind it.
TEST_F(LastreadTest, ScannedAreasRoundTripAndAChangedEchoIdIsSkipped) {
  {
    AreaCatalog list;
    list.AppendArea(Scanned("FIDO.ONE", 10, 4, {2, 5}, {7}));
    Area* sep = MakeListArea("SEP", kFormatSeparator);
    sep->state = kAreaScanned;
    list.AppendArea(sep);
    list.AppendArea(Scanned("FIDO.TWO", 3, 3, {}, {}));
    list.AppendArea(MakeListArea("NOT.SCANNED"));
    Area* three = Scanned("FIDO.THREE", 8, 1, {1, 2, 3}, {4, 5});
    // Scanned has already worked out 7 unread from index 1. Moving the index to 2 makes it 6, and
    // this second update is what sets kAreaUnreadChanged, expected again after loading.
    three->driver->lastread_index = 2;
    UpdateAreaUnread(*three);  // the count changed
    three->marks |= 0x0100;
    list.AppendArea(three);
    list.SetMarkSetName(4, "Favourites");
    list.SaveLastread();
  }
  const std::string bytes = TempDir::read(file());
  // Three entries: 19-byte heads and lists of 3, 0 and 5 numbers.
  EXPECT_EQ(bytes.size(), 722u + 3 * (19 + 8) + 4 * (3 + 0 + 5));
  // The signature 0x1A02 is stored low byte first.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x02\x1A"));

  AreaCatalog list;
  list.AppendArea(MakeListArea("FIDO.ONE"));
  list.AppendArea(MakeListArea("FIDO.TWO.RENAMED"));
  list.AppendArea(MakeListArea("fido.three"));  // another checksum: case counts
  list.AppendArea(MakeListArea("FIDO.THREE"));
  list.LoadLastread();
  EXPECT_STREQ(list.marksets[4], "Favourites");
  EXPECT_STREQ(list.marksets[0], "Mark Areas with New Mail");

  const Area& one = *list.areas[0];
  EXPECT_EQ(one.driver->lastread_index, 4u);
  EXPECT_EQ(one.msgnos.count_mirror, 10);
  EXPECT_EQ(one.last_unread, 6);
  EXPECT_EQ(one.state, kAreaScanned | kAreaUnreadKnown);
  EXPECT_EQ(one.marks, 1);
  EXPECT_EQ(Numbers(one.marked), (std::vector<uint32_t>{2, 5}));
  EXPECT_EQ(Numbers(one.pmlist), (std::vector<uint32_t>{7}));

  for (int i : {1, 2}) {
    const Area& untouched = *list.areas[i];
    EXPECT_EQ(untouched.state, 0);
    EXPECT_EQ(untouched.msgnos.count_mirror, 0);
    EXPECT_EQ(untouched.marked.count, 0);
  }

  const Area& three = *list.areas[3];
  EXPECT_EQ(three.driver->lastread_index, 2u);
  EXPECT_EQ(three.last_unread, 6);
  EXPECT_EQ(three.state, kAreaScanned | kAreaUnreadKnown | kAreaUnreadChanged);
  // The 0x0100 set before saving, together with the low bit that FIDO.ONE also shows.
  EXPECT_EQ(three.marks, 0x0101);
  EXPECT_EQ(Numbers(three.marked), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(Numbers(three.pmlist), (std::vector<uint32_t>{4, 5}));
}

// The second case has a well-formed entry for FIDO.ONE behind its head, so the signature alone
// must stop the reading. The mark-set names are not taken over either: the head holds "Set 1", but
// the default stays.
TEST_F(LastreadTest, MissingFileOrAnotherSignatureChangesNothing) {
  struct Case {
    const char* label;
    bool write;
    uint16_t signature;
  };
  const Case cases[] = {{"no file", false, 0}, {"another signature", true, 0x1A01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.write) {
      std::string s = Head(c.signature);
      Entry(s, "FIDO.ONE", 1, 2, 1, 1, 3, {}, {});
      dir_.write("yelvlast.lst", s);
    }
    AreaCatalog list;
    list.AppendArea(MakeListArea("FIDO.ONE"));
    list.LoadLastread();
    EXPECT_STREQ(list.marksets[1], "(unused)");
    EXPECT_EQ(list.areas[0]->state, 0);
    EXPECT_EQ(list.areas[0]->msgnos.count_mirror, 0);
  }
}

TEST_F(LastreadTest, DamagedEntriesEndTheReadingWithoutTouchingTheirArea) {
  struct Case {
    const char* label;
    std::string tail;  // appended after a good entry for FIDO.ONE
  };
  std::string lying_marked;
  Entry(lying_marked, "FIDO.TWO", 1, 5, 4, 1, 3, {}, {});
  // Offset 19 is just behind the entry's head. At 4 bytes a number this count asks for 2 to the
  // power of 32 bytes, which would wrap to 0 in 32-bit arithmetic and slip past a simple size
  // check.
  jamfixture::put32(lying_marked, 19, 0x40000000u);  // the marked count lies
  std::string lying_personal;
  Entry(lying_personal, "FIDO.TWO", 1, 5, 4, 1, 3, {9}, {8});
  // The marked count and its one number take 8 bytes, so the personal count follows them. It now
  // says 2 where one number is left.
  jamfixture::put32(lying_personal, 19 + 8, 2);  // promises one number more than the file holds
  std::string cut_head;
  Entry(cut_head, "FIDO.TWO", 1, 5, 4, 1, 3, {}, {});
  // Checksum, lastread and message count are whole; the rest of the head is gone.
  cut_head.resize(12);
  const Case cases[] = {
      {"a marked count beyond the file", lying_marked},
      {"a personal count beyond the file", lying_personal},
      {"an entry cut short", cut_head},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string s = Head();
    Entry(s, "FIDO.ONE", 1, 2, 1, 1, 3, {1}, {});
    s += c.tail;
    dir_.write("yelvlast.lst", s);
    AreaCatalog list;
    list.AppendArea(MakeListArea("FIDO.ONE"));
    list.AppendArea(MakeListArea("FIDO.TWO"));
    list.LoadLastread();
    // The good entry in front of the damage must still have been applied.
    EXPECT_EQ(list.areas[0]->msgnos.count_mirror, 2);
    EXPECT_EQ(Numbers(list.areas[0]->marked), std::vector<uint32_t>{1});
    EXPECT_EQ(list.areas[1]->state, 0);
    EXPECT_EQ(list.areas[1]->msgnos.count_mirror, 0);
    // In the personal-count case the marked list {9} could be read in full, yet it must not
    // appear. An entry may therefore reach its area only after both its lists have been read.
    EXPECT_EQ(list.areas[1]->marked.count, 0);
  }
}

// The names fill their fields without a zero byte. Each must be cut to 44 letters to leave room
// for the terminator, or reading one name would run on into the next.
TEST_F(LastreadTest, AMarkSetNameWithoutItsEndIsCut) {
  std::string s;
  append16(s, kLastreadSignature);
  s += std::string(kMarkSetNameSize * kMarkSetCount, 'n');
  dir_.write("yelvlast.lst", s);
  AreaCatalog list;
  list.LoadLastread();
  EXPECT_EQ(std::string(list.marksets[7]), std::string(44, 'n'));
}

// The home directory does not exist, and the failed save must pass without a log line.
TEST_F(LastreadTest, AFileThatCannotBeCreatedIsSkipped) {
  copy_bounded(g_config->home_dir, path("missing/").c_str(), sizeof g_config->home_dir);
  AreaCatalog list;
  list.AppendArea(Scanned("FIDO.ONE", 1, 0, {}, {}));
  list.SaveLastread();
  EXPECT_TRUE(log_.lines().empty());
}

// The second save has other values than the first, so a replaced file would differ from the bytes
// kept in "before".
TEST_F(LastreadTest, AWriteCutShortByAFullDiskKeepsTheOldFile) {
  {
    AreaCatalog list;
    list.AppendArea(Scanned("FIDO.ONE", 10, 4, {2, 5}, {7}));
    list.SaveLastread();
  }
  const std::string before = TempDir::read(file());
  {
    AreaCatalog list;
    list.AppendArea(Scanned("FIDO.ONE", 10, 9, {1, 2, 3, 4, 5, 6}, {}));
    platform::FileFaults faults;
    // Less than the 722 bytes in front of the first entry, so the write fails while still in the
    // head.
    faults.write_budget = 100;
    platform::set_file_faults(faults);
    list.SaveLastread();
    // Cleared at once, so that the faults do not reach later file work in the same process.
    platform::set_file_faults({});
  }
  EXPECT_EQ(TempDir::read(file()), before);
  platform::FileStatus st;
  // The new content goes to a file of its own beside the old one, and a failed save must not leave
  // it behind.
  EXPECT_NE(platform::stat_path(file() + ".new", st), 0);
}

}  // namespace
