#pragma once
// The file picker: the subdirectories and the matching files of a directory
// in the string picker (yall/strpick.h), where choosing a subdirectory walks
// into it (".." goes up) and choosing a file gives its full path.

#include <cstddef>

#include "yall/paths.h"
#include "yall/strpick.h"

// mask is a directory part and a wildcard pattern ("/srv/files/*.zip",
// "in\*.pkt", "*.txt": the directory part is what comes before the last "/"
// or "\", or a lone "X:" drive; none is the current directory). The pattern
// follows wildcard_match (yall/ysearch.h), ignoring case unless
// case_sensitive is set. Subdirectories are listed as "name/" before the
// files, each group sorted by PickFileEntryCompare.
//
// The window is r1, c1, r2, c2 with the box set and attributes, as for
// PickString; with `title` set its top frame shows " " + the directory
// (ending in "/") + the pattern + " ", centred in the border attribute.
// open_function (may be null) runs after that each time a directory is
// shown.
//
// Returns result, holding the chosen file's full path, or null when the
// user left with Esc, a directory had nothing to list or could not be
// entered or read, or the path does not fit in result_size bytes (nothing
// is cut). The process's current directory is the same afterwards.
char* PickFile(int r1, int c1, int r2, int c2, int box, int border_attr, int window_attr, int bar_attr, int title,
               const char* mask, char* result, PickOpenFunction open_function, int case_sensitive,
               size_t result_size = kPathBufSize);

// The order of the file picker's entries, as strcmp: directories (holding
// "/") before files; within each, by name without the trailing "/",
// ignoring case (ASCII letters) with the exact order breaking ties, or only
// exactly when case_sensitive is set.
int PickFileEntryCompare(const char* a, const char* b, bool case_sensitive);
