// The Area object itself and the small operations on message records and
// echo-id tables that go with it.

#include "app/area/area.h"

#include <strings.h>

#include "app/area/area_context.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgrecord.h"

Area::Area(ymo_area* d) : driver(d) { YREQUIRE(driver); }

Area::~Area() {
  if (context) YFREE(context);
  context = nullptr;
  delete driver;
  driver = nullptr;
}

int32_t Area::unread() const {
  return msgnos.count_mirror - static_cast<int32_t>(driver ? driver->lastread_index : 0);
}

void ClearReplyLinks(MsgRecord& msg) {
  msg.reply_to = 0;
  msg.reply_first = 0;
  for (uint32_t& n : msg.reply_more) n = 0;
  msg.reply_next = 0;
}

int IndexInEchoTable(const char* table, const char* echoid) {
  constexpr int kEntrySize = 81;
  int i = 0;
  for (const char* entry = table; *entry; entry += kEntrySize, ++i)
    if (strcasecmp(entry, echoid) == 0) break;
  return i;
}
