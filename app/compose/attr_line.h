#pragma once
// The attributes of a message being composed or changed: the attribute line
// of the header view, the Alt-key toggles that flip them, the help window
// that lists the toggles, and the attribute command that runs the toggles on
// their own.
//
// The toggles are on-key handlers on a handler list of their own: while
// they are installed they act inside every key read of whatever screen runs
// (ReadKey) and are never handed to it as keys. Installing keeps the list
// that was in force and puts a fresh one in its place; removing frees the
// fresh list and puts the kept one back. A screen that runs inside the
// header form and needs the Alt keys for itself removes the toggles and
// installs them again when it ends.
//
// Toggle rules: a toggle flips its attribute; when the attribute has become
// set, the attributes that exclude it are cleared (crash and hold, kill-sent
// and archive-sent, the three routing flags, the three file kinds...). Sent
// and scanned go together, and clearing either makes the message unsent and
// local. Every toggle redraws the attribute line.
//
// The attribute line is drawn in the header view's window, which its owner
// names with SetAttributeLineView (the reader for its header view, the
// header form for the view it edits in); without one nothing is drawn.

#include <cstdint>


struct MsgRecord;

// The window the attribute line is drawn in and its colour; handle 0: none.
struct AttributeLineView {
  int32_t window = 0;
  int32_t window_attr = 0x71;
};
void SetAttributeLineView(const AttributeLineView& view);
AttributeLineView CurrentAttributeLineView();

// The column of the attribute text on the number line: the header's address
// column of the configuration (44 without one).
int AttributeColumn();

// Row 1 from the attribute column: the names of the set attributes
// (AttrToText) cut or padded to the right edge; row 4, column 0: the label
// " File : " when the message attaches, requests or update-requests files,
// else " Subj : ". Both in the view's window colour.
void ShowAttributeLine(const MsgRecord& msg);

// Mode 1 installs the toggles for the message (and opens the help window
// when the editor settings' attribute-help option is on), mode 2 installs
// them and opens the help window, mode 0 removes them and closes the help
// window. Installing while installed only changes the target message (and
// opens the help window for mode 2); removing while not installed does
// nothing, so the handler list in force is never taken away from its owner.
void InstallAttributeKeys(int mode, MsgRecord* msg);
bool AttributeKeysInstalled();
// The message the toggles act on; null while they are not installed.
MsgRecord* AttributeTarget();

// 1 opens the help window, 0 closes it, -1 opens it when closed and closes
// it when open. The window that was active stays active.
void ToggleAttributeHelp(int mode);
bool AttributeHelpOpen();

// The toggles with the help window until a key that is not a toggle comes
// (that key is consumed), with the status text "Change Message Attributes"
// and context help on F1 in category 1004.
void EditAttributesCommand(MsgRecord& msg);

// Binds the context help's hot key on the handler list in force, when help
// is installed at all (the toggles' fresh list lacks it).
void BindContextHelpKey();
