// sysmsg.dat and system*.dat. The records of sysmsg.dat vary in length, so
// the whole file is walked first: a record whose texts reach past the end
// (or bytes left behind the last record) means the file is damaged, and
// nothing of it is added.

#include "ycfg/opus.h"

#include <algorithm>
#include <string>
#include <strings.h>
#include <vector>

#include "app/config/config_reader.h"
#include "yall/dirsearch.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/ysearch.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

constexpr size_t kFixedPart = 142;
constexpr size_t kSystemFile = 512;

// The length of a whole record at at (fixed part and texts), 0 when its
// fixed part is incomplete.
size_t record_length(const ForeignBytes& file, size_t at) {
  if (!file.holds(at, kFixedPart)) return 0;
  size_t length = kFixedPart;
  for (size_t i = 118; i <= 125; ++i) length += file.u8(at + i);
  return length + 4 * static_cast<size_t>(file.u8(at + 126)) + file.u16(at + 128);
}

// The text of n bytes at offset (not terminated in the file).
char* counted_text(const ForeignBytes& r, size_t offset, size_t n, char (&dest)[kPathBufSize]) {
  return r.text(offset, n, dest);
}

void set_kind(const AreaFileReader& context, AreaDefinition& def, unsigned flags) {
  SetForeignKind(context, def, (flags & 0x01) ? kAreaNet : (flags & 0x20) ? kAreaEcho : kAreaLocal);
}

void submit_record(AreaFileReader& context, const ForeignBytes& r) {
  AreaDefinition def;
  def.format = static_cast<uint32_t>(context.msg_format);
  set_kind(context, def, r.u8(94));
  char text[kPathBufSize];
  size_t at = kFixedPart;
  SetForeignPath(def, counted_text(r, at, r.u8(118), text));
  at += r.u8(118);
  def.set_desc(counted_text(r, at, r.u8(119), text));
  at += r.u8(119) + r.u8(120);
  def.set_origin_text(counted_text(r, at, r.u8(121), text));
  def.set_echoid(r.u8(32) ? r.text(32, 32, text) : r.text(0, 32, text));
  const ftn_node_address aka = r.address(110);
  if (aka.net != 0) def.aka = aka;
  context.submit(def);
}

bool read_sysmsg(AreaFileReader& context, const char* dir, const char* options) {
  char name[kPathBufSize];
  if (!join_path(name, dir, "sysmsg.dat")) return false;
  ForeignBlock file;
  if (!context.read_file(file, name, options)) return false;
  std::vector<size_t> records;
  for (size_t at = 0; at < file.size();) {
    const size_t length = record_length(file, at);
    if (length == 0 || length > file.size() - at) {
      ForeignFileDamaged(name, length ? "a record's texts reach past the end" : "the last record is cut short", at);
      return true;
    }
    records.push_back(at);
    at += length;
  }
  for (size_t at : records) submit_record(context, file.slice(at, record_length(file, at)));
  return true;
}

void read_system_files(AreaFileReader& context, const char* dir, const char* options) {
  ydirectory listing;
  if (!listing.open(dir)) return;
  // The listing's order is the file system's; sorted, the areas come in
  // the same order on every run.
  std::vector<std::string> names;
  while (listing.next())
    if (listing.is_file() && wildcard_match(listing.name(), "system*.dat", true)) names.emplace_back(listing.full_path());
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  });
  for (const std::string& name : names) {
    ForeignBlock file;
    if (!ReadForeignSetup(context, file, name.c_str(), options, kSystemFile)) continue;
    const ForeignBytes r = file.slice(0, kSystemFile);
    char path[kPathBufSize], desc[kPathBufSize], echoid[kPathBufSize];
    r.text(386, 480 - 386, path);
    r.text(336, 386 - 336, desc);
    if (!path[0] || !desc[0]) continue;
    AreaDefinition def;
    def.format = static_cast<uint32_t>(context.msg_format);
    set_kind(context, def, r.u8(4));
    SetForeignPath(def, path);
    def.set_desc(desc);
    def.set_echoid(r.text(480, 32, echoid));
    context.submit(def);
  }
}

}  // namespace

void LoadOpusAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadOpusAreas");
  ReaderArguments args(arguments);
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kOpus, context.area_path);
  const char* options = args.options.c_str();
  if (!read_sysmsg(context, dir, options)) read_system_files(context, dir, options);
}
