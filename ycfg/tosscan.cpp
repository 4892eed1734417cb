// TosScan: setup.fd (or fd.sys) and the 650-byte area records of
// areafile.fd behind its 4-byte header.

#include "ycfg/tosscan.h"

#include <cctype>

#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ycfg/fd_setup.h"
#include "ymb3/msgbase.h"

namespace {

constexpr size_t kHeaderSize = 4;
constexpr size_t kRecordSize = 650;

void submit_area(AreaFileReader& context, const FdSetup& setup, const ForeignBytes& r) {
  char echoid[52];
  const unsigned board = r.u8(589);
  if (is_blank_text(r.text(0, 51, echoid)) || (r.u8(102) & (0x04 | 0x10)) || board > 200) return;
  AreaDefinition def;
  def.group = static_cast<uint32_t>(std::toupper(r.u8(588)));
  const unsigned numbers = r.u8(590);
  def.aka = setup.address(numbers & 0x0F);
  def.type = kAreaEcho;
  def.attributes = context.echo_attributes;
  char text[kPathBufSize];
  if (board) {
    def.format = kFormatHudson;
    def.board = board;
  } else {
    def.format = static_cast<uint32_t>(context.msg_format);
    SetForeignPath(def, r.text(51, 51, text));
  }
  def.set_desc(r.text(600, 50, text));
  def.set_echoid(echoid);
  // The high four bits count from a base 61 bytes in front of the origin
  // table, so origin number 1 is the table's first entry.
  def.set_origin_text(setup.bytes.text(6499 + 61 * (numbers >> 4), 61, text));
  context.submit(def);
}

}  // namespace

void LoadTosScanAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadTosScanAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kFrontDoor, context.area_path);
  char areas[kPathBufSize];
  if (!join_path(areas, dir, "areafile.fd") || !file_exists(areas)) return;

  FdSetup setup;
  ReadFdSetupAndNetmail(context, dir, "setup.fd", "fd.sys", args.options.c_str(), false, setup);

  ForEachForeignRecord(context, areas, args.options.c_str(), kHeaderSize, kRecordSize,
                       [&](const ForeignBytes& r) { submit_area(context, setup, r); });
}
