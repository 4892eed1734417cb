// The help pager: one page of a topic at a time in the help window, the
// frame texts that say where the reader is, PgUp and PgDn between pages,
// and the links of a page run as a menu over the window.
//
// While the link menu runs, PgUp, PgDn and Esc end it through on-key
// handlers and reach the pager as the next waiting key; other keys without
// a character end it through MenuExitOnExtendedKey and wait in the queue
// the same way.

#include <cstdio>
#include <cstring>

#include "yall/helpview_detail.h"
#include "yall/menu.h"
#include "yall/relayout.h"
#include "yall/platform/console.h"
#include "yall/tracked_alloc.h"
#include "yall/winmgr.h"
#include "yall/winout.h"

namespace {

struct Link {
  char* text;  // tracked allocation; the menu item shows it
  int row, column;
};

// The links of the page on screen.
Link links[kHelpMaxLinks];
int link_count = 0;

void free_links() {
  for (int i = 0; i < link_count; ++i) YFREE(links[i].text);
  link_count = 0;
}

// Prints a topic line at row without its carets and records its links.
// Links past the table's size, and those that do not start inside the
// window, stay plain text.
void print_line(const char* line, int row) {
  const WindowRecord* w = window_manager.active;
  HelpLine shown;
  HelpLinkTable line_links;
  LayoutHelpLine(line, row, shown, line_links);
  for (int i = 0; i < line_links.count; ++i) {
    const HelpLink& link = line_links.links[i];
    if (link.text[0] && link_count < kHelpMaxLinks && row < WindowRows(w) && link.column < WindowColumns(w)) {
      const size_t size = std::strlen(link.text);
      if (char* text = YMALLOC(char, size + 1)) {
        std::memcpy(text, link.text, size + 1);
        links[link_count++] = Link{text, row, link.column};
      }
    }
  }
  WindowPrintAt(row, 0, help_settings.text_attr, shown);
}

// A page's lines from the file position. True when the page is the topic's
// last (ended by "*E", the next topic, or the end of a file cut short).
bool show_page() {
  HelpLine line;
  for (int row = 0;; ++row) {
    switch (ReadHelpLine(help_settings.file, line)) {
      case kHelpLineText: print_line(line, row); break;
      case kHelpLinePageEnd: return false;
      default: return true;
    }
  }
}

void draw_frame(int page, bool last) {
  WindowRecord* w = window_manager.active;
  if (!w->border) return;
  const int attr = help_settings.window_attr;
  // Redrawing the frame clears whatever texts it held.
  ChangeWindowBox(w->box);
  char title[kHelpTitleSize + 2];
  std::snprintf(title, sizeof title, " %s ", CurrentHelpTopic().title);
  WindowBorderText(title, 0, 1, attr);
  const int right_end = w->c2 - w->c1;
  WindowBorderText(" Help ", 0, right_end - 6, attr);
  WindowBorderText(" ESC ", 1, 1, attr);
  const char* paging = page > 0 && !last ? " PgUp/PgDn " : page == 0 && !last ? " PgDn " : page > 0 ? " PgUp " : "";
  if (*paging) WindowBorderText(paging, 1, right_end - static_cast<int>(std::strlen(paging)), attr);
}

// The on-key handler of PgUp, PgDn and Esc in the link menu: the menu ends
// on the Esc and the key waits behind it for the pager. All three bindings
// go first, or the Esc would run the Esc binding in turn.
void pass_key_to_pager() {
  const KeyCode key = keyboard_state.running_handler->key;
  ClearKeyHandlers();
  StuffKey(kKeyEsc);
  StuffKey(key);
}

// Runs the page's links as a menu over the help window; the index of the
// chosen link, or -1.
int run_link_menu(int page, bool last) {
  const HelpSettings& h = help_settings;
  if (BeginMenuOverWindow() != kWinOk) return -1;
  for (int i = 0; i < link_count; ++i)
    AddMenuItem(links[i].row, links[i].column, links[i].text, static_cast<uint8_t>(links[i].text[0]),
                kHelpLinkTagBase + i, 0, nullptr, 0, 0);
  // Moving in every direction; a link's first character only moves the
  // bar to it, Enter follows it.
  constexpr int kLinkMenuType = 0x17;
  if (EndMenu(kHelpLinkTagBase, kLinkMenuType, 0, 0, h.link_attr, h.link_attr, h.link_attr, h.selection_attr) !=
      kWinOk) {
    DiscardMenuLevel();
    return -1;
  }

  // The links have a handler list of their own, so that the bindings never
  // touch those of whoever runs the pager.
  KeyHandlerNode* outer_handlers = SwapKeyHandlers(nullptr);
  BindKeyHandler(kKeyEsc, pass_key_to_pager, 0);
  if (page > 0) BindKeyHandler(kKeyPgUp, pass_key_to_pager, 0);
  if (!last) BindKeyHandler(kKeyPgDn, pass_key_to_pager, 0);
  const int32_t outer_exit = MenuExitOnExtendedKey;
  MenuExitOnExtendedKey = 1;
  // The link menu's choice is not the choice of a menu the help was opened from.
  const int outer_chosen = MenuChosenTag();

  keyboard_state.waiting_in_menu = 1;
  const int result = ProcessMenu();
  keyboard_state.waiting_in_menu = 0;

  SetMenuChosenTag(outer_chosen);
  MenuExitOnExtendedKey = outer_exit;
  ClearKeyHandlers();
  SwapKeyHandlers(outer_handlers);
  return result >= kHelpLinkTagBase && result < kHelpLinkTagBase + link_count ? result - kHelpLinkTagBase : -1;
}

enum class next_step { show, leave };

// The keys of a page without links (or after its link menu), until one
// changes the page or leaves; key is the first one when it is already
// known (0: read one).
next_step page_keys(KeyCode key, long topic_start, int& page) {
  for (;; key = 0) {
    if (!key) {
      keyboard_state.waiting_in_menu = 1;
      key = ReadKey(kReadResize);
      keyboard_state.waiting_in_menu = 0;
    }
    if (key == kKeyResize) {
      // The window comes back empty at the new size: the page again.
      RelayoutScreens();
      page = SeekHelpPage(topic_start, page);
      return next_step::show;
    }
    if (key == kKeyEsc) {
      ClearStuffedKeys();
      return next_step::leave;
    }
    if (key == kKeyPgUp || key == kKeyPgDn) {
      const int reached = SeekHelpPage(topic_start, key == kKeyPgUp ? page - 1 : page + 1);
      if (reached == page) continue;
      page = reached;
      ClearWindow(help_settings.window_attr);
      ClearStuffedKeys();
      return next_step::show;
    }
    if (key == 0) continue;
    ClearStuffedKeys();
    StuffKey(key);
    return next_step::leave;
  }
}

}  // namespace

void HelpPager() {
  HelpSettings& h = help_settings;
  WindowRecord* w = window_manager.active;
  if (!w || !h.file.isopen()) return;
  long topic_start = h.file.ftell();
  int page = 0;
  w->text_attr = h.text_attr;

  for (;;) {
    const long page_start = h.file.ftell();
    const bool last = show_page();
    draw_frame(page, last);

    KeyCode key = 0;
    if (link_count > 0) {
      const int chosen = run_link_menu(page, last);
      if (chosen >= 0) {
        if (FindHelpTopic(links[chosen].text)) topic_start = h.file.ftell();
        h.file.fseek(topic_start, SEEK_SET);
        ClearWindow(h.window_attr);
        free_links();
        page = 0;
        continue;
      }
      free_links();
      if (keyboard_state.queue) {
        key = ReadKey(0);
      } else {
        // PgUp on the first page or PgDn on the last ended the menu and
        // changed nothing: the page comes back with its links. Once the
        // program is told to end, every key is Esc, and help gives way.
        if (platform::termination_requested()) return;
        h.file.fseek(page_start, SEEK_SET);
        ClearWindow(h.window_attr);
        continue;
      }
    }
    if (page_keys(key, topic_start, page) == next_step::leave) return;
  }
}
