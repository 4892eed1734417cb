// The editor's command table: command number to handler, and the hook
// behind the nodelist lookups, which the nodelist supplies.

#include "app/config/config_globals.h"
#include "app/editor/commands.h"
#include "app/editor/editor_main.h"
#include "app/editor/import_export.h"
#include "app/editor/model.h"
#include "app/keys/command_ids.h"
#include "app/keys/key_table.h"

// Maps a command number to its handler and runs it on the given editor. Editdispatch searches a
// constant table from the top, and a number without a row goes to the key macros of the editor's
// key set. The two helpers below it serve the command handlers: one tells the word commands where
// a word ends, the other gives the tab commands their step. The hooks object is shared state that
// the lookup commands test before they call through it.
EditorCommandHooks editor_command_hooks;

namespace {

// Gives EDITORNOTHING a row, so the command counts as handled and is not tried as a key macro.
void do_nothing(InternalEditor&) {}

// The handler signature is the same for each row, which is why handlers that need no editor still
// take one.
struct CommandRow {
  CommandId code;
  EditorHandler handler;
};

// One row per editor command that has an action.
constexpr CommandRow kCommands[] = {
    {cmd::EDITABORT, EditAbort},
    {cmd::EDITORSETANCHOR, EditBlockAnchor},
    {cmd::EDITASKEXIT, EditAskExit},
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
    {cmd::EDITDOSSHELL, EditDosShell},
    {cmd::EDITDUPLINE, EditDupLine},
    {cmd::EDITEXITMSG, EditExitMsg},
    {cmd::EDITEXPORTTEXT, EditExportText},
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
    {cmd::EDITHEADER, EditHeader},
    {cmd::EDITIMPORTQUOTEBUF, EditImportQuotebuf},
    {cmd::EDITIMPORTTEXT, EditImportText},
    {cmd::EDITLOADFILE, EditLoadFile},
    {cmd::EDITLOOKUPCURSOR, EditLookupCursor},
    {cmd::EDITLOOKUPDEST, EditLookupDest},
    {cmd::EDITLOOKUPORIG, EditLookupOrig},
    {cmd::EDITNEWLINE, EditNewline},
    {cmd::EDITORPASTEBLOCK, EditBlockPaste},
    {cmd::EDITQUITNOW, EditQuitNow},
    {cmd::EDITREFLOW, EditReflow},
    {cmd::EDITSAVEFILE, EditSaveFile},
    {cmd::EDITSAVEMSG, EditSaveMsg},
    {cmd::EDITSOUNDSTOP, EditStopSound},
    {cmd::EDITSPELLCHECK, EditSpellCheck},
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
      // True means that a row was found; handlers report no result of their own.
      return true;
    }
  return RunKeyMacro(code, kKeySetEditor);
}

bool IsEditWordChar(int c) {
  // Callers pass plain char values, which may be negative; the narrowing turns -124 into 0x84, so
  // the ranges below work for either signedness.
  const unsigned char u = static_cast<unsigned char>(c);
  if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
  // The gaps count: 0x9C and 0x9E end a word, while 0x9D between them does not.
  return (u >= 0x80 && u <= 0x9B) || u == 0x9D || (u >= 0x9F && u <= 0xA5) || u == 0xE1;
}

int EditTabWidth() {
  const int width = g_config ? g_config->tab_size : 4;
  // EditTab and EditTabReverse compute col % width, so a configured 0 would divide by zero. Zero
  // and negative sizes become 1; without a configuration the width is 4.
  return width > 0 ? width : 1;
}
