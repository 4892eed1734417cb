// The QWK import: CONTROL.DAT and MESSAGES.DAT of an unpacked packet into
// the areas the QWK setup maps to the packet's conferences (packet_jobs.h).

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/core/run_values.h"
#include "app/exchange/packet_areas.h"
#include "app/exchange/packet_jobs.h"
#include "app/qwk/qwk_packet.h"
#include "app/qwk/qwk_setup.h"
#include "app/text/kludges_header.h"
#include "app/text/msgid.h"
#include "app/text/parser.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgrecord.h"

namespace {

// "%s%s.YRB" / "%s%s.MSG": a directory and a BBS id that QwkIdNamesFile
// accepted.
bool bbs_file(char (&path)[kPathBufSize], const char* dir, const char* id, const char* extension) {
  const std::string name = std::string(id) + extension;
  return join_path(path, dir, name.c_str(), sizeof path);
}

// The conference list "<BBSID>.YRB": one line "%u \"%s\"" per conference.
void write_conference_list(const QwkControl& control) {
  char path[kPathBufSize];
  if (!bbs_file(path, g_config->home_dir, control.bbs_id.c_str(), ".YRB")) return;
  FILE* out = fsopen(path, "wt", g_config->file_share_mode);
  if (!out) {
    YLOG("! The QWK conference list %s could not be written.", path);
    return;
  }
  for (const QwkControl::Conference& c : control.conferences) {
    std::string name = c.name;
    // The name goes back in quotes on one line.
    for (char& ch : name)
      if (static_cast<unsigned char>(ch) < ' ' || ch == '"') ch = ' ';
    std::fprintf(out, "%u \"%s\"\n", c.number, name.c_str());
  }
  std::fclose(out);
}

// Reads CONTROL.DAT, writes the conference list and deletes CONTROL.DAT;
// the BBS id, or an empty text when there is none or it is refused.
std::string read_control(const char* dir) {
  char path[kPathBufSize];
  if (!join_path(path, dir, "CONTROL.DAT", sizeof path)) return "";
  FILE* file = fsopen(path, "rt", g_config->file_share_mode);
  if (!file) return "";
  const QwkControl control = ParseQwkControl(file);
  std::fclose(file);
  if (!control.bbs_id.empty() && !QwkIdNamesFile(control.bbs_id.c_str())) {
    // The files stay for the user to look at: nothing of this packet is used.
    ReportRefusedPacket("QWK", "the BBS id \"" + control.bbs_id + "\" in " + path + " is no plain name");
    return "";
  }
  if (!control.bbs_id.empty()) write_conference_list(control);
  remove_file(path);
  return control.bbs_id;
}

// The import's state over one MESSAGES.DAT.
struct QwkImport {
  std::string bbs_id;
  PacketTarget target;
  int conference = -1;      // conference number of the previous message
  int target_index = -1;    // its area, -1 skipped
  bool unmapped = false;
  uint32_t count = 0;
};

// The area for a conference: the mapped one, else the bad-messages area.
void choose_target(QwkImport& run, uint16_t conference) {
  QwkSetup& q = *g_qwk_setup;
  run.conference = conference;
  run.unmapped = true;
  run.target_index = -1;
  if (q.current_bbs() && q.find_conf_by_number(conference)) {
    const int index = AreaIndexByEcho(q.conf_echoid());
    if (index >= 0) {
      run.target_index = index;
      run.unmapped = false;
      return;
    }
  }
  if (*q.bad_area(nullptr)) run.target_index = AreaIndexByEcho(q.bad_area(nullptr));
}

void set_written(MsgRecord& msg, const QwkHeader& h) {
  ytm t;
  t.tm_year = h.year - 1900;
  t.tm_mon = h.month - 1;
  t.tm_mday = h.day;
  t.tm_hour = h.hour;
  t.tm_min = h.minute;
  const yseconds s = h.month >= 1 && h.month <= 12 && h.day >= 1 ? tm_to_seconds(&t) : 0;
  msg.written = static_cast<uint32_t>(s > 0 ? s : 0);
}

// Puts a control line in front of the raw text.
void prepend(std::string& text, const std::string& line) { text.insert(0, line); }

std::string kludge_for(const char* id, const char* kludge, const Area& area) {
  char out[512];
  MessageIdToKludge(id, out, area.echoid(), kludge, sizeof out);
  return std::string(out) + "\r";
}

bool real_id(const char* id) { return id && *id && std::strncmp(id, "<NOMSGID_", 9) != 0; }

// The control lines an Internet message of a gateway BBS brings in its
// text: reply address, reply links and its own identifier.
void add_internet_kludges(MsgRecord& msg, Area& area, std::string& text) {
  const bool gateway = g_config->gate_address.zone || g_config->gate_address.net;
  if (msg.from_addr[0] && gateway) {
    char address[kFtnAddressTextSize + 64];
    g_config->gate_address.print(address, nullptr, kFtnPrintDomainBehind);
    char from[kAddressPartSize * 2];
    copy_bounded(from, msg.from_addr, sizeof from);
    char name[kAddressPartSize], addr[kAddressPartSize];
    SplitAddressName(from, name, addr);
    prepend(text, std::string("\001REPLYTO ") + address + " " + (g_config->gate_name[0] ? g_config->gate_name : "UUCP") +
                      "\r\001REPLYADDR " + addr + "\r");
  }
  if (msg.references) {
    std::string refs = msg.references;
    for (char& c : refs)
      if (c == ',') c = ' ';
    size_t pos = 0;
    while ((pos = refs.find_first_not_of(' ', pos)) != std::string::npos) {
      const size_t end = refs.find(' ', pos);
      const std::string id = refs.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      if (real_id(id.c_str())) prepend(text, kludge_for(id.c_str(), "REPLY", area));
      pos = end;
    }
  }
  if (real_id(msg.in_reply_to)) prepend(text, kludge_for(msg.in_reply_to, "REPLY", area));
  if (real_id(msg.message_id)) prepend(text, kludge_for(msg.message_id, "MSGID", area));
}

void import_message(QwkImport& run, MsgRecord& msg, const QwkHeader& h, const std::string& body) {
  Area& area = *run.target.area();
  const ftn_node_address own = area.driver->aka;
  msg.oorig = msg.orig = msg.odest = msg.dest = own;
  if (h.is_private) msg.attr.set(kAttrPvt);
  if (h.is_received) msg.attr.set(kAttrRcv);
  if (h.is_deleted) msg.attr.set(kAttrDel);
  copy_bounded(msg.by, h.from, sizeof msg.by);
  copy_bounded(msg.to, h.to, sizeof msg.to);
  copy_bounded(msg.subject, h.subject, sizeof msg.subject);
  set_written(msg, h);
  yseconds now = 0;
  current_seconds(&now);
  msg.arrived = static_cast<uint32_t>(now);

  std::string text;
  if (run.unmapped) text = "AREA:" + run.bbs_id + "_" + std::to_string(h.conference) + "\r";
  text += body;
  msg.txt = YSTRDUP(text.c_str());
  area.state |= kAreaImported;
  ++run.count;
  StatusPrintf("%s: %u", area.echoid(), run.count);
  msg.attr.clear(kAttrTou);

  const int width = g_config->disp_margin > 1 ? g_config->disp_margin - 1 : 79;
  ParseMessageText(&area, msg, width, 1);
  if (msg.from_addr[0] || msg.message_id || msg.in_reply_to || msg.references) {
    add_internet_kludges(msg, area, text);
    YFREE(msg.txt);
    msg.txt = YSTRDUP(text.c_str());
  }
  if (msg.realto[0] && (!msg.to[0] || strcasecmp(msg.to, "ALL") == 0)) copy_bounded(msg.to, msg.realto, sizeof msg.to);
  FitTextToMaximumSize(msg);
  SaveMessage(area, kSaveNew, msg);
}

// Tosses MESSAGES.DAT. False when the file is damaged (a message runs past
// its end): what came before is imported, the rest is not.
bool toss_messages(QwkImport& run, FILE* file) {
  MsgRecord* msg = NewMsgRecord();
  QwkMessageReader reader(file);
  QwkHeader h;
  std::string text;
  QwkMessageReader::Result result;
  while ((result = reader.Next(h, text)) == QwkMessageReader::kMessage) {
    ClearMessage(*msg);
    if (reader.cut_blocks())
      YLOG("! QWK message at offset %ld cut: %u of its %u blocks passed over.", reader.offset(), reader.cut_blocks(),
           h.blocks);
    if (h.conference != run.conference) choose_target(run, h.conference);
    if (run.target_index < 0) continue;
    run.target.Use(run.target_index);
    if (!run.target.area()) continue;
    import_message(run, *msg, h, QwkTextToRaw(text.data(), text.size()));
  }
  if (result == QwkMessageReader::kTooLong)
    ReportRefusedPacket("QWK", "the message at offset " + std::to_string(reader.offset()) + " announces " +
                                   std::to_string(h.blocks) + " blocks, past the end of MESSAGES.DAT");
  run.target.Close();
  FreeMsgRecord(msg);
  return result != QwkMessageReader::kTooLong;
}

}  // namespace

void LoadConferenceNumbers() {
  if (!g_qwk_setup || !g_config) return;
  QwkSetup& q = *g_qwk_setup;
  if (!q.current_bbs()) return;
  q.set_all_conf_numbers(-1);
  const char* id = q.current_bbs_id();
  char path[kPathBufSize];
  if (!QwkIdNamesFile(id) || !bbs_file(path, g_config->home_dir, id, ".YRB")) return;
  FILE* file = fsopen(path, "rt", g_config->file_share_mode);
  if (!file) return;
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    trim_right_space(line);
    char* rest = skip_word(line);
    const std::string number(line, static_cast<size_t>(rest - line));
    std::string name = skip_blanks(rest);
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (number.empty() || !q.find_conf_by_name(name.c_str())) continue;
    q.conf_number(static_cast<int32_t>(std::strtol(number.c_str(), nullptr, 10)));
  }
  std::fclose(file);
}

uint32_t ImportQwkPacket() {
  YTRACK("ImportQwkPacket");
  if (!g_qwk_setup || !g_config || !g_area_catalog) return 0;
  QwkSetup& q = *g_qwk_setup;
  const char* dir = q.import_dir(nullptr);
  if (!*dir) return 0;

  QwkImport run;
  run.bbs_id = read_control(dir);
  if (run.bbs_id.empty()) return 0;
  q.find_bbs(run.bbs_id.c_str());
  LoadConferenceNumbers();

  char path[kPathBufSize];
  if (!join_path(path, dir, "MESSAGES.DAT", sizeof path)) return 0;
  FILE* file = fsopen(path, "rb", g_config->file_share_mode);
  if (!file) return 0;
  const bool intact = toss_messages(run, file);
  std::fclose(file);
  if (intact) {
    remove_file(path);
  } else {
    // Kept for a look, out of the way of the next packet.
    char kept[kPathBufSize];
    if (join_path(kept, dir, "MESSAGES.BAD", sizeof kept)) {
      remove_file(kept);
      platform::rename_path(path, kept);
    }
  }

  WriteTossLog(q.toss_log(nullptr));
  if (run.count) {
    RunAfterImport(q.replylinker_cmd(nullptr));
    NoteAreasScanned();
  }
  return run.count;
}
