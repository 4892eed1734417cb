// Tagline, tearline and origin lines at the end of a message.
//
// The texts are expanded into growable strings and cut to their fields
// afterwards, so a long value never pushes the rest of a text (or the
// origin's address) out of its buffer. Every text becomes one line of the
// saved message: a CR, LF or 0x01 that a value brings in is made a blank,
// so no value can end the line early or start a control line of its own.
//
// A text starting with "@" names a file of random lines only as it was
// given (configured or typed), never after its tokens were expanded: a
// name or subject of another message must not choose a file to be read
// into this one. A text that expansion (or a random line) makes start
// with "@" is kept with a blank in front, which the lines drop again.

#include "app/compose/trailer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
// No expansion grows past this; a text that would is cut here.
constexpr size_t kExpandLimit = 64 * 1024;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank_char(char c) { return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32; }

void trim(std::string& s) {
  size_t end = s.size();
  while (end > 0 && is_blank_char(s[end - 1])) --end;
  size_t start = 0;
  while (start < end && is_blank_char(s[start])) ++start;
  s = s.substr(start, end - start);
}

void trim_end(std::string& s) {
  while (!s.empty() && is_blank_char(s.back())) s.pop_back();
}

// One line of text: no CR, LF or 0x01 inside.
void one_line(std::string& s) {
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == '\001') c = ' ';
}

void cut(std::string& s, size_t size) {
  if (s.size() > size - 1) s.resize(size - 1);
}

void store(char* field, size_t size, const std::string& s) { copy_bounded(field, s.c_str(), size); }

// The text with its tokens expanded (the message is its own source; its
// area is the current one). The buffer grows until the expansion has room
// to spare, so nothing of it was cut.
std::string expanded(const Area& area, int32_t mode, const MsgRecord& msg, const std::string& text) {
  size_t size = text.size() + 256;
  for (;;) {
    std::vector<char> buffer(size, '\0');
    std::memcpy(buffer.data(), text.c_str(), text.size());
    ExpandTokens(mode, buffer.data(), size, msg, msg, area.driver->number, area);
    size_t length = std::strlen(buffer.data());
    if (length + 1 < size || size >= kExpandLimit) return std::string(buffer.data(), length);
    size *= 2;
  }
}

// Picks a random line for an "@file" text; true when the text was replaced.
bool pick_random(std::string& text, size_t size) {
  if (text.empty() || text[0] != '@') return false;
  std::vector<char> buffer(size > text.size() + 1 ? size : text.size() + 1, '\0');
  std::memcpy(buffer.data(), text.c_str(), text.size());
  PickRandomLine(buffer.data(), buffer.size(), buffer.data() + 1);
  std::string picked(buffer.data());
  if (picked == text) return false;
  text = picked;
  return true;
}

// A tagline or tearline text made from its field: an "@file" text picked,
// the tokens expanded, one line, at most size - 1 characters. A leading "@"
// that is not the "@file" text as given gets a blank in front.
void make_text(const Area& area, int32_t mode, const MsgRecord& msg, char* field, size_t size, bool trimmed) {
  const std::string given(field);
  std::string text = given;
  bool picked = pick_random(text, size);
  text = expanded(area, mode, msg, text);
  one_line(text);
  if (trimmed) trim(text);
  if (!text.empty() && text[0] == '@' && (picked || text != given)) text.insert(0, " ");
  cut(text, size);
  store(field, size, text);
}

// "--- " and the text, trimmed; an empty text gives "---".
std::string tearline_of(const char* text) {
  std::string t(text);
  one_line(t);
  trim(t);
  std::string line = "--- " + t;
  trim_end(line);
  return line;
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

// Steps 2 to 5 of an origin: text and prefix (already taken in) with the
// address, the text cut so that the line stays within 79 columns.
char* fit_origin(const Area& area, MsgRecord& msg, std::string text, std::string prefix) {
  one_line(text);
  one_line(prefix);
  trim(prefix);
  if (!prefix.empty()) prefix += ' ';

  const ftn_node_address& from = msg.orig.net ? msg.orig : area.context->aka.address;
  char address[kFtnAddressTextSize];
  from.print(address, nullptr, 0);
  const size_t address_length = std::strlen(address);
  if (text.size() + prefix.size() + address_length + kOriginFrame >= 80) {
    size_t fit = kOriginFit > address_length ? kOriginFit - address_length : 0;
    if (text.size() > fit) text.resize(fit);
    trim_end(text);
    prefix.clear();
  }
  std::snprintf(msg.origin, sizeof msg.origin, "%s (%s%s)", text.c_str(), prefix.c_str(), address);
  return msg.origin;
}

// The origin text taken apart into its text and its prefix, their tokens
// expanded, and built again with the current address. Expanding before the
// fit keeps the line within 79 columns and the address whole.
void renew_origin(const Area& area, int32_t mode, MsgRecord& msg) {
  std::string origin(msg.origin);
  std::string text = origin;
  std::string prefix;
  size_t open = origin.rfind('(');
  if (open != std::string::npos) {
    // The blank before "(" belongs to the frame.
    text = origin.substr(0, open > 0 ? open - 1 : 0);
    size_t end = open + 1;
    while (end < origin.size() && origin[end] != ')' && !is_digit(origin[end])) ++end;
    if (end < origin.size() && is_digit(origin[end])) prefix = origin.substr(open + 1, end - open - 1);
  }
  text = expanded(area, mode, msg, text);
  prefix = expanded(area, mode, msg, prefix);
  cut(text, kOriginTextSize);
  cut(prefix, kPrefixSize);
  fit_origin(area, msg, text, prefix);
}

MsgLine* append(MsgLine* after, const char* text, uint32_t role, uint32_t colour) {
  MsgLine* line = AppendTextLine(after, text);
  line->type |= role;
  line->colour = colour;
  return line;
}

}  // namespace

char* MakeOriginLine(const Area& area, MsgRecord& msg, const char* text, const char* prefix) {
  std::string t(text ? text : "");
  cut(t, kOriginTextSize);
  pick_random(t, kOriginTextSize);
  std::string pre(prefix ? prefix : "");
  cut(pre, kPrefixSize);
  return fit_origin(area, msg, t, pre);
}

char* MakeTearline(MsgRecord& msg, char* output, size_t size) {
  std::string text(msg.tearline);
  if (pick_random(text, sizeof msg.tearline)) {
    if (text[0] == '@') text.insert(0, " ");
    cut(text, sizeof msg.tearline);
    store(msg.tearline, sizeof msg.tearline, text);
  }
  std::string line = tearline_of(msg.tearline);
  copy_bounded(output, line.c_str(), size);
  return trim_right(output);
}

void AppendTrailerLines(Area& area, int32_t mode, MsgRecord& msg) {
  YTRACK("AppendTrailerLines");
  const AreaContext& x = *area.context;
  bool taglines = x.tagline_support != 0;
  // Each text is expanded once: a value is never scanned for tokens again.
  if (taglines) make_text(area, mode, msg, msg.tagline, sizeof msg.tagline, true);
  make_text(area, mode, msg, msg.tearline, sizeof msg.tearline, false);
  if (!msg.origin[0]) MakeOriginLine(area, msg, x.origin, x.netname);

  clear_trailer(msg, taglines);
  renew_origin(area, mode, msg);

  const ReaderLineColours& colours = reader_line_colours();
  MsgLine* last = LastLineOf(msg.lines);
  if (taglines && msg.tagline[0]) {
    std::string text(msg.tagline);
    trim(text);
    std::string line = std::string(3, x.tagline_char) + " " + text;
    trim_end(line);
    last = append(last, line.c_str(), LineTagline, colours.tagline);
  }
  if (x.ctlinfo & 1) last = append(last, tearline_of(msg.tearline).c_str(), LineTearline, colours.tearline);
  if (x.ctlinfo & 2) append(last, (kOriginStart + std::string(msg.origin)).c_str(), LineOrigin, colours.origin);
  BuildVisibleLines(&area, msg, -1, -1, -1);
}
