// The roles of a message's lines, found from the bottom up: control lines,
// "AREA:" and SEEN-BY lines, the tagline, the tearline, the origin with its
// remainder, and the signature of e-mail and news; the texts of tagline,
// tearline and origin go into the record, and for a raw text the origin
// address and the own-message marker are settled.

#include <cstring>

#include "app/area/area.h"
#include "app/text/kludges.h"
#include "app/text/msglines.h"
#include "app/text/parser.h"
#include "app/text/parser_internal.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr char kOriginPrefix[] = " * Origin: ";
constexpr size_t kOriginPrefixLength = sizeof kOriginPrefix - 1;

// The identifiers of this program in a tearline; all but the first are
// whole words.
constexpr const char* kOwnProgramIds[] = {
    "Yelvar",   " YLV ",     " YLV2 ",    " YLV3 ",    " YLV386 ", " YLV/2 ",
    " YLV/386 ", " YLVP16 ", " YLVP32 ", " YLVW32 ", " YLVLNX ", " YLV/W32 ",
};

// The prefixes are literals: their length is known, and the comparison
// stops at the text's end as strncmp would.
template <size_t N>
bool starts_with(const char* text, const char (&prefix)[N]) {
  for (size_t i = 0; i + 1 < N; ++i)
    if (text[i] != prefix[i]) return false;
  return true;
}

// Every identifier of kOwnProgramIds holds "YL" or "YE" (case ignored): a
// tearline without either names no identifier, and most name another
// program.
bool may_name_own_program(const char* text) {
  for (; *text; ++text)
    if ((*text == 'Y' || *text == 'y') &&
        (text[1] == 'L' || text[1] == 'l' || text[1] == 'E' || text[1] == 'e'))
      return true;
  return false;
}

// The text behind skip characters, trimmed at both ends, into field.
void store_trimmed(char* field, size_t size, const char* text) {
  char buffer[512];
  copy_bounded(buffer, text, sizeof buffer);
  trim_right(buffer);
  copy_bounded(field, skip_blanks(buffer), size);
}

bool is_tearline(const char* text) { return starts_with(text, "---") && (text[3] == 0 || text[3] == ' '); }

struct RoleWalk {
  Area* area;
  MsgRecord& msg;
  const ParseAreaSettings& settings;
  int raw;
  bool tagline = false;
  bool tearline = false;
  bool origin = false;

  void control_line(MsgLine& line) {
    line.colour = reader_line_colours().kludge;
    const uint32_t result = ClassifyControlLine(msg, &line, line.text + 1, raw, kKludgeTableMask);
    if (result == kKludgeNone || result == kKludgeUnknown) line.type |= LineHidden;
  }

  void area_line(MsgLine& line) {
    line.colour = reader_line_colours().kludge;
    line.type |= LineKludge;
    char* value = skip_blanks(line.text + 5);
    StoreFtnKludge(msg, &line, kKlArea, value, 1);
  }

  void text_line(MsgLine& line) {
    const char* text = line.text;
    const ReaderLineColours& colours = reader_line_colours();
    if ((starts_with(text, "...") || starts_with(text, "___")) && !tagline &&
        (!line.next || (line.next->type & (LineTearline | LineOrigin)))) {
      tagline = true;
      line.type |= LineTagline;
      line.colour = colours.tagline;
      if (settings.store_tagline) store_trimmed(msg.tagline, sizeof msg.tagline, text + 3);
    } else if (is_tearline(text)) {
      if (!tearline) {
        tearline = true;
        line.type |= LineTearline;
        line.colour = colours.tearline;
        store_trimmed(msg.tearline, sizeof msg.tearline, text + 3);
      }
      if (raw && NamesOwnProgram(text)) own_message_marker = kOwnMessageMark;
    } else if (starts_with(text, kOriginPrefix) && !origin && !tearline && !tagline) {
      origin = true;
      line.type |= LineOrigin;
      line.colour = colours.origin;
      copy_bounded(msg.origin, text + kOriginPrefixLength, sizeof msg.origin);
      MsgLine* rest = line.next;
      if (rest && rest->text[0] != 0x01 && !starts_with(rest->text, "SEEN-BY:")) {
        const size_t used = std::strlen(msg.origin);
        copy_bounded(msg.origin + used, rest->text, sizeof msg.origin - used);
        rest->type |= LineOrigin;
        rest->colour = colours.origin;
      }
    } else if (starts_with(text, "SEEN-BY:")) {
      line.kind |= KindSeenBy;
      line.colour = colours.kludge;
      line.type |= LineKludge;
    } else if ((settings.type & (kAreaEmail | kAreaNews)) && std::strcmp(text, "-- ") == 0) {
      line.type |= LineSignature;
      line.colour = colours.signature;
      for (MsgLine* below = line.next; below; below = below->next) {
        if (below->type & (LineTearline | LineOrigin | LineKludge)) continue;
        below->type |= LineSignature | LineHardEnd;
        below->colour = colours.signature;
      }
    }
  }

  // A control line broken at the width is a control line in every part.
  static void pass_on_wrapped(MsgLine& line) {
    const uint32_t bits = line.type & (LineHidden | LineKludge);
    for (MsgLine* l = &line; (l->type & LineWrapped) && l->next; l = l->next) {
      l->next->type |= bits;
      if (bits) l->next->colour = line.colour;
    }
  }

  void origin_address() {
    if ((settings.type & kAreaNet) && msg.orig.net != 0) {
      // Netmail keeps the address it was sent from.
    } else if (const char* open = std::strrchr(msg.origin, '(')) {
      const char* digits = open;
      while (*digits && (*digits < '0' || *digits > '9')) ++digits;
      // "(Somewhere)" names no address: the stored one stays.
      if (*digits) {
        msg.orig.set(digits);
        NoteGivenAddress(msg.orig_given, digits);
      }
    } else if (msg.msgid_addr.net != 0) {
      msg.orig = msg.msgid_addr;
      msg.orig_given[0] = 0;
    }
    if (msg.orig.zone == 0) msg.orig.zone = settings.aka.zone;
    if (msg.dest.zone == 0) msg.dest.zone = msg.orig.zone;
  }
};

}  // namespace

bool NamesOwnProgram(const char* tearline) {
  if (!tearline || !may_name_own_program(tearline)) return false;
  for (const char* id : kOwnProgramIds)
    if (find_nocase(id, tearline)) return true;
  return false;
}

void MarkLineRoles(Area* area, MsgRecord& msg, int raw) {
  if (raw) own_message_marker = ' ';
  MarkParsedLineRoles(area, msg, raw);
}

void MarkParsedLineRoles(Area* area, MsgRecord& msg, int raw) {
  const ParseAreaSettings settings = GetParseAreaSettings(area);
  RoleWalk walk{area, msg, settings, raw};
  for (MsgLine* line = LastLineOf(msg.lines); line; line = line->prev) {
    if (line->text[0] == 0x01) {
      walk.control_line(*line);
    } else {
      const bool after_control = !line->prev || line->prev->text[0] == 0x01;
      if (after_control && starts_with(line->text, "AREA:")) walk.area_line(*line);
      if (!(line->type & LineKludge)) walk.text_line(*line);
    }
    RoleWalk::pass_on_wrapped(*line);
  }
  if (!walk.tagline) msg.tagline[0] = 0;
  if (!walk.tearline) msg.tearline[0] = 0;
  if (!walk.origin) msg.origin[0] = 0;
  if (raw) walk.origin_address();
}
