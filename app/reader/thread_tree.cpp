// Building the reply thread: up the reply-to links to the root, then down
// through the replies depth first with an explicit stack (a thread can be
// deeper than the call stack should go), each message read once.

#include "app/reader/thread_tree.h"

#include <unordered_set>

#include "app/area/area.h"
#include "app/text/message_io.h"
#include "ymb3/msgrecord.h"

namespace {

// The number when it is a message of the area, else 0.
uint32_t in_area(const Area& area, uint32_t number) {
  return number && area.msgnos.PositionOf(number) > 0 ? number : 0;
}

// One level of the depth-first walk: a message read, with the replies still
// to visit.
struct Frame {
  uint32_t replies[kReplyMoreCount];   // the first reply, then the further ones visited
  uint32_t siblings[kReplyMoreCount];  // the next sibling of each
  int count;                           // replies held
  int next;                            // the next one to visit
};

// The replies a visit goes through: the first reply with the first further
// reply as its sibling, then the first 28 further-reply slots up to an empty
// one, each with the following slot as its sibling; the 29th slot only
// serves as the 28th's sibling.
void fill_replies(Frame& f, const MsgRecord& msg) {
  f.count = 0;
  f.next = 0;
  if (msg.reply_first) {
    f.replies[f.count] = msg.reply_first;
    f.siblings[f.count++] = msg.reply_more[0];
  }
  for (int i = 0; i < kReplyMoreCount - 1 && msg.reply_more[i]; ++i) {
    f.replies[f.count] = msg.reply_more[i];
    f.siblings[f.count++] = msg.reply_more[i + 1];
  }
}

}  // namespace

int64_t ThreadTree::index_of(uint32_t number) const {
  const auto it = index_.find(number);
  return it == index_.end() ? -1 : static_cast<int64_t>(it->second);
}

void ThreadTree::add_tree(Area& area, MsgRecord& scratch, uint32_t root) {
  std::unordered_set<uint32_t> visited;
  std::vector<Frame> stack;
  // Visits one message with its next sibling: reads it, makes its entry
  // (kept when it is the root or its parent is listed) and opens its level.
  auto visit = [&](uint32_t number, uint32_t sibling) {
    if (!in_area(area, number) || !visited.insert(number).second) return;
    if (static_cast<int>(stack.size()) > kThreadDepthMax) return;
    if (!ReadMessageHeader(area, scratch, number)) return;
    ThreadEntry e;
    e.number = number;
    e.reply_to = in_area(area, scratch.reply_to);
    e.first_reply = in_area(area, scratch.reply_first);
    e.next_sibling = in_area(area, sibling);
    const auto parent = e.reply_to ? index_.find(e.reply_to) : index_.end();
    if (entries_.empty() || parent != index_.end()) {
      index_[number] = entries_.size();
      parent_.push_back(entries_.empty() ? -1 : static_cast<int64_t>(parent->second));
      entries_.push_back(e);
    }
    Frame f;
    fill_replies(f, scratch);
    stack.push_back(f);
  };
  visit(root, 0);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.count) {
      stack.pop_back();
      continue;
    }
    const int i = top.next++;
    visit(top.replies[i], top.siblings[i]);
  }
}

uint32_t ThreadTree::build(Area& area, MsgRecord& scratch, uint32_t number) {
  entries_.clear();
  parent_.clear();
  index_.clear();
  if (!in_area(area, number)) return 0;
  // Up to the topmost ancestor in the area; a message seen again ends it.
  std::unordered_set<uint32_t> seen;
  uint32_t root = number;
  if (ReadMessageHeader(area, scratch, number)) {
    seen.insert(number);
    uint32_t up = in_area(area, scratch.reply_to);
    while (up && !seen.count(up) && static_cast<int>(seen.size()) <= kThreadDepthMax) {
      seen.insert(up);
      if (!ReadMessageHeader(area, scratch, up)) break;
      root = up;
      up = in_area(area, scratch.reply_to);
    }
  }
  add_tree(area, scratch, root);
  const int64_t at = index_of(number);
  return at < 0 ? 0 : static_cast<uint32_t>(at);
}

std::string ThreadTree::prefix(size_t i) const {
  if (i >= entries_.size()) return std::string();
  if (parent_[i] < 0) return " ";
  // Right to left: the entry's connector, then two characters for each
  // ancestor. Parents always stand before their replies, so the walk up
  // moves to smaller indexes and ends.
  std::string reversed;
  reversed += ' ';
  reversed += entries_[i].next_sibling ? '\xC3' : '\xC0';
  for (int64_t a = parent_[i]; a >= 0 && reversed.size() + 2 <= kThreadPrefixMax + 1; a = parent_[static_cast<size_t>(a)]) {
    reversed += ' ';
    reversed += entries_[static_cast<size_t>(a)].next_sibling ? '\xB3' : ' ';
  }
  std::string out(reversed.rbegin(), reversed.rend());
  out.erase(0, 1);  // the root's first character
  if (out.size() > kThreadPrefixMax) out.resize(kThreadPrefixMax);
  return out;
}

uint32_t NextThreadTarget(const Area& area, const ThreadTree& tree, uint32_t from, bool forward) {
  const uint32_t count = static_cast<uint32_t>(area.msgnos.count);
  if (!from || from > count) return 0;
  for (uint32_t p = from; forward ? p <= count : p >= 1; forward ? ++p : --p) {
    const uint32_t number = area.msgnos.NumberAt(static_cast<int32_t>(p));
    if (number && !tree.contains(number)) return number;
    if (!forward && p == 1) break;
  }
  return 0;
}
