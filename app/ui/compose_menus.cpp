// The editing menu, the save menu and the carbon-copy menu.

#include "app/ui/compose_menus.h"

#include <cstdio>
#include <cstring>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/random_line.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/questions.h"
#include "app/ui/ui_texts.h"
#include "yall/keyboard.h"
#include "yall/menu.h"
#include "yall/services.h"
#include "yall/stream_read.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// The message the attribute items of the open menu work on.
MsgRecord* menu_message = nullptr;

// Menu item functions take no arguments, so the message reaches this one through menu_message.
// SaveMsgMenu and CarbonCopyMenu set that just before Start and clear it right after, and outside
// that span the call does nothing.
void edit_menu_message_attributes() {
  if (menu_hooks.edit_attributes && menu_message) menu_hooks.edit_attributes(*menu_message);
}

// Gives null when the hook is not set, no area is current or the area has no context. Callers test
// the result before they touch a tagline or origin.
AreaContext* current_context() {
  Area* area = menu_hooks.current_area ? menu_hooks.current_area() : nullptr;
  return area ? area->context : nullptr;
}

void redraw_header(MsgRecord& msg) {
  if (menu_hooks.redraw_header) menu_hooks.redraw_header(msg);
}
void redraw_body(MsgRecord& msg) {
  if (menu_hooks.redraw_body) menu_hooks.redraw_body(msg);
}

// A setting's "@file" value replaced by a random line of the file (kept as
// it is when the file gives none).
void take_random_line(char* text, size_t size) {
  // The file name and the result share one buffer: for "@quotes.txt" the name is read from text +
  // 1, and the chosen line goes to text.
  if (text[0] == '@') PickRandomLine(text, size, text + 1);
}

// The type is a mask, so a line matches when it has at least one of the bits. The result still
// belongs to the message's list.
MsgLine* first_line_of(const MsgRecord& msg, uint32_t type) {
  for (MsgLine* line = msg.lines; line; line = line->next)
    if (line->type & type) return line;
  return nullptr;
}

// A line's text replaced, with the room behind it that line texts keep.
void set_line_text(MsgLine& line, const char* text) {
  // The new text is copied before the old one is released, so the argument may point into the
  // line's present text. A text of 5 characters gets 15 bytes, its terminator included.
  const size_t n = std::strlen(text);
  char* copy = YMALLOC(char, n + 10);
  std::memcpy(copy, text, n + 1);
  FreeLineText(line);
  line.text = copy;
}

// Line types are not looked at, so tagline and origin lines count too.
int count_lines(const MsgRecord& msg) {
  int n = 0;
  for (const MsgLine* line = msg.lines; line; line = line->next) ++n;
  return n;
}

bool taglines_configured() { return g_config && g_config->taglines.count > 0; }

// ---- the save menu's changes of the trailer ----------------------------------------------------

void change_tagline(MsgRecord& msg, const AreaContext& context) {
  // The random line is picked in a local copy, so an "@file" setting stays in the area's context
  // and the next change can draw another line.
  char tagline[sizeof context.tagline];
  copy_bounded(tagline, context.tagline, sizeof tagline);
  take_random_line(tagline, sizeof tagline);
  copy_bounded(msg.tagline, tagline, sizeof msg.tagline);
  // Only a tagline already in the body is rewritten; none is added when the message has no such
  // line. With '.' as the character and "Hello" as the tagline the text becomes "... Hello", its
  // trailing blank trimmed.
  if (MsgLine* line = first_line_of(msg, LineTagline)) {
    const char c = context.tagline_char;
    char text[sizeof tagline + 8];
    std::snprintf(text, sizeof text, "%c%c%c %s ", c, c, c, tagline);
    set_line_text(*line, trim_right(text));
  }
}

void change_origin(MsgRecord& msg, const AreaContext& context) {
  char origin[sizeof context.origin];
  copy_bounded(origin, context.origin, sizeof origin);
  take_random_line(origin, sizeof origin);
  // The hook gets the net name as well and fills msg.origin itself; the plain copy stands in when
  // no hook is set.
  if (menu_hooks.make_origin_line)
    menu_hooks.make_origin_line(msg, origin, context.netname);
  else
    copy_bounded(msg.origin, origin, sizeof msg.origin);
  // This has to come after msg.origin is filled, because the line is built from that field and not
  // from the local origin. The 16 extra bytes hold the fixed text of 11 characters, the trailing
  // blank and the terminator.
  if (MsgLine* line = first_line_of(msg, LineOrigin)) {
    char text[sizeof msg.origin + 16];
    std::snprintf(text, sizeof text, " * Origin: %s ", msg.origin);
    set_line_text(*line, trim_right(text));
  }
}

// The n-th save utility's number; -1 for an entry that holds none.
int save_utility_number(const EditorSettings& settings, int n) {
  // An entry is a pair: the number as four little-endian bytes at 2n, the menu text at 2n + 1.
  // Bytes 5, 0, 0, 0 give 5. A stored negative number is treated by SaveMsgMenu like a missing
  // one.
  const char* bytes = settings.save_utils.EntryAt(2 * n);
  if (!bytes) return -1;
  return static_cast<int32_t>(get_le32(reinterpret_cast<const uint8_t*>(bytes)));
}

// ---- the carbon-copy list format ---------------------------------------------------------------

void set_cc_list_mode(int mode) {
  // Without a configuration the choice is dropped. The five functions below exist because a menu
  // item function can't carry a value.
  if (g_config) g_config->cc_list_mode = mode;
}
void cc_keep() { set_cc_list_mode(4); }
void cc_names_only() { set_cc_list_mode(3); }
void cc_visible() { set_cc_list_mode(2); }
void cc_hidden() { set_cc_list_mode(1); }
void cc_remove() { set_cc_list_mode(0); }

// ---- the editing menu --------------------------------------------------------------------------

enum : int {
  kInternalTag = 100,
  kExternalTag,
  kSaveTag,
  kAttributesTag,
  kTemplatesTag,
  kTaglinesTag,
  kOriginsTag,
  kEditQuitTag,
};

// The bit of the header-form setting that stands for a compose mode.
uint32_t header_form_bit(int32_t mode) {
  // Each compose mode has its own bit in menu_mask. A mask of 5 shows the form for new messages
  // (1) and for the modes without a case here (4), but not when changing or forwarding.
  switch (mode) {
    case kComposeNew:
      return 1;
    case kComposeChange:
      return 2;
    case kComposeForward:
      return 8;
    default:
      return 4;
  }
}

// Needs g_editor_settings to be set; EditingMenu checks that before it gets here.
const char* external_editor() { return g_editor_settings->text(g_editor_settings->editor_command); }

void show_editing_status() { SetStatusText(YELVAR_UI_TEXT(EDITHEADERDATA, "Edit Header Data")); }

// The editor choice, after the changes the menu offers: kInternalTag,
// kExternalTag, kSaveTag, kEditQuitTag or -1 (Esc).
int choose_editor(MenuBuilder& menu, MsgRecord& msg) {
  // Loops until an item that is an answer is chosen. Attributes, templates, taglines and origins
  // make their change and show the menu again.
  for (;;) {
    const bool has_external = *external_editor() != 0;
    // The external editor is preselected only when the internal-editor bit is clear and a command
    // is configured; an empty command leads to the internal editor whatever the bit says.
    const int choice = (g_editor_settings->options & kEditBuiltin) || !has_external ? kInternalTag : kExternalTag;
    // With the menu switched off, the preselected editor is the answer at once.
    if (!(g_editor_settings->options2 & kEditFlagB01)) return choice;

    PrepareMenu(menu, kQuestionRow, kQuestionColumn, YELVAR_UI_TEXT(EDITING, " Editing "), 4006);
    menu.SetItemFlags(0);
    menu.Begin(kMenuVertical);
    menu.Item(kInternalTag, YELVAR_UI_TEXT(INTERNALEDITOR, "I Internal Editor "));
    if (has_external) menu.Item(kExternalTag, YELVAR_UI_TEXT(EXTERNALEDITOR, "E External Editor "));
    menu.Item(kSaveTag, YELVAR_UI_TEXT(SAVEMESSAGE, "S Save Message    "));
    menu.Item(kAttributesTag, YELVAR_UI_TEXT(ATTRIBUTES1, "A Attributes      "));
    menu.Item(kTemplatesTag, YELVAR_UI_TEXT(TEMPLATES1, "T Templates       "));
    if (taglines_configured()) menu.Item(kTaglinesTag, YELVAR_UI_TEXT(TAGLINES1, "g Taglines"));
    menu.Item(kOriginsTag, YELVAR_UI_TEXT(ORIGINS1, "O Origins         "));
    menu.Item(kEditQuitTag, YELVAR_UI_TEXT(QUITESC1, "Q Quit      / ESC "));
    menu.SetInitialTag(choice);
    menu.End();
    const int tag = menu.Start();

    AreaContext* context = current_context();
    switch (tag) {
      case kAttributesTag:
        if (menu_hooks.edit_attributes) menu_hooks.edit_attributes(msg);
        // The attach list is rebuilt after the attributes were edited and before the header is
        // drawn, so that the header is drawn last.
        if (menu_hooks.rebuild_attach_list) menu_hooks.rebuild_attach_list(msg);
        redraw_header(msg);
        break;
      case kTemplatesTag:
        // The picker makes the chosen template the area's.
        if (menu_hooks.pick_template) menu_hooks.pick_template();
        break;
      case kTaglinesTag:
        if (menu_hooks.pick_tagline && menu_hooks.pick_tagline() && context) {
          // Unlike change_tagline, this works on the area's context itself: an "@file" value is
          // replaced there by the line drawn from the file.
          take_random_line(context->tagline, sizeof context->tagline);
          // Only the field is set; the lines of the message are left alone at this stage.
          copy_bounded(msg.tagline, context->tagline, sizeof msg.tagline);
        }
        break;
      case kOriginsTag:
        if (menu_hooks.pick_origin && menu_hooks.pick_origin() && context) {
          take_random_line(context->origin, sizeof context->origin);
          copy_bounded(msg.origin, context->origin, sizeof msg.origin);
        }
        break;
      default:
        return tag;
    }
    show_editing_status();
  }
}

}  // namespace

// Each round rebuilds the menu, so the line count and the quote percentage in it reflect what the
// previous choice did to the message.
int SaveMsgMenu(MenuBuilder& menu, MsgRecord& msg) {
  if (!g_editor_settings || !(g_editor_settings->options2 & kEditAskSave)) return kComposeSave;
  const EditorSettings& settings = *g_editor_settings;
  for (;;) {
    StatusPrintf(YELVAR_UI_TEXT(YOURMSGCONTAINSQUOTES, "Your Msg Contains %i%% Quotes%s"), msg.quote_pct,
                 msg.quote_pct > 80 ? "!!!" : "");
    char title[96];
    std::snprintf(title, sizeof title, YELVAR_UI_TEXT(SAVETHESELINES, " Save these %i lines? "), count_lines(msg));

    PrepareMenu(menu, kQuestionRow, kQuestionColumn, title, 4008);
    menu.Begin(kMenuVertical);
    menu.Item(100, YELVAR_UI_TEXT(YESITSGREATSTUFF, "Y Yes, it's great stuff "));
    menu.Item(101, YELVAR_UI_TEXT(NODROPITESC, "N No, drop it..   / ESC "));
    menu.Item(102, YELVAR_UI_TEXT(CONTINUEWRITING, "C Continue writing      "));
    menu.Item(103, YELVAR_UI_TEXT(ROT13CRYPTING, "R ROT13 Crypting        "));
    menu.ItemFunction(104, YELVAR_UI_TEXT(CHANGEATTRIBUTES, "A Change Attributes     "),
                      edit_menu_message_attributes, 0);
    if (taglines_configured()) menu.Item(105, YELVAR_UI_TEXT(CHANGETAGLINE, "T Change Tagline"));
    menu.Item(106, YELVAR_UI_TEXT(CHANGEORIGIN, "O Change Origin         "));
    menu.Item(107, YELVAR_UI_TEXT(VIEWTHEMESSAGE, "V View the message      "));
    menu.Item(108, YELVAR_UI_TEXT(EDITHEADERITEM, "H Edit Header"));
    const int utilities = settings.save_utils.EntryCount();
    for (int n = 0; n < utilities; ++n) {
      const char* text = settings.save_utils.EntryAt(2 * n + 1);
      // An entry without text still gets an item, which keeps tag 1000 + n in step with entry n.
      menu.Item(1000 + n, text ? text : "");
    }
    menu.End();
    menu_message = &msg;
    const int tag = menu.Start();
    menu_message = nullptr;

    // Looked up after the menu has closed, so a change made by the picks applies to the area
    // current at that moment.
    AreaContext* context = current_context();
    switch (tag) {
      case 100:
        return kComposeSave;
      case 101:
      // Esc counts as "No". Both need AskDropMsg to agree; a refusal returns to the menu with the
      // message kept.
      case -1:
        if (AskDropMsg(menu)) return kComposeDiscard;
        break;
      case 102:
        return kComposeEdit;
      case 107:
        return kComposeView;
      case 103:
        if (menu_hooks.rot13_lines) menu_hooks.rot13_lines(msg);
        redraw_body(msg);
        break;
      case 105:
        if (menu_hooks.pick_tagline && menu_hooks.pick_tagline() && context) {
          change_tagline(msg, *context);
          redraw_body(msg);
        }
        break;
      case 106:
        if (menu_hooks.pick_origin && menu_hooks.pick_origin() && context) {
          change_origin(msg, *context);
          redraw_body(msg);
        }
        break;
      case 108:
        // The form's answer is not used: aborting it leads back to this menu and does not discard
        // the message.
        if (menu_hooks.edit_header) menu_hooks.edit_header(msg, kComposeChange);
        break;
      default:
        // Tag 1002 is the third utility, but what gets run is the number stored in its entry, not
        // its position. Other tags that reach this case change nothing, and the menu comes up
        // again.
        if (tag >= 1000 && tag - 1000 < utilities) {
          const int number = save_utility_number(settings, tag - 1000);
          if (menu_hooks.run_external_utility && number >= 0) menu_hooks.run_external_utility(number, msg);
          redraw_body(msg);
        }
        break;
    }
  }
}

int CarbonCopyMenu(MenuBuilder& menu, MsgRecord& msg) {
  int start;
  // The submenu bar starts on the present format: the tag is 108 less the mode, so mode 1 gives
  // 107. Without a configuration mode 3 is assumed, and values outside 0 to 3 start on "Keep".
  switch (g_config ? g_config->cc_list_mode : 3) {
    case 0:
      start = 108;
      break;
    case 1:
      start = 107;
      break;
    case 2:
      start = 106;
      break;
    case 3:
      start = 105;
      break;
    default:
      start = 104;
      break;
  }
  PrepareMenu(menu, kQuestionRow, kQuestionColumn, YELVAR_UI_TEXT(CARBONCOPY, " Carbon Copy "), 4004);
  menu.SetEscape(0);
  menu.Begin(kMenuVertical);
  menu.Item(100, YELVAR_UI_TEXT(PROCESSCCS, "P Process CC's "));
  menu.Item(101, YELVAR_UI_TEXT(IGNORECCS, "I Ignore  CC's "));
  menu.ItemFunction(102, YELVAR_UI_TEXT(CHANGEATTRS, "C Change Attrs "), edit_menu_message_attributes, 0);
  menu.Item(103, YELVAR_UI_TEXT(LISTFORMAT, "L List Format  "));
  menu.SetTitleText(YELVAR_UI_TEXT(CCLIST, " CC List "));
  menu.Begin(kMenuVertical);
  menu.ItemFunction(104, YELVAR_UI_TEXT(KEEP, "K Keep       "), cc_keep, kItemEndTree);
  menu.ItemFunction(105, YELVAR_UI_TEXT(NAMESONLY, "N Names only "), cc_names_only, kItemEndTree);
  menu.ItemFunction(106, YELVAR_UI_TEXT(VISIBLE, "V Visible    "), cc_visible, kItemEndTree);
  menu.ItemFunction(107, YELVAR_UI_TEXT(HIDDEN, "H Hidden     "), cc_hidden, kItemEndTree);
  menu.ItemFunction(108, YELVAR_UI_TEXT(REMOVE, "R Remove     "), cc_remove, kItemEndTree);
  // Must stand before the inner End, since the tag belongs to the list format submenu and not to
  // the outer menu.
  menu.SetInitialTag(start);
  menu.End();
  menu.End();
  menu_message = &msg;
  const int tag = menu.Start();
  menu_message = nullptr;
  // Only "Process" gives 1. Choosing a list format stores the mode through its function but does
  // not start the processing.
  return tag == 100 ? 1 : 0;
}

int EditingMenu(MenuBuilder& menu, int32_t mode, MsgRecord& msg) {
  if (!g_editor_settings) return kComposeDiscard;
  redraw_header(msg);
  // Without a header form there is none to show.
  const bool header_form = (g_editor_settings->menu_mask & header_form_bit(mode)) && menu_hooks.edit_header;
  // Stays -1 when the header form is aborted, which the switch below turns into kComposeDiscard.
  int choice = -1;
  for (;;) {
    show_editing_status();
    // A false answer from the form or the program-wide quit flag ends the loop before an editor is
    // offered.
    if (header_form && (!menu_hooks.edit_header(msg, mode) || keyboard_state.quit)) break;
    choice = choose_editor(menu, msg);
    // Esc in the editor menu goes back to the header form when there is one; without a form it
    // leaves the loop and discards.
    if (choice != -1 || !header_form || keyboard_state.quit) break;
  }
  redraw_header(msg);
  // The quit flag is tested before the choice, so an editor picked while the program is ending is
  // not started and its bit is not stored.
  if (keyboard_state.quit) return kComposeDiscard;
  switch (choice) {
    case kInternalTag:
      // Setting the bit makes choose_editor preselect the internal editor next time; the external
      // case clears it for the same reason.
      g_editor_settings->options |= kEditBuiltin;
      return kComposeEdit;
    case kExternalTag:
      g_editor_settings->options &= static_cast<uint8_t>(~kEditBuiltin);
      return kComposeEdit;
    case kSaveTag:
      return kComposeSaveUnedited;
    default:
      return kComposeDiscard;
  }
}
