// The reader's file request: the names of requestable files in the current
// message (file announcements and file lists) are offered in a pick list;
// the ones ticked are appended with their descriptions to "files.bbs" in
// the inbound directory and requested from the message's sender by a
// file-request netmail in the file-request area.

#include "app/reader/file_request.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <strings.h>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/compose/edit_loop.h"
#include "app/compose/file_scan.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/lang/language_strings.h"
#include "app/reader/position.h"
#include "app/reader/position_load.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_loop.h"
#include "app/reader/start_commands.h"
#include "app/scan/current_area.h"
#include "app/screens/arealist.h"
#include "app/ui/ui_colours.h"
#include "app/ui/wait_window.h"
#include "yall/fatal.h"
#include "yall/helpview.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strpick.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winout.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// A line with one of these type bits is not scanned for file names.
constexpr uint32_t kSkippedLines = LineTearline | LineOrigin | LineKludge | LineHidden;

const char* sender_name(const MsgRecord& msg) { return msg.realby[0] ? msg.realby : msg.by; }

// The fixed layout is shared with split_entry and the pick list: column 0 is blank for the tag,
// the name takes 12 columns, and the description starts after a gap. Longer names and descriptions
// are cut.
std::string list_entry(const char* name, const char* description) {
  char row[160];
  std::snprintf(row, sizeof row, " %-12.12s          %-52.52s ", name, description);
  return row;
}

// Collects rows in a fixed order: the message's own GIF name, the names the scanner finds in the
// visible lines, then the FILES row. The result can be empty only when kFreqNoFiles is set.
std::vector<std::string> requestable_files(const MsgRecord& msg, int first_shown) {
  std::vector<std::string> extensions;
  if (g_config)
    for (const ArchiveExtension& e : g_config->archive_exts) extensions.emplace_back(e.text);
  RequestableFileScanner scanner(extensions);
  const int32_t flags = g_config ? g_config->freq_flags : kFreqFromTop;
  if (msg.gif[0]) {
    const std::string gif = PlainFileName((std::string(msg.gif) + ".GIF").c_str());
    if (!gif.empty()) scanner.entries.push_back(list_entry(gif.c_str(), sender_name(msg)));
  }
  // Without kFreqFromTop the scan starts at the line at the top of the screen, so scrolling down
  // leaves out earlier files.
  const int start = (flags & kFreqFromTop) ? 0 : first_shown;
  for (int i = start; msg.visible && i < msg.visible_count && msg.visible[i]; ++i) {
    const MsgLine* line = msg.visible[i];
    if (line->type & kSkippedLines) continue;
    scanner.line(line->text ? line->text : "");
  }
  if (!(flags & kFreqNoFiles)) {
    char text[200];
    std::snprintf(text, sizeof text, LangText(LangId::FILELISTFROM), sender_name(msg));
    scanner.entries.push_back(list_entry("FILES", text));
  }
  return scanner.entries;
}

// The pick list's title callback takes no arguments, so the text reaches it through this variable,
// set before PickString runs.
const char* g_pick_title = "";
void pick_title() { WindowBorderText(g_pick_title, 0, -1, UiColour(kColourLists, kRoleTitle)); }

// The chosen name and the rest of a pick-list row (its first character is
// the tag position).
void split_entry(const std::string& row, std::string& name, std::string& rest) {
  // The search starts at 1 to step over the tag column. For " GAMES.ZIP   ..." the blank is found
  // at 10, and the 9 characters from 1 are the name.
  const size_t end = row.find(' ', 1);
  name = row.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  rest = end == std::string::npos ? std::string() : row.substr(row.find_first_not_of(' ', end) == std::string::npos
                                                                    ? row.size()
                                                                    : row.find_first_not_of(' ', end));
}

// Step 7: the pick list and "files.bbs". False when the user left with Esc.
bool pick_requested(MsgRecord& msg, std::vector<std::string>& entries) {
  // Every row still starts with a blank here, so comparing whole rows orders them by name,
  // whatever the case.
  if ((g_config ? g_config->freq_flags : 0) & kFreqSort)
    std::sort(entries.begin(), entries.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  // These pointers lead into the strings of entries, where the tags are read back afterwards;
  // entries must not grow or be reordered while the list is in use.
  std::vector<char*> strings;
  for (std::string& e : entries) strings.push_back(e.data());
  strings.push_back(nullptr);
  const int rows = Video().rows;
  int shown = static_cast<int>(entries.size());
  // On a 25-row screen at most 15 entries show at once; a very low screen still gets one.
  if (shown > rows - 10) shown = rows - 10 > 1 ? rows - 10 : 1;
  g_pick_title = LangText(LangId::REQUESTABLEFILES);
  SetStatusText(LangText(LangId::PICKFILESTOREQUEST));
  const int help_before = SetHelpCategory(3013);
  const int tag_before = PickTagChar;
  PickTagChar = '+';
  const int chosen = PickString(6, 0, 6 + shown + 1, -1, UiBox(kColourLists), UiColour(kColourLists, kRoleBorder),
                                UiColour(kColourLists, kRoleWindow), UiColour(kColourLists, kRoleInput),
                                strings.data(), 0, pick_title);
  // Tag character and help category are put back before the Esc check, so both ways out restore
  // them.
  PickTagChar = tag_before;
  SetHelpCategory(help_before);
  if (chosen < 0) return false;

  char path[kPathBufSize];
  FILE* list = nullptr;
  if (join_path(path, g_config ? g_config->inbound_dir : "", "files.bbs", sizeof path))
    list = fsopen(path, "at", g_config ? g_config->file_share_mode : 0x40);
  // A list file that cannot be opened does not stop the request: after the notice only the writing
  // to it is left out.
  if (!list) {
    char notice[kPathBufSize + 40];
    std::snprintf(notice, sizeof notice, LangText(LangId::COULDNTOPEN), path);
    ShowWaitWindow(notice);
    ReadKeyTimeout(10000);
    ShowWaitWindow(nullptr);
  }
  std::string subject;
  auto request = [&](const std::string& row) {
    std::string name, rest;
    split_entry(row, name, rest);
    // The row's padding is no part of the description.
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    msg.attr.set(kAttrFrq);
    // A name that would take the subject past 1300 characters is left out of both the subject and
    // the list file.
    if (subject.size() + name.size() + 1 > 1300) return;
    subject += name + " ";
    if (list) std::fprintf(list, "%-12s %s\n", name.c_str(), rest.c_str());
  };
  bool any = false;
  for (const std::string& row : entries)
    if (!row.empty() && row[0] != ' ') {
      request(row);
      any = true;
    }
  // With nothing ticked, the row chosen in the list is requested. The index fits because the sort
  // came before the list was built.
  if (!any) request(entries[static_cast<size_t>(chosen)]);
  while (!subject.empty() && subject.back() == ' ') subject.pop_back();
  copy_bounded(msg.subject, subject.c_str(), sizeof msg.subject);
  if (list) std::fclose(list);
  return true;
}

// Step 8: the request as a reply to the message in the file-request area.
void make_request(MsgRecord& msg) {
  reader_state().body_top = 0;
  compose_state().body_view_start = 0;
  HexViewOff();
  Area& here = *CurrentArea();
  const uint32_t reading = CurrentAreaNumber();
  // The target starts as the area being read, gives way to the configured request area if that is
  // in the list, and is then offered in the picker unless freq_direct is set.
  int64_t target = reading;
  if (here.context && here.context->filerequest_area[0]) {
    const int index = AreaIndexByEcho(here.context->filerequest_area);
    if (index >= 0) target = AreaIdByIndex(index);
  }
  if (!(here.context && here.context->freq_direct)) {
    uint32_t bar = static_cast<uint32_t>(target);
    target = PickArea(LangText(LangId::FILEREQUESTINAREA), 6, &bar);
    // Leaving the picker ends the request before the current area has been switched.
    if (target < 0) return;
  }
  const uint32_t number = static_cast<uint32_t>(target);
  SetCurrentAreaById(number);
  if (number != reading) OpenArea(*CurrentArea());
  const bool fast = g_config && (g_config->freq_flags & kFreqFast);
  if (fast) compose_state().unattended = true;
  // The first route whose "to" equals the sender's address replaces it with its "from", before
  // ReplyMsg takes up the record.
  if (g_config)
    for (const FreqRoute& route : g_config->freq_routes)
      if (msg.orig.compare(route.to) == 0) {
        msg.orig = route.from;
        break;
      }
  ReplyMsg();
  compose_state().unattended = false;
  // Goes by the area that is current after the reply, and closes it only if it is not the one
  // being read, which has to stay open.
  if (CurrentAreaNumber() != reading) {
    CloseArea(*CurrentArea());
    SetCurrentAreaById(reading);
  }
}

}  // namespace

// Works on the reader's own record: the steps write the subject, attributes and address of the
// request into msg, and the reload at the end brings back the stored message, whether a request
// was made or not.
void FileRequest(MsgRecord& msg) {
  YTRACK("FileRequest");
  Area* area = CurrentArea();
  // Saved because make_request sets body_top to 0; it is put back after the reload so the user
  // returns to the same lines.
  const int first_shown = reader_state().body_top;
  if (area && area->msgnos.count > 0 && msg.visible_count > 0) {
    ShowWaitWindow(LangText(LangId::WAIT));
    std::vector<std::string> entries = requestable_files(msg, first_shown);
    ShowWaitWindow(nullptr);
    bool go_on = true;
    if (entries.empty()) {
      ShowWaitWindow(LangText(LangId::NOREQUESTABLEFILESWERE));
      // Only Enter goes on to a request without picked files; another key or the timeout drops it.
      go_on = ReadKeyTimeout(10000) == kKeyEnter;
      ShowWaitWindow(nullptr);
      if (go_on) msg.attr.set(kAttrFrq);
    } else {
      go_on = pick_requested(msg, entries);
    }
    if (go_on) make_request(msg);
  }
  if (keyboard_state.quit) LeaveReader();
  if (Area* current = CurrentArea()) LoadMessage(*current, msg, ReaderWrapWidth());
  reader_state().body_top = first_shown;
  reading_state().repaint = true;
}
