#pragma once
// The in-process figures (bench_figures.cpp) and what the memory figure
// shares with them: one message-list row per header, with the fields the
// message list shows (number, state, sender, recipient, subject and the
// three times), filled from a header read as the list reads it.

#include <cstdint>
#include <vector>

class Area;

namespace bench {

struct ListRow {
  uint32_t number = 0;
  uint8_t state = 0;  // 0x10 unread
  char from[56] = {};
  char to[56] = {};
  char subject[128] = {};
  uint32_t written = 0, arrived = 0, received = 0;
};

// Opens the area, reads every header (ReadMessageHeader) into a row, closes it.
void LoadListRows(Area& area, std::vector<ListRow>& rows);

// Registers every figure with Google Benchmark; the program is started.
void RegisterFigures();
// The message list's figures (bench_msglist.cpp): msglist_open, msglist_end.
void RegisterMsgListFigures();

// The resident size before the million-message area is opened and the peak
// once the message list has run on it (opened, End, left).
struct MsgListMemory {
  long baseline_kib = 0, peak_kib = 0;
  uint32_t messages = 0;
};
MsgListMemory MeasureMsgList();

}  // namespace bench
