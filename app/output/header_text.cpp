// The header texts shared by the header view and the printed header; see
// header_text.h.

#include "app/output/header_text.h"

#include <cstdio>
#include <cstring>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/switch_keywords.h"
#include "app/lang/language_strings.h"
#include "yall/datetime.h"
#include "yall/ftnaddr.h"
#include "yall/ystring.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// Without a configuration each switch reads as off, so raw_numbers() is then true and numbers show
// as the base stores them.
bool switch_on(int index) { return g_config && g_config->switch_bytes[index]; }
// Message numbers as the base has them, rather than positions in the area.
bool raw_numbers() { return !switch_on(kSwitchRelativeNumbers); }

// A link as the number line shows it: the number itself, or its position
// in the area (0 for a message that is not there).
uint32_t shown_number(const Area* area, uint32_t number) {
  if (raw_numbers()) return number;
  return area ? static_cast<uint32_t>(area->msgnos.PositionOf(number)) : 0;
}

}  // namespace

namespace header_text {

// Cut to width, or padded with blanks to it.
std::string fit(std::string text, int width) {
  // The clamp comes before the cast: a negative int turned into size_t would be a huge length, and
  // resize would throw.
  if (width < 0) width = 0;
  text.resize(static_cast<size_t>(width), ' ');
  return text;
}

std::string cut(std::string text, int width) {
  if (width < 0) width = 0;
  // Unlike fit, this leaves shorter text at its own length.
  if (text.size() > static_cast<size_t>(width)) text.resize(static_cast<size_t>(width));
  return text;
}

std::string trimmed_end(std::string text) {
  const size_t end = text.find_last_not_of(' ');
  // Text that is empty or holds only blanks has no last other character, so it is erased from 0
  // and comes back empty. Tabs and other white space stay.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

std::string address(const ftn_node_address& a) {
  char buffer[kFtnAddressTextSize];
  return a.print(buffer, nullptr, 0);
}

// An address the message wrote with a number out of range shows as written.
std::string address(const ftn_node_address& a, const char* given) {
  // given must not be null, since its first byte decides between the two forms.
  return *given ? std::string(given) : address(a);
}

// The 0 for a missing area or driver has no kind bit set, so tests such as internet_area() and the
// net test in destination() simply fail.
uint32_t area_type(const Area* area) { return area && area->driver ? area->driver->type : 0; }
bool internet_area(const Area* area) { return area_type(area) & (kAreaEmail | kAreaNews); }

Columns columns(int width) {
  // With these defaults and a width of 80 the date starts at 60. That leaves 36 characters for the
  // name, 16 for the address and 20 for the date.
  Columns c{8, 44, -20, 20, width};
  if (g_config) {
    c.name = g_config->hdr_name_pos;
    c.address = g_config->hdr_node_pos;
    c.date = g_config->hdr_date_pos;
    c.date_width = g_config->hdr_date_len;
  }
  // This has to come before hold, which would take a date column still negative for one too far
  // left and move it to the address column.
  if (c.date < 0) c.date += width;
  // Columns out of order would give negative field widths: each is held
  // within the row and behind the one before it.
  auto hold = [width](int v, int low) { return v < low ? low : (v > width ? width : v); };
  // The order matters, as each call uses the column held just before as its lower bound. With
  // width 80, name 8, address 90 and date 60, the address becomes 80 and the date is pushed up to
  // 80, so the name field takes 72 and the other two are empty.
  c.name = hold(c.name, 0);
  c.address = hold(c.address, c.name);
  c.date = hold(c.date, c.address);
  // A width of 0 makes date() return an empty text.
  if (c.date_width < 0) c.date_width = 0;
  return c;
}

// The sender or recipient text: the real name with the Internet address
// when the message came with an RFC header, else the name.
std::string person(const char* raw, const char* real, const char* inet, const char* name) {
  char buffer[300];
  if (*raw && *real) {
    std::snprintf(buffer, sizeof buffer, "%s <%s>", real, inet);
    return buffer;
  }
  // With an RFC header the real name must be empty here, so the Internet address is used, or the
  // plain name when that is empty too. Without one the Internet address is ignored, even if it is
  // set.
  if (!*raw || !*inet) return *real ? real : name;
  return inet;
}

// The area must have a driver, because it is dereferenced at once; FormatPrintHeader calls this
// only after checking.
std::string title(const Area& area) {
  const ymo_area& d = *area.driver;
  std::string description = trimmed_end(d.description() ? d.description() : "");
  const int shown = g_config ? g_config->disp_area_number : 1;
  char buffer[300];
  // Setting 2 shows the board number even when it is 0, setting 1 only when it is not 0, and other
  // values leave it out.
  if (shown == 2 || (shown == 1 && d.board != 0))
    std::snprintf(buffer, sizeof buffer, " [%u] %s ", d.board, description.c_str());
  else
    std::snprintf(buffer, sizeof buffer, " %s ", description.c_str());
  std::string title = trimmed_end(buffer);
  std::string own;
  if (internet_area(&area))
    own = area.context ? area.context->internet_address : (g_config ? g_config->internet_address : "");
  else
    own = address(d.aka);
  return title + " (" + own + ") ";
}

std::string echo(const Area& area, const MsgRecord& msg) {
  char buffer[200];
  if (msg.area_echoid && *msg.area_echoid)
    std::snprintf(buffer, sizeof buffer, " %s (%s) ", area.echoid(), msg.area_echoid);
  else
    std::snprintf(buffer, sizeof buffer, " %s ", area.echoid());
  return buffer;
}

std::string number_line(const Area* area, const MsgRecord& msg, const Columns& c) {
  char buffer[64];
  // The label is padded or cut to five characters, so the prefix is 8 characters wide in any
  // language.
  std::snprintf(buffer, sizeof buffer, " %-5.5s: ", LangText(LangId::MSGCOLUMN));
  std::string line = buffer;
  // A message with this attribute is not yet among the area's numbers, so the count is raised by
  // one and it takes the last position: in an area of 10 it shows as 11 of 11.
  const bool unsaved = msg.attr.has(kAttrNwm);
  const uint32_t count = (area ? static_cast<uint32_t>(area->msgnos.count) : 0) + (unsaved ? 1 : 0);
  if (raw_numbers()) {
    std::snprintf(buffer, sizeof buffer, "#%lu [%u]", static_cast<unsigned long>(msg.msgno), count);
  } else {
    const uint32_t position = unsaved ? count : shown_number(area, msg.msgno);
    std::snprintf(buffer, sizeof buffer, "%u %s %u", position, LangText(LangId::OF), count);
  }
  line += buffer;
  if (msg.reply_to) {
    std::snprintf(buffer, sizeof buffer, " -%lu", static_cast<unsigned long>(shown_number(area, msg.reply_to)));
    line += buffer;
  }
  // Only the first link shown gets the plus sign, and a link of 0 does not use it up: 5, 0 and 9
  // print as " +5 9".
  const char* prefix = "+";
  auto reply = [&](uint32_t number) {
    if (!number) return;
    std::snprintf(buffer, sizeof buffer, " %s%lu", prefix, static_cast<unsigned long>(shown_number(area, number)));
    line += buffer;
    prefix = "";
  };
  reply(msg.reply_first);
  for (uint32_t more : msg.reply_more) reply(more);
  if (msg.reply_next) {
    std::snprintf(buffer, sizeof buffer, " *%lu", static_cast<unsigned long>(shown_number(area, msg.reply_next)));
    line += buffer;
  }

  ystring attributes;
  AttrToText(msg.attr, attributes);
  const std::string attr = cut(attributes.c_str(), c.width - c.address);
  // The 8 is the width of the label prefix. With the default columns this gives 44, so the
  // attributes start at the address column.
  const int number_room = c.address - c.name + 8;
  if (static_cast<int>(line.size()) > number_room) {
    // A line with many links gives way to the attributes: at width 80 with 10 characters of
    // attributes it is cut to 69, and the blank and the attributes fill the row.
    line = trimmed_end(cut(line, c.width - 1 - static_cast<int>(attr.size()))) + " ";
  } else {
    line = fit(line, number_room);
  }
  return fit(line + attr, c.width);
}

std::string destination(const Area* area, const MsgRecord& msg) {
  if (!(area_type(area) & kAreaNet) || msg.dest.net == 0) return "";
  std::string text = address(msg.dest, msg.dest_given);
  // Only net and node are compared, so a difference in zone or point alone adds nothing.
  if (msg.odest.net != 0 && (msg.odest.net != msg.dest.net || msg.odest.node != msg.dest.node)) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %s %u/%u", LangText(LangId::VIA), msg.odest.net, msg.odest.node);
    text += buffer;
  }
  return text;
}

std::string date(uint32_t when, int width) {
  if (!when || width <= 0) return "";
  // The extra byte is for the terminating NUL; the buffer is cut back to the text's real length
  // afterwards.
  std::string buffer(static_cast<size_t>(width) + 1, '\0');
  format_time(buffer.data(), buffer.size(), LangText(LangId::DATETIMEFORMAT), seconds_to_tm(static_cast<yseconds>(when)));
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

bool file_message(const MsgRecord& msg) {
  return msg.attr.has(kAttrAtt) || msg.attr.has(kAttrFrq) || msg.attr.has(kAttrUrq);
}

}  // namespace header_text
