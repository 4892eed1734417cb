#pragma once
// The compiled help file: the one form shared by the application's help
// compiler, which writes it from the help source, and the help viewer
// (yall/helpview.h), which pages through it. This header is the format's
// only description and holds its one reader; the writer and the soundness
// check stay with the compiler.
//
// Layout (all numbers little-endian):
//
//   offset             size          contents
//   0                  4             "*I" CR LF
//   4                  36 x (n + 1)  the index: n topic records, then one end record
//   4 + 36 (n + 1)     4             CR LF CR LF
//   8 + 36 (n + 1)     rest          the topics' lines, copied byte for byte from
//                                    the source, each topic from its "*B " line
//                                    through its "*E" line
//
// Index record (36 bytes): u16 help category, char[30] title (NUL-terminated,
// at most 29 characters, NUL-padded), i32 absolute file offset of the
// topic's first line after its "*B " line. The end record has category 0,
// an empty title and offset -1. The viewer opens the file as a stream and
// reaches a topic through its record; since the index starts at offset 0,
// "index offset + record offset" is the record offset itself.
//
// Topic text: a line beginning with "*P" (any case) ends a page, one
// beginning with "*E" ends the topic, and so does the "*B " line of the
// next topic. Lines are meant to be at most 79 characters; the reader cuts
// longer ones there. On a line, "^" starts and ends a link, "^^" is a
// literal "^"; a link opened and not closed on its line is plain text. A
// page offers at most 30 links; further ones are shown as plain text.
//
// The reads here never trust the file: they end at the end of the file
// whatever the records claim, and an index that runs out is a topic not
// found.

#include <cstddef>
#include <cstdint>

#include "yall/yfile.h"

constexpr size_t kHelpTitleSize = 30;   // title field, terminator included
constexpr size_t kHelpTitleMax = kHelpTitleSize - 1;
constexpr int64_t kHelpIndexRecordSize = 36;
constexpr int64_t kHelpIndexStart = 4;  // behind "*I" CR LF
constexpr int32_t kHelpEndOffset = -1;
constexpr size_t kHelpLineMax = 79;     // characters of a line that are read
constexpr int kHelpMaxLinks = 30;       // links of one page

// The size of the head (the "*I" line, n topic records, the end record and
// CR LF CR LF): the offset of the first topic's "*B " line.
constexpr int64_t HelpHeadSize(int64_t topics) { return 8 + kHelpIndexRecordSize * (topics + 1); }

struct HelpIndexRecord {
  uint16_t category = 0;
  char title[kHelpTitleSize] = {};
  int32_t offset = 0;
};

// Field by field from the stream's position. False when the file ends
// before 36 bytes. The title is terminated in any case; title_terminated
// (when given) tells whether the file's own title field held a terminator.
bool ReadHelpIndexRecord(yfile& file, HelpIndexRecord& record, bool* title_terminated = nullptr);

enum help_line_kind : int {
  kHelpLineText,
  kHelpLinePageEnd,   // "*P"
  kHelpLineTopicEnd,  // "*E"; also a "*B " line, so that a topic whose "*E"
                      // is missing in the source never runs into the next one
  kHelpLineFileEnd,   // nothing read
};
using HelpLine = char[kHelpLineMax + 1];

// One line from the stream's position: CR LF or LF ends it, at most 79
// characters are kept (the rest of a longer line is passed over, so that it
// never turns into a line of its own that could pass for a mark), trailing
// blanks, tabs and CRs are cut.
help_line_kind ReadHelpLine(yfile& file, HelpLine& line);

// Seek to index_offset, check the "*I" line and read records until one has
// the category (or the title, compared without regard to case); a hit
// positions the stream at index_offset + its offset. The index ends at the
// end record, at any record whose offset cannot point into the file
// (below 0) and where the file runs out. False when the "*I" line is
// missing or the topic is absent; record holds the record read last.
bool SeekHelpCategory(yfile& file, int64_t index_offset, int category, HelpIndexRecord& record);
bool SeekHelpTitle(yfile& file, int64_t index_offset, const char* title, HelpIndexRecord& record);

// Positions the stream at the start of page `page` (0 = the first) of the
// topic that starts at topic_start and returns the page reached: a topic
// with fewer pages stops at the start of its last page (a topic cut short
// ends where the file ends). A negative page gives 0 at the topic start.
int32_t SeekTopicPage(yfile& file, int64_t topic_start, int32_t page);

struct HelpLink {
  int32_t row = 0;     // page row of the line (0 = the first)
  int32_t column = 0;  // column of the link's first character as shown
  char text[kHelpLineMax + 1] = {};
};
// The links of a page (or a line) in the order they appear.
struct HelpLinkTable {
  int32_t count = 0;
  int32_t dropped = 0;  // links beyond kHelpMaxLinks, shown as plain text
  HelpLink links[kHelpMaxLinks];
};

// The line as shown (carets of links removed, "^^" one caret) into shown;
// each link closed on the line joins the table while it has room.
void LayoutHelpLine(const char* line, int32_t row, HelpLine& shown, HelpLinkTable& links);
