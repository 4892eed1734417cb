// CONFIG.EZY, the constant file and the area file. The two layouts share
// the configuration's offsets; the constant file's address tables and the
// area records differ in size and place.

#include "ycfg/ezycom_cfg.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "app/config/config_reader.h"
#include "app/config/keyword_handlers.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ymb3/msgbase.h"

namespace {

// LoadEzycomAreas checks this size before either layout is read, so the fixed offsets read_layout
// uses in the configuration, the last one at 4784, lie inside the file.
constexpr size_t kConfigSize = 6144;

// What differs between the versions. An address entry takes 8 bytes and a netmail board 2, and the
// board table follows the addresses directly: 200 + 16 * 8 = 328 in k102, 423 + 32 * 8 = 679 in
// k110.
struct Layout {
  const char* constant_file;
  size_t constant_size;
  size_t addresses;        // offset of the address table in the constant file
  unsigned address_count;
  size_t netmail_boards;   // offset of the netmail board of each address
  const char* area_file;
  size_t record;
  size_t echoid_max;
  size_t type, kind, origin, address, group;  // offsets in an area record
};

constexpr Layout k102{"constant.ezy", 512, 200, 16, 328, "messages.ezy", 177, 30, 75, 76, 104, 155, 158};
constexpr Layout k110{"CONSTANT.EZY", 1600, 423, 32, 679, "MESSAGES.EZY", 272, 75, 120, 121, 162, 213, 218};

// Holds references only, so the layout and the constant file's bytes must outlive it; in
// read_layout both do.
struct Constants {
  const Layout& layout;
  const ForeignBytes& bytes;
  // An index past the table gives the zero address instead of reading the bytes behind it: address
  // number 17 of a 1.02 area becomes index 16, which is outside the 16 entries.
  ftn_node_address address(unsigned i) const {
    return i < layout.address_count ? bytes.address(layout.addresses + 8 * i) : ftn_node_address();
  }
  // Has no range test of its own; i must be below address_count, as in the loop of read_layout.
  unsigned netmail_board(unsigned i) const { return bytes.u16(layout.netmail_boards + 2 * i); }
};

struct SystemBoard {
  size_t offset;
  uint32_t type;
  const char* desc;
  const char* echoid;
};
// These offsets hold for the constant files of both layouts. A zero board number there means the
// board is not set up, and no area is made for it.
constexpr SystemBoard kSystemBoards[] = {
    {163, kAreaLocal, "Ezycom Watchdog Board", "LOCAL_WATCHDOG"},
    {165, kAreaLocal, "Ezycom Paging Board", "LOCAL_PAGING"},
    {167, kAreaLocal, "Ezycom Bad Logon Board", "LOCAL_BADLOGON"},
    {198, kAreaEcho, "Ezycom Bad QWK Board", "ECHO_BADQWK"},
    {421, kAreaEcho, "Ezycom Bad Echomail Board", "ECHO_BAD"},
};

void submit_board(AreaFileReader& context, uint32_t type, const ftn_node_address& aka, unsigned board,
                  const char* desc, const char* echoid) {
  AreaDefinition def;
  SetForeignKind(context, def, type);
  def.format = kFormatEzycom;
  def.aka = aka;
  def.board = board;
  def.set_desc(desc);
  def.set_foreign_echoid(echoid);
  context.submit(def);
}

void submit_area(AreaFileReader& context, const Layout& l, const Constants& c, const ForeignBytes& r, unsigned board,
                 const char* default_origin) {
  // Types 2 and 5 both become echo areas; a record with a type other than 0, 1, 2 or 5 is dropped.
  const unsigned type = r.u8(l.type);
  if (type != 0 && type != 1 && type != 2 && type != 5) return;
  char text[kPathBufSize];
  AreaDefinition def;
  SetForeignKind(context, def, type == 0 ? kAreaLocal : type == 1 ? kAreaNet : kAreaEcho);
  // Comes after SetForeignKind, which brings the default attributes; kinds not named here keep
  // those.
  switch (r.u8(l.kind)) {
    case 0: case 2: def.attributes.clear(kAttrPvt); break;
    case 1: def.attributes.set(kAttrPvt); break;
    default: break;
  }
  def.format = kFormatEzycom;
  def.board = board;
  def.group = r.u8(l.group);
  // The description's length byte is at 0 with up to 30 characters behind it, which puts the
  // length byte of the echo id at 31 in both layouts.
  def.set_desc(r.ptext(0, 30, text));
  def.set_echoid(r.ptext(31, l.echoid_max, text));
  // Decoded ahead of the setter so that an empty origin can be seen and replaced by the one from
  // the configuration.
  r.ptext(l.origin, 50, text);
  def.set_origin_text(text[0] ? text : default_origin);
  // Address numbers count from 1; 0 has no entry and gives the zero
  // address, which the area list makes the first AKA.
  const unsigned number = r.u8(l.address);
  if (number > 0) def.aka = c.address(number - 1);
  context.submit(def);
}

void read_layout(AreaFileReader& context, const Layout& l, const ForeignBytes& config, const char* dir,
                 const char* options) {
  char name[kPathBufSize];
  if (!join_path(name, dir, l.constant_file)) return;
  ForeignBlock constant;
  // Nothing has been submitted or filled in yet, so leaving here adds nothing; the addresses and
  // boards used below all come from this file.
  if (!ReadForeignSetup(context, constant, name, options, l.constant_size)) return;
  const Constants c{l, constant};

  char text[kPathBufSize];
  char default_origin[kForeignOriginSize];
  config.ptext(4784, 50, default_origin);
  AddOrigin(default_origin);
  context.fill_directory(context.ezycom_msg_path, config.ptext(452, 60, text));
  context.fill_directory(context.ezycom_user_path, config.ptext(757, 60, text));

  // The test also leaves the netmail path in text, which SetForeignPath uses below; text must not
  // be reused in between.
  if (!is_blank_text(config.ptext(330, 60, text))) {
    AreaDefinition def;
    SetForeignKind(context, def, kAreaNet);
    def.format = static_cast<uint32_t>(context.msg_format);
    def.aka = c.address(0);
    SetForeignPath(def, text);
    def.set_desc("Ezycom Netmail");
    def.set_foreign_echoid("NETMAIL");
    context.submit(def);
  }
  // The echo id carries the table index, so gaps stay visible: with only entries 0 and 2 in use
  // the areas are NET_AKA0 and NET_AKA2.
  for (unsigned i = 0; i < l.address_count; ++i) {
    const ftn_node_address aka = c.address(i);
    if (aka.net == 0 || c.netmail_board(i) == 0) continue;
    char printed[kFtnAddressTextSize], desc[96], echoid[24];
    std::snprintf(desc, sizeof desc, "Ezycom Netmail Board, %s", aka.print(printed, nullptr, 2));
    std::snprintf(echoid, sizeof echoid, "NET_AKA%u", i);
    submit_board(context, kAreaNet, aka, c.netmail_board(i), desc, echoid);
  }
  for (const SystemBoard& b : kSystemBoards)
    if (const unsigned board = constant.u16(b.offset)) submit_board(context, b.type, c.address(0), board, b.desc, b.echoid);

  if (!join_path(name, dir, l.area_file)) return;
  const unsigned in_use = constant.u16(159);
  unsigned board = 0;
  ForEachForeignRecord(context, name, options, 0, l.record, [&](const ForeignBytes& r) {
    // An area's board number is its record's position, counted from 1. Empty records must be
    // counted too: if the second is empty, the third is still board 3.
    ++board;
    // Byte 0 is the length of the description; a record without one is an unused slot.
    if (board <= in_use && r.u8(0) != 0) submit_area(context, l, c, r, board, default_origin);
  });
}

}  // namespace

void ReadEzycom102Cfg(AreaFileReader& context, const ForeignBytes& config, const char* dir, const char* options) {
  read_layout(context, k102, config, dir, options);
}
void ReadEzycom110Cfg(AreaFileReader& context, const ForeignBytes& config, const char* dir, const char* options) {
  read_layout(context, k110, config, dir, options);
}

void LoadEzycomAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadEzycomAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kEzycom, context.area_path);
  char name[kPathBufSize] = "";
  const char* task = std::getenv("TASK");
  // TASK is taken as a number, so "03" looks for CONFIG.3. If that file is not there, the emptied
  // name sends the reader on to CONFIG.EZY.
  if (task && *task) {
    char file[32];
    std::snprintf(file, sizeof file, "CONFIG.%u", static_cast<unsigned>(std::strtol(task, nullptr, 10)));
    if (!join_path(name, dir, file) || !file_exists(name)) name[0] = '\0';
  }
  if (!name[0] && !join_path(name, dir, "CONFIG.EZY")) return;
  const char* options = args.options.c_str();
  ForeignBlock config;
  if (!context.read_file(config, name, options)) return;
  char version[16];
  config.ptext(0, 8, version);
  // Compares four characters as text, so an empty version also counts as too old. It is tested
  // ahead of the size, so an old file gets the message about its version and not the one about
  // damage.
  if (strncasecmp(version, "1.02", 4) < 0) {
    ConfigError("\n* Error: Ezycom v%s is not supported - Skipping.", version);
    return;
  }
  if (config.size() < kConfigSize) {
    ForeignFileDamaged(name, "the configuration is cut short", config.size());
    return;
  }
  // Every version from 1.02 up to but not including 1.10 takes the older layout; 1.10 and anything
  // above it takes the newer one.
  if (strncasecmp(version, "1.10", 4) < 0) ReadEzycom102Cfg(context, config, dir, options);
  else ReadEzycom110Cfg(context, config, dir, options);
}
