// Writing WildCat! messages: new messages, changed texts and headers, and
// deletions, in an order that a kill or a full disk at any moment leaves
// the area reading whole (see wcat.h).

#include <cstring>
#include <string>
#include <vector>

#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/wcat.h"
#include "ymb3/wcat_internal.h"

using namespace wcat_detail;

namespace {

void put_address(uint16_t (&field)[4], const ftn_node_address& a) {
  field[0] = a.zone;
  field[1] = a.net;
  field[2] = a.node;
  field[3] = a.point;
}

}  // namespace

MsgSaveStatus WCatArea::save_hdr(uint32_t mode, MsgRecord& msg) {
  YTRACK("WCatSaveHdr");
  return save(mode | kSaveHeader, msg);
}

MsgSaveStatus WCatArea::save_msg(uint32_t mode, MsgRecord& msg) {
  YTRACK("WCatSaveMsg");
  return save(mode | kSaveHeader | kSaveText, msg);
}

MsgSaveStatus WCatArea::del_msg(MsgRecord& msg) {
  YTRACK("WCatDelMsg");
  return save(kSaveDelete | kSaveHeader, msg);
}

MsgSaveStatus WCatArea::save(uint32_t mode, MsgRecord& msg) {
  if (!rec_ || !rec_->dat.isopen()) return MsgSaveStatus::failed(file_name(".IX"), "the area is not open");
  if (read_only) return MsgSaveStatus::failed(file_name(".DAT"), "the area is only read");
  if (rec_->read_only_status) return MsgSaveStatus::failed(file_name(".DAT"), platform::status_text(rec_->read_only_status));
  const bool held = rec_->locked;
  if (!held) lock();
  if (!rec_) return MsgSaveStatus::failed(file_name(".IX"), "the area could not be locked");
  MsgSaveStatus status = save_locked(mode, msg);
  if (!held) unlock();
  return status;
}

MsgSaveStatus WCatArea::write_head(const WcIndexHead& head) {
  uint8_t raw[kWcIndexHeadSize];
  wc_encode_head(head, raw);
  // The next number first, the count (which makes a new entry part of the
  // area) last: a head cut between the two only skips a number.
  if (!rec_->ix.write_at(4, raw + 4, 2) || !rec_->ix.write_at(0, raw, 4))
    return msgbase_write_failed(rec_->ix, file_name(".IX"));
  return MsgSaveStatus::ok();
}

MsgSaveStatus WCatArea::save_locked(uint32_t mode, MsgRecord& msg) {
  WCatData& rec = *rec_;
  if (rec.fault) {
    report_damage(".IX", 0, rec.fault_offset, rec.fault);
    return MsgSaveStatus::failed(file_name(".IX"), std::string(rec.fault) + ": nothing is written until it is repaired");
  }
  const bool is_new = (mode & kSaveNew) != 0;
  long position = -1;
  WcHeader stored;
  if (!is_new) {
    position = find_entry(rec, msg.msgno);
    if (position < 0) return MsgSaveStatus::failed(file_name(".IX"), "the message is not in the index");
    if (!read_header(rec, rec.index[static_cast<size_t>(position)], stored))
      return MsgSaveStatus::failed(file_name(".DAT"), "the message header is damaged");
  }
  uint16_t number = is_new ? next_number() : static_cast<uint16_t>(msg.msgno);
  if (is_new && (number == 0 || rec.in_use >= 0xFFFF))
    return MsgSaveStatus::failed(file_name(".IX"), "the area's message numbers are used up");

  // The text, with 0x00 where it has Ctrl-A; a new message saved without
  // one gets an empty text, a header alone keeps the stored one.
  const bool with_text = is_new || (mode & kSaveText);
  std::string text;
  if (with_text && (mode & kSaveText) && msg.txt) text = msg.txt;
  if (text.size() > kWcMostText)
    return MsgSaveStatus::failed(file_name(".DAT"), "the text is longer than the 65535 bytes a message can hold");
  for (char& c : text)
    if (c == 1) c = 0;

  WcHeader h;
  h.msgno = number;
  h.from = wc_stored_name(msg.by);
  h.to = wc_stored_name(msg.to);
  h.from_title = msg.wcat_orig_title;
  h.to_title = msg.wcat_dest_title;
  h.from_userid = msg.wcat_orig_userid;
  h.to_userid = msg.wcat_dest_userid;
  h.subject = msg.subject;
  if (!msg.wcat_network[0] && (type & (kAreaNet | kAreaEcho))) copy_bounded(msg.wcat_network, "FTSC", sizeof msg.wcat_network);
  h.network = msg.wcat_network;
  wc_put_time(msg.written, h.written_date, h.written_time);
  wc_put_time(msg.received, h.read_date, h.read_time);
  h.flags = wc_flags_of(msg.attr);
  if (is_new) h.flags |= kWcFlagNew;
  if (mode & kSaveDelete) h.flags |= kWcFlagDeleted;
  if (msg.reply_first) h.flags |= kWcFlagReplied;
  h.reference = static_cast<uint16_t>(msg.reply_to);
  put_address(h.orig, msg.orig);
  put_address(h.dest, msg.dest);
  h.text_length = with_text ? static_cast<uint16_t>(text.size()) : stored.text_length;
  h.int_attach = msg.wcat_int_attach;
  h.ext_attach = msg.wcat_ext_attach;
  h.prev_unread = static_cast<uint16_t>(msg.wcat_prev_unread);
  h.next_unread = static_cast<uint16_t>(msg.wcat_next_unread);
  h.fido_attr = static_cast<uint16_t>(msg.attr.word[0] & 0xFFFF);
  h.cost = msg.cost;
  std::memcpy(h.reserved, msg.wcat_reserved, sizeof h.reserved);

  std::vector<uint8_t> bytes(kWcHeaderSize + (with_text ? text.size() : 0));
  wc_encode_header(h, bytes.data());
  if (with_text) std::memcpy(bytes.data() + kWcHeaderSize, text.data(), text.size());

  if (!with_text) {
    // A header alone goes back in its place; its text stays as it is.
    if (!rec.dat.write_at(rec.index[static_cast<size_t>(position)].offset, bytes.data(), kWcHeaderSize))
      return msgbase_write_failed(rec.dat, file_name(".DAT"));
    msg.txtlength = h.text_length;
    return MsgSaveStatus::ok();
  }

  // Header and text as one copy at the end of the data file as it really
  // is, before anything points at them.
  const int64_t end = rec.dat.filelength();
  if (end < 0 || end + static_cast<int64_t>(bytes.size()) > 0xFFFFFFFFll)
    return MsgSaveStatus::failed(file_name(".DAT"), end < 0 ? "its length cannot be read" : "the data file is full");
  if (!rec.dat.write_at(end, bytes.data(), bytes.size())) {
    MsgSaveStatus failed = msgbase_write_failed(rec.dat, file_name(".DAT"));
    rec.dat.chsize(end);
    return failed;
  }
  WcIndexEntry entry{number, static_cast<uint32_t>(end)};
  const size_t at = is_new ? rec.in_use : static_cast<size_t>(position);
  uint8_t raw[kWcIndexEntrySize];
  wc_encode_entry(entry, raw);
  if (!rec.ix.write_at(kWcIndexHeadSize + static_cast<int64_t>(at) * kWcIndexEntrySize, raw, sizeof raw)) {
    MsgSaveStatus failed = msgbase_write_failed(rec.ix, file_name(".IX"));
    if (!is_new) {
      // The old entry back, should part of the new one have been written.
      wc_encode_entry(rec.index[at], raw);
      rec.ix.write_at(kWcIndexHeadSize + static_cast<int64_t>(at) * kWcIndexEntrySize, raw, sizeof raw);
    }
    rec.dat.chsize(end);
    return failed;
  }

  if (is_new) {
    WcIndexHead head = rec.head;
    head.count = static_cast<uint16_t>(rec.in_use + 1);
    head.next = static_cast<uint16_t>(number + 1);  // 0 once the numbers are used up
    if (MsgSaveStatus status = write_head(head); !status) {
      // The count as it was: the entry written behind it is unused again.
      (void)write_head(rec.head);
      rec.dat.chsize(end);
      return status;
    }
    rec.head = head;
    if (rec.index.size() <= at) rec.index.resize(at + 1);
    rec.index[at] = entry;
    rec.in_use = static_cast<uint32_t>(at + 1);
    msg.msgno = number;
    if (msgnos) msgnos->AppendNumber(number);
  } else {
    // The old copy marked as moved, now that nothing points at it.
    const uint32_t old = rec.index[at].offset;
    rec.index[at] = entry;
    uint8_t moved[4];
    put_le32(moved, kWcMovedMagic);
    rec.dat.write_at(old, moved, sizeof moved);
  }
  msg.txtlength = h.text_length;
  msg.txtstart = entry.offset + kWcHeaderSize;
  return MsgSaveStatus::ok();
}
