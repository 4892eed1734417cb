// The QWK export: the user's new messages in QWK areas, queued by the
// export list, written into one reply file per BBS (packet_jobs.h).

#include <cstdio>
#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/exchange/packet_areas.h"
#include "app/exchange/packet_jobs.h"
#include "app/exchange/reply_lines.h"
#include "app/qwk/qwk_packet.h"
#include "app/qwk/qwk_setup.h"
#include "app/text/message_io.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// Writes each BBS's reply file as a first block with the BBS id, then a header block and padded
// text blocks for every reply. ExportQwkReplies queues the listed messages in their areas first,
// because export_bbs passes over an area with an empty queue, and deletes the list last.
// export_area empties a queue once it has gone through it, so an area mapped in two BBS entries is
// written for the first only. One ReplyFile is handed down through the areas of a BBS, and its
// count numbers the replies. The current BBS and conference live in the shared setup, which the
// loops step through.
constexpr const char* kQwkExportList = "yelvqwk.lst";

bool is_qwk_area(const Area& area) { return (area.driver->type & kAreaQwk) != 0; }

std::string cut25(const char* text) { return std::string(text, strnlen(text, 25)); }

std::string name_field(const char* name, bool keep_case) {
  std::string out = cut25(name);
  if (!keep_case)
    for (char& c : out) c = to_upper_cp437(c);
  return out;
}

// One BBS's reply file while it is written.
struct ReplyFile {
  FILE* file = nullptr;
  uint8_t options = 0;
  uint16_t written = 0;  // replies in this file
};

// The reply's text: the head lines the area kind and the BBS's options
// allow, an empty line after them when RFC headers are kept plain, then
// the body, every line translated and ended by 0xE3.
std::string reply_text(const Area& area, const MsgRecord& msg, uint8_t options) {
  const ReplyCharset charset = ChooseReplyCharset(msg, true);
  const bool internet = (area.driver->type & (kAreaEmail | kAreaNews)) != 0;
  // The area kind outranks the BBS option: e-mail and news areas get the Internet head even with
  // kQwkKludges off.
  const ReplyHead rule = internet ? ReplyHead::kInternet : (options & kQwkKludges) ? ReplyHead::kAll : ReplyHead::kNone;
  std::string text;
  bool head_done = false;
  WalkReplyLines(
      msg, rule,
      [&](const std::string& line) {
        text += TranslatedLine(line.c_str(), charset.level);
        // Added after the translation, so the table cannot change it.
        text += static_cast<char>(kQwkLineEnd);
      },
      [&](const MsgLine& line) {
        // The empty line can only come before the first body line; a message without body lines
        // gets none.
        if (!head_done) {
          head_done = true;
          if (area.context && area.context->rfc_headers_plain) text += static_cast<char>(kQwkLineEnd);
        }
        text += TranslatedLine(line.text ? line.text : "", charset.level);
        text += static_cast<char>(kQwkLineEnd);
      });
  return text;
}

bool write_reply(Area& area, MsgRecord& msg, uint16_t conference, ReplyFile& out) {
  QwkReply reply;
  const bool keep_case = (out.options & kQwkMixCase) != 0;
  reply.is_private = msg.attr.has(kAttrPvt);
  reply.conference = conference;
  reply.logical_number = static_cast<uint16_t>(out.written + 1);
  const ytm t = seconds_to_tm(msg.written);
  reply.month = t.tm_mon + 1;
  reply.day = t.tm_mday;
  reply.year = t.tm_year + 1900;
  reply.hour = t.tm_hour;
  reply.minute = t.tm_min;
  reply.to = name_field(msg.to, keep_case);
  reply.from = name_field(msg.by, keep_case);
  if ((out.options & kQwkReceipt) && msg.attr.has(kAttrRrq)) {
    char rrr[32];
    // RRR and 22 characters fill the 25 of a QWK subject; "Hi" is followed by 20 blanks.
    std::snprintf(rrr, sizeof rrr, "RRR%-22.22s", msg.subject);
    reply.subject = rrr;
  } else {
    reply.subject = cut25(msg.subject);
  }

  std::string text = reply_text(area, msg, out.options);
  const uint32_t blocks = QwkTextBlocks(text.size());
  // The blocks are counted on the bare text, then blanks fill the last one, so the file holds as
  // much text as the count given to the header builder.
  text.resize(static_cast<size_t>(blocks) * kQwkBlockSize, ' ');
  unsigned char header[kQwkBlockSize];
  BuildQwkReplyHeader(reply, blocks, header);
  if (std::fwrite(header, 1, sizeof header, out.file) != sizeof header ||
      std::fwrite(text.data(), 1, text.size(), out.file) != text.size())
    return false;
  ++out.written;

  // The marks change only after both writes went through; a failed reply stays unsent and its
  // number is not used up.
  msg.attr.set(kAttrSnt);
  msg.attr.set(kAttrScn);
  msg.attr.clear(kAttrUns);
  SaveMessageHeader(area, kSaveChanged, msg);
  return true;
}

void export_area(int index, uint16_t conference, ReplyFile& out) {
  PacketTarget target;
  target.Use(index);
  Area* area = target.area();
  if (!area) return;
  MsgRecord* msg = NewMsgRecord();
  for (int32_t i = 0; i < area->exported.count; ++i) {
    const uint32_t number = area->exported.numbers[i];
    // A listed message that is already sent is passed over, so an old list entry does not send it
    // twice.
    if (!ReadMessage(*area, *msg, number, 80, 0) || !msg->attr.has(kAttrUns)) continue;
    if (!write_reply(*area, *msg, conference, out)) {
      YLOG("! The QWK reply of message %u in %s could not be written.", number, area->echoid());
      break;
    }
    StatusPrintf("%s: %u", area->echoid(), out.written);
  }
  FreeMsgRecord(msg);
  target.Close();
  area->exported.Clear();
  area->exported.count_mirror = 0;
}

// One BBS's reply file; the replies written.
uint32_t export_bbs(QwkSetup& q, const char* dir) {
  // This needs the current BBS and moves the conference position, hence the rewinds after it.
  LoadConferenceNumbers();
  if (!q.rewind_conf()) return 0;
  const char* id = q.current_bbs_id();
  // The id becomes part of a path that is opened for writing, so it is checked before the path is
  // built.
  if (!QwkIdNamesFile(id)) {
    ReportRefusedPacket("QWK", std::string("the BBS id \"") + id + "\" is no plain file name; no replies written");
    return 0;
  }
  char path[kPathBufSize];
  if (!join_path(path, dir, (std::string(id) + ".MSG").c_str(), sizeof path)) return 0;
  ReplyFile out;
  out.options = q.current_bbs()->options;
  out.file = fsopen(path, "wb", g_config->file_share_mode);
  if (!out.file) {
    YLOG("! The QWK reply file %s could not be created.", path);
    return 0;
  }
  unsigned char first[kQwkBlockSize];
  BuildQwkReplyFirstBlock(id, first);
  std::fwrite(first, 1, sizeof first, out.file);
  for (int more = q.rewind_conf(); more; more = q.advance_conf()) {
    const QwkConference* c = q.current_conf();
    const int index = AreaIndexByEcho(c->echoid);
    // A conference absent from the list file still has number -1; numbers above 65535 would be cut
    // by the cast.
    if (index < 0 || c->number < 0 || c->number > 0xFFFF) continue;
    if (g_area_catalog->AreaByIndex(index)->exported.count == 0) continue;
    export_area(index, static_cast<uint16_t>(c->number), out);
  }
  std::fclose(out.file);
  if (!out.written) remove_file(path);
  return out.written;
}

}  // namespace

uint32_t ExportQwkReplies() {
  YTRACK("ExportQwkReplies");
  if (!g_qwk_setup || !g_config || !g_area_catalog) return 0;
  QwkSetup& q = *g_qwk_setup;
  const char* dir = q.export_dir(nullptr);
  // An unset directory ends the run before the list is read, so the list stays for a later one.
  if (!*dir) return 0;
  QueueExportList(kQwkExportList, is_qwk_area);
  uint32_t total = 0;
  for (int more = q.rewind_bbs(); more; more = q.advance_bbs()) total += export_bbs(q, dir);
  RemoveExportList(kQwkExportList);
  return total;
}
