// The editor window, its colours and the drawing of its rows.

#include "app/editor/display.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/editor/model.h"
#include "app/text/quote_rules.h"
#include "app/text/stylecodes.h"
#include "app/ui/ui_colours.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"
#include "ymb3/msgline.h"

namespace {

// Draws the editor's text into its window, row by row, in colours read from the configuration.
// Editrefresh walks the linked lines and passes each to Editdispline, which sets the window's text
// colour by the line's kind and then lets Editdispstring build and print the cells. That colour is
// shared state: drawing with colour -1 uses whatever was set last. The window is selected before
// each print, clear or scroll, and the drawing is dropped when that fails.
int reader_slot(int slot) { return UiColourSlot(ColourSlot(kColourReader, slot)); }
int header_slot(int slot) { return UiColourSlot(ColourSlot(kColourHeader, slot)); }

bool select_editor(InternalEditor& ed) { return ed.select() == kWinOk; }

// The style-code drawing's print operation: into the editor's window.
void print_styled(int row, int column, int attribute, const char* piece) {
  // The print operation is given no editor, so the piece goes to current_editor.
  InternalEditor* ed = current_editor;
  if (!ed || !select_editor(*ed)) return;
  WindowPrintAt(row, column, attribute == -1 ? ed->text_colour : attribute, piece);
}

}  // namespace

EditorColours EditorColoursNow() {
  // Looked up afresh on each call, so nothing here holds on to colours from an earlier
  // configuration.
  EditorColours c;
  c.box = UiBox(kColourReader);
  c.text = reader_slot(1);
  c.cursor = reader_slot(3);
  c.control = reader_slot(5);
  c.border = reader_slot(6);
  c.scroll_bar = reader_slot(6);
  c.tearline = reader_slot(7);
  c.block = reader_slot(8);
  c.origin = reader_slot(9);
  c.tagline = reader_slot(10);
  c.signature = UiColourSlot(kColourSignature);
  c.separator = header_slot(6);
  c.indicator = header_slot(8);
  return c;
}

void InternalEditor::open_window() {
  const EditorColours colours = EditorColoursNow();
  // The window's position, border and attributes must be in place before open() is called.
  r1 = top;
  c1 = left;
  r2 = bottom;
  c2 = right;
  box = border_type;
  border_attr = colours.border;
  window_attr = colours.text;
  scroll_attr = colours.scroll_bar;
  border_attr2 = -1;
  // Registered over what is on the screen, which stays visible.
  const int32_t painting = window_manager.no_paint;
  window_manager.no_paint = 1;
  open();
  // Puts back the earlier value instead of 0, so a caller that had painting off keeps it off.
  window_manager.no_paint = painting;
  text_colour = colours.text;
}

void InternalEditor::close_window() { discard(); }

void Editgotorowcol(InternalEditor& ed, int col, int row) {
  if (col > ed.max_col) EDIT_RANGE("__col > maxcol", col, ed.max_col);
  if (row > ed.max_row) EDIT_RANGE("__row > maxrow", row, ed.max_row);
  if (!select_editor(ed)) return;
  if (SetWindowCursor(row, col) != kWinOk) return;
  // Remembered after the window has accepted the position, so a failed call leaves the old pair in
  // place. Editclreol falls back on these values for -1.
  ed.screen_col = col;
  ed.screen_row = row;
}

void Editdispstring(InternalEditor& ed, const char* text, int row, int colour) {
  if (!text) {
    EDIT_RANGE0("__string == NULL");
    return;
  }
  if (row > ed.max_row) {
    EDIT_RANGE("__row > maxrow", row, ed.max_row);
    return;
  }
  // Columns count from 0, so a max_col of 79 gives 80 cells.
  const int width = ed.max_col + 1;
  int length = static_cast<int>(std::strlen(text));
  if (length > width) {
    EDIT_RANGE("_length > (maxcol+1)", length, width);
    // An overlong text is reported and cut to the row, unlike a bad row number, which ends the
    // call.
    length = width;
  }
  const int attribute = colour == -1 ? ed.text_colour : colour;
  char return_mark = ' ', blank_mark = ' ';
  if (g_editor_settings) {
    return_mark = g_editor_settings->return_mark_char;
    blank_mark = g_editor_settings->blank_mark_char;
  }
  // Each cell is a character byte followed by an attribute byte. The whole width is filled, so a
  // short text also wipes what an earlier, longer one left: "Hi" on 80 columns is followed by 78
  // blanks.
  std::vector<uint8_t> cells(2 * static_cast<size_t>(width));
  for (int i = 0; i < width; ++i) {
    char ch = i < length ? text[i] : ' ';
    // The padding behind the text stays plain blank; just blanks that belong to the text show the
    // blank mark.
    if (colour == -1 && i < length) {
      if (ch == '\n') ch = return_mark;
      else if (ch == ' ') ch = blank_mark;
    }
    cells[2 * i] = static_cast<uint8_t>(ch);
    cells[2 * i + 1] = static_cast<uint8_t>(attribute);
  }
  if (!select_editor(ed)) return;
  WindowPrintCells(row, ed.min_col, cells.data(), width);
  if (UiSwitch(kSwitchStyleCodes)) {
    // The styled drawing starts from the original text, not from the cells with their display
    // marks, and from the same clipped length.
    const std::string shown(text, static_cast<size_t>(length));
    DrawStyledText(shown.c_str(), row, ed.min_col, false, attribute, print_styled);
  }
}

int EditLineColour(const MsgLine* line) {
  const EditorColours c = EditorColoursNow();
  if (!line) return c.text;
  const uint32_t type = line->type;
  // The order decides when several bits are set: a quote that carries the block anchor gets the
  // block colour, not a quote colour.
  if (type & LineBlockAnchor) return c.block;
  if (type & (LineHidden | LineKludge)) return c.control;
  if (type & LineTagline) return c.tagline;
  if (type & LineTearline) return c.tearline;
  if (type & LineOrigin) return c.origin;
  if (type & LineQuote) return QuoteColour(line->text ? line->text : "");
  if (type & LineSignature) return c.signature;
  return c.text;
}

void Editsetcolor(InternalEditor& ed, const MsgLine* line) {
  ed.text_colour = EditLineColour(line);
  // The open window keeps its own copy of the attribute, which has to follow text_colour.
  if (ed.is_open()) ed.window->text_attr = ed.text_colour;
}

void Editdispline(InternalEditor& ed, const MsgLine* line, int row) {
  if (!line) {
    EDIT_RANGE0("__line == NULL");
    return;
  }
  if (!line->text) {
    EDIT_RANGE0("__line->text == NULL");
    return;
  }
  if (row > ed.max_row) {
    EDIT_RANGE("__row > maxrow", row, ed.max_row);
    return;
  }
  // Must come before the drawing, since the -1 passed below stands for the colour set here.
  Editsetcolor(ed, line);
  Editdispstring(ed, line->text, row, -1);
}

void Editclreol(InternalEditor& ed, int col, int row) {
  if (col == -1) col = ed.screen_col;
  if (row == -1) row = ed.screen_row;
  // Tested after -1 has been replaced, so a remembered column beyond the right edge is caught too.
  if (col > ed.max_col || !select_editor(ed)) return;
  FillWindowRegion(row, col, row, ed.max_col, ' ', EditorColoursNow().text);
}

void Editrefresh(InternalEditor& ed, const MsgLine* line, int row) {
  if (!line) {
    EDIT_RANGE0("__currline == NULL");
    return;
  }
  HideCursor();
  int r = row;
  for (; line && r <= ed.max_row; line = line->next, ++r) Editdispline(ed, line, r);
  // The lines filled the window, so there is no row for the end-of-text line. With max_row 20, a
  // single line drawn at row 18 puts the rule on 19 and a blank row on 20.
  if (r > ed.max_row) return;
  const EditorColours colours = EditorColoursNow();
  // An unknown box type falls back to set 0 instead of indexing outside BoxCharSets.
  const int box = colours.box >= 0 && colours.box < kBoxSetCount ? colours.box : 0;
  const std::string rule(static_cast<size_t>(ed.max_col + 1), static_cast<char>(BoxCharSets[box][kBoxTop]));
  Editdispstring(ed, rule.c_str(), r++, colours.border);
  for (; r <= ed.max_row; ++r) Editdispstring(ed, "", r, -1);
}

void EditScrollUp(InternalEditor& ed, int first, const MsgLine* line) {
  if (first > ed.max_row || !select_editor(ed)) return;
  // The last argument gives the direction: 1 moves the rows up, 0 in EditScrollDown moves them
  // down.
  ScrollWindowRegion(first, ed.min_col, ed.max_row, ed.max_col, 1, 1);
  if (line) Editdispline(ed, line, ed.max_row);
}

void EditScrollDown(InternalEditor& ed, int first, const MsgLine* line) {
  if (first > ed.max_row || !select_editor(ed)) return;
  ScrollWindowRegion(first, ed.min_col, ed.max_row, ed.max_col, 1, 0);
  if (line) Editdispline(ed, line, first);
}
