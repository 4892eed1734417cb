#pragma once
// The menus of message composition: before editing (the editing menu),
// after editing (the save menu) and for carbon copies. They work on the
// message being written and on the current area's settings, and reach the
// viewer, the header form, the attribute editor and the pick lists through
// menu_hooks (app/ui/menu_hooks.h). Answers are ComposeResult values
// (app/area/area_context.h) where the message maker takes them.

#include <cstdint>

#include "yall/menubuild.h"

struct MsgRecord;

// After editing: kComposeSave, kComposeDiscard (after AskDropMsg agreed),
// kComposeEdit to go on writing or kComposeView to show the message. The
// menu repeats after its other items (ROT13, tagline, origin, header,
// save utilities), which change the message. Without the save-menu switch
// of the editor settings: kComposeSave at once.
int SaveMsgMenu(MenuBuilder& menu, MsgRecord& msg);

// Whether to process the carbon copies of msg: 1 process, 0 not. Its list
// format submenu sets the carbon-copy list setting and ends the menu
// (answer 0). Esc does not leave it.
int CarbonCopyMenu(MenuBuilder& menu, MsgRecord& msg);

// Before editing in a compose mode: the header form when the editor
// settings ask for it in that mode, then the editor choice:
// kComposeEdit (internal or external editor, which the internal-editor bit
// then remembers), kComposeSaveUnedited, or kComposeDiscard (quit, Esc, an
// aborted header form, the program-wide quit flag).
int EditingMenu(MenuBuilder& menu, int32_t mode, MsgRecord& msg);
