#pragma once
// The pieces of the edit loop shared by its files (app/compose/edit_*.cpp):
// the editor file's stamp, the look at the edited lines (crosspost lines
// and quote statistics) and the cleaning of the lines around the internal
// editor.

#include <cstdint>
#include <string>

class Area;
struct ComposeEditArgs;
struct MsgRecord;

// What tells whether the external editor changed its file: the time of
// the last change as fine as the file system keeps it, the size and the
// bytes (file times step only at the kernel's timer tick, so an editor that
// writes within one tick would keep the time).
struct EditorFileStamp {
  bool exists = false;
  int64_t modify_time = 0;
  int64_t modify_nsec = 0;
  uint64_t size = 0;
  std::string bytes;
};
EditorFileStamp TakeEditorFileStamp(const char* path);
bool SameEditorFile(const EditorFileStamp& a, const EditorFileStamp& b);

// Looks at every line that is not a tearline, origin, hidden or control
// line: "XC:" and "XP:" lines become crosspost targets (appended to args'
// list; the line replaced or kept by the crosspost-list setting), the rest
// add their length to the total and, for quotes, to the quoted length.
// Then rebuilds the visible lines and sets msg.quote_pct.
void ScanEditedLines(Area& area, ComposeEditArgs& args, MsgRecord& msg);

// The quote percentage of a text of total characters, quoted of them
// quoted: 100 minus the rounded share of the rest (half up); 0 when empty.
int32_t QuotePercent(uint64_t total, uint64_t quoted);

// "*" any run and "?" any one character, case ignored, whole text.
bool EchoPatternMatch(const char* pattern, const char* text);

// Lines that the external editor left below the origin line (an editor
// that appends to its file puts them there) are the user's text: they are
// moved above the trailer (tagline, tearline and origin) of msg's raw
// text, keeping their order (blank lines at their end dropped); SEEN-BY
// and control lines stay below. Without
// this the parser took the first of them for the origin's remainder and
// the trailer written at the save dropped them all.
void LiftLinesBelowOrigin(MsgRecord& msg);

// Before the internal editor: hidden and control lines taken out unless
// the area shows them; every other line without trailing white space, with
// "\n" behind it when it ends hard, else a blank.
void PrepareLinesForEditor(const Area& area, MsgRecord& msg);
// After it: hard ends from the "\n" marks (or a quote that follows),
// trailing white space removed, "--" made "-- " in internet areas; the
// text no longer translated (the local charset at level 2) and the raw
// text rebuilt.
void TakeLinesFromEditor(const Area& area, MsgRecord& msg);
