// The diagnostic dump of a JAM message: every stored field of its header,
// index entry, the user's last-read record and the base header, the
// subfields one by one, and the raw header bytes. It shows what is stored,
// damage included: a header or subfield area cut short by the end of the
// file is shown as far as it goes.

#include <cstdio>
#include <cstring>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/ossvc.h"
#include "yall/tracked_alloc.h"
#include "ymb3/jam.h"
#include "ymb3/jam_internal.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

using namespace jam_detail;

namespace {

// Gathers what is stored for one message and formats it as a chain of text lines. Control starts
// at the index entry, whose offset leads to the message header; that header gives the extent of
// the subfields in .jhr and of the text in .jdt. Everything is read into buffers before the first
// line is made, and lengths taken from the file are cut to what the files hold. The helpers share
// one cursor, which moves along as lines are appended, so the order of calls is the order of the
// output.
const char* iso(char* buf, uint32_t seconds) {
  format_iso_time(buf, seconds);
  return buf;
}

// A 32-bit value has up to 32 binary digits, so buf needs 33 characters with the terminator.
const char* binary(char* buf, uint32_t value) { return int_to_binary(buf, value, 1); }

void empty_line(MsgLine** cursor) { AppendFormattedLine(cursor, "%s", ""); }

void title(MsgLine** cursor, const char* text) {
  empty_line(cursor);
  AppendFormattedLine(cursor, "%s", text);
  empty_line(cursor);
}

// Walks the subfields with pos never above length, so that length - pos cannot wrap. With length
// 30 and 10 data bytes in the first subfield, pos goes to 18; a second one claiming 9 bytes has
// its data at 26, is cut to 4, and the walk ends at 30.
void dump_subfields(MsgLine** cursor, const uint8_t* sub, uint32_t length) {
  AppendHexDump(cursor, sub, length);
  uint32_t pos = 0;
  while (pos < length) {
    // Fewer than 8 bytes cannot hold a subfield header; decoding them would read past the buffer.
    if (length - pos < kJamSubfieldHeaderSize) {
      AppendFormattedLine(cursor, "Error: SubfieldHdr at pos %u exceeds SubfieldLen (%u)!", pos, length);
      return;
    }
    // Bytes 2 and 3 of the subfield header are not decoded; they show only in the hex dump above.
    uint16_t id = get_le16(sub + pos);
    uint32_t data_length = get_le32(sub + pos + 4);
    uint32_t at = pos + kJamSubfieldHeaderSize;
    // Compared by subtraction, because at + data_length could wrap for a damaged length such as
    // 0xFFFFFFFF.
    if (data_length > length - at) {
      AppendFormattedLine(cursor, "Error: SubfieldData at pos %u is too long (%u)!  Cut to %u.", pos, data_length,
                          length - at);
      data_length = length - at;
    }
    // The data has no terminating zero, so the precision must bound what is printed. The number in
    // brackets is the full length, not the 60 shown at most.
    int shown = data_length < 60 ? static_cast<int>(data_length) : 60;
    AppendFormattedLine(cursor, "%05u [%3u]: \"%-*.*s\"", id, data_length, shown, shown,
                        reinterpret_cast<const char*>(sub + at));
    // Moves on by at least the 8 header bytes, so the loop ends even when subfields have no data.
    pos = at + data_length;
  }
}

}  // namespace

// Returns the last line, for the caller to go on from, and stores the first in *head. Without a
// usable index entry it returns null and leaves both *head and the message's text as they were.
MsgLine* JamArea::make_dump_msg(MsgLine** head, MsgRecord& msg) {
  YTRACK("JamArea::make_dump_msg");
  JamIndexEntry entry;
  if (!read_index(msg.msgno, entry) || entry.header_offset == kJamNoOffset) return nullptr;

  // Read from the file rather than taken from rec_->header, where a stored BaseMsgNum of 0 has
  // been replaced by 1. Zeroed first, so bytes a short read does not bring show as 0.
  uint8_t base_bytes[kJamBaseHeaderSize] = {};
  rec_->jhr.read_at(0, base_bytes, sizeof base_bytes);
  JamBaseHeader base;
  jam_decode_base_header(base_bytes, base);

  // Read without read_header, which refuses a header that lacks the signature; the dump must show
  // that one too.
  uint8_t raw[kJamMsgHeaderSize] = {};
  rec_->jhr.read_at(entry.header_offset, raw, sizeof raw);
  JamMsgHeader h;
  jam_decode_msg_header(raw, h);

  // In 64 bits, since an offset near 0xFFFFFFFF plus 76 would wrap to the start of the file.
  uint64_t sub_start = static_cast<uint64_t>(entry.header_offset) + kJamMsgHeaderSize;
  uint64_t jhr_length = length_of(rec_->jhr);
  uint64_t room = jhr_length > sub_start ? jhr_length - sub_start : 0;
  // With .jhr 2000 bytes long and the header at 1800, the subfields start at 1876 and have 124
  // bytes of room; a stored length of 300 becomes 124.
  uint32_t sub_length = h.subfield_len < room ? h.subfield_len : static_cast<uint32_t>(room);
  uint8_t* sub = YMALLOC(uint8_t, static_cast<size_t>(sub_length) + 1);
  long got = sub_length ? rec_->jhr.read_at(sub_start, sub, sub_length) : 0;
  // Only the bytes that were read count; the rest of the buffer is uninitialised.
  sub_length = got > 0 ? static_cast<uint32_t>(got) : 0;

  // The raw text replaces the record's, bounded like every load.
  uint64_t jdt_length = length_of(rec_->jdt);
  uint64_t text = h.txt_len;
  // A text offset at or past the end of .jdt gives 0 here instead of a wrapped difference.
  uint64_t in_file = jdt_length > h.offset ? jdt_length - h.offset : 0;
  if (text > in_file) text = in_file;
  // A negative maxtext means no limit.
  if (msgbase_settings.maxtext >= 0 && text > static_cast<uint64_t>(msgbase_settings.maxtext))
    text = static_cast<uint64_t>(msgbase_settings.maxtext);
  char* txt = YMALLOC(char, text + 16);
  long read = text ? rec_->jdt.read_at(h.offset, txt, static_cast<size_t>(text)) : 0;
  // A failed read leaves an empty string, so the record always gets a terminated text.
  txt[read > 0 ? read : 0] = 0;
  // The record owns its text: the old one is freed here and the new one stays with msg after the
  // return.
  if (msg.txt) YFREE(msg.txt);
  msg.txt = txt;

  char signature[5] = {};
  std::memcpy(signature, h.signature, 4);
  // d1 and b1 are reused from line to line, so one call may format only one date and one binary
  // value; a second in the same call would overwrite the first.
  char d1[kDateTextSize], b1[33];
  // This is the copy in memory. save_lastread sets its last_read_msg from lastread_index, so until
  // then it can differ from the user's present position.
  const JamLastRead& lr = rec_->lastread;

  MsgLine* cursor = AppendTextLine(nullptr, "Hexdump of JAM message header, subfields and text");
  *head = cursor;
  AppendFormattedLine(&cursor, "%s", "------------------------------------------------------------------------------");
  empty_line(&cursor);
  AppendFormattedLine(&cursor, "Msgbase       : %s", path());
  AppendFormattedLine(&cursor, "Signature     : %s", signature);
  AppendFormattedLine(&cursor, "Revision      : %u", h.revision);
  AppendFormattedLine(&cursor, "ReservedWord  : %u", h.reserved_word);
  AppendFormattedLine(&cursor, "SubfieldLen   : %lu", static_cast<unsigned long>(h.subfield_len));
  AppendFormattedLine(&cursor, "TimesRead     : %lu", static_cast<unsigned long>(h.times_read));
  AppendFormattedLine(&cursor, "MSGIDcrc      : %08lXh", static_cast<unsigned long>(h.msgid_crc));
  AppendFormattedLine(&cursor, "REPLYcrc      : %08lXh", static_cast<unsigned long>(h.reply_crc));
  AppendFormattedLine(&cursor, "ReplyTo       : %lu", static_cast<unsigned long>(h.reply_to));
  AppendFormattedLine(&cursor, "Reply1st      : %lu", static_cast<unsigned long>(h.reply_1st));
  AppendFormattedLine(&cursor, "ReplyNext     : %lu", static_cast<unsigned long>(h.reply_next));
  AppendFormattedLine(&cursor, "DateWritten   : %s (%08lXh)", iso(d1, h.date_written), static_cast<unsigned long>(h.date_written));
  AppendFormattedLine(&cursor, "DateReceived  : %s (%08lXh)", iso(d1, h.date_received), static_cast<unsigned long>(h.date_received));
  AppendFormattedLine(&cursor, "DateProcessed : %s (%08lXh)", iso(d1, h.date_processed), static_cast<unsigned long>(h.date_processed));
  AppendFormattedLine(&cursor, "MessageNumber : %lu", static_cast<unsigned long>(h.message_number));
  AppendFormattedLine(&cursor, "Attribute     : %08lXh (%sb)", static_cast<unsigned long>(h.attribute), binary(b1, h.attribute));
  AppendFormattedLine(&cursor, "Attribute2    : %08lXh (%sb)", static_cast<unsigned long>(h.attribute2), binary(b1, h.attribute2));
  AppendFormattedLine(&cursor, "Offset        : %lu", static_cast<unsigned long>(h.offset));
  AppendFormattedLine(&cursor, "TxtLen        : %lu", static_cast<unsigned long>(h.txt_len));
  AppendFormattedLine(&cursor, "PasswordCRC   : %08lXh", static_cast<unsigned long>(h.password_crc));
  AppendFormattedLine(&cursor, "Cost          : %lu", static_cast<unsigned long>(h.cost));

  title(&cursor, "Index Record:");
  AppendFormattedLine(&cursor, "UserCrc       : %08lXh", static_cast<unsigned long>(entry.user_crc));
  AppendFormattedLine(&cursor, "HeaderOffset  : %08lXh (%lu)", static_cast<unsigned long>(entry.header_offset),
                      static_cast<unsigned long>(entry.header_offset));

  title(&cursor, "Lastread Record:");
  // For a user without a record this is the number just past the last whole one: with three other
  // records it is 3, and a save would write at byte 48.
  AppendFormattedLine(&cursor, "Index         : %lu", static_cast<unsigned long>(rec_->lastread_pos));
  AppendFormattedLine(&cursor, "UserCrc       : %08lXh", static_cast<unsigned long>(lr.user_crc));
  AppendFormattedLine(&cursor, "UserId        : %08lXh", static_cast<unsigned long>(lr.user_id));
  AppendFormattedLine(&cursor, "Lastread      : %lu", static_cast<unsigned long>(lr.last_read_msg));
  AppendFormattedLine(&cursor, "Highread      : %lu", static_cast<unsigned long>(lr.high_read_msg));

  title(&cursor, "Base Header:");
  AppendFormattedLine(&cursor, "DateCreated   : %s (%08lXh)", iso(d1, base.date_created), static_cast<unsigned long>(base.date_created));
  AppendFormattedLine(&cursor, "ModCounter    : %lu", static_cast<unsigned long>(base.mod_counter));
  AppendFormattedLine(&cursor, "ActiveMsgs    : %lu", static_cast<unsigned long>(base.active_msgs));
  AppendFormattedLine(&cursor, "PasswordCRC   : %08lXh", static_cast<unsigned long>(base.password_crc));
  AppendFormattedLine(&cursor, "BaseMsgNum    : %lu", static_cast<unsigned long>(base.base_msg_num));
  AppendFormattedLine(&cursor, "HighWaterMark : %lu", static_cast<unsigned long>(base.high_water_mark));

  title(&cursor, "Subfields:");
  // The length here is the cut one, while SubfieldLen above shows the stored value; a difference
  // tells that the area runs past the file.
  dump_subfields(&cursor, sub, sub_length);
  YFREE(sub);

  title(&cursor, "Hexdump of message header:");
  AppendHexDump(&cursor, raw, kJamMsgHeaderSize);
  empty_line(&cursor);
  return cursor;
}
