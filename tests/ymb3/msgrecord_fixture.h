#pragma once
// Message records for the drivers' tests: records that free themselves and
// texts set as tracked copies.

#include <memory>
#include <string>

#include "yall/tracked_alloc.h"
#include "ymb3/msgrecord.h"

struct MsgDeleter {
  void operator()(MsgRecord* m) const { FreeMsgRecord(m); }
};
using MsgPtr = std::unique_ptr<MsgRecord, MsgDeleter>;

inline MsgPtr NewMsg() { return MsgPtr(NewMsgRecord()); }

// The record's text replaced by a tracked copy of text.
inline void SetText(MsgRecord& msg, const std::string& text) {
  if (msg.txt) YFREE(msg.txt);
  msg.txt = YSTRDUP(text.c_str());
}
