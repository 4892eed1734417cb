#pragma once
// The walk over a loaded message's lines that the QWK and SOUP replies
// share: which lines go into the reply head (control lines, in their two
// rules) and which into the body, with a wrapped control line joined to
// its continuations so that it stays one line.

#include <functional>
#include <string>

struct MsgLine;
struct MsgRecord;

enum class ReplyHead {
  kInternet,  // RFC header lines and unrecognised hidden lines; the other control lines left out
  kAll,       // every control and hidden line
  kNone,      // no control line at all
};

// Calls head for each control line the rule keeps (its pieces joined) and
// then body for each other line, in list order; body gets the line itself.
void WalkReplyLines(const MsgRecord& msg, ReplyHead rule, const std::function<void(const std::string&)>& head,
                    const std::function<void(const MsgLine&)>& body);
