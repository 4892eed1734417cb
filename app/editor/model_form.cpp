// Line lists into and out of the editor's form.

#include "app/editor/model_form.h"

#include <cstring>
#include <string>

#include "app/editor/model.h"
#include "ymb3/msgline.h"

namespace {

// The white space a line end may carry: codes 1 to 32 (blanks, tabs,
// line ends).
bool is_trailing_space(unsigned char c) { return c <= ' ' && c != 0; }

std::string without_trailing_space(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && is_trailing_space(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

void store_text(MsgLine* line, const std::string& text) {
  // EditSetText clears the hidden, kludge and quote bits and derives only hidden and quote again,
  // so without this copy a kept control line would lose its kludge bit.
  const uint32_t type = line->type;
  EditSetText(line, text.c_str());
  // The parser's roles stay as they were.
  line->type = type;
}

}  // namespace

MsgLine* LinesToEditorForm(MsgLine* first, bool keep_hidden, bool keep_kludges) {
  first = FirstLineOf(first);
  MsgLine* head = nullptr;
  for (MsgLine* line = first; line;) {
    // Read before RemoveLine, because the line must not be used once it is removed.
    MsgLine* next = line->next;
    if ((!keep_hidden && (line->type & LineHidden)) || (!keep_kludges && (line->type & LineKludge))) {
      RemoveLine(line);
      line = next;
      continue;
    }
    if (!head) head = line;
    // "abc  " becomes "abc\n" with the hard-end bit and "abc " without it; a blank soft line
    // becomes a single blank, not an empty text.
    store_text(line, without_trailing_space(line->text) + ((line->type & LineHardEnd) ? '\n' : ' '));
    line = next;
  }
  return head;
}

void LinesFromEditorForm(MsgLine* first, bool internet_area) {
  for (MsgLine* line = FirstLineOf(first); line; line = line->next) {
    if (!line->text) continue;
    // This is decided before the trimming, which takes the '\n' away.
    const bool hard = std::strchr(line->text, '\n') || (line->next && (line->next->type & LineQuote));
    std::string text = without_trailing_space(line->text);
    line->type = hard ? line->type | LineHardEnd : line->type & ~LineHardEnd;
    // The trimming has already cut "-- " down to "--", so both spellings arrive here and get the
    // blank back.
    if (internet_area && text == "--") {
      text = "-- ";
      line->type |= LineHardEnd;
    }
    store_text(line, text);
  }
}
