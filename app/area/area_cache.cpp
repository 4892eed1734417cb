// The area list's part of the configuration cache: the scan patterns, the
// area count and the formats in use, then per area its 41-byte definition
// head and its three texts (echo id, description, path).
//
// Head (little-endian): number, group, origin index, board, type, format
// (u32 at 0, 4, 8, 12, 16, 20), own address (four u16 at 24), attributes
// (two u32 at 32), scan flags (byte at 40).

#include "app/area/area_list.h"
#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/yfile.h"

namespace {

constexpr size_t kHeadSize = 41;

bool write_head(yfile& f, const ymo_area& d) {
  return f.write_dword(d.number) && f.write_dword(d.group) && f.write_dword(d.origin_index) &&
         f.write_dword(d.board) && f.write_dword(d.type) && f.write_dword(d.format) && d.aka.write_to(f) &&
         f.write_dword(d.attributes.word[0]) && f.write_dword(d.attributes.word[1]) && f.write_byte(d.scan_flags);
}

void copy_head(const uint8_t* h, ymo_area& d) {
  d.number = get_le32(h);
  d.group = get_le32(h + 4);
  d.origin_index = get_le32(h + 8);
  d.board = get_le32(h + 12);
  d.type = get_le32(h + 16);
  d.format = get_le32(h + 20);
  d.aka = ftn_node_address(get_le16(h + 24), get_le16(h + 26), get_le16(h + 28), get_le16(h + 30));
  d.attributes.word[0] = get_le32(h + 32);
  d.attributes.word[1] = get_le32(h + 36);
  d.scan_flags = h[40];
}

}  // namespace

bool AreaCatalog::WriteAreasToCache(yfile& stream) {
  YTRACK("WriteAreasToCache");
  bool ok = scanlist.WriteTo(stream) && stream.write_dword(count) && stream.write_dword(formats);
  for (iter_position = 1; ok && iter_position <= count; ++iter_position) {
    iter_area = areas[iter_position - 1];
    ok = write_head(stream, *iter_area->driver) && iter_area->driver->names.WriteTo(stream);
  }
  iter_position = 0;
  iter_area = nullptr;
  return ok;
}

bool AreaCatalog::ReadAreasFromCache(yfile& stream) {
  YTRACK("ReadAreasFromCache");
  if (!scanlist.ReadFrom(stream)) return false;
  const uint32_t n = stream.read_dword();
  const uint32_t stored_formats = stream.read_dword();
  if (!stream.ok()) return false;
  formats |= stored_formats;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t head[kHeadSize];
    if (stream.fread(head, 1, sizeof head) != sizeof head) return false;
    // A damaged format word must not reach the factory, whose unknown
    // bit is a fatal exit.
    const uint32_t format = get_le32(head + 20);
    if (format != kFormatSeparator && !*FormatExportWord(format)) return false;
    Area* area = NewArea(format);
    if (!area) return false;
    copy_head(head, *area->driver);
    if (!area->driver->names.ReadFrom(stream)) {
      delete area;
      return false;
    }
    AppendArea(area);
  }
  return true;
}
