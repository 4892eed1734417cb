// The menu set-up of the questions and the yes/no questions.

#include "app/ui/questions.h"

#include "app/ui/sounds.h"
#include "app/ui/ui_colours.h"
#include "app/ui/ui_texts.h"
#include "yall/menu.h"
#include "yall/services.h"

namespace {

constexpr int kYesTag = 100;
constexpr int kNoTag = 101;
constexpr int kQuestionRow = 6;
constexpr int kQuestionColumn = 0;
constexpr int kHelpReallyExit = 1002;

}  // namespace

void PrepareMenu(MenuBuilder& menu, int row, int column, const char* title, int help_category) {
  menu = MenuBuilder();
  const int shadow = UiSwitch(kSwitchWindowShadows) ? UiShadowColour() : -1;
  menu.SetColors(UiColour(kColourLists, kRoleWindow), UiColour(kColourLists, kRoleHighlight),
                 UiColour(kColourLists, kRoleDisabled), UiColour(kColourLists, kRoleInput), shadow);
  menu.SetTitle(title, UiColour(kColourLists, kRoleTitle), 2);
  menu.SetBorder(UiBox(kColourLists), UiColour(kColourLists, kRoleBorder));
  menu.SetPosition(row, column, 0, 0);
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
  return menu.Start() == kYesTag ? 1 : 0;
}

int AskReallyExit(MenuBuilder& menu) {
  ShowWaitWindow(TextWaitOrExit());
  const int answer = AskYesNo(menu, kQuestionRow, kQuestionColumn, TextReallyExit(), TextYesPlease(), TextNo(),
                              kHelpReallyExit, true);
  ShowWaitWindow(nullptr);
  return answer;
}
