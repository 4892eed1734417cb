#pragma once
// How the internal editor shows its text (the model is app/editor/
// model.h): the editor's colours, drawing one row and one line in the
// colour of its kind, the end-of-text line, clearing and scrolling rows,
// the cursor placement and the cursor cell, the insert-mode indicator on
// the header's separator row, and the status line after each key with the
// abbreviation completion and the comment lookup.
//
// The editor window is frameless and registered without painting, so what
// was on the screen stays until a row is drawn; it is discarded (not
// closed) at the end, so the text stays visible. All positions here are
// window-relative. Drawing hides the cursor; the main loop shows it again.
// display.cpp holds the window and the rows, display_status.cpp the
// indicator, the cursor cell and the status line.

#include <cstdint>

class InternalEditor;
struct MsgLine;

// The editor's colours, from the reader group of the configuration's
// colour table (the reader and the editor share their colours): box type
// slot 0, text 1 (WINDOW), cursor 3 (TITLE), control lines 5 (CONTROL),
// border 6 (BORDER, also the scroll bar), tearline 7, block 8 (BLOCK),
// origin 9, tagline 10; the signature colour; quotes by QuoteColour
// (app/text/quote_rules.h). The header group gives the separator colour
// (slot 6, BORDER) and the insert indicator's colour (slot 8, INPUT); -1
// there means the header window's own colour, -1 as the cursor colour the
// cell's present colour.
struct EditorColours {
  int box;
  int text;
  int border;
  int cursor;
  int control;
  int tearline;
  int origin;
  int tagline;
  int signature;
  int block;
  int scroll_bar;
  int separator;
  int indicator;
};
EditorColours EditorColoursNow();

// Places the screen cursor at a window position and remembers it as the
// screen column and row.
void Editgotorowcol(InternalEditor& ed, int col, int row);
// Draws one row from min_col: the text padded with blanks to the width.
// With colour -1 in the window's current text colour (Editsetcolor), a
// '\n' shown as the hard-return display character and a blank as the
// blank display character; with an explicit colour the text unchanged.
// The style codes are drawn over it when they are switched on.
void Editdispstring(InternalEditor& ed, const char* text, int row, int colour);
// The line's colour by its kind (block anchor, hidden, kludge, tagline,
// tearline, origin, quote, signature, text: the first that matches)
// becomes the window's current text colour.
void Editsetcolor(InternalEditor& ed, const MsgLine* line);
int EditLineColour(const MsgLine* line);
void Editdispline(InternalEditor& ed, const MsgLine* line, int row);
// Blanks a row from col to the right edge in the text colour; -1 stands
// for the screen column or row.
void Editclreol(InternalEditor& ed, int col, int row);
// Draws the lines from line at row down to the bottom row; a row left over
// gets the end-of-text line, the rows below it blanks.
void Editrefresh(InternalEditor& ed, const MsgLine* line, int row);

// Scrolling by one row. Up: the rows first..max_row move up, line (when
// given) is drawn on max_row. Down: first..max_row move down, line (when
// given) is drawn on row first; a row can be opened this way.
void EditScrollUp(InternalEditor& ed, int first, const MsgLine* line);
void EditScrollDown(InternalEditor& ed, int first, const MsgLine* line);

// ---- the indicator, the cursor cell, the status line (display_status.cpp) -----------------------

// " Ins " on the header's separator row at column screen width - 6 in
// insert mode; in overwrite mode the separator line segment again.
void Editdispins(InternalEditor& ed);

// The cell under the cursor while a key is awaited.
struct EditCursorCell {
  int row = -1, column = -1;  // screen position; -1 when nothing was drawn
  int attribute = 0;          // as it was before
  int character = 0;          // as drawn (display characters applied)
};
// Draws the character under the cursor in the cursor colour (the cell's
// own colour when that is -1) and returns what to put back.
EditCursorCell EditShowCursorCell(InternalEditor& ed);
void EditRestoreCursorCell(const EditCursorCell& cell);

// Before every key: when the last key was a plain character, the first
// completion pair whose abbreviation stands left of the cursor (exact
// case) is replaced by its expansion, with the completion sound; then the
// first comment pair whose word stands left of the cursor (any case)
// gives the comment; the status line shows "Edit line,column. comment";
// a comment found plays the comment sound when that switch is on.
void Editstatusline(InternalEditor& ed);
