// The attribute line of the header view, the Alt-key toggles, their help
// window and the attribute command.

#include "app/compose/attr_line.h"

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/editor_settings.h"
#include "app/lang/language_strings.h"
#include "app/ui/ui_colours.h"
#include "yall/helpview.h"
#include "yall/keyboard.h"
#include "yall/relayout.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"
#include "yall/ystring.h"
#include "ymb3/msgrecord.h"

namespace {

// Key codes carry the scan code in the high byte and zero in the low one, the same form as the
// keys in kRules.
constexpr KeyCode kKeyAltF1 = 0x6800;
constexpr KeyCode kKeyAltZ = 0x2C00;

// A toggle's companions: what it clears when its attribute becomes set.
struct ToggleRule {
  KeyCode key;
  int attribute;
  int clears[2];  // -1: none
};

constexpr int kNone = -1;

// Exclusions work only in the direction a row lists them, so a mutual one needs an entry in both
// rows: crash lists hold and hold lists crash, while Loc clears Trs but setting Trs leaves Loc
// alone.
constexpr ToggleRule kRules[] = {
    {0x1900, kAttrPvt, {kNone, kNone}}, {0x2E00, kAttrCra, {kAttrHld, kNone}},
    {0x1300, kAttrRcv, {kNone, kNone}}, {0x1F00, kAttrSnt, {kNone, kNone}},
    {0x1E00, kAttrAtt, {kAttrUrq, kAttrFrq}}, {0x2400, kAttrTrs, {kNone, kNone}},
    {0x1800, kAttrOrp, {kNone, kNone}}, {0x2500, kAttrKs, {kAttrAs, kNone}},
    {0x1100, kAttrLoc, {kAttrTrs, kNone}}, {0x2300, kAttrHld, {kAttrCra, kAttrImm}},
    {0x7800, kAttrRsv, {kNone, kNone}}, {0x2100, kAttrFrq, {kAttrAtt, kAttrUrq}},
    {0x3200, kAttrRrq, {kNone, kNone}}, {0x3100, kAttrRrc, {kNone, kNone}},
    {0x1000, kAttrArq, {kNone, kNone}}, {0x1600, kAttrUrq, {kAttrAtt, kAttrFrq}},
    {0x7900, kAttrGrp, {kNone, kNone}}, {0x1700, kAttrImm, {kAttrHld, kNone}},
    {0x2000, kAttrDir, {kAttrZon, kAttrHub}}, {0x1400, kAttrTfs, {kAttrKfs, kNone}},
    {0x1200, kAttrKfs, {kAttrTfs, kNone}}, {0x2600, kAttrLok, {kNone, kNone}},
    {0x3000, kAttrAs, {kAttrKs, kNone}}, {0x2200, kAttrZon, {kAttrDir, kAttrHub}},
    {0x2F00, kAttrHub, {kAttrDir, kAttrZon}}, {0x2D00, kAttrXma, {kNone, kNone}},
    {0x1500, kAttrCfm, {kNone, kNone}}, {0x7B00, kAttrScn, {kNone, kNone}},
};
constexpr int kRuleCount = sizeof kRules / sizeof kRules[0];
// With zap-all and the help window, the 30 keys the toggles bind.
static_assert(kRuleCount + 2 == 30);

// The 15 help rows, two toggles a row.
constexpr LangId kHelpRows[] = {
    LangId::PRIVATEALTPARCHIVESENT, LangId::CRASHALTCDIRECTALTD,    LangId::RECEIVEDALTRZONEGATEAL,
    LangId::SENTALTSHUBHOSTROUTEAL, LangId::FILEATTACHALTAIMMEDIAT, LangId::TRANSITALTJXMAILALTX,
    LangId::ORPHANALTOERASEFILESEN, LangId::KILLSENTALTKTRUNCFILES, LangId::LOCALALTWLOCKEDALTL,
    LangId::HOLDALTHCONFIRMRCPTREQ, LangId::FILEREQUESTALTFFTS1RES, LangId::RETURNRCPTREQUESTALTMQ,
    LangId::RETURNRCPTALTNQBBSRESE, LangId::AUDITREQUESTALTQSQUISH, LangId::FILEUPDATEREQUESTALTUZ,
};

// Kept in one shared instance because the key handlers take no arguments and have to find their
// message and windows here.
struct AttributeKeysState {
  AttributeLineView view;
  // Borrowed, not owned: the message has to outlive the installation, since each toggle writes to
  // it.
  MsgRecord* target = nullptr;
  bool installed = false;
  KeyHandlerNode* kept_handlers = nullptr;
  // May name a window that another screen has closed since, so it is tested with window_exists
  // before use.
  int help_window = -1;  // -1: closed
  int help_return = 0;   // the window active when the help window opened
};

AttributeKeysState& state() {
  static AttributeKeysState s;
  return s;
}

const ToggleRule* find_rule(KeyCode key) {
  for (const ToggleRule& r : kRules)
    if (r.key == key) return &r;
  return nullptr;
}

// Sent and scanned travel together; taking either away makes the message
// unsent and local again, so that it is scanned out once more.
void sent_or_scanned(msg_attribute_set& a, bool now_set) {
  if (now_set) {
    a.set(kAttrSnt);
    a.set(kAttrScn);
    a.clear(kAttrUns);
  } else {
    a.clear(kAttrSnt);
    a.clear(kAttrScn);
    a.set(kAttrUns);
    a.set(kAttrLoc);
  }
}

void apply_toggle(msg_attribute_set& a, KeyCode key) {
  if (key == kKeyAltZ) {
    // Returns before the rules run, so zapping a sent message does not set Uns and Loc the way
    // clearing Snt does.
    a.word[0] = a.word[1] = 0;
    return;
  }
  const ToggleRule* rule = find_rule(key);
  if (!rule) return;
  const msg_attr bit = static_cast<msg_attr>(rule->attribute);
  // Taken before the assignment below, so it holds the state the attribute is about to get.
  const bool now_set = !a.has(bit);
  a.assign(bit, now_set);
  // The assignment has changed only one of the pair; the helper brings the other into line, along
  // with Uns.
  if (bit == kAttrSnt || bit == kAttrScn) {
    sent_or_scanned(a, now_set);
    return;
  }
  // Switching off restores nothing: with Frq set, Alt-A sets Att and clears Frq, and a second
  // Alt-A leaves both clear.
  if (!now_set) return;
  for (int c : rule->clears)
    if (c != kNone) a.clear(static_cast<msg_attr>(c));
  // Comes after the clears, so the configured attach attributes are added as they are, without
  // passing through kRules. Switching Att off again does not take them away.
  if (bit == kAttrAtt && g_config) AttrUnion(a, g_config->attr_attach);
}

// The on-key handler of every toggle key; the key is the running binding's.
void toggle_key() {
  // All toggle keys share this function, so the running binding is the only way to tell which one
  // was pressed.
  const KeyHandlerNode* node = keyboard_state.running_handler;
  AttributeKeysState& s = state();
  if (!node) return;
  // Handled before the target test, because the help window needs no message.
  if (node->key == kKeyAltF1) {
    ToggleAttributeHelp(-1);
    return;
  }
  if (!s.target) return;
  apply_toggle(s.target->attr, node->key);
  ShowAttributeLine(*s.target);
}

bool window_exists(int handle) { return handle > 0 && FindWindow(handle) != nullptr; }

void open_help() {
  AttributeKeysState& s = state();
  if (s.help_window != -1 && window_exists(s.help_window)) return;
  // A handle left over from a window closed elsewhere is dropped here, so a failed open below
  // leaves the state at closed.
  s.help_window = -1;
  const char* title = LangText(LangId::ATTRIBUTES2);
  // The window fits the wider of the title and the first help row, which stands for the other
  // fourteen.
  int width = static_cast<int>(std::strlen(title));
  const int first_row = static_cast<int>(std::strlen(LangText(kHelpRows[0])));
  if (first_row > width) width = first_row;
  // Has to be read before OpenWindow, after which the help window is the active one.
  s.help_return = ActiveWindowHandle();
  const int window_attr = UiColour(kColourAsk, kRoleWindow);
  const int title_attr = UiColour(kColourAsk, kRoleTitle);
  // Rows 6 to 22 are 17 lines: the 15 help rows and two for the border. Another row in kHelpRows
  // needs a larger bottom row.
  const int handle = OpenWindow(6, 0, 22, width + 1, UiBox(kColourAsk), UiColour(kColourAsk, kRoleBorder),
                                window_attr, -1, -1);
  if (handle <= 0) return;
  s.help_window = handle;
  // The title, footer and row calls name no window and go to the active one, so focus returns to
  // the former window only after the last of them.
  SetWindowTitle(title, 2, title_attr);
  const char* footer = LangText(LangId::PRESSALTF1TOTURNOFFTHI);
  if (*footer) WindowBorderText(footer, 1, -1, title_attr);
  int row = 0;
  for (LangId id : kHelpRows) WindowPrintAt(row++, 0, window_attr, LangText(id));
  if (window_exists(s.help_return)) SelectWindow(s.help_return);
}

void close_help() {
  AttributeKeysState& s = state();
  if (s.help_window == -1) return;
  // Another screen may have closed it meanwhile; then there is nothing to
  // put back.
  if (window_exists(s.help_window) && SelectWindow(s.help_window) == kWinOk) CloseWindow();
  s.help_window = -1;
  if (window_exists(s.help_return)) SelectWindow(s.help_return);
}

}  // namespace

void SetAttributeLineView(const AttributeLineView& view) { state().view = view; }
AttributeLineView CurrentAttributeLineView() { return state().view; }

int AttributeColumn() {
  if (!g_config) return 44;
  const int column = g_config->hdr_node_pos;
  return column < 0 ? 0 : column;
}

void ShowAttributeLine(const MsgRecord& msg) {
  const AttributeLineView& view = state().view;
  if (!window_exists(view.window)) return;
  const int column = AttributeColumn();
  // With 80 columns and the attribute text at column 44 this leaves 36 characters; a 40-column
  // terminal gives -4, taken as 0, and then only the label is drawn.
  int room = Video().columns - column;
  if (room < 0) room = 0;
  ystring text;
  AttrToText(msg.attr, text);
  ystring line(text.text());
  // The blanks wipe names left from a longer line drawn before.
  line.resize(room, ' ');
  if (room > 0) PrintInCoveredWindow(view.window, 1, column, view.window_attr, line.text());
  const bool files = msg.attr.has(kAttrAtt) || msg.attr.has(kAttrFrq) || msg.attr.has(kAttrUrq);
  PrintInCoveredWindow(view.window, 4, 0, view.window_attr, LangText(files ? LangId::FILELABEL : LangId::SUBJLABEL));
}

void InstallAttributeKeys(int mode, MsgRecord* msg) {
  AttributeKeysState& s = state();
  if (mode == 0) {
    // Stands before the installed test, so a help window opened through ToggleAttributeHelp alone
    // is closed as well.
    close_help();
    if (!s.installed) return;
    // Clearing acts on the list in force, so it must precede the swap; the other way round it
    // would free the kept list and lose its owner's bindings.
    ClearKeyHandlers();
    SwapKeyHandlers(s.kept_handlers);
    s.kept_handlers = nullptr;
    s.installed = false;
    s.target = nullptr;
    return;
  }
  s.target = msg;
  const bool auto_help = g_editor_settings && (g_editor_settings->options & kEditAttrHelp);
  if (mode == 2 || auto_help) open_help();
  // A second install would lose the kept list: the toggles are bound once.
  if (s.installed) return;
  // Swapping in null starts an empty list, so the bindings below do not mix with the caller's and
  // can be freed together.
  s.kept_handlers = SwapKeyHandlers(nullptr);
  s.installed = true;
  for (const ToggleRule& r : kRules) BindKeyHandler(r.key, toggle_key, 0);
  BindKeyHandler(kKeyAltZ, toggle_key, 0);
  BindKeyHandler(kKeyAltF1, toggle_key, 0);
}

bool AttributeKeysInstalled() { return state().installed; }
MsgRecord* AttributeTarget() { return state().installed ? state().target : nullptr; }

void ToggleAttributeHelp(int mode) {
  // Any mode other than 1 and -1 closes the window.
  const bool open = AttributeHelpOpen();
  if (mode == 1 || (mode == -1 && !open))
    open_help();
  else
    close_help();
}

bool AttributeHelpOpen() {
  const AttributeKeysState& s = state();
  return s.help_window != -1 && window_exists(s.help_window);
}

void BindContextHelpKey() {
  if (!window_manager.help) return;
  const HelpSettings& h = help_settings;
  InstallHelp(h.file_name, kKeyF1, h.window_attr, h.text_attr, h.link_attr, h.selection_attr, h.pre_help);
}

void EditAttributesCommand(MsgRecord& msg) {
  InstallAttributeKeys(2, &msg);
  SetStatusText(LangText(LangId::CHANGEMESSAGEATTRIBUTE));
  // Must follow the installation, which has just put an empty handler list in force; the binding
  // goes away with that list at the end.
  BindContextHelpKey();
  const bool pushed = PushHelpCategory(1004) == kWinOk;
  // The header form below follows a change of the terminal's size; the
  // help window goes with it and comes back on top.
  while (ReadKey(kReadResize) == kKeyResize) {
    // Remembered before closing, so a window the user has switched off with Alt-F1 stays off after
    // a resize.
    const bool help = AttributeHelpOpen();
    close_help();
    RelayoutScreens();
    if (help) open_help();
  }
  // Popped only when the push succeeded, otherwise a category belonging to the caller would be
  // removed.
  if (pushed) PopHelpCategory();
  InstallAttributeKeys(0, &msg);
}
