#pragma once
// The reader's command table: every command number the reader acts on is
// covered by exactly one row (a range of numbers and its handler); any
// other code runs the reader's keyboard macro bound to it, or plays the
// invalid-key sound and repaints. The one precondition every row shares,
// a current area to work on, is checked here.

#include <cstddef>

#include "yall/keyboard.h"

struct ReaderCommandRow {
  KeyCode first;
  KeyCode last;
  void (*handler)();
  bool built;  // false: the command's screen does not exist yet (invalid-key sound)
};

// The rows, in ascending and disjoint ranges.
const ReaderCommandRow* ReaderCommandTable(size_t& count);
// The row that covers the code, or null.
const ReaderCommandRow* FindReaderCommand(KeyCode command);

// Runs the command on the reader state; reader_state().last_command must
// already hold it.
void DispatchReaderCommand(KeyCode command);
