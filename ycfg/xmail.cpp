// XMAIL.CFG and AREAS.XM. A Hudson area's board is its record number, in
// which records not in use count and records of an unknown base do not.

#include "ycfg/xmail.h"

#include <cstring>

#include "app/config/config_reader.h"
#include "app/config/keyword_handlers.h"
#include "app/config/keywords_address.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ycfg/foreign_block.h"
#include "ycfg/text_lines.h"
#include "ymb3/msgbase.h"

namespace {

// Reads xMail's keyword file and then its fixed-size area records, submitting an area definition
// for each usable one. The keyword file comes first, as it fills in the Hudson directory and the
// addresses before any record is handed on. Record numbers are counted in LoadXMailAreas and
// passed to submit_record, which uses them as Hudson boards.
constexpr size_t kAreaRecord = 400;

constexpr uint16_t kAka = 0x13A4;
constexpr uint16_t kAddress = 0x4B51;
constexpr uint16_t kHudsonDir = 0x213E;  // "MessageBase"
constexpr uint16_t kOrigin = 0x4CE5;
constexpr uint16_t kNetmail = 0xE42E;
// The switch in ReadXMailCfg compares hashes, so a mistyped constant would quietly skip its
// keyword; here it stops the build instead.
static_assert(kAka == keyword_crc("AKA") && kHudsonDir == keyword_crc("MESSAGEBASE") && kOrigin == keyword_crc("ORIGIN") && kNetmail == keyword_crc("NETMAIL"));

// The base byte's format; 0 for a base xMail does not list.
uint32_t format_of(const AreaFileReader& context, unsigned base) {
  switch (base) {
    case 0: return kFormatHudson;
    case 1: return static_cast<uint32_t>(context.msg_format);
    case 3: return kFormatSquish;
    case 4: return kFormatJam;
    default: return 0;
  }
}

// Expects a record whose base format_of knows; the caller filters out the others. A Hudson area
// gets a board and no path, the other formats a shortened path and no board.
void submit_record(AreaFileReader& context, const ForeignBytes& r, unsigned number) {
  AreaDefinition def;
  def.format = format_of(context, r.u8(103));
  char text[kPathBufSize];
  if (def.format == kFormatHudson) def.board = number;
  else SetForeignPath(def, ShortenBaseName(r.ptext(104, 60, text)));
  def.set_desc(r.ptext(41, 60, text));
  def.set_echoid(r.ptext(0, 40, text));
  def.set_origin_text(r.ptext(169, 60, text));
  def.aka = r.address(230);
  const unsigned kind = r.u8(102);
  // Kind 1 is netmail and 2 is local; any other value, such as 0 or 7, is taken as echomail.
  SetForeignKind(context, def, kind == 1 ? kAreaNet : kind == 2 ? kAreaLocal : kAreaEcho);
  context.submit(def);
}

}  // namespace

char* ShortenBaseName(char* path) {
  if (std::strlen(path) <= 8) return path;
  char* name = path;
  for (char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  // Cuts in the caller's buffer, leaving the directory alone: "C:\MSG\LONGFILENAME" becomes
  // "C:\MSG\LONGFILE".
  if (std::strlen(name) > 8) name[8] = '\0';
  return path;
}

void ReadXMailCfg(AreaFileReader& context, const char* name, const char* options) {
  yfile file;
  if (!context.open(file, name, "rb", options)) return;
  ForEachKeywordLine(file, 512, ";", [&](uint16_t crc, char* value) {
    switch (crc) {
      case kAka:
      case kAddress: CfgAddress(value); break;
      case kHudsonDir: context.fill_directory(context.hudson_path, value); break;
      case kOrigin: AddOrigin(value); break;
      case kNetmail: {
        AreaDefinition def;
        SetForeignKind(context, def, kAreaNet);
        def.format = static_cast<uint32_t>(context.msg_format);
        SetForeignPath(def, value);
        def.set_desc("xMail Netmail");
        def.set_foreign_echoid("NETMAIL");
        context.submit(def);
        break;
      }
      default: break;
    }
  });
  file.fclose();
}

void LoadXMailAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadXMailAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kXMail, context.area_path);
  const char* options = args.options.c_str();
  char name[kPathBufSize];
  // A path that cannot be joined only skips the keyword file; the area records are still tried.
  if (join_path(name, dir, "XMAIL.CFG")) ReadXMailCfg(context, name, options);
  if (!join_path(name, dir, "AREAS.XM")) return;
  unsigned number = 0;
  ForEachForeignRecord(context, name, options, 0, kAreaRecord, [&](const ForeignBytes& r) {
    // An empty echo id marks a record not in use. With a Hudson record, an unused one, one of base
    // 2 and another Hudson record, the two Hudson areas get boards 1 and 3.
    if (r.u8(0) == 0) {
      ++number;
    } else if (format_of(context, r.u8(103))) {
      submit_record(context, r, ++number);
    }
  });
}
