#pragma once
// The mark-set picker: a pop-up list of the area list's 16 mark sets by
// name, run from the area selection screen. Enter makes the set under the
// bar the current one (the screen's mark column and its jumps then follow
// it); a typed key starts editing the name under the bar (it becomes the
// first character of the new name); Esc leaves without a change. Movement
// wraps at both ends. The names are kept with the area marks in the
// last-read file.

#include <cstdint>

#include "yall/winpick.h"

constexpr uint32_t kMarkSetHelp = 2006;

class SelMaskPick : public ywinpick {
 public:
  // 16 rows of 47 columns centred on the screen, the list colours, the bar
  // on the current mark set.
  SelMaskPick();

  int window = 0;

 protected:
  void open_view() override;
  void close_view() override;
  void draw_row(uint32_t index, uint32_t row, int selected) override;
  int on_key() override;
};

// The area-list command: runs the picker, makes the chosen set current and,
// when the area selection screen runs, redraws its page and status.
void PickSelectionMask();
