// The FTN part of the control-information writer: removing the lines the
// program owns and writing the kludge lines in their fixed order. The RFC
// header block is in ctlinfo_rfc.cpp.

#include "app/compose/ctlinfo.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/text/msgid.h"
#include "app/text/parser.h"
#include "app/core/version.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/drivers.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

bool write_forward_kludges = true;

namespace {

// The kinds each call removes. Forwarding starts a new route, so PATH and
// SEEN-BY go too; REPLYTO and REPLYADDR belong to the gateway and stay.
constexpr uint32_t kRemoveFlagsOnly = KindFlags;
constexpr uint32_t kRemoveForward = 0xCFFF;
constexpr uint32_t kRemoveOther = 0xC9FF;

constexpr const char kPgpBegin[] = "-----BEGIN PGP MESSAGE-----";


bool netmail_kind(const Area& area) { return area.driver->type & kAreaNet; }
bool internet_area(const Area& area) { return area.driver->type & (kAreaEmail | kAreaNews); }

MsgLine* insert_line(MsgLine*& cursor, uint32_t kind, const std::string& text) {
  MsgLine* line = InsertKludge(cursor, text.c_str(), 1);
  line->kind = kind;
  cursor = line;
  return line;
}

// A value taken into the record's own identifier fields, made one line.
void one_line_field(char* field) {
  for (char* p = field; *p; ++p)
    if (*p == '\r' || *p == '\n' || *p == '\001') *p = ' ';
}

// Removes every line after head whose kind has a bit of mask, with the
// continuation lines of a wrapped one.
void remove_kinds(MsgLine* head, uint32_t mask) {
  MsgLine* line = head->next;
  while (line) {
    if (!(line->kind & mask)) {
      line = line->next;
      continue;
    }
    bool continues = line->type & LineWrapped;
    MsgLine* next = line->next;
    RemoveLine(line);
    while (continues && next) {
      continues = next->type & LineWrapped;
      MsgLine* after = next->next;
      RemoveLine(next);
      next = after;
    }
    line = next;
  }
}

void write_routing(const Area& area, const MsgRecord& msg, MsgLine*& cursor) {
  const AreaContext& x = *area.context;
  int32_t intl = g_config->use_intl;
  if (intl == 1 || (intl != 0 && msg.dest.zone != msg.orig.zone)) {
    unsigned dzone = msg.dest.zone ? msg.dest.zone : x.aka.address.zone;
    unsigned ozone = msg.orig.zone ? msg.orig.zone : x.aka.address.zone;
    InsertControlLine(cursor, KindIntl, "\001INTL %u:%u/%u %u:%u/%u", dzone, msg.dest.net, msg.dest.node, ozone,
                      msg.orig.net, msg.orig.node);
  }
  if (msg.dest.point) InsertControlLine(cursor, KindTopt, "\001TOPT %u", msg.dest.point);
  // With point-net addressing the effective origin is the point net and the
  // point number means nothing to the receiver.
  if (msg.orig.point && msg.orig.net == msg.oorig.net && msg.orig.node == msg.oorig.node)
    InsertControlLine(cursor, KindFmpt, "\001FMPT %u", msg.orig.point);
  WriteFlagsLine(area, msg, cursor);
}

// Makes the message's identifier: an Internet Message-ID (and its FTN
// form) for Internet mail from a known address, else the FTN form from
// the origin address.
void make_msgid(const Area& area, MsgRecord& msg) {
  const AreaContext& x = *area.context;
  uint32_t serial = NextMsgIdSerial();
  if (internet_area(area) && x.internet_msgid && msg.from_addr[0]) {
    char domain[sizeof msg.from_addr];
    if (g_config->msgid_domain[0]) {
      copy_bounded(domain, g_config->msgid_domain, sizeof domain);
    } else {
      copy_bounded(domain, msg.from_addr, sizeof domain);
      replace_char(domain, '@', '%');
    }
    char id[sizeof domain + 16];
    std::snprintf(id, sizeof id, "<YLV%08lX@%s>", static_cast<unsigned long>(serial), domain);
    if (msg.message_id) YFREE(msg.message_id);
    msg.message_id = YSTRDUP(id);
    // The value without the line's own 0x01 and "MSGID: ".
    constexpr size_t kLineStart = sizeof "\001MSGID: " - 1;
    char line[kLineStart + sizeof msg.msgid];
    MessageIdToKludge(msg.message_id, line, area.echoid(), "MSGID", sizeof line);
    copy_bounded(msg.msgid, std::strlen(line) >= kLineStart ? line + kLineStart : "", sizeof msg.msgid);
    return;
  }
  char address[kFtnAddressTextSize + sizeof msg.orig_domain + 1];
  msg.orig.print(address, msg.orig_domain, kFtnPrintDomainBehind);
  std::snprintf(msg.msgid, sizeof msg.msgid, "%s %08lx", address, static_cast<unsigned long>(serial));
}

void write_identifiers(const Area& area, MsgRecord& msg, MsgLine*& cursor) {
  make_msgid(area, msg);
  // The driver stores these fields too; a REPLY value comes from the
  // answered message.
  one_line_field(msg.msgid);
  one_line_field(msg.reply);
  if (g_config->switch_bytes[kSwitchWriteMsgIdLines]) {
    const MsgBaseDriverRow* row = DriverRowOf(area.driver);
    if (!row || row->msgid_line) InsertControlLine(cursor, KindMsgId, "\001MSGID: %s", msg.msgid);
    if (msg.reply[0]) InsertControlLine(cursor, KindReply, "\001REPLY: %s", msg.reply);
  }
  copy_bounded(msg.pid, ShortVersionText(), sizeof msg.pid);
  trim_right(msg.pid);
  if (g_config->switch_bytes[kSwitchUsePid] || !find_nocase(LongVersionText(), msg.tearline))
    InsertControlLine(cursor, KindPid, "\001PID: %s", msg.pid);
}

void write_charset(const MsgRecord& msg, MsgLine*& cursor) {
  if (!msg.charset[0] || strcasecmp(msg.charset, "COMPOSED") == 0) return;
  if (strcasecmp(msg.charset, "I51") == 0) {
    InsertControlLine(cursor, KindCharset, "\001I51");
    return;
  }
  const char* name = g_config->switch_bytes[kSwitchUseChrs] ? "CHRS" : "CHARSET";
  InsertControlLine(cursor, KindCharset, "\001%s: %s", name, msg.charset);
}

void write_picture(const MsgRecord& msg, MsgLine*& cursor) {
  if (!msg.gif[0]) return;
  char name[sizeof msg.gif + 4];
  std::snprintf(name, sizeof name, "%s.GIF", msg.gif);
  char path[kPathBufSize];
  if (join_path(path, g_config->gif_dir, name) && file_exists(path))
    InsertControlLine(cursor, KindGif, "\001GIF: %s", msg.gif);
}

void write_forwarding(const MsgRecord& msg, MsgLine*& cursor) {
  if (!write_forward_kludges) return;
  char address[kFtnAddressTextSize];
  if (msg.fwdfrom[0]) InsertControlLine(cursor, KindForward, "\001FWDFROM %s", msg.fwdfrom);
  if (msg.fwdorig.net) InsertControlLine(cursor, KindForward, "\001FWDORIG %s", msg.fwdorig.print(address, nullptr, 0));
  if (msg.fwdto[0]) InsertControlLine(cursor, KindForward, "\001FWDTO %s", msg.fwdto);
  if (msg.fwddest.net) InsertControlLine(cursor, KindForward, "\001FWDDEST %s", msg.fwddest.print(address, nullptr, 0));
  if (msg.fwdsubj[0]) InsertControlLine(cursor, KindForward, "\001FWDSUBJ %s", msg.fwdsubj);
  if (msg.fwdarea[0]) InsertControlLine(cursor, KindForward, "\001FWDAREA %s", msg.fwdarea);
  if (msg.fwdmsgid[0]) InsertControlLine(cursor, KindForward, "\001FWDMSGID %s", msg.fwdmsgid);
}

// What netmail carries below the control lines: the PGP marker, and the
// address line a gateway reads from the top of the text. Both are lines of
// no kind, which a save keeps: when the lines of an earlier save still
// stand there, the cursor moves over them instead of writing them again.
void write_netmail_tail(const Area& area, const MsgRecord& msg, MsgLine*& cursor) {
  const MsgLine* first = cursor->next;
  if (first && first->text && std::strncmp(first->text, kPgpBegin, sizeof kPgpBegin - 1) == 0)
    InsertControlLine(cursor, 0, "\001ENC: PGP");
  else if (first && first->kind == 0 && first->text && std::strcmp(first->text, "\001ENC: PGP") == 0)
    cursor = cursor->next;
  if (!internet_area(area) && msg.replyaddr[0]) {
    // The CR of its own ends the address line; one in the value must not.
    std::string text = std::string("To: ") + msg.replyaddr;
    OneControlLine(text);
    text += '\r';
    const MsgLine* next = cursor->next;
    if (next && next->text && text == next->text)
      cursor = cursor->next;
    else
      insert_line(cursor, 0, text);
  }
}

}  // namespace

MsgLine* InsertControlLine(MsgLine*& cursor, uint32_t kind, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  OneControlLine(text);
  return insert_line(cursor, kind, text);
}

void OneControlLine(std::string& text) {
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == '\r' || text[i] == '\n' || text[i] == '\001') text[i] = ' ';
}

void WriteFlagsLine(const Area& area, const MsgRecord& msg, MsgLine*& cursor) {
  if (!g_config->switch_bytes[kSwitchControlLine]) return;
  static constexpr msg_attr kHudsonFlags[] = {kAttrHld, kAttrFrq};
  static constexpr msg_attr kFlags[] = {kAttrImm, kAttrDir, kAttrTfs, kAttrKfs, kAttrLok, kAttrAs, kAttrZon, kAttrHub,
                                        kAttrXma, kAttrCfm, kAttrHir, kAttrCov, kAttrSig, kAttrLet, kAttrFax};
  std::string line = "\001FLAGS ";
  const size_t empty = line.size();
  const MsgBaseDriverRow* row = DriverRowOf(area.driver);
  if (row && row->flags_hold_frq)
    for (msg_attr a : kHudsonFlags)
      if (msg.attr.has(a)) line.append(AttrKeyword(a)).push_back(' ');
  for (msg_attr a : kFlags)
    if (msg.attr.has(a)) line.append(AttrKeyword(a)).push_back(' ');
  if (line.size() == empty) return;
  line.pop_back();
  InsertControlLine(cursor, KindFlags, "%s", line.c_str());
}

void InsertControlLines(Area& area, int32_t mode, MsgRecord& msg, bool flags_only) {
  YTRACK("InsertControlLines");
  MsgLine* head = InsertTextLine(msg.lines, "", 0);
  head->type = 0;
  MsgLine* cursor = head;

  uint32_t mask = flags_only ? kRemoveFlagsOnly : mode == kComposeForward ? kRemoveForward : kRemoveOther;
  remove_kinds(head, mask);

  if (flags_only) {
    if (netmail_kind(area)) WriteFlagsLine(area, msg, cursor);
  } else {
    if (!netmail_kind(area) && msg.area_echoid) InsertControlLine(cursor, KindArea, "\001AREA:%s", msg.area_echoid);
    if (netmail_kind(area)) write_routing(area, msg, cursor);
    write_identifiers(area, msg, cursor);
    write_charset(msg, cursor);
    write_picture(msg, cursor);
    write_forwarding(msg, cursor);
    if (internet_area(area)) InsertRfcHeaderLines(area, msg, cursor);
    if (netmail_kind(area)) write_netmail_tail(area, msg, cursor);
  }

  msg.lines = head->next;
  RemoveLine(head);
  BuildVisibleLines(&area, msg, 1, 1, 1);
}
