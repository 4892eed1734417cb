// The editor's command table: command number to handler, and the hooks
// behind the commands that other parts of the program supply.

#include "app/config/config_globals.h"
#include "app/editor/commands.h"
#include "app/editor/model.h"
#include "app/keys/command_ids.h"
#include "app/keys/key_table.h"

EditorCommandHooks editor_command_hooks;

namespace {

// A hook's command: its function when installed, else nothing.
template <EditorHandler EditorCommandHooks::*hook>
void run_hook(InternalEditor& ed) {
  if (EditorHandler handler = editor_command_hooks.*hook) handler(ed);
}

void do_nothing(InternalEditor&) {}

struct CommandRow {
  CommandId code;
  EditorHandler handler;
};

// One row per editor command that has an action.
constexpr CommandRow kCommands[] = {
    {cmd::EDITABORT, run_hook<&EditorCommandHooks::abort>},
    {cmd::EDITORSETANCHOR, EditBlockAnchor},
    {cmd::EDITASKEXIT, run_hook<&EditorCommandHooks::ask_exit>},
    {cmd::EDITCLEARDELETEBUF, EditClearDeleteBuf},
    {cmd::EDITCLEARPASTEBUF, EditClearPasteBuf},
    {cmd::EDITORCOPYBLOCK, EditBlockCopy},
    {cmd::EDITCOPYABOVECHAR, EditCopyAboveChar},
    {cmd::EDITORCUTBLOCK, EditBlockCut},
    {cmd::EDITDELCHAR, EditDelChar},
    {cmd::EDITDELETEEOL, EditDeleteEOL},
    {cmd::EDITDELLEFT, EditDelLeft},
    {cmd::EDITDELLINE, EditDelLine},
    {cmd::EDITDELLTWORD, EditDelLtWord},
    {cmd::EDITDELRTWORD, EditDelRtWord},
    {cmd::EDITDOSSHELL, run_hook<&EditorCommandHooks::dos_shell>},
    {cmd::EDITDUPLINE, EditDupLine},
    {cmd::EDITEXITMSG, run_hook<&EditorCommandHooks::exit_msg>},
    {cmd::EDITEXPORTTEXT, run_hook<&EditorCommandHooks::export_text>},
    {cmd::EDITGOBEGLINE, EditGoBegLine},
    {cmd::EDITGOBOTLINE, EditGoBotLine},
    {cmd::EDITGOBOTMSG, EditGoBotMsg},
    {cmd::EDITGODOWN, EditGoDown},
    {cmd::EDITGOEOL, EditGoEOL},
    {cmd::EDITGOLEFT, EditGoLeft},
    {cmd::EDITGOPGDN, EditGoPgDn},
    {cmd::EDITGOPGUP, EditGoPgUp},
    {cmd::EDITGORIGHT, EditGoRight},
    {cmd::EDITGOTOPLINE, EditGoTopLine},
    {cmd::EDITGOTOPMSG, EditGoTopMsg},
    {cmd::EDITGOUP, EditGoUp},
    {cmd::EDITGOWORDLEFT, EditGoWordLeft},
    {cmd::EDITGOWORDRIGHT, EditGoWordRight},
    {cmd::EDITHEADER, run_hook<&EditorCommandHooks::header>},
    {cmd::EDITIMPORTQUOTEBUF, run_hook<&EditorCommandHooks::import_quotebuf>},
    {cmd::EDITIMPORTTEXT, run_hook<&EditorCommandHooks::import_text>},
    {cmd::EDITLOADFILE, run_hook<&EditorCommandHooks::load_file>},
    {cmd::EDITLOOKUPCURSOR, EditLookupCursor},
    {cmd::EDITLOOKUPDEST, EditLookupDest},
    {cmd::EDITLOOKUPORIG, EditLookupOrig},
    {cmd::EDITNEWLINE, EditNewline},
    {cmd::EDITORPASTEBLOCK, EditBlockPaste},
    {cmd::EDITQUITNOW, run_hook<&EditorCommandHooks::quit_now>},
    {cmd::EDITREFLOW, EditReflow},
    {cmd::EDITSAVEFILE, run_hook<&EditorCommandHooks::save_file>},
    {cmd::EDITSAVEMSG, run_hook<&EditorCommandHooks::save_msg>},
    {cmd::EDITSOUNDSTOP, EditStopSound},
    {cmd::EDITSPELLCHECK, run_hook<&EditorCommandHooks::spell_check>},
    {cmd::EDITTAB, EditTab},
    {cmd::EDITTABREVERSE, EditTabReverse},
    {cmd::EDITTOGGLECASE, EditToggleCase},
    {cmd::EDITTOGGLEINSERT, EditToggleInsert},
    {cmd::EDITTOLOWER, EditToLower},
    {cmd::EDITTOUPPER, EditToUpper},
    {cmd::EDITUNDELETE, EditUnDelete},
    {cmd::EDITORDROPQUOTESBELOW, EditZapQuoteBelow},
    {cmd::EDITORNOTHING, do_nothing},
};

}  // namespace

bool Editdispatch(InternalEditor& ed, CommandId code) {
  for (const CommandRow& row : kCommands)
    if (row.code == code) {
      row.handler(ed);
      return true;
    }
  return RunKeyMacro(code, kKeySetEditor);
}

bool IsEditWordChar(int c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
  return (u >= 0x80 && u <= 0x9B) || u == 0x9D || (u >= 0x9F && u <= 0xA5) || u == 0xE1;
}

int EditTabWidth() {
  const int width = g_config ? g_config->tab_size : 4;
  return width > 0 ? width : 1;
}
