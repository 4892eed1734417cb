#pragma once
// MenuBuilder: builds and runs a tree of menus (yall/menu.h) with one call
// per level and per item. The caller sets colours, frame, title and
// position, begins levels and adds items; the builder lays the items out
// (one per row in vertical menus, side by side in bars), places each
// submenu next to the item that opens it (a pulldown under its bar item),
// gives vertical menus selection bars as wide as their interior, and keeps
// the tag chosen when the tree was run.
//
//   MenuBuilder menu;
//   menu.SetColors(0x70, 0x74, 0x78, 0x1F, 0x08);
//   menu.SetPosition(5, 10, 0, 0);
//   menu.Begin(kMenuVertical);
//   menu.Item(1, "YYes");   // quick key Y, text "Yes"
//   menu.Item(0, "NNo");
//   menu.End();
//   int answer = menu.Start();   // the tag, or -1 after Esc
//
// Settings hold for the levels begun and the items added after them; the
// position and size hold for the next level only, the title for the next
// level only. Every operation keeps its result code (the table in
// yall/winmgr.h) in result() and returns it.
//
// At most kMaxLevels levels nest. A deeper Begin is refused with code 14, as
// is a Begin that the menu layer refuses: the items added to a refused level
// and its End are refused too, so the rest of the tree keeps its shape. A
// level that cannot be ended (no item, or an initial tag no item has) is
// dropped with its submenus, and End reports why.

#include <cstdint>

#include "yall/keyboard.h"
#include "yall/menu.h"

class MenuBuilder {
 public:
  static constexpr int kMaxLevels = 10;

  MenuBuilder();

  // ---- settings --------------------------------------------------------------------------
  void SetBorder(int box, int border_attr);
  // text is also the menus' window attribute; shadow -1 for none.
  void SetColors(int text_attr, int quick_attr, int disabled_attr, int bar_attr, int shadow_attr);
  // The caller's text, not copied. Title positions as SetWindowTitle's.
  void SetTitle(const char* text, int attribute, int position);
  void SetTitleText(const char* text);
  void SetDescriptionWindow(int window, int row, int column, int attribute);
  // Of the next level. Row or column -1: derived from the parent item (0
  // for a first level); width or height 0: grow to the items.
  void SetPosition(int row, int column, int width, int height);
  void SetEscape(int flag);
  void SetHelp(int category);
  void SetItemFlags(int flags);
  // Of the level being built: the item the bar starts on.
  void SetInitialTag(int tag);
  // Called after the next levels' windows opened.
  void SetOpenFunction(KeyFunction function);

  // ---- building ---------------------------------------------------------------------------
  // type: kMenuBar, kMenuVertical, kMenuPulldown (with kMenuVertical for a
  // vertical pulldown), kMenuQuickKeysMove. Every level starts on the item
  // the bar stood on last time within the run.
  int Begin(int type);
  // string: its first character is the quick key (none when an earlier item
  // of the level has that character already), the rest the text shown.
  // Texts are the caller's, not copied.
  int Item(int tag, const char* string);
  int ItemFlags(int tag, const char* string, int flags);
  int ItemFunction(int tag, const char* string, KeyFunction function, int flags);
  int AddItem(int tag, const char* string, int flags, KeyFunction function, KeyCode hot_key);
  // Of the last added item; the description shows in the description window.
  int ItemDescription(const char* text);
  int ItemFunctions(KeyFunction enter, KeyFunction leave);
  int End();

  // ---- running and changing -------------------------------------------------------------
  // Runs the tree built last, with the builder's Esc flag, and returns the
  // tag chosen (-1 when nothing was). 15 while levels are open, 16 without a
  // tree (never built, dropped, or run already, also by a direct
  // ProcessMenu). The menu layer's chosen tag
  // is kept as it was around the run, so a builder may run from inside
  // another menu's function.
  int Start();
  int SetMenuInitialTag(int tag);
  int DisableItem(int tag);
  int EnableItem(int tag);
  MenuItemRecord* FindItem(int tag);

  int chosen_tag() const { return chosen_tag_; }
  int result() const { return result_; }
  // The level being built: 0 for the first, -1 for none.
  int level() const { return level_; }

 private:
  struct Level {
    int32_t initial_tag;
    int32_t type;
    int32_t row, column;  // screen position of the level's window
    int32_t last_length;  // text length of the last item added
    int32_t next_row, next_column;  // window-relative place of the next item
  };

  int keep(int code);

  int32_t box_ = 0;
  int32_t border_attr_ = 0;
  int32_t text_attr_ = 0;
  int32_t quick_attr_ = 0;
  int32_t disabled_attr_ = 0;
  int32_t bar_attr_ = 0;
  int32_t shadow_attr_ = -1;
  const char* title_ = nullptr;
  int32_t title_pos_ = 2;
  int32_t title_attr_ = 0;
  int32_t description_window_ = -1;
  int32_t description_row_ = 0;
  int32_t description_column_ = 0;
  int32_t description_attr_ = 0;
  int32_t help_category_ = -1;
  int32_t row_ = 0;
  int32_t column_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  KeyFunction open_function_ = nullptr;
  int32_t item_flags_ = 0;
  int32_t escape_ = 1;
  int32_t chosen_tag_ = -1;
  int32_t result_ = 0;
  int32_t level_ = -1;
  Level levels_[kMaxLevels] = {};
  // Levels refused below the deepest one built; their items and Ends are
  // refused until they are closed.
  int32_t refused_levels_ = 0;
  // The root of the tree built, until it runs or is dropped.
  MenuRecord* root_ = nullptr;
};
