// wmail.prm and areas.prm. Without a usable wmail.prm the areas are still
// read, with no origins and zero addresses.

#include "ycfg/wmail.h"

#include <cstdio>
#include <cstdlib>

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

// Turns WMail's two setup files into area definitions for the reader context. The setup block is
// loaded first, because both the system areas and every record of areas.prm draw their addresses
// and origins from it by offset and number. The system areas are submitted straight from that
// block, then the area file is walked and submit_record turns its usable records into definitions.
constexpr size_t kPrmSize = 6098;
constexpr size_t kAreaRecord = 361;
constexpr size_t kAddresses = 11;
constexpr size_t kOrigins = 10;

// Entry n of the address table; a number beyond it gives entry 0.
ftn_node_address address_of(const ForeignBytes& prm, unsigned n) {
  // The entries lie 29 bytes apart from offset 50, so number 2 is read at 108, and number 11 falls
  // back to offset 50.
  return prm.address(50 + 29 * (n < kAddresses ? n : 0));
}

// Origin n (1 ... 10), or the empty text for another number.
char* origin_of(const ForeignBytes& prm, unsigned n, char* dest, size_t size) {
  dest[0] = '\0';
  // The table is numbered from 1 on a base that lies one entry early: origin 1 is at 1086 and
  // origin 10 at 1680. Number 0 leaves the empty text set above.
  if (n >= 1 && n <= kOrigins) prm.ptext(1020 + 66 * static_cast<size_t>(n), 65, dest, size);
  return dest;
}

void submit_system(AreaFileReader& context, const ForeignBytes& prm, uint32_t type, const char* path,
                   const char* desc, const char* echoid) {
  AreaDefinition def;
  def.aka = address_of(prm, 0);
  SetForeignKind(context, def, type);
  def.format = static_cast<uint32_t>(context.msg_format);
  SetForeignPath(def, path);
  def.set_desc(desc);
  def.set_echoid(echoid);
  context.submit(def);
}

void submit_record(AreaFileReader& context, const ForeignBytes& prm, const ForeignBytes& r) {
  const unsigned kind = r.u8(122);
  // Kinds index kTypes below, so 4 and up must be dropped before the lookup. Kind 0 is still
  // submitted, with the kind a new definition starts with.
  if (kind >= 4) return;
  AreaDefinition def;
  static constexpr uint32_t kTypes[] = {0, kAreaLocal, kAreaEcho, kAreaNet};
  if (kind != 0) SetForeignKind(context, def, kTypes[kind]);
  char text[kPathBufSize];
  r.ptext(41, 80, text);
  const long number = std::strtol(text, nullptr, 10);
  // One field holds either a board number or a path. "150" gives board 150 in Hudson format, "300"
  // gives board 300 in the configured format, and "C:\MAIL" or "70000" gives board 0.
  def.board = number > 0 && number <= 0xFFFF ? static_cast<uint32_t>(number) : 0;
  def.format = def.board >= 1 && def.board <= 200 ? kFormatHudson : static_cast<uint32_t>(context.msg_format);
  SetForeignPath(def, text);
  def.set_desc(r.ptext(0, 40, text));
  def.set_echoid(r.ptext(124, 40, text));
  const unsigned flags = r.u8(165);
  if (flags & 0x01) def.attributes.set(kAttrPvt);
  if (flags & 0x02) def.attributes.set(kAttrCra);
  if (flags & 0x08) def.attributes.set(kAttrAtt);
  if (flags & 0x80) def.attributes.set(kAttrKs);
  def.set_origin_text(origin_of(prm, r.u8(352), text, sizeof text));
  def.aka = address_of(prm, r.u8(349));
  context.submit(def);
}

}  // namespace

void LoadWMailAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadWMailAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kWMail, context.area_path);
  const char* options = args.options.c_str();
  char name[kPathBufSize + 16];
  std::snprintf(name, sizeof name, "%swmail.prm", dir);
  ForeignBlock file;
  ForeignBytes prm;
  if (ReadForeignSetup(context, file, name, options, kPrmSize)) {
    prm = file.slice(0, kPrmSize);
    char path[kPathBufSize];
    submit_system(context, prm, kAreaNet, prm.ptext(415, 60, path), "WMail Netmail", "NETMAIL");
    // A zero first byte means that the text is empty, so the area is not configured and is left
    // out. The netmail area above has no such test.
    if (prm.u8(781)) submit_system(context, prm, kAreaEcho, prm.ptext(781, 60, path), "WMail Bad Msgs Area", "ECHO_BAD");
    if (prm.u8(720)) submit_system(context, prm, kAreaEcho, prm.ptext(720, 60, path), "WMail Dupes Area", "ECHO_DUPES");
  }
  std::snprintf(name, sizeof name, "%sareas.prm", dir);
  // The lambda hands over prm even when the setup could not be read, so the lookups in
  // submit_record must cope with an empty block.
  ForEachForeignRecord(context, name, options, 0, kAreaRecord,
                       [&](const ForeignBytes& r) { submit_record(context, prm, r); });
}
