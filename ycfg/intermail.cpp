// InterMail: fd.sys read whole in its first 14699 bytes, its 186-byte
// folder records (two embedded, the rest in imfolder.cfg), and FrontDoor's
// 122-byte folder records in folder.cfg. InterMail opens its files with
// sharing allowed to all, whatever the configuration's share mode.

#include "ycfg/intermail.h"

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/platform/files.h"
#include "ycfg/fd_setup.h"
#include "ymb3/msgbase.h"

namespace {

constexpr size_t kImFolderSize = 186;
constexpr size_t kFdFolderSize = 122;
constexpr uint16_t kRevision = 0x0100;

uint32_t format_of_base(unsigned base) {
  switch (base) {
    case 0: return kFormatOpus;
    case 1: return kFormatHudson;
    case 3: return kFormatPcb;
    case 4: return kFormatJam;
    default: return 0;
  }
}

// The type by the netmail, local and echomail flags, in that order; none
// set gives none.
uint32_t type_of(uint32_t flags) {
  if (flags & kFdNetmail) return kAreaNet;
  if (flags & kFdLocal) return kAreaLocal;
  if (flags & kFdEcho) return kAreaEcho;
  return 0;
}

void submit_netmail(AreaFileReader& context, const FdSetup& setup) {
  AreaDefinition def;
  def.aka = setup.address(0);
  def.type = kAreaNet;
  def.format = kFormatOpus;
  def.attributes = setup.netmail_attributes(msg_attribute_set{});
  char path[kPathBufSize];
  SetForeignPath(def, setup.netmail_path(path));
  def.set_desc("InterMail Netmail");
  def.set_foreign_echoid("NETMAIL");
  context.submit(def);
}

// One 186-byte folder record; embedded records are echo areas whatever
// their flags, and keep a base they do not know (no format).
void submit_im_folder(AreaFileReader& context, const FdSetup& setup, const ForeignBytes& r, bool embedded) {
  const uint32_t flags = r.u32(158);
  const uint32_t format = format_of_base(r.u8(65));
  if (!embedded && (!format || (flags & kFdDeleted))) return;
  AreaDefinition def;
  def.aka = setup.address(r.u8(147));
  def.type = embedded ? kAreaEcho : type_of(flags);
  def.format = format;
  if (!embedded) set_attribute(def.attributes, kAttrPvt, flags & kFdPrivate);
  set_attribute(def.attributes, kAttrRo, flags & kFdReadOnly);
  def.board = r.u16(148);
  char text[kPathBufSize];
  SetForeignPath(def, r.text(0, 65, text));
  def.set_desc(r.text(106, 41, text));
  def.set_echoid(r.text(66, 39, text));
  char origin[64];
  def.set_origin_text(setup.origin(r.u8(105), origin));
  context.submit(def);
}

void submit_fd_folder(AreaFileReader& context, const FdSetup& setup, const ForeignBytes& r) {
  const uint32_t flags = r.u32(107);
  if (flags & kFdDeleted) return;
  AreaDefinition def;
  def.aka = setup.address(r.u8(119));
  def.type = type_of(flags);
  char text[kPathBufSize];
  if (flags & kFdHudson) {
    def.format = kFormatHudson;
    def.board = r.u16(120);
  } else {
    def.format = kFormatOpus;
    SetForeignPath(def, r.text(0, 65, text));
  }
  set_attribute(def.attributes, kAttrPvt, flags & kFdPrivate);
  set_attribute(def.attributes, kAttrRo, flags & kFdReadOnly);
  def.set_desc(r.text(65, 41, text));
  char origin[64];
  def.set_origin_text(setup.origin(r.u8(106), origin));
  context.submit(def);
}

}  // namespace

void LoadInterMailAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadInterMailAreas");
  ReaderArguments args(arguments);
  const char* options = args.options.c_str();
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kInterMail, context.area_path);
  char name[kPathBufSize];
  if (!add_path_copy(name, dir, "fd.sys")) return;

  // Sharing allowed to all, for fd.sys and the folder files alike; the
  // configuration's mode is back when the reader returns.
  struct ShareAll {
    AreaFileReader& c;
    const int mode;
    explicit ShareAll(AreaFileReader& context) : c(context), mode(context.share_mode) {
      c.share_mode = platform::kShareDenyNone;
    }
    ~ShareAll() { c.share_mode = mode; }
  } share_all(context);

  FdSetup setup;
  setup.address_at = 13829;
  setup.address_count = (FdSetup::kInterMailSize - 13829) / 8;
  yfile file;
  if (!context.open(file, name, "rb", options)) return;
  const bool whole = setup.bytes.read(file, FdSetup::kInterMailSize);
  file.fclose();
  if (!setup.signature() || setup.revision() != kRevision) {
    ConfigError("* Error: InterMail revision %04X is not supported - Skipping.\n", setup.revision());
    return;
  }
  if (!whole) {
    ForeignFileDamaged(name, "the setup is cut short", setup.bytes.size());
    return;
  }
  char text[kPathBufSize];
  context.fill_directory(context.hudson_path, setup.hudson_dir(text));
  submit_netmail(context, setup);
  submit_im_folder(context, setup, setup.bytes.slice(8898, kImFolderSize), true);
  submit_im_folder(context, setup, setup.bytes.slice(9084, kImFolderSize), true);

  char system[kPathBufSize];
  set_dir_path(system, setup.bytes.text(9406, 71, text));
  char folders[kPathBufSize];
  if (join_path(folders, system, "imfolder.cfg") && file_exists(folders)) {
    ForEachForeignRecord(context, folders, options, 0, kImFolderSize,
                         [&](const ForeignBytes& r) { submit_im_folder(context, setup, r, false); });
  } else if (join_path(folders, system, "folder.cfg")) {
    ForEachForeignRecord(context, folders, options, 0, kFdFolderSize,
                         [&](const ForeignBytes& r) { submit_fd_folder(context, setup, r); });
  }
}
