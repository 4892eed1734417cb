// config.bbs, sconfig.bbs and boards.bbs. From version 1.17 (0x0111) a
// board record carries its own address number; 1.16 keeps them in
// config.bbs.

#include "ycfg/superbbs.h"

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "ycfg/bbs_family.h"
#include "ymb3/msgbase.h"

namespace {

constexpr size_t kConfigBbs = 9711;
constexpr size_t kSconfig = 5788;
constexpr size_t kBoardRecord = 70;
constexpr unsigned kBoards = 200;
constexpr unsigned kAddresses = 15;  // 0 to 14
constexpr unsigned kFirstVersion = 0x0110;
constexpr unsigned kBoardAddresses = 0x0111;

// The table is stored by column: four arrays of 15 words, one for each part of an address. Address
// 1 is read at 2960, 2990, 3020 and 3050. Number 15 would read its first part from the start of
// the second array, hence the limit.
ftn_node_address address(const ForeignBytes& s, unsigned k) {
  if (k >= kAddresses) return ftn_node_address();
  return ftn_node_address(s.u16(2958 + 2 * k), s.u16(2988 + 2 * k), s.u16(3018 + 2 * k), s.u16(3048 + 2 * k));
}

}  // namespace

void LoadSuperBbsAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadSuperBbsAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize], origin[kForeignOriginSize];
  ReadBbsFamilyWords(context, args, program_env::kSuperBbs, dir, origin);
  const char* options = args.options.c_str();

  char name[kPathBufSize];
  ForeignBlock cfg, scfg;
  if (!join_path(name, dir, "config.bbs") || !ReadForeignSetup(context, cfg, name, options, kConfigBbs)) return;
  if (!join_path(name, dir, "sconfig.bbs") || !ReadForeignSetup(context, scfg, name, options, kSconfig)) return;
  FillHudsonPath(context, scfg, 67, 66);
  const unsigned version = scfg.u16(1928);
  if (version < kFirstVersion) {
    // The high byte is the major and the low byte the minor number: 0x010F is shown as 1.15.
    ConfigError("\n* Error: Unsupported version of SuperBBS: %u.%u", version >> 8, version & 0xFF);
    return;
  }

  if (!join_path(name, dir, "boards.bbs")) return;
  ForeignBlock boards;
  if (!context.read_file(boards, name, options)) return;
  const size_t whole = boards.size() / kBoardRecord;
  // Only the first 200 records count, so stray bytes behind them do no harm; a remainder is an
  // error just when fewer whole records come before it.
  if (whole < kBoards && boards.size() % kBoardRecord) {
    ForeignFileDamaged(name, "the last record is cut short", whole * kBoardRecord);
    return;
  }
  char own_origin[kForeignOriginSize];
  cfg.ptext(705, 60, own_origin);
  for (unsigned i = 0; i < kBoards && i < whole; ++i) {
    const ForeignBytes r = boards.slice(i * kBoardRecord, kBoardRecord);
    char text[kPathBufSize];
    // A nameless record is an unused board. It is passed over but still counts, since the board
    // number is the position plus one.
    if (!r.ptext(0, 30, text)[0]) continue;
    AreaDefinition def;
    def.board = i + 1;
    def.format = kFormatHudson;
    def.group = r.u8(65);
    def.set_desc(text);
    // The origin of config.bbs wins; the one from the reader's words serves only while that is
    // empty.
    def.set_origin_text(own_origin[0] ? own_origin : origin);
    SetBbsAreaType(context, def, r.u8(44));
    ApplyQuickBbsKind(def, r.u8(45));
    // In 1.16 the numbers are one byte per board, board 1 at 1090 and board 200 at 1289. Both
    // versions look them up in the table of sconfig.bbs.
    def.aka = address(scfg, version >= kBoardAddresses ? r.u8(69) : cfg.u8(1090 + i));
    context.submit(def);
  }
}
