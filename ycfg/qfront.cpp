// qorigin.dat and qechos.dat. Without qorigin.dat (or with one cut short,
// which is said) the areas have no origin texts.

#include "ycfg/qfront.h"

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

constexpr size_t kOrigins = 35;
constexpr size_t kOriginSize = 61;
constexpr size_t kEchoRecord = 147;

}  // namespace

void LoadQFrontAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadQFrontAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kQFront, context.area_path);
  const char* options = args.options.c_str();
  char name[kPathBufSize];
  ForeignBlock origin_file;
  ForeignBytes origins;
  if (join_path(name, dir, "qorigin.dat") &&
      ReadForeignSetup(context, origin_file, name, options, kOrigins * kOriginSize))
    origins = origin_file.slice(0, kOrigins * kOriginSize);
  if (!join_path(name, dir, "qechos.dat")) return;
  ForEachForeignRecord(context, name, options, 0, kEchoRecord, [&](const ForeignBytes& r) {
    if (r.u8(96) != 0) return;
    AreaDefinition def;
    SetForeignKind(context, def, kAreaEcho);
    def.format = kFormatPcb;
    def.board = r.u16(1);
    char text[kPathBufSize];
    def.set_echoid(r.ptext(5, 80, text));
    // An origin number beyond the table is no origin.
    const size_t origin = r.u8(97);
    if (origin < kOrigins) def.set_origin_text(origins.ptext(origin * kOriginSize, kOriginSize - 1, text));
    context.submit(def);
  });
}
