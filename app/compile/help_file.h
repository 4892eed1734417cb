#pragma once
// The compiled help file: the one form shared by the help compiler, which
// writes it from the help source, and the help viewer, which pages through
// it. This header is the format's only description.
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
// beginning with "*E" ends the topic. Lines are meant to be at most 79
// characters; the reader cuts longer ones there. On a line, "^" starts and
// ends a link, "^^" is a literal "^"; a link opened and not closed on its
// line is plain text. A page offers at most 30 links; further ones are
// shown as plain text.
//
// The reads here never trust the file: a truncated index, a title without
// its terminator or an offset outside the text part make HelpFileIsSound
// false (the compiler then builds the file again), and the viewer's reads
// end at the end of the file whatever the records claim.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class yfile;

constexpr size_t kHelpTitleSize = 30;   // title field, terminator included
constexpr size_t kHelpTitleMax = kHelpTitleSize - 1;
constexpr int64_t kHelpIndexRecordSize = 36;
constexpr int64_t kHelpIndexStart = 4;  // behind "*I" CR LF
constexpr int32_t kHelpEndOffset = -1;
constexpr size_t kHelpLineMax = 79;     // characters of a line the viewer shows
constexpr int kHelpMaxLinks = 30;       // links of one page

// The size of the head (the "*I" line, n topic records, the end record and
// CR LF CR LF): the offset of the first topic's "*B " line.
constexpr int64_t HelpHeadSize(int64_t topics) { return 8 + kHelpIndexRecordSize * (topics + 1); }

struct HelpIndexRecord {
  uint16_t category = 0;
  char title[kHelpTitleSize] = {};
  int32_t offset = 0;
};

// Field by field at the stream's position; true when all 36 bytes were
// written.
bool WriteHelpIndexRecord(yfile& file, const HelpIndexRecord& record);
// Field by field from the stream's position. False when the file ended
// before 36 bytes or the title has no terminator; the title is terminated
// in either case.
bool ReadHelpIndexRecord(yfile& file, HelpIndexRecord& record);

// True when the file is a whole compiled help file: the "*I" line, records
// up to an end record within the file, CR LF CR LF behind them, and every
// topic offset inside the text part at the start of a line.
bool HelpFileIsSound(const char* path);

// ---- reading topics (the viewer's side) ------------------------------------

enum help_line_kind : int {
  kHelpLineText,
  kHelpLinePageEnd,   // "*P"
  kHelpLineTopicEnd,  // "*E"; also a "*B " line, so that a topic whose "*E"
                      // is missing in the source never runs into the next one
  kHelpLineFileEnd,
};
using HelpLine = char[kHelpLineMax + 1];

// One line from the stream's position: at most 79 characters (the rest of a
// longer line is passed over), trailing white space cut.
help_line_kind ReadHelpLine(yfile& file, HelpLine& line);

// Seek to index_offset, check the "*I" line and read records until one has
// the category (or the title, compared without regard to case) or the end
// record; a hit positions the stream at index_offset + its offset. False
// when the "*I" line is missing, the topic is absent or the index ends
// early; record holds the record read last.
bool FindHelpCategory(yfile& file, int64_t index_offset, uint16_t category, HelpIndexRecord& record);
bool FindHelpTopic(yfile& file, int64_t index_offset, const char* title, HelpIndexRecord& record);

// Positions the stream at the start of page `page` (0 = the first) of the
// topic that starts at topic_start and returns the page reached: a topic
// with fewer pages stops at the start of its last page. A negative page
// gives 0 at the topic start.
int32_t SeekHelpPage(yfile& file, int64_t topic_start, int32_t page);

struct HelpLink {
  int32_t row = 0;     // page row of the line (0 = the first)
  int32_t column = 0;  // column of the link's first character as shown
  char text[kHelpLineMax + 1] = {};
};
// The links of the page on screen, in the order they appear.
struct HelpLinkTable {
  int32_t count = 0;
  int32_t dropped = 0;  // links beyond kHelpMaxLinks, shown as plain text
  HelpLink links[kHelpMaxLinks];
};

// The line as shown (carets of links removed, "^^" one caret) into shown;
// each link closed on the line joins the table while it has room.
void LayoutHelpLine(const char* line, int32_t row, HelpLine& shown, HelpLinkTable& links);

struct HelpPage {
  std::vector<std::string> lines;  // as shown
  HelpLinkTable links;
  bool last = false;  // ended by "*E" (or the end of the file), not by "*P"
};
// The page from the stream's position up to its "*P" or "*E" line; the
// stream is left behind that line.
void ReadHelpPage(yfile& file, HelpPage& page);
