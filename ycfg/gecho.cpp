// setup.ge and areafile.ge. From version 1.10 on the boards of setup.ge are
// 16-bit fields in a later part of the file and the address table has 32
// entries; the version, computed from the file, picks the field. The
// system areas are one table of rows; a row's board counts when it is 1 to
// 200, else its path when not blank.

#include "ycfg/gecho.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/config/config_reader.h"
#include "app/config/map_path.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

// Reads GEcho's setup and area files and submits their areas. LoadGEchoAreas checks the setup file
// and fills a Setup, whose version decides where boards and addresses are found.
// submit_system_areas then builds the areas the setup itself describes, and read_area_file walks
// the area records, which refer back to the setup for addresses, origins and the *.MSG style. The
// Setup is only a view, so the block holding the file must stay alive until the last record is
// submitted.
constexpr size_t kSetupSize = 5764;
constexpr size_t kPathWidth = 80;
constexpr size_t kOriginAt = 1160;
constexpr size_t kOriginSize = 61;
// Origin n lies before the received-netmail path.
constexpr size_t kOrigins = (3701 - kOriginAt) / kOriginSize;

// The version is major times 100 plus minor, so 1.11 is 111. The address fields must be set before
// address() is used.
struct Setup {
  ForeignBytes b;
  unsigned version = 0;
  uint32_t msg_format = 0;
  size_t address_at = 0;
  size_t address_count = 0;

  bool wide() const { return version >= 110; }
  // A board field: the byte below 1.10, the 16-bit field from 1.10 on.
  unsigned board(size_t narrow, size_t wide_at) const { return wide() ? b.u16(wide_at) : b.u8(narrow); }
  // An index past the table falls back to entry 0. Below 1.10, entry 3 lies at 32 + 8 * 3 = 56,
  // while entry 15 exceeds the 11 entries and gives the one at 32.
  ftn_node_address address(size_t n) const { return b.address(address_at + 8 * (n < address_count ? n : 0)); }
};

// The texts are borrowed pointers, in part to buffers that the next loop pass overwrites, so a row
// is good only for the call it is built for.
struct SystemArea {
  unsigned board;
  const char* path;  // null: none
  uint32_t type;
  const char* desc_board;
  const char* desc_path;
  const char* echoid;
  size_t aka = 0;
};

// A valid board wins over a path, and the choice also picks the description. A row with neither
// submits nothing, so callers can pass rows for unused areas.
void submit_system(AreaFileReader& context, const Setup& s, const SystemArea& a) {
  AreaDefinition def;
  const char* desc;
  if (a.board >= 1 && a.board <= 200) {
    def.format = kFormatHudson;
    def.board = a.board;
    desc = a.desc_board;
  } else if (a.path && !is_blank_text(a.path)) {
    def.format = s.msg_format;
    SetForeignPath(def, a.path);
    desc = a.desc_path;
  } else {
    return;
  }
  SetForeignKind(context, def, a.type);
  def.aka = s.address(a.aka);
  def.set_desc(desc);
  def.set_foreign_echoid(a.echoid);
  context.submit(def);
}

void submit_system_areas(AreaFileReader& context, const Setup& s) {
  char netmail[kPathBufSize], bad[kPathBufSize], received[kPathBufSize], sent[kPathBufSize], personal[kPathBufSize];
  s.b.text(665, kPathWidth, netmail);
  s.b.text(3863, kPathWidth, bad);
  s.b.text(3701, 53, received);
  s.b.text(3754, kPathWidth, sent);
  s.b.text(4739, kPathWidth, personal);
  // This board is read as a byte for all versions, unlike those that go through board().
  submit_system(context, s, {s.b.u8(9), netmail, kAreaNet, "GEcho Netmail (HMB)", "GEcho Netmail", "NETMAIL"});
  submit_system(context, s, {s.board(10, 5495), bad, kAreaEcho, "GEcho Bad Msgs (HMB)", "GEcho Bad Msgs", "ECHO_BAD"});
  // From version 1.20 on, this area is not taken from the setup.
  if (s.version < 120)
    submit_system(context, s, {s.board(11, 5497), nullptr, kAreaEcho, "GEcho Dupe Msgs (HMB)", nullptr, "ECHO_DUPES"});
  submit_system(context, s, {s.b.u8(12), nullptr, kAreaEcho, "GEcho Recovered Msgs (HMB)", nullptr, "ECHO_RECOVERED"});
  submit_system(context, s, {s.board(4115, 5491), received, kAreaNet, "GEcho Received Netmail (HMB)",
                             "GEcho Received Netmail", "NET_RECEIVED"});
  submit_system(context, s,
                {s.board(4116, 5493), sent, kAreaNet, "GEcho Sent Netmail (HMB)", "GEcho Sent Netmail", "NET_SENT"});
  char desc[80], echoid[24], user[37];
  // The test runs before the decrement takes effect in the body, so k goes from 9 down to 0
  // without the unsigned value wrapping inside the loop. Name 9 starts at 252 + 36 * 9 = 576 and
  // ends just before the field at 612.
  for (unsigned k = 10; k-- > 0;) {
    std::snprintf(desc, sizeof desc, "GEcho PM for %s", s.b.text(252 + 36 * k, 36, user));
    std::snprintf(echoid, sizeof echoid, "ECHO_PM%u", k);
    submit_system(context, s, {s.board(4099 + k, 5471 + 2 * k), nullptr, kAreaEcho, desc, nullptr, echoid});
  }
  // Board 0 is outside 1 to 200, so only the path can make this an area.
  submit_system(context, s, {0, personal, kAreaEcho, nullptr, "GEcho Personal Mail", "ECHO_PERSONAL"});
  for (unsigned k = 10; k-- > 0;) {
    std::snprintf(desc, sizeof desc, "GEcho Netmail for %s", s.b.text(252 + 36 * k, 36, user));
    std::snprintf(echoid, sizeof echoid, "NET_USER%u", k);
    submit_system(context, s, {s.board(4128 + k, 5451 + 2 * k), nullptr, kAreaNet, desc, nullptr, echoid});
  }
  // The count follows the version, which keeps both board offsets inside their tables: the last
  // wide one is 5387 + 2 * 31 = 5449, the last narrow one 4117 + 10 = 4127.
  for (size_t n = s.address_count; n-- > 0;) {
    const ftn_node_address aka = s.address(n);
    // An entry with net 0 is taken as unused and gets no area.
    if (aka.net == 0) continue;
    char printed[kFtnAddressTextSize];
    std::snprintf(desc, sizeof desc, "GEcho Netmail, %s", aka.print(printed, nullptr, 0));
    std::snprintf(echoid, sizeof echoid, "NET_AKA%u", static_cast<unsigned>(n));
    submit_system(context, s, {s.board(4117 + n, 5387 + 2 * n), nullptr, kAreaNet, desc, nullptr, echoid, n});
  }
}

// The format is settled first, because it decides whether the record is kept and whether its
// board, its path or both are used.
void submit_record(AreaFileReader& context, const Setup& s, const ForeignBytes& r) {
  if (r.u8(227) & (0x04 | 0x10)) return;
  AreaDefinition def;
  char path[kPathBufSize];
  r.text(112, 51, path);
  const bool has_path = !is_blank_text(path);
  const unsigned board = r.u16(224);
  const bool hudson_board = board >= 1 && board <= 200;
  // A format of 0 marks a record lacking what its kind needs and drops it below. Kind 1 with board
  // 201, for instance, is dropped even if it has a path.
  switch (r.u8(242)) {
    case 1: def.format = hudson_board ? uint32_t{kFormatHudson} : 0; break;
    case 2: def.format = has_path ? s.msg_format : 0; break;
    case 3: def.format = has_path ? uint32_t{kFormatJam} : 0; break;
    case 5: def.format = has_path ? uint32_t{kFormatSquish} : 0; break;
    // These two kinds are accepted without a check of board or path, and both values are passed
    // on.
    case 4: def.format = kFormatPcb; break;
    case 6: def.format = kFormatWCat; break;
    default:
      // Older files marked *.MSG areas by a flag and Hudson areas by their board.
      if (s.version < 102 && hudson_board) def.format = kFormatHudson;
      else if (s.version < 102 && (r.u8(228) & 0x04) && has_path) def.format = s.msg_format;
      break;
  }
  if (def.format == 0) return;
  if (def.format == kFormatHudson || def.format == kFormatPcb || def.format == kFormatWCat) def.board = board;
  if (def.format != kFormatHudson) SetForeignPath(def, path);
  // From 1.20 on the group byte is offset: 2 becomes 0x8003, where an older file gives plain 2.
  def.group = s.version < 120 ? r.u8(226) : 0x8001 + r.u8(226);
  const unsigned number = r.u8(230);
  // The range is tested here because address() would answer a number past the table with entry 0.
  // An out-of-range or unused number leaves the definition's own address untouched.
  if (number < s.address_count && s.address(number).net != 0) def.aka = s.address(number);
  const unsigned kind = r.u8(241);
  SetForeignKind(context, def, kind == 1 ? kAreaNet : kind == 2 ? kAreaLocal : kAreaEcho);
  char text[kPathBufSize];
  def.set_desc(r.text(51, 61, text));
  def.set_echoid(r.text(0, 51, text));
  const unsigned origin = r.u8(229);
  // The setup has room for (3701 - 1160) / 61 = 41 whole origins, so numbers 1 to 40 are looked up
  // there. Number 0 and anything above 40 use the text in the record itself.
  if (origin != 0 && origin < kOrigins) def.set_origin_text(s.b.text(kOriginAt + kOriginSize * origin, kOriginSize, text));
  else def.set_origin_text(r.text(163, 61, text));
  context.submit(def);
}

void read_area_file(AreaFileReader& context, const Setup& s, const char* dir, const char* options) {
  char name[kPathBufSize];
  if (!join_path(name, dir, "areafile.ge")) return;
  ForeignBlock file;
  if (!context.read_file(file, name, options)) return;
  const size_t first = file.u16(0), size = file.u16(2);
  // Each record is followed by a fixed number of 9-byte entries. A record size of 256 with 10
  // entries gives a step of 346 bytes.
  const size_t stride = size + 9 * static_cast<size_t>(file.u16(4));
  // A size of 0 has to be refused before the division below, where the step could otherwise be 0.
  // A first record exactly at the end of the file is allowed and means no areas.
  if (file.size() < 6 || size == 0 || first < 6 || first > file.size()) {
    ForeignFileDamaged(name, "the header gives no place or size of the records", 0);
    return;
  }
  if (const size_t rest = (file.size() - first) % stride) {
    ForeignFileDamaged(name, "the last record is cut short", file.size() - rest);
    return;
  }
  // The export entries behind each record are not read: the view ends at
  // the record size.
  for (size_t at = first; at < file.size(); at += stride) submit_record(context, s, file.slice(at, size));
}

}  // namespace

void LoadGEchoAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadGEchoAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  const char* word = args.first_plain();
  std::string env;
  if (!word || !*word) {
    if (const char* value = ProgramEnvironment(program_env::kGEcho)) {
      // The copy ends at the first blank, so "/ge -x" gives "/ge". env is declared outside this
      // block because word still points into it when the directory is built.
      env.assign(value, std::strcspn(value, " \t"));
      word = env.c_str();
    }
  }
  // The variable has already been tried above, so no list is passed and only the area directory is
  // left as the fallback.
  ProgramDirectory(dir, word, nullptr, context.area_path);
  const char* options = args.options.c_str();
  char name[kPathBufSize];
  if (!join_path(name, dir, "setup.ge")) return;
  ForeignBlock file;
  if (!context.read_file(file, name, options)) return;
  // The revision is tested before the length, so an unsupported layout of another size is reported
  // as such and not as cut short. A file under two bytes has no revision and falls through to the
  // length check.
  if (const unsigned revision = file.u16(0); file.size() >= 2 && revision != 2) {
    ConfigError("\n* Error: GEcho system file revision level %u is not supported - Skipping.", revision);
    return;
  }
  if (file.size() < kSetupSize) {
    ForeignFileDamaged(name, "the configuration is cut short", file.size());
    return;
  }
  Setup s;
  s.b = file.slice(0, kSetupSize);
  s.version = s.b.u8(3860) * 100u + s.b.u8(3861);
  s.address_at = s.wide() ? 5067 : 32;
  s.address_count = s.wide() ? 32 : 11;
  char text[kPathBufSize];
  char jam[kPathBufSize];
  // The JAM path has its own buffer because it is needed again after the system areas are
  // submitted.
  s.b.text(5499, kPathWidth, jam);
  context.fill_directory(context.hudson_path, s.b.text(612, 53, text));
  context.fill_directory(context.jam_path, jam);

  s.msg_format = static_cast<uint32_t>(context.msg_format);
  // Below 1.02 the configured style stands; from 1.02 on one bit of the setup overrides it.
  if (s.version >= 102) s.msg_format = (s.b.u8(4093) & 0x80) ? kFormatOpus : kFormatFts;
  if (s.msg_format == kFormatFts && context.msg_format == kFormatOpus) {
    ConfigPrintf("\n* Warning - FTS-1 format is used for *.MSG. For better compatibility set this");
    ConfigPrintf("\n* in GSETUP: Miscellanous->GEcho Options->MSG compatibilty = Opus (not Fido).");
    ConfigPrintf("\n* To disable this warning, set FIDOMSGTYPE FTS1 in your Yelvar setup.");
  }
  submit_system_areas(context, s);
  // GEcho's JAM directory holds for its areas even over a setting.
  if (jam[0] && context.jam_path) {
    // The mapping waits until here because fill_directory maps its own copy; mapping jam earlier
    // would have put the path through it twice.
    MapPath(jam, kMapPathIn, sizeof jam);
    set_dir_path(context.jam_path, jam);
  }
  read_area_file(context, s, dir, options);
}
