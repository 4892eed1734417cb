// The two reports on the current area: the user list (each sender once,
// with the address, in the layout of the nodelist user list) and the PATH
// report (each origin address once, with the sender and the PATH lines the
// message travelled with). Both read the area from the newest message down
// and leave the reading position where it was.

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "app/lang/language_strings.h"
#include "app/reader/position.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/text/message_io.h"
#include "app/ui/prompts.h"
#include "app/ui/wait_window.h"
#include "app/ui/waiting_key.h"
#include "yall/checksum.h"
#include "yall/ftnaddr.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr size_t kNameSize = 260;

// A record of the report's own, so that the reader's message stays shown.
struct ScratchRecord {
  MsgRecord* msg = NewMsgRecord();
  ~ScratchRecord() { FreeMsgRecord(msg); }
};

// The status text and the meter of one step; false when Esc is waiting (the
// report stops there, what it wrote stays).
bool step(uint32_t n, uint32_t count, uint32_t meter, const char* title) {
  char status[80];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(status, sizeof status, LangText(LangId::READINGMSGOF), n, count);
#pragma GCC diagnostic pop
  SetStatusText(status);
  ProgressMeter(kProgressUpdate, -1, meter, count, title);
  return ReadWaitingKey() != kKeyEsc;
}

// Asks for the report's file name (the setting is the edit buffer and keeps
// what was typed) and runs the writer on it joined to the home directory,
// with the reading position put back afterwards.
void run_report(char* setting, LangId title, void (*writer)(const char*)) {
  Area* area = CurrentArea();
  if (!area || !area->driver || area->msgnos.count <= 0 || !g_config) return;
  const uint32_t position = area->driver->lastread_index;
  if (InputFileName(setting, kNameSize, LangText(title), kReaderHelp)) {
    char path[kPathBufSize];
    if (add_path_copy(path, g_config->home_dir, setting, sizeof path)) writer(path);
  }
  SetReadingPosition(*area, position);
}

// The text of a PATH line after its control character and "PATH:".
const char* path_value(const char* text) {
  if (*text == '\x01') ++text;
  return std::strncmp(text, "PATH:", 5) == 0 ? text + 5 : text;
}

}  // namespace

void WriteUserList(const char* path) {
  Area* area = CurrentArea();
  if (!area || !g_config) return;
  yfile file;
  if (!file.fopen(path, "ab", g_config->file_share_mode)) return;
  const uint32_t count = static_cast<uint32_t>(area->msgnos.count > 0 ? area->msgnos.count : 0);
  const char* title = LangText(LangId::USERLISTPROGRESS);
  ProgressMeter(kProgressOpen, -1, 0, count, title);
  // Senders are told apart by the CRC of their names, as the lists that
  // read this file do.
  std::vector<bool> seen(65536, false);
  ScratchRecord scratch;
  MsgRecord& msg = *scratch.msg;
  for (uint32_t n = count; n >= 1; --n) {
    if (!step(n, count, count - n + 1, title)) break;
    if (!ReadMessage(*area, msg, area->msgnos.numbers[n - 1],
                     g_config->disp_margin > 0 ? g_config->disp_margin : ReaderWrapWidth(), 0))
      continue;
    const uint16_t crc = strcrc16(msg.by, false, 0);
    if (seen[crc]) continue;
    seen[crc] = true;
    char name[sizeof msg.by + 2];
    name_to_last_first(name, msg.by);
    char address[kFtnAddressTextSize + sizeof msg.orig_domain + 1];
    msg.orig.print(address, msg.orig_domain, kFtnPrintDomainBehind);
    file.printf("%-36.36s%24.24s\r\n", name, address);
  }
  ProgressMeter(kProgressClose, -1, 0, 0, nullptr);
  file.fclose();
}

void WritePathReport(const char* path) {
  Area* area = CurrentArea();
  if (!area || !area->driver || !g_config) return;
  yfile file;
  if (!file.fopen(path, "wt", platform::kShareDenyNone)) return;
  const uint32_t count = static_cast<uint32_t>(area->msgnos.count > 0 ? area->msgnos.count : 0);
  const uint32_t last = area->driver->lastread_index > 0 ? area->driver->lastread_index : 1;
  const char* title = LangText(LangId::GENERATINGPATHREPORT);
  ProgressMeter(kProgressOpen, -1, 0, count, title);
  std::vector<ftn_full_address> seen;
  ScratchRecord scratch;
  MsgRecord& msg = *scratch.msg;
  for (uint32_t n = count; n >= last && n >= 1; --n) {
    if (!step(n, count, n, title)) break;
    if (!ReadMessage(*area, msg, area->msgnos.numbers[n - 1], ReaderWrapWidth(), 0)) continue;
    ftn_full_address origin(msg.orig);
    origin.domain = msg.orig_domain;
    bool known = false;
    for (const ftn_full_address& a : seen) known |= a.compare(origin, false) == 0;
    if (known) continue;
    seen.push_back(origin);
    char name[sizeof msg.realby];
    copy_bounded(name, msg.realby[0] ? msg.realby : msg.by, sizeof name);
    for (char* p = name; *p; ++p)
      if (*p == ' ') *p = '_';
    file.printf("%s  %s  ", name, origin.print(kFtnPrintDomainBehind));
    for (const MsgLine* line = msg.lines; line; line = line->next)
      if ((line->kind & KindPath) && line->text) file.printf("%s", path_value(line->text));
    file.printf("\n");
  }
  ProgressMeter(kProgressClose, -1, 0, 0, nullptr);
  file.fclose();
}

void UserListCmd() { run_report(g_config ? g_config->userlist_file : nullptr, LangId::USERLISTFILENAME, WriteUserList); }

void PathReportCmd() {
  run_report(g_config ? g_config->path_report_file : nullptr, LangId::GENERATINGPATHREPORT, WritePathReport);
}
