// The editor's block commands: the anchor, copy and cut into the paste
// buffer, and paste.

#include "app/editor/commands.h"
#include "app/editor/display.h"
#include "app/editor/model.h"
#include "app/editor/model_stores.h"
#include "yall/fatal.h"
#include "ymb3/msgline.h"

namespace {

// The block: its first and last line in text order, and how many lines
// stand between the anchor and the cursor line.
struct Block {
  MsgLine* first = nullptr;
  MsgLine* last = nullptr;
  int between = 0;
  bool anchor_above = false;  // the anchor comes first (or is the cursor line)
};

bool find_block(const InternalEditor& ed, Block& block) {
  MsgLine* anchor = Editfindanchor(ed);
  if (!anchor || !ed.curr_line) return false;
  int n = 0;
  for (MsgLine* l = anchor; l; l = l->next, ++n)
    if (l == ed.curr_line) {
      block = Block{anchor, ed.curr_line, n, true};
      return true;
    }
  n = 0;
  for (MsgLine* l = ed.curr_line; l; l = l->next, ++n)
    if (l == anchor) {
      block = Block{ed.curr_line, anchor, n, false};
      return true;
    }
  return false;
}

}  // namespace

void EditBlockAnchor(InternalEditor& ed) {
  YTRACK("EditBlockAnchor");
  if (!ed.curr_line) return;
  MsgLine* anchor = Editfindanchor(ed);
  if (!anchor) {
    ed.curr_line->type |= LineBlockAnchor;
  } else {
    anchor->type &= ~LineBlockAnchor;
    if (anchor != ed.curr_line) {
      ed.curr_line->type |= LineBlockAnchor;
      Editrefresh(ed, Editfindtopline(ed), ed.min_row);
    }
    FreePasteBuffer();
  }
  Editdispline(ed, ed.curr_line, ed.row);
}

void EditBlockCopy(InternalEditor& ed) {
  YTRACK("EditBlockCopy");
  Block block;
  if (!find_block(ed, block)) return;
  FreePasteBuffer();
  for (MsgLine* l = block.first;; l = l->next) {
    PasteBufferAppend(EditCopyLine(l));
    if (l == block.last) break;
  }
}

void EditBlockCut(InternalEditor& ed) {
  YTRACK("EditBlockCut");
  Block block;
  if (!find_block(ed, block)) return;
  const int r1 = block.anchor_above ? (ed.row - block.between > 0 ? ed.row - block.between : 0) : ed.row;
  MsgLine* before = block.first->prev;
  MsgLine* after = block.last->next;
  const int r2 = after ? (block.anchor_above ? ed.row + 1 : ed.row + block.between + 1) : r1 - 1;

  // Out of the text: the links around the block close over it.
  if (before) before->next = after;
  if (after) after->prev = before;
  block.first->prev = nullptr;
  block.last->next = nullptr;
  FreePasteBuffer();
  edit_stores.paste_first = block.first;

  int row = r1;
  if (after) {
    ed.curr_line = after;
  } else if (before) {
    ed.curr_line = before;
    // The line before the block keeps the row it had.
    row = r1 - 1;
  } else {
    ed.curr_line = Editinsertlinebelow(nullptr, "\n");
    row = ed.min_row;
  }
  Editgetthisrow(ed, ed.curr_line);
  if (r2 >= ed.min_row && r2 <= ed.max_row && row >= ed.min_row) {
    ed.row = row;
    Editrefresh(ed, Editfindtopline(ed), ed.min_row);
  } else {
    ed.row = ed.min_row;
    Editrefresh(ed, ed.curr_line, ed.min_row);
  }
  ed.col = ed.min_col;
}

void EditBlockPaste(InternalEditor& ed) {
  YTRACK("EditBlockPaste");
  if (!edit_stores.paste_first || !ed.curr_line) return;
  MsgLine* first_copy = nullptr;
  for (const MsgLine* l = edit_stores.paste_first; l; l = l->next) {
    MsgLine* copy = EditCopyLine(l);
    copy->type &= ~LineBlockAnchor;
    LinkLine(copy, ed.curr_line, 0);
    if (!first_copy) first_copy = copy;
  }
  ed.curr_line = first_copy;
  Editgetthisrow(ed, ed.curr_line);
  Editrefresh(ed, Editfindtopline(ed), ed.min_row);
  ed.col = ed.min_col;
}
