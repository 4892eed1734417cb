// yelvlast.lst: the areas' last-read positions, counts, marks and marked
// and personal-mail lists kept between runs (the layout is in
// area_list.h), so that the area list shows the last run's counts before
// any area is scanned again.

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/paths.h"
#include "yall/yfile.h"

namespace {

enum lastread_flags : uint8_t { kFlagScanned = 1, kFlagUnreadKnown = 2, kFlagChanged = 4 };
constexpr size_t kEntryHeadSize = 19;

bool lastread_path(char* path) {
  return g_config && join_path(path, g_config->home_dir, kLastreadFileName, kPathBufSize);
}

uint32_t echo_crc(const char* echoid) { return strcrc32(echoid, false, 0); }

// A list whose count promises more numbers than the file still holds is
// damage; it is refused before anything is allocated for it.
// The caller keeps the position (at) from the bytes read: the C library's
// ftell and fseek each make a system call even inside the stream's buffer,
// and there are two lists per area. For the same reason the numbers are read
// straight after their count instead of going back for ReadFrom.
bool read_list(yfile& f, int64_t length, int64_t& at, YTag& list) {
  uint8_t raw[4];
  if (f.fread(raw, 1, 4) != 4) return false;
  uint32_t n = get_le32(raw);
  if (static_cast<int64_t>(n) * 4 > length - at - 4) return false;
  if (!list.ReadNumbers(f, n)) return false;
  at += 4 + static_cast<int64_t>(n) * 4;
  return true;
}

void copy_list(const YTag& from, YTag& to) {
  to.Clear();
  to.count_mirror = 0;
  if (from.count == 0) return;
  if (uint32_t* numbers = to.SetCount(from.count))
    std::memcpy(numbers, from.numbers, sizeof(uint32_t) * static_cast<size_t>(from.count));
}

}  // namespace

void AreaCatalog::SaveLastread() const {
  YTRACK("SaveLastread");
  char path[kPathBufSize];
  if (!lastread_path(path)) return;
  yfile f;
  if (!f.fopen(path, "wb", g_config->file_share_mode)) return;
  f.setvbuf(nullptr, _IOFBF, 8192);
  f.write_word(kLastreadSignature);
  for (const auto& name : marksets) f.fwrite(name, 1, kMarkSetNameSize);
  for (uint32_t i = 0; i < count; ++i) {
    const Area& a = *areas[i];
    if (!(a.state & kAreaScanned) || a.is_separator()) continue;
    uint8_t flags = kFlagScanned;
    if (a.state & kAreaUnreadKnown) flags |= kFlagUnreadKnown;
    if (a.state & kAreaUnreadChanged) flags |= kFlagChanged;
    f.write_dword(echo_crc(a.echoid()));
    f.write_dword(a.driver->lastread_index);
    f.write_dword(static_cast<uint32_t>(a.msgnos.count_mirror));
    f.write_long(a.last_unread);
    f.write_word(a.marks);
    f.write_byte(flags);
    a.marked.WriteTo(f);
    a.pmlist.WriteTo(f);
  }
  f.fclose();
}

void AreaCatalog::LoadLastread() {
  YTRACK("LoadLastread");
  char path[kPathBufSize];
  if (!lastread_path(path)) return;
  yfile f;
  if (!f.fopen(path, "rb", g_config->file_share_mode)) return;
  const int64_t length = f.filelength();
  if (f.read_word() != kLastreadSignature || !f.ok()) return;
  char names[kMarkSetCount][kMarkSetNameSize];
  if (f.fread(names, 1, sizeof names) != sizeof names) return;
  int64_t at = 2 + static_cast<int64_t>(sizeof names);  // the signature word, the names
  // A name the file does not terminate is cut to the room of the field.
  for (int i = 0; i < kMarkSetCount; ++i) {
    names[i][kMarkSetNameSize - 1] = 0;
    SetMarkSetName(i, names[i]);
  }

  // Each area's echo-id CRC once: the file names areas by it, and a search
  // that computed it again for every entry would be quadratic. The first
  // area of a CRC is the one an entry names.
  std::unordered_map<uint32_t, Area*> by_crc;
  by_crc.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!areas[i]->is_separator()) by_crc.emplace(echo_crc(areas[i]->echoid()), areas[i]);

  for (;;) {
    uint8_t head[kEntryHeadSize];
    if (f.fread(head, 1, sizeof head) != sizeof head) break;
    auto dword = [&head](int at) { return get_le32(head + at); };
    const uint32_t crc = dword(0);
    const uint32_t lastread_index = dword(4);
    const uint32_t msgcount = dword(8);
    const int32_t last_unread = static_cast<int32_t>(dword(12));
    const uint16_t marks = static_cast<uint16_t>(head[16] | head[17] << 8);
    const uint8_t flags = head[18];
    YTag marked_list, pm_list;
    at += sizeof head;
    if (!read_list(f, length, at, marked_list) || !read_list(f, length, at, pm_list)) break;

    const auto found = by_crc.find(crc);
    if (found == by_crc.end()) continue;
    Area* area = found->second;
    area->driver->lastread_index = lastread_index;
    area->msgnos.count_mirror = static_cast<int32_t>(msgcount);
    area->last_unread = last_unread;
    area->marks = marks;
    if (flags & kFlagScanned) area->state |= kAreaScanned;
    if (flags & kFlagUnreadKnown) area->state |= kAreaUnreadKnown;
    UpdateAreaUnread(*area);
    if (flags & kFlagChanged)
      area->state |= kAreaUnreadChanged;
    else
      area->state &= static_cast<uint8_t>(~kAreaUnreadChanged);
    copy_list(marked_list, area->marked);
    copy_list(pm_list, area->pmlist);
  }
}
