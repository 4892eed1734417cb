#pragma once
// Laying the screen out again after the terminal changed size. The screens
// that follow the size (the area list, the reader) read kKeyResize
// (yall/keyboard.h) in their own loop, close their windows, call
// RebuildBaseWindows and open their windows again at the new size, keeping
// their state. The base windows under every screen belong to start-up,
// which installs the hook.

struct MsgRecord;

struct ScreenLayoutHooks {
  // Closes every open window and opens the base windows (the status line,
  // the background) again at the screen's size; the widths derived from the
  // screen width follow it.
  void (*rebuild_base_windows)() = nullptr;
  // The editor's: RebuildBaseWindows and the reader's views made again
  // around it, the message's header painted; the editor then opens its own
  // window below the header.
  void (*rebuild_under_editor)(MsgRecord& msg) = nullptr;
};
extern ScreenLayoutHooks screen_layout_hooks;

// The installed hook; nothing without one.
void RebuildBaseWindows();
