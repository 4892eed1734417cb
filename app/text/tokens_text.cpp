// ROT13 of the text lines, and the line list written back as raw text: the
// header names translated into the export set, control lines as they are,
// text lines translated and joined or ended by the rules of the area's
// base format.

#include "app/text/tokens_text.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/text/charset.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/drivers.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

char rot13(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>('a' + (c - 'a' + 13) % 26);
  if (c >= 'A' && c <= 'Z') return static_cast<char>('A' + (c - 'A' + 13) % 26);
  return c;
}

// The level the current table is applied at: none without a table, and a
// table compiled without a level counts as the composed level 2.
uint32_t export_level() {
  const CharsetTable* table = translation_state().table;
  if (!table) return 0;
  return table->level ? table->level : 2;
}

std::string translated(const char* text, uint32_t level) {
  const size_t length = std::strlen(text);
  std::vector<char> out(3 * length + 1);
  TranslateText(out.data(), text, level, translation_state().table, 0, 0);
  return out.data();
}

// Translates a header field in place, cut to its room.
void translate_field(char* field, size_t size, uint32_t level) {
  copy_bounded(field, translated(field, level).c_str(), size);
}

bool hard_line_ends(const Area& area) {
  if (area.context) return area.context->edit_flag20 != 0;
  return g_editor_settings && (g_editor_settings->options & kEditFlag20);
}

}  // namespace

void ReplaceRawText(MsgRecord& message, const char* text, size_t length, size_t spare) {
  char* block = YCALLOC(char, length + spare);
  std::memcpy(block, text, length);
  if (message.txt) YFREE(message.txt);
  message.txt = block;
}

void Rot13Lines(MsgRecord& message) {
  constexpr uint32_t kKept = LineTearline | LineOrigin | LineHidden | LineKludge;
  for (MsgLine* line = message.lines; line; line = line->next) {
    if ((line->type & kKept) || line->kind || !line->text) continue;
    for (char* p = line->text; *p; ++p) *p = rot13(*p);
  }
}

void LinesToRawText(MsgRecord& message, const Area& area) {
  const uint32_t level = export_level();
  translate_field(message.realby, sizeof message.realby, level);
  translate_field(message.realto, sizeof message.realto, level);
  translate_field(message.by, sizeof message.by, level);
  translate_field(message.to, sizeof message.to, level);
  if (!message.attr.has(kAttrFrq) && !message.attr.has(kAttrAtt) && !message.attr.has(kAttrUrq))
    translate_field(message.subject, sizeof message.subject, level);

  const MsgBaseDriverRow* row = DriverRowOf(area.driver);
  const bool crlf = g_editor_settings && (g_editor_settings->options & kEditFlag04) && !(row && row->cr_only);
  const char* line_end = crlf ? "\r\n" : "\r";
  const bool hard_mode = hard_line_ends(area) || (row && row->hard_line_ends);
  const bool soft_cr_joins = row && row->soft_cr_joins;

  std::string out;
  for (MsgLine* line = message.lines; line; line = line->next) {
    const char* text = line->text ? line->text : "";
    if (line->kind) {
      out += text;
      while ((line->type & LineWrapped) && line->next) {
        line = line->next;
        if (line->text) out += line->text;
      }
      out += line_end;
      continue;
    }
    const std::string result = translated(text, level);
    const bool hard = (line->type & LineHardEnd) != 0;
    if (result.empty() && !hard) continue;
    out += result;
    const MsgLine* next = line->next;
    const bool text_follows = next && next->text && next->text[0];
    if (!result.empty() && !hard && text_follows) {
      if ((soft_cr_joins || !hard_mode) && result.back() != ' ' && next->text[0] != ' ') out += ' ';
      if (!hard_mode) {
        if (soft_cr_joins) out += static_cast<char>(kSoftCr);
        continue;
      }
    }
    out += line_end;
  }
  ReplaceRawText(message, out.c_str(), out.size() + 1, kTextSpare);
}
