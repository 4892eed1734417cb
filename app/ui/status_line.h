#pragma once
// The status line: the one-row window on the screen's last row that shows
// the program and version (or the help hint, or nothing), the status text
// of SetStatusText and StatusPrintf (yall/services.h) and the clock. It is
// redrawn with every new status text and, as the keyboard's idle callback,
// every half second while a screen waits for a key, which keeps the clock
// going and lets the sound layer close a sound file that has ended.
//
// Settings: STATUSREFRESH (off: the line is drawn once and never again),
// STATUSCLOCK, STATUSLINEMODE (0 the program and version, -1 "NOLOGO"
// nothing, else the help hint), the status colour and the status group's
// box type, whose vertical side character separates the parts.

// The status-line window, opened by start-up; 0 for none (the line is then
// not drawn). Setting it lets the line be drawn again.
void SetStatusLineWindow(int handle);
int StatusLineWindow();

// The own-program marker between the platform tag and the version: set
// while the message on screen was written by this program.
void SetOwnMessageMarker(bool own);

// Redraws the status line; also the keyboard's idle callback.
void DrawStatusLine();
