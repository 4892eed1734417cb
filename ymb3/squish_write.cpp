// Saving, changing and deleting Squish messages, the frames they live in,
// and the times-read update.
//
// Frame headers, message headers, control information and text are
// written at once; the base header and the index change in memory and go
// back to the files when the lock is released. A message that is missing
// from the index is not written (the area is scanned again instead), and
// nothing at all is written into a damaged base: a free chain that loops or
// leaves the file stops a save before its first write.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/squish.h"
#include "ymb3/squish_internal.h"

using namespace squish_detail;

namespace {

bool free_frames_merge() { return !settings || (settings->freemode != 0 && settings->freemode != 3); }
bool free_frames_split() { return !settings || settings->freemode == 1; }

// The fixed-width form of a text: its first width bytes, zero-padded.
void put_text(char* field, size_t width, const char* text) {
  std::memset(field, 0, width);
  if (text) std::memcpy(field, text, strnlen(text, width));
}

void put_address(SqAddress& s, const ftn_node_address& a) {
  s.zone = a.zone;
  s.net = a.net;
  s.node = a.node;
  s.point = a.point;
}

// "%02d %3s %02d  %02d:%02d:%02d", the FTS form of a time.
void date_time_text(char* out, uint32_t seconds) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  ytm t = seconds_to_tm(seconds);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d %3s %02d  %02d:%02d:%02d", t.tm_mday, kMonths[t.tm_mon % 12],
                t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec);
  std::memset(out, 0, kSqDateTimeSize);
  std::memcpy(out, buf, std::min<size_t>(std::strlen(buf), kSqDateTimeSize - 1));
}

bool line_end(char c) { return c == 0 || c == '\n' || c == '\r' || c == '\x8D'; }
const char* skip_soft(const char* p) {
  while (*p == '\n' || *p == '\x8D') ++p;
  return p;
}

// The stored form of a raw text: the leading control lines (Ctrl-A lines
// and "AREA:") as control information, each item behind a Ctrl-A, and the
// rest as the text. Leading line ends are not stored.
void split_text(const char* txt, std::string& ctrl, std::string& text) {
  const char* p = txt ? txt : "";
  while (*p == '\r' || *p == '\n' || *p == '\x8D') ++p;
  for (;;) {
    const bool kludge = *p == '\001';
    if (!kludge && std::strncmp(p, "AREA:", 5) != 0) break;
    if (kludge) ++p;
    const char* end = p;
    while (!line_end(*end)) ++end;
    ctrl += '\001';
    ctrl.append(p, static_cast<size_t>(end - p));
    p = skip_soft(end);
    if (*p == '\r') ++p;
    p = skip_soft(p);
  }
  text = p;
}

}  // namespace

bool SquishArea::sqd_write(uint64_t offset, const void* data, size_t n) {
  rec_->sqd_ahead.drop();
  if (rec_->sqd.write_at(static_cast<int64_t>(offset), data, n)) return true;
  rec_->sqd_failed = true;
  return false;
}

bool SquishArea::write_frame(uint32_t offset, const SqFrameHeader& f) {
  uint8_t buf[kSqFrameHeaderSize];
  sq_encode_frame(f, buf);
  return sqd_write(offset, buf, sizeof buf);
}

// Each link update reads the neighbour's frame header, changes the one
// field and writes it back; a neighbour outside the file is left alone.
void SquishArea::set_next(uint32_t offset, uint32_t next) {
  SqFrameHeader f;
  if (offset == 0 || !read_frame(offset, f, 0, false)) return;
  f.next = next;
  write_frame(offset, f);
}

void SquishArea::set_prev(uint32_t offset, uint32_t prev) {
  SqFrameHeader f;
  if (offset == 0 || !read_frame(offset, f, 0, false)) return;
  f.prev = prev;
  write_frame(offset, f);
}

void SquishArea::add_free(uint32_t offset, SqFrameHeader& f) {
  SqBaseHeader& h = rec_->header;
  const bool first = h.first_free == 0 || h.last_free == 0;
  f.next = 0;
  f.prev = first ? 0 : h.last_free;
  f.type = kSqFrameFree;
  // The frame is marked free, its own links ending the chain, before the
  // chain's last frame points at it: killed in between, it is only room
  // lost, where linked first the chain would run on through the message
  // links it still held into live messages, which the next save then took
  // for free room.
  write_frame(offset, f);
  if (first) {
    h.first_free = h.last_free = offset;
  } else {
    set_next(h.last_free, offset);
    h.last_free = offset;
  }
  rec_->dirty = true;
}

void SquishArea::split_frame(uint32_t offset, SqFrameHeader& f, uint32_t needed, uint32_t reference) {
  if (f.frame_length < needed || f.frame_length - needed < kSqFrameHeaderSize) return;
  const uint32_t rest_at = offset + kSqFrameHeaderSize + needed;
  SqFrameHeader rest{kSqFrameId, f.next, offset, f.frame_length - needed - kSqFrameHeaderSize, 0, 0, kSqFrameFree, 0};
  write_frame(rest_at, rest);
  if (rest.next) set_prev(rest.next, rest_at);
  f.frame_length = needed;
  f.next = rest_at;
  SqBaseHeader& h = rec_->header;
  if (h.last_free == reference || h.last_free == offset) h.last_free = rest_at;
}

void SquishArea::write_free_ends() {
  uint8_t buf[kSqBaseHeaderSize];
  sq_encode_base_header(rec_->header, buf);
  constexpr size_t kFreeEnds = 112;  // first and last free frame
  sqd_write(kFreeEnds, buf + kFreeEnds, 8);
}

bool SquishArea::free_chain_sound() {
  // Every frame takes 28 bytes at least, so a walk of more steps than that
  // fits in the file has come round again.
  uint64_t steps_left = sqd_length() / kSqFrameHeaderSize + 1;
  SqFrameHeader f;
  for (uint32_t at = rec_->header.first_free; at != 0; at = f.next) {
    if (steps_left-- == 0) {
      report_damage("the free chain loops", "sqd", 0, at);
      return false;
    }
    if (!read_frame(at, f, 0, true)) return false;
  }
  return true;
}

bool SquishArea::take_free_frame(uint32_t needed, uint32_t& offset, SqFrameHeader& f) {
  SqBaseHeader& h = rec_->header;
  offset = 0;
  uint64_t steps_left = sqd_length() / kSqFrameHeaderSize + 1;
  for (uint32_t at = h.first_free; at != 0 && steps_left-- > 0;) {
    if (!read_frame(at, f, 0, true)) return false;
    uint32_t reference = at;
    if (f.frame_length < needed && free_frames_merge()) {
      // Free frames that lie right behind this one and follow it in the
      // chain are absorbed (in memory) until the room suffices.
      while (f.frame_length < needed && f.next != 0 &&
             static_cast<uint64_t>(f.next) == static_cast<uint64_t>(at) + kSqFrameHeaderSize + f.frame_length) {
        SqFrameHeader behind;
        const uint32_t behind_at = f.next;
        if (!read_frame(behind_at, behind, 0, true)) return false;
        f.frame_length += kSqFrameHeaderSize + behind.frame_length;
        f.next = behind.next;
        reference = behind_at;
      }
      if (f.frame_length >= needed && reference != at && h.last_free == reference) h.last_free = at;
    }
    if (f.frame_length >= needed) {
      if (free_frames_split()) split_frame(at, f, needed, reference);
      // Out of the free chain, in the files too, before the caller writes
      // over the frame: a chain that still began or ended at it would run
      // on through the message links it gets into live messages.
      if (h.first_free == at) h.first_free = f.next;
      if (h.last_free == at) h.last_free = f.prev;
      if (f.prev) set_next(f.prev, f.next);
      if (f.next) set_prev(f.next, f.prev);
      write_free_ends();
      rec_->dirty = true;
      offset = at;
      return true;
    }
    at = f.next;
  }
  return true;
}

bool SquishArea::delete_at(size_t position) {
  YTRACK("SquishDeleteMsg");
  if (position >= rec_->index.size()) return false;
  const SqIndexEntry entry = rec_->index[position];
  SqFrameHeader f;
  if (!read_frame(entry.frame_offset, f, entry.msgno, false)) return false;
  SqBaseHeader& h = rec_->header;
  if (f.prev) set_next(f.prev, f.next);
  if (f.next) set_prev(f.next, f.prev);
  if (h.first_frame == entry.frame_offset) h.first_frame = f.next;
  if (h.last_frame == entry.frame_offset) h.last_frame = f.prev;
  rec_->to_free.emplace_back(entry.frame_offset, f);

  if (msgnos) {
    const int32_t at = msgnos->PositionOf(entry.msgno);
    if (at > 0) {
      msgnos->RemoveAt(at);
      // The last-read message keeps its place when one before it goes.
      if (lastread_index && static_cast<uint32_t>(at) <= lastread_index) --lastread_index;
    }
  }
  rec_->index.erase(rec_->index.begin() + static_cast<long>(position));
  if (h.highest_msg) --h.highest_msg;
  if (h.total_msgs) --h.total_msgs;
  rec_->dirty = true;
  return true;
}

const char* SquishArea::refusal() const {
  if (!rec_) return "the base is not open";
  if (read_only) return "the base is open for reading only";
  if (rec_->damaged) return "the base is damaged";
  return "";
}

MsgSaveStatus SquishArea::save(uint32_t mode, MsgRecord& msg) {
  if (*refusal()) return MsgSaveStatus::failed(file_name("sqd"), refusal());
  const bool took = !rec_->locked;
  lock();
  rec_->sqd_failed = false;
  const int64_t sqd_before = rec_->sqd.filelength(), sqi_before = rec_->sqi.filelength();
  uint8_t header_before[kSqBaseHeaderSize];
  const bool have_header = rec_->sqd.read_at(0, header_before, sizeof header_before) == static_cast<long>(sizeof header_before);
  const bool is_new = mode & kSaveNew;
  uint32_t number = 0;
  MsgSaveStatus status = save_locked(mode, msg, number);
  if (status && rec_->sqd_failed) status = msgbase_write_failed(rec_->sqd, file_name("sqd"));
  // The header and the index reach the files before the save returns, so
  // that its status tells of them too. A new message is there once the
  // header counts it, the last write of all.
  bool header_touched = false;
  if (status) status = flush(&header_touched);
  free_given_up(static_cast<bool>(status));
  if (status) {
    if (is_new) {
      msg.msgno = number;
      if (msgnos) msgnos->AppendNumber(number);
    }
  } else if (rec_->sqd.isopen()) {
    // What the files hold of a new message that the header does not count
    // is cut off again (a frame only while no header field points at it),
    // and the header and index in memory are read anew from the files.
    // A header already written in part goes back as it was, so that none
    // of its links names the frame cut off.
    const bool header_as_before = !header_touched || (have_header && sqd_write(0, header_before, sizeof header_before));
    if (is_new && header_as_before && sqd_before >= kSqBaseHeaderSize) rec_->sqd.chsize(sqd_before);
    if (is_new && sqi_before >= 0) rec_->sqi.chsize(sqi_before);
    refresh();
  }
  if (took) unlock();
  return status;
}

MsgSaveStatus SquishArea::save_locked(uint32_t mode, MsgRecord& msg, uint32_t& number) {
  const std::string sqd = file_name("sqd");
  if (*refusal()) return MsgSaveStatus::failed(sqd, refusal());
  const bool is_new = mode & kSaveNew;
  const bool with_text = is_new || (mode & kSaveText);
  SqBaseHeader& h = rec_->header;
  long position = -1;
  if (!is_new) {
    position = find_index(msg.msgno);
    if (position < 0 || !msgnos || msgnos->PositionOf(msg.msgno) <= 0) {
      // Another program has deleted it: write nothing, and let the numbers
      // show what is there.
      scan();
      return MsgSaveStatus::failed(sqd, "message " + std::to_string(msg.msgno) + " is no longer in the base");
    }
  }

  SqMsgHeader mh{};
  mh.attr = sq_attr_to_base(msg.attr, msg.timesread, direct_switch());
  put_text(mh.from, kSqNameSize, msg.by);
  put_text(mh.to, kSqNameSize, msg.to);
  put_text(mh.subject, kSqSubjectSize, msg.subject);
  put_address(mh.orig, msg.oorig);
  put_address(mh.dest, msg.odest);
  mh.reply = msg.reply_to;
  mh.see[0] = msg.reply_first;
  for (int i = 1; i < kSqSeeCount; ++i) mh.see[i] = msg.reply_more[i - 1];
  mh.umsgid = is_new ? h.next_msgno : msg.msgno;
  mh.date_written = seconds_to_dos_stamp(msg.written);
  mh.date_arrived = seconds_to_dos_stamp(msg.arrived);
  date_time_text(mh.date_time, msg.written);
  uint32_t hash = sq_name_hash(mh.to);
  if (mh.attr & (1u << kAttrRcv)) hash |= kSqHashReceived;
  uint8_t raw[kSqMsgHeaderSize];
  sq_encode_msg_header(mh, raw);

  MsgSaveStatus status;
  if (!with_text) {
    SqIndexEntry& e = rec_->index[static_cast<size_t>(position)];
    SqFrameHeader f;
    if (!read_frame(e.frame_offset, f, msg.msgno, false)) return MsgSaveStatus::failed(sqd, refusal());
    if (!sqd_write(static_cast<uint64_t>(e.frame_offset) + kSqFrameHeaderSize, raw, sizeof raw))
      return msgbase_write_failed(rec_->sqd, sqd);
    e.hash = hash;
    rec_->dirty = true;
  } else {
    status = save_text(is_new, position, msg, raw, hash, number);
    if (!status) return status;
  }
  const uint32_t msgno = is_new ? number : msg.msgno;
  if (msg.attr.has(kAttrUns) && msgno <= h.high_water) {
    h.high_water = msgno - 1;
    rec_->dirty = true;
  }
  return status;
}

MsgSaveStatus SquishArea::save_text(bool is_new, long position, MsgRecord& msg, const uint8_t* raw, uint32_t hash,
                                    uint32_t& number) {
  const std::string sqd = file_name("sqd"), sqi = file_name("sqi");
  SqBaseHeader& h = rec_->header;
  if (!free_chain_sound()) return MsgSaveStatus::failed(sqd, "the free chain is damaged");
  std::string ctrl, text;
  split_text(msg.txt, ctrl, text);
  const uint64_t ctrl_length = ctrl.size() + 1, text_length = text.size() + 1;
  const uint64_t wanted = kSqMsgHeaderSize + ctrl_length + text_length;
  if (wanted + kSqFrameHeaderSize + h.end_frame > 0xFFFFFFFFull)
    return MsgSaveStatus::failed(sqd, "the data file cannot grow past 4 GiB");
  const uint32_t needed = static_cast<uint32_t>(wanted);

  SqFrameHeader old{};
  uint32_t old_at = 0;
  if (!is_new) {
    old_at = rec_->index[static_cast<size_t>(position)].frame_offset;
    if (!read_frame(old_at, old, msg.msgno, false)) return MsgSaveStatus::failed(sqd, refusal());
  } else {
    // The oldest messages after the skipped ones make room first.
    while (h.max_msgs != 0 && h.total_msgs >= h.max_msgs && h.skip_msgs < rec_->index.size())
      if (!delete_at(h.skip_msgs)) return MsgSaveStatus::failed(sqd, refusal());
  }

  // What a failed append puts back: the files' lengths and, in memory, the
  // header and the index as they were before the frame was looked for.
  const SqBaseHeader header_before = h;
  const std::vector<SqIndexEntry> index_before = rec_->index;
  const int64_t sqi_before = rec_->sqi.filelength();
  auto give_up = [&](MsgSaveStatus failed) {
    if (is_new && sqi_before >= 0) rec_->sqi.chsize(sqi_before);
    if (h.end_frame > header_before.end_frame) rec_->sqd.chsize(header_before.end_frame);
    h = header_before;
    rec_->index = index_before;
    return failed;
  };
  // A new message's index entry is reserved first (zeros, which no reader
  // takes for a message), so that writing the index back cannot run out of
  // room once the frame is in place.
  if (is_new) {
    const uint8_t zeros[kSqIndexSize] = {};
    if (sqi_before < 0 || !rec_->sqi.write_at(static_cast<int64_t>(rec_->index.size()) * kSqIndexSize, zeros, sizeof zeros))
      return give_up(msgbase_write_failed(rec_->sqi, sqi));
  }

  uint32_t at = 0;
  SqFrameHeader f{};
  // A changed text never overwrites its old frame: cut short there, the
  // message would be neither the old one nor the new.
  const bool in_place = false;
  bool at_end = false;
  if (in_place) {
    at = old_at;
    f = old;
  } else {
    if (!take_free_frame(needed, at, f)) return give_up(MsgSaveStatus::failed(sqd, "the free chain is damaged"));
    if (at == 0) {
      at = h.end_frame;
      at_end = true;
      f = SqFrameHeader{kSqFrameId, 0, 0, needed, 0, 0, kSqFrameMessage, 0};
      h.end_frame += needed + kSqFrameHeaderSize;
    }
    // The new frame takes the old one's place in the message chain, or the
    // end of it.
    f.prev = is_new ? h.last_frame : old.prev;
    f.next = is_new ? 0 : old.next;
  }
  f.id = kSqFrameId;
  f.total_length = needed;
  f.ctrl_length = static_cast<uint32_t>(ctrl_length);
  f.type = kSqFrameMessage;
  std::string bytes(kSqFrameHeaderSize, '\0');
  sq_encode_frame(f, reinterpret_cast<uint8_t*>(bytes.data()));
  bytes.append(reinterpret_cast<const char*>(raw), kSqMsgHeaderSize);
  bytes += ctrl;
  bytes += '\0';
  bytes += text;
  bytes += '\0';
  // Appended behind the end, the frame is written before anything refers
  // to it; a failed append is cut off again.
  if (!sqd_write(at, bytes.data(), bytes.size())) {
    MsgSaveStatus failed = msgbase_write_failed(rec_->sqd, sqd);
    if (at_end) return give_up(failed);
    return failed;
  }

  if (!in_place) {
    if (is_new) {
      set_next(h.last_frame, at);
      if (h.first_frame == 0) h.first_frame = at;
      h.last_frame = at;
    } else {
      rec_->to_free.emplace_back(old_at, old);
      set_next(f.prev, at);
      set_prev(f.next, at);
      if (h.first_frame == old_at) h.first_frame = at;
      if (h.last_frame == old_at) h.last_frame = at;
    }
  }
  if (is_new) {
    ++h.highest_msg;
    position = static_cast<long>(rec_->index.size());
    ++h.total_msgs;
    number = h.next_msgno++;
    rec_->index.push_back(SqIndexEntry{});
  }
  rec_->index[static_cast<size_t>(position)] = SqIndexEntry{at, is_new ? number : msg.msgno, hash};
  rec_->dirty = true;
  return MsgSaveStatus::ok();
}

MsgSaveStatus SquishArea::save_hdr(uint32_t mode, MsgRecord& msg) {
  YTRACK("SquishSaveHdr");
  return save(mode | kSaveHeader, msg);
}

MsgSaveStatus SquishArea::save_msg(uint32_t mode, MsgRecord& msg) {
  YTRACK("SquishSaveMsg");
  return save(mode | kSaveHeader | kSaveText, msg);
}

MsgSaveStatus SquishArea::del_msg(MsgRecord& msg) {
  YTRACK("SquishDelMsg");
  const std::string sqd = file_name("sqd");
  if (*refusal()) return MsgSaveStatus::failed(sqd, refusal());
  if (!msgnos || msgnos->PositionOf(msg.msgno) <= 0)
    return MsgSaveStatus::failed(sqd, "message " + std::to_string(msg.msgno) + " is not in the area");
  const bool took = !rec_->locked;
  lock();
  rec_->sqd_failed = false;
  MsgSaveStatus status;
  const long position = find_index(msg.msgno);
  if (*refusal())
    status = MsgSaveStatus::failed(sqd, refusal());
  else if (position < 0)
    status = MsgSaveStatus::failed(sqd, "message " + std::to_string(msg.msgno) + " is no longer in the base");
  else if (!delete_at(static_cast<size_t>(position)))
    status = MsgSaveStatus::failed(sqd, refusal());
  else if (rec_->sqd_failed)
    status = msgbase_write_failed(rec_->sqd, sqd);
  if (status) status = flush();
  free_given_up(static_cast<bool>(status));
  if (!status && rec_->sqd.isopen()) refresh();
  if (took) unlock();
  return status;
}

void SquishArea::free_given_up(bool flushed) {
  std::vector<std::pair<uint32_t, SqFrameHeader>> frames;
  frames.swap(rec_->to_free);
  // Left out of the free chain, a frame is only room lost until the base
  // is packed.
  if (!flushed || frames.empty()) return;
  for (auto& [offset, f] : frames) add_free(offset, f);
  (void)flush();
}

void SquishArea::update_timesread(MsgRecord& msg) {
  YTRACK("SquishArea::update_timesread");
  if (!rec_ || read_only || !msgnos || msgnos->PositionOf(msg.msgno) <= 0) return;
  // A lock the caller holds stays held: only a lock taken here is released.
  const bool took = !rec_->locked;
  lock();
  const long position = find_index(msg.msgno);
  if (!rec_->damaged && position >= 0) {
    const uint32_t at = rec_->index[static_cast<size_t>(position)].frame_offset;
    SqFrameHeader f;
    uint8_t raw[kSqMsgHeaderSize];
    const int64_t header_at = static_cast<int64_t>(at) + kSqFrameHeaderSize;
    if (read_frame(at, f, msg.msgno, false) &&
        rec_->sqd.read_at(header_at, raw, sizeof raw) == static_cast<long>(sizeof raw) && msg.timesread) {
      // A seen bit already stored is never cleared here.
      put_le32(raw, get_le32(raw) | kSqAttrSeen);
      sqd_write(static_cast<uint64_t>(header_at), raw, sizeof raw);
    }
  }
  if (took) unlock();
}
