#pragma once
// The small menus of the reader, the area list and the editor, and the
// reader's pull-down menu. Like the questions (app/ui/questions.h) they are
// vertical pop-ups built on the builder given first, at row 6, column 0
// unless said otherwise; Esc answers -1 unless said otherwise.
//
// Some remember the last choice for the whole run and start on it next
// time: the copy/move/forward action, the marked-or-current answer, the
// write target and the write-with-header flag, the marking choice.
// menus.cpp holds these menus, area_menus.cpp the area list's range menus.

#include "yall/menubuild.h"

// ---- the remembered choices ---------------------------------------------------------------------

// Back to their values at start: Forward, none, Disk File with the header,
// Your personal mail.
void ResetMenuChoices();
// The write-with-header flag that WriteToMenu shows and flips.
bool WriteWithHeader();

// ---- message actions ---------------------------------------------------------------------------

// The character codes CopyMoveMenu answers.
constexpr int kActionCopy = 0x66;
constexpr int kActionMove = 0x6C;
constexpr int kActionForward = 0x67;
// Copy, move or forward the message: one of the three, or -1. Leaving the
// menu without an action makes Forward the next start.
int CopyMoveMenu(MenuBuilder& menu);

// Whether a command acts on the marked messages or the current one, under
// the caller's title: 1 marked, 0 current, -1 none. The start follows the
// marked-messages setting (1 marked, 0 current, -1 marked when the current
// area has marked messages, else the last answer); the status line gives
// the number of marked messages.
int AskMarkedOrCurrent(MenuBuilder& menu, const char* title);

// WriteToMenu's answers: a target, plus kWriteNoHeader when the header flag
// is off.
constexpr int kWriteToFile = 1;
constexpr int kWriteToPrinter = 2;
constexpr int kWriteToClipboard = 4;
constexpr int kWriteNoHeader = 8;
// Where to write messages: a target (with kWriteNoHeader), or -1. Its header
// item flips the header flag in place and keeps the menu open.
int WriteToMenu(MenuBuilder& menu);

// The editor's import: 0 text, 1 quote, 2 uuencoded binary, 3 MIME binary,
// 4 clipboard, 6 nothing, -101 Esc. With more than one character-set pair
// configured, its charset item runs the pair picker and keeps the menu open.
int ImportMenu(MenuBuilder& menu);

// MarkMenu's answers: the tags of its items.
enum mark_choice : int {
  kMarkPersonal = 100,
  kMarkHeader = 101,
  kMarkText = 102,
  kMarkThread = 103,
  kMarkNewer = 104,
  kMarkOlder = 105,
  kMarkAll = 106,
  kMarkUnmarkAll = 107,
  kMarkRange = 108,
  kMarkToggle = 109,
  kMarkQuit = 110,
};
// What to mark: a mark_choice, remembered for the next start, or -1 (Esc,
// which leaves the remembered one alone).
int MarkMenu(MenuBuilder& menu);

// ---- the reader's pull-down menu -----------------------------------------------------------------

// A bar at row 6 as wide as the screen with drop-downs of reader commands:
// the command number chosen, or -1 (Esc, the Help items).
int PullDownMenu(MenuBuilder& menu);
// The reader's pull-down command: runs PullDownMenu and pushes a command
// chosen into the keyboard queue, for the reader to run next. Returns what
// PullDownMenu answered.
int RunPullDownMenu(MenuBuilder& menu);

// ---- the area list's range menus (area_menus.cpp) -------------------------------------------------

// Their answers.
enum area_scope : int {
  kScopeAll = 1,
  kScopeMarked = 2,
  kScopeCurrent = 3,
  kScopeMatching = 4,
  kScopeUnscanned = 5,
  kScopeQwkExport = 6,
  kScopeQwkImport = 7,
  kScopeSoupExport = 8,
  kScopeSoupImport = 9,
  kScopeScanList = 10,  // an entry of the area list's scan list, now its current one
  kScopeGroup = 11,
  kScopeNone = 99,
};
// At row 1, column 2: the all, marked and current items, in the scan form
// also matching, unscanned, group, the scan-list entries and the QWK and
// SOUP packet submenus (each only when its import directory is set), then
// the quit item. The scan form starts on matching while the area list has
// typed text, the other form on current.
int AreaScopeMenu(MenuBuilder& menu, const char* title, const char* all, const char* marked, const char* current,
                  bool scan_form, const char* quit, int help_category);
// The scan menu (the personal-mail scan's with personal_mail) and the four
// range menus: kScopeAll, kScopeMarked, kScopeCurrent or kScopeNone (the
// scan menu also the scan form's answers).
int ScanMenu(MenuBuilder& menu, bool personal_mail);
int HeatMenu(MenuBuilder& menu);
int ZapMenu(MenuBuilder& menu);
int CatchUpMenu(MenuBuilder& menu);
int DropMarksMenu(MenuBuilder& menu);
