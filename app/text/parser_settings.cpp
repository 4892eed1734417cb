// The settings the message text parser reads for the area being parsed.

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/text/parser_internal.h"
#include "yall/strutil.h"

// Settings are layered into one struct returned by value: the global configuration first, then the
// area's driver, then its context, so the later source wins; the local charset is read apart from
// these, straight from the configuration.
const char* LocalCharset() { return g_config && g_config->local_charset[0] ? g_config->local_charset : "IBMPC"; }

ParseAreaSettings GetParseAreaSettings(const Area* area) {
  ParseAreaSettings s;
  if (g_config) {
    copy_bounded(s.import_charset, g_config->import_charset, sizeof s.import_charset);
    s.rfc_headers_plain = g_config->rfc_headers_plain != 0;
    s.reprefix_quotes = g_config->quote_wrap != 0;
    s.store_tagline = g_config->tagline_support != 0;
    s.view_hidden = g_config->view_hidden;
    s.view_kludges = g_config->view_kludges;
    s.view_quotes = g_config->view_quotes;
  }
  // Without a driver the global values stand alone, and a context is not looked at either.
  if (!area || !area->driver) return s;
  s.type = area->driver->type;
  s.format = area->driver->format;
  s.hex = area->driver->attributes.has(kAttrHex);
  s.aka = area->driver->aka;
  // The context replaces these values without testing them: with tagline_support 1 globally and 0
  // here, store_tagline ends up false. Type, format and hex stay the driver's.
  if (const AreaContext* x = area->context) {
    copy_bounded(s.import_charset, x->import_charset, sizeof s.import_charset);
    s.rfc_headers_plain = x->rfc_headers_plain != 0;
    s.reprefix_quotes = x->quote_wrap != 0;
    s.store_tagline = x->tagline_support != 0;
    s.view_hidden = x->view_hidden;
    s.view_kludges = x->view_kludges;
    s.view_quotes = x->view_quotes;
    s.aka = x->aka.address;
  }
  return s;
}
