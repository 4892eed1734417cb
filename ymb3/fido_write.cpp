// Saving, changing and deleting *.MSG messages, and the times-read update.
//
// A message file holds its control lines inside the text, so a save writes
// the header and, with text, the text as it stands with a terminating zero
// byte. A header rewritten without UPD keeps the file's times (tossers and
// readers take a changed time for a changed message); LOK is the file's
// read-only state, which a save lifts for the moment and sets again.

#include <cstring>
#include <string>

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

// The bytes a save writes: the header and, with text, the text and its
// terminating zero.
std::string encoded(const MsgRecord& msg, bool opus, bool with_text) {
  FidoHeader h;
  fill_header(h, msg, opus);
  uint8_t buf[kFidoHeaderSize];
  fido_encode_header(h, buf);
  std::string bytes(reinterpret_cast<const char*>(buf), sizeof buf);
  if (with_text) {
    const char* text = msg.txt ? msg.txt : "";
    bytes.append(text, std::strlen(text) + 1);
  }
  return bytes;
}

}  // namespace

// A message with its text is written whole to a file of its own in the
// area ("ylvXXXXXX.tmp", which no program takes for a message) and renamed
// into place, so that a program killed or a disk filled anywhere in a save
// leaves the old message (or none) and never a cut one. A change of the
// header alone is written in place, in one write of the fixed header.
MsgSaveStatus FidoArea::write_aside(const std::string& file, const std::string& bytes, bool no_replace, bool* taken) {
  if (taken) *taken = false;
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
  const int renamed = no_replace ? platform::rename_no_replace(temp, file) : platform::rename_path(temp, file);
  if (renamed != 0) {
    const int status = platform::last_status();
    platform::remove_path(temp);
    if (taken) *taken = name_taken(file.c_str());
    return MsgSaveStatus::failed(file, platform::status_text(status));
  }
  return MsgSaveStatus::ok();
}

MsgSaveStatus FidoArea::write_msg(uint32_t mode, MsgRecord& msg) {
  if (write_refused_) return MsgSaveStatus::failed(directory(), platform::status_text(write_refused_));
  if (mode & kSaveNew) return write_new_msg(mode, msg);
  const uint32_t msgno = msg.msgno;
  const std::string file = msg_path(msgno);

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
  const bool keep_times = !msg.attr.has(kAttrUpd) && platform::stat_path(file, before) == 0;
  if (with_text) {
    MsgSaveStatus saved = write_aside(file, encoded(msg, is_opus(), true), false);
    if (!saved) return saved;
  } else {
    if (is_read_only(file.c_str())) platform::set_read_only(file, false);
    yfile f;
    if (FidoTestOpen(f, file.c_str(), platform::kOpenReadWrite | platform::kOpenBinary, msgbase_settings.sharemode,
                     false) == -1)
      return msgbase_write_failed(f, file);
    const std::string header = encoded(msg, is_opus(), false);
    if (!f.write_at(0, header.data(), header.size())) return msgbase_write_failed(f, file);
  }
  if (keep_times) platform::set_file_times(file, before.access_time, before.modify_time);
  if (msg.attr.has(kAttrLok)) platform::set_read_only(file, true);
  return MsgSaveStatus::ok();
}

// A new message never opens an existing file: fido_create.cpp finds it a
// number that no other writer holds.
MsgSaveStatus FidoArea::write_new_msg(uint32_t mode, MsgRecord& msg) {
  uint32_t n = 0;
  MsgSaveStatus status = create_new_msg(encoded(msg, is_opus(), mode & kSaveText), n);
  if (!status) return status;
  msg.msgno = n;
  if (msg.attr.has(kAttrLok)) platform::set_read_only(msg_path(n), true);
  if (msgnos) msgnos->AppendNumber(n);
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
  if (write_refused_) return;
  const std::string file = msg_path(msg.msgno);
  const bool locked_file = is_read_only(file.c_str());
  if (locked_file) platform::set_read_only(file, false);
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
  if (locked_file) platform::set_read_only(file, true);
}
