// The area list's part of the configuration cache: the scan patterns, the
// area count and the formats in use, then per area its 41-byte definition
// head and its three texts (echo id, description, path).
//
// Head (little-endian): number, group, origin index, board, type, format
// (u32 at 0, 4, 8, 12, 16, 20), own address (four u16 at 24), attributes
// (two u32 at 32), scan flags (byte at 40).

#include "app/area/area_list.h"
#include "yall/fatal.h"
#include "yall/yfile.h"

namespace {

constexpr size_t kHeadSize = 41;

bool write_head(yfile& f, const ymo_area& d) {
  return f.write_dword(d.number) && f.write_dword(d.group) && f.write_dword(d.origin_index) &&
         f.write_dword(d.board) && f.write_dword(d.type) && f.write_dword(d.format) && d.aka.write_to(f) &&
         f.write_dword(d.attributes.word[0]) && f.write_dword(d.attributes.word[1]) && f.write_byte(d.scan_flags);
}

uint32_t dword_at(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t word_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void copy_head(const uint8_t* h, ymo_area& d) {
  d.number = dword_at(h);
  d.group = dword_at(h + 4);
  d.origin_index = dword_at(h + 8);
  d.board = dword_at(h + 12);
  d.type = dword_at(h + 16);
  d.format = dword_at(h + 20);
  d.aka = ftn_node_address(word_at(h + 24), word_at(h + 26), word_at(h + 28), word_at(h + 30));
  d.attributes.word[0] = dword_at(h + 32);
  d.attributes.word[1] = dword_at(h + 36);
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
    const uint32_t format = dword_at(head + 20);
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
