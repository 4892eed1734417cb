// The use counting, wide open and locking of a program-wide base state.

#include "ymb3/shared_base.h"

#include "ymb3/msgbase.h"

// Ties the files, the copies in memory and the lock to one use count: the first use loads them and
// the last releases them, while a wide open sets the count to one itself and holds the lock until
// it is closed.
bool SharedBaseState::begin_use() {
  if (++use_count > 2) return false;
  if (use_count == 1 && !refused) {
    open_files(false, true);
    refresh();
    posted = 0;
  }
  return true;
}

bool SharedBaseState::end_use() {
  if (use_count <= 0) return false;
  if (use_count == 1) {
    unlock();
    close_files();
    drop_copies();
  }
  --use_count;
  return true;
}

void SharedBaseState::wide_open() {
  use_count = 1;
  wide = true;
  pm_done = false;
  boards_done = false;
  if (refused) return;
  open_files(false, false);
  // Held through the whole scan of all areas.
  lock();
}

void SharedBaseState::wide_close() {
  unlock();
  close_files();
  drop_copies();
  drop_wide_tables();
  wide = false;
  use_count = 0;
}

bool SharedBaseState::lock() {
  // With locking off, locked stays false, so unlock() returns at once and the call only refreshes
  // the copies.
  if (!locked && msgbase_settings.locking) {
    if (!lock_byte()) return false;
    locked = true;
  }
  refresh();
  return true;
}

void SharedBaseState::unlock() {
  if (!locked) return;
  if (msgbase_settings.locking) unlock_byte();
  locked = false;
}
