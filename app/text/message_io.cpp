// Loading and saving messages through an Area, with the text engine's
// hooks and the built-in line builder.

#include "app/text/message_io.h"

#include <string>

#include "app/area/area.h"
#include "yall/fatal.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

MessageTextHooks& message_text_hooks() {
  static MessageTextHooks hooks;
  return hooks;
}

namespace {

// One line per CR-ended piece of the text, after `after` (a new list when
// it is null); an LF behind the CR belongs to the line end.
void append_text_lines(MsgRecord& msg, MsgLine* after, const char* text) {
  MsgLine* last = after;
  const char* p = text;
  while (*p) {
    const char* end = p;
    while (*end && *end != '\r') ++end;
    std::string line(p, end);
    last = AppendTextLine(last, line.c_str());
    if (!msg.lines) msg.lines = last;
    p = end;
    if (*p == '\r') ++p;
    if (*p == '\n') ++p;
  }
}

void built_in_lines(Area& area, MsgRecord& msg, int) {
  MsgLine* after = nullptr;
  if (area.driver && area.driver->attributes.has(kAttrHex)) {
    // The dump reloads the raw text itself.
    if (msg.txt) YFREE(msg.txt);
    msg.txt = nullptr;
    after = area.driver->make_dump_msg(&msg.lines, msg);
  }
  append_text_lines(msg, after, msg.txt ? msg.txt : "");
}

void decode(MsgRecord& msg, char* field, size_t size) {
  if (message_text_hooks().decode_header_field) message_text_hooks().decode_header_field(field, size, msg);
}

}  // namespace

int ReadMessageHeader(Area& area, MsgRecord& msg, uint32_t number) {
  YTRACK("ReadMessageHeader");
  ClearMessage(msg);
  msg.msgno = number;
  if (!area.driver) return 0;
  int found = area.driver->load_hdr(msg);
  if (!found) return found;
  decode(msg, msg.realby, sizeof msg.realby);
  decode(msg, msg.realto, sizeof msg.realto);
  decode(msg, msg.by, sizeof msg.by);
  decode(msg, msg.to, sizeof msg.to);
  // The subject of these is a list of file names, kept byte for byte.
  if (!msg.attr.has(kAttrFrq) && !msg.attr.has(kAttrAtt) && !msg.attr.has(kAttrUrq))
    decode(msg, msg.subject, sizeof msg.subject);
  return found;
}

int ReadMessage(Area& area, MsgRecord& msg, uint32_t number, int width, uint32_t mode) {
  YTRACK("ReadMessage");
  ClearMessage(msg);
  msg.msgno = number;
  if (number == 0 || !area.driver) return 0;
  if (!area.driver->load_msg(msg)) return 0;
  if (mode & (kReadCopy | kReadMove)) {
    const bool forward_unsent = (mode & kReadMove) && (mode & kReadForward) && msg.attr.has(kAttrUns) &&
                                !msg.attr.has(kAttrRcv);
    if (!forward_unsent) return 1;
  } else if (!(area.driver->type & kAreaNet)) {
    // Only net areas address messages to nodes.
    msg.dest.reset();
    msg.odest.reset();
  }
  msg.attr.clear(kAttrTou);
  if (message_text_hooks().build_lines)
    message_text_hooks().build_lines(area, msg, width);
  else
    built_in_lines(area, msg, width);
  return 1;
}

bool SaveMessageHeader(Area& area, uint32_t mode, MsgRecord& msg) {
  YTRACK("SaveMessageHeader");
  if (!area.driver) return false;
  MsgSaveStatus saved = area.driver->save_hdr(mode, msg);
  // A header rewrite records reading or links: logged, not put in the
  // reader's way.
  if (!saved) LogSaveFailure(area, saved);
  UpdateAreaUnread(area);
  return static_cast<bool>(saved);
}
