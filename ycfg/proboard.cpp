// CONFIG.PRO, AKA.PRO and msgareas.pb. ProBoard's *.MSG areas are always
// of the Opus style, whatever the configured default.

#include "ycfg/proboard.h"

#include "app/config/map_path.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ymb3/msgbase.h"

namespace {

constexpr size_t kConfigPro = 2008;
constexpr size_t kRecord = 306;
constexpr size_t kAddressSize = 8;

void set_type(const AreaFileReader& context, AreaDefinition& def, unsigned type) {
  switch (type) {
    case 0: SetForeignKind(context, def, kAreaLocal); break;
    case 1: SetForeignKind(context, def, kAreaNet); break;
    case 2: SetForeignKind(context, def, kAreaEcho); break;
    case 3:
      SetForeignKind(context, def, kAreaEcho);
      def.attributes.set(kAttrPvt);
      break;
    default: break;  // no type, no attributes
  }
}

// The base byte. A base ProBoard does not name leaves the format empty, so
// that the area list drops the area.
void set_base(AreaDefinition& def, const ForeignBytes& r) {
  static constexpr uint32_t kFormats[] = {kFormatHudson, kFormatSquish, kFormatOpus, kFormatJam};
  const unsigned base = r.u8(35);
  if (base >= 4) return;
  def.format = kFormats[base];
  if (base == 0) {
    def.board = static_cast<uint32_t>(static_cast<int32_t>(r.s16(0)));
    return;
  }
  char path[kPathBufSize];
  r.text(36, 141 - 36, path);
  MapPath(path, kMapPathIn, sizeof path);
  SetForeignPath(def, path);
}

}  // namespace

void LoadProBoardAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadProBoardAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kProBoard, context.area_path);
  const char* options = args.options.c_str();

  char name[kPathBufSize];
  ForeignBlock cfg;
  if (join_path(name, dir, "CONFIG.PRO") && ReadForeignSetup(context, cfg, name, options, kConfigPro)) {
    char hudson[kPathBufSize];
    context.fill_directory(context.hudson_path, cfg.text(239, kConfigPro - 239, hudson));
  }
  // Without AKA.PRO every area has the zero address (the area list gives
  // it the first AKA).
  ForeignBlock akas;
  if (join_path(name, dir, "AKA.PRO")) context.read_file(akas, name, options);
  const size_t aka_count = akas.size() / kAddressSize;

  if (!join_path(name, dir, "msgareas.pb")) return;
  ForEachForeignRecord(context, name, options, 0, kRecord, [&](const ForeignBytes& r) {
    AreaDefinition def;
    set_type(context, def, r.u8(34));
    if (r.u8(33) == 1) def.attributes.set(kAttrPvt);
    set_base(def, r);
    const int index = r.s16(203);
    if (index >= 0 && static_cast<size_t>(index) < aka_count) def.aka = akas.address(kAddressSize * index);
    char text[kPathBufSize];
    def.set_desc(r.text(2, 31, text));
    def.set_echoid(r.text(249, kRecord - 249, text));
    def.set_origin_text(r.text(141, 203 - 141, text));
    context.submit(def);
  });
}
