// config.dat and SYSMSG.DAT. LoraBBS keeps both open while it runs, so they
// are opened with sharing allowed to all whatever FILESHARING says.

#include "ycfg/lora.h"

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

// Turns LoraBBS's setup into area definitions. LoadLoraAreas reads the block of config.dat, takes
// the message-base directory from it, submits the system areas that have a path and then passes
// each record of SYSMSG.DAT to submit_record. The block comes first because both kinds of area
// take their address from its table; if it cannot be read, no area is added.
constexpr size_t kConfigBlock = 7618;
constexpr size_t kAreaRecord = 512;

// Address n of config.dat (entry 0 the main address); a number beyond the
// table reads within the block, and at worst gives a zero address.
ftn_node_address address_of(const ForeignBytes& cfg, unsigned n) { return cfg.address(3077 + 14 * static_cast<size_t>(n)); }

void submit_system(AreaFileReader& context, const ForeignBytes& cfg, size_t path_at, uint32_t type, const char* desc,
                   const char* echoid) {
  char path[kPathBufSize];
  // A blank path means the system area is not set up, so nothing is submitted.
  if (is_blank_text(cfg.text(path_at, 40, path))) return;
  AreaDefinition def;
  def.aka = address_of(cfg, 0);
  def.type = type;
  def.format = kFormatOpus;
  SetForeignPath(def, path);
  def.set_desc(desc);
  def.set_foreign_echoid(echoid);
  context.submit(def);
}

void submit_record(AreaFileReader& context, const ForeignBytes& cfg, const ForeignBytes& r) {
  if (r.u8(463) & 0x02) return;
  AreaDefinition def;
  char text[kPathBufSize];
  const unsigned flags = r.u8(168);
  // The order decides when several fields are filled: the word at 483 wins over the byte at 205,
  // and a nonzero word at 203 drops the record. The path counts only when all three are zero.
  if (const unsigned board = r.u16(483)) {
    def.format = kFormatYelvbase;
    def.board = board;
  } else if (const unsigned hudson = r.u8(205)) {
    def.format = kFormatHudson;
    def.board = hudson;
  } else if (r.u16(203) != 0) {
    return;
  } else {
    def.format = (flags & 0x40) ? kFormatSquish : kFormatOpus;
    SetForeignPath(def, r.text(72, 40, text));
  }
  // The netmail bit is tested before the echo bit, so flags 0x03 give a netmail area; neither bit
  // gives a local one.
  SetForeignKind(context, def, (flags & 0x02) ? kAreaNet : (flags & 0x01) ? kAreaEcho : kAreaLocal);
  // The private attribute is written both ways, so the record's bit overrides whatever the
  // attributes held before.
  if (flags & 0x08) def.attributes.set(kAttrPvt);
  else def.attributes.clear(kAttrPvt);
  def.aka = address_of(cfg, r.u8(216));
  def.set_desc(r.text(0, 72, text));
  def.set_echoid(r.text(171, 32, text));
  def.set_origin_text(r.text(112, 56, text));
  context.submit(def);
}

}  // namespace

void LoadLoraAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadLoraAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kLora, context.area_path);
  const char* options = args.options.c_str();
  const int share_mode = context.share_mode;
  // No return may be added between here and the last line, or the context would keep this share
  // mode for later readers.
  context.share_mode = platform::kShareDenyNone;
  char name[kPathBufSize];
  ForeignBlock file;
  if (add_path_copy(name, dir, "config.dat") && ReadForeignSetup(context, file, name, options, kConfigBlock)) {
    const ForeignBytes cfg = file.slice(0, kConfigBlock);
    char text[kPathBufSize];
    cfg.text(443, 40, text);
    // One directory serves both the Hudson and the Yelvbase boards.
    context.fill_directory(context.hudson_path, text);
    context.fill_directory(context.yelvbase_path, text);
    submit_system(context, cfg, 323, kAreaNet, "LoraBBS Netmail", "NETMAIL");
    submit_system(context, cfg, 363, kAreaEcho, "LoraBBS Bad Echo", "ECHO_BAD");
    submit_system(context, cfg, 403, kAreaEcho, "LoraBBS Duplicate Msgs", "ECHO_DUPES");
    // The personal mail area needs bit 0x08 at 6001 as well as a path.
    if (cfg.u8(6001) & 0x08) submit_system(context, cfg, 6002, kAreaEcho, "LoraBBS Personal Mail", "ECHO_PERSONAL");
    if (add_path_copy(name, dir, "SYSMSG.DAT"))
      ForEachForeignRecord(context, name, options, 0, kAreaRecord,
                           [&](const ForeignBytes& r) { submit_record(context, cfg, r); });
  }
  context.share_mode = share_mode;
}
