#pragma once
// The lines of a message text, split in place at their CRs, each with a
// class, so that a message-base writer can keep the body (with the AREA
// line, tearline and origin: classes 0-3) in the text and move the control
// lines into the base's own fields.

#include <cstddef>
#include <cstdint>
#include <vector>

enum message_line_class : int32_t {
  kLineBody = 0,
  kLineArea = 1,      // "AREA:", only before any body line
  kLineTear = 2,      // "---" or "--- ...", the lowest one only
  kLineOrigin = 3,    // " * Origin: ", below any tearline
  kLineIntl = 5,      // ^A"INTL "
  kLineFmpt = 6,      // ^A"FMPT "
  kLineTopt = 7,      // ^A"TOPT "
  kLineMsgid = 8,     // ^A"MSGID: "
  kLineReply = 9,     // ^A"REPLY: "
  kLinePid = 10,      // ^A"PID: "
  kLineSeenBy = 11,   // plain "SEEN-BY: ", below any tearline and origin
  kLineKludgeSeenBy = 12,  // ^A"SEEN-BY: "
  kLinePath = 13,     // ^A"PATH: "
  kLineCharset = 14,  // ^A"CHARSET: "
  kLineChrs = 15,     // ^A"CHRS: "
  kLineVia = 16,      // ^A"VIA: "
  kLineFlags = 17,    // ^A"FLAGS "
  kLineKludge = 18,   // any other line that begins with ^A
};

struct message_line {
  char* text;         // into the split text; see split() on termination
  int32_t length;
  int32_t line_class;
};

class message_line_index {
 public:
  // Bytes 0x8D in front of a line are skipped like LF when the soft-CR byte
  // is 10 (the default); with 0x8D they are text.
  void set_soft_cr(unsigned char soft_cr) { soft_cr_ = soft_cr; }
  unsigned char soft_cr() const { return soft_cr_; }

  // Splits `length` bytes of text in place at their CRs (each CR becomes a
  // NUL), skipping NUL and LF bytes (and soft CRs) in front of lines, and
  // appends the lines as body text. Returns the line count. A last line
  // without a CR is not terminated here: use its length.
  int32_t split(char* text, int32_t length);
  // Classifies the lines; returns the bytes of the lines of classes 0-3,
  // each counted with one byte for its line end.
  int32_t classify();

  int32_t count() const { return static_cast<int32_t>(items_.size()); }
  const message_line& line(int32_t i) const { return items_[static_cast<std::size_t>(i)]; }
  const std::vector<message_line>& lines() const { return items_; }

 private:
  unsigned char soft_cr_ = 10;
  std::vector<message_line> items_;
};
