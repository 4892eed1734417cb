// The editor object and the primitive operations on lines and texts.

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/editor/display.h"
#include "app/editor/model.h"
#include "app/text/quote_rules.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"

InternalEditor* current_editor = nullptr;
EditorHooks editor_hooks;

namespace {

// Line types that end a paragraph for reflow.
constexpr uint32_t kParagraphStops = LineTearline | LineOrigin | LineHidden | LineKludge | LineTagline;

}  // namespace

InternalEditor::InternalEditor(int left_, int top_, int right_, int bottom_, int border_type_)
    : left(left_), top(top_), right(right_), bottom(bottom_), border_type(border_type_) {
  has_border = border_type != kNoFrameBox;
  // Columns are counted from 0 inside the window: left 0 and right 79 give max_col 79 without a
  // frame and 77 with one.
  max_col = right - left - (has_border ? 2 : 0);
  max_row = bottom - top - (has_border ? 2 : 0);
  if (max_col < 0) max_col = 0;
  if (max_row < 0) max_row = 0;
  // The window is discarded, never closed: the text stays on the screen.
  close_on_destroy = 0;
  // Set before the window is opened, so that a range check failing in open_window already reports
  // this editor.
  current_editor = this;
  open_window();
}

InternalEditor::~InternalEditor() {
  close_window();
  // An editor created later has taken the pointer over and must keep it.
  if (current_editor == this) current_editor = nullptr;
}

// Control can return to the caller in either case, so every caller has to clamp the value or leave
// by itself after reporting.
void EditRangeFailed(const char* condition, long value1, long value2, const char* file, unsigned line,
                     bool with_values) {
  if (editor_hooks.range_check) {
    editor_hooks.range_check(current_editor, condition, value1, value2, file, line, with_values);
    return;
  }
  if (with_values)
    YLOG("! Editor range check: (%s) <%ld,%ld> [%s,%u]", condition, value1, value2, debug_basename(file), line);
  else
    YLOG("! Editor range check: (%s) [%s,%u]", condition, debug_basename(file), line);
}

// With a display margin of 79, an internet margin of 72 and a right margin of 75, an internet area
// gets 72 for both. Without g_config the text margin starts at 0, which also pulls the quote
// margin down, and both end at 2.
void EditSetMargins(InternalEditor& ed, bool internet_area) {
  int text = g_config ? g_config->disp_margin : 0;
  if (internet_area && g_config) text = std::min<int>(text, g_config->internet_margin);
  int quote = g_editor_settings ? static_cast<int>(g_editor_settings->right_margin) : 75;
  quote = std::min(quote, text);
  ed.text_margin = std::max(text, 2);
  ed.quote_margin = std::max(quote, 2);
}

int EditMarginOf(const InternalEditor& ed, const MsgLine* line) {
  return line && (line->type & LineQuote) ? ed.quote_margin : ed.text_margin;
}

void Editsetlinetype(MsgLine* line) {
  if (!line) {
    EDIT_RANGE0("__line == NULL");
    return;
  }
  if (!line->text) {
    EDIT_RANGE0("__line->text == NULL");
    return;
  }
  // The old bits go first, so a line that stops being a quote loses the bit. The kludge bit is
  // cleared but not set again here; a caller that needs it must save it.
  line->type &= ~(LineHidden | LineKludge | LineQuote);
  if (IsQuoteLine(line->text)) line->type |= LineQuote;
  else if (line->text[0] == 0x01) line->type |= LineHidden;
}

// The text is taken by reference because the reallocation may move it, and the caller's pointer
// has to follow.
bool Editstrins(char*& text, int c, int position) {
  if (!text) {
    EDIT_RANGE0("__string == NULL");
    return false;
  }
  const int length = static_cast<int>(std::strlen(text));
  if (position < 0 || position > length) {
    EDIT_RANGE("__position > _length", position, length);
    return false;
  }
  // Room for the new character, a possible blank and the terminator: inserting at the end of 5
  // characters fills indexes 5, 6 and 7, which takes 8 bytes.
  text = YREALLOC(char, text, length + 3);
  // The extra 1 moves the terminator along with the tail.
  std::memmove(text + position + 1, text + position, static_cast<size_t>(length - position + 1));
  text[position] = static_cast<char>(c);
  // Typing at the very end leaves a soft end.
  if (position == length && c != ' ') {
    text[length + 1] = ' ';
    text[length + 2] = 0;
  }
  return true;
}

bool Editstrdel(char* text, int position) {
  if (!text) {
    EDIT_RANGE0("__string == NULL");
    return false;
  }
  const int length = static_cast<int>(std::strlen(text));
  if (position < 0 || position >= length) {
    EDIT_RANGE("__position >= _length", position, length);
    return false;
  }
  // The count includes the terminator: deleting position 1 of "abc" moves 2 bytes, the 'c' and the
  // final 0.
  std::memmove(text + position, text + position + 1, static_cast<size_t>(length - position));
  return true;
}

void EditSetText(MsgLine* line, const char* text) {
  if (!line) {
    EDIT_RANGE0("__line == NULL");
    return;
  }
  if (!text) text = "";
  const size_t n = std::strlen(text);
  char* copy = YMALLOC(char, n + 10);
  // Copied before the old text is freed, since the argument may point into the line's own text.
  std::memcpy(copy, text, n + 1);
  FreeLineText(*line);
  line->text = copy;
  Editsetlinetype(line);
}

MsgLine* Editinsertlinebelow(MsgLine* after, const char* text) {
  // The zeroed memory supplies colour, type and kind 0. The type bits are not derived from the
  // text here, so a quote is not marked until Editsetlinetype runs on the line.
  auto* line = static_cast<MsgLine*>(checked_calloc(1, sizeof(MsgLine), __FILE__, __LINE__));
  if (!text) text = "";
  const size_t n = std::strlen(text);
  line->text = YMALLOC(char, n + 10);
  std::memcpy(line->text, text, n + 1);
  return LinkLine(line, after, 1);
}

MsgLine* Editfindfirstline(const InternalEditor& ed) { return FirstLineOf(ed.curr_line); }

void Editgetthisrow(InternalEditor& ed, const MsgLine* line) {
  int index = 0;
  // A line that is not in the list, or null, gives the index of the last line, as the walk stops
  // there.
  for (const MsgLine* l = Editfindfirstline(ed); l && l != line && l->next; l = l->next) ++index;
  ed.line_index = index;
}

MsgLine* Editfindtopline(const InternalEditor& ed) {
  MsgLine* line = ed.curr_line;
  // With row 5 and only 3 lines above the current one, the walk ends at the first line.
  for (int n = ed.row - ed.min_row; n > 0 && line && line->prev; --n) line = line->prev;
  return line;
}

MsgLine* Editfindanchor(const InternalEditor& ed) {
  for (MsgLine* l = Editfindfirstline(ed); l; l = l->next)
    if (l->type & LineBlockAnchor) return l;
  return nullptr;
}

bool Editlineempty(const InternalEditor& ed, const MsgLine* line) {
  if (!line) line = ed.curr_line;
  // A text of one blank does not count as empty, so a blank soft-ended line does not stop a
  // paragraph.
  return !line || !line->text || !line->text[0] || line->text[0] == '\n';
}

bool Editsameparagraph(const InternalEditor& ed, const char* prefix) {
  const MsgLine* next = ed.curr_line ? ed.curr_line->next : nullptr;
  // The emptiness test also rules out a null text before GetQuotePrefix reads it. Quote lines are
  // no stop in themselves; only a differing prefix ends the paragraph.
  if (!next || Editlineempty(ed, next) || (next->type & kParagraphStops)) return false;
  char next_prefix[kQuotePrefixMax + 1];
  GetQuotePrefix(next->text, next_prefix, nullptr);
  return strcasecmp(next_prefix, prefix ? prefix : "") == 0;
}

int EditLineLength(const MsgLine* line) {
  // The length counts the line end too: "abc\n" is 4.
  return line && line->text ? static_cast<int>(std::strlen(line->text)) : 0;
}

bool EditEndsHard(const MsgLine* line) {
  const int n = EditLineLength(line);
  // The test for n keeps the index from going below 0 on an empty text.
  return n > 0 && line->text[n - 1] == '\n';
}
