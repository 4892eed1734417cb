// FMAIL.CFG and FMAIL.AR: the three layouts of the configuration differ in
// where the address table, the netmail boards and their descriptions lie
// and how much of the file there is; the area file has one old record
// layout and one behind a header (revisions 1.00 and 1.16). FMAIL.CFG is
// checked before its areas are handed on; FMAIL.AR is checked before its
// own, so that a damaged area file still leaves the system areas.

#include "ycfg/fmail.h"

#include <cstdio>

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

// Picks one of three layouts for FMAIL.CFG and submits the areas found there and in FMAIL.AR.
// LoadFMailAreas decides by the version bytes of the configuration and, for newer ones, by the
// revision in the area file's header. read_layout then checks the length, fills the Hudson
// directory, submits the system areas and walks the area records. The configuration's bytes stay
// in use to the end, since each area record names its address by an index into the table there.
constexpr size_t kOldRecordSize = 768;
constexpr size_t kArHeaderSize = 50;

// The tables must end within block, because read_layout checks that length alone. In kOld the
// descriptions end exactly there: 3535 + 11 * 51 = 4096.
struct Layout {
  size_t block;          // bytes of FMAIL.CFG read
  size_t addresses_at;   // 10 bytes per entry
  size_t boards_at;      // netmail board per address
  size_t descs_at;       // 51 bytes per address
  size_t address_count;
  bool old_area_file;    // FMAIL.AR without a header
};
constexpr Layout kOld{4096, 46, 206, 3535, 11, true};
constexpr Layout k100{8192, 46, 206, 3535, 11, false};
constexpr Layout k116{18432, 17792, 17664, 12992, 32, false};

ftn_node_address address_of(const ForeignBytes& cfg, const Layout& layout, size_t number) {
  // An index beyond the table falls back to the main address. Entries lie 10 bytes apart though an
  // address takes 8, so entry 3 of k116 is at 17792 + 30 = 17822.
  if (number >= layout.address_count) number = 0;
  return cfg.address(layout.addresses_at + number * 10);
}

// The attribute code of an area record.
void apply_attribute_code(AreaDefinition& def, unsigned code) {
  // Code 3 adds R/O and leaves PVT as the defaults have it; codes above 3 change nothing.
  if (code == 0 || code == 2) def.attributes.clear(kAttrPvt);
  else if (code == 1) def.attributes.set(kAttrPvt);
  else if (code == 3) def.attributes.set(kAttrRo);
}

// Replaces the whole attribute set with the defaults of the kind, so it has to run before
// apply_attribute_code, whose changes would otherwise be lost.
void set_kind(AreaFileReader& context, AreaDefinition& def, uint32_t type) {
  def.type = type;
  def.attributes = type == kAreaNet ? context.net_attributes
                   : type == kAreaLocal ? context.local_attributes
                                        : context.echo_attributes;
}

// A system area on a *.MSG path (when not blank) or a Hudson board (1-200).
void submit_system(AreaFileReader& context, const ftn_node_address& aka, uint32_t type, const char* path,
                   unsigned board, const char* desc, const char* echoid) {
  AreaDefinition def;
  def.aka = aka;
  set_kind(context, def, type);
  // A non-null path selects the *.MSG form and board is ignored; a null path selects the Hudson
  // form. A blank path or a board outside the range means the area is not configured, and it is
  // skipped without a message.
  if (path) {
    if (is_blank_text(path)) return;
    def.format = static_cast<uint32_t>(context.msg_format);
    SetForeignPath(def, path);
  } else {
    if (board < 1 || board > 200) return;
    def.format = kFormatHudson;
    def.board = board;
  }
  def.set_desc(desc);
  def.set_foreign_echoid(echoid);
  context.submit(def);
}

void submit_system_areas(AreaFileReader& context, const ForeignBytes& cfg, const Layout& layout) {
  const ftn_node_address main = address_of(cfg, layout, 0);
  // One buffer serves all the paths: each is submitted before the next text() call overwrites it.
  char text[kPathBufSize];
  submit_system(context, main, kAreaNet, cfg.text(560, 48, text), 0, "FMail Netmail", "NETMAIL");
  submit_system(context, main, kAreaNet, cfg.text(608, 48, text), 0, "FMail Netmail Sent", "NET_SENT");
  submit_system(context, main, kAreaNet, cfg.text(656, 48, text), 0, "FMail Netmail Received", "NET_RECEIVED");
  for (size_t i = 0; i < layout.address_count; ++i) {
    char echoid[32];
    char desc[52];
    // The number is the address's position, not a count of boards: if address 1 has board 0,
    // NET_AKA0 and NET_AKA2 are submitted and NET_AKA1 is left out.
    std::snprintf(echoid, sizeof echoid, "NET_AKA%u", static_cast<unsigned>(i));
    submit_system(context, address_of(cfg, layout, i), kAreaNet, nullptr, cfg.u16(layout.boards_at + 2 * i),
                  cfg.text(layout.descs_at + 51 * i, 51, desc), echoid);
  }
  submit_system(context, main, kAreaEcho, nullptr, cfg.u16(474), "FMail Recovery Board", "ECHO_RECOVERY");
  submit_system(context, main, kAreaEcho, nullptr, cfg.u16(476), "FMail Bad Echomail Board", "ECHO_BAD");
  submit_system(context, main, kAreaEcho, nullptr, cfg.u16(478), "FMail Duplicates Board", "ECHO_DUPES");
  submit_system(context, main, kAreaEcho, cfg.text(992, 48, text), 0, "FMail Personal Mail", "ECHO_PERSONAL");
}

void submit_old_record(AreaFileReader& context, const ForeignBytes& cfg, const Layout& layout, const ForeignBytes& r) {
  const unsigned board = r.u16(80);
  // Bit 0 of byte 94 must be set for the record to count, and this layout knows Hudson boards
  // only, so a record without a valid board is dropped.
  if (!(r.u8(94) & 1) || board < 1 || board > 200) return;
  AreaDefinition def;
  def.format = kFormatHudson;
  def.board = board;
  def.aka = address_of(cfg, layout, r.u16(82));
  set_kind(context, def, (r.u8(95) & 1) ? kAreaLocal : kAreaEcho);
  apply_attribute_code(def, r.u8(125));
  char text[kPathBufSize];
  def.set_desc(r.text(25, 55, text));
  // The short field at 0 is preferred; when it is empty, the longer one at 129 overwrites the
  // buffer, so text holds the chosen echo id either way.
  if (!r.text(0, 25, text)[0]) r.text(129, 68, text);
  def.set_echoid(text);
  // The origin field takes the rest of the record, 768 - 197 = 571 bytes, and text() cuts it to
  // the buffer.
  def.set_origin_text(r.text(197, kOldRecordSize - 197, text));
  context.submit(def);
}

// The lowest set bit wins: bits 0x06 give bit 1 and so 'B'. Bits 0 to 24 cover 'A' to 'Y'; no
// bits, or only higher ones, give 'Z'.
uint32_t group_of(uint32_t bits) {
  for (unsigned bit = 0; bit <= 24; ++bit)
    if (bits & (1u << bit)) return 'A' + bit;
  return 'Z';
}

void submit_record(AreaFileReader& context, const ForeignBytes& cfg, const Layout& layout, const ForeignBytes& r) {
  if (!(r.u8(106) & 1)) return;
  AreaDefinition def;
  def.group = group_of(r.u32(235));
  def.aka = address_of(cfg, layout, r.u16(233));
  set_kind(context, def, (r.u8(107) & 1) ? kAreaLocal : kAreaEcho);
  apply_attribute_code(def, r.u8(809));
  char text[kPathBufSize];
  // A nonzero board takes precedence over the path; the JAM path is looked at only when the board
  // is 0.
  if (const unsigned board = r.u16(172)) {
    def.format = kFormatHudson;
    def.board = board;
  } else if (r.text(111, 61, text)[0]) {
    def.format = kFormatJam;
    SetForeignPath(def, text);
  }
  def.set_desc(r.text(55, 51, text));
  def.set_echoid(r.text(4, 51, text));
  def.set_origin_text(r.text(174, 59, text));
  context.submit(def);
}

void read_area_file(AreaFileReader& context, const ForeignBytes& cfg, const Layout& layout, const char* dir,
                    const char* options) {
  char name[kPathBufSize];
  if (!join_path(name, dir, "FMAIL.AR")) return;
  ForeignBlock ar;
  if (!context.read_file(ar, name, options, false)) return;
  size_t first = 0;
  size_t size = kOldRecordSize;
  if (!layout.old_area_file) {
    first = ar.u16(36);
    size = ar.u16(48);
    // These tests protect the arithmetic below: size 0 would divide by zero, and a start beyond
    // the end would wrap the subtraction. A start exactly at the end passes and means no records.
    if (ar.size() < kArHeaderSize || size == 0 || first < kArHeaderSize || first > ar.size()) {
      ForeignFileDamaged(name, "the header gives no place or size of the records", 0);
      return;
    }
  }
  // Checked before the first record is submitted, so a cut file adds none of its areas. With first
  // 50 and size 900, a file of 2800 bytes leaves 50 over and is reported at offset 2750.
  if ((ar.size() - first) % size != 0) {
    ForeignFileDamaged(name, "the last record is cut short", ar.size() - (ar.size() - first) % size);
    return;
  }
  for (size_t at = first; at < ar.size(); at += size) {
    // The header may give a record size smaller than the offsets used; the slice makes such fields
    // read as 0 or empty instead of running into the next record.
    const ForeignBytes record = ar.slice(at, size);
    if (layout.old_area_file) submit_old_record(context, cfg, layout, record);
    else submit_record(context, cfg, layout, record);
  }
}

void read_layout(AreaFileReader& context, const ForeignBytes& cfg, const char* cfg_name, const char* dir,
                 const char* options, const Layout& layout) {
  // Comes before anything is changed, so a short configuration neither fills the Hudson directory
  // nor submits an area.
  if (cfg.size() < layout.block) {
    ForeignFileDamaged(cfg_name, "the configuration is cut short", cfg.size());
    return;
  }
  char hudson[kPathBufSize];
  context.fill_directory(context.hudson_path, cfg.text(512, 48, hudson));
  submit_system_areas(context, cfg, layout);
  read_area_file(context, cfg, layout, dir, options);
}

// The revision in the header of FMAIL.AR; 0 when it cannot be read.
unsigned area_file_revision(const AreaFileReader& context, const char* dir) {
  char name[kPathBufSize];
  if (!join_path(name, dir, "FMAIL.AR")) return 0;
  yfile file;
  if (!file.fopen(name, "rb", context.share_mode)) return 0;
  ForeignBlock header;
  const bool whole = header.read(file, kArHeaderSize);
  file.fclose();
  return whole ? header.u16(32) : 0;
}

}  // namespace

void ReadFMailOld(AreaFileReader& context, const ForeignBytes& cfg, const char* cfg_name, const char* dir,
                  const char* options) {
  read_layout(context, cfg, cfg_name, dir, options, kOld);
}
void ReadFMail100(AreaFileReader& context, const ForeignBytes& cfg, const char* cfg_name, const char* dir,
                  const char* options) {
  read_layout(context, cfg, cfg_name, dir, options, k100);
}
void ReadFMail116(AreaFileReader& context, const ForeignBytes& cfg, const char* cfg_name, const char* dir,
                  const char* options) {
  read_layout(context, cfg, cfg_name, dir, options, k116);
}

void LoadFMailAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadFMailAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kFMail, context.area_path);
  char name[kPathBufSize];
  if (!join_path(name, dir, "FMAIL.CFG")) return;
  ForeignBlock cfg;
  if (!context.read_file(cfg, name, args.options.c_str(), false)) return;
  if (cfg.size() < 2) {
    ForeignFileDamaged(name, "the configuration is cut short", cfg.size());
    return;
  }
  const char* options = args.options.c_str();
  // The version is read high byte first, unlike the little-endian fields elsewhere: bytes 0 and 93
  // give 93, the old layout, while 1 and 0 give 256.
  if (cfg.u8(0) * 256 + cfg.u8(1) < 94) {
    ReadFMailOld(context, cfg, name, dir, options);
    return;
  }
  const unsigned revision = area_file_revision(context, dir);
  // The ranges meet without a gap: 0x010F still takes the 1.00 layout, 0x0110 the 1.16 one.
  if (revision >= 0x0100 && revision <= 0x010F) ReadFMail100(context, cfg, name, dir, options);
  else if (revision >= 0x0110 && revision <= 0x01FF) ReadFMail116(context, cfg, name, dir, options);
  else ConfigError("\n* Error: Unknown FMail config revision %04Xh - Skipping.", revision);
}
