#pragma once
// Following the terminal's size under windows opened over a screen. A
// screen that lays itself out again for a new size (a list, the reader, the
// editor) keeps a ScreenLayout while it runs; the screens form a stack, the
// innermost last. A window opened over the innermost one (a menu, a
// question, a form, a pick list) that reads kKeyResize forgets its own
// window, calls RelayoutScreens, which lays the screens out again from the
// bottom up, and opens its window again on top, fitted to the new size.
//
// The bottom of the stack is the base windows (the status line, the
// background), which the application installs; laying them out closes
// every open window. A screen's relayout lays out what is below it first
// (relayout_below), or, when it covers the whole screen, the base windows
// alone, and then opens its own windows again.

class ScreenLayout {
 public:
  // Pushes the screen (scopes are automatic objects: they end innermost
  // first); `relayout` gets `context` and lays the screen out again.
  ScreenLayout(void (*relayout)(void* context), void* context);
  ~ScreenLayout();
  ScreenLayout(const ScreenLayout&) = delete;
  ScreenLayout& operator=(const ScreenLayout&) = delete;

  // The screens under this one laid out again, or the base windows when
  // there are none.
  void relayout_below() const;

 private:
  void (*relayout_)(void*);
  void* context_;
  ScreenLayout* below_;
};

// The base windows: installed by the application; nothing without one.
extern void (*relayout_base_windows)();

// Every screen of the stack laid out again for the terminal's size, the
// innermost last.
void RelayoutScreens();

// The rectangle r1..r2 x c1..c2 moved, never resized, so that it lies on
// the screen as far as it fits (its top-left corner kept on the screen).
void FitRectToScreen(int& r1, int& c1, int& r2, int& c2);
