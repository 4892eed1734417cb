// The @-tokens and their values, one row each, in the order in which they
// are tried (a token matches as a prefix, so a longer name stands before a
// shorter one that begins it: "@version" before "@ver").
//
// "o" tokens describe the sender of the source message, "d" its recipient,
// "t" the recipient of the message being written, "c" the current area and
// its user. Names are the real names where the message has them; widths of
// the "@_" forms are those of the columns of an attribution line.

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/lang/language_strings.h"
#include "app/text/tokens_table.h"
#include "app/core/version.h"
#include "yall/datetime.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr size_t kAddressWidth = 19;
constexpr size_t kNameWidth = 34;
// Longest name trimmed_name handles; a longer one is cut to this before its blanks are trimmed.
constexpr size_t kNameMax = 127;

// ---- helpers -----------------------------------------------------------------

std::string width(std::string text, size_t n) {
  // resize pads and cuts alike, so the result has exactly n characters: with n = 19 the address
  // "1:2/3" gets 14 blanks behind it, a 40-character name at n = 34 loses its last 6, and an empty
  // value becomes a column of blanks.
  text.resize(n, ' ');
  return text;
}

// Shared by the sender and recipient names. The real name is taken as soon as its first character
// is set, otherwise the plain one; neither pointer may be null, since real[0] is read without a
// test.
std::string trimmed_name(const char* real, const char* plain) {
  char name[kNameMax + 1];
  copy_bounded(name, real[0] ? real : plain, sizeof name);
  trim_left(trim_right(name));
  return name;
}

std::string first_of(const std::string& name) { return first_word(name.c_str()); }
std::string last_of(const std::string& name) { return last_word(name.c_str()); }

// The buffer has room for the address text and a domain together. The result leaves as a
// std::string, so nothing refers to the local buffer after the return.
std::string address(const ftn_node_address& a, const char* domain) {
  char buffer[kFtnAddressTextSize + kFtnDomainSize + 1];
  return a.print(buffer, domain, kFtnPrintDomainBehind);
}

// The layout comes from the language texts, so the date and time tokens differ only in the LangId
// and the message they pass. The formatted text has to fit in 128 bytes, terminator included.
std::string date_text(uint32_t seconds, LangId format) {
  char buffer[128];
  format_time(buffer, sizeof buffer, LangText(format), seconds_to_tm(seconds));
  return buffer;
}

// The modes in which the source is a message being answered. Forwarding is not among them:
// subject() adds it by itself, while source_echo() must not follow an AREA line for it.
bool answers(int32_t mode) {
  return mode == kComposeQuoteReply || mode == kComposeReply || mode == kComposeComment;
}

// Null without a catalog, so callers have to test the result before using it.
const Area* area_by_id(uint32_t id) { return g_area_catalog ? g_area_catalog->AreaById(id) : nullptr; }
const Area* area_by_echo(const char* echo) {
  // An empty echo id is never looked up. "@odesc" relies on this: when source_echo() finds no area
  // it returns "", which ends here as null and then as an empty description.
  return g_area_catalog && echo && echo[0] ? g_area_catalog->AreaByEcho(echo) : nullptr;
}

// The echo id "@oecho" stands for: the source's area, or in the answering
// modes the area its AREA line names when that area follows AREA lines.
std::string source_echo(const TokenScope& s) {
  const Area* area = area_by_id(s.area_id);
  if (!area) return "";
  // The context is tested before reply_direct is read because an area that is not open has none;
  // such an area gives its own echo id.
  if (answers(s.mode) && area->context && area->context->reply_direct) {
    // An AREA line naming an area the catalog does not know leaves named null, and the source
    // area's own echo id is used below.
    const Area* named = area_by_echo(s.source.area_echoid);
    if (named) return named->echoid();
  }
  return area->echoid();
}

// Accepts a null area, so the rows can pass a lookup result straight in; an area without a driver
// gives an empty text too.
std::string description(const Area* area) { return area && area->driver ? area->driver->names.Second() : ""; }

std::string from_name(const TokenScope& s) { return trimmed_name(s.source.realby, s.source.by); }
std::string dest_name(const TokenScope& s) { return trimmed_name(s.source.realto, s.source.to); }
std::string to_name(const TokenScope& s) { return trimmed_name(s.message.realto, s.message.to); }
// Needs no null test: the scope's context is a reference to the area's context or to the
// zero-initialised one from ExpandTokens, which gives an empty name. Unlike the other names it
// does not pass through trimmed_name.
std::string user_name(const TokenScope& s) { return s.context.username; }

// Passes no separate domain, whereas the "o", "d" and "t" addresses hand over the domain stored in
// their message.
std::string context_address(const TokenScope& s) { return address(s.context.aka.address, nullptr); }

std::string version_text(bool with_affixes) {
  using namespace version;
  char buffer[64];
  // "@version" asks for the affixes and "@ver" for the bare numbers, so 1, 2 and 3 give "1.2.3"
  // for the latter. snprintf cuts either form to the buffer.
  if (with_affixes)
    std::snprintf(buffer, sizeof buffer, "%s%i.%i.%i%s", kVersionPrefix, kMajor, kMinor, kRelease, kVersionSuffix);
  else
    std::snprintf(buffer, sizeof buffer, "%i.%i.%i", kMajor, kMinor, kRelease);
  return buffer;
}

// Month and day of the build, from the compiler's "Mmm dd yyyy".
std::string build_day() {
  // The preprocessor fills this in when this source is compiled, so the value changes only when
  // this one is built again.
  static const char kBuildDate[] = __DATE__;
  char buffer[16];
  // The day starts at offset 4. For days below 10 the date holds a blank in place of the first
  // digit, which atoi skips; month 7 and day 4 then print as "0704".
  std::snprintf(buffer, sizeof buffer, "%02d%02d", month_from_name(kBuildDate), std::atoi(kBuildDate + 4));
  return buffer;
}

std::string long_pid() {
  using namespace version;
  // The first part is made a std::string so that each + joins text; two plain character pointers
  // could not be added.
  return std::string(kNamePrefix) + kName + kNameSuffix + kPlatformTag;
}

std::string subject(const TokenScope& s) {
  // A reply or a forward shows the subject of the source even if the message being written already
  // has another; every other mode takes the subject of the message itself.
  const bool from_source = s.mode == kComposeForward || answers(s.mode);
  return from_source ? s.source.subject : s.message.subject;
}

std::string picture(const TokenScope& s) {
  // Without this test a message with no picture would go on to join the directory with an empty
  // name.
  if (!s.message.gif[0]) return "";
  char path[kPathBufSize];
  // path is used only when join_path reports success, otherwise the token gives an empty text.
  // Without a configuration the directory part is empty.
  return join_path(path, g_config ? g_config->gif_dir : "", s.message.gif, sizeof path) ? path : "";
}

// ---- the table ------------------------------------------------------------------

const TokenRow kRows[] = {
    {"@cecho", [](const TokenScope& s) { return std::string(s.current.echoid()); }},
    {"@cdesc", [](const TokenScope& s) { return description(&s.current); }},
    {"@oecho", [](const TokenScope& s) { return source_echo(s); }},
    {"@odesc", [](const TokenScope& s) { return description(area_by_echo(source_echo(s).c_str())); }},
    {"@oaddr", [](const TokenScope& s) { return address(s.source.orig, s.source.orig_domain); }},
    {"@_oaddr", [](const TokenScope& s) { return width(address(s.source.orig, s.source.orig_domain), kAddressWidth); }},
    {"@oname", [](const TokenScope& s) { return from_name(s); }},
    {"@_oname", [](const TokenScope& s) { return width(from_name(s), kNameWidth); }},
    {"@ofname", [](const TokenScope& s) { return first_of(from_name(s)); }},
    {"@olname", [](const TokenScope& s) { return last_of(from_name(s)); }},
    {"@odate", [](const TokenScope& s) { return date_text(s.source.written, LangId::DATEFORMAT); }},
    {"@otime", [](const TokenScope& s) { return date_text(s.source.written, LangId::TIMEFORMAT); }},
    {"@daddr", [](const TokenScope& s) { return address(s.source.dest, s.source.dest_domain); }},
    {"@_daddr", [](const TokenScope& s) { return width(address(s.source.dest, s.source.dest_domain), kAddressWidth); }},
    {"@dname", [](const TokenScope& s) { return dest_name(s); }},
    {"@_dname", [](const TokenScope& s) { return width(dest_name(s), kNameWidth); }},
    {"@dfname", [](const TokenScope& s) { return first_of(dest_name(s)); }},
    {"@dlname", [](const TokenScope& s) { return last_of(dest_name(s)); }},
    {"@taddr", [](const TokenScope& s) { return address(s.message.dest, s.message.dest_domain); }},
    {"@_taddr", [](const TokenScope& s) { return width(address(s.message.dest, s.message.dest_domain), kAddressWidth); }},
    {"@tname", [](const TokenScope& s) { return to_name(s); }},
    {"@_tname", [](const TokenScope& s) { return width(to_name(s), kNameWidth); }},
    {"@tfname", [](const TokenScope& s) { return first_of(to_name(s)); }},
    {"@pseudo",
     [](const TokenScope& s) {
       // The fallback is the first word of the plain recipient field, not of the real name that
       // "@tfname" prefers, so the two tokens can differ for the same message.
       return s.message.pseudonym[0] ? std::string(s.message.pseudonym) : first_of(s.message.to);
     }},
    {"@tlname", [](const TokenScope& s) { return last_of(s.message.to); }},
    {"@caddr", [](const TokenScope& s) { return context_address(s); }},
    {"@_caddr", [](const TokenScope& s) { return width(context_address(s), kAddressWidth); }},
    {"@cname", [](const TokenScope& s) { return user_name(s); }},
    {"@_cname", [](const TokenScope& s) { return width(user_name(s), kNameWidth); }},
    {"@cfname", [](const TokenScope& s) { return first_of(user_name(s)); }},
    {"@clname", [](const TokenScope& s) { return last_of(user_name(s)); }},
    {"@cdate", [](const TokenScope& s) { return date_text(s.message.written, LangId::DATEFORMAT); }},
    {"@ctime", [](const TokenScope& s) { return date_text(s.message.written, LangId::TIMEFORMAT); }},
    {"@version", [](const TokenScope&) { return version_text(true); }},
    {"@ver", [](const TokenScope&) { return version_text(false); }},
    {"@rev", [](const TokenScope&) { return build_day(); }},
    {"@pid", [](const TokenScope&) { return std::string(version::kShortName) + version::kShortPlatformTag; }},
    {"@longpid", [](const TokenScope&) { return long_pid(); }},
    {"@os2slash", [](const TokenScope&) { return std::string(version::kPlatformTag); }},
    {"@osslash", [](const TokenScope&) { return std::string(version::kPlatformTag); }},
    {"@subject", [](const TokenScope& s) { return subject(s); }},
    {"@tagline", [](const TokenScope& s) { return std::string(s.context.tagline); }},
    {"@tearline", [](const TokenScope& s) { return std::string(s.context.tearline); }},
    {"@origin", [](const TokenScope& s) { return std::string(s.context.origin); }},
    {"@gif", [](const TokenScope& s) { return picture(s); }},
    {"@ofrom", [](const TokenScope& s) { return std::string(s.source.raw_from); }},
    {"@oto", [](const TokenScope& s) { return std::string(s.source.raw_to); }},
    {"@omessageid", [](const TokenScope& s) { return std::string(s.source.message_id ? s.source.message_id : ""); }},
};

}  // namespace

// The only way to the table from outside this source, as kRows has internal linkage. count must
// not be null.
const TokenRow* TokenRows(size_t* count) {
  *count = sizeof kRows / sizeof kRows[0];
  // The rows are static, so the pointer stays valid for the whole run and the caller frees
  // nothing. Their number comes from the array's size, so adding a row needs no change here, only
  // the right place in the order.
  return kRows;
}
