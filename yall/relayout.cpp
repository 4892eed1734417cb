// The stack of screens that follow the terminal's size, and the fitting of
// a window's rectangle into a new size.

#include "yall/relayout.h"

#include <algorithm>

#include "yall/video.h"

void (*relayout_base_windows)() = nullptr;

namespace {

ScreenLayout* g_innermost = nullptr;

void base_windows() {
  if (relayout_base_windows) relayout_base_windows();
}

}  // namespace

ScreenLayout::ScreenLayout(void (*relayout)(void* context), void* context)
    : relayout_(relayout), context_(context), below_(g_innermost) {
  g_innermost = this;
}

ScreenLayout::~ScreenLayout() {
  if (g_innermost == this) g_innermost = below_;
}

void ScreenLayout::relayout_below() const {
  if (!below_) {
    base_windows();
    return;
  }
  if (below_->relayout_)
    below_->relayout_(below_->context_);
  else
    below_->relayout_below();
}

void RelayoutScreens() {
  // A scope of no screen over the innermost: laying out what is below it
  // is laying out the whole stack.
  const ScreenLayout over_all(nullptr, nullptr);
  over_all.relayout_below();
}

void FitRectToScreen(int& r1, int& c1, int& r2, int& c2) {
  const VideoState& v = Video();
  auto fit = [](int& low, int& high, int size) {
    const int over = high - (size - 1);
    if (over > 0) {
      const int shift = std::min(over, low);
      low -= shift;
      high -= shift;
    }
  };
  fit(r1, r2, v.rows);
  fit(c1, c2, v.columns);
}
