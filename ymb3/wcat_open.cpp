// The WildCat! driver's start-up and shut-down, opening and closing an
// area's files, reading the index, the user's last-read number and the
// write lock.

#include <algorithm>

#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/ytag.h"
#include "ymb3/wcat.h"
#include "ymb3/wcat_internal.h"

namespace wcat_detail {

WCatSettings* settings = nullptr;
MsgBasePool<WCatData> pool;

}  // namespace wcat_detail

using namespace wcat_detail;

namespace {

constexpr int kReadWriteCreate = platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate;
constexpr int kReadOnly = platform::kOpenRead | platform::kOpenBinary;

}  // namespace

void WCatInit(int32_t user_number) {
  YTRACK("WCatInit");
  if (!settings) settings = new WCatSettings{};
  pool.start();
  settings->user_recno = user_number > 0 ? static_cast<uint32_t>(user_number) : 0;
}

void WCatExit() {
  delete settings;
  settings = nullptr;
  pool.stop();
}

const WCatSettings* WCatDriverSettings() { return settings; }

WCatArea::~WCatArea() {
  if (rec_) {
    raw_close();
    pool.give_back(rec_);
    rec_ = nullptr;
  }
}

void WCatArea::report_damage(const char* ext, uint32_t msgno, uint64_t offset, const char* what) const {
  ymo_area::report_damage(file_name(ext), msgno, offset, what);
}

void WCatArea::open() {
  YTRACK("WCatOpen");
  if (!count_open()) return;
  rec_ = pool.take(base_word());
  if (!rec_ || !raw_open()) return;
  refresh(*rec_, writable());
  scan();
}

void WCatArea::close() {
  YTRACK("WCatClose");
  const bool last = close_is_last();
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

// Both files stay open across a shell-out; only the last read is saved.
void WCatArea::suspend() {
  YTRACK("WCatSuspend");
  save_lastread();
}

void WCatArea::resume() { YTRACK("WCatResume"); }

bool WCatArea::raw_open() {
  YTRACK("WCatRawOpen");
  for (yfile* f : {&rec_->ix, &rec_->dat}) {
    if (f->isopen()) continue;
    const std::string name = file_name(f == &rec_->ix ? ".IX" : ".DAT");
    YTRACK("WCatTestOpen");
    const bool look_only = read_only || rec_->read_only_status;
    if (!look_only) {
      // A busy file is waited for; files that refuse writing make the area
      // one to read; any other failure may be another program's hold on
      // the file, and is waited out too.
      if (msgbase_open_retry(*f, name.c_str(), kReadWriteCreate, kRetryWhenBusy)) continue;
      if (platform::is_write_refusal(f->status))
        rec_->read_only_status = f->status;
      else if (msgbase_open_retry(*f, name.c_str(), kReadWriteCreate, kRetryAnyFailure))
        continue;
    }
    if (read_only || rec_->read_only_status) {
      if (msgbase_open_retry(*f, name.c_str(), kReadOnly, kRetryWhenBusy)) continue;
      // Of an area only read, a missing index is an empty one.
      if (f->status == platform::kStatusNotFound && f == &rec_->ix && rec_->read_only_status) continue;
    }
    raw_close();
    report_open_error(name.c_str());
    return false;
  }
  if (rec_->read_only_status) attributes.set(kAttrRo);
  return true;
}

void WCatArea::raw_close() {
  YTRACK("WCatRawClose");
  if (!rec_) return;
  // Closing the index drops its byte-range lock with it.
  rec_->locked = false;
  for (yfile* f : {&rec_->ix, &rec_->dat})
    if (f->isopen()) f->close();
}

void WCatArea::refresh(WCatData& rec, bool may_write) {
  YTRACK("WCatRefresh");
  rec.index.clear();
  rec.head = WcIndexHead{};
  rec.in_use = 0;
  rec.fault = nullptr;
  rec.fault_offset = 0;
  if (!rec.ix.isopen()) return;
  const int64_t length = rec.ix.filelength();
  uint8_t raw[kWcIndexHeadSize];
  if (length < static_cast<int64_t>(kWcIndexHeadSize)) {
    // A new area: the head {6, 0, 1}. A file of a few bytes held no entry.
    if (may_write) {
      wc_encode_head(rec.head, raw);
      rec.ix.write_at(0, raw, sizeof raw);
    }
    return;
  }
  if (rec.ix.read_at(0, raw, sizeof raw) != static_cast<long>(sizeof raw)) return;
  wc_decode_head(raw, rec.head);
  // Every 16-bit number twice over is more than an index can hold; what
  // lies beyond is not read.
  const int64_t bytes = std::min(length, kWcMostIndex) - kWcIndexHeadSize;
  const size_t entries = static_cast<size_t>(bytes / kWcIndexEntrySize);
  std::vector<uint8_t> buf(entries * kWcIndexEntrySize);
  const long got = entries ? rec.ix.read_at(kWcIndexHeadSize, buf.data(), buf.size()) : 0;
  const size_t whole = got > 0 ? static_cast<size_t>(got) / kWcIndexEntrySize : 0;
  rec.index.resize(whole);
  for (size_t i = 0; i < whole; ++i) wc_decode_entry(buf.data() + i * kWcIndexEntrySize, rec.index[i]);

  // The entries in use: the head's count of them, no more than the file
  // holds (entries behind the count are a save that never finished), while
  // their numbers rise.
  uint32_t use = rec.head.count;
  if (use > whole) {
    rec.fault = "the index head counts more entries than the file holds";
    rec.fault_offset = kWcIndexHeadSize + whole * kWcIndexEntrySize;
    use = static_cast<uint32_t>(whole);
  }
  uint32_t previous = 0;
  for (uint32_t i = 0; i < use; ++i) {
    if (rec.index[i].msgno <= previous) {
      rec.fault = "the index numbers do not rise";
      rec.fault_offset = kWcIndexHeadSize + uint64_t{i} * kWcIndexEntrySize;
      use = i;
      break;
    }
    previous = rec.index[i].msgno;
  }
  rec.in_use = use;
}

uint32_t WCatArea::read_lastread() const {
  yfile f;
  const std::string name = file_name(".LRD");
  if (f.open(name.c_str(), kReadOnly, msgbase_settings.sharemode) == -1) return 0;
  uint8_t b[2];
  return f.read_at(static_cast<int64_t>(user_recno()) * 2, b, sizeof b) == sizeof b ? get_le16(b) : 0;
}

void WCatArea::save_lastread() {
  YTRACK("WCatSaveLastread");
  if (!rec_ || !writable()) return;
  const uint32_t number = lastread_index && msgnos ? msgnos->NumberAt(static_cast<int32_t>(lastread_index)) : 0;
  yfile f;
  const std::string name = file_name(".LRD");
  if (f.open(name.c_str(), kReadWriteCreate, msgbase_settings.sharemode) == -1) return;
  uint8_t b[2];
  put_le16(b, static_cast<uint16_t>(number));
  f.write_at(static_cast<int64_t>(user_recno()) * 2, b, sizeof b);
}

void WCatArea::lock() {
  YTRACK("WCatLock");
  if (!rec_ || rec_->locked) return;
  if (msgbase_settings.locking && writable()) {
    if (!msgbase_lock_retry(rec_->ix, 0, 1, path())) {
      const std::string shown = file_name(".IX");
      raw_close();
      report_lock_error(shown.c_str());
      return;
    }
  }
  refresh(*rec_, writable());
  rec_->locked = true;
}

void WCatArea::unlock() {
  YTRACK("WCatUnlock");
  if (!rec_ || !rec_->locked) return;
  if (msgbase_settings.locking && writable()) rec_->ix.unlock(0, 1);
  rec_->locked = false;
}
