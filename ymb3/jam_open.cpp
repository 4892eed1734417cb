// The JAM driver's start-up and shut-down, opening and closing an area's
// four files, reading and writing the base header, the user's last-read
// record, and the write lock.

#include <cerrno>
#include <cstring>
#include <string>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/services.h"
#include "yall/ytag.h"
#include "ymb3/jam.h"
#include "ymb3/jam_internal.h"

namespace jam_detail {

JamSettings* settings = nullptr;
MsgBasePool<JamAreaRecord> pool;

uint64_t length_of(yfile& f) {
  if (!f.isopen()) return 0;
  int64_t n = f.filelength();
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

}  // namespace jam_detail

using namespace jam_detail;

void JamInit(bool harddelete) {
  YTRACK("JamInit");
  if (!settings) settings = new JamSettings{};
  uint32_t crc = jam_crc(msgbase_main_user());
  settings->usercrc = crc;
  settings->userid = crc;
  settings->follow_replies = true;
  settings->harddelete = harddelete;
  pool.start();
}

void JamExit() {
  delete settings;
  settings = nullptr;
  pool.stop();
}

const JamSettings* JamDriverSettings() { return settings; }

JamArea::~JamArea() {
  if (rec_) {
    raw_close();
    pool.give_back(rec_);
    rec_ = nullptr;
  }
}

std::string JamArea::file_name(const char* ext) const { return std::string(path()) + "." + ext; }

void JamArea::open() {
  YTRACK("JamArea::open");
  if (!count_open()) return;
  rec_ = pool.take(base_word());
  if (!rec_ || !raw_open()) return;
  open_area();
  scan();
}

void JamArea::close() {
  YTRACK("JamArea::close");
  bool last = close_is_last();
  if (open_count <= 0) return;
  if (last && rec_) {
    save_lastread();
    unlock();
    raw_close();
    if (msgnos) msgnos->Clear();
    pool.give_back(rec_);
    rec_ = nullptr;
  }
  close_done();
}

void JamArea::suspend() {
  YTRACK("JamArea::suspend");
  if (!rec_) return;
  save_lastread();
  unlock();
  raw_close();
}

void JamArea::resume() {
  YTRACK("JamSuspendOff");
  if (rec_) raw_open();
}

// The four files open for reading and writing, made when missing. A base
// whose files the user may only read (or on a read-only mount) is opened
// for reading: it is shown and scanned, marked a read-only area, and only
// a save into it reports the refusal. Of such a base a missing .jdx, .jdt
// or .jlr is an empty one.
bool JamArea::raw_open() {
  YTRACK("JamArea::raw_open");
  struct FileRow {
    yfile* file;
    const char* ext;
  };
  rec_->drop_read_ahead();
  const FileRow rows[] = {{&rec_->jhr, "jhr"}, {&rec_->jdx, "jdx"}, {&rec_->jlr, "jlr"}, {&rec_->jdt, "jdt"}};
  for (const FileRow& row : rows) {
    if (row.file == &rec_->jdt && skip_text) continue;
    if (row.file->isopen()) continue;
    std::string name = file_name(row.ext);
    YTRACK("JamArea::test_open");
    // Asked to look only (read_only), or the files refuse writing: opened
    // for reading, and looking creates nothing.
    const bool look_only = read_only || rec_->read_only_status;
    if (!look_only &&
        msgbase_open_retry(*row.file, name.c_str(), platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate,
                           kRetryWhenBusy))
      continue;
    if (!look_only && platform::is_write_refusal(row.file->status)) rec_->read_only_status = row.file->status;
    if (read_only || rec_->read_only_status) {
      if (msgbase_open_retry(*row.file, name.c_str(), platform::kOpenRead | platform::kOpenBinary, kRetryWhenBusy))
        continue;
      // A missing file reads as an empty one; a base refusing writes still
      // needs its header file.
      if (row.file->status == platform::kStatusNotFound && (read_only || row.file != &rec_->jhr)) continue;
    }
    raw_close();
    report_open_error(name.c_str());
    return false;
  }
  if (rec_->read_only_status) attributes.set(kAttrRo);
  return true;
}

bool JamArea::open_to_look() {
  YTRACK("JamArea::open_to_look");
  if (read_only || rec_->read_only_status) return false;  // raw_open opens for reading already
  rec_->drop_read_ahead();
  // One name, its extension changed in place for each file. Not kept
  // between calls: a lock wait may let another scan run meanwhile.
  std::string name = std::string(path()) + ".jhr";
  for (yfile* f : {&rec_->jhr, &rec_->jdx, &rec_->jlr}) {
    if (f->isopen()) continue;
    name.replace(name.size() - 3, 3, f == &rec_->jhr ? "jhr" : f == &rec_->jdx ? "jdx" : "jlr");
    if (!msgbase_open_retry(*f, name.c_str(), platform::kOpenRead | platform::kOpenBinary, kRetryWhenBusy)) {
      raw_close();
      return false;
    }
  }
  // The base header's read tells the length that matters: an empty header
  // file is a new base, whose header the full open writes.
  uint8_t buf[kJamBaseHeaderSize];
  const long got = rec_->jhr.read_at(0, buf, sizeof buf);
  if (got == 0) {
    raw_close();
    return false;
  }
  // A good base header is decoded over every field; only a damaged one
  // leaves the header to be cleared.
  rec_->damaged = false;
  if (!take_base_header(buf, got)) rec_->header = JamBaseHeader{};
  find_lastread();
  return true;
}

void JamArea::raw_close() {
  YTRACK("JamArea::raw_close");
  if (!rec_) return;
  rec_->drop_read_ahead();
  // Closing .jhr drops its byte-range lock with it.
  rec_->locked = false;
  for (yfile* f : {&rec_->jhr, &rec_->jdx, &rec_->jlr, &rec_->jdt})
    if (f->isopen()) f->close();
}

bool JamArea::read_base_header() {
  uint8_t buf[kJamBaseHeaderSize];
  return take_base_header(buf, rec_->jhr.read_at(0, buf, sizeof buf));
}

bool JamArea::take_base_header(const uint8_t* buf, long got) {
  if (got != static_cast<long>(kJamBaseHeaderSize) || !jam_signature_ok(buf)) {
    if (!rec_->damaged) {
      rec_->damaged = true;
      msgbase_log("! A JAM msgbase header file is damaged; the area is left unchanged.");
      msgbase_log(": %s: %s.", file_name("jhr").c_str(),
                  got < 0 ? "it cannot be read"
                  : got < static_cast<long>(kJamBaseHeaderSize) ? "it is too short for the base header"
                                                               : "the base header has no JAM signature");
    }
    return false;
  }
  jam_decode_base_header(buf, rec_->header);
  if (rec_->header.base_msg_num == 0) rec_->header.base_msg_num = 1;
  return true;
}

bool JamArea::write_base_header() {
  if (rec_->damaged || (rec_->read_only_status || read_only)) return false;
  rec_->drop_read_ahead();
  uint8_t buf[kJamBaseHeaderSize];
  jam_encode_base_header(rec_->header, buf);
  return rec_->jhr.write_at(0, buf, sizeof buf);
}

void JamArea::open_area() {
  YTRACK("JamArea::open_area");
  rec_->header = JamBaseHeader{};
  rec_->damaged = false;
  rec_->drop_read_ahead();
  // Only an empty header file is a new base; one that holds anything else
  // than a base header is damaged and must not be overwritten.
  if (length_of(rec_->jhr) == 0) {
    JamBaseHeader& h = rec_->header;
    jam_put_signature(h.signature);
    h.date_created = static_cast<uint32_t>(current_seconds(nullptr));
    h.password_crc = kJamNoCrc;
    h.base_msg_num = 1;
    write_base_header();
  } else {
    read_base_header();
  }
  find_lastread();
}

void JamArea::find_lastread() {
  const uint32_t usercrc = settings ? settings->usercrc : jam_crc(msgbase_main_user());
  const uint32_t userid = settings ? settings->userid : usercrc;
  rec_->lastread_pos = 0;
  // The records are read up to 64 at a time, in one read each: the user's
  // record is nearly always in the first, so the file's end needs no read
  // of its own. Only a read that brought no whole record (the end, or a
  // record cut short by it) ends the search.
  constexpr size_t kBlockRecords = 64;
  for (;;) {
    uint8_t buf[kJamLastReadSize * kBlockRecords];
    long got = rec_->jlr.read_once_at(static_cast<int64_t>(rec_->lastread_pos) * kJamLastReadSize, buf, sizeof buf);
    const size_t whole = got > 0 ? static_cast<size_t>(got) / kJamLastReadSize : 0;
    for (size_t i = 0; i < whole; ++i) {
      jam_decode_lastread(buf + i * kJamLastReadSize, rec_->lastread);
      if (rec_->lastread.user_crc == usercrc) return;
      ++rec_->lastread_pos;
    }
    if (whole == 0) break;
  }
  rec_->lastread = JamLastRead{usercrc, userid, 0, 0};
}

void JamArea::save_lastread() {
  YTRACK("JamArea::save_lastread");
  if (!rec_ || rec_->damaged || (rec_->read_only_status || read_only)) return;
  bool took = !rec_->locked;
  lock();
  if (!rec_->damaged) {
    JamLastRead& lr = rec_->lastread;
    lr.last_read_msg = lastread_index && msgnos ? msgnos->NumberAt(static_cast<int32_t>(lastread_index)) : 0;
    if (lr.high_read_msg < lr.last_read_msg) lr.high_read_msg = lr.last_read_msg;
    uint8_t buf[kJamLastReadSize];
    jam_encode_lastread(lr, buf);
    rec_->jlr.write_at(static_cast<int64_t>(rec_->lastread_pos) * kJamLastReadSize, buf, sizeof buf);
    ++rec_->header.mod_counter;
    write_base_header();
  }
  if (took) unlock();
}

void JamArea::lock() {
  YTRACK("JamArea::lock");
  if (!rec_) return;
  // What we read ahead may be older than what the lock now shows.
  rec_->drop_read_ahead();
  if (msgbase_settings.locking && !rec_->locked && !(rec_->read_only_status || read_only)) {
    if (!msgbase_lock_retry(rec_->jhr, 0, 1, path())) {
      std::string shown = std::string(path()) + ".JHR";
      report_lock_error(shown.c_str());
      return;
    }
    rec_->locked = true;
  }
  read_base_header();
}

void JamArea::unlock() {
  YTRACK("JamArea::unlock");
  if (!rec_) return;
  rec_->drop_read_ahead();
  if (!rec_->locked) return;
  rec_->jhr.unlock(0, 1);
  rec_->locked = false;
}
