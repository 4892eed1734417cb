// The SOUP export: the user's new e-mail and news messages, queued by the
// export list, appended as binary SOUP replies to YELVMAIL.MSG and
// YELVNEWS.MSG and named in REPLIES (packet_jobs.h).

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/exchange/packet_areas.h"
#include "app/exchange/packet_jobs.h"
#include "app/exchange/reply_lines.h"
#include "app/qwk/soup_packet.h"
#include "app/reader/delete_msg.h"
#include "app/text/message_io.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr const char* kSoupExportList = "yelvsoup.lst";
// Quoted-printable lines are kept to 76 characters with soft breaks.
constexpr size_t kQpLineMax = 76;

bool any_area(const Area&) { return true; }

// One reply file, opened when its first reply is written.
struct SoupReplyFile {
  const char* name;
  FILE* file = nullptr;
  uint32_t written = 0;
};

// A body line, cut into quoted-printable pieces when asked: a piece ends
// before position 75 (73 or 74 when an "=" stands there, so that no
// escape is cut), followed by "=" and a line feed.
void append_body_line(std::string& out, std::string line, bool quoted_printable) {
  while (quoted_printable && line.size() > kQpLineMax) {
    size_t cut = 75;
    if (line[73] == '=')
      cut = 73;
    else if (line[74] == '=')
      cut = 74;
    out.append(line, 0, cut);
    out += "=\n";
    line.erase(0, cut);
  }
  out += line;
  out += '\n';
}

// The reply: its header lines (without the leading 0x01, untranslated), an
// empty line, then the body lines translated, each ended by a line feed.
std::string reply_bytes(const MsgRecord& msg) {
  const ReplyCharset charset = ChooseReplyCharset(msg, false);
  std::string out;
  bool head_done = false;
  WalkReplyLines(
      msg, ReplyHead::kInternet,
      [&](const std::string& line) {
        out += line[0] == '\001' ? line.substr(1) : line;
        out += '\n';
      },
      [&](const MsgLine& line) {
        if (!head_done) {
          head_done = true;
          out += '\n';
        }
        if (line.type & (LineTearline | LineOrigin)) return;
        append_body_line(out, TranslatedLine(line.text ? line.text : "", charset.level), charset.quoted_printable);
      });
  if (!head_done) out += '\n';
  return out;
}

bool open_reply_file(SoupReplyFile& out) {
  if (out.file) return true;
  char path[kPathBufSize];
  if (!join_path(path, g_config->soup_export_dir, out.name, sizeof path)) return false;
  out.file = fsopen(path, "ab", g_config->file_share_mode);
  if (!out.file) YLOG("! The SOUP reply file %s could not be opened.", path);
  return out.file != nullptr;
}

// Writes one reply; false when the reply file cannot be opened or written.
bool write_soup_reply(Area& area, MsgRecord& msg, SoupReplyFile& out) {
  if (!open_reply_file(out)) return false;
  const std::string bytes = reply_bytes(msg);
  unsigned char length[4];
  PutSoupLength(length, static_cast<uint32_t>(bytes.size()));
  if (std::fwrite(length, 1, 4, out.file) != 4 || std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size())
    return false;
  std::fflush(out.file);
  ++out.written;

  msg.attr.set(kAttrSnt);
  msg.attr.set(kAttrScn);
  msg.attr.clear(kAttrUns);
  yseconds now = 0;
  current_seconds(&now);
  msg.arrived = static_cast<uint32_t>(now);
  SaveMessageHeader(area, kSaveChanged, msg);
  if (msg.attr.has(kAttrKs)) DeleteMsg(area, msg, 1);
  return true;
}

void export_area(int index, SoupReplyFile& out) {
  PacketTarget target;
  target.Use(index);
  Area* area = target.area();
  if (!area) return;
  MsgRecord* msg = NewMsgRecord();
  const int32_t width = g_config->internet_margin > 0 ? g_config->internet_margin : 76;
  // DeleteMsg may change the list it stands on: the queue is walked on a copy.
  std::vector<uint32_t> queue(area->exported.numbers, area->exported.numbers + area->exported.count);
  for (uint32_t number : queue) {
    if (!ReadMessage(*area, *msg, number, width, 0)) continue;
    if (!msg->attr.has(kAttrUns) || msg->attr.has(kAttrDel) || msg->attr.has(kAttrLok)) continue;
    if (!write_soup_reply(*area, *msg, out)) {
      YLOG("! The SOUP reply of message %u in %s was not written; it stays unsent.", number, area->echoid());
      continue;
    }
    StatusPrintf("%s: %u", area->echoid(), out.written);
  }
  FreeMsgRecord(msg);
  target.Close();
  area->exported.Clear();
  area->exported.count_mirror = 0;
}

// Adds the REPLIES line of a reply file unless one names it already.
void name_in_replies(const char* dir, bool mail, bool news) {
  char path[kPathBufSize];
  if (!join_path(path, dir, "REPLIES", sizeof path)) return;
  FILE* replies = fsopen(path, "a+b", g_config->file_share_mode);
  if (!replies) {
    YLOG("! %s could not be opened.", path);
    return;
  }
  std::fseek(replies, 0, SEEK_SET);
  char line[512];
  bool has_mail = false, has_news = false;
  while (std::fgets(line, sizeof line, replies)) {
    line[std::strcspn(line, "\t\r\n")] = 0;
    if (strcasecmp(line, "YELVMAIL") == 0) has_mail = true;
    if (strcasecmp(line, "YELVNEWS") == 0) has_news = true;
  }
  std::fseek(replies, 0, SEEK_END);
  if (mail && !has_mail) std::fputs("YELVMAIL\tmail\tbn\n", replies);
  if (news && !has_news) std::fputs("YELVNEWS\tnews\tBn\n", replies);
  std::fclose(replies);
}

}  // namespace

uint32_t ExportSoupReplies() {
  YTRACK("ExportSoupReplies");
  if (!g_config || !g_area_catalog) return 0;
  const char* dir = g_config->soup_export_dir;
  if (!*dir) return 0;
  QueueExportList(kSoupExportList, any_area);
  SoupReplyFile mail{"YELVMAIL.MSG"}, news{"YELVNEWS.MSG"};
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
    Area& area = *g_area_catalog->areas[i];
    if (area.exported.count == 0) continue;
    const uint32_t type = area.driver->type;
    if (type & kAreaNews)
      export_area(static_cast<int>(i), news);
    else if (type & kAreaEmail)
      export_area(static_cast<int>(i), mail);
    else
      area.exported.Clear();
  }
  if (mail.file) std::fclose(mail.file);
  if (news.file) std::fclose(news.file);
  if (mail.written || news.written) name_in_replies(dir, mail.written != 0, news.written != 0);
  RemoveExportList(kSoupExportList);
  return mail.written + news.written;
}
