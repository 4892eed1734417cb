#pragma once
// Random lines of a text file: origins, taglines, names and other '@file'
// settings take one line of a file at random. A small index beside the text
// file (same name, extension ".sdx") holds the byte offset of every line as
// a u32 little-endian, in file order, no header; it is built on the first
// pick and rebuilt whenever the text file is newer than it, so that a pick
// reads one index entry and one line however large the text is. A line is
// one read of at most 511 bytes up to and including a line end, so a longer
// line has several entries.

#include <cstddef>

// Replaces the buffer's text by a random line of the file (the name resolved
// against the home directory): blanks and control characters trimmed at
// both ends, a pair of enclosing quotes removed, at most size - 1
// characters. When no line can be picked (the file cannot be read, it is
// empty, the index cannot be made) the buffer stays as it was. name may lie
// inside buffer. The draw comes from the run-time library's generator.
// Returns buffer.
char* PickRandomLine(char* buffer, size_t size, const char* name);
