// areas.rae. An area without a usable *.MSG path is a Hudson board of its
// record number, as long as that is a board number.

#include "ycfg/raecho.h"

#include <strings.h>

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

void submit_record(AreaFileReader& context, const ForeignBytes& r, unsigned number) {
  char text[kPathBufSize];
  if (!r.ptext(0, 40, text)[0]) return;
  AreaDefinition def;
  char path[kPathBufSize];
  r.ptext(104, 60, path);
  if (r.u8(103) && path[0] && strcasecmp(path, "P") != 0) {
    def.format = static_cast<uint32_t>(context.msg_format);
    SetForeignPath(def, path);
  } else if (number <= 200) {
    def.format = kFormatHudson;
    def.board = number;
  } else {
    return;
  }
  def.aka = r.address(230);
  const unsigned kind = r.u8(102);
  SetForeignKind(context, def, kind == 1 ? kAreaNet : kind == 2 ? kAreaLocal : kAreaEcho);
  def.set_echoid(text);
  def.set_desc(r.ptext(41, 60, text));
  def.set_origin_text(r.ptext(169, 60, text));
  context.submit(def);
}

}  // namespace

void LoadRaEchoAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadRaEchoAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kRaEcho, context.area_path);
  char name[kPathBufSize];
  if (!join_path(name, dir, "areas.rae")) return;
  ForeignBlock file;
  if (!context.read_file(file, name, args.options.c_str())) return;
  // 260 first: a length that both sizes divide is read in 260-byte records.
  const size_t size = file.size() % 260 == 0 ? 260 : file.size() % 400 == 0 ? 400 : 0;
  if (size == 0) {
    ForeignFileDamaged(name, "a length that is no number of records", file.size());
    return;
  }
  unsigned number = 0;
  for (size_t at = 0; at < file.size(); at += size) submit_record(context, file.slice(at, size), ++number);
}
