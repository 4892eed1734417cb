// The input prompt and its file-name form.

#include "app/ui/prompts.h"

#include <strings.h>

#include "app/config/config_globals.h"
#include "app/ui/ui_colours.h"
#include "app/ui/wait_window.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winput.h"
#include "yall/ystring.h"
#include "yall/ywindow.h"

namespace {

// Opens a three-row window, runs a form with one field on a private copy of the text and writes to
// the caller's buffer only when the form is accepted. InputFileName builds on InputLine and then
// replaces short names and expands variables.
constexpr int kFieldWidth = 59;
constexpr int kPromptWidth = 63;
constexpr int kFieldId = 1;

int g_entry_mode = kEntryClearOnKey;

int or_default(int colour, int fallback) { return colour == -1 ? fallback : colour; }

// The prompt's window at the wait row, centred on the screen's width.
void place_prompt(ywindow& window) {
  // At 80 columns left is 8, so the window spans columns 7 to 69, which is 63 columns.
  const int left = (Video().columns - kPromptWidth) / 2;
  window.r1 = WaitRow();
  window.r2 = window.r1 + 2;
  window.c1 = left - 1;
  window.c2 = left + kPromptWidth - 2;
}

void decorate_prompt(ywindow& window, const char* title) {
  window.title(title);
  if (UiSwitch(kSwitchWindowShadows)) window.add_shadow();
}

// After a resize the prompt opens again centred on the new screen, with its
// title and shadow.
class PromptForm : public ywinput2 {
 public:
  // The title pointer is kept, not copied, so the text has to outlive the form.
  PromptForm(ywindow* window_object, const char* title) : ywinput2(window_object), title_(title) {}
  void relayout() override {
    // The new place is set before the base class lays the form out again; title and shadow are put
    // on the window after that.
    place_prompt(*window);
    ywinput2::relayout();
    decorate_prompt(*window, title_);
    if (current) current->show_cursor();
  }

 private:
  const char* title_;
};

}  // namespace

void SetInputEntryMode(int mode) { g_entry_mode = mode == kEntryEdited ? kEntryEdited : kEntryClearOnKey; }

bool InputLine(char* text, size_t size, const char* title, int help_category) {
  if (!text || size == 0) return false;
  int cursor_row = 0, cursor_column = 0;
  VidGetCursor(cursor_row, cursor_column);

  ywindow window;
  place_prompt(window);
  window.box = UiBox(kColourAsk);
  window.border_attr = UiColour(kColourAsk, kRoleBorder);
  window.window_attr = UiColour(kColourAsk, kRoleWindow);
  window.title_attr = or_default(UiColour(kColourAsk, kRoleTitle), 0x71);
  window.title_pos = 2;
  window.shadow_attr = UiShadowColour();
  if (window.open() != 0) return false;
  decorate_prompt(window, title);

  ystring entered(text);
  bool accepted;
  {
    // The inner block ends the form's life before its window is closed.
    PromptForm form(&window, title);
    const int input = UiColour(kColourAsk, kRoleInput);
    form.setup(input, input, UiColour(kColourAsk, kRoleEdit), BoxCharSets[window.box][kBoxLightShade], 0);
    // The field takes an int, so a larger size is capped instead of turning negative.
    const int buffer = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
    form.add_field(kFieldId, 0, 1, kFieldWidth, &entered, buffer, kCaseNone, g_entry_mode);
    accepted = form.run(help_category) != 0;
  }
  window.close();
  VidSetCursor(cursor_row, cursor_column);
  if (!accepted) return false;
  entered.trim_end();
  copy_bounded(text, entered.text(), size);
  // An accepted blank entry answers false too, but by now it has emptied the caller's text.
  return text[0] != 0;
}

bool InputFileName(char* text, size_t size, const char* title, int help_category) {
  if (!InputLine(text, size, title, help_category)) return false;
  if (g_config)
    for (const FileAlias& alias : g_config->file_aliases)
      if (strcasecmp(text, alias.name) == 0) {
        copy_bounded(text, alias.file, size);
        break;
      }
  // Runs after the short names, so variables in a configured file name are expanded as well.
  expand_env(text, size);
  return true;
}
