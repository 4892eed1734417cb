// The area list: the factory's driver for every format bit, lookups by
// index, number and echo id (a bad index is the Index fatal exit), growth
// and replacement, mark sets, descriptions, PCBoard conferences, and the
// reply-link and echo-table helpers.

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

#include "area_fixture.h"
#include "ymb3/ezycom.h"
#include "ymb3/pcb.h"
#include "ymb3/board_base.h"
#include "ymb3/fido.h"
#include "ymb3/squish.h"
#include "ymb3/wcat.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(AreaTest, FactoryGivesTheDriverOfEveryFormatBit) {
  struct Case {
    const char* label;
    uint32_t format;
    const std::type_info* driver;  // null: no driver in this build
    const char* log;               // the line of a format without a driver
  };
  const Case cases[] = {
      {"Hudson", kFormatHudson, &typeid(HudsArea), nullptr},
      {"Yelvbase", kFormatYelvbase, &typeid(YelvArea), nullptr},
      {"JAM", kFormatJam, &typeid(JamArea), nullptr},
      {"Squish", kFormatSquish, &typeid(SquishArea), nullptr},
      {"*.MSG Opus", kFormatOpus, &typeid(FidoArea), nullptr},
      {"*.MSG FTS-1", kFormatFts, &typeid(FidoArea), nullptr},
      {"Ezycom", kFormatEzycom, &typeid(EzycomArea), nullptr},
      {"PCBoard", kFormatPcb, &typeid(PcbArea), nullptr},
      {"WildCat!", kFormatWCat, &typeid(WCatArea), nullptr},
      {"AdeptXBBS", kFormatXbbs, &typeid(XbbsArea), nullptr},
      {"separator", kFormatSeparator, &typeid(SepArea), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<Area> area(NewArea(c.format));
    if (!c.driver) {
      EXPECT_EQ(area, nullptr);
      ASSERT_FALSE(log_.lines().empty());
      EXPECT_EQ(log_.lines().back(), c.log);
      continue;
    }
    ASSERT_NE(area, nullptr);
    // typeid on the dereferenced pointer gives the class of the object itself, not of the pointer.
    // Both *.MSG rows expect FidoArea, so for them the format comparison that follows is what
    // tells one from the other.
    EXPECT_EQ(typeid(*area->driver), *c.driver);
    EXPECT_EQ(area->driver->format, c.format);
    // A new area comes without lent lists: the driver's pointers stay null and there is no context
    // until the area is opened.
    EXPECT_EQ(area->driver->msgnos, nullptr);
    EXPECT_EQ(area->driver->pmlist, nullptr);
    EXPECT_EQ(area->context, nullptr);
    EXPECT_EQ(area->state, 0);
  }
}

// The statement runs in a child process. The parent sees none of the child's variables, so the
// message is checked through the captured log.
TEST_F(AreaTest, AFormatBitOutsideTheTableIsAFailedAllocation) {
  EXPECT_EXIT(
      {
        tracked_set_log(&yelvar_log);
        NewArea(0x400);
      },
      ::testing::ExitedWithCode(34), "");
  Lines l = log_.lines();
  ASSERT_FALSE(l.empty());
  // rfind with position 0 can match at the start only, so a result of 0 means "begins with". What
  // follows the bracket is left open.
  EXPECT_EQ(l[0].rfind("! Memory error exit at [", 0), 0u) << l[0];
}

class ListTest : public AreaTest {
 protected:
  // The numbers 10, 11 and 12 differ from the indexes 0, 1 and 2, so a lookup that mixes up the
  // two gives a wrong answer. The last two echo ids differ in letter case alone, which makes the
  // first-match rule visible.
  void SetUp() override {
    AreaTest::SetUp();
    const char* echoes[] = {"FIDO.A", "Fido.B", "FIDO.b"};
    for (uint32_t i = 0; i < 3; ++i) {
      Area* a = MakeListArea(echoes[i]);
      a->driver->number = 10 + i;
      list_.AppendArea(a);
    }
  }
  AreaCatalog list_;
};

// Starts at -2 because -1 is the result for "not found": a selector called with -1 by mistake
// would still show.
int selected = -2;
void RecordSelection(int index) { selected = index; }

TEST_F(ListTest, LookupsByEchoIdAndNumber) {
  // Both index 1 and index 2 match when case is ignored, and the lower one wins.
  EXPECT_EQ(list_.AreaIndexByEcho("fido.b"), 1);
  EXPECT_EQ(list_.AreaByEcho("FIDO.B"), list_.areas[1]);
  // A mere prefix of an echo id is no match.
  EXPECT_EQ(list_.AreaIndexByEcho("FIDO"), -1);
  EXPECT_EQ(list_.AreaByEcho(""), nullptr);
  EXPECT_EQ(list_.AreaIndexById(12), 2);
  EXPECT_EQ(list_.AreaById(11), list_.areas[1]);
  // An unknown number gives -1 or null and lets the program go on, unlike an index outside the
  // list, which ends it.
  EXPECT_EQ(list_.AreaIndexById(13), -1);
  EXPECT_EQ(list_.AreaById(0), nullptr);
  EXPECT_EQ(list_.AreaIdByIndex(0), 10u);
  EXPECT_EQ(list_.AreaByIndex(2), list_.areas[2]);

  // The selector outlives the list object, so it is taken out again at the end of the test;
  // otherwise later tests would still call RecordSelection.
  SetAreaSelector(RecordSelection);
  EXPECT_EQ(list_.SetCurrentAreaById(11), 1);
  EXPECT_EQ(selected, 1);
  selected = -2;
  // A failed lookup must leave the selection alone: the selector is not called and the -2 stays.
  EXPECT_EQ(list_.SetCurrentAreaById(99), -1);
  EXPECT_EQ(selected, -2);
  SetAreaSelector(nullptr);
}

TEST_F(ListTest, AnIndexOutsideTheListIsFatal) {
  struct Case {
    const char* label;
    int index;
    // True asks AreaIdByIndex, false AreaByIndex; both must check the index in the same way.
    bool number;
    const char* detail;
  };
  const Case cases[] = {
      {"one past the end", 3, false, ": Tried to access record 3, but the range was only 0 - 2."},
      {"negative", -1, false, ": Tried to access record -1, but the range was only 0 - 2."},
      {"the number of one past the end", 3, true, ": Tried to access record 3, but the range was only 0 - 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh capture for each row, so that the first line read below belongs to this row's exit.
    LogCapture log;
    // The two calls return different types, a number and a pointer, which a conditional expression
    // cannot combine; the casts to void make them agree.
    EXPECT_EXIT(c.number ? (void)list_.AreaIdByIndex(c.index) : (void)list_.AreaByIndex(c.index),
                ::testing::ExitedWithCode(34), "");
    Lines l = log.lines();
    // An assertion that stops the test, since the lines are indexed up to 3 below.
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0].rfind("! Index error exit at [area_list.cpp,", 0), 0u) << l[0];
    EXPECT_EQ(l[1], "! Arealist index out of bounds.");
    EXPECT_EQ(l[2], c.detail);
    EXPECT_EQ(l[3], "+ Advice: Report this to the author.");
  }
}

TEST_F(AreaTest, AnEmptyListHasNoIndex) {
  AreaCatalog list;
  EXPECT_EQ(list.AreaIndexByEcho("X"), -1);
  EXPECT_EQ(list.AreaById(0), nullptr);
  EXPECT_EXIT(list.AreaByIndex(0), ::testing::ExitedWithCode(34), "");
  Lines l = log_.lines();
  ASSERT_GE(l.size(), 3u);
  // The upper end is the count less one in unsigned 32-bit arithmetic, so a count of 0 prints
  // 4294967295. Index 0 is refused all the same.
  EXPECT_EQ(l[2], ": Tried to access record 0, but the range was only 0 - 4294967295.");
}

TEST_F(AreaTest, TheListGrowsAndReplacesInPlace) {
  AreaCatalog list;
  for (uint32_t i = 0; i < 120; ++i) {
    Area* a = MakeListArea(("AREA" + std::to_string(i)).c_str());
    // Number and index are equal here, so an entry lost or moved while the array grows shows up in
    // the loop below.
    a->driver->number = i;
    list.AppendArea(a);
  }
  ASSERT_EQ(list.count, 120u);
  for (uint32_t i = 0; i < 120; ++i) EXPECT_EQ(list.areas[i]->driver->number, i);
  // The new area takes over slot 57: its echo id is found there, the old one is gone and the count
  // does not move.
  list.ReplaceArea(57, MakeListArea("NEW"));
  EXPECT_EQ(list.AreaIndexByEcho("NEW"), 57);
  EXPECT_EQ(list.AreaIndexByEcho("AREA57"), -1);
  EXPECT_EQ(list.count, 120u);
  // Resetting clears the array pointer along with the count, which is the state of a list that
  // holds nothing.
  list.ResetAreas();
  EXPECT_EQ(list.count, 0u);
  EXPECT_EQ(list.areas, nullptr);
}

TEST_F(ListTest, MarkSets) {
  EXPECT_STREQ(list_.marksets[0], "Mark Areas with New Mail");
  for (int i = 1; i < kMarkSetCount; ++i) EXPECT_STREQ(list_.marksets[i], "(unused)");
  // Names are cut, not refused: 60 characters go in and 44 remain.
  list_.SetMarkSetName(3, std::string(60, 'x').c_str());
  EXPECT_EQ(std::strlen(list_.marksets[3]), 44u);
  list_.SetMarkSetName(16, "outside");  // no such set: nothing changes
  Area& a = *list_.areas[0];
  // Set n is bit n of the area's marks. Set 15 gives 0x8000, set 2 is switched on and off again,
  // and set 16 has no bit and is ignored, so 0x8000 alone is left.
  AreaCatalog::SetMark(a, 15, true);
  AreaCatalog::SetMark(a, 2, true);
  AreaCatalog::SetMark(a, 2, false);
  AreaCatalog::SetMark(a, 16, true);
  EXPECT_EQ(a.marks, 0x8000);
  EXPECT_TRUE(AreaCatalog::InMarkSet(a, 15));
  EXPECT_FALSE(AreaCatalog::InMarkSet(a, 2));
}

TEST_F(ListTest, DescriptionOfTheFirstAreaWithTheEchoId) {
  // Areas 1 and 2 both answer to FIDO.B without regard to case. Area 1 gets a path too, because
  // the three names are built together and a new description must not lose the other two.
  list_.areas[1]->driver->names.Build("Fido.B", "old", "/path/b");
  list_.SetAreaDescription("FIDO.B", "New description");
  EXPECT_STREQ(list_.areas[1]->driver->description(), "New description");
  // The echo id keeps its own spelling and does not take over that of the search.
  EXPECT_STREQ(list_.areas[1]->driver->echoid(), "Fido.B");
  EXPECT_STREQ(list_.areas[1]->driver->path(), "/path/b");
  EXPECT_STREQ(list_.areas[2]->driver->description(), "");
}

TEST_F(AreaTest, PcbConferencesFindTheirAreas) {
  AreaCatalog list;
  list.AppendArea(MakeListArea("JAM.AREA", kFormatJam, kAreaEcho, "", ""));
  list.AppendArea(MakeListArea("PCB.ONE", kFormatPcb, kAreaEcho, "", ""));
  list.AppendArea(MakeListArea("PCB.TWO", kFormatPcb, kAreaEcho, "", "Support"));
  list.AppendArea(MakeListArea("PCB.THREE", kFormatPcb, kAreaEcho, "", ""));
  // Three areas share board 5. The JAM area comes first but has the wrong format, and the last one
  // must stay untouched once the first PCBoard area has taken the name.
  list.areas[0]->driver->board = 5;
  list.areas[1]->driver->board = 5;
  list.areas[3]->driver->board = 5;
  // By board: the first PCBoard area with board 5 and no path.
  list.AssignPcbConference(5, "General");
  EXPECT_STREQ(list.areas[0]->driver->path(), "");
  EXPECT_STREQ(list.areas[1]->driver->path(), "General");
  EXPECT_STREQ(list.areas[3]->driver->path(), "");
  // By name: the area gets the number.
  list.AssignPcbConference(7, "SUPPORT");
  // No area has board 7, so the name decides: SUPPORT equals the path Support when case is
  // ignored. That area gets the number and keeps the spelling of its path.
  EXPECT_EQ(list.areas[2]->driver->board, 7u);
  EXPECT_STREQ(list.areas[2]->driver->path(), "Support");
}

TEST(AreaHelpers, ClearReplyLinksZeroesAllThirtyTwo) {
  MsgRecordPtr m = NewRecord();
  m->reply_to = 1;
  m->reply_first = 2;
  for (uint32_t& n : m->reply_more) n = 3;
  m->reply_next = 4;
  // The message's own number is no reply link and must survive the clearing.
  m->msgno = 9;
  ClearReplyLinks(*m);
  EXPECT_EQ(m->reply_to + m->reply_first + m->reply_next, 0u);
  for (uint32_t n : m->reply_more) EXPECT_EQ(n, 0u);
  EXPECT_EQ(m->msgno, 9u);
}

TEST(AreaHelpers, IndexInEchoTable) {
  // Rows of 81 bytes, handed over as a pointer to the first. The fourth row stays empty and ends
  // the table, which is why an absent echo id gives 3.
  char table[4][81] = {};
  std::strcpy(table[0], "FIDO.A");
  std::strcpy(table[1], "FIDO.B");
  std::strcpy(table[2], "fido.b");
  struct Case {
    const char* label;
    const char* echoid;
    int index;
  };
  const Case cases[] = {{"first", "FIDO.A", 0}, {"case ignored, first match", "Fido.B", 1}, {"absent: the end", "X", 3}};
  for (const Case& c : cases) EXPECT_EQ(IndexInEchoTable(table[0], c.echoid), c.index) << c.label;
  // A table that begins with its end row: the search stops at once with 0, so the caller must
  // compare the row itself to tell a hit from the end.
  char empty[81] = {};
  EXPECT_EQ(IndexInEchoTable(empty, "X"), 0);
}

}  // namespace
