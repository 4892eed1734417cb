// timed.cfg: keyword lines; the area lines, and the keywords that hand a
// tosser's configuration to that tosser's reader.

#include "ycfg/timed.h"

#include <cctype>
#include <cstring>
#include <string>

#include "app/config/keyword_handlers.h"
#include "app/config/keywords_address.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/ossvc.h"
#include "yall/paths.h"
#include "ycfg/fastecho.h"
#include "ycfg/fmail.h"
#include "ycfg/squish_cfg.h"
#include "ycfg/text_lines.h"
#include "ymb3/msgbase.h"

namespace {

void submit_area(AreaFileReader& context, uint32_t type, char* value, const char* origin) {
  // The order is description, area name, path, each a word or a quoted text; p then stands at the
  // options. A line short of any of the three is dropped.
  char* p = value;
  char* desc = NextForeignToken(p);
  char* echoid = NextForeignToken(p);
  char* path = NextForeignToken(p);
  if (!desc || !echoid || !path) return;
  AreaDefinition def;
  def.type = type;
  def.set_desc(desc);
  def.set_echoid(echoid);
  // A Hudson area has its board number where others have their path, so "12" gives board 12. The
  // number is taken before the format is known.
  def.board = static_cast<uint32_t>(text_to_long(path));
  // The first of the format options in this order, wherever it stands.
  if (find_nocase("-$", p)) def.format = kFormatSquish;
  else if (find_nocase("-J", p)) def.format = kFormatJam;
  else if (find_nocase("-H", p)) def.format = kFormatHudson;
  else def.format = static_cast<uint32_t>(context.msg_format);
  // For Hudson the word is a number and no file path, so it is stored as it stands and does not go
  // through SetForeignPath.
  if (def.format == kFormatHudson) def.set_path(path);
  else SetForeignPath(def, path);
  // The search covers the rest of the line, and the address text starts right behind the two
  // characters of the option.
  if (const char* aka = find_nocase("-p", p)) def.aka = ParseAkaOver(context.primary_aka, aka + 2);
  def.attributes = type == kAreaNet ? context.net_attributes
                   : type == kAreaLocal ? context.local_attributes
                                        : context.echo_attributes;
  def.set_origin_text(origin);
  context.submit(def);
}

// A tosser's configuration named in timed.cfg: its directory to its reader.
void read_tosser(AreaFileReader& context, ForeignReader reader, char* value) {
  // The keyword names a file but the readers expect a directory: "C:\FE\FASTECHO.CFG" is handed on
  // as "C:\FE". The cut is made in the line buffer, which is not used again for this line.
  CutAtLastSlash(value);
  reader(context, value);
}
// The same for a tosser whose reader is reached through the dispatch (it
// may not be part of this build).
void dispatch_tosser(AreaFileReader& context, uint16_t key, char* value) {
  CutAtLastSlash(value);
  DispatchAreaFile(context, key, value);
}

}  // namespace

char* CutAtLastSlash(char* path) {
  // A slash is looked for only when there is no backslash at all. "/tim/fmail.cfg" becomes "/tim",
  // and "/fmail.cfg" becomes an empty text.
  char* cut = std::strrchr(path, '\\');
  if (!cut) cut = std::strrchr(path, '/');
  if (cut) *cut = '\0';
  return path;
}

void ReadTimedCfg(AreaFileReader& context, const char* dir, const char* name, const char* options,
                  char (&origin)[kForeignOriginSize], int depth) {
  YTRACK("ReadTimedCfg");
  // Counts from 0 for the main file; this ends a file that includes itself, directly or through
  // others.
  if (depth > kForeignIncludeDepth) return;
  yfile file;
  if (!context.open(file, name, "rb", options)) return;
  ForEachKeywordLine(file, 512, ";", [&](uint16_t crc, char* value) {
    switch (crc) {
      case keyword_crc("ECHOAREA"): submit_area(context, kAreaEcho, value, origin); break;
      case keyword_crc("NETAREA"): submit_area(context, kAreaNet, value, origin); break;
      case keyword_crc("LOCALAREA"): submit_area(context, kAreaLocal, value, origin); break;
      case keyword_crc("INCLUDE"): {
        char included[kPathBufSize];
        // The included file is read at once and in full, so its areas come before those of the
        // lines behind the include, and an origin it sets stays in force for them.
        if (join_path(included, dir, value)) ReadTimedCfg(context, dir, included, options, origin, depth + 1);
        break;
      }
      case keyword_crc("ORIGIN"): copy_bounded(origin, value, sizeof origin); break;
      case keyword_crc("ADDRESS"): CfgAddress(value); break;
      case keyword_crc("NAME"): AddUserName(value); break;
      case keyword_crc("HUDSONPATH"): context.fill_directory(context.hudson_path, value); break;
      // The directory of the JAM bases' log of new mail is where the JAM
      // bases are.
      case keyword_crc("JAMLOG"): context.fill_directory(context.jam_path, value); break;
      case keyword_crc("LASTREAD"):
        // The pointer may be null, and the line is then passed over; otherwise it must point to at
        // least kPathBufSize bytes.
        if (context.lastread_name) copy_bounded(context.lastread_name, value, kPathBufSize);
        break;
      case keyword_crc("SQUISHOFFSET"): context.squish_user_number = text_to_long(value); break;
      case keyword_crc("SQUISHCFG"): {
        // Builds the "-c" form that LoadSquishAreas takes as a file name. The string gives it a
        // writable text of its own. With an empty value the option names nothing and the variable
        // SQUISH decides. The origin in force here does not carry over, since that reader starts
        // with an empty one.
        std::string text = std::string("-c") + value;
        LoadSquishAreas(context, text.data());
        break;
      }
      case keyword_crc("FASTECHOCFG"): read_tosser(context, LoadFastEchoAreas, value); break;
      case keyword_crc("FMAILCFG"): read_tosser(context, LoadFMailAreas, value); break;
      // The dispatch knows the tosser by its own key, not by the keyword of timed.cfg, so the key
      // is replaced here.
      case keyword_crc("GECHOCFG"): dispatch_tosser(context, keyword_crc("GECHO"), value); break;
      case keyword_crc("IMAILCFG"): dispatch_tosser(context, keyword_crc("IMAIL"), value); break;
      case keyword_crc("XMAILCFG"): dispatch_tosser(context, keyword_crc("XMAIL"), value); break;
      default: break;
    }
  });
  file.fclose();
}

void LoadTimedAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadTimedAreas");
  ReaderArguments args(arguments);
  std::string file_name = "timed.cfg";
  char dir[kPathBufSize];
  ConfigFileArguments(args, '=', file_name, dir, program_env::kTimed);
  char name[kPathBufSize];
  if (!join_path(name, dir, file_name.c_str())) return;
  char origin[kForeignOriginSize] = {};
  // The directory goes along with the full name because includes are joined to it at every depth.
  ReadTimedCfg(context, dir, name, args.options.c_str(), origin);
}
