// The header view: the six rows above the message body. Row 0 is the rule
// with the area's title and echo id, row 1 the number line with the reply
// links and the attributes, rows 2 and 3 the sender and the recipient with
// their addresses and dates, row 4 the subject, row 5 the closing rule with
// the sizes of attached files and of the message.
//
// The columns come from the configuration: N for the names, A for the
// addresses, D for the dates (made absolute at start-up; a negative one
// still counts from the right edge here).

#include <cstdio>
#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/map_path.h"
#include "app/core/run_values.h"
#include "app/lang/language_strings.h"
#include "app/output/header_text.h"
#include "app/reader/viewer.h"
#include "yall/datetime.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winout.h"
#include "yall/ystring.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr uint32_t kHitFrom = 0x01;
constexpr uint32_t kHitTo = 0x02;
constexpr uint32_t kHitSubject = 0x04;
constexpr size_t kSubjectShown = 199;

using namespace header_text;

bool switch_on(int index) { return g_config && g_config->switch_bytes[index]; }

// The size of each attached file under its name on row 4, on the rule row
// below it.
void draw_file_sizes(ywindow& window, const MsgRecord& msg, int subject_column, int attribute) {
  const int mode = g_config ? g_config->disp_attach_size : 2;
  if (!mode) return;
  const char* subject = msg.subject;
  size_t i = 0;
  const size_t length = std::strlen(subject);
  while (i < length) {
    while (i < length && subject[i] == ' ') ++i;
    if (i >= length) break;
    const size_t start = i;
    while (i < length && subject[i] != ' ') ++i;
    std::string word(subject + start, i - start);
    if (!word.empty() && word[0] == '^') word.erase(0, 1);
    if (word.empty()) continue;

    char path[kPathBufSize];
    const bool whole = (word.size() >= 2 && word[1] == ':') || word.rfind("\\\\", 0) == 0 || word[0] == '/';
    const char* inbound = g_config ? g_config->inbound_dir : "";
    std::snprintf(path, sizeof path, "%s%s", whole ? "" : inbound, word.c_str());
    MapPath(path, kMapPathIn);
    FileStatRecord st;
    char text[64];
    if (file_stat(path, st) != 0)
      std::snprintf(text, sizeof text, " %s ", LangText(LangId::NA));
    else if (mode == 1)
      std::snprintf(text, sizeof text, " %li ", static_cast<long>(st.size));
    else
      std::snprintf(text, sizeof text, " %lik ", static_cast<long>((st.size + 512) / 1024));
    window.print_at(5, subject_column + static_cast<int>(start) - 1, attribute, text);
  }
}

void draw_message_size(ywindow& window, const MsgRecord& msg, int width, int attribute) {
  const int mode = g_config ? g_config->disp_msg_size : 1;
  if (!mode || !msg.txt || !*msg.txt || editing_message) return;
  const size_t length = std::strlen(msg.txt);
  char text[64];
  if (mode == 2)
    std::snprintf(text, sizeof text, "%uk", static_cast<unsigned>((length + 512) / 1024));
  else if (mode == 3)
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(msg.visible_count));
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(length));
  window.print_at(5, 1, attribute, text);
  if (msg.gif[0]) {
    char gif[sizeof msg.gif + 1];
    copy_bounded(gif, msg.gif, sizeof gif);
    std::snprintf(text, sizeof text, "[GIF:%s]", gif);
    window.print_at(5, width - 1 - static_cast<int>(std::strlen(text)), attribute, text);
  }
}

}  // namespace

bool& MessageComposing() { return editing_message; }

YMsgHeaderView::YMsgHeaderView() = default;

YMsgHeaderView::~YMsgHeaderView() { close_view(); }

void YMsgHeaderView::open_view() {
  if (window.is_open()) return;
  window.r1 = top;
  window.c1 = left;
  window.r2 = top + height - 1;
  window.c2 = left + width - 1;
  window.box = box;
  window.border_attr = rule_attr;
  window.window_attr = window_attr;
  opened = window.open() == kWinOk;
}

void YMsgHeaderView::close_view() {
  if (window.is_open()) window.close();
  opened = 0;
}

void YMsgHeaderView::attach(Area* a, MsgRecord* m) {
  area = a;
  msg = m;
}

void YMsgHeaderView::paint() {
  if (!window.is_open() || !msg) return;
  const MsgRecord& m = *msg;
  const WindowRecord* w = window.window;
  const int W = w->c2 - w->c1 + 1 - 2 * w->border;
  const Columns c = columns(W);
  const bool inet = internet_area(area);
  const bool has_area = area && area->driver;

  window.clear();

  // Row 0: the rule, the title, the echo id ending one column before the
  // right edge, the rule character in the last column.
  const int set = box >= 0 && box < kBoxSetCount ? box : 0;
  const int line_char = BoxCharSets[set][kBoxTop];
  window.fill_region(0, 0, 0, W - 1, line_char, rule_attr);
  if (has_area) {
    window.print_at(0, 1, title_attr, title(*area).c_str());
    const std::string echo_id = echo(*area, m);
    window.print_at(0, W - 1 - static_cast<int>(echo_id.size()), title_attr, echo_id.c_str());
    window.fill_region(0, W - 1, 0, W - 1, line_char, rule_attr);
  }
  // Row 5: the closing rule.
  window.fill_region(5, 0, 5, W - 1, line_char, rule_attr);

  // Row 1: the number line, the bookmark and the mark.
  window.print_at(1, 0, window_attr, number_line(area, m, c).c_str());
  if (area && area->bookmark && area->bookmark == m.msgno) window.fill_region(1, 5, 1, 5, 0x11, highlight_attr);
  if (area && m.msgno && area->marked.PositionOf(m.msgno) > 0) window.fill_region(1, 7, 1, 7, 0x10, highlight_attr);

  // Rows 2 and 3: sender and recipient. The name field reaches to the
  // date column when the header holds Internet addresses.
  const uint32_t hits = m.search_hits[0];
  const bool from_rfc = m.raw_from[0] != 0;
  const bool to_rfc = m.raw_to[0] != 0;
  const int from_width = (inet || from_rfc ? c.date : c.address) - c.name;
  const int to_width = (inet || to_rfc ? c.date : c.address) - c.name;
  const std::string from = cut(person(m.raw_from, m.realby, m.from_addr, m.by), from_width);
  const std::string to = cut(person(m.raw_to, m.realto, m.to_addr, m.to), to_width);
  const bool from_lit = (hits & kHitFrom) || m.attr.has(kAttrFmu) ||
                        (m.attr.has(kAttrLoc) && (!g_config || switch_on(kSwitchHighlightLocal)));
  const bool to_lit = (hits & kHitTo) || m.attr.has(kAttrTou);
  window.print_at(2, 0, window_attr, LangText(LangId::FROMLABEL));
  window.print_at(2, c.name, from_lit ? highlight_attr : from_attr, from.c_str());
  window.print_at(3, 0, window_attr, LangText(LangId::TOLABEL));
  window.print_at(3, c.name, to_lit ? highlight_attr : to_attr, to.c_str());

  if (!inet) {
    const int address_width = c.date - c.address;
    if (!(from_rfc && (m.realby[0] || m.from_addr[0]))) {
      const std::string origin = m.orig_given[0] || m.orig.net ? address(m.orig, m.orig_given) : "";
      window.print_at(2, c.address, from_attr, fit(origin, address_width).c_str());
    }
    if (!(to_rfc && (m.realto[0] || m.to_addr[0])))
      window.print_at(3, c.address, to_attr, fit(destination(area, m), address_width).c_str());
  }
  const int date_field = W - c.date;
  window.print_at(2, c.date, from_attr, fit(date(m.written, c.date_width), date_field).c_str());
  window.print_at(3, c.date, to_attr, fit(date(m.arrived, c.date_width), date_field).c_str());

  // Row 4: the subject, or the file list of a file message.
  const char* label = LangText(file_message(m) ? LangId::FILELABEL : LangId::SUBJLABEL);
  const int label_width = static_cast<int>(std::strlen(label));
  std::string subject(m.subject, strnlen(m.subject, kSubjectShown));
  window.print_at(4, 0, window_attr, label);
  window.print_at(4, label_width, (hits & kHitSubject) ? highlight_attr : subject_attr,
                  fit(subject, W - label_width).c_str());

  if (m.attr.has(kAttrAtt)) draw_file_sizes(window, m, label_width, title_attr);
  draw_message_size(window, m, W, title_attr);

  // The closing rule names what the driver found damaged in this message,
  // over the sizes: its names or text may be blank or cut because of it.
  const char* damage = has_area && m.msgno ? area->driver->damage_found(m.msgno) : nullptr;
  if (damage) window.print_at(5, 1, highlight_attr, cut(std::string(" damaged header: ") + damage + " ", W - 2).c_str());
}
