#pragma once
// The toolkit's menus: horizontal bars, vertical menus and pulldowns built
// as a tree of menu records, then run by one call (ProcessMenu) that opens
// their windows, moves the selection bar with the cursor and quick keys,
// descends into submenus, runs the functions attached to items and returns
// the tag of the chosen item or a code.
//
// A tree is built level by level: BeginMenu opens a level (a root when none
// is being built, else the submenu of the current level's last item),
// AddMenuItem fills it, EndMenu closes it. The window manager's record
// (yall/winmgr.h) holds the list of root menus, the current menu and the
// building counters. A tree lives until its root level is left by
// ProcessMenu, which frees it; while it exists, ReadKey runs the select
// function of an enabled item whose hot key is pressed, from anywhere
// (keyboard_hooks.find_hot_key, installed by this layer).
//
// Every call stores its result code in window_manager.result (the table in
// yall/winmgr.h) and most return it. Item positions are window-relative
// (row 0, column 0 is the interior's top-left cell); menu rectangles are
// screen coordinates, frame included. The application usually builds its
// menus through MenuBuilder (yall/menubuild.h).

#include <cstdint>

#include "yall/keyboard.h"
#include "yall/winmgr.h"

// Type flags of a menu.
constexpr int kMenuBar = 0x01;              // items side by side; Left and Right move
constexpr int kMenuVertical = 0x02;         // one item per row; Up and Down move
constexpr int kMenuPulldown = 0x08;         // hangs below a bar; Left and Right leave it
constexpr int kMenuQuickKeysMove = 0x10;    // a quick key only moves the bar
constexpr int kMenuStartOnCurrent = 0x20;   // start where the bar stood last time

// Item flags.
constexpr int kItemPulldown = 0x01;     // its child is a pulldown (set by BeginMenu)
constexpr int kItemDisabled = 0x02;
constexpr int kItemReturn = 0x04;       // return after the select function
constexpr int kItemEndTree = 0x08;      // choosing it ends the whole tree
constexpr int kItemCloseFirst = 0x10;   // close the menu before the select function

// Results of ProcessMenu besides a tag (>= 0) and -1. Items never carry
// these tags.
constexpr int kMenuParentTag = 0x7FFC;  // from a submenu: the parent returns its item's tag
constexpr int kMenuTreeEnded = 0x7FFD;  // an item with kItemEndTree was chosen
constexpr int kMenuLeftOut = 0x7FFE;    // Left in a pulldown
constexpr int kMenuRightOut = 0x7FFF;   // Right in a pulldown

// Bar movements of MoveMenuBar.
enum menu_movement : int {
  kMoveBefore = 0,
  kMoveAfter = 1,
  kMoveAbove = 2,
  kMoveBelow = 3,
  kMoveFirst = 4,
  kMoveLast = 5,
};

struct MenuItemRecord;

// One menu level (tracked allocation).
struct MenuRecord {
  MenuRecord* next;      // the next older root (roots only)
  MenuRecord* previous;  // the next newer root
  MenuRecord* parent;    // null for a root
  // The most recently added item first; display and navigation order is
  // the order of adding.
  MenuItemRecord* items;
  MenuItemRecord* current;  // where the bar stands; kept between runs
  KeyFunction open_function;  // called after the menu's window opened
  // The item the bar starts on; -1 after a select function ran, which may
  // set it again (SetMenuInitialTag) to move the bar.
  int32_t initial_tag;
  int32_t uses_existing_window;  // runs in the active window (BeginMenuOverWindow)
  int32_t r1, c1, r2, c2;
  int32_t box;
  int32_t border_attr, border_attr2, scroll_attr;  // all the border attribute given
  int32_t window_attr;
  int32_t type;
  int32_t item_width;   // 0: each item as wide as its text
  int32_t text_offset;  // column of the text inside an item's cell run
  int32_t text_attr, quick_attr, disabled_attr, bar_attr;
  const char* title;  // the caller's text; "" when none
  int32_t title_pos, title_attr;
  int32_t shadow_attr;  // -1: none
  int32_t item_count;
  // Kept while the menu runs: its window (0 while none is open for it), the
  // window that was active before it opened, and whether the last choice
  // opened a pulldown from it.
  int32_t window;
  int32_t window_before;
  int32_t pulldown_opened;
  // The flags its parent item had before this level was begun under it,
  // put back when the level is discarded unfinished.
  int32_t parent_item_flags;
};

// One item (tracked allocation).
struct MenuItemRecord {
  MenuItemRecord* next;      // the item added before this one
  MenuItemRecord* previous;  // the item added after it
  MenuRecord* child;
  const char* text;         // the caller's text, not copied
  const char* description;  // the caller's text or null
  KeyFunction select;
  KeyFunction enter;  // when the bar arrives on the item
  KeyFunction leave;  // when the bar leaves it
  KeyCode hot_key;    // 0: none
  int32_t tag;
  int32_t help_category;
  int32_t row, column;  // window-relative start of the item's cell run
  uint8_t quick_key;    // 0: none
  int32_t flags;
  int32_t description_window;  // -1: none
  int32_t description_row, description_column, description_attr;
  int32_t redraw;  // enabled or disabled since it was last drawn
};

// ---- module state ------------------------------------------------------------------

// While set, a key without a character that the menu does not use ends the
// menu as Esc does, and goes back into the keyboard queue (PgUp and PgDn
// excepted) for the screen below. The help viewer sets it around its links.
extern int32_t MenuExitOnExtendedKey;

// The tag of the item chosen in the last run of a tree (-1: none). A run
// that starts at nesting depth 0 clears it; a nested run leaves the outer
// value alone until it chooses, so a caller running a tree of its own from
// inside another menu clears and restores it itself (MenuBuilder::Start).
int MenuChosenTag();
void SetMenuChosenTag(int tag);

// The help viewer's category stack, reached through hooks because the
// viewer comes later. Unset hooks behave as help not installed (the push
// fails, so nothing is popped).
struct MenuHelpHooks {
  int (*push_current_category)() = nullptr;  // 0 when pushed
  int (*pop_category)() = nullptr;
};
extern MenuHelpHooks menu_help_hooks;

// Sets keyboard_hooks.find_hot_key to the search of the open menu tree. Done
// before main runs; tests that reset the keyboard hooks call it again.
void InstallMenuKeyboardHooks();

// ---- building ------------------------------------------------------------------------

// A new level: a root (head of the root list) when none is being built,
// else the child of the current level's last added item, which gets
// kItemPulldown for a pulldown and loses kItemReturn. The new level becomes
// the current menu. 14 when the level being built has no item yet, or when
// its last item has a submenu already.
int BeginMenu(int r1, int c1, int r2, int c2, int box, int border_attr, int window_attr, KeyFunction open_function,
              int type);
// A level over the active window, drawn into it instead of a window of its
// own: its rectangle, box set and attributes, type kMenuVertical. 4 without
// a window.
int BeginMenuOverWindow();
// Adds an item to the current level. The menu grows to hold it: its right
// edge until the interior is as wide as the item's column plus text and as
// the title, its bottom edge until the interior has the item's row and, in
// a vertical menu or pulldown, a row for every item. 17 when no level is
// being built.
int AddMenuItem(int row, int column, const char* text, int quick_key, int tag, int flags, KeyFunction select,
                KeyCode hot_key, int help_category);
// Closes the current level: the bar will start on initial_tag; extra flags
// join its type; the item width is cut to the interior's width (the text
// offset counts only with a width). The parent becomes the current menu
// (the newest root when there is none). 14 when no level is being built or
// it has no item; 25 when no item has the initial tag. On failure the level
// stays open.
int EndMenu(int initial_tag, int extra_type, int item_width, int text_offset, int text_attr, int quick_attr,
            int disabled_attr, int bar_attr);
// Drops the level being built, with its submenus, as if it had never been
// begun: its parent item gets its flags back, the parent becomes the
// current level. For a level that cannot be ended (no item, a bad initial
// tag); without it the unfinished level would make every later menu fail.
// 14 when no level is being built.
int DiscardMenuLevel();
// Of the current level's last added item; 14 outside a level with an item.
int SetMenuItemDescription(int window, int row, int column, int attribute, const char* text);
int SetMenuItemFunctions(KeyFunction enter, KeyFunction leave);

// ---- running and changing -----------------------------------------------------------

// Runs the current menu: the chosen item's tag (>= 0); -1 with the code set
// (1 after Esc, 13 no enabled item, 15 levels still being built, 16 no
// current menu, or the window manager's code when the window could not be
// opened); kMenuTreeEnded, kMenuLeftOut or kMenuRightOut. Leaving a root
// level frees its tree. A child that fails makes the whole chain return -1
// with its code; Esc in a child goes back to its parent.
int ProcessMenu();
// Depth first over the newest root's tree (each item, then its submenu, in
// list order). Null with 16 without a current menu, 3 when absent.
MenuItemRecord* FindMenuItem(int tag);
// Set or clear kItemDisabled; the item is redrawn after the select function
// running now. 16, 3.
int DisableMenuItem(int tag);
int EnableMenuItem(int tag);
// The current menu's initial tag: from a select function, where the bar
// goes when control returns. 16, 3.
int SetMenuInitialTag(int tag);

// The first enabled item of the tree under menu whose hot key is key and
// which has a select function, searched in list order, descending into each
// item's submenu before going on. Null when none.
MenuItemRecord* FindHotKeyItem(MenuRecord* menu, KeyCode key);
// Frees a menu, its items and every submenu below them. The caller unlinks
// it first.
void FreeMenuTree(MenuRecord* menu);
// Unlinks a root from the root list and frees its tree; the newest root
// left becomes the current menu.
void ReleaseMenuRoot(MenuRecord* root);

// ---- drawing and the bar -------------------------------------------------------------

// The item's cell run in the active window, in the bar attribute when
// selected; its description, when it has one and descriptions are on, in
// its description window.
void DrawMenuItem(const MenuRecord* menu, MenuItemRecord* item, bool selected);
// The item becomes current and its help category the current one; drawn
// selected; its enter function runs.
void HighlightMenuItem(MenuRecord* menu, MenuItemRecord* item);
// Drawn unselected; its leave function runs.
void UnhighlightMenuItem(MenuRecord* menu, MenuItemRecord* item);
// Calls function (null: nothing) with the current menu, the active window
// and the help category kept around it, so that it may open windows, read
// keys and run other menus.
void RunMenuFunction(KeyFunction function);
// Closes the menu's own window and activates the one active before it.
void CloseMenuWindow(MenuRecord* menu);

// The six movements of the bar, over enabled items only (null when there is
// none). First and last: the lowest row, then column / the highest.
// Before and after: in reading order, wrapping at the ends. Above and below:
// the nearest row up / down, and in it the item whose centre lies closest to
// the current one's (ties to the most recently added), wrapping at the top
// and bottom.
MenuItemRecord* MenuFirstItem(const MenuRecord* menu);
MenuItemRecord* MenuLastItem(const MenuRecord* menu);
MenuItemRecord* MenuItemBefore(const MenuRecord* menu, const MenuItemRecord* item);
MenuItemRecord* MenuItemAfter(const MenuRecord* menu, const MenuItemRecord* item);
MenuItemRecord* MenuItemAbove(const MenuRecord* menu, const MenuItemRecord* item);
MenuItemRecord* MenuItemBelow(const MenuRecord* menu, const MenuItemRecord* item);
// Moves the bar from item (a menu_movement); when the target differs, item
// is unhighlighted and the target highlighted. The item the bar is on.
MenuItemRecord* MoveMenuBar(MenuRecord* menu, MenuItemRecord* item, int movement);
