// The editor settings' defaults and cache form.

#include "app/config/editor_settings.h"

#include "yall/yfile.h"

// Fills in the default texts and moves the whole object to and from a cache stream. The texts live
// in one string bag, and four fields hold the indexes AddString returned, so an index is
// meaningful only with the bag it came from. The stream carries no field tags: save_cache and
// load_cache have to walk the fields in the same order and widths, and a change to one needs the
// same change in the other.
EditorSettings::EditorSettings() {
  editor_command = static_cast<uint32_t>(strings.AddString(""));
  editor_file = static_cast<uint32_t>(strings.AddString("yelvar.msg"));
  hard_return_mark = static_cast<uint32_t>(strings.AddString("<<"));
  spell_checker = static_cast<uint32_t>(strings.AddString(""));
}

const char* EditorSettings::text(uint32_t index) const {
  // A null entry becomes an empty text, so callers need no null check.
  const char* t = strings.EntryAt(static_cast<int>(index));
  return t ? t : "";
}

bool EditorSettings::save_cache(yfile& s) const {
  // Five one-byte values and fifteen dwords make the head: 5 + 15 * 4 = 65 bytes, which is
  // kHeadSize.
  bool ok = s.write_byte(options) && s.write_byte(options2) && s.write_dword(autosave_seconds) &&
            s.write_char(return_mark_char) && s.write_char(blank_mark_char) && s.write_dword(header_name_column) &&
            s.write_dword(header_name_width) && s.write_dword(header_node_column) &&
            s.write_dword(header_node_width) && s.write_dword(menu_mask) && s.write_dword(line_width) &&
            s.write_dword(size_limit) && s.write_dword(right_margin) && s.write_dword(quote_mode) &&
            s.write_char(separator_char) && s.write_dword(undelete_depth) && s.write_dword(editor_command) &&
            s.write_dword(editor_file) && s.write_dword(hard_return_mark) && s.write_dword(spell_checker);
  return ok && strings.WriteTo(s) && comment_triggers.WriteTo(s) && completion_triggers.WriteTo(s) &&
         save_utils.WriteTo(s);
}

bool EditorSettings::load_cache(yfile& s) {
  options = s.read_byte();
  options2 = s.read_byte();
  autosave_seconds = s.read_dword();
  return_mark_char = s.read_char();
  blank_mark_char = s.read_char();
  header_name_column = s.read_dword();
  header_name_width = s.read_dword();
  header_node_column = s.read_dword();
  header_node_width = s.read_dword();
  menu_mask = s.read_dword();
  line_width = s.read_dword();
  size_limit = s.read_dword();
  right_margin = s.read_dword();
  quote_mode = s.read_dword();
  separator_char = s.read_char();
  undelete_depth = s.read_dword();
  editor_command = s.read_dword();
  editor_file = s.read_dword();
  hard_return_mark = s.read_dword();
  spell_checker = s.read_dword();
  // The head's reads are judged together here, before the bags are read.
  if (s.status != 0) return false;
  return strings.ReadFrom(s) && comment_triggers.ReadFrom(s) && completion_triggers.ReadFrom(s) &&
         save_utils.ReadFrom(s);
}
