#pragma once
// The message maker: writes one message in one of the composition modes
// (ComposeMode, app/area/area_context.h). It builds the new record from the
// area's settings and, for replies, quotes, comments, forwards, receipts and
// changes, from the message being answered (the source); runs the pre-edit
// menu, the edit loop and the save (app/compose/edit_loop.h); stores the
// new message in the reply chain of the source and saves the source's
// header; offers to delete the source after a reply outside echomail
// areas; and writes one copy of the saved message into every area named on
// crosspost lines, the most recently named first.
//
// The caller makes the target area current and opens it. The home area is
// the one the reader stands in; it may differ from the target (an answer in
// another area), and it is current again when MakeMsg returns. The source
// record is cleared before MakeMsg returns, so the caller reloads its
// current message.

#include <cstddef>
#include <cstdint>

class Area;
struct MsgRecord;

// What the maker reaches of screens built beside it. A hook left null does
// the fallback named with it.
struct MakerHooks {
  // The template picker, when the area asks for a template choice.
  // Unset: the configured template stays.
  void (*pick_template)() = nullptr;
  // The pre-edit menu: a ComposeResult; 1 asks again. Unset: EditingMenu
  // (app/ui/compose_menus.h).
  int (*pre_edit_menu)(int32_t mode, MsgRecord& msg) = nullptr;
  // The attach list: reset to one empty entry at the start of a pass, freed
  // at its end; the subject turned into an attach list in unattended mode;
  // the file-message body of a message saved without editing. Unset:
  // nothing happens.
  void (*reset_attach_list)() = nullptr;
  void (*free_attach_list)() = nullptr;
  void (*build_attach_list)(MsgRecord& msg) = nullptr;
  void (*set_file_msg_body)(MsgRecord& msg) = nullptr;
  // Deletes the answered message the user chose to drop after the reply
  // was saved, as the reader's delete does (its reading direction kept).
  // Unset: the message stays.
  void (*delete_answered)(Area& area, MsgRecord& msg) = nullptr;
};
MakerHooks& maker_hooks();

// Writes one message. mode: 101, 103, 109, 111, 112, 256 or 512. source:
// the reader's current message (for 256 only the source of the templates
// and tokens). home_area: the number of the area the reader stands in; 0
// takes the current area.
void MakeMsg(int32_t mode, MsgRecord& source, uint32_t home_area = 0);

// ---- the reply chain and the subject (maker_links.cpp) ------------------------

// A reply prefix at the start of subject: "Re:" (either case) gives count 1,
// "Re^<digits>:" the value of the digits (held at 4294967295). Returns the
// text after the colon (blanks kept) and sets count, or returns null with
// count 0.
const char* ParseRePrefix(const char* subject, uint32_t& count);

// The subject of an answer to source_subject under the reply-prefix
// setting (0 remove every prefix, 2 count, others "Re: " once) into out
// (size bytes). internet: the area is an e-mail or news area (always the
// "Re: " once rule). no_prefix: nothing is put in front (file requests and
// update requests).
void MakeReplySubject(char* out, size_t size, const char* source_subject, int32_t setting, bool internet,
                      bool no_prefix);

// Follows first-reply numbers from source through the messages of the area
// (each read as a header) and returns the number of the last one read; the
// source's own number when it has no first reply in the area; 0 when a
// header cannot be read. At most as many steps as the area has messages; a
// chain that leads back into itself ends there with the last message read.
uint32_t FindLastReply(Area& area, const MsgRecord& source);

// Writes the link to the reply number into the message that takes it, as
// the area's format keeps reply links. link holds the header of the message
// answered (just read). Squish: its first reply when that is 0, else the
// first free one of its first 28 further slots (none free: no link). JAM:
// its first reply when that is 0, else the next-reply number of the last
// message of the chain that starts at the first reply and follows
// next-reply numbers; link then holds that message's header (a message of
// the chain that cannot be read, or a chain longer than the area: no link).
// Every other format: the first reply, replacing it. True when link got the
// link and is to be saved.
bool StoreReplyLink(Area& area, MsgRecord& link, uint32_t reply);
