// The look at a message just edited: crosspost lines ("XC:" and "XP:")
// turned into the list of areas that get a copy, and the share of quoted
// text that the save menu shows.

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/compose/edit_loop.h"
#include "app/compose/edit_loop_internal.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/lang/language_strings.h"
#include "app/scan/current_area.h"
#include "app/text/parser.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// Lines of these types are neither searched for crosspost commands nor counted in the quote share.
constexpr uint32_t kNotLookedAt = LineTearline | LineOrigin | LineHidden | LineKludge;

// The crosspost-list settings.
enum : int32_t { kCrosspostRemove = 0, kCrosspostOneLinePerArea = 3, kCrosspostKeep = 4 };

// Splits text at any of the separators, dropping empty pieces.
void split_words(const char* text, const char* separators, std::vector<std::string>& out) {
  std::string word;
  for (const char* p = text;; ++p) {
    // The end of the text is treated like a separator, so the last word is stored before the loop
    // stops.
    if (!*p || std::strchr(separators, *p)) {
      if (!word.empty()) out.push_back(word);
      word.clear();
      if (!*p) break;
    } else {
      word += *p;
    }
  }
}

// The words of a list file in the home directory that do not name another
// list; none when it cannot be read.
std::vector<std::string> list_file_words(const char* name) {
  std::vector<std::string> words;
  char path[kPathBufSize];
  if (!join_path(path, g_config->home_dir, name, sizeof path)) return words;
  yfile file(path, "rt", g_config->file_share_mode);
  if (!file.isopen()) return words;
  char line[1024];
  std::vector<std::string> pieces;
  while (file.fgets(line, sizeof line)) split_words(line, ", \r\n", pieces);
  for (std::string& piece : pieces)
    if (piece[0] != '@') words.push_back(piece);
  return words;
}

// Works through one crosspost line and returns the line to look at next
// (behind the lines inserted for it).
MsgLine* crosspost_line(Area& current, ComposeEditArgs& args, MsgRecord& msg, MsgLine* line, uint64_t& total) {
  // Each word is matched against the whole area catalogue, so one pattern can add several areas. A
  // line that matches no area stays in the message as it was typed.
  const int32_t setting = g_config->crosspost_mode;
  std::vector<std::string> words;
  split_words(line->text + 3, ", ", words);
  MsgLine* last = line;
  bool matched = false;
  // The loop runs by index and takes a copy of the word because list files append to words on the
  // way, which can move its storage.
  for (size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    const bool hidden = word[0] == '#';
    if (hidden) word.erase(0, 1);
    if (!word.empty() && word[0] == '@') {
      // The first name of the list takes the place of the "@" word and the others go to the end:
      // "@nets D", with A, B and C in the file nets, is worked through as A, D, B, C.
      std::vector<std::string> named = list_file_words(word.c_str() + 1);
      word = named.empty() ? std::string() : named[0];
      for (size_t k = 1; k < named.size(); ++k) words.push_back(named[k]);
    }
    if (word.empty()) continue;
    for (uint32_t index = 0; index < g_area_catalog->count; ++index) {
      Area& area = *g_area_catalog->AreaByIndex(static_cast<int>(index));
      if (area.is_separator() || !EchoPatternMatch(word.c_str(), area.echoid())) continue;
      // Set before the current area is passed over, so a line that names only this area counts as
      // used and is removed too.
      matched = true;
      if (setting == kCrosspostOneLinePerArea && !hidden) {
        char text[160];
        std::snprintf(text, sizeof text, LangText(LangId::CROSSPOSTEDIN), area.echoid());
        last = InsertTextLine(last, text, 1);
        // The scan goes on behind the inserted lines and never sees them, so their length is added
        // here.
        total += std::strlen(text);
      }
      // The current area receives the message itself and needs no copy.
      if (strcasecmp(area.echoid(), current.echoid()) == 0) continue;
      if (args.crosspost_count >= kCrosspostMax) {
        YLOG("! Too many crosspost areas: %s gets no copy", area.echoid());
        continue;
      }
      args.crosspost[args.crosspost_count++] = static_cast<int32_t>(index);
      args.crosspost_pending = true;
    }
  }
  // Read before the removal, because last is still the crosspost line itself when nothing was
  // inserted.
  MsgLine* next = last->next;
  if (matched && setting != kCrosspostKeep) {
    // The head of the list has to move on first when the line removed is the message's first one.
    if (msg.lines == line) msg.lines = line->next;
    RemoveLine(line);
  }
  return next;
}

}  // namespace

// Matches without recursion by remembering the latest "*" and where its trial began. "A*C" on
// "ABCC": C fails on B, then matches the first C, but text is left over, so the trial restarts one
// character later and matches the last C.
bool EchoPatternMatch(const char* pattern, const char* text) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*text) {
    if (*pattern == '*') {
      star = pattern++;
      resume = text;
    } else if (*pattern && (*pattern == '?' || to_upper_cp437(*pattern) == to_upper_cp437(*text))) {
      ++pattern;
      ++text;
    } else if (star) {
      // The latest "*" swallows one more character and the rest of the pattern is tried again from
      // there.
      pattern = star + 1;
      text = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

int32_t QuotePercent(uint64_t total, uint64_t quoted) {
  if (total == 0) return 0;
  // A quoted count above the total is cut to it, as the unsigned subtraction would wrap around.
  const uint64_t unquoted = total - (quoted > total ? total : quoted);
  // Rounds the unquoted share to the nearest percent, halves upwards. With total 3 and quoted 1
  // this is (400 + 3) / 6 = 67, so 33 is returned; 1 quoted in 200 gives 100 and so 0.
  const uint64_t share = (200 * unquoted + total) / (2 * total);
  return static_cast<int32_t>(100 - share);
}

void ScanEditedLines(Area& area, ComposeEditArgs& args, MsgRecord& msg) {
  uint64_t total = 0;
  uint64_t quoted = 0;
  MsgLine* line = msg.lines;
  while (line) {
    if (!(line->type & kNotLookedAt) && line->text &&
        (strncasecmp(line->text, "XC:", 3) == 0 || strncasecmp(line->text, "XP:", 3) == 0)) {
      // The line may be gone after this call, so the walk continues from the returned line.
      // Crosspost lines themselves do not count towards the total.
      line = crosspost_line(area, args, msg, line, total);
      continue;
    }
    if (!(line->type & kNotLookedAt) && line->text) {
      const size_t length = std::strlen(line->text);
      total += length;
      if (line->type & LineQuote) quoted += length;
    }
    line = line->next;
  }
  // Lines may have been inserted or removed above, so the visible-line array is built again from
  // the list.
  BuildVisibleLines(&area, msg, -1, -1, -1);
  msg.quote_pct = QuotePercent(total, quoted);
}
