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

namespace {

// The index of the area being scanned. One buffer serves every scan, so
// that a start-up scan of many areas allocates once; one that grew past
// what the usual areas need is let go after the scan.
constexpr size_t kKeptIndexBytes = 1024 * 1024;
// A count that keeps no numbers reads the index in pieces of this size,
// which stay in the processor's cache while they are counted.
constexpr size_t kIndexPiece = 64 * 1024;
static_assert(kIndexPiece % kJamIndexSize == 0);

std::vector<uint8_t>& index_buffer(size_t size) {
  static std::vector<uint8_t> buffer;
  if (buffer.size() < size) buffer.resize(size);
  return buffer;
}

void release_index_buffer() {
  std::vector<uint8_t>& buffer = index_buffer(0);
  if (buffer.capacity() > kKeptIndexBytes) std::vector<uint8_t>().swap(buffer);
}

// An index entry stands for a message unless its header offset is unset.
bool active_entry(const uint8_t* entries, uint32_t i) {
  return get_le32(entries + static_cast<size_t>(i) * kJamIndexSize + 4) != kJamNoOffset;
}

// Four words at a time through the compiler's vector types.
typedef uint32_t u32x4 __attribute__((vector_size(16)));
static_assert(2 * sizeof(u32x4) == 4 * kJamIndexSize);

u32x4 load_words(const uint8_t* p) {
  u32x4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Four entries at a time: their header offsets (the second word of each)
// gathered into one vector and compared with the unset offset, whose four
// bytes are 0xFF in either byte order. A lane that compares equal holds all
// ones (-1), so that subtracting it counts the unset offset in that lane.
uint32_t count_active(const uint8_t* entries, uint32_t from, uint32_t to) {
  const u32x4 no_offset = {kJamNoOffset, kJamNoOffset, kJamNoOffset, kJamNoOffset};
  u32x4 unset = {0, 0, 0, 0};
  uint32_t i = from;
  for (; to - i >= 4; i += 4) {
    const uint8_t* p = entries + static_cast<size_t>(i) * kJamIndexSize;
    const u32x4 offsets = __builtin_shufflevector(load_words(p), load_words(p + sizeof(u32x4)), 1, 3, 5, 7);
    unset -= reinterpret_cast<u32x4>(offsets == no_offset);
  }
  uint32_t n = (i - from) - (unset[0] + unset[1] + unset[2] + unset[3]);
  for (; i < to; ++i) n += active_entry(entries, i);
  return n;
}

// What the area list and the reader take from the index, gathered over its
// entries in order, whole or piece by piece: the messages, the first and
// highest number (0 without messages), how many are numbered at or below
// the last-read number (the last-read position), and the first number at
// or above it (0 when none is). Entry i holds message base + i.
class IndexCounts {
 public:
  uint32_t active = 0;
  uint32_t first = 0;
  uint32_t highest = 0;
  uint32_t at_or_below = 0;
  uint32_t next = 0;

  IndexCounts(uint32_t base, uint32_t last_read)
      : base_(base),
        reach_(last_read < base ? 0 : static_cast<uint64_t>(last_read) - base + 1),
        next_from_(last_read > base ? last_read - base : 0) {}

  // The n entries of index entry from on.
  void add(const uint8_t* entries, uint32_t from, uint32_t n) {
    const uint64_t below_to = reach_ <= from ? 0 : reach_ - from;
    const uint32_t split = below_to < n ? static_cast<uint32_t>(below_to) : n;
    const uint32_t below = count_active(entries, 0, split);
    const uint32_t here = below + count_active(entries, split, n);
    at_or_below += below;
    active += here;
    if (here == 0) return;
    uint32_t i = 0;
    if (first == 0) {
      while (!active_entry(entries, i)) ++i;
      first = base_ + from + i;
    }
    for (i = n; !active_entry(entries, i - 1); --i) {
    }
    highest = base_ + from + i - 1;
    // The entry of last_read itself, when active, else the next active one.
    if (next != 0 || next_from_ >= from + n) return;
    for (i = next_from_ > from ? next_from_ - from : 0; i < n; ++i)
      if (active_entry(entries, i)) {
        next = base_ + from + i;
        return;
      }
  }

 private:
  uint32_t base_;
  uint64_t reach_;  // entries below it have numbers at or below last_read
  uint32_t next_from_;
};

// The index whole, for the numbers and the personal-mail scan: entries is
// cut to those read.
const uint8_t* read_index_whole(yfile& jdx, uint32_t& entries) {
  const size_t want = static_cast<size_t>(entries) * kJamIndexSize;
  uint8_t* index = index_buffer(want + 1).data();
  const long got = entries ? jdx.read_at(0, index, want) : 0;
  entries = got > 0 ? static_cast<uint32_t>(static_cast<size_t>(got) / kJamIndexSize) : 0;
  return index;
}

// The index's first piece, read before its length is asked: an index
// shorter than a piece (that of nearly every area) is then read whole in
// one call, the bytes read its length, and its length needs no call of its
// own. A short read of a file is its end, as in the reads below.
struct FirstPiece {
  long got = -1;  // bytes in the piece buffer; -1 when not read
  bool whole() const { return got >= 0 && static_cast<size_t>(got) < kIndexPiece; }
};

FirstPiece read_first_piece(yfile& jdx) {
  FirstPiece first;
  if (jdx.isopen()) first.got = jdx.read_once_at(0, index_buffer(kIndexPiece).data(), kIndexPiece);
  return first;
}

// The counts alone, the index read piece by piece; the first piece is
// taken from first when it was read and holds what is asked.
void count_index_in_pieces(yfile& jdx, uint32_t entries, IndexCounts& counts, const FirstPiece& first) {
  const uint64_t want = static_cast<uint64_t>(entries) * kJamIndexSize;
  uint8_t* piece = index_buffer(kIndexPiece).data();
  for (uint64_t at = 0; at < want;) {
    const size_t ask = want - at < kIndexPiece ? static_cast<size_t>(want - at) : kIndexPiece;
    const bool have = at == 0 && first.got >= 0 && static_cast<size_t>(first.got) >= ask;
    const long got = have ? static_cast<long>(ask) : jdx.read_at(static_cast<int64_t>(at), piece, ask);
    const uint32_t n = got > 0 ? static_cast<uint32_t>(static_cast<size_t>(got) / kJamIndexSize) : 0;
    counts.add(piece, static_cast<uint32_t>(at / kJamIndexSize), n);
    // A short read is the file's end (the file shrank since its length was
    // taken), as in a read of the whole.
    if (got < 0 || static_cast<size_t>(got) != ask) break;
    at += ask;
  }
}

}  // namespace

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
    const bool looking = rec_ && open_to_look();
    if (!rec_ || !(looking || raw_open())) {
      skip_text = false;
      --open_count;
      return;
    }
    if (!looking) open_area();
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
  const bool in_pieces = !keep_numbers && !personal_mail;
  const FirstPiece first = in_pieces && !rec_->damaged ? read_first_piece(rec_->jdx) : FirstPiece{};
  const uint64_t jdx_length = first.whole() ? static_cast<uint64_t>(first.got) : length_of(rec_->jdx);
  if (!rec_->damaged && jdx_length / kJamIndexSize > kMostEntries) {
    rec_->damaged = true;
    msgbase_log("! A JAM msgbase index file is damaged; the area is left unchanged.");
    msgbase_log(": %s: %llu bytes, more entries than the %llu an area can hold.", file_name("jdx").c_str(),
                static_cast<unsigned long long>(jdx_length), static_cast<unsigned long long>(kMostEntries));
  }
  uint32_t entries = rec_->damaged ? 0 : index_entries(jdx_length);
  const uint32_t base = rec_->header.base_msg_num;
  const uint32_t last_read = rec_->lastread.last_read_msg;
  IndexCounts counts(base, last_read);
  const uint8_t* index = nullptr;
  if (in_pieces) {
    count_index_in_pieces(rec_->jdx, entries, counts, first);
  } else {
    index = read_index_whole(rec_->jdx, entries);
    counts.add(index, 0, entries);
  }
  lastread_index = counts.at_or_below;
  lastread_msgno = counts.next;
  if (msgnos) {
    if (keep_numbers) {
      uint32_t* numbers = msgnos->SetCount(static_cast<int32_t>(counts.active));
      for (uint32_t i = 0, n = 0; numbers && i < entries; ++i)
        if (active_entry(index, i)) numbers[n++] = base + i;
    } else {
      msgnos->Clear();
      msgnos->count_mirror = static_cast<int32_t>(counts.active);
    }
  }

  int pm_count = -1;
  if (personal_mail) {
    personal_scan(index, entries);
    pm_count = pmlist ? pmlist->count : 0;
  }
  release_index_buffer();

  if (msgbase_settings.verbose)
    msgbase_log("- %s: t:%u, l:%u, fm:%lu, hm:%lu, lr:%lu, u:%u, pm:%i", echoid(), counts.active, lastread_index,
                static_cast<unsigned long>(counts.first), static_cast<unsigned long>(counts.highest),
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
