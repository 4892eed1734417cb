// Loading a WildCat! message: its header at the index entry's offset and
// the text behind it, and the diagnostic dump of the stored header.
//
// The offset and the text length are claims checked against the data
// file: a header outside it is refused (and reported); a text is read only
// as far as the file and the configured maximum allow.

#include <cstring>
#include <string>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"
#include "ymb3/wcat.h"
#include "ymb3/wcat_internal.h"

using namespace wcat_detail;

namespace {

void take(char* dest, size_t size, const std::string& s) { copy_bounded(dest, s.c_str(), size); }

// Takes exactly four words in the order zone, net, node, point, the order put_address writes them
// in.
ftn_node_address address(const uint16_t (&a)[4]) { return ftn_node_address(a[0], a[1], a[2], a[3]); }

}  // namespace

// Loading, dumping, saving and the personal scan all reach a header through this check. The record
// is a parameter because the scan of an area that is not open brings its own. A caller that passes
// raw gets the undecoded bytes and must provide kWcHeaderSize of them.
bool WCatArea::read_header(WCatData& rec, const WcIndexEntry& e, WcHeader& h, uint8_t* raw) {
  uint8_t buf[kWcHeaderSize];
  uint8_t* bytes = raw ? raw : buf;
  // A short read counts as a failure too, so a header cut off by the end of the file is never
  // decoded.
  if (!rec.dat.isopen() || rec.dat.read_at(e.offset, bytes, kWcHeaderSize) != static_cast<long>(kWcHeaderSize)) {
    report_damage(".DAT", e.msgno, e.offset, "the message header lies outside the data file");
    return false;
  }
  // Decoded before it is checked, so h is overwritten even when false is returned; callers must
  // not use it then.
  wc_decode_header(bytes, h);
  // A header of another number, or none at all, is not this message.
  if ((h.magic != kWcMagic && h.magic != kWcMovedMagic) || h.msgno != e.msgno) {
    // The moved mark passes the test above, so an entry that still points at an old copy can be
    // read.
    report_damage(".DAT", e.msgno, e.offset, "the index entry points at no header of its message");
    return false;
  }
  return true;
}

// Returns 1 or 0, and msg is unchanged on 0. save_locked builds the whole header from the record,
// so a stored field not carried over here would be lost when a loaded message is saved again.
int WCatArea::load(MsgRecord& msg, bool with_text) {
  if (!rec_) return 0;
  const long position = find_entry(*rec_, msg.msgno);
  if (position < 0) return 0;
  const WcIndexEntry entry = rec_->index[static_cast<size_t>(position)];
  WcHeader h;
  if (!read_header(*rec_, entry, h)) return 0;

  msg.timesread = 1;
  msg.reply_to = h.reference;
  take(msg.by, sizeof msg.by, h.from);
  // Names are stored in upper case, so their case is made up here: "JOHN SMITH" becomes a
  // capitalized form. Saving upper-cases them again.
  capitalize_words(msg.by);
  take(msg.to, sizeof msg.to, h.to);
  capitalize_words(msg.to);
  take(msg.subject, sizeof msg.subject, h.subject);
  take(msg.wcat_orig_title, sizeof msg.wcat_orig_title, h.from_title);
  take(msg.wcat_dest_title, sizeof msg.wcat_dest_title, h.to_title);
  msg.wcat_orig_userid = h.from_userid;
  msg.wcat_dest_userid = h.to_userid;
  take(msg.wcat_network, sizeof msg.wcat_network, h.network);
  take(msg.wcat_int_attach, sizeof msg.wcat_int_attach, h.int_attach);
  take(msg.wcat_ext_attach, sizeof msg.wcat_ext_attach, h.ext_attach);
  msg.wcat_prev_unread = h.prev_unread;
  msg.wcat_next_unread = h.next_unread;
  msg.cost = h.cost;
  std::memcpy(msg.wcat_reserved, h.reserved, sizeof msg.wcat_reserved);
  msg.oorig = msg.orig = address(h.orig);
  msg.odest = msg.dest = address(h.dest);
  // Midnight is stored as 1 and ten seconds past it as 11, which leaves 0 to mean no time.
  msg.written = wc_time_of(h.written_date, h.written_time);
  msg.received = wc_time_of(h.read_date, h.read_time);
  msg.arrived = 0;
  // Only the low 16 bits come from the file: 0x00050001 with a stored 0x0100 becomes 0x00050100.
  // The header flags are applied afterwards, so they win where both speak of the same attribute.
  msg.attr.word[0] = (msg.attr.word[0] & ~0xFFFFu) | h.fido_attr;
  wc_apply_flags(h.flags, msg.attr);
  // Unsent is not stored but derived, and needs the local and sent bits to be final by now.
  msg.attr.assign(kAttrUns, msg.attr.has(kAttrLoc) && !msg.attr.has(kAttrSnt));
  // The length the header claims, which can be more than the text loaded below.
  msg.txtlength = h.text_length;
  msg.txtstart = entry.offset + kWcHeaderSize;

  if (with_text) {
    int64_t n = h.text_length;
    // A negative maximum means no limit.
    if (msgbase_settings.maxtext >= 0 && n > msgbase_settings.maxtext) n = msgbase_settings.maxtext;
    const int64_t length = rec_->dat.filelength();
    // Summed in 64 bits, since an offset near 4 GB plus the header would wrap in 32.
    const int64_t text_at = int64_t{entry.offset} + kWcHeaderSize;
    if (text_at + n > length) {
      report_damage(".DAT", entry.msgno, entry.offset, "the text runs past the end of the data file");
      // With a file of 10000 bytes and a header at 9000, the text begins at 9348, so a claimed
      // 1000 bytes are cut to 652. The check follows the cap, so a text whose capped part fits is
      // not reported.
      n = length > text_at ? length - text_at : 0;
    }
    char* buf = YCALLOC(char, static_cast<size_t>(n) + kTextSpare);
    // A failed read gives an empty text, and the load still succeeds.
    const long got = n ? rec_->dat.read_at(text_at, buf, static_cast<size_t>(n)) : 0;
    const size_t read = got > 0 ? static_cast<size_t>(got) : 0;
    // Control lines are stored with 0x00 where the text has Ctrl-A.
    for (size_t i = 0; i < read; ++i)
      if (buf[i] == 0) buf[i] = 1;
    // Set after the loop, which would otherwise have to spare it; the stored zeros are Ctrl-A by
    // now and no longer end the string early.
    buf[read] = 0;
    // The record owns its text, so the previous one is released before the new one takes its
    // place.
    if (msg.txt) YFREE(msg.txt);
    msg.txt = buf;
  }
  return 1;
}

int WCatArea::load_hdr(MsgRecord& msg) {
  YTRACK("WCatLoadHdr");
  return load(msg, false);
}

int WCatArea::load_msg(MsgRecord& msg) {
  YTRACK("WCatLoadMsg");
  return load(msg, true);
}

// Returns the last line and sets head to the first; on null, head is left alone. The message is
// loaded into msg, replacing its text. The header is then read a second time, because the record
// no longer has the stored spelling of names or the raw date fields.
MsgLine* WCatArea::make_dump_msg(MsgLine** head, MsgRecord& msg) {
  YTRACK("WCatMakeDump");
  if (!rec_) return nullptr;
  const long position = find_entry(*rec_, msg.msgno);
  if (position < 0 || !load(msg, true)) return nullptr;
  uint8_t raw[kWcHeaderSize];
  WcHeader h;
  if (!read_header(*rec_, rec_->index[static_cast<size_t>(position)], h, raw)) return nullptr;

  const auto time_text = [](uint32_t seconds, char (&buf)[40]) {
    buf[0] = 0;
    if (seconds) format_time(buf, sizeof buf, "%d %b %y  %H:%M:%S", seconds_to_tm(seconds));
    return buf;
  };
  char t1[40], t2[40];
  MsgLine* cursor = AppendTextLine(nullptr, "Hexdump of WildCat! message header and text");
  *head = cursor;
  AppendFormattedLine(&cursor, "%s", std::string(78, '-').c_str());
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "Path       : %s", path());
  AppendFormattedLine(&cursor, "MagicNumber: %08lXh", static_cast<unsigned long>(h.magic));
  AppendFormattedLine(&cursor, "MsgNumber  : %u", h.msgno);
  AppendFormattedLine(&cursor, "Orig       : %s", h.from.c_str());
  AppendFormattedLine(&cursor, "OrigTitle  : %s", h.from_title.c_str());
  // Narrowed to 32 bits first, so that 0xFFFFFFFF shows as -1 even where long has 64 bits.
  AppendFormattedLine(&cursor, "OrigUserID : %li", static_cast<long>(static_cast<int32_t>(h.from_userid)));
  AppendFormattedLine(&cursor, "Dest       : %s", h.to.c_str());
  AppendFormattedLine(&cursor, "DestTitle  : %s", h.to_title.c_str());
  AppendFormattedLine(&cursor, "DestUserID : %li", static_cast<long>(static_cast<int32_t>(h.to_userid)));
  AppendFormattedLine(&cursor, "Subject    : %s", h.subject.c_str());
  AppendFormattedLine(&cursor, "Network    : %s", h.network.c_str());
  // The raw fields stand beside the converted time, so a pair that names no valid time can still
  // be seen.
  AppendFormattedLine(&cursor, "MsgTime    : %s (%u, %li)", time_text(msg.written, t1), h.written_date,
                      static_cast<long>(static_cast<int32_t>(h.written_time)));
  AppendFormattedLine(&cursor, "ReadTime   : %s (%u, %li)", time_text(msg.received, t2), h.read_date,
                      static_cast<long>(static_cast<int32_t>(h.read_time)));
  AppendFormattedLine(&cursor, "mFlags     : %u (%04Xh)", h.flags, h.flags);
  AppendFormattedLine(&cursor, "Reference  : %u", h.reference);
  AppendFormattedLine(&cursor, "FidoFrom   : %u:%u/%u.%u", h.orig[0], h.orig[1], h.orig[2], h.orig[3]);
  AppendFormattedLine(&cursor, "FidoTo     : %u:%u/%u.%u", h.dest[0], h.dest[1], h.dest[2], h.dest[3]);
  AppendFormattedLine(&cursor, "MsgBytes   : %u", h.text_length);
  AppendFormattedLine(&cursor, "Int.Attach : %s", h.int_attach.c_str());
  AppendFormattedLine(&cursor, "Ext.Attach : %s", h.ext_attach.c_str());
  AppendFormattedLine(&cursor, "PrevUnread : %u", h.prev_unread);
  AppendFormattedLine(&cursor, "NextUnread : %u", h.next_unread);
  AppendFormattedLine(&cursor, "FidoFlags  : %u (%04Xh)", h.fido_attr, h.fido_attr);
  AppendFormattedLine(&cursor, "Cost       : %li", static_cast<long>(static_cast<int32_t>(h.cost)));
  std::string reserved;
  for (size_t i = 0; i < sizeof h.reserved; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", h.reserved[i]);
    if (i) reserved += ' ';
    reserved += b;
  }
  AppendFormattedLine(&cursor, "Reserved   : %s", reserved.c_str());
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "UserRecno  : %u (%s)", user_recno(), msgbase_main_user());
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "%s", "Hexdump of message header:");
  AppendFormattedLine(&cursor, "%s", "");
  // The bytes as read, not h encoded again, so whatever decoding cuts or drops still shows.
  AppendHexDump(&cursor, raw, kWcHeaderSize);
  return cursor;
}
