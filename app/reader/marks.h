#pragma once
// Marks: every area keeps a sorted list of marked message numbers
// (Area::marked, ascending, no duplicates), which the last-read file keeps
// between runs. The marking menu chooses one of its actions; each works on
// the area it is given and its reading position (the driver's
// lastread_index, 1-based) and leaves the reader to load the message at
// that position again, so that the header shows the new mark.
//
// Files: marks.cpp (the menu and the list actions), marks_thread.cpp (a
// reply thread), marks_search.cpp (marking by a search specification), and
// the reader's rows for them in marks_commands.cpp.

#include <cstdint>

class Area;
struct MsgRecord;

// The choices of MarkBySearch.
enum mark_search_choice : int {
  kMarkSearchPersonal = 100,  // the area's user name in double quotes
  kMarkSearchHeader = 101,    // from, to and subject
  kMarkSearchText = 102,      // the text and the header
};

// The marking menu (" Mark What? ") and the action chosen, msg being the
// current message (the reader's, or the one under the message list's bar).
void MarkMsgs(Area& area, const MsgRecord& msg);

// Marks the matching messages from the reading position to the end (or to
// the start for a backward specification). Choices 101 and 102 first ask
// for the marking string (" Enter Marking String "); 100 marks by the text
// given. Esc during the walk keeps the marks made so far.
void MarkBySearch(Area& area, int choice, const char* text);

// The message, its ancestors up to the top of the thread and every message
// reachable from the top by first-reply and further-reply links. Loops of
// links end the walk.
void MarkThread(Area& area, const MsgRecord& msg);
// The replies of a message (first reply and further replies, not the next
// reply) and, in turn, theirs; the record is the scratch record the walk
// reads headers into.
void MarkReplies(Area& area, MsgRecord& scratch, uint32_t number);

// The messages after (before) the reading position.
void MarkNewer(Area& area);
void MarkOlder(Area& area);
// Every message; none (which also ends reading the marked messages).
void MarkAll(Area& area);
void UnmarkAll(Area& area);
// The messages from the bookmark to the reading position, both included;
// from the first message when the bookmark is not a message of the area.
void MarkRange(Area& area);
// The messages of the area that were not marked; nothing when none was.
void ToggleAllMarks(Area& area);

// One message marked or unmarked; true when it is marked afterwards.
bool FlipMark(Area& area, uint32_t number);
// The bookmark on the message, or cleared when it was there.
void FlipBookmark(Area& area, uint32_t number);

// The program-wide marking string (at most 127 characters), kept between
// uses; the prompt starts with it.
char* MarkingString();

// The reader's commands: the marking menu on the current message (when the
// area has messages), and the mark of the current message flipped (the
// header repainted).
void MarkMsgsCmd();
void ToggleMarkCmd();
