#pragma once
// The fixture of the internal editor's tests: the screen services' fixture
// (a blank 25 x 80 grid, a fresh configuration) with an editor window
// below the six header rows, a text made from editor-form lines ("\n" is
// the hard return), edit scripts, and the range checks that fired. The
// text, the editor and the program-wide line stores are freed after each
// test.
//
// Edit scripts: "{Name}" runs an operation of the table below, every
// other character is typed with Editinsertchar. Key scripts (press):
// "{KEY}" is a key by its key-file name ("@A", "^Y", "CTRLLEFT", "ENTER"),
// looked up in the editor key set of the built-in bindings and run through
// Editdispatch as the main loop runs it; every other character is typed.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../ui/ui_fixture.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/editor/commands.h"
#include "app/editor/display.h"
#include "app/editor/model.h"
#include "app/editor/model_stores.h"
#include "app/keys/key_file.h"
#include "app/keys/key_names.h"
#include "app/keys/key_table.h"
#include "ymb3/msgline.h"

namespace editor_test {

using Lines = std::vector<std::string>;

// An unlinked text in editor form, its type bits set as the editor sets
// them; with in_blocks its lines are made in blocks, as the text parser
// makes a message's lines.
inline MsgLine* make_text(const Lines& lines, bool in_blocks = false) {
  MsgLine* first = nullptr;
  MsgLine* last = nullptr;
  MsgLineBlocks blocks(64);
  for (const std::string& text : lines) {
    if (in_blocks) {
      MsgLine* line = blocks.make(text.c_str(), text.size());
      if (last) LinkLine(line, last, 1);
      last = line;
    } else {
      last = Editinsertlinebelow(last, text.c_str());
    }
    Editsetlinetype(last);
    if (!first) first = last;
  }
  return first;
}

inline Lines texts_of(const MsgLine* any) {
  Lines out;
  for (const MsgLine* l = FirstLineOf(const_cast<MsgLine*>(any)); l; l = l->next) out.emplace_back(l->text);
  return out;
}

inline MsgLine* line_at(MsgLine* any, int index) {
  MsgLine* l = FirstLineOf(any);
  for (; l && index > 0; --index) l = l->next;
  return l;
}

// The range checks that fired, by condition text.
inline std::vector<std::string>& range_checks() {
  static std::vector<std::string> fired;
  return fired;
}

class EditorTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_config->disp_margin = 80;
    editor_hooks = EditorHooks{};
    editor_hooks.range_check = [](InternalEditor*, const char* condition, long, long, const char*, unsigned, bool) {
      range_checks().emplace_back(condition);
    };
    range_checks().clear();
    FreeEditBuffers();
    editor_command_hooks = EditorCommandHooks{};
    LoadDefaultKeys();
    SortKeyBindings();
  }
  void close() {
    if (editor_) FreeMsgLines(editor_->curr_line);
    editor_.reset();
  }
  void TearDown() override {
    close();
    FreeEditBuffers();
    editor_hooks = EditorHooks{};
    editor_command_hooks = EditorCommandHooks{};
    UiTest::TearDown();
  }

  // The editor on screen rows 6 .. 6 + rows - 1 over all 80 columns, the
  // text drawn from its first line, the cursor on line `line` (shown on
  // the row of its index while it fits, else on the bottom row) at `col`.
  InternalEditor& open(const Lines& lines, int line = 0, int col = 0, int rows = 18, int text_margin = 10,
                       int quote_margin = 10, bool in_blocks = false) {
    close();
    editor_ = std::make_unique<InternalEditor>(0, 6, 79, 6 + rows - 1, kNoFrameBox);
    InternalEditor& ed = *editor_;
    ed.text_margin = text_margin;
    ed.quote_margin = quote_margin;
    MsgLine* first = make_text(lines, in_blocks);
    ed.curr_line = line_at(first, line);
    ed.line_index = line;
    ed.row = line <= ed.max_row ? line : ed.max_row;
    ed.col = col;
    Editrefresh(ed, Editfindtopline(ed), 0);
    return ed;
  }

  Lines lines() const { return texts_of(editor_->curr_line); }

  // Runs a script on the open editor.
  void run(const std::string& script) {
    InternalEditor& ed = *editor_;
    struct Op {
      const char* name;
      void (*run)(InternalEditor&);
    };
    static const Op kOps[] = {
        {"Del", EditDelChar},
        {"BS", EditDelLeft},
        {"Reflow", EditReflow},
        {"Up", EditGoUp},
        {"Down", EditGoDown},
        {"Left", EditGoLeft},
        {"End", EditGoEOL},
        {"Over", [](InternalEditor& e) { e.insert = 0; }},
        {"Ins", [](InternalEditor& e) { e.insert = 1; }},
    };
    keyboard_test::walk_script(
        script, [&ed](char c) { Editinsertchar(ed, static_cast<unsigned char>(c)); },
        [&ed](const std::string& name) {
          for (const Op& op : kOps)
            if (name == op.name) {
              op.run(ed);
              return true;
            }
          return false;
        });
  }

  // The editor key of a key-file name, looked up in the built-in names.
  static bool editor_key_named(const std::string& name, KeyCode& key) {
    const KeyNameEntry* entry = FindKeyName(name.c_str());
    if (!entry || entry->category != 0) return false;
    key = static_cast<KeyCode>(entry->value);
    return true;
  }

  // Runs a key script on the open editor; each key as the main loop runs
  // it: the screen cursor placed and the cursor cell drawn and put back,
  // the key's command dispatched, the line index recomputed. The cursor
  // cell is drawn once more at the end, as the next key's wait would.
  void press(const std::string& script) {
    InternalEditor& ed = *editor_;
    const auto show_cursor = [&ed] {
      Editgotorowcol(ed, ed.col, ed.row);
      EditRestoreCursorCell(EditShowCursorCell(ed));
    };
    keyboard_test::walk_script(
        script,
        [&](char c) {
          show_cursor();
          Editinsertchar(ed, static_cast<unsigned char>(c));
        },
        [&](const std::string& name) -> ::testing::AssertionResult {
          show_cursor();
          KeyCode key = 0;
          if (!editor_key_named(name, key)) return ::testing::AssertionFailure() << "no editor key named " << name;
          const CommandId command = FindKeyCommand(key, KeySliceOf(kKeySetEditor));
          if (command == 0) return ::testing::AssertionFailure() << name << " is not bound in the editor";
          if (Editdispatch(ed, command)) Editgetthisrow(ed, ed.curr_line);
          return ::testing::AssertionSuccess();
        });
    show_cursor();
  }

  // Every row of the window shows what the model says it shows: the lines
  // from the top line on (hard returns and blanks as blanks), then the
  // end-of-text line and empty rows. Texts wider than the window are not
  // checked.
  void expect_screen_matches_text() const {
    const InternalEditor& ed = *editor_;
    const MsgLine* line = Editfindtopline(ed);
    bool rule = false;
    for (int r = 0; r <= ed.max_row; ++r) {
      std::string expected;
      if (line) {
        expected = line->text;
        for (char& c : expected)
          if (c == '\n') c = ' ';
        line = line->next;
      } else if (!rule) {
        expected = std::string(80, '\xC4');
        rule = true;
      }
      expected.erase(expected.find_last_not_of(' ') + 1);
      EXPECT_EQ(shown(r), expected) << "row " << r;
    }
  }

  // The text of an editor row, trailing blanks cut.
  std::string shown(int row) const {
    std::string text = window_test::row_text(editor_->top + row, 0, 80);
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  std::unique_ptr<InternalEditor> editor_;
};

}  // namespace editor_test
