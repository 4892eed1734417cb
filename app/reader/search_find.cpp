// FindString and the two search prompts. The walk reads every message it
// passes; where the search text allows it, a message is first looked at
// raw (app/search/search_spec.h rejects_raw) and parsed only when a term
// could be in it, which is what makes a search of a large area fast.

#include <cstdio>
#include <cstring>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/core/sound_spec.h"
#include "app/lang/language_strings.h"
#include "app/reader/position.h"
#include "app/reader/position_load.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/reader/search_commands.h"
#include "app/scan/current_area.h"
#include "app/search/search_spec.h"
#include "app/text/message_io.h"
#include "app/ui/prompts.h"
#include "app/ui/sounds.h"
#include "app/ui/ui_colours.h"
#include "app/ui/wait_window.h"
#include "app/ui/waiting_key.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int kSearchHelp = 3006;
constexpr int kNoMoreShownMs = 5000;
constexpr const char* kMeterTitle = " Advanced Search ";
constexpr const char* kNoMoreMatches = " No more matches found ";

int meter_colour() { return UiColour(kColourInfo, kRoleHighlight); }

// The meter and the status text follow the walk, and Esc is looked for,
// often enough to be seen moving and to stop at once, but not at every
// message of a large area, where drawing would cost more than the search.
class search_meter {
 public:
  explicit search_meter(uint32_t total) : total_(total), stride_(total / 256 + 1) {
    ProgressMeter(kProgressOpen, meter_colour(), 0, total_, kMeterTitle);
  }
  ~search_meter() { ProgressMeter(kProgressClose, meter_colour(), 0, 0, nullptr); }
  // True when Esc was pressed.
  bool step(uint32_t position) {
    if (steps_++ % stride_ != 0) return false;
    StatusPrintf(LangText(LangId::READINGMSGOF), position, total_);
    ProgressMeter(kProgressUpdate, meter_colour(), position, total_, kMeterTitle);
    return ReadWaitingKey() == kKeyEsc;
  }

 private:
  uint32_t total_;
  uint32_t stride_;
  uint32_t steps_ = 0;
};

// Whether the message at number is the search's outcome: read, matched
// and marked.
bool outcome_of(Area& area, MsgRecord& msg, uint32_t number, yelvar_search_manager& sm) {
  if (!sm.negated_whole && sm.raw_prefilter_usable()) {
    if (ReadMessage(area, msg, number, ReaderWrapWidth(), kReadCopy) && sm.rejects_raw(msg)) return false;
  }
  if (!ReadMessage(area, msg, number, ReaderWrapWidth(), 0)) return false;
  const bool matched = sm.match_msg(msg, false, true);
  if (matched) sm.match_msg(msg, false, false);
  return matched != (sm.negated_whole != 0);
}

// The area reads ahead while the walk lasts.
class reading_many {
 public:
  explicit reading_many(Area& area) : area_(area) { area_.driver->read_many(true); }
  ~reading_many() { area_.driver->read_many(false); }
  reading_many(const reading_many&) = delete;
  reading_many& operator=(const reading_many&) = delete;

 private:
  Area& area_;
};

bool twit_skipped(const Area& area, const MsgRecord& msg) {
  bool to_flag = false, subject_flag = false;
  return TwitCheck(area, msg, to_flag, subject_flag) == kTwitSkip;
}

void search_prompt(int fields, LangId title) {
  Area& area = *CurrentArea();
  if (area.msgnos.count == 0) return;
  reader_state().body_top = 0;
  HexViewOff();
  char* text = g_config->search_default;
  const size_t size = sizeof g_config->search_default;
  if (area.context) copy_bounded(text, area.context->search_default, size);
  if (!InputLine(text, size, LangText(title), kSearchHelp) || !text[0]) return;
  if (area.context) copy_bounded(area.context->search_default, text, sizeof area.context->search_default);
  if (FindString(area, *reader_state().msg, text, fields)) reading_state().repaint = true;
}

}  // namespace

uint32_t SearchWalk(Area& area, MsgRecord& msg, yelvar_search_manager& sm, uint32_t start, bool& escaped) {
  const uint32_t count = static_cast<uint32_t>(area.msgnos.count);
  const uint32_t last_found = area.msgnos.NumberAt(static_cast<int32_t>(start));
  uint32_t position = start;
  escaped = false;
  search_meter meter(count);
  reading_many ahead(area);
  for (;;) {
    if (meter.step(position)) {
      escaped = true;
      return 0;
    }
    const uint32_t number = area.msgnos.NumberAt(static_cast<int32_t>(position));
    if (number && outcome_of(area, msg, number, sm) && number != last_found && !twit_skipped(area, msg))
      return position;
    if (sm.direction < 0 ? position <= 1 : position >= count) return 0;
    position = sm.direction < 0 ? position - 1 : position + 1;
  }
}

bool FindString(Area& area, MsgRecord& msg, const char* spec, int default_fields) {
  YTRACK("FindString");
  yelvar_search_manager sm;
  sm.parse_spec(spec, default_fields);
  const uint32_t start = area.driver->lastread_index;
  bool escaped = false;
  const uint32_t found = SearchWalk(area, msg, sm, start, escaped);
  if (found) {
    PlaySoundForEvent(kEventSearchSuccess);
    SetReadingPosition(area, found);
    return true;
  }
  PlaySoundForEvent(kEventSearchFailed);
  SetReadingPosition(area, start);
  if (escaped) return false;
  PlaySoundForEvent(kSoundWait);
  ShowWaitWindow(kNoMoreMatches);
  ReadKeyTimeout(kNoMoreShownMs);
  ShowWaitWindow(nullptr);
  return false;
}

void SearchPromptAll() { search_prompt(kSearchFieldsHeaderAndText, LangId::ENTERSEARCHSTRINGHEADE1); }
void SearchPromptHeader() { search_prompt(kSearchFieldsHeader, LangId::ENTERSEARCHSTRINGHEADE2); }
