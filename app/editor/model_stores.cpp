// The undelete stack and the paste buffer.

#include "app/editor/model_stores.h"


#include "app/editor/model.h"
#include "ymb3/msgline.h"

// Moves message lines into and out of two global lists in edit_stores, a stack reached at its
// newest line and a buffer reached at its first. A line that enters either one is unlinked from
// its text first, so a caller walking that text has to fetch the neighbour before the push or
// append.
EditLineStores edit_stores;

MsgLine* EditUnlinkLine(MsgLine* line) {
  if (!line) return nullptr;
  if (line->prev) line->prev->next = line->next;
  if (line->next) line->next->prev = line->prev;
  line->prev = line->next = nullptr;
  return line;
}

MsgLine* EditCopyLine(const MsgLine* line) {
  MsgLine* copy = Editinsertlinebelow(nullptr, line ? line->text : nullptr);
  if (line) copy->type = line->type;
  return copy;
}

void PushUndelete(MsgLine* line) {
  if (!line) return;
  EditUnlinkLine(line);
  line->prev = edit_stores.undelete_top;
  if (edit_stores.undelete_top) edit_stores.undelete_top->next = line;
  edit_stores.undelete_top = line;
}

MsgLine* PopUndelete() {
  MsgLine* top = edit_stores.undelete_top;
  if (!top) return nullptr;
  // The new top is read before the unlink, which clears top's prev.
  edit_stores.undelete_top = top->prev;
  return EditUnlinkLine(top);
}

void TrimUndeleteStack(int depth) {
  if (depth <= 0) {
    FreeUndeleteStack();
    return;
  }
  MsgLine* keep = edit_stores.undelete_top;
  // With depth 2 and C, B, A from the top down, one step puts keep on B, and A is freed with all
  // below it.
  for (int n = 1; keep && n < depth; ++n) keep = keep->prev;
  if (!keep || !keep->prev) return;
  MsgLine* older = keep->prev;
  keep->prev = nullptr;
  older->next = nullptr;
  FreeMsgLines(older);
}

void FreeUndeleteStack() {
  FreeMsgLines(edit_stores.undelete_top);
  edit_stores.undelete_top = nullptr;
}

void PasteBufferAppend(MsgLine* line) {
  if (!line) return;
  EditUnlinkLine(line);
  if (!edit_stores.paste_first) {
    edit_stores.paste_first = line;
    return;
  }
  LinkLine(line, LastLineOf(edit_stores.paste_first), 1);
}

void FreePasteBuffer() {
  FreeMsgLines(edit_stores.paste_first);
  edit_stores.paste_first = nullptr;
}

void FreeEditBuffers() {
  FreePasteBuffer();
  FreeUndeleteStack();
}
