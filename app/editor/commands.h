#pragma once
// The internal editor's commands: the command numbers of the editor key set
// (cmd::EDIT..., app/keys/command_ids.h) and their handlers. Editdispatch
// turns a bound key's command into its handler through one table
// (commands_dispatch.cpp); the handlers work on the text model of
// app/editor/model.h and draw through app/editor/display.h.
//
// Here: the cursor commands (commands_cursor.cpp), deletion and undelete
// (commands_delete.cpp), the line, case, tab and mode commands
// (commands_lines.cpp) and the block commands (commands_block.cpp). Typing,
// deleting under the cursor, deleting left and reflow are the model's own
// (model.h), and so are EditGoUp, EditGoDown, EditGoEOL and EditGoLeft.
//
// The commands that leave the editor or work with files are the main
// loop's (editor_main.h), import and export are import_export.h's. The
// nodelist lookups belong to the nodelist, a layer above the editor, which
// installs its function in editor_command_hooks; until it does they do
// nothing.
//
// The block is the run of lines from the anchored line (the one line with
// the block anchor bit) to the current line, both included, whichever comes
// first in the text. The paste buffer and the undelete stack are the
// program-wide stores of app/editor/model_stores.h.
//
// Every handler keeps curr_line, line_index, row and col in step, and
// redraws what it changed. Commands that find nothing to act on (no anchor,
// an empty paste buffer or undelete stack, the cursor at an edge) do nothing.

#include <cstdint>

#include "app/config/key_binding.h"

class InternalEditor;
struct MsgRecord;

using EditorHandler = void (*)(InternalEditor& ed);

// Runs the handler of an editor command and returns true. EDITORNOTHING
// (0xFFA1) is handled by doing nothing. Every other code, the unassigned
// 0xFEC6, 0xFEE4, 0xFEE9 and 0xFEEA included, is offered to the keyboard
// macros of the editor key set (RunKeyMacro) and their answer returned.
// When it returns true the main loop recomputes the line index.
bool Editdispatch(InternalEditor& ed, CommandId code);

// What the nodelist puts behind the editor's lookup commands. Left null,
// the command does nothing.
struct EditorCommandHooks {
  // The nodelist lookup of a message being edited: mode 0 the destination,
  // 1 the origin, 2 the word at the start of text (the text from the cursor
  // to the end of the line).
  void (*nodelist_lookup)(MsgRecord* msg, const char* text, int mode) = nullptr;
};
extern EditorCommandHooks editor_command_hooks;

// Word characters of the word commands: ASCII letters and digits and the
// code page 437 characters 0x80-0x9B, 0x9D, 0x9F-0xA5 and 0xE1.
bool IsEditWordChar(int c);
// The configured tab width; 0 counts as 1.
int EditTabWidth();

// ---- cursor (commands_cursor.cpp) ---------------------------------------------------------------

// One column right; at the line's end (its hard return, the end of the
// text, or the max column) onto the next line's start.
void EditGoRight(InternalEditor& ed);
void EditGoBegLine(InternalEditor& ed);
// To the previous word's first character; at column 0 onto the previous
// line's last character.
void EditGoWordLeft(InternalEditor& ed);
// To the next word's start; a hard return is a stop of its own, the end of
// a soft line goes on to the next line's start.
void EditGoWordRight(InternalEditor& ed);
// A window up or down, the cursor keeping its row where lines allow.
void EditGoPgUp(InternalEditor& ed);
void EditGoPgDn(InternalEditor& ed);
// To the top or bottom row of the window, column 0.
void EditGoTopLine(InternalEditor& ed);
void EditGoBotLine(InternalEditor& ed);
// To the first or last line of the text, column 0.
void EditGoTopMsg(InternalEditor& ed);
void EditGoBotMsg(InternalEditor& ed);
// The cursor one line down after a line was opened below it: line index + 1,
// the window scrolled up at the bottom row, else the row one more; the
// screen cursor goes there. The caller has made curr_line the new line.
void Editdownoneline(InternalEditor& ed);

// ---- deletion and undelete (commands_delete.cpp) ------------------------------------------------

// The blanks, or the word and the blanks before it, left of the cursor.
void EditDelLtWord(InternalEditor& ed);
// The blanks, or the word and the blanks after it, from the cursor on; on
// the line's last character EditDelChar.
void EditDelRtWord(InternalEditor& ed);
// The text from the cursor to the line's end; a hard return stays. No
// rewrap.
void EditDeleteEOL(InternalEditor& ed);
// The current line to the undelete stack.
void EditDelLine(InternalEditor& ed);
// Moves the current line to the undelete stack, the next line taking its
// place (a new empty line at the end of the text); with zap, repeated while
// the current line is a quote or only white space.
void Editdeleteline(InternalEditor& ed, bool zap);
// The quote and blank lines from the cursor down to the undelete stack, and
// one empty hard line in their place.
void EditZapQuoteBelow(InternalEditor& ed);
// The newest line of the undelete stack back above the current line.
void EditUnDelete(InternalEditor& ed);
// Empty the undelete stack or the paste buffer (the JobDone sound).
void EditClearDeleteBuf(InternalEditor& ed);
void EditClearPasteBuf(InternalEditor& ed);

// ---- lines, case, tabs, modes (commands_lines.cpp) ----------------------------------------------

// Splits the line at the cursor: the line ends hard there and the rest
// moves to a new line below (after the quote prefix when the cursor stood
// inside a quote's text); the cursor goes to the new line's start.
void EditNewline(InternalEditor& ed);
// A copy of the line below it; the cursor goes down onto the copy.
void EditDupLine(InternalEditor& ed);
// Types the character of the line above at the cursor column (a blank when
// there is none).
void EditCopyAboveChar(InternalEditor& ed);
// The character under the cursor in upper or lower case (code page 437),
// or toggled; the cursor stays.
void EditToUpper(InternalEditor& ed);
void EditToLower(InternalEditor& ed);
void EditToggleCase(InternalEditor& ed);
// To the next tab stop (blanks typed in insert mode, the cursor moved in
// overwrite mode), back to the previous one (deleting left in insert mode).
void EditTab(InternalEditor& ed);
void EditTabReverse(InternalEditor& ed);
void EditToggleInsert(InternalEditor& ed);
void EditLookupCursor(InternalEditor& ed);
void EditLookupDest(InternalEditor& ed);
void EditLookupOrig(InternalEditor& ed);
void EditStopSound(InternalEditor& ed);

// ---- blocks (commands_block.cpp) ----------------------------------------------------------------

// Sets the anchor on the current line; on an anchored text moves it there
// or, on the anchored line, removes it; moving or removing empties the
// paste buffer.
void EditBlockAnchor(InternalEditor& ed);
// Copies of the block's lines into the paste buffer; the anchor stays.
void EditBlockCopy(InternalEditor& ed);
// The block's lines themselves into the paste buffer.
void EditBlockCut(InternalEditor& ed);
// Copies of the paste buffer's lines above the current line; the buffer
// keeps them.
void EditBlockPaste(InternalEditor& ed);
