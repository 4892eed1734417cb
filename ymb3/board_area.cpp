// Opening, closing, suspending and locking a board of a Hudson or Yelvbase
// base, the next message number and the user lookup.

#include "yall/fatal.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/board_base.h"
#include "ymb3/msgrecord.h"

// Runs the life of one board on top of the state shared by all boards of its base. The state is
// fetched through state_of_ at first use and kept; open and close count both this board's use and
// the base's. The last-read number goes back to the base at the last close and at a suspend.
BoardArea::BoardArea(const BoardLayout& layout, BoardBaseState* (*state)())
    : ymo_area(layout.word, true), layout_(layout), state_of_(state) {}

BoardArea::~BoardArea() = default;

HudsArea::HudsArea() : BoardArea(kHudsonLayout, HudsonState) {}

YelvArea::YelvArea() : BoardArea(kYelvbaseLayout, YelvbaseState) {}

// A null state is not remembered as final: the next call asks again, and reports again if the pool
// is still not started.
bool BoardArea::attach() {
  if (!state_) state_ = state_of_();
  if (!state_) msgbase_pool_not_started(base_word());
  return state_ != nullptr;
}

void BoardArea::open() {
  YTRACK("HudsOpen");
  if (!attach()) return;
  const bool base_ok = state_->begin_use();
  // Raised before the checks, so that a close after a reported open still has a count to take
  // back.
  ++open_count;
  if (!base_ok || open_count > 2) {
    report_third_open();
    return;
  }
  // Every open scans: another board's saves may have changed this one.
  scan();
}

void BoardArea::save_lastread() {
  if (!state_) return;
  // The area holds a position, the base stores a message number, so it is translated here; no
  // position or no list gives 0.
  const uint32_t number = lastread_index && msgnos ? msgnos->NumberAt(static_cast<int32_t>(lastread_index)) : 0;
  state_->save_last(board, number);
}

void BoardArea::close() {
  YTRACK("HudsClose");
  if (open_count <= 0 || !state_) {
    report_closed_close();
    return;
  }
  if (open_count == 1) {
    // Must come before the list is cleared, since the number is looked up in it.
    save_lastread();
    if (msgnos) msgnos->Clear();
  }
  --open_count;
  if (!state_->end_use()) report_closed_close();
}

void BoardArea::suspend() {
  YTRACK("HudsSuspend");
  if (!state_ || state_->use_count == 0) return;
  save_lastread();
  state_->unlock();
  state_->close_all();
}

void BoardArea::resume() {
  YTRACK("HudsResume");
  if (state_ && state_->use_count > 0) state_->reopen_all();
}

void BoardArea::lock() {
  if (attach() && state_->use_count > 0 && !state_->refused) state_->lock();
}

void BoardArea::unlock() {
  if (state_) state_->unlock();
}

void BoardArea::new_msgno(MsgRecord& msg) {
  YTRACK("HudsNewMsgno");
  msg.msgno = attach() ? state_->high() + 1 : 0;
}

char* BoardArea::lookup_user(char* name) {
  YTRACK("HudsArea::lookup_user");
  if (!attach() || !state_->user || !state_->users.isopen()) return nullptr;
  // The files may have been closed and reopened since the last lookup, so the handle is set
  // afresh.
  state_->user->handle = state_->users.handle;
  return state_->user->find_wild(name, name) ? name : nullptr;
}
