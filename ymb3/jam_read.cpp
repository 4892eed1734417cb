// Loading a JAM message: the index entry and header, the subfields turned
// into record fields and control lines, the reply chain, and the text.
//
// Every length and offset read from the base is a claim to be checked
// against the files: a header, subfield area or text that runs past the end
// of its file is cut there (or the message is absent), so a damaged base
// never makes a loader read past a file or allocate by a stored number.

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "yall/fatal.h"
#include "yall/platform/clock.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/jam.h"
#include "ymb3/jam_internal.h"
#include "ymb3/msgrecord.h"

using namespace jam_detail;

namespace {

// The bytes of subfields read with a message header: enough for the
// subfields of an ordinary message (names, subject, MSGID, SEEN-BY, PATH).
constexpr size_t kJamSubfieldReadAhead = 1024;
// The longest text read through the read-ahead buffer; longer ones are read
// directly.
constexpr uint64_t kJamTextReadAhead = 64 * 1024;

}  // namespace

bool JamArea::read_index(uint32_t msgno, JamIndexEntry& entry, bool ahead, bool refill) {
  if (!rec_ || rec_->damaged) return false;
  const uint32_t base = rec_->header.base_msg_num;
  // A number below the base has no entry (its position would be negative).
  if (msgno < base) return false;
  uint64_t at = static_cast<uint64_t>(msgno - base) * kJamIndexSize;
  uint8_t buf[kJamIndexSize];
  const uint8_t* bytes = buf;
  const long got = ahead ? rec_->jdx_ahead.read_at_time(rec_->jdx, at, sizeof buf, buf, &bytes, refill, rec_->ahead_now)
                         : rec_->jdx.read_at(at, buf, sizeof buf);
  if (got != static_cast<long>(sizeof buf)) return false;
  jam_decode_index(bytes, entry);
  return true;
}

bool JamArea::read_header(uint32_t offset, JamMsgHeader& h, bool ahead, bool refill) {
  if (!rec_ || rec_->damaged || offset == kJamNoOffset) return false;
  uint8_t buf[kJamMsgHeaderSize];
  const uint8_t* bytes = buf;
  const long got =
      ahead ? rec_->jhr_ahead.read_at_time(rec_->jhr, offset, sizeof buf, buf, &bytes, refill, rec_->ahead_now)
            : rec_->jhr.read_at(offset, buf, sizeof buf);
  if (got != static_cast<long>(sizeof buf)) return false;
  if (!jam_signature_ok(bytes)) return false;
  jam_decode_msg_header(bytes, h);
  return true;
}

long JamArea::read_header_block(uint32_t offset, JamMsgHeader& h, uint8_t* buf, size_t size, const uint8_t** block,
                                bool ahead) {
  *block = buf;
  if (!rec_ || rec_->damaged || offset == kJamNoOffset) return 0;
  const long got = ahead ? rec_->jhr_ahead.read_at_time(rec_->jhr, offset, size, buf, block, true, rec_->ahead_now)
                         : rec_->jhr.read_at(offset, buf, size);
  if (got < static_cast<long>(kJamMsgHeaderSize) || !jam_signature_ok(*block)) return 0;
  jam_decode_msg_header(*block, h);
  return got;
}

namespace {


void add_control(std::string& out, const char* name, std::string_view value) {
  out += '\001';
  out += name;
  out += value;
  out += '\r';
}

// A long SEEN-BY or PATH value goes on several lines, each cut at the last
// blank at or before the width; a value without such a blank is cut at the
// width itself.
void add_split(std::string& out, const char* prefix, std::string_view value, size_t width) {
  while (value.size() > width) {
    size_t cut = value.rfind(' ', width);
    const bool at_blank = cut != std::string_view::npos && cut != 0;
    if (!at_blank) cut = width;
    out += prefix;
    out += value.substr(0, cut);
    out += '\r';
    value.remove_prefix(at_blank ? cut + 1 : cut);
  }
  out += prefix;
  out += value;
  out += '\r';
}

// The control lines and trailing lines a load builds from the subfields;
// a header-only load wants none of them, and a list row only the fields
// the list shows.
struct LoadedLines {
  std::string control;
  std::string trailing;  // SEEN-BY and PATH
  bool wanted = true;
  bool list_row = false;

  void control_line(const char* name, std::string_view value) {
    if (wanted) add_control(control, name, value);
  }
  void trailing_split(const char* prefix, std::string_view value, size_t width) {
    if (wanted) add_split(trailing, prefix, value, width);
  }
};

// A subfield's value as it lies in the subfield area: its bytes, and how
// many may be read from its start (to the end of the area), so that a value
// is copied and tested in whole words. A value ends at a zero byte before
// its length; the texts of the record end there by themselves, so only the
// lines built from a value measure it.
struct Value {
  const char* data;
  size_t size;      // the subfield's length
  size_t readable;  // bytes from data to the end of the area, size at least
};

// The tests of a whole word are exact: a byte's high bit is set in the
// result for a byte below n (n up to 0x80), and otherwise only above a byte
// that is (the borrow runs upwards), so no byte is flagged below the first
// one that is below n.
constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kEveryHighBit = 0x8080808080808080ull;

uint64_t word_at(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

uint64_t bytes_below(uint64_t w, uint8_t n) { return (w - kEveryByte * n) & ~w & kEveryHighBit; }
uint64_t bytes_equal(uint64_t w, uint8_t b) { return bytes_below(w ^ (kEveryByte * b), 1); }

// Printable ASCII other than "=" (MsgRecord::plain_texts): the bytes that
// are not flagged here (the carry of w + 1 runs upwards too; a byte of
// 0x7F or more is flagged).
uint64_t not_plain(uint64_t w) {
  return bytes_below(w, 0x20) | ((w | (w + kEveryByte)) & kEveryHighBit) | bytes_equal(w, '=');
}
bool plain_byte(unsigned char c) { return c >= 0x20 && c <= 0x7E && c != '='; }

// The bytes of the word at byte at of a text of n bytes that lie in it.
uint64_t bytes_before(size_t n, size_t at) {
  if (at >= n) return 0;
  return n - at >= 8 ? ~0ull : (1ull << (8 * (n - at))) - 1;
}

bool plain_value(const Value& v) {
  if (v.readable >= v.size + 7) {
    uint64_t flagged = 0;
    for (size_t at = 0; at < v.size; at += 8) flagged |= not_plain(word_at(v.data + at)) & bytes_before(v.size, at);
    return flagged == 0;
  }
  for (size_t i = 0; i < v.size; ++i)
    if (!plain_byte(static_cast<unsigned char>(v.data[i]))) return false;
  return true;
}

// The window of a short value, copied whole.
constexpr size_t kWindow = 64;

// The value's bytes into dest of room bytes (more than kWindow), cut to
// room - 1 and terminated. A short value is copied with its window, the
// bytes behind it in the area landing behind the terminator: one copy of a
// known length in place of one the compiler cannot see, which starts the
// string instruction (slow to start) for each of the dozen short values of
// a header.
void copy_value(char* dest, size_t room, const Value& v) {
  if (v.size < kWindow && v.readable >= kWindow) {
    std::memcpy(dest, v.data, kWindow);
    dest[v.size] = 0;
    return;
  }
  const size_t n = v.size < room - 1 ? v.size : room - 1;
  std::memcpy(dest, v.data, n);
  dest[n] = 0;
}

template <size_t N>
void put_value(char (&field)[N], const Value& v) {
  static_assert(N > kWindow);
  copy_value(field, N, v);
}

// The same for a text that the header read decodes: its bit of
// plain_texts tells whether the text put is plain.
template <size_t N>
void put_decoded_value(MsgRecord& msg, uint8_t bit, char (&field)[N], const Value& v) {
  put_value(field, v);
  const bool plain = v.size < kPlainTextMax && v.size < N && plain_value(v);
  msg.plain_texts = static_cast<uint8_t>(plain ? msg.plain_texts | bit : msg.plain_texts & ~bit);
}

// The value as a terminated text, for the readers that take one
// (addresses, FLAGS): on the stack when it fits, as nearly every value does.
class ValueText {
 public:
  const char* of(const Value& v) {
    if (v.size < sizeof small_) {
      copy_value(small_, sizeof small_, v);
      return small_;
    }
    large_.assign(v.data, v.size);
    return large_.c_str();
  }

 private:
  char small_[256];
  std::string large_;
};

// The value up to its zero byte, for the lines.
std::string_view measured(const Value& v) { return std::string_view(v.data, strnlen(v.data, v.size)); }

// The address of a MSGID value that starts with one.
void take_msgid_address(MsgRecord& msg, const char* value) {
  char domain[sizeof msg.orig_domain] = "";
  msg.msgid_addr.set(value, domain, sizeof domain);
  if (domain[0]) copy_bounded(msg.orig_domain, domain, sizeof msg.orig_domain);
  if (msg.orig.net == 0 && msg.msgid_addr.net != 0) msg.orig = msg.msgid_addr;
}

// The subfields that fill the fields a message list row shows.
bool list_field(uint16_t id) {
  switch (id) {
    case kJamSenderName:
    case kJamReceiverName:
    case kJamSubject:
    case kJamFlags: return true;
    default: return false;
  }
}

// The subfields that fill fields of the record (the others give lines only).
bool header_field(uint16_t id) {
  switch (id) {
    case kJamOAddress:
    case kJamDAddress:
    case kJamSenderName:
    case kJamReceiverName:
    case kJamMsgId:
    case kJamReplyId:
    case kJamSubject:
    case kJamPid:
    case kJamFlags: return true;
    default: return false;
  }
}

// The subfields into the record and the lines. A subfield whose length
// runs past the subfield area is cut there; *cut_at is then its position
// in the area (else it is left alone).
void walk_subfields(MsgRecord& msg, const uint8_t* sub, uint32_t length, bool net_area, LoadedLines& lines,
                    uint32_t* cut_at) {
  bool have_orig = false, have_dest = false;
  uint32_t pos = 0;
  ValueText text;
  while (length - pos >= kJamSubfieldHeaderSize) {
    uint16_t id = get_le16(sub + pos);
    uint32_t data_length = get_le32(sub + pos + 4);
    pos += kJamSubfieldHeaderSize;
    if (data_length > length - pos) {
      *cut_at = pos - kJamSubfieldHeaderSize;
      data_length = length - pos;
    }
    const Value raw{reinterpret_cast<const char*>(sub + pos), data_length, length - pos};
    pos += data_length;
    // A subfield that only becomes a control line is passed over when no
    // lines are wanted.
    if (!lines.wanted && !(lines.list_row ? list_field(id) : header_field(id))) continue;
    const std::string_view value = lines.wanted ? measured(raw) : std::string_view();
    bool address = false;
    const char* address_text = nullptr;
    switch (id) {
      case kJamOAddress:
        if (have_orig) break;
        address_text = text.of(raw);
        msg.oorig.set(address_text, msg.orig_domain, sizeof msg.orig_domain);
        msg.orig = msg.oorig;
        NoteGivenAddress(msg.orig_given, address_text);
        have_orig = address = true;
        break;
      case kJamDAddress:
        if (have_dest) break;
        address_text = text.of(raw);
        msg.odest.set(address_text, msg.dest_domain, sizeof msg.dest_domain);
        msg.dest = msg.odest;
        NoteGivenAddress(msg.dest_given, address_text);
        have_dest = address = true;
        break;
      case kJamSenderName: put_decoded_value(msg, kPlainBy, msg.by, raw); break;
      case kJamReceiverName: put_decoded_value(msg, kPlainTo, msg.to, raw); break;
      case kJamMsgId:
        lines.control_line("MSGID: ", value);
        put_value(msg.msgid, raw);
        if (raw.size && std::isdigit(static_cast<unsigned char>(raw.data[0]))) take_msgid_address(msg, text.of(raw));
        break;
      case kJamReplyId:
        lines.control_line("REPLY: ", value);
        put_value(msg.reply, raw);
        break;
      case kJamSubject: put_decoded_value(msg, kPlainSubject, msg.subject, raw); break;
      case kJamPid:
        lines.control_line("PID: ", value);
        put_value(msg.pid, raw);
        break;
      case kJamTrace: lines.control_line("VIA: ", value); break;
      case kJamEnclosedFile: lines.control_line("ENCLFILE: ", value); break;
      case kJamEnclosedFileWAlias: lines.control_line("ENCLFILEWALIAS: ", value); break;
      case kJamEnclosedFreq: lines.control_line("ENCLFREQ: ", value); break;
      case kJamEnclosedFileWCard: lines.control_line("ENCLFILEWCARD: ", value); break;
      case kJamEnclosedIndirectFile: lines.control_line("ENCLINDIRFILE: ", value); break;
      case kJamFtsKludge: lines.control_line("", value); break;
      case kJamSeenBy2D: lines.trailing_split("SEEN-BY: ", value, 70); break;
      case kJamPath2D: lines.trailing_split("\001PATH: ", value, 72); break;
      case kJamFlags:
        lines.control_line("FLAGS ", value);
        AttrFromText(msg.attr, text.of(raw));
        break;
      case kJamTzUtcInfo: lines.control_line("TZUTCINFO: ", value); break;
      default: break;
    }
    if (address && net_area && have_orig && have_dest && lines.wanted) {
      char line[96];
      std::snprintf(line, sizeof line, "%u:%u/%u %u:%u/%u", msg.dest.zone, msg.dest.net, msg.dest.node, msg.orig.zone,
                    msg.orig.net, msg.orig.node);
      lines.control_line("INTL ", line);
      if (msg.dest.point) lines.control_line("TOPT ", std::to_string(msg.dest.point));
      if (msg.orig.point) lines.control_line("FMPT ", std::to_string(msg.orig.point));
    }
  }
}

// Sixteen bytes tested side by side; a comparison gives each byte all
// ones where it holds.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

// A window of all-ones bytes followed by one of zero bytes: the kWindow
// bytes from kWindow - n on are all ones for the first n.
struct InValueMasks {
  uint8_t bytes[2 * kWindow];
};
constexpr InValueMasks make_in_value_masks() {
  InValueMasks m{};
  for (size_t i = 0; i < kWindow; ++i) m.bytes[i] = 0xFF;
  return m;
}
constexpr InValueMasks kInValue = make_in_value_masks();

// Whether a value shorter than the window, with the whole window readable,
// is plain: the window's bytes tested at once, those past the value not
// counted. The same test as plain_value without a loop that runs by the
// value's length (whose end the branch predictor misses on every text).
bool plain_in_window(const char* data, size_t size) {
  static_assert(kWindow % sizeof(Bytes16) == 0);
  const uint8_t* in_value = kInValue.bytes + kWindow - size;
  Bytes16 flagged = {};
  for (size_t at = 0; at < kWindow; at += sizeof(Bytes16)) {
    Bytes16 b, mask;
    std::memcpy(&b, data + at, sizeof b);
    std::memcpy(&mask, in_value + at, sizeof mask);
    // Below 0x20 or above 0x7E: outside 0x20-0x7E once shifted to start at 0.
    const Bytes16 outside = (Bytes16)((Bytes16)(b - 0x20) > 0x5E);
    flagged |= (outside | (Bytes16)(b == '=')) & mask;
  }
  uint64_t half[2];
  std::memcpy(half, &flagged, sizeof half);
  return (half[0] | half[1]) == 0;
}

// A list row's text when it is plain: shorter than kPlainTextMax and of
// plain bytes only (put_decoded_value's test, the row's room being the
// record's).
bool plain_row_text(const Value& v) {
  if (v.size < kWindow && v.readable >= kWindow) return plain_in_window(v.data, v.size);
  return v.size < kPlainTextMax && plain_value(v);
}

// A FLAGS value's attributes into the set.
void add_flags(msg_attribute_set& attr, const uint8_t* data, uint32_t size, uint32_t readable) {
  ValueText text;
  AttrFromText(attr, text.of(Value{reinterpret_cast<const char*>(data), size, readable}));
}

// The subfields a list row shows into it: the last name, receiver and
// subject as the record keeps them, and every FLAGS into the attributes.
// False when a subfield runs past the area or a text is not plain: the
// whole load reads those (and reports the damage).
bool row_subfields(const uint8_t* sub, uint32_t length, MsgListHeader& row) {
  // Where each text's value starts and its length, kept as numbers (an
  // absent one: empty at the area's end); a Value copied for each would go
  // through memory at every subfield.
  uint32_t by_at = length, by_size = 0, to_at = length, to_size = 0, subject_at = length, subject_size = 0;
  uint32_t pos = 0;
  while (length - pos >= kJamSubfieldHeaderSize) {
    const uint16_t id = get_le16(sub + pos);
    const uint32_t data_length = get_le32(sub + pos + 4);
    pos += kJamSubfieldHeaderSize;
    if (data_length > length - pos) return false;
    switch (id) {
      case kJamSenderName: by_at = pos, by_size = data_length; break;
      case kJamReceiverName: to_at = pos, to_size = data_length; break;
      case kJamSubject: subject_at = pos, subject_size = data_length; break;
      case kJamFlags: add_flags(row.attr, sub + pos, data_length, length - pos); break;
      default: break;
    }
    pos += data_length;
  }
  const char* area = reinterpret_cast<const char*>(sub);
  const Value by{area + by_at, by_size, length - by_at};
  const Value to{area + to_at, to_size, length - to_at};
  const Value subject{area + subject_at, subject_size, length - subject_at};
  if (!plain_row_text(by) || !plain_row_text(to) || !plain_row_text(subject)) return false;
  put_value(row.by, by);
  put_value(row.to, to);
  put_value(row.subject, subject);
  return true;
}

}  // namespace

void JamArea::follow_reply_chain(MsgRecord& msg, bool ahead) {
  uint32_t number = msg.reply_first;
  for (int n = 0; number != 0 && n < kReplyMoreCount;) {
    JamIndexEntry entry;
    JamMsgHeader h;
    // The replies lie anywhere in the base: they are taken from the buffers
    // when there, but never move them away from the headers being loaded.
    if (!read_index(number, entry, ahead, false) || !read_header(entry.header_offset, h, ahead, false)) return;
    number = h.reply_next;
    if (number) msg.reply_more[n++] = number;
  }
}

int JamArea::load(MsgRecord& msg, bool with_text, bool list_row) {
  JamIndexEntry entry;
  JamMsgHeader h;
  // The header and the subfields after it come in one read when they fit
  // in the block, as nearly all do.
  // A header load reads through the read-ahead buffers, a whole load only
  // while the caller reads many messages.
  const bool ahead = !with_text || reading_many;
  uint8_t buf[kJamMsgHeaderSize + kJamSubfieldReadAhead];
  const uint8_t* block = buf;
  // The buffers are trusted for kJamReadAheadMs, many ticks of the coarse
  // clock.
  if (ahead && rec_) rec_->ahead_now = platform::clock().monotonic_coarse_ms();
  if (!read_index(msg.msgno, entry, ahead)) return 0;
  const long block_got = read_header_block(entry.header_offset, h, buf, sizeof buf, &block, ahead);
  if (!block_got) {
    // A deleted message without a header (a hard delete) is no damage.
    if (entry.header_offset != kJamNoOffset)
      report_damage(file_name("jhr"), msg.msgno, entry.header_offset,
                    static_cast<uint64_t>(entry.header_offset) + kJamMsgHeaderSize > length_of(rec_->jhr)
                        ? "the index points past the end of the header file"
                        : "the header has no JAM signature");
    return 0;
  }

  msg.reply_to = h.reply_to;
  msg.reply_first = h.reply_1st;
  msg.reply_next = h.reply_next;
  msg.cost = h.cost;
  msg.timesread = h.times_read;
  msg.written = h.date_written;
  msg.arrived = h.date_processed;
  msg.received = h.date_received;
  msg.txtstart = h.offset;
  msg.txtlength = h.txt_len;
  msg.jam_sublen = h.subfield_len;
  jam_attr_from_base(h.attribute, msg.attr);

  // The subfields end where the header says, or at the end of .jhr. A
  // block read short ended at the end of .jhr, so it holds all there is.
  const uint32_t in_block = static_cast<uint32_t>(block_got) - kJamMsgHeaderSize;
  const uint64_t sub_start = static_cast<uint64_t>(entry.header_offset) + kJamMsgHeaderSize;
  LoadedLines lines;
  lines.wanted = with_text;
  lines.list_row = list_row && !with_text;
  uint32_t cut_at = UINT32_MAX;
  bool past_end = false;
  if (h.subfield_len <= in_block || static_cast<size_t>(block_got) < sizeof buf) {
    past_end = h.subfield_len > in_block;
    const uint32_t sub_length = h.subfield_len < in_block ? h.subfield_len : in_block;
    walk_subfields(msg, block + kJamMsgHeaderSize, sub_length, (type & kAreaNet) != 0, lines, &cut_at);
  } else {
    uint64_t jhr_length = length_of(rec_->jhr);
    uint64_t room = jhr_length > sub_start ? jhr_length - sub_start : 0;
    past_end = h.subfield_len > room;
    uint32_t sub_length = h.subfield_len < room ? h.subfield_len : static_cast<uint32_t>(room);
    uint8_t* sub = YMALLOC(uint8_t, static_cast<size_t>(sub_length) + 1);
    long got = sub_length ? rec_->jhr.read_at(sub_start, sub, sub_length) : 0;
    walk_subfields(msg, sub, got > 0 ? static_cast<uint32_t>(got) : 0, (type & kAreaNet) != 0, lines, &cut_at);
    YFREE(sub);
  }
  if (past_end)
    report_damage(file_name("jhr"), msg.msgno, sub_start, "the subfields run past the end of the file");
  if (cut_at != UINT32_MAX)
    report_damage(file_name("jhr"), msg.msgno, sub_start + cut_at, "a subfield runs past the header's subfields");

  bool unsent = (type & (kAreaNet | kAreaEcho)) && msg.attr.has(kAttrLoc) && !msg.attr.has(kAttrSnt);
  msg.attr.assign(kAttrUns, unsent);

  if (!lines.list_row && (settings == nullptr || settings->follow_replies)) follow_reply_chain(msg, ahead);

  if (with_text) {
    const uint64_t extra = lines.control.size() + lines.trailing.size();
    // The stored length is a claim: never more than .jdt holds behind the
    // offset, nor more than the configured maximum leaves after the lines.
    // Reading many, a text that fits the read-ahead buffer comes from it,
    // and the buffer tells where the file ends.
    uint64_t text = h.txt_len;
    const uint8_t* ahead_bytes = nullptr;
    long ahead_got = -1;
    if (ahead && text <= kJamTextReadAhead && rec_->jdt.isopen())
      ahead_got = rec_->jdt_ahead.read_at_time(rec_->jdt, h.offset, static_cast<size_t>(text), nullptr, &ahead_bytes,
                                               true, rec_->ahead_now);
    uint64_t in_file;
    if (ahead_got >= 0) {
      in_file = static_cast<uint64_t>(ahead_got) < text ? static_cast<uint64_t>(ahead_got) : text;
    } else {
      const uint64_t jdt_length = length_of(rec_->jdt);
      in_file = jdt_length > h.offset ? jdt_length - h.offset : 0;
    }
    if (text > in_file) {
      report_damage(file_name("jdt"), msg.msgno, h.offset,
                    in_file ? "the text runs past the end of the file" : "the text offset lies past the end of the file");
      text = in_file;
    }
    uint64_t most = msgbase_settings.maxtext > 0 ? static_cast<uint64_t>(msgbase_settings.maxtext) : 0;
    uint64_t left = most > extra ? most - extra : 0;
    if (text > left) text = left;

    char* buf = YMALLOC(char, extra + text + 1 + kTextSpare);
    std::memcpy(buf, lines.control.data(), lines.control.size());
    size_t at = lines.control.size();
    long read;
    if (ahead_got >= 0) {
      if (text) std::memcpy(buf + at, ahead_bytes, static_cast<size_t>(text));
      read = static_cast<long>(text);
    } else {
      read = text ? rec_->jdt.read_at(h.offset, buf + at, static_cast<size_t>(text)) : 0;
    }
    size_t body = read > 0 ? static_cast<size_t>(read) : 0;
    if (body) {
      char& last = buf[at + body - 1];
      if (last == 0)
        last = '\r';
      else if (last != '\r')
        buf[at + body++] = '\r';
    }
    at += body;
    std::memcpy(buf + at, lines.trailing.data(), lines.trailing.size());
    at += lines.trailing.size();
    buf[at] = 0;
    if (msg.txt) YFREE(msg.txt);
    msg.txt = buf;
  }
  return 1;
}

void JamArea::read_many(bool on) {
  reading_many = on;
  if (!on && rec_) rec_->drop_read_ahead();
}

int JamArea::load_hdr(MsgRecord& msg) {
  YTRACK("JamArea::load_hdr");
  return load(msg, false);
}

int JamArea::load_list_hdr(MsgRecord& msg) {
  YTRACK("JamArea::load_list_hdr");
  return load(msg, false, true);
}

bool JamArea::load_plain_list_row(uint32_t msgno, MsgListHeader& row, bool in_pass) {
  if (!rec_) return false;
  // A row of a pass over a page reads at the moment of the row before it,
  // microseconds earlier: the buffers are trusted a little longer than
  // kJamReadAheadMs at most, and one they fill counts from that moment.
  if (!in_pass) rec_->ahead_now = platform::clock().monotonic_coarse_ms();
  JamIndexEntry entry;
  JamMsgHeader h;
  if (!read_index(msgno, entry, true)) return false;
  if (rec_->damaged || entry.header_offset == kJamNoOffset) return false;
  // The header read as read_header_block reads it, decoded here, where
  // only the fields used are decoded.
  uint8_t buf[kJamMsgHeaderSize + kJamSubfieldReadAhead];
  const uint8_t* block = buf;
  const long got =
      rec_->jhr_ahead.read_at_time(rec_->jhr, entry.header_offset, sizeof buf, buf, &block, true, rec_->ahead_now);
  if (got < static_cast<long>(kJamMsgHeaderSize) || !jam_signature_ok(block)) return false;
  jam_decode_msg_header(block, h);
  // Subfields that do not all lie in the block are left to the whole load:
  // longer than it reads at once, or cut by the end of .jhr.
  if (h.subfield_len > static_cast<uint32_t>(got) - kJamMsgHeaderSize) return false;
  row.attr = msg_attribute_set{};
  jam_attr_from_base(h.attribute, row.attr);
  if (!row_subfields(block + kJamMsgHeaderSize, h.subfield_len, row)) return false;
  const bool unsent = (type & (kAreaNet | kAreaEcho)) && row.attr.has(kAttrLoc) && !row.attr.has(kAttrSnt);
  row.attr.assign(kAttrUns, unsent);
  row.timesread = h.times_read;
  row.written = h.date_written;
  row.arrived = h.date_processed;
  row.received = h.date_received;
  return true;
}

int JamArea::load_msg(MsgRecord& msg) {
  YTRACK("JamArea::load_msg");
  return load(msg, true);
}
