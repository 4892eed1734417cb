// The editor's deletion commands: words, the rest of a line, whole lines to
// the undelete stack and back, and emptying the two line stores.

#include <cstring>
#include <string>

#include "app/editor/commands.h"
#include "app/editor/display.h"
#include "app/editor/model.h"
#include "app/editor/model_stores.h"
#include "app/ui/sounds.h"
#include "yall/fatal.h"
#include "yall/services.h"
#include "yall/video.h"
#include "ymb3/msgline.h"

namespace {

// Deletes text beside the cursor, cuts off the rest of a line, and moves whole lines between the
// text and the undelete stack. The word commands shorten the current line's buffer in place and
// then call Editwrapdel, or fall back on the single-character deletions where there is no run to
// take. Whole lines go through Editdeleteline, which pushes them one at a time, so EditUnDelete
// brings back the last one first. That stack hangs off edit_stores, not off the editor passed in.
bool blank_line(const MsgLine* line) {
  for (const char* p = line && line->text ? line->text : ""; *p; ++p)
    if (!std::strchr(" \t\n\r", *p)) return false;
  return true;
}

// Removes the characters from..to-1 of the current line's text.
void erase_span(InternalEditor& ed, int from, int to) {
  char* text = ed.curr_line->text;
  const int length = static_cast<int>(std::strlen(text));
  if (from < 0 || to > length || from >= to) return;
  // The count takes in the terminator: cutting 2..4 from "abcdef" moves the three bytes "ef" and
  // 0.
  std::memmove(text + from, text + to, static_cast<size_t>(length - to + 1));
  Editsetlinetype(ed.curr_line);
}

}  // namespace

void EditDelLtWord(InternalEditor& ed) {
  YTRACK("EditDelLtWord");
  if (!ed.curr_line || !ed.curr_line->text) return;
  const int length = EditLineLength(ed.curr_line);
  // At the line start, or with the cursor beyond the text, there is no character to the left to
  // classify, so EditDelLeft takes over.
  if (ed.col <= 0 || ed.col > length) {
    EditDelLeft(ed);
    return;
  }
  const char* text = ed.curr_line->text;
  const unsigned char left = static_cast<unsigned char>(text[ed.col - 1]);
  // A word goes together with the blanks before it: in "foo  bar" with the cursor at 8, start runs
  // back to 5 and then to 3, leaving "foo". On a blank, just the run of blanks goes.
  int start = ed.col;
  if (left == ' ') {
    while (start > 0 && text[start - 1] == ' ') --start;
  } else if (IsEditWordChar(left)) {
    while (start > 0 && IsEditWordChar(text[start - 1])) --start;
    while (start > 0 && text[start - 1] == ' ') --start;
  } else {
    EditDelLeft(ed);
    return;
  }
  erase_span(ed, start, ed.col);
  // The cursor moves to the cut before Editwrapdel, which is passed ed.col.
  ed.col = start;
  Editwrapdel(ed, ed.curr_line, ed.col, ed.row, true);
}

void EditDelRtWord(InternalEditor& ed) {
  YTRACK("EditDelRtWord");
  if (!ed.curr_line || !ed.curr_line->text) return;
  const char* text = ed.curr_line->text;
  const int length = EditLineLength(ed.curr_line);
  // On the last character, or the last one before a hard return, EditDelChar does the work. The
  // length test comes first, so text[ed.col + 1] stays inside the string.
  if (ed.col < 0 || ed.col + 1 >= length || text[ed.col + 1] == '\n') {
    EditDelChar(ed);
    return;
  }
  const unsigned char under = static_cast<unsigned char>(text[ed.col]);
  // The scans need no length test, since the terminator is neither a blank nor a word character.
  // In "foo  bar" with the cursor at 0, end stops at 5 and "bar" is left. The cursor column stays
  // as it is.
  int end = ed.col;
  if (under == ' ') {
    while (text[end] == ' ') ++end;
  } else if (IsEditWordChar(under)) {
    while (IsEditWordChar(text[end])) ++end;
    while (text[end] == ' ') ++end;
  } else {
    EditDelChar(ed);
    return;
  }
  erase_span(ed, ed.col, end);
  Editwrapdel(ed, ed.curr_line, ed.col, ed.row, true);
}

void EditDeleteEOL(InternalEditor& ed) {
  YTRACK("EditDeleteEOL");
  if (!ed.curr_line || !ed.curr_line->text) return;
  char* text = ed.curr_line->text;
  const int length = EditLineLength(ed.curr_line);
  if (ed.col < length) {
    // Read before the cut overwrites the text it is judged by.
    const bool hard = EditEndsHard(ed.curr_line);
    // The cut leaves room for the hard return: col < length.
    text[ed.col] = hard ? '\n' : 0;
    if (hard) text[ed.col + 1] = 0;
    Editsetlinetype(ed.curr_line);
  }
  Editclreol(ed, -1, -1);
}

void Editdeleteline(InternalEditor& ed, bool zap) {
  YTRACK("Editdeleteline");
  if (!ed.curr_line) return;
  // With zap the loop takes quotes and blank lines until it meets a line that is neither; without
  // zap it takes exactly one. For a quote, a blank line and "Hello", zap pushes two lines and
  // stops on "Hello".
  for (;;) {
    MsgLine* line = ed.curr_line;
    if (zap && !(line->type & LineQuote) && !blank_line(line)) break;
    // Both neighbours are read before the line goes to the stack, because curr_line must move to
    // next or to a new line below prev.
    MsgLine* prev = line->prev;
    MsgLine* next = line->next;
    PushUndelete(line);
    if (next) {
      ed.curr_line = next;
    } else {
      // The text never runs out of lines.
      ed.curr_line = Editinsertlinebelow(prev, "");
      break;
    }
    if (!zap) break;
  }
  // The column may lie beyond the shorter line that is now current: column 10 on a line of length
  // 4 goes to its end.
  if (EditLineLength(ed.curr_line) < ed.col + 1) EditGoEOL(ed);
  Editrefresh(ed, ed.curr_line, ed.row);
}

void EditDelLine(InternalEditor& ed) {
  YTRACK("EditDelLine");
  HideCursor();
  Editdeleteline(ed, false);
}

void EditZapQuoteBelow(InternalEditor& ed) {
  YTRACK("EditZapQuoteBelow");
  // Leaves the cursor on the first line that was kept; going up to the end of the line before it
  // and splitting there opens a line to type on.
  Editdeleteline(ed, true);
  EditGoUp(ed);
  EditGoEOL(ed);
  EditNewline(ed);
}

void EditUnDelete(InternalEditor& ed) {
  YTRACK("EditUnDelete");
  if (!ed.curr_line || !edit_stores.undelete_top) return;
  MsgLine* line = PopUndelete();
  // A block anchored since the line was deleted keeps the one anchor.
  if ((line->type & LineBlockAnchor) && Editfindanchor(ed)) line->type &= ~LineBlockAnchor;
  LinkLine(line, ed.curr_line, 0);
  ed.curr_line = line;
  if (EditLineLength(line) < ed.col + 1) EditGoEOL(ed);
  Editrefresh(ed, line, ed.row);
}

void EditClearDeleteBuf(InternalEditor&) {
  YTRACK("EditClearDeleteBuf");
  FreeUndeleteStack();
  PlayEventSound(kEventJobDone);
}

void EditClearPasteBuf(InternalEditor&) {
  YTRACK("EditClearPasteBuf");
  FreePasteBuffer();
  PlayEventSound(kEventJobDone);
}
