#pragma once
// Questions: small vertical pop-up menus built with the toolkit's
// MenuBuilder in the first menu colour set (the list group's box type,
// frame, title, text, quick key, disabled item and selection bar), with a
// shadow when window shadows are on. An item's first character is its
// quick key; Esc answers no.

#include "yall/menubuild.h"

// The builder reset and set up for a vertical menu at row, column that
// grows to fit its items: colours, frame, the title centred, items that
// return their tag after their select function, the help category.
void PrepareMenu(MenuBuilder& menu, int row, int column, const char* title, int help_category);
// Plays the question event and asks: 1 for the yes item, 0 for the no item
// or Esc. The bar starts on yes when default_yes is set.
int AskYesNo(MenuBuilder& menu, int row, int column, const char* title, const char* yes, const char* no,
             int help_category, bool default_yes);
// While waiting for a locked file: whether to give up and leave the
// program, with the notice that there is no other way in the wait window
// (closed afterwards). 1 yes, 0 no.
int AskReallyExit(MenuBuilder& menu);
