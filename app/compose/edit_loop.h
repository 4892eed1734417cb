#pragma once
// The edit loop and the save of a message being composed. The message
// maker prepares a message and hands it to EditComposedMsg, which applies
// the area's trailer settings and the template, lets the user edit it in
// the external or the internal editor, cleans the edited lines, turns
// crosspost lines ("XC:" / "XP:") into a list of target areas, computes the
// quote percentage and runs the save menu until the user saves or discards.
// SaveComposedMsg then writes it into the current area: export character
// set, carbon copies, trailer lines, point-net addressing, control
// information, raw text, zone-gate routing, the area's save (which keeps
// the export list and the exit-code bits), the address book, a copy for the
// configured copy area, and one message per carbon-copy recipient.
//
// The external editor gets the message in the editor file (the home
// directory and the editor settings' file name, "yelvar.msg" by default)
// and is run from an argument vector (app/ui/spawn.h); its "@line" and "@file"
// placeholders are replaced inside the arguments. The file counts as edited
// when its modification time (as fine as the file system keeps it), its
// size or its bytes changed: a packed DOS time with its 2-second grain
// would lose the message of a quick editor.

#include <cstdint>

class Area;
struct MsgRecord;

// The most target areas one message can be crossposted to.
constexpr int kCrosspostMax = 512;

// What EditComposedMsg reads and writes; all of it is owned by the message
// maker for the whole call.
struct ComposeEditArgs {
  int32_t mode = 0;    // ComposeMode (app/area/area_context.h)
  int32_t result = 0;  // ComposeResult in and out: 114 save or 2048 discard at the end
  // Set for a forward saved without editing: no editor runs.
  bool start_at_position = false;
  int32_t first_shown_line = 0;  // first body line the views show
  bool crosspost_pending = false;
  // Area-list indexes of the crosspost targets; the loop appends to them.
  int32_t crosspost_count = 0;
  int32_t crosspost[kCrosspostMax] = {};
  MsgRecord* message = nullptr;         // the message being written
  MsgRecord* source = nullptr;          // the message answered, forwarded or changed
  const MsgRecord* snapshot = nullptr;  // from, to, subject, attributes before the pre-edit menu
  // Area number of the area the reader stands in (its id goes to the
  // template); 0 takes the current area.
  uint32_t home_area = 0;
};

// Program-wide state of a composition.
struct ComposeState {
  // (The flag that a message is being written is editing_message of
  // app/core/run_values.h: the maker sets it, the loop clears it when the
  // internal editor returns and sets it again when editing starts again.)
  // The file-request command writes its request without asking: no editor
  // and no save menu run.
  bool unattended = false;
  // The line the editor starts on: 1-based while counted and handed to an
  // external editor, 0-based for the internal editor.
  int32_t editor_start_line = 0;
  // The reader's body-view start line; the commands that start a message
  // set it to 0.
  int32_t body_view_start = 0;
  // The message the maker is writing, from its start to its end (null
  // outside a composition): what is kept when the program must end.
  MsgRecord* message = nullptr;
};
ComposeState& compose_state();

// What the loop and the save reach of screens and subsystems built above
// or beside it. A hook left null does the documented fallback.
struct EditLoopHooks {
  // The internal full-screen editor: returns its exit code (a
  // ComposeResult). start_line: in, the 0-based line to start on; out, the
  // 1-based line the cursor was on, where a further pass starts. Unset: the
  // message is kept as it is and saved (114).
  int32_t (*internal_editor)(int32_t mode, int32_t& start_line, MsgRecord& msg) = nullptr;
  // While the save menu shows the message again: the reader's viewing
  // commands run until another key comes. Unset: nothing runs.
  void (*reader_view_commands)(MsgRecord& msg) = nullptr;
  // A netmail message with file requests or attaches and an attach list:
  // split into one message per file and saved. Returns true when it took
  // the message; unset or false: saved as one message.
  bool (*split_file_messages)(int32_t mode, MsgRecord& msg) = nullptr;
  // Whether the attach list has entries.
  bool (*attach_list_has_entries)() = nullptr;
  // The address book's offer to add the recipient. Unset: nothing.
  void (*add_to_address_book)(MsgRecord& msg) = nullptr;
};
EditLoopHooks& edit_loop_hooks();

// Edits the prepared message (args.result 512 edit, or 114 with forward);
// other results leave everything unchanged. The current area (open) is the
// one the message is written in.
void EditComposedMsg(ComposeEditArgs& args);

// Saves the message (mode: its ComposeMode) and its carbon copies in the
// current area, which must be open.
void SaveComposedMsg(int32_t mode, MsgRecord& message);
