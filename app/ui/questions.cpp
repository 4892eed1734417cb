// The menu set-up of the questions, the yes/no questions and the questions
// with more answers than two.

#include "app/ui/questions.h"

#include "app/config/config_globals.h"
#include "app/ui/sounds.h"
#include "app/ui/ui_colours.h"
#include "app/ui/ui_texts.h"
#include "yall/keyboard.h"
#include "yall/menu.h"
#include "yall/relayout.h"
#include "yall/services.h"
#include "ymb3/msgrecord.h"

namespace {

// Gives pop-up questions a common look, runs them and reduces the chosen tag to a small number.
// PrepareMenu is the first step of each question; AskYesNo adds the sound and two items, and ask
// adds a notice that stays in the wait window as long as the question is open. AskNextArea also
// works through the keyboard queue and the flag pushed_quick_key.
constexpr int kYesTag = 100;
constexpr int kNoTag = 101;
constexpr int kThirdTag = 102;

// A notice in the wait window while a question is open, when there is one.
// A resize lays the screens below out again, which closes every window: the
// notice comes back over them before the question reopens on top.
class QuestionNotice {
 public:
  // The layout entry is given this object's address, so a resize during the question can reach the
  // notice. The text itself is not copied and has to stay valid until the question ends.
  explicit QuestionNotice(const char* notice) : notice_(notice), screen_(relayout, this) {
    if (notice_) ShowWaitWindow(notice_);
  }
  ~QuestionNotice() {
    if (notice_) ShowWaitWindow(nullptr);
  }
  // A copy would close the notice a second time, and its layout entry would still refer to the
  // first object.
  QuestionNotice(const QuestionNotice&) = delete;
  QuestionNotice& operator=(const QuestionNotice&) = delete;

 private:
  static void relayout(void* context) {
    auto& self = *static_cast<QuestionNotice*>(context);
    self.screen_.relayout_below();
    if (self.notice_) ShowWaitWindow(self.notice_);
  }
  const char* notice_;
  ScreenLayout screen_;
};

// An AskYesNo at the question's place, with its notice.
int ask(MenuBuilder& menu, const char* notice, const char* title, const char* yes, const char* no, int help,
        bool default_yes) {
  // The object needs a name: a temporary would be destroyed at the end of this statement, and the
  // notice would be gone before the question opens.
  const QuestionNotice shown(notice);
  return AskYesNo(menu, kQuestionRow, kQuestionColumn, title, yes, no, help, default_yes);
}

// A character's key as the keyboard gives it.
KeyCode char_key(char c) {
  // Going through uint8_t keeps a character above 127 from being sign-extended into the scan
  // code's byte.
  const auto u = static_cast<uint8_t>(c);
  // The scan code goes in the high byte and the character in the low one.
  return static_cast<KeyCode>(ScanCodeOfChar(u) << 8 | u);
}

// AskNextArea's yes and no items push their quick key when chosen, so that
// their hot keys (Right and Left), which only run the item's function, make
// the open menu choose them. The key pushed when the item was chosen is
// dropped after the menu; pushed_quick_key says whether there is one, so
// that a key typed ahead is never dropped in its place.
bool pushed_quick_key = false;
void push_quick_key(char c) {
  // With a key already queued nothing is pushed and the flag is false, so AskNextArea drops
  // nothing.
  pushed_quick_key = keyboard_state.queue == nullptr;
  if (pushed_quick_key) StuffKey(char_key(c));
}
void next_area_yes() { push_quick_key('Y'); }
void next_area_no() { push_quick_key('N'); }

}  // namespace

void PrepareMenu(MenuBuilder& menu, int row, int column, const char* title, int help_category) {
  // A fresh builder discards whatever an earlier menu left in it, so items and settings have to be
  // added after this call.
  menu = MenuBuilder();
  const int shadow = UiSwitch(kSwitchWindowShadows) ? UiShadowColour() : -1;
  menu.SetColors(UiColour(kColourLists, kRoleWindow), UiColour(kColourLists, kRoleHighlight),
                 UiColour(kColourLists, kRoleDisabled), UiColour(kColourLists, kRoleInput), shadow);
  menu.SetTitle(title, UiColour(kColourLists, kRoleTitle), 2);
  menu.SetBorder(UiBox(kColourLists), UiColour(kColourLists, kRoleBorder));
  menu.SetPosition(row, column, 0, 0);
  // Items added later end the menu when chosen, unless they are given flags of their own.
  menu.SetItemFlags(kItemReturn);
  menu.SetHelp(help_category);
}

int AskYesNo(MenuBuilder& menu, int row, int column, const char* title, const char* yes, const char* no,
             int help_category, bool default_yes) {
  PlayEventSound(kEventQuestion);
  PrepareMenu(menu, row, column, title, help_category);
  menu.Begin(kMenuVertical);
  menu.Item(kYesTag, yes);
  menu.Item(kNoTag, no);
  menu.SetInitialTag(default_yes ? kYesTag : kNoTag);
  menu.End();
  // Esc gives a tag other than kYesTag and so counts as no, even when yes was the starting item.
  return menu.Start() == kYesTag ? 1 : 0;
}

// ---- yes or no ---------------------------------------------------------------------------------

int AskQuit(MenuBuilder& menu) {
  const int yes = AskYesNo(menu, 1, 2, YELVAR_UI_TEXT(QUITPROGRAM, " Quit Yelvar? "),
                           YELVAR_UI_TEXT(YESPLEASE9, "Y       Yes Please.      "),
                           YELVAR_UI_TEXT(NO9, "N           No!          "), 1002, true);
  // Yes answers kQuitAnswer here, not the 1 that the other yes/no questions give.
  return yes ? kQuitAnswer : 0;
}

int AskReallyExit(MenuBuilder& menu) {
  return ask(menu, TextWaitOrExit(), TextReallyExit(), TextYesPlease(), TextNo(), 1002, true);
}

int AskDropMsg(MenuBuilder& menu) {
  // The starting item follows a configured switch, unlike the questions here that start on yes.
  return ask(menu, nullptr, YELVAR_UI_TEXT(DROPTHISMSG, " Drop This Msg? "),
             YELVAR_UI_TEXT(YESPLEASE2, "Y       Yes Please.      "),
             YELVAR_UI_TEXT(NO2, "N           No!          "), 1001, UiSwitch(kSwitchDropMsgDefault));
}

int AskChangeMsg(MenuBuilder& menu, const char* notice) {
  // A null notice selects the standard text, so this question does not go without one.
  if (!notice) notice = YELVAR_UI_TEXT(THISMSGISNOTFROMYOU, " This msg is NOT from you! ");
  return ask(menu, notice, YELVAR_UI_TEXT(CHANGETHISMSG, " Change this msg? "),
             YELVAR_UI_TEXT(YESPLEASE5, "Y       Yes Please.      "),
             YELVAR_UI_TEXT(NO5, "N           No!          "), 3001, true);
}

int AskHonorReceipt(MenuBuilder& menu) {
  return ask(menu,
             YELVAR_UI_TEXT(THESENDEROFTHISMESSAGE,
                            " The sender of this message requests confirmation of receipt (CFM) "),
             YELVAR_UI_TEXT(HONORRECEIPTREQUEST, " Honor receipt request? "),
             YELVAR_UI_TEXT(YESSENDARECEIPTMSG, "Y Yes, send a receipt msg "),
             YELVAR_UI_TEXT(NOIGNORETHEREQUEST, "N No, ignore the request  "), 3014, true);
}

int AskDeleteOriginal(MenuBuilder& menu) {
  return ask(menu, nullptr, YELVAR_UI_TEXT(DELETEORIGINAL, " Delete Original? "),
             YELVAR_UI_TEXT(YESPLEASE1, "Y       Yes Please.      "),
             YELVAR_UI_TEXT(NO1, "N           No!          "), 4001, true);
}

int AskWriteReadOnly(MenuBuilder& menu) {
  const char* notice = YELVAR_UI_TEXT(THISAREAISREADONLY, " This area is READ ONLY! ");
  // No configuration counts as mode 1, which asks. In other modes the notice stays until a key
  // comes or the wait runs out, and the answer is no.
  if ((g_config ? g_config->readonly_mode : 1) != 1) {
    ShowWaitWindow(notice);
    ReadKeyTimeout(10000);
    ShowWaitWindow(nullptr);
    return 0;
  }
  return ask(menu, notice, YELVAR_UI_TEXT(WRITEMSGANYWAY, " Write msg anyway? "),
             YELVAR_UI_TEXT(YESPLEASE4, "Y       Yes Please.      "),
             YELVAR_UI_TEXT(NO4, "N           No!          "), 4002, true);
}

int AskZoneGate(MenuBuilder& menu) {
  return ask(menu, nullptr, YELVAR_UI_TEXT(SENDVIAZONEGATE, " Send via ZoneGate? "),
             YELVAR_UI_TEXT(YESPLEASE3, "Y       Yes Please.      "),
             YELVAR_UI_TEXT(NO3, "N           No!          "), 4003, true);
}

int AskUseFwdKludges(MenuBuilder& menu) {
  return ask(menu, nullptr, YELVAR_UI_TEXT(USEFWDKLUDGES, " Use FWD kludges? "),
             YELVAR_UI_TEXT(YESPLEASE8, "Y       Yes Please.      "),
             YELVAR_UI_TEXT(NO8, "N           No!          "), 4009, true);
}

// ---- more answers ------------------------------------------------------------------------------

int AskFileExists(MenuBuilder& menu) {
  PlayEventSound(kEventQuestion);
  PrepareMenu(menu, kQuestionRow, kQuestionColumn, YELVAR_UI_TEXT(FILEEXISTS, " File Exists! "), 1003);
  menu.Begin(kMenuVertical);
  menu.Item(100, YELVAR_UI_TEXT(APPENDTOENDOFFILE, "A Append to end of file   "));
  menu.Item(101, YELVAR_UI_TEXT(OVERWRITETHEFILE, "O Overwrite the file      "));
  menu.Item(102, YELVAR_UI_TEXT(REENTERFILENAMEESC, "R Re-enter filename / ESC "));
  menu.End();
  // No starting tag is set for this menu. Re-enter and Esc share the answer -1, so the file is
  // appended to or overwritten only after an explicit choice.
  switch (menu.Start()) {
    case 100:
      return 0;
    case 101:
      return 1;
    default:
      return -1;
  }
}

int AskDeleteMsg(MenuBuilder& menu, bool offer_dont_ask, const MsgRecord& msg) {
  PlayEventSound(kEventQuestion);
  const char* warning = nullptr;
  if (msg.attr.has(kAttrUns) && !msg.attr.has(kAttrRcv))
    warning = YELVAR_UI_TEXT(WARNINGTHISMESSAGEISNO, " WARNING! This message is NOT sent! ");
  // Tested after the unsent state so that its text replaces that warning when a message is both
  // locked and unsent.
  if (msg.attr.has(kAttrLok)) warning = YELVAR_UI_TEXT(WARNINGTHISMESSAGEISLO, " WARNING! This message is LOcKed! ");
  const QuestionNotice shown(warning);
  PrepareMenu(menu, kQuestionRow, kQuestionColumn, YELVAR_UI_TEXT(DELETETHISMSG, " Delete this msg? "), 3002);
  menu.Begin(kMenuVertical);
  menu.Item(kYesTag, YELVAR_UI_TEXT(YESPLEASE6, "Y       Yes Please.      "));
  menu.Item(kNoTag, YELVAR_UI_TEXT(NO6, "N           No!          "));
  if (offer_dont_ask) menu.Item(kThirdTag, YELVAR_UI_TEXT(DONTASK, "D       Don't ask..      "));
  menu.End();
  const int tag = menu.Start();
  // Closes the wait window even when there was no warning, a case in which the destructor of shown
  // does nothing.
  ShowWaitWindow(nullptr);
  // No and Esc both answer 0; 2 can occur only when the third item was offered.
  return tag == kYesTag ? 1 : tag == kThirdTag ? 2 : 0;
}

int AskNextArea(MenuBuilder& menu) {
  // The tags are chosen for the subtraction at the end: no is 0, yes is 1 and the next unread area
  // is 2.
  constexpr int kNo = 100, kYes = 101, kUnread = 102;
  PlayEventSound(kEventEndOfMsgs);
  PrepareMenu(menu, kQuestionRow, kQuestionColumn, YELVAR_UI_TEXT(GOTONEXTAREA, " Goto Next Area? "), 3004);
  menu.Begin(kMenuVertical);
  menu.AddItem(kYes, YELVAR_UI_TEXT(YESPLEASE7, "Y       Yes Please.      "), kItemReturn, next_area_yes, kKeyRight);
  menu.AddItem(kNo, YELVAR_UI_TEXT(NO7, "N           No!          "), kItemReturn, next_area_no, kKeyLeft);
  menu.Item(kUnread, YELVAR_UI_TEXT(YESNEXTUNREADAREA, "U Yes, Next Unread Area. "));
  menu.SetInitialTag(kYes);
  menu.End();
  // Clears what an earlier question may have left, so that only a push made during this menu
  // counts.
  pushed_quick_key = false;
  int tag = menu.Start();
  // With an empty queue, Right pushes Y, the menu reads it and chooses yes, and the item's
  // function pushes Y once more. That second Y is removed here; left in the queue, it would reach
  // the next screen as a typed key.
  if ((tag == kNo || tag == kYes) && pushed_quick_key) ReadKey(0);
  pushed_quick_key = false;
  // Esc becomes no before the subtraction, which would otherwise answer -101.
  if (tag == -1) tag = kNo;
  return tag - 100;
}
