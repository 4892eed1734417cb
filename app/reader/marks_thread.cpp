// Marking a reply thread: up the reply-to links to the top of the thread,
// then down from the top along the first-reply and further-reply links.
//
// Links come from the base and may form loops, so each walk remembers the
// messages it has passed and never passes one twice. The downward walk keeps
// its own list of messages still to visit instead of calling itself: a chain
// of replies as long as the area would otherwise run the stack dry.

#include <unordered_set>
#include <vector>

#include "app/area/area.h"
#include "app/reader/marks.h"
#include "app/text/message_io.h"
#include "yall/services.h"
#include "ymb3/msgrecord.h"

namespace {

bool in_area(const Area& area, uint32_t number) { return number != 0 && area.msgnos.PositionOf(number) > 0; }

struct ScratchRecord {
  MsgRecord* msg = NewMsgRecord();
  ~ScratchRecord() { FreeMsgRecord(msg); }
};

}  // namespace

void MarkReplies(Area& area, MsgRecord& scratch, uint32_t number) {
  std::unordered_set<uint32_t> passed;
  std::vector<uint32_t> pending{number};
  while (!pending.empty()) {
    const uint32_t at = pending.back();
    pending.pop_back();
    if (!passed.insert(at).second) continue;
    if (!in_area(area, at) || !ReadMessageHeader(area, scratch, at)) continue;
    // The replies are marked at once (their numbers came from links); their
    // own replies are followed in link order.
    std::vector<uint32_t> replies;
    if (scratch.reply_first) replies.push_back(scratch.reply_first);
    for (uint32_t more : scratch.reply_more)
      if (more) replies.push_back(more);
    for (uint32_t reply : replies) area.marked.InsertSorted(reply);
    for (auto it = replies.rbegin(); it != replies.rend(); ++it) pending.push_back(*it);
  }
}

void MarkThread(Area& area, const MsgRecord& msg) {
  if (msg.msgno == 0) return;
  ScratchRecord scratch;
  scratch.msg->msgno = msg.msgno;
  ShowWaitWindow(" Wait ");

  area.marked.InsertSorted(msg.msgno);
  std::unordered_set<uint32_t> passed{msg.msgno};
  uint32_t top = msg.msgno;
  uint32_t r = msg.reply_to;
  while (in_area(area, r) && passed.insert(r).second) {
    area.marked.InsertSorted(r);
    top = r;
    r = ReadMessageHeader(area, *scratch.msg, r) ? scratch.msg->reply_to : 0;
  }
  MarkReplies(area, *scratch.msg, top);

  ShowWaitWindow(nullptr);
}
