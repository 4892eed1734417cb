// max.prm, area.dat and marea.dat. Both area files are walked whole before
// the first area is handed on: a record size too small for its fields, a
// record cut short or one whose lengths reach past the end means the file
// is damaged, and nothing of it is added.

#include "ycfg/maximus.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ymb3/msgbase.h"

namespace {

constexpr size_t kPrm2 = 793;
constexpr size_t kPrm2Addresses = 137;
constexpr size_t kArea2First = 1120;
constexpr size_t kArea2Fields = 830;  // through the attribute bits at 828
constexpr size_t kPrm3Header = 829;
constexpr uint32_t kArea3Magic = 0x1A49023F;
constexpr size_t kArea3Fixed = 6;     // a, b and c

void set_kind(const AreaFileReader& context, AreaDefinition& def, bool echo, bool net) {
  SetForeignKind(context, def, echo ? kAreaEcho : net ? kAreaNet : kAreaLocal);
}

// The directory part of a path, up to and including its last separator.
std::string directory_of(const char* path) {
  const std::string p = path ? path : "";
  const size_t cut = p.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
}

void submit_area2(AreaFileReader& context, const ForeignBytes& prm, const ForeignBytes& r) {
  char text[kPathBufSize];
  const unsigned base = r.u16(48) & 0x0F;
  if (is_blank_text(r.text(170, 330 - 170, text)) || base > 2) return;
  AreaDefinition def;
  def.format = base == 2 ? kFormatSquish : static_cast<uint32_t>(context.msg_format);
  SetForeignPath(def, r.text(50, 130 - 50, text));
  // The index is signed; one outside the parameter file's table gives the
  // zero address (the area list makes it the first AKA).
  const int index = r.s16(396);
  if (index >= 0 && prm.holds(kPrm2Addresses + 8 * static_cast<size_t>(index), 8))
    def.aka = prm.address(kPrm2Addresses + 8 * static_cast<size_t>(index));
  def.set_desc(r.text(170, 330 - 170, text));
  def.set_echoid(r.text(130, 170 - 130, text));
  def.set_origin_text(r.text(330, 396 - 330, text));
  const unsigned bits = r.u16(828);
  set_kind(context, def, bits & 0x0820, bits & 0x0001);
  context.submit(def);
}

// A record of marea.dat and its heap (its last c bytes).
struct Area3 {
  ForeignBytes record, heap;
  // The zero-terminated heap text at the offset in the record's field.
  char* text(size_t field, char (&dest)[kPathBufSize]) const {
    return heap.text(record.u16(field), heap.size(), dest);
  }
};

void submit_area3(AreaFileReader& context, const char* dir, const Area3& a) {
  const unsigned flags = a.record.u16(24);
  const unsigned base = a.record.u16(44);
  char path[kPathBufSize], text[kPathBufSize];
  if ((flags & 0x4000) || is_blank_text(a.text(12, path)) || (base != 1 && base != 2)) return;
  AreaDefinition def;
  def.format = base == 2 ? kFormatSquish : static_cast<uint32_t>(context.msg_format);
  // A path without a drive letter lies below the Maximus directory.
  if (path[1] != ':') {
    const std::string joined = std::string(dir) + path;
    copy_bounded(path, joined.c_str(), sizeof path);
  }
  SetForeignPath(def, path);
  def.aka = a.record.address(26);
  if (!a.text(16, text)[0]) a.text(8, text);
  def.set_desc(text);
  def.set_echoid(a.text(14, text));
  def.set_origin_text(a.text(18, text));
  set_kind(context, def, flags & 0x0030, flags & 0x0008);
  if (flags & 0x0800) def.attributes.set(kAttrRo);
  context.submit(def);
}

}  // namespace

void ReadMaximus2Areas(AreaFileReader& context, const char* dir, const char* area_file, const char* options) {
  char name[kPathBufSize];
  ForeignBlock prm;
  // Without max.prm the address table reads as zero; a damaged one adds
  // nothing.
  if (join_path(name, dir, "max.prm") && file_exists(name) && !ReadForeignSetup(context, prm, name, options, kPrm2))
    return;
  ForeignBlock file;
  if (!context.read_file(file, area_file, options)) return;
  if (file.size() < kArea2First) {
    if (file.size()) ForeignFileDamaged(area_file, "the first record is cut short", file.size());
    return;
  }
  const size_t size = file.u16(4);
  if (size < kArea2Fields) {
    ForeignFileDamaged(area_file, "a record size too small for the records' fields", 4);
    return;
  }
  // The first record is read whole whatever the size says; the others
  // follow at multiples of the record size.
  const size_t first = size > kArea2First ? size : kArea2First;
  if (file.size() < first) {
    ForeignFileDamaged(area_file, "the first record is cut short", file.size());
    return;
  }
  if (const size_t rest = (file.size() - first) % size) {
    ForeignFileDamaged(area_file, "the last record is cut short", file.size() - rest);
    return;
  }
  submit_area2(context, prm, file.slice(0, first));
  for (size_t at = first; at < file.size(); at += size) submit_area2(context, prm, file.slice(at, size));
}

void ReadMaximus3Areas(AreaFileReader& context, const char* dir, const char* /*area_file*/, const char* options) {
  char name[kPathBufSize];
  ForeignBlock prm;
  if (!join_path(name, dir, "max.prm") || !ReadForeignSetup(context, prm, name, options, kPrm3Header)) return;
  // The heap follows the header; its size is the file's length less the
  // header length the file gives.
  const size_t header = prm.u16(2);
  const size_t heap_size = header <= prm.size() ? prm.size() - header : 0;
  const ForeignBytes heap = prm.slice(kPrm3Header, heap_size);
  char base[kPathBufSize];
  heap.text(prm.u16(823), heap.size(), base);
  if (!base[0]) return;
  const std::string file_name = std::string(base) + ".dat";
  char area_file[kPathBufSize];
  if (!join_path(area_file, dir, file_name.c_str())) return;

  ForeignBlock file;
  if (!context.read_file(file, area_file, options)) return;
  if (file.u32(0) != kArea3Magic) return;
  std::vector<Area3> areas;
  for (size_t at = 4; at < file.size();) {
    if (file.size() - at < kArea3Fixed) {
      ForeignFileDamaged(area_file, "a record's lengths are cut short", at);
      return;
    }
    const size_t a = file.u16(at), b = file.u16(at + 2), c = file.u16(at + 4);
    const size_t length = a + 8 * b + c;
    if (length < kArea3Fixed || length > file.size() - at) {
      ForeignFileDamaged(area_file, length < kArea3Fixed ? "a record shorter than its lengths" : "a record reaches past the end", at);
      return;
    }
    const ForeignBytes record = file.slice(at, length);
    areas.push_back(Area3{record, record.slice(length - c, c)});
    at += length;
  }
  for (const Area3& a : areas) submit_area3(context, dir, a);
}

void LoadMaximusAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadMaximusAreas");
  ReaderArguments args(arguments);
  const char* variable = std::getenv("MAXIMUS");
  std::string d = variable ? directory_of(variable) : std::string();
  char dir[kPathBufSize];
  set_dir_path(dir, d.c_str());
  const char* word = nullptr;
  for (const char* w : args.words)
    if (!ReaderArguments::is_option(w)) word = w;
  char where[kPathBufSize];
  copy_bounded(where, word ? word : dir, sizeof where);

  char maximus_dir[kPathBufSize], area_file[kPathBufSize];
  bool generation3 = false;
  auto find_in = [&](const char* directory) {
    set_dir_path(maximus_dir, directory);
    generation3 = join_path(area_file, maximus_dir, "marea.dat") && file_exists(area_file);
    if (!generation3) join_path(area_file, maximus_dir, "area.dat");
  };
  if (where[0] && is_dir(where)) {
    find_in(where);
  } else if (file_exists(where)) {
    copy_bounded(area_file, where, sizeof area_file);
    copy_bounded(maximus_dir, directory_of(where).c_str(), sizeof maximus_dir);
  } else {
    find_in(dir);
  }
  context.fill_directory(context.squish_user_dir, maximus_dir);
  const char* options = args.options.c_str();
  if (generation3) ReadMaximus3Areas(context, maximus_dir, area_file, options);
  else ReadMaximus2Areas(context, maximus_dir, area_file, options);
}
