// Saving, changing and deleting Ezycom messages, the shared files every
// save updates, and the times-read update.
//
// A new message's text goes to the end of the text file (as long as it
// really is) and its header after the last record, the write that makes it
// part of the board; should either write fall short, both files are cut
// back to their former lengths, so that the board reads as before. A
// changed text is always appended and the header then pointed at it (the
// old text is left for the base's packer): rewritten in place, a kill in
// the middle would leave the message half old and half new.

#include <cstring>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/ezycom.h"
#include "ymb3/ezycom_layout.h"
#include "ymb3/msgrecord.h"

namespace ezycom_detail {
EzycomSettings* driver_settings();
bool open_shared(yfile& f, const std::string& path, int flags, int share);
}  // namespace ezycom_detail

using ezycom_detail::driver_settings;
using ezycom_detail::open_shared;

namespace {

constexpr int kWriteCreate = platform::kOpenWrite | platform::kOpenBinary | platform::kOpenCreate;

void fill_header(EzycomHeader& h, const MsgRecord& msg, uint32_t type, bool deleting) {
  h.reply_to = static_cast<uint16_t>(msg.reply_to);
  h.reply_first = static_cast<uint16_t>(msg.reply_first);
  h.txtstart = msg.txtstart;
  h.txtlength = msg.txtlength;
  const uint16_t d[4] = {msg.odest.zone, msg.odest.net, msg.odest.node, msg.odest.point};
  const uint16_t o[4] = {msg.oorig.zone, msg.oorig.net, msg.oorig.node, msg.oorig.point};
  std::memcpy(h.dest, d, sizeof d);
  std::memcpy(h.orig, o, sizeof o);
  h.cost = static_cast<uint16_t>(msg.cost);
  ezycom_attrs_to_bytes(msg.attr, h.msgattr, h.netattr);
  if (msg.attr.has(kAttrUns)) {
    if (type & kAreaNet)
      h.msgattr |= kEzycomNetUnsent;
    else if (type & kAreaEcho)
      h.msgattr |= kEzycomEchoUnsent;
  }
  if (deleting) h.msgattr |= kEzycomDeleted;
  h.extattr = static_cast<uint8_t>(msg.ezycom_extattr) | (msg.timesread ? kEzycomExtRead : 0);
  h.posted = ezycom_swap_halves(seconds_to_dos_stamp(msg.written));
  h.received = ezycom_swap_halves(seconds_to_dos_stamp(msg.arrived));
  copy_bounded(h.to, msg.to, sizeof h.to);
  copy_bounded(h.by, msg.by, sizeof h.by);
  copy_bounded(h.subject, msg.subject, sizeof h.subject);
}

}  // namespace

MsgSaveStatus EzycomArea::write(uint32_t mode, MsgRecord& msg) {
  EzycomSettings* s = driver_settings();
  if (!s || !rec_) return MsgSaveStatus::failed(file('H'), "the area is not open");
  if (s->read_only) return MsgSaveStatus::failed(file('H'), "the base is open for reading only");
  if (!EzycomBoardFits(s->version, board))
    return MsgSaveStatus::failed(file('H'), "the board is outside what the base's layout can keep");
  const bool held = rec_->locked;
  if (!held) lock();
  MsgSaveStatus status = write_locked(mode, msg);
  if (!held) unlock();
  return status;
}

MsgSaveStatus EzycomArea::write_locked(uint32_t mode, MsgRecord& msg) {
  const bool is_new = mode & kSaveNew;
  const uint32_t records = header_records();
  const uint32_t msgno = is_new ? records + 1 : msg.msgno;
  if (msgno == 0 || msgno > 0xFFFF || (!is_new && msgno > records))
    return MsgSaveStatus::failed(file('H'), "no such message in the board");

  uint32_t old_start = msg.txtstart, old_length = msg.txtlength;
  if (!is_new) {
    // The stored place of the text, whatever the record says.
    uint8_t raw[kEzycomHeaderSize];
    if (read_raw(msgno, raw)) {
      EzycomHeader old;
      ezycom_decode_header(raw, old);
      old_start = old.txtstart;
      old_length = old.txtlength;
    }
  }
  EzycomHeader h;
  fill_header(h, msg, type, mode & kSaveDelete);
  h.txtstart = old_start;
  h.txtlength = old_length;
  if (is_new) h.txtstart = h.txtlength = 0;

  const int64_t txt_before = rec_->txt.filelength();
  const int64_t hdr_before = rec_->hdr.filelength();
  auto cut_back = [&] {
    if (!is_new) return;
    rec_->txt.chsize(txt_before);
    rec_->hdr.chsize(hdr_before);
  };
  if (mode & kSaveText) {
    const char* text = msg.txt ? msg.txt : "";
    const uint32_t length = static_cast<uint32_t>(std::strlen(text) + 1);
    const uint32_t start = static_cast<uint32_t>(txt_before > 0 ? txt_before : 0);
    if (!rec_->txt.write_at(start, text, length)) {
      MsgSaveStatus failed = msgbase_write_failed(rec_->txt, file('T'));
      if (txt_before >= 0) rec_->txt.chsize(txt_before);
      return failed;
    }
    h.txtstart = start;
    h.txtlength = length;
  }
  uint8_t raw[kEzycomHeaderSize];
  ezycom_encode_header(h, raw);
  if (!rec_->hdr.write_at(static_cast<int64_t>(msgno - 1) * kEzycomHeaderSize, raw, sizeof raw)) {
    MsgSaveStatus failed = msgbase_write_failed(rec_->hdr, file('H'));
    cut_back();
    return failed;
  }
  msg.msgno = msgno;
  msg.txtstart = h.txtstart;
  msg.txtlength = h.txtlength;
  update_shared_files(msgno, msg.to);
  if (is_new) {
    ++rec_->posted;
    if (msgnos) msgnos->AppendNumber(msgno);
  }
  return MsgSaveStatus::ok();
}

void EzycomArea::update_shared_files(uint32_t msgno, const char* to) {
  EzycomSettings* s = driver_settings();
  const std::string base = s->msgbase_path;
  const auto logged = [&](yfile& f, const std::string& path) {
    msgbase_log("! %s could not be updated: %s", path.c_str(), platform::status_text(f.status));
  };
  {
    yfile f;
    const std::string path = base + "MSGEXPRT.BBS";
    const uint8_t one = 1;
    if (open_shared(f, path, kWriteCreate, platform::kShareDenyNone) && !f.write_at(board - 1, &one, 1))
      logged(f, path);
  }
  {
    yfile f;
    const std::string path = base + "MSGFAST.BBS";
    uint8_t entry[8];
    put_le32(entry, EzycomNameHash(to));
    put_le16(entry + 4, static_cast<uint16_t>(board));
    put_le16(entry + 6, static_cast<uint16_t>(msgno));
    if (open_shared(f, path, kWriteCreate, platform::kShareDenyWrite)) {
      const int64_t end = f.filelength();
      // Whole entries only: a torn entry left by a full disk would shift
      // every entry after it.
      if (!f.write_at(end - end % 8, entry, sizeof entry)) {
        logged(f, path);
        f.chsize(end - end % 8);
      }
    }
  }
  {
    yfile f;
    const std::string path = base + "MSGCOUNT.BBS";
    if (!open_shared(f, path, kWriteCreate, platform::kShareDenyNone)) return;
    const int64_t at = static_cast<int64_t>(board - 1) * 2;
    if (msgbase_settings.locking && !msgbase_lock_retry(f, at, 2, path.c_str())) {
      report_lock_error(path.c_str());
      return;
    }
    uint8_t b[2];
    put_le16(b, static_cast<uint16_t>(header_records()));
    if (!f.write_at(at, b, 2)) logged(f, path);
    if (msgbase_settings.locking) f.unlock(at, 2);
  }
}

MsgSaveStatus EzycomArea::save_hdr(uint32_t mode, MsgRecord& msg) {
  YTRACK("EzycomSaveHdr");
  return write(mode | kSaveHeader, msg);
}

MsgSaveStatus EzycomArea::save_msg(uint32_t mode, MsgRecord& msg) {
  YTRACK("EzycomSaveMsg");
  return write(mode | kSaveHeader | kSaveText, msg);
}

MsgSaveStatus EzycomArea::del_msg(MsgRecord& msg) {
  YTRACK("EzycomDelMsg");
  return write(kSaveDelete | kSaveHeader, msg);
}

void EzycomArea::update_timesread(MsgRecord& msg) {
  YTRACK("EzycomArea::update_timesread");
  EzycomSettings* s = driver_settings();
  if (!rec_ || !s || s->read_only || !EzycomBoardFits(s->version, board)) return;
  // A lock the caller holds stays held.
  const bool held = rec_->locked;
  if (!held) lock();
  uint8_t raw[kEzycomHeaderSize];
  if (read_raw(msg.msgno, raw) && msg.timesread) {
    raw[32] |= kEzycomExtRead;
    rec_->hdr.write_at(static_cast<int64_t>(msg.msgno - 1) * kEzycomHeaderSize, raw, sizeof raw);
  }
  if (!held) unlock();
}
