// MenuBuilder: lays a tree of menus out level by level on the menu layer's
// BeginMenu, AddMenuItem and EndMenu, and runs it with ProcessMenu.

#include "yall/menubuild.h"

#include <cstring>

// Turns a sequence of Begin, item and End calls into menu records and then runs the finished tree.
// levels_ mirrors the levels open in the menu layer and holds what places the next item or submenu
// and what End has to pass on. Settings are plain fields read by later calls, so they must be made
// before the Begin, item or End that uses them. Begin calls that fail are counted in
// refused_levels_, and the item calls up to the matching End are turned away. Start runs the tree
// at root_, which the first level set, and can do so once.
MenuBuilder::MenuBuilder() = default;

int MenuBuilder::keep(int code) {
  result_ = code;
  return WindowResult(code);
}

// ---- settings ------------------------------------------------------------------------------

void MenuBuilder::SetBorder(int box, int border_attr) {
  box_ = box;
  border_attr_ = border_attr;
}

// Begin reads the text and shadow attributes; End reads the text attribute again with the other
// three. Colours changed between the two therefore still affect the level being built.
void MenuBuilder::SetColors(int text_attr, int quick_attr, int disabled_attr, int bar_attr, int shadow_attr) {
  text_attr_ = text_attr;
  quick_attr_ = quick_attr;
  disabled_attr_ = disabled_attr;
  bar_attr_ = bar_attr;
  shadow_attr_ = shadow_attr;
}

// Only the pointer is kept, and the title is drawn when the window opens, so the text must live
// until the menu has run.
void MenuBuilder::SetTitle(const char* text, int attribute, int position) {
  title_ = text;
  title_attr_ = attribute;
  title_pos_ = position;
}

void MenuBuilder::SetTitleText(const char* text) { title_ = text; }

void MenuBuilder::SetDescriptionWindow(int window, int row, int column, int attribute) {
  description_window_ = window;
  description_row_ = row;
  description_column_ = column;
  description_attr_ = attribute;
}

// Holds for one level, as Begin resets it after calling BeginMenu. A row or column of -1 asks for
// the place worked out from the parent.
void MenuBuilder::SetPosition(int row, int column, int width, int height) {
  row_ = row;
  column_ = column;
  width_ = width;
  height_ = height;
}

void MenuBuilder::SetEscape(int flag) { escape_ = flag; }
void MenuBuilder::SetHelp(int category) { help_category_ = category; }
void MenuBuilder::SetItemFlags(int flags) { item_flags_ = flags; }
void MenuBuilder::SetOpenFunction(KeyFunction function) { open_function_ = function; }

// Takes the place of the default, the first item's tag, which AddItem fills in only while this is
// -1.
void MenuBuilder::SetInitialTag(int tag) {
  if (level_ >= 0 && !refused_levels_) levels_[level_].initial_tag = tag;
}

// ---- building --------------------------------------------------------------------------------

int MenuBuilder::Begin(int type) {
  // Example: after one good Begin and two refused ones, two End calls bring the count from 2 to 0,
  // and only the third closes the open level.
  if (refused_levels_ || level_ + 1 >= kMaxLevels) {
    ++refused_levels_;
    return keep(kMenuOutOfOrder);
  }
  const Level* parent = level_ >= 0 ? &levels_[level_] : nullptr;
  const bool under_bar = parent && (parent->type & kMenuBar);
  Level next{};
  next.initial_tag = -1;
  next.type = type | kMenuStartOnCurrent;
  // Below a bar a level hangs under the bar item; beside a vertical menu it
  // starts at the row of the item that opens it (its frame on that row).
  if (row_ != -1)
    next.row = row_;
  else
    next.row = !parent ? 0 : under_bar ? parent->row + 1 : parent->row + parent->next_row;
  // Under a bar, End moves the parent's column along. If a bar at column 0 has a first item 6
  // cells long, that item's pulldown starts at column 0 and the next item's at column 6.
  if (column_ != -1)
    next.column = column_;
  else
    next.column = !parent ? 0 : under_bar ? parent->column : parent->column + 1;

  // The far corner is inclusive: row 2 with height 5 ends at row 6.
  const int code = BeginMenu(next.row, next.column, next.row + height_ - 1, next.column + width_ - 1, box_,
                             border_attr_, text_attr_, open_function_, next.type);
  width_ = height_ = 0;
  row_ = column_ = -1;
  if (code != kWinOk) {
    ++refused_levels_;
    return keep(code);
  }
  levels_[++level_] = next;
  MenuRecord* m = window_manager.current_menu;
  m->title = title_ ? title_ : "";
  m->title_pos = title_pos_;
  m->title_attr = title_attr_;
  m->shadow_attr = shadow_attr_;
  // The title was for this level alone, not for the submenus begun in it.
  title_ = nullptr;
  if (level_ == 0) root_ = m;
  return keep(kWinOk);
}

int MenuBuilder::Item(int tag, const char* string) { return AddItem(tag, string, item_flags_, nullptr, 0); }

int MenuBuilder::ItemFlags(int tag, const char* string, int flags) {
  return AddItem(tag, string, flags, nullptr, 0);
}

int MenuBuilder::ItemFunction(int tag, const char* string, KeyFunction function, int flags) {
  return AddItem(tag, string, flags, function, 0);
}

int MenuBuilder::AddItem(int tag, const char* string, int flags, KeyFunction function, KeyCode hot_key) {
  if (refused_levels_) return keep(kMenuOutOfOrder);
  if (level_ < 0) return keep(kMenuNotBuilding);
  Level& l = levels_[level_];
  if (!string) string = "";
  // The first character is the quick key and not part of the text: "SSave" gives the key S and the
  // text "Save". If an earlier item of the menu has that very key, this one goes without it but
  // still loses the character.
  uint8_t quick = static_cast<uint8_t>(string[0]);
  const char* text = quick ? string + 1 : string;
  for (const MenuItemRecord* item = window_manager.current_menu->items; item && quick; item = item->next)
    if (item->quick_key == quick) quick = 0;
  const int code = AddMenuItem(l.next_row, l.next_column, text, quick, tag, flags, function, hot_key, help_category_);
  if (code != kWinOk) return keep(code);
  if (l.initial_tag == -1) l.initial_tag = tag;
  l.last_length = static_cast<int32_t>(strlen(text));
  if (l.type & kMenuBar)
    l.next_column += l.last_length;
  else
    ++l.next_row;
  return keep(kWinOk);
}

int MenuBuilder::ItemDescription(const char* text) {
  if (refused_levels_) return keep(kMenuOutOfOrder);
  return keep(SetMenuItemDescription(description_window_, description_row_, description_column_, description_attr_,
                                     text));
}

int MenuBuilder::ItemFunctions(KeyFunction enter, KeyFunction leave) {
  if (refused_levels_) return keep(kMenuOutOfOrder);
  return keep(SetMenuItemFunctions(enter, leave));
}

int MenuBuilder::End() {
  if (refused_levels_) {
    --refused_levels_;
    return keep(kMenuOutOfOrder);
  }
  if (level_ < 0) return keep(kMenuOutOfOrder);
  const Level& l = levels_[level_];
  const int code = EndMenu(l.initial_tag, l.type, (l.type & kMenuVertical) ? 255 : 0, 0, text_attr_, quick_attr_,
                           disabled_attr_, bar_attr_);
  if (code != kWinOk) {
    // Left open, the level would make every later menu of the program fail.
    DiscardMenuLevel();
    if (level_ == 0) root_ = nullptr;
  }
  --level_;
  // The next pulldown begun under this bar starts under its next item.
  if (level_ >= 0 && (levels_[level_].type & kMenuBar)) levels_[level_].column += levels_[level_].last_length;
  title_ = nullptr;
  return keep(code);
}

// ---- running and changing --------------------------------------------------------------------

int MenuBuilder::Start() {
  chosen_tag_ = -1;
  if (level_ >= 0 || refused_levels_ || window_manager.menu_levels != 0) {
    keep(kMenuStillBuilding);
    return -1;
  }
  // A tree run or dropped behind the builder's back is no longer listed.
  bool listed = false;
  // root_ is only compared here, not followed, since it may point to a freed record.
  for (const MenuRecord* m = window_manager.menu_root; m && !listed; m = m->next) listed = m == root_;
  if (!listed) {
    root_ = nullptr;
    keep(kMenuNoCurrent);
    return -1;
  }
  WindowManagerState& wm = window_manager;
  // ProcessMenu clears the tag only in an outermost run. When Start is called from another menu's
  // function, that menu's tag has to be saved here, cleared by hand and put back after the run.
  const int outer_tag = MenuChosenTag();
  const int outer_escape = wm.esc_allowed;
  // The run frees the tree.
  wm.current_menu = root_;
  root_ = nullptr;
  wm.esc_allowed = escape_;
  SetMenuChosenTag(-1);
  ProcessMenu();
  result_ = wm.result;
  chosen_tag_ = MenuChosenTag();
  SetMenuChosenTag(outer_tag);
  wm.esc_allowed = outer_escape;
  return chosen_tag_;
}

// The leading :: reaches the free function; without it the method would call itself.
int MenuBuilder::SetMenuInitialTag(int tag) { return keep(::SetMenuInitialTag(tag)); }
int MenuBuilder::DisableItem(int tag) { return keep(DisableMenuItem(tag)); }
int MenuBuilder::EnableItem(int tag) { return keep(EnableMenuItem(tag)); }

MenuItemRecord* MenuBuilder::FindItem(int tag) {
  MenuItemRecord* item = FindMenuItem(tag);
  result_ = window_manager.result;
  return item;
}
