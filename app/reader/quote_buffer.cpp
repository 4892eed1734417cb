// The quote-buffer command; see quote_buffer.h.

#include "app/reader/quote_buffer.h"

#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/template.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/output/quote_buffer_name.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/text/charset.h"
#include "app/text/parser.h"
#include "app/text/tokens_text.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/menubuild.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/yfile.h"
#include "ymb3/msgrecord.h"

namespace {

enum quote_buffer_mode : int { kQuoteBufferAsk = 1, kQuoteBufferAppend = 2, kQuoteBufferOverwrite = 3 };
constexpr int kDoneShownMs = 1000;

// A record with the message's header and none of its text, lines or
// Internet identifiers (those stay the message's own).
MsgRecord* header_copy(const MsgRecord& msg) {
  MsgRecord* out = NewMsgRecord();
  *out = msg;
  out->txt = nullptr;
  out->lines = nullptr;
  out->visible = nullptr;
  out->visible_count = 0;
  out->message_id = out->in_reply_to = out->references = nullptr;
  return out;
}

// The fopen mode for the file, or null when nothing is to be written.
const char* open_mode(const std::string& name) {
  const int mode = g_config ? g_config->quotebuf_mode : kQuoteBufferAsk;
  if (mode == kQuoteBufferAppend) return "at";
  if (mode == kQuoteBufferOverwrite) return "wt";
  if (!file_exists(name.c_str())) return "wt";
  MenuBuilder menu;
  const int answer = AskFileExists(menu);
  if (answer < 0) return nullptr;
  return answer == 0 ? "at" : "wt";
}

}  // namespace

void WriteQuoteBuffer(MsgRecord& message) {
  YTRACK("WriteQuoteBuffer");
  Area* area = CurrentArea();
  if (!area || !area->driver || area->msgnos.count <= 0) return;
  MsgRecord* quote = header_copy(message);
  const char* tpl = area->context ? area->context->template_file : "";
  ProcessTemplate(kComposeQuoteBuffer, *quote, message, tpl, CurrentAreaNumber(), *area);
  // The template's text is already in the local character set: parsed as
  // such (TOU), re-flowed at the margin, and written back untranslated.
  quote->attr.set(kAttrTou);
  const int margin = g_config && g_config->quote_margin > 0 ? g_config->quote_margin : 70;
  ParseMessageText(area, *quote, -margin, 0);
  quote->attr.clear(kAttrTou);
  const char* local = g_config ? g_config->local_charset : "";
  LoadCharsetPair(local, local);
  LinesToRawText(*quote, *area);

  const std::string name = QuoteBufferFileName(*area);
  WaitWindowPrintf(" %s ", name.c_str());
  if (const char* mode = name.empty() ? nullptr : open_mode(name)) {
    yfile file;
    if (file.fopen(name.c_str(), mode, g_config ? g_config->file_share_mode : platform::kShareDenyNone)) {
      std::string text = quote->txt ? quote->txt : "";
      for (char& ch : text)
        if (ch == '\r') ch = '\n';
      if (file.fputs(text.c_str()) < 0) YLOG("! Could not write the quote buffer %s", name.c_str());
      file.fclose();
    }
    PlayEventSound(kEventJobDone);
    ReadKeyTimeout(kDoneShownMs);
  }
  ShowWaitWindow(nullptr);
  FreeMsgRecord(quote);
}

void WriteQuoteBufferCmd() {
  if (reader_state().msg) WriteQuoteBuffer(*reader_state().msg);
}
