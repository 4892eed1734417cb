// The editor's import and export (see import_export.h).

#include "app/editor/import_export.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/editor/commands.h"
#include "app/editor/display.h"
#include "app/editor/editor_main.h"
#include "app/editor/model.h"
#include "app/editor/model_stores.h"
#include "app/scan/current_area.h"
#include "app/text/charset.h"
#include "app/text/codecs.h"
#include "app/ui/menus.h"
#include "app/ui/prompts.h"
#include "app/ui/ui_colours.h"
#include "yall/filepick.h"
#include "yall/keyboard.h"
#include "yall/menubuild.h"
#include "yall/ossvc.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// Brings outside text or a file's encoded bytes into the message below a given line, and writes
// message lines out to a file. Editimptxt calls Editimport, which saves the editor file and
// settles the kind and the name; EditImportFrom then opens the source, adds the frame lines and
// hands the content to import_lines or import_binary. New lines go in through put_line, and the
// last line made is passed on as the next insertion point, which keeps the order. Exports run from
// Editexport to EditExportTo and leave the message as it is.
constexpr int kImportHelp = 5002;
constexpr int kExportHelp = 5001;
constexpr int kNoticeMs = 10000;
constexpr size_t kImportLineMax = 2041;
constexpr const char* kClipboardName = "Windows Clipboard";

// The last export file name, offered again for the whole run.
char last_export_name[kPathBufSize] = "";

// Both separators count and the later one wins: "a/b\c.txt" gives "c.txt". A path with neither
// comes back whole. The result points into path and lives only as long as it does.
const char* base_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* back = std::strrchr(path, '\\');
  if (back > slash) slash = back;
  return slash ? slash + 1 : path;
}

// The begin or end text with every "@file" (any case) replaced by the name.
std::string frame_text(const char* text, const char* file) {
  std::string out;
  const char* name = base_name(file);
  for (const char* p = text; *p;) {
    if (strncasecmp(p, "@file", 5) == 0) {
      out += name;
      p += 5;
    } else {
      out += *p++;
    }
  }
  return out + "\n";
}

// Inserts one line after `after`; typed lines get their type, text lines
// that reach their margin are wrapped at once. Returns the last line made.
MsgLine* put_line(InternalEditor& ed, MsgLine* after, const std::string& text, bool typed, bool wrap) {
  MsgLine* line = Editinsertlinebelow(after, text.c_str());
  if (typed) Editsetlinetype(line);
  if (wrap && EditLineLength(line) >= EditMarginOf(ed, line)) {
    // The wrap gets its own line, column and row, so the user's cursor in ed is not what it moves.
    // The last part of the split line is returned, because the next insertion must go below all
    // the parts.
    int32_t col = 0, row = ed.row;
    MsgLine* at = line;
    return Editwrapins(ed, at, col, row, false);
  }
  return line;
}

// A prefix that would make the line pass for one of the message's own.
void replace_prefix(std::string& line, const char* find, const char* put) {
  const size_t n = std::strlen(find);
  // Without the test of n an empty find text would match every line and put would be added in
  // front of each.
  if (n && line.size() >= n && strncasecmp(line.c_str(), find, n) == 0) line.replace(0, n, put);
}

MsgLine* import_binary(InternalEditor& ed, MsgLine* after, FILE* file, int kind, const char* name) {
  if (kind == kImportUuencode) {
    after = put_line(ed, after, std::string("begin 644 ") + base_name(name) + "\n", true, false);
    unsigned char chunk[kUuLineBytes];
    for (;;) {
      const size_t n = std::fread(chunk, 1, sizeof chunk, file);
      char out[kUuLineSize + 1];
      uuencode_line(out, chunk, n);
      // Data lines stay plain text whatever they start with.
      after = put_line(ed, after, std::string(out) + "\n", false, false);
      // A uuencoded line starts with a character for its byte count: a last line of 30 bytes
      // starts with 32 + 30 = 62, which is '>', and could pass for a quote.
      after->type &= ~(LineHidden | LineKludge | LineQuote);
      // The test comes after the encoding, so the empty read at the file's end still makes a line:
      // the zero-length line that uuencode needs before "end".
      if (n == 0) break;
    }
    return put_line(ed, after, "end\n", true, false);
  }
  after = put_line(ed, after, std::string("Content-type: application/octet-stream; name=\"") + base_name(name) + "\"\n",
                   true, false);
  after = put_line(ed, after, "Content-transfer-encoding: base64\n", true, false);
  // The empty line closes the two header lines; base64 data starts after it.
  after = put_line(ed, after, "\n", true, false);
  unsigned char chunk[kBase64LineBytes];
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file);
    char out[base64_encoded_size(kBase64LineBytes)];
    base64_engine().encode(out, chunk, n);
    after = put_line(ed, after, std::string(out) + "\n", true, false);
    if (n == 0) break;
  }
  return after;
}

MsgLine* import_lines(InternalEditor& ed, MsgLine* after, int kind, FILE* file, clipboard_text* clip) {
  const ConfigRecord& c = *g_config;
  Area* area = CurrentArea();
  // The area's own character set goes before the general one.
  const char* import_set = area && area->context ? area->context->import_charset : c.import_charset;
  const uint32_t level = LoadCharsetPair(import_set, c.local_charset);
  const char soft = g_editor_settings ? g_editor_settings->separator_char : 0;
  // fgets takes at most 2042 characters at a time. A longer line arrives in pieces, and each piece
  // is treated below as a line of its own: 5000 characters come as 2042, 2042 and 916, with the
  // '\n' on the last.
  std::vector<char> buffer(kImportLineMax + 2);
  for (;;) {
    const char* got = clip ? clip->next_line(buffer.data(), buffer.size())
                           : std::fgets(buffer.data(), static_cast<int>(buffer.size()), file);
    if (!got) break;
    // Three bytes for each one read, and one for the NUL: 80 characters get 241.
    std::vector<char> translated(3 * std::strlen(buffer.data()) + 1);
    TranslateText(translated.data(), buffer.data(), level, translation_state().table, 0, 0);
    std::string line = translated.data();
    // The replacements look only at the start of the line, so they must run before the quote mark
    // is put there.
    replace_prefix(line, c.inv_tearline_find, c.inv_tearline_put);
    replace_prefix(line, c.inv_origin_find, c.inv_origin_put);
    replace_prefix(line, c.inv_seenby_find, c.inv_seenby_put);
    if (kind == kImportQuote) line.insert(0, " > ");
    for (char& ch : line) {
      if (ch == '\t') ch = ' ';
      // The cast is needed because plain char may be signed. With no separator character set, the
      // byte stays as it is.
      if (soft && static_cast<unsigned char>(ch) == kSoftCr) ch = soft;
    }
    after = put_line(ed, after, line, true, true);
  }
  return after;
}

void couldnt_open(const char* name) {
  WaitWindowPrintf(" Couldn't open %s ", name);
  ReadKeyTimeout(kNoticeMs);
  ShowWaitWindow(nullptr);
}

}  // namespace

// Returns null only when the source does not open, and then nothing has been inserted. For the
// clipboard, file is not used.
MsgLine* EditImportFrom(InternalEditor& ed, MsgLine* after, int kind, const char* file) {
  const ConfigRecord& c = *g_config;
  const char* name = kind == kImportClipboard ? kClipboardName : file;
  FILE* source = nullptr;
  clipboard_text clip;
  if (kind == kImportClipboard) {
    if (!clip.open()) {
      couldnt_open(name);
      return nullptr;
    }
  } else {
    const bool binary = kind == kImportUuencode || kind == kImportBase64;
    // Encoded kinds are read in binary mode, so that no line end conversion changes the bytes.
    source = fsopen(file, binary ? "rb" : "rt", c.file_share_mode);
    if (!source) {
      couldnt_open(name);
      return nullptr;
    }
  }
  StatusPrintf("Importing from %s", name);
  if (c.import_begin[0]) after = put_line(ed, after, frame_text(c.import_begin, name), true, false);
  if (kind == kImportUuencode || kind == kImportBase64)
    after = import_binary(ed, after, source, kind, name);
  else
    after = import_lines(ed, after, kind, source, kind == kImportClipboard ? &clip : nullptr);
  // A begin text without an end text closes the import too; an end text alone gives only the
  // closing line.
  if (c.import_end[0] || c.import_begin[0])
    after = put_line(ed, after, frame_text(c.import_end[0] ? c.import_end : c.import_begin, name), true, false);
  if (source) std::fclose(source);
  return after;
}

MsgLine* Editimport(InternalEditor& ed, MsgLine* after, const char* name, bool no_menu) {
  // The functions below read g_config without a test of their own.
  if (!g_config) return after;
  ConfigRecord& c = *g_config;
  Editsavefile(ed, kEditFileWithMarker);
  SetStatusText("Import File");
  Area* area = CurrentArea();
  char* area_name = area && area->context ? area->context->import_file : nullptr;
  // A given name replaces the area's remembered one, and an empty one becomes "*", which leads to
  // the file picker if the user keeps it. The result is copied to c.import_file, which the prompt
  // edits.
  if (area_name) {
    if (name) copy_bounded(area_name, name, sizeof area->context->import_file);
    else if (!area_name[0]) copy_bounded(area_name, "*", sizeof area->context->import_file);
    copy_bounded(c.import_file, area_name, sizeof c.import_file);
  } else if (name) {
    copy_bounded(c.import_file, name, sizeof c.import_file);
  }

  int kind = kImportText;
  if (!no_menu) {
    MenuBuilder menu;
    kind = ImportMenu(menu);
    if (kind < kImportText || kind > kImportClipboard) return after;
  }
  char file[kPathBufSize] = "";
  if (kind != kImportClipboard) {
    if (!InputFileName(c.import_file, sizeof c.import_file, " Import which file? ", kImportHelp)) return after;
    if (area_name) copy_bounded(area_name, c.import_file, sizeof area->context->import_file);
    // From here on a copy is changed, so the remembered name stays as typed, wildcard or directory
    // included.
    copy_bounded(file, c.import_file, sizeof file);
    const bool wild = std::strpbrk(file, "*?") != nullptr;
    if (!wild && is_dir(file)) {
      add_backslash(file, sizeof file);
      std::strncat(file, "*", sizeof file - std::strlen(file) - 1);
    }
    // Tested again, since a directory has just been given its "*" above.
    if (std::strpbrk(file, "*?")) {
      char picked[kPathBufSize];
      StatusPrintf("Importing from %s", file);
      if (!PickFile(ed.top, ed.left, ed.bottom, ed.right, UiBox(kColourAsk), UiColour(kColourAsk, kRoleBorder),
                    UiColour(kColourAsk, kRoleWindow), UiColour(kColourAsk, kRoleInput), 1, file, picked, nullptr, 0,
                    sizeof picked))
        return after;
      copy_bounded(file, picked, sizeof file);
    }
  }
  MsgLine* last = EditImportFrom(ed, after, kind, file);
  // A source that did not open gives null; the caller still gets a valid place to go on from.
  return last ? last : after;
}

void Editimptxt(InternalEditor& ed, const char* name, bool no_menu) {
  if (ed.msg) ed.msg->lines = Editfindfirstline(ed);
  Editimport(ed, ed.curr_line, name, no_menu);
  // The imported lines went in below the cursor's line, so that line keeps its row and drawing
  // starts there.
  Editrefresh(ed, ed.curr_line, ed.row);
  Editgotorowcol(ed, ed.col = 0, ed.row);
}

// A leading '+' in the name appends to the file instead of replacing it. With stop_at_cursor the
// cursor's own line is left out.
bool EditExportTo(InternalEditor& ed, const char* name, const MsgLine* first, bool stop_at_cursor) {
  const bool append = name[0] == '+';
  const char* file = append ? name + 1 : name;
  FILE* out = fsopen(file, append ? "at" : "wt", g_config ? g_config->file_share_mode : 0);
  if (!out) return false;
  StatusPrintf("Exporting to %s", name);
  std::fputc('\n', out);
  for (const MsgLine* line = first; line; line = line->next) {
    if (stop_at_cursor && line == ed.curr_line) break;
    const char* text = line->text ? line->text : "";
    std::fputs(text, out);
    // A soft line gets a line end here, so the file has the line breaks of the editor, unlike the
    // editor file, where soft lines run together.
    if (!EditEndsHard(line)) std::fputc('\n', out);
  }
  std::fclose(out);
  return true;
}

void Editexport(InternalEditor& ed, const MsgLine* first, bool stop_at_cursor) {
  SetStatusText("Export File");
  if (!InputLine(last_export_name, sizeof last_export_name, " Export to what file? ", kExportHelp)) return;
  if (!last_export_name[0]) return;
  EditExportTo(ed, last_export_name, first, stop_at_cursor);
}

void EditImportText(InternalEditor& ed) { Editimptxt(ed, nullptr, false); }

void EditImportQuotebuf(InternalEditor& ed) {
  Area* area = CurrentArea();
  if (!area) return;
  const std::string name = QuoteBufferFileName(*area);
  // Without the menu the kind is plain text, but the file name prompt still comes, with this name
  // filled in.
  if (!name.empty()) Editimptxt(ed, name.c_str(), true);
}

void EditExportText(InternalEditor& ed) {
  // The paste buffer goes first, whole; then the block from the anchor up to the cursor's line;
  // with neither, the whole text.
  if (edit_stores.paste_first) {
    Editexport(ed, edit_stores.paste_first, false);
  } else if (const MsgLine* anchor = Editfindanchor(ed)) {
    Editexport(ed, anchor, true);
  } else {
    Editexport(ed, Editfindfirstline(ed), false);
  }
}
