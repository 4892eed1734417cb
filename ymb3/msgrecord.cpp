// Allocating, clearing and freeing message records.

#include "ymb3/msgrecord.h"

#include <cstring>
#include <type_traits>

#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"

// The record is cleared by zero-filling, which only a trivially copyable
// record allows.
static_assert(std::is_trivially_copyable_v<MsgRecord>);
static_assert(std::is_standard_layout_v<MsgRecord>);

MsgRecord* NewMsgRecord() { return YCALLOC(MsgRecord, 1); }

void NoteGivenAddress(char (&given)[kGivenAddressSize], const char* text) {
  given[0] = 0;
  if (!text || !ftn_address_overflows(text)) return;
  size_t n = 0;
  // The word ends at a blank, or at the parenthesis that closes an origin line.
  while (n + 1 < sizeof given && static_cast<unsigned char>(text[n]) > ' ' && text[n] != ')') {
    given[n] = text[n];
    ++n;
  }
  given[n] = 0;
}

void FreeMsgRecord(MsgRecord* msg) {
  if (!msg) return;
  ClearMessage(*msg);
  YFREE(msg);
}

void ClearMessage(MsgRecord& msg) {
  if (msg.txt) YFREE(msg.txt);
  if (msg.message_id) YFREE(msg.message_id);
  if (msg.in_reply_to) YFREE(msg.in_reply_to);
  if (msg.references) YFREE(msg.references);
  if (msg.visible) checked_free(msg.visible);
  FreeMsgLines(msg.lines);
  std::memset(static_cast<void*>(&msg), 0, sizeof msg);
}
