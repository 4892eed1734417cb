// Marking by a search specification: every message from the reading
// position on (or back, for a backward specification) that the
// specification matches is marked, under the progress meter " Advanced
// Marking "; Esc stops the walk and keeps the marks made so far.

#include <cstring>

#include "app/area/area.h"
#include "app/reader/marks.h"
#include "app/reader/reader_loop.h"
#include "app/search/search_spec.h"
#include "app/text/message_io.h"
#include "app/ui/prompts.h"
#include "app/ui/sounds.h"
#include "app/ui/ui_colours.h"
#include "app/ui/wait_window.h"
#include "app/ui/waiting_key.h"
#include "yall/services.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int kMarkingStringHelp = 3009;

// Owns the record the walk reads into. The destructor frees it when MarkBySearch returns,
// whichever way the loop ended.
struct ScratchRecord {
  MsgRecord* msg = NewMsgRecord();
  ~ScratchRecord() { FreeMsgRecord(msg); }
};

}  // namespace

// Choices 101 and 102 replace the caller's text with the prompted string. Any other choice uses
// the text as given, and null or empty text ends the call before a record is allocated or the
// meter opened.
void MarkBySearch(Area& area, int choice, const char* text) {
  if (choice == kMarkSearchHeader || choice == kMarkSearchText) {
    if (!InputLine(MarkingString(), 128, " Enter Marking String ", kMarkingStringHelp)) return;
    text = MarkingString();
  }
  if (!text || !*text) return;

  ScratchRecord scratch;
  yelvar_search_manager search;
  // Only kMarkSearchText looks into message text. The personal choice shares the header fields
  // with kMarkSearchHeader.
  search.parse_spec(text, choice == kMarkSearchText ? kSearchFieldsHeaderAndText : kSearchFieldsHeader);

  const uint32_t count = area.msgnos.count > 0 ? static_cast<uint32_t>(area.msgnos.count) : 0;
  const int meter = UiColour(kColourInfo, kRoleHighlight);
  ProgressMeter(kProgressOpen, meter, 0, count, " Advanced Marking ");
  uint32_t marked = 0;
  const bool backward = search.direction < 0;
  uint32_t position = area.driver ? area.driver->lastread_index : 0;
  if (position == 0) position = 1;
  // Positions are 1-based and unsigned. Going back, the step from 1 gives 0 and fails the first
  // test; with count 0, the starting position 1 fails the second.
  for (; position >= 1 && position <= count; backward ? --position : ++position) {
    if (ReadWaitingKey() == kKeyEsc) {
      PlaySoundForEvent(kEventSearchFailed);
      break;
    }
    StatusPrintf("Searching Msg %u of %u. Marked: %u", position, count, marked);
    ProgressMeter(kProgressUpdate, meter, position, count, " Advanced Marking ");
    const uint32_t number = area.msgnos.NumberAt(static_cast<int32_t>(position));
    // An unreadable message is passed over, and continue still runs the loop's step.
    if (!ReadMessage(area, *scratch.msg, number, ReaderWrapWidth(), 0)) continue;
    bool match = search.match_msg(*scratch.msg, false, true);
    if (search.negated_whole) match = !match;
    if (!match) continue;
    // InsertSorted keeps the list ascending, which ToggleAllMarks needs for its binary search.
    area.marked.InsertSorted(number);
    ++marked;
    StatusPrintf("Searching Msg %u of %u. Marked: %u", position, count, marked);
  }
  ProgressMeter(kProgressClose, meter, 0, 0, nullptr);
}
