// The Squish driver's start-up and shut-down with the user lookup, opening
// and closing an area's files, reading the base header and the index into
// memory and writing them back, the user's last-read number, the write
// lock, and the completion of user names.

#include <algorithm>
#include <cstring>

#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/yuser.h"
#include "yall/ytag.h"
#include "ymb3/squish.h"
#include "ymb3/squish_internal.h"

namespace squish_detail {

SquishSettings* settings = nullptr;
MsgBasePool<SquishAreaRecord> pool;

}  // namespace squish_detail

using namespace squish_detail;

namespace {

constexpr int kReadWriteCreate = platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate;

// The main user's number from user.bbs, added there when absent; 0 when
// the file cannot be opened.
int32_t find_main_user() {
  char file[kPathBufSize];
  if (!join_path(file, settings->userpath, "user.bbs")) return 0;
  yfile f;
  // Opened once, without the wait for a busy file.
  if (f.open(file, kReadWriteCreate, msgbase_settings.sharemode) == -1) return 0;
  return msgbase_main_user_number(*settings->user, f, file);
}

}  // namespace

void SquishInit(const char* userpath, int32_t userno, bool direct, int32_t freemode, int32_t scanmode) {
  YTRACK("SquishInit");
  if (!settings) settings = new SquishSettings{};
  pool.start();
  delete settings->user;
  settings->user = new MaximusUser();
  copy_bounded(settings->userpath, userpath ? userpath : "", sizeof settings->userpath);
  settings->direct = direct;
  settings->freemode = freemode;
  settings->scanmode = scanmode;
  settings->userno = userno == -1 ? find_main_user() : userno;
}

void SquishExit() {
  if (settings) delete settings->user;
  delete settings;
  settings = nullptr;
  pool.stop();
}

const SquishSettings* SquishDriverSettings() { return settings; }

SquishArea::~SquishArea() {
  if (rec_) {
    raw_close();
    pool.give_back(rec_);
    rec_ = nullptr;
  }
}

std::string SquishArea::file_name(const char* ext) const { return std::string(path()) + "." + ext; }

uint64_t SquishArea::sqd_length() {
  if (!rec_ || !rec_->sqd.isopen()) return 0;
  int64_t n = rec_->sqd.filelength();
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

void SquishArea::report_damage(const char* what, const char* ext, uint32_t msgno, uint64_t offset) {
  msgbase_log("! A Squish msgbase is damaged: %s.", what);
  note_damage(msgno, what);
  std::string file = file_name(ext);
  if (msgno)
    msgbase_log(": %s, message %lu, offset %llu.", file.c_str(), static_cast<unsigned long>(msgno),
                static_cast<unsigned long long>(offset));
  else
    msgbase_log(": %s, offset %llu.", file.c_str(), static_cast<unsigned long long>(offset));
  if (rec_ && !rec_->damaged) {
    rec_->damaged = true;
    msgbase_log("+ Info: Nothing is written into this area until it is repaired.");
  }
}

void SquishArea::open() {
  YTRACK("SquishOpen");
  if (!count_open()) return;
  rec_ = pool.take(base_word());
  if (!rec_ || !raw_open()) return;
  refresh();
  scan();
}

void SquishArea::close() {
  YTRACK("SquishClose");
  bool last = close_is_last();
  if (open_count <= 0) return;
  if (last && rec_) {
    save_lastread();
    // What the lock's holder changed reaches the files before the lock goes.
    if (rec_->locked) unlock();
    raw_close();
    if (msgnos) msgnos->Clear();
    pool.give_back(rec_);
    rec_ = nullptr;
  }
  close_done();
}

void SquishArea::suspend() {
  YTRACK("SquishSuspend");
  if (!rec_) return;
  save_lastread();
  if (rec_->locked) unlock();
  raw_close();
}

void SquishArea::resume() {
  YTRACK("SquishResume");
  if (rec_) raw_open();
}

bool SquishArea::raw_open() {
  YTRACK("SquishRawOpen");
  rec_->sqd_ahead.drop();
  const int flags = read_only ? platform::kOpenRead | platform::kOpenBinary : kReadWriteCreate;
  for (yfile* f : {&rec_->sqd, &rec_->sqi}) {
    if (f->isopen()) continue;
    std::string name = file_name(f == &rec_->sqd ? "sqd" : "sqi");
    YTRACK("SquishTestOpen");
    // Any failure may be another program's hold on the file, so every one is
    // waited out; a look that creates nothing only waits for a busy file.
    if (!msgbase_open_retry(*f, name.c_str(), flags, read_only ? kRetryWhenBusy : kRetryAnyFailure)) {
      raw_close();
      report_open_error(name.c_str());
      return false;
    }
  }
  return true;
}

void SquishArea::raw_close() {
  YTRACK("SquishRawClose");
  if (!rec_) return;
  rec_->sqd_ahead.drop();
  // Closing .sqd drops its byte-range lock with it.
  rec_->locked = false;
  for (yfile* f : {&rec_->sqd, &rec_->sqi})
    if (f->isopen()) f->close();
}

void SquishArea::check_header() {
  const SqBaseHeader& h = rec_->header;
  const uint64_t length = sqd_length();
  if (h.end_frame < kSqBaseHeaderSize || h.end_frame > length) {
    report_damage("the end of its frames lies outside the data file", "sqd", 0, h.end_frame);
    return;
  }
  const uint32_t links[] = {h.first_frame, h.last_frame, h.first_free, h.last_free};
  for (uint32_t at : links) {
    if (at != 0 && (at < kSqBaseHeaderSize || static_cast<uint64_t>(at) + kSqFrameHeaderSize > length)) {
      report_damage("a chain of frames begins or ends outside the data file", "sqd", 0, at);
      return;
    }
  }
}

void SquishArea::read_index_file(uint32_t entries) {
  rec_->index.clear();
  if (!entries || !rec_->sqi.isopen()) return;
  // The header's count is a claim: never more entries than the file holds.
  int64_t length = rec_->sqi.filelength();
  uint64_t in_file = length > 0 ? static_cast<uint64_t>(length) / kSqIndexSize : 0;
  if (entries > in_file) {
    report_damage("the index holds fewer entries than the base header counts", "sqi", 0, in_file * kSqIndexSize);
    entries = static_cast<uint32_t>(in_file);
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(entries) * kSqIndexSize);
  long got = entries ? rec_->sqi.read_at(0, bytes.data(), bytes.size()) : 0;
  size_t whole = got > 0 ? static_cast<size_t>(got) / kSqIndexSize : 0;
  rec_->index.resize(whole);
  for (size_t i = 0; i < whole; ++i) sq_decode_index(bytes.data() + i * kSqIndexSize, rec_->index[i]);
}

bool SquishArea::refresh() {
  YTRACK("SquishRefresh");
  // What was read ahead may be older than what the header now says.
  rec_->sqd_ahead.drop();
  if (!rec_->sqd.isopen()) return false;
  SqBaseHeader& h = rec_->header;
  if (sqd_length() < kSqBaseHeaderSize) {
    h = SqBaseHeader{};
    if (read_only || sqd_length() != 0) {
      // A look creates nothing, and a file that holds anything else than a
      // base header is damage, not a new base to write over.
      rec_->index.clear();
      if (sqd_length() != 0) report_damage("the data file is too short for the base header", "sqd", 0, 0);
      else rec_->damaged = true;
      return false;
    }
    h.header_length = kSqBaseHeaderSize;
    copy_bounded(h.base_name, path(), sizeof h.base_name);
    h.end_frame = kSqBaseHeaderSize;
    h.frame_header_size = kSqFrameHeaderSize;
    h.next_msgno = kSqFirstMsgno;
    uint8_t buf[kSqBaseHeaderSize];
    sq_encode_base_header(h, buf);
    sqd_write(0, buf, sizeof buf);
  } else {
    uint8_t buf[kSqBaseHeaderSize];
    if (rec_->sqd.read_at(0, buf, sizeof buf) != static_cast<long>(sizeof buf)) return false;
    sq_decode_base_header(buf, h);
    check_header();
  }
  read_index_file(h.total_msgs);
  rec_->dirty = false;
  return true;
}

void SquishArea::lock() {
  YTRACK("SquishLock");
  if (!rec_ || rec_->locked) return;
  if (msgbase_settings.locking && !read_only) {
    if (!msgbase_lock_retry(rec_->sqd, 0, 1, path())) {
      std::string shown = std::string(path()) + ".SQD";
      raw_close();
      report_lock_error(shown.c_str());
      return;
    }
  }
  refresh();
  rec_->locked = true;
}

void SquishArea::unlock() {
  YTRACK("SquishUnlock");
  if (!rec_) return;
  rec_->sqd_ahead.drop();
  if (!rec_->locked) return;
  // The header and the index go back while the lock still keeps every other
  // writer out; released first, another program could read a header that
  // does not match the frames already written, or write its own in between.
  (void)flush();
  if (msgbase_settings.locking && !read_only) rec_->sqd.unlock(0, 1);
  rec_->locked = false;
}

MsgSaveStatus SquishArea::flush(bool* header_touched) {
  if (header_touched) *header_touched = false;
  if (!rec_->dirty || rec_->damaged || read_only) return MsgSaveStatus::ok();
  MsgSaveStatus status;
  uint8_t buf[kSqBaseHeaderSize];
  sq_encode_base_header(rec_->header, buf);
  constexpr size_t kCountEnd = 8;  // header length, reserved, TotalMsgs
  // The header's links first (the free chain's ends among them: a frame a
  // save took out of the chain is out of it in the files before the index
  // names it), then the index, and the message count last, so that a
  // message appended is counted only when everything else is written.
  if (header_touched) *header_touched = true;
  if (!sqd_write(kCountEnd, buf + kCountEnd, sizeof buf - kCountEnd)) {
    status = msgbase_write_failed(rec_->sqd, file_name("sqd"));
  } else {
    std::vector<uint8_t> bytes(rec_->index.size() * kSqIndexSize);
    for (size_t i = 0; i < rec_->index.size(); ++i) sq_encode_index(rec_->index[i], bytes.data() + i * kSqIndexSize);
    if ((!bytes.empty() && !rec_->sqi.write_at(0, bytes.data(), bytes.size())) ||
        rec_->sqi.chsize(static_cast<int64_t>(bytes.size())) != 0)
      status = msgbase_write_failed(rec_->sqi, file_name("sqi"));
    else if (!sqd_write(0, buf, kCountEnd))
      status = msgbase_write_failed(rec_->sqd, file_name("sqd"));
  }
  if (!status) {
    msgbase_log("! A Squish msgbase file could not be written.");
    msgbase_log(": %s: %s.", status.file.c_str(), status.reason.c_str());
  }
  rec_->dirty = false;
  return status;
}

uint32_t SquishArea::read_lastread() {
  yfile f;
  std::string name = file_name("sql");
  if (f.open(name.c_str(), platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode) == -1) return 0;
  uint8_t b[kSqLastReadSize];
  return f.read_at(static_cast<int64_t>(user_number()) * kSqLastReadSize, b, sizeof b) == sizeof b ? get_le32(b) : 0;
}

void SquishArea::save_lastread() {
  YTRACK("SquishSaveLastread");
  if (!rec_ || read_only) return;
  uint32_t number = lastread_index && msgnos ? msgnos->NumberAt(static_cast<int32_t>(lastread_index)) : 0;
  yfile f;
  std::string name = file_name("sql");
  if (f.open(name.c_str(), kReadWriteCreate, msgbase_settings.sharemode) == -1) return;
  uint8_t b[kSqLastReadSize];
  put_le32(b, number);
  f.write_at(static_cast<int64_t>(user_number()) * kSqLastReadSize, b, sizeof b);
}

char* SquishArea::lookup_user(char* name) {
  YTRACK("SquishArea::lookup_user");
  if (!settings || !settings->user || !name) return nullptr;
  char file[kPathBufSize];
  if (!join_path(file, settings->userpath, "user.bbs")) return nullptr;
  yfile f;
  if (f.open(file, platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode) == -1) return nullptr;
  return msgbase_complete_user_name(*settings->user, f, name) ? name : nullptr;
}
