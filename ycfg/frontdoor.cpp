// FrontDoor: SETUP.FD (or FD.SYS) and the folder records.

#include "ycfg/frontdoor.h"

#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ycfg/areasbbs.h"
#include "ycfg/fd_setup.h"
#include "ymb3/msgbase.h"

namespace {

constexpr size_t kFolderSize = 122;

void submit_netmail(AreaFileReader& context, const FdSetup& setup) {
  AreaDefinition def;
  def.aka = setup.address(0);
  def.type = kAreaNet;
  def.attributes = setup.netmail_attributes(context.net_attributes);
  def.format = static_cast<uint32_t>(context.msg_format);
  char path[kPathBufSize];
  SetForeignPath(def, setup.netmail_path(path));
  def.set_desc("FrontDoor Netmail");
  def.set_foreign_echoid("NETMAIL");
  context.submit(def);
}

void submit_folder(AreaFileReader& context, const FdSetup& setup, const ForeignBytes& r) {
  char text[kPathBufSize];
  const uint32_t flags = r.u32(107);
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
    def.format = (flags & kFdJam) ? kFormatJam : static_cast<uint32_t>(context.msg_format);
    SetForeignPath(def, r.text(0, 65, text));
  }
  def.set_desc(r.text(65, 41, text));
  char origin[64];
  def.set_origin_text(setup.origin(r.u8(106), origin));
  context.submit(def);
}

void read_folders(AreaFileReader& context, const FdSetup& setup, const char* dir, const char* options) {
  char name[kPathBufSize];
  FirstExisting(name, dir, "FOLDER.FD", "FOLDER.SYS");
  ForeignBlock file;
  if (!context.read_file(file, name, options)) return;
  if (file.size() % kFolderSize != 0) {
    ForeignFileDamaged(name, "the last folder record is cut short", file.size() - file.size() % kFolderSize);
    return;
  }
  for (size_t at = 0; at < file.size(); at += kFolderSize) submit_folder(context, setup, file.slice(at, kFolderSize));
}

}  // namespace

void LoadFrontDoorAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadFrontDoorAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, nullptr, program_env::kFrontDoor, context.area_path);
  char origin[kForeignOriginSize] = {};
  for (char* word : args.words) {
    if (ReaderArguments::is_option(word)) continue;
    if (!dir[0] && is_dir(word)) set_dir_path(dir, word);
    else ReadAreasBbsFile(context, word, origin, args.options.c_str());
  }

  FdSetup setup;
  char name[kPathBufSize];
  FirstExisting(name, dir, "SETUP.FD", "FD.SYS");
  if (ReadFdSetup(context, name, args.options.c_str(), FdSetup::kFrontDoorSize, setup)) {
    char hudson[kPathBufSize];
    context.fill_directory(context.hudson_path, setup.hudson_dir(hudson));
    submit_netmail(context, setup);
  } else {
    // Folders still come; their addresses and origins are then the zero
    // entries of a table that is not there.
    setup.bytes.assign("", 0);
  }
  read_folders(context, setup, dir, args.options.c_str());
}
