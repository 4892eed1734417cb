// The editor keywords: options of the internal editor and of the hand-over
// to an external one, kept in the editor settings (two flag bytes, numbers,
// marks, the command and file texts, and the bags of edit triggers and
// save utilities). Three of them are per area and become group items
// inside a group block.

#include <strings.h>

#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/config/group_block.h"
#include "app/config/keyword_values.h"
#include "app/config/keyword_handlers_a_e.h"
#include "app/config/number_ranges.h"
#include "yall/keyword.h"
#include "yall/ossvc.h"
#include "yall/stream_read.h"
#include "yall/strutil.h"

namespace {

EditorSettings& editor() { return *g_editor_settings; }

// A flag takes the lowest bit of the switch value, so "ask" (2) clears it.
bool flag_value() { return (CfgSwitchValue() & 1) != 0; }

void set_flag(uint8_t& byte, uint8_t bit, bool on) {
  byte = static_cast<uint8_t>(on ? byte | bit : byte & ~bit);
}
void store_flag(uint8_t& byte, uint8_t bit) { set_flag(byte, bit, flag_value()); }

// A per-area flag: a group item of 0 or 1 inside a group block.
void store_area_flag(GroupItemId id, uint8_t& byte, uint8_t bit) {
  bool on = flag_value();
  if (!StoreGroupNumber(id, on ? 1 : 0)) set_flag(byte, bit, on);
}

void store_mark(char& mark) {
  const char* text = CfgUnquotedValue();
  if (*text) mark = *text;
}

// The first word and the rest, both unquoted, as one pair of the bag.
void add_trigger(YEditTrigger& bag) {
  char* word;
  char* cursor = CfgValue();
  get_keyword(word, cursor);
  bag.AddString(strip_quotes(word));
  bag.AddString(strip_quotes(cursor));
}

}  // namespace

// ---- the first flag byte -------------------------------------------------------

void CfgEditAttachSubj() { store_flag(editor().options, kEditAttachSubject); }
void CfgEditFlag02() { store_flag(editor().options, kEditFlag02); }
void CfgEditFlag04() { store_flag(editor().options, kEditFlag04); }
void CfgEditInsert() { store_flag(editor().options, kEditInsert); }
void CfgEditorKeepReturns() { store_flag(editor().options, kEditKeepReturns); }
void CfgEditFlag20() { store_area_flag(kItemEditFlag20, editor().options, kEditFlag20); }
void CfgEditAttrHelp() { store_flag(editor().options, kEditAttrHelp); }
void CfgEditorBuiltin() { store_flag(editor().options, kEditBuiltin); }

// ---- the second flag byte ------------------------------------------------------

void CfgEditFlagB01() { store_flag(editor().options2, kEditFlagB01); }
void CfgEditFlagB02() { store_area_flag(kItemEditFlagB02, editor().options2, kEditFlagB02); }
void CfgEditorAskSave() { store_flag(editor().options2, kEditAskSave); }

// ---- numbers and marks ---------------------------------------------------------

void CfgEditorSaveInterval() { CfgRangedNumber("EDITORSAVEINTERVAL", editor().autosave_seconds); }
void CfgEditWidth() { CfgRangedNumber("EDITWIDTH", editor().line_width); }
void CfgEditMaxSize() { CfgRangedNumber("EDITMAXSIZE", editor().size_limit); }
void CfgEditorRightMargin() { CfgRangedNumber("EDITORRIGHTMARGIN", editor().right_margin); }
void CfgEditUndelete() { CfgRangedNumber("EDITUNDELETE", editor().undelete_depth); }

void CfgEditorReturnMark() { store_mark(editor().return_mark_char); }
void CfgEditorBlankMark() { store_mark(editor().blank_mark_char); }
// The raw value's first byte, quotes included: 0 for an empty value.
void CfgEditSepChar() { editor().separator_char = CfgValue()[0]; }

void CfgEditHeaderName() { CfgRangedPair("EDITHEADERNAME", editor().header_name_column, editor().header_name_width); }
void CfgEditHeaderNode() { CfgRangedPair("EDITHEADERNODE", editor().header_node_column, editor().header_node_width); }

void CfgEditorMenuMask() {
  static constexpr CfgOption kKinds[] = {{"NEW", 1}, {"CHANGES", 2}, {"REPLIES", 4}, {"FORWARDS", 8}};
  uint32_t mask = 0;
  text_tokenizer words;
  for (char* w = words.first(CfgValue()); w; w = words.next()) {
    bool known = false;
    for (const CfgOption& k : kKinds)
      if (strcasecmp(w, k.word) == 0) {
        mask |= static_cast<uint32_t>(k.value);
        known = true;
      }
    if (!known) mask = parse_switch_value(w) ? 15 : 0;
  }
  editor().menu_mask = mask;
}

void CfgEditQuoteMode() {
  int32_t mode = CfgValueIs("NUMERIC") ? 2 : (CfgSwitchValue() ? 1 : 0);
  if (!StoreGroupNumber(kItemEditQuoteMode, mode)) editor().quote_mode = static_cast<uint32_t>(mode);
}

// ---- texts and bags ------------------------------------------------------------

void CfgEditor() { editor().strings.ReplaceString(static_cast<int>(editor().editor_command), CfgValue()); }
void CfgEditFile() { editor().strings.ReplaceString(static_cast<int>(editor().editor_file), CfgValue()); }
void CfgEditHardMark() {
  editor().strings.ReplaceString(static_cast<int>(editor().hard_return_mark), CfgUnquotedValue());
}
void CfgEditSpellCheck() {
  editor().strings.ReplaceString(static_cast<int>(editor().spell_checker), CfgValue());
}

void CfgEditComment() { add_trigger(editor().comment_triggers); }
void CfgEditTrigger() { add_trigger(editor().completion_triggers); }

void CfgEditorSaveAction() {
  char* number;
  char* cursor = CfgValue();
  get_keyword(number, cursor);
  uint8_t bytes[4];
  put_le32(bytes, static_cast<uint32_t>(text_to_long(number)));
  editor().save_utils.AddBytes(bytes, 4);
  editor().save_utils.AddString(strip_quotes(cursor));
}
