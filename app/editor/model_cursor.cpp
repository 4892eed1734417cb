// The cursor motions that the model's own operations use (reflow, deleting
// left of the cursor); the editor's commands bind keys to them as well.

#include "app/editor/display.h"
#include "app/editor/model.h"
#include "yall/fatal.h"
#include "ymb3/msgline.h"

// The row is forced into range before anything else, even when there is no line above to move to.
// On a real move curr_line and line_index change together.
void EditGoUp(InternalEditor& ed) {
  YTRACK("EditGoUp");
  if (ed.row < ed.min_row) {
    EDIT_RANGE("row < minrow", ed.row, ed.min_row);
    ed.row = ed.min_row;
  }
  if (!ed.curr_line || !ed.curr_line->prev) return;
  ed.curr_line = ed.curr_line->prev;
  --ed.line_index;
  // On the top row the row number stays and the window content scrolls instead, so row still names
  // the row that shows curr_line.
  if (ed.row == ed.min_row) EditScrollDown(ed, ed.min_row, ed.curr_line);
  else --ed.row;
  // With col 10, a line of 11 characters keeps the column, while one of 10 has its last character
  // at 9 and the cursor goes there.
  if (EditLineLength(ed.curr_line) < ed.col + 1) EditGoEOL(ed);
}

void EditGoDown(InternalEditor& ed) {
  YTRACK("EditGoDown");
  if (ed.row > ed.max_row) {
    EDIT_RANGE("row > maxrow", ed.row, ed.max_row);
    ed.row = ed.max_row;
  }
  if (!ed.curr_line || !ed.curr_line->next) return;
  ed.curr_line = ed.curr_line->next;
  ++ed.line_index;
  if (ed.row == ed.max_row) EditScrollUp(ed, ed.min_row, ed.curr_line);
  else ++ed.row;
  if (EditLineLength(ed.curr_line) < ed.col + 1) EditGoEOL(ed);
}

void EditGoEOL(InternalEditor& ed) {
  YTRACK("EditGoEOL");
  const int length = EditLineLength(ed.curr_line);
  // For "abcde\n" the length is 6 and col becomes 5, on the hard return.
  ed.col = length > 0 ? length - 1 : 0;
  if (ed.col > ed.max_col) {
    EDIT_RANGE("col > maxcol", ed.col, ed.max_col);
    ed.col = ed.max_col;
  }
}

void EditGoLeft(InternalEditor& ed) {
  YTRACK("EditGoLeft");
  if (ed.col < ed.min_col) {
    EDIT_RANGE("col < mincol", ed.col, ed.min_col);
    ed.col = ed.min_col;
  }
  if (ed.col > ed.min_col) {
    --ed.col;
    return;
  }
  if (ed.curr_line && ed.curr_line->prev) {
    // EditGoUp alone would leave the cursor in the first column, so EditGoEOL has to follow it.
    EditGoUp(ed);
    EditGoEOL(ed);
  }
}
