#pragma once
// What the questions and menus use of screens that sit above them: the
// reader's current area, the message viewer's redraws, the attribute
// editor, the header form, the setting pick lists, the trailer texts and the
// external utilities. Those screens install their functions here as they
// come; a hook left null does nothing (a picker then chooses nothing, the
// header form is not shown), so every menu still runs and answers.

#include <cstdint>

class Area;
struct MsgRecord;

struct MenuHooks {
  // The area being read or written in; null for none.
  Area* (*current_area)() = nullptr;

  // The message viewer: the header view or the body view drawn again for msg.
  void (*redraw_header)(MsgRecord& msg) = nullptr;
  void (*redraw_body)(MsgRecord& msg) = nullptr;

  // The attribute editing of a message, and the attach list built again from
  // a netmail subject after it.
  void (*edit_attributes)(MsgRecord& msg) = nullptr;
  void (*rebuild_attach_list)(MsgRecord& msg) = nullptr;
  // The header edit form in a compose mode: 1 accepted, 0 aborted.
  int (*edit_header)(MsgRecord& msg, int32_t mode) = nullptr;
  // ROT13 of the message's text lines.
  void (*rot13_lines)(MsgRecord& msg) = nullptr;

  // The setting pick lists; each writes its choice into the current area's
  // settings. Tagline and origin: 1 when one was chosen, else 0; template:
  // the index chosen, or -1; character-set pair: always 1.
  int (*pick_tagline)() = nullptr;
  int (*pick_origin)() = nullptr;
  int (*pick_template)() = nullptr;
  int (*pick_charset_pair)() = nullptr;

  // Sets msg's origin text from an origin text and its prefix, with the
  // message's address. Unset, the text is taken as it is.
  void (*make_origin_line)(MsgRecord& msg, const char* text, const char* prefix) = nullptr;
  // Runs the external utility with that number on msg.
  void (*run_external_utility)(int number, MsgRecord& msg) = nullptr;
};

extern MenuHooks menu_hooks;
