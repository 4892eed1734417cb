// The SOUP import: the AREAS list of an unpacked packet and the message
// files it names into the e-mail and news areas (packet_jobs.h).

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/core/run_values.h"
#include "app/exchange/packet_areas.h"
#include "app/exchange/packet_jobs.h"
#include "app/lang/language_strings.h"
#include "app/qwk/soup_packet.h"
#include "app/text/charset.h"
#include "app/text/kludges_header.h"
#include "app/text/msgid.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgrecord.h"

namespace {

// Imports an unpacked SOUP packet. ImportSoupPacket reads AREAS line by line and chooses an area
// for each line; import_file then hands the messages of the named file one at a time to
// import_message, which splits them, may choose another area from their headers, and saves them.
// One SoupFile serves the whole packet and carries the chosen area, the open target and the
// running count between these steps. A line's message file is removed once the line is handled,
// AREAS itself after the last line, and then the follow-up work runs.
constexpr size_t kAreasLineMax = 2047;
constexpr int kErrorNoticeMs = 10000;

// One message file's run.
struct SoupFile {
  // Pointed at an area by import_message for each message it saves, and closed by import_file at
  // the end of the file.
  PacketTarget target;
  int file_target = -1;     // the area the AREAS line chose
  std::string area_name;    // for the "AREA:" line
  bool area_line = false;
  uint32_t counter = 0;     // messages seen in this packet
};

// An id beginning with "<NOMSGID_" counts as no id, so neither a MSGID nor a REPLY kludge is made
// from it.
bool real_id(const std::string& id) { return !id.empty() && id.compare(0, 9, "<NOMSGID_") != 0; }

// The name part of an address, or the address when it has none.
std::string name_or_address(const char* value, std::string* address_out = nullptr) {
  char text[1024];
  copy_bounded(text, value, sizeof text);
  char name[kAddressPartSize], address[kAddressPartSize];
  SplitAddressName(text, name, address);
  if (address_out) *address_out = address;
  return name[0] ? name : address;
}

// Appends to a Cc or Bcc list, ", " between entries.
void add_to_list(char* list, size_t size, const char* value) {
  std::string joined = list;
  if (!joined.empty()) joined += ", ";
  joined += value;
  copy_bounded(list, joined.c_str(), size);
}

// Number 0 stands for no area and gives -1, which import_message answers by falling back to the
// file's own area.
int area_index_of_number(uint32_t number) { return number ? AreaIndexById(number) : -1; }

// The lines of a message: header lines until the first empty line (a line
// beginning with a blank or tab continues the one before), then the body.
// Tabs, CRs and 0x01 inside a line become blanks; a CR before the LF goes.
void split_message(const std::string& raw, std::vector<std::string>& header, std::vector<std::string>& body) {
  bool in_header = true;
  size_t pos = 0;
  while (pos < raw.size()) {
    size_t end = raw.find('\n', pos);
    if (end == std::string::npos) end = raw.size();
    std::string line = raw.substr(pos, end - pos);
    pos = end + 1;
    // Must come before the blanking below: the CR of an empty CRLF line would become a blank, and
    // the end of the header would be missed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A CR or 0x01 inside a line would start a line of its own in the
    // stored text: a header value could forge a control line with them.
    for (char& c : line)
      if (c == '\t' || c == '\r' || c == '\001') c = ' ';
    if (in_header) {
      if (line.empty()) {
        in_header = false;
        continue;
      }
      // Tabs are blanks by now, so one test covers both. The blank stays as the separator:
      // "Subject: a" and " b" give "Subject: a b". With no header line to continue, the line is
      // kept as one of its own.
      if ((line[0] == ' ') && !header.empty()) {
        header.back() += line;
        continue;
      }
      header.push_back(line);
    } else {
      body.push_back(line);
    }
  }
}

void import_message(SoupFile& run, MsgRecord& msg, const std::string& raw) {
  if (raw.empty()) return;
  ++run.counter;
  // The record is reused for the whole file, and a message given up for its empty body leaves its
  // header fields behind.
  ClearMessage(msg);
  const ConfigRecord& c = *g_config;
  Area* file_area = g_area_catalog->AreaByIndex(run.file_target);
  // With zone and net both 0 there is no gateway: the origin is then the area's own address, and
  // no REPLYTO or REPLYADDR line is written.
  const bool gateway = c.gate_address.zone || c.gate_address.net;
  msg.oorig = msg.orig = gateway ? c.gate_address : file_area->driver->aka;
  msg.odest = msg.dest = file_area->driver->aka;
  yseconds now = 0;
  current_seconds(&now);
  msg.arrived = static_cast<uint32_t>(now);

  std::vector<std::string> header, body, lines;
  split_message(raw, header, body);
  if (run.area_line) lines.push_back("AREA:" + run.area_name);
  // An area number, not a catalogue index like file_target; it is converted after the last lookup.
  uint32_t target = file_area->driver->number;
  std::string message_id, reply_id;
  for (const std::string& line : header) {
    const char* value = line.c_str();
    if (MatchHeaderName(value, "From: ")) {
      std::string address;
      copy_bounded(msg.by, name_or_address(value, &address).c_str(), sizeof msg.by);
      if (gateway) {
        char gate[kFtnAddressTextSize + 64];
        c.gate_address.print(gate, nullptr, kFtnPrintDomainBehind);
        lines.push_back(std::string("\001REPLYTO ") + gate + " " + (c.gate_name[0] ? c.gate_name : "UUCP"));
        lines.push_back("\001REPLYADDR " + address);
      }
      // The lookup is given the target found so far, so From, Sender and X-Mailing-List act in the
      // order they stand in the header.
      target = AreaByNewsgroupName(file_area, address.c_str(), target);
    } else if (MatchHeaderName(value, "To: ")) {
      copy_bounded(msg.raw_to, value, sizeof msg.raw_to);
      copy_bounded(msg.to, name_or_address(value).c_str(), sizeof msg.to);
    } else if (MatchHeaderName(value, "Cc: ")) {
      add_to_list(msg.cc, sizeof msg.cc, value);
    } else if (MatchHeaderName(value, "Bcc: ")) {
      add_to_list(msg.bcc, sizeof msg.bcc, value);
    } else if (MatchHeaderName(value, "X-To: ")) {
      // Changes only the displayed name; raw_to stays as the To line set it. If both are present,
      // the later one decides msg.to.
      copy_bounded(msg.to, name_or_address(value).c_str(), sizeof msg.to);
    } else if (MatchHeaderName(value, "Subject: ")) {
      copy_bounded(msg.subject, value, sizeof msg.subject);
    } else if (MatchHeaderName(value, "Date: ")) {
      ParseRfcDate(msg, value);
    } else if (MatchHeaderName(value, "Message-ID: ")) {
      if (real_id(value)) message_id = value;
    } else if (MatchHeaderName(value, "References: ")) {
      // Keeps the last real id of the list: "<a@x>,<b@y> <NOMSGID_1>" gives "<b@y>". After the
      // last id pos becomes npos, which ends the loop. In-Reply-To sets the same variable, so the
      // later of the two headers wins.
      std::string refs = value;
      for (char& ch : refs)
        if (ch == ',') ch = ' ';
      size_t pos = 0;
      while ((pos = refs.find_first_not_of(' ', pos)) != std::string::npos) {
        const size_t end = refs.find(' ', pos);
        const std::string id = refs.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (real_id(id)) reply_id = id;
        pos = end;
      }
    } else if (MatchHeaderName(value, "In-Reply-To: ")) {
      if (real_id(value)) reply_id = value;
    } else if (MatchHeaderName(value, "Sender: ") || MatchHeaderName(value, "X-Mailing-List: ")) {
      std::string address;
      name_or_address(value, &address);
      target = AreaByNewsgroupName(file_area, address.c_str(), target);
    }
    // Each header line, recognised or not, is also stored whole as a control line.
    lines.push_back("\001" + line);
  }

  // The configured newsgroup search has the last word on the area.
  target = AreaByNewsgroupSpec(file_area, msg, target);
  int index = area_index_of_number(target);
  if (index < 0) index = run.file_target;
  Area* area = g_area_catalog->AreaByIndex(index);
  char kludge[512];
  // Position 0 is left alone so that an "AREA:" line stays first. With both ids present, MSGID
  // goes to position 1 and REPLY to 2.
  size_t at = lines.empty() ? 0 : 1;
  if (!message_id.empty()) {
    // The kludges take the echo id of the final area, so they cannot be built before the target is
    // settled.
    MessageIdToKludge(message_id.c_str(), kludge, area->echoid(), "MSGID", sizeof kludge);
    lines.insert(lines.begin() + static_cast<long>(at++), kludge);
  }
  if (!reply_id.empty()) {
    MessageIdToKludge(reply_id.c_str(), kludge, area->echoid(), "REPLY", sizeof kludge);
    lines.insert(lines.begin() + static_cast<long>(at), kludge);
  }
  if (!msg.to[0]) copy_bounded(msg.to, "All", sizeof msg.to);
  // A message without any body line is not saved; a single empty line after the header's end is
  // enough to count as a body.
  if (body.empty()) return;

  run.target.Use(index);
  if (!run.target.area()) return;
  std::string text;
  for (const std::string& line : lines) text += line + "\r";
  for (const std::string& line : body) text += line + "\r";
  msg.txt = YSTRDUP(text.c_str());
  area->state |= kAreaImported;
  StatusPrintf("%s: %u", area->echoid(), run.counter);
  // Works on the finished text, so it belongs between setting txt and saving.
  FitTextToMaximumSize(msg);
  SaveMessage(*area, kSaveNew, msg);
  ClearMessage(msg);
}

void show_soup_error(const char* file) {
  WaitWindowPrintf(LangText(LangId::ERRORINSOUPFILE), file);
  ReadKeyTimeout(kErrorNoticeMs);
  ShowWaitWindow(nullptr);
}

// Reads one message file into its area; the messages imported.
uint32_t import_file(SoupFile& run, const char* path, SoupFormat format) {
  FILE* file = fsopen(path, "rb", g_config->file_share_mode);
  if (!file) return 0;
  MsgRecord* msg = NewMsgRecord();
  SoupMessageReader reader(file, format);
  std::string raw;
  // The counter runs on through the packet, so the file's share is a difference: 12 before and 15
  // after give 3.
  const uint32_t before = run.counter;
  // Both error results end only this file; messages already saved from it stay and are counted.
  for (;;) {
    const SoupMessageReader::Result r = reader.Next(raw);
    if (r == SoupMessageReader::kEnd) break;
    if (r == SoupMessageReader::kOutOfStep) {
      YLOG("! SOUP file %s: no \"#! rnews\" line at offset %ld; the rest is skipped.", path, std::ftell(file));
      show_soup_error(path);
      break;
    }
    if (r == SoupMessageReader::kTooLong) {
      ReportRefusedPacket("SOUP", std::string("a length in ") + path + " runs past the end of the file");
      break;
    }
    import_message(run, *msg, raw);
  }
  if (reader.skipped())
    YLOG("! SOUP file %s: %u message(s) longer than %u bytes passed over.", path, reader.skipped(),
         static_cast<unsigned>(kSoupBufferSize - 1));
  run.target.Close();
  FreeMsgRecord(msg);
  std::fclose(file);
  return run.counter - before;
}

}  // namespace

// Returns the number of message files found, not of messages; 0 also when nothing is configured or
// AREAS cannot be opened.
uint32_t ImportSoupPacket() {
  YTRACK("ImportSoupPacket");
  if (!g_config || !g_area_catalog) return 0;
  const ConfigRecord& c = *g_config;
  const char* dir = c.soup_import_dir;
  if (!*dir) return 0;
  char areas_path[kPathBufSize];
  if (!join_path(areas_path, dir, "AREAS", sizeof areas_path)) return 0;
  FILE* areas = fsopen(areas_path, "rt", c.file_share_mode);
  if (!areas) return 0;
  LoadCharsetPair("N/A", "N/A");

  uint32_t files = 0, messages = 0;
  SoupFile run;
  std::string line;
  // ch outlives the inner loop, so a last line without a line feed is still handled before EOF
  // ends the outer one.
  for (int ch = 0; ch != EOF;) {
    line.clear();
    // Characters beyond the limit are read and dropped, so the rest of an overlong line is not
    // taken for the next line.
    while ((ch = std::fgetc(areas)) != EOF && ch != '\n')
      if (line.size() < kAreasLineMax) line += static_cast<char>(ch);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    SoupAreaLine a;
    if (line.empty() || !ParseSoupAreasLine(line.c_str(), a)) continue;
    // The prefix becomes part of paths that are read and then deleted, so it is checked before any
    // path is built.
    if (!SoupPrefixNamesFile(a.prefix.c_str())) {
      ReportRefusedPacket("SOUP", "the prefix \"" + a.prefix + "\" in " + areas_path + " is no plain name");
      continue;
    }
    char msg_path[kPathBufSize], idx_path[kPathBufSize];
    if (!join_path(msg_path, dir, (a.prefix + ".MSG").c_str(), sizeof msg_path) ||
        !join_path(idx_path, dir, (a.prefix + ".IDX").c_str(), sizeof idx_path))
      continue;
    for (char& ch2 : a.name) ch2 = to_upper_cp437(ch2);
    int target = -1;
    run.area_line = false;
    run.area_name = a.name;
    // Mail goes to the configured e-mail area whatever name the AREAS line gives.
    if (a.kind == SoupKind::kMail) {
      target = AreaIndexByEcho(c.soup_email_area);
      run.area_name = c.soup_email_area;
    } else if (a.kind == SoupKind::kNews) {
      target = AreaIndexByEcho(a.name.c_str());
    }
    // News for an unknown "COMP.X" goes to the configured bad area, each message starting with
    // "AREA:COMP.X" to keep its intended place.
    if (target < 0 && a.kind != SoupKind::kNone) {
      target = AreaIndexByEcho(c.soup_bad_area);
      run.area_line = true;
    }
    if (target >= 0 && a.kind != SoupKind::kNone) {
      run.file_target = target;
      if (file_exists(msg_path)) ++files;
      messages += import_file(run, msg_path, a.format);
    }
    remove_file(msg_path);
    if (a.has_index) remove_file(idx_path);
  }
  std::fclose(areas);
  remove_file(areas_path);

  WriteTossLog(c.soup_toss_log);
  // The reply linker needs at least one message, while the areas are noted as scanned as soon as
  // one message file existed.
  if (messages) RunAfterImport(c.soup_replylinker);
  if (files) NoteAreasScanned();
  return files;
}
