#pragma once
// The idle clock: while the keyboard layer waits for a key it calls the idle
// callback every 500 ms (normally the status line's redraw, which keeps its
// clock going); idle seconds count from the last real key to the last idle
// call. The idle work that runs on an idle key (app/ui/idle_work.h) reads
// them.

#include "yall/keyboard.h"

// Makes callback (the status line's redraw) the keyboard's idle callback,
// called every 500 ms while a key is awaited; the blanker puts back whatever
// callback it found when it ends. Start-up calls it in keyboard mode "Poll".
void InstallIdleCallback(KeyFunction callback);
// The idle seconds: from the last real key to the last idle call.
long IdleSeconds();
