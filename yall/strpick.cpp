// The string picker: layout of the strings in columns, drawing the view,
// moving the bar and the view, tagging and the first-letter search.
//
// The view is always a whole number of rows: `top` is a multiple of the
// column count, so an item's place on the screen follows from its index.

#include "yall/strpick.h"

#include <algorithm>
#include <cstring>

#include "yall/keyboard.h"
#include "yall/platform/console.h"
#include "yall/relayout.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

int PickTagChar = 0;

namespace {

using Layout = PickStringLayout;

// The tagging keys: every code of each one.
constexpr KeyCode kTagAllKeys[] = {0x092A, 0x372A};
constexpr KeyCode kUntagAllKeys[] = {0x352F};
constexpr KeyCode kTagKeys[] = {0x0D2B, 0x4E2B, kKeyInsert};
constexpr KeyCode kUntagKeys[] = {0x0C2D, 0x4A2D, kKeyDelete};

template <size_t N>
bool is_one_of(KeyCode key, const KeyCode (&keys)[N]) {
  for (KeyCode k : keys)
    if (k == key) return true;
  return false;
}

class string_picker {
 public:
  string_picker(char* const* strings, Layout& layout) : strings_(strings), l_(layout) {}

  void set_view(int top) {
    if (top < 0) top = 0;
    l_.top = top;
    const int end = top + l_.page - 1;
    l_.bottom = end < l_.last ? end : l_.last;
  }

  void draw_item(int i) {
    const int k = i - l_.top;
    WindowPrintField(k / l_.columns, l_.lead + l_.gap + (k % l_.columns) * (l_.longest + l_.gap),
                     i == l_.current ? l_.bar_attr : l_.normal_attr, strings_[i], l_.longest, ' ', -1);
  }
  void draw_row(int view_row) {
    const int first = l_.top + view_row * l_.columns;
    for (int i = first; i < first + l_.columns && i <= l_.bottom; ++i) draw_item(i);
  }
  void draw_view() {
    for (int i = l_.top; i <= l_.bottom; ++i) draw_item(i);
  }
  void draw_page() {
    ClearWindow(l_.normal_attr);
    draw_view();
  }

  // The whole interior moves by one row: the window's own scroll keeps its
  // last column still (room for a scroll bar), where an item of a window
  // made just wide enough has its last character.
  void scroll(int direction) { ScrollWindowRegion(0, 0, l_.height - 1, l_.width - 1, 1, direction); }

  // The bar to item `target`. A target just past either edge of the view
  // scrolls it by one row; one further away puts its row at the view's last
  // row (going forward) or first row (going back) and redraws the page.
  void move_to(int target) {
    if (target < 0 || target > l_.last || target == l_.current) return;
    const int old = l_.current;
    l_.current = target;
    const int c = l_.columns;
    if (target > l_.bottom) {
      const int top = (target / c - (l_.height - 1)) * c;
      if (top == l_.top + c) {
        scroll(1);
        set_view(top);
        draw_row(l_.height - 1);
      } else {
        set_view(top);
        draw_page();
        return;
      }
    } else if (target < l_.top) {
      const int top = target / c * c;
      if (top == l_.top - c) {
        scroll(0);
        set_view(top);
        draw_row(0);
      } else {
        set_view(top);
        draw_page();
        return;
      }
    } else {
      draw_item(target);
    }
    if (old >= l_.top && old <= l_.bottom) draw_item(old);
  }

  void page_up() {
    if (l_.current != l_.top) return move_to(l_.top);
    if (l_.top == 0) return;
    set_view(l_.top - l_.page);
    l_.current = l_.top;
    draw_page();
  }

  void page_down() {
    if (l_.current != l_.bottom) return move_to(l_.bottom);
    if (l_.bottom == l_.last) return;
    const int offset = l_.current - l_.top;
    int top = l_.top + l_.page;
    // A short last page: the view ends with the last item's row instead.
    if (top + l_.page - 1 > l_.last) top = (l_.last / l_.columns - (l_.height - 1)) * l_.columns;
    set_view(top);
    int current = l_.top + offset;
    if (current > l_.last) current -= l_.columns;
    // A view of one row has no row to go back to.
    if (current < l_.top || current > l_.last) current = l_.last;
    l_.current = current;
    draw_page();
  }

  void tag_all(char mark) {
    for (int i = 0; i <= l_.last; ++i)
      if (strings_[i][0]) strings_[i][0] = mark;
    draw_view();
  }
  void tag_current(int how) {  // 1 tag, 0 untag, -1 toggle
    char* s = strings_[l_.current];
    if (s[0]) {
      const bool tagged = static_cast<unsigned char>(s[0]) == static_cast<unsigned>(PickTagChar);
      s[0] = how == 1 || (how == -1 && !tagged) ? static_cast<char>(PickTagChar) : ' ';
    }
    draw_item(l_.current);
    StuffKey(kKeyDown);
  }

  // The strings after the current one, then from the first up to the
  // current one: the first whose character at the search position is ch.
  void search(char ch, int position) {
    const char wanted = to_upper_cp437(ch);
    for (int step = 1; step <= l_.count; ++step) {
      const int i = (l_.current + step) % l_.count;
      const char* s = strings_[i];
      if (position == 1 && !s[0]) continue;
      if (s[position] && to_upper_cp437(s[position]) == wanted) return move_to(i);
    }
  }

 private:
  char* const* strings_;
  Layout& l_;
};

bool handle_tag_key(string_picker& picker, KeyCode key) {
  if (is_one_of(key, kTagAllKeys))
    picker.tag_all(static_cast<char>(PickTagChar));
  else if (is_one_of(key, kUntagAllKeys))
    picker.tag_all(' ');
  else if (is_one_of(key, kTagKeys))
    picker.tag_current(1);
  else if (is_one_of(key, kUntagKeys))
    picker.tag_current(0);
  else if (key == kKeySpace)
    picker.tag_current(-1);
  else
    return false;
  return true;
}

KeyCode read_menu_key() {
  const int32_t saved = keyboard_state.waiting_in_menu;
  keyboard_state.waiting_in_menu = 1;
  const KeyCode key = ReadKey(kReadResize);
  keyboard_state.waiting_in_menu = saved;
  return key;
}

}  // namespace

int PickString(int r1, int c1, int r2, int c2, int box, int border_attr, int window_attr, int bar_attr,
               char* const* strings, int start, PickOpenFunction open_function) {
  Layout l;
  while (strings && strings[l.count]) {
    const int length = static_cast<int>(std::strlen(strings[l.count]));
    if (length > l.longest) l.longest = length;
    ++l.count;
  }
  // Enter on an empty list would hand back an index that names no string.
  if (l.count == 0) {
    WindowResult(kWinNotFound);
    return -1;
  }
  l.last = l.count - 1;
  const int b = box == kNoFrameBox ? 0 : 1;
  if (c2 == -1) c2 = c1 + l.longest + 2 * b - 1;
  l.width = c2 - c1 + 1 - 2 * b;
  l.height = r2 - r1 + 1 - 2 * b;
  // Without a row no item can be shown, and the view could never move.
  if (l.width < l.longest || l.height < 1) {
    WindowResult(kWinNoFit);
    return -1;
  }
  // The window at its place, or moved onto a smaller screen with the rows
  // that do not fit cut off (never the columns: the strings keep theirs).
  auto open_window = [&]() {
    int top = r1, left = c1, bottom = r2, right = c2;
    FitRectToScreen(top, left, bottom, right);
    bottom = std::min(bottom, std::max(Video().rows - 1, top + 2 * b));
    if (!OpenWindow(top, left, bottom, right, box, border_attr, window_attr, border_attr, -1)) return false;
    l.height = bottom - top + 1 - 2 * b;
    if (open_function) open_function();
    return true;
  };
  if (!open_window()) return -1;

  l.columns = (l.width - 2) / (l.longest + 2);
  if (l.columns < 1) l.columns = 1;
  const int spare = l.width - l.columns * l.longest;
  l.gap = spare / (l.columns + 1);
  l.lead = spare % (l.columns + 1) / 2;
  l.page = l.columns * l.height;
  l.normal_attr = window_attr;
  l.bar_attr = bar_attr;
  l.current = start < 0 || start > l.last ? 0 : start;

  string_picker picker(strings, l);
  picker.set_view(0);
  if (l.current > l.bottom) picker.set_view((l.current / l.columns - (l.height - 1)) * l.columns);
  picker.draw_page();

  // Decided once: tagging rewrites the first characters later. A first
  // string that comes tagged holds the tag where the others hold a blank.
  const bool tag_column = strings[0][0] == ' ' || (PickTagChar && strings[0][0] == static_cast<char>(PickTagChar));
  const int search_position = tag_column ? 1 : 0;
  for (;;) {
    const KeyCode key = read_menu_key();
    switch (key) {
      case kKeyResize:
        // The screens below are laid out for the new size, then the list
        // opens again over them with the bar's row in view.
        CloseWindow();
        RelayoutScreens();
        if (!open_window()) return -1;
        l.page = l.columns * l.height;
        picker.set_view(l.current > l.top + l.page - 1 ? (l.current / l.columns - (l.height - 1)) * l.columns
                                                          : l.top);
        picker.draw_page();
        break;
      case kKeyEsc:
        // A terminating program answers every key wait with Esc; ignoring it
        // then would spin here for ever.
        if (!window_manager.esc_allowed && !platform::termination_requested()) break;
        CloseWindow();
        WindowResult(kWinEscape);
        return -1;
      case kKeyEnter:
        CloseWindow();
        WindowResult(kWinOk);
        return l.current;
      case kKeyLeft:
        picker.move_to(l.current - 1);
        break;
      case kKeyRight:
        picker.move_to(l.current + 1);
        break;
      case kKeyUp:
        picker.move_to(l.current - l.columns);
        break;
      case kKeyDown:
        picker.move_to(l.current + l.columns);
        break;
      case kKeyHome:
        picker.move_to(0);
        break;
      case kKeyEnd:
        picker.move_to(l.last);
        break;
      case kKeyPgUp:
        picker.page_up();
        break;
      case kKeyPgDn:
        picker.page_down();
        break;
      default:
        if (PickTagChar && handle_tag_key(picker, key)) break;
        if (key & 0xFF) picker.search(static_cast<char>(key & 0xFF), search_position);
        break;
    }
  }
}
