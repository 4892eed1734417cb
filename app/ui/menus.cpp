// The small menus with remembered choices, the editor's import menu and the
// reader's pull-down menu.

#include "app/ui/menus.h"

#include <iterator>

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "app/keys/command_ids.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/questions.h"
#include "app/ui/ui_colours.h"
#include "app/ui/ui_texts.h"
#include "yall/keyboard.h"
#include "yall/menu.h"
#include "yall/services.h"
#include "yall/video.h"
#include "yall/winmgr.h"

// Builds pop-up menus on the caller's MenuBuilder, runs them with Start and turns the chosen
// item's tag into an answer. Several menus keep their last choice in the variables below, so the
// next call starts there until ResetMenuChoices. PrepareMenu has to come first because it replaces
// the builder; Begin, the items and End follow before Start. The pull-down menu is built from
// constant tables and answers command numbers, which RunPullDownMenu queues as keys.
MenuHooks menu_hooks;

namespace {

// The remembered choices, as item tags.
constexpr int kForwardTag = 102;
constexpr int kDiskFileTag = 100;
constexpr int kHeaderTag = 103;

int last_action = kForwardTag;
// Holds one of AskMarkedOrCurrent's tags, 100 to 102, or -1 while there is no answer to start on.
int last_marked_or_current = -1;
bool write_header = true;
int last_write_target = kDiskFileTag;
int last_mark = kMarkPersonal;

// Both default texts are 18 characters long, so the one drawn after a flip covers the other
// completely.
const char* header_item_text() {
  return write_header ? YELVAR_UI_TEXT(USEHEADERYES, "H Use Header: YES ")
                      : YELVAR_UI_TEXT(USEHEADERNO, "H Use Header: NO  ");
}

// The header item's select function: the flag flips and the item shows it
// at once; the menu stays open.
void flip_write_header() {
  // The flag changes even when the item is not found, and it stays changed if the menu is then
  // left without a target.
  write_header = !write_header;
  if (MenuItemRecord* item = FindMenuItem(kHeaderTag)) {
    const char* text = header_item_text();
    // A menu text begins with its quick key, which the item's own text leaves out, hence the step
    // of one character. An empty text is kept as it is so that the pointer does not run past its
    // terminator.
    item->text = *text ? text + 1 : text;
    // Asks the open menu to draw the item again; a new text pointer alone would not show.
    item->redraw = 1;
  }
}

// The import menu's charset item: the pair picker, then the bar back on the
// first item.
void pick_import_charset() {
  if (menu_hooks.pick_charset_pair) menu_hooks.pick_charset_pair();
  SetMenuInitialTag(100);
}

}  // namespace

void ResetMenuChoices() {
  // These values repeat the initialisers above, so a different starting choice has to be changed
  // in both places.
  last_action = kForwardTag;
  last_marked_or_current = -1;
  write_header = true;
  last_write_target = kDiskFileTag;
  last_mark = kMarkPersonal;
}

bool WriteWithHeader() { return write_header; }

int CopyMoveMenu(MenuBuilder& menu) {
  SetStatusText(YELVAR_UI_TEXT(COPYMOVEORFORWARDTHISM, "Copy, Move or Forward this message"));
  PrepareMenu(menu, kQuestionRow, kQuestionColumn, YELVAR_UI_TEXT(ACTION, " Action "), 3005);
  menu.Begin(kMenuVertical);
  menu.Item(102, YELVAR_UI_TEXT(FORWARDMSG, "F Forward Msg "));
  menu.Item(101, YELVAR_UI_TEXT(MOVEMSG, "M Move    Msg "));
  menu.Item(100, YELVAR_UI_TEXT(COPYMSG, "C Copy    Msg "));
  menu.Item(103, YELVAR_UI_TEXT(QUITESC2, "Q Quit  / ESC "));
  menu.SetInitialTag(last_action);
  menu.End();
  const int tag = menu.Start();
  // Stored before the tag is checked; the default branch below replaces it when the tag is no
  // action.
  last_action = tag;
  switch (tag) {
    case 100:
      return kActionCopy;
    case 101:
      return kActionMove;
    case 102:
      return kActionForward;
    default:
      // Quit (103) and Esc (-1) both land here, so neither is kept as the next start.
      last_action = kForwardTag;
      return -1;
  }
}

int AskMarkedOrCurrent(MenuBuilder& menu, const char* title) {
  constexpr int kMarked = 100, kCurrent = 101, kQuit = 102;
  // Without the hook or a current area the count is 0, and the menu still runs.
  const Area* area = menu_hooks.current_area ? menu_hooks.current_area() : nullptr;
  const int marked = area ? area->marked.count : 0;
  int start = last_marked_or_current;
  // No configuration acts like the setting -1: with 3 marked messages the start is 100, with none
  // it is 101. A setting other than 1, 0 or -1 keeps the last answer as the start.
  switch (g_config ? g_config->marked_or_current : -1) {
    case 1:
      start = kMarked;
      break;
    case 0:
      start = kCurrent;
      break;
    case -1:
      start = marked > 0 ? kMarked : kCurrent;
      break;
    default:
      break;
  }
  StatusPrintf("%i %s %s", marked,
               marked == 1 ? YELVAR_UI_TEXT(MESSAGEIS, "message is") : YELVAR_UI_TEXT(MESSAGESARE, "messages are"),
               YELVAR_UI_TEXT(MARKED, "marked"));

  PrepareMenu(menu, kQuestionRow, kQuestionColumn, title, 3003);
  menu.Begin(kMenuVertical);
  menu.Item(kMarked, YELVAR_UI_TEXT(MARKEDMSGS, "M Marked Msgs "));
  menu.Item(kCurrent, YELVAR_UI_TEXT(CURRENTMSG, "C Current Msg "));
  menu.Item(kQuit, YELVAR_UI_TEXT(QUITESC3, "Q Quit  / ESC "));
  // Before the first answer (or after an Esc) there is nothing to start on.
  if (start >= kMarked && start <= kQuit) menu.SetInitialTag(start);
  menu.End();
  const int tag = menu.Start();
  // Quit is remembered as 102 and can be the next start, whereas Esc stores -1, which the range
  // test above skips.
  last_marked_or_current = tag;
  return tag == kMarked ? 1 : tag == kCurrent ? 0 : -1;
}

int WriteToMenu(MenuBuilder& menu) {
  SetStatusText(YELVAR_UI_TEXT(WRITEMSGSTOFILEORPRINT, "Write Msg(s) to File or Printer"));
  PrepareMenu(menu, kQuestionRow, kQuestionColumn, YELVAR_UI_TEXT(WRITETO, " Write To: "), 3011);
  menu.Begin(kMenuVertical);
  menu.Item(100, YELVAR_UI_TEXT(DISKFILE, "D Disk File    "));
  menu.Item(101, YELVAR_UI_TEXT(PRINTDEVICE, "P Print device "));
  menu.Item(102, YELVAR_UI_TEXT(CLIPBOARD, "C Clipboard "));
  // The flags of 0 leave out kItemReturn, so choosing this item runs flip_write_header and does
  // not end the menu.
  menu.ItemFunction(kHeaderTag, header_item_text(), flip_write_header, 0);
  menu.Item(104, YELVAR_UI_TEXT(QUITESC4, "Q Quit   / ESC "));
  menu.SetInitialTag(last_write_target);
  menu.End();
  const int tag = menu.Start();
  int target;
  switch (tag) {
    case 100:
      target = kWriteToFile;
      break;
    case 101:
      target = kWriteToPrinter;
      break;
    case 102:
      target = kWriteToClipboard;
      break;
    default:
      // Only the target goes back to its default here; a header flag flipped before Quit or Esc
      // keeps its new value.
      last_write_target = kDiskFileTag;
      return -1;
  }
  last_write_target = tag;
  // The flag is read after the menu has ended because the header item may have flipped it
  // meanwhile. The printer answers 2 with the header and 2 + 8 = 10 without.
  return write_header ? target : target + kWriteNoHeader;
}

int ImportMenu(MenuBuilder& menu) {
  PrepareMenu(menu, kQuestionRow, kQuestionColumn, YELVAR_UI_TEXT(IMPORTMENU, " Import "), 5003);
  menu.Begin(kMenuVertical);
  menu.Item(100, YELVAR_UI_TEXT(FILEASTEXT, "T File as Text   "));
  menu.Item(101, YELVAR_UI_TEXT(FILEASQUOTE, "Q File as Quote  "));
  menu.Item(102, YELVAR_UI_TEXT(BINARYASUUE, "U Binary as UUE  "));
  menu.Item(103, YELVAR_UI_TEXT(BINARYASMIME, "M Binary as MIME "));
  menu.Item(104, YELVAR_UI_TEXT(FROMCLIPBOARD, "C From Clipboard "));
  // With a single pair or none there is nothing to pick, so the item is left out; the tags of the
  // others do not shift.
  if (g_config && g_config->charset_tables.count > 1)
    menu.ItemFunction(105, YELVAR_UI_TEXT(USECHARSET, "s Use Charset..  "), pick_import_charset, 0);
  menu.Item(106, YELVAR_UI_TEXT(NOTHINGQUIT, "N Nothing / Quit "));
  menu.End();
  // The cursor is shown again only if it was visible before, so a caller that had hidden it finds
  // it hidden.
  const bool was_hidden = CursorIsHidden();
  HideCursor();
  const int tag = menu.Start();
  if (!was_hidden) ShowCursor();
  // The answer is the tag's distance from 100: clipboard 104 gives 4, and Esc gives -1 - 100 =
  // -101. A caller that tests only for -1 would miss Esc.
  return tag - 100;
}

int MarkMenu(MenuBuilder& menu) {
  SetStatusText(YELVAR_UI_TEXT(MESSAGEMARKING, "Message Marking"));
  PrepareMenu(menu, kQuestionRow, kQuestionColumn, YELVAR_UI_TEXT(MARKWHAT, " Mark What? "), 3008);
  menu.Begin(kMenuVertical);
  menu.Item(kMarkPersonal, YELVAR_UI_TEXT(YOURPERSONALMAIL, "Y Your personal mail     "));
  menu.Item(kMarkHeader, YELVAR_UI_TEXT(HEADERFROMTOSUBJ, "H Header (From/To/Subj)  "));
  menu.Item(kMarkText, YELVAR_UI_TEXT(TEXTANDHEADER, "T Text and header        "));
  menu.Item(kMarkThread, YELVAR_UI_TEXT(REPLYTHREAD, "R Reply thread           "));
  menu.Item(kMarkNewer, YELVAR_UI_TEXT(NEWMSGSCURRENT, "N New msgs      >current "));
  menu.Item(kMarkOlder, YELVAR_UI_TEXT(OLDMSGSCURRENT, "O Old msgs      <current "));
  menu.Item(kMarkAll, YELVAR_UI_TEXT(MARKALLMSGS, "A All msgs               "));
  menu.Item(kMarkUnmarkAll, YELVAR_UI_TEXT(UNMARKALLMSGS, "U Unmark all msgs        "));
  menu.Item(kMarkRange, YELVAR_UI_TEXT(MSGRANGEBOOKMCURR, "M Msg range (bookm-curr) "));
  menu.Item(kMarkToggle, YELVAR_UI_TEXT(TOGGLEALLMARKS, "g Toggle all marks       "));
  menu.Item(kMarkQuit, YELVAR_UI_TEXT(QUITESC5, "Q Quit             / ESC "));
  menu.SetInitialTag(last_mark);
  menu.End();
  const int tag = menu.Start();
  // Quit is an ordinary tag here, so it is remembered as 110 and becomes the next start.
  if (tag != -1) last_mark = tag;
  return tag;
}

// ---- the pull-down menu --------------------------------------------------------------------------

namespace {

// One row of a drop-down; flags are added to the kItemEndTree that add_items gives each row.
struct PullDownItem {
  const char* text;
  int tag;  // a command number, or a tag below kFirstCommandKey that answers -1
  int flags;
};

// Tags of the items that are no command.
enum : int {
  // The values count up from 100 to 108 and have to stay below kFirstCommandKey, or PullDownMenu
  // would answer them as commands.
  kBarMain = 100,
  kBarEdit,
  kBarChange,
  kBarUtil,
  kBarHelp,
  kOtherArea,
  kHelpGeneral,
  kHelpSeparator,
  kHelpAbout,
};

constexpr PullDownItem kMainItems[] = {
    {"S Shell to OS ", cmd::READERSHELL, 0},
    {"Q Quit Yelvar ", cmd::READERQUIT, 0},
};
constexpr PullDownItem kEditItems[] = {
    {"E Enter new msg     ", cmd::READERWRITENEW, 0},
    {"Q Quote-reply       ", cmd::READERQUOTEREPLY, 0},
    {"C Comment-reply     ", cmd::READERCOMMENT, 0},
    {"O Other area reply >", kOtherArea, 0},
};
constexpr PullDownItem kOtherAreaItems[] = {
    {"Q Quote-reply   ", cmd::READQUOTEINAREA, 0},
    {"C Comment-reply ", cmd::READCOMMENTINAREA, 0},
};
constexpr PullDownItem kChangeItems[] = {
    {"O Origin    ", cmd::READERPICKORIGIN, 0},     {"U Username  ", cmd::READERPICKUSERNAME, 0},
    {"A Aka       ", cmd::READERPICKADDRESS, 0},    {"M Msg attrs ", cmd::READEREDITATTRIBUTES, 0},
    {"T Template  ", cmd::READERPICKTEMPLATE, 0},
};
constexpr PullDownItem kUtilItems[] = {
    {"C Copy/Move/Forward     ", cmd::READERCOPYMOVESEND, 0},
    {"L List messages         ", cmd::READERLISTMESSAGES, 0},
    {"W Write to disk/printer ", cmd::READERWRITEOUT, 0},
    {"F File request          ", cmd::READERREQUESTFILES, 0},
};
constexpr PullDownItem kHelpItems[] = {
    {"G General ", kHelpGeneral, 0},
    {"----------", kHelpSeparator, kItemDisabled},
    {"A About   ", kHelpAbout, 0},
};

// One title on the bar with its drop-down; the count travels along because the tables differ in
// length.
struct BarEntry {
  const char* text;
  int tag;
  const PullDownItem* items;
  int count;
};

// Takes the table by reference so that its length N is deduced; a row added to a table needs no
// count changed elsewhere.
template <int N>
constexpr BarEntry bar(const char* text, int tag, const PullDownItem (&items)[N]) {
  return BarEntry{text, tag, items, N};
}

constexpr BarEntry kBar[] = {
    bar("M Main ", kBarMain, kMainItems),       bar("E Edit ", kBarEdit, kEditItems),
    bar("C Change ", kBarChange, kChangeItems), bar("U Util ", kBarUtil, kUtilItems),
    bar("H Help ", kBarHelp, kHelpItems),
};

// Calls itself for the submenu under kOtherArea. The recursion stops after one level because
// kOtherAreaItems has no kOtherArea row; adding one would make it endless.
void add_items(MenuBuilder& menu, const PullDownItem* items, int count) {
  for (int i = 0; i < count; ++i) {
    menu.ItemFlags(items[i].tag, items[i].text, kItemEndTree | items[i].flags);
    if (items[i].tag != kOtherArea) continue;
    menu.SetTitleText(" Other Area ");
    // The submenu is begun right after its own item, the same order PullDownMenu uses to place a
    // drop-down under a bar title.
    menu.Begin(kMenuVertical);
    add_items(menu, kOtherAreaItems, static_cast<int>(std::size(kOtherAreaItems)));
    menu.End();
  }
}

}  // namespace

int PullDownMenu(MenuBuilder& menu) {
  PrepareMenu(menu, kQuestionRow, kQuestionColumn, nullptr, 9999);
  const int text = UiColour(kColourLists, kRoleWindow);
  const int quick = UiColour(kColourLists, kRoleHighlight);
  const int disabled = UiColour(kColourLists, kRoleDisabled);
  const int selected = UiColour(kColourLists, kRoleInput);
  // The bar gets no shadow (-1) and no frame. These settings have to precede its Begin, and they
  // are replaced afterwards for the drop-downs.
  menu.SetColors(text, quick, disabled, selected, -1);
  menu.SetBorder(kNoFrameBox, UiColour(kColourLists, kRoleBorder));
  menu.SetPosition(kQuestionRow, kQuestionColumn, Video().columns, 1);
  // Replaces the kItemReturn that PrepareMenu set as the item flags.
  menu.SetItemFlags(kItemEndTree);
  menu.Begin(kMenuBar);
  // The drop-downs have the menus' frame and shadow.
  menu.SetColors(text, quick, disabled, selected, UiSwitch(kSwitchWindowShadows) ? UiShadowColour() : -1);
  menu.SetBorder(UiBox(kColourLists), UiColour(kColourLists, kRoleBorder));
  for (const BarEntry& entry : kBar) {
    menu.Item(entry.tag, entry.text);
    menu.Begin(kMenuPulldown | kMenuVertical);
    add_items(menu, entry.items, entry.count);
    menu.End();
  }
  menu.End();
  const int tag = menu.Start();
  // Bar titles and Help items have tags below kFirstCommandKey, so they answer -1 just as Esc
  // does.
  return tag >= kFirstCommandKey ? tag : -1;
}

int RunPullDownMenu(MenuBuilder& menu) {
  const int command = PullDownMenu(menu);
  // The test keeps the -1 of a menu left without a command from being cast to a key code and
  // queued.
  if (command != -1 && command != 1) StuffKey(static_cast<KeyCode>(command));
  return command;
}
