// Colour lines and colour values: the word tables (compared by
// checksum, as all configuration words are) and the slots each element
// sets in the colour table.

#include "app/config/colour_lines.h"

#include <cstdlib>
#include <cstring>

#include "app/config/colour_defaults.h"
#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/keyword_values.h"
#include "yall/checksum.h"
#include "yall/strutil.h"

namespace {

constexpr size_t kLineSize = 512;

struct ColourWord {
  uint16_t crc;
  uint32_t value;
};
// Being constexpr, it lets the tables hold finished checksums, and the static_asserts below can
// compare them at compile time.
constexpr ColourWord C(const char* name, uint32_t value) { return {keyword_crc(name), value}; }

constexpr ColourWord kColourWords[] = {
    C("BLUE", 1),          C("GREEN", 2),          C("CYAN", 3),          C("RED", 4),
    C("MAGENTA", 5),       C("BROWN", 6),          C("LIGHTGRAY", 7),     C("NORMAL", 7),
    C("DARKGRAY", 8),      C("LIGHTBLUE", 9),      C("LIGHTGREEN", 10),   C("LIGHTCYAN", 11),
    C("LIGHTRED", 12),     C("LIGHTMAGENTA", 13),  C("YELLOW", 14),       C("WHITE", 15),
    C("REVERSE", 112),
    // Further spellings.
    C("LIGHTGREY", 7),     C("SILVER", 7),         C("DARKGREY", 8),      C("BRIGHTBLACK", 8),
    C("DARKBLUE", 1),      C("BRIGHTBLUE", 9),     C("BRIGHTGREEN", 10),  C("BRIGHTCYAN", 11),
    C("BRIGHTRED", 12),    C("BRIGHTMAGENTA", 13), C("BRIGHTWHITE", 15),
};

// Kept out of kGroupWords because a SHADOW line has no element word; ParseColorLine tests for it
// before it splits further.
constexpr uint16_t kShadowWord = keyword_crc("SHADOW");

struct GroupWord {
  uint16_t crc;
  colour_group group;
};
constexpr GroupWord G(const char* name, colour_group group) { return {keyword_crc(name), group}; }

constexpr GroupWord kGroupWords[] = {
    G("BACKGROUND", kColourBackground), G("STATUS", kColourStatus), G("LOGO", kColourLogo),
    G("AREA", kColourArea),             G("READER", kColourReader), G("HEADER", kColourHeader),
    G("ASK", kColourAsk),               G("LISTS", kColourLists),   G("HELP", kColourHelp),
    G("INFO", kColourInfo),             G("STYLECODES", kColourStyleCodes),
    G("STYLES", kColourStyleCodes),
};

// What an element does besides (or instead of) setting its slots.
enum element_kind : uint8_t {
  kSlots,      // the slots of the mask in the line's group
  kWindow,     // slot 1, with the header's and the reader's extra slots
  kAllStyles,  // style-code group only: slots 2-16
  kSignature,  // reader only: the signature colour
  kQuote2,     // reader only: the second quote colour
  kBoxType,    // slot 0, the colour value read as a number
};

struct ElementWord {
  uint16_t crc;
  element_kind kind;
  uint32_t slots;  // bit n: slot n
};
constexpr uint32_t S(int a) { return 1u << a; }
constexpr ElementWord E(const char* name, uint32_t slots, element_kind kind = kSlots) {
  return {keyword_crc(name), kind, slots};
}

constexpr ElementWord kElementWords[] = {
    E("WINDOW", S(1), kWindow),
    E("B", S(2)),
    E("I", S(3)),         E("TITLE", S(3)),
    E("BI", S(4)),        E("QUOTE", S(4)),       E("SUBJECT", S(4)),
    E("U", S(5)),
    E("BU", S(6)),
    E("IU", S(7)),        E("EDIT", S(7)),        E("TEARLINE", S(7)),
    E("BIU", S(8)),       E("BLOCK", S(8)),       E("INPUT", S(8)),    E("UNREAD", S(8)),
    E("R", S(9)),         E("TO", S(9)),          E("ORIGIN", S(9)),
    E("RB", S(10)),       E("FROM", S(10)),       E("TAGLINE", S(10)),
    E("RI", S(11)),       E("HIDDEN", S(11)),
    E("RBI", S(12)),
    E("RU", S(13)),
    E("RBU", S(14)),
    E("RIU", S(15)),
    E("RBIU", S(16)),
    E("ALL", 0, kAllStyles),
    E("SIGNATURE", 0, kSignature),
    // Further spellings and combined elements.
    E("BOX", S(0), kBoxType),
    E("CAPTION", S(3)),   E("QUOTED", S(4)),      E("CONTROL", S(5)),  E("TEAR", S(7)),
    E("RECIPIENT", S(9)), E("SENDER", S(10)),     E("MARKED", S(12)),
    E("BORDER", S(6)),    E("FRAME", S(6)),
    E("ACCENT", S(2) | S(12)),
    E("EDGE", S(6) | S(11)),
    E("FIELDS", S(7) | S(9)),
    E("QUOTE2", 0, kQuote2),
};

// Words are told apart by checksum only, so no two words of a table may
// share one.
template <class Row, size_t N>
constexpr bool distinct_checksums(const Row (&rows)[N]) {
  for (size_t i = 0; i < N; ++i)
    for (size_t j = i + 1; j < N; ++j)
      if (rows[i].crc == rows[j].crc) return false;
  return true;
}
static_assert(distinct_checksums(kColourWords));
static_assert(distinct_checksums(kGroupWords));
static_assert(distinct_checksums(kElementWords));

// Bits 2 to 16: 0x20000 - 4 = 0x1FFFC. Slots 0 and 1, the box type and the window colour, stay
// out.
constexpr uint32_t kStyleSlots = 0x1FFFCu;  // slots 2-16

// Outlives each call of ParseColorSpec: a value without a background word takes this one, so the
// result depends on the order of the lines.
uint32_t g_background = 0;

uint16_t word_crc(const char* word) { return CfgWordChecksum(word); }

const GroupWord* find_group(const char* word) {
  uint16_t crc = word_crc(word);
  for (const GroupWord& g : kGroupWords)
    if (g.crc == crc) return &g;
  return nullptr;
}

const ElementWord* find_element(const char* word) {
  uint16_t crc = word_crc(word);
  for (const ElementWord& e : kElementWords)
    if (e.crc == crc) return &e;
  return nullptr;
}

void set_slots(colour_group group, uint32_t slots, uint32_t attribute) {
  for (int s = 0; s < kColourGroupSlots; ++s)
    if (slots & S(s)) g_config->colours[ColourSlot(group, s)] = attribute;
}

void colour_error(const char* what, const char* word) {
  const ConfigReaderState& reader = config_reader();
  const char* file = reader.file_name ? reader.file_name : "-";
  if (*word) ConfigError("\n* %s: %s \"%s\" at line %u.", file, what, word, reader.line);
  else ConfigError("\n* %s: %s at line %u.", file, what, reader.line);
}

// Applies the element to the group; false when it does not belong there.
bool apply(colour_group group, const ElementWord& element, uint32_t attribute, const char* spec) {
  switch (element.kind) {
    case kSlots:
      set_slots(group, element.slots, attribute);
      return true;
    case kWindow:
      set_slots(group, S(1), attribute);
      // These extra slots overwrite what earlier lines gave them, so a header line for FROM, TO or
      // SUBJECT holds only when it comes after WINDOW.
      if (group == kColourHeader) set_slots(group, S(4) | S(9) | S(10), attribute);
      if (group == kColourReader) {
        set_slots(group, S(10), attribute);
        // Goes to another group than the line names, so WINDOW in READER also replaces the colours
        // of STYLECODES lines read before it.
        set_slots(kColourStyleCodes, kStyleSlots, attribute);
      }
      return true;
    case kAllStyles:
      if (group != kColourStyleCodes) return false;
      set_slots(group, kStyleSlots, attribute);
      return true;
    case kSignature:
    case kQuote2:
      if (group != kColourReader) return false;
      g_config->colours[element.kind == kSignature ? kColourSignature : kColourQuote2] = attribute;
      return true;
    case kBoxType:
      // attribute is ignored here: it was built from colour words, while the box type is the
      // leading decimal number of spec. Text without one gives 0.
      set_slots(group, S(0), static_cast<uint32_t>(std::strtol(spec, nullptr, 10)));
      return true;
  }
  return false;
}

}  // namespace

uint32_t ColorNameValue(const char* word) {
  uint16_t crc = word_crc(word);
  for (const ColourWord& c : kColourWords)
    if (c.crc == crc) return c.value;
  return 0;
}

// "YELLOW on BLUE blinking" gives 14 + 16 x 1 + 128 = 158 (0x9E). A following "WHITE" gives 15 +
// 16 x 1 = 31, because blue is still the remembered background.
uint32_t ParseColorSpec(const char* text) {
  char words[kLineSize];
  // The words are split in a copy, so that text stays whole for the BLINKING search at the end.
  copy_bounded(words, text, sizeof words);
  text_tokenizer split(" \t\r\n");
  const char* foreground = split.first(words);
  // The first next() drops the middle word unseen, so it must be there: in "YELLOW BLUE" the word
  // BLUE is dropped and the earlier background stays.
  const char* background = foreground && split.next() ? split.next() : nullptr;
  uint32_t attribute = foreground ? ColorNameValue(foreground) : 0;
  if (background) g_background = ColorNameValue(background);
  // The flag is only raised here, not lowered, and the test uses the remembered background, so a
  // value without one can raise it too. The null test lets a value be parsed without a
  // configuration.
  if (g_background > 7 && g_config) g_config->intense = 1;
  attribute += 16 * g_background;
  // Searches the whole text, so the word counts wherever it stands, even in the place of the
  // dropped middle word.
  if (find_nocase("BLINKING", text)) attribute += 128;
  return attribute;
}

void ParseColorLine(const char* text) {
  char words[kLineSize];
  copy_bounded(words, text, sizeof words);
  text_tokenizer split(" \t\r\n");
  const char* group_word = split.first(words);
  if (!group_word) {
    colour_error("Empty colour line", "");
    return;
  }
  bool shadow = word_crc(group_word) == kShadowWord;
  // For SHADOW the next word already belongs to the colour value, so it must stay in the splitter
  // for the loop below.
  const char* element_word = shadow ? nullptr : split.next();
  if (!shadow && !element_word) {
    colour_error("No colour element after", group_word);
    return;
  }

  // The words of the colour value, each followed by a blank.
  char spec[kLineSize];
  size_t n = 0;
  for (const char* w = split.next(); w; w = split.next()) {
    size_t len = std::strlen(w);
    // Leaves room for the word, its blank and the final zero; a word that does not fit ends the
    // value there, so no word is cut.
    if (n + len + 1 >= sizeof spec) break;
    std::memcpy(spec + n, w, len);
    n += len;
    spec[n++] = ' ';
  }
  spec[n] = '\0';
  uint32_t attribute = ParseColorSpec(spec);

  if (shadow) {
    g_config->colours[kColourShadow] = attribute;
    return;
  }
  const GroupWord* group = find_group(group_word);
  if (!group) {
    colour_error("Unknown colour group", group_word);
    return;
  }
  const ElementWord* element = find_element(element_word);
  // element is tested first because apply() takes a reference; an unknown element and one refused
  // by the group end in the same message.
  if (!element || !apply(group->group, *element, attribute, spec)) colour_error("Unknown colour element", element_word);
}

// Clears only the remembered background; an intense flag already raised in g_config stays.
void ResetColorParser() { g_background = 0; }

void CfgColorItem() { ParseColorLine(CfgValue()); }
