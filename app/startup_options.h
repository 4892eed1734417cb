#pragma once
// The start-up values of the command line set against the configured ones:
// the keys stacked for the first screen, and the time-out, start area and
// area sort order.

// The command line's keystacking wins over the configured start-up keys
// (STARTUPKEYS), unless KEYBSWITCH says the configured keys replace
// whatever was typed ahead: then the type-ahead and the queue are emptied
// and only the configured keys are pushed.
void StackStartupKeys();

// -T replaces TIMEOUT; without -E the configured start area (OPENINGAREA)
// becomes the start area; -S replaces the area sort order (AREAORDERSPEC).
void ApplyStartupOptions();
