// The editor file: writing the text into it (with or without the recovery
// marker), reading it back into the editor, and finding the marker.

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/editor/display.h"
#include "app/editor/editor_main.h"
#include "app/editor/model.h"
#include "app/editor/model_form.h"
#include "app/lang/language_strings.h"
#include "app/scan/current_area.h"
#include "app/text/parser.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/video.h"
#include "yall/yfile.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// The first line of the file as the marker test reads it: at most this
// many characters.
constexpr size_t kMarkerLineMax = 255;

int share_mode() { return g_config ? g_config->file_share_mode : platform::kShareDenyNone; }

// The marker in the first characters of a text, up to its first line end.
bool holds_marker(const char* text, size_t length) {
  char line[kMarkerLineMax + 1];
  size_t n = 0;
  while (n < length && n < kMarkerLineMax) {
    line[n] = text[n];
    if (text[n++] == '\n') break;
  }
  line[n] = 0;
  // A NUL inside the line ends it for the search, as it ends a C line.
  return find_nocase(kEditorMarker, line) != nullptr;
}

// Where the body starts after a marker line: past the line's end, or past
// the characters a line read takes at most when the line is longer.
size_t body_start(const char* text, size_t length) {
  size_t n = 0;
  while (n < length && n < kMarkerLineMax)
    if (text[n++] == '\n') break;
  return n;
}

// The text in editor form with at least one line.
MsgLine* loaded_lines(MsgRecord& msg) {
  MsgLine* first = LinesToEditorForm(msg.lines, true, true);
  if (!first) {
    first = Editinsertlinebelow(nullptr, "\n");
    Editsetlinetype(first);
  }
  return first;
}

// down to n lines further, as far as lines exist; returns the steps taken.
int32_t go_down(MsgLine*& line, int32_t n) {
  int32_t steps = 0;
  while (steps < n && line->next) {
    line = line->next;
    ++steps;
  }
  return steps;
}

}  // namespace

void EditorFilePath(char* path, size_t size) {
  path[0] = 0;
  if (!g_config || !g_editor_settings) return;
  if (!add_path_copy(path, g_config->home_dir, g_editor_settings->text(g_editor_settings->editor_file), size))
    path[0] = 0;
}

bool EditorFileHasMarker(const char* path) {
  yfile file(path, "rt", share_mode());
  if (!file.isopen()) return false;
  char line[kMarkerLineMax + 1];
  const bool read = file.fgets(line, sizeof line) != nullptr;
  file.fclose();
  return read && find_nocase(kEditorMarker, line) != nullptr;
}

void Editsavefile(InternalEditor& ed, int mode) {
  YTRACK("Editsavefile");
  const bool visible = !CursorIsHidden();
  HideCursor();
  char status[128];
  copy_bounded(status, StatusText(), sizeof status);
  const char* wait = LangText(LangId::WAIT);
  SetStatusText(wait[0] == ' ' ? wait + 1 : wait);

  char path[kPathBufSize];
  EditorFilePath(path, sizeof path);
  if (path[0]) {
    // Made anew (never through a link planted under its name), for the
    // user alone: a draft may be private netmail.
    remove_file(path);
    yfile file(path, platform::kOpenWrite | platform::kOpenCreate | platform::kOpenTruncate | platform::kOpenBinary,
               share_mode(), platform::kPermPrivate);
    if (file.isopen()) {
      if (mode == kEditFileWithMarker) {
        file.write(ed.marker, std::strlen(ed.marker));
        file.write("\r\n", 2);
      }
      for (const MsgLine* line = ed.curr_line ? Editfindfirstline(ed) : nullptr; line; line = line->next) {
        const char* text = line->text ? line->text : "";
        // Each run up to a '\n' whole, the '\n' as CR LF.
        while (*text) {
          const char* end = std::strchr(text, '\n');
          const size_t n = end ? static_cast<size_t>(end - text) : std::strlen(text);
          file.write(text, n);
          if (!end) break;
          file.write("\r\n", 2);
          text = end + 1;
        }
      }
      file.close();
    }
  }

  SetStatusText(status);
  if (visible) ShowCursor();
}

void EditSaveFile(InternalEditor& ed) {
  YTRACK("EditSaveFile");
  Editsavefile(ed, kEditFileWithMarker);
}

void EditLoadFile(InternalEditor& ed) {
  YTRACK("EditLoadFile");
  if (!ed.msg) return;
  char path[kPathBufSize];
  EditorFilePath(path, sizeof path);
  if (!path[0]) return;
  yfile file(path, platform::kOpenRead | platform::kOpenBinary, share_mode());
  if (!file.isopen()) return;
  const int64_t size = file.filelength();
  if (size < 0) return;

  HideCursor();
  ShowWaitWindow(LangText(LangId::WAIT));

  MsgRecord& msg = *ed.msg;
  if (ed.curr_line) FreeMsgLines(Editfindfirstline(ed));
  ed.curr_line = nullptr;
  msg.lines = nullptr;
  if (msg.txt) YFREE(msg.txt);
  msg.txt = nullptr;

  // The whole file, then the body moved to the front when a marker line
  // comes first; the block is zeroed, so the text ends at the file's end.
  const size_t length = static_cast<size_t>(size);
  char* block = YCALLOC(char, length + 256);
  const long got = file.read(block, length);
  const size_t have = got > 0 ? static_cast<size_t>(got) : 0;
  file.close();
  if (holds_marker(block, have)) {
    const size_t start = body_start(block, have);
    std::memmove(block, block + start, have - start);
    std::memset(block + have - start, 0, start);
  }
  msg.txt = block;

  // The file holds text in the program's own form: parsed as local text.
  const bool local = msg.attr.has(kAttrTou);
  msg.attr.set(kAttrTou);
  ParseMessageText(CurrentArea(), msg, ed.text_margin - 1, 0);
  if (!local) msg.attr.clear(kAttrTou);
  msg.lines = loaded_lines(msg);

  ShowWaitWindow(nullptr);

  // The cursor keeps its screen row as far as the new text allows.
  MsgLine* top = msg.lines;
  const int32_t above = go_down(top, ed.line_index - ed.row);
  Editrefresh(ed, top, 0);
  MsgLine* line = top;
  ed.row = go_down(line, ed.row);
  ed.curr_line = line;
  ed.line_index = above + ed.row;
  ed.col = 0;
}
