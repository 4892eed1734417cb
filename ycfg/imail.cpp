// imail.cf and the IMAIL area file: the three structures differ only in
// where the fields lie and in the size of the block and the records, so
// each is one row of offsets read by one walk.

#include "ycfg/imail.h"

#include <cctype>
#include <cstdio>

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

// Turns IMAIL's setup into area definitions. LoadIMailAreas reads the first four bytes of
// imail.cf, picks a layout by the byte at offset 2 and passes control through the matching
// ReadIMailStruct function to read_structure. That reads the setup block, fills the JAM and Hudson
// directories, submits the netmail area and then hands the area file's records one by one to
// submit_record. The setup block is needed throughout the walk, because a record holds only an
// address number, which address_of looks up there.
struct Structure {
  unsigned revision;
  size_t block;       // bytes of imail.cf read
  size_t addresses;   // address n at addresses + 8n
  size_t netmail, hudson, jam;
  const char* area_file;
  size_t record;
  size_t group, address, base, board, path, flags;  // offsets in an area record
};
// In each row flags lies exactly kPathWidth bytes behind path (196 + 80 = 276 here), so a wider
// path would read into the flags.
constexpr Structure kStruct4{4, 6002, 33, 2371, 2771, 5310, "IMAIL.AR", 2194, 176, 177, 194, 195, 196, 276};
constexpr Structure kStruct5{5, 12632, 33, 9001, 9401, 11940, "IMAIL.AR", 2228, 176, 177, 228, 229, 230, 310};
constexpr Structure kStruct6{6, 12800, 39, 8997, 9557, 10357, "imail.ar", 4608, 190, 191, 242, 243, 244, 324};

// Paths of the block and the records are 80 characters at most.
constexpr size_t kPathWidth = 80;

ftn_node_address address_of(const ForeignBytes& cf, const Structure& s, unsigned number) {
  // A number beyond the block gives zero (no AKA).
  return cf.address(s.addresses + 8 * static_cast<size_t>(number));
}

// Checks flags and base first and returns without submitting when the record is not wanted;
// context.submit comes last, once the definition is complete.
void submit_record(AreaFileReader& context, const ForeignBytes& cf, const Structure& s, const ForeignBytes& r) {
  const unsigned flags = r.u8(s.flags);
  // Bit 0x01 must be set and bit 0x20 clear: flags 0x01 goes on, 0x00 and 0x21 are passed over.
  if (!(flags & 0x01) || (flags & 0x20)) return;
  const unsigned base_kind = r.u8(s.base);
  AreaDefinition def;
  char text[kPathBufSize];
  char echoid[52];
  r.text(0, 51, echoid);
  // The low half of the byte picks the message base, the high half the kind of area below: 0xA4 is
  // a JAM netmail area, 0x93 a local Hudson area.
  switch (base_kind & 0x0F) {
    case 1: def.format = static_cast<uint32_t>(context.msg_format); break;
    case 2: def.format = kFormatSquish; break;
    case 4: def.format = kFormatJam; break;
    case 3: {
      const unsigned board = r.u8(s.board);
      // Only boards 1 to 200 are accepted; the warning names the echo id, which is why that text
      // is read before the switch.
      if (board == 0 || board > 200) {
        ConfigPrintf("\n* Warning: Invalid board %u (%s) in IMAIL.AR - skipped.", board, echoid);
        return;
      }
      def.format = kFormatHudson;
      def.board = board;
      break;
    }
    default: return;
  }
  // A Hudson area is identified by its board number, so its path field is not used.
  if (def.format != kFormatHudson) SetForeignPath(def, r.text(s.path, kPathWidth, text));
  switch (base_kind >> 4) {
    case 0x9: SetForeignKind(context, def, kAreaLocal); break;
    case 0xA: SetForeignKind(context, def, kAreaNet); break;
    default: SetForeignKind(context, def, kAreaEcho); break;
  }
  // Number 0 means the record names no address, and def.aka keeps its initial value.
  if (const unsigned number = r.u8(s.address)) def.aka = address_of(cf, s, number);
  const unsigned group = r.u8(s.group);
  // Revision 4 stores the group as a letter, so 'b' becomes 'B' and a non-letter becomes 0; the
  // other revisions store a number, which is added to kGroupNumbered.
  if (s.revision == 4) def.group = std::isalpha(group) ? static_cast<uint32_t>(std::toupper(group)) : 0;
  else def.group = kGroupNumbered + group;
  def.set_desc(r.text(51, 61, text));
  def.set_echoid(echoid);
  // The origin text runs from 112 up to the group byte, so its length follows the layout: 64 bytes
  // in revision 4, 78 in revision 6.
  def.set_origin_text(r.text(112, s.group - 112, text));
  context.submit(def);
}

void read_structure(AreaFileReader& context, const char* options, const char* cf_name, const char* dir,
                    const Structure& s) {
  ForeignBlock file;
  if (!ReadForeignSetup(context, file, cf_name, options, s.block)) return;
  const ForeignBytes cf = file.slice(0, s.block);
  char text[kPathBufSize];
  context.fill_directory(context.jam_path, cf.text(s.jam, kPathWidth, text));
  context.fill_directory(context.hudson_path, cf.text(s.hudson, kPathWidth, text));
  // The test also loads the netmail path into text, which SetForeignPath uses below; text must not
  // be reused in between.
  if (!is_blank_text(cf.text(s.netmail, kPathWidth, text))) {
    AreaDefinition def;
    def.format = static_cast<uint32_t>(context.msg_format);
    SetForeignKind(context, def, kAreaNet);
    // Entry 1 is the address given to netmail, at 33 + 8 = 41 in revision 4.
    def.aka = address_of(cf, s, 1);
    SetForeignPath(def, text);
    def.set_desc("IMAIL Netmail");
    def.set_foreign_echoid("NETMAIL");
    context.submit(def);
  }
  char name[kPathBufSize];
  if (!join_path(name, dir, s.area_file)) return;
  ForEachForeignRecord(context, name, options, 0, s.record,
                       [&](const ForeignBytes& r) { submit_record(context, cf, s, r); });
}

}  // namespace

void ReadIMailStruct4(AreaFileReader& context, const char* options, const char* cf_name, const char* dir) {
  read_structure(context, options, cf_name, dir, kStruct4);
}
void ReadIMailStruct5(AreaFileReader& context, const char* options, const char* cf_name, const char* dir) {
  read_structure(context, options, cf_name, dir, kStruct5);
}
void ReadIMailStruct6(AreaFileReader& context, const char* options, const char* cf_name, const char* dir) {
  read_structure(context, options, cf_name, dir, kStruct6);
}

void LoadIMailAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadIMailAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kIMail, context.area_path);
  char name[kPathBufSize];
  if (!join_path(name, dir, "imail.cf")) return;
  yfile file;
  if (!file.fopen(name, "rb", context.share_mode)) return;
  ForeignBlock head;
  head.read(file, 4);
  // Only the four version bytes are needed here; the chosen reader opens imail.cf again by name
  // and reads its full block.
  file.fclose();
  const unsigned major = head.u8(0), minor = head.u8(1), revision = head.u8(2), sub = head.u8(3);
  const char* options = args.options.c_str();
  // Version and revision must both fit: 1.60 with revision 5 takes the second layout, while 1.59
  // with any revision ends in the error below.
  if (major != 0 && minor >= 60 && revision == 4) ReadIMailStruct4(context, options, name, dir);
  else if (major != 0 && minor >= 60 && revision == 5) ReadIMailStruct5(context, options, name, dir);
  else if (major != 0 && minor >= 60 && revision == 6) ReadIMailStruct6(context, options, name, dir);
  else
    ConfigError("\n* Error: IMAIL %u.%02u (structure revision %u.%02u) is not supported - Skipping.", major, minor,
                revision, sub);
}
