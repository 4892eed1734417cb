// Scanning a JAM area: the message numbers from the index, the last-read
// position, personal mail, and the number of the next new message.

#include <cstdint>
#include <vector>

#include "yall/fatal.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/jam.h"
#include "ymb3/jam_internal.h"
#include "ymb3/msgrecord.h"

using namespace jam_detail;

void JamArea::scan() {
  YTRACK("JamArea::scan");
  raw_scan(true, false);
}

void JamArea::scan_area() {
  YTRACK("JamArea::scan_area");
  raw_scan(false, false);
}

void JamArea::scan_area_pm() {
  YTRACK("JamArea::scan_area_pm");
  raw_scan(true, true);
}

uint32_t JamArea::index_entries() {
  uint64_t n = length_of(rec_->jdx) / kJamIndexSize;
  // Entry n holds message BaseMsgNum + n; entries whose number would pass
  // the largest number cannot be messages.
  uint64_t most = 0xFFFFFFFFull - rec_->header.base_msg_num + 1;
  return static_cast<uint32_t>(n < most ? n : most);
}

void JamArea::new_msgno(MsgRecord& msg) {
  YTRACK("JamArea::new_msgno");
  msg.msgno = rec_ ? index_entries() + rec_->header.base_msg_num : 0;
}

void JamArea::raw_scan(bool store_numbers, bool personal_mail) {
  YTRACK("JamRawScan");
  const bool self_open = open_count == 0;
  if (self_open) {
    ++open_count;
    rec_ = pool.take(base_word());
    skip_text = true;
    if (!rec_ || !raw_open()) {
      skip_text = false;
      --open_count;
      return;
    }
    open_area();
  }
  // Counts for the area list of an area that is not open keep no numbers;
  // an open area's reader keeps its numbers whatever scan runs.
  const bool keep_numbers = store_numbers || !self_open;
  // A scan shows the base as it is now, and so do the headers loaded after it.
  rec_->drop_read_ahead();

  // A message list numbers at most INT32_MAX messages; an index file that
  // claims more (16 GiB of entries) is damaged, and is neither read nor
  // written into.
  constexpr uint64_t kMostEntries = INT32_MAX - 1024;
  if (!rec_->damaged && length_of(rec_->jdx) / kJamIndexSize > kMostEntries) {
    rec_->damaged = true;
    msgbase_log("! A JAM msgbase index file is damaged; the area is left unchanged.");
    msgbase_log(": %s: %llu bytes, more entries than the %llu an area can hold.", file_name("jdx").c_str(),
                static_cast<unsigned long long>(length_of(rec_->jdx)), static_cast<unsigned long long>(kMostEntries));
  }
  uint32_t entries = rec_->damaged ? 0 : index_entries();
  uint8_t* index = YMALLOC(uint8_t, static_cast<size_t>(entries) * kJamIndexSize + 1);
  long got = entries ? rec_->jdx.read_at(0, index, static_cast<size_t>(entries) * kJamIndexSize) : 0;
  entries = got > 0 ? static_cast<uint32_t>(got / kJamIndexSize) : 0;

  uint32_t* numbers = nullptr;
  if (keep_numbers && msgnos) numbers = msgnos->SetCount(static_cast<int32_t>(entries));

  const uint32_t base = rec_->header.base_msg_num;
  const uint32_t last_read = rec_->lastread.last_read_msg;
  uint32_t count = 0, first = 0, highest = 0;
  bool found = false;
  lastread_index = 0;
  lastread_msgno = 0;
  for (uint32_t i = 0; i < entries; ++i) {
    if (get_le32(index + i * kJamIndexSize + 4) == kJamNoOffset) continue;
    uint32_t number = base + i;
    if (++count == 1) first = number;
    highest = number;
    if (numbers) numbers[count - 1] = number;
    if (!found && number >= last_read) {
      found = true;
      lastread_msgno = number;
      lastread_index = number == last_read ? count : count - 1;
    }
  }
  if (count && lastread_msgno != last_read) {
    if (last_read > highest)
      lastread_index = count;
    else if (last_read < first)
      lastread_index = 0;
  }
  if (msgnos) {
    if (numbers || keep_numbers) {
      msgnos->SetCount(static_cast<int32_t>(count));
    } else {
      msgnos->Clear();
      msgnos->count_mirror = static_cast<int32_t>(count);
    }
  }

  int pm_count = -1;
  if (personal_mail) {
    personal_scan(index, entries);
    pm_count = pmlist ? pmlist->count : 0;
  }
  YFREE(index);

  if (msgbase_settings.verbose)
    msgbase_log("- %s: t:%u, l:%u, fm:%lu, hm:%lu, lr:%lu, u:%u, pm:%i", echoid(), count, lastread_index,
                static_cast<unsigned long>(first), static_cast<unsigned long>(highest),
                static_cast<unsigned long>(last_read), rec_->lastread_pos, pm_count);

  if (self_open) {
    // The area list shows the count mirror; the numbers are not wanted.
    if (personal_mail && msgnos) {
      int32_t mirror = msgnos->count_mirror;
      msgnos->Clear();
      msgnos->count_mirror = mirror;
    }
    raw_close();
    pool.give_back(rec_);
    rec_ = nullptr;
    skip_text = false;
    --open_count;
  }
}

void JamArea::personal_scan(const uint8_t* index, uint32_t entries) {
  if (!pmlist) return;
  pmlist->Clear();
  pmlist->count_mirror = 0;
  std::vector<uint32_t> crcs;
  int names = msgbase_pm_name_count();
  for (int i = 0; i < names; ++i)
    if (msgbase_settings.usernames[i]) crcs.push_back(jam_crc(msgbase_settings.usernames[i]));
  if (crcs.empty()) return;

  uint32_t position = 0;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* entry = index + i * kJamIndexSize;
    uint32_t offset = get_le32(entry + 4);
    if (offset == kJamNoOffset) continue;
    if (++position <= lastread_index) continue;
    uint32_t crc = get_le32(entry);
    bool mine = false;
    for (uint32_t c : crcs) mine = mine || c == crc;
    if (!mine) continue;
    JamMsgHeader h;
    if (!read_header(offset, h)) continue;
    if (h.attribute & (kJamAttrRead | kJamAttrDeleted)) continue;
    pmlist->AppendNumber(rec_->header.base_msg_num + i);
  }
}
