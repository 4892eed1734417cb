// The internal editor's run and main loop, and the wiring of the editor
// into composition and the exit.

#include "app/editor/editor_main.h"

#include <algorithm>

#include "app/area/area.h"
#include "app/compose/edit_loop.h"
#include "app/editor/import_export.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/editor/commands.h"
#include "app/editor/display.h"
#include "app/editor/model.h"
#include "app/editor/model_stores.h"
#include "app/ui/idle_work.h"
#include "app/keys/command_ids.h"
#include "app/keys/key_table.h"
#include "app/lang/language_strings.h"
#include "app/output/write_lines.h"
#include "app/scan/current_area.h"
#include "app/ui/sounds.h"
#include "app/ui/screen_layout.h"
#include "yall/relayout.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/helpview.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// Codes from here up are commands, never typed characters.
constexpr KeyCode kFirstEditorCommand = 0xFE80;

// The editor whose main loop runs (null outside it), for the exit that a
// signal brings while the user types.
InternalEditor* g_running_editor = nullptr;

}  // namespace

void KeepUnfinishedMessage() {
  if (g_running_editor) {
    Editsavefile(*g_running_editor, kEditFileWithMarker);
    return;
  }
  MsgRecord* msg = compose_state().message;
  if (!msg || !msg->lines) return;
  char path[kPathBufSize];
  EditorFilePath(path, sizeof path);
  if (path[0] && WriteMsgLines(kWriteEditor, path, *msg)) MarkEditorFileUnfinished(path);
}

namespace {

bool internet_area() {
  const Area* area = CurrentArea();
  return area && area->driver && (area->driver->type & (kAreaEmail | kAreaNews));
}

// An unfinished message in the editor file is offered; taken, it replaces
// the text and the file is deleted. True when it was taken.
bool offer_recovery(InternalEditor& ed) {
  char path[kPathBufSize];
  EditorFilePath(path, sizeof path);
  if (!path[0] || !EditorFileHasMarker(path)) return false;
  ShowWaitWindow(LangText(LangId::UNFINISHEDMESSAGEFOUND));
  SetStatusText(LangText(LangId::PRESSANYKEYTOLOADITORE));
  PlayEventSound(kEventAttention);
  const KeyCode key = ReadKey(0);
  ShowWaitWindow(nullptr);
  if (key == kKeyEsc) return false;
  EditLoadFile(ed);
  remove_file(path);
  return true;
}

// The seconds since the autosave clock was started, and whether the
// autosave is due.
bool autosave_due(yseconds started) {
  const uint32_t interval = g_editor_settings ? g_editor_settings->autosave_seconds : 0;
  return interval != 0 && current_seconds(nullptr) - started >= static_cast<yseconds>(interval);
}

// The text wrapped again for the margins of the screen's new width: every
// line longer than its margin is split as typing would split it (short
// lines are never joined, so a wider screen leaves the text as it is). The
// cursor follows its character down the lines its part moved to. The
// longest line afterwards.
int rewrap_text(InternalEditor& ed) {
  for (MsgLine* line = Editfindfirstline(ed); line; line = line->next) {
    if (EditLineLength(line) <= EditMarginOf(ed, line)) continue;
    if (line == ed.curr_line) {
      Editwrapins(ed, ed.curr_line, ed.col, ed.row, false);
      while (ed.col > EditLineLength(ed.curr_line) && ed.curr_line->next) {
        ed.col -= EditLineLength(ed.curr_line);
        ed.curr_line = ed.curr_line->next;
      }
    } else {
      MsgLine* at = line;
      int32_t col = 0, row = 0;
      Editwrapins(ed, at, col, row, false);
    }
  }
  ed.col = std::min(ed.col, EditLineLength(ed.curr_line));
  Editgetthisrow(ed, ed.curr_line);
  int longest = 0;
  for (const MsgLine* line = Editfindfirstline(ed); line; line = line->next)
    longest = std::max(longest, EditLineLength(line));
  return longest;
}

// The terminal changed size: the base windows and the reader's views around
// the editor are made again, then its own window below the header with the
// new number of rows, the text wrapped again for the new width. Every line
// must fit the window, so a line that cannot be split (a kludge) keeps the
// window as wide as it needs, its right part cut on a narrower screen.
void relayout(InternalEditor& ed) {
  ed.close_window();
  if (screen_layout_hooks.rebuild_under_editor && ed.msg)
    screen_layout_hooks.rebuild_under_editor(*ed.msg);
  else
    RebuildBaseWindows();
  EditSetMargins(ed, internet_area());
  const int longest = rewrap_text(ed);
  const int frame = ed.has_border ? 2 : 0;
  ed.right = std::max(Video().columns - 1, ed.left + frame + longest - 1);
  ed.bottom = Video().rows - 2;
  ed.max_col = std::max(ed.right - ed.left - (ed.has_border ? 2 : 0), 0);
  ed.max_row = std::max(ed.bottom - ed.top - (ed.has_border ? 2 : 0), 0);
  if (ed.row > ed.max_row) ed.row = ed.max_row;
  ed.open_window();
  Editrefresh(ed, Editfindtopline(ed), 0);
  Editdispins(ed);
}

// One key, a command or a typed character.
void handle_key(InternalEditor& ed, KeyCode key) {
  CommandId code = FindKeyCommand(key, KeySliceOf(kKeySetEditor));
  bool macro = false;
  if (code == 0) {
    code = key;
    macro = HasKeyMacro(key, kKeySetEditor);
  }
  ed.typed_char = 0;
  if (code < kFirstEditorCommand && (code & 0xFF) != 0 && !macro) {
    ed.typed_char = 1;
    Editinsertchar(ed, code & 0xFF);
  } else if (Editdispatch(ed, code)) {
    Editgetthisrow(ed, ed.curr_line);
  }
}

int32_t internal_editor_hook(int32_t mode, int32_t& start_line, MsgRecord& msg) {
  return RunInternalEditor(mode, start_line, msg);
}

void range_check_hook(InternalEditor* ed, const char* condition, long value1, long value2, const char* file,
                      unsigned line, bool with_values) {
  Editrangecheck(ed, condition, value1, value2, file, line, with_values);
}

}  // namespace

int32_t RunInternalEditor(int32_t mode, int32_t& start_line, MsgRecord& msg) {
  YTRACK("RunInternalEditor");
  InternalEditor ed(0, 6, Video().columns - 1, Video().rows - 2, kNoFrameBox);
  return EditStart(ed, mode, start_line, msg);
}

int32_t EditStart(InternalEditor& ed, int32_t mode, int32_t& start_line, MsgRecord& msg) {
  YTRACK("EditStart");
  ed.line_index = 0;
  ed.keep_marker = 0;
  ed.col = 0;
  ed.row = 0;
  ed.msg = &msg;
  ed.compose_mode = static_cast<ComposeMode>(mode);
  EditSetMargins(ed, internet_area());
  PushHelpCategory(kEditorHelpCategory);

  if (!msg.lines) {
    msg.lines = Editinsertlinebelow(nullptr, "\n");
    Editsetlinetype(msg.lines);
  }
  msg.lines = FirstLineOf(msg.lines);
  ed.curr_line = msg.lines;
  InternalEditor* const outer = g_running_editor;
  g_running_editor = &ed;

  if (offer_recovery(ed)) start_line = 0;

  int32_t steps = 0;
  while (steps < start_line && ed.curr_line->next) {
    ed.curr_line = ed.curr_line->next;
    ++steps;
  }
  ed.row = steps;
  ed.line_index = steps;

  ed.exit_code = kEditGoingOn;
  if (start_line <= ed.max_row || !ed.curr_line->prev) {
    // With fewer lines than asked for the cursor stands on the last one,
    // which still fits the window unless the text is longer than it.
    if (ed.row > ed.max_row) ed.row = ed.max_row;
    Editrefresh(ed, Editfindtopline(ed), 0);
  } else {
    ed.row = 1;
    Editrefresh(ed, ed.curr_line->prev, 0);
  }

  Editgotorowcol(ed, 0, 0);
  Editdispins(ed);
  yseconds autosave_started = current_seconds(nullptr);
  // A menu or question over the editor that takes a resize lays it out too.
  const ScreenLayout layout([](void* editor) { relayout(*static_cast<InternalEditor*>(editor)); }, &ed);

  while (ed.exit_code == kEditGoingOn) {
    Editstatusline(ed);
    Editgotorowcol(ed, ed.col, ed.row);
    const EditCursorCell cell = EditShowCursorCell(ed);
    ShowCursor();
    if (ed.insert)
      CursorNormal();
    else
      CursorBlock();

    KeyCode key;
    for (;;) {
      key = ReadKey(1 | kReadResize);
      if (autosave_due(autosave_started)) {
        EditSaveFile(ed);
        autosave_started = current_seconds(nullptr);
      }
      if (key != kKeyIdleTick) break;
      IdleTick(cmd::EDITQUITNOW);
    }

    EditRestoreCursorCell(cell);
    if (key == kKeyResize)
      relayout(ed);
    else
      handle_key(ed, key);
  }

  HideCursor();
  msg.lines = Editfindfirstline(ed);
  Editsavefile(ed, ed.keep_marker ? kEditFileWithMarker : kEditFileNoMarker);
  g_running_editor = outer;
  PopHelpCategory();
  TrimUndeleteStack(g_editor_settings ? static_cast<int>(g_editor_settings->undelete_depth) : 0);

  start_line = ed.line_index + 1;
  return ed.exit_code;
}

void InstallInternalEditor() {
  editor_hooks.range_check = range_check_hook;
  edit_loop_hooks().internal_editor = internal_editor_hook;
}
