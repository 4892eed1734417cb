// The insert-mode indicator, the cursor cell and the editor's status line
// with abbreviation completion and comment lookup.

#include <strings.h>

#include <cstring>
#include <string>

#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/editor/display.h"
#include "app/editor/model.h"
#include "app/lang/language_strings.h"
#include "app/ui/sounds.h"
#include "app/ui/ui_colours.h"
#include "yall/services.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "ymb3/msgline.h"

namespace {

// The indicator's column on the separator row.
constexpr int kIndicatorFromRight = 6;
// Counted inside the header's window; without that window Editdispins uses the screen row above
// the editor instead.
constexpr int kSeparatorRow = 5;

// The pair of a trigger bag whose first text stands just left of the
// cursor: its index, or -1.
int trigger_left_of_cursor(const InternalEditor& ed, const YEditTrigger& triggers, bool ignore_case) {
  // A missing line or text counts as empty, so the search runs without null checks further down.
  const char* text = ed.curr_line && ed.curr_line->text ? ed.curr_line->text : "";
  const int length = static_cast<int>(std::strlen(text));
  if (ed.col > length) return -1;
  // The texts lie in pairs, the word at 2 * i and its expansion or comment at 2 * i + 1. The first
  // match wins, so the order of the pairs matters.
  for (int i = 0; i < triggers.EntryCount(); ++i) {
    const char* word = triggers.EntryAt(2 * i);
    const int n = word ? static_cast<int>(std::strlen(word)) : 0;
    // An empty word would match at every key.
    if (n == 0 || ed.col < n) continue;
    // The col < n test above keeps this pointer inside the text. For a three-letter word and
    // column 7 it compares characters 4 to 6.
    const char* left = text + ed.col - n;
    if (ignore_case ? strncasecmp(left, word, static_cast<size_t>(n)) == 0
                    : std::strncmp(left, word, static_cast<size_t>(n)) == 0)
      return i;
  }
  return -1;
}

void complete_abbreviation(InternalEditor& ed) {
  // Relies on the caller having checked g_editor_settings.
  const YEditTrigger& triggers = g_editor_settings->completion_triggers;
  const int i = trigger_left_of_cursor(ed, triggers, false);
  if (i < 0) return;
  const size_t n = std::strlen(triggers.EntryAt(2 * i));
  const char* expansion = triggers.EntryAt(2 * i + 1);
  // A pair without an expansion just removes the abbreviation.
  const std::string typed = expansion ? expansion : "";
  // The replacement uses the same operations as the keys: "teh" becomes "the" by three deletions
  // to the left and three insertions.
  for (size_t k = 0; k < n; ++k) EditDelLeft(ed);
  for (char c : typed) Editinsertchar(ed, static_cast<unsigned char>(c));
  PlayEventSound(kEventCompletion);
}

}  // namespace

void Editdispins(InternalEditor& ed) {
  const EditorColours colours = EditorColoursNow();
  std::string text;
  int colour;
  if (ed.insert) {
    text = LangText(LangId::INSERTMODELABEL);
    colour = colours.indicator;
  } else {
    const int box = colours.box >= 0 && colours.box < kBoxSetCount ? colours.box : 0;
    // Five characters cover the width of the insert label, so switching to overwrite mode restores
    // the line.
    text.assign(5, static_cast<char>(BoxCharSets[box][kBoxTop]));
    colour = colours.separator;
  }
  // On an 80-column screen this is column 74, so the five characters end at 78 and the last column
  // stays untouched.
  const int column = Video().columns - kIndicatorFromRight;
  // An unset hook gives handle 0, which leads to the drawing straight on the screen, as does a
  // handle whose window is not found.
  const int handle = editor_hooks.header_window ? editor_hooks.header_window() : 0;
  if (WindowRecord* header = handle ? FindWindow(handle) : nullptr) {
    if (colour == -1) colour = header->window_attr;
    PrintInWindow(handle, kSeparatorRow, column, colour, text.c_str());
    return;
  }
  // Without the header's window the separator is the screen row above
  // the editor.
  if (ed.top < 1) return;
  // With no header window to ask for its own colour, the editor's text colour stands in.
  if (colour == -1) colour = colours.text;
  VidPrint(ed.top - 1, column, colour, text.c_str());
}

EditCursorCell EditShowCursorCell(InternalEditor& ed) {
  EditCursorCell cell;
  // The row is still -1 here, which makes EditRestoreCursorCell do nothing.
  if (!ed.is_open() || !ed.curr_line) return cell;
  const char* text = ed.curr_line->text ? ed.curr_line->text : "";
  const int length = static_cast<int>(std::strlen(text));
  char under = ed.col >= 0 && ed.col < length ? text[ed.col] : ' ';
  if (g_editor_settings && ed.col < length) {
    if (under == '\n') under = g_editor_settings->return_mark_char;
    else if (under == ' ') under = g_editor_settings->blank_mark_char;
  }
  // The cell functions work in screen positions, so the window's origin is added to the
  // window-relative row and column.
  cell.row = WindowTop(ed.window) + ed.row;
  cell.column = WindowLeft(ed.window) + ed.col;
  int character = 0;
  // Read before the cell is redrawn, or the attribute to put back would be the cursor's. The
  // character read is not used; the one from the text is kept.
  VidReadCell(cell.row, cell.column, cell.attribute, character);
  cell.character = static_cast<unsigned char>(under);
  const int cursor = EditorColoursNow().cursor;
  VidPutChar(cell.row, cell.column, cursor == -1 ? cell.attribute : cursor, cell.character);
  return cell;
}

void EditRestoreCursorCell(const EditCursorCell& cell) {
  if (cell.row < 0) return;
  VidPutChar(cell.row, cell.column, cell.attribute, cell.character);
}

void Editstatusline(InternalEditor& ed) {
  // Completion comes first because it changes the text and the cursor column, which the comment
  // search and the status line then read. Without a typed character, moving the cursor behind an
  // abbreviation does not expand it.
  if (ed.typed_char && g_editor_settings) complete_abbreviation(ed);
  const char* comment = nullptr;
  if (g_editor_settings) {
    const YEditTrigger& comments = g_editor_settings->comment_triggers;
    const int i = trigger_left_of_cursor(ed, comments, true);
    if (i >= 0) comment = comments.EntryAt(2 * i + 1);
  }
  // Line and column are kept from 0 and shown from 1, so the start of the text reads as 1,1. A
  // missing comment is passed as an empty string.
  StatusPrintf(LangText(LangId::EDITSTATUS), static_cast<int>(ed.line_index + 1), static_cast<int>(ed.col + 1),
               comment ? comment : "");
  if (comment && UiSwitch(kSwitchSoundEditComment)) PlayEventSound(kEventEditComment);
}
