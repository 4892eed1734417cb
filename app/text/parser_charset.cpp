// The character-set declarations a message makes about itself: control
// lines (I51, CHRS, CHARSET) and the MIME and charset headers, as 0x01
// lines or in an RFC header block. Acted upon only for a raw text; each
// may load another translation table, which then stays for the rest of
// the parse.

#include <cstring>

#include "app/text/charset.h"
#include "app/text/parser_internal.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace {

// A value is looked at up to this many characters.
constexpr size_t kValueRoom = 512;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool begins_nocase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (to_upper_cp437(*text) != to_upper_cp437(*prefix)) return false;
  return true;
}

bool name_is(const char* name, size_t length, const char* wanted) {
  return std::strlen(wanted) == length && begins_nocase(name, wanted);
}

// The value up to the line end, trailing blanks cut.
void copy_value(char* out, size_t size, const char* value) {
  size_t n = 0;
  while (value[n] && value[n] != '\r' && value[n] != '\n' && n + 1 < size) ++n;
  std::memcpy(out, value, n);
  out[n] = 0;
  trim_right(out);
}

}  // namespace

bool NamesUtf8(const char* value) {
  const char* v = skip_blanks(value ? value : "");
  if (*v == '"') ++v;
  if (!begins_nocase(v, "UTF-8") && !begins_nocase(v, "UTF8")) return false;
  const char* end = v + (begins_nocase(v, "UTF-8") ? 5 : 4);
  return !*end || *end == ' ' || *end == '"' || *end == ';' || *end == '\r' || *end == '\n';
}

bool LoadDeclaredCharset(ParseState& state, const char* name) {
  // Before the table loads: whether 0x8D is a letter decides how it maps.
  SetSoftCrLetter(SoftCrIsLetterIn(name));
  const uint32_t level = LoadCharsetPair(name, LocalCharset());
  if (!level) return false;
  state.level = level;
  state.msg->charset_level = level;
  copy_bounded(state.msg->charset, name, sizeof state.msg->charset);
  return true;
}

void ApplyHeaderDeclaration(ParseState& state, const char* name, size_t length, const char* value) {
  MsgRecord& msg = *state.msg;
  char v[kValueRoom];
  copy_value(v, sizeof v, value);
  if (name_is(name, length, "Content-Type")) {
    if (find_nocase("iso-8859-1", v)) {
      LoadDeclaredCharset(state, "LATIN-1");
      state.iso_seen = true;
    }
    if (const char* charset = find_nocase("charset=", v)) state.utf8 = NamesUtf8(charset + 8);
  } else if (name_is(name, length, "Content-Transfer-Encoding")) {
    if (find_nocase("quoted-printable", v)) {
      state.qp = true;
      msg.text_flags |= 8;
      if (find_nocase("LATIN-1", msg.charset) && LoadDeclaredCharset(state, "LATIN-1"))
        copy_bounded(msg.charset, "LATIN1QP", sizeof msg.charset);
    }
  } else if (name_is(name, length, "X-Charset")) {
    if (state.iso_seen) return;
    if (find_nocase("8859-1", v) || find_nocase("Latin1", v))
      LoadDeclaredCharset(state, "LATIN-1");
    else
      LoadDeclaredCharset(state, LocalCharset());
  } else if (name_is(name, length, "X-Char-Esc")) {
    if (!state.iso_seen) msg.text_flags |= 4;
  }
}

namespace {

// The name and value of a 0x01 declaration line (text behind the 0x01),
// an "RFC" prefix left off.
const char* split_declaration(const char* text, size_t& length, const char*& value) {
  const char* name = text;
  if (begins_nocase(name, "RFC") && name[3] && name[3] != ':') {
    name += 3;
    if (!is_letter(*name)) ++name;
  }
  const char* end = name;
  while (*end && *end != ' ' && *end != ':' && *end != '\r' && *end != '\n') ++end;
  length = static_cast<size_t>(end - name);
  value = end;
  if (*value == ':' || *value == ' ') ++value;
  while (*value == ' ') ++value;
  return name;
}

}  // namespace

void NoteSoftCrOfDeclaration(const char* text) {
  size_t length = 0;
  const char* value = nullptr;
  const char* name = split_declaration(text, length, value);
  if (name_is(name, length, "CHRS") || name_is(name, length, "CHARSET")) {
    char v[kValueRoom];
    copy_value(v, sizeof v, value);
    SetSoftCrLetter(SoftCrIsLetterIn(v));
  }
}

void Apply01Declaration(ParseState& state, const char* text) {
  size_t length = 0;
  const char* value = nullptr;
  const char* name = split_declaration(text, length, value);

  MsgRecord& msg = *state.msg;
  if (name_is(name, length, "I51")) {
    msg.i51 = 1;
    LoadDeclaredCharset(state, "LATIN-1");
  } else if (name_is(name, length, "CHRS") || name_is(name, length, "CHARSET")) {
    char v[sizeof msg.charset];
    copy_value(v, sizeof v, value);
    bool translated;
    if (find_nocase("LATIN1QP", v)) {
      state.qp = true;
      translated = LoadDeclaredCharset(state, "LATIN-1");
    } else {
      translated = LoadDeclaredCharset(state, v);
      state.qp = false;
    }
    // Bytes no table translated stay in the set the message names.
    copy_bounded(msg.declared_charset, translated ? "" : v, sizeof msg.declared_charset);
    state.utf8 = !translated && NamesUtf8(v);
  } else {
    ApplyHeaderDeclaration(state, name, length, value);
  }
}
