// The reply chain and the subject of an answer: the "Re:" prefix rules, the
// walk to the last reply of a first-reply chain, and the link the answered
// message (or the end of its chain) takes, by the base format's way of
// keeping reply links.

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/area/area.h"
#include "app/compose/maker.h"
#include "app/text/message_io.h"
#include "yall/fatal.h"
#include "yall/strutil.h"
#include "ymb3/drivers.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// The further reply slots a Squish header keeps.
constexpr int kSquishReplySlots = 28;

uint32_t step_limit(const Area& area) { return area.msgnos.count > 0 ? static_cast<uint32_t>(area.msgnos.count) : 0; }

}  // namespace

const char* ParseRePrefix(const char* subject, uint32_t& count) {
  count = 0;
  if (!subject || (subject[0] != 'R' && subject[0] != 'r') || (subject[1] != 'e' && subject[1] != 'E')) return nullptr;
  if (subject[2] == ':') {
    count = 1;
    return subject + 3;
  }
  if (subject[2] != '^' || !std::isdigit(static_cast<unsigned char>(subject[3]))) return nullptr;
  const char* p = subject + 3;
  uint64_t value = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;
    ++p;
  }
  if (*p != ':') return nullptr;
  count = static_cast<uint32_t>(value);
  return p + 1;
}

void MakeReplySubject(char* out, size_t size, const char* source_subject, int32_t setting, bool internet,
                      bool no_prefix) {
  if (!size) return;
  const char* put = no_prefix ? "" : "Re: ";
  uint32_t count = 0;
  const char* rest = ParseRePrefix(source_subject, count);
  if (setting == 0 && !internet) {
    const char* s = source_subject;
    while ((rest = ParseRePrefix(s, count)) != nullptr) s = skip_blanks(rest);
    copy_bounded(out, s, size);
  } else if (setting == 2 && !internet && rest) {
    const uint32_t next = count == 0xFFFFFFFFu ? count : count + 1;
    std::snprintf(out, size, "Re^%lu:%s", static_cast<unsigned long>(next), rest);
  } else if (rest) {
    copy_bounded(out, source_subject, size);
  } else {
    std::snprintf(out, size, "%s%s", put, source_subject);
  }
}

uint32_t FindLastReply(Area& area, const MsgRecord& source) {
  YTRACK("FindLastReply");
  uint32_t last = source.msgno;
  uint32_t next = source.reply_first;
  MsgRecord* scratch = NewMsgRecord();
  const uint32_t limit = step_limit(area);
  for (uint32_t steps = 0; next && steps < limit && area.msgnos.PositionOf(next); ++steps) {
    if (!ReadMessageHeader(area, *scratch, next)) {
      last = 0;
      break;
    }
    last = next;
    next = scratch->reply_first;
  }
  FreeMsgRecord(scratch);
  return last;
}

bool StoreReplyLink(Area& area, MsgRecord& link, uint32_t reply) {
  YTRACK("StoreReplyLink");
  const MsgBaseDriverRow* row = DriverRowOf(area.driver);
  const ReplyLinks links = row ? row->reply_links : ReplyLinks::kFirstOnly;
  if (links == ReplyLinks::kSlots) {
    if (!link.reply_first) {
      link.reply_first = reply;
      return true;
    }
    for (int i = 0; i < kSquishReplySlots; ++i)
      if (!link.reply_more[i]) {
        link.reply_more[i] = reply;
        return true;
      }
    return false;
  }
  if (links == ReplyLinks::kChain) {
    if (!link.reply_first) {
      link.reply_first = reply;
      return true;
    }
    // The walk reads each message of the chain into link; it ends on the
    // message whose next-reply number is free.
    uint32_t next = link.reply_first;
    const uint32_t limit = step_limit(area);
    for (uint32_t steps = 0; steps < limit; ++steps) {
      if (!ReadMessageHeader(area, link, next)) return false;
      if (!link.reply_next) {
        link.reply_next = reply;
        return true;
      }
      next = link.reply_next;
    }
    return false;
  }
  link.reply_first = reply;
  return true;
}
