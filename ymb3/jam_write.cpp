// Saving, changing and deleting JAM messages, and the times-read update.
//
// A save with text turns the message's control lines into subfields and
// keeps only the body in .jdt. A header whose subfield area changes size
// cannot stay where it is: the old copy is marked deleted in place and the
// new one goes to the end of .jhr. Nothing is written into a damaged base,
// and a message that has vanished (its index entry or header is gone) is
// not written at all: the area is scanned again instead. Every write is
// checked, and the status names the file that failed.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "yall/fatal.h"
#include "yall/line_index.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/jam.h"
#include "ymb3/jam_internal.h"
#include "ymb3/msgrecord.h"

using namespace jam_detail;

bool JamArea::write_index(uint32_t msgno, const JamIndexEntry& entry) {
  if (msgno < rec_->header.base_msg_num) return false;
  rec_->drop_read_ahead();
  uint8_t buf[kJamIndexSize];
  jam_encode_index(entry, buf);
  return rec_->jdx.write_at(static_cast<int64_t>(msgno - rec_->header.base_msg_num) * kJamIndexSize, buf, sizeof buf);
}

bool JamArea::write_header(uint32_t offset, const JamMsgHeader& h) {
  rec_->drop_read_ahead();
  uint8_t buf[kJamMsgHeaderSize];
  jam_encode_msg_header(h, buf);
  return rec_->jhr.write_at(offset, buf, sizeof buf);
}

namespace {

class SubfieldBuilder {
 public:
  void add(uint16_t id, const char* data, size_t n) {
    uint8_t head[kJamSubfieldHeaderSize];
    put_le16(head, id);
    put_le16(head + 2, 0);
    put_le32(head + 4, static_cast<uint32_t>(n));
    bytes_.insert(bytes_.end(), head, head + sizeof head);
    bytes_.insert(bytes_.end(), data, data + n);
  }
  void add(uint16_t id, const char* text) { add(id, text, std::strlen(text)); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The text behind a line's prefix.
std::string value_of(const message_line& line, size_t prefix) {
  size_t n = static_cast<size_t>(line.length);
  return prefix < n ? std::string(line.text + prefix, n - prefix) : std::string();
}

// "INTL <dest> <orig>": zone, net and node of both; points stay.
void apply_intl(MsgRecord& msg, const std::string& value) {
  char dest[64] = "", orig[64] = "";
  if (std::sscanf(value.c_str(), "%63s %63s", dest, orig) != 2) return;
  ftn_node_address d, o;
  d.set(dest);
  o.set(orig);
  msg.dest.zone = d.zone;
  msg.dest.net = d.net;
  msg.dest.node = d.node;
  msg.orig.zone = o.zone;
  msg.orig.net = o.net;
  msg.orig.node = o.node;
}

uint16_t point_of(const std::string& value) { return static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 10)); }

void print_address(std::string& out, const ftn_node_address& a, const char* domain) {
  char buf[kFtnAddressTextSize + 48];
  a.print(buf, domain && *domain ? domain : nullptr, kFtnPrintDomainBehind);
  out = buf;
}

// The subfields of a message from its record and its control lines, and
// the body that stays in .jdt.
void build_subfields(MsgRecord& msg, const message_line_index& index, SubfieldBuilder& sub, std::string& body) {
  for (const message_line& line : index.lines()) {
    switch (line.line_class) {
      case kLineIntl: apply_intl(msg, value_of(line, 6)); break;
      case kLineFmpt: msg.orig.point = point_of(value_of(line, 6)); break;
      case kLineTopt: msg.dest.point = point_of(value_of(line, 6)); break;
      case kLineMsgid: {
        std::string v = value_of(line, 8);
        if (!v.empty() && v[0] >= '0' && v[0] <= '9') msg.msgid_addr.set(v.c_str());
        break;
      }
      default: break;
    }
  }

  std::string text;
  if (msg.by[0]) sub.add(kJamSenderName, msg.by);
  if (msg.orig.net != 0) {
    print_address(text, msg.orig, msg.orig_domain);
    sub.add(kJamOAddress, text.c_str());
  }
  sub.add(kJamReceiverName, msg.to);
  print_address(text, msg.dest, msg.dest_domain);
  sub.add(kJamDAddress, text.c_str());
  sub.add(kJamSubject, msg.subject);

  for (const message_line& line : index.lines()) {
    // The value behind the line's prefix as a subfield; returns the value.
    auto put = [&](uint16_t id, size_t prefix) {
      std::string v = value_of(line, prefix);
      sub.add(id, v.data(), v.size());
      return v;
    };
    switch (line.line_class) {
      case kLineBody:
      case kLineArea:
      case kLineTear:
      case kLineOrigin:
        body.append(line.text, static_cast<size_t>(line.length));
        body += '\r';
        break;
      case kLineMsgid: copy_bounded(msg.msgid, put(kJamMsgId, 8).c_str(), sizeof msg.msgid); break;
      case kLineReply: copy_bounded(msg.reply, put(kJamReplyId, 8).c_str(), sizeof msg.reply); break;
      case kLinePid: put(kJamPid, 6); break;
      case kLineSeenBy: put(kJamSeenBy2D, 9); break;
      case kLineKludgeSeenBy: put(kJamSeenBy2D, 10); break;
      case kLinePath: put(kJamPath2D, 7); break;
      case kLineVia: put(kJamTrace, 6); break;
      case kLineFlags: put(kJamFlags, 7); break;
      case kLineIntl:
      case kLineFmpt:
      case kLineTopt: break;
      default: put(kJamFtsKludge, 1); break;  // CHARSET, CHRS and every other control line
    }
  }
}

}  // namespace

MsgSaveStatus JamArea::write_msg(uint32_t mode, MsgRecord& msg) {
  const std::string jhr = file_name("jhr");
  if (!rec_) return MsgSaveStatus::failed(jhr, "the base is not open");
  if (rec_->damaged) return MsgSaveStatus::failed(jhr, "the base header is damaged");
  if (rec_->read_only_status) return MsgSaveStatus::failed(jhr, platform::status_text(rec_->read_only_status));
  const bool took = !rec_->locked;
  lock();
  MsgSaveStatus status = write_locked(mode, msg, jhr);
  rec_->drop_read_ahead();
  if (took) unlock();
  return status;
}

// The order keeps the base readable at every step, so that a program
// killed anywhere in a save leaves either the whole new message or none of
// it: the text and a new header go behind the ends of .jdt and .jhr, where
// nothing refers to them until the index entry does (one 8-byte write);
// then the base header counts the message and only then is an old header
// marked deleted. A changed text never overwrites the old one. A new
// message whose writes fail anywhere is cut off again; a change is stored
// once its index entry refers to it. Only a change of the header alone is
// written in place, in one write of the fixed header.
MsgSaveStatus JamArea::write_locked(uint32_t mode, MsgRecord& msg, const std::string& jhr) {
  if (rec_->damaged) return MsgSaveStatus::failed(jhr, "the base header is damaged");

  const bool is_new = mode & kSaveNew;
  const bool with_text = (mode & kSaveText) && msg.txt;
  const bool deleting = mode & kSaveDelete;
  JamMsgHeader h{};
  h.offset = msg.txtstart;
  h.txt_len = msg.txtlength;
  h.subfield_len = msg.jam_sublen;

  SubfieldBuilder sub;
  std::string body;
  if (with_text) {
    size_t n = std::strlen(msg.txt);
    std::vector<char> copy(msg.txt, msg.txt + n + 1);
    message_line_index index;
    index.set_soft_cr(msgbase_settings.softcr ? 0x8D : 10);
    index.split(copy.data(), static_cast<int32_t>(n));
    index.classify();
    build_subfields(msg, index, sub, body);
    h.txt_len = static_cast<uint32_t>(body.size());
    h.subfield_len = static_cast<uint32_t>(sub.bytes().size());
    // Behind the end of .jdt as it really is, never where a stated length
    // says it ends: a save cut short before may have left bytes there.
    h.offset = static_cast<uint32_t>(length_of(rec_->jdt));
  }

  JamIndexEntry entry{};
  JamMsgHeader old{};
  bool old_deleted = false;
  bool moved = false;  // the header goes to the end of .jhr; the old copy is marked deleted
  uint32_t old_at = 0;
  uint32_t header_at;
  uint32_t msgno = msg.msgno;
  if (!is_new) {
    if (!read_index(msg.msgno, entry) || !read_header(entry.header_offset, old)) {
      // The message has vanished under us (another program deleted or
      // packed it): write nothing, and let the numbers show what is there.
      scan();
      return MsgSaveStatus::failed(jhr, "message " + std::to_string(msg.msgno) + " is no longer in the base");
    }
    old_deleted = old.attribute & kJamAttrDeleted;
    old_at = header_at = entry.header_offset;
    if (!with_text) {
      // The stored subfields stay, so their length must stay with them.
      h.subfield_len = old.subfield_len;
    } else {
      // A new text comes with a new header behind the end of .jhr: until
      // the index entry turns to it, the old message stands whole.
      moved = true;
      header_at = static_cast<uint32_t>(length_of(rec_->jhr));
    }
  } else {
    msgno = index_entries() + rec_->header.base_msg_num;
    header_at = static_cast<uint32_t>(length_of(rec_->jhr));
    if (!with_text) h.subfield_len = 0;
  }

  jam_put_signature(h.signature);
  h.revision = 1;
  h.reply_to = msg.reply_to;
  h.reply_1st = msg.reply_first;
  h.reply_next = msg.reply_next;
  h.cost = msg.cost;
  h.times_read = msg.timesread;
  h.password_crc = kJamNoCrc;
  h.msgid_crc = jam_crc(msg.msgid);
  h.reply_crc = jam_crc(msg.reply);
  h.date_written = msg.written;
  h.date_received = msg.received;
  h.date_processed = msg.arrived;
  h.message_number = msgno;
  h.attribute = jam_attr_to_base(msg.attr, type);
  // A delete marks the header itself, whatever attributes the caller set.
  if (deleting) h.attribute |= kJamAttrDeleted;

  const uint64_t jdt_end = length_of(rec_->jdt);
  const uint64_t jhr_end = length_of(rec_->jhr);
  const uint64_t jdx_end = length_of(rec_->jdx);
  auto cut_back = [&] {
    if (with_text && h.offset >= jdt_end) rec_->jdt.chsize(static_cast<int64_t>(jdt_end));
    if (header_at >= jhr_end) rec_->jhr.chsize(static_cast<int64_t>(jhr_end));
    if (is_new) rec_->jdx.chsize(static_cast<int64_t>(jdx_end));
  };
  if (with_text && !rec_->jdt.write_at(h.offset, body.data(), body.size())) {
    MsgSaveStatus failed = msgbase_write_failed(rec_->jdt, file_name("jdt"));
    cut_back();
    return failed;
  }
  if (!write_header(header_at, h) ||
      (with_text && !rec_->jhr.write_at(static_cast<int64_t>(header_at) + kJamMsgHeaderSize, sub.bytes().data(),
                                        sub.bytes().size()))) {
    MsgSaveStatus failed = msgbase_write_failed(rec_->jhr, jhr);
    cut_back();
    return failed;
  }

  entry.header_offset = header_at;
  if (deleting) {
    entry.user_crc = kJamNoCrc;
    if (settings && settings->harddelete) entry.header_offset = kJamNoOffset;
  } else {
    entry.user_crc = jam_crc(msg.to);
  }
  if (!write_index(msgno, entry)) {
    MsgSaveStatus failed = msgbase_write_failed(rec_->jdx, file_name("jdx"));
    cut_back();
    return failed;
  }

  const JamBaseHeader before = rec_->header;
  if (deleting && !old_deleted && rec_->header.active_msgs > 0) --rec_->header.active_msgs;
  if (is_new) ++rec_->header.active_msgs;
  ++rec_->header.mod_counter;
  if (!write_base_header()) {
    MsgSaveStatus failed = msgbase_write_failed(rec_->jhr, jhr);
    if (is_new) {
      // A new message is not counted in the base header: it is taken out
      // again rather than left for a tosser to find half-registered.
      rec_->header = before;
      cut_back();
      write_base_header();
      return failed;
    }
    // A changed message is stored once its index entry refers to it; only
    // the counters of the base header are stale.
    msgbase_log("! A JAM base header could not be updated: %s: %s.", jhr.c_str(), failed.reason.c_str());
  }
  if (moved) {
    // The old copy is no longer referred to; marked deleted, it is not
    // taken for a live message by a program that walks .jhr.
    old.attribute |= kJamAttrDeleted;
    old.txt_len = 0;
    if (!write_header(old_at, old))
      msgbase_log("! An old JAM message header could not be marked deleted: %s, offset %u.", jhr.c_str(),
                  static_cast<unsigned>(old_at));
  }

  msg.msgno = msgno;
  msg.txtstart = h.offset;
  msg.txtlength = h.txt_len;
  msg.jam_sublen = h.subfield_len;
  if (is_new && msgnos) msgnos->AppendNumber(msgno);
  return MsgSaveStatus::ok();
}

MsgSaveStatus JamArea::save_hdr(uint32_t mode, MsgRecord& msg) {
  YTRACK("JamArea::save_hdr");
  return write_msg(mode | kSaveHeader, msg);
}

MsgSaveStatus JamArea::save_msg(uint32_t mode, MsgRecord& msg) {
  YTRACK("JamArea::save_msg");
  return write_msg(mode | kSaveHeader | kSaveText, msg);
}

MsgSaveStatus JamArea::del_msg(MsgRecord& msg) {
  YTRACK("JamArea::del_msg");
  return write_msg(kSaveDelete | kSaveHeader, msg);
}

void JamArea::update_timesread(MsgRecord& msg) {
  YTRACK("JamArea::update_timesread");
  if (!rec_ || rec_->damaged || rec_->read_only_status) return;
  const bool took = !rec_->locked;
  lock();
  JamIndexEntry entry;
  JamMsgHeader h;
  if (read_index(msg.msgno, entry) && read_header(entry.header_offset, h)) {
    h.times_read = msg.timesread;
    write_header(entry.header_offset, h);
    ++rec_->header.mod_counter;
    write_base_header();
  }
  if (took) unlock();
}
