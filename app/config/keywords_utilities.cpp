// External utilities (EXTERNALTOOL) and their option bits. TOOLOPTIONS sets
// the bits that every later utility gets; option words on a utility's own
// line apply to that utility only. An option word is known by the keyword
// checksum of the word without its leading "-" or "/"; some words are
// known only by their checksum.

#include <cstdint>
#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/keyword_handlers_e_k.h"
#include "yall/checksum.h"
#include "yall/keyword.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"

namespace {

struct OptionWord {
  uint16_t set;
  uint16_t clear;
  int32_t bit;
};

constexpr OptionWord kOptionWords[] = {
    {keyword_crc("CLS"), keyword_crc("NOCLS"), 0x01},        // the runner's screen mode 7
    {keyword_crc("SWAP"), keyword_crc("NOSWAP"), 0x02},      // handed to the command runner
    {keyword_crc("CURSOR"), keyword_crc("NOCURSOR"), 0x04},  // handed to the command runner
    {keyword_crc("RELOAD"), keyword_crc("NORELOAD"), 0x08},  // the message is read back afterwards
    {keyword_crc("PAUSE"), keyword_crc("NOPAUSE"), 0x10},    // wait for a key after the command
    {keyword_crc("PAUSEONERROR"), keyword_crc("NOPAUSEONERROR"), 0x20},  // wait only when it fails
    {0x1E80, 0xE3DA, 0x40},  // read by the utility command
    {0x0738, 0x38FC, 0x80},  // read by the utility command
};
static_assert(kOptionWords[0].set == 0x34F4 && kOptionWords[0].clear == 0x2FAA);
static_assert(kOptionWords[1].set == 0x30AE && kOptionWords[1].clear == 0xCDF4);
static_assert(kOptionWords[2].set == 0x0D67 && kOptionWords[2].clear == 0x9345);
static_assert(kOptionWords[3].set == 0xDEC0 && kOptionWords[3].clear == 0x40E2);
static_assert(kOptionWords[4].set == 0x3926 && kOptionWords[4].clear == 0x5D94);
static_assert(kOptionWords[5].set == 0xD99A && kOptionWords[5].clear == 0xDBAA);

const char* without_prefix(const char* word) { return *word == '-' || *word == '/' ? word + 1 : word; }

// Sets or clears the word's bit; a word without a row changes nothing.
// Returns whether the word has a row.
bool apply_option_word(int32_t& bits, const char* word) {
  uint16_t crc = strcrc16(without_prefix(word), true, 0);
  for (const OptionWord& o : kOptionWords) {
    if (crc == o.set) bits |= o.bit;
    else if (crc == o.clear) bits &= ~o.bit;
    else continue;
    return true;
  }
  return false;
}

// Whether the rest of an EXTERNALTOOL line begins with an option word. A
// word after "-" always is one (unknown ones are skipped); after "/" only a
// known option word without a further separator is, because on this system
// "/" also begins the command's own absolute path.
bool begins_with_option(const char* rest) {
  if (*rest == '-') return true;
  if (*rest != '/') return false;
  char word[32];
  size_t n = static_cast<size_t>(skip_word_const(rest) - rest);
  if (n >= sizeof word) return false;
  std::memcpy(word, rest, n);
  word[n] = 0;
  if (std::strchr(word + 1, '/') || std::strchr(word + 1, '\\')) return false;
  int32_t scratch = 0;
  return apply_option_word(scratch, word);
}

}  // namespace

void CfgToolOptions() {
  text_tokenizer words;
  for (char* w = words.first(CurrentConfigValue()); w; w = words.next())
    apply_option_word(g_config->extutil_options, w);
}

void CfgExternalTool() {
  ExternalUtility& tool = g_config->external_utils.append();
  char* key;
  char* cursor = CurrentConfigValue();
  get_keyword(key, cursor);
  tool.number = static_cast<uint32_t>(text_to_long(key));

  int32_t bits = g_config->extutil_options;
  while (begins_with_option(cursor)) {
    get_keyword(key, cursor);
    apply_option_word(bits, key);
  }
  tool.options = static_cast<uint32_t>(bits);
  copy_bounded(tool.command, cursor, sizeof tool.command);
}
