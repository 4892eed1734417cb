// The editor's word-wrap engine: splits lines that grew past their margin
// and carries the overflow down the paragraph.

#include <cstring>
#include <string>

#include "app/editor/display.h"
#include "app/editor/model.h"
#include "app/text/quote_rules.h"
#include "yall/fatal.h"
#include "ymb3/msgline.h"

namespace {

// Where a line of margin m is split: everything from the index returned on
// moves. The whole word under the margin moves when a blank stands before
// it; a word that starts the line (after its quote prefix or indentation)
// is cut, and only its last character before the margin moves.
int split_point(const char* text, int m, int prefix_length) {
  if (text[m - 1] == ' ') return m;
  int w = m - 1;
  while (w > 0 && text[w - 1] != ' ') --w;
  bool only_blanks = true;
  for (int i = 0; i < w && only_blanks; ++i) only_blanks = text[i] == ' ';
  if (w == 0 || w == prefix_length || only_blanks) return m - 1;
  return w;
}

bool fits_window(const InternalEditor& ed, const MsgLine* line) { return EditLineLength(line) <= ed.max_col + 1; }

// Opens the row below `counter` for a line created there.
void open_row_below(InternalEditor& ed, int counter) {
  if (counter < ed.max_row) EditScrollDown(ed, counter + 1, nullptr);
}

MsgLine* Editwrap(InternalEditor& ed, MsgLine*& line, int32_t& col, int32_t& row, bool display) {
  YTRACK("Editwrap");
  if (!line) {
    EDIT_RANGE0("*__currline == NULL");
    return nullptr;
  }
  const bool on_current_line = &line == &ed.curr_line;
  MsgLine* const first = line;
  MsgLine* result = line;
  MsgLine* l = line;
  int counter = row;
  bool moved_to_front = false;
  bool cursor_moved = false;
  int new_col = col;

  for (;;) {
    if (!l->text) {
      EDIT_RANGE0("__line->text == NULL");
      break;
    }
    const int length = static_cast<int>(std::strlen(l->text));
    int margin = EditMarginOf(ed, l);
    if (margin < 2) margin = 2;
    if (length > margin) {
      char prefix[kQuotePrefixMax + 1] = "";
      int p = (l->type & LineQuote) ? GetQuotePrefix(l->text, prefix, nullptr) : 0;
      int s = split_point(l->text, margin, p);
      // A prefix as long as the part that stays would make the new line
      // longer than the old one, and the wrap would never end.
      if (p >= s) {
        prefix[0] = 0;
        p = 0;
      }
      const std::string moved = std::string(prefix) + (l->text + s);
      if (std::strchr(l->text + s, '\n')) {
        MsgLine* created = Editinsertlinebelow(l, moved.c_str());
        Editsetlinetype(created);
        result = created;
        if (display && counter < ed.max_row) {
          open_row_below(ed, counter);
          if (fits_window(ed, created)) Editdispline(ed, created, counter + 1);
        }
      } else {
        MsgLine* next = l->next;
        if (!next || (next->type & LineQuote)) {
          next = Editinsertlinebelow(l, "");
          result = next;
          if (display) open_row_below(ed, counter);
        }
        EditSetText(next, (moved + (next->text ? next->text : "")).c_str());
        moved_to_front = true;
        if (display && counter + 1 <= ed.max_row && fits_window(ed, next)) Editdispline(ed, next, counter + 1);
      }
      l->text[s] = 0;
      if (p > 0) {
        // A split quote line always ends hard. The cut left at least one
        // byte free for the '\n' (s < length).
        int n = s;
        while (n > 0 && l->text[n - 1] == ' ') --n;
        l->text[n] = '\n';
        l->text[n + 1] = 0;
      }
      Editsetlinetype(l);
      if (display && counter <= ed.max_row) Editdispline(ed, l, counter);
      if (l == first && col >= s) {
        new_col = col - s + p;
        cursor_moved = true;
      }
    }
    MsgLine* next = l->next;
    if (!next) break;
    if (EditEndsHard(l) && EditLineLength(next) <= EditMarginOf(ed, next)) break;
    l = next;
    ++counter;
  }

  if (display) {
    if (row <= ed.max_row) Editdispline(ed, first, row);
    if (moved_to_front && counter <= ed.max_row && fits_window(ed, l)) Editdispline(ed, l, counter);
  }
  if (cursor_moved && first->next) {
    col = new_col;
    line = first->next;
    if (on_current_line) ++ed.line_index;
    if (++row > ed.max_row) {
      row = ed.max_row;
      if (display) EditScrollUp(ed, ed.min_row, line);
    }
  }
  return result;
}

}  // namespace

MsgLine* Editwrapins(InternalEditor& ed, MsgLine*& line, int32_t& col, int32_t& row, bool display) {
  return Editwrap(ed, line, col, row, display);
}

MsgLine* Editwrapdel(InternalEditor& ed, MsgLine*& line, int32_t& col, int32_t& row, bool display) {
  return Editwrap(ed, line, col, row, display);
}
