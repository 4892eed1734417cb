// The diagnostic dump of a Squish message: every stored field of its
// message header, the base header, its index entry and its frame header,
// and the raw message header bytes. The message is loaded with its text,
// which the caller appends behind the dump.

#include <cstring>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/ossvc.h"
#include "yall/ytag.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"
#include "ymb3/squish.h"
#include "ymb3/squish_internal.h"

using namespace squish_detail;

namespace {

// Builds a readable listing of one stored message as a chain of lines. make_dump_msg finds the
// index entry, loads the message, reads the base, frame and message headers from .sqd again and
// decodes them, then prints them section by section. The helpers share a cursor that points to the
// last line of the chain and moves on with every append, so the order of the calls is the order of
// the output.
void empty_line(MsgLine** cursor) { AppendFormattedLine(cursor, "%s", ""); }

void title(MsgLine** cursor, const char* text) {
  empty_line(cursor);
  AppendFormattedLine(cursor, "%s", text);
  empty_line(cursor);
}

// Arguments for %lu must be unsigned long, and uint32_t may be a type of another width; passing it
// unconverted to a variable argument list would be undefined.
unsigned long ul(uint32_t v) { return static_cast<unsigned long>(v); }

// Prints a value in hexadecimal and decimal: 256 comes out as 00000100h (256).
void offset_line(MsgLine** cursor, const char* label, uint32_t v) {
  AppendFormattedLine(cursor, "%s: %08lXh (%lu)", label, ul(v), ul(v));
}

}  // namespace

// Sets head to the first line and returns the last one, so that the caller can go on appending
// there. On a null return head has not been touched.
MsgLine* SquishArea::make_dump_msg(MsgLine** head, MsgRecord& msg) {
  YTRACK("SquishMakeDump");
  if (!rec_ || !msgnos) return nullptr;
  // The number must be in both msgnos and the index. The position in msgnos serves only as a test;
  // the subscript comes from find_index.
  const long position = msgnos->PositionOf(msg.msgno) > 0 ? find_index(msg.msgno) : -1;
  if (position < 0) return nullptr;
  // Taken as a copy, so the entry stays valid whatever the load below does to the index in memory.
  const SqIndexEntry entry = rec_->index[static_cast<size_t>(position)];
  if (!load(msg, true)) return nullptr;

  // The headers are read from the file and not from rec_->header, so the dump shows what is stored
  // even while memory holds unwritten changes. The zeroed buffers give defined values for bytes
  // that a read does not fill.
  uint8_t base_bytes[kSqBaseHeaderSize] = {};
  rec_->sqd.read_at(0, base_bytes, sizeof base_bytes);
  SqBaseHeader base;
  sq_decode_base_header(base_bytes, base);
  uint8_t frame_bytes[kSqFrameHeaderSize] = {};
  rec_->sqd.read_at(entry.frame_offset, frame_bytes, sizeof frame_bytes);
  SqFrameHeader f;
  sq_decode_frame(frame_bytes, f);
  uint8_t raw[kSqMsgHeaderSize] = {};
  // The message header follows the frame header directly. The offset is widened before the
  // addition, so a frame near the 4 GB limit cannot wrap around to the start of the file.
  rec_->sqd.read_at(static_cast<int64_t>(entry.frame_offset) + kSqFrameHeaderSize, raw, sizeof raw);
  SqMsgHeader h;
  sq_decode_msg_header(raw, h);

  char d1[kDateTextSize], b1[40];
  MsgLine* cursor = AppendTextLine(nullptr, "Hexdump of Squish-style message header and text");
  *head = cursor;
  AppendFormattedLine(&cursor, "%s", "------------------------------------------------------------------------------");
  empty_line(&cursor);
  AppendFormattedLine(&cursor, "Msgbase        : %s", path());
  // The precision in these formats bounds how much is read, so a stored field that is full and has
  // no terminator does not run on into the next.
  AppendFormattedLine(&cursor, "From           : %-36.36s", h.from);
  AppendFormattedLine(&cursor, "To             : %-36.36s", h.to);
  AppendFormattedLine(&cursor, "Subject        : %-72.72s", h.subject);
  AppendFormattedLine(&cursor, "DateTime       : %-20.20s", h.date_time);
  AppendFormattedLine(&cursor, "OrigAddr       : %u:%u/%u.%u", h.orig.zone, h.orig.net, h.orig.node, h.orig.point);
  AppendFormattedLine(&cursor, "DestAddr       : %u:%u/%u.%u", h.dest.zone, h.dest.net, h.dest.node, h.dest.point);
  AppendFormattedLine(&cursor, "Umsgid         : %lu", ul(h.umsgid));
  AppendFormattedLine(&cursor, "Reply          : %lu", ul(h.reply));
  AppendFormattedLine(&cursor, "See            : %lu, %lu, %lu, %lu, %lu, %lu, %lu, %lu, %lu", ul(h.see[0]),
                      ul(h.see[1]), ul(h.see[2]), ul(h.see[3]), ul(h.see[4]), ul(h.see[5]), ul(h.see[6]),
                      ul(h.see[7]), ul(h.see[8]));
  AppendFormattedLine(&cursor, "Attr           : %08lXh (%sb)", ul(h.attr), int_to_binary(b1, h.attr, 1));
  format_dos_stamp(d1, h.date_written);
  AppendFormattedLine(&cursor, "DateWritten    : %s (%08lXh)", d1, ul(h.date_written));
  // d1 can be used again because the line above has already been formatted from it.
  format_dos_stamp(d1, h.date_arrived);
  AppendFormattedLine(&cursor, "DateArrived    : %s (%08lXh)", d1, ul(h.date_arrived));
  AppendFormattedLine(&cursor, "UTC-Offset     : %u", h.utc_offset);
  AppendFormattedLine(&cursor, "UserRecno      : %u (%s)", user_number(), msgbase_main_user());

  title(&cursor, "Message Base Record:");
  AppendFormattedLine(&cursor, "TotalMsgs      : %lu", ul(base.total_msgs));
  AppendFormattedLine(&cursor, "HighestMsg     : %lu", ul(base.highest_msg));
  AppendFormattedLine(&cursor, "NextMsgno      : %lu", ul(base.next_msgno));
  AppendFormattedLine(&cursor, "HighWaterMark  : %lu", ul(base.high_water));
  offset_line(&cursor, "FirstFrame     ", base.first_frame);
  offset_line(&cursor, "LastFrame      ", base.last_frame);
  offset_line(&cursor, "FirstFreeFrame ", base.first_free);
  offset_line(&cursor, "LastFreeFrame  ", base.last_free);
  offset_line(&cursor, "EndFrame       ", base.end_frame);
  AppendFormattedLine(&cursor, "Max/Skip/Days  : %lu  %lu  %u", ul(base.max_msgs), ul(base.skip_msgs), base.keep_days);

  title(&cursor, "Message Index Record:");
  offset_line(&cursor, "FrameOffset    ", entry.frame_offset);
  offset_line(&cursor, "MessageNumber  ", entry.msgno);
  offset_line(&cursor, "HashValue      ", entry.hash);

  title(&cursor, "Message Frame Record:");
  // A wrong frame mark is only noted in the output; the remaining fields are still listed for
  // diagnosis.
  AppendFormattedLine(&cursor, "Frame-ID       : %08lXh%s", ul(f.id),
                      f.id == kSqFrameId ? "" : " (error, should be AFAE4453h!)");
  // The frame header holds only the links to its neighbours, so its own offset comes from the
  // index entry.
  offset_line(&cursor, "ThisFrame      ", entry.frame_offset);
  offset_line(&cursor, "PrevFrame      ", f.prev);
  offset_line(&cursor, "NextFrame      ", f.next);
  AppendFormattedLine(&cursor, "FrameLength    : %lu", ul(f.frame_length));
  AppendFormattedLine(&cursor, "TotalLength    : %lu", ul(f.total_length));
  AppendFormattedLine(&cursor, "CtrlLength     : %lu", ul(f.ctrl_length));

  title(&cursor, "Hexdump of message header:");
  // Dumps the bytes as read, not the decoded fields, so they can be compared with the values
  // printed above.
  AppendHexDump(&cursor, raw, kSqMsgHeaderSize);
  empty_line(&cursor);
  return cursor;
}
