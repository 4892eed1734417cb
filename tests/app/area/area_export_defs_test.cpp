// The area-definition export: every area as an AREADEF or AREASEP line with
// its texts quoted where they hold blanks and the columns aligned over all
// areas; and the list's part of the configuration cache read back.

#include <gtest/gtest.h>

#include "area_fixture.h"
#include "yall/yfile.h"
#include "ymb3/wcat.h"

namespace {

// Five areas feed both the export and the cache tests. Each one is made by MakeListArea, so its
// driver is a SepArea whatever its format field says. The export therefore has to take the format
// name from the field, and a reader that builds the right driver class can only have gone by the
// stored format word.
class DefinitionTest : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    // The first address added acts as the main one: FIDO.TEST and MAIL carry it and print a dot in
    // the address column, while 2:5020/2 and 2:5020/2.1 are written out.
    AddAka("2:5020/1");
    copy_bounded(g_config->origins.append().text, "First origin", 64);
    copy_bounded(g_config->origins.append().text, "Second origin", 64);
    Area* a = MakeListArea("FIDO.TEST", kFormatJam, kAreaEcho, "Test area", "/mail/fido");
    a->driver->group = 'A';
    a->driver->aka.set("2:5020/1");
    a->driver->attributes.set(kAttrPvt);
    list_.AppendArea(a);
    a = MakeListArea("MY AREA", kFormatSquish, kAreaNet, "With blanks", "/mail/my area");
    // A group with the high bit set is a number and not a letter: 0x8003 prints as #3, where 'A'
    // prints as the letter and an unset group as 0.
    a->driver->group = 0x8003;
    a->driver->aka.set("2:5020/2");
    a->driver->attributes.set(kAttrPvt);
    a->driver->attributes.set(kAttrCra);
    // The index counts from 0, so 1 picks "Second origin". The areas that leave the index alone
    // end their lines without an origin.
    a->driver->origin_index = 1;
    a->driver->board = 12;
    a->driver->number = 1;
    a->driver->scan_flags = 0x21;
    list_.AppendArea(a);
    a = MakeListArea("SEP1", kFormatSeparator, kAreaLocal, "Sep", "");
    list_.AppendArea(a);
    a = MakeListArea("MAIL", kFormatJam, kAreaNet | kAreaEmail, "Mail", "/mail/email");
    a->driver->aka.set("2:5020/1");
    list_.AppendArea(a);
    a = MakeListArea("NEWS", kFormatJam, kAreaEcho | kAreaNews, "News", "/mail/news");
    a->driver->group = 'Z';
    a->driver->aka.set("2:5020/2.1");
    list_.AppendArea(a);
    // Set by hand because the cache test compares this mask after reading it back.
    list_.formats = kFormatJam | kFormatSquish | kFormatSeparator;
  }
  AreaCatalog list_;
};

// Column widths come from the widest entry over all areas. The group is right-aligned to the two
// characters of #3, and "(Pvt)" is padded to the nine of "(Pvt Cra)" plus one separating blank,
// which stays at the line's end when no origin follows. Names and paths are quoted only where they
// hold a blank, descriptions in every case. A separator's line stops after its type.
TEST_F(DefinitionTest, EveryAreaIsOneAlignedLine) {
  ASSERT_TRUE(list_.WriteAreaDefinitions(path("areas.def").c_str()));
  const std::vector<std::string> want = {
      "AREADEF FIDO.TEST \"Test area\"    A Echo  Jam    /mail/fido      .          (Pvt)     ",
      "AREADEF \"MY AREA\" \"With blanks\" #3 Net   Squish \"/mail/my area\" 2:5020/2   (Pvt Cra) \"Second origin\"",
      "AREASEP SEP1      \"Sep\"          0 Local",
      "AREADEF MAIL      \"Mail\"         0 EMail Jam    /mail/email     .          ()        ",
      "AREADEF NEWS      \"News\"         Z News  Jam    /mail/news      2:5020/2.1 ()        ",
  };
  EXPECT_EQ(FileLines(path("areas.def")), want);
}

// The area's address is never set, yet the column shows the dot. With one area the columns shrink
// to its own texts, except that Jam still takes the six characters of Squish. The empty
// description stays as a pair of quotes, so the number of fields does not change.
TEST_F(DefinitionTest, AnAddressThatPrintsAsNothingIsWrittenAsTheMainOne) {
  AreaCatalog list;
  list.AppendArea(MakeListArea("LOCAL", kFormatJam, kAreaLocal, "", "/l"));
  ASSERT_TRUE(list.WriteAreaDefinitions(path("one.def").c_str()));
  EXPECT_EQ(FileLines(path("one.def")), std::vector<std::string>{"AREADEF LOCAL \"\" 0 Local Jam    /l . () "});
}

TEST_F(DefinitionTest, AFileThatCannotBeCreated) {
  EXPECT_FALSE(list_.WriteAreaDefinitions(path("missing/areas.def").c_str()));
}

// Two rounds: the first checks the scan list and the driver class made for another format, the
// second compares the areas field by field.
TEST_F(DefinitionTest, TheCachePartReadsBackEveryArea) {
  list_.scanlist.AddString("FIDO.*");
  list_.scanlist.AddString("1");
  list_.ReplaceArea(1, MakeListArea("MY AREA", kFormatWCat, kAreaNet, "With blanks", "/mail/my area"));
  {
    yfile out;
    ASSERT_TRUE(out.fopen(path("cache").c_str(), "wb"));
    ASSERT_TRUE(list_.WriteAreasToCache(out));
    out.fclose();
  }
  AreaCatalog back;
  {
    yfile in;
    ASSERT_TRUE(in.fopen(path("cache").c_str(), "rb"));
    EXPECT_TRUE(back.ReadAreasFromCache(in));
  }
  ASSERT_EQ(back.count, list_.count);
  EXPECT_EQ(back.formats, list_.formats);
  // Two strings were added, but only the pattern is expected back as an entry.
  ASSERT_EQ(back.scanlist.EntryCount(), 1);
  EXPECT_STREQ(back.scanlist.EntryAt(0), "FIDO.*");
  // The source area held a SepArea, so this class must have been chosen from the stored format.
  EXPECT_EQ(typeid(*back.areas[1]->driver), typeid(WCatArea));
  EXPECT_STREQ(back.areas[1]->driver->path(), "/mail/my area");

  // Every field of an area comes back.
  list_.ReplaceArea(1, MakeListArea("MY AREA", kFormatJam, kAreaNet, "With blanks", "/mail/my area"));
  ymo_area& d = *list_.areas[1]->driver;
  d.group = 0x8003;
  d.aka.set("2:5020/2");
  // Bits at both ends of the first word and in two bytes of the second, so a shortened or
  // sign-damaged copy would show.
  d.attributes.word[0] = 0x80000003u;
  d.attributes.word[1] = 0x1001u;
  d.origin_index = 1;
  d.board = 12;
  d.number = 1;
  d.scan_flags = 0x21;
  {
    // There is no fclose here: leaving the block has to finish the file before the reader opens
    // it.
    yfile out;
    ASSERT_TRUE(out.fopen(path("cache").c_str(), "wb"));
    ASSERT_TRUE(list_.WriteAreasToCache(out));
  }
  AreaCatalog again;
  {
    yfile in;
    ASSERT_TRUE(in.fopen(path("cache").c_str(), "rb"));
    ASSERT_TRUE(again.ReadAreasFromCache(in));
  }
  ASSERT_EQ(again.count, list_.count);
  for (uint32_t i = 0; i < again.count; ++i) {
    SCOPED_TRACE(i);
    const ymo_area& a = *list_.areas[i]->driver;
    const ymo_area& b = *again.areas[i]->driver;
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.group, b.group);
    EXPECT_EQ(a.origin_index, b.origin_index);
    EXPECT_EQ(a.board, b.board);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.format, b.format);
    EXPECT_EQ(a.aka.compare(b.aka), 0);
    EXPECT_TRUE(AttrEqual(a.attributes, b.attributes));
    // Compared on its own as well, so the check does not depend on which bits AttrEqual looks at.
    EXPECT_EQ(a.attributes.word[1], b.attributes.word[1]);
    EXPECT_EQ(a.scan_flags, b.scan_flags);
    EXPECT_STREQ(a.echoid(), b.echoid());
    EXPECT_STREQ(a.description(), b.description());
    EXPECT_STREQ(a.path(), b.path());
  }
  EXPECT_EQ(typeid(*again.areas[0]->driver), typeid(JamArea));
  EXPECT_EQ(typeid(*again.areas[2]->driver), typeid(SepArea));
}

TEST_F(DefinitionTest, ACacheCutShortIsRefused) {
  {
    yfile out;
    ASSERT_TRUE(out.fopen(path("cache").c_str(), "wb"));
    AreaCatalog one;
    one.AppendArea(MakeListArea("FIDO.TEST", kFormatJam, kAreaEcho, "Test", "/p"));
    ASSERT_TRUE(one.WriteAreasToCache(out));
  }
  std::string bytes = TempDir::read(path("cache"));
  // A cut at 4 ends inside the 8-byte scan bag, before the area count; the last one drops a single
  // byte. Even then the catalog must stay empty instead of keeping a half-read area.
  for (size_t cut : {size_t{4}, bytes.size() - 60, bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    dir_.write("cut", bytes.substr(0, cut));
    yfile in;
    ASSERT_TRUE(in.fopen(path("cut").c_str(), "rb"));
    AreaCatalog back;
    EXPECT_FALSE(back.ReadAreasFromCache(in));
    EXPECT_EQ(back.count, 0u);
  }
}

TEST_F(DefinitionTest, AFormatWordOfNoFormatIsRefused) {
  {
    yfile out;
    ASSERT_TRUE(out.fopen(path("cache").c_str(), "wb"));
    AreaCatalog one;
    one.AppendArea(MakeListArea("FIDO.TEST", kFormatJam, kAreaEcho, "Test", "/p"));
    ASSERT_TRUE(one.WriteAreasToCache(out));
  }
  // Behind the empty scan bag (8 bytes), the count and the formats: the
  // head, whose format word is at 20.
  std::string bytes = TempDir::read(path("cache"));
  // No bits, two bits together, one bit that is no format, and all bits.
  for (uint32_t format : {0u, 0x0003u, 0x0400u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(format);
    // The low byte goes first, at offset 36: 8 for the bag, 4 for the count, 4 for the formats,
    // then 20 into the head. All four bytes are rewritten each round, so nothing of the previous
    // value remains.
    for (int i = 0; i < 4; ++i) bytes[16 + 20 + i] = static_cast<char>(format >> (8 * i));
    dir_.write("bad", bytes);
    yfile in;
    ASSERT_TRUE(in.fopen(path("bad").c_str(), "rb"));
    AreaCatalog back;
    EXPECT_FALSE(back.ReadAreasFromCache(in));
    EXPECT_EQ(back.count, 0u);
  }
}

}  // namespace
