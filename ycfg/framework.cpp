// The readers' context and the helpers of the rules that every reader of
// another program's configuration follows.

#include "ycfg/framework.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/config/area_definitions.h"
#include "app/config/config_reader.h"
#include "app/config/config_record.h"
#include "app/config/config_source.h"
#include "app/config/map_path.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgbase.h"

// Holds the state and the steps that the configuration readers share. load_settings points the
// context at the configuration before a reader runs, and store_settings copies two numbers back
// afterwards. In between, a reader splits its argument text with ReaderArguments, finds its
// directory through ProgramDirectory, and takes files in through open or read_file. What it finds
// goes into an AreaDefinition, completed by SetForeignPath and SetForeignKind and passed on by
// submit. Structural damage ends in one error line from ForeignFileDamaged and a false result, not
// in an abort.
AreaFileReader::AreaFileReader() : echo_areas(echo_area_list()) {}

// The object is built on the first call and then shared, so a base_dir left set by one reader is
// still set for the next.
AreaFileReader& area_file_reader() {
  static AreaFileReader context;
  return context;
}

// The numbers, attributes and address are copied, but the text settings are pointers into config.
// A reader that fills one writes straight into the record, so config must outlive the use of this
// context.
void AreaFileReader::load_settings(ConfigRecord& config, int32_t run_quiet) {
  quiet = static_cast<uint32_t>(run_quiet);
  share_mode = config.file_share_mode;
  msg_format = config.msg_default_format;
  ra2_userbase = config.ra2_userbase;
  squish_user_number = config.squish_user_number;
  primary_aka = config.aka_list.empty() ? ftn_node_address() : config.aka_list[0].address;
  net_attributes = config.attr_net;
  echo_attributes = config.attr_echo;
  news_attributes = config.attr_news;
  email_attributes = config.attr_email;
  local_attributes = config.attr_local;
  area_path = config.area_dir;
  home_dir = config.home_dir;
  reader_path = config.reader_extra_dir;
  jam_path = config.jam_dir;
  squish_user_dir = config.squish_user_dir;
  hudson_path = config.hudson_dir;
  yelvbase_path = config.yelvbase_dir;
  pcboard_path = config.pcboard_dir;
  ezycom_msg_path = config.ezycom_msgbase_dir;
  ezycom_user_path = config.ezycom_userbase_dir;
  lastread_name = config.msg_lastread_name;
}

// Only these two values need copying back, because changes to the text settings went through the
// pointers into the record.
void AreaFileReader::store_settings(ConfigRecord& config) const {
  config.ra2_userbase = ra2_userbase;
  config.squish_user_number = squish_user_number;
}

// base_dir must already end in a separator, since none is inserted. With "/fd/" and "areas.bbs"
// the result "/fd/areas.bbs" has 13 characters and needs a size of at least 14.
void AreaFileReader::prefix_base_dir(char* path, size_t size) const {
  if (!path || !base_dir[0]) return;
  // A drive letter or a leading separator makes the path absolute.
  if (path[0] && path[1] == ':') return;
  if (path[0] == '/' || path[0] == '\\') return;
  const size_t base = std::strlen(base_dir);
  const size_t length = std::strlen(path);
  // Equality is refused too, because the terminating null needs one more byte.
  if (base + length >= size) return;
  // The old and new positions overlap, hence memmove. The path moves up first, with its
  // terminator, and the base then fills the gap without one.
  std::memmove(path + base, path, length + 1);
  std::memcpy(path, base_dir, base);
}

// The order matters: a file that fails to open is neither announced nor recorded as a source.
bool AreaFileReader::open(yfile& file, const char* name, const char* mode, const char* options,
                          bool announce) const {
  if (!name || !*name) return false;
  if (!file.fopen(name, mode, share_mode)) return false;
  file.setvbuf(nullptr, _IOFBF, 8192);
  if (announce && !quiet) ConfigPrintf("\n* Reading %s", name);
  RememberConfigSourceOpt(name, options ? options : "");
  return true;
}

bool AreaFileReader::fill_directory(char* setting, const char* path) const {
  if (!setting || setting[0] || !path || !*path) return false;
  char mapped[kPathBufSize];
  // The mapping works in place, so it gets a copy and the caller's text stays unmapped.
  copy_bounded(mapped, path, sizeof mapped);
  MapPath(mapped, kMapPathIn, sizeof mapped);
  set_dir_path(setting, mapped);
  return setting[0] != '\0';
}

bool AreaFileReader::read_file(ForeignBlock& block, const char* name, const char* options, bool announce) const {
  yfile file;
  if (!open(file, name, "rb", options, announce)) return false;
  const int64_t length = file.filelength();
  // The length is checked before the block is asked to read it, so a damaged or huge file never
  // sets the size of that read. A file of exactly 16 MiB (16777216 bytes) is still accepted; a
  // negative length gets the same error line as an oversized one.
  if (length < 0 || static_cast<uint64_t>(length) > kForeignFileLimit) {
    file.fclose();
    ForeignFileDamaged(name, "a file larger than any configuration", 0);
    return false;
  }
  // On a short read the block's size serves as the offset in the error line, showing how far the
  // data reached.
  const bool whole = block.read(file, static_cast<size_t>(length));
  file.fclose();
  if (!whole) ForeignFileDamaged(name, "the file cannot be read to its end", block.size());
  return whole;
}

void AreaFileReader::submit(AreaDefinition& def) const {
  if (observed) observed->push_back(def);
  SubmitAreaDefinition(def);
}

void ForeignFileDamaged(const char* name, const char* what, size_t offset) {
  ConfigError("\n* Error: %s is damaged: %s at offset %zu - skipping.", name ? name : "", what, offset);
}

// The separators are changed in def's own path, so text keeps its backslashes. For example,
// "C:\MAIL" becomes "C:/MAIL/" for an Opus area but "C:/MAIL" for a JAM area.
void SetForeignPath(AreaDefinition& def, const char* text) {
  def.set_path(text);
  replace_char(def.path, '\\', '/');
  if (def.path[0] && (def.format == kFormatOpus || def.format == kFormatFts)) add_backslash(def.path, sizeof def.path);
}

// This replaces the whole attribute set, so single flags must be set after the call. A type
// without a case of its own gets the echo defaults.
void SetForeignKind(const AreaFileReader& context, AreaDefinition& def, uint32_t type) {
  def.type = type;
  switch (type) {
    case kAreaNet: def.attributes = context.net_attributes; break;
    case kAreaEmail: def.attributes = context.email_attributes; break;
    case kAreaLocal: def.attributes = context.local_attributes; break;
    default: def.attributes = context.echo_attributes; break;
  }
}

bool ReadForeignSetup(const AreaFileReader& context, ForeignBlock& block, const char* name, const char* options,
                      size_t size, bool announce) {
  if (!context.read_file(block, name, options, announce)) return false;
  // The size is a minimum: a longer file passes, and the caller reads only the part its layout
  // knows.
  if (block.size() < size) {
    ForeignFileDamaged(name, "the configuration is cut short", block.size());
    return false;
  }
  return true;
}

// The separators present in the text decide which fields replace those of base. Over 2:280/5.3,
// the text "7" gives 2:280/7.3 and "281/7" gives 2:281/7.3; only a dot in the text replaces the
// point.
ftn_node_address ParseAkaOver(const ftn_node_address& base, const char* text) {
  ftn_node_address parsed;
  char domain[2];
  parsed.set(text ? text : "", domain, sizeof domain);
  const char* end = text ? skip_word_const(text) : text;
  // Only the first word counts, so a colon or slash in later text cannot make the zone or net look
  // given.
  const std::string given(text ? text : "", static_cast<size_t>(end - text));
  ftn_node_address out = base;
  const bool zone = given.find(':') != std::string::npos;
  const bool net = zone || given.find('/') != std::string::npos;
  if (zone) out.zone = parsed.zone;
  if (net) out.net = parsed.net;
  out.node = parsed.node;
  if (given.find('.') != std::string::npos) out.point = parsed.point;
  return out;
}

// The option text is copied before the cutting starts, so it stays whole. The words point into the
// caller's buffer, which must outlive this object.
ReaderArguments::ReaderArguments(char* text) : options(text ? text : "") {
  if (!text) return;
  char* p = skip_blanks(text);
  while (*p) {
    char* word = p;
    p = skip_word(p);
    // The blank becomes the word's terminator and the scan goes on behind it. At the end of the
    // text p stays on the final null, which ends the loop.
    if (*p) {
      *p = '\0';
      p = skip_blanks(p + 1);
    }
    if (*word) words.push_back(word);
  }
}

bool ReaderArguments::is_option(const char* word) { return word && IsAreaFileOption(word); }

char* ReaderArguments::first_plain() const {
  for (char* word : words)
    if (!is_option(word)) return word;
  return nullptr;
}

// The result is the whole word with its dash and letter, so a caller finds the value at offset 2.
// The casts keep toupper defined for characters above 127.
char* ReaderArguments::option(char letter) const {
  const int wanted = std::toupper(static_cast<unsigned char>(letter));
  for (char* word : words)
    if (is_option(word) && std::toupper(static_cast<unsigned char>(word[1])) == wanted) return word;
  return nullptr;
}

// A variable that is set but empty is passed over: with DBRIDGE empty, DB is tried next.
const char* ProgramEnvironment(const char* const* variables) {
  for (; variables && *variables; ++variables) {
    const char* value = std::getenv(*variables);
    if (value && *value) return value;
  }
  return nullptr;
}

// Later words override earlier ones. Without a "-C" option, file keeps the name the caller put
// there.
void ConfigFileArguments(const ReaderArguments& args, char separator, std::string& file, char (&dir)[260],
                         const char* const* variables) {
  dir[0] = '\0';
  for (char* word : args.words) {
    if (!ReaderArguments::is_option(word)) {
      set_dir_path(dir, word);
    } else if (std::toupper(static_cast<unsigned char>(word[1])) == 'C') {
      // With "=" as the separator, "-C=my.cfg" and "-Cmy.cfg" both give "my.cfg".
      const char* text = word + 2;
      if (*text == separator) ++text;
      file = text;
    }
  }
  if (!dir[0]) ProgramDirectory(dir, nullptr, variables, nullptr);
}

// An empty word counts as no word, so the search goes on to the variables.
char* ProgramDirectory(char (&dest)[260], const char* word, const char* const* variables, const char* fallback) {
  if (word && *word) return set_dir_path(dest, word);
  if (const char* value = ProgramEnvironment(variables)) return set_dir_path(dest, value);
  return copy_bounded(dest, fallback ? fallback : "", sizeof dest);
}
