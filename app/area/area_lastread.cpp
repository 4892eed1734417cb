// yelvlast.lst: the areas' last-read positions, counts, marks and marked
// and personal-mail lists kept between runs (the layout is in
// area_list.h), so that the area list shows the last run's counts before
// any area is scanned again.

#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/yfile.h"

namespace {

enum lastread_flags : uint8_t { kFlagScanned = 1, kFlagUnreadKnown = 2, kFlagChanged = 4 };
constexpr size_t kEntryHeadSize = 19;

bool lastread_path(char* path) {
  return g_config && join_path(path, g_config->home_dir, kLastreadFileName, kPathBufSize);
}

uint32_t echo_crc(const char* echoid) { return strcrc32(echoid, false, 0); }

// The file read whole, and taken apart from memory: a read call for each
// field of a thousand entries costs more than all of the rest.
class LastreadBytes {
 public:
  explicit LastreadBytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // The next n bytes, or null (nothing taken) when fewer are left.
  const uint8_t* take(size_t n) {
    if (bytes_.size() - at_ < n) return nullptr;
    const uint8_t* p = bytes_.data() + at_;
    at_ += n;
    return p;
  }
  // A list: its count and where its numbers lie. A count that promises more
  // numbers than the file still holds is damage.
  bool take_list(uint32_t& n, const uint8_t*& numbers) {
    const uint8_t* raw = take(4);
    if (!raw) return false;
    n = get_le32(raw);
    numbers = take(static_cast<size_t>(n) * 4);
    return numbers != nullptr;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
};

std::vector<uint8_t> read_whole(const char* path) {
  std::vector<uint8_t> bytes;
  yfile f;
  if (f.open(path, platform::kOpenRead | platform::kOpenBinary, g_config->file_share_mode) < 0) return bytes;
  const int64_t length = f.filelength();
  if (length <= 0 || length > INT32_MAX) return bytes;
  bytes.resize(static_cast<size_t>(length));
  const long got = f.read_at(0, bytes.data(), bytes.size());
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

void put_word(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put_dword(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// As YTag::WriteTo writes a list: the count of the numbers that follow
// (the mirror may outlive the array or differ from its entries), then them.
void put_list(std::vector<uint8_t>& out, const YTag& list) {
  int32_t n = list.numbers ? std::min(list.count_mirror, list.count) : 0;
  if (n < 0) n = 0;
  put_dword(out, static_cast<uint32_t>(n));
  for (int32_t i = 0; i < n; ++i) put_dword(out, list.numbers[i]);
}

void set_list(YTag& to, uint32_t n, const uint8_t* numbers) {
  to.Clear();
  to.count_mirror = 0;
  if (n == 0) return;
  if (uint32_t* out = to.SetCount(static_cast<int32_t>(n)))
    for (uint32_t i = 0; i < n; ++i) out[i] = get_le32(numbers + 4 * static_cast<size_t>(i));
}

}  // namespace

void AreaCatalog::SaveLastread() const {
  YTRACK("SaveLastread");
  char path[kPathBufSize];
  if (!lastread_path(path)) return;
  // Made in memory and written in one piece.
  std::vector<uint8_t> out;
  put_word(out, kLastreadSignature);
  for (const auto& name : marksets) out.insert(out.end(), name, name + kMarkSetNameSize);
  for (uint32_t i = 0; i < count; ++i) {
    const Area& a = *areas[i];
    if (!(a.state & kAreaScanned) || a.is_separator()) continue;
    uint8_t flags = kFlagScanned;
    if (a.state & kAreaUnreadKnown) flags |= kFlagUnreadKnown;
    if (a.state & kAreaUnreadChanged) flags |= kFlagChanged;
    put_dword(out, echo_crc(a.echoid()));
    put_dword(out, a.driver->lastread_index);
    put_dword(out, static_cast<uint32_t>(a.msgnos.count_mirror));
    put_dword(out, static_cast<uint32_t>(a.last_unread));
    put_word(out, a.marks);
    out.push_back(flags);
    put_list(out, a.marked);
    put_list(out, a.pmlist);
  }
  // Written beside the old file and put in its place once whole: a full
  // disk or a kill in the middle leaves the previous positions and marks.
  const std::string fresh = std::string(path) + ".new";
  yfile f;
  const int flags = platform::kOpenWrite | platform::kOpenCreate | platform::kOpenTruncate | platform::kOpenBinary;
  if (f.open(fresh.c_str(), flags, g_config->file_share_mode) == -1) return;
  const bool whole = f.write(out.data(), out.size()) == static_cast<long>(out.size());
  if (f.close() == 0 && whole && platform::rename_path(fresh, path) == 0) return;
  platform::remove_path(fresh);
}

void AreaCatalog::LoadLastread() {
  YTRACK("LoadLastread");
  char path[kPathBufSize];
  if (!lastread_path(path)) return;
  LastreadBytes in(read_whole(path));
  const uint8_t* signature = in.take(2);
  if (!signature || get_le16(signature) != kLastreadSignature) return;
  const uint8_t* names = in.take(static_cast<size_t>(kMarkSetCount) * kMarkSetNameSize);
  if (!names) return;
  // A name the file does not terminate is cut to the room of the field.
  for (int i = 0; i < kMarkSetCount; ++i) {
    char name[kMarkSetNameSize];
    std::memcpy(name, names + i * kMarkSetNameSize, kMarkSetNameSize);
    name[kMarkSetNameSize - 1] = 0;
    SetMarkSetName(i, name);
  }

  // Each area's echo-id CRC once: the file names areas by it, and a search
  // that computed it again for every entry would be quadratic. The first
  // area of a CRC is the one an entry names.
  std::unordered_map<uint32_t, Area*> by_crc;
  by_crc.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!areas[i]->is_separator()) by_crc.emplace(echo_crc(areas[i]->echoid()), areas[i]);

  for (;;) {
    const uint8_t* head = in.take(kEntryHeadSize);
    uint32_t marked_count = 0, pm_count = 0;
    const uint8_t *marked_numbers = nullptr, *pm_numbers = nullptr;
    if (!head || !in.take_list(marked_count, marked_numbers) || !in.take_list(pm_count, pm_numbers)) break;
    auto dword = [head](int at) { return get_le32(head + at); };
    const auto found = by_crc.find(dword(0));
    if (found == by_crc.end()) continue;
    Area* area = found->second;
    area->driver->lastread_index = dword(4);
    area->msgnos.count_mirror = static_cast<int32_t>(dword(8));
    area->last_unread = static_cast<int32_t>(dword(12));
    area->marks = static_cast<uint16_t>(head[16] | head[17] << 8);
    const uint8_t flags = head[18];
    if (flags & kFlagScanned) area->state |= kAreaScanned;
    if (flags & kFlagUnreadKnown) area->state |= kAreaUnreadKnown;
    UpdateAreaUnread(*area);
    if (flags & kFlagChanged)
      area->state |= kAreaUnreadChanged;
    else
      area->state &= static_cast<uint8_t>(~kAreaUnreadChanged);
    set_list(area->marked, marked_count, marked_numbers);
    set_list(area->pmlist, pm_count, pm_numbers);
  }
}
