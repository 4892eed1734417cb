// The editor's cursor commands: by column, by word, by window and to the
// ends of the text.

#include <algorithm>

#include "app/editor/commands.h"
#include "app/editor/display.h"
#include "app/editor/model.h"
#include "yall/fatal.h"
#include "ymb3/msgline.h"

namespace {

// The character at a column of the current line; 0 at and past the end of
// the text.
int char_at(const InternalEditor& ed, int col) {
  if (col < 0 || col >= EditLineLength(ed.curr_line)) return 0;
  // The cast keeps code page 437 characters from 0x80 up positive, as IsEditWordChar's ranges
  // need; a plain char may be negative.
  return static_cast<unsigned char>(ed.curr_line->text[col]);
}

void eol_when_short(InternalEditor& ed) {
  // Columns count from 0, so on a line of length 5 column 4 stays and column 5 or more goes to
  // EditGoEOL.
  if (EditLineLength(ed.curr_line) < ed.col + 1) EditGoEOL(ed);
}

}  // namespace

void EditGoRight(InternalEditor& ed) {
  YTRACK("EditGoRight");
  if (ed.col > ed.max_col) {
    EDIT_RANGE("col > maxcol", ed.col, ed.max_col);
    ed.col = ed.max_col;
  }
  const int under = char_at(ed, ed.col);
  if (ed.col == ed.max_col || under == '\n' || under == 0) {
    if (ed.curr_line && ed.curr_line->next) {
      EditGoDown(ed);
      // Set after EditGoDown, so the start column holds whatever column that call leaves.
      ed.col = ed.min_col;
    }
    return;
  }
  ++ed.col;
}

void EditGoBegLine(InternalEditor& ed) {
  YTRACK("EditGoBegLine");
  ed.col = ed.min_col;
}

void EditGoWordLeft(InternalEditor& ed) {
  YTRACK("EditGoWordLeft");
  if (!ed.curr_line) return;
  if (ed.col <= 0) {
    if (ed.curr_line->prev) {
      EditGoUp(ed);
      EditGoEOL(ed);
    }
    return;
  }
  // Stepping left first lets a cursor already on a word's start reach the word before it: in "ab
  // cd", column 3 goes to the blank at 2, then on to column 0.
  --ed.col;
  if (!IsEditWordChar(char_at(ed, ed.col))) {
    while (ed.col > 0 && !IsEditWordChar(char_at(ed, ed.col))) --ed.col;
  }
  while (ed.col > 0 && IsEditWordChar(char_at(ed, ed.col))) --ed.col;
  // Past column 0 the loop has stopped on the character before the word, so one step forward lands
  // on its start: from column 4 of "ab cd" it stops at 2 and ends at 3.
  if (ed.col > 0) ++ed.col;
}

void EditGoWordRight(InternalEditor& ed) {
  YTRACK("EditGoWordRight");
  if (!ed.curr_line) return;
  const int length = EditLineLength(ed.curr_line);
  const int under = char_at(ed, ed.col);
  if (under == 0 || under == '\n') {
    if (ed.curr_line->next) {
      EditGoDown(ed);
      ed.col = 0;
    }
    return;
  }
  // On "ab cd" followed by a hard return, column 0 goes to 3. From 3 the loops run past the return
  // to 6, and the step back below leaves the cursor on it at 5; the next call then enters the
  // following line.
  if (IsEditWordChar(under))
    while (ed.col < length && IsEditWordChar(char_at(ed, ed.col))) ++ed.col;
  while (ed.col < length && !IsEditWordChar(char_at(ed, ed.col))) ++ed.col;
  // A hard return is a stop of its own.
  if (ed.col > 0 && char_at(ed, ed.col - 1) == '\n') --ed.col;
  // Only a line without a hard return gets here, its text used up. On the last line of the text
  // the cursor falls back to the last character.
  if (char_at(ed, ed.col) == 0) {
    if (ed.curr_line->next) {
      EditGoDown(ed);
      ed.col = 0;
    } else if (ed.col > 0) {
      --ed.col;
    }
  }
}

void EditGoPgUp(InternalEditor& ed) {
  YTRACK("EditGoPgUp");
  if (!ed.curr_line) return;
  if (!ed.curr_line->prev) {
    EditGoTopMsg(ed);
    return;
  }
  // Finds the line on the window's top row by walking up from the cursor. With row 5 and only
  // three lines above, missing ends at 2 and the row is corrected to 3.
  MsgLine* top = ed.curr_line;
  int missing = ed.row - ed.min_row;
  for (; missing > 0 && top->prev; --missing) top = top->prev;
  if (missing > 0) {
    EDIT_RANGE("_count", missing, missing);
    // The cursor row said more lines stood above than there are.
    ed.row -= missing;
  }
  if (top->prev) {
    // Going up max_row lines rather than a full window keeps the old top line in view when rows
    // start at 0. The cursor line is then found by walking down from the new top to the unchanged
    // row.
    for (int n = 0; n < ed.max_row && top->prev; ++n) top = top->prev;
    Editrefresh(ed, top, ed.min_row);
    MsgLine* line = top;
    for (int n = ed.min_row; n < ed.row && line->next; ++n) line = line->next;
    ed.curr_line = line;
  } else {
    // The window already shows the first line, so only the cursor moves and no redraw is needed.
    ed.row = ed.min_row;
    ed.curr_line = top;
  }
  Editgetthisrow(ed, ed.curr_line);
  eol_when_short(ed);
}

void EditGoPgDn(InternalEditor& ed) {
  YTRACK("EditGoPgDn");
  if (!ed.curr_line) return;
  if (!ed.curr_line->next) {
    EditGoBotMsg(ed);
    return;
  }
  // Walks to the line on the window's bottom row, or to the last line if the text ends sooner;
  // counter is the row where that line stands.
  MsgLine* bottom = ed.curr_line;
  int counter = ed.row;
  for (; counter < ed.max_row && bottom->next; ++counter) bottom = bottom->next;
  if (bottom->next) {
    // The old bottom line becomes the new top, so one line stays in view. If the text ends before
    // the cursor's row, the row shrinks: row 10 with four lines below the top becomes 4.
    Editrefresh(ed, bottom, ed.min_row);
    MsgLine* line = bottom;
    int moved = 0;
    for (; moved < ed.row && line->next; ++moved) line = line->next;
    ed.curr_line = line;
    ed.row = moved;
  } else {
    ed.curr_line = bottom;
    ed.row = counter;
  }
  Editgetthisrow(ed, ed.curr_line);
  eol_when_short(ed);
}

void EditGoTopLine(InternalEditor& ed) {
  YTRACK("EditGoTopLine");
  if (!ed.curr_line) return;
  // The window does not scroll, so nothing is redrawn, and line_index is stepped along with
  // curr_line instead of being recomputed.
  for (int n = ed.row - ed.min_row; n > 0 && ed.curr_line->prev; --n) {
    ed.curr_line = ed.curr_line->prev;
    --ed.line_index;
  }
  ed.col = ed.min_col;
  ed.row = ed.min_row;
}

void EditGoBotLine(InternalEditor& ed) {
  YTRACK("EditGoBotLine");
  if (!ed.curr_line) return;
  while (ed.row < ed.max_row && ed.curr_line->next) {
    ed.curr_line = ed.curr_line->next;
    ++ed.line_index;
    ++ed.row;
  }
  ed.col = ed.min_col;
}

void EditGoTopMsg(InternalEditor& ed) {
  YTRACK("EditGoTopMsg");
  if (!ed.curr_line) return;
  ed.curr_line = Editfindfirstline(ed);
  Editrefresh(ed, ed.curr_line, ed.min_row);
  ed.col = ed.min_col;
  ed.row = ed.min_row;
  ed.line_index = 0;
}

void EditGoBotMsg(InternalEditor& ed) {
  YTRACK("EditGoBotMsg");
  if (!ed.curr_line) return;
  ed.col = ed.min_col;
  ed.curr_line = LastLineOf(ed.curr_line);
  Editgetthisrow(ed, ed.curr_line);
  // Needs the line_index of the last line, hence after Editgetthisrow. With max_row 20, index 4
  // gives row 4 and index 99 gives row 20; the top line is then that many lines back.
  ed.row = std::min(ed.max_row, ed.line_index);
  MsgLine* top = ed.curr_line;
  for (int n = ed.row; n > 0 && top->prev; --n) top = top->prev;
  Editrefresh(ed, top, ed.min_row);
}

void Editdownoneline(InternalEditor& ed) {
  ++ed.line_index;
  // At the bottom row the text scrolls and the row stays. The check further down catches only a
  // row that was already past max_row on entry.
  if (ed.row >= ed.max_row) {
    EditScrollUp(ed, ed.min_row, nullptr);
  } else {
    ++ed.row;
  }
  if (ed.row > ed.max_row) {
    EDIT_RANGE("__row > maxrow", ed.row, ed.max_row);
    ed.row = ed.max_row;
  }
  Editgotorowcol(ed, ed.col, ed.row);
}
