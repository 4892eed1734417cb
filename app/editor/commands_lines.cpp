// The editor's line commands (new line, duplicate, the character above),
// the case and tab commands, the insert mode, the nodelist lookups and the
// sound stop.

#include <cstring>
#include <string>

#include "app/editor/commands.h"
#include "app/editor/display.h"
#include "app/editor/model.h"
#include "app/text/quote_rules.h"
#include "app/ui/sounds.h"
#include "yall/fatal.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"

namespace {

int char_under_cursor(const InternalEditor& ed) {
  if (ed.col < 0 || ed.col >= EditLineLength(ed.curr_line)) return 0;
  return static_cast<unsigned char>(ed.curr_line->text[ed.col]);
}

// Replaces the character under the cursor by change(it); the hard return
// and the end of the text stay.
void change_case(InternalEditor& ed, char (*change)(char)) {
  const int under = char_under_cursor(ed);
  if (under == 0 || under == '\n') return;
  ed.curr_line->text[ed.col] = change(static_cast<char>(under));
  Editsetlinetype(ed.curr_line);
}

void lookup(InternalEditor& ed, const char* text, int mode) {
  if (editor_command_hooks.nodelist_lookup) editor_command_hooks.nodelist_lookup(ed.msg, text, mode);
}

}  // namespace

void EditNewline(InternalEditor& ed) {
  YTRACK("EditNewline");
  MsgLine* line = ed.curr_line;
  if (!line || !line->text) {
    EDIT_RANGE0("__currline == NULL");
    return;
  }
  const int length = EditLineLength(line);
  if (ed.col > length) ed.col = length;
  std::string rest;
  if (line->type & LineQuote) {
    char prefix[kQuotePrefixMax + 1];
    const int prefix_length = GetQuotePrefix(line->text, prefix, nullptr);
    const int under = char_under_cursor(ed);
    // Behind the quote's own text the new line is not a quote.
    if (under != '\n' && under != 0 && ed.col >= prefix_length) rest = prefix;
  }
  rest += line->text + ed.col;
  EditSetText(line, (std::string(line->text, static_cast<size_t>(ed.col)) + '\n').c_str());
  Editdispline(ed, line, ed.row);
  MsgLine* created = Editinsertlinebelow(line, rest.c_str());
  Editsetlinetype(created);
  ed.curr_line = created;
  ed.col = ed.min_col;
  Editdownoneline(ed);
  if (ed.row < ed.max_row) EditScrollDown(ed, ed.row, nullptr);
  Editwrapdel(ed, ed.curr_line, ed.col, ed.row, true);
}

void EditDupLine(InternalEditor& ed) {
  YTRACK("EditDupLine");
  MsgLine* line = ed.curr_line;
  if (!line) return;
  MsgLine* copy = Editinsertlinebelow(line, line->text);
  copy->colour = line->colour;
  // One line carries the anchor.
  copy->type = line->type & ~LineBlockAnchor;
  copy->kind = line->kind;
  Editrefresh(ed, line, ed.row);
  EditGoDown(ed);
}

void EditCopyAboveChar(InternalEditor& ed) {
  YTRACK("EditCopyAboveChar");
  if (!ed.curr_line) return;
  const MsgLine* above = ed.curr_line->prev;
  int c = ' ';
  if (above && EditLineLength(above) >= ed.col + 1 && above->text[ed.col] != '\n')
    c = static_cast<unsigned char>(above->text[ed.col]);
  Editinsertchar(ed, c);
}

void EditToUpper(InternalEditor& ed) {
  YTRACK("EditToUpper");
  change_case(ed, [](char c) { return to_upper_cp437(c); });
}

void EditToLower(InternalEditor& ed) {
  YTRACK("EditToLower");
  change_case(ed, [](char c) { return to_lower_cp437(c); });
}

void EditToggleCase(InternalEditor& ed) {
  YTRACK("EditToggleCase");
  change_case(ed, [](char c) { return is_upper_cp437(c) ? to_lower_cp437(c) : to_upper_cp437(c); });
}

void EditTab(InternalEditor& ed) {
  YTRACK("EditTab");
  if (!ed.curr_line) return;
  const int width = EditTabWidth();
  // A stop the cursor cannot reach (a width beyond the margin, the end of
  // the last line in overwrite mode) ends the tab after one width's worth
  // of steps.
  for (int steps = 0; steps < width; ++steps) {
    if (ed.insert) {
      Editinsertchar(ed, ' ');
    } else {
      if (char_under_cursor(ed) == '\n') break;
      const MsgLine* line = ed.curr_line;
      const int col = ed.col;
      EditGoRight(ed);
      if (ed.curr_line == line && ed.col == col) break;
    }
    if (ed.col % width == 0) break;
  }
}

void EditTabReverse(InternalEditor& ed) {
  YTRACK("EditTabReverse");
  if (!ed.curr_line) return;
  const int width = EditTabWidth();
  for (int steps = 0; steps < width && ed.col > 0; ++steps) {
    if (ed.insert) EditDelLeft(ed);
    else EditGoLeft(ed);
    if (ed.col % width == 0) break;
  }
}

void EditToggleInsert(InternalEditor& ed) {
  YTRACK("EditToggleInsert");
  ed.insert = !ed.insert;
  Editdispins(ed);
}

void EditLookupCursor(InternalEditor& ed) {
  YTRACK("EditLookupCursor");
  const int length = EditLineLength(ed.curr_line);
  lookup(ed, ed.col >= 0 && ed.col < length ? ed.curr_line->text + ed.col : "", 2);
}

void EditLookupDest(InternalEditor& ed) {
  YTRACK("EditLookupDest");
  lookup(ed, "", 0);
}

void EditLookupOrig(InternalEditor& ed) {
  YTRACK("EditLookupOrig");
  lookup(ed, "", 1);
}

void EditStopSound(InternalEditor&) {
  YTRACK("EditStopSound");
  PlayEventSound(kSoundStop);
}
