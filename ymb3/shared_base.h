#pragma once
// The program-wide state of a format whose areas are boards of one base:
// one set of files shared by every board, so the driver keeps one state for
// the whole program instead of a pool of per-area records. The Hudson and
// Yelvbase drivers (ymb3/board_base.h) are built on it; any other format
// whose boards share their files takes the same pattern:
//
//  - SharedBaseSlot<State> holds the one state: start() makes it at the
//    format's start-up, stop() deletes it at the exit (safe when it was
//    never started), get() lends it to the areas.
//  - Uses are counted for all boards together: the first open of any board
//    opens the files (all of them) and reads the in-memory copies, the last
//    close closes them and drops the copies. At most two uses at once.
//  - A wide open around a scan of every area opens the files needed for
//    counting (not all), takes the lock for the whole scan and lets one
//    pass over the base fill a table of all boards; no board is open in
//    between. wide_close undoes it.
//  - lock() takes the base's lock byte when locking is on and always
//    re-reads the copies, so that what is written under the lock starts
//    from what the files hold now; unlock() releases it, writing nothing.
//  - A base that failed its start-up checks (its files disagree) is marked
//    refused: once the fatal report is made it is read as empty and never
//    written, should the program go on.
//
// A format supplies the hooks: opening and closing its files (create,
// full), taking and releasing the lock byte, refreshing and dropping the
// copies, and dropping the tables of a wide open.

#include <cstdint>

class SharedBaseState {
 public:
  virtual ~SharedBaseState() = default;

  int32_t use_count = 0;  // outstanding opens of all boards together, at most 2; 1 during a wide open
  bool locked = false;    // the lock byte is held
  bool wide = false;      // a wide open is in force
  bool boards_done = false;  // the board pass of this wide open has run
  bool pm_done = false;      // the personal-mail pass of this wide open has run
  bool refused = false;      // the base failed its start-up checks
  int32_t posted = 0;        // messages saved since the base was opened

  // A board's open. True when this use is allowed (the count is then one
  // higher; the first use opens all files and reads the copies); false when
  // it would be a third, which the caller reports (the count stays raised,
  // as the report ends the program).
  bool begin_use();
  // A board's close: the last use unlocks, closes the files and drops the
  // copies. Counts down never below 0; false when nothing was in use.
  bool end_use();

  void wide_open();
  void wide_close();

  // The lock byte, when locking is on and it is not held yet, then the
  // copies re-read. False when the lock could not be taken (the format has
  // reported).
  bool lock();
  void unlock();

 protected:
  virtual bool open_files(bool create, bool full) = 0;
  virtual void close_files() = 0;
  virtual bool lock_byte() = 0;
  virtual void unlock_byte() = 0;
  virtual void refresh() = 0;
  virtual void drop_copies() = 0;
  virtual void drop_wide_tables() = 0;
};

// The one state of a format, made at its start-up and deleted at its exit.
template <class State>
class SharedBaseSlot {
 public:
  State* get() const { return state_; }
  template <class... Args>
  State& start(Args&&... args) {
    delete state_;
    state_ = new State(static_cast<Args&&>(args)...);
    return *state_;
  }
  void stop() {
    delete state_;
    state_ = nullptr;
  }

 private:
  State* state_ = nullptr;
};
