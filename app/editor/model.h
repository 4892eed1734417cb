#pragma once
// The internal editor's text model: the editor object, the editor form of
// a message's lines, the primitive operations on lines, the word-wrap
// engine, typing, deleting at the cursor (which joins lines) and paragraph
// reflow, with the few cursor motions these need. Drawing is
// app/editor/display.h; the program-wide undelete stack and paste buffer
// are app/editor/model_stores.h; the conversion of a parsed line list into
// editor form and back is app/editor/model_form.h.
//
// The text. The editor edits the message's own MsgLine list
// (ymb3/msgline.h) in place. In editor form a line's text ends in a hard
// return '\n' (the paragraph ends here) or without one (a soft end: the
// paragraph goes on in the next line; such a line normally ends in a
// blank). The '\n', when present, is always the last character; an empty
// text is allowed. The hard-end bit of the type word is not used while
// editing. After every change of a text, Editsetlinetype recomputes the
// hidden, kludge and quote bits; tearline, origin, tagline and signature
// bits come from the parser and are only read. At most one line carries
// the block anchor bit.
//
// The state a command works on, kept in step by every operation here:
//   curr_line   the line holding the cursor; never null while editing
//   line_index  0-based index of curr_line in the text
//   row         the window row curr_line is shown on, min_row..max_row
//   col         the cursor column, min_col..max_col, at most the length
//               of curr_line's text
// Rows and columns are window-relative; min_col and min_row are 0. An
// operation that changes what is shown draws it (display.h) at once: a
// one-row move scrolls and draws the one line that comes into view, a
// bigger change redraws from a line with Editrefresh. The screen cursor is
// placed by Editinsertchar and by the main loop before each key.
//
// How a command is built on this (the editor's commands are
// app/editor/commands.h): a handler takes the editor, moves
// curr_line / line_index / row / col with EditGoUp, EditGoDown, EditGoEOL,
// EditGoLeft (or sets col itself), changes texts through Editstrins,
// Editstrdel or by replacing line->text with a tracked allocation
// (EditSetText), calls Editsetlinetype on every line it changed, rewraps
// with Editwrapdel (after a deletion) or Editwrapins (after an insertion)
// on ed.curr_line, and redraws with the display operations. Lines are
// created with Editinsertlinebelow, taken out with the stores of
// model_stores.h or RemoveLine (ymb3/msgline.h).
//
// Preconditions (positions against lengths, the cursor against the window,
// lines and texts present) are tested; a violation goes to the range check
// (editor_hooks.range_check) with the condition text, and the operation
// then does only what is safe: a text is never read or written out of its
// bounds, and the cursor is held inside the window.

#include <cstdint>

#include "app/area/area_context.h"
#include "app/config/editor_settings.h"
#include "yall/ywindow.h"

struct MsgLine;
struct MsgRecord;

// The editor's exit codes (ComposeResult values).
constexpr int32_t kEditGoingOn = 0;
constexpr int32_t kEditSave = kComposeSave;
constexpr int32_t kEditDiscard = kComposeDiscard;

class InternalEditor : public ywindow {
 public:
  // The rectangle in screen columns left..right and rows top..bottom; the
  // border type 5 (kNoFrameBox) is the only one used. Opens the window
  // without painting it (display.h) and becomes current_editor.
  InternalEditor(int left, int top, int right, int bottom, int border_type);
  // Discards the window: the text stays on the screen.
  ~InternalEditor() override;

  // Registers the window over the editor's rectangle without drawing
  // anything (display.cpp); the text colour becomes the window colour.
  void open_window();
  // Forgets the window without restoring the screen under it.
  void close_window();

  int32_t left, top, right, bottom;
  int32_t border_type;
  int32_t has_border;
  int32_t min_col = 0, min_row = 0;
  int32_t max_col, max_row;
  int32_t col = 0, row = 0;
  int32_t screen_col = 0, screen_row = 0;  // where Editgotorowcol last put the cursor
  int32_t typed_char = 0;                  // the key just handled was a plain character
  MsgLine* curr_line = nullptr;
  int32_t exit_code = kEditGoingOn;
  int32_t insert = 1;  // 1 insert mode, 0 overwrite mode
  int32_t quote_margin = 0;
  int32_t text_margin = 0;
  ComposeMode compose_mode = kComposeReading;
  MsgRecord* msg = nullptr;
  int32_t keep_marker = 0;  // the editor file keeps its marker when the run ends
  int32_t line_index = 0;
  const char* marker = kEditorMarker;
  // The window's current text colour, set by Editsetcolor for each line
  // drawn (the colour -1 stands for).
  int32_t text_colour = 0x07;
};

// The one editor while it exists (the style-code drawing finds its window
// through it); null otherwise.
extern InternalEditor* current_editor;

// What the model needs from the editor's main loop: the range-check
// prompt. Unset, a failed check is written to the log and editing goes on.
struct EditorHooks {
  void (*range_check)(InternalEditor* editor, const char* condition, long value1, long value2, const char* file,
                      unsigned line, bool with_values) = nullptr;
  // The window of the message header above the editor (the insert
  // indicator is drawn on its row 5); 0 when there is none, and the
  // indicator goes on the screen row above the editor.
  int (*header_window)() = nullptr;
};
extern EditorHooks editor_hooks;

// Reports a failed precondition of the current editor.
void EditRangeFailed(const char* condition, long value1, long value2, const char* file, unsigned line,
                     bool with_values);
#define EDIT_RANGE(cond, v1, v2) EditRangeFailed((cond), static_cast<long>(v1), static_cast<long>(v2), __FILE__, __LINE__, true)
#define EDIT_RANGE0(cond) EditRangeFailed((cond), 0, 0, __FILE__, __LINE__, false)

// The margins of a run: the text margin is the display margin (resolved
// against the screen width at start-up), in an e-mail or news area at most
// the internet margin; the quote margin is the editor quote margin, at most
// the text margin. Neither goes below 2, so that a wrap always makes
// progress.
void EditSetMargins(InternalEditor& ed, bool internet_area);
// The wrap margin of a line: the quote margin for a quote line, else the
// text margin.
int EditMarginOf(const InternalEditor& ed, const MsgLine* line);

// ---- lines and texts (model_lines.cpp) -------------------------------------------------------

// Recomputes the hidden, kludge and quote bits from the text: quote when
// IsQuoteLine holds, else hidden when the text begins with 0x01.
void Editsetlinetype(MsgLine* line);
// Inserts c before position p of a tracked text (reallocated to length +
// 3); when nothing follows c and c is not a blank, a blank is appended.
// False (nothing changed) when p is beyond the length.
bool Editstrins(char*& text, int c, int position);
// Deletes the character at p; false when p is not below the length.
bool Editstrdel(char* text, int position);
// Replaces a line's text by a tracked copy of text (null counts as empty)
// and recomputes its type bits.
void EditSetText(MsgLine* line, const char* text);
// A new line (colour, type and kind 0) holding a copy of text (empty for
// null), linked after `after` (unlinked when after is null).
MsgLine* Editinsertlinebelow(MsgLine* after, const char* text);
MsgLine* Editfindfirstline(const InternalEditor& ed);
// Sets line_index to the number of lines from the first line to line.
void Editgetthisrow(InternalEditor& ed, const MsgLine* line);
// The line shown on the top row: (row - min_row) lines back from the
// current line, or the first line.
MsgLine* Editfindtopline(const InternalEditor& ed);
// The first line from the top carrying the block anchor bit, or null.
MsgLine* Editfindanchor(const InternalEditor& ed);
// True when the text is empty or begins with '\n'; null means the
// current line.
bool Editlineempty(const InternalEditor& ed, const MsgLine* line = nullptr);
// Whether the line after the current one continues the paragraph whose
// quote prefix is prefix: it exists, is not empty, carries none of the
// tearline, origin, hidden, kludge or tagline bits, and its quote prefix
// equals prefix ignoring case.
bool Editsameparagraph(const InternalEditor& ed, const char* prefix);
// Length of a line's text (0 for none) and whether it ends hard.
int EditLineLength(const MsgLine* line);
bool EditEndsHard(const MsgLine* line);

// ---- the wrap engine (model_wrap.cpp) -------------------------------------------------------------

// Rewraps from line on, after an insertion or a deletion (they behave the
// same): every line longer than its margin is split at the last blank
// before the margin, or inside a word that is longer than the margin; the
// overflow goes to the front of the next line of a soft-ended paragraph,
// or onto a new line when it holds the hard return (or the next line is a
// quote, or there is none). A split quote line ends hard and its quote
// prefix is repeated on the overflow. Short lines are never joined. When
// the cursor column lay in the part that moved, the cursor follows it
// onto the next line: col, row and line are updated (and line_index when
// line is ed.curr_line). With display the changed rows are drawn. Returns
// the last line created, or line when none was.
MsgLine* Editwrapins(InternalEditor& ed, MsgLine*& line, int32_t& col, int32_t& row, bool display);
MsgLine* Editwrapdel(InternalEditor& ed, MsgLine*& line, int32_t& col, int32_t& row, bool display);

// ---- editing at the cursor (model_edit.cpp) -------------------------------------------------------

// Types c at the cursor (insert or overwrite mode), rewraps and places the
// screen cursor. In overwrite mode the hard return and the end of the text
// are not overwritten: c is inserted there.
void Editinsertchar(InternalEditor& ed, int c);
// Deletes the character under the cursor; at the line's end the next line
// is joined (a quote line joined from column 0 whole, else without its
// quote prefix and leading blanks), then rewraps and redraws from the
// current line.
void EditDelChar(InternalEditor& ed);
// Deletes left of the cursor: EditGoLeft then EditDelChar; nothing at the
// start of the first line.
void EditDelLeft(InternalEditor& ed);
// Reflows the paragraph at the cursor (skipping empty lines first): each
// line end of the paragraph becomes one blank and the lines are joined and
// rewrapped, up to an empty line, a tearline, origin, tagline or control
// line, or a line with another quote prefix. The cursor ends on the line
// after the paragraph.
void EditReflow(InternalEditor& ed);

// ---- cursor motions (model_cursor.cpp) ------------------------------------------------------------

// One line up or down, scrolling the window at the top or bottom row;
// onto the line's last character when it is shorter than col + 1.
// Nothing at the first or last line.
void EditGoUp(InternalEditor& ed);
void EditGoDown(InternalEditor& ed);
// Onto the line's last character: its hard return or trailing blank (0
// for an empty text).
void EditGoEOL(InternalEditor& ed);
// One column left; at the line start onto the previous line's last
// character.
void EditGoLeft(InternalEditor& ed);
