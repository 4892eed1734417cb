// portal.cfg and portal.are. Portal announces neither file; both are still
// recorded as configuration sources.

#include "ycfg/portal.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/config/config_reader.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

// Reads Portal's configuration block and area file into area definitions. LoadPortalAreas first
// settles the directory and file name, from its argument or from POPCMDLINE, then loads one
// 10240-byte block that address_of consults for the address of each area. The system areas are
// submitted from that block before portal.are is read, so they remain even if portal.are cannot be
// used.
constexpr size_t kConfigBlock = 10240;
constexpr size_t kAreaRecord = 1024;

// What Portal's command line says.
struct CommandLine {
  // 0 stands for no task and selects the plain portal.cfg.
  unsigned task = 0;
  std::string dir;
  std::string file;
};

// The value of a "-T" or "-H" word: the rest of the word, else the next word.
const char* option_value(const std::vector<std::string>& words, size_t& i) {
  if (words[i].size() > 2) return words[i].c_str() + 2;
  // Moving i on consumes the value, so the caller's loop does not take the word after a lone "-H"
  // for a file name.
  if (i + 1 < words.size()) return words[++i].c_str();
  return "";
}

CommandLine parse_command_line(const char* text) {
  std::vector<std::string> words;
  for (const char* p = text; *p;) {
    while (*p == ' ' || *p == '\t') ++p;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t') ++p;
    // Blanks at the end of the text leave p at start, which must not add an empty word.
    if (p > start) words.emplace_back(start, p);
  }
  CommandLine out;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // An option as on an AREAFILE line: a path of this system starts with
    // "/" too, and names the file.
    if (!ReaderArguments::is_option(w.c_str())) {
      out.file = w;
    } else if (w[0] == '-' && w.size() >= 2 && std::toupper(static_cast<unsigned char>(w[1])) == 'T') {
      // The remainder keeps the number to two digits: "-T107" gives 7 and so portal07.cfg. A value
      // without digits gives 0, the same as no task.
      out.task = static_cast<unsigned>(std::strtoul(option_value(words, i), nullptr, 10)) % 100;
    } else if (w[0] == '-' && w.size() >= 2 && std::toupper(static_cast<unsigned char>(w[1])) == 'H') {
      out.dir = option_value(words, i);
    }
  }
  return out;
}

// Address n of the table; the main address's number for 0.
ftn_node_address address_of(const ForeignBytes& cfg, unsigned n) {
  if (n == 0) n = cfg.u8(645);
  // The table starts at 646 in steps of 8 bytes: if n is 0 and byte 645 holds 2, the address is
  // read at 646 + 16 = 662.
  return cfg.address(646 + 8 * static_cast<size_t>(n));
}

// A board from 1 to 200 wins over the path. With any other number the path decides, and a blank
// one submits nothing.
void submit_system(AreaFileReader& context, const ForeignBytes& cfg, uint32_t type, unsigned board, const char* path,
                   const char* desc, const char* echoid) {
  AreaDefinition def;
  if (board >= 1 && board <= 200) {
    def.format = kFormatHudson;
    def.board = board;
  } else if (!is_blank_text(path)) {
    def.format = static_cast<uint32_t>(context.msg_format);
    SetForeignPath(def, path);
  } else {
    return;
  }
  def.aka = address_of(cfg, 0);
  SetForeignKind(context, def, type);
  def.set_desc(desc);
  def.set_foreign_echoid(echoid);
  context.submit(def);
}

void submit_record(AreaFileReader& context, const ForeignBytes& cfg, const ForeignBytes& r) {
  if (r.u8(0) == 0) return;
  AreaDefinition def;
  // Byte 510 is the record's address number; 0 takes the main address through address_of.
  def.aka = address_of(cfg, r.u8(510));
  SetForeignKind(context, def, kAreaEcho);
  def.format = static_cast<uint32_t>(context.msg_format);
  char text[kPathBufSize];
  def.set_desc(r.ptext(467, 40, text));
  def.set_echoid(r.ptext(80, 32, text));
  def.set_origin_text(r.ptext(179, 50, text));
  context.submit(def);
}

}  // namespace

void LoadPortalAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadPortalAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  CommandLine line;
  // With a directory word POPCMDLINE is not looked at, so line stays empty and the file is
  // portal.cfg.
  if (const char* word = args.first_plain()) {
    ProgramDirectory(dir, word, nullptr, nullptr);
  } else {
    if (const char* env = std::getenv("POPCMDLINE")) line = parse_command_line(env);
    ProgramDirectory(dir, line.dir.empty() ? nullptr : line.dir.c_str(), nullptr, context.area_path);
  }
  char name[kPathBufSize];
  if (!line.file.empty()) {
    // A file named on the command line is used as it stands, without dir; portal.are is still
    // looked for in dir.
    copy_bounded(name, line.file.c_str(), sizeof name);
  } else {
    char file[24];
    if (line.task) std::snprintf(file, sizeof file, "portal%02u.cfg", line.task);
    else std::snprintf(file, sizeof file, "portal.cfg");
    if (!join_path(name, dir, file)) return;
  }
  const char* options = args.options.c_str();
  ForeignBlock file;
  if (!ReadForeignSetup(context, file, name, options, kConfigBlock, false)) return;
  const ForeignBytes cfg = file.slice(0, kConfigBlock);
  char path[kPathBufSize];
  submit_system(context, cfg, kAreaNet, cfg.u8(6836), cfg.text(6265, 161, path), "Portal Netmail", "NETMAIL");
  submit_system(context, cfg, kAreaEcho, 0, cfg.text(6426, 80, path), "Portal Bad Msgs", "ECHO_BAD");
  submit_system(context, cfg, kAreaEcho, 0, cfg.text(6506, 80, path), "Portal Saved Dupes", "ECHO_DUPES");
  if (!join_path(name, dir, "portal.are")) return;
  ForeignBlock areas;
  if (!context.read_file(areas, name, options, false)) return;
  // A length of 2500 leaves 452 over and is reported at 2048. None of the records is then
  // submitted, not even the two whole ones.
  if (const size_t rest = areas.size() % kAreaRecord) {
    ForeignFileDamaged(name, "the last record is cut short", areas.size() - rest);
    return;
  }
  for (size_t at = 0; at < areas.size(); at += kAreaRecord) submit_record(context, cfg, areas.slice(at, kAreaRecord));
}
