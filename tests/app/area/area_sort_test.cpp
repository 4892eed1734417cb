// Sorting the area list: every key letter, reversal, letter case, ranges,
// the stored and the configured order, and the group key's rules
// for separators and areas without a group.

#include <gtest/gtest.h>

#include "app/core/run_values.h"
#include "area_fixture.h"

namespace {

using Order = std::vector<std::string>;

class SortTest : public AreaTest {
 protected:
  // One row describes one area. Messages less lastread gives the unread count, and personal puts a
  // single number in the personal mail list.
  struct Spec {
    const char* echo;
    const char* desc;
    const char* path;
    uint32_t board, group, type, format;
    const char* aka;
    int32_t messages;
    uint32_t lastread;
    bool personal;
    uint16_t marks;
  };
  void SetUp() override {
    AreaTest::SetUp();
    int32_t* rank = g_config->area_type_rank;
    // Every type gets the low rank 9 first, then the three used here get theirs: echo before net
    // before local.
    for (int i = 0; i < 17; ++i) rank[i] = 9;
    rank[kAreaEcho] = 1;
    rank[kAreaNet] = 2;
    rank[kAreaLocal] = 3;
  }
  void Add(const Spec& s) {
    Area* a = MakeListArea(s.echo, s.format, s.type, s.desc, s.path);
    // The number is the position at which the area was added, so sorting by O brings back the
    // order of the Add calls.
    a->driver->number = list_.count;
    a->driver->board = s.board;
    a->driver->group = s.group;
    a->driver->aka.set(s.aka);
    // These areas are never opened, so the count goes where the area list reads it, not into a
    // list of numbers.
    a->msgnos.count_mirror = s.messages;
    a->driver->lastread_index = s.lastread;
    if (s.personal) a->pmlist.AppendNumber(1);
    a->marks = s.marks;
    list_.AppendArea(a);
  }
  // The range runs from first up to but not including end, and -1 stands for the end of the list.
  // The result names all areas, so those outside the range are checked as well.
  Order Sorted(const char* spec, int first = 0, int end = -1) {
    list_.SortAreas(spec, first, end);
    Order out;
    for (uint32_t i = 0; i < list_.count; ++i) out.push_back(list_.areas[i]->echoid());
    return out;
  }
  AreaCatalog list_;
};

TEST_F(SortTest, EveryKeyLetter) {
  // In list order: delta, Alpha, charlie, Bravo.
  Add({"delta", "Zulu", "/p/c", 3, 'B', kAreaEcho, kFormatJam, "2:5020/3", 5, 0, false, 0x0002});
  Add({"Alpha", "yankee", "/p/a", 1, 0, kAreaNet, kFormatSquish, "2:5020/1", 1, 0, true, 0});
  Add({"charlie", "X-ray", "/P/B", 2, 'A', kAreaLocal, kFormatOpus, "1:1/1", 3, 3, false, 0x0002});
  // The group value 0x8001 lies above the letters, so Bravo sorts after delta's B yet before
  // Alpha, which has no group.
  Add({"Bravo", "whisky", "/p/d", 4, 0x8001, kAreaEcho, kFormatJam, "2:5020/2", 0, 0, false, 0});
  // Mark set 1 is bit 0x0002, which delta and charlie carry.
  list_.curmarkset = 1;
  struct Case {
    const char* label;
    const char* spec;
    const char* search;
    Order order;
  };
  const Case cases[] = {
      {"empty: the order stays", "", "", {"delta", "Alpha", "charlie", "Bravo"}},
      {"E echo id, case ignored", "E", "", {"Alpha", "Bravo", "charlie", "delta"}},
      {"e in lower case", "e", "", {"Alpha", "Bravo", "charlie", "delta"}},
      {"other characters ignored", "?E!", "", {"Alpha", "Bravo", "charlie", "delta"}},
      {"-E reversed", "-E", "", {"delta", "charlie", "Bravo", "Alpha"}},
      {"D description", "D", "", {"Bravo", "charlie", "Alpha", "delta"}},
      {"B board", "B", "", {"Alpha", "charlie", "delta", "Bravo"}},
      {"O number", "O", "", {"delta", "Alpha", "charlie", "Bravo"}},
      {"-O number reversed", "-O", "", {"Bravo", "charlie", "Alpha", "delta"}},
      {"Z path, case ignored", "Z", "", {"Alpha", "charlie", "delta", "Bravo"}},
      {"A own address", "A", "", {"charlie", "Alpha", "Bravo", "delta"}},
      {"X format, then E", "XE", "", {"Bravo", "delta", "Alpha", "charlie"}},
      {"U unread, none last", "UE", "", {"Alpha", "delta", "Bravo", "charlie"}},
      {"-U unread descending", "-U+E", "", {"delta", "Alpha", "Bravo", "charlie"}},
      {"Y unread first", "YE", "", {"Alpha", "delta", "Bravo", "charlie"}},
      {"P personal mail first", "PE", "", {"Alpha", "Bravo", "charlie", "delta"}},
      {"M current mark set first", "ME", "", {"charlie", "delta", "Alpha", "Bravo"}},
      {"F search text first", "FE", "AR", {"charlie", "Alpha", "Bravo", "delta"}},
      {"F without search text", "FE", "", {"Alpha", "Bravo", "charlie", "delta"}},
      {"T type rank", "TE", "", {"Bravo", "delta", "Alpha", "charlie"}},
      {"G group, none last", "GE", "", {"charlie", "delta", "Bravo", "Alpha"}},
      {"-G group reversed", "-G", "", {"Alpha", "Bravo", "delta", "charlie"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    copy_bounded(arealist_search_text, c.search, sizeof arealist_search_text);
    // Each row starts from the same order, since areas that compare equal depend on where they
    // stood. Most rows add E so that ties are settled by name.
    EXPECT_EQ(Sorted("O"), (Order{"delta", "Alpha", "charlie", "Bravo"}));
    EXPECT_EQ(Sorted(c.spec), c.order);
  }
  // The search text is global and would affect F in later tests.
  arealist_search_text[0] = 0;
}

TEST_F(SortTest, UnreadOrderOfTheWorkedExample) {
  Add({"NONE", "", "", 0, 0, kAreaEcho, kFormatJam, "", 4, 4, false, 0});
  Add({"FIVE", "", "", 0, 0, kAreaEcho, kFormatJam, "", 5, 0, false, 0});
  Add({"ONE", "", "", 0, 0, kAreaEcho, kFormatJam, "", 10, 9, false, 0});
  // Unread counts are 4 - 4 = 0, 5 - 0 = 5 and 10 - 9 = 1. U sorts 1 before 5 and -U turns these
  // two round, but an area with nothing unread goes last both times.
  EXPECT_EQ(Sorted("U"), (Order{"ONE", "FIVE", "NONE"}));
  EXPECT_EQ(Sorted("-U"), (Order{"FIVE", "ONE", "NONE"}));
}

// All areas here are of one type, so T by itself decides nothing. Its place before G still changes
// how a missing group ranks, which the rows with and without T compare.
TEST_F(SortTest, GroupsAroundSeparators) {
  Add({"SEP.A", "", "", 0, 'A', kAreaEcho, kFormatSeparator, "", 0, 0, false, 0});
  Add({"X1", "", "", 0, 'A', kAreaEcho, kFormatJam, "", 0, 0, false, 0});
  Add({"SEP.NONE", "", "", 0, 0, kAreaEcho, kFormatSeparator, "", 0, 0, false, 0});
  Add({"X2", "", "", 0, 0, kAreaEcho, kFormatJam, "", 0, 0, false, 0});
  Add({"X3", "", "", 0, 'B', kAreaEcho, kFormatJam, "", 0, 0, false, 0});
  struct Case {
    const char* label;
    const char* spec;
    Order order;
  };
  const Case cases[] = {
      {"GE: no group after the groups, separators head their group", "GE",
       {"SEP.A", "X1", "X3", "SEP.NONE", "X2"}},
      {"TGE: a separator without a group stays in front", "TGE", {"SEP.NONE", "SEP.A", "X1", "X3", "X2"}},
      {"-G+E: reversed, separators still head their group", "-G+E", {"SEP.NONE", "X2", "X3", "SEP.A", "X1"}},
      {"T-G+E: reversed after T, an area without a group keeps 0 and goes last", "T-G+E",
       {"SEP.NONE", "X3", "SEP.A", "X1", "X2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Back to the order of the Add calls, so that no row builds on the result of the one before.
    Sorted("O");
    EXPECT_EQ(Sorted(c.spec), c.order);
  }
}

TEST_F(SortTest, GroupBeforeTypeLetsTheRanksDecideBetweenSeparatorAndArea) {
  Add({"SEP.LOCAL", "", "", 0, 'A', kAreaLocal, kFormatSeparator, "", 0, 0, false, 0});
  Add({"ECHO", "", "", 0, 'A', kAreaEcho, kFormatJam, "", 0, 0, false, 0});
  EXPECT_EQ(Sorted("GE"), (Order{"SEP.LOCAL", "ECHO"}));
  // Both have group A. With T as the next key, echo rank 1 beats local rank 3 before the separator
  // gets its place at the head; with GE no type is compared and the separator leads.
  EXPECT_EQ(Sorted("GTE"), (Order{"ECHO", "SEP.LOCAL"}));
}

TEST_F(SortTest, RangeStoredAndConfiguredOrders) {
  for (const char* e : {"D", "C", "B", "A"}) Add({e, "", "", 0, 0, kAreaEcho, kFormatJam, "", 0, 0, false, 0});
  // Only indexes 1 and 2 take part: C and B change places while D and A stay.
  EXPECT_EQ(Sorted("E", 1, 3), (Order{"D", "B", "C", "A"}));
  EXPECT_STREQ(list_.sortspec, "E");
  // From index 2 to the end are C and A, already in descending order, so nothing moves.
  EXPECT_EQ(Sorted("-E", 2), (Order{"D", "B", "C", "A"}));
  copy_bounded(g_config->arealist_sort, "E", sizeof g_config->arealist_sort);
  // A null order means the configured one, here E.
  EXPECT_EQ(Sorted(nullptr), (Order{"A", "B", "C", "D"}));
  EXPECT_EQ(Sorted("-E", 3, 1), (Order{"A", "B", "C", "D"}));  // an empty range
  // A long order sorts whole and is kept to 19 characters.
  EXPECT_EQ(Sorted("++++++++++++++++++++-E"), (Order{"D", "C", "B", "A"}));
  // The kept text breaks off before the -E that did the sorting, so sorting again by the stored
  // order would not give the same result.
  EXPECT_STREQ(list_.sortspec, "+++++++++++++++++++");
}

}  // namespace
