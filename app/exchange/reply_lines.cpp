// The head and body lines of a reply (see reply_lines.h).

#include "app/exchange/reply_lines.h"

#include "app/exchange/packet_areas.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

// Goes through the list twice, so that head has received its last control line before body gets
// its first line, however the two kinds are mixed in the message.
void WalkReplyLines(const MsgRecord& msg, ReplyHead rule, const std::function<void(const std::string&)>& head,
                    const std::function<void(const MsgLine&)>& body) {
  for (const MsgLine* line = msg.lines; line; line = line->next) {
    if (!IsControlLine(*line)) continue;
    const bool kept = rule == ReplyHead::kAll || (rule == ReplyHead::kInternet && IsReplyHeaderLine(*line));
    std::string joined = line->text ? line->text : "";
    // Runs for lines the rule drops too; their continuations would otherwise be examined as lines
    // of their own.
    while ((line->type & LineWrapped) && line->next) {
      line = line->next;
      if (line->text) joined += line->text;
    }
    if (kept) head(joined);
  }
  for (const MsgLine* line = msg.lines; line; line = line->next) {
    if (IsControlLine(*line)) {
      while ((line->type & LineWrapped) && line->next) line = line->next;
      continue;
    }
    body(*line);
  }
}
