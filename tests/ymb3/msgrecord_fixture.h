#pragma once
// Message records for the drivers' tests: records that free themselves,
// texts set as tracked copies, and records compared as they are read.

#include <cstddef>
#include <cstring>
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

// The record's texts of more than kEmptiedTextSize bytes, whose insides
// EmptyMessage leaves as they were.
struct RecordText {
  const char* name;
  size_t at, size;
};
inline const RecordText kLongRecordTexts[] = {
    {"orig_domain", offsetof(MsgRecord, orig_domain), sizeof(MsgRecord::orig_domain)},
    {"dest_domain", offsetof(MsgRecord, dest_domain), sizeof(MsgRecord::dest_domain)},
    {"by", offsetof(MsgRecord, by), sizeof(MsgRecord::by)},
    {"to", offsetof(MsgRecord, to), sizeof(MsgRecord::to)},
    {"subject", offsetof(MsgRecord, subject), sizeof(MsgRecord::subject)},
    {"msgid", offsetof(MsgRecord, msgid), sizeof(MsgRecord::msgid)},
    {"reply", offsetof(MsgRecord, reply), sizeof(MsgRecord::reply)},
    {"pid", offsetof(MsgRecord, pid), sizeof(MsgRecord::pid)},
    {"orig_given", offsetof(MsgRecord, orig_given), sizeof(MsgRecord::orig_given)},
    {"dest_given", offsetof(MsgRecord, dest_given), sizeof(MsgRecord::dest_given)},
    {"from_addr", offsetof(MsgRecord, from_addr), sizeof(MsgRecord::from_addr)},
    {"to_addr", offsetof(MsgRecord, to_addr), sizeof(MsgRecord::to_addr)},
    {"replyto_addr", offsetof(MsgRecord, replyto_addr), sizeof(MsgRecord::replyto_addr)},
    {"replyaddr", offsetof(MsgRecord, replyaddr), sizeof(MsgRecord::replyaddr)},
    {"replyto", offsetof(MsgRecord, replyto), sizeof(MsgRecord::replyto)},
    {"raw_from", offsetof(MsgRecord, raw_from), sizeof(MsgRecord::raw_from)},
    {"raw_to", offsetof(MsgRecord, raw_to), sizeof(MsgRecord::raw_to)},
    {"cc", offsetof(MsgRecord, cc), sizeof(MsgRecord::cc)},
    {"bcc", offsetof(MsgRecord, bcc), sizeof(MsgRecord::bcc)},
    {"organization", offsetof(MsgRecord, organization), sizeof(MsgRecord::organization)},
    {"realby", offsetof(MsgRecord, realby), sizeof(MsgRecord::realby)},
    {"realto", offsetof(MsgRecord, realto), sizeof(MsgRecord::realto)},
    {"pseudonym", offsetof(MsgRecord, pseudonym), sizeof(MsgRecord::pseudonym)},
    {"fwdfrom", offsetof(MsgRecord, fwdfrom), sizeof(MsgRecord::fwdfrom)},
    {"fwdto", offsetof(MsgRecord, fwdto), sizeof(MsgRecord::fwdto)},
    {"fwdsubj", offsetof(MsgRecord, fwdsubj), sizeof(MsgRecord::fwdsubj)},
    {"fwdarea", offsetof(MsgRecord, fwdarea), sizeof(MsgRecord::fwdarea)},
    {"fwdmsgid", offsetof(MsgRecord, fwdmsgid), sizeof(MsgRecord::fwdmsgid)},
    {"charset", offsetof(MsgRecord, charset), sizeof(MsgRecord::charset)},
    {"tagline", offsetof(MsgRecord, tagline), sizeof(MsgRecord::tagline)},
    {"tearline", offsetof(MsgRecord, tearline), sizeof(MsgRecord::tearline)},
    {"origin", offsetof(MsgRecord, origin), sizeof(MsgRecord::origin)},
};

// The long text whose inside holds byte at, or null.
inline const RecordText* LongTextInside(size_t at) {
  for (const RecordText& t : kLongRecordTexts)
    if (at > t.at && at + 1 < t.at + t.size) return &t;
  return nullptr;
}

// Where two records read differently ("" when nowhere): the long texts as
// texts, every other byte as it is.
inline std::string FirstReadDifference(const MsgRecord& a, const MsgRecord& b) {
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  for (const RecordText& t : kLongRecordTexts)
    if (std::strcmp(reinterpret_cast<const char*>(x + t.at), reinterpret_cast<const char*>(y + t.at)) != 0)
      return t.name;
  for (size_t at = 0; at < sizeof a; ++at)
    if (x[at] != y[at] && !LongTextInside(at)) return "byte " + std::to_string(at);
  return "";
}
