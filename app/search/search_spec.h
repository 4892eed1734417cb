#pragma once
// The message search: a search specification is a line of text terms
// joined by "&" and "|", each term led by option prefixes that choose the
// fields to look in, the matching method, the case rule and negation:
//
//   [+|-][global options] term [& | |] term ...
//
// A leading "-" searches backward, "+" (or nothing) forward. The global
// options are the first term's and the start of every later term's; a
// global "!" negates the whole specification ("success if not found").
// Blanks outside quotes are dropped, so "two words" is one word "twowords";
// "\" takes the next character literally, and "..." or '...' keep blanks.
// Mixed chains group from the right: A & B | C is A & (B | C).
//
// yelvar_search_manager parses a specification into its terms
// (search_item, yall/ysearch.h) and matches one loaded and parsed message
// against them, marking where each term was found: the search-hit bits of
// the record and LineSearchHit on the lines. The reader's searches, marking
// by search and the routing of Internet mail to areas all use it.
//
// Case-insensitive terms (the default) fold the letters of code page 437
// as well as ASCII, so "MÜLLER" finds "müller".

#include <cstdint>
#include <vector>

#include "app/search/folded_find.h"
#include "yall/searchform.h"

struct MsgRecord;

// The search-hit bits of MsgRecord::search_hits[0]: where a term was found.
enum search_hit_bits : uint32_t {
  kHitFrom = 0x01,
  kHitTo = 0x02,
  kHitSubject = 0x04,
  kHitBody = 0x08,
  kHitTagline = 0x10,
  kHitTearline = 0x20,
  kHitOrigin = 0x40,
  kHitControl = 0x80,  // a control or hidden line
  kHitSignature = 0x100,
};

// The fields a prompt searches unless the search text names some.
constexpr int kSearchFieldsHeader = 7;         // from, to, subject
constexpr int kSearchFieldsHeaderAndText = 15;  // and the body

// A term's text holds at most this many characters; more are dropped.
constexpr int kSearchTermMax = 255;

// Applies the option prefixes at the start of text to term and returns the
// first character after them:
//   "!" negated, "=" case-sensitive, "<" from, ">" to, ":" subject,
//   "#" body, "." tagline, "_" tearline, "*" origin, "@" signature,
//   "%" control lines; "?r" regular expression, "?w" wildcard, "?p" plain,
//   "?f" fuzzy with the digits right after it as the degree.
// A flag character followed by "^" flips the flag, by "'" sets it off, by
// anything else sets it on; "^" and "'" are skipped wherever they stand.
// The letter after "?" is taken in either case; any other is skipped.
const char* ParseSearchOptions(search_item& term, const char* text);

// Whether the message (loaded and parsed) is chosen by the search text,
// as the routing of Internet mail to areas asks: the decisive pass, each
// term stopping at its first hit, the whole negation applied.
bool MatchSearchSpec(const char* spec, int default_fields, MsgRecord& msg);

class yelvar_search_manager : public search_manager {
 public:
  yelvar_search_manager() = default;
  ~yelvar_search_manager() override = default;

  // Fills the terms, the direction and the whole negation from spec.
  // default_fields 7 or 15 add from, to and subject (15: and the body) when
  // the global options chose none of from, to and subject.
  void parse_spec(const char* spec, int default_fields);

  // Matches the message (loaded and parsed: its lines are looked at) term
  // by term. decide: the decisive pass, whether the message matches the
  // specification before the whole negation; a chain of "&" needs every
  // term, a chain of "|" any. Not decide: the marking pass, which tests
  // every term, stores its value in the term's result and answers false.
  // first_hit_only stops a term at its first hit. Both passes set the hit
  // bits and LineSearchHit for what they test and clear none.
  bool match_msg(MsgRecord& msg, bool first_hit_only, bool decide);

  // Whether rejects_raw can decide anything for this specification: every
  // term is a plain pattern of printable ASCII without blanks.
  bool raw_prefilter_usable();
  // A quick look at a message as its base holds it (header fields and raw
  // text not yet decoded or parsed): true when the decisive pass is sure to
  // answer false for it, so that it need not be parsed. It answers false
  // (unsure) for any text that decoding could change under a term: bytes
  // outside printable ASCII and the line controls, "=" (quoted-printable,
  // encoded words), and a line declaring a transfer encoding. Only while
  // raw_prefilter_usable.
  bool rejects_raw(const MsgRecord& msg);

  // The terms as parsed; results[i] is term i's value in the last marking
  // pass.
  int32_t term_count() const { return item_count; }
  const search_item& term(int32_t i) const { return items[i]; }
  bool result(int32_t i) const { return i >= 0 && static_cast<size_t>(i) < results_.size() && results_[i]; }

  // A global "!": the search succeeds on a message that does not match.
  uint8_t negated_whole = 0;
  // 1 forward, -1 backward.
  int8_t direction = 1;

 private:
  // The hits of term i in the message (at most one when first_hit_only).
  uint32_t count_hits(int32_t i, MsgRecord& msg, bool first_hit_only);
  void prepare_finders();
  // One step of the decisive pass after a term: 1 the message matches, 0
  // it does not, -1 go on with the next term.
  static int decide_step(bool holds, bool last, uint8_t logic);

  std::vector<ascii_finder> raw_finders_;
  ascii_finder encoding_;
  int8_t raw_usable_ = -1;  // -1 not yet known

  std::vector<term_finder> finders_;
  std::vector<uint8_t> results_;
};
