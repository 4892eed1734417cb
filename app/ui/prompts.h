#pragma once
// The one-line input prompt: a framed window on the wait row with the
// title in its frame and one edit field of 59 columns, and its file-name
// form, which also takes the configured short names of files and expands
// environment variables.
//
// The input window takes the question group's colours: box type, frame,
// window and title, the field in the input colour and, while edited, in
// the edit colour, padded with the box type's light shade.

#include <cstddef>

// How the field starts (start-up sets it from the editor settings): 2, the
// default, clears the old text on the first typed key (a cursor key keeps
// it); 1 edits the old text.
void SetInputEntryMode(int mode);

// Edits a copy of text (size bytes, at most size - 1 characters). Enter
// stores the entered text, trailing blanks removed, in text and answers
// whether it is not empty; Esc answers false and leaves text as it was, as
// does a window that cannot be opened.
bool InputLine(char* text, size_t size, const char* title, int help_category);
// InputLine; an accepted text equal to a FILESHORTNAME name (case ignored)
// becomes that name's file, and %NAME% and a leading "~" are expanded
// (an expansion that does not fit leaves the text as it was). False only
// when InputLine is.
bool InputFileName(char* text, size_t size, const char* title, int help_category);
