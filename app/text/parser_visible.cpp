// The visible lines of a message: which lines of the list the display
// switches for control lines, unrecognised lines and quotes let through,
// with the folding of hidden quotes to the first line of each run; and the
// comparison of quote prefixes that the re-flow of quotes uses.

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/text/charset.h"
#include "app/text/parser.h"
#include "app/text/parser_internal.h"
#include "app/text/quote_rules.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

bool ignored_in_prefix(char c) { return IsSpaceChar(c) || IsSoftCr(c); }

bool same_nocase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (to_upper_cp437(*a) != to_upper_cp437(*b)) return false;
  return *a == *b;
}

bool holds_letter(const char* text) {
  for (; *text; ++text)
    if ((*text >= 'A' && *text <= 'Z') || (*text >= 'a' && *text <= 'z')) return true;
  return false;
}

bool blank_line_between_quotes() { return g_config && g_config->switch_bytes[kSwitchQuoteSpace]; }

// The blank lines between quotes and text, and the "@position" marks.
void prepare_lines(MsgRecord& msg) {
  const bool spacing = blank_line_between_quotes();
  const bool positions = msg.attr.has(kAttrPos);
  for (MsgLine* line = msg.lines; line; line = line->next) {
    MsgLine* next = line->next;
    if (spacing && next) {
      const bool quote = line->type & LineQuote;
      const bool next_quote = next->type & LineQuote;
      if ((quote && !next_quote && !is_blank_text(next->text)) ||
          (!quote && next_quote && !is_blank_text(line->text)))
        AppendTextLine(line, "");
    }
    if (positions && !(line->type & LineQuote) && line->next && delete_all_nocase("@position", line->text))
      line->type |= LinePosition;
  }
}

// Hidden quotes: a run of quote lines of one prefix shows its first line
// that holds a letter and the letterless lines right after it.
class QuoteFolder {
 public:
  bool shows(const MsgLine& line) {
    char prefix[kQuotePrefixMax + 1];
    int length = 0;
    GetQuotePrefix(line.text, prefix, &length);
    trim_right(prefix);
    if (!same_nocase(prefix, run_prefix_)) {
      copy_bounded(run_prefix_, prefix, sizeof run_prefix_);
      lettered_ = 0;
    }
    const size_t skip = static_cast<size_t>(length) < std::strlen(line.text) ? static_cast<size_t>(length)
                                                                             : std::strlen(line.text);
    if (holds_letter(line.text + skip)) ++lettered_;
    return lettered_ == 1;
  }
  void end_run() {
    run_prefix_[0] = 0;
    lettered_ = 0;
  }

 private:
  char run_prefix_[kQuotePrefixMax + 1] = {};
  int lettered_ = 0;
};

}  // namespace

bool SameQuotePrefix(const char* next, const char* current) {
  if (!current) return true;
  if (!next) next = "";
  for (;;) {
    while (*current && ignored_in_prefix(*current)) ++current;
    if (!*current) return true;
    while (*next && ignored_in_prefix(*next)) ++next;
    if (*next != *current) return false;
    ++next;
    ++current;
  }
}

void BuildVisibleLines(Area* area, MsgRecord& msg, int show_hidden, int show_kludges, int show_quotes) {
  const ParseAreaSettings settings = GetParseAreaSettings(area);
  if (show_hidden < 0) show_hidden = settings.view_hidden;
  if (show_kludges < 0) show_kludges = settings.view_kludges;
  if (show_quotes < 0) show_quotes = settings.view_quotes;
  if (msg.visible) checked_free(msg.visible);
  msg.visible = nullptr;
  msg.visible_count = 0;

  prepare_lines(msg);
  size_t count = 0;
  for (const MsgLine* line = msg.lines; line; line = line->next) ++count;
  msg.visible = static_cast<MsgLine**>(checked_calloc(count + 2, sizeof(MsgLine*), __FILE__, __LINE__));

  QuoteFolder folder;
  int32_t shown = 0;
  for (MsgLine* line = msg.lines; line; line = line->next) {
    bool show = true;
    if (line->type & LineKludge) {
      show = show_kludges;
      folder.end_run();
    } else if (line->type & LineHidden) {
      show = show_hidden;
      folder.end_run();
    } else if (line->type & LineQuote) {
      show = show_quotes || folder.shows(*line);
    } else {
      folder.end_run();
    }
    if (show) msg.visible[shown++] = line;
  }
  msg.visible[shown] = nullptr;
  msg.visible_count = shown;
}
