// config.ra and messages.ra. Below version 2.00 a record of 128 bytes per
// Hudson board; from 2.00 records of 224 bytes, numbered by position until
// 2.10 stores the board number in the record.

#include "ycfg/remoteaccess.h"

#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ycfg/bbs_family.h"
#include "ymb3/msgbase.h"

namespace {

// The longest directory config.ra names for messages.ra (its field, 1056 up
// to the address table at 1178, holds a length byte and 121 characters).
constexpr size_t kOtherDirMost = 121;

constexpr size_t kConfigRa = 6331;
constexpr size_t kOldRecord = 128;
constexpr size_t kRecord = 224;
constexpr unsigned kOldBoards = 200;
constexpr unsigned kVersion2 = 0x0200;
constexpr unsigned kBoardNumbers = 0x0210;
constexpr size_t kAddressTable = 1178;

// Address k of config.ra; beyond the block the zero address.
ftn_node_address address(const ForeignBytes& cfg, unsigned k) { return cfg.address(kAddressTable + 8 * k); }

// RemoteAccess writes "@" where its origin lines show "0".
void set_origin(AreaDefinition& def, const ForeignBytes& r, size_t offset) {
  char origin[kForeignOriginSize];
  r.ptext(offset, 60, origin);
  replace_char(origin, '@', '0');
  def.set_origin_text(origin);
}

void submit_old(AreaFileReader& context, const ForeignBytes& cfg, const ForeignBytes& r, unsigned i) {
  char name[kPathBufSize];
  if (!r.ptext(0, 40, name)[0]) return;
  AreaDefinition def;
  def.format = kFormatHudson;
  def.board = i + 1;
  def.aka = address(cfg, r.u8(127));
  SetBbsAreaType(context, def, r.u8(41));
  ApplyRemoteAccessKind(def, r.u8(42));
  def.set_desc(name);
  set_origin(def, r, 66);
  context.submit(def);
}

void submit_new(AreaFileReader& context, const ForeignBytes& cfg, unsigned version, const ForeignBytes& r,
                unsigned n) {
  char name[kPathBufSize];
  if (!r.ptext(4, 40, name)[0]) return;
  AreaDefinition def;
  def.aka = address(cfg, r.u8(143));
  SetBbsAreaType(context, def, r.u8(45));
  ApplyRemoteAccessKind(def, r.u8(46));
  if (const unsigned group = r.u16(206)) def.group = ((group & 0xFF) + 64) & 0xFF;
  def.set_desc(name);
  set_origin(def, r, 82);
  if (r.u8(47) & 0x80) {
    def.format = kFormatJam;
    char path[kPathBufSize];
    SetForeignPath(def, r.ptext(145, 60, path));
  } else {
    def.format = kFormatHudson;
    def.board = version >= kBoardNumbers ? r.u16(0) : n;
  }
  context.submit(def);
}

}  // namespace

void LoadRemoteAccessAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadRemoteAccessAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize], origin[kForeignOriginSize];
  ReadBbsFamilyWords(context, args, program_env::kRemoteAccess, dir, origin);
  const char* options = args.options.c_str();

  char name[kPathBufSize];
  ForeignBlock cfg;
  // Without config.ra its fields read as zero: version 0, no addresses.
  if (join_path(name, dir, "config.ra") && file_exists(name)) {
    if (!ReadForeignSetup(context, cfg, name, options, kConfigRa)) return;
  }
  const unsigned version = cfg.u16(0);
  if (cfg.size()) {
    if (version >= kVersion2 && context.ra2_userbase == 0) context.ra2_userbase = 2;
    FillHudsonPath(context, cfg, 995, 60);
  }

  if (!join_path(name, dir, "messages.ra")) return;
  if (!file_exists(name)) {
    char other[kPathBufSize], elsewhere[kPathBufSize];
    // The field runs up to the address table at 1178: at most 121 characters.
    if (!cfg.ptext(1056, kOtherDirMost, other)[0] || !join_path(elsewhere, other, "messages.ra")) return;
    copy_bounded(name, elsewhere, sizeof name);
  }
  const size_t size = version >= kVersion2 ? kRecord : kOldRecord;
  ForeignBlock areas;
  if (!context.read_file(areas, name, options)) return;
  const size_t whole = areas.size() / size;
  if (areas.size() % size && (version >= kVersion2 || whole < kOldBoards)) {
    ForeignFileDamaged(name, "the last record is cut short", whole * size);
    return;
  }
  for (size_t i = 0; i < whole; ++i) {
    const ForeignBytes r = areas.slice(i * size, size);
    if (version >= kVersion2) {
      submit_new(context, cfg, version, r, static_cast<unsigned>(i + 1));
    } else if (i < kOldBoards) {
      submit_old(context, cfg, r, static_cast<unsigned>(i));
    }
  }
}
