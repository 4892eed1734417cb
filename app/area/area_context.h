#pragma once
// AreaContext: the settings that may differ from area to area (own
// address, attributes of new messages, origin, tagline, user name,
// charsets, quoting and display switches), copied for an open area from
// the configuration and the area's definition. While an area is open, the
// reader, the composer and the message writers consult its context instead
// of the configuration. InitAreaContext fills it from the configuration;
// LoadAreaContext lays the items of the area's group over it (with '@file'
// values replaced by a random line of the file) each time the reader enters
// the area or a message is about to be composed, and applies the area's
// mailing-list name. Either may read an extra language file, whose texts
// then replace the current ones for the rest of the run.
//
// A plain record: a zero-filled tracked allocation owned by the Area.

#include <cstdint>

#include "app/config/config_entries.h"
#include "app/core/sound_spec.h"
#include "yall/ftnaddr.h"
#include "ymb3/msgattr.h"

class Area;

// What the context is loaded for: reading, or the kind of message about to
// be made. The modes that make a message to someone (forward, the replies,
// a comment, a new message) read an address from a group's user-name item;
// only reading takes the group's display switches.
enum ComposeMode : int32_t {
  kComposeReading = 0,
  kComposeReceipt = 101,
  kComposeCrosspost = 102,
  kComposeForward = 103,
  kComposeQuoteReply = 109,
  kComposeQuoteBuffer = 110,
  kComposeReply = 111,
  kComposeComment = 112,
  kComposeNew = 256,
  kComposeChange = 512,
};

// What the pre-edit menu, the editors and the save menu hand back to the
// message maker.
enum ComposeResult : int32_t {
  kComposeSaveUnedited = 0,  // save without editing
  kComposeShowAgain = 1,     // the header form and the pre-edit menu again
  kComposeSave = 114,
  kComposeView = 116,        // show the message, then the save menu again
  kComposeEdit = 512,        // edit (again)
  kComposeDiscard = 2048,
};

// The gateway of Internet mail: its name and address.
struct InternetGate {
  char name[36];
  ftn_node_address address;
};

struct AreaContext {
  AkaEntry aka;                  // the own address entry
  int32_t aka_matching;          // choose the best-matching own address
  msg_attribute_set attributes;  // of new messages
  int32_t copy_add_area_line;
  int32_t copy_direct;
  char copy_area_target[81];
  int32_t fwd_lines;  // FWD lines of a forward: 0 no, 1 yes, 2 ask
  int32_t freq_direct;
  char filerequest_area[81];
  int32_t reply_direct;
  char reply_area[81];
  int32_t ctlinfo;
  int32_t edit_flag20;
  int32_t edit_flagb02;
  int32_t force_template;
  char gif_name[9];
  char internet_address[128];
  InternetGate internet_gate;
  int32_t internet_msgid;
  int32_t rfc_headers_plain;
  char extra_language_file[260];
  int32_t msglist_date;
  int32_t msglist_fast;
  int32_t msglist_first;
  int32_t msglist_preview;
  int32_t msglist_wide_subject;
  char netname[20];
  char nickname[36];
  char organization[128];
  char origin[64];
  char quotebuf_file[260];
  char quote_chars[11];
  char quote_string[10];
  int32_t quote_wrap;
  SoundSpec sound;
  int32_t quote_mode;
  char tagline[76];
  char tagline_char;
  char tagline_file[260];
  int32_t tagline_support;
  char tearline[77];
  char template_file[260];  // the template of new messages; empty for none
  int32_t template_match;
  int32_t uarea_switch;
  char username[36];
  ftn_node_address username_address;
  char whoto_name[128];
  char export_charset[17];
  char import_charset[17];
  char import_file[260];
  char output_file[260];
  char search_default[128];
  int32_t twit_mode;
  int32_t view_hidden;
  int32_t view_kludges;
  int32_t view_quotes;
};

// Fills the open area's context (already allocated) from the configuration
// and the area's definition; the own address entry is found with
// FindAkaIndex (app/config/keywords_address.h). An area whose own address is not among the
// configured addresses gets that address with an empty domain and number 0.
// A current index (origin, tagline, user name, GIF name) outside its list
// gives an empty text, as an empty list does. Then the extra language file
// the configuration names (if any) is read.
void InitAreaContext(Area& area);

// Prepares the area's context for a mode: creates it on the first call
// (InitAreaContext), otherwise refreshes only the template from the
// configured current template; then lays over it the items of the area's
// group. The group is the one whose pattern first matches the echo id,
// unless the area's group letter or number ("#n") matches a group defined
// earlier (a "*" pattern never matches through the letter). A field the
// group does not set keeps what the last call left, until the area is
// closed. Without a group, or when the group-item file cannot be read, no
// item applies. Last, an area on a mailing list gets the list's name (or
// address) as the name new messages go to.
void LoadAreaContext(Area& area, int32_t mode);
