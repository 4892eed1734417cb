// The source message in a template: quoted with the sender's initials
// ("@quote"), or copied as it is for a forward or a change ("@message").
// Both work on the source's visible lines and leave the quoted text
// unexpanded, so that nothing the other person wrote is taken for a token.
//
// Tearlines, origin lines and SEEN-BY lines of the source are defused by
// the configured replacement pairs ("---" to "-+-" ...), so that a quoted
// trailer is never taken for the new message's own; a pair whose first
// text is empty is off, and a tearline or origin line is then left out of a
// quote.

#include "app/compose/template_quote.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "app/area/area_context.h"
#include "app/compose/template_internal.h"
#include "app/config/config_globals.h"
#include "app/text/charset.h"
#include "app/text/quote_rules.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr size_t kMaxInitials = 9;

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; }

struct Pair {
  const char* find;
  const char* put;
  bool on() const { return find[0] != 0; }
};

struct Pairs {
  Pair tearline{"", ""};
  Pair origin{"", ""};
  Pair seenby{"", ""};
};

Pairs configured_pairs() {
  Pairs p;
  if (!g_config) return p;
  p.tearline = {g_config->inv_tearline_find, g_config->inv_tearline_put};
  p.origin = {g_config->inv_origin_find, g_config->inv_origin_put};
  p.seenby = {g_config->inv_seenby_find, g_config->inv_seenby_put};
  return p;
}

void apply(const Pair& pair, std::string& text) {
  const size_t n = std::strlen(pair.find);
  if (pair.on() && strncasecmp(text.c_str(), pair.find, n) == 0) text.replace(0, n, pair.put);
}

void control_to_at(std::string& text) {
  for (char& c : text)
    if (c == '\x01') c = '@';
}

void trim_end(std::string& text) {
  while (!text.empty() && IsSpaceChar(text.back())) text.pop_back();
}

const char* sender_of(const MsgRecord& m) { return m.realby[0] ? m.realby : m.by; }

// A line that quotes another one: its old prefix gets one more ">" behind
// the initials, and the indent of the new prefix in front.
std::string requote(const std::string& line, size_t indent) {
  char old[kQuotePrefixMax + 1];
  const int length = GetQuotePrefix(line.c_str(), old, nullptr);
  const std::string rest = line.substr(static_cast<size_t>(length) <= line.size() ? length : line.size());
  trim_left(trim_right(old));
  size_t split = 0;
  if (!IsQuoteChar(old))
    for (size_t i = 0; old[i]; ++i)
      if (IsQuoteChar(old + i)) split = i;
  const std::string prefix = old;
  return std::string(indent, ' ') + prefix.substr(0, split) + ">" + prefix.substr(split) + " " + rest;
}

}  // namespace

std::string QuoteInitials(const char* name) {
  std::string initials;
  bool in_word = false;
  for (const char* p = skip_blanks(name); *p && *p != '@'; ++p) {
    const bool letter = is_letter(static_cast<unsigned char>(*p));
    if (letter && !in_word && initials.size() < kMaxInitials) initials += *p;
    in_word = letter;
  }
  return initials;
}

std::string QuotePrefix(const char* quote_string, const char* name) {
  const std::string initials = QuoteInitials(name);
  const size_t n = initials.size();
  std::string prefix;
  for (const char* p = quote_string; *p; ++p) {
    switch (*p) {
      case 'F':
      case 'f': prefix += initials.substr(0, 1); break;
      case 'L':
      case 'l':
        if (n >= 2) prefix += initials.back();
        break;
      case 'M':
      case 'm':
        if (n >= 3) prefix += initials.substr(1, n - 2);
        break;
      default: prefix += *p;
    }
  }
  return prefix;
}

void AppendQuotedSource(TemplateRun& run) {
  const std::string prefix = QuotePrefix(run.context.quote_string, sender_of(run.source));
  const size_t indent = std::strspn(prefix.c_str(), " ");
  const Pairs pairs = configured_pairs();
  const bool quote_empty = g_config && g_config->switch_bytes[kSwitchTemplate];
  for (MsgLine** v = run.source.visible; v && *v; ++v) {
    MsgLine& line = **v;
    if (!line.text) continue;
    trim_right(line.text);
    if ((line.type & LineTearline) && !pairs.tearline.on()) continue;
    if ((line.type & LineOrigin) && !pairs.origin.on()) continue;
    line.type &= ~static_cast<uint32_t>(LineTearline | LineOrigin);

    std::string text = line.text;
    apply(pairs.tearline, text);
    apply(pairs.origin, text);
    apply(pairs.seenby, text);
    control_to_at(text);

    std::string quoted;
    if (IsQuoteLine(text.c_str()))
      quoted = requote(text, indent);
    else if (!is_blank_text(text.c_str()) || quote_empty)
      quoted = prefix + text;
    trim_end(quoted);
    run.text += quoted;
    run.text += '\r';
  }
}

void AppendSourceText(TemplateRun& run) {
  const Pairs pairs = configured_pairs();
  const bool forward = run.mode == kComposeForward;
  for (MsgLine** v = run.source.visible; v && *v; ++v) {
    MsgLine& line = **v;
    if (!line.text) continue;
    std::string text = line.text;
    if (forward) {
      const uint32_t type = line.type;
      line.type &= ~static_cast<uint32_t>(LineTearline | LineOrigin);
      if (type & LineTearline) {
        apply(pairs.tearline, text);
      } else if (type & LineOrigin) {
        if (!pairs.origin.on()) continue;
        apply(pairs.origin, text);
      }
      apply(pairs.seenby, text);
      control_to_at(text);
    }
    run.text += text;
    if (line.type & LineHardEnd) {
      run.text += '\r';
      continue;
    }
    const MsgLine* next = v[1];
    if (next && next->text && next->text[0] && !text.empty() && text.back() != ' ' && next->text[0] != ' ')
      run.text += ' ';
  }
}
