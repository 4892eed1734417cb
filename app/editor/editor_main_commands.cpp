// The editor's ways out (save, discard, abort, ask, quit now), the spell
// checker, the command shell, the header form, and the range-check prompt
// that guards the editor's consistency.

#include <cstdio>

#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/config/switch_keywords.h"
#include "app/editor/display.h"
#include "app/editor/editor_main.h"
#include "app/editor/model.h"
#include "app/lang/language_strings.h"
#include "app/core/run_options.h"
#include "app/ui/spawn.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "app/ui/wait_window.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/ossvc.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/video.h"

void EditSaveMsg(InternalEditor& ed) {
  YTRACK("EditSaveMsg");
  ed.exit_code = kEditSave;
}

void EditExitMsg(InternalEditor& ed) {
  YTRACK("EditExitMsg");
  ed.exit_code = kEditDiscard;
}

void EditAbort(InternalEditor& ed) {
  YTRACK("EditAbort");
  HideCursor();
  MenuBuilder menu;
  if (AskDropMsg(menu)) ed.exit_code = kEditDiscard;
}

void EditAskExit(InternalEditor& ed) {
  YTRACK("EditAskExit");
  HideCursor();
  MenuBuilder menu;
  const bool quit = AskQuit(menu) == kQuitAnswer;
  keyboard_state.quit = quit ? 1 : 0;
  if (!quit) return;
  ed.exit_code = AskDropMsg(menu) ? kEditDiscard : kEditSave;
}

void EditQuitNow(InternalEditor& ed) {
  YTRACK("EditQuitNow");
  const bool save = g_config ? g_config->switch_bytes[kSwitchEditQuitSave] != 0
                             : kSwitchKeywords[kSwitchEditQuitSave].default_value != 0;
  if (save) {
    ed.exit_code = kEditSave;
  } else {
    ed.exit_code = kEditDiscard;
    ed.keep_marker = 1;
  }
  keyboard_state.quit = 1;
}

void EditHeader(InternalEditor& ed) {
  YTRACK("EditHeader");
  if (!menu_hooks.edit_header || !ed.msg) return;
  ed.close_window();
  menu_hooks.edit_header(*ed.msg, ed.compose_mode);
  ed.open_window();
  // The form repaints the header view, closing rule and all: the insert
  // indicator on that rule is drawn again.
  Editdispins(ed);
}

void EditDosShell(InternalEditor&) {
  YTRACK("EditDosShell");
  SpawnShell();
  ShowCursor();
  HideCursor();
}

void EditSpellCheck(InternalEditor& ed) {
  YTRACK("EditSpellCheck");
  const char* command = g_editor_settings ? g_editor_settings->text(g_editor_settings->spell_checker) : "";
  // Without a command nothing could start: one line says so until the
  // next key, which goes on to the editor rather than being taken away.
  if (is_blank_text(command)) {
    PlayErrorSound();
    ShowWaitText(kNoSpellChecker);
    const KeyCode key = ReadKey(0);
    ShowWaitText(nullptr);
    StuffKeyFirst(key);
    return;
  }
  Editsavefile(ed, kEditFileNoMarker);
  char path[kPathBufSize];
  EditorFilePath(path, sizeof path);
  // The path goes into the arguments after the command is split, so a
  // blank or a quote in it cannot make another argument.
  const CommandToken tokens[] = {{"@File", path}};
  char title[512];
  std::snprintf(title, sizeof title, LangText(LangId::SPELLCHECKERSTATUS), command);
  SpawnOptions options;
  options.message = title;
  options.clear_attribute = 7;
  options.show_cursor = true;
  options.key_wait = 0;
  SpawnTemplate(command, tokens, 1, options);
  EditLoadFile(ed);
}

void Editrangecheck(InternalEditor* ed, const char* condition, long value1, long value2, const char* file,
                    unsigned line, bool with_values) {
  if (!condition) condition = "";
  if (!file) file = "";
  if (ed) {
    // The save is no part of what failed: it stays out of the function track.
    const bool tracking = tracker_enabled();
    tracker_enable(false);
    Editsavefile(*ed, kEditFileWithMarker);
    tracker_enable(tracking);
  }

  const char* name = debug_basename(file);
  if (with_values)
    WaitWindowPrintf(" Range check: (%s) <%i,%i> [%s,%u] ", condition, static_cast<int>(value1),
                     static_cast<int>(value2), name, line);
  else
    WaitWindowPrintf(" Range check: (%s) [%s,%u] ", condition, name, line);
  SetStatusText(LangText(LangId::ESCEXITSOTHERKEYSTRIES));
  if (!run_options().mute) sound_beep();
  const KeyCode key = FlushAndReadKey();
  ShowWaitWindow(nullptr);
  if (key != kKeyEsc) return;

  YLOG("! %s", error_exit_text(kErrTest, file, line));
  YLOG("! An internal editor range check failed.");
  if (with_values)
    YLOG(": Details: (%s) <%i,%i>.", condition, static_cast<int>(value1), static_cast<int>(value2));
  else
    YLOG(": Details: (%s).", condition);
  if (ed)
    YLOG(": Details: r%u,c%u,mr%u,mc%u,i%u,dm%u,qm%u,eqm%u.", static_cast<unsigned>(ed->row),
         static_cast<unsigned>(ed->col), static_cast<unsigned>(ed->max_row), static_cast<unsigned>(ed->max_col),
         static_cast<unsigned>(ed->insert), static_cast<unsigned>(g_config ? g_config->disp_margin : 0),
         static_cast<unsigned>(g_config ? g_config->quote_margin : 0),
         static_cast<unsigned>(g_editor_settings ? g_editor_settings->right_margin : 0));
  YLOG("+ Advice: Report to the Author.");
  ErrorExit(kErrTest);
}
