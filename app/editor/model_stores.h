#pragma once
// The editor's two program-wide line stores, which outlive each editor
// run and are shared by all of them: the undelete stack of deleted lines
// and the paste buffer of the block commands. The exit handler frees both
// (FreeEditBuffers).
//
// Undelete stack: the newest line on top; a pushed line's prev points to
// the former top, its next is null, and the former top's next points to
// it. Paste buffer: lines in text order, first line first, linked by next
// and prev. The lines in both are MsgLine records of their own (ymb3/
// msgline.h) and are freed with their texts.

struct MsgLine;

struct EditLineStores {
  MsgLine* undelete_top = nullptr;
  MsgLine* paste_first = nullptr;
};
extern EditLineStores edit_stores;

// Takes a line out of its list without freeing it; its links become null.
// Returns the line.
MsgLine* EditUnlinkLine(MsgLine* line);
// A new unlinked line with a copy of line's text and type bits (colour
// and kind 0).
MsgLine* EditCopyLine(const MsgLine* line);

// Unlinks line from its text and puts it on top of the stack.
void PushUndelete(MsgLine* line);
// The top line taken off the stack (unlinked), or null when it is empty.
MsgLine* PopUndelete();
// Frees the entries below the newest depth ones; depth 0 (or less)
// empties the stack. Run when an editor run ends.
void TrimUndeleteStack(int depth);
void FreeUndeleteStack();

// Links line (unlinked) behind the last line of the paste buffer.
void PasteBufferAppend(MsgLine* line);
void FreePasteBuffer();

// Both stores.
void FreeEditBuffers();
