// Scanning a JAM area: the message numbers from the index, the last-read
// position, personal mail, and the number of the next new message.

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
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

uint32_t JamArea::index_entries() { return index_entries(length_of(rec_->jdx)); }

uint32_t JamArea::index_entries(uint64_t jdx_length) {
  uint64_t n = jdx_length / kJamIndexSize;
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
    // A scan only reads: the files are opened for reading where they exist.
    if (!rec_ || !(open_to_look() || raw_open())) {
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
  const uint64_t jdx_length = length_of(rec_->jdx);
  if (!rec_->damaged && jdx_length / kJamIndexSize > kMostEntries) {
    rec_->damaged = true;
    msgbase_log("! A JAM msgbase index file is damaged; the area is left unchanged.");
    msgbase_log(": %s: %llu bytes, more entries than the %llu an area can hold.", file_name("jdx").c_str(),
                static_cast<unsigned long long>(jdx_length), static_cast<unsigned long long>(kMostEntries));
  }
  uint32_t entries = rec_->damaged ? 0 : index_entries(jdx_length);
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

namespace {

// The bases whose index was found with receiver CRCs that are not the
// headers' (some tossers write garbage there), so that each is logged once.
std::set<std::string>& bases_with_bad_index() {
  static std::set<std::string> bases;
  return bases;
}

}  // namespace

bool JamArea::receiver_of(uint32_t offset, JamMsgHeader& h, std::string& name) {
  name.clear();
  if (!read_header(offset, h)) return false;
  // The receiver is among the first subfields; a header's subfields are
  // read up to a bound, a count that lies cannot make the read huge.
  constexpr uint32_t kSubfieldRoom = 4096;
  const uint32_t length = h.subfield_len < kSubfieldRoom ? h.subfield_len : kSubfieldRoom;
  std::vector<uint8_t> sub(length);
  const long got = length ? rec_->jhr.read_at(static_cast<int64_t>(offset) + kJamMsgHeaderSize, sub.data(), length) : 0;
  const uint32_t have = got > 0 ? static_cast<uint32_t>(got) : 0;
  for (uint32_t pos = 0; have - pos >= kJamSubfieldHeaderSize;) {
    const uint16_t id = get_le16(sub.data() + pos);
    uint32_t data_length = get_le32(sub.data() + pos + 4);
    pos += kJamSubfieldHeaderSize;
    if (data_length > have - pos) data_length = have - pos;
    if (id == kJamReceiverName) {
      const char* data = reinterpret_cast<const char*>(sub.data() + pos);
      name.assign(data, strnlen(data, data_length));
      return true;
    }
    pos += data_length;
  }
  return true;
}

// The index's receiver CRCs are trusted when the last active message's
// entry agrees with its header's receiver name.
bool JamArea::index_crcs_agree(const uint8_t* index, uint32_t entries) {
  for (uint32_t i = entries; i-- > 0;) {
    const uint8_t* entry = index + i * kJamIndexSize;
    const uint32_t offset = get_le32(entry + 4);
    const uint32_t crc = get_le32(entry);
    if (offset == kJamNoOffset || crc == kJamNoCrc) continue;
    JamMsgHeader h;
    std::string to;
    if (!receiver_of(offset, h, to) || (h.attribute & kJamAttrDeleted)) continue;
    return jam_crc(to.c_str()) == crc;
  }
  return true;
}

void JamArea::personal_scan(const uint8_t* index, uint32_t entries) {
  if (!pmlist) return;
  pmlist->Clear();
  pmlist->count_mirror = 0;
  std::vector<uint32_t> crcs;
  std::vector<const char*> names;
  int count = msgbase_pm_name_count();
  for (int i = 0; i < count; ++i)
    if (msgbase_settings.usernames[i]) {
      crcs.push_back(jam_crc(msgbase_settings.usernames[i]));
      names.push_back(msgbase_settings.usernames[i]);
    }
  if (crcs.empty()) return;

  // An index whose CRCs are wrong would hide all personal mail: the
  // headers' receiver names are read instead.
  const bool by_name = !index_crcs_agree(index, entries);
  if (by_name && bases_with_bad_index().insert(path()).second)
    msgbase_log("* %s.jdx: the receiver CRCs do not match the headers; personal mail is found by name.", path());

  uint32_t position = 0;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* entry = index + i * kJamIndexSize;
    uint32_t offset = get_le32(entry + 4);
    if (offset == kJamNoOffset) continue;
    if (++position <= lastread_index) continue;
    JamMsgHeader h;
    if (by_name) {
      std::string to;
      if (!receiver_of(offset, h, to)) continue;
      bool mine = false;
      for (const char* name : names) mine = mine || strcasecmp(name, to.c_str()) == 0;
      if (!mine) continue;
    } else {
      uint32_t crc = get_le32(entry);
      bool mine = false;
      for (uint32_t c : crcs) mine = mine || c == crc;
      if (!mine) continue;
      if (!read_header(offset, h)) continue;
    }
    if (h.attribute & (kJamAttrRead | kJamAttrDeleted)) continue;
    pmlist->AppendNumber(rec_->header.base_msg_num + i);
  }
}
