// Loading a Squish message: its frame and message header, the control
// information turned into control lines, and the text.
//
// Every length and offset read from the base is a claim to be checked
// against the file: a frame outside .sqd, or one whose used length is
// smaller than the message header, is refused (and reported); control
// information and text are read only as far as the frame's used length,
// the file and the configured maximum allow, so a damaged base never makes
// the loader read a negative or oversized length.

#include <cstring>
#include <string>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/squish.h"
#include "ymb3/squish_internal.h"

using namespace squish_detail;

bool SquishArea::read_frame(uint32_t offset, SqFrameHeader& f, uint32_t msgno, bool with_room) {
  const uint64_t length = sqd_length();
  if (offset < kSqBaseHeaderSize || static_cast<uint64_t>(offset) + kSqFrameHeaderSize > length) {
    report_damage("a frame lies outside the data file", "sqd", msgno, offset);
    return false;
  }
  uint8_t buf[kSqFrameHeaderSize];
  if (rec_->sqd.read_at(offset, buf, sizeof buf) != static_cast<long>(sizeof buf)) return false;
  sq_decode_frame(buf, f);
  if (with_room && static_cast<uint64_t>(offset) + kSqFrameHeaderSize + f.frame_length > length) {
    report_damage("a frame reaches past the end of the data file", "sqd", msgno, offset);
    return false;
  }
  return true;
}

namespace {

// A fixed-width name or subject: its characters up to the first zero or
// the width, terminated.
void take_text(char* dest, size_t size, const char* field, size_t width) {
  size_t n = strnlen(field, width);
  if (n >= size) n = size - 1;
  std::memcpy(dest, field, n);
  dest[n] = 0;
}

void take_address(ftn_node_address& a, const SqAddress& s) {
  a.zone = s.zone;
  a.net = s.net;
  a.node = s.node;
  a.point = s.point;
}

// The control information as control lines: each item behind a Ctrl-A up
// to the next Ctrl-A or the end, with CR; an "AREA:" item without its
// Ctrl-A. Information that does not begin with Ctrl-A gives no lines.
std::string control_lines(const char* ctrl, size_t n) {
  std::string out;
  size_t i = 0;
  while (i + 1 < n && ctrl[i] == '\001' && ctrl[i + 1] != 0) {
    ++i;
    size_t end = i;
    while (end < n && ctrl[end] != '\001' && ctrl[end] != 0) ++end;
    const bool area = end - i >= 5 && std::memcmp(ctrl + i, "AREA:", 5) == 0;
    if (!area) out += '\001';
    out.append(ctrl + i, end - i);
    out += '\r';
    i = end;
  }
  return out;
}

}  // namespace

int SquishArea::load(MsgRecord& msg, bool with_text) {
  if (!rec_ || !msgnos) return 0;
  // The message must be one of the area's; its entry is found by number,
  // since the index read under the last lock may hold another program's
  // messages that the numbers do not show yet.
  if (msgnos->PositionOf(msg.msgno) <= 0) return 0;
  const long position = find_index(msg.msgno);
  if (position < 0) return 0;
  const uint32_t offset = rec_->index[static_cast<size_t>(position)].frame_offset;

  // The frame header and the message header in one read; a short read
  // is the end of the file.
  uint8_t buf[kSqFrameHeaderSize + kSqMsgHeaderSize];
  const uint8_t* bytes = buf;
  long got = -1;
  if (offset >= kSqBaseHeaderSize)
    got = with_text ? rec_->sqd.read_at(offset, buf, sizeof buf)
                    : rec_->sqd_ahead.read(rec_->sqd, offset, sizeof buf, buf, &bytes, true);
  if (got < static_cast<long>(kSqFrameHeaderSize)) {
    report_damage("a frame lies outside the data file", "sqd", msg.msgno, offset);
    return 0;
  }
  if (got < static_cast<long>(sizeof buf)) {
    report_damage("a message header reaches past the end of the data file", "sqd", msg.msgno, offset);
    return 0;
  }
  SqFrameHeader f;
  sq_decode_frame(bytes, f);
  if (f.frame_length != 0 && f.total_length < kSqMsgHeaderSize) {
    report_damage("a frame's used length is smaller than the message header", "sqd", msg.msgno, offset);
    return 0;
  }
  SqMsgHeader h;
  sq_decode_msg_header(bytes + kSqFrameHeaderSize, h);
  const uint64_t header_at = static_cast<uint64_t>(offset) + kSqFrameHeaderSize;

  if (with_text) {
    std::string lines;
    uint64_t text = 0;
    const uint64_t data_at = header_at + kSqMsgHeaderSize;
    const uint64_t length = sqd_length();
    if (f.frame_length != 0) {
      // What follows the message header, as far as the frame says and the
      // file holds.
      uint64_t used = f.total_length - kSqMsgHeaderSize;
      const uint64_t in_file = length - data_at;
      if (used > in_file) used = in_file;
      uint64_t ctrl = f.ctrl_length;
      if (ctrl > used) {
        report_damage("the control information is longer than the frame's used length", "sqd", msg.msgno, offset);
        ctrl = used;
      }
      text = used - ctrl;
      if (ctrl) {
        std::string info(static_cast<size_t>(ctrl), '\0');
        long got = rec_->sqd.read_at(static_cast<int64_t>(data_at), info.data(), info.size());
        lines = control_lines(info.data(), got > 0 ? static_cast<size_t>(got) : 0);
      }
      const uint64_t most = msgbase_settings.maxtext > 0 ? static_cast<uint64_t>(msgbase_settings.maxtext) : 0;
      const uint64_t left = most > lines.size() ? most - lines.size() : 0;
      if (text > left) text = left;
      const uint64_t text_at = data_at + ctrl;
      char* buf = YMALLOC(char, lines.size() + text + 1 + kTextSpare);
      std::memcpy(buf, lines.data(), lines.size());
      long read = text ? rec_->sqd.read_at(static_cast<int64_t>(text_at), buf + lines.size(), static_cast<size_t>(text)) : 0;
      buf[lines.size() + (read > 0 ? static_cast<size_t>(read) : 0)] = 0;
      if (msg.txt) YFREE(msg.txt);
      msg.txt = buf;
    } else {
      char* buf = YMALLOC(char, 1 + kTextSpare);
      buf[0] = 0;
      if (msg.txt) YFREE(msg.txt);
      msg.txt = buf;
    }
  }

  msg.reply_to = h.reply;
  msg.reply_first = h.see[0];
  int more = 0;
  for (int i = 1; i < kSqSeeCount && more < kReplyMoreCount; ++i)
    if (h.see[i] != 0 && h.see[i] != h.see[i - 1]) msg.reply_more[more++] = h.see[i];
  take_text(msg.by, sizeof msg.by, h.from, kSqNameSize);
  take_text(msg.to, sizeof msg.to, h.to, kSqNameSize);
  take_text(msg.subject, sizeof msg.subject, h.subject, kSqSubjectSize);
  take_address(msg.oorig, h.orig);
  msg.orig = msg.oorig;
  take_address(msg.odest, h.dest);
  msg.dest = msg.odest;
  yseconds written = dos_stamp_to_seconds(h.date_written, nullptr);
  if (written == 0) {
    char date[kSqDateTimeSize + 1];
    take_text(date, sizeof date, h.date_time, kSqDateTimeSize);
    written = parse_fts_date(date);
    if (written < 0) written = 0;
  }
  msg.written = static_cast<uint32_t>(written);
  msg.arrived = static_cast<uint32_t>(dos_stamp_to_seconds(h.date_arrived, nullptr));
  sq_attr_from_base(h.attr, type, direct_switch(), msg.attr, msg.timesread);
  return 1;
}

int SquishArea::load_hdr(MsgRecord& msg) {
  YTRACK("SquishLoadHdr");
  return load(msg, false);
}

int SquishArea::load_msg(MsgRecord& msg) {
  YTRACK("SquishLoadMsg");
  return load(msg, true);
}
