// Matching one message against the parsed terms: the header fields in
// their order of preference, then the lines each term is allowed to look
// at, marking every hit in the record and on the line.

#include <cstring>

#include "app/search/search_spec.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr uint32_t kSpecialLines = LineTearline | LineOrigin | LineHidden | LineKludge | LineTagline | LineSignature;

// Whether the term looks at the line, and the hit bit of the line's kind.
bool eligible(const search_item& term, const MsgLine& line) {
  const uint32_t t = line.type;
  return (term.look[kLookBody] && !(t & kSpecialLines)) || (term.look[kLookTagline] && (t & LineTagline)) ||
         (term.look[kLookTearline] && (t & LineTearline)) || (term.look[kLookOrigin] && (t & LineOrigin)) ||
         (term.look[kLookSignature] && (t & LineSignature)) ||
         (term.look[kLookKludges] && (t & (LineHidden | LineKludge)));
}

uint32_t line_hit_bit(uint32_t type) {
  if (!(type & kSpecialLines)) return kHitBody;
  if (type & LineTagline) return kHitTagline;
  if (type & LineTearline) return kHitTearline;
  if (type & LineOrigin) return kHitOrigin;
  if (type & LineSignature) return kHitSignature;
  return kHitControl;
}

bool any_line_flag(const search_item& term) {
  return term.look[kLookBody] || term.look[kLookTagline] || term.look[kLookTearline] || term.look[kLookOrigin] ||
         term.look[kLookSignature] || term.look[kLookKludges];
}

}  // namespace

void yelvar_search_manager::prepare_finders() {
  if (finders_.size() == static_cast<size_t>(item_count)) return;
  finders_.assign(static_cast<size_t>(item_count), term_finder());
  for (int32_t i = 0; i < item_count; ++i) finders_[static_cast<size_t>(i)].prepare(items[i]);
  results_.assign(static_cast<size_t>(item_count), 0);
}

uint32_t yelvar_search_manager::count_hits(int32_t i, MsgRecord& msg, bool first_hit_only) {
  const search_item& term = items[i];
  term_finder& finder = finders_[static_cast<size_t>(i)];
  uint32_t& bits = msg.search_hits[0];
  uint32_t hits = 0;
  if (term.look[kLookFrom]) {
    const char* from = msg.raw_from[0] ? msg.raw_from : msg.realby[0] ? msg.realby : msg.by;
    if (finder.find(from)) {
      bits |= kHitFrom;
      ++hits;
      if (first_hit_only) return hits;
    }
  }
  if (term.look[kLookTo]) {
    // One hit at most among the recipient fields.
    const bool found = finder.find(msg.raw_to[0] ? msg.raw_to : msg.to) || (msg.cc[0] && finder.find(msg.cc)) ||
                       (msg.bcc[0] && finder.find(msg.bcc));
    if (found) {
      bits |= kHitTo;
      ++hits;
      if (first_hit_only) return hits;
    }
  }
  if (term.look[kLookSubject] && finder.find(msg.subject)) {
    bits |= kHitSubject;
    ++hits;
    if (first_hit_only) return hits;
  }
  if (!any_line_flag(term)) return hits;
  for (MsgLine* line = msg.lines; line; line = line->next) {
    if (!eligible(term, *line) || !finder.find(line->text)) continue;
    line->type |= LineSearchHit;
    bits |= line_hit_bit(line->type);
    ++hits;
    if (first_hit_only) return hits;
  }
  return hits;
}

bool yelvar_search_manager::match_msg(MsgRecord& msg, bool first_hit_only, bool decide) {
  prepare_finders();
  for (int32_t i = 0; i < item_count; ++i) {
    const bool last = i + 1 == item_count;
    const uint32_t hits = count_hits(i, msg, first_hit_only);
    const bool holds = items[i].reverse() ? hits == 0 : hits > 0;
    if (!decide) {
      results_[static_cast<size_t>(i)] = holds ? 1 : 0;
      continue;
    }
    const int step = decide_step(holds, last, items[i].logic);
    if (step >= 0) return step == 1;
  }
  return false;
}

// "&" binds the rest of the chain to the term: a term that fails ends an
// "&" chain, one that holds ends an "|" chain.
int yelvar_search_manager::decide_step(bool holds, bool last, uint8_t logic) {
  if (holds && (last || logic == 1)) return 1;
  if (!holds && (last || logic == 0)) return 0;
  return -1;
}

bool MatchSearchSpec(const char* spec, int default_fields, MsgRecord& msg) {
  yelvar_search_manager sm;
  sm.parse_spec(spec, default_fields);
  return sm.match_msg(msg, true, true) != (sm.negated_whole != 0);
}
