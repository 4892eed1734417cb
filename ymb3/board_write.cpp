// Saving, changing and deleting messages of a Hudson or Yelvbase board,
// the export lists of the tosser, and the times-read update.
//
// Everything is written under the lock byte, after the copies were re-read,
// so that two programs saving at once append to the files one after the
// other: the new message's number, header index and text blocks are taken
// from what the files hold at that moment.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/services.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/board_base.h"
#include "ymb3/msgrecord.h"

namespace {

void stored_date_time(uint32_t written, BoardHeader& h) {
  const ytm t = seconds_to_tm(written);
  auto two = [](int v) { return static_cast<unsigned>(v < 0 ? 0 : v) % 100u; };
  std::snprintf(h.date, sizeof h.date, "%02u-%02u-%02u", two(t.tm_mon + 1), two(t.tm_mday), two(t.tm_year));
  std::snprintf(h.time, sizeof h.time, "%02u:%02u", two(t.tm_hour), two(t.tm_min));
}

void copy_cut(char* dest, const char* text, size_t chars) {
  size_t n = std::strlen(text);
  if (n > chars) n = chars;
  std::memcpy(dest, text, n);
  dest[n] = '\0';
}

}  // namespace

MsgSaveStatus BoardArea::save_hdr(uint32_t mode, MsgRecord& msg) {
  YTRACK("HudsSaveHdr");
  return save(mode | kSaveHeader, msg);
}

MsgSaveStatus BoardArea::save_msg(uint32_t mode, MsgRecord& msg) {
  YTRACK("HudsSaveMsg");
  return save(mode | kSaveHeader | kSaveText, msg);
}

MsgSaveStatus BoardArea::del_msg(MsgRecord& msg) {
  YTRACK("HudsDelMsg");
  return save(kSaveDelete | kSaveHeader, msg);
}

MsgSaveStatus BoardArea::write_text(MsgRecord& msg, BoardHeader& h, bool is_new) {
  BoardBaseState& s = *state_;
  const std::string file = s.file_path("msgtxt");
  const char* text = msg.txt ? msg.txt : "";
  // The terminator is stored with the text.
  const uint64_t n = std::strlen(text) + 1;
  const uint64_t blocks = (n + kBoardBlockChars - 1) / kBoardBlockChars;
  // Always behind the last whole block, a changed text too: rewritten in
  // place, a save cut short would leave it half old and half new. (The old
  // blocks are left for the base's packer.)
  (void)is_new;
  const uint64_t start = BoardBaseState::length_of(s.txt) / kBoardTextBlock;
  if (blocks > 0xFFFF || start + blocks - 1 > layout_.largest()) {
    msgbase_log("! The %s msgbase text file is full: a text of %lu bytes cannot be stored.", layout_.word,
                static_cast<unsigned long>(n));
    msgbase_log(": %s.", file.c_str());
    msgbase_log("+ Advice: Pack the msgbase.");
    return MsgSaveStatus::failed(file, "the text file holds no more blocks");
  }
  std::vector<uint8_t> out(static_cast<size_t>(blocks) * kBoardTextBlock, 0);
  for (uint64_t b = 0; b < blocks; ++b) {
    const uint64_t at = b * kBoardBlockChars;
    const uint64_t chars = std::min<uint64_t>(kBoardBlockChars, n - at);
    uint8_t* block = out.data() + b * kBoardTextBlock;
    block[0] = static_cast<uint8_t>(chars);
    // The last character of the last block is the terminator.
    const uint64_t from_text = std::min<uint64_t>(chars, n - 1 - std::min(n - 1, at));
    std::memcpy(block + 1, text + at, static_cast<size_t>(from_text));
  }
  if (!s.txt.write_at(static_cast<int64_t>(start) * kBoardTextBlock, out.data(), out.size()))
    return msgbase_write_failed(s.txt, file);
  h.startrec = static_cast<uint32_t>(start);
  h.numrecs = static_cast<uint32_t>(blocks);
  return MsgSaveStatus::ok();
}

namespace {

// The lengths of the four files a new message grows, taken before it is
// written, so that a failed write can cut all four back: their record
// counts must keep agreeing.
struct Appended {
  BoardBaseState& s;
  uint64_t lengths[4];
  yfile* files[4];
  explicit Appended(BoardBaseState& st) : s(st), files{&st.txt, &st.hdr, &st.idx, &st.toidx} {
    for (int i = 0; i < 4; ++i) lengths[i] = BoardBaseState::length_of(*files[i]);
  }
  void cut_back() {
    for (int i = 0; i < 4; ++i) files[i]->chsize(static_cast<int64_t>(lengths[i]));
    s.idx_copy.resize(static_cast<size_t>(lengths[2] / s.layout.index_size() * s.layout.index_size()));
  }
};

}  // namespace

MsgSaveStatus BoardArea::save(uint32_t mode, MsgRecord& msg) {
  YTRACK("HudsArea::save");
  if (!attach() || !state_) return MsgSaveStatus::failed(layout_.word, "the driver was not started");
  BoardBaseState& s = *state_;
  const std::string hdr_file = s.file_path("msghdr");
  if (s.refused) return MsgSaveStatus::failed(hdr_file, "the base failed its start-up checks");
  if (s.read_only) return MsgSaveStatus::failed(hdr_file, "the base is open for reading only");
  if (s.use_count == 0) return MsgSaveStatus::failed(hdr_file, "the base is not open");
  const bool took = !s.locked;
  if (!s.lock()) return MsgSaveStatus::failed(s.file_path("msginfo"), "the base could not be locked");
  struct Release {
    BoardBaseState& s;
    bool took;
    ~Release() {
      if (took) s.unlock();
    }
  } release{s, took};

  const bool is_delete = (mode & kSaveDelete) != 0;
  const bool is_new = !is_delete && (mode & kSaveNew) != 0;
  // A new message's number goes into the record only once it is stored.
  uint32_t number = msg.msgno;
  int64_t index;
  BoardHeader h;
  if (is_new) {
    const uint64_t next = static_cast<uint64_t>(s.high()) + 1;
    const uint64_t records = BoardBaseState::length_of(s.hdr) / layout_.header_size;
    // All ones marks a deleted index record, and the export lists hold
    // header indexes at the number's width.
    if (next >= layout_.deleted() || records > layout_.largest()) {
      msgbase_log("! The %s msgbase is full: no message number is left for a new message.", layout_.word);
      msgbase_log(": %s, board %u (highest msgno %lu, %lu headers).", echoid(), board,
                  static_cast<unsigned long>(s.high()), static_cast<unsigned long>(records));
      msgbase_log("+ Advice: Renumber or pack the msgbase.");
      return MsgSaveStatus::failed(hdr_file, "no message number is left");
    }
    number = static_cast<uint32_t>(next);
    index = static_cast<int64_t>(records);
  } else {
    index = header_index_or_fail(msg.msgno, __LINE__);
    if (index < 0)
      return MsgSaveStatus::failed(hdr_file, "message " + std::to_string(msg.msgno) + " is not in the index");
    if (is_delete) {
      // A delete keeps the stored message as it is, marked deleted.
      uint8_t raw[256];
      if (s.hdr.read_at(index * layout_.header_size, raw, layout_.header_size) != static_cast<long>(layout_.header_size))
        return MsgSaveStatus::failed(hdr_file, "the header of message " + std::to_string(msg.msgno) + " is cut short");
      board_decode_header(layout_, raw, h);
      h.msgattr |= kBoardAttrDeleted;
    }
  }
  Appended appended(s);
  auto undo = [&](MsgSaveStatus failed) {
    if (is_new) appended.cut_back();
    return failed;
  };

  if (!is_delete) {
    h.board = board;
    h.msgno = number;
    h.reply = msg.reply_to;
    h.see = msg.reply_first;
    stored_date_time(msg.written, h);
    copy_cut(h.to, msg.to, kBoardNameChars);
    copy_cut(h.by, msg.by, kBoardNameChars);
    copy_cut(h.subject, msg.subject, kBoardSubjectChars);
    h.orig_zone = msg.oorig.zone & 0xFF;
    h.orig_net = msg.oorig.net;
    h.orig_node = msg.oorig.node;
    h.dest_zone = msg.odest.zone & 0xFF;
    h.dest_net = msg.odest.net;
    h.dest_node = msg.odest.node;
    h.cost = msg.cost & 0xFFFF;
    h.timesread = msg.timesread & 0xFFFF;
    board_attr_from_set(msg.attr, type, h.msgattr, h.netattr);
    if (msg.attr.has(kAttrDel)) h.msgattr |= kBoardAttrDeleted;
    h.startrec = msg.txtstart;
    h.numrecs = msg.txtlength;
    if (mode & kSaveText) {
      MsgSaveStatus text = write_text(msg, h, is_new);
      if (!text) return undo(text);
    }
  }

  // The order of the writes: the text, the receiver index, the header,
  // the counters, and the message index last, which is what makes a new
  // message part of its board. Killed before that, the base holds records
  // behind the index that the next start-up cuts off again; killed after
  // it, only the export lists may lack the message.
  const uint32_t at = static_cast<uint32_t>(index);
  uint8_t to[kBoardToIdxSize];
  board_encode_toidx(is_delete                 ? kBoardDeletedMark
                     : msg.attr.has(kAttrRcv) ? kBoardReceivedMark
                                              : h.to,
                     to);
  if (!s.toidx.write_at(static_cast<int64_t>(at) * kBoardToIdxSize, to, sizeof to))
    return undo(msgbase_write_failed(s.toidx, s.file_path("msgtoidx")));

  uint8_t raw[256];
  board_encode_header(layout_, h, raw);
  if (!s.hdr.write_at(index * layout_.header_size, raw, layout_.header_size))
    return undo(msgbase_write_failed(s.hdr, hdr_file));

  // In memory the index holds the message already: the counters below
  // look for the lowest and highest live numbers in it.
  s.set_index(at, BoardIndexEntry{is_delete ? layout_.deleted() : h.msgno, board});
  const std::vector<uint8_t> old_info = s.info_copy;
  if (is_new) {
    s.set_total(s.total() + 1);
    s.set_active(board, s.active(board) + 1);
    if (h.msgno < s.low() || s.low() == 0) s.set_low(h.msgno);
    if (h.msgno > s.high()) s.set_high(h.msgno);
  } else if (is_delete) {
    if (s.total()) s.set_total(s.total() - 1);
    if (s.active(board)) s.set_active(board, s.active(board) - 1);
    const uint32_t records = s.index_records();
    const uint32_t gone = h.msgno;
    auto live = [&](uint32_t i) { return s.index_at(i).msgno != layout_.deleted(); };
    if (s.low() == gone)
      for (uint32_t i = 0; i < records; ++i)
        if (live(i)) {
          s.set_low(s.index_at(i).msgno);
          break;
        }
    if (s.high() == gone)
      for (uint32_t i = records; i-- > 0;)
        if (live(i)) {
          s.set_high(s.index_at(i).msgno);
          break;
        }
  }
  // A new message that cannot be counted or listed for the tosser is not
  // kept: the files are cut back and the counters written as they were.
  auto undo_counted = [&](MsgSaveStatus failed) {
    if (!is_new) return failed;
    s.info_copy = old_info;
    s.info.write_at(0, s.info_copy.data(), s.info_copy.size());
    return undo(failed);
  };
  if (!s.info.write_at(0, s.info_copy.data(), s.info_copy.size()))
    return undo_counted(msgbase_write_failed(s.info, s.file_path("msginfo")));

  uint8_t rec[8];
  board_encode_index(layout_, s.index_at(at), rec);
  if (!s.idx.write_at(static_cast<int64_t>(at) * layout_.index_size(), rec, layout_.index_size()))
    return undo_counted(msgbase_write_failed(s.idx, s.file_path("msgidx")));

  MsgSaveStatus status;
  if ((h.msgattr & kBoardAttrNetPending) || is_delete) status = s.update_export("netmail", at, is_delete);
  if (status && ((h.msgattr & kBoardAttrEchoPending) || is_delete)) status = s.update_export("echomail", at, is_delete);
  if (!status) {
    if (is_new && (h.msgattr & kBoardAttrNetPending)) (void)s.update_export("netmail", at, true);
    return undo_counted(status);
  }

  if (is_new) {
    msg.msgno = number;
    ++s.posted;
    if (msgnos) msgnos->AppendNumber(h.msgno);
  }
  msg.txtstart = h.startrec;
  msg.txtlength = h.numrecs;
  return status;
}

MsgSaveStatus BoardBaseState::update_export(const char* stem, uint32_t header_index, bool remove) {
  YTRACK("HudsUpdateNetEcho");
  yfile f;
  const std::string file = sys_path(stem);
  if (!test_open(f, stem, syspath.c_str())) return MsgSaveStatus::failed(file, "the export list cannot be opened");
  const uint32_t w = layout.width;
  std::vector<uint8_t> bytes(static_cast<size_t>(BoardBaseState::length_of(f) / w * w));
  long got = bytes.empty() ? 0 : f.read_at(0, bytes.data(), bytes.size());
  std::vector<uint32_t> entries;
  for (long at = 0; at + static_cast<long>(w) <= got; at += w) entries.push_back(board_get(w, bytes.data() + at));

  const auto found = std::find(entries.begin(), entries.end(), header_index);
  bool changed = false;
  if (!remove && found == entries.end()) {
    entries.push_back(header_index);
    std::sort(entries.begin(), entries.end());
    changed = true;
  } else if (remove && found != entries.end()) {
    entries.erase(found);
    changed = true;
  }
  if (entries.empty()) {
    f.close();
    remove_file(file.c_str());
    return MsgSaveStatus::ok();
  }
  if (!changed) return MsgSaveStatus::ok();
  std::vector<uint8_t> out(entries.size() * w);
  for (size_t i = 0; i < entries.size(); ++i) board_put(w, out.data() + i * w, entries[i]);
  // Written over the old entries, then cut to the new length: a failed
  // write leaves the old list whole rather than an empty one.
  if (!f.write_at(0, out.data(), out.size()) || f.chsize(static_cast<int64_t>(out.size())) != 0)
    return msgbase_write_failed(f, file);
  return MsgSaveStatus::ok();
}

void BoardArea::update_timesread(MsgRecord& msg) {
  YTRACK("HudsArea::update_timesread");
  if (!attach() || state_->refused || state_->read_only || state_->use_count == 0) return;
  BoardBaseState& s = *state_;
  // A lock the caller holds stays held.
  const bool took = !s.locked;
  if (!s.lock()) return;
  const int64_t index = header_index_or_fail(msg.msgno, __LINE__);
  uint8_t raw[256];
  if (index >= 0 &&
      s.hdr.read_at(index * layout_.header_size, raw, layout_.header_size) == static_cast<long>(layout_.header_size)) {
    put_le16(raw + layout_.o_timesread(), static_cast<uint16_t>(msg.timesread));
    s.hdr.write_at(index * layout_.header_size, raw, layout_.header_size);
  }
  if (took) s.unlock();
}
