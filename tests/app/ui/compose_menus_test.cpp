// The composition menus on the cell grid with scripted keys: the save
// menu's answers, its drop question, its changes of the message (ROT13,
// attributes, tagline and origin lines, header, save utilities) and its
// status and title; the carbon-copy menu that Esc does not leave and its
// list-format submenu; the editing menu's editor choice and the internal-
// editor bit, the header form by compose mode, the changes it offers and
// the quit flag. The screens behind the hooks are recorders.

#include "app/ui/compose_menus.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/config/editor_settings.h"
#include "menus_fixture.h"
#include "support/tempdir.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

using menus_test::MenusTest;

// What the hooks were called with.
struct Calls {
  // Counters run from SetUp on, across several menu runs in one test, unless the test resets them
  // itself.
  int redraw_header = 0, redraw_body = 0, attributes = 0, attach_list = 0, rot13 = 0;
  int tagline_picks = 0, origin_picks = 0, template_picks = 0;
  int header_forms = 0;
  // Stays at -1 until the header form has run.
  int32_t header_mode = -1;
  int header_answer = 1;  // what the header form answers
  // Lets the form raise the quit flag while it still answers header_answer, so that a test can
  // tell a quit from an aborted form.
  bool header_sets_quit = false;
  int pick_answer = 1;    // what the tagline and origin pickers answer
  // The number of the last utility run, -1 before the first, and how many were run.
  int utility = -1, utilities = 0;
  std::string origin_text, origin_prefix;
  MsgRecord* msg = nullptr;  // the message every message hook got
  // Once set it stays set, and TearDown turns it into a failure.
  bool other_message = false;

  // Compares addresses, so a copy of the message counts as another one. With msg null nothing is
  // checked.
  void saw(MsgRecord& m) {
    if (msg && &m != msg) other_message = true;
  }
};
// Global because the hooks are lambdas without captures.
Calls calls;
// Null stands for no current area, the state one of the save tests sets up.
Area* current_area = nullptr;

// Leaves make_origin_line alone; the test that needs an origin builder sets its own. The editing
// tests call this again to get the header form back after their SetUp has removed it.
void install_recorders() {
  MenuHooks& h = menu_hooks;
  h.current_area = [] { return current_area; };
  h.redraw_header = [](MsgRecord& m) { calls.saw(m), ++calls.redraw_header; };
  h.redraw_body = [](MsgRecord& m) { calls.saw(m), ++calls.redraw_body; };
  h.edit_attributes = [](MsgRecord& m) { calls.saw(m), ++calls.attributes; };
  h.rebuild_attach_list = [](MsgRecord& m) { calls.saw(m), ++calls.attach_list; };
  h.rot13_lines = [](MsgRecord& m) { calls.saw(m), ++calls.rot13; };
  h.edit_header = [](MsgRecord& m, int32_t mode) {
    calls.saw(m);
    ++calls.header_forms;
    calls.header_mode = mode;
    // Raised from inside the form, so the menu finds the flag set as soon as the form returns.
    if (calls.header_sets_quit) keyboard_state.quit = 1;
    return calls.header_answer;
  };
  // The pick is counted even when the answer is 0, so a test can tell a cancelled picker from one
  // that never opened.
  h.pick_tagline = [] { return ++calls.tagline_picks, calls.pick_answer; };
  h.pick_origin = [] { return ++calls.origin_picks, calls.pick_answer; };
  // The answer is a constant 0: these tests only count how often the template picker opens.
  h.pick_template = [] { return ++calls.template_picks, 0; };
  h.run_external_utility = [](int number, MsgRecord& m) {
    calls.saw(m);
    calls.utility = number;
    ++calls.utilities;
  };
}

// Runs the menus on scripted keys with one message and one JAM area. The hooks from
// install_recorders note their calls in calls, and the tests check the menu's answer, those notes,
// the screen in shown_ and the changed records.
class ComposeMenusTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // Must come before calls.msg is set, since it clears that pointer as well.
    calls = Calls{};
    calls.msg = &msg_;
    area_.reset(NewArea(kFormatJam));
    area_->context = YCALLOC(AreaContext, 1);
    // A shortcut to the context of area_, through which the tests set the area's tagline, origin
    // and net name.
    context_ = area_->context;
    current_area = area_.get();
    install_recorders();
    // A tagline given as "@tags.txt" is looked up in the home directory, so this must be the
    // temporary directory the tests write to. The name is appended directly, hence the slash.
    std::snprintf(g_config->home_dir, sizeof g_config->home_dir, "%s/", dir_.path().c_str());
  }
  void TearDown() override {
    // The flag is global and some tests raise it; left set, it would make the menus of the next
    // test discard.
    keyboard_state.quit = 0;
    ClearMessage(msg_);
    // Cleared before the area is destroyed so that the hook cannot hand out a dangling pointer.
    current_area = nullptr;
    area_.reset();
    EXPECT_FALSE(calls.other_message);
    MenusTest::TearDown();
  }

  // The message's lines: text lines, then the tagline and the origin line.
  void add_lines() {
    // Passing null starts the list, and each call returns the new line to append the next one to;
    // msg_.lines keeps the first. The five lines made here are the count the save menu's title
    // shows.
    MsgLine* last = msg_.lines = AppendTextLine(nullptr, "Hello there.");
    last = AppendTextLine(last, "");
    last = AppendTextLine(last, "... old tagline");
    // Adds the flag to those the line already has instead of replacing them.
    last->type |= LineTagline;
    last = AppendTextLine(last, "--- ");
    last->type |= LineTearline;
    last = AppendTextLine(last, " * Origin: old origin (2:200/300)");
    last->type |= LineOrigin;
  }
  // Finds the first line that has any of the given bits. The tests use the result without a null
  // check, so they call add_lines first.
  const MsgLine* line_of(uint32_t type) const {
    for (const MsgLine* l = msg_.lines; l; l = l->next)
      if (l->type & type) return l;
    return nullptr;
  }

  MsgRecord msg_{};
  std::unique_ptr<Area> area_;
  AreaContext* context_ = nullptr;
  TempDir dir_;
};

// ---- the save menu -----------------------------------------------------------------------------

struct Call {
  // One character for a plain key, a name in braces for a special one, typed from left to right.
  const char* keys;
  int answer;
};

TEST_F(ComposeMenusTest, SaveAnswersSaveDropContinueOrView) {
  // "n" and Esc both open the drop question, where "y" discards and "n" or Esc goes back to the
  // menu. So "nnc" declines once and then continues editing, and "{Esc}{Esc}y" ends in a save. In
  // "x{Down}{Enter}y" the "x" matches no item, and Down and Enter choose the second one.
  const Call cases[] = {
      {"y", kComposeSave},      {"{Enter}", kComposeSave},       {"c", kComposeEdit},
      {"v", kComposeView},      {"ny", kComposeDiscard},          {"{Esc}y", kComposeDiscard},
      {"nnc", kComposeEdit},    {"{Esc}{Esc}y", kComposeSave},   {"x{Down}{Enter}y", kComposeDiscard},
  };
  for (const Call& c : cases) EXPECT_EQ(answer([&] { return SaveMsgMenu(menu_, msg_); }, c.keys), c.answer) << c.keys;
  // These checks look at the screen left by the last case of the loop.
  EXPECT_TRUE(corner_at(shown_, 6, 0));
  EXPECT_EQ(shown_.row(7).substr(1, 23), " Yes, it's great stuff ");
  EXPECT_EQ(shown_.row(14).substr(1, 12), " Edit Header");
  EXPECT_FALSE(shown_.has(12, "Change Tagline")) << "no taglines configured";
}

TEST_F(ComposeMenusTest, SaveAsksNothingWithoutTheSaveMenuSwitch) {
  g_editor_settings->options2 &= static_cast<uint8_t>(~kEditAskSave);
  // Called without answer and its key script, so a menu that opened after all would run out of
  // keys and be noticed below.
  EXPECT_EQ(SaveMsgMenu(menu_, msg_), kComposeSave);
  EXPECT_EQ(dry_keys_.dry(), 0) << "no key was read";
}

TEST_F(ComposeMenusTest, SaveShowsTheQuotesAndTheLineCount) {
  add_lines();
  // The warning starts above 80: 80 itself still gets the plain text, 81 the exclamation marks.
  const struct {
    int quotes;
    const char* status;
  } cases[] = {{0, "Your Msg Contains 0% Quotes"}, {80, "Your Msg Contains 80% Quotes"}, {81, "Your Msg Contains 81% Quotes!!!"}};
  for (const auto& c : cases) {
    msg_.quote_pct = c.quotes;
    answer([&] { return SaveMsgMenu(menu_, msg_); }, "y");
    EXPECT_EQ(shown_.status, c.status);
  }
  // The empty line, the tagline, the tearline and the origin line all count, not just the text.
  EXPECT_TRUE(shown_.has(6, " Save these 5 lines? "));
}

TEST_F(ComposeMenusTest, SavesChangesRepeatTheMenu) {
  // Each "r" rotates the text, redraws the body and comes back to the menu, so two of them need a
  // "y" to finish.
  EXPECT_EQ(answer([&] { return SaveMsgMenu(menu_, msg_); }, "rry"), kComposeSave);
  EXPECT_EQ(calls.rot13, 2);
  EXPECT_EQ(calls.redraw_body, 2);

  EXPECT_EQ(answer([&] { return SaveMsgMenu(menu_, msg_); }, "ay"), kComposeSave);
  EXPECT_EQ(calls.attributes, 1) << "the attribute item keeps the menu open";

  EXPECT_EQ(answer([&] { return SaveMsgMenu(menu_, msg_); }, "hy"), kComposeSave);
  EXPECT_EQ(calls.header_forms, 1);
  // Called from the save menu, the form gets the change mode.
  EXPECT_EQ(calls.header_mode, kComposeChange);
}

TEST_F(ComposeMenusTest, SavesTaglineReplacesTheTaglineLine) {
  add_lines();
  // An empty entry is enough: the tagline item appears as soon as the list has one.
  g_config->taglines.append();
  context_->tagline_char = '.';
  std::snprintf(context_->tagline, sizeof context_->tagline, "%s", "  A fine day  ");
  EXPECT_EQ(answer([&] { return SaveMsgMenu(menu_, msg_); }, "ty"), kComposeSave);
  EXPECT_TRUE(shown_.has(12, "Change Tagline"));
  EXPECT_EQ(calls.tagline_picks, 1);
  EXPECT_STREQ(msg_.tagline, "  A fine day  ");
  // Three tagline characters, a blank and the text make up the line. The text's two leading blanks
  // stay, which gives three in a row, and the record keeps the tagline untrimmed.
  EXPECT_STREQ(line_of(LineTagline)->text, "...   A fine day") << "trailing blanks removed";
  EXPECT_EQ(calls.redraw_body, 1);

  // A tagline file gives a line of its own; the area keeps its setting.
  dir_.write("tags.txt", "From the file\r\n");
  std::snprintf(context_->tagline, sizeof context_->tagline, "%s", "@tags.txt");
  answer([&] { return SaveMsgMenu(menu_, msg_); }, "ty");
  EXPECT_STREQ(msg_.tagline, "From the file");
  EXPECT_STREQ(line_of(LineTagline)->text, "... From the file");
  EXPECT_STREQ(context_->tagline, "@tags.txt");

  // Nothing chosen: nothing changes.
  calls.pick_answer = 0;
  // A different text is set so that a line replaced in spite of the cancelled picker would show.
  std::snprintf(context_->tagline, sizeof context_->tagline, "%s", "Other");
  answer([&] { return SaveMsgMenu(menu_, msg_); }, "ty");
  EXPECT_STREQ(line_of(LineTagline)->text, "... From the file");
  // Still the two redraws of the runs before; a cancelled choice adds none.
  EXPECT_EQ(calls.redraw_body, 2);
}

TEST_F(ComposeMenusTest, SavesOriginReplacesTheOriginLine) {
  add_lines();
  std::snprintf(context_->origin, sizeof context_->origin, "%s", "My Point");
  EXPECT_EQ(answer([&] { return SaveMsgMenu(menu_, msg_); }, "oy"), kComposeSave);
  EXPECT_EQ(calls.origin_picks, 1);
  EXPECT_STREQ(msg_.origin, "My Point") << "without the origin builder the text is taken as it is";
  EXPECT_STREQ(line_of(LineOrigin)->text, " * Origin: My Point");

  std::snprintf(context_->netname, sizeof context_->netname, "%s", "Fido");
  // The builder leaves its result in the message's origin, and the menu makes the line from that,
  // so the text after " * Origin: " is whatever was stored there.
  menu_hooks.make_origin_line = [](MsgRecord& m, const char* text, const char* prefix) {
    calls.origin_text = text;
    calls.origin_prefix = prefix;
    std::snprintf(m.origin, sizeof m.origin, "%s (%s 2:200/300.4)", text, prefix);
  };
  answer([&] { return SaveMsgMenu(menu_, msg_); }, "oy");
  EXPECT_EQ(calls.origin_text, "My Point");
  EXPECT_EQ(calls.origin_prefix, "Fido");
  // The second run replaced the line written by the first one, not the one from add_lines.
  EXPECT_STREQ(line_of(LineOrigin)->text, " * Origin: My Point (Fido 2:200/300.4)");
}

TEST_F(ComposeMenusTest, SaveWithoutAnAreaChangesNoTrailer) {
  add_lines();
  current_area = nullptr;
  // Gives the menu its tagline item, so that "t" is a real choice and only the missing area keeps
  // the line as it was.
  g_config->taglines.append();
  EXPECT_EQ(answer([&] { return SaveMsgMenu(menu_, msg_); }, "toy"), kComposeSave);
  EXPECT_STREQ(line_of(LineTagline)->text, "... old tagline");
  EXPECT_STREQ(line_of(LineOrigin)->text, " * Origin: old origin (2:200/300)");
}

TEST_F(ComposeMenusTest, SaveUtilitiesRunByTheirNumber) {
  for (const auto& [number, text] : {std::pair{7, "X Spell check"}, std::pair{12, "Z Zip it"}}) {
    // The utility's number takes four bytes, lowest first, and its text follows as a string. The
    // first letter of that text is the key, and the rest is shown as the item.
    uint8_t bytes[4] = {static_cast<uint8_t>(number), 0, 0, 0};
    g_editor_settings->save_utils.AddBytes(bytes, 4);
    g_editor_settings->save_utils.AddString(text);
  }
  // "z" belongs to the second entry but runs number 12: the stored number is passed on, not the
  // position in the menu.
  EXPECT_EQ(answer([&] { return SaveMsgMenu(menu_, msg_); }, "zy"), kComposeSave);
  EXPECT_EQ(calls.utility, 12);
  EXPECT_EQ(answer([&] { return SaveMsgMenu(menu_, msg_); }, "xy"), kComposeSave);
  EXPECT_EQ(calls.utility, 7);
  EXPECT_EQ(calls.utilities, 2);
  EXPECT_EQ(calls.redraw_body, 2);
  EXPECT_EQ(shown_.row(15).substr(1, 12), " Spell check");
  EXPECT_EQ(shown_.row(16).substr(1, 7), " Zip it");
}

// ---- carbon copies ------------------------------------------------------------------------------

TEST_F(ComposeMenusTest, CarbonCopiesAreProcessedOrNotAndEscDoesNotLeave) {
  // "p" processes the copies and "i" ignores them. Esc in the main menu just leaves it open, and
  // in the submenu it only returns to the main menu, so "l{Esc}i" still needs the "i". "c" edits
  // the attributes and comes back.
  const Call cases[] = {
      {"p", 1}, {"{Enter}", 1}, {"i", 0}, {"{Esc}p", 1}, {"{Esc}{Esc}i", 0}, {"cp", 1}, {"l{Esc}i", 0},
  };
  for (const Call& c : cases)
    EXPECT_EQ(answer([&] { return CarbonCopyMenu(menu_, msg_); }, c.keys), c.answer) << c.keys;
  // Only the case "cp" opens the attributes, so the whole loop adds up to one call.
  EXPECT_EQ(calls.attributes, 1);
  EXPECT_EQ(g_config->cc_list_mode, 3) << "Esc in the submenu changes nothing";
  EXPECT_TRUE(shown_.has(6, " Carbon Copy "));
  EXPECT_EQ(shown_.row(10).substr(1, 14), " List Format  ");
}

TEST_F(ComposeMenusTest, TheListFormatSubmenuSetsTheSettingAndEndsTheMenu) {
  // The letters k, n, v, h and r store 4, 3, 2, 1 and 0. Those cases start from another value, so
  // that a setting left untouched would fail. Enter takes the format the submenu starts on: 2
  // stays 2, while 9 has no format of its own and becomes 4.
  const struct {
    const char* keys;
    int before, after;
  } cases[] = {
      {"lk", 0, 4}, {"ln", 0, 3}, {"lv", 0, 2}, {"lh", 0, 1}, {"lr", 4, 0},
      // The submenu starts on the setting's format (any other value: Keep).
      {"l{Enter}", 0, 0}, {"l{Enter}", 1, 1}, {"l{Enter}", 2, 2}, {"l{Enter}", 3, 3}, {"l{Enter}", 9, 4},
  };
  for (const auto& c : cases) {
    // Set anew for each case because the run before has stored its own choice.
    g_config->cc_list_mode = c.before;
    EXPECT_EQ(answer([&] { return CarbonCopyMenu(menu_, msg_); }, c.keys), 0) << c.keys;
    EXPECT_EQ(g_config->cc_list_mode, c.after) << c.keys << " from " << c.before;
  }
}

// ---- the editing menu --------------------------------------------------------------------------

class EditingMenuTest : public ComposeMenusTest {
 protected:
  void SetUp() override {
    ComposeMenusTest::SetUp();
    menu_hooks.edit_header = nullptr;  // no header form unless a test has one
  }
  // The command is an entry of the settings' string list, with editor_command as its index. An
  // empty string means that no external editor is configured.
  void set_external(const char* command) {
    g_editor_settings->strings.ReplaceString(static_cast<int>(g_editor_settings->editor_command), command);
  }
  bool internal_bit() const { return (g_editor_settings->options & kEditBuiltin) != 0; }
  void set_internal_bit(bool on) {
    if (on)
      g_editor_settings->options |= kEditBuiltin;
    else
      g_editor_settings->options &= static_cast<uint8_t>(~kEditBuiltin);
  }
  int run(const char* keys, int32_t mode = kComposeNew) {
    return answer([&] { return EditingMenu(menu_, mode, msg_); }, keys);
  }
};

TEST_F(EditingMenuTest, TheEditorChoiceAndTheInternalEditorBit) {
  // Enter takes the default: the external editor if one is configured and the bit is clear,
  // otherwise the internal one. Choosing an editor also stores the choice in the bit, so with no
  // command configured a clear bit becomes set. Saving and leaving do not touch it. The "e"
  // without an external item is ignored, and a script that ends without a choice counts as a
  // discard.
  const struct {
    const char* label;
    const char* external;
    bool bit_before;
    const char* keys;
    int answer;
    bool bit_after;
  } cases[] = {
      {"default internal", "", true, "{Enter}", kComposeEdit, true},
      {"no external editor: internal", "", false, "{Enter}", kComposeEdit, true},
      {"no external item", "", true, "e", kComposeDiscard, true},
      {"default external", "vi @file", false, "{Enter}", kComposeEdit, false},
      {"preferred internal", "vi @file", true, "{Enter}", kComposeEdit, true},
      {"external chosen", "vi @file", true, "e", kComposeEdit, false},
      {"internal chosen", "vi @file", false, "i", kComposeEdit, true},
      {"save", "vi @file", false, "s", kComposeSaveUnedited, false},
      {"quit", "", true, "q", kComposeDiscard, true},
      {"esc", "", true, "{Esc}", kComposeDiscard, true},
  };
  for (const auto& c : cases) {
    // Both settings are written for each case, since the menu changes the bit and the previous
    // case left its own command.
    set_external(c.external);
    set_internal_bit(c.bit_before);
    EXPECT_EQ(run(c.keys), c.answer) << c.label;
    EXPECT_EQ(internal_bit(), c.bit_after) << c.label;
    EXPECT_EQ(shown_.status, "Edit Header Data") << c.label;
  }
  // Two redraws for each run, whatever was chosen.
  EXPECT_EQ(calls.redraw_header, 2 * static_cast<int>(std::size(cases)));
  set_external("vi @file");
  // One more run with an external editor configured, because the last case of the table had none
  // and its screen lacks that item.
  run("s");
  EXPECT_TRUE(corner_at(shown_, 6, 0));
  EXPECT_TRUE(shown_.has(6, " Editing "));
  EXPECT_EQ(shown_.row(7).substr(1, 17), " Internal Editor ");
  EXPECT_EQ(shown_.row(8).substr(1, 17), " External Editor ");
  EXPECT_EQ(shown_.row(13).substr(1, 17), " Quit      / ESC ");
}

TEST_F(EditingMenuTest, WithoutTheEditingMenuSwitchTheDefaultIsTaken) {
  g_editor_settings->options2 &= static_cast<uint8_t>(~kEditFlagB01);
  set_external("vi @file");
  set_internal_bit(false);
  // No menu opens, but the default still follows the bit: it is clear and a command is set, so the
  // external editor is taken and the bit stays clear.
  EXPECT_EQ(EditingMenu(menu_, kComposeNew, msg_), kComposeEdit);
  EXPECT_FALSE(internal_bit());
  EXPECT_EQ(dry_keys_.dry(), 0) << "no key was read";
}

TEST_F(EditingMenuTest, TheHeaderFormRunsInTheModesTheSettingNames) {
  // SetUp removed the header form; this puts the recorder back.
  install_recorders();
  // Bit 1 stands for new messages, 2 for changes, 4 for the replies, comments and receipts, and 8
  // for forwards. A mask of 4 thus opens the form for a quoted reply but not for a forward, and 0
  // never opens it.
  const struct {
    uint32_t mask;
    int32_t mode;
    bool form;
  } cases[] = {
      {1, kComposeNew, true},      {1, kComposeReply, false},    {2, kComposeChange, true},
      {2, kComposeNew, false},     {4, kComposeReply, true},     {4, kComposeQuoteReply, true},
      {4, kComposeComment, true},  {4, kComposeReceipt, true},   {4, kComposeForward, false},
      {8, kComposeForward, true},  {15, kComposeQuoteBuffer, true}, {0, kComposeNew, false},
  };
  for (const auto& c : cases) {
    g_editor_settings->menu_mask = c.mask;
    calls.header_forms = 0;
    EXPECT_EQ(run("i", c.mode), kComposeEdit);
    EXPECT_EQ(calls.header_forms, c.form ? 1 : 0) << c.mask << " " << c.mode;
    // Without a form in this case, header_mode would still hold the value of an earlier one.
    if (c.form) {
      EXPECT_EQ(calls.header_mode, c.mode);
    }
  }
}

TEST_F(EditingMenuTest, AnAbortedHeaderFormDiscardsAndEscGoesBackToIt) {
  install_recorders();
  // An answer of 0 means the form was aborted, and the message is discarded before the menu is
  // shown.
  calls.header_answer = 0;
  EXPECT_EQ(EditingMenu(menu_, kComposeNew, msg_), kComposeDiscard);
  EXPECT_EQ(dry_keys_.dry(), 0) << "the menu did not open";

  calls.header_answer = 1;
  calls.header_forms = 0;
  EXPECT_EQ(run("{Esc}{Esc}s"), kComposeSaveUnedited);
  // One form before the menu and one for each Esc in it. Without a header form Esc discards
  // instead, as the table of editor choices shows.
  EXPECT_EQ(calls.header_forms, 3);

  // The form still answers 1 here, so only the quit flag can cause the discard.
  calls.header_sets_quit = true;
  EXPECT_EQ(EditingMenu(menu_, kComposeNew, msg_), kComposeDiscard) << "the quit flag";
}

TEST_F(EditingMenuTest, TheQuitFlagDiscardsWhateverWasChosen) {
  // Replaces the recorder and raises the flag while "a" is handled. The "i" after it would
  // otherwise answer kComposeEdit.
  menu_hooks.edit_attributes = [](MsgRecord&) { keyboard_state.quit = 1; };
  EXPECT_EQ(run("ai"), kComposeDiscard);
}

TEST_F(EditingMenuTest, AttributesTemplatesTaglinesAndOriginsComeBackToTheMenu) {
  EXPECT_EQ(run("ati"), kComposeEdit);
  EXPECT_EQ(calls.attributes, 1);
  EXPECT_EQ(calls.attach_list, 1);
  // One more than the two of a run without changes.
  EXPECT_EQ(calls.redraw_header, 3);
  EXPECT_EQ(calls.template_picks, 1);

  EXPECT_EQ(run("g"), kComposeDiscard) << "no taglines configured: no tagline item";
  // Adds the tagline item for the second run, where "g" does open the picker.
  g_config->taglines.append();
  // The quotation marks around the line are dropped together with the line end.
  dir_.write("tags.txt", "\"Quoted tag\"\r\n");
  std::snprintf(context_->tagline, sizeof context_->tagline, "%s", "@tags.txt");
  std::snprintf(context_->origin, sizeof context_->origin, "%s", "Home Point");
  EXPECT_EQ(run("gos"), kComposeSaveUnedited);
  // Unlike the save menu, which leaves "@tags.txt" in the area, this menu overwrites the setting
  // with the line it read.
  EXPECT_STREQ(context_->tagline, "Quoted tag") << "the line is the area's tagline from now on";
  EXPECT_STREQ(msg_.tagline, "Quoted tag");
  EXPECT_STREQ(msg_.origin, "Home Point");
  EXPECT_TRUE(shown_.has(11, "Taglines"));
}

}  // namespace
