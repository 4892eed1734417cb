// fastecho.cfg: the header, the walk over the extension blocks, and the
// three revisions' area records. The whole structure is checked before the
// first area is handed on, so that a file cut short or whose counts and
// sizes lie adds nothing at all.

#include "ycfg/fastecho.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

// The extension blocks start right behind the header, then come the node records, then the area
// records.
constexpr size_t kHeaderSize = 4644;
constexpr size_t kAddressSize = 42;  // zone, net, node, point, then the domain and flags
// Revisions 4 and 5 keep this many addresses in the header itself, from offset 2134.
constexpr size_t kOldAddresses = 11;
constexpr size_t kOldOriginSize = 56;
constexpr size_t kOriginSize = 62;
constexpr uint16_t kBlockAddresses = 7;
constexpr uint16_t kBlockOrigins = 8;

// node_size matters only for stepping over the node records, whose contents are not read.
struct Revision {
  unsigned number;
  size_t node_size;  // 0: the size the header gives
  size_t area_size;
};
constexpr Revision kRev4{4, 282, 160};
constexpr Revision kRev5{5, 306, 164};
constexpr Revision kRev6{6, 0, 190};

// What the header and the extension blocks give.
struct System {
  // Filled by read_system. For revisions 4 and 5 origins stays empty and origin_count 0, because
  // submit_area takes their origin texts from the header.
  std::vector<ftn_node_address> addresses;
  ForeignBytes origins;  // revision 6: the origin block's entries
  size_t origin_count = 0;
  size_t areas_at = 0;   // offset of the first area record
};

// A number beyond the table falls back to the first address: with three addresses, number 5 gives
// entry 0. With no addresses at all the result is the zero address.
ftn_node_address address_of(const System& system, size_t number) {
  if (system.addresses.empty()) return ftn_node_address();
  return system.addresses[number < system.addresses.size() ? number : 0];
}

// The header, the blocks and the node records; false (with the line) when
// they, or the area records behind them, reach past the end of the file.
bool read_system(const ForeignBytes& file, const char* name, const Revision& rev, System& system) {
  // Once this has passed, the fixed header offsets read here and in the submit functions are
  // inside the file.
  if (file.size() < kHeaderSize) {
    ForeignFileDamaged(name, "the header is cut short", file.size());
    return false;
  }
  const size_t address_count = file.u16(3250);
  // The older revisions get at least 11 entries, whatever the count says, because the loop below
  // fills all 11: a count of 3 still makes a table of 11.
  system.addresses.assign(rev.number == 6 ? address_count : std::max(address_count, kOldAddresses),
                          ftn_node_address());
  if (rev.number != 6)
    for (size_t i = 0; i < kOldAddresses; ++i) system.addresses[i] = file.address(2134 + i * kAddressSize);
  if (rev.number == 6) system.origin_count = file.u8(3817);

  // The second test catches a sum that wraps where size_t has 32 bits: 4644 + 0xFFFFFFFF would
  // come out as 4643.
  const size_t blocks_end = kHeaderSize + file.u32(4640);
  if (blocks_end > file.size() || blocks_end < kHeaderSize) {
    ForeignFileDamaged(name, "the extension blocks reach past the end", kHeaderSize);
    return false;
  }
  size_t at = kHeaderSize;
  // A block is a 2-byte type, a 4-byte size and then its data. Each round moves on by at least 6
  // bytes, so the walk ends even when blocks are empty; types not named below are stepped over.
  while (at < blocks_end) {
    if (blocks_end - at < 6) {
      ForeignFileDamaged(name, "an extension block header is cut short", at);
      return false;
    }
    const uint16_t type = file.u16(at);
    const size_t size = file.u32(at + 2);
    // Written as a subtraction so that a huge size cannot wrap a sum. The test above guarantees
    // that at least 6 bytes are left, so the right side cannot go below zero.
    if (size > blocks_end - at - 6) {
      ForeignFileDamaged(name, "an extension block reaches past the blocks' end", at);
      return false;
    }
    const ForeignBytes data = file.slice(at + 6, size);
    if (type == kBlockAddresses) {
      // Overwrites addresses taken from the header, so it must run after them. Only the first 8
      // bytes of an entry are needed: 50 bytes of data give two addresses, at 0 and at 42.
      for (size_t i = 0; i < system.addresses.size() && data.holds(i * kAddressSize, 8); ++i)
        system.addresses[i] = data.address(i * kAddressSize);
    } else if (type == kBlockOrigins && rev.number == 6) {
      system.origins = data;
    }
    at += 6 + size;
  }
  // An origin count beyond the block's entries would name texts that are
  // not there.
  if (system.origin_count > system.origins.size() / kOriginSize) system.origin_count = system.origins.size() / kOriginSize;

  const size_t node_size = rev.node_size ? rev.node_size : file.u16(4638);
  // Counted in 64 bits so that large counts cannot wrap and slip through the two size tests below.
  const uint64_t nodes = static_cast<uint64_t>(file.u16(6)) * node_size;
  const uint64_t areas = static_cast<uint64_t>(file.u16(8)) * rev.area_size;
  if (blocks_end + nodes > file.size()) {
    ForeignFileDamaged(name, "the node records reach past the end", blocks_end);
    return false;
  }
  // The cast loses nothing, since the test above has shown that the node records fit in the file.
  system.areas_at = blocks_end + static_cast<size_t>(nodes);
  if (system.areas_at + areas > file.size()) {
    ForeignFileDamaged(name, "the area records reach past the end", system.areas_at);
    return false;
  }
  return true;
}

void submit_netmail(AreaFileReader& context, const ForeignBytes& file, const System& system) {
  AreaDefinition def;
  def.aka = address_of(system, 0);
  def.type = kAreaNet;
  def.attributes = context.net_attributes;
  def.format = static_cast<uint32_t>(context.msg_format);
  char path[kPathBufSize];
  SetForeignPath(def, file.text(12, 56, path));
  def.set_desc("FastEcho Netmail");
  def.set_foreign_echoid("NETMAIL");
  context.submit(def);
}

// The fields of one area record, as each revision lays them out.
struct AreaFields {
  unsigned kind, base, address, origin;
  uint32_t group;
  size_t path_at, desc_at;
};

// Brings the packed bytes of the revisions to one form, so that submit_area needs no bit work of
// its own.
AreaFields fields_of(const ForeignBytes& r, const Revision& rev) {
  AreaFields f{};
  if (rev.number == 6) {
    // Two values share byte 62: 0x12 is base 2 (Squish) and kind 1 (netmail).
    f.base = r.u8(62) & 0x0F;
    f.kind = r.u8(62) >> 4;
    f.address = r.u8(60);
    f.origin = r.u8(63) & 0x1F;
    const unsigned d = r.u8(61);
    // Values 0 to 25 are the letters A to Z; numbered groups follow, so 26 becomes kGroupNumbered
    // + 1.
    const unsigned letter = ('A' + d) & 0xFF;
    f.group = letter <= 'Z' ? letter : kGroupNumbered + d - 25;
    f.path_at = 82;
    f.desc_at = 138;
  } else {
    f.kind = r.u8(41);
    // Byte 47 holds base and address, byte 46 origin and group: 0x23 in byte 47 is base 3 (JAM)
    // with address 2, and 0x0A in byte 46 is origin 2 with group B.
    f.base = r.u8(47) & 0x07;
    f.address = r.u8(47) >> 4;
    f.origin = r.u8(46) & 0x07;
    f.group = 'A' + (r.u8(46) >> 3);
    f.path_at = rev.number == 4 ? 58 : 66;
    f.desc_at = rev.number == 4 ? 114 : 122;
  }
  return f;
}

void submit_area(AreaFileReader& context, const ForeignBytes& file, const ForeignBytes& r, const Revision& rev,
                 const System& system) {
  const uint16_t board = r.u16(rev.number == 6 ? 52 : 42);
  // This board value marks a record that is no area; it is tested before any other field.
  if (board == 0x8000) return;
  const AreaFields f = fields_of(r, rev);
  AreaDefinition def;
  // Three kinds are treated as echo areas; a kind above 4 drops the record.
  switch (f.kind) {
    case 0: case 3: case 4:
      def.type = kAreaEcho;
      def.attributes = context.echo_attributes;
      break;
    case 1:
      def.type = kAreaNet;
      def.attributes = context.net_attributes;
      break;
    case 2:
      def.type = kAreaLocal;
      def.attributes = context.local_attributes;
      break;
    default:
      return;
  }
  char text[kPathBufSize];
  // The board number counts for Hudson areas only, and the path for all others. A base above 3
  // drops the record.
  switch (f.base) {
    case 0: def.format = kFormatHudson; def.board = board; break;
    case 1: def.format = static_cast<uint32_t>(context.msg_format); break;
    case 2: def.format = kFormatSquish; break;
    case 3: def.format = kFormatJam; break;
    default: return;
  }
  if (f.base != 0) SetForeignPath(def, r.text(f.path_at, 56, text));
  def.aka = address_of(system, f.address);
  // The description runs to the end of the record, so its room depends on the revision: 46 bytes
  // in revision 4, 42 in 5 and 52 in 6.
  def.set_desc(r.text(f.desc_at, rev.area_size - f.desc_at, text));
  def.set_echoid(r.text(0, 41, text));
  if (rev.number == 6) {
    // An index with no entry in the origin block leaves the area without an origin text from this
    // file.
    if (f.origin < system.origin_count) def.set_origin_text(system.origins.text(f.origin * kOriginSize, kOriginSize, text));
  } else {
    // The index has three bits, so the last text it can name ends at 348 + 8 * 56 = 796, well
    // inside the header.
    def.set_origin_text(file.text(348 + f.origin * kOldOriginSize, kOldOriginSize, text));
  }
  def.group = f.group;
  context.submit(def);
}

bool read_revision(AreaFileReader& context, const ForeignBytes& file, const char* name, const Revision& rev) {
  System system;
  // Has to come first: it checks the extent of all area records, so the slices taken in the loop
  // below lie inside the file and a damaged file submits nothing, not even the netmail area.
  if (!read_system(file, name, rev, system)) return false;
  char hudson[kPathBufSize];
  context.fill_directory(context.hudson_path, file.text(68, 80, hudson));
  submit_netmail(context, file, system);
  const size_t count = file.u16(8);
  for (size_t i = 0; i < count; ++i)
    submit_area(context, file, file.slice(system.areas_at + i * rev.area_size, rev.area_size), rev, system);
  return true;
}

}  // namespace

bool ReadFastEchoRev4(AreaFileReader& context, const ForeignBytes& file, const char* name) {
  return read_revision(context, file, name, kRev4);
}
bool ReadFastEchoRev5(AreaFileReader& context, const ForeignBytes& file, const char* name) {
  return read_revision(context, file, name, kRev5);
}
bool ReadFastEchoRev6(AreaFileReader& context, const ForeignBytes& file, const char* name) {
  return read_revision(context, file, name, kRev6);
}

void LoadFastEchoAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadFastEchoAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kFastEcho, context.area_path);
  // The directory already ends in its separator, so the file name is simply appended; the 16 extra
  // bytes make room for it.
  char name[kPathBufSize + 16];
  std::snprintf(name, sizeof name, "%sfastecho.cfg", dir);
  ForeignBlock file;
  if (!context.read_file(file, name, args.options.c_str())) return;
  // Only the revision word is needed to choose a reader; read_system tests the full header size
  // afterwards.
  if (file.size() < 2) {
    ForeignFileDamaged(name, "the header is cut short", file.size());
    return;
  }
  switch (const unsigned revision = file.u16(0)) {
    case 4: ReadFastEchoRev4(context, file, name); break;
    case 5: ReadFastEchoRev5(context, file, name); break;
    case 6: ReadFastEchoRev6(context, file, name); break;
    default: ConfigError("* Error: FastEcho system file revision level %u is not supported - skipping.\n", revision);
  }
}
