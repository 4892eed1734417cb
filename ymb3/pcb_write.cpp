// Saving and deleting PCBoard messages. A text save appends a new copy
// (header block, extended headers, text, blank padding) under the next
// number; a header save rewrites the header and index entry in place; a
// delete marks both. The receiver's mail-waiting flag follows.

#include <cstring>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/pcb.h"

namespace pcb_detail {
// Turns save and delete requests into changes of a conference's message file, index and base
// header. The three entry points pass their mode bits to write, which checks the area and sees to
// the lock; write_locked then marks a message deleted, rewrites its header in place or appends a
// new copy. rec_->numbers, the counts in memory, is shared by these branches. An append writes the
// message before its index entry and the counts last, then calls write_locked again to delete the
// copy it replaces.
extern PcbState* state;
}
using pcb_detail::state;

namespace {

std::string address_text(const ftn_node_address& a) {
  char buf[64];
  a.print(buf, nullptr, 0);
  return buf;
}

// Copies exactly n characters and no terminator: the header's fields touch, so a zero byte would
// land in the next one.
void put_text(uint8_t* p, const char* text, size_t n) { std::memcpy(p, text, n); }

// One 72-byte extended header.
std::string extended(const char* function, const std::string& value, bool cr) {
  // Each replace puts in as many characters as it takes out, which keeps the size fixed; function
  // must therefore be padded to seven characters.
  std::string e(kPcbExtSize, ' ');
  e[0] = static_cast<char>(0xFF);
  e[1] = 0x40;
  e.replace(2, 7, function);
  e[9] = ':';
  e.replace(10, value.size() < 60 ? value.size() : 60, value.substr(0, 60));
  e[70] = 'N';
  e[71] = cr ? '\r' : static_cast<char>(kPcbLineEnd);
  return e;
}

}  // namespace

MsgSaveStatus PcbArea::write(uint32_t mode, MsgRecord& msg) {
  if (!state || !rec_ || !rec_->msg.isopen()) return MsgSaveStatus::failed(path(), "the area is not open");
  if (state->read_only) return MsgSaveStatus::failed(path(), "the base is open for reading only");
  // A caller that already holds the lock keeps it; a lock taken here is released even when the
  // write fails.
  const bool held = rec_->locked;
  if (!held) lock();
  MsgSaveStatus status = write_locked(mode, msg);
  if (!held) unlock();
  return status;
}

MsgSaveStatus PcbArea::write_locked(uint32_t mode, MsgRecord& msg) {
  const bool deleting = mode & kSaveDelete;
  const bool with_text = (mode & kSaveText) || (mode & kSaveNew);
  const bool net = type & kAreaNet;
  const bool cr = state->cr_lines != 0;
  const uint32_t old_msgno = msg.msgno;
  PcbBaseNumbers numbers = rec_->numbers;

  PcbIndexEntry old;
  // With kSaveText alone, a number that is not found is no error: the message is appended and no
  // old copy is deleted.
  const bool stored = !(mode & kSaveNew) && read_index(old_msgno, old);
  if (!with_text && !stored) return MsgSaveStatus::failed(index_path(), "no such message in the conference");

  if (deleting) {
    // Only the marks change: the index offset negated, the header 0xE2.
    const int64_t at = old.offset < 0 ? -static_cast<int64_t>(old.offset) : old.offset;
    uint8_t h[kPcbBlock];
    if (rec_->msg.read_at(at, h, kPcbBlock) != static_cast<long>(kPcbBlock))
      return MsgSaveStatus::failed(path(), "the index points outside the message file");
    // A positive offset means active. Deleting 1152 stores -1152 and lowers the count; deleting it
    // again stores -1152 once more and leaves the count alone.
    const bool was_active = old.offset > 0;
    h[120] = kPcbDeleted;
    uint8_t raw[kPcbIndexSize];
    old.offset = -static_cast<int32_t>(at);
    pcb_encode_index(old, raw);
    if (!rec_->msg.write_at(at, h, kPcbBlock)) return msgbase_write_failed(rec_->msg, path());
    if (!rec_->idx.write_at(old.place, raw, sizeof raw)) return msgbase_write_failed(rec_->idx, index_path());
    if (was_active && rec_->numbers.active) {
      --rec_->numbers.active;
      write_base_header();
    }
    return MsgSaveStatus::ok();
  }

  // The stored names: in a net area the receiver carries the addresses.
  std::string to = msg.to, by = msg.by;
  if (net) {
    to += "@" + address_text(msg.dest);
    if (msg.attr.has(kAttrCra)) to += " +C";
    if (msg.attr.has(kAttrDir)) to += " +D";
    to += " [" + address_text(msg.orig) + "]";
  }
  const std::string subject = msg.subject;

  uint8_t h[kPcbBlock];
  std::memset(h, ' ', sizeof h);
  const uint8_t status = pcb_status_for(static_cast<uint8_t>(msg.pcb_status), msg.attr.has(kAttrRcv),
                                        msg.attr.has(kAttrPvt));
  h[0] = status;
  const ytm t = seconds_to_tm(msg.written);
  char date[16], time[8];
  // The separator between day and year doubles as the sent mark: a dash while the message is
  // unsent, kPcbSent otherwise.
  std::snprintf(date, sizeof date, "%02d-%02d%c%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100,
                msg.attr.has(kAttrUns) ? '-' : static_cast<char>(kPcbSent), t.tm_year % 100);
  std::snprintf(time, sizeof time, "%02d:%02d", t.tm_hour % 100, t.tm_min % 100);
  put_text(h + 10, date, 8);
  put_text(h + 18, time, 5);
  if (msg.reply_first) {
    const ytm r = seconds_to_tm(msg.reply_written);
    h[57] = 'R';
    // The date is packed as yymmdd: 7 March 1995 gives 95 * 10000 + 3 * 100 + 7 = 950307.
    put_le32(h + 48, long_to_mbf(static_cast<uint32_t>((r.tm_year % 100) * 10000 + (r.tm_mon + 1) * 100 + r.tm_mday)));
    std::snprintf(time, sizeof time, "%02d:%02d", r.tm_hour % 100, r.tm_min % 100);
    put_text(h + 52, time, 5);
  } else {
    put_le32(h + 48, 0);
  }
  pcb_put_field(h + 23, kPcbNameField, to.c_str());
  pcb_put_field(h + 58, kPcbNameField, by.c_str());
  pcb_put_field(h + 83, kPcbNameField, subject.c_str());
  pcb_put_field(h + 108, 12, msg.pcb_password);
  h[120] = kPcbActive;
  h[121] = (type & (kAreaNet | kAreaEcho)) && !(type & (kAreaEmail | kAreaNews)) ? 'E' : ' ';
  std::memset(h + 122, 0, 4);
  h[127] = 0;

  PcbIndexEntry e;
  e.to = to.substr(0, kPcbNameField);
  e.from = by.substr(0, kPcbNameField);
  e.status = status;
  e.date = pcb_index_day(t.tm_year, t.tm_mon + 1, t.tm_mday);

  if (!with_text) {
    // In place: the stored copy's blocks, number and extended headers.
    const int64_t at = old.offset < 0 ? -static_cast<int64_t>(old.offset) : old.offset;
    uint8_t was[kPcbBlock];
    if (rec_->msg.read_at(at, was, kPcbBlock) != static_cast<long>(kPcbBlock))
      return MsgSaveStatus::failed(path(), "the index points outside the message file");
    // The blocks behind the header are not rewritten, so the block count in byte 9 and the
    // extended header flags in byte 126 must go on describing them. The deleted mark and the sign
    // of the index offset are kept as well.
    std::memcpy(h + 1, was + 1, 4);
    put_le32(h + 5, long_to_mbf(msg.reply_to));
    h[9] = was[9];
    h[126] = was[126];
    if (was[120] == kPcbDeleted) h[120] = kPcbDeleted;
    e.offset = old.offset;
    e.msgno = old_msgno;
    uint8_t raw[kPcbIndexSize];
    pcb_encode_index(e, raw);
    if (!rec_->msg.write_at(at, h, kPcbBlock)) return msgbase_write_failed(rec_->msg, path());
    if (!rec_->idx.write_at(old.place, raw, sizeof raw))
      return msgbase_write_failed(rec_->idx, index_path());
  } else {
    std::string body;
    uint8_t flags = 0;
    // A receiver of 70 characters puts 60 into TO and 10 into TO2. The flag bits tell which
    // headers exist: a net message with a short subject has 1 + 2 = 3.
    if (to.size() > kPcbNameField || net) {
      body += extended("TO     ", to, cr);
      flags |= 1;
      if (to.size() > 60) body += extended("TO2    ", to.substr(60), cr);
    }
    if (by.size() > kPcbNameField || net) {
      body += extended("FROM   ", by, cr);
      flags |= 2;
      if (by.size() > 60) body += extended("FROM2  ", by.substr(60), cr);
    }
    if (subject.size() > kPcbNameField) {
      body += extended("SUBJECT", subject, cr);
      flags |= 4;
    }
    std::string text = msg.txt ? msg.txt : "";
    if (!cr)
      for (char& c : text)
        if (c == '\r') c = static_cast<char>(kPcbLineEnd);
    body += text;
    // The body is rounded up to whole blocks, plus one for the header. With 128-byte blocks, 300
    // bytes give 3 + 1 = 4 and an empty body gives 1. The limit of 255 is what the single byte
    // h[9] can hold.
    const size_t blocks = (body.size() + kPcbBlock - 1) / kPcbBlock + 1;
    if (blocks > 255) return MsgSaveStatus::failed(path(), "the text is longer than a message can be");
    body.resize((blocks - 1) * kPcbBlock, ' ');
    h[9] = static_cast<uint8_t>(blocks);
    h[126] = flags;

    PcbBaseNumbers next = numbers;
    if (next.low == 0) next.low = 1;
    next.high = next_number();
    ++next.active;
    put_le32(h + 1, long_to_mbf(next.high));
    put_le32(h + 5, long_to_mbf(msg.reply_to));
    // Both lengths are taken before anything is written, because cut_back truncates to them. With
    // 128-byte blocks, a message file of 1000 bytes puts the new message at 1024, and an empty one
    // at 128, behind the base header.
    const int64_t msg_before = rec_->msg.filelength();
    const int64_t idx_before = rec_->idx.filelength();

    // Behind the file as it really is, on a whole block: a save cut short
    // may have left part of one at the end.
    const int64_t start = msg_before < static_cast<int64_t>(kPcbBlock)
                              ? kPcbBlock
                              : (msg_before + kPcbBlock - 1) / kPcbBlock * kPcbBlock;
    e.offset = static_cast<int32_t>(start);
    e.msgno = next.high;
    uint8_t raw[kPcbIndexSize];
    pcb_encode_index(e, raw);
    std::string blocks_bytes(reinterpret_cast<const char*>(h), kPcbBlock);
    blocks_bytes += body;
    // Undoes a failed append: both files return to their old lengths and the counts to their old
    // values. A base header that existed before is written again, since the last step may already
    // have changed it.
    const auto cut_back = [&](MsgSaveStatus failed) {
      rec_->msg.chsize(msg_before);
      rec_->idx.chsize(idx_before);
      rec_->numbers = numbers;
      if (msg_before >= static_cast<int64_t>(kPcbBlock)) write_base_header();
      return failed;
    };
    if (msg_before < static_cast<int64_t>(kPcbBlock) && !write_base_header())
      return cut_back(msgbase_write_failed(rec_->msg, path()));
    if (!rec_->msg.write_at(start, blocks_bytes.data(), blocks_bytes.size()))
      return cut_back(msgbase_write_failed(rec_->msg, path()));
    // The place is the number's distance from low: with low 101 and 40 entries in the index, the
    // new message is 141 and its entry goes to position 40, counted from 0.
    if (!rec_->idx.write_at(static_cast<int64_t>(next.high - next.low) * kPcbIndexSize, raw, sizeof raw))
      return cut_back(msgbase_write_failed(rec_->idx, index_path()));
    rec_->numbers = next;
    if (!write_base_header()) return cut_back(msgbase_write_failed(rec_->msg, path()));
    msg.msgno = next.high;
    // txtstart is the offset of the header block and txtblocks counts that block; txtlength leaves
    // it out but includes extended headers and padding.
    msg.txtstart = static_cast<uint32_t>(start);
    msg.txtblocks = static_cast<uint32_t>(blocks);
    msg.txtlength = static_cast<uint32_t>((blocks - 1) * kPcbBlock);
    if (msgnos) {
      if (stored) msgnos->RemoveNumber(old_msgno);
      msgnos->AppendNumber(msg.msgno);
    }
    // The old copy of a changed text is deleted.
    if (stored) {
      MsgRecord* gone = NewMsgRecord();
      gone->msgno = old_msgno;
      (void)write_locked(kSaveDelete | kSaveHeader, *gone);
      FreeMsgRecord(gone);
    }
  }
  msg.pcb_status = static_cast<char>(status);
  // The receiver's mail-waiting flag of this conference.
  if (state->wide_open && state->users.isopen()) {
    // An unreceived message passes true for the flag on every save that gets here, a received one
    // passes false and only with kSaveChanged. The handles are lent for this one call.
    const bool received = msg.attr.has(kAttrRcv);
    if (!received || (mode & kSaveChanged)) {
      state->user.handle = state->users.handle;
      state->user.usersinf_handle = state->usersinf.handle;
      state->user.update_conference_flag(msg.to, static_cast<int>(board), !received);
      state->user.handle = state->user.usersinf_handle = -1;
    }
  }
  return MsgSaveStatus::ok();
}

uint32_t PcbArea::next_number() {
  // The number whose entry follows the index's last whole one: a base
  // header whose highest number disagrees (torn by a full disk, or written
  // by a damaged tool) would otherwise leave a gap in the index or write
  // over another message's entry.
  const int64_t length = rec_->idx.isopen() ? rec_->idx.filelength() : 0;
  const uint32_t low = rec_->numbers.low ? rec_->numbers.low : 1;
  // The division drops a partial last entry, so the new entry is written over it; an empty or
  // closed index gives low itself.
  return low + static_cast<uint32_t>(length > 0 ? length / kPcbIndexSize : 0);
}

MsgSaveStatus PcbArea::save_hdr(uint32_t mode, MsgRecord& msg) {
  YTRACK("PcbSaveHdr");
  // Unless mode itself carries kSaveText or kSaveNew, this takes the in-place branch and fails
  // when the number has no index entry.
  return write(mode | kSaveHeader, msg);
}

MsgSaveStatus PcbArea::save_msg(uint32_t mode, MsgRecord& msg) {
  YTRACK("PcbSaveMsg");
  return write(mode | kSaveHeader | kSaveText, msg);
}

MsgSaveStatus PcbArea::del_msg(MsgRecord& msg) {
  YTRACK("PcbDelMsg");
  // Only msg.msgno is used, and the delete branch returns before the mail-waiting flag is looked
  // at.
  return write(kSaveDelete | kSaveHeader, msg);
}
