// The QWK keywords: they fill the QWK setup (app/qwk/qwk_setup.h) through
// its operations rather than the configuration record.

#include <strings.h>

#include "app/config/config_globals.h"
#include "app/config/keyword_values.h"
#include "app/config/keyword_handlers_k_r.h"
#include "app/qwk/qwk_setup.h"
#include "yall/keyword.h"
#include "yall/ossvc.h"
#include "yall/strutil.h"

void CfgQwkFailedArea() {
  char echoid[81];
  CfgStoreUpperText(echoid);
  g_qwk_setup->bad_area(echoid);
}

void CfgQwkOutDir() { g_qwk_setup->export_dir(CfgValue()); }
void CfgQwkInDir() { g_qwk_setup->import_dir(CfgValue()); }
void CfgQwkAfterImport() { g_qwk_setup->replylinker_cmd(CfgValue()); }
void CfgQwkAreaLog() { g_qwk_setup->toss_log(CfgValue()); }

// "bbs conference echoid": the conference's number is learnt from the
// BBS's conference list at the first import. A line without a BBS name
// names nothing and adds nothing.
void CfgQwkConference() {
  char* bbs;
  char* name;
  char* echoid;
  char* cursor = CfgValue();
  get_keyword(bbs, cursor);
  get_keyword(name, cursor);
  get_keyword(echoid, cursor);
  if (!*bbs) return;
  trim_right(strip_quotes(name));
  g_qwk_setup->map_conference(bbs, echoid, name, -1);
}

// "bbs option..."; unknown words are passed over.
void CfgQwkBbsEntry() {
  static const char kMaxLines[] = "MAXLINES=";
  text_tokenizer words;
  const char* w = words.first(CfgValue());
  if (!w) return;
  QwkSetup& qwk = *g_qwk_setup;
  qwk.choose_bbs(w);
  while ((w = words.next()) != nullptr) {
    if (strcasecmp(w, "KLUDGES") == 0) qwk.use_kludges(1);
    else if (strcasecmp(w, "NOKLUDGES") == 0) qwk.use_kludges(0);
    else if (strcasecmp(w, "MIXCASE") == 0) qwk.keep_case(1);
    else if (strcasecmp(w, "NOMIXCASE") == 0) qwk.keep_case(0);
    else if (strcasecmp(w, "RECEIPT") == 0) qwk.use_receipt(1);
    else if (strcasecmp(w, "NORECEIPT") == 0) qwk.use_receipt(0);
    else if (strncasecmp(w, kMaxLines, sizeof kMaxLines - 1) == 0) qwk.line_limit(text_to_long(w + sizeof kMaxLines - 1));
  }
}
