/*
 * Prepares the directories of the packet tests and carries messages into and out of real areas.
 * Messages and SaveUnsent each open the area, work with one allocated record, free it and close
 * the area again, so a test leaves opening and closing to them. The base fixture is set up first,
 * because the directories are made under its path.
 */
#include "exchange_fixture.h"

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "app/text/kludges.h"
#include "app/text/message_io.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgrecord.h"

void ExchangeTest::SetUp() {
  ScanTest::SetUp();
  make_dir(path("in").c_str());
  make_dir(path("out").c_str());
}

void ExchangeTest::TearDown() {
  ScanTest::TearDown();
}

std::string ExchangeTest::read(const std::string& name) const { return TempDir::read(path(name)); }

std::vector<SavedMessage> ExchangeTest::Messages(Area& area) {
  std::vector<SavedMessage> out;
  OpenArea(area);
  MsgRecord* msg = NewMsgRecord();
  for (int32_t i = 0; i < area.msgnos.count; ++i) {
    const uint32_t number = area.msgnos.numbers[i];
    // A message that cannot be read is left out, so the result may be shorter than the area's
    // count.
    if (!ReadMessage(area, *msg, number, 79, kReadCopy)) continue;
    SavedMessage m;
    m.number = number;
    m.from = msg->by;
    m.to = msg->to;
    m.subject = msg->subject;
    m.text = msg->txt ? msg->txt : "";
    m.written = msg->written;
    m.is_private = msg->attr.has(kAttrPvt);
    m.is_received = msg->attr.has(kAttrRcv);
    m.is_deleted = msg->attr.has(kAttrDel);
    m.is_unsent = msg->attr.has(kAttrUns);
    m.is_sent = msg->attr.has(kAttrSnt);
    out.push_back(m);
  }
  FreeMsgRecord(msg);
  CloseArea(area);
  return out;
}

uint32_t ExchangeTest::SaveUnsent(Area& area, const std::string& from, const std::string& to,
                                  const std::string& subject, const std::string& text, bool is_private) {
  OpenArea(area);
  MsgRecord* msg = NewMsgRecord();
  copy_bounded(msg->by, from.c_str(), sizeof msg->by);
  copy_bounded(msg->to, to.c_str(), sizeof msg->to);
  copy_bounded(msg->subject, subject.c_str(), sizeof msg->subject);
  // A fixed time, 2023-11-14 22:13:20 UTC, so that the export tests can compare date and time
  // fields literally.
  msg->written = 1700000000;
  msg->attr.set(kAttrLoc);
  msg->attr.set(kAttrUns);
  if (is_private) msg->attr.set(kAttrPvt);
  msg->txt = YSTRDUP(text.c_str());
  // EXPECT, not ASSERT: a fatal assertion cannot stand in a function that returns a value, and the
  // record must still be freed.
  EXPECT_TRUE(SaveMessage(area, kSaveNew, *msg));
  const uint32_t number = msg->msgno;
  FreeMsgRecord(msg);
  CloseArea(area);
  return number;
}
