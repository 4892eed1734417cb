// PCBOARD.DAT, the conference and companion files, and the FidoNet files.
// Every binary file is checked whole before its records are used: a
// conference file whose record size is 0 or whose last record is cut
// short, and a pcbfido.cfg whose counts reach past its end, add nothing.

#include "ycfg/pcboard_cfg.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "app/config/config_lines.h"
#include "app/config/keywords_address.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ymb3/msgbase.h"

namespace {

// Turns PCBoard's text and binary setup into area definitions handed to context.submit.
// LoadPcboardAreas takes two paths from PCBOARD.DAT, read_fido loads the FidoNet data into a Fido,
// the netmail area is submitted from that, and read_conferences then walks the conference and
// companion files by one shared index. The FidoNet data has to be loaded before the conferences,
// because match_fido overwrites defaults that submit_conference has just set. Fields are picked
// out of the loaded blocks by byte offset.
constexpr size_t kCompanion = 256;
constexpr size_t kV2Conference = 243;
constexpr size_t kNetmailV2 = 396;
constexpr size_t kNetmailV3 = 594;
constexpr size_t kAddressText = 43;
constexpr size_t kAreasRecord = 81;
constexpr size_t kAkasRecord = 92;
constexpr size_t kOriginsRecord = 150;

// The context's share mode is not used: PCBoard keeps its files open.
struct DenyNone {
  // The destructor puts the saved mode back, so the early returns of LoadPcboardAreas restore it
  // too.
  explicit DenyNone(AreaFileReader& c) : context(c), saved(c.share_mode) { c.share_mode = platform::kShareDenyNone; }
  ~DenyNone() { context.share_mode = saved; }
  AreaFileReader& context;
  int saved;
};

// A line value without leading and trailing blanks and control characters.
std::string trimmed(const char* line) {
  // The casts to unsigned char below keep bytes above 127 from counting as control characters
  // where char is signed.
  const char* start = line;
  while (*start && static_cast<unsigned char>(*start) <= ' ') ++start;
  const char* end = start + std::strlen(start);
  while (end > start && static_cast<unsigned char>(end[-1]) <= ' ') --end;
  // The cut to 259 characters comes after the trimming, so leading blanks do not use up the room.
  return std::string(start, static_cast<size_t>(end - start)).substr(0, 259);
}

std::string underscored(std::string text) {
  for (char& c : text)
    if (c == ' ') c = '_';
  return text;
}

ftn_node_address parsed(const char* text) {
  ftn_node_address a;
  char domain[kFtnDomainSize];
  a.set(text, domain, sizeof domain);
  return a;
}

// What the FidoNet configuration gives.
struct Fido {
  // Set only after the bounds checks of read_fido have passed, so match_fido leaves the areas
  // alone after a damaged file or one of another version.
  unsigned version = 0;  // 0: none read
  std::string netmail;
  ftn_node_address netmail_aka;
  ForeignBlock cfg;           // version 2
  size_t conferences = 0;     // version 2: offset of the conference records
  size_t conference_count = 0;
  ForeignBlock areas, akas, origins;  // version 3
  size_t area_count = 0, aka_count = 0, origin_count = 0;
};

// One of the version-3 files: its records behind a version word of 3;
// another version, or a file that cannot be read, counts as empty.
size_t read_v3(AreaFileReader& context, const std::string& dir, const char* file, const char* options,
               ForeignBlock& block, size_t record) {
  char name[kPathBufSize];
  if (!join_path(name, dir.c_str(), file) || !context.read_file(block, name, options)) return 0;
  if (block.u16(0) != 3 || block.size() < 2) return 0;
  // The division drops a partial last record: an areas.dat of 200 bytes gives (200 - 2) / 81 = 2
  // records.
  return (block.size() - 2) / record;
}

void read_fido(AreaFileReader& context, const std::string& dir, const char* options, Fido& f) {
  char name[kPathBufSize];
  if (!join_path(name, dir.c_str(), "pcbfido.cfg") || !context.read_file(f.cfg, name, options)) return;
  char text[kPathBufSize];
  const unsigned version = f.cfg.u16(0);
  if (version == 2) {
    const size_t n = f.cfg.u16(2);
    // The offsets depend on the number of conferences: with n = 10 the netmail record starts at 4
    // + 2430 + 1168 = 3602 and the address count lies at 3602 + 396 + 230 = 4228.
    const size_t netmail = 4 + n * kV2Conference + 1168;
    const size_t addresses = netmail + kNetmailV2 + 230;
    // The count word must be known to lie in the file before it is used to measure the address
    // table, so the order of the two tests matters. The conference and netmail records lie in
    // front of it and are covered by the same check.
    if (!f.cfg.holds(addresses, 2) || !f.cfg.holds(addresses + 2, f.cfg.u16(addresses) * kAddressText)) {
      ForeignFileDamaged(name, "the records reach past the end", f.cfg.size());
      return;
    }
    f.version = 2;
    f.conferences = 4;
    f.conference_count = n;
    f.netmail = f.cfg.text(netmail + 132, kNetmailV2 - 132, text);
    const size_t m = f.cfg.u16(addresses);
    // Each address text goes to CfgAddress, and the first also becomes the netmail area's address;
    // an empty table leaves that address at its default.
    for (size_t i = 0; i < m; ++i) {
      f.cfg.text(addresses + 2 + i * kAddressText, kAddressText, text);
      if (i == 0) f.netmail_aka = parsed(text);
      CfgAddress(text);
    }
  } else if (version == 3) {
    // The version word and one netmail record must fit, which takes at least 2 + 594 = 596 bytes.
    if (!f.cfg.holds(2, kNetmailV3)) {
      ForeignFileDamaged(name, "the netmail record is cut short", f.cfg.size());
      return;
    }
    f.version = 3;
    f.netmail = f.cfg.text(2 + 132, kNetmailV3 - 132, text);
    f.area_count = read_v3(context, dir, "areas.dat", options, f.areas, kAreasRecord);
    f.aka_count = read_v3(context, dir, "akas.dat", options, f.akas, kAkasRecord);
    f.origin_count = read_v3(context, dir, "origins.dat", options, f.origins, kOriginsRecord);
    // The first record with a nonzero byte 8 gives the netmail address. The flag stops later ones
    // from replacing it, while the loop goes on so that every address reaches CfgAddress.
    bool netmail_aka = false;
    for (size_t i = 0; i < f.aka_count; ++i) {
      const ForeignBytes r = f.akas.slice(2 + i * kAkasRecord, kAkasRecord);
      const ftn_node_address aka = r.address(0);
      char printed[kFtnAddressTextSize];
      CfgAddress(aka.print(printed, nullptr, 2));
      if (!netmail_aka && r.u8(8)) {
        f.netmail_aka = aka;
        netmail_aka = true;
      }
    }
  }
}

// The FidoNet match of conference j: echo id, address, origin and (version
// 2) path.
void match_fido(const Fido& f, unsigned j, AreaDefinition& def) {
  // In both versions the first record whose number equals j ends the search, so a later duplicate
  // has no effect. Without a match def keeps what submit_conference gave it.
  char text[kPathBufSize];
  if (f.version == 2) {
    for (size_t i = 0; i < f.conference_count; ++i) {
      const ForeignBytes r = f.cfg.slice(f.conferences + i * kV2Conference, kV2Conference);
      if (r.u16(0) != j) continue;
      def.set_echoid(underscored(r.text(2, 60, text)).c_str());
      def.aka = parsed(r.text(128, 25, text));
      def.set_origin_text(r.text(153, 90, text));
      SetForeignPath(def, r.text(62, 66, text));
      return;
    }
  } else if (f.version == 3) {
    for (size_t i = 0; i < f.area_count; ++i) {
      const ForeignBytes r = f.areas.slice(2 + i * kAreasRecord, kAreasRecord);
      if (r.u16(0) != j) continue;
      // Unlike in version 2, the echo id is passed on without underscored, and the path from the
      // conference file stays.
      def.set_echoid(r.text(2, 60, text));
      // Indexes beyond the files give no address and no origin.
      if (const size_t k = r.u16(62); k < f.aka_count) def.aka = f.akas.address(2 + k * kAkasRecord);
      // The index counts from 0 and the 2 skips the version word: origin 3 starts at 2 + 3 * 150 =
      // 452.
      if (const size_t k = r.u16(64); k < f.origin_count)
        def.set_origin_text(f.origins.text(2 + k * kOriginsRecord, kOriginsRecord, text));
      return;
    }
  }
}

// Sets defaults from the conference record c and the companion record add, then applies
// match_fido, and only then tests for the echo id NETMAIL, since the match may have changed it. A
// conference without a name or path is skipped, but the others keep their numbers because j is a
// position in the file.
void submit_conference(AreaFileReader& context, const Fido& f, const ForeignBytes& c, const ForeignBytes& add,
                       unsigned j) {
  char name[kPathBufSize], path[kPathBufSize], extra[kPathBufSize];
  c.text(0, 18, name);
  c.text(27, c.size(), path);
  if (!name[0] || !path[0]) return;
  AreaDefinition def;
  def.format = kFormatPcb;
  switch (const unsigned kind = add.u8(127)) {
    case 1: case 3: SetForeignKind(context, def, kAreaEmail); break;
    case 2: case 4:
      def.type = kAreaNews;
      def.attributes = context.news_attributes;
      break;
    case 5: SetForeignKind(context, def, kAreaEcho); break;
    default:
      (void)kind;
      // When the companion byte names no known kind, byte 19 of the conference record decides
      // between echo and local.
      SetForeignKind(context, def, c.u8(19) ? kAreaEcho : kAreaLocal);
      break;
  }
  // These flags follow the switch because the news case assigns the attributes as a whole and
  // would wipe bits set earlier.
  if (add.u8(1)) def.attributes.set(kAttrRo);
  if (c.u8(18)) def.attributes.set(kAttrPvt);
  def.board = j;
  SetForeignPath(def, path);
  add.text(208, kCompanion - 208, extra);
  // The companion text continues the name with nothing between them: "Gener" and "al" give
  // "General".
  const std::string desc = std::string(name) + extra;
  def.set_desc(desc.c_str());
  char echoid[kPathBufSize];
  copy_bounded(echoid, desc.c_str(), 45);
  def.set_echoid(underscored(echoid).c_str());
  match_fido(f, j, def);
  if (strcasecmp(def.echoid, "NETMAIL") == 0) SetForeignKind(context, def, kAreaNet);
  context.submit(def);
}

void read_conferences(AreaFileReader& context, const Fido& f, const std::string& base, const char* options) {
  const std::string conf_name = base + ".@@@", add_name = base + ".add";
  ForeignBlock conf, add;
  if (!context.read_file(conf, conf_name.c_str(), options) || !context.read_file(add, add_name.c_str(), options))
    return;
  // The conference file states its own record size, while companion records have a fixed one. A
  // size of 0 must be caught before the remainder and division below.
  const size_t size = conf.u16(0);
  if (conf.size() < 2 || size == 0) {
    ForeignFileDamaged(conf_name.c_str(), conf.size() < 2 ? "the header is cut short" : "a record size of 0", 0);
    return;
  }
  // With a record size of 100, a file of 252 bytes leaves 50 over and is reported at 202, where
  // the partial record starts.
  if (const size_t rest = (conf.size() - 2) % size) {
    ForeignFileDamaged(conf_name.c_str(), "the last record is cut short", conf.size() - rest);
    return;
  }
  if (const size_t rest = add.size() % kCompanion) {
    ForeignFileDamaged(add_name.c_str(), "the last record is cut short", add.size() - rest);
    return;
  }
  const size_t count = (conf.size() - 2) / size;
  for (size_t j = 0; j < count; ++j)
    submit_conference(context, f, conf.slice(2 + j * size, size), add.slice(j * kCompanion, kCompanion),
                      static_cast<unsigned>(j));
}

}  // namespace

void LoadPcboardAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadPcboardAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), nullptr, context.pcboard_path);
  // A second call is needed because PCBOARDPATH ranks before the environment variable; it runs
  // only while no directory has been found.
  if (!dir[0]) ProgramDirectory(dir, nullptr, program_env::kPcboard, context.area_path);
  if (context.pcboard_path && !context.pcboard_path[0]) copy_bounded(context.pcboard_path, dir, kPathBufSize);
  const DenyNone deny_none(context);
  const char* options = args.options.c_str();

  char name[kPathBufSize];
  if (!add_path_copy(name, dir, "PCBOARD.DAT")) return;
  yfile file;
  if (!context.open(file, name, "rt", options)) return;
  std::string conference_file, fido_dir;
  {
    ConfigLineReader lines(file, 256);
    // Values in PCBOARD.DAT are known by line number alone, so counting must start at 1. The
    // enclosing block ends the line reader's life before the file under it is closed.
    for (int number = 1; char* line = lines.next(); ++number) {
      if (number == 31) conference_file = trimmed(line);
      if (number == 324) fido_dir = trimmed(line);
    }
  }
  file.fclose();

  // Names in PCBOARD.DAT are PCBoard's own: a relative one lies in its
  // directory, not in whatever directory this program runs in.
  Fido fido;
  char fido_path[kPathBufSize];
  if (!fido_dir.empty() && join_path(fido_path, dir, fido_dir.c_str())) read_fido(context, fido_path, options, fido);
  // The netmail area needs only its path from the FidoNet files, so it is submitted even when no
  // conference file is named.
  if (!fido.netmail.empty()) {
    AreaDefinition def;
    SetForeignKind(context, def, kAreaNet);
    def.format = static_cast<uint32_t>(context.msg_format);
    def.aka = fido.netmail_aka;
    SetForeignPath(def, fido.netmail.c_str());
    def.set_desc("PCBoard Netmail (*.MSG)");
    def.set_foreign_echoid("NETMAIL.MSG");
    context.submit(def);
  }
  if (conference_file.empty()) return;
  char base[kPathBufSize];
  if (!join_path(base, dir, conference_file.c_str())) return;
  read_conferences(context, fido, base, options);
}
