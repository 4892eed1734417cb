#pragma once
// The in-process figures (bench_figures.cpp), and the message list's
// reading of its rows that the header figures time.

#include <cstddef>
#include <cstdint>

class Area;

namespace bench {

// The rows of one screen of the message list (80 x 25).
constexpr size_t kPageRows = 25;

// Opens the area and reads every message's row as the message list reads
// the rows it shows (FillMsgListEntry from the header, into a page of
// kPageRows rows filled in one pass), then closes it; the rows read.
uint32_t LoadListRows(Area& area);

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

// The resident size before the million-message area is opened and once it
// is open (OpenArea: what the area holds while it is open, before any row
// is read).
struct OpenAreaMemory {
  long baseline_kib = 0, resident_kib = 0;
  uint32_t messages = 0;
};
OpenAreaMemory MeasureOpenArea();

}  // namespace bench
