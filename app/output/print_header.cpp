// The printed header block; see print_header.h.

#include "app/output/print_header.h"

#include <cstring>

#include "app/area/area.h"
#include "app/config/colour_defaults.h"
#include "app/lang/language_strings.h"
#include "app/output/header_text.h"
#include "app/ui/ui_colours.h"
#include "yall/video.h"
#include "ymb3/msgrecord.h"

using namespace header_text;

namespace {

// The most bytes of the subject that are looked at. The limit also bounds the search for its NUL;
// the row width then cuts the text further.
constexpr size_t kSubjectPrinted = 200;

// Puts text over line from column on, as far as the line reaches.
void overlay(std::string& line, int column, const std::string& text) {
  // The line never grows: text beyond its end is dropped. A negative column, which an echo id
  // wider than the row produces, leaves the line untouched.
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t at = static_cast<size_t>(column) + i;
    if (column < 0 || at >= line.size()) break;
    line[at] = text[i];
  }
}

std::string rule(int width) {
  // A box number outside the table falls back to set 0, so the index into BoxCharSets stays valid.
  const int box = UiBox(kColourReader);
  const int set = box >= 0 && box < kBoxSetCount ? box : 0;
  return std::string(static_cast<size_t>(width > 0 ? width : 0), static_cast<char>(BoxCharSets[set][kBoxTop]));
}

// The sender or recipient line: label, person, address (unless the person
// spans the address field), date.
std::string person_line(const char* label, const std::string& person_text, const std::string& address_text,
                        bool spans, uint32_t when, const Columns& c) {
  // The label is added unpadded while the fields behind it are measured from c.name, so the
  // columns line up only when the label is as wide as c.name.
  std::string line = label;
  if (spans) {
    line += fit(person_text, c.date - c.name);
  } else {
    line += fit(person_text, c.address - c.name);
    line += fit(address_text, c.date - c.address);
  }
  line += fit(date(when, c.date_width), c.width - c.date);
  return trimmed_end(line);
}

}  // namespace

// The cast matters where char is signed: bytes from 0x80 up would compare as negative and be
// masked along with the control characters.
char* DotControlChars(char* text) {
  for (char* p = text; *p; ++p)
    if (static_cast<unsigned char>(*p) < 0x20 && *p != '\n' && *p != '\r') *p = '.';
  return text;
}

std::string& DotControlChars(std::string& text) {
  for (char& ch : text)
    if (static_cast<unsigned char>(ch) < 0x20 && ch != '\n' && ch != '\r') ch = '.';
  return text;
}

std::string FormatPrintHeader(const Area* area, const MsgRecord& m, int width) {
  const Columns c = columns(width);
  const bool inet = internet_area(area);
  const bool has_area = area && area->driver;
  std::string lines[6];

  lines[0] = rule(width);
  if (has_area) {
    overlay(lines[0], 1, title(*area));
    const std::string echo_id = echo(*area, m);
    // The echo id is laid on after the title, so it wins where they overlap. At width 79 an id of
    // 10 characters fills columns 68 to 77 and leaves one character of the rule at the right.
    overlay(lines[0], width - 1 - static_cast<int>(echo_id.size()), echo_id);
  }
  lines[1] = trimmed_end(cut(number_line(area, m, c), width));

  const bool from_rfc = m.raw_from[0] != 0;
  const bool to_rfc = m.raw_to[0] != 0;
  // The FTN address is left out where the sender text already has the real name or Internet
  // address from an RFC header, and throughout Internet areas.
  const bool from_hidden = inet || (from_rfc && (m.realby[0] || m.from_addr[0]));
  const bool to_hidden = inet || (to_rfc && (m.realto[0] || m.to_addr[0]));
  const std::string origin = !from_hidden && (m.orig_given[0] || m.orig.net) ? address(m.orig, m.orig_given) : "";
  const std::string dest = to_hidden ? "" : destination(area, m);
  lines[2] = person_line(LangText(LangId::FROMLABEL), person(m.raw_from, m.realby, m.from_addr, m.by), origin,
                         inet || from_rfc, m.written, c);
  // The recipient line carries the arrival time, the sender line above the time of writing.
  lines[3] = person_line(LangText(LangId::TOLABEL), person(m.raw_to, m.realto, m.to_addr, m.to), dest,
                         inet || to_rfc, m.arrived, c);

  const char* label = LangText(file_message(m) ? LangId::FILELABEL : LangId::SUBJLABEL);
  const std::string subject(m.subject, strnlen(m.subject, kSubjectPrinted));
  lines[4] = trimmed_end(label + fit(subject, width - static_cast<int>(std::strlen(label))));
  lines[5] = rule(width);

  std::string out;
  // Each line is masked in place before its line end is added.
  for (std::string& line : lines) out += DotControlChars(line) + "\r\n";
  return out;
}
