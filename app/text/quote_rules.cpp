// The quote rules.

#include "app/text/quote_rules.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "app/config/colour_defaults.h"
#include "app/ui/ui_colours.h"
#include "yall/strutil.h"

namespace {

char g_extra[11] = "";
// The quote characters by value: ">" and the extra ones, looked up for
// every character of a quote prefix. Constant-initialized with ">" alone,
// so that it holds before any code runs.
struct QuoteChars {
  bool is[256] = {};
  constexpr QuoteChars() { is[static_cast<unsigned char>('>')] = true; }
};
QuoteChars g_quote_chars;

void set_quote_chars() {
  g_quote_chars = QuoteChars();
  for (const char* c = g_extra; *c; ++c) g_quote_chars.is[static_cast<unsigned char>(*c)] = true;
}

constexpr unsigned char kSoftReturn = 0x8D;
constexpr int kQuoteReach = 7;

bool soft_return_is_break() { return !UiSwitch(kSwitchSoftCrAsText); }

// Line feeds and soft returns: they do not take a column of the line.
bool is_break(unsigned char c) { return c == '\n' || (c == kSoftReturn && soft_return_is_break()); }

bool is_blank(unsigned char c) { return c == ' ' || is_break(c); }

const char* skip_quote_blanks(const char* p) {
  while (is_blank(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// The end of the prefix of a quote line.
const char* prefix_end(const char* line) {
  const char* p = line;
  for (;;) {
    p = skip_quote_blanks(p);
    if (IsQuoteChar(p)) {
      const char* rest = skip_quote_blanks(p + 1);
      if (!IsQuoteLine(rest)) return p + 1;
      p = rest;
      continue;
    }
    // Initials: up to the last of a run of quote characters.
    while (*p && *p != '\r' && !(IsQuoteChar(p) && !IsQuoteChar(p + 1))) ++p;
    if (!IsQuoteChar(p)) return p;  // only a line that is no quote ends here
  }
}

}  // namespace

void SetExtraQuoteChars(const char* chars) {
  copy_bounded(g_extra, chars ? chars : "", sizeof g_extra);
  set_quote_chars();
}

bool IsQuoteChar(const char* p) { return g_quote_chars.is[static_cast<unsigned char>(*p)]; }

// What a character within a quote's reach says: nothing yet, a quote, no
// quote (the end of the text, a control, "<", '"' and "'"), a line feed,
// the soft return.
enum QuoteScan : unsigned char { kScanOn, kScanQuote, kScanNoQuote, kScanBreak, kScanSoftReturn };
struct QuoteScanTable {
  QuoteScan of[256] = {};
  constexpr QuoteScanTable() {
    for (int c = 0; c < 32; ++c) of[c] = kScanNoQuote;
    of['<'] = of['"'] = of['\''] = kScanNoQuote;
    of['\n'] = kScanBreak;
    of[kSoftReturn] = kScanSoftReturn;
    of['>'] = kScanQuote;
  }
};
constexpr QuoteScanTable kQuoteScan;

bool IsQuoteLine(const char* line) {
  const bool soft_break = soft_return_is_break();
  auto blank = [soft_break](unsigned char c) { return c == ' ' || c == '\n' || (c == kSoftReturn && soft_break); };
  const char* p = line;
  while (blank(static_cast<unsigned char>(*p))) ++p;
  if (!*p) return false;
  if (*p != '>' && IsQuoteChar(p)) return true;
  long limit = kQuoteReach;
  for (; p - line < limit; ++p) {
    switch (kQuoteScan.of[static_cast<unsigned char>(*p)]) {
      case kScanOn:
        break;
      case kScanQuote:
        return true;
      case kScanNoQuote:
        return false;
      case kScanSoftReturn:
        if (soft_break) ++limit;
        break;
      case kScanBreak:
        ++limit;
        break;
    }
  }
  return false;
}

int GetQuotePrefix(const char* line, char* out, int* length) {
  int n = 0;
  if (line && IsQuoteLine(line)) {
    const char* end = prefix_end(line);
    if (*end == ' ' || is_break(static_cast<unsigned char>(*end))) ++end;
    for (const char* p = line; p < end && n < kQuotePrefixMax; ++p)
      if (!is_break(static_cast<unsigned char>(*p))) out[n++] = *p;
  }
  out[n] = 0;
  if (length) *length = n;
  return n;
}

int QuoteColour(const char* line) {
  char prefix[kQuotePrefixMax + 1];
  GetQuotePrefix(line, prefix, nullptr);
  int count = 0;
  for (const char* p = prefix; *p; ++p)
    if (IsQuoteChar(p)) ++count;
  return count % 2 ? UiColour(kColourReader, kRoleHighlight) : UiColourSlot(kColourQuote2);
}

bool ReplacePrefix(char* text, size_t size, const char* prefix, const char* replacement) {
  const size_t n = std::strlen(prefix);
  if (size == 0 || strncasecmp(text, prefix, n) != 0) return false;
  const std::string result = std::string(replacement) + (text + n);
  copy_bounded(text, result.c_str(), size);
  return true;
}
