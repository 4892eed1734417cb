#pragma once
// EditorSettings: the internal editor's options, set by the editor keywords
// of the configuration and read by the editor and message composition. One
// object for the run (g_editor_settings); the configuration cache stores it
// whole: the 65-byte head, field by field in the order below, then the four
// bags in their stream forms.

#include <cstdint>

#include "yall/strbag.h"

class yfile;

// Bits of the first option byte and the keywords that set them.
enum : uint8_t {
  kEditAttachSubject = 0x01,  // EDITATTACHSUBJ
  kEditFlag02 = 0x02,         // EDITFLAG02
  kEditFlag04 = 0x04,         // EDITFLAG04
  kEditInsert = 0x08,         // EDITINSERT
  kEditKeepReturns = 0x10,    // EDITORKEEPRETURNS
  kEditFlag20 = 0x20,         // EDITFLAG20
  kEditAttrHelp = 0x40,       // EDITATTRHELP
  kEditBuiltin = 0x80,        // EDITORBUILTIN
};
// Bits of the second option byte.
enum : uint8_t {
  kEditFlagB01 = 0x01,   // EDITFLAGB01
  kEditFlagB02 = 0x02,   // EDITFLAGB02
  kEditAskSave = 0x04,   // EDITORASKSAVE
};

// The recovery marker line of the editor file: a file whose first line
// holds it is an unfinished message that the next edit offers again.
constexpr const char* kEditorMarker = "+$!$+ Yelvar Internal Editor: Unfinished Message!";

class EditorSettings {
 public:
  static constexpr int kHeadSize = 65;

  uint8_t options = 0xDB;
  uint8_t options2 = 0x05;
  uint32_t autosave_seconds = 30;       // EDITORSAVEINTERVAL; 0 off
  char return_mark_char = ' ';          // EDITORRETURNMARK: shown for a hard return
  char blank_mark_char = ' ';           // EDITORBLANKMARK: shown for a blank
  uint32_t header_name_column = 8;      // EDITHEADERNAME
  uint32_t header_name_width = 36;
  uint32_t header_node_column = 44;     // EDITHEADERNODE
  uint32_t header_node_width = 36;
  uint32_t menu_mask = 15;              // EDITORMENUMASK
  uint32_t line_width = 80;             // EDITWIDTH
  uint32_t size_limit = 512000;         // EDITMAXSIZE
  uint32_t right_margin = 75;           // EDITORRIGHTMARGIN
  uint32_t quote_mode = 0;              // EDITQUOTEMODE
  char separator_char = 0;              // EDITSEPCHAR: header/import character
  uint32_t undelete_depth = 50;         // EDITUNDELETE, lines
  // Indexes into strings.
  uint32_t editor_command = 0;          // EDITOR: external editor command
  uint32_t editor_file = 0;             // EDITFILE: the editor file, kept for recovery
  uint32_t hard_return_mark = 0;        // EDITHARDMARK
  uint32_t spell_checker = 0;           // EDITSPELLCHECK

  YStrBag strings;
  YEditTrigger comment_triggers;        // EDITCOMMENT: word and comment
  YEditTrigger completion_triggers;     // EDITTRIGGER: abbreviation and expansion
  YSaveUtil save_utils;                 // EDITORSAVEACTION: utility number and menu text

  // The defaults, with the four texts in strings in the order external
  // editor command "", editor file "yelvar.msg", hard-return mark "<<",
  // spell checker "".
  EditorSettings();
  EditorSettings(const EditorSettings&) = delete;
  EditorSettings& operator=(const EditorSettings&) = delete;

  // The text behind one of the four index fields.
  const char* text(uint32_t index) const;

  bool save_cache(yfile& stream) const;
  // False when the stream is cut short or a bag's form is damaged; the
  // object then holds what was read up to there.
  bool load_cache(yfile& stream);
};
