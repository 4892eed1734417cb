// Loading a PCBoard message: its index entry, the 128-byte header it points
// at, and the text blocks after it with the extended headers of long names
// taken out; and the diagnostic dump.

#include <cstring>
#include <strings.h>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"
#include "ymb3/pcb.h"

namespace pcb_detail {
extern PcbState* state;
}
using pcb_detail::state;

namespace {

// Returns -1 unless both characters are digits, so blank or damaged fields are noticed by the
// caller.
int two_digits(const uint8_t* p) {
  if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
  return (p[0] - '0') * 10 + (p[1] - '0');
}

// "MM-DD-YY" and "HH:MM": a two-digit year below 80 is 2000 and later.
uint32_t header_time(const uint8_t* date, const uint8_t* time) {
  // The separators are not looked at, so a date whose second one was replaced by the sent mark
  // still reads correctly.
  const int mon = two_digits(date), day = two_digits(date + 3), year = two_digits(date + 6);
  const int hour = two_digits(time), min = two_digits(time + 3);
  // Zero stands for an unknown time.
  if (mon < 1 || day < 1 || year < 0 || hour < 0 || min < 0) return 0;
  ytm t;
  // tm_year counts from 1900: 95 stays 95 for 1995, and 05 becomes 105 for 2005.
  t.tm_year = year < 80 ? 100 + year : year;
  t.tm_mon = mon - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = min;
  const yseconds s = tm_to_seconds(&t);
  return s > 0 ? static_cast<uint32_t>(s) : 0;
}

void trim_right(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || static_cast<unsigned char>(s.back()) < 32)) s.pop_back();
}

// Takes the extended headers out of the text: the long receiver, sender
// and subject they carry.
std::string take_extended(const std::string& raw, std::string& to, std::string& from, std::string& subject) {
  std::string text, to1, to2, from1, from2;
  size_t at = 0;
  while (at < raw.size()) {
    // An extended header is recognised by the bytes FF 40 at the start of the text, after a CR or
    // right after another header. The same bytes in the middle of a line stay text.
    if (raw.size() - at >= 2 && static_cast<uint8_t>(raw[at]) == 0xFF && raw[at + 1] == 0x40) {
      const std::string ext = raw.substr(at, kPcbExtSize);
      // Advances by what was really there, so a header cut off at the end of the text also ends
      // the loop.
      at += ext.size();
      // The value occupies bytes 10 to 69, so a shorter piece cannot hold it and is dropped.
      if (ext.size() < 70) continue;
      const std::string fn = ext.substr(2, 7);
      std::string value = ext.substr(10, 60);
      // Halves are kept untrimmed until the end: the first must keep its 60 characters for the
      // second to join at the right place, and their order in the text does not matter. A
      // 70-character name has 60 in TO and 10 in TO2.
      if (strncasecmp(fn.c_str(), "TO     ", 7) == 0) to1 = value;
      else if (strncasecmp(fn.c_str(), "TO2    ", 7) == 0) to2 = value;
      else if (strncasecmp(fn.c_str(), "FROM   ", 7) == 0) from1 = value;
      else if (strncasecmp(fn.c_str(), "FROM2  ", 7) == 0) from2 = value;
      else if (strncasecmp(fn.c_str(), "SUBJECT", 7) == 0) {
        trim_right(value);
        subject = value;
      }
      continue;
    }
    size_t end = raw.find('\r', at);
    // The CR is copied with its line, and the next round starts just behind it, where a header may
    // stand.
    end = end == std::string::npos ? raw.size() : end + 1;
    text.append(raw, at, end - at);
    at = end;
  }
  to = to1 + to2;
  from = from1 + from2;
  trim_right(to);
  trim_right(from);
  return text;
}

}  // namespace

// Tries the place computed from the lowest number first, then searches the whole index. On success
// e.place tells where the entry was found; on failure e may hold another message's entry. Deleted
// entries are found too.
bool PcbArea::read_index(uint32_t msgno, PcbIndexEntry& e) {
  if (!rec_ || !rec_->idx.isopen()) return false;
  uint8_t raw[kPcbIndexSize];
  // With low 100, message 103 is expected at 3 * 64 = 192. A low of 0 means the base header has no
  // usable numbers and goes straight to the search.
  const uint32_t low = rec_->numbers.low;
  if (low && msgno >= low &&
      rec_->idx.read_at(static_cast<int64_t>(msgno - low) * kPcbIndexSize, raw, kPcbIndexSize) ==
          static_cast<long>(kPcbIndexSize)) {
    pcb_decode_index(raw, e);
    e.place = static_cast<int64_t>(msgno - low) * kPcbIndexSize;
    // The number stored in the entry must agree, since a gap in the numbering or a stale header
    // would lead to the wrong message.
    if (e.msgno == msgno) return true;
  }
  // The base header's lowest number disagrees with the index: look for it.
  const int64_t entries = rec_->idx.filelength() / kPcbIndexSize;
  // The first entry with the number wins, and a failed read ends the search.
  for (int64_t i = 0; i < entries; ++i) {
    if (rec_->idx.read_at(i * kPcbIndexSize, raw, kPcbIndexSize) != static_cast<long>(kPcbIndexSize)) break;
    if (get_le32(raw + 4) == msgno) {
      pcb_decode_index(raw, e);
      e.place = i * kPcbIndexSize;
      return true;
    }
  }
  return false;
}

// Expects msg.msgno to be set and returns 1 when the message was loaded, else 0. Names and subject
// come from the header, are replaced by longer ones found in the text, and have addresses split
// off last. A load without text therefore shows the short names.
int PcbArea::load(MsgRecord& msg, bool with_text, std::string* raw_text) {
  PcbIndexEntry e;
  if (!state || !rec_ || !rec_->msg.isopen() || !read_index(msg.msgno, e)) return 0;
  // Deleted messages have a negated offset and can still be loaded. It is widened before the sign
  // changes, because the lowest 32-bit value has no positive counterpart.
  const int64_t at = e.offset < 0 ? -static_cast<int64_t>(e.offset) : e.offset;
  uint8_t h[kPcbBlock];
  // Offsets below 128 would fall into the base header, so they count as damage.
  if (at < static_cast<int64_t>(kPcbBlock) ||
      rec_->msg.read_at(at, h, kPcbBlock) != static_cast<long>(kPcbBlock)) {
    report_damage(path(), msg.msgno, static_cast<uint64_t>(at), "the index points outside the message file");
    return 0;
  }
  msg.txtstart = static_cast<uint32_t>(e.offset);
  msg.txtblocks = h[9];
  // The block count includes the header itself: 5 blocks mean 4 * 128 = 512 bytes of text. A count
  // of 0 is kept from wrapping round.
  msg.txtlength = h[9] ? (h[9] - 1u) * kPcbBlock : 0;
  msg.timesread = 1;
  msg.pcb_status = static_cast<char>(h[0]);
  msg.pcb_exthdr = static_cast<char>(h[126]);
  msg.attr.assign(kAttrPvt, pcb_status_private(h[0]));
  msg.attr.assign(kAttrRcv, pcb_status_received(h[0]));
  // Byte 15 is the date's second separator, which doubles as the sent mark. Messages in local
  // areas are never shown as unsent.
  msg.attr.assign(kAttrUns, !(type & kAreaLocal) && h[15] != kPcbSent);
  msg.attr.assign(kAttrDel, h[120] == kPcbDeleted);
  msg.reply_to = mbf_to_long(get_le32(h + 5));
  msg.written = header_time(h + 10, h + 18);
  msg.arrived = 0;
  std::string to = pcb_field_text(h + 23, kPcbNameField), by = pcb_field_text(h + 58, kPcbNameField);
  std::string subject = pcb_field_text(h + 83, kPcbNameField);
  copy_bounded(msg.pcb_password, pcb_field_text(h + 108, 12).c_str(), sizeof msg.pcb_password);

  if (with_text || raw_text) {
    uint64_t n = msg.txtlength;
    // Counts what the file holds after the header, so a damaged block count cannot ask for more
    // than that.
    const int64_t in_file = rec_->msg.filelength() - at - kPcbBlock;
    if (static_cast<int64_t>(n) > in_file) {
      report_damage(path(), msg.msgno, static_cast<uint64_t>(at), "the text blocks run past the end of the message file");
      n = in_file > 0 ? static_cast<uint64_t>(in_file) : 0;
    }
    // A limit of zero or less yields no text at all.
    const uint64_t most = msgbase_settings.maxtext > 0 ? static_cast<uint64_t>(msgbase_settings.maxtext) : 0;
    if (n > most) n = most;
    std::string raw(static_cast<size_t>(n), '\0');
    const long got = n ? rec_->msg.read_at(at + kPcbBlock, raw.data(), raw.size()) : 0;
    raw.resize(got > 0 ? static_cast<size_t>(got) : 0);
    // Copied before line ends are changed or headers taken out, so the dump shows the stored
    // bytes.
    if (raw_text) *raw_text = raw;
    if (state->cr_lines == 0)
      for (char& c : raw)
        if (static_cast<uint8_t>(c) == kPcbLineEnd) c = '\r';
    // The padding of the last block goes, and with it any trailing control
    // characters; the text's own last line end stays.
    size_t keep = raw.size();
    while (keep && (raw[keep - 1] == ' ' || static_cast<unsigned char>(raw[keep - 1]) < 32)) --keep;
    // Looks for a CR in the part about to be cut off. "Hi", a CR and 125 blanks shrink to "Hi" and
    // get a single CR back; blank lines at the end are lost.
    const bool line_end = keep && raw.find('\r', keep) != std::string::npos;
    raw.resize(keep);
    if (line_end) raw += '\r';
    std::string ext_to, ext_from, ext_subject;
    const std::string text = take_extended(raw, ext_to, ext_from, ext_subject);
    // Long names replace the 25-character ones and are limited to 127 characters; an empty one
    // leaves the header's name in place.
    if (!ext_to.empty()) to = ext_to.substr(0, 127);
    if (!ext_from.empty()) by = ext_from.substr(0, 127);
    if (!ext_subject.empty()) subject = ext_subject;
    if (with_text) {
      // The text is copied without a terminator, so the buffer is made larger by kTextSpare.
      char* txt = YCALLOC(char, text.size() + kTextSpare);
      std::memcpy(txt, text.data(), text.size());
      if (msg.txt) YFREE(msg.txt);
      msg.txt = txt;
    }
  }
  // In net areas that are not e-mail the names may carry an address after '@'. In e-mail areas '@'
  // is part of the address itself and must stay.
  if ((type & kAreaNet) && !(type & kAreaEmail)) {
    const size_t at_by = by.find('@');
    if (at_by != std::string::npos) {
      msg.orig.set(by.c_str() + at_by + 1);
      msg.oorig = msg.orig;
      by.resize(at_by);
    }
    const size_t at_to = to.find('@');
    if (at_to != std::string::npos) {
      // For "BOB@2:5/6 +C [1:2/3]" the name becomes BOB, the address is read from the part after
      // '@', and the flags begin at its first blank.
      const std::string rest = to.substr(at_to + 1);
      to.resize(at_to);
      msg.dest.set(rest.c_str());
      msg.odest = msg.dest;
      const size_t blank = rest.find(' ');
      const std::string flags = blank == std::string::npos ? "" : rest.substr(blank);
      // Stops one short of the end because a '+' needs the letter behind it.
      for (size_t i = 0; i + 1 < flags.size(); ++i)
        if (flags[i] == '+') {
          // Setting bit 0x20 makes the letter lower case, so +C and +c are the same.
          const char c = static_cast<char>(flags[i + 1] | 0x20);
          if (c == 'c') msg.attr.set(kAttrCra);
          if (c == 'd') msg.attr.set(kAttrDir);
        }
      // An address in brackets is the sender's and replaces one taken from the sender's name
      // above.
      const size_t open = flags.find('[');
      if (open != std::string::npos) {
        msg.orig.set(flags.c_str() + open + 1);
        msg.oorig = msg.orig;
      }
    }
  }
  copy_bounded(msg.to, to.c_str(), sizeof msg.to);
  copy_bounded(msg.by, by.c_str(), sizeof msg.by);
  copy_bounded(msg.subject, subject.c_str(), sizeof msg.subject);
  return 1;
}

int PcbArea::load_hdr(MsgRecord& msg) {
  YTRACK("PcbLoadHdr");
  return load(msg, false);
}

int PcbArea::load_msg(MsgRecord& msg) {
  YTRACK("PcbLoadMsg");
  return load(msg, true);
}

// Returns the last line and stores the first in *head; null when the message cannot be loaded,
// with *head left alone. msg.txt ends up with the raw text as stored, not the converted one.
MsgLine* PcbArea::make_dump_msg(MsgLine** head, MsgRecord& msg) {
  YTRACK("PcbMakeDump");
  std::string raw_text;
  if (!load(msg, false, &raw_text)) return nullptr;
  PcbIndexEntry e;
  // load() hands back decoded fields, so the entry and the raw header are read a second time for
  // printing.
  read_index(msg.msgno, e);
  const int64_t at = e.offset < 0 ? -static_cast<int64_t>(e.offset) : e.offset;
  uint8_t h[kPcbBlock] = {};
  rec_->msg.read_at(at, h, kPcbBlock);
  char* txt = YCALLOC(char, raw_text.size() + kTextSpare);
  std::memcpy(txt, raw_text.data(), raw_text.size());
  if (msg.txt) YFREE(msg.txt);
  msg.txt = txt;

  MsgLine* cursor = AppendTextLine(nullptr, "Hexdump of PCBoard message header and text");
  *head = cursor;
  AppendFormattedLine(&cursor, "%s", std::string(78, '-').c_str());
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "Msgbase   : %s", path());
  AppendFormattedLine(&cursor, "BoardNo   : %u", board);
  // Printed with its sign, so a deleted message shows a negative offset.
  AppendFormattedLine(&cursor, "MsgOffset : %li", static_cast<long>(e.offset));
  AppendFormattedLine(&cursor, "Status    : '%c'", h[0]);
  // The number is shown both decoded and as its raw MBF bits, which helps when header and index
  // disagree.
  AppendFormattedLine(&cursor, "Msgno     : %li  (%08lXh)", static_cast<long>(mbf_to_long(get_le32(h + 1))),
                      static_cast<unsigned long>(get_le32(h + 1)));
  AppendFormattedLine(&cursor, "Refno     : %li  (%08lXh)", static_cast<long>(mbf_to_long(get_le32(h + 5))),
                      static_cast<unsigned long>(get_le32(h + 5)));
  AppendFormattedLine(&cursor, "Blocks    : %i", h[9]);
  AppendFormattedLine(&cursor, "Date/Time : %8.8s %5.5s", pcb_field_text(h + 10, 8).c_str(), pcb_field_text(h + 18, 5).c_str());
  int y = 0, m = 0, d = 0;
  // A day number of 0 has no date and prints as zeros.
  if (e.date) day_number_to_date(e.date, &y, &m, &d);
  AppendFormattedLine(&cursor, "IdxDate   : %02u-%02u-%02u (%u)", static_cast<unsigned>(m), static_cast<unsigned>(d),
                      static_cast<unsigned>(y ? y - 1900 : 0), e.date);
  AppendFormattedLine(&cursor, "DestName  : %-25.25s", pcb_field_text(h + 23, 25).c_str());
  AppendFormattedLine(&cursor, "ReplyDate : %li", static_cast<long>(mbf_to_long(get_le32(h + 48))));
  // The field has no terminator, so a string of exactly five bytes is built from it.
  AppendFormattedLine(&cursor, "ReplyTime : %5.5s", std::string(reinterpret_cast<const char*>(h + 52), 5).c_str());
  AppendFormattedLine(&cursor, "HasReply  : '%c'", h[57]);
  AppendFormattedLine(&cursor, "OrigName  : %-25.25s", pcb_field_text(h + 58, 25).c_str());
  AppendFormattedLine(&cursor, "Subject   : %-25.25s", pcb_field_text(h + 83, 25).c_str());
  AppendFormattedLine(&cursor, "Password  : %-12.12s", pcb_field_text(h + 108, 12).c_str());
  AppendFormattedLine(&cursor, "Active    : %u%s", h[120], h[120] == kPcbDeleted ? " (Deleted)" : "");
  AppendFormattedLine(&cursor, "Echoed    : '%c'", h[121]);
  AppendFormattedLine(&cursor, "Reserved  : %02Xh %02Xh %02Xh %02Xh ", h[122], h[123], h[124], h[125]);
  AppendFormattedLine(&cursor, "ExtHdrFlg : %02Xh", h[126]);
  AppendFormattedLine(&cursor, "Reserved2 : %02Xh", h[127]);
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "%s", "Message Base Header:");
  AppendFormattedLine(&cursor, "%s", "");
  // These come from the last time the base header was read, not from a new read.
  AppendFormattedLine(&cursor, "HighMsgno : %li", static_cast<long>(rec_->numbers.high));
  AppendFormattedLine(&cursor, "LowMsgno  : %li", static_cast<long>(rec_->numbers.low));
  AppendFormattedLine(&cursor, "Active    : %li", static_cast<long>(rec_->numbers.active));
  AppendFormattedLine(&cursor, "Locked    : %6.6s", std::string(reinterpret_cast<const char*>(rec_->base_header + 16), 6).c_str());
  AppendFormattedLine(&cursor, "%s", "");
  bool waiting = false;
  const uint32_t inf = get_le32(state->users_record + 385);
  const uint32_t size = get_le32(state->usersinf_header + 12);
  if (state->wide_open && inf && size) {
    uint8_t b = 0;
    // The waiting-mail bits start at the header word's offset in the user's record, one bit per
    // conference: board 13 is bit 5 of the second byte. Without open user files or a USERS.INF
    // record the answer stays No.
    const int64_t place = static_cast<int64_t>(inf - 1) * size + state->usersinf_first +
                          get_le16(state->usersinf_header + 4) + board / 8;
    if (state->usersinf.read_at(place, &b, 1) == 1) waiting = (b >> (board % 8)) & 1;
  }
  AppendFormattedLine(&cursor, "Mail Waiting: %s", waiting ? "Yes" : "No");
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "%s", "Lastreads from the USERS file:");
  AppendFormattedLine(&cursor, "%s", "");
  for (int32_t c = 0; c < state->conferences && c < 40; ++c) {
    // Taken from the raw record rather than lastreads, so the stored MBF bits can be shown beside
    // the decoded value.
    const uint32_t bits = get_le32(state->users_record + 225 + 4 * c);
    AppendFormattedLine(&cursor, "Board %4u : %10lu / %08lXh / %08lXh", static_cast<unsigned>(c),
                        static_cast<unsigned long>(mbf_to_long(bits)), static_cast<unsigned long>(mbf_to_long(bits)),
                        static_cast<unsigned long>(bits));
  }
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "%s", "Lastreads from the USERS.INF file:");
  AppendFormattedLine(&cursor, "%s", "");
  // These are stored as plain integers, so there is no separate raw form to print.
  for (int32_t c = 40; c < state->conferences; ++c)
    AppendFormattedLine(&cursor, "Board %4u : %10lu / %08lXh", static_cast<unsigned>(c),
                        static_cast<unsigned long>(state->lastreads[static_cast<size_t>(c)]),
                        static_cast<unsigned long>(state->lastreads[static_cast<size_t>(c)]));
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "%s", "Hexdump of message header:");
  AppendFormattedLine(&cursor, "%s", "");
  AppendHexDump(&cursor, h, kPcbBlock);
  return cursor;
}
