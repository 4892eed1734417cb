// config.bbs (old layout) and quickcfg.dat with MSGCFG.DAT (new layout).

#include "ycfg/quickbbs.h"

#include "yall/fatal.h"
#include "yall/paths.h"
#include "ycfg/bbs_family.h"
#include "ymb3/msgbase.h"

namespace {

// Submits an area for each named QuickBBS board from one of two fixed binary layouts.
// LoadQuickBbsAreas settles the directory and the default origin, then calls one of the two
// readers depending on whether quickcfg.dat exists. Each reader loads the setup before the boards,
// because the addresses come from it, and takes the board number from the record's position.
constexpr size_t kConfigBbs = 9711;
constexpr size_t kQuickCfg = 2084;
constexpr size_t kMsgCfgRecord = 148;
constexpr unsigned kOldBoards = 200;
constexpr unsigned kOldAddresses = 5;   // besides the main address
constexpr unsigned kNewAddresses = 11;  // 0 to 10

// Address k of config.bbs: 0 the main address, 1 to 5 the others; beyond
// the table the zero address, which the area list makes the first AKA.
ftn_node_address old_address(const ForeignBytes& cfg, unsigned k) {
  if (k == 0) return ftn_node_address(cfg.u16(598), cfg.u16(600), cfg.u16(602), cfg.u16(1078));
  if (k > kOldAddresses) return ftn_node_address();
  // Each part of an address has its own table of words: for k = 1 they are read at 1068, 604, 614
  // and 1080, for k = 5 at 1076, 612, 622 and 1088.
  return ftn_node_address(cfg.u16(1066 + 2 * k), cfg.u16(604 + 2 * (k - 1)), cfg.u16(614 + 2 * (k - 1)),
                          cfg.u16(1078 + 2 * k));
}

ftn_node_address new_address(const ForeignBytes& cfg, unsigned k) {
  if (cfg.size() == 0 || k >= kNewAddresses) return ftn_node_address();
  // Four tables of 11 words follow one another, so address 3 is read at 1339, 1361, 1383 and 1405.
  return ftn_node_address(cfg.u16(1333 + 2 * k), cfg.u16(1355 + 2 * k), cfg.u16(1377 + 2 * k), cfg.u16(1399 + 2 * k));
}

}  // namespace

void ReadQuickBbsConfigBbs(AreaFileReader& context, const char* dir, const char* origin, const char* options) {
  char name[kPathBufSize];
  if (!join_path(name, dir, "config.bbs")) return;
  ForeignBlock cfg;
  if (!ReadForeignSetup(context, cfg, name, options, kConfigBbs)) return;
  char own_origin[kForeignOriginSize];
  cfg.ptext(705, 60, own_origin);
  for (unsigned i = 0; i < kOldBoards; ++i) {
    // The last record, i = 199, starts at 1911 + 7761 = 9672 and ends at 9711, exactly the size
    // asked for in kConfigBbs.
    const ForeignBytes r = cfg.slice(1911 + 39 * i, 39);
    char text[kPathBufSize];
    // An unnamed board is skipped without moving the others, as the number is always i + 1.
    if (!r.ptext(0, 16, text)[0]) continue;
    AreaDefinition def;
    def.board = i + 1;
    def.format = kFormatHudson;
    def.set_desc(text);
    // The origin in config.bbs holds for all its boards and wins over the one from the lists.
    def.set_origin_text(own_origin[0] ? own_origin : origin);
    // The address numbers lie outside the records, one byte per board from 1090 on.
    def.aka = old_address(cfg, cfg.u8(1090 + i));
    SetBbsAreaType(context, def, r.u8(17));
    ApplyQuickBbsKind(def, r.u8(18));
    context.submit(def);
  }
}

void ReadQuickBbsAreaSetup(AreaFileReader& context, const char* dir, const char* origin, const char* options) {
  char name[kPathBufSize];
  ForeignBlock cfg;
  // Without a readable quickcfg.dat the areas keep the zero address.
  if (join_path(name, dir, "quickcfg.dat") && ReadForeignSetup(context, cfg, name, options, kQuickCfg))
    FillHudsonPath(context, cfg, 822, 66);
  if (!join_path(name, dir, "MSGCFG.DAT")) return;
  ForeignBlock areas;
  if (!context.read_file(areas, name, options)) return;
  // Checked before the loop, so a file cut short adds no areas at all.
  if (const size_t rest = areas.size() % kMsgCfgRecord) {
    ForeignFileDamaged(name, "the last record is cut short", areas.size() - rest);
    return;
  }
  // Unnamed records count too: 201 records make every area Yelvbase, however few have names.
  const size_t count = areas.size() / kMsgCfgRecord;
  // More boards than the Hudson base has make it a Yelvbase base.
  const uint32_t format = count > 200 ? kFormatYelvbase : kFormatHudson;
  for (size_t i = 0; i < count; ++i) {
    const ForeignBytes r = areas.slice(i * kMsgCfgRecord, kMsgCfgRecord);
    char text[kPathBufSize];
    if (!r.ptext(0, 40, text)[0]) continue;
    AreaDefinition def;
    def.board = static_cast<uint32_t>(i + 1);
    def.format = format;
    def.set_desc(text);
    // A zero in byte 46, where the origin text starts, means the board has none of its own and
    // takes the one from the lists.
    def.set_origin_text(r.u8(46) ? r.ptext(46, 58, text) : origin);
    def.aka = new_address(cfg, r.u8(45));
    SetBbsAreaType(context, def, r.u8(41));
    ApplyQuickBbsKind(def, r.u8(42));
    context.submit(def);
  }
}

void LoadQuickBbsAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadQuickBbsAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize], origin[kForeignOriginSize];
  // Must come first, as it fills dir and origin, which the file test and both readers use.
  ReadBbsFamilyWords(context, args, program_env::kQuickBbs, dir, origin);
  const char* options = args.options.c_str();
  if (file_exists(add_path(dir, "quickcfg.dat"))) ReadQuickBbsAreaSetup(context, dir, origin, options);
  else ReadQuickBbsConfigBbs(context, dir, origin, options);
}
