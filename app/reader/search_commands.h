#pragma once
// The reader's searches: the two prompts that search the current area for
// a search specification (app/search/search_spec.h), FindString which
// walks the area from the reading position in the search text's
// direction, and the advanced search form, which collects an advanced
// search without running it.

#include <cstdint>

class Area;
struct MsgRecord;
class yelvar_search_manager;

// From the message after the reading position (before it, for a
// specification starting with "-"), the first message that matches (or,
// negated as a whole, does not) and that the twit filter does not skip:
// it is left in msg with its hits marked and becomes the reading position,
// and SearchSuccess plays. default_fields: 15 header and text, 7 header.
// Without one, or when Esc is pressed, SearchFailed plays and the reading
// position goes back to where it was; at the end of the area " No more
// matches found " is shown for up to 5 seconds. A progress meter titled
// " Advanced Search " follows the walk.
bool FindString(Area& area, MsgRecord& msg, const char* spec, int default_fields);

// FindString's walk without its sounds and notices, from the position
// start: the position of the message found, or 0 (escaped tells whether
// Esc stopped the walk). The message found is in msg, marked.
uint32_t SearchWalk(Area& area, MsgRecord& msg, yelvar_search_manager& sm, uint32_t start, bool& escaped);

// Reader commands 0xFF54 and 0xFF55: the search string prompt (the area's
// last search string to edit), then FindString with 15 or 7. A found
// message is shown from the record (repaint) with its hits; otherwise the
// message at the reading position is read again.
void SearchPromptAll();
void SearchPromptHeader();

// Reader command 0xFF7C: the " Advanced Search Manager " form. Its values
// are dropped when it closes: it searches nothing.
void AdvancedSearchDialog();

// The texts of the form's pick lists, by field: for tests and the form.
struct SearchFormList {
  const char* title;
  const char* const* entries;
  int count;
};
// 0 logic, 1 options, 2 direction, 3 messages, 4 action, 5 areas.
const SearchFormList& SearchFormListOf(int which);
// What choosing an entry puts into its field: the text after its first
// character, trimmed at both ends.
void SearchFormChoice(const char* entry, char* out, unsigned size);
