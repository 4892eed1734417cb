// Scanning a Squish area: the message numbers from the index, the
// last-read position, personal mail by the receiver-name hash, and the
// number of the next new message.

#include <vector>

#include "yall/fatal.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/squish.h"
#include "ymb3/squish_internal.h"

using namespace squish_detail;

void SquishArea::scan() {
  YTRACK("SquishScan");
  raw_scan(true, false);
}

void SquishArea::scan_area() {
  YTRACK("SquishScanArea");
  raw_scan(false, false);
}

void SquishArea::scan_area_pm() {
  YTRACK("SquishScanAreaPM");
  raw_scan(true, true);
}

void SquishArea::new_msgno(MsgRecord& msg) {
  YTRACK("SquishArea::new_msgno");
  msg.msgno = rec_ ? rec_->header.next_msgno : 0;
}

long SquishArea::find_index(uint32_t msgno) const {
  if (!rec_) return -1;
  const std::vector<SqIndexEntry>& index = rec_->index;
  size_t lo = 0, hi = index.size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (index[mid].msgno < msgno)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < index.size() && index[lo].msgno == msgno ? static_cast<long>(lo) : -1;
}

void SquishArea::raw_scan(bool store_numbers, bool personal_mail) {
  YTRACK("SquishRawScan");
  const uint32_t last_read = read_lastread();
  const bool self_open = open_count == 0;
  if (self_open) {
    // An area that is not open is counted from its index alone, both files
    // read-only, under a record of its own for the scan.
    rec_ = pool.take(base_word());
    if (!rec_) return;
    std::string sqi = file_name("sqi");
    if (rec_->sqi.open(sqi.c_str(), platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode) != -1) {
      int64_t length = rec_->sqi.filelength();
      rec_->header.total_msgs = length > 0 ? static_cast<uint32_t>(length / kSqIndexSize) : 0;
      if (rec_->header.total_msgs == 1 || (settings && settings->scanmode == 1)) {
        std::string sqd = file_name("sqd");
        yfile f;
        uint8_t buf[kSqBaseHeaderSize];
        if (f.open(sqd.c_str(), platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode) != -1 &&
            f.read_at(0, buf, sizeof buf) == static_cast<long>(sizeof buf))
          sq_decode_base_header(buf, rec_->header);
      }
      read_index_file(rec_->header.total_msgs);
      rec_->sqi.close();
    }
  }
  const bool keep_numbers = store_numbers || !self_open;
  // A scan shows the base as it is now, and so do the headers loaded after it.
  rec_->sqd_ahead.drop();
  const std::vector<SqIndexEntry>& index = rec_->index;

  // The accepted entries: while the numbers rise (the first above 0), and
  // none that is the largest number.
  uint32_t count = 0, previous = 0;
  for (const SqIndexEntry& e : index) {
    if (e.msgno <= previous || e.msgno == 0xFFFFFFFFu) break;
    previous = e.msgno;
    ++count;
  }
  // A second entry equal to the first is the sign of an empty base.
  const bool repeated_first = index.size() >= 2 && index[1].msgno == index[0].msgno;
  if (repeated_first) count = 0;
  if (count < index.size() && !self_open)
    report_damage(repeated_first ? "the index repeats its first message number" : "the index numbers do not rise",
                  "sqi", index[count].msgno, static_cast<uint64_t>(count) * kSqIndexSize);

  uint32_t* numbers = nullptr;
  if (keep_numbers && msgnos) numbers = msgnos->SetCount(static_cast<int32_t>(count));
  lastread_index = 0;
  lastread_msgno = 0;
  bool found = false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t number = index[i].msgno;
    if (numbers) numbers[i] = number;
    if (!found && number >= last_read) {
      found = true;
      lastread_msgno = number;
      lastread_index = number == last_read ? i + 1 : i;
    }
  }
  const uint32_t first = count ? index[0].msgno : 0;
  const uint32_t highest = count ? index[count - 1].msgno : 0;
  if (count && !found) lastread_index = count;  // read past the highest
  if (msgnos) {
    if (numbers) {
      msgnos->SetCount(static_cast<int32_t>(count));
    } else {
      msgnos->Clear();
      msgnos->count_mirror = static_cast<int32_t>(count);
    }
  }

  int pm_count = -1;
  if (personal_mail) {
    personal_scan(count);
    pm_count = pmlist ? pmlist->count : 0;
  }

  if (msgbase_settings.verbose)
    msgbase_log("- %s: t:%u, l:%u, fm:%lu, hm:%lu, lr:%lu, u:%u, pm:%i", echoid(), count, lastread_index,
                static_cast<unsigned long>(first), static_cast<unsigned long>(highest),
                static_cast<unsigned long>(last_read), user_number(), pm_count);

  if (self_open) {
    // The area list shows the count mirror; the numbers are not wanted.
    if (personal_mail && msgnos) {
      int32_t mirror = msgnos->count_mirror;
      msgnos->Clear();
      msgnos->count_mirror = mirror;
    }
    pool.give_back(rec_);
    rec_ = nullptr;
  }
}

void SquishArea::personal_scan(uint32_t count) {
  if (!pmlist) return;
  pmlist->Clear();
  pmlist->count_mirror = 0;
  std::vector<uint32_t> hashes;
  const int names = msgbase_pm_name_count();
  for (int i = 0; i < names; ++i)
    if (msgbase_settings.usernames[i]) hashes.push_back(sq_name_hash(msgbase_settings.usernames[i]));
  // Only the hash is compared: another name with the same hash counts too.
  for (uint32_t i = lastread_index; i < count; ++i) {
    const uint32_t hash = rec_->index[i].hash;
    if (hash & kSqHashReceived) continue;
    for (uint32_t h : hashes)
      if (h == hash) {
        pmlist->AppendNumber(rec_->index[i].msgno);
        break;
      }
  }
}
