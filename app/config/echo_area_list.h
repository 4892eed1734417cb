#pragma once
// The echo-area list: the areas (echo id, board or path, description) and
// the descriptions by echo id that the readers of other programs' area
// lists collect while the configuration is read. It lives for the whole
// reading, across every AREAFILE line, and serves the area definitions
// too: an area defined without an echo id takes the echo id (and, when it
// has none, the description) of the entry whose board or path text is its
// path.
//
// Paths are stored as this system reads them: "\" becomes "/", the path
// mapping is applied, a *.MSG directory gets its trailing separator and a
// Squish ("$") or JAM ("!") base loses one; a path that reads as a
// non-zero number is a board number, stored as decimal text.

#include <cstdint>

struct EchoAreaRecord {
  char echoid[81];
  char path[260];  // the board number as text, "$" or "!" and a base, or a directory
  char desc[45];
};

struct EchoDescriptionRecord {
  char echoid[81];
  char desc[45];
};

class EchoAreaList {
 public:
  // Tracked allocations: the pointer arrays and each record.
  EchoAreaRecord** areas = nullptr;
  EchoDescriptionRecord** descriptions = nullptr;
  int32_t area_count = 0;
  int32_t description_count = 0;

  EchoAreaList() = default;
  ~EchoAreaList() { clear(); }
  EchoAreaList(const EchoAreaList&) = delete;
  EchoAreaList& operator=(const EchoAreaList&) = delete;

  // Frees every record and both arrays.
  void clear();
  // Appends an area. path is a board number, or a base ("$" Squish, "!" JAM)
  // or *.MSG directory (see the top). A given description loses its leading
  // blanks and keeps 44 characters (a longer one also loses the blanks at
  // its new end); without one (null), the description recorded for the
  // echo id is taken.
  void add(const char* echoid, const char* path, const char* desc);
  // Appends a description record (80 and 44 characters, untrimmed).
  void add_description(const char* echoid, const char* desc);
  // The description recorded for the echo id (case ignored), or null.
  const char* find_description(const char* echoid) const;
  // The first area whose board or path text equals path (case ignored):
  // its echo id into echoid, its description into desc when that is blank;
  // true. False, and nothing changed, when there is none.
  bool echoid_by_path(char (&echoid)[81], const char* path, char (&desc)[45]) const;
  // The texts of the area at index; false when there is none.
  bool get(int32_t index, const char** echoid, const char** path, const char** desc) const;
};

// The run's list, kept for the readers' context and the area definitions.
EchoAreaList& echo_area_list();
