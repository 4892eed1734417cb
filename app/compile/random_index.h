#pragma once
// The ".mdx" index of a random-text file, which the template engine reads
// to pick a paragraph at random without reading the whole text: one u32
// (little-endian) per paragraph, the file offset of its first line, in the
// order of the text; nothing else, so the number of paragraphs is the
// index's length / 4. Paragraphs are separated by blank lines (lines of
// blanks only); each blank line ends the paragraph before it, so two blank
// lines in a row give an empty paragraph between them. A text without
// lines gives the one offset 0.

// Builds the index of the text file (binary, configured share mode) into
// the index file; the template engine calls it when the index is missing or
// older than the text. Lines are read in pieces of up to 255 characters,
// but judged whole: the tail of a long line is no blank line of its own.
// False, with no index written, when the text cannot be opened or the index
// cannot be created; false also when a write fails.
bool BuildRandomIndex(const char* text_file, const char* index_file);
