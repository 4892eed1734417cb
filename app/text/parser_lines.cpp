// Splitting a raw message text into lines: wrapping at the width with the
// hard-end rule, the character rules (escapes, soft CRs, tabs,
// quoted-printable, translation) and the re-flow of wrapped paragraphs and
// quotes. The roles of the finished lines are marked in parser_roles.cpp,
// the visible lines chosen in parser_visible.cpp.

#include <cstring>
#include <string>
#include <string_view>

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/text/charset.h"
#include "app/text/kludges.h"
#include "app/text/kludges_header.h"
#include "app/text/msglines.h"
#include "app/text/parser.h"
#include "app/text/parser_internal.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/platform/oem_text.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

Area* g_parsing_area = nullptr;

class ParsingAreaScope {
 public:
  explicit ParsingAreaScope(Area* area) : saved_(g_parsing_area) { g_parsing_area = area; }
  ~ParsingAreaScope() { g_parsing_area = saved_; }
  ParsingAreaScope(const ParsingAreaScope&) = delete;
  ParsingAreaScope& operator=(const ParsingAreaScope&) = delete;

 private:
  Area* saved_;
};

class SoftCrLetterScope {
 public:
  explicit SoftCrLetterScope(bool on) : saved_(SetSoftCrLetter(on)) {}
  ~SoftCrLetterScope() { SetSoftCrLetter(saved_); }
  SoftCrLetterScope(const SoftCrLetterScope&) = delete;
  SoftCrLetterScope& operator=(const SoftCrLetterScope&) = delete;

 private:
  bool saved_;
};

// The buffer's room beyond the width: a line may outgrow the width by a
// tab's blanks, a character's several results or a quote prefix.
constexpr int kLineSlack = 512;
constexpr long kMaxWidth = 65535;

char* skip_breaks(char* p) {
  while (*p == '\n' || IsSoftCr(*p)) ++p;
  return p;
}

bool starts_with(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool same_nocase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (to_upper_cp437(*a) != to_upper_cp437(*b)) return false;
  return *a == *b;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The characters a plain run copies as they are, by quoted-printable and
// UTF-8: the blank and every character above it but the soft CR, the "="
// of quoted-printable and the bytes of UTF-8 sequences.
struct RunCharacterTables {
  bool table[2][2][256] = {};
  constexpr RunCharacterTables() {
    for (int qp = 0; qp < 2; ++qp)
      for (int utf8 = 0; utf8 < 2; ++utf8)
        for (int c = 0; c < 256; ++c)
          table[qp][utf8][c] = c >= ' ' && c != kSoftCr && !(c == '=' && qp) && !(c >= 0x80 && utf8);
  }
};
constexpr RunCharacterTables kRunTables;
constexpr const bool (&kRunCharacters)[2][2][256] = kRunTables.table;

// Sixteen bytes at a time through the compiler's vector types.
typedef unsigned char u8x16 __attribute__((vector_size(16)));

u8x16 load16(const unsigned char* p) {
  u8x16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
bool any_lane(u8x16 m) {
  uint64_t a, b;
  std::memcpy(&a, &m, 8);
  std::memcpy(&b, reinterpret_cast<const char*>(&m) + 8, 8);
  return (a | b) != 0;
}
// The lanes that end a plain run of a text neither quoted-printable nor
// UTF-8 (kRunCharacters[0][0] false): the controls and the soft CR.
u8x16 ends_plain_run16(u8x16 v) { return reinterpret_cast<u8x16>((v < 0x20) | (v == kSoftCr)); }

int tab_width() {
  if (!g_config) return 4;
  const int32_t t = g_config->tab_size;
  return t < 0 ? 0 : t > 8 ? 8 : t;
}

// The line being built: its text from the buffer's second byte on, the
// first byte staying 0 so that "the last character written" of an empty
// line is no blank.
class LineBuilder {
 public:
  // The reader's and the editors' widths fit the builder's own room; a
  // wider buffer comes from the heap.
  explicit LineBuilder(int width)
      : width_(width),
        size_(width + kLineSlack),
        buffer_(size_ <= static_cast<int>(sizeof room_) ? room_ : YCALLOC(char, size_)) {
    buffer_[0] = 0;
  }
  ~LineBuilder() {
    if (buffer_ != room_) YFREE(buffer_);
  }
  LineBuilder(const LineBuilder&) = delete;
  LineBuilder& operator=(const LineBuilder&) = delete;

  int count() const { return count_; }
  char last() const { return buffer_[count_]; }
  const char* text() {
    buffer_[count_ + 1] = 0;
    return buffer_ + 1;
  }
  void reset() { count_ = 0; }
  void cut(int count) { count_ = count; }
  void drop_last() {
    if (count_ > 0) --count_;
  }
  // Writes one character (a zero is never written). Past the buffer's end
  // the fatal exit; should it return, the line takes nothing more.
  void put(char c) {
    if (!c || overflow_) return;
    if (count_ >= width_ + kLineSlack - 2) {
      report_overflow();
      return;
    }
    buffer_[++count_] = c;
  }
  // Room for direct writes: where the next character goes, and taking n
  // characters written there (never past the width the caller checks).
  char* tail() { return buffer_ + count_ + 1; }
  void advance(int n) { count_ += n; }
  bool overflowed() const { return overflow_; }
  void put_results(const uint8_t* results, int count) {
    for (int i = 0; i < count && i < 3; ++i) put(static_cast<char>(results[i]));
  }
  void put_escape(const EscapeEntry& entry) {
    for (int i = 0; i < 3 && entry.output[i]; ++i) put(static_cast<char>(entry.output[i]));
  }

 private:
  void report_overflow() {
    overflow_ = true;
    buffer_[count_ + 1] = 0;
    YLOG("! %s", error_exit_text(kErrPointer, __FILE__, __LINE__));
    YLOG("! A message line length (%u bytes) exceeded an internal buffer limit of %u bytes",
         static_cast<unsigned>(count_ + 1), static_cast<unsigned>(size_));
    YLOG(": Message line text: %s", buffer_ + 1);
    ErrorExit(kErrPointer);
  }

  int width_;
  int size_;
  char room_[1024];
  char* buffer_;
  int count_ = 0;
  bool overflow_ = false;
};

// The last blank of the line at or behind the quote prefix: where the line
// is cut when a word does not fit, and where the input then resumes.
struct WrapPoint {
  char* resume = nullptr;
  int count = 0;
};

class LineSplitter {
 public:
  // The lines' blocks begin with room for about as many lines as the
  // text's length gives, each with its record.
  LineSplitter(ParseState& state, char* text)
      : st_(state),
        start_(text),
        end_(text + std::strlen(text)),
        p_(text),
        line_(state.width),
        blocks_(2 * static_cast<size_t>(end_ - text) + 1024) {}

  void run() {
    MsgLine* previous = nullptr;
    while (*p_) {
      MsgLine* line = build();
      if (previous)
        LinkLine(line, previous, 1);
      else
        st_.msg->lines = line;
      finish(*line);
      previous = line;
      p_ = skip_breaks(p_);
    }
  }

 private:
  // The next line, made once its text is complete.
  MsgLine* build() {
    line_.reset();
    wrap_ = WrapPoint{};
    uint32_t type = 0;
    if (st_.reprefix_pending) {
      for (const char* q = st_.prefix; *q; ++q) line_.put(*q);
      st_.reprefix_pending = false;
      p_ = skip_breaks(p_);
      type |= LineQuote | LineHardEnd;
    }
    if (st_.wrap_count == 0) start_paragraph(type);
    copy_characters();
    end_line(type);

    // The builder never writes a zero: its count is the text's length.
    MsgLine* line = blocks_.make(line_.text(), static_cast<size_t>(line_.count()));
    line->type = type;
    return line;
  }

  // The rest of a line's making, once it stands in the list (the header
  // block's examination walks the list).
  void finish(MsgLine& line) {
    const size_t length = static_cast<size_t>(line_.count());
    st_.previous_start[0] = static_cast<unsigned char>(line.text[0]);
    st_.previous_start[1] = length ? static_cast<unsigned char>(line.text[1]) : 0;
    if ((line.type & LineQuote) && !IsQuoteLine(line.text)) line.type &= ~LineQuote;
    line.colour = (line.type & LineQuote) ? static_cast<uint32_t>(QuoteColour(line.text)) : reader_line_colours().text;
    if (length == 0 && !st_.header_done) {
      st_.header_done = true;
      if (st_.settings.rfc_headers_plain) ExamineHeaderBlock(st_);
    }
  }

  // A line that begins at a real line start of the text.
  void start_paragraph(uint32_t& type) {
    st_.quote_paragraph = false;
    st_.kludge_paragraph = false;
    if (*p_ == 0x01) {
      type |= LineHardEnd;
      st_.kludge_paragraph = true;
      if (st_.raw)
        Apply01Declaration(st_, p_ + 1);
      else
        NoteSoftCrOfDeclaration(p_ + 1);
    } else if (IsQuoteLine(p_)) {
      st_.quote_paragraph = true;
      type |= LineQuote | LineHardEnd;
      GetQuotePrefix(p_, st_.prefix, &st_.prefix_length);
    }
  }

  void end_line(uint32_t& type) {
    if (line_.count() != st_.width) {
      type |= LineHardEnd;
      return;
    }
    if (*p_ == '\r') {
      type |= LineHardEnd;
      ++p_;
      st_.wrap_count = 0;
      return;
    }
    ++st_.wrap_count;
    // A prefix as wide as the line would leave no room for the text: the
    // continuation then goes without it.
    if (st_.quote_paragraph && st_.settings.reprefix_quotes && st_.prefix_length < st_.width)
      st_.reprefix_pending = true;
    type |= LineWrapped;
    p_ = skip_breaks(p_);
    if (line_.last() == ' ' || *p_ == ' ' || IsSoftCr(*p_)) {
      while (*p_ == ' ' || IsSoftCr(*p_)) ++p_;
    } else if (wrap_.resume) {
      line_.cut(wrap_.count);
      p_ = wrap_.resume;
    }
  }

  void copy_characters() {
    while (*p_ && line_.count() < st_.width) {
      const unsigned char c = static_cast<unsigned char>(*p_);
      // Every character the cases below single out is a control character,
      // a blank, the soft CR or a quoted-printable "=": the common case of
      // an ordinary character is tested first.
      if (st_.utf8 && c >= 0x80) {
        utf8_character();
      } else if (c > ' ' && c != kSoftCr && !(c == '=' && st_.qp)) {
        if (translating() || line_.overflowed()) {
          ++p_;
          ordinary(static_cast<char>(c));
        } else {
          copy_plain_run();
        }
      } else if (c == '\r') {
        ++p_;
        if (!line_goes_on()) return;
      } else if (c == 0x01) {
        line_.put(*p_++);
      } else if (c == 0x02 || c == 0x1D) {
        escape(c == 0x02 ? kEscapeI51 : kEscapeMnemonic, c == 0x1D || st_.msg->i51);
      } else if (c == kSoftCr && !SoftCrIsText()) {
        if (!soft_cr()) return;
      } else if (c == kSoftCr) {
        line_.put(*p_++);  // an ordinary character, never translated
      } else if (c == '\n') {
        ++p_;
      } else if (c == '\t') {
        ++p_;
        tab();
      } else if (c == ' ') {
        if (!translating() && !line_.overflowed()) {
          copy_plain_run();
          continue;
        }
        if (line_.count() >= st_.prefix_length) wrap_ = {p_ + 1, line_.count()};
        line_.put(*p_++);
      } else if (c == '=' && st_.qp) {
        if (!quoted_printable()) return;
      } else {
        ++p_;
        ordinary(static_cast<char>(c));
      }
    }
  }

  // After a CR (p_ behind it): true when the next line was joined into
  // this one, false when the line ends here.
  bool line_goes_on() {
    p_ = skip_breaks(p_);
    if (st_.wrap_count == 0) return false;
    const bool joined = st_.quote_paragraph ? join_quote() : st_.reflow && join_paragraph();
    if (!joined) {
      st_.wrap_count = 0;
      st_.quote_paragraph = false;
    }
    return joined;
  }

  // The blank between two joined lines; the line may be cut there as well.
  void put_join_blank() {
    wrap_ = {p_, line_.count()};
    line_.put(' ');
  }

  bool join_quote() {
    if (!*p_ || *p_ == '\r') return false;
    char next_prefix[kQuotePrefixMax + 1];
    int length = 0;
    GetQuotePrefix(p_, next_prefix, &length);
    if (!SameQuotePrefix(next_prefix, st_.prefix)) return false;
    // The prefix leaves line feeds and soft CRs out: find its end in the text.
    char* rest = p_;
    for (int n = length; n > 0 && *rest; ++rest)
      if (*rest != '\n' && !IsSoftCr(*rest)) --n;
    if (IsQuoteLine(rest)) return false;
    p_ = rest;
    if (*p_ != ' ' && line_.last() != ' ') put_join_blank();
    return true;
  }

  bool join_paragraph() {
    const char* q = p_;
    if (st_.kludge_paragraph) return false;
    if (!*q || *q == '\r' || *q == 0x01 || IsQuoteLine(q)) return false;
    if (q[0] == q[1] && q[1] == q[2]) return false;
    if (starts_with(q, " * Origin: ") || starts_with(q, "SEEN-BY:")) return false;
    if (static_cast<unsigned char>(q[0]) == st_.previous_start[0] &&
        static_cast<unsigned char>(q[1]) == st_.previous_start[1])
      return false;
    const char* r = q;
    while (*r == ' ' || *r == '\t') ++r;
    if (!*r || *r == '\r') return false;
    while (*p_ == ' ') ++p_;
    if (*p_ != '\t' && line_.last() != ' ') put_join_blank();
    return true;
  }

  void escape(EscapeSet set, bool enabled) {
    if (!enabled || !translation_state().escapes[set] || !p_[1]) {
      ++p_;
      return;
    }
    const EscapeEntry* entry = p_[2] ? LookupEscape(set, p_[1], p_[2]) : nullptr;
    if (entry) {
      line_.put_escape(*entry);
      p_ += 3;
    } else {
      p_ += 2;
    }
  }

  // A soft CR between two letters may compose them; in a quote it is a
  // line end (made one in the text too), elsewhere nothing. False when
  // the line ends.
  bool soft_cr() {
    if (translation_state().escapes[kEscapeComposed] && p_ > start_ && line_.count() > 0 && p_[1] &&
        !IsSpaceChar(p_[-1]) && !IsSpaceChar(p_[1])) {
      if (const EscapeEntry* entry = LookupEscape(kEscapeComposed, p_[-1], p_[1])) {
        line_.drop_last();
        line_.put_escape(*entry);
        p_ += 2;
        return true;
      }
    }
    if (!st_.quote_paragraph) {
      ++p_;
      return true;
    }
    *p_++ = '\r';
    p_ = skip_breaks(p_);
    st_.wrap_count = 0;
    st_.quote_paragraph = false;
    return false;
  }

  void tab() {
    const int t = tab_width();
    const int blanks = t > 0 ? t - line_.count() % t : 1;
    for (int i = 0; i < blanks; ++i) line_.put(' ');
  }

  // "=XY" is the character XY, "=" before a line end joins the next line.
  // False when the line ends (a "=0D").
  bool quoted_printable() {
    const int high = p_[1] ? hex_digit(p_[1]) : -1;
    const int low = high >= 0 && p_[2] ? hex_digit(p_[2]) : -1;
    if (high >= 0 && low >= 0) {
      const char c = static_cast<char>(high * 16 + low);
      p_ += 3;
      if (c == '\r') return line_goes_on();
      if (c == '\t')
        tab();
      else if (c != '\n')
        ordinary(c);
      return true;
    }
    if (p_[1] == '\r' || p_[1] == '\n') {
      ++p_;
      while (*p_ == '\r' || *p_ == '\n') ++p_;
      return true;
    }
    ++p_;
    ordinary('=');
    return true;
  }

  bool translating() const { return (st_.level & 3) && translation_.entries; }

  // One character of a UTF-8 text at p_: a well-formed sequence becomes its
  // code-page-437 character or "?"; a byte that begins none stays as it is
  // (a text that only claims to be UTF-8).
  void utf8_character() {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(p_);
    int length = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 && p[0] <= 0xDF ? 2 : 1;
    for (int i = 1; i < length; ++i)
      if ((p[i] & 0xC0) != 0x80) length = 1;
    if (length == 1) {
      line_.put(*p_++);
      return;
    }
    const std::string local = platform::utf8_to_oem(std::string_view(p_, static_cast<size_t>(length)));
    line_.put(local.size() == 1 ? local[0] : '?');
    p_ += length;
  }

  // A run of ordinary characters and blanks without translation, up to the
  // width: the same as one ordinary() or blank each, the last blank at or
  // behind the quote prefix becoming the wrap point. The run's end is found
  // first and the run then copied at once.
  void copy_plain_run() {
    const bool* runs = kRunCharacters[st_.qp][st_.utf8];
    const unsigned char* in = reinterpret_cast<const unsigned char*>(p_);
    const int count = line_.count();
    const int room = st_.width - count;
    int n = 0;
    // Sixteen characters at a time while they lie within the text and the
    // room; the block that holds the run's end is looked at one by one.
    if (!st_.qp && !st_.utf8)
      while (n + 16 <= room && end_ - p_ - n >= 16 && !any_lane(ends_plain_run16(load16(in + n)))) n += 16;
    while (n + 4 <= room && runs[in[n]] && runs[in[n + 1]] && runs[in[n + 2]] && runs[in[n + 3]]) n += 4;
    while (n < room && runs[in[n]]) ++n;
    std::memcpy(line_.tail(), p_, static_cast<size_t>(n));
    const int from = st_.prefix_length > count ? st_.prefix_length - count : 0;
    if (from < n)
      if (const void* blank = memrchr(p_ + from, ' ', static_cast<size_t>(n - from))) {
        const int at = static_cast<int>(static_cast<const char*>(blank) - p_);
        wrap_ = {p_ + at + 1, count + at};
      }
    line_.advance(n);
    p_ += n;
  }

  void ordinary(char c) {
    const TranslationState& t = translation_;
    if ((st_.level & 3) && t.entries) {
      const CharsetEntry& entry = t.entries[static_cast<unsigned char>(c)];
      line_.put_results(entry.output, entry.count);
    } else {
      line_.put(c);
    }
  }

  ParseState& st_;
  char* start_;
  const char* end_;  // the text's terminator; the parse never moves it
  char* p_;
  LineBuilder line_;
  MsgLineBlocks blocks_;
  WrapPoint wrap_;
  // The translation state is one object for the whole run; its tables
  // change when a message declares its character set.
  const TranslationState& translation_ = translation_state();
};

// A header field of a UTF-8 message is UTF-8 as well.
template <size_t N>
void utf8_field(char (&field)[N]) {
  copy_bounded(field, platform::utf8_to_oem(field).c_str(), N);
}

void decode_names(ParseState& st) {
  MsgRecord& msg = *st.msg;
  DecodeHeaderField(msg.realby, msg.realby, st.level, sizeof msg.realby);
  DecodeHeaderField(msg.realto, msg.realto, st.level, sizeof msg.realto);
  DecodeHeaderField(msg.by, msg.by, st.level, sizeof msg.by);
  DecodeHeaderField(msg.to, msg.to, st.level, sizeof msg.to);
  // The subject of these is a list of file names, kept byte for byte.
  const bool files = msg.attr.has(kAttrAtt) || msg.attr.has(kAttrFrq) || msg.attr.has(kAttrUrq);
  if (!files) DecodeHeaderField(msg.subject, msg.subject, st.level, sizeof msg.subject);
  if (!st.utf8) return;
  utf8_field(msg.realby);
  utf8_field(msg.realto);
  utf8_field(msg.by);
  utf8_field(msg.to);
  if (!files) utf8_field(msg.subject);
}

}  // namespace

Area* ParsingArea() { return g_parsing_area; }

void ParseMessageText(Area* area, MsgRecord& msg, int width, int getvalue) {
  msg.wrap_width = width;
  BuildLineList(area, msg, width, getvalue);
}

void BuildLineList(Area* area, MsgRecord& msg, int width, int getvalue) {
  YTRACK("BuildLineList");
  FreeMsgLines(msg.lines);
  msg.lines = nullptr;
  if (msg.visible) checked_free(msg.visible);
  msg.visible = nullptr;
  msg.visible_count = 0;

  ParsingAreaScope scope(area);
  ParseState st;
  st.area = area;
  st.msg = &msg;
  st.settings = GetParseAreaSettings(area);
  // In a set where 0x8D is a letter it is no soft CR: the message's own
  // declaration (a CHRS line met later changes it again), else the area's
  // import set, else the local one.
  const char* assumed = msg.charset[0]                  ? msg.charset
                        : st.settings.import_charset[0] ? st.settings.import_charset
                                                        : LocalCharset();
  SoftCrLetterScope soft_cr(SoftCrIsLetterIn(assumed));
  st.raw = !msg.attr.has(kAttrTou);
  st.reflow = width < 0;
  // A width of 0 would make no progress through the text; the buffer's
  // size must not overflow.
  const long wanted = width < 0 ? -static_cast<long>(width) : width;
  st.width = wanted < 1 ? 1 : wanted > kMaxWidth ? kMaxWidth : static_cast<int>(wanted);

  // A marker left from the message read before would be shown beside this one.
  if (st.raw) own_message_marker = ' ';
  if (st.settings.hex && area) {
    BuildHexDumpLines(st);
    BuildVisibleLines(area, msg, -1, -1, -1);
    return;
  }

  const char* import = st.settings.import_charset;
  st.qp = same_nocase(import, "LATIN1QP");
  if (st.raw && *import && !same_nocase(import, LocalCharset())) {
    copy_bounded(msg.charset, import, sizeof msg.charset);
    msg.charset_level = LoadCharsetPair(import, LocalCharset());
  }

  if (msg.txt) {
    char* text = skip_breaks(msg.txt);
    if (*text) {
      LineSplitter splitter(st, text);
      splitter.run();
    }
  }
  MarkParsedLineRoles(area, msg, st.raw);
  if (getvalue) decode_names(st);
  BuildVisibleLines(area, msg, -1, -1, -1);
}
