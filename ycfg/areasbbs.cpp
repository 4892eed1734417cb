// AREAS.BBS-style area lists: their lines into the echo-area list, and the
// echo-area list into the area list.

#include "ycfg/areasbbs.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "app/config/area_definitions.h"
#include "app/config/config_lines.h"
#include "yall/fatal.h"
#include "yall/ossvc.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ymb3/msgbase.h"

namespace {

// A line holds at most 254 characters; the tail of a longer one is
// dropped, so that a long comment never turns into an area line.
constexpr size_t kLineSize = 255;

// Lines that the lists use for comments, for the tosser's own settings and
// for pass-through areas, which have no base to read.
bool is_passed_over(const char* line) {
  if (!*line || std::strchr(";%-#@", *line)) return true;
  if ((line[0] == 'P' || line[0] == 'p') && line[1] == ' ') return true;
  return strncasecmp(line, "PASSTHRU", 8) == 0;
}

// Cuts up to n words off text in place; the rest stay null.
template <size_t N>
void cut_words(char* text, char* (&words)[N]) {
  char* p = skip_blanks(text);
  for (size_t i = 0; i < N && *p; ++i) {
    words[i] = p;
    p = skip_word(p);
    if (*p) {
      *p = '\0';
      p = skip_blanks(p + 1);
    }
  }
}

// Every area of the echo-area list as an echo area of the format its board
// or path says.
void submit_echo_areas(AreaFileReader& context, const char* origin) {
  EchoAreaList& list = context.echo_areas;
  for (int32_t i = 0; i < list.area_count; ++i) {
    EchoAreaRecord& r = *list.areas[i];
    AreaDefinition def;
    def.type = kAreaEcho;
    def.attributes = context.echo_attributes;
    const int32_t board = text_to_long(r.path);
    def.board = static_cast<uint32_t>(board);
    if (board >= 1 && board <= 200) {
      def.format = kFormatHudson;
    } else if (board >= 201 && board <= 500) {
      def.format = kFormatYelvbase;
    } else {
      char* path = r.path;
      if (*path == '$') def.format = kFormatSquish;
      else if (*path == '!') def.format = kFormatJam;
      else def.format = static_cast<uint32_t>(context.msg_format);
      if (def.format == kFormatSquish || def.format == kFormatJam) ++path;
      // In the record, so that the areas keep their prefix when a later
      // list submits them again.
      context.prefix_base_dir(path, sizeof r.path - static_cast<size_t>(path - r.path));
      def.set_path(path);
    }
    def.set_desc(r.desc);
    def.set_echoid(r.echoid);
    def.set_origin_text(origin);
    context.submit(def);
  }
}

}  // namespace

AreasBbsResult ReadAreasBbsFile(AreaFileReader& context, const char* name, char (&origin)[kForeignOriginSize],
                                const char* options) {
  YTRACK("ReadAreasBbsFile");
  AreasBbsResult result;
  char full[kPathBufSize];
  const char* base = context.area_path && *context.area_path ? context.area_path : context.home_dir;
  if (!name || !join_path(full, base ? base : "", name)) return result;
  yfile file;
  if (!context.open(file, full, "rt", options)) return result;
  result.opened = true;

  ConfigLineReader lines(file, kLineSize);
  while (char* raw = lines.next()) {
    char* line = skip_blanks(raw);
    if (is_passed_over(line)) continue;
    const char* desc = nullptr;
    if (char* semicolon = std::strchr(line, ';')) {
      *semicolon = '\0';
      char* text = skip_blanks(semicolon + 1);
      desc = trim_right(text);
    }
    // A "!" in the first place marks a JAM base; anywhere behind it, the
    // line is the origin line "origin text ! sysop".
    if (char* bang = std::strchr(line + 1, '!')) {
      *bang = '\0';
      copy_bounded(origin, line, sizeof origin);
      continue;
    }
    char* words[3] = {};
    cut_words(line, words);
    if (!words[1]) {
      ++result.passed;
      continue;
    }
    char path[kPathBufSize + 1];
    const bool jam_word = words[2] && strncasecmp(words[2], "JAM", 3) == 0 && words[0][0] != '!';
    std::snprintf(path, sizeof path, "%s%s", jam_word ? "!" : "", words[0]);
    context.echo_areas.add(words[1], path, desc);
    ++result.areas;
  }
  file.fclose();
  return result;
}

void LoadAreasBbs(AreaFileReader& context, char* arguments) {
  YTRACK("LoadAreasBbs");
  ReaderArguments args(arguments);
  char origin[kForeignOriginSize] = {};
  for (char* word : args.words) {
    if (ReaderArguments::is_option(word)) continue;
    ReadAreasBbsFile(context, word, origin, args.options.c_str());
    submit_echo_areas(context, origin);
  }
}
