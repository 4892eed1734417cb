#pragma once
// Context help: the help hot key opens a window over whatever screen waits
// for a key and pages through the topic of the current help category in
// the compiled help file. Words marked as links in a topic become a menu
// over the page; choosing one shows the topic of that title.
//
// The compiled help file's format and its reader are in yall/helpfile.h;
// a missing, truncated or malformed file gives a message in the help
// window, never more.
//
// The current help category follows the screens: windows carry one that
// becomes current when they become active (yall/winmgr.h), menus push and
// pop it around their levels, forms and pick lists push their own around
// their runs (the lists and menus through hooks that InstallHelp sets).
// Every call here stores its result code in window_manager.result: 0 ok,
// 2 out of memory, 20 help not installed (and nothing changes), 21 category
// stack full, 22 stack empty.

#include <cstdint>

#include "yall/helpfile.h"
#include "yall/keyboard.h"
#include "yall/yfile.h"

constexpr int kHelpStackDepth = 20;
constexpr int kHelpLinkTagBase = 200;  // the menu tag of link n is 200 + n

// The one settings record; window_manager.help points to it while help is
// installed.
struct HelpSettings {
  int32_t stack[kHelpStackDepth] = {};
  const char* file_name = nullptr;  // the caller's text, not copied
  int32_t stack_top = -1;           // index of the top entry; -1 when empty
  KeyCode hot_key = 0;
  int32_t window_attr = 0, text_attr = 0, link_attr = 0, selection_attr = 0;
  int32_t r1 = 3, c1 = 8, r2 = 21, c2 = 71;
  int32_t box = 0;
  int32_t title_flag = 1;  // non-zero: "[ Help ]" in the top border while help opens
  KeyFunction pre_help = nullptr;  // runs once the help window is open
  // The open help file; closed between uses unless a caller keeps it open.
  yfile file;
  int32_t index_offset = 0;  // where the "*I" line lies in the file
};
extern HelpSettings help_settings;

// The index record of the topic on screen (the record read last by a
// successful search).
const HelpIndexRecord& CurrentHelpTopic();

// ---- installing ---------------------------------------------------------------------

// With a file name: binds the hot key to HelpKeyHandler (2 when that
// fails, nothing else changes), points the window manager at the settings
// and installs the category push and pop into menu_help_hooks and
// pick_list_help (yall/menu.h, yall/winpick.h). With a null name:
// uninstalls (20 when not installed), removing the hot key's binding. Then
// the name, key, attributes and callback are stored.
int InstallHelp(const char* file, KeyCode hot_key, int window_attr, int text_attr, int link_attr, int selection_attr,
                KeyFunction pre_help);
// The help window's rectangle, box set and title flag.
int SetHelpWindow(int r1, int c1, int r2, int c2, int box, int title_flag);

// ---- the current category and its stack -------------------------------------------

// Makes it current; the active window records it too.
int SetHelpCategory(int category);
// Pushes the current category, then makes this one current; 21 changes nothing.
int PushHelpCategory(int category);
int PushCurrentHelpCategory();
int PushHelpValue(int value);
// The top entry becomes current (also on the active window) and is removed.
int PopHelpCategory();
// Removes the top entry unused.
int DropHelpCategory();
// Current category 0, stack empty.
int ClearHelpCategories();

// ---- showing help -------------------------------------------------------------------

// The hot key's on-key handler: shows the current category (or the topmost
// non-zero one of the stack) in the help window until the user leaves, with
// no other on-key handler active meanwhile. Esc leaves; any other key that
// the viewer does not use leaves too and goes back into the keyboard queue
// for the screen below. The current category is the same afterwards.
void HelpKeyHandler();

// Position the open help file at a topic. The title matches without regard
// to case. False, after a message in the active window and a key, when the
// file has no index or the topic is absent; the topic on screen stays
// current then.
bool FindHelpCategory(int number);
bool FindHelpTopic(const char* title);
// Positions the file at the start of page `page` (0 = the first) of the
// topic starting at topic_start; a page beyond the last gives the last.
// The page reached.
int SeekHelpPage(long topic_start, int page);
// Shows the topic at the file position in the active window until the user
// leaves it.
void HelpPager();
