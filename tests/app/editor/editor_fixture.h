#pragma once
// The fixture of the internal editor's tests: the screen services' fixture
// (a blank 25 x 80 grid, a fresh configuration) with an editor window
// below the six header rows, a text made from editor-form lines ("\n" is
// the hard return), edit scripts, and the range checks that fired. The
// text, the editor and the program-wide line stores are freed after each
// test.
//
// Edit scripts: "{Name}" runs an operation of the table below, every
// other character is typed with Editinsertchar.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../ui/ui_fixture.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/editor/display.h"
#include "app/editor/model.h"
#include "app/editor/model_stores.h"
#include "ymb3/msgline.h"

namespace editor_test {

using Lines = std::vector<std::string>;

// An unlinked text in editor form, its type bits set as the editor sets
// them.
inline MsgLine* make_text(const Lines& lines) {
  MsgLine* first = nullptr;
  MsgLine* last = nullptr;
  for (const std::string& text : lines) {
    last = Editinsertlinebelow(last, text.c_str());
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
  }
  void TearDown() override {
    if (editor_) FreeMsgLines(editor_->curr_line);
    editor_.reset();
    FreeEditBuffers();
    editor_hooks = EditorHooks{};
    UiTest::TearDown();
  }

  // The editor on screen rows 6 .. 6 + rows - 1 over all 80 columns, the
  // text drawn from its first line, the cursor on line `line` (shown on
  // the row of its index while it fits, else on the bottom row) at `col`.
  InternalEditor& open(const Lines& lines, int line = 0, int col = 0, int rows = 18, int text_margin = 10,
                       int quote_margin = 10) {
    editor_ = std::make_unique<InternalEditor>(0, 6, 79, 6 + rows - 1, kNoFrameBox);
    InternalEditor& ed = *editor_;
    ed.text_margin = text_margin;
    ed.quote_margin = quote_margin;
    MsgLine* first = make_text(lines);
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
    for (size_t i = 0; i < script.size(); ++i) {
      if (script[i] != '{') {
        Editinsertchar(ed, static_cast<unsigned char>(script[i]));
        continue;
      }
      const size_t close = script.find('}', i);
      ASSERT_NE(close, std::string::npos) << script;
      const std::string name = script.substr(i + 1, close - i - 1);
      bool known = false;
      for (const Op& op : kOps)
        if (name == op.name) {
          op.run(ed);
          known = true;
        }
      ASSERT_TRUE(known) << name;
      i = close;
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
