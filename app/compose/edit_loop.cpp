// The composition edit loop: trailer settings and template, the external
// or the internal editor, the edited text read back and looked at, and the
// save menu until the user saves or discards. See edit_loop.h.

#include "app/compose/edit_loop.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/edit_loop_internal.h"
#include "app/compose/template.h"
#include "app/compose/trailer.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/editor_settings.h"
#include "app/core/run_values.h"
#include "app/lang/language_strings.h"
#include "app/output/write_lines.h"
#include "app/scan/current_area.h"
#include "app/ui/spawn.h"
#include "app/text/parser.h"
#include "app/text/tokens_text.h"
#include "app/ui/compose_menus.h"
#include "app/ui/menu_hooks.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/menubuild.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

int parse_width() { return g_config->disp_margin - 1; }

void redraw_header(MsgRecord& msg) {
  if (menu_hooks.redraw_header) menu_hooks.redraw_header(msg);
}
void redraw_body(MsgRecord& msg) {
  if (menu_hooks.redraw_body) menu_hooks.redraw_body(msg);
}

const char* external_command() {
  const char* command = g_editor_settings->text(g_editor_settings->editor_command);
  return command && *skip_blanks(command) ? command : nullptr;
}
// The external editor is used: a command is set and the pre-edit menu did
// not choose the internal one.
bool use_external() { return external_command() && !(g_editor_settings->options & kEditBuiltin); }

// The sender is the user: the context's name or one of the configured names.
bool is_own_name(const char* name, const AreaContext& ctx) {
  if (strcasecmp(name, ctx.username) == 0) return true;
  for (const UserName& user : g_config->user_names)
    if (strcasecmp(name, user.name) == 0) return true;
  return false;
}

// The message is parsed as local text: TOU set around the parse, POS too
// when the "@position" marks are to be found.
void parse_local(Area& area, MsgRecord& msg, bool positions) {
  msg.attr.set(kAttrTou);
  if (positions) msg.attr.set(kAttrPos);
  ParseMessageText(&area, msg, parse_width(), 1);
  msg.attr.clear(kAttrTou);
  msg.attr.clear(kAttrPos);
}

// Numbered from the reader's body-view start line plus 1: the last line
// that is no quote and carried "@position", else the first.
int32_t find_start_line(const MsgRecord& msg) {
  const int32_t first = compose_state().body_view_start + 1;
  int32_t start = first;
  int32_t number = first;
  for (const MsgLine* line = msg.lines; line; line = line->next, ++number)
    if ((line->type & LinePosition) && !(line->type & LineQuote)) start = number;
  return start;
}

bool header_unchanged(const MsgRecord& msg, const MsgRecord* snapshot) {
  return snapshot && std::strcmp(msg.by, snapshot->by) == 0 && std::strcmp(msg.to, snapshot->to) == 0 &&
         std::strcmp(msg.subject, snapshot->subject) == 0 && msg.attr.word[0] == snapshot->attr.word[0] &&
         msg.attr.word[1] == snapshot->attr.word[1];
}

// Runs the external editor on the editor file. A first pass (result not
// yet 114) becomes a discard when neither the file nor the header changed.
// An editor that could not be started, or a file that could not be
// written, never discards: the save menu then offers the text as it is.
void run_external_editor(ComposeEditArgs& args, const char* file, bool file_written) {
  MsgRecord& msg = *args.message;
  const char* command = external_command();
  char line[16];
  std::snprintf(line, sizeof line, "%d", compose_state().editor_start_line);
  const CommandToken tokens[] = {{"@line", line}, {"@file", file}};

  const EditorFileStamp before = TakeEditorFileStamp(file);
  int status = -1;
  if (file_written) {
    char title[512];
    std::snprintf(title, sizeof title, LangText(LangId::EDITORSTATUS), command);
    SpawnOptions options;
    options.message = title;
    options.clear_attribute = 7;
    options.show_cursor = true;
    status = SpawnTemplate(command, tokens, 2, options);
  }
  const EditorFileStamp after = TakeEditorFileStamp(file);

  if (args.result != kComposeSave) {
    args.result = kComposeSave;
    if (status >= 0 && SameEditorFile(before, after) && header_unchanged(msg, args.snapshot))
      args.result = kComposeDiscard;
  }
}

void run_internal_editor(ComposeEditArgs& args, Area& area) {
  MsgRecord& msg = *args.message;
  ComposeState& state = compose_state();
  ShowWaitWindow(LangText(LangId::WAIT));
  args.result = kComposeSave;
  PrepareLinesForEditor(area, msg);
  ShowWaitWindow(nullptr);
  if (state.editor_start_line > 0) --state.editor_start_line;
  if (!state.unattended && edit_loop_hooks().internal_editor)
    args.result = edit_loop_hooks().internal_editor(args.mode, state.editor_start_line, msg);
  editing_message = false;
  ShowWaitWindow(LangText(LangId::WAIT));
  if (args.result != kComposeDiscard) TakeLinesFromEditor(area, msg);
  ShowWaitWindow(nullptr);
}

// The edited text read back and looked at, then the save menu.
// file: the editor file to read back, null when the text stays as it is
// (no external editor, or a file that could not be written).
void review_and_ask(ComposeEditArgs& args, Area& area, const char* file) {
  MsgRecord& msg = *args.message;
  ShowWaitWindow(LangText(LangId::WAIT));
  if (file) {
    LoadTextBody(msg, file);
    LiftLinesBelowOrigin(msg);
  }
  parse_local(area, msg, args.mode == kComposeForward);
  ScanEditedLines(area, args, msg);
  ShowWaitWindow(nullptr);
  if (compose_state().unattended) return;

  redraw_header(msg);
  redraw_body(msg);
  for (;;) {
    if (keyboard_state.quit) {
      args.result = kComposeSave;
      break;
    }
    MenuBuilder menu;
    args.result = SaveMsgMenu(menu, msg);
    if (args.result != kComposeView) break;
    redraw_body(msg);
    if (edit_loop_hooks().reader_view_commands) edit_loop_hooks().reader_view_commands(msg);
  }
}

}  // namespace

ComposeState& compose_state() {
  static ComposeState state;
  return state;
}

EditLoopHooks& edit_loop_hooks() {
  static EditLoopHooks hooks;
  return hooks;
}

void EditComposedMsg(ComposeEditArgs& args) {
  YTRACK("EditComposedMsg");
  if (args.result != kComposeEdit && !(args.mode == kComposeForward && args.result == kComposeSave)) return;
  Area* current = CurrentArea();
  if (!current || !current->context || !args.message || !args.source) return;
  Area& area = *current;
  AreaContext& ctx = *area.context;
  MsgRecord& msg = *args.message;
  ComposeState& state = compose_state();

  if (args.mode == kComposeChange) {
    const char* sender = msg.realby[0] ? msg.realby : msg.by;
    if (!is_own_name(sender, ctx)) args.result = kComposeSave;  // somebody else's message
  }

  ShowWaitWindow(LangText(LangId::WAIT));
  if (args.mode != kComposeChange) {
    if (!g_config->switch_bytes[kSwitchUsePid]) copy_bounded(msg.tearline, ctx.tearline, sizeof msg.tearline);
    if (ctx.tagline_support) copy_bounded(msg.tagline, ctx.tagline, sizeof msg.tagline);
    AppendTrailerLines(area, args.mode, msg);
    copy_bounded(msg.gif, ctx.gif_name, sizeof msg.gif);
    copy_bounded(msg.organization, ctx.organization, sizeof msg.organization);
  }
  if (!(args.mode == kComposeChange && args.result == kComposeEdit)) {
    const uint32_t home = args.home_area ? args.home_area : CurrentAreaNumber();
    if (ProcessTemplate(args.mode, msg, *args.source, ctx.template_file, home, area)) redraw_header(msg);
  }
  parse_local(area, msg, true);
  state.editor_start_line = find_start_line(msg);

  char file[kPathBufSize];
  add_path_copy(file, g_config->home_dir, g_editor_settings->text(g_editor_settings->editor_file), sizeof file);
  char expanded[kPathBufSize];
  copy_bounded(expanded, file, sizeof expanded);
  if (expand_env(expanded, sizeof expanded) < 0) copy_bounded(expanded, file, sizeof expanded);
  bool file_written = false;
  if (use_external()) file_written = WriteMsgLines(kWriteEditor, file, msg);
  ShowWaitWindow(nullptr);

  for (bool first = true;; first = false) {
    if (!first) {
      args.result = kComposeSave;
      args.start_at_position = false;
    }
    if (args.mode == kComposeForward) args.result = kComposeSave;
    if (!args.start_at_position) {
      if (use_external())
        run_external_editor(args, expanded, file_written);
      else
        run_internal_editor(args, area);
    }
    if (args.result == kComposeSave) review_and_ask(args, area, use_external() && file_written ? expanded : nullptr);
    if (args.result != kComposeEdit) break;
    editing_message = true;
    redraw_header(msg);
    // A later pass edits the file the first one left, or writes it anew
    // when it could not be written before.
    if (use_external() && !file_written) file_written = WriteMsgLines(kWriteEditor, file, msg);
  }
}
