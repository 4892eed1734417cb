// Regular expressions through glibc's POSIX interface. Every call runs in
// the "C" locale of this thread (uselocale), so that the code page's bytes
// above 127 are characters of their own and not broken UTF-8.

#include <locale.h>
#include <regex.h>

#include "yall/tracked_alloc.h"
#include "yall/ysearch.h"

namespace {

// Switches this thread to the "C" locale for its lifetime.
class c_locale_scope {
 public:
  c_locale_scope() {
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c_locale) old_ = uselocale(c_locale);
  }
  ~c_locale_scope() {
    if (old_) uselocale(old_);
  }
  c_locale_scope(const c_locale_scope&) = delete;
  c_locale_scope& operator=(const c_locale_scope&) = delete;

 private:
  locale_t old_ = static_cast<locale_t>(0);
};

}  // namespace

int regex_matcher::compile(const char* pattern, int flags) {
  release();
  int cflags = REG_NOSUB;
  if (flags & kRegexExtended) cflags |= REG_EXTENDED;
  if (flags & kRegexIgnoreCase) cflags |= REG_ICASE;
  if (flags & kRegexNewline) cflags |= REG_NEWLINE;
  regex_t* re = YMALLOC(regex_t, 1);
  int err;
  {
    c_locale_scope c_locale;
    err = regcomp(re, pattern ? pattern : "", cflags);
  }
  if (err != 0) {
    // A failed regcomp holds nothing that regfree would release.
    YFREE(re);
    return err;
  }
  re_ = re;
  return 0;
}

bool regex_matcher::match(const char* text, int flags) const {
  if (!re_) return false;
  int eflags = 0;
  if (flags & kRegexNotBol) eflags |= REG_NOTBOL;
  if (flags & kRegexNotEol) eflags |= REG_NOTEOL;
  c_locale_scope c_locale;
  return regexec(static_cast<const regex_t*>(re_), text ? text : "", 0, nullptr, eflags) == 0;
}

void regex_matcher::release() {
  if (!re_) return;
  {
    c_locale_scope c_locale;
    regfree(static_cast<regex_t*>(re_));
  }
  YFREE(re_);
  re_ = nullptr;
}
