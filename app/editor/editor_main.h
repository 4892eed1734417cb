#pragma once
// The internal editor's run: RunInternalEditor puts an editor window
// between the six header rows and the status line and runs EditStart, the
// main loop, on a message whose lines are in editor form (app/editor/
// model.h). The loop offers an unfinished message found in the editor file
// for recovery, reads keys with idle ticks (the inactivity time-out leaves
// through EditQuitNow), writes the editor file every autosave interval,
// types plain characters and hands bound commands to Editdispatch, until a
// command sets the exit code: 114 save the message, 2048 discard it.
//
// The editor file (the home directory joined with the editor settings'
// file name, "yelvar.msg" by default) keeps the text for recovery and for
// the spell checker: an optional marker line (kEditorMarker and CR LF),
// then every line of the text, a hard line's '\n' written as CR LF and a
// soft line with no line end, so that the soft lines of a paragraph run
// together into one line of the file. A file whose first line (its first
// 255 characters) holds the marker, in any letter case, is an unfinished
// message. The marker is written by autosave, by EditSaveFile, by the
// range-check prompt, at the end of a run that left with the keep-marker
// flag (EditQuitNow with the quit-now switch off) and when a signal ends
// the program while a message is written (the running editor's text, else
// the composed message's lines); every other run ends by writing the file
// without it.
//
// editor_main.cpp holds the run and the loop, editor_file.cpp the editor
// file, editor_main_commands.cpp the ways out, the spell checker, the
// shell, the header form and the range-check prompt.

#include <cstddef>
#include <cstdint>

class InternalEditor;
struct MsgRecord;

// Modes of Editsavefile: with the marker line, or without it (the callers
// pass the save code).
constexpr int kEditFileWithMarker = 1024;
constexpr int kEditFileNoMarker = 114;

// The help category of the editor.
constexpr int kEditorHelpCategory = 5000;

// Edits the message's lines (in editor form) in an editor over all columns
// and rows 6 to screen height - 2. start_line: in, the 0-based index of the
// line to start on; out, the 1-based number of the line the cursor was on
// at the end. On return msg.lines is the first line of the edited text,
// still in editor form. Returns the exit code (114 or 2048).
int32_t RunInternalEditor(int32_t mode, int32_t& start_line, MsgRecord& msg);
// The main loop on an open editor; start_line as above.
int32_t EditStart(InternalEditor& ed, int32_t mode, int32_t& start_line, MsgRecord& msg);

// The editor file's full path (empty when it does not fit).
void EditorFilePath(char* path, size_t size);
// Whether the first line of the file (its first 255 characters) holds the
// recovery marker, in any letter case. False when it does not open.
bool EditorFileHasMarker(const char* path);

// Puts the marker line in front of what the editor file holds (the text a
// hand-over wrote), so that the next run offers it. False when the file
// cannot be read or written.
bool MarkEditorFileUnfinished(const char* path);

// Writes the text into the editor file, with the marker line when mode is
// kEditFileWithMarker. A file that cannot be created is left unwritten and
// nothing is reported.
void Editsavefile(InternalEditor& ed, int mode);

// The file and ways-out commands of the editor key set.
void EditSaveFile(InternalEditor& ed);  // the editor file with its marker
// The text replaced by the editor file's content (after a marker line),
// parsed and wrapped at text margin - 1; the cursor keeps its screen row
// where lines allow, column 0. Nothing changes when the file does not open.
void EditLoadFile(InternalEditor& ed);
void EditSaveMsg(InternalEditor& ed);   // exit code 114
void EditExitMsg(InternalEditor& ed);   // exit code 2048, without asking
void EditAbort(InternalEditor& ed);     // 2048 when the drop question says yes
// Whether to quit the program (the quit flag takes the answer); on yes,
// discard (2048) or save (114) as the drop question says.
void EditAskExit(InternalEditor& ed);
// Leaves at once and sets the quit flag: with the quit-now switch on, 114;
// off, 2048 and the editor file keeps the text with its marker.
void EditQuitNow(InternalEditor& ed);
// The spell checker on the editor file (its "@File" placeholders, any
// case, become the file's path), then the text loaded back from the file.
void EditSpellCheck(InternalEditor& ed);
// The notice of a spell check without a configured command
// (EDITSPELLCHECK): nothing runs; the notice shows in the wait window until
// the next key, which the editor then gets.
inline constexpr const char* kNoSpellChecker = " No spell checker is set (EDITSPELLCHECK) ";
void EditDosShell(InternalEditor& ed);
// The header form of the message (menu_hooks.edit_header) with the editor
// window put aside; nothing when no form is installed.
void EditHeader(InternalEditor& ed);

// The range-check prompt: the text is written to the editor file with its
// marker, then the failed condition is shown; Esc logs the details and
// ends the program (fatal exit of kind Test), any other key goes on with
// editing. ed may be null (no editor open): nothing is saved then.
void Editrangecheck(InternalEditor* ed, const char* condition, long value1, long value2, const char* file,
                    unsigned line, bool with_values);

// The program must end while a message is written (a signal): the text
// of the running editor, or else of the message being composed (its header
// form, the save menu, the external editor's file read back), goes to the
// editor file with the marker. Nothing outside a composition.
void KeepUnfinishedMessage();

// Installs the editor's range check and composition's internal editor.
void InstallInternalEditor();
