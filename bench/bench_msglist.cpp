// The message list's figures on the area of a million messages: the time
// from the call to the first key read (the window, the headings, the first
// page read and drawn, the status), the time End takes to the next key
// read, and the memory the area and the list hold per message.
//
// The list runs on the headless screen (80 x 25) with its keys stuffed:
// two keys bound to handlers that stamp the clock stand around End, so the
// figures are the list's own work, without the key reads around them.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/area/area.h"
#include "app/reader/msg_list.h"
#include "app/reader/position.h"
#include "bench/bench_figures.h"
#include "bench/bench_program.h"
#include "yall/keyboard.h"
#include "yall/platform/console.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr KeyCode kStampOpen = 0x8500;  // F11
constexpr KeyCode kStampEnd = 0x8600;   // F12

Clock::time_point g_opened, g_ended;
void stamp_open() { g_opened = Clock::now(); }
void stamp_end() { g_ended = Clock::now(); }

struct ListTimes {
  double open = 0, end = 0;
};

// One run of the list on the area, which is open, from its first message.
ListTimes run_list(Area& area, MsgRecord& msg) {
  msg.msgno = area.msgnos.NumberAt(1);
  for (KeyCode k : {kStampOpen, kKeyEnd, kStampEnd, kKeyEsc}) StuffKey(k);
  const Clock::time_point start = Clock::now();
  MsgBrowser(area, msg);
  ListTimes t;
  t.open = std::chrono::duration<double>(g_opened - start).count();
  t.end = std::chrono::duration<double>(g_ended - g_opened).count();
  return t;
}

void prepare_screen() {
  platform::screen().resize(25, 80);
  Video().SetMode(0);
  BindKeyHandler(kStampOpen, stamp_open, 0);
  BindKeyHandler(kStampEnd, stamp_end, 0);
}

void MsgList(benchmark::State& state, bool end) {
  prepare_screen();
  Area& area = MillionJamArea();
  OpenArea(area);
  MsgRecord* msg = NewMsgRecord();
  for (auto _ : state) {
    const ListTimes t = run_list(area, *msg);
    state.SetIterationTime(end ? t.end : t.open);
  }
  state.counters["messages"] = area.msgnos.count;
  FreeMsgRecord(msg);
  CloseArea(area);
}

}  // namespace

void RegisterMsgListFigures() {
  benchmark::RegisterBenchmark("msglist_open", MsgList, false)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("msglist_end", MsgList, true)->UseManualTime()->Unit(benchmark::kMillisecond);
}

MsgListMemory MeasureMsgList() {
  prepare_screen();
  MsgListMemory m;
  Area& area = MillionJamArea();
  m.baseline_kib = ResidentKiB();
  OpenArea(area);
  MsgRecord* msg = NewMsgRecord();
  run_list(area, *msg);
  m.peak_kib = PeakResidentKiB();
  m.messages = static_cast<uint32_t>(area.msgnos.count);
  FreeMsgRecord(msg);
  CloseArea(area);
  return m;
}

}  // namespace bench
