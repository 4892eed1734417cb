#pragma once
// The reply thread of a message as the thread list shows it: the topmost
// ancestor present in the area and, depth first, every reply found through
// the messages' reply links (the first reply, then the further replies in
// slot order), each entry with its parent, first reply and next sibling.
//
// Reply links come from the message base and can be damaged: a link back
// to a message already seen, a chain deeper than any real thread. Every
// walk here (up to the root, down through the replies, and up again for the
// tree lines) stops at a message it has seen and at kThreadDepthMax
// levels, so a damaged base gives a shorter list, never an endless one.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Area;
struct MsgRecord;

struct ThreadEntry {
  uint32_t number = 0;
  uint32_t reply_to = 0;      // 0 when that message is not in the area
  uint32_t first_reply = 0;   // 0 when not in the area
  uint32_t next_sibling = 0;  // the next reply to the same message; 0 when none or not in the area
};

// Levels below the root that the walks follow at most.
constexpr int kThreadDepthMax = 500;
// The tree drawing of an entry holds at most this many characters.
constexpr size_t kThreadPrefixMax = 1000;

class ThreadTree {
 public:
  // Builds the thread of the message number, reading headers into scratch
  // (whose contents are undefined afterwards). The index of the message in
  // the thread, or 0 when it is not in it.
  uint32_t build(Area& area, MsgRecord& scratch, uint32_t number);

  const std::vector<ThreadEntry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool contains(uint32_t number) const { return index_.count(number) != 0; }
  // The index of the message, or -1.
  int64_t index_of(uint32_t number) const;

  // The tree lines in front of entry i, in code page 437: "├ " or "└ " for
  // the entry (by whether it has a next sibling), and in front of it "│ "
  // or two blanks for each ancestor by the same rule, the root's first
  // character dropped; the root itself is one blank.
  std::string prefix(size_t i) const;

 private:
  void add_tree(Area& area, MsgRecord& scratch, uint32_t root);

  std::vector<ThreadEntry> entries_;
  std::vector<int64_t> parent_;  // index of the parent entry, -1 for the root
  std::unordered_map<uint32_t, size_t> index_;
};

// The target of the next (forward) or previous thread from the message at
// position `from` of the area's number list (1-based): the first message
// in that direction that is not in tree, or 0.
uint32_t NextThreadTarget(const Area& area, const ThreadTree& tree, uint32_t from, bool forward);
