#pragma once
// The editor form of a message's lines (app/editor/model.h) and the way
// back. Composition brings the parsed line list into editor form before
// the internal editor runs and marks the line ends again afterwards, for
// the raw text to be rebuilt from the lines.

struct MsgLine;

// Into editor form: hidden lines are removed unless keep_hidden, control
// lines (the kludge bit) unless keep_kludges; every remaining line loses
// its trailing white space and ends in '\n' when it has the hard-end bit,
// else in a blank. Returns the new first line (null when no line is left).
MsgLine* LinesToEditorForm(MsgLine* first, bool keep_hidden, bool keep_kludges);

// Back from editor form: every line with a text gets the hard-end bit when
// its text holds a '\n' or the next line is a quote, and loses it
// otherwise; its trailing white space (the '\n' with it) is removed. In an
// internet area a line "--" becomes the signature separator "-- " with a
// hard end.
void LinesFromEditorForm(MsgLine* first, bool internet_area);
