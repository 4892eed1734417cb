// Tagline, tearline and origin lines at the end of a message.

#include "app/compose/trailer.h"

#include <cstdio>
#include <cstring>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/random_line.h"
#include "app/text/msglines.h"
#include "app/text/parser.h"
#include "app/text/tokens.h"
#include "yall/fatal.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr size_t kOriginTextSize = 100;  // at most 99 characters
constexpr size_t kPrefixSize = 24;       // at most 23 characters
// " * Origin: " (11), the blank and "(" before the address and ")" after it.
constexpr size_t kOriginFrame = 14;
// A text longer than this minus the address would push the line past 79
// columns.
constexpr size_t kOriginFit = 65;
constexpr const char kOriginStart[] = " * Origin: ";

char* trim(char* text) { return trim_left(trim_right(text)); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The message is its own source; its area is the current one.
void expand(const Area& area, int32_t mode, const MsgRecord& msg, char* text, size_t size) {
  ExpandTokens(mode, text, size, msg, msg, area.driver->number, area);
}

void pick_random(char* text, size_t size) {
  if (text[0] == '@') PickRandomLine(text, size, text + 1);
}

// Removes the old trailer lines; the list is left with at least one line
// and, unless it ends in a blank or rule-like line, an empty line behind
// the text.
void clear_trailer(MsgRecord& msg, bool taglines) {
  uint32_t roles = LineTearline | LineOrigin | (taglines ? LineTagline : 0u);
  MsgLine* line = msg.lines;
  while (line) {
    MsgLine* next = line->next;
    if (line->type & roles) {
      if (line == msg.lines) msg.lines = next;
      RemoveLine(line);
    }
    line = next;
  }
  if (!msg.lines) {
    msg.lines = AppendTextLine(nullptr, "");
    return;
  }
  MsgLine* last = LastLineOf(msg.lines);
  const char* t = last->text;
  if (!is_blank_text(t) && !(t[0] == t[1] && t[1] == t[2])) AppendTextLine(last, "");
}

// The origin text taken apart into its text and its prefix, and built again
// with the current address.
void renew_origin(const Area& area, MsgRecord& msg) {
  char text[kOriginTextSize];
  char prefix[kPrefixSize] = "";
  const char* open = std::strrchr(msg.origin, '(');
  if (!open) {
    copy_bounded(text, msg.origin, sizeof text);
  } else {
    // The blank before "(" belongs to the frame.
    size_t length = open > msg.origin ? static_cast<size_t>(open - msg.origin) - 1 : 0;
    copy_bounded(text, msg.origin, length + 1 < sizeof text ? length + 1 : sizeof text);
    const char* end = open + 1;
    while (*end && *end != ')' && !is_digit(*end)) ++end;
    if (is_digit(*end)) {
      size_t n = static_cast<size_t>(end - open - 1);
      copy_bounded(prefix, open + 1, n + 1 < sizeof prefix ? n + 1 : sizeof prefix);
    }
  }
  MakeOriginLine(area, msg, text, prefix);
}

MsgLine* append(MsgLine* after, const char* text, uint32_t role, uint32_t colour) {
  MsgLine* line = AppendTextLine(after, text);
  line->type |= role;
  line->colour = colour;
  return line;
}

}  // namespace

char* MakeOriginLine(const Area& area, MsgRecord& msg, const char* text, const char* prefix) {
  char t[kOriginTextSize];
  copy_bounded(t, text ? text : "", sizeof t);
  pick_random(t, sizeof t);
  char pre[kPrefixSize + 1];
  copy_bounded(pre, prefix ? prefix : "", kPrefixSize);
  trim(pre);
  if (pre[0]) std::strcat(pre, " ");

  const ftn_node_address& from = msg.orig.net ? msg.orig : area.context->aka.address;
  char address[kFtnAddressTextSize];
  from.print(address, nullptr, 0);
  size_t fit = kOriginFit - std::strlen(address);
  if (std::strlen(t) + std::strlen(pre) + std::strlen(address) + kOriginFrame >= 80) {
    if (std::strlen(t) > fit) t[fit] = '\0';
    trim_right(t);
    pre[0] = '\0';
  }
  std::snprintf(msg.origin, sizeof msg.origin, "%s (%s%s)", t, pre, address);
  return msg.origin;
}

char* MakeTearline(MsgRecord& msg, char* output, size_t size) {
  pick_random(msg.tearline, sizeof msg.tearline);
  char text[sizeof msg.tearline];
  copy_bounded(text, msg.tearline, sizeof text);
  std::snprintf(output, size, "--- %s", trim(text));
  return trim_right(output);
}

void AppendTrailerLines(Area& area, int32_t mode, MsgRecord& msg) {
  YTRACK("AppendTrailerLines");
  const AreaContext& x = *area.context;
  bool taglines = x.tagline_support != 0;
  if (taglines) {
    pick_random(msg.tagline, sizeof msg.tagline);
    expand(area, mode, msg, msg.tagline, sizeof msg.tagline);
    trim(msg.tagline);
  }
  expand(area, mode, msg, msg.tearline, sizeof msg.tearline);
  if (!msg.origin[0]) MakeOriginLine(area, msg, x.origin, x.netname);

  clear_trailer(msg, taglines);
  renew_origin(area, msg);
  expand(area, mode, msg, msg.tagline, sizeof msg.tagline);
  expand(area, mode, msg, msg.tearline, sizeof msg.tearline);
  expand(area, mode, msg, msg.origin, sizeof msg.origin);

  const ReaderLineColours& colours = reader_line_colours();
  MsgLine* last = LastLineOf(msg.lines);
  if (taglines && msg.tagline[0]) {
    char line[sizeof msg.tagline + 4];
    std::snprintf(line, sizeof line, "%c%c%c %s", x.tagline_char, x.tagline_char, x.tagline_char, msg.tagline);
    last = append(last, trim_right(line), LineTagline, colours.tagline);
  }
  if (x.ctlinfo & 1) {
    char line[kTearlineSize];
    last = append(last, MakeTearline(msg, line, sizeof line), LineTearline, colours.tearline);
  }
  if (x.ctlinfo & 2) {
    char line[sizeof kOriginStart + sizeof msg.origin];
    std::snprintf(line, sizeof line, "%s%s", kOriginStart, msg.origin);
    append(last, line, LineOrigin, colours.origin);
  }
  BuildVisibleLines(&area, msg, -1, -1, -1);
}
