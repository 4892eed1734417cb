// The RFC header block at the top of a message text in areas that carry
// Internet headers without a 0x01: examined once, when the first empty
// line has been made, from the first line down to that empty line.

#include <cstring>

#include "app/text/kludges.h"
#include "app/text/msglines.h"
#include "app/text/parser_internal.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// The declaration a header line may make about the character set: the
// value starts behind the line's first blank. A header broken at the width
// is looked at whole, so that the screen's width cannot hide a charset.
void header_declaration(ParseState& state, const MsgLine& line) {
  const char* text = line.text;
  const char* blank = std::strchr(text, ' ');
  if (!blank) return;
  const char* value = blank;
  while (*value && static_cast<unsigned char>(*value) < '!') ++value;
  size_t length = 0;
  while (text[length] && text[length] != ':' && text[length] != ' ') ++length;
  char* joined = JoinWrappedValue(&line, value, 0);
  ApplyHeaderDeclaration(state, text, length, joined ? joined : value);
  if (joined) YFREE(joined);
}

}  // namespace

void ExamineHeaderBlock(ParseState& state) {
  MsgRecord& msg = *state.msg;
  const uint32_t kludge_colour = reader_line_colours().kludge;
  int headers = 0;
  MsgLine* line = msg.lines;
  while (line) {
    if (!line->text[0]) {
      if (headers) {
        line->type |= LineKludge;
        line->colour = kludge_colour;
      }
      return;
    }
    if (line->text[0] == 0x01) {
      line = line->next;
      continue;
    }
    const uint32_t result = ClassifyControlLine(msg, line, line->text, state.raw, kKludgeTableRfc);
    if (result == kKludgeNone) return;
    if (state.raw) header_declaration(state, *line);
    if (result == kKludgeUnknown) line->type |= LineHidden;
    ++headers;
    line->colour = kludge_colour;
    // A header broken at the width goes on in the lines made from it.
    MsgLine* last = line;
    while ((last->type & LineWrapped) && last->next) {
      last = last->next;
      last->colour = kludge_colour;
    }
    MsgLine* next = last->next;
    if (next && (next->text[0] == ' ' || next->text[0] == '\t')) {
      // One folded continuation belongs to the header; a second one has
      // an empty name and ends the block.
      next->type |= line->type & (LineKludge | LineHidden);
      next->colour = kludge_colour;
      line = next->next;
    } else {
      line = next;
    }
  }
}
