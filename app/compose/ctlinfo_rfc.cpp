// The RFC 822 header block of e-mail and news messages and the encoded
// words its names and subjects are written in.

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/ctlinfo.h"
#include "app/config/config_globals.h"
#include "app/core/version.h"
#include "yall/datetime.h"
#include "yall/platform/oem_text.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// The Date header is read by machines: its names are English whatever the
// language file says.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Bytes 0x20 to 0x7F pass as they are; a tab or any other control byte calls for the encoded word
// just as an accented letter does.
bool needs_encoding(unsigned char c) { return c < 0x20 || c > 0x7F; }

std::string encoded(const char* text) {
  // The buffer has the worst-case size and is cut back to the terminated text once the encoder has
  // filled it.
  std::string out(Rfc2047EncodedSize(std::strlen(text)), '\0');
  Rfc2047Encode(out.data(), text);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// The To (or X-To) line, or empty when the message is not addressed to an
// Internet address.
std::string to_line(const MsgRecord& msg, const char* prefix, bool news) {
  // A bare name without an address gives no line; a name that holds "@" stands in for an empty
  // to_addr.
  if (!msg.to_addr[0] && !std::strchr(msg.to, '@')) return std::string();
  const char* address = msg.to_addr[0] ? msg.to_addr : msg.to;
  std::string out = std::string(prefix) + (news ? "X-" : "") + "To: " + address;
  // The name follows in brackets only when it says more than the address. Case is ignored, so an
  // address that differs only in its capitals is not repeated.
  if (msg.realto[0] && strcasecmp(msg.realto, address) != 0) out += " (" + encoded(msg.realto) + ")";
  return out;
}

void write_date(MsgLine*& cursor, const char* p, const MsgRecord& msg) {
  ytm t = seconds_to_tm(msg.written);
  // The offset is printed digit for digit, so it has to be held as hours times 100 plus minutes:
  // -500 gives "-0500". The sign is split off because %04d counts a minus sign among its four
  // places and would print "-500".
  int32_t zone = g_config->timezone_offset;
  InsertControlLine(cursor, KindRfcHeader, "%sDate: %s, %02d %s %04d %02d:%02d:%02d %c%04d", p, kWeekdays[t.tm_wday % 7], t.tm_mday,
           kMonths[t.tm_mon % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, zone < 0 ? '-' : '+',
           static_cast<int>(std::labs(zone)));
}

void write_mime(MsgLine*& cursor, const char* p, const char* charset) {
  // LATIN1QP has no hyphen and so needs a test of its own beside LATIN-1; the two share the
  // iso-8859-1 label and differ only in the transfer encoding.
  bool qp = find_nocase("LATIN1QP", charset);
  bool ascii = find_nocase("ASCII", charset);
  if (!qp && !ascii && !find_nocase("LATIN-1", charset)) return;
  InsertControlLine(cursor, KindRfcHeader, "%sMIME-Version: 1.0", p);
  InsertControlLine(cursor, KindRfcHeader, "%sContent-Type: text/plain; charset=%s", p, ascii ? "us-ascii" : "iso-8859-1");
  InsertControlLine(cursor, KindRfcHeader, "%sContent-Transfer-Encoding: %s", p, qp ? "quoted-printable" : ascii ? "7bit" : "8bit");
}

}  // namespace

// Two passes are needed: the label stands in front of the characters, so the first pass must
// already know whether Latin-1 holds all of them and where the word ends. For "a \x94 b\x94c" end
// is 6 and the result is "a =?iso-8859-1?Q?=F6=20b=F6?=c": the blank before the word stays, the
// one inside is encoded.
char* Rfc2047Encode(char* out, const char* text) {
  const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
  size_t end = 0;
  bool latin1 = true;
  for (size_t i = 0; in[i]; ++i)
    if (needs_encoding(in[i])) {
      end = i + 1;
      if (platform::oem_to_unicode(in[i]) > 0xFF) latin1 = false;
    }
  char* p = out;
  bool open = false;
  for (size_t i = 0; i < end; ++i) {
    unsigned char c = in[i];
    if (!open && needs_encoding(c)) {
      p += std::sprintf(p, latin1 ? "=?iso-8859-1?Q?" : "=?utf-8?Q?");
      open = true;
    }
    if (open && needs_encoding(c)) {
      // The character in the labelled set, not the code page's byte.
      const char32_t u = platform::oem_to_unicode(c);
      // One character may become three UTF-8 bytes of three characters each, the factor 9 in
      // Rfc2047EncodedSize. Its 18 covers the longer opening (15), the closing "?=" (2) and the
      // terminator (1).
      const std::string bytes = latin1 ? std::string(1, static_cast<char>(u)) : platform::oem_to_utf8(std::string(1, static_cast<char>(c)));
      for (unsigned char b : bytes) p += std::sprintf(p, "=%02X", b);
    } else if (open && (c == ' ' || c == '=' || c == '?' || c == '_')) {
      p += std::sprintf(p, "=%02X", c);
    } else {
      *p++ = static_cast<char>(c);
    }
  }
  if (open) p += std::sprintf(p, "?=");
  // This copies what follows the word and sets the terminator; with nothing to encode, end is
  // still 0 and the whole text is copied here.
  std::strcpy(p, text + end);
  return out;
}

// Each insertion moves cursor to the new line, so the order of the calls is the order of the lines
// in the message.
void InsertRfcHeaderLines(const Area& area, MsgRecord& msg, MsgLine*& cursor) {
  const AreaContext& x = *area.context;
  bool news = area.driver->type & kAreaNews;
  bool plain = x.rfc_headers_plain != 0;
  const char* p = plain ? "" : "\001";
  constexpr uint32_t kRfc = KindRfcHeader;

  std::string to = to_line(msg, p, news);
  std::string from_name = encoded(msg.realby[0] ? msg.realby : msg.by);
  // The finished line goes through "%s" because a percent sign in a name would otherwise be read
  // as a format.
  if (!news && !to.empty()) InsertControlLine(cursor, kRfc, "%s", to.c_str());
  if (msg.from_addr[0]) InsertControlLine(cursor, kRfc, "%sFrom: %s (%s)", p, msg.from_addr, from_name.c_str());
  if (news) {
    std::string group = area.echoid();
    for (char& c : group) c = to_lower_cp437(c);
    InsertControlLine(cursor, kRfc, "%sNewsgroups: %s", p, group.c_str());
  }
  if (msg.subject[0]) InsertControlLine(cursor, kRfc, "%sSubject: %s", p, encoded(msg.subject).c_str());
  write_date(cursor, p, msg);
  // These three values are pointers that may be null, unlike the array fields, so both null and
  // empty mean that there is no line.
  if (msg.message_id && msg.message_id[0]) InsertControlLine(cursor, kRfc, "%sMessage-ID: %s", p, msg.message_id);
  if (msg.references && msg.references[0]) InsertControlLine(cursor, kRfc, "%sReferences: %s", p, msg.references);
  if (msg.in_reply_to && msg.in_reply_to[0])
    InsertControlLine(cursor, kRfc, "%sIn-Reply-To: %s", p, msg.in_reply_to);
  if (msg.organization[0]) InsertControlLine(cursor, kRfc, "%sOrganization: %s", p, msg.organization);
  write_mime(cursor, p, msg.charset);
  if (news && !to.empty()) InsertControlLine(cursor, kRfc, "%s", to.c_str());
  if (msg.from_addr[0]) InsertControlLine(cursor, kRfc, "%sSender: %s (%s)", p, msg.from_addr, from_name.c_str());
  // The message's own reply address goes before the configured default, and neither is written
  // when it equals the From address exactly.
  const char* reply_to = msg.replyto_addr[0] ? msg.replyto_addr : g_config->reply_to_default;
  if (reply_to[0] && std::strcmp(reply_to, msg.from_addr) != 0)
    InsertControlLine(cursor, kRfc, "%sReply-To: %s", p, reply_to);
  if (find_nocase("MNEMONIC", msg.charset)) {
    InsertControlLine(cursor, kRfc, "%sX-Charset: ISO_8859-1", p);
    InsertControlLine(cursor, kRfc, "%sX-Char-Esc: 29", p);
  }
  InsertControlLine(cursor, kRfc, "%sX-%sreader: %s", p, news ? "News" : "Mail", LongVersionText());
  // A plain header block ends at the first empty line.
  if (plain && cursor->next && !is_blank_text(cursor->next->text)) InsertControlLine(cursor, kRfc, "%s", "");
}
