// wtrcfg.tdb and areabase.tdb. Both begin with a length-prefixed signature
// that names the layout; the texts are length-prefixed, each cut to the
// room before the next field so that a lying length byte reads no further.

#include "ycfg/watergate.h"

#include <cstdio>
#include <cstring>

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

// One length byte and up to 25 characters; in both files the data starts right behind it.
constexpr size_t kSignature = 26;
// The block must reach past offset 18052, the last byte that is read from it (see
// WaterGateFormat).
constexpr size_t kConfigBlock = 18053;  // from the start of the file, signature included
constexpr size_t kAreaRecord = 501;
constexpr size_t kAddresses = 20;

// The length-prefixed text at offset, cut to the width - 1 characters that
// fit before the next field.
char* ptext(const ForeignBytes& b, size_t offset, size_t width, char* dest, size_t size) {
  return b.ptext(offset, width - 1, dest, size);
}

// Address n (1 ... 20) of the configuration; zero for another number.
ftn_node_address address_of(const ForeignBytes& cfg, unsigned n) {
  if (n < 1 || n > kAddresses) return ftn_node_address();
  // Numbers count from 1 and entries are 34 bytes apart: address 1 is at 322, address 20 at 968.
  return cfg.address(288 + 34 * static_cast<size_t>(n));
}

// The text found is left in read for the caller, whose error message shows it when the layout is
// another one.
bool signature_is(const ForeignBytes& file, const char* expected, char (&read)[kSignature]) {
  ptext(file, 0, kSignature, read, sizeof read);
  return std::strcmp(read, expected) == 0;
}

// A system area is a base type byte at type_at with its path behind it, 81 bytes in all, which is
// why the three areas lie at 5630, 5711 and 5792. Type 0 means that the area is not set up.
void submit_system(AreaFileReader& context, const ForeignBytes& cfg, size_t type_at, uint32_t type, const char* desc,
                   const char* echoid) {
  const unsigned base = cfg.u8(type_at);
  if (base == 0) return;
  AreaDefinition def;
  def.aka = address_of(cfg, 1);
  SetForeignKind(context, def, type);
  def.format = WaterGateFormat(cfg, base);
  char path[kPathBufSize];
  SetForeignPath(def, ptext(cfg, type_at + 1, 80, path, sizeof path));
  def.set_desc(desc);
  def.set_foreign_echoid(echoid);
  context.submit(def);
}

void submit_record(AreaFileReader& context, const ForeignBytes& cfg, const ForeignBytes& r) {
  if (r.u8(0) != 0) return;
  const unsigned base = r.u8(282);
  if (base == 0) return;
  // Indexed by the kind byte of the record, so the order is part of the file layout: 0 is echo, 3
  // is e-mail. A kind beyond the table drops the record.
  static constexpr uint32_t kKinds[] = {kAreaEcho, kAreaNet, kAreaLocal, kAreaEmail};
  const unsigned kind = r.u8(1);
  if (kind >= sizeof kKinds / sizeof kKinds[0]) return;
  AreaDefinition def;
  SetForeignKind(context, def, kKinds[kind]);
  def.format = WaterGateFormat(cfg, base);
  def.aka = address_of(cfg, r.u8(203));
  char text[kPathBufSize];
  // The path is the last field, so its room is what remains of the record: 218 bytes, the length
  // byte included.
  SetForeignPath(def, ptext(r, 283, kAreaRecord - 283, text, sizeof text));
  def.set_desc(ptext(r, 124, 203 - 124, text, sizeof text));
  def.set_foreign_echoid(ptext(r, 63, 124 - 63, text, sizeof text));
  // The byte chooses where the origin comes from: 0 the record itself, 1 and 2 one of two texts of
  // the configuration. With another value no origin is set.
  switch (r.u8(219)) {
    case 0: def.set_origin_text(ptext(r, 220, 282 - 220, text, sizeof text)); break;
    case 1: def.set_origin_text(ptext(cfg, 5964, 6026 - 5964, text, sizeof text)); break;
    case 2: def.set_origin_text(ptext(cfg, 6026, 62, text, sizeof text)); break;
    default: break;
  }
  context.submit(def);
}

}  // namespace

uint32_t WaterGateFormat(const ForeignBytes& cfg, unsigned base_type) {
  switch (base_type) {
    // Type 1 covers two formats, and a single byte of the configuration decides between them for
    // all areas.
    case 1: return cfg.u8(18052) ? kFormatOpus : kFormatFts;
    case 2: return kFormatSquish;
    case 3: return kFormatJam;
    case 4: return kFormatWCat;
    default: return 0;
  }
}

// Expects the full configuration block, as its records refer back to it for addresses, origins and
// formats.
void ReadWaterGateAreabase(AreaFileReader& context, const char* options, const ForeignBytes& cfg) {
  char dir[kPathBufSize];
  ptext(cfg, 26, 288 - 26, dir, sizeof dir);
  char name[kPathBufSize];
  if (!join_path(name, dir, "areabase.tdb")) return;
  ForeignBlock file;
  if (!context.read_file(file, name, options)) return;
  char signature[kSignature];
  if (!signature_is(file, "WtrGate AreaBase 07", signature)) {
    ConfigError("\n* Error: WaterGate Areabase \"%s\" is not supported - Skipping.", signature);
    return;
  }
  // The signature text with its length byte takes only 20 bytes, so a file of 20 to 25 bytes can
  // pass the comparison. Without this check the subtraction below would wrap around.
  if (file.size() < kSignature) {
    ForeignFileDamaged(name, "the signature is cut short", file.size());
    return;
  }
  // Checked before any record is submitted, so a damaged file gives no areas at all. With 1038
  // bytes the rest is 10, and the damage is reported at 1028, where the incomplete record begins.
  if (const size_t rest = (file.size() - kSignature) % kAreaRecord) {
    ForeignFileDamaged(name, "the last record is cut short", file.size() - rest);
    return;
  }
  for (size_t at = kSignature; at < file.size(); at += kAreaRecord)
    submit_record(context, cfg, file.slice(at, kAreaRecord));
}

void LoadWaterGateAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadWaterGateAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kWaterGate, context.area_path);
  char name[kPathBufSize];
  if (!join_path(name, dir, "wtrcfg.tdb")) return;
  const char* options = args.options.c_str();
  ForeignBlock file;
  if (!context.read_file(file, name, options)) return;
  char signature[kSignature];
  if (!signature_is(file, "WtrGate Config 22", signature)) {
    ConfigError("\n* Error: WaterGate \"%s\" is not supported - Skipping.", signature);
    return;
  }
  // Later reads use fixed offsets into the block, so a shorter file is refused here; a longer one
  // is accepted and its tail ignored.
  if (file.size() < kConfigBlock) {
    ForeignFileDamaged(name, "the configuration is cut short", file.size());
    return;
  }
  const ForeignBytes cfg = file.slice(0, kConfigBlock);
  char text[kPathBufSize];
  // The text right behind the signature serves twice: here as the JAM directory and in
  // ReadWaterGateAreabase as the place of areabase.tdb.
  context.fill_directory(context.jam_path, ptext(cfg, 26, 288 - 26, text, sizeof text));
  submit_system(context, cfg, 5630, kAreaNet, "WaterGate Netmail", "NETMAIL");
  submit_system(context, cfg, 5711, kAreaEcho, "WaterGate Badmail", "BADMAIL");
  submit_system(context, cfg, 5792, kAreaNet, "WaterGate Dupemail", "DUPEMAIL");
  ReadWaterGateAreabase(context, options, cfg);
}
