// Scanning a WildCat! area: the message numbers from the index, the
// last-read position, personal mail from the headers after it, and the
// number of the next new message.

#include <cctype>

#include "yall/fatal.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/wcat.h"
#include "ymb3/wcat_internal.h"

using namespace wcat_detail;

namespace {

constexpr int kReadOnly = platform::kOpenRead | platform::kOpenBinary;

bool same_name(const std::string& stored, const char* name) {
  size_t i = 0;
  for (; i < stored.size() && name[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(stored[i])) != std::tolower(static_cast<unsigned char>(name[i])))
      return false;
  return i == stored.size() && !name[i];
}

}  // namespace

void WCatArea::scan() {
  YTRACK("WCatScan");
  if (open_count > 0 && rec_) raw_scan(*rec_, true, false);
}

void WCatArea::scan_area() {
  YTRACK("WCatScanArea");
  if (open_count > 0 && rec_) {
    raw_scan(*rec_, true, false);
    return;
  }
  // An area that is not open is counted in a record of its own: the pool's
  // records may belong to areas that are open now.
  WCatData own;
  const std::string ix = file_name(".IX");
  if (own.ix.open(ix.c_str(), kReadOnly, msgbase_settings.sharemode) != -1) refresh(own, false);
  own.ix.close();
  raw_scan(own, false, false);
}

void WCatArea::scan_area_pm() {
  YTRACK("WCatScanArea*M");
  if (open_count > 0 && rec_) {
    raw_scan(*rec_, true, true);
    return;
  }
  WCatData own;
  const std::string ix = file_name(".IX"), dat = file_name(".DAT");
  if (own.ix.open(ix.c_str(), kReadOnly, msgbase_settings.sharemode) != -1) refresh(own, false);
  own.ix.close();
  own.dat.open(dat.c_str(), kReadOnly, msgbase_settings.sharemode);
  raw_scan(own, true, true);
  own.dat.close();
  // The area list shows the count mirror; the numbers are not kept.
  if (msgnos) {
    const int32_t mirror = msgnos->count_mirror;
    msgnos->Clear();
    msgnos->count_mirror = mirror;
  }
}

void WCatArea::raw_scan(WCatData& rec, bool keep_numbers, bool personal) {
  YTRACK("WCatRawScan");
  if (rec.fault) report_damage(".IX", 0, rec.fault_offset, rec.fault);
  const uint32_t last_read = read_lastread();
  const uint32_t count = rec.in_use;
  uint32_t* numbers = keep_numbers && msgnos ? msgnos->SetCount(static_cast<int32_t>(count)) : nullptr;
  lastread_index = 0;
  lastread_msgno = 0;
  bool found = false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t number = rec.index[i].msgno;
    if (numbers) numbers[i] = number;
    if (!found && number >= last_read) {
      found = true;
      lastread_msgno = number;
      lastread_index = number == last_read ? i + 1 : i;
    }
  }
  if (count && !found) lastread_index = count;  // read past the highest
  if (msgnos && !numbers) {
    msgnos->Clear();
    msgnos->count_mirror = static_cast<int32_t>(count);
  }
  if (personal) personal_scan(rec);
}

void WCatArea::personal_scan(WCatData& rec) {
  if (!pmlist) return;
  pmlist->Clear();
  pmlist->count_mirror = 0;
  if (!rec.dat.isopen()) return;
  const int names = msgbase_pm_name_count();
  for (uint32_t i = lastread_index; i < rec.in_use; ++i) {
    WcHeader h;
    if (!read_header(rec, rec.index[i], h)) continue;
    if (h.flags & 0x0004) continue;  // received
    for (int n = 0; n < names; ++n)
      if (msgbase_settings.usernames[n] && same_name(h.to, msgbase_settings.usernames[n])) {
        pmlist->AppendNumber(rec.index[i].msgno);
        break;
      }
  }
}

long WCatArea::find_entry(const WCatData& rec, uint32_t msgno) const {
  size_t lo = 0, hi = rec.in_use;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (rec.index[mid].msgno < msgno)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < rec.in_use && rec.index[lo].msgno == msgno ? static_cast<long>(lo) : -1;
}

uint16_t WCatArea::next_number() const {
  if (!rec_) return 0;
  // The head's next number, unless an entry in use already has it (a head
  // written by a tool that lost count): numbers must keep rising.
  uint32_t next = rec_->head.next;
  if (rec_->in_use && next <= rec_->index[rec_->in_use - 1].msgno) next = rec_->index[rec_->in_use - 1].msgno + 1u;
  return next > 0xFFFF ? 0 : static_cast<uint16_t>(next);
}

void WCatArea::new_msgno(MsgRecord& msg) {
  YTRACK("WCatNewMsgno");
  msg.msgno = next_number();
}
