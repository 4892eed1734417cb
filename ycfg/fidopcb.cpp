// FIDOPCB.CFG. The areas are submitted when the whole file has been read,
// since the address and the origin text may follow the lines that name
// the areas.

#include "ycfg/fidopcb.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/config/config_reader.h"
#include "app/config/map_path.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ycfg/text_lines.h"
#include "ymb3/msgbase.h"

namespace {

// Reads the keyword file into a FidoPcb record and then turns that record into area definitions.
// Each line arrives as the CRC of its keyword and a value, and the switch stores the value or
// extends the latest area entry. Once the file is closed, netmail, matrix, lost mail and the echo
// areas are submitted in that order, sharing one address. The PCBoard directory is the exception:
// it goes into the configuration while lines are still being read.
constexpr uint16_t kArea = 0x010B;
constexpr uint16_t kAreaSubdir = 0x90E4;
constexpr uint16_t kOrigin = 0x4CE5;
constexpr uint16_t kTag = 0x5B36;
constexpr uint16_t kMail = 0x6A39;
constexpr uint16_t kMatrixDir = 0x7F80;
constexpr uint16_t kLostDir = 0x7C78;
constexpr uint16_t kPcboard = 0x84EC;
static_assert(kArea == keyword_crc("AREA") && kOrigin == keyword_crc("ORIGIN") && kPcboard == keyword_crc("PCBOARD"));

struct Entry {
  std::string echoid;
  std::string dir;
  // Set once dir ends in a base name of its own, so that MSGS is not appended.
  bool extended = false;
};

// A directory as FidoPCB writes it: its own separator appended.
std::string directory(const char* text) {
  // Empty text stays empty and gets no separator, so it never turns into a root directory.
  std::string dir = text;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir;
}

struct FidoPcb {
  std::vector<Entry> entries;
  ftn_node_address aka;
  std::string tag, netmail, matrix, lost;
};

void submit(AreaFileReader& context, const FidoPcb& cfg, uint32_t format, uint32_t type, const std::string& path,
            const char* desc, const char* echoid, bool foreign) {
  AreaDefinition def;
  def.format = format;
  SetForeignKind(context, def, type);
  def.aka = cfg.aka;
  SetForeignPath(def, path.c_str());
  // The tag line is passed on just for PCBoard areas; netmail in another format goes without it.
  if (format == kFormatPcb) def.set_origin_text(cfg.tag.c_str());
  if (desc) def.set_desc(desc);
  if (foreign) def.set_foreign_echoid(echoid);
  else def.set_echoid(echoid);
  context.submit(def);
}

}  // namespace

void LoadFidoPcbAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadFidoPcbAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kFidoPcb, context.area_path);
  char name[kPathBufSize];
  if (!join_path(name, dir, "FIDOPCB.CFG")) return;
  yfile file;
  if (!context.open(file, name, "rb", args.options.c_str())) return;
  FidoPcb cfg;
  ForEachKeywordLine(file, 512, ";", [&](uint16_t crc, char* value) {
    switch (crc) {
      case kArea: {
        char* p = value;
        // The first token is skipped. Tokens 1, NET.TEST and C:\NET give the echo id NET.TEST and
        // the directory C:\NET\, submitted as C:\NET\MSGS.
        NextForeignToken(p);
        const char* echoid = NextForeignToken(p);
        const char* area_dir = NextForeignToken(p);
        Entry e;
        e.echoid.assign(echoid ? echoid : "", 0, 80);
        e.dir = directory(area_dir ? area_dir : "");
        cfg.entries.push_back(e);
        break;
      }
      case kAreaSubdir:
        if (!cfg.entries.empty()) {
          cfg.entries.back().dir += value;
          cfg.entries.back().extended = true;
        }
        break;
      case kOrigin: {
        char domain[kFtnDomainSize];
        // Starting from a fresh address keeps parts of an earlier line from carrying over; the
        // parsed domain is dropped.
        cfg.aka = ftn_node_address();
        cfg.aka.parse(value, domain, sizeof domain);
        break;
      }
      case kTag: cfg.tag.assign(value, 0, 79); break;
      case kMail: cfg.netmail = directory(value); break;
      case kMatrixDir: cfg.matrix = value; break;
      case kLostDir: cfg.lost = value; break;
      case kPcboard:
        if (context.pcboard_path && *value) {
          char mapped[kPathBufSize];
          // MapPath works on the buffer it is given, so the value is copied first.
          copy_bounded(mapped, value, sizeof mapped);
          MapPath(mapped, kMapPathIn, sizeof mapped);
          set_dir_path(context.pcboard_path, mapped);
        }
        break;
      default: break;
    }
  });
  file.fclose();

  submit(context, cfg, static_cast<uint32_t>(context.msg_format), kAreaNet, cfg.netmail, "FidoPCB Mailer Netmail",
         "NETMAIL", true);
  // Matrix and lost mail are optional and tested while still raw, because adding the file name
  // would make an empty setting look like a path.
  if (!cfg.matrix.empty())
    submit(context, cfg, kFormatPcb, kAreaNet, directory(cfg.matrix.c_str()) + "MATRIX", "FidoPCB Matrix Board",
           "MATRIX", true);
  if (!cfg.lost.empty())
    submit(context, cfg, kFormatPcb, kAreaEcho, directory(cfg.lost.c_str()) + "LOST", "FidoPCB Lost Mail Board", "LOST",
           true);
  for (const Entry& e : cfg.entries)
    submit(context, cfg, kFormatPcb, kAreaEcho, e.extended ? e.dir : e.dir + "MSGS", nullptr, e.echoid.c_str(), false);
}
