// The edit loop with the external editor: the editor file handed over, the
// editor run from an argument vector with the start line and the file put
// in, the file read back; the rule that discards an untouched message (and
// the changes that keep it: file time, size or bytes, the header, the
// modes); the internal editor's hook and its line convention; the save
// menu's quit path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/edit_loop.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/editor_settings.h"
#include "app/core/run_values.h"
#include "edit_fixture.h"
#include "support/tempdir.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"

namespace {

using Lines = std::vector<std::string>;

// The texts of the message's lines.
Lines LineTexts(const MsgRecord& msg) {
  Lines out;
  for (const MsgLine* l = msg.lines; l; l = l->next) out.emplace_back(l->text ? l->text : "");
  return out;
}

class ComposedEditTest : public EditLoopTest {
 protected:
  void SetUp() override {
    EditLoopTest::SetUp();
    Enter(kChat);
    PrepareNew();
    SetTemplate("Hello @tname,\n@position\n\nCarl\n");
    g_editor_settings->options &= static_cast<uint8_t>(~kEditBuiltin);  // the external editor
  }
  std::string editor_file() const { return path("yelvar.msg"); }
};

TEST_F(ComposedEditTest, TheEditorGetsTheFileAndTheStartLineAndItsTextComesBack) {
  SetEditorScript(
      "echo \"$1 $2\" > \"$(dirname \"$1\")/args.txt\"\n"
      "printf 'Hello All,\\nThe plans for Sunday.\\n\\nCarl\\n' > \"$1\"");
  EXPECT_EQ(Edit(), kComposeSave);
  // The template's "@position" line is line 2; the tearline and origin of
  // the echo area were in the file handed over.
  EXPECT_EQ(FileLines("args.txt"), Lines{editor_file() + " 2"});
  EXPECT_EQ(LineTexts(*message_), (Lines{"Hello All,", "The plans for Sunday.", "", "Carl"}));
  EXPECT_EQ(message_->quote_pct, 0);
}

TEST_F(ComposedEditTest, TheHandedOverFileHoldsTheVisibleLinesOfTemplateAndTrailer) {
  SetEditorScript("cp \"$1\" \"$(dirname \"$1\")/seen.txt\"; echo more >> \"$1\"");
  EXPECT_EQ(Edit(), kComposeSave);
  const Lines seen = FileLines("seen.txt");
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(Lines(seen.begin(), seen.begin() + 4), (Lines{"Hello All,", "", "", "Carl"}));
  EXPECT_EQ(seen[seen.size() - 2].rfind("--- ", 0), 0u) << seen[seen.size() - 2];
  EXPECT_EQ(seen.back().rfind(" * Origin: ", 0), 0u) << seen.back();
}

// An editor that appends to the file it was given puts the new lines below
// the origin: they are the user's text and are kept, above the trailer
// (the first of them was taken for the origin's remainder, and the trailer
// written at the save dropped them all). SEEN-BY lines stay below.
TEST_F(ComposedEditTest, LinesAddedBelowTheOriginAreKeptAboveTheTrailer) {
  struct Case {
    const char* label;
    bool keep_returns;
    const char* appended;
    Lines want_after_carl;
  };
  const Lines trailer = {"--- Yelvar/LNX 3.0.0", " * Origin:  (2:5020/100.5)"};
  const Case cases[] = {
      {"two lines", false, "P.S. one more thing\\nand another\\n", {"P.S. one more thing", "and another"}},
      {"with the hard-return mark", true, "P.S. one more thing<<\\nand another<<\\n",
       {"P.S. one more thing", "and another"}},
      {"blank lines around", false, "\\nP.S.\\n\\n", {"", "P.S."}},
      {"a SEEN-BY line stays below", false, "P.S.\\nSEEN-BY: 5020/1\\n", {"P.S."}},
      {"nothing but blanks", false, "\\n\\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.keep_returns)
      g_editor_settings->options |= kEditKeepReturns;
    else
      g_editor_settings->options &= static_cast<uint8_t>(~kEditKeepReturns);
    PrepareNew();
    SetEditorScript(std::string("printf '") + c.appended + "' >> \"$1\"");
    EXPECT_EQ(Edit(), kComposeSave);
    Lines lines = LineTexts(*message_);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), (Lines{"Hello All,", "", "", "Carl"}));
    Lines rest(lines.begin() + 4, lines.end());
    Lines want = c.want_after_carl;
    want.insert(want.end(), trailer.begin(), trailer.end());
    if (std::string(c.label) == "a SEEN-BY line stays below") want.push_back("SEEN-BY: 5020/1");
    EXPECT_EQ(rest, want);
    EXPECT_EQ(std::string(message_->origin), " (2:5020/100.5)") << "no user line joined the origin";
  }
}

TEST_F(ComposedEditTest, AnUntouchedFileDiscardsUnlessTheHeaderOrTheModeSaysOtherwise) {
  struct Case {
    const char* label;
    const char* script;
    int32_t mode;
    bool change_subject;
    int32_t want;
  };
  const Case cases[] = {
      {"untouched", "exit 0", kComposeNew, false, kComposeDiscard},
      {"untouched, failing editor", "exit 3", kComposeNew, false, kComposeDiscard},
      {"untouched, header changed", "exit 0", kComposeNew, true, kComposeSave},
      {"untouched forward", "exit 0", kComposeForward, false, kComposeSave},
      // A quick editor: same size, same second, other bytes.
      {"same size at once", "printf 'Hullo All,\\n\\n\\nCarl\\n' > \"$1\"", kComposeNew, false, kComposeSave},
      // Saved unchanged a moment later: only the file time tells, finer
      // than the 2-second grain of a DOS stamp.
      {"saved unchanged", "sleep 0.02; touch \"$1\"", kComposeNew, false, kComposeSave},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PrepareNew();
    args_.mode = c.mode;
    if (c.change_subject) copy_bounded(message_->subject, "Other plans", sizeof message_->subject);
    SetEditorScript(c.script);
    EXPECT_EQ(Edit(), c.want);
  }
}

TEST_F(ComposedEditTest, WithTheHardReturnMarkerOnlyMarkedLinesEndHard) {
  g_editor_settings->options |= kEditKeepReturns;
  SetEditorScript("printf 'Dear Bob,<<\\nfirst part\\nsecond part\\n\\nCarl\\n' > \"$1\"");
  EXPECT_EQ(Edit(), kComposeSave);
  EXPECT_EQ(LineTexts(*message_), (Lines{"Dear Bob,", "first part second part", "", "Carl"}));
}

TEST_F(ComposedEditTest, AnEditorThatCannotStartKeepsTheMessage) {
  g_editor_settings->strings.ReplaceString(static_cast<int>(g_editor_settings->editor_command),
                                           path("no-such-editor @file").c_str());
  EXPECT_EQ(Edit(), kComposeSave);
  EXPECT_EQ(LineTexts(*message_).front(), "Hello All,");
}

TEST_F(ComposedEditTest, AFileThatCannotBeWrittenIsNotEditedAndNotDiscarded) {
  make_dir(path("yelvar.msg").c_str());  // a directory where the file should be
  SetEditorScript("echo ran > \"$(dirname \"$1\")/ran.txt\"");
  EXPECT_EQ(Edit(), kComposeSave);
  EXPECT_FALSE(file_exists(path("ran.txt").c_str()));
  EXPECT_EQ(LineTexts(*message_).front(), "Hello All,");
}

TEST_F(ComposedEditTest, ChangingOnesOwnMessageSkipsTheTemplateAnotherSendersRunsItAndIsKept) {
  SetTemplate("@changed * Changed by Carl\n");
  SetEditorScript("exit 0");
  auto prepare = [&](const char* sender) {
    PrepareNew();
    args_.mode = kComposeChange;
    copy_bounded(message_->by, sender, sizeof message_->by);
    copy_bounded(snapshot_->by, sender, sizeof snapshot_->by);
    const char* text = "Old text\r";
    message_->txt = YSTRDUP(text);
  };
  prepare("Carl Cooper");
  EXPECT_EQ(Edit(), kComposeDiscard);  // own message, untouched
  EXPECT_EQ(LineTexts(*message_), Lines{"Old text"});

  prepare("Anna Berg");
  EXPECT_EQ(Edit(), kComposeSave);  // somebody else's: the template ran and no discard
  const Lines lines = LineTexts(*message_);
  EXPECT_NE(std::find(lines.begin(), lines.end(), " * Changed by Carl"), lines.end());
}

TEST_F(ComposedEditTest, AForwardSavedUnEditedRunsNoEditor) {
  SetEditorScript("echo ran > \"$(dirname \"$1\")/ran.txt\"");
  args_.mode = kComposeForward;
  args_.result = kComposeSave;
  args_.start_at_position = true;
  EXPECT_EQ(Edit(), kComposeSave);
  EXPECT_FALSE(file_exists(path("ran.txt").c_str()));
}

TEST_F(ComposedEditTest, OtherResultsLeaveTheMessageAlone) {
  SetEditorScript("echo ran > \"$(dirname \"$1\")/ran.txt\"");
  for (int32_t result : {kComposeSaveUnedited, kComposeDiscard, kComposeSave}) {
    args_.result = result;
    EXPECT_EQ(Edit(), result);
  }
  EXPECT_FALSE(file_exists(path("ran.txt").c_str()));
  EXPECT_EQ(message_->lines, nullptr);
}

int g_view_calls = 0;
void CountView(MsgRecord&) { ++g_view_calls; }

TEST_F(ComposedEditTest, TheSaveMenuShowsTheMessageAndSendsItBackToTheEditor) {
  g_editor_settings->options2 |= kEditAskSave;
  edit_loop_hooks().reader_view_commands = CountView;
  g_view_calls = 0;
  // View, then save.
  SetEditorScript("echo x >> \"$1\"; echo run >> \"$(dirname \"$1\")/runs.txt\"");
  keys_.push('V', 'v');
  keys_.push('Y', 'y');
  EXPECT_EQ(Edit(), kComposeSave);
  EXPECT_EQ(g_view_calls, 1);
  EXPECT_EQ(FileLines("runs.txt").size(), 1u);

  // Continue writing: the editor runs again on the file it left, and an
  // untouched file on a later pass does not discard.
  PrepareNew();
  SetEditorScript("n=$(cat \"$(dirname \"$1\")/runs.txt\" | wc -l); echo run >> \"$(dirname \"$1\")/runs.txt\";"
                  " [ \"$n\" = 1 ] && echo first >> \"$1\"; exit 0");
  keys_.push('C', 'c');
  keys_.push('Y', 'y');
  EXPECT_EQ(Edit(), kComposeSave);
  EXPECT_EQ(FileLines("runs.txt").size(), 3u);
  const Lines lines = LineTexts(*message_);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "first"), 1);
  EXPECT_TRUE(editing_message);  // set again for the second pass
}

// ---- the internal editor ----------------------------------------------------

Lines g_seen;
int32_t g_editor_answer = kComposeSave;
int32_t g_start_line = -1;

std::vector<int32_t> g_start_lines;
// The cursor's line (1-based) the editor reports at its end.
int32_t g_end_line = 0;

int32_t RecordingEditor(int32_t, int32_t& start_line, MsgRecord& msg) {
  g_start_line = start_line;
  g_start_lines.push_back(start_line);
  if (g_end_line) start_line = g_end_line;
  g_seen = LineTexts(msg);
  // The user writes a line that ends hard and a signature separator.
  MsgLine* last = LastLineOf(msg.lines);
  last = AppendTextLine(last, "Added line\n");
  AppendTextLine(last, "--\n");
  return g_editor_answer;
}

class InternalEditorTest : public ComposedEditTest {
 protected:
  void SetUp() override {
    ComposedEditTest::SetUp();
    g_editor_settings->options |= kEditBuiltin;
    edit_loop_hooks().internal_editor = RecordingEditor;
    g_editor_answer = kComposeSave;
    g_start_line = -1;
    g_start_lines.clear();
    g_end_line = 0;
    g_seen.clear();
  }
};

TEST_F(InternalEditorTest, TheEditorSeesItsLineConventionAndItsLinesAreCleanedAfter) {
  EXPECT_EQ(Edit(), kComposeSave);
  EXPECT_EQ(g_start_line, 1);  // 0-based
  ASSERT_GE(g_seen.size(), 4u);
  EXPECT_EQ(Lines(g_seen.begin(), g_seen.begin() + 4), (Lines{"Hello All,\n", "\n", "\n", "Carl\n"}));
  const Lines lines = LineTexts(*message_);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Added line"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "--"), lines.end());  // not an internet area
  EXPECT_FALSE(editing_message);
}

TEST_F(InternalEditorTest, InAnInternetAreaTheSignatureSeparatorGetsItsBlank) {
  CloseArea(area(kChat));
  area(kChat).driver->type = kAreaEcho | kAreaNews;
  Enter(kChat);
  PrepareNew();
  SetTemplate("Hello,\n@position\n");
  EXPECT_EQ(Edit(), kComposeSave);
  const Lines lines = LineTexts(*message_);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "-- "), lines.end());
  EXPECT_NE(std::string(message_->txt).find("\r-- \r"), std::string::npos);
}

TEST_F(InternalEditorTest, ContinueWritingStartsOnTheLineTheEditorEndedOn) {
  g_end_line = 3;
  g_editor_settings->options2 |= kEditAskSave;
  keys_.push('C', 'c');
  keys_.push('Y', 'y');
  EXPECT_EQ(Edit(), kComposeSave);
  EXPECT_EQ(g_start_lines, (std::vector<int32_t>{1, 2}));  // 0-based both times
}

TEST_F(InternalEditorTest, ADiscardFromTheEditorEndsTheLoop) {
  g_editor_answer = kComposeDiscard;
  EXPECT_EQ(Edit(), kComposeDiscard);
}

TEST_F(InternalEditorTest, WithoutAnEditorTheMessageGoesToTheSaveMenuAsItIs) {
  edit_loop_hooks().internal_editor = nullptr;
  EXPECT_EQ(Edit(), kComposeSave);
  EXPECT_EQ(LineTexts(*message_).front(), "Hello All,");
}

TEST_F(InternalEditorTest, TheQuitFlagSavesAtTheSaveMenu) {
  g_editor_settings->options2 |= kEditAskSave;
  keyboard_state.quit = 1;
  EXPECT_EQ(Edit(), kComposeSave);
}

}  // namespace
