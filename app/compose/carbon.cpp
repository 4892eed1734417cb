// Carbon copies: reading the recipients of the "CC:" lines (and of list
// files), making one copy of the message per recipient and writing the
// list that takes the place of the "CC:" lines.

#include "app/compose/carbon.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/lang/language_strings.h"
#include "app/text/parser.h"
#include "app/ui/compose_menus.h"
#include "app/ui/menu_hooks.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr size_t kToNameSize = 36;    // a copy's to-name: at most 35 characters
constexpr int kListFileLine = 256;    // a list file's lines: at most 255 characters
constexpr int kLookupTopRow = 6;      // the browser opens below the header
constexpr const char kNameAndAddress[] = "%s  %u:%u/%u.%u";

enum ListMode : int32_t { kListRemove, kListHidden, kListVisible, kListNames, kListKeep };

struct Recipient {
  std::string name;
  bool hidden;
};

// The copies made so far, grown one record at a time.
struct CopyArray {
  MsgRecord* records = nullptr;
  int count = 0;

  void add(const MsgRecord& copy) {
    records = YREALLOC(MsgRecord, records, count + 1);
    records[count++] = copy;
  }
};

void show_header(MsgRecord& msg) {
  if (menu_hooks.redraw_header) menu_hooks.redraw_header(msg);
}

bool ask(MsgRecord& msg) {
  if (carbon_copy_hooks().ask) return carbon_copy_hooks().ask(msg);
  MenuBuilder menu;
  return CarbonCopyMenu(menu, msg) == 1;
}

void show_status() { SetStatusText(LangText(LangId::PROCESSINGCARBONCOPIES)); }

void collect(const char* text, bool in_file, bool hidden_file, std::vector<Recipient>& out);

// The recipients of a list file in the home directory.
void collect_file(const char* name, bool hidden, std::vector<Recipient>& out) {
  char path[kPathBufSize];
  if (!join_path(path, g_config->home_dir, name)) return;
  yfile file;
  if (!file.fopen(path, "rt", g_config->file_share_mode)) return;
  char line[kListFileLine];
  while (file.fgets(line, sizeof line)) collect(line, true, hidden, out);
}

// The entries of a line, split at commas.
void collect(const char* text, bool in_file, bool hidden_file, std::vector<Recipient>& out) {
  std::string line(text);
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    std::string entry = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const char* p = skip_blanks_const(entry.c_str());
    bool hidden = hidden_file;
    if (*p == '#') {
      hidden = true;
      p = skip_blanks_const(p + 1);
    }
    std::string name(p);
    name.erase(std::strlen(trim_right(name.data())));
    if (name.empty() && in_file) return;
    if (name[0] == '@') {
      if (!in_file) {
        std::string file(name.c_str() + 1);
        collect_file(skip_blanks_const(file.c_str()), hidden, out);
      }
    } else if (!name.empty()) {
      out.push_back({name, hidden});
    }
    if (comma == std::string::npos) return;
    start = comma + 1;
  }
}

// Makes the copy of one recipient; true when it was accepted.
bool make_copy(const Area& area, MsgRecord& msg, const Recipient& r, CopyArray& copies) {
  MsgRecord* copy = NewMsgRecord();
  *copy = msg;
  copy->dest.reset();
  copy->odest.reset();
  copy_bounded(copy->to, r.name.c_str(), kToNameSize);
  copy->attr.set(kAttrNwm);
  show_header(*copy);

  char name[128];
  copy_bounded(name, r.name.c_str(), sizeof name);
  ftn_node_address address = area.context->aka.address;
  uint32_t type = area.driver->type;
  if (type & kAreaNet) {
    address = copy->orig;
    if (carbon_copy_hooks().lookup)
      carbon_copy_hooks().lookup(*copy, address, name, kLookupTopRow, LangText(LangId::SELECTCARBONCOPYDESTIN));
    else
      address.reset();
  }
  show_status();
  // A list file or the nodelist may hold a stray CR or 0x01; the name goes
  // into a header field and a line of the list.
  for (char* p = name; *p; ++p)
    if (*p == '\r' || *p == '\n' || *p == '\001') *p = ' ';

  bool accepted = (address.net != 0 || (type & kAreaLocal)) &&
                  (address.compare(msg.dest) != 0 || strcasecmp(name, msg.to) != 0);
  if (accepted) {
    copy->dest = address;
    copy->odest = address;
    copy->attr.assign(kAttrTou, !r.hidden);
    copy_bounded(copy->to, name, kToNameSize);
    copies.add(*copy);
  }
  // The record shares the message's owned parts: only its block is freed.
  YFREE(copy);
  return accepted;
}

// Whether a format's conversions are those of expected, one letter each:
// 's' a text, 'u' a number ("%%" aside). A language file may replace the
// name-and-address text; one with other conversions is not used as a format.
bool conversions_are(const char* format, const char* expected) {
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (*++p == '%') continue;
    p += std::strspn(p, "-+ #0123456789.");
    char c = *p;
    if (c == 's' && *expected == 's') {
      ++expected;
    } else if (c && std::strchr("diouxX", c) && *expected == 'u') {
      ++expected;
    } else {
      return false;
    }
  }
  return *expected == '\0';
}

std::string name_and_address(const char* name, const ftn_node_address& a) {
  const char* text = LangText(LangId::NAMEANDADDRESS);
  std::string format = std::string("CC: ") + (conversions_are(text, "suuuu") ? text : kNameAndAddress);
  char line[512];
  std::snprintf(line, sizeof line, format.c_str(), name, a.zone, a.net, a.node, a.point);
  return line;
}

// Writes the list of recipients after cursor by the list setting.
void write_list(const MsgRecord& msg, const CopyArray& copies, MsgLine* cursor) {
  int32_t mode = g_config->cc_list_mode;
  if (mode == kListHidden || mode == kListVisible) {
    auto add = [&](const char* name, const ftn_node_address& a) {
      std::string text = name_and_address(name, a);
      if (mode == kListHidden)
        cursor = InsertKludge(cursor, ("\001" + text).c_str(), 1);
      else
        cursor = InsertTextLine(cursor, text.c_str(), 1);
    };
    add(msg.to, msg.dest);
    for (int i = 0; i < copies.count; ++i)
      if (copies.records[i].attr.has(kAttrTou)) add(copies.records[i].to, copies.records[i].dest);
    return;
  }
  if (mode != kListNames) return;
  const std::string start = "CC: ";
  std::string line = start + msg.to;
  for (int i = 0; i < copies.count; ++i) {
    const MsgRecord& copy = copies.records[i];
    if (!copy.attr.has(kAttrTou)) continue;
    size_t name_length = std::strlen(copy.to);
    if (static_cast<int64_t>(name_length + line.size() + 2) < g_config->disp_margin) {
      if (line.size() > start.size()) line += ", ";
      line += copy.to;
    } else {
      cursor = InsertTextLine(cursor, line.c_str(), 1);
      line = start + copy.to;
    }
  }
  InsertTextLine(cursor, line.c_str(), 1);
}

}  // namespace

CarbonCopyHooks& carbon_copy_hooks() {
  static CarbonCopyHooks hooks;
  return hooks;
}

int ProcessCarbonCopies(Area& area, MsgRecord& msg, MsgRecord** copies_out) {
  YTRACK("ProcessCarbonCopies");
  *copies_out = nullptr;
  MsgLine* head = InsertTextLine(msg.lines, "", 0);
  head->type = 0;
  const msg_attribute_set saved = msg.attr;
  CopyArray copies;
  MsgLine* insertion = nullptr;
  bool changed = false;

  if (!(area.driver->type & kAreaEcho)) {
    MsgLine* line = head->next;
    while (line) {
      MsgLine* next = line->next;
      if (!line->text || strncasecmp(line->text, "CC:", 3) != 0) {
        line = next;
        continue;
      }
      if (copies.count == 0) {
        msg.attr.set(kAttrNwm);
        AttrUnion(msg.attr, g_config->attr_cc);
        show_header(msg);
        if (!ask(msg)) break;
        insertion = line->prev;
      }
      show_status();
      std::string text(line->text + 3);
      if (g_config->cc_list_mode != kListKeep) {
        RemoveLine(line);
        msg.lines = head->next;
        changed = true;
      }
      std::vector<Recipient> recipients;
      collect(text.c_str(), false, false, recipients);
      for (const Recipient& r : recipients) make_copy(area, msg, r, copies);
      line = next;
    }
    if (copies.count && insertion && g_config->cc_list_mode != kListRemove && g_config->cc_list_mode != kListKeep) {
      write_list(msg, copies, insertion);
      changed = true;
    }
  }

  msg.lines = head->next;
  RemoveLine(head);
  msg.attr = saved;
  if (changed) BuildVisibleLines(&area, msg, -1, -1, -1);
  // The copies were taken while the list was being changed; they share
  // what the message holds now.
  for (int i = 0; i < copies.count; ++i) {
    copies.records[i].lines = msg.lines;
    copies.records[i].visible = msg.visible;
    copies.records[i].visible_count = msg.visible_count;
  }
  *copies_out = copies.records;
  return copies.count;
}
