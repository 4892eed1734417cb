// squish.cfg: keyword lines, the area lines with their options.

#include "ycfg/squish_cfg.h"

#include <cctype>
#include <cstring>
#include <string>

#include "app/config/keywords_address.h"
#include "app/config/map_path.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/ossvc.h"
#include "yall/paths.h"
#include "ycfg/areasbbs.h"
#include "ycfg/text_lines.h"
#include "ymb3/msgbase.h"

namespace {

// Options of an area line, each the text up to the next blank.
void read_area_options(const AreaFileReader& context, AreaDefinition& def, char* p) {
  // The walk moves by p and needs the line writable, as a quoted description is cut in place.
  // Options take effect in the order they stand, so a later one overrides an earlier: "-$ -f" ends
  // with the configured message format, "-f -$" with Squish.
  while (*(p = skip_blanks(p))) {
    char* option = p;
    if (option[0] != '-') {
      p = skip_word(p);
      continue;
    }
    const int letter = std::toupper(static_cast<unsigned char>(option[1]));
    // The letter behind "-$" is looked at without a blank between: "-$gB" stores group 66, the
    // code of the capital B, and a "g" with no letter behind it leaves the group as it was.
    if (option[1] == '$') {
      def.format = kFormatSquish;
      p = option + 2;
      const int next = std::toupper(static_cast<unsigned char>(*p));
      if (next == 'G' && std::isalpha(static_cast<unsigned char>(p[1]))) {
        def.group = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(p[1])));
      } else if (next == 'N') {
        ++p;
        if (char* desc = NextForeignToken(p)) def.set_desc(desc);
        // The description may have been cut with a null in place of the blank or quote behind it.
        // Going on from option, as the line below the branches does, would stop at that null and
        // lose the options that follow, so the walk goes on from where the token ended.
        continue;
      }
    } else if (letter == 'F') {
      def.format = static_cast<uint32_t>(context.msg_format);
    } else if (letter == 'P') {
      def.aka = ParseAkaOver(context.primary_aka, option + 2);
    }
    // Starts again from option, not from p, so that the whole word is passed whichever branch
    // looked into it.
    p = skip_word(option);
  }
}

void submit_area(AreaFileReader& context, uint32_t type, char* value, const char* origin, uint32_t group) {
  char* p = value;
  char* echoid = NextForeignToken(p);
  char* path_word = NextForeignToken(p);
  // A line without both an area name and a path is dropped silently; p now stands at the options.
  if (!echoid || !path_word) return;
  // "-0" marks a pass-through area: there is no base to read.
  if (std::strstr(p, "-0")) return;
  AreaDefinition def;
  def.type = type;
  def.set_echoid(echoid);
  char path[kPathBufSize];
  copy_bounded(path, path_word, sizeof path);
  MapPath(path, kMapPathIn, sizeof path);
  // Format and group get their defaults before the options are read, so that "-$", "-f" and "-$g"
  // can replace them; set afterwards they would undo the line's own choice.
  def.format = static_cast<uint32_t>(context.msg_format);
  def.group = group;
  read_area_options(context, def, p);
  SetForeignPath(def, path);
  def.attributes = type == kAreaNet ? context.net_attributes
                   : type == kAreaLocal ? context.local_attributes
                                        : context.echo_attributes;
  def.set_origin_text(origin);
  context.submit(def);
}

// The group of "-G": behind the letter and an "=", "#n" or a capital.
uint32_t group_option(const char* option) {
  // Takes "-GA" and "-G=A" alike, both giving 65. A number is kept to 16 bits, so "#65537" is the
  // numbered group 1; a small letter or nothing gives 0, no group.
  const char* p = option + 2;
  if (*p == '=') ++p;
  if (*p == '#') return kGroupNumbered + (static_cast<uint32_t>(text_to_long(p + 1)) & 0xFFFF);
  if (*p >= 'A' && *p <= 'Z') return static_cast<uint32_t>(*p);
  return 0;
}

}  // namespace

void ReadSquishCfg(AreaFileReader& context, const char* dir, const char* name, const char* options,
                   char (&origin)[kForeignOriginSize], uint32_t group, int depth) {
  YTRACK("ReadSquishCfg");
  // The main file has depth 0, so it and eight nested levels are read and the ninth returns here.
  if (depth > kForeignIncludeDepth) return;
  yfile file;
  if (!context.open(file, name, "rb", options)) return;
  ForEachKeywordLine(file, 512, ";", [&](uint16_t crc, char* value) {
    switch (crc) {
      case keyword_crc("ECHOAREA"):
      case keyword_crc("BADAREA"):
      case keyword_crc("DUPEAREA"): submit_area(context, kAreaEcho, value, origin, group); break;
      case keyword_crc("NETAREA"): submit_area(context, kAreaNet, value, origin, group); break;
      case keyword_crc("LOCALAREA"): submit_area(context, kAreaLocal, value, origin, group); break;
      case keyword_crc("INCLUDE"): {
        char included[kPathBufSize];
        if (join_path(included, dir, value))
          ReadSquishCfg(context, dir, included, options, origin, group, depth + 1);
        break;
      }
      // Area lines use the text in force when they are reached, so an origin line affects those
      // behind it and not those before.
      case keyword_crc("ORIGIN"): copy_bounded(origin, value, sizeof origin); break;
      case keyword_crc("AREASBBS"): {
        // The eight extra bytes hold " /NOCHK", seven characters and the null, behind a path that
        // already fills kPathBufSize.
        char list[kPathBufSize + 8];
        if (!join_path(list, dir, value, kPathBufSize)) break;
        if (find_nocase("/NOCHK", options) || find_nocase("-NOCHK", options)) std::strcat(list, " /NOCHK");
        LoadAreasBbs(context, list);
        break;
      }
      case keyword_crc("ADDRESS"): CfgAddress(value); break;
      default: break;
    }
  });
  file.fclose();
}

void LoadSquishAreas(AreaFileReader& context, char* arguments) {
  YTRACK("LoadSquishAreas");
  ReaderArguments args(arguments);
  char name[kPathBufSize] = {};
  uint32_t group = 0;
  auto take_name = [&](const char* text) {
    copy_bounded(name, text, sizeof name);
    if (is_dir(name)) join_path(name, name, "squish.cfg");
  };
  for (char* word : args.words) {
    if (!ReaderArguments::is_option(word)) {
      take_name(word);
    } else if (std::toupper(static_cast<unsigned char>(word[1])) == 'G') {
      group = group_option(word);
    } else if (std::toupper(static_cast<unsigned char>(word[1])) == 'C') {
      // The form in which timEd names the Squish configuration it uses.
      const char* file = word + 2;
      if (*file == '=') ++file;
      if (*file) take_name(file);
    }
  }
  // An empty name means that no word named a file; a bare "-c" or "-c=" counts as none. Without
  // the variable too, nothing is read.
  if (!name[0]) {
    const char* value = ProgramEnvironment(program_env::kSquish);
    if (!value) return;
    take_name(value);
  }
  char dir[kPathBufSize];
  copy_bounded(dir, name, sizeof dir);
  // Backslashes are turned in the copy only, so one search finds the last separator while name is
  // opened as given. "C:\squish\squish.cfg" gives "C:/squish/"; a bare file name gives an empty
  // directory.
  replace_char(dir, '\\', '/');
  char* slash = std::strrchr(dir, '/');
  if (slash) slash[1] = '\0';
  else dir[0] = '\0';
  context.fill_directory(context.squish_user_dir, dir);
  char origin[kForeignOriginSize] = {};
  ReadSquishCfg(context, dir, name, args.options.c_str(), origin, group);
}
