// Typing, deleting at the cursor with the joining of lines, and paragraph
// reflow.

#include <cstring>
#include <string>

#include "app/editor/display.h"
#include "app/editor/model.h"
#include "app/text/quote_rules.h"
#include "yall/fatal.h"
#include "ymb3/msgline.h"

namespace {

// The text of a quote line behind its prefix. The prefix that
// GetQuotePrefix returns leaves out line breaks, so it is matched against
// the text character by character.
const char* behind_quote_prefix(const char* text) {
  char prefix[kQuotePrefixMax + 1];
  const int n = GetQuotePrefix(text, prefix, nullptr);
  const char* p = text;
  for (int matched = 0; matched < n && *p; ++p)
    if (*p == prefix[matched]) ++matched;
  return p;
}

}  // namespace

void Editinsertchar(InternalEditor& ed, int c) {
  YTRACK("Editinsertchar");
  MsgLine* line = ed.curr_line;
  if (!line || !line->text) {
    EDIT_RANGE0("__currline == NULL");
    return;
  }
  // An insertion resizes the text.
  OwnLineText(*line);
  const int length = static_cast<int>(std::strlen(line->text));
  if (ed.insert) {
    if (!Editstrins(line->text, c, ed.col)) return;
  } else {
    if (ed.col > length || ed.col < 0) {
      EDIT_RANGE("col > _currline_len", ed.col, length);
      return;
    }
    const char under = line->text[ed.col];
    if (under == '\n' || under == 0) {
      if (!Editstrins(line->text, c, ed.col)) return;
    } else {
      line->text[ed.col] = static_cast<char>(c);
    }
  }
  Editsetlinetype(line);
  ++ed.col;
  Editwrapins(ed, ed.curr_line, ed.col, ed.row, true);
  if (ed.col > ed.max_col) {
    if (ed.curr_line->next) {
      ed.curr_line = ed.curr_line->next;
      ++ed.line_index;
      ed.col = ed.min_col;
      if (ed.row < ed.max_row) ++ed.row;
      else EditScrollUp(ed, ed.min_row, ed.curr_line);
    } else {
      ed.col = ed.max_col;
    }
  }
  Editgotorowcol(ed, ed.col, ed.row);
}

void EditDelChar(InternalEditor& ed) {
  YTRACK("EditDelChar");
  MsgLine* line = ed.curr_line;
  if (!line || !line->text) {
    EDIT_RANGE0("__currline == NULL");
    return;
  }
  const int length = static_cast<int>(std::strlen(line->text));
  if (ed.col < length) Editstrdel(line->text, ed.col);
  MsgLine* next = line->next;
  if (ed.col + 1 >= length && next) {
    const char* rest = next->text ? next->text : "";
    const bool quote = next->type & LineQuote;
    if (!(quote && ed.col == 0)) {
      if (quote) rest = behind_quote_prefix(rest);
      while (*rest == ' ') ++rest;
    }
    EditSetText(line, (std::string(line->text) + rest).c_str());
    RemoveLine(next);
  }
  Editsetlinetype(line);
  Editwrapdel(ed, ed.curr_line, ed.col, ed.row, true);
  Editrefresh(ed, ed.curr_line, ed.row);
}

void EditDelLeft(InternalEditor& ed) {
  YTRACK("EditDelLeft");
  if (!ed.curr_line) return;
  if (ed.col <= ed.min_col && !ed.curr_line->prev) return;
  EditGoLeft(ed);
  EditDelChar(ed);
}

void EditReflow(InternalEditor& ed) {
  YTRACK("EditReflow");
  if (!ed.curr_line) return;
  while (Editlineempty(ed)) {
    if (!ed.curr_line->next) return;
    EditGoDown(ed);
  }
  char prefix[kQuotePrefixMax + 1];
  GetQuotePrefix(ed.curr_line->text, prefix, nullptr);
  while (Editsameparagraph(ed, prefix)) {
    const MsgLine* start = ed.curr_line;
    do {
      EditGoEOL(ed);
      if (ed.col + 1 < ed.max_col) {
        const char* text = ed.curr_line->text;
        if (EditEndsHard(ed.curr_line) || text[ed.col] == ' ') {
          // The line's end (hard return or trailing blank) becomes a
          // single blank, and the next line is joined behind it.
          Editinsertchar(ed, ' ');
          EditDelChar(ed);
        } else {
          // A soft end without a blank is a word the wrap cut: joined
          // again as it was, no character lost.
          ed.col = EditLineLength(ed.curr_line);
          EditDelChar(ed);
        }
      } else {
        EditGoDown(ed);
        ed.col = ed.min_col;
      }
    } while (ed.curr_line == start && Editsameparagraph(ed, prefix));
  }
  Editdispline(ed, ed.curr_line, ed.row);
  EditGoDown(ed);
}
