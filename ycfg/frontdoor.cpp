// FrontDoor: SETUP.FD (or FD.SYS) and the folder records.

#include "ycfg/frontdoor.h"

#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ycfg/areasbbs.h"
#include "ycfg/fd_setup.h"
#include "ymb3/msgbase.h"

namespace {

// Turns FrontDoor's setup and its 122-byte folder records into area definitions.
// LoadFrontDoorAreas first reads the lists named on the line, then the setup, then the folders.
// That order is needed because a folder record holds only index numbers for its address and
// origin, which submit_folder looks up in the filled FdSetup.
constexpr size_t kFolderSize = 122;

void submit_folder(AreaFileReader& context, const FdSetup& setup, const ForeignBytes& r) {
  char text[kPathBufSize];
  const uint32_t flags = r.u32(107);
  // A folder without a description is treated like a deleted one and adds nothing.
  if (is_blank_text(r.text(65, 41, text)) || (flags & kFdDeleted)) return;
  AreaDefinition def;
  def.aka = setup.address(r.u8(119));
  if (flags & kFdEcho) {
    def.type = kAreaEcho;
    def.attributes = context.echo_attributes;
  } else {
    def.type = kAreaLocal;
    def.attributes = context.local_attributes;
  }
  set_attribute(def.attributes, kAttrRo, flags & kFdReadOnly);
  set_attribute(def.attributes, kAttrPvt, flags & kFdPrivate);
  if (flags & kFdHudson) {
    def.format = kFormatHudson;
    def.board = r.u16(120);
  } else {
    // The format must be chosen before SetForeignPath, which looks at it to decide on the closing
    // separator.
    def.format = (flags & kFdJam) ? kFormatJam : static_cast<uint32_t>(context.msg_format);
    SetForeignPath(def, r.text(0, 65, text));
  }
  // The description is read again because the path may have overwritten the shared buffer.
  def.set_desc(r.text(65, 41, text));
  char origin[64];
  def.set_origin_text(setup.origin(r.u8(106), origin));
  context.submit(def);
}

void read_folders(AreaFileReader& context, const FdSetup& setup, const char* dir, const char* options) {
  char name[kPathBufSize];
  FirstExisting(name, dir, "FOLDER.FD", "FOLDER.SYS");
  // There is no header, so the file length must be a multiple of 122: 1220 bytes give ten folders,
  // 1221 give none and an error line.
  ForEachForeignRecord(context, name, options, 0, kFolderSize,
                       [&](const ForeignBytes& r) { submit_folder(context, setup, r); });
}

}  // namespace

void LoadFrontDoorAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadFrontDoorAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, nullptr, program_env::kFrontDoor, context.area_path);
  // One origin buffer serves all lists on the line.
  char origin[kForeignOriginSize] = {};
  for (char* word : args.words) {
    if (ReaderArguments::is_option(word)) continue;
    if (!dir[0] && is_dir(word)) set_dir_path(dir, word);
    else ReadAreasBbsFile(context, word, origin, args.options.c_str());
  }

  FdSetup setup;
  ReadFdSetupAndNetmail(context, dir, "SETUP.FD", "FD.SYS", args.options.c_str(), true, setup);
  read_folders(context, setup, dir, args.options.c_str());
}
