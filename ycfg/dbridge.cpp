// D'Bridge: DBRIDGE.PRM by line numbers, and the area records. The layouts
// hold the same fields at three sets of offsets (the 587-byte one, the
// 601-, 606- and 1779-byte ones one byte further, and the pair of files),
// so one submit works from a table of offsets.

#include "ycfg/dbridge.h"

#include <cctype>
#include <cstdio>
#include <strings.h>

#include "app/config/config_lines.h"
#include "app/config/keywords_address.h"
#include "yall/fatal.h"
#include "yall/ossvc.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

namespace {

// Where a layout keeps each field; the pair's fields behind in_use lie in
// the dbridge.aa2 record.
struct AdfFields {
  // Byte offsets from the start of a record. A zero standing for a field that kAa1 or kAa2 does
  // not hold is never read, because submit_record takes in_use and echoid from the head's table
  // and every other field from the body's.
  size_t in_use, echoid, desc, group, base, path, kind, board, priv, origin, aka;
};
constexpr AdfFields kAdf587{0, 18, 75, 116, 118, 119, 168, 169, 171, 173, 231};
constexpr AdfFields kAdf601{0, 19, 76, 117, 119, 120, 169, 170, 172, 174, 232};
constexpr AdfFields kAa1{0, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The pair is the 587-byte layout cut after byte 75: each offset here is that of kAdf587 less 75
// (group 116 becomes 41, aka 231 becomes 156), and 75 + 512 = 587.
constexpr AdfFields kAa2{0, 0, 0, 41, 43, 44, 93, 94, 96, 98, 156};
constexpr size_t kAa1Size = 75;
constexpr size_t kAa2Size = 512;

// One area from the record (head: in use and echo id) and the record of
// the rest of the fields (the same record but for the pair).
void submit_record(AreaFileReader& context, const ForeignBytes& head, const AdfFields& hf, const ForeignBytes& body,
                   const AdfFields& bf, bool long_layout) {
  // A zero in-use byte marks an empty slot, left out before any other field is looked at.
  if (!head.u8(hf.in_use)) return;
  // "F" is a message directory and "Q" a Hudson board, in either case; a record with any other
  // letter gives no area.
  const int base = std::toupper(body.u8(bf.base));
  if (base != 'F' && base != 'Q') return;
  AreaDefinition def;
  char text[kPathBufSize];
  if (base == 'F') {
    def.format = static_cast<uint32_t>(context.msg_format);
  } else {
    // Read as signed, so 0xFFFF is -1 and fails the range test. That test applies to the 1779-byte
    // layout alone.
    const int board = body.s16(bf.board);
    if (long_layout && (board < 1 || board > 200)) return;
    def.format = kFormatHudson;
    def.board = static_cast<uint32_t>(board);
  }
  // Any letter but E and N makes a local area. The default attributes have to be in place before
  // the private byte is applied below, since this assignment replaces the whole set.
  switch (std::toupper(body.u8(bf.kind))) {
    case 'E': def.type = kAreaEcho; def.attributes = context.echo_attributes; break;
    case 'N': def.type = kAreaNet; def.attributes = context.net_attributes; break;
    default: def.type = kAreaLocal; def.attributes = context.local_attributes; break;
  }
  // The one text buffer serves all fields in turn, so each ptext call stays inside the setter that
  // uses its result.
  if (base == 'F') SetForeignPath(def, body.ptext(bf.path, 48, text));
  def.set_origin_text(body.ptext(bf.origin, 56, text));
  // The record decides in both directions: a zero byte also takes away a private flag that came
  // with the defaults.
  if (body.u8(bf.priv)) def.attributes.set(kAttrPvt);
  else def.attributes.clear(kAttrPvt);
  def.group = body.u8(bf.group);
  def.set_echoid(head.ptext(hf.echoid, 56, text));
  def.set_desc(body.ptext(bf.desc, 40, text));
  def.aka = body.address(bf.aka);
  context.submit(def);
}

// An ADF record holds all fields, so the same record and the same table go in as head and body.
// The record size also switches on the board test, at 1779 only.
void read_adf(AreaFileReader& context, const char* name, size_t record_size, const char* options,
              const AdfFields& fields) {
  ForEachForeignRecord(context, name, options, 0, record_size, [&](const ForeignBytes& r) {
    submit_record(context, r, fields, r, fields, record_size == 1779);
  });
}

// A line of DBRIDGE.PRM, trailing blanks removed.
struct PrmLines {
  // Indexed by line number up to 20, hence 21 rows. Lines the file does not have stay empty
  // strings, which submit_prm_areas takes as not set.
  char text[21][256] = {};
};

bool read_prm(const AreaFileReader& context, const char* dir, const char* options, PrmLines& prm) {
  char name[kPathBufSize];
  if (!join_path(name, dir, "DBRIDGE.PRM")) return false;
  yfile file;
  if (!context.open(file, name, "rt", options)) return false;
  ConfigLineReader lines(file, 255);
  while (char* line = lines.next()) {
    const unsigned n = lines.line_number();
    if (n > 20) break;
    copy_bounded(prm.text[n], line, sizeof prm.text[n]);
    trim_right(prm.text[n]);
  }
  file.fclose();
  return true;
}

void submit_prm_areas(AreaFileReader& context, PrmLines& prm) {
  context.fill_directory(context.hudson_path, prm.text[11]);
  if (!is_blank_text(prm.text[15])) CfgAddress(prm.text[15]);
  const int kind = std::toupper(static_cast<unsigned char>(prm.text[2][0]));
  if (kind == 'F' || kind == 'Q') {
    AreaDefinition def;
    def.type = kAreaNet;
    def.attributes = context.net_attributes;
    if (kind == 'F') {
      def.format = static_cast<uint32_t>(context.msg_format);
      SetForeignPath(def, skip_blanks(prm.text[3]));
    } else {
      def.format = kFormatHudson;
      const char* line20 = prm.text[20];
      def.board = std::strlen(line20) > 50 ? static_cast<uint32_t>(text_to_long(line20 + 50)) : 0;
    }
    def.set_desc("D'Bridge Netmail");
    def.set_foreign_echoid("NETMAIL");
    context.submit(def);
  }
  char* bad = skip_blanks(prm.text[8]);
  if (*bad) {
    AreaDefinition def;
    def.type = kAreaEcho;
    def.attributes = context.echo_attributes;
    def.format = static_cast<uint32_t>(context.msg_format);
    SetForeignPath(def, bad);
    def.set_desc("D'Bridge Bad Messages");
    def.set_foreign_echoid("ECHO_BAD");
    context.submit(def);
  }
}

// The ADF record size by the option text, then by the file size; 0 when
// neither names one.
size_t adf_record_size(const char* options, const char* name) {
  static const struct {
    const char* option;
    size_t size;
  } kOptions[] = {{"-2011", 1779}, {"-1047A27", 601}, {"-1047A22", 606}, {"-1046", 587}};
  // An option wins over the file size, and the first row found in the option text wins over later
  // ones.
  for (const auto& o : kOptions)
    if (find_nocase(o.option, options)) return o.size;
  const uint32_t size = file_size(name);
  if (size == 0xFFFFFFFFu) return 0;
  // The first size that divides the file evenly is taken, largest first: 1202 bytes are two
  // records of 601. An empty file divides by 1779 and so is read as that layout, with no records
  // in it.
  for (size_t record : {1779u, 601u, 606u, 587u})
    if (size % record == 0) return record;
  return 0;
}

}  // namespace

void ReadDBridgeAdfOld(AreaFileReader& context, const char* name, size_t record_size, const char* options) {
  read_adf(context, name, record_size, options, kAdf587);
}
// The 601- and 606-byte records share their offsets and differ only in length, so record_size must
// be the true one or every record after the first is read from the wrong place.
void ReadDBridgeAdf(AreaFileReader& context, const char* name, size_t record_size, const char* options) {
  read_adf(context, name, record_size, options, kAdf601);
}
void ReadDBridgeAdfLong(AreaFileReader& context, const char* name, size_t record_size, const char* options) {
  read_adf(context, name, record_size, options, kAdf601);
}

void ReadAreaFilesOfDBridge(AreaFileReader& context, const char* options, const char* dir) {
  char name1[kPathBufSize];
  char name2[kPathBufSize];
  if (!join_path(name1, dir, "dbridge.aa1") || !join_path(name2, dir, "dbridge.aa2")) return;
  ForeignBlock aa1;
  ForeignBlock aa2;
  if (!context.read_file(aa1, name1, options) || !context.read_file(aa2, name2, options)) return;
  // Both files are checked before the first area is submitted, so a damaged pair adds nothing.
  if (aa1.size() % kAa1Size != 0) {
    ForeignFileDamaged(name1, "the last record is cut short", aa1.size() - aa1.size() % kAa1Size);
    return;
  }
  // Record i of one file belongs to record i of the other. With 150 bytes in aa1 the count is 2,
  // and aa2 needs at least 1024 bytes; records it holds beyond that are ignored.
  const size_t count = aa1.size() / kAa1Size;
  if (aa2.size() < count * kAa2Size) {
    ForeignFileDamaged(name2, "it holds fewer records than dbridge.aa1", aa2.size() - aa2.size() % kAa2Size);
    return;
  }
  for (size_t i = 0; i < count; ++i)
    submit_record(context, aa1.slice(i * kAa1Size, kAa1Size), kAa1, aa2.slice(i * kAa2Size, kAa2Size), kAa2, false);
}

void LoadAreasOfDBridge(AreaFileReader& context, char* arguments) {
  YTRACK("LoadAreasOfDBridge");
  ReaderArguments args(arguments);
  const char* options = args.options.c_str();
  char dir[kPathBufSize];
  ProgramDirectory(dir, args.first_plain(), program_env::kDBridge, context.area_path);

  PrmLines prm;
  // The text file is optional: when it cannot be read, the area records are still tried.
  if (read_prm(context, dir, options, prm)) submit_prm_areas(context, prm);

  char name[kPathBufSize];
  if (join_path(name, dir, "DBRIDGE.ADF") && file_exists(name)) {
    // Size 0, for a layout that could not be told, ends in the default case. The older pair is not
    // tried then, because it is looked for only when there is no DBRIDGE.ADF.
    switch (const size_t size = adf_record_size(options, name)) {
      case 587: ReadDBridgeAdfOld(context, name, size, options); break;
      case 601: case 606: ReadDBridgeAdf(context, name, size, options); break;
      case 1779: ReadDBridgeAdfLong(context, name, size, options); break;
      default: break;
    }
  } else if (join_path(name, dir, "DBRIDGE.AA1") && file_exists(name)) {
    ReadAreaFilesOfDBridge(context, options, dir);
  }
}
