// The file picker: reading one directory into the string picker's entry
// array, walking into the chosen subdirectory, and putting the process's
// current directory back whatever the way out.
//
// The picker changes the current directory as the user walks (the listing
// and the entry names are relative to it); the directory it started in is
// made current again on every return.

#include "yall/filepick.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "yall/dirsearch.h"
#include "yall/platform/files.h"
#include "yall/tracked_alloc.h"
#include "yall/winout.h"
#include "yall/ysearch.h"

namespace {

constexpr int kTitleCentred = 2;
constexpr int kFirstRoom = 100;

// What PickFileTitle needs; PickString only knows an open function without
// arguments. Saved and put back around each PickString, so a picker run
// from an open function does not disturb the outer one.
struct title_context {
  int title;
  int border_attr;
  PickOpenFunction open_function;
  std::string text;
};
title_context* g_title = nullptr;

void PickFileTitle() {
  const title_context* t = g_title;
  if (!t) return;
  if (t->title) SetWindowTitle(t->text.c_str(), kTitleCentred, t->border_attr);
  if (t->open_function) t->open_function();
}

// A null-terminated array of tracked strings, as PickString takes it.
struct entry_list {
  char** items = nullptr;
  int count = 0;
  int room = 0;

  entry_list() = default;
  entry_list(const entry_list&) = delete;
  entry_list& operator=(const entry_list&) = delete;
  ~entry_list() {
    for (int i = 0; i < count; ++i) YFREE(items[i]);
    if (items) YFREE(items);
  }

  bool add(const char* name, bool directory) {
    if (!items) {
      items = YMALLOC(char*, kFirstRoom);
      if (!items) return false;
      room = kFirstRoom;
    } else if (count + 1 >= room) {
      char** grown = YREALLOC(char*, items, room * 2);
      if (!grown) {
        items = nullptr;  // the reallocation freed the old array
        count = 0;
        return false;
      }
      items = grown;
      room *= 2;
    }
    size_t n = std::strlen(name);
    char* entry = YMALLOC(char, n + 2);
    if (!entry) return false;
    std::memcpy(entry, name, n);
    if (directory) entry[n++] = '/';
    entry[n] = 0;
    items[count++] = entry;
    items[count] = nullptr;
    return true;
  }
};

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The directory part (with its separator, or a lone drive) and the pattern.
void split_mask(const char* mask, std::string& directory, const char*& pattern) {
  const char* cut = nullptr;
  for (const char* p = mask; *p; ++p)
    if (is_separator(*p)) cut = p + 1;
  if (!cut && ((mask[0] >= 'A' && mask[0] <= 'Z') || (mask[0] >= 'a' && mask[0] <= 'z')) && mask[1] == ':')
    cut = mask + 2;
  if (!cut) cut = mask;
  directory.assign(mask, static_cast<size_t>(cut - mask));
  pattern = cut;
}

// The current directory's subdirectories and the files that match.
bool read_entries(entry_list& list, const char* pattern, bool case_sensitive) {
  ydirectory dir;
  if (!dir.open("")) return true;  // nothing to list
  while (dir.next()) {
    const char* name = dir.name();
    bool ok = true;
    if (dir.is_directory()) {
      if (std::strcmp(name, ".") != 0) ok = list.add(name, true);
    } else if (dir.is_file() && wildcard_match(name, pattern, !case_sensitive)) {
      ok = list.add(name, false);
    }
    if (!ok) return false;
  }
  return true;
}

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int compare_names(const char* a, size_t la, const char* b, size_t lb, bool ignore_case) {
  const size_t n = la < lb ? la : lb;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(ignore_case ? lower_ascii(a[i]) : a[i]);
    const unsigned char y = static_cast<unsigned char>(ignore_case ? lower_ascii(b[i]) : b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return la == lb ? 0 : la < lb ? -1 : 1;
}

}  // namespace

int PickFileEntryCompare(const char* a, const char* b, bool case_sensitive) {
  const bool a_dir = std::strchr(a, '/') != nullptr;
  const bool b_dir = std::strchr(b, '/') != nullptr;
  if (a_dir != b_dir) return a_dir ? -1 : 1;
  const size_t la = std::strlen(a) - (a_dir ? 1 : 0);
  const size_t lb = std::strlen(b) - (b_dir ? 1 : 0);
  if (!case_sensitive) {
    const int r = compare_names(a, la, b, lb, true);
    if (r) return r;
  }
  return compare_names(a, la, b, lb, false);
}

char* PickFile(int r1, int c1, int r2, int c2, int box, int border_attr, int window_attr, int bar_attr, int title,
               const char* mask, char* result, PickOpenFunction open_function, int case_sensitive, size_t result_size) {
  if (!result || result_size == 0) return nullptr;
  const std::string start_dir = platform::current_directory();
  std::string part;
  const char* pattern;
  split_mask(mask ? mask : "", part, pattern);

  char* chosen = nullptr;
  for (;;) {
    if (!part.empty() && change_dir(part.c_str()) != 0) break;
    std::string here = platform::current_directory();
    if (here.empty()) break;
    if (here.back() != '/') here += '/';

    entry_list list;
    if (!read_entries(list, pattern, case_sensitive) || list.count == 0) break;
    std::sort(list.items, list.items + list.count, [case_sensitive](const char* a, const char* b) {
      return PickFileEntryCompare(a, b, case_sensitive) < 0;
    });

    title_context context{title, border_attr, open_function, " " + here + pattern + " "};
    title_context* outer = g_title;
    g_title = &context;
    const int pick = PickString(r1, c1, r2, c2, box, border_attr, window_attr, bar_attr, list.items, 0, PickFileTitle);
    g_title = outer;
    if (pick < 0) break;

    const char* name = list.items[pick];
    const size_t n = std::strlen(name);
    if (name[n - 1] == '/') {
      part.assign(name, n - 1);
      continue;
    }
    const std::string full = here + name;
    if (full.size() < result_size) {
      std::memcpy(result, full.c_str(), full.size() + 1);
      chosen = result;
    }
    break;
  }
  if (!start_dir.empty()) change_dir(start_dir.c_str());
  return chosen;
}
