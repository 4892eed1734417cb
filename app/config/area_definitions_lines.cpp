// The area lines of the configuration: AREA (the old form), AREADEF,
// AREASEP and AREADESC, turned into definitions or changes of defined
// areas, and AREARANGELIST.

#include <strings.h>

#include <cstring>

#include "app/config/area_definitions.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/keyword_values.h"
#include "yall/keyword.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"
#include "ymb3/msgbase.h"

namespace {

// Zero and negative numbers become 0, the value that stands for no board: "-5" gives 0, which the
// range check in ParseAreaDef then refuses for Hudson and Yelvbase.
uint32_t number_word(const char* word) {
  int32_t n = text_to_long(word);
  return n > 0 ? static_cast<uint32_t>(n) : 0;
}

// The primary address, or all zero without one: the defaults of a parsed
// address.
ftn_node_address primary_address() {
  return g_config->aka_list.empty() ? ftn_node_address() : g_config->aka_list[0].address;
}

// The result starts as the primary address, which is returned unchanged when the word does not fit
// and supplies the defaults when it does. The domain goes into a local buffer and is dropped; the
// address alone is kept.
ftn_node_address parse_address(const char* word) {
  ftn_node_address a = primary_address();
  if (!CfgAddressFits(word)) return a;
  char domain[sizeof AkaEntry::domain] = "";
  a.parse(word, domain, sizeof domain);
  return a;
}

// ---- AREA, the old form -----------------------------------------------------------

// The next blank-separated word, terminated in place; "" at the end.
char* next_word(char*& p) {
  p = skip_blanks(p);
  char* word = p;
  p = skip_word(p);
  // At the end of the text p stays on the terminator, so further calls keep returning "" instead
  // of running past it. ParseAreaLine relies on this to notice missing fields.
  if (*p) *p++ = '\0';
  return word;
}

// The description: one word, or a text in double or single quotes (which
// are removed). Null when the quote is not closed.
char* description_field(char*& p) {
  p = skip_blanks(p);
  if (*p != '"' && *p != '\'') return next_word(p);
  // The closing quote must be the same character as the opening one, so "Bob's area" in double
  // quotes keeps its apostrophe.
  char* close = std::strchr(p + 1, *p);
  if (!close) return nullptr;
  char* text = p + 1;
  *close = '\0';
  p = close + 1;
  return text;
}

struct OldFormatLetter {
  char letter;
  uint32_t format;
  bool board;  // the path word is the board number
};
constexpr OldFormatLetter kOldFormatLetters[] = {
    {'-', kFormatSeparator, false}, {'E', kFormatEzycom, true}, {'G', kFormatYelvbase, true},
    {'H', kFormatHudson, true},     {'Q', kFormatHudson, true}, {'R', kFormatHudson, true},
    {'J', kFormatJam, false},       {'M', kFormatSquish, false}, {'P', kFormatPcb, false},
    {'S', kFormatFts, false},       {'W', kFormatWCat, false},  {'X', kFormatXbbs, false},
};

// A letter without a table row means Opus with a path. The letter is folded to upper case first,
// so "j" and "J" both give JAM.
OldFormatLetter old_format(char first) {
  const char letter = to_upper_cp437(first);
  for (const OldFormatLetter& f : kOldFormatLetters)
    if (f.letter == letter) return f;
  return {letter, kFormatOpus, false};
}

// The type letters are tested in this order, so that a word holding "E"
// (the Ezycom letter too) ends as echo.
void old_form_type(AreaDefinition& def, const char* word) {
  // Type and default attributes are set together, and a later match overwrites an earlier one.
  // "HN" gives a net area, "JNL" a local one, and "M", with none of the three letters, stays echo.
  def.type = kAreaEcho;
  def.attributes = g_config->attr_echo;
  if (std::strpbrk(word, "Nn")) {
    def.type = kAreaNet;
    def.attributes = g_config->attr_net;
  }
  if (std::strpbrk(word, "Ll")) {
    def.type = kAreaLocal;
    def.attributes = g_config->attr_local;
  }
  if (std::strpbrk(word, "Ee")) {
    def.type = kAreaEcho;
    def.attributes = g_config->attr_echo;
  }
}

// ---- AREADEF and AREASEP -------------------------------------------------------------

uint32_t group_word(const char* word) {
  // "#12" gives 0x8000 + 12 = 0x800C, which keeps numbered groups apart from letter codes. A
  // lower-case letter gives 0, no group, unlike in desc_group_word.
  if (word[0] == '#') return kGroupNumbered + static_cast<uint32_t>(text_to_long(word + 1));
  if (word[0] >= 'A' && word[0] <= 'Z') return static_cast<uint32_t>(word[0]);
  return 0;
}

// One type word: its keyword checksum, the area_type bits it sets, and the configuration field its
// default attributes come from. EMAIL shares the net defaults and NEWS the echo defaults.
struct TypeWord {
  uint16_t crc;
  uint32_t type;
  msg_attribute_set ConfigRecord::*defaults;
};
constexpr TypeWord kTypeWords[] = {
    {keyword_crc("NET"), kAreaNet, &ConfigRecord::attr_net},
    {keyword_crc("EMAIL"), kAreaNet | kAreaEmail, &ConfigRecord::attr_net},
    {keyword_crc("ECHO"), kAreaEcho, &ConfigRecord::attr_echo},
    {keyword_crc("NEWS"), kAreaEcho | kAreaNews, &ConfigRecord::attr_echo},
    {keyword_crc("LOCAL"), kAreaLocal, &ConfigRecord::attr_local},
};

// Echo id, description, group and type; false for an unknown type word.
bool read_head(AreaDefinition& def, char*& cursor) {
  // Each get_keyword call cuts one word and moves the cursor on, so the order of these calls is
  // the field order of the line. On false, def is already partly filled and the caller must drop
  // it.
  char* word;
  get_keyword(word, cursor);
  def.set_echoid(word);
  get_keyword(word, cursor);
  def.set_desc(word);
  get_keyword(word, cursor);
  def.group = group_word(word);
  get_keyword(word, cursor);
  const uint16_t crc = CfgWordChecksum(word);
  for (const TypeWord& t : kTypeWords)
    if (t.crc == crc) {
      def.type = t.type;
      // The defaults must be in place before ParseAreaDef applies the line's own attribute words
      // on top of them.
      def.attributes = g_config->*t.defaults;
      return true;
    }
  return false;
}

// How the word behind the format is used: stored as a path, read as a board number, or skipped.
enum format_operand { kOperandPath, kOperandBoard, kOperandIgnored };

struct FormatWord {
  uint16_t crc;
  uint32_t format;
  format_operand operand;
  // The highest board accepted, counted from 1: with 200, board 200 passes and 201 drops the line.
  uint32_t board_limit;  // 0: the definition's own check decides
};
constexpr FormatWord kFormatWords[] = {
    {keyword_crc("OPUS"), kFormatOpus, kOperandPath, 0},
    {keyword_crc("FIDO"), kFormatOpus, kOperandPath, 0},
    {keyword_crc("*.MSG"), kFormatOpus, kOperandPath, 0},
    {keyword_crc("FTS1"), kFormatFts, kOperandPath, 0},
    {keyword_crc("FTSC"), kFormatFts, kOperandPath, 0},
    {keyword_crc("HUDSON"), kFormatHudson, kOperandBoard, 200},
    {keyword_crc("QBBS"), kFormatHudson, kOperandBoard, 200},
    {keyword_crc("YELV"), kFormatYelvbase, kOperandBoard, 500},
    {keyword_crc("YELVBASE"), kFormatYelvbase, kOperandBoard, 500},
    {keyword_crc("EZYCOM"), kFormatEzycom, kOperandBoard, 0},
    {keyword_crc("JAM"), kFormatJam, kOperandPath, 0},
    {keyword_crc("SQUISH"), kFormatSquish, kOperandPath, 0},
    {keyword_crc("PCB"), kFormatPcb, kOperandPath, 0},
    {keyword_crc("PCBOARD"), kFormatPcb, kOperandPath, 0},
    {keyword_crc("WCAT"), kFormatWCat, kOperandPath, 0},
    {keyword_crc("WILDCAT"), kFormatWCat, kOperandPath, 0},
    {keyword_crc("XBBS"), kFormatXbbs, kOperandPath, 0},
    {keyword_crc("SEP"), kFormatSeparator, kOperandIgnored, 0},
};
static_assert(keyword_crc("WILDCAT") == 0x7F3A);

// Spellings are compared by checksum, and several may lead to the same format, as HUDSON and QBBS
// do. Null means an unknown word, on which ParseAreaDef gives up.
const FormatWord* format_word(const char* word) {
  const uint16_t crc = CfgWordChecksum(word);
  for (const FormatWord& f : kFormatWords)
    if (f.crc == crc) return &f;
  return nullptr;
}

// ---- AREADESC ---------------------------------------------------------------------------

bool keeps_value(const char* word) { return std::strcmp(word, "-") == 0; }

// Here a lower-case letter counts too: "b" gives the code of "B", 66. The cast keeps a character
// above 127 from becoming a huge group value through sign extension.
uint32_t desc_group_word(const char* word) {
  if (word[0] == '#') return kGroupNumbered + static_cast<uint32_t>(text_to_long(word + 1));
  return static_cast<unsigned char>(to_upper_cp437(word[0]));
}

}  // namespace

bool ParseAreaLine(char* text, AreaDefinition& def) {
  def.reset();
  char* p = text;
  def.set_echoid(next_word(p));
  const char* desc = description_field(p);
  if (!desc) return false;
  def.set_desc(desc);
  const char* kind = next_word(p);
  const char* where = next_word(p);
  // An empty quoted description is accepted, but the echo id, the format word and the path or
  // board must be there. A line that is too short shows up here as an empty word.
  if (!def.echoid[0] || !kind[0] || !where[0]) return false;

  const OldFormatLetter f = old_format(kind[0]);
  def.format = f.format;
  // No range is checked here; a board that is not a positive number is passed on as 0 to
  // AddAreaDefinition.
  if (f.board) def.board = number_word(where);
  else def.set_path(where);
  // This sets the type's default attributes, so it has to come before the attribute words are
  // applied.
  old_form_type(def, kind);

  const char* rest = skip_blanks(p);
  if (*rest) {
    AttrFromText(def.attributes, rest);
    // The AKA index is the number at the first digit anywhere in the rest of the line, counted
    // from 0. With three addresses, "2" picks the third, while "3" is out of range and falls back
    // to the first.
    const char* digit = std::strpbrk(rest, "0123456789");
    if (digit && !g_config->aka_list.empty()) {
      int32_t index = text_to_long(digit);
      if (index < 0 || index >= g_config->aka_list.count) index = 0;
      def.aka = g_config->aka_list[index].address;
    }
  }
  // Net 0 counts as no address, so a line without an index gets the primary one.
  if (def.aka.net == 0 && !g_config->aka_list.empty()) def.aka = g_config->aka_list[0].address;
  return true;
}

bool ParseAreaSep(char* text, AreaDefinition& def) {
  def.reset();
  // The line has no format word, so the format is fixed here, after the reset that would clear it.
  def.format = kFormatSeparator;
  char* cursor = text;
  return read_head(def, cursor);
}

bool ParseAreaDef(char* text, AreaDefinition& def) {
  def.reset();
  char* cursor = text;
  if (!read_head(def, cursor)) return false;
  char* word;
  get_keyword(word, cursor);
  const FormatWord* f = format_word(word);
  if (!f) return false;
  def.format = f->format;
  // This word is taken for every format, even where it is ignored, so that address, attributes and
  // origin stay in their places.
  get_keyword(word, cursor);
  if (f->operand == kOperandPath) {
    def.set_path(word);
  } else if (f->operand == kOperandBoard) {
    def.board = number_word(word);
    if (f->board_limit && (def.board < 1 || def.board > f->board_limit)) return false;
  }
  get_keyword(word, cursor);
  def.aka = parse_address(word);
  get_keyword(word, cursor);
  AttrFromText(def.attributes, word);
  get_keyword(word, cursor);
  // The origin comes last because it may add an entry to the origin list; a line refused by the
  // checks above leaves that list unchanged.
  def.set_origin_text(word);
  return true;
}

void ReadAreaLine(AreaDefinitionTarget& list, char* text) {
  char* p = skip_blanks(text);
  // The test comes before parsing, since "-FILE" would otherwise be taken for an echo id. Case
  // does not matter, but the blank behind the word is required.
  if (strncasecmp(p, "-FILE ", 6) == 0) {
    ReadAreaFile(list, p + 6);
    return;
  }
  AreaDefinition def;
  if (ParseAreaLine(p, def)) AddAreaDefinition(list, def);
}

void ReadAreaSep(AreaDefinitionTarget& list, char* text) {
  AreaDefinition def;
  if (ParseAreaSep(text, def)) AddAreaDefinition(list, def);
}

void ReadAreaDef(AreaDefinitionTarget& list, char* text) {
  AreaDefinition def;
  if (ParseAreaDef(text, def)) AddAreaDefinition(list, def);
}

// Changes are made directly on the driver of the defined area, field by field, and a line that
// ends early keeps those already made. An echo id that is not defined changes nothing.
void ReadAreaDesc(AreaDefinitionTarget& list, char* text) {
  char* cursor = text;
  char* word;
  get_keyword(word, cursor);
  ymo_area* driver = list.area_driver_by_echo(word);
  if (!driver) return;
  ymo_area& d = *driver;
  get_keyword(word, cursor);
  char desc[sizeof AreaDefinition::desc];
  copy_bounded(desc, word, sizeof desc);
  // The echo id and path are handed back as they are, so the description alone changes. It has no
  // keep mark: "-" becomes the description, and a missing word empties it.
  d.names.Assign(d.echoid(), desc, d.path());

  get_keyword(word, cursor);
  if (!*word) return;
  if (!keeps_value(word)) d.group = desc_group_word(word);
  get_keyword(word, cursor);
  if (!*word) return;
  // Parts left out of the address come from the primary address, not from the one the area has
  // now.
  if (!keeps_value(word)) d.aka = parse_address(word);
  get_keyword(word, cursor);
  if (!*word) return;
  if (!keeps_value(word)) {
    // Clearing first makes the words replace the area's attributes, whereas AREADEF applies them
    // on top of the type's defaults.
    d.attributes = msg_attribute_set{};
    AttrFromText(d.attributes, word);
  }
  get_keyword(word, cursor);
  if (!*word) return;
  if (!keeps_value(word)) d.origin_index = OriginIndexFor(word, d.origin_index);
}

void CfgArea() {
  if (AreaDefinitionTarget* list = ProgramAreaList()) ReadAreaLine(*list, CfgValue());
}

// A quote left open would take the rest of the line as one word: the
// definition would be dropped without a word, and with it perhaps every
// area.
void CfgAreaDef() {
  AreaDefinitionTarget* list = ProgramAreaList();
  if (!list) return;
  char* value = CfgValue();
  // The test must run before ReadAreaDef, which cuts the text in place. The error names the
  // configuration file and line, and the definition is not added.
  if (has_open_quote(value)) {
    const ConfigReaderState& s = config_reader();
    ConfigError("\n* %s: Unterminated quote in AREADEF at line %u.", s.file_name ? s.file_name : "", s.line);
    return;
  }
  ReadAreaDef(*list, value);
}

void CfgAreaSep() {
  if (AreaDefinitionTarget* list = ProgramAreaList()) ReadAreaSep(*list, CfgValue());
}

void CfgAreaDesc() {
  if (AreaDefinitionTarget* list = ProgramAreaList()) ReadAreaDesc(*list, CfgValue());
}

void CfgAreaRangeList() {
  AreaDefinitionTarget* list = ProgramAreaList();
  if (!list) return;
  char* name;
  char* cursor = CfgValue();
  get_keyword(name, cursor);
  // After get_keyword the cursor stands behind the first word, so the rest of the line is passed
  // on as one text.
  list->add_range_entry(name, cursor);
}
