// Context help: installing it, the current category and its stack, and the
// hot key's handler that opens the help window around the pager. Reading
// the help file is in helpview_file.cpp, the pager in helpview_pager.cpp.

#include "yall/helpview.h"

#include <cstdio>
#include <string>

#include "yall/helpview_detail.h"
#include "yall/menu.h"
#include "yall/relayout.h"
#include "yall/video.h"
#include "yall/winpick.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

HelpSettings help_settings;

namespace {

bool installed() { return window_manager.help != nullptr; }

int push(int value) {
  HelpSettings& h = help_settings;
  if (h.stack_top >= kHelpStackDepth - 1) return WindowResult(kHelpStackFull);
  h.stack[++h.stack_top] = value;
  return WindowResult(kWinOk);
}

void make_current(int category) {
  window_manager.help_category = category;
  if (window_manager.active) window_manager.active->help_category = category;
}

// The category the hot key shows: the current one, else the topmost
// non-zero entry of the stack; 0 when there is none.
int category_to_show(int current) {
  if (current) return current;
  const HelpSettings& h = help_settings;
  for (int i = h.stack_top; i >= 0; --i)
    if (h.stack[i]) return h.stack[i];
  return 0;
}

void show_category(int category) {
  HelpSettings& h = help_settings;
  const bool opened_here = !h.file.isopen();
  if (opened_here && (!h.file_name || !h.file.fopen(h.file_name, "rb", platform::kShareDenyNone))) {
    // A name longer than its row would wrap and scroll the message out of
    // the window: its end, the file's own name, is kept behind "[..]".
    static constexpr char kLead[] = "Help file not found:  ";
    std::string name = h.file_name ? h.file_name : "";
    if (const WindowRecord* w = window_manager.active) {
      const int width = w->c2 - w->c1 + 1 - 2 * w->border - static_cast<int>(sizeof kLead - 1);
      if (width > 8 && static_cast<int>(name.size()) > width) name = "[..]" + name.substr(name.size() - (width - 4));
    }
    char text[kHelpLineMax + 128];
    std::snprintf(text, sizeof text, "\n%s%s\nPress a key to continue.", kLead, name.c_str());
    helpview_detail::help_message(text);
    return;
  }
  h.file.fseek(h.index_offset, SEEK_SET);
  if (FindHelpCategory(category)) HelpPager();
  if (opened_here) h.file.fclose();
}

// The help window open over the screen that asked for help; it follows a
// change of the terminal's size with the screens below it.
struct HelpWindowLayout {
  int window = 0;
  const ScreenLayout* screen = nullptr;
  bool open() {
    const HelpSettings& h = help_settings;
    int r1 = h.r1, c1 = h.c1, r2 = h.r2, c2 = h.c2;
    FitRectToScreen(r1, c1, r2, c2);
    window = OpenWindow(r1, c1, r2, c2, h.box, h.window_attr, h.window_attr, -1, -1);
    if (!window) return false;
    if (h.title_flag) WindowBorderText("[ Help ]", 0, -1, h.window_attr);
    return true;
  }
};

// Laying out the screens below closes every window: help opens its window
// again on top, empty and with the text colour the pager uses; the pager
// then shows its page again.
void relayout_help_window(void* context) {
  auto& layout = *static_cast<HelpWindowLayout*>(context);
  if (layout.window && FindWindow(layout.window) && SelectWindow(layout.window) == kWinOk) CloseWindow();
  if (layout.screen) layout.screen->relayout_below();
  if (layout.open() && window_manager.active) window_manager.active->text_attr = help_settings.text_attr;
}

}  // namespace

// ---- installing ---------------------------------------------------------------------

int InstallHelp(const char* file, KeyCode hot_key, int window_attr, int text_attr, int link_attr, int selection_attr,
                KeyFunction pre_help) {
  HelpSettings& h = help_settings;
  if (file) {
    if (BindKeyHandler(hot_key, HelpKeyHandler, 0) != 0) return WindowResult(kWinNoMemory);
    window_manager.help = &h;
    menu_help_hooks.push_current_category = PushCurrentHelpCategory;
    menu_help_hooks.pop_category = PopHelpCategory;
    pick_list_help.push = PushHelpCategory;
    pick_list_help.pop = PopHelpCategory;
  } else {
    if (!installed()) return WindowResult(kHelpNotInstalled);
    BindKeyHandler(h.hot_key, nullptr, 0);
    window_manager.help = nullptr;
  }
  h.file_name = file;
  h.hot_key = hot_key;
  h.window_attr = window_attr;
  h.text_attr = text_attr;
  h.link_attr = link_attr;
  h.selection_attr = selection_attr;
  h.pre_help = pre_help;
  return WindowResult(kWinOk);
}

int SetHelpWindow(int r1, int c1, int r2, int c2, int box, int title_flag) {
  if (!installed()) return WindowResult(kHelpNotInstalled);
  HelpSettings& h = help_settings;
  h.r1 = r1;
  h.c1 = c1;
  h.r2 = r2;
  h.c2 = c2;
  h.box = box;
  h.title_flag = title_flag;
  return WindowResult(kWinOk);
}

// ---- the current category and its stack -------------------------------------------

int SetHelpCategory(int category) {
  if (!installed()) return WindowResult(kHelpNotInstalled);
  make_current(category);
  return WindowResult(kWinOk);
}

int PushHelpCategory(int category) {
  const int code = PushCurrentHelpCategory();
  if (code != kWinOk) return code;
  return SetHelpCategory(category);
}

int PushCurrentHelpCategory() { return PushHelpValue(window_manager.help_category); }

int PushHelpValue(int value) {
  if (!installed()) return WindowResult(kHelpNotInstalled);
  return push(value);
}

int PopHelpCategory() {
  if (!installed()) return WindowResult(kHelpNotInstalled);
  HelpSettings& h = help_settings;
  if (h.stack_top < 0) return WindowResult(kHelpStackEmpty);
  make_current(h.stack[h.stack_top--]);
  return WindowResult(kWinOk);
}

int DropHelpCategory() {
  if (!installed()) return WindowResult(kHelpNotInstalled);
  HelpSettings& h = help_settings;
  if (h.stack_top < 0) return WindowResult(kHelpStackEmpty);
  --h.stack_top;
  return WindowResult(kWinOk);
}

int ClearHelpCategories() {
  if (!installed()) return WindowResult(kHelpNotInstalled);
  window_manager.help_category = 0;
  help_settings.stack_top = -1;
  return WindowResult(kWinOk);
}

// ---- the hot key ---------------------------------------------------------------------

void HelpKeyHandler() {
  if (!installed()) {
    WindowResult(kHelpNotInstalled);
    return;
  }
  HelpSettings& h = help_settings;
  const int remembered = window_manager.help_category;
  // Inside help no other on-key handler may run: they belong to the screen
  // below, which is waiting for a key.
  KeyHandlerNode* outer_handlers = SwapKeyHandlers(nullptr);
  const bool cursor_was_hidden = CursorIsHidden();
  if (!cursor_was_hidden) HideCursor();

  const auto restore = [&] {
    ClearKeyHandlers();
    SwapKeyHandlers(outer_handlers);
    if (!cursor_was_hidden) ShowCursor();
    window_manager.help_category = remembered;
  };

  HelpWindowLayout layout;
  if (!layout.open()) {
    const int code = window_manager.result;
    restore();
    WindowResult(code);
    return;
  }
  const ScreenLayout screen(relayout_help_window, &layout);
  layout.screen = &screen;
  if (h.pre_help) h.pre_help();

  if (const int category = category_to_show(remembered))
    show_category(category);
  else
    helpview_detail::help_message("\nNo help category defined.\nPress a key to continue.");

  // A pre-help callback may have left a window of its own above help.
  if (window_manager.active &&
      (window_manager.active->handle == layout.window || ActivateWindow(layout.window) == kWinOk))
    CloseWindow();
  restore();
  WindowResult(kWinOk);
}
