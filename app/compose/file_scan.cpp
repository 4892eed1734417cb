// The scanner of requestable file names in a message's text. See
// file_scan.h.

#include "app/compose/file_scan.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "yall/strutil.h"

namespace {

// A hex escape takes in every hex digit behind it, so a digit or a letter from a to f put right
// after \xFF would change that byte.
constexpr char kDelimiters[] = "\"()+,./\\:;<=>[]| \xFF@";
constexpr char kSizeChars[] = ".,0123456789bBkKmMgG";

// strchr also finds the terminating zero, so without the first test the end of a text would count
// as a delimiter.
bool is_delimiter(char c) { return c != 0 && std::strchr(kDelimiters, c) != nullptr; }
bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool is_edge(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < '!' || u > 0x7F;
}

// "File:", "File :" and the like: the keyword (ignoring case) as the start
// of the first word, which ends in ":" or is followed by one. The value
// after the ":" and its blanks, or null.
const char* keyword_value(const char* t, const char* keyword) {
  const size_t n = std::strlen(keyword);
  if (strncasecmp(t, keyword, n) != 0) return nullptr;
  const char* p = t + n;
  while (*p && *p != ' ' && *p != ':') ++p;
  // The rest of the first word is skipped, so "Filename:ABC.ZIP" matches "File" too. With nothing
  // behind the ":" the result is an empty text, not null.
  if (*p == ':') return skip_blanks(const_cast<char*>(p + 1));
  while (*p == ' ') ++p;
  if (*p != ':') return nullptr;
  return skip_blanks(const_cast<char*>(p + 1));
}

void copy_to(char* dest, size_t size, const char* from, size_t n) {
  if (n >= size) n = size - 1;
  std::memcpy(dest, from, n);
  dest[n] = 0;
}

}  // namespace

// Returns 1 when the text has no letter or digit: it is emptied and the caller waits for another
// line. An empty text becomes one blank, which line() takes as a finished description.
int CleanFileDescription(char* d) {
  if (!d[0]) {
    std::strcpy(d, " ");
    return 0;
  }
  bool any = false;
  for (const char* p = d; *p; ++p) any = any || is_alnum(*p);
  if (!any) {
    d[0] = 0;
    return 1;
  }
  size_t n = std::strlen(d);
  while (n > 1 && is_edge(d[n - 1])) d[--n] = 0;
  return 0;
}

// Needs room for 260, 200 and 9 bytes in name, description and size. Returns 1 when the
// description must still come from a later line; text that does not start with a file name gives 0
// and leaves all three unchanged.
int ParseFileEntry(char* name, char* description, char* size, const char* text) {
  const char* first = text;
  while (*first && !is_delimiter(*first)) ++first;
  // The first delimiter must be a dot inside a word: "FOO.ZIP" passes, "a/b.zip" and "end. Next"
  // do not.
  if (*first != '.' || first == text || first[1] == 0 || is_delimiter(first[1])) return 0;

  const char* word_end = std::strchr(text, ' ');
  if (!word_end) word_end = text + std::strlen(text);
  const char* name_end = word_end;
  while (name_end > text && is_delimiter(name_end[-1])) --name_end;
  copy_to(name, 260, text, static_cast<size_t>(name_end - text));

  if (!description) return 0;
  if (*word_end == 0) {
    // The name ends the line: the description comes from the next one.
    return description[0] ? CleanFileDescription(description) : 1;
  }
  const char* p = name_end;
  if (*p != ' ')
    while (*p && *p != ' ') ++p;
  while (*p == ' ') ++p;

  bool skipped = false;
  // Leading words that look like numbers are dropped, and the first fitting one is kept as the
  // size. In "FOO.ZIP 123456 01-02-95 Text" the size is "123456" and the description "Text".
  // "01-02-95" stops at "-" after two digits, and "01.02.95" is cleared again by its equal marks
  // at 2 and 5.
  while (*p && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '[')) {
    if (!size[0]) {
      size_t run = std::strspn(p, kSizeChars);
      const char after = p[run];
      if (run >= 2 && after != 0 && after != '-' && after != '/' && after != '.') {
        copy_to(size, 9, p, run);
        const size_t n = std::strlen(size);
        if (n >= 6 && size[2] == size[5] && std::strchr("-/.", size[2])) size[0] = 0;
      }
    }
    while (*p && *p != ' ') ++p;
    while (*p == ' ') ++p;
    skipped = true;
  }
  if (*p)
    copy_to(description, 200, p, std::strlen(p));
  else
    std::strcpy(description, skipped ? " " : "");
  // The fallbacks turn round here: " " (only numbers followed the name) is emptied and gives 1, so
  // the next line is awaited, while "" (only blanks followed) becomes " " and ends the entry.
  return CleanFileDescription(description);
}

std::string PlainFileName(const char* name) {
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') base = p + 1;
  std::string s = base;
  // An empty result, also from a name ending in a separator, makes add_entry() skip the row.
  if (s == "." || s == "..") s.clear();
  return s;
}

bool RequestableFileScanner::extension_at(const char* dot) const {
  const size_t rest = std::strlen(dot);
  for (const std::string& ext : extensions_) {
    // Only the shorter length is compared, so ".ZIP" matches ".zipped" and also a ".z" that ends
    // the text. "*" stands for one character here, not for a run.
    const size_t n = ext.size() < rest ? ext.size() : rest;
    if (n == 0) continue;
    bool match = true;
    for (size_t i = 0; i < n && match; ++i) {
      const char e = ext[i];
      match = e == '?' || e == '*' ||
              std::toupper(static_cast<unsigned char>(e)) == std::toupper(static_cast<unsigned char>(dot[i]));
    }
    if (match) return true;
  }
  return false;
}

void RequestableFileScanner::drop_pending() {
  name_[0] = size_[0] = description_[0] = 0;
  counter_ = 0;
}

void RequestableFileScanner::add_entry() {
  const std::string name = PlainFileName(name_);
  if (!name.empty()) {
    char row[600];
    std::snprintf(row, sizeof row, " %-12s %8s %s", name.c_str(), size_, description_);
    set_width(row, 76);
    entries.emplace_back(row);
  }
  drop_pending();
}

// Takes one line per call; name, size, description and the waiting flags carry over between calls
// until both name and description are filled.
void RequestableFileScanner::line(const char* raw) {
  size_t skipped = 0;
  while (raw[skipped] && is_edge(raw[skipped])) ++skipped;
  const char* t = raw + skipped;

  if (next_line_) {
    const char* p = t;
    while (*p && *p != ' ') ++p;
    while (*p == ' ') ++p;
    copy_to(description_, sizeof description_, p, std::strlen(p));
    if (!description_[0]) std::strcpy(description_, " ");
    next_line_ = false;
  }
  // A line without letters or digits, such as a ruler, keeps the wait going.
  if (continuation_) {
    copy_to(description_, sizeof description_, t, std::strlen(t));
    continuation_ = CleanFileDescription(description_) != 0;
  }

  const bool pending = name_[0] != 0;
  if (!pending) {
    if (const char* value = keyword_value(t, "File") ? keyword_value(t, "File") : keyword_value(t, "Name")) {
      char word[260];
      copy_to(word, sizeof word, value, std::strcspn(value, " "));
      ParseFileEntry(name_, nullptr, size_, word);
      description_[0] = 0;
      return;
    }
  }
  if (!description_[0]) {
    if (const char* value = keyword_value(t, "Desc") ? keyword_value(t, "Desc") : keyword_value(t, "Note")) {
      copy_to(description_, sizeof description_, value, std::strlen(value));
      continuation_ = CleanFileDescription(description_) != 0;
    }
  }
  // Returns before the counter below, so such a line does not shorten the wait of a pending name.
  if (keyword_value(t, "Area")) return;

  const size_t length = std::strlen(raw);
  // Fixed columns are tested, hence raw and not t; 54 is 45 plus the 9 characters of " Origin: ",
  // which keeps every index inside the text.
  if (!name_[0] && length >= 54 && std::strncmp(raw + 45, " Origin: ", 9) == 0 &&
      std::strstr(raw + 25, " Bytes) ") && raw[16] == '/' && raw[19] == '/' && raw[24] == '(') {
    char word[260];
    copy_to(word, sizeof word, raw, std::strcspn(raw, " "));
    ParseFileEntry(name_, nullptr, size_, word);
    description_[0] = 0;
    next_line_ = true;
    return;
  }

  // A blank line ends a pending name with a blank description; with no name pending it forgets a
  // description read earlier.
  if (is_blank_text(t)) {
    if (name_[0])
      std::strcpy(description_, " ");
    else
      description_[0] = 0;
  }

  // A name at the line's start with a longer extension than three letters
  // is no file name; nor is it one further into the line.
  bool refused = false;
  if (!name_[0] && skipped <= 4) {
    continuation_ = ParseFileEntry(name_, description_, size_, t) != 0;
    const char* dot = std::strrchr(name_, '.');
    if (name_[0] && dot && std::strlen(dot + 1) > 3) {
      drop_pending();
      continuation_ = false;
      refused = true;
    }
  }
  if (!name_[0] && !refused) {
    for (const char* dot = std::strchr(t, '.'); dot; dot = std::strchr(dot + 1, '.')) {
      if (!extension_at(dot)) continue;
      // Walks back to the start of the word: "see (FOO.ZIP) now" is parsed from "F", giving
      // "FOO.ZIP" and "now". A bare ".ZIP" is rejected by the parse and the search goes on.
      const char* start = dot;
      while (start > t && !is_delimiter(start[-1])) --start;
      continuation_ = ParseFileEntry(name_, description_, size_, start) != 0;
      if (name_[0]) break;
    }
  }

  if (name_[0] && description_[0]) {
    add_entry();
  } else if (name_[0]) {
    // A name found in this call already counts 1, so the third later line without a description
    // drops it. One from a "File:" line returned earlier and lasts a line longer.
    if (counter_ >= 3)
      drop_pending();
    else
      ++counter_;
  }
}
