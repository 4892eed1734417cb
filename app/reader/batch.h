#pragma once
// What the reader's loops over marked messages share (delete, copy, move,
// write): a look at the keyboard between messages, so that Esc stops the
// batch after the message in hand, and the progress meter's colour.

// True when a key is waiting and it is Esc (the key is taken either way).
bool EscWaiting();
int BatchMeterColour();
