// Opening and closing areas on real JAM bases: the lent lists, the scan's
// counts and the new-mail mark, the context's lifetime, the selection's
// last-read position, suspending around a child program, and the unread
// refresh.

#include <gtest/gtest.h>

#include "app/area/area_context.h"
#include "area_fixture.h"

namespace {

using jamfixture::crc_lower;

// A base of n messages whose last-read record for the main user is at
// message last_read.
void WriteBase(const std::string& base, int n, uint32_t last_read) {
  jamfixture::Base b;
  for (int i = 0; i < n; ++i) {
    jamfixture::Message m;
    m.subfields = {{2, "Sender"}, {3, "All"}, {6, "Subject"}};
    m.text = "Text\r";
    b.add(m);
  }
  if (last_read) b.add_lastread(crc_lower("Test User"), 0, last_read, last_read);
  b.write(base);
}

TEST_F(AreaTest, OpenLendsTheListsScansAndMarksNewMail) {
  WriteBase(path("area"), 5, 2);
  auto area = MakeJamArea("FIDO.TEST");
  OpenArea(*area);
  EXPECT_EQ(area->driver->msgnos, &area->msgnos);
  EXPECT_EQ(area->driver->pmlist, &area->pmlist);
  ASSERT_NE(area->context, nullptr);
  EXPECT_EQ(area->msgnos.count, 5);
  EXPECT_EQ(area->driver->lastread_index, 2u);
  EXPECT_EQ(area->last_unread, 3);
  EXPECT_EQ(area->state & (kAreaScanned | kAreaUnreadKnown), kAreaScanned | kAreaUnreadKnown);
  EXPECT_FALSE(area->state & kAreaUnreadChanged);
  EXPECT_EQ(area->marks & 1, 1);

  area->pmlist.AppendNumber(4);
  area->state |= kAreaMarkedStepping;
  CloseArea(*area);
  EXPECT_EQ(area->context, nullptr);
  EXPECT_EQ(area->driver->open_count, 0);
  // The driver let go of the numbers; the count that the list shows stays.
  EXPECT_EQ(area->msgnos.count, 0);
  EXPECT_EQ(area->msgnos.count_mirror, 5);
  EXPECT_EQ(area->last_unread, 3);
  EXPECT_EQ(area->pmlist.count, 0);
  EXPECT_EQ(area->pmlist.count_mirror, 0);
  EXPECT_FALSE(area->state & kAreaMarkedStepping);
}

TEST_F(AreaTest, AnEmptyNewBaseHasNoNewMailMark) {
  auto area = MakeJamArea("NEW.AREA");
  area->marks = 0x0003;
  OpenArea(*area);
  EXPECT_EQ(area->msgnos.count, 0);
  EXPECT_EQ(area->marks, 0x0002);
  CloseArea(*area);
}

TEST_F(AreaTest, NestedOpensShareOneContextUntilTheFirstClose) {
  WriteBase(path("area"), 2, 0);
  auto area = MakeJamArea("FIDO.TEST");
  OpenArea(*area);
  AreaContext* first = area->context;
  OpenArea(*area);
  EXPECT_EQ(area->context, first);
  EXPECT_EQ(area->driver->open_count, 2);
  CloseArea(*area);
  EXPECT_EQ(area->context, nullptr);
  EXPECT_EQ(area->driver->open_count, 1);
  CloseArea(*area);
  EXPECT_EQ(area->driver->open_count, 0);
}

TEST_F(AreaTest, ClosingAfterASelectionPutsBackTheTrueLastReadPosition) {
  struct Case {
    const char* label;
    uint32_t lastread_msgno;
    uint32_t expected_index;
  };
  const Case cases[] = {
      {"a number of the area", 4, 4},
      {"a number the area does not hold", 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteBase(path("area"), 5, 1);
    auto area = MakeJamArea("FIDO.TEST");
    OpenArea(*area);
    area->state |= kAreaSelection;
    area->driver->lastread_index = 2;  // where the selection left the reader
    area->driver->lastread_msgno = c.lastread_msgno;
    CloseArea(*area);
    EXPECT_EQ(area->driver->lastread_index, c.expected_index);
    EXPECT_FALSE(area->state & kAreaSelection);
    EXPECT_EQ(area->last_unread, 5 - static_cast<int32_t>(c.expected_index));
  }
}

TEST_F(AreaTest, UnreadRefreshTracksChangesAndTheMark) {
  WriteBase(path("area"), 3, 1);
  auto area = MakeJamArea("FIDO.TEST");
  // Nothing moves before the area was scanned.
  UpdateAreaUnread(*area);
  EXPECT_EQ(area->state, 0);
  EXPECT_EQ(area->marks, 0);

  OpenArea(*area);
  EXPECT_EQ(area->last_unread, 2);
  area->driver->lastread_index = 3;
  UpdateAreaUnread(*area);
  EXPECT_EQ(area->last_unread, 0);
  EXPECT_TRUE(area->state & kAreaUnreadChanged);
  EXPECT_EQ(area->marks & 1, 0);
  UpdateAreaUnread(*area);
  EXPECT_FALSE(area->state & kAreaUnreadChanged);
  CloseArea(*area);
}

TEST_F(AreaTest, MarkAreaScannedCountsWithoutTheDriver) {
  msgbase_settings.verbose = 1;
  auto area = MakeJamArea("FIDO.TEST");
  area->msgnos.count_mirror = 7;
  area->driver->lastread_index = 3;
  MarkAreaScanned(*area);
  EXPECT_EQ(area->driver->open_count, 0);
  EXPECT_EQ(area->last_unread, 4);
  EXPECT_TRUE(area->state & kAreaScanned);
  ASSERT_FALSE(log_.lines().empty());
  EXPECT_EQ(log_.lines().back(), "- Scan: FIDO.TEST");
}

TEST_F(AreaTest, SuspendClosesTheBaseFilesAndResumeOpensThem) {
  WriteBase(path("area"), 3, 1);
  auto area = MakeJamArea("FIDO.TEST");
  auto* jam = dynamic_cast<JamArea*>(area->driver);
  ASSERT_NE(jam, nullptr);
  // Not open: nothing to suspend.
  SuspendArea(*area);
  OpenArea(*area);
  area->driver->lastread_index = 3;
  SuspendArea(*area);
  EXPECT_FALSE(jam->area_record()->jhr.isopen());
  // The last-read position is in the base while another program runs.
  const std::string jlr = TempDir::read(path("area") + ".jlr");
  ASSERT_EQ(jlr.size(), 16u);
  EXPECT_EQ(static_cast<unsigned char>(jlr[8]), 3);
  ResumeArea(*area);
  EXPECT_TRUE(jam->area_record()->jhr.isopen());
  CloseArea(*area);
}

}  // namespace
