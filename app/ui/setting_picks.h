#pragma once
// The setting pick lists: the tagline, origin, user name, template, AKA
// and import character set of the area being read or the message being
// written, each chosen from the configured values and written into the
// current area's settings (AreaContext), where it holds until the area's
// settings are built again. A tagline or origin entry starting with "@"
// names a file whose lines are offered in a second list.
//
// Each list is the toolkit's PickString at row 6, column 0, in the first
// menu colour set, titled and with its status text and help category;
// with nothing to choose from, the list's notice shows for up to 10
// seconds or until a key, and nothing changes. Esc changes nothing.

#include <cstddef>

class Area;

// A line chosen from the file (a name without a path is taken from the
// configuration directory), shown as " %s " cut to screen width - 4;
// the line goes into out without the display blanks. 1 when one was
// chosen; 0 (with the notice) for a file that cannot be opened or has no
// lines, or after Esc.
int PickLineFromFile(const char* file, char* out, size_t size, const char* title, const char* notice);

// They work on the area's settings; an area that is not open (no settings)
// changes nothing.
int PickTagline(Area& area);     // 1 when a tagline was chosen
int PickOrigin(Area& area);      // 1 when an origin was chosen
int PickUsername(Area& area);    // always 1
int PickTemplate(Area& area);    // the index chosen, or -1
int PickAka(Area& area);         // always 1
int PickCharsetPair(Area& area); // always 1

// The display string of each list's entry i, for tests.
void TaglineDisplay(const char* entry, char* out, size_t size, int screen_width);
