// The search pattern object: builds the engine of its method on the first
// search and keeps it until the pattern or an option that shapes the engine
// changes; copies never share engines.

#include <new>

#include "yall/tracked_alloc.h"
#include "yall/ysearch.h"

// The engine pointers and the last outcome keep their initial values, so a copy starts with no
// engine and no result.
ysearch::ysearch(const ysearch& other) { copy_settings(other); }

ysearch& ysearch::operator=(const ysearch& other) {
  if (this != &other) {
    // Engines go before the texts change, because a fuzzy engine points into pattern_. The last
    // outcome is not copied, so the target keeps its own.
    drop_engines();
    copy_settings(other);
  }
  return *this;
}

ysearch::~ysearch() { drop_engines(); }

void ysearch::copy_settings(const ysearch& other) {
  second_text_ = other.second_text_;
  pattern_ = other.pattern_;
  method_ = other.method_;
  case_sensitive_ = other.case_sensitive_;
  reverse_ = other.reverse_;
  degree_ = other.degree_;
  found_value_ = other.found_value_;
  reverse_value_ = other.reverse_value_;
}

void ysearch::drop_engines() {
  delete regex_;
  delete fuzzy_;
  delete exact_;
  // search_value builds an engine only where the pointer is null, and the destructor deletes
  // again, so none may be left dangling.
  regex_ = nullptr;
  fuzzy_ = nullptr;
  exact_ = nullptr;
}

void ysearch::set_pattern(const char* text) {
  // Dropped even when the text is the same, since assigning pattern_ may move the text the fuzzy
  // engine points to.
  drop_engines();
  pattern_ = text ? text : "";
}

void ysearch::set_method(search_method method) {
  // An unchanged setting keeps the built engine, so setting it before each search costs no
  // rebuild.
  if (method_ == method) return;
  drop_engines();
  method_ = method;
}

void ysearch::set_case_sensitive(bool on) {
  if (case_sensitive_ == on) return;
  drop_engines();
  case_sensitive_ = on;
}

void ysearch::set_degree(int32_t degree) {
  if (degree_ == degree) return;
  drop_engines();
  degree_ = degree;
}

void ysearch::set_values(int32_t found_value, int32_t reverse_value) {
  // The values are read after matching and shape no engine, so nothing is dropped.
  found_value_ = found_value;
  reverse_value_ = reverse_value;
}

bool ysearch::search(const char* text) {
  int32_t value;
  return search_value(text, value);
}

bool ysearch::search_value(const char* text, int32_t& value) {
  if (!text) text = "";
  bool found = false;
  switch (method_) {
    case kSearchRegex:
      if (!regex_) {
        regex_ = YREQUIRE(new (std::nothrow) regex_matcher);
        // A pattern that fails to compile leaves the matcher in place but empty: later searches
        // find nothing and do not compile again.
        regex_->compile(pattern_.text(), kRegexExtended | (case_sensitive_ ? 0 : kRegexIgnoreCase));
      }
      found = regex_->match(text);
      break;
    case kSearchWildcard:
      // The wildcard matcher works from the pattern text each time, so has_engine() stays false
      // for this method.
      found = wildcard_match(text, pattern_.text(), !case_sensitive_);
      break;
    case kSearchApproximate:
      if (!fuzzy_) {
        fuzzy_ = YREQUIRE(new (std::nothrow) fuzzy_searcher);
        // The engine keeps a pointer to the pattern text, which lives in
        // pattern_ until set_pattern drops the engine with it.
        fuzzy_->prepare(pattern_.text(), degree_, case_sensitive_);
      }
      found = fuzzy_->find_first(text);
      break;
    // Any method value other than the three above searches as plain text.
    default:
      if (!exact_) {
        exact_ = YREQUIRE(new (std::nothrow) bmh_searcher);
        exact_->prepare(pattern_.text(), !case_sensitive_);
      }
      found = exact_->find(text);
      break;
  }
  last_found_ = found;
  // With the initial values this gives 1, or 0 when reversed, even if found is false; callers need
  // the return value to know about a match.
  last_value_ = reverse_ ? reverse_value_ : found_value_;
  value = last_value_;
  return found;
}

search_item::search_item(const search_item& other) : ysearch(other), logic(other.logic) {
  for (int i = 0; i < kLookCount; ++i) look[i] = other.look[i];
}

search_item& search_item::operator=(const search_item& other) {
  if (this != &other) {
    // The base assignment drops this item's engines and copies the pattern settings; only the
    // item's own fields remain to be copied.
    ysearch::operator=(other);
    logic = other.logic;
    for (int i = 0; i < kLookCount; ++i) look[i] = other.look[i];
  }
  return *this;
}
