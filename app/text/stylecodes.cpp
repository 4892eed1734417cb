// Finding and drawing the styled segments of a line.

#include "app/text/stylecodes.h"

#include <cstring>

#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"

namespace {

// The screen gets pieces of at most this many characters.
constexpr size_t kPieceMax = 255;

int code_bit(char c) {
  switch (c) {
    case '*': return kStyleBold;
    case '/': return kStyleItalic;
    case '_': return kStyleUnderline;
    case '#': return kStyleReverse;
    default: return 0;
  }
}

// strchr finds the terminator in every set; the end of the text is in none.
bool in_set(const char* set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Characters that may not open or close a styled word: "* not this *",
// "-- signature --" and table borders would turn into styles otherwise.
bool bad_edge(char c) { return c == ' ' || c == '-' || c == '|' || c == '\\'; }

struct Segment {
  size_t start;  // first opening code
  size_t word;   // first character of the word (behind the opening run)
  size_t close;  // first closing code
  size_t end;    // behind the last closing code
  int mask;
};

enum class Candidate {
  kSegment,   // all of the segment holds
  kRejected,  // a candidate segment up to seg.end that fails a rule
  kRepeated,  // the opening run holds a code twice
  kAtEnd,     // the opening run ends the text
};

Candidate try_segment(const char* text, size_t length, size_t start, const char* punct, const char* stops,
                      Segment& seg) {
  seg.start = start;
  seg.mask = 0;
  bool repeated = false;
  size_t j = start;
  for (int bit; (bit = code_bit(text[j])) != 0; ++j) {
    if (seg.mask & bit) repeated = true;
    seg.mask |= bit;
  }
  seg.word = j;
  if (repeated) return Candidate::kRepeated;
  if (j >= length) return Candidate::kAtEnd;

  // The word ends at the first punctuation character that follows a code.
  size_t end = seg.word + 1;
  while (end < length && !(in_set(punct, text[end]) && code_bit(text[end - 1]))) ++end;
  seg.end = end;
  if (!code_bit(text[end - 1])) return Candidate::kRejected;

  int closing = 0;
  bool closing_repeated = false;
  size_t close = end;
  for (int bit; close > seg.word && (bit = code_bit(text[close - 1])) != 0; --close) {
    if (closing & bit) closing_repeated = true;
    closing |= bit;
  }
  seg.close = close;
  if (close == seg.word) return Candidate::kRejected;
  if (bad_edge(text[seg.word]) || bad_edge(text[close - 1])) return Candidate::kRejected;
  if (closing_repeated || closing != seg.mask) return Candidate::kRejected;
  for (size_t k = seg.word; k + 1 < close; ++k)
    if (in_set(stops, text[k])) return Candidate::kRejected;
  return Candidate::kSegment;
}

class StyledLine {
 public:
  StyledLine(int row, int column, bool strip, int colour, StyledTextPrint print)
      : row_(row), column_(column), next_column_(column), strip_(strip), colour_(colour), print_(print) {}

  void segment(const char* text, const Segment& seg) {
    int style = static_cast<int>(g_config->colours[ColourSlot(kColourStyleCodes, 1 + seg.mask)]);
    if (!strip_) {
      put(column_ + static_cast<int>(seg.start), style, text + seg.start, seg.end - seg.start, 0);
      return;
    }
    next_column_ += put(next_column_, colour_, text + drawn_, seg.start - drawn_, 0);
    next_column_ += put(next_column_, style, text + seg.word, seg.close - seg.word, 0);
    stripped_ += (seg.word - seg.start) + (seg.end - seg.close);
    drawn_ = seg.end;
  }

  // The rest of the line, and blanks for the codes taken out of it.
  void finish(const char* text, size_t length) {
    if (strip_) put(next_column_, colour_, text + drawn_, length - drawn_, stripped_);
  }

 private:
  // Prints count characters and then blanks, cut to one piece; returns the
  // columns printed.
  int put(int column, int attribute, const char* from, size_t count, size_t blanks) {
    char piece[kPieceMax + 1];
    size_t n = count < kPieceMax ? count : kPieceMax;
    std::memcpy(piece, from, n);
    size_t b = blanks < kPieceMax - n ? blanks : kPieceMax - n;
    std::memset(piece + n, ' ', b);
    n += b;
    piece[n] = '\0';
    if (n) print_(row_, column, attribute, piece);
    return static_cast<int>(n);
  }

  int row_;
  int column_;
  int next_column_;
  bool strip_;
  int colour_;
  StyledTextPrint print_;
  size_t drawn_ = 0;     // the text before this is on the screen
  size_t stripped_ = 0;  // codes left out so far
};

}  // namespace

void DrawStyledText(const char* text, int row, int column, bool strip, int colour, StyledTextPrint print) {
  if (!text || !print) return;
  const char* punct = g_config->stylecode_punct;
  const char* stops = g_config->stylecode_stops;
  const size_t length = std::strlen(text);
  StyledLine line(row, column, strip, colour, print);

  char prev = ' ';
  size_t i = 0;
  while (i < length) {
    if (code_bit(text[i]) && in_set(punct, prev)) {
      Segment seg;
      switch (try_segment(text, length, i, punct, stops, seg)) {
        case Candidate::kSegment:
          line.segment(text, seg);
          [[fallthrough]];
        case Candidate::kRejected:
          i = seg.end;
          prev = text[i - 1];
          continue;
        case Candidate::kRepeated:
          if (seg.word >= length) i = length;
          else {
            prev = text[seg.word];
            i = seg.word + 1;
          }
          continue;
        case Candidate::kAtEnd:
          i = length;
          continue;
      }
    }
    prev = text[i++];
  }
  line.finish(text, length);
}
