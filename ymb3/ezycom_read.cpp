// Loading an Ezycom message: the 186-byte header at (msgno - 1) x 186 of
// the board's header file and the text where the header points, and the
// diagnostic dump. A stored length is never trusted for an allocation: the
// text is bounded by maxtext and by what the text file holds.

#include <cstring>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/ezycom.h"
#include "ymb3/ezycom_layout.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace ezycom_detail {
EzycomSettings* driver_settings();
}

// Fetches one stored header into raw, which must hold 186 bytes. Both load and make_dump_msg go
// through it, and the write side uses it before changing an existing message.
bool EzycomArea::read_raw(uint32_t msgno, uint8_t* raw) {
  // Cleared before any check, so a failed or short read leaves zeros behind what was read, never
  // stale bytes.
  std::memset(raw, 0, kEzycomHeaderSize);
  if (!rec_ || !rec_->hdr.isopen() || msgno == 0) return false;
  // Numbers start at 1: message 3 lies at 2 x 186 = 372. The cast comes first so that the product
  // is formed in 64 bits.
  const int64_t at = static_cast<int64_t>(msgno - 1) * kEzycomHeaderSize;
  const long got = rec_->hdr.read_at(at, raw, kEzycomHeaderSize);
  if (got == static_cast<long>(kEzycomHeaderSize)) return true;
  // Only a partial record counts as damage. In a 400-byte file, message 3 gets 28 bytes and is
  // reported, while message 4 would start at 558, gets nothing and is simply absent.
  if (got > 0) report_damage(file('H'), msgno, static_cast<uint64_t>(at), "the file ends inside the message header");
  return false;
}

// Fills msg from the header that msg.msgno selects. When that cannot be read it returns 0 with msg
// untouched. Without with_text, msg.txt keeps whatever it held before.
int EzycomArea::load(MsgRecord& msg, bool with_text) {
  uint8_t raw[kEzycomHeaderSize];
  if (!read_raw(msg.msgno, raw)) return 0;
  EzycomHeader h;
  ezycom_decode_header(raw, h);
  msg.reply_to = h.reply_to;
  msg.reply_first = h.reply_first;
  msg.txtstart = h.txtstart;
  // The stored length, kept even when the text loaded below is shorter.
  msg.txtlength = h.txtlength;
  msg.cost = h.cost;
  copy_bounded(msg.to, h.to, sizeof msg.to);
  copy_bounded(msg.by, h.by, sizeof msg.by);
  copy_bounded(msg.subject, h.subject, sizeof msg.subject);
  msg.odest = msg.dest = ftn_node_address(h.dest[0], h.dest[1], h.dest[2], h.dest[3]);
  msg.oorig = msg.orig = ftn_node_address(h.orig[0], h.orig[1], h.orig[2], h.orig[3]);
  ezycom_bytes_to_attrs(h.msgattr, h.netattr, msg.attr);
  // The whole byte is kept, since saving builds the stored byte from it again; timesread only
  // mirrors its read bit as 0 or 1.
  msg.ezycom_extattr = static_cast<char>(h.extattr);
  msg.timesread = (h.extattr & kEzycomExtRead) ? 1 : 0;
  // The file keeps the two 16-bit halves of a stamp exchanged, so they are put back before the
  // conversion.
  msg.written = static_cast<uint32_t>(dos_stamp_to_seconds(ezycom_swap_halves(h.posted), nullptr));
  msg.arrived = static_cast<uint32_t>(dos_stamp_to_seconds(ezycom_swap_halves(h.received), nullptr));
  if (with_text) {
    const int64_t in_file = rec_->txt.isopen() ? rec_->txt.filelength() : 0;
    uint64_t n = h.txtlength;
    // Summed in 64 bits: two large 32-bit values could otherwise wrap round and pass the test.
    if (static_cast<int64_t>(h.txtstart) + static_cast<int64_t>(n) > in_file) {
      report_damage(file('T'), msg.msgno, h.txtstart, "the text runs past the end of the text file");
      // With start 1000, length 500 and a file of 1200 bytes, 200 remain; with start 1300 nothing
      // does.
      n = in_file > static_cast<int64_t>(h.txtstart) ? static_cast<uint64_t>(in_file - h.txtstart) : 0;
    }
    const uint64_t most = msgbase_settings.maxtext > 0 ? static_cast<uint64_t>(msgbase_settings.maxtext) : 0;
    // This cap comes before the allocation, so a damaged length cannot ask for more than maxtext
    // plus the spare bytes. A maxtext of zero or less gives an empty text.
    if (n > most) n = most;
    char* txt = YCALLOC(char, n + kTextSpare);
    if (n) rec_->txt.read_at(h.txtstart, txt, static_cast<size_t>(n));
    // The record owns its text, so the former one is released before the pointer is replaced.
    if (msg.txt) YFREE(msg.txt);
    msg.txt = txt;
  }
  return 1;
}

int EzycomArea::load_hdr(MsgRecord& msg) {
  YTRACK("EzycomLoadHdr");
  return load(msg, false);
}

int EzycomArea::load_msg(MsgRecord& msg) {
  YTRACK("EzycomLoadMsg");
  return load(msg, true);
}

namespace {

// A byte as eight binary digits.
struct Bits {
  char text[9];
  explicit Bits(uint8_t v) {
    // Highest bit first: 0x05 becomes 00000101.
    for (int i = 0; i < 8; ++i) text[i] = (v >> (7 - i)) & 1 ? '1' : '0';
    text[8] = 0;
  }
};

}  // namespace

// On success head gets the first line and the cursor is returned; on failure the result is null
// and head is not set. Loading with text also replaces the text msg held.
MsgLine* EzycomArea::make_dump_msg(MsgLine** head, MsgRecord& msg) {
  YTRACK("EzycomMakeDump");
  if (!load(msg, true)) return nullptr;
  uint8_t raw[kEzycomHeaderSize];
  // Read again because load keeps neither the raw bytes nor the undecoded attribute bytes in msg.
  read_raw(msg.msgno, raw);
  EzycomHeader h;
  ezycom_decode_header(raw, h);
  const EzycomSettings* s = ezycom_detail::driver_settings();

  MsgLine* cursor = AppendTextLine(nullptr, "Hexdump of Ezycom-style message header and text");
  *head = cursor;
  AppendFormattedLine(&cursor, "%s", std::string(78, '-').c_str());
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "Msgbase  : %s", s ? s->msgbase_path.c_str() : "");
  AppendFormattedLine(&cursor, "BoardNo  : %u", board);
  AppendFormattedLine(&cursor, "From     : %-35.35s", h.by);
  AppendFormattedLine(&cursor, "To       : %-35.35s", h.to);
  AppendFormattedLine(&cursor, "Subject  : %-72.72s", h.subject);
  AppendFormattedLine(&cursor, "Orig     : %u:%u/%u.%u", h.orig[0], h.orig[1], h.orig[2], h.orig[3]);
  AppendFormattedLine(&cursor, "Dest     : %u:%u/%u.%u", h.dest[0], h.dest[1], h.dest[2], h.dest[3]);
  AppendFormattedLine(&cursor, "Reply    : %u  See : %u", h.reply_to, h.reply_first);
  AppendFormattedLine(&cursor, "Cost     : %u", h.cost);
  // The temporary Bits lives until the end of the full statement, so its text stays valid during
  // the call.
  AppendFormattedLine(&cursor, "MsgAttr  : %02Xh (%sb)", h.msgattr, Bits(h.msgattr).text);
  AppendFormattedLine(&cursor, "NetAttr  : %02Xh (%sb)", h.netattr, Bits(h.netattr).text);
  AppendFormattedLine(&cursor, "ExtAttr  : %02Xh (%sb)", h.extattr, Bits(h.extattr).text);
  char date[kDateTextSize];
  const uint32_t posted = ezycom_swap_halves(h.posted), received = ezycom_swap_halves(h.received);
  format_dos_stamp(date, posted);
  AppendFormattedLine(&cursor, "PostDate : %s (%08lXh)", date, static_cast<unsigned long>(posted));
  format_dos_stamp(date, received);
  AppendFormattedLine(&cursor, "RecvDate : %s (%08lXh)", date, static_cast<unsigned long>(received));
  AppendFormattedLine(&cursor, "StartPos : %lu", static_cast<unsigned long>(h.txtstart));
  AppendFormattedLine(&cursor, "MsgLength: %lu", static_cast<unsigned long>(h.txtlength));
  AppendFormattedLine(&cursor, "UserRecno: %u (%s)", s ? s->user_recno : 0, msgbase_main_user());
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "%s", "Hexdump of message header:");
  AppendFormattedLine(&cursor, "%s", "");
  // The header as loaded: the date fields with their halves exchanged.
  put_le32(raw + 33, posted);
  // Only the local copy changes, so that the hex dump agrees with the stamps printed above;
  // nothing is written to the file.
  put_le32(raw + 37, received);
  AppendHexDump(&cursor, raw, kEzycomHeaderSize);
  return cursor;
}
