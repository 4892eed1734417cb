// Printing and quoting keywords: the printer device, its set-up and reset
// byte strings and page shape; the quote buffer, the quote markers, the
// quote margin, the quote prefix pattern and the line-building switch.

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/group_block.h"
#include "app/config/keyword_values.h"
#include "app/config/number_ranges.h"
#include "app/config/keyword_handlers_k_r.h"
#include "yall/strutil.h"

namespace {

// A byte literal ("text", 'text', #13, $0D0A) into the counted form.
void store_codes(PrinterCodes& codes) {
  char literal[sizeof codes.bytes + 1] = {};
  parse_byte_literal(literal, CfgValue(), sizeof codes.bytes);
  codes.length = static_cast<uint8_t>(literal[0]);
  std::memcpy(codes.bytes, literal + 1, sizeof codes.bytes);
}

}  // namespace

void CfgPrinterDevice() { CfgStoreText(g_config->printer_device); }
void CfgPrinterSetupCodes() { store_codes(g_config->printer_init); }
void CfgPrinterResetCodes() { store_codes(g_config->printer_reset); }
void CfgPrintLinesPerPage() { CfgRangedNumber("PRINTLINESPERPAGE", g_config->print_page_lines); }
void CfgPrintLineWidth() { CfgRangedNumber("PRINTLINEWIDTH", g_config->print_margin); }

void CfgQuoteHoldFile() { CfgStoreAreaText(kItemQuoteHoldFile, g_config->quotebuf_file); }

void CfgQuoteHoldMode() {
  static constexpr CfgOption kModes[] = {{"ASK", 1}, {"APPEND", 2}, {"OVERWRITE", 3}};
  CfgStoreWholeOption(g_config->quotebuf_mode, kModes);
}

void CfgQuoteMarkers() { CfgStoreAreaText(kItemQuoteMarkers, g_config->quote_chars); }

// Below 20 columns the quote prefix leaves no room for the quoted words (a
// width below 1 dropped them all).
void CfgQuoteWidth() {
  if (CfgRangedNumber("QUOTEWIDTH", g_config->quote_margin_copy)) g_config->quote_margin = g_config->quote_margin_copy;
}

// The prefix always ends in a blank. A prefix that fills the field gives
// its last character up for that blank, so that it still fits with its
// terminator.
void CfgQuotePrefix() {
  char prefix[sizeof g_config->quote_string];
  CfgStoreUnquotedText(prefix);
  size_t n = std::strlen(prefix);
  if (n == 0) {
    copy_bounded(prefix, " > ", sizeof prefix);
  } else if (static_cast<unsigned char>(prefix[n - 1]) > ' ') {
    if (n == sizeof prefix - 1) --n;
    prefix[n] = ' ';
    prefix[n + 1] = '\0';
  }
  if (!StoreGroupText(kItemQuotePrefix, prefix)) copy_bounded(g_config->quote_string, prefix, sizeof prefix);
}

void CfgQuoteWrap() { CfgStoreAreaSwitch(kItemQuoteWrap, g_config->quote_wrap); }
