#pragma once
// AreaContext: the settings that may differ from area to area (own
// address, attributes of new messages, origin, tagline, user name,
// charsets, quoting and display switches), copied for an open area from
// the configuration and the area's definition. While an area is open, the
// reader, the composer and the message writers consult its context instead
// of the configuration. InitAreaContext fills it from the configuration;
// the items of the area's group are laid over it when the reader enters the
// area (the group part, with the random lines of '@file' values, is built on
// top of this).
//
// A plain record: a zero-filled tracked allocation owned by the Area.

#include <cstdint>

#include "app/config/config_entries.h"
#include "app/sound_spec.h"
#include "yall/ftnaddr.h"
#include "ymb3/msgattr.h"

class Area;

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
// FindAkaIndex (app/config/keywords_a_e.h). An area whose own address is not among the
// configured addresses gets that address with an empty domain and number 0.
// A current index (origin, tagline, user name, GIF name) outside its list
// gives an empty text, as an empty list does.
void InitAreaContext(Area& area);
