// Saving, changing and deleting *.MSG messages, and the times-read update.
//
// A message file holds its control lines inside the text, so a save writes
// the header and, with text, the text as it stands with a terminating zero
// byte. A header rewritten without UPD keeps the file's times (tossers and
// readers take a changed time for a changed message); LOK is the file's
// read-only state, which a save lifts for the moment and sets again.

#include <cstring>

#include "yall/fatal.h"
#include "yall/ytag.h"
#include "ymb3/fido.h"
#include "ymb3/fido_internal.h"
#include "ymb3/msgrecord.h"

using namespace fido_detail;

namespace {

void fill_header(FidoHeader& h, const MsgRecord& msg, bool opus) {
  fido_put_field(h.from, kFidoNameField, msg.by);
  fido_put_field(h.to, kFidoNameField, msg.to);
  fido_put_field(h.subject, kFidoSubjectField, msg.subject);
  fido_date_text(h.date, msg.written);
  h.times_read = static_cast<uint16_t>(msg.timesread);
  h.orig_node = msg.oorig.node;
  h.orig_net = msg.oorig.net;
  h.dest_node = msg.odest.node;
  h.dest_net = msg.odest.net;
  h.cost = static_cast<uint16_t>(msg.cost);
  if (opus) {
    h.set_opus_written(seconds_to_dos_stamp(msg.written));
    h.set_opus_arrived(seconds_to_dos_stamp(msg.arrived));
  } else {
    h.orig_zone = msg.oorig.zone;
    h.orig_point = msg.oorig.point;
    h.dest_zone = msg.odest.zone;
    h.dest_point = msg.odest.point;
  }
  h.reply_to = static_cast<uint16_t>(msg.reply_to);
  h.next_reply = static_cast<uint16_t>(msg.reply_first);
  h.attribute = static_cast<uint16_t>(msg.attr.word[0]);
}

}  // namespace

// A message with its text is written whole to a file of its own in the
// area ("ylvXXXXXX.tmp", which no program takes for a message) and renamed
// into place, so that a program killed or a disk filled anywhere in a save
// leaves the old message (or none) and never a cut one. A new message never
// replaces a file another program put under its number meanwhile: the next
// free number is taken instead. A change of the header alone is written in
// place, in one write of the fixed header.
MsgSaveStatus FidoArea::write_whole(uint32_t msgno, const MsgRecord& msg, bool is_new, bool with_text) {
  const std::string file = msg_path(msgno);
  FidoHeader h;
  fill_header(h, msg, is_opus());
  std::string bytes(kFidoHeaderSize, '\0');
  fido_encode_header(h, reinterpret_cast<uint8_t*>(bytes.data()));
  if (with_text) {
    const char* text = msg.txt ? msg.txt : "";
    bytes.append(text, std::strlen(text) + 1);
  }

  std::string temp = directory() + "ylvXXXXXX.tmp";
  yfile f(platform::create_unique(temp, platform::kOpenReadWrite | platform::kOpenBinary, platform::kShareDenyNone));
  if (!f.isopen()) return MsgSaveStatus::failed(file, platform::status_text(platform::last_status()));
  if (!f.write_at(0, bytes.data(), bytes.size())) {
    MsgSaveStatus failed = msgbase_write_failed(f, file);
    f.close();
    platform::remove_path(temp);
    return failed;
  }
  f.close();
  const int renamed = is_new ? platform::rename_no_replace(temp, file) : platform::rename_path(temp, file);
  if (renamed != 0) {
    const int status = platform::last_status();
    platform::remove_path(temp);
    return MsgSaveStatus::failed(file, platform::status_text(status));
  }
  return MsgSaveStatus::ok();
}

MsgSaveStatus FidoArea::write_msg(uint32_t mode, MsgRecord& msg) {
  const bool is_new = mode & kSaveNew;
  uint32_t msgno = is_new ? next_free_number() : msg.msgno;
  // Past 4294967295.msg the numbers would start again at 0.msg, which no
  // reader takes for a message.
  if (msgno == 0) return MsgSaveStatus::failed(directory(), "every message number of the area is taken");
  std::string file = msg_path(msgno);

  if (mode & kSaveDelete) {
    if (platform::remove_path(file) != 0) {
      platform::set_read_only(file, false);
      if (platform::remove_path(file) != 0)
        return MsgSaveStatus::failed(file, platform::status_text(platform::last_status()));
    }
    return MsgSaveStatus::ok();
  }

  const bool with_text = mode & kSaveText;
  platform::FileStatus before;
  const bool keep_times = !is_new && !msg.attr.has(kAttrUpd) && platform::stat_path(file, before) == 0;
  if (with_text || is_new) {
    MsgSaveStatus saved = write_whole(msgno, msg, is_new, with_text);
    // Another program took the number between the look and the rename.
    for (int tries = 0; is_new && !saved && name_taken(file.c_str()) && tries < 16; ++tries) {
      msgno = next_free_number_after(msgno);
      if (msgno == 0) return MsgSaveStatus::failed(directory(), "every message number of the area is taken");
      file = msg_path(msgno);
      saved = write_whole(msgno, msg, is_new, with_text);
    }
    if (!saved) return saved;
  } else {
    if (is_read_only(file.c_str())) platform::set_read_only(file, false);
    yfile f;
    if (FidoTestOpen(f, file.c_str(), platform::kOpenReadWrite | platform::kOpenBinary, msgbase_settings.sharemode,
                     false) == -1)
      return msgbase_write_failed(f, file);
    FidoHeader h;
    fill_header(h, msg, is_opus());
    uint8_t buf[kFidoHeaderSize];
    fido_encode_header(h, buf);
    if (!f.write_at(0, buf, sizeof buf)) return msgbase_write_failed(f, file);
  }
  if (keep_times) platform::set_file_times(file, before.access_time, before.modify_time);
  if (msg.attr.has(kAttrLok)) platform::set_read_only(file, true);
  msg.msgno = msgno;
  if (is_new && msgnos) msgnos->AppendNumber(msg.msgno);
  return MsgSaveStatus::ok();
}

MsgSaveStatus FidoArea::save_hdr(uint32_t mode, MsgRecord& msg) {
  YTRACK("FidoSaveHdr");
  return write_msg(mode | kSaveHeader, msg);
}

MsgSaveStatus FidoArea::save_msg(uint32_t mode, MsgRecord& msg) {
  YTRACK("FidoSaveMsg");
  return write_msg(mode | kSaveHeader | kSaveText, msg);
}

MsgSaveStatus FidoArea::del_msg(MsgRecord& msg) {
  YTRACK("FidoDelMsg");
  return write_msg(kSaveDelete | kSaveHeader, msg);
}

void FidoArea::update_timesread(MsgRecord& msg) {
  YTRACK("FidoArea::update_timesread");
  const std::string file = msg_path(msg.msgno);
  const bool read_only = is_read_only(file.c_str());
  if (read_only) platform::set_read_only(file, false);
  {
    yfile f;
    if (FidoTestOpen(f, file.c_str(), platform::kOpenReadWrite | platform::kOpenBinary, msgbase_settings.sharemode,
                     false) != -1 &&
        f.filelength() >= static_cast<int64_t>(kFidoOffTimesRead + 2)) {
      uint8_t b[2];
      put_le16(b, static_cast<uint16_t>(msg.timesread));
      f.write_at(kFidoOffTimesRead, b, 2);
    }
  }
  if (read_only) platform::set_read_only(file, true);
}
