// TMAIL.CFG: keyword lines; while it is read the context's base directory
// is the Terminate directory, so that the lists it names and their
// relative paths are found there.

#include "ycfg/terminate.h"

#include <cctype>
#include <string>

#include "app/area/area_list.h"
#include "app/config/keyword_handlers.h"
#include "app/config/keywords_address.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "ycfg/areasbbs.h"
#include "ycfg/text_lines.h"
#include "ymb3/msgbase.h"

namespace {

// The value with the Terminate directory in front, in buffer.
char* prefixed(const AreaFileReader& context, const char* value, char (&buffer)[kPathBufSize]) {
  // The value sits in the line buffer, so it is copied to one with the room of a full path before
  // the directory goes in front.
  copy_bounded(buffer, value, sizeof buffer);
  context.prefix_base_dir(buffer, sizeof buffer);
  return buffer;
}

void submit_netmail(AreaFileReader& context, const char* value, const char* origin) {
  AreaDefinition def;
  def.type = kAreaNet;
  def.attributes = context.net_attributes;
  def.format = static_cast<uint32_t>(context.msg_format);
  def.set_desc("Terminate Netmail");
  def.set_foreign_echoid("NETMAIL");
  char path[kPathBufSize];
  SetForeignPath(def, prefixed(context, value, path));
  def.set_origin_text(origin);
  context.submit(def);
}

// The value is an area name and a text, each cut in place; if either is missing the line has no
// effect.
void set_description(char* value) {
  char* p = value;
  char* echoid = NextForeignToken(p);
  if (!echoid) return;
  char* desc = NextForeignToken(p);
  if (!desc) return;
  // An unquoted text ends at the first blank, so underscores stand for blanks: "General_Chat"
  // becomes "General Chat". Trimming comes second because a trailing underscore has by then become
  // a blank.
  replace_char(desc, '_', ' ');
  trim_right(desc);
  // Without an area catalog there is nowhere to put the description, and it is dropped.
  if (g_area_catalog) SetAreaDesc(echoid, desc);
}

}  // namespace

void ReadTerminateCfg(AreaFileReader& context, const char* name, const char* options,
                      char (&origin)[kForeignOriginSize]) {
  YTRACK("ReadTerminateCfg");
  yfile file;
  if (!context.open(file, name, "rb", options)) return;
  // Lines act in file order: the netmail area gets the origin read so far, and an origin line
  // behind it comes too late.
  ForEachKeywordLine(file, 512, "%", [&](uint16_t crc, char* value) {
    char buffer[kPathBufSize];
    switch (crc) {
      case keyword_crc("NETMAIL"): submit_netmail(context, value, origin); break;
      // Relies on the base directory that LoadTerminateAreas sets before the call; the same holds
      // for the netmail path and the echo list.
      case keyword_crc("AREAFILE"): LoadAreasBbs(context, prefixed(context, value, buffer)); break;
      case keyword_crc("ECHOFILE"): LoadEchoList(prefixed(context, value, buffer)); break;
      case keyword_crc("DESC"): set_description(value); break;
      case keyword_crc("ORIGIN"): copy_bounded(origin, value, sizeof origin); break;
      case keyword_crc("NAME"): AddUserName(value); break;
      case keyword_crc("ADDRESS"): CfgAddress(value); break;
      default: break;
    }
  });
  file.fclose();
}

void LoadTerminateAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadTerminateAreas");
  ReaderArguments args(arguments);
  std::string file_name = "TMAIL.CFG";
  char dir[kPathBufSize];
  ConfigFileArguments(args, ':', file_name, dir, program_env::kTerminate);
  char name[kPathBufSize];
  if (!join_path(name, dir, file_name.c_str())) return;
  // The second name is tried whenever the first file is missing, also when "-C" named it. Whether
  // tm.cfg exists shows only when ReadTerminateCfg opens it.
  if (!file_exists(name) && !join_path(name, dir, "tm.cfg")) return;

  copy_bounded(context.base_dir, dir, sizeof context.base_dir);
  char origin[kForeignOriginSize] = {};
  ReadTerminateCfg(context, name, args.options.c_str(), origin);
  // Reached even when the file could not be opened, so no later reader finds its relative paths
  // put into the Terminate directory.
  context.base_dir[0] = '\0';
}
