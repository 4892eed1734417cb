#pragma once
// Loops that wait on something else (a locked file, a sound) look at the
// keyboard between their steps without stopping for it.

#include "yall/keyboard.h"

// The key waiting in the stuffed-key queue or at the console, taken without
// running an on-key handler or a menu hot key (those could wait for keys of
// their own); 0 when no key is waiting.
KeyCode ReadWaitingKey();
