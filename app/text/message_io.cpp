// Loading and saving messages through an Area, through the text engine's
// header decoder and parser.

#include "app/text/message_io.h"

#include "app/area/area.h"
#include "app/text/kludges_header.h"
#include "app/text/parser.h"
#include "yall/fatal.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// An empty field decodes to itself.
void decode(MsgRecord& msg, char* field, size_t size) {
  if (field[0]) DecodeHeaderField(field, field, msg.charset_level, size);
}

// A plain text decodes to itself where no table translates; the driver
// found it plain while loading it.
void decode_unless_plain(MsgRecord& msg, uint8_t plain, uint8_t bit, char* field, size_t size) {
  if ((plain & bit) && (msg.charset_level & 3) == 0) return;
  decode(msg, field, size);
}

int read_header(Area& area, MsgRecord& msg, uint32_t number, bool list_row) {
  EmptyMessage(msg);
  msg.msgno = number;
  if (!area.driver) return 0;
  int found = list_row ? area.driver->load_list_hdr(msg) : area.driver->load_hdr(msg);
  const uint8_t plain = msg.plain_texts;
  msg.plain_texts = 0;
  if (!found) return found;
  decode(msg, msg.realby, sizeof msg.realby);
  decode(msg, msg.realto, sizeof msg.realto);
  decode_unless_plain(msg, plain, kPlainBy, msg.by, sizeof msg.by);
  decode_unless_plain(msg, plain, kPlainTo, msg.to, sizeof msg.to);
  // The subject of these is a list of file names, kept byte for byte.
  if (!msg.attr.has(kAttrFrq) && !msg.attr.has(kAttrAtt) && !msg.attr.has(kAttrUrq))
    decode_unless_plain(msg, plain, kPlainSubject, msg.subject, sizeof msg.subject);
  return found;
}

}  // namespace

int ReadMessageHeader(Area& area, MsgRecord& msg, uint32_t number) {
  YTRACK("ReadMessageHeader");
  return read_header(area, msg, number, false);
}

int ReadListHeader(Area& area, MsgRecord& msg, uint32_t number) {
  YTRACK("ReadListHeader");
  return read_header(area, msg, number, true);
}

bool ReadPlainListRow(Area& area, MsgListHeader& row, uint32_t number, bool in_pass) {
  return area.driver && area.driver->load_plain_list_row(number, row, in_pass);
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
  ParseMessageText(&area, msg, width, 1);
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
