// The parser's whole output over a varied table of texts, each at several
// widths, against results recorded from the parser as it stood before its
// line splitting was made faster: the line list (type, kind, colour, text),
// the visible lines, the text as the parse leaves it, the record's fields
// (through a checksum of every byte but its pointers) and the own-message
// marker. A change that is meant to read the same must keep every row.
//
// Set YELVAR_PRINT_PARSER_OUTPUT=1 to print the table's results as rows of
// this file (for a deliberate change of what the parser gives).

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "parser_fixture.h"
#include "yall/strutil.h"

namespace {

// The record's bytes with its owned pointers left out, as one number.
uint64_t record_checksum(const MsgRecord& msg) {
  // The work is done on a copy, because the pointers are set to null before the bytes are read and
  // msg has to keep its own. dump() still needs msg_->txt after this call returns, so nulling the
  // fields in place would lose the text line of the output.
  MsgRecord copy;
  // A byte copy carries the padding between the members along with them, which a member-wise copy
  // need not do, so the number stands for the record exactly as it lies in memory. The cast to
  // void* tells the compiler that writing raw bytes over a class object is meant; without it GCC
  // can warn about memcpy on such a type.
  std::memcpy(static_cast<void*>(&copy), &msg, sizeof copy);
  // Heap addresses differ from run to run, so one left in the copy would make the checksum useless
  // for a recorded table. A pointer member added to MsgRecord has to be nulled in this group as
  // well. What the pointers lead to is not hashed: dump() compares the lines, the visible list and
  // the text in full instead. What message_id, in_reply_to and references point at is not part of
  // the output.
  copy.txt = nullptr;
  copy.lines = nullptr;
  copy.visible = nullptr;
  copy.message_id = nullptr;
  copy.in_reply_to = nullptr;
  copy.references = nullptr;
  // The start value is part of each recorded checksum, as is the multiplier in the loop. Changing
  // either one changes the "record" number of every row, though the parser would still read the
  // same.
  uint64_t h = 1469598103934665603ull;
  // Unsigned bytes give 0 to 255. A plain char may be signed, and then a byte such as 0xE9 would
  // widen to a value with all its upper bits set and flip the whole upper part of h in the xor, so
  // the result would depend on the platform's char.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&copy);
  // Each byte is xored in and then spread by the multiplication, so the position of a byte counts
  // as well as its value. The product wraps modulo 2^64, which is defined for unsigned types.
  // Since the loop covers sizeof copy, adding, moving or resizing any member of MsgRecord gives
  // new numbers in the whole table, and the rows then have to be printed afresh even if lines and
  // text are unchanged.
  for (size_t i = 0; i < sizeof copy; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  // Equal numbers do not mean equal texts.
  return h;
}

// Turns text into printable ASCII on a single line, so that results can be compared and pasted
// into kExpected as they are. The literals there are raw strings, in which \x0D is the same four
// characters that this function writes, not a carriage return. The text must not be null, since
// the loop reads it at once; dump() passes "" in place of a null msg_->txt.
std::string escaped(const char* text) {
  std::string out;
  // Room for one escape: the backslash, the x, two hex digits and the terminator that snprintf
  // adds make five bytes.
  char hex[5];
  // Reading through unsigned char keeps bytes from 0x80 up positive. As a signed char 0xE9 would
  // be -23, %02X would see FFFFFFE9, and the five-byte buffer would cut the result to \xFF, so all
  // high-bit bytes from \xF0 down to \x80 would look alike. The loop stops at the first zero byte.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    // Besides control and high-bit bytes, the backslash and the quote are escaped too. Without the
    // first, a text holding the four characters \x0D could not be told from a real carriage
    // return. Without the second, a quote inside a line would look like the end of the field: the
    // raw text "a" comes out as \x22a\x22 in the rows of "quotes with initials and depths".
    if (*p < 32 || *p >= 127 || *p == '\\' || *p == '"') {
      std::snprintf(hex, sizeof hex, "\\x%02X", *p);
      out += hex;
    } else {
      out += static_cast<char>(*p);
    }
  }
  return out;
}

// Declared ahead because the two types refer to each other: TextCase holds a function that takes a
// ParserOutputTest&, and ParserOutputTest has methods that take and return TextCase. A reference
// parameter does not need the complete class.
class ParserOutputTest;

// One input of the table with the settings it is parsed under. Texts() fills it by position, as an
// aggregate, so the order of the fields matters: a new one belongs at the end with a default
// value, as prepare and reparsed have, or the existing rows would no longer match their fields.
struct TextCase {
  // Names the case in failure traces and in the comment above each printed row. It is not compared
  // with anything, so renaming a case leaves the test passing while the comments in kExpected go
  // stale. The pointer is not owned; the table uses string literals, which live as long as the
  // program.
  const char* label;
  // The message text as bytes, in whatever character set the case is about. It is handed on
  // through c_str(), so a zero byte inside it would end the text there. It is a std::string
  // because some rows are put together with + from kLongWord or from a run of one repeated byte.
  std::string raw;
  // Changes the settings for one case. It is called afresh for each width, since run_case() puts
  // the common values back every time. Left empty, the case runs with those common values.
  std::function<void(ParserOutputTest&)> prepare = nullptr;
  bool reparsed = false;  // parsed as local text (TOU), as a save parses it
};

// Each text at the reader's width, a narrow one, a re-flowing quote width
// and a very narrow one.
constexpr int kWidths[] = {79, 17, -40, 8};

// Runs one text at one width through the parser and writes what comes out as a string. run_case()
// sets the state, loads the record and parses, dump() renders the result, and Texts() supplies the
// inputs. The test body is a single TEST_F, so one fixture object, with its msg_, area_ and
// driver_, serves all cases in turn; nothing but run_case() separates one run from the next.
class ParserOutputTest : public ParserTest {
 protected:
  // Builds the string that a row of kExpected holds: one row per parsed line, then the visible
  // list, the marker with the record checksum, and the text. It only reads the state, so it has to
  // be called after the parse and before the next run_case() clears the record. Any change to its
  // layout, down to a blank, makes every recorded row differ.
  std::string dump() const {
    std::ostringstream out;
    int index = 0;
    // Follows the linked list from its head; index is only there to number the rows, and the
    // visible list below refers to these numbers. A message without lines, as "empty text" gives,
    // has a null head and writes no rows at all.
    for (const MsgLine* l = msg_->lines; l; l = l->next, ++index) {
      // Large enough for the longest prefix: an int takes at most 11 characters, three 32-bit
      // values in hex at most 8 each, then four blanks and the terminator, 11 + 24 + 4 + 1 = 40
      // bytes.
      char head[48];
      // The index is decimal but type, kind and colour are hex without leading zeros, so "10 28 80
      // 75" means line ten, type 0x28, kind 0x80 and colour 0x75. %X takes an unsigned int; a
      // field made wider than that would need another format here.
      std::snprintf(head, sizeof head, "%d %X %X %X ", index, l->type, l->kind, l->colour);
      out << head << '"' << escaped(l->text) << "\"\n";
    }
    // The word is written even when nothing is visible, so the output keeps its shape: the rows of
    // "empty text" have it with no numbers after it.
    out << "visible";
    // The visible array holds pointers to lines, whose addresses change from run to run, so each
    // is turned into its position in the list. With "hidden quotes fold" the list has seven lines
    // and the result is "visible 0 4 5": four steps from the head reach the line "text", and each
    // run of quoted lines is represented by its first one.
    for (int i = 0; i < msg_->visible_count; ++i) {
      int at = 0;
      // Counts the steps to the wanted line. A pointer that is not in the list runs to the end and
      // gives the number of lines, one more than the last index, so it would show as a number that
      // no row above carries. The walk starts again for each entry, which costs little at the few
      // dozen lines a case produces.
      for (const MsgLine* l = msg_->lines; l && l != msg_->visible[i]; l = l->next) ++at;
      out << ' ' << at;
    }
    // The longest result is 34 bytes: 6 for the line break and "mark ", 2 hex digits, 8 for "
    // record ", 16 hex digits, the final line break and the terminator. The line break at the
    // front ends the "visible" row.
    char tail[64];
    // The cast to unsigned char keeps a marker such as 0xFD at two digits; as a negative char it
    // would print as FFFFFFFD. In the table 20 is the blank that run_case() stored, so a row with
    // FD, as in "tearline naming this program", shows that the parse changed the marker. The
    // checksum is widened because %llX needs unsigned long long, which uint64_t is not on every
    // platform.
    std::snprintf(tail, sizeof tail, "\nmark %02X record %016llX\n", static_cast<unsigned char>(own_message_marker),
                  static_cast<unsigned long long>(record_checksum(*msg_)));
    // The text is recorded after the parse because the parser writes into it. In "soft CRs" the
    // input byte 0x8D inside "> qu.ote line" comes back as \x0D, while the one in "ab.cd" stays
    // \x8D. A null txt is written like an empty text, so the two cannot be told apart in this row.
    out << tail << "text \"" << escaped(msg_->txt ? msg_->txt : "") << "\"\n";
    return out.str();
  }

  // Parses one case at one width and returns its dump. The order of the steps counts: common
  // settings first, then the case's own, then the record is cleared and filled, and only then
  // parsed. A setting that a new case changes in its prepare step needs its common value added
  // here too, or the change would leak into the cases after it.
  std::string run_case(const TextCase& c, int width) {
    // With 1, each piece of a wrapped quote repeats the prefix: at width 17 "JD> one quote" is
    // followed by "JD> line that is". The case "quote paragraphs and re-prefix off" sets 0, and
    // there "> aaaa bbbb cccc" is followed by a plain "dddd eeee ffff" with the type and colour of
    // ordinary text.
    context().quote_wrap = 1;
    // Put back for each run because the e-mail case assigns another area type to the same driver
    // object.
    driver_->type = kAreaEcho;
    // With 0 the byte 0x8D is dropped from an ordinary line, so ab, 0x8D, cd reads "abcd". The
    // case "soft CR as text" sets 1 and keeps the byte in its lines. g_config is shared by all
    // runs, so the value has to be written back each time.
    g_config->switch_bytes[kSwitchSoftCrAsText] = 0;
    // Tabs go to the next multiple of this width. With 4, an "a" and a tab fill columns 0 to 3
    // with one letter and three blanks, and "eeee" and a tab give four blanks, since the word
    // already ends on a stop. The other tab case sets 8, where "ab", a tab and "c" give six blanks
    // between them.
    g_config->tab_size = 4;
    // Undoes the "|:" that the case "extra quote characters" sets. If it stayed in force, a later
    // text with a line starting with one of these characters would be recorded as a quote.
    SetExtraQuoteChars("");
    // The cases for the area's import set and for quoted-printable write a name into this array,
    // and it must not reach the next text. sizeof gives the capacity only as long as the field is
    // an array; if it became a pointer, the bound would be the size of the pointer.
    copy_bounded(context().import_charset, "", sizeof context().import_charset);
    context().rfc_headers_plain = 0;
    // This and view_kludges at 0 keep control lines out of the visible list but not out of the
    // line list. In the long kludge case at width 79 there are 14 lines, numbered 0 to 13, and
    // "visible 6 7 8 9 10".
    context().view_hidden = 0;
    context().view_kludges = 0;
    // With 1 every quoted line stays visible. The folding case sets 0, which shortens only the
    // visible list: the quoted lines are still in the dump with their own rows.
    context().view_quotes = 1;
    // The parse may overwrite this variable, which lives outside the record, and does so in
    // several cases. Starting from a blank each time makes the "mark" field tell what this run
    // did; without it an FD from one case would show up in the following ones.
    own_message_marker = ' ';
    // Runs after the common values so that the case can override them. The check is needed because
    // most cases have no such step, and calling an empty std::function throws
    // std::bad_function_call.
    if (c.prepare) c.prepare(*this);
    // The record still holds the result of the run before. It has to be cleared before the new
    // fields go in, because the checksum takes in every byte of the record and anything left over
    // would make a row depend on the case that came before it.
    ClearMessage(*msg_);
    // Set after the clearing, so that the flag is in the record when the parser looks at it. In
    // "parsed again as local text" the line with 0xE9 keeps that byte despite the LATIN-1 line
    // above it, while "Latin-1 declared and translated" turns the same byte into 0x82.
    if (c.reparsed) msg_->attr.set(kAttrTou);
    // The name holds the same letter twice, once as plain UTF-8 bytes and once as a MIME encoded
    // word, and the subject has a lone high-bit byte. dump() prints neither field, so if the parse
    // changes them it shows only in the record checksum. When just that number differs in a
    // failing row, these two are worth a look.
    copy_bounded(msg_->by, "J\xC3\xB6rg =?UTF-8?Q?J=C3=B6rg?=", sizeof msg_->by);
    copy_bounded(msg_->subject, "Caf\xE9 subject", sizeof msg_->subject);
    // The parser writes into the text, so it gets a heap copy of its own. c.raw is const and is
    // used again for the other widths; if the parse worked on it directly, the second width would
    // start from what the first one left behind.
    msg_->txt = YSTRDUP(c.raw.c_str());
    // The width may be negative, as -40 in kWidths; ordinary text is then still wrapped at 40
    // columns. Everything set above has to be in place by now, since the parser takes its settings
    // from the context, the driver and g_config and not from its arguments.
    ParseMessageText(area_.get(), *msg_, width, 1);
    // Rendered at once, because the record, its lines and the marker are all reused by the next
    // run.
    return dump();
  }

  // A static member and not a free function, so that the lambdas written inside it may use the
  // protected parts of the fixture, such as msg_, driver_ and context(). It can only be defined
  // once TextCase and this class are complete.
  static std::vector<TextCase> Texts();
};

// Long enough to be cut in the middle of the word at every width in kWidths: 79 + 71 characters at
// width 79, eight pieces of 17 and one of 14 at width 17, three of 40 and one of 30 at -40, and
// eighteen of 8 and one of 6 at width 8. Behind "> " each piece is two characters shorter, so
// width 8 gives 25 lines of six.
const std::string kLongWord(150, 'x');

// The inputs, in the order in which kExpected holds their results. Each case takes as many rows
// there as kWidths has entries, so inserting, removing or moving a case means doing the same with
// its rows. The row of a case is its index times four plus the index of the width: "tabs" is case
// 4, so its result at width 17 is row 4 * 4 + 1 = 17.
std::vector<TextCase> ParserOutputTest::Texts() {
  // Literals are split after some escapes because a \x escape takes in all the hex digits that
  // follow it. "\x8D" "cd" is three bytes, but "\x8Dcd" would be read as a single escape too large
  // for a char. The same goes for "\x01" before CHRS or FOOBAR and "\xFC" before "ber";
  // "\x01MSGID" needs no split, since M is not a hex digit.
  return {
      {"empty text", ""},
      {"only breaks", "\n\x8D\n\r\n"},
      {"plain paragraph at the width edge",
       "The quick brown fox jumps over the lazy dog and keeps on running until the end is near.\r"
       "0123456789012345678901234567890123456789012345678901234567890123456789012345678\r"
       "01234567890123456789012345678901234567890123456789012345678901234567890123456789\r"
       "012345678901234567890123456789012345678901234567890123456789012345678901234567 9\r"
       "short\r"},
      {"blanks around the break", "aaaa bbbbbbbbbbbb   cc  dd   \r   leading blanks\r  \r"},
      {"tabs", "a\tb\tcc\tddd\teeee\tf\r\tx\r0123456789012345\ty\r"},
      {"tab width 0 and 8",
       "ab\tc\r",
       [](ParserOutputTest&) { g_config->tab_size = 8; }},
      {"soft CRs", "ab\x8D" "cd\rpara\x8Dgraph \x8D word\r> qu\x8Dote line\r> next\x8D\r"},
      {"soft CR as text",
       "ab\x8D" "cd\r> qu\x8Dote\r",
       [](ParserOutputTest&) { g_config->switch_bytes[kSwitchSoftCrAsText] = 1; }},
      {"CR LF and lone LF", "one\r\ntwo\r\n\r\nthree\nfour\n\nfive\r"},
      {"high-bit bytes undeclared", "Caf\xE9 \xFC" "ber \xC4rger \x80\x8E\xFF\r"},
      {"Latin-1 declared and translated",
       "\x01" "CHRS: LATIN-1 2\rCaf\xE9 \xFC" "ber \xC4rger \xA9 \x80 gone\r" + std::string(40, '\xE9') + "\r",
       [](ParserOutputTest& t) { t.standard_charsets(); }},
      {"Latin-1 from the area's import set",
       "Caf\xE9 \xFC" "ber\r",
       [](ParserOutputTest& t) {
         // No reset in run_case() answers this call, unlike the plain settings. A case moved from
         // before the first such call to after it, or the other way round, may therefore be parsed
         // under other conditions, which is one more reason to keep the order of the table.
         t.standard_charsets();
         // This text has no CHRS line, so the area's setting is the only thing that names a
         // character set. Its recorded lines keep the bytes 0xE9 and 0xFC, whereas the case with
         // the CHRS line gives 0x82 and 0x81 for them.
         copy_bounded(t.context().import_charset, "LATIN-1", sizeof t.context().import_charset);
       }},
      {"quoted-printable import",
       "Caf=E9 =3D =\r\nsoft break=0Dhard=09tab =zz end=\r",
       [](ParserOutputTest& t) {
         t.standard_charsets();
         // With this set the text is decoded as it is split into lines: =E9 becomes that byte, =3D
         // an equals sign, =0D ends a line and =09 is a tab, which after "hard" fills four blanks.
         // An equals sign at a line end joins the two lines, and =zz stays as it is because zz is
         // not a hex number. The text row still shows the coded form, so the decoding does not
         // touch msg_->txt.
         copy_bounded(t.context().import_charset, "LATIN1QP", sizeof t.context().import_charset);
       }},
      {"UTF-8 declared",
       "\x01" "CHRS: UTF-8 4\rJ\xC3\xB6rg Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xD1\x8D \xFF \xC3\r",
       [](ParserOutputTest& t) { t.standard_charsets(); }},
      {"escapes",
       "\x01" "I51\r\x02" "Be \x1D" "e' \x1Dss \x02" "\x1D" "x" "e\x8D'\r",
       [](ParserOutputTest& t) { t.standard_charsets(); }},
      {"quotes with initials and depths",
       "JD> one quote line that is long enough to wrap at a narrow width\r"
       "JD> and goes on here\r >> deeper quote\r  AB>> two levels deep with more words after\r"
       "\"a\" > b is no quote\r<JD> neither\r       > too far in\r> \r>\r"},
      {"quote paragraphs and re-prefix off",
       "> aaaa bbbb cccc dddd eeee ffff gggg\r> > hh ii\rXY> jj\r\r> kk\r",
       [](ParserOutputTest& t) { t.context().quote_wrap = 0; }},
      {"extra quote characters",
       "| quoted text here\r: also quoted\rplain\r",
       [](ParserOutputTest&) { SetExtraQuoteChars("|:"); }},
      {"hidden quotes fold",
       "> first\r> second\r> \r> third\rtext\r>> other\r>> again\r",
       [](ParserOutputTest& t) { t.context().view_quotes = 0; }},
      {"kludges, trailers, SEEN-BY and PATH",
       "AREA:TEST.ECHO\r\x01MSGID: 2:5020/1 abcd1234\r\x01REPLY: 2:5020/2 1234abcd\r\x01PID: Other 1.0\r"
       "\x01" "FOOBAR: unknown\r\x01" "CHRS: IBMPC 2\rHello there\r\r... My tagline\r--- Yelvar 1.0\r"
       " * Origin: Somewhere over the rainbow (2:5020/1.3)\rSEEN-BY: 5020/1 2 3 4 5 6 7 8 9 10 11 12 13 14\r"
       "SEEN-BY: 5020/15\r\x01PATH: 5020/1 5020/2\r"},
      {"kludges shown and hidden lines shown",
       "\x01MSGID: 2:5020/1 abcd\r\x01" "FOOBAR: x\rbody\r",
       [](ParserOutputTest& t) {
         // Both switches are turned on together, and then all lines are listed as visible:
         // "visible 0 1 2" at width 79. The table has no case with only one of them on, so it does
         // not show which lines each one lets through by itself.
         t.context().view_kludges = 1;
         t.context().view_hidden = 1;
       }},
      {"kludges after the text",
       "Body\r\x01Via 2:5020/1 @20260101.120000 tosser\r\x01MSGID: 2:1/1 1\r--- \r"},
      {"origin with a remainder line", " * Origin: A long origin (2:5020/\r1)\rSEEN-BY: 1/1\r"},
      {"origin without an address", "text\r * Origin: Nowhere at all\r",
       [](ParserOutputTest& t) { t.msg_->msgid_addr.set("2:5020/9"); }},
      {"tearline naming this program", "text\r--- YLV 2.0\r"},
      {"tagline kinds", "... first\rmore\r___ second\r--- \r"},
      {"long lines without spaces", kLongWord + "\r" + kLongWord + " tail\r> " + kLongWord + "\r"},
      {"re-flow paragraphs",
       "aaaa bbbb cccc ddddd eeee\rfghi\r\rgggg hhhh\r  iiii\r=== x\raaaa\raaxx\r\x01PID: x\r"},
      {"e-mail signature and headers",
       "From: Someone <a@b.c>\rSubject: Hi\rX-Mailreader: Yelvar 1.0\r\rBody\r-- \rJohn Doe the sig\r",
       [](ParserOutputTest& t) {
         // Assigned and not or-ed in, so the echo type that run_case() stored is gone for this
         // case. In the rows the leading header lines have kind 8000 and are not visible, the
         // empty line after them ends that block, and the line "-- " and what follows it have type
         // 820 and colour 7C, unlike the body.
         t.driver_->type = kAreaNet | kAreaEmail;
         t.context().rfc_headers_plain = 1;
       }},
      {"position attribute",
       "line @position one\rtwo\r",
       [](ParserOutputTest& t) { t.msg_->attr.set(kAttrPos); }},
      {"parsed again as local text",
       "\x01MSGID: 2:5020/1 abcd\r\x01" "CHRS: LATIN-1 2\rCaf\xE9 text\r--- YLV\r",
       [](ParserOutputTest& t) { t.standard_charsets(); },
       true},
      {"control characters", "a\x01" "b\x02\x1D" "c\x03\x7F\x1B[0m\r\x01\r"},
  };
}

// clang-format off
const char* const kExpected[] = {
    // empty text at 79
    R"g(visible
mark 20 record 3D4A910568E8CF63
text ""
)g",
    // empty text at 17
    R"g(visible
mark 20 record 029E395C1E53563D
text ""
)g",
    // empty text at -40
    R"g(visible
mark 20 record 2C16C48EF5901827
text ""
)g",
    // empty text at 8
    R"g(visible
mark 20 record 4BCE18D24143F7E4
text ""
)g",
    // only breaks at 79
    R"g(0 20 0 71 ""
visible 0
mark 20 record 0267EB0E3E3CCA02
text "\x0A\x8D\x0A\x0D\x0A"
)g",
    // only breaks at 17
    R"g(0 20 0 71 ""
visible 0
mark 20 record C7BB9364F3A750DC
text "\x0A\x8D\x0A\x0D\x0A"
)g",
    // only breaks at -40
    R"g(0 20 0 71 ""
visible 0
mark 20 record 571C9BCF76A88F06
text "\x0A\x8D\x0A\x0D\x0A"
)g",
    // only breaks at 8
    R"g(0 20 0 71 ""
visible 0
mark 20 record AEE79E6B3CC22305
text "\x0A\x8D\x0A\x0D\x0A"
)g",
    // plain paragraph at the width edge at 79
    R"g(0 40 0 71 "The quick brown fox jumps over the lazy dog and keeps on running until the end "
1 20 0 71 "is near."
2 20 0 71 "0123456789012345678901234567890123456789012345678901234567890123456789012345678"
3 40 0 71 "0123456789012345678901234567890123456789012345678901234567890123456789012345678"
4 20 0 71 "9"
5 40 0 71 "012345678901234567890123456789012345678901234567890123456789012345678901234567 "
6 20 0 71 "9"
7 20 0 71 "short"
visible 0 1 2 3 4 5 6 7
mark 20 record 145FC0BEBE48FA6B
text "The quick brown fox jumps over the lazy dog and keeps on running until the end is near.\x0D0123456789012345678901234567890123456789012345678901234567890123456789012345678\x0D01234567890123456789012345678901234567890123456789012345678901234567890123456789\x0D012345678901234567890123456789012345678901234567890123456789012345678901234567 9\x0Dshort\x0D"
)g",
    // plain paragraph at the width edge at 17
    R"g(0 40 0 71 "The quick brown"
1 40 0 71 "fox jumps over"
2 40 0 71 "the lazy dog and "
3 40 0 71 "keeps on running "
4 40 0 71 "until the end is "
5 20 0 71 "near."
6 40 0 71 "01234567890123456"
7 40 0 71 "78901234567890123"
8 40 0 71 "45678901234567890"
9 40 0 71 "12345678901234567"
10 20 0 71 "89012345678"
11 40 0 71 "01234567890123456"
12 40 0 71 "78901234567890123"
13 40 0 71 "45678901234567890"
14 40 0 71 "12345678901234567"
15 20 0 71 "890123456789"
16 40 0 71 "01234567890123456"
17 40 0 71 "78901234567890123"
18 40 0 71 "45678901234567890"
19 40 0 71 "12345678901234567"
20 20 0 71 "8901234567 9"
21 20 0 71 "short"
visible 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21
mark 20 record 8E40CEB77C96A9EB
text "The quick brown fox jumps over the lazy dog and keeps on running until the end is near.\x0D0123456789012345678901234567890123456789012345678901234567890123456789012345678\x0D01234567890123456789012345678901234567890123456789012345678901234567890123456789\x0D012345678901234567890123456789012345678901234567890123456789012345678901234567 9\x0Dshort\x0D"
)g",
    // plain paragraph at the width edge at -40
    R"g(0 40 0 71 "The quick brown fox jumps over the lazy "
1 40 0 71 "dog and keeps on running until the end"
2 40 0 71 "is near."
3 40 0 71 "0123456789012345678901234567890123456789"
4 20 0 71 "012345678901234567890123456789012345678"
5 40 0 71 "0123456789012345678901234567890123456789"
6 20 0 71 "0123456789012345678901234567890123456789"
7 40 0 71 "0123456789012345678901234567890123456789"
8 20 0 71 "01234567890123456789012345678901234567 9"
9 20 0 71 "short"
visible 0 1 2 3 4 5 6 7 8 9
mark 20 record 848183B3C394745D
text "The quick brown fox jumps over the lazy dog and keeps on running until the end is near.\x0D0123456789012345678901234567890123456789012345678901234567890123456789012345678\x0D01234567890123456789012345678901234567890123456789012345678901234567890123456789\x0D012345678901234567890123456789012345678901234567890123456789012345678901234567 9\x0Dshort\x0D"
)g",
    // plain paragraph at the width edge at 8
    R"g(0 40 0 71 "The"
1 40 0 71 "quick"
2 40 0 71 "brown"
3 40 0 71 "fox"
4 40 0 71 "jumps"
5 40 0 71 "over the"
6 40 0 71 "lazy dog"
7 40 0 71 "and"
8 40 0 71 "keeps on"
9 40 0 71 "running "
10 40 0 71 "until"
11 40 0 71 "the end "
12 20 0 71 "is near."
13 40 0 71 "01234567"
14 40 0 71 "89012345"
15 40 0 71 "67890123"
16 40 0 71 "45678901"
17 40 0 71 "23456789"
18 40 0 71 "01234567"
19 40 0 71 "89012345"
20 40 0 71 "67890123"
21 40 0 71 "45678901"
22 20 0 71 "2345678"
23 40 0 71 "01234567"
24 40 0 71 "89012345"
25 40 0 71 "67890123"
26 40 0 71 "45678901"
27 40 0 71 "23456789"
28 40 0 71 "01234567"
29 40 0 71 "89012345"
30 40 0 71 "67890123"
31 40 0 71 "45678901"
32 20 0 71 "23456789"
33 40 0 71 "01234567"
34 40 0 71 "89012345"
35 40 0 71 "67890123"
36 40 0 71 "45678901"
37 40 0 71 "23456789"
38 40 0 71 "01234567"
39 40 0 71 "89012345"
40 40 0 71 "67890123"
41 40 0 71 "45678901"
42 20 0 71 "234567 9"
43 20 0 71 "short"
visible 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43
mark 20 record 334C7F0838E61248
text "The quick brown fox jumps over the lazy dog and keeps on running until the end is near.\x0D0123456789012345678901234567890123456789012345678901234567890123456789012345678\x0D01234567890123456789012345678901234567890123456789012345678901234567890123456789\x0D012345678901234567890123456789012345678901234567890123456789012345678901234567 9\x0Dshort\x0D"
)g",
    // blanks around the break at 79
    R"g(0 20 0 71 "aaaa bbbbbbbbbbbb   cc  dd   "
1 20 0 71 "   leading blanks"
2 20 0 71 "  "
visible 0 1 2
mark 20 record 0BAD83297370DFC0
text "aaaa bbbbbbbbbbbb   cc  dd   \x0D   leading blanks\x0D  \x0D"
)g",
    // blanks around the break at 17
    R"g(0 40 0 71 "aaaa bbbbbbbbbbbb"
1 20 0 71 "cc  dd   "
2 20 0 71 "   leading blanks"
3 20 0 71 "  "
visible 0 1 2 3
mark 20 record 763822F8305AA9B9
text "aaaa bbbbbbbbbbbb   cc  dd   \x0D   leading blanks\x0D  \x0D"
)g",
    // blanks around the break at -40
    R"g(0 20 0 71 "aaaa bbbbbbbbbbbb   cc  dd   "
1 20 0 71 "   leading blanks"
2 20 0 71 "  "
visible 0 1 2
mark 20 record 7448A5AED23DF444
text "aaaa bbbbbbbbbbbb   cc  dd   \x0D   leading blanks\x0D  \x0D"
)g",
    // blanks around the break at 8
    R"g(0 40 0 71 "aaaa"
1 40 0 71 "bbbbbbbb"
2 40 0 71 "bbbb  "
3 40 0 71 "cc  dd  "
4 20 0 71 ""
5 40 0 71 "  "
6 40 0 71 "leading "
7 20 0 71 "blanks"
8 20 0 71 "  "
visible 0 1 2 3 4 5 6 7 8
mark 20 record 85FCCE2492224E0D
text "aaaa bbbbbbbbbbbb   cc  dd   \x0D   leading blanks\x0D  \x0D"
)g",
    // tabs at 79
    R"g(0 20 0 71 "a   b   cc  ddd eeee    f"
1 20 0 71 "    x"
2 20 0 71 "0123456789012345    y"
visible 0 1 2
mark 20 record 0BAD83297370DFC0
text "a\x09b\x09cc\x09ddd\x09eeee\x09f\x0D\x09x\x0D0123456789012345\x09y\x0D"
)g",
    // tabs at 17
    R"g(0 40 0 71 "a   b   cc  ddd e"
1 20 0 71 "eee f"
2 20 0 71 "    x"
3 20 0 71 "0123456789012345    "
4 20 0 71 "y"
visible 0 1 2 3 4
mark 20 record 3B557D0105AEA458
text "a\x09b\x09cc\x09ddd\x09eeee\x09f\x0D\x09x\x0D0123456789012345\x09y\x0D"
)g",
    // tabs at -40
    R"g(0 20 0 71 "a   b   cc  ddd eeee    f"
1 20 0 71 "    x"
2 20 0 71 "0123456789012345    y"
visible 0 1 2
mark 20 record 7448A5AED23DF444
text "a\x09b\x09cc\x09ddd\x09eeee\x09f\x0D\x09x\x0D0123456789012345\x09y\x0D"
)g",
    // tabs at 8
    R"g(0 40 0 71 "a   b   "
1 40 0 71 "cc  ddd "
2 40 0 71 "eeee    "
3 20 0 71 "f"
4 20 0 71 "    x"
5 40 0 71 "01234567"
6 40 0 71 "89012345"
7 20 0 71 "    y"
visible 0 1 2 3 4 5 6 7
mark 20 record 22E3488B96A422EC
text "a\x09b\x09cc\x09ddd\x09eeee\x09f\x0D\x09x\x0D0123456789012345\x09y\x0D"
)g",
    // tab width 0 and 8 at 79
    R"g(0 20 0 71 "ab      c"
visible 0
mark 20 record 0267EB0E3E3CCA02
text "ab\x09c\x0D"
)g",
    // tab width 0 and 8 at 17
    R"g(0 20 0 71 "ab      c"
visible 0
mark 20 record C7BB9364F3A750DC
text "ab\x09c\x0D"
)g",
    // tab width 0 and 8 at -40
    R"g(0 20 0 71 "ab      c"
visible 0
mark 20 record 571C9BCF76A88F06
text "ab\x09c\x0D"
)g",
    // tab width 0 and 8 at 8
    R"g(0 40 0 71 "ab      "
1 20 0 71 "c"
visible 0 1
mark 20 record 1201240438404E26
text "ab\x09c\x0D"
)g",
    // soft CRs at 79
    R"g(0 20 0 71 "abcd"
1 20 0 71 "paragraph  word"
2 30 0 74 "> qu"
3 20 0 71 "ote line"
4 30 0 74 "> next"
5 20 0 71 ""
visible 0 1 2 3 4 5
mark 20 record 321AC0FD48CCFAA5
text "ab\x8Dcd\x0Dpara\x8Dgraph \x8D word\x0D> qu\x0Dote line\x0D> next\x0D\x0D"
)g",
    // soft CRs at 17
    R"g(0 20 0 71 "abcd"
1 20 0 71 "paragraph  word"
2 30 0 74 "> qu"
3 20 0 71 "ote line"
4 30 0 74 "> next"
5 20 0 71 ""
visible 0 1 2 3 4 5
mark 20 record 3C6B2E2A2756FFFB
text "ab\x8Dcd\x0Dpara\x8Dgraph \x8D word\x0D> qu\x0Dote line\x0D> next\x0D\x0D"
)g",
    // soft CRs at -40
    R"g(0 20 0 71 "abcd"
1 20 0 71 "paragraph  word"
2 30 0 74 "> qu"
3 20 0 71 "ote line"
4 30 0 74 "> next"
5 20 0 71 ""
visible 0 1 2 3 4 5
mark 20 record EE17EA872039E6E9
text "ab\x8Dcd\x0Dpara\x8Dgraph \x8D word\x0D> qu\x0Dote line\x0D> next\x0D\x0D"
)g",
    // soft CRs at 8
    R"g(0 20 0 71 "abcd"
1 40 0 71 "paragrap"
2 20 0 71 "h  word"
3 30 0 74 "> qu"
4 20 0 71 "ote line"
5 30 0 74 "> next"
6 20 0 71 ""
visible 0 1 2 3 4 5 6
mark 20 record E8B4933945C5CCC3
text "ab\x8Dcd\x0Dpara\x8Dgraph \x8D word\x0D> qu\x0Dote line\x0D> next\x0D\x0D"
)g",
    // soft CR as text at 79
    R"g(0 20 0 71 "ab\x8Dcd"
1 30 0 74 "> qu\x8Dote"
visible 0 1
mark 20 record 469029209E1CE521
text "ab\x8Dcd\x0D> qu\x8Dote\x0D"
)g",
    // soft CR as text at 17
    R"g(0 20 0 71 "ab\x8Dcd"
1 30 0 74 "> qu\x8Dote"
visible 0 1
mark 20 record C8D1448E154FAC7F
text "ab\x8Dcd\x0D> qu\x8Dote\x0D"
)g",
    // soft CR as text at -40
    R"g(0 20 0 71 "ab\x8Dcd"
1 30 0 74 "> qu\x8Dote"
visible 0 1
mark 20 record 4942CE6E51257D65
text "ab\x8Dcd\x0D> qu\x8Dote\x0D"
)g",
    // soft CR as text at 8
    R"g(0 20 0 71 "ab\x8Dcd"
1 30 0 74 "> qu\x8Dote"
visible 0 1
mark 20 record 1201240438404E26
text "ab\x8Dcd\x0D> qu\x8Dote\x0D"
)g",
    // CR LF and lone LF at 79
    R"g(0 20 0 71 "one"
1 20 0 71 "two"
2 20 0 71 ""
3 20 0 71 "threefourfive"
visible 0 1 2 3
mark 20 record 28D528E21398E4E7
text "one\x0D\x0Atwo\x0D\x0A\x0D\x0Athree\x0Afour\x0A\x0Afive\x0D"
)g",
    // CR LF and lone LF at 17
    R"g(0 20 0 71 "one"
1 20 0 71 "two"
2 20 0 71 ""
3 20 0 71 "threefourfive"
visible 0 1 2 3
mark 20 record 763822F8305AA9B9
text "one\x0D\x0Atwo\x0D\x0A\x0D\x0Athree\x0Afour\x0A\x0Afive\x0D"
)g",
    // CR LF and lone LF at -40
    R"g(0 20 0 71 "one"
1 20 0 71 "two"
2 20 0 71 ""
3 20 0 71 "threefourfive"
visible 0 1 2 3
mark 20 record B3ED805920B333AB
text "one\x0D\x0Atwo\x0D\x0A\x0D\x0Athree\x0Afour\x0A\x0Afive\x0D"
)g",
    // CR LF and lone LF at 8
    R"g(0 20 0 71 "one"
1 20 0 71 "two"
2 20 0 71 ""
3 40 0 71 "threefou"
4 20 0 71 "rfive"
visible 0 1 2 3 4
mark 20 record 228188074EC97681
text "one\x0D\x0Atwo\x0D\x0A\x0D\x0Athree\x0Afour\x0A\x0Afive\x0D"
)g",
    // high-bit bytes undeclared at 79
    R"g(0 20 0 71 "Caf\xE9 \xFCber \xC4rger \x80\x8E\xFF"
visible 0
mark 20 record 0267EB0E3E3CCA02
text "Caf\xE9 \xFCber \xC4rger \x80\x8E\xFF\x0D"
)g",
    // high-bit bytes undeclared at 17
    R"g(0 40 0 71 "Caf\xE9 \xFCber \xC4rger"
1 20 0 71 "\x80\x8E\xFF"
visible 0 1
mark 20 record C8D1448E154FAC7F
text "Caf\xE9 \xFCber \xC4rger \x80\x8E\xFF\x0D"
)g",
    // high-bit bytes undeclared at -40
    R"g(0 20 0 71 "Caf\xE9 \xFCber \xC4rger \x80\x8E\xFF"
visible 0
mark 20 record 571C9BCF76A88F06
text "Caf\xE9 \xFCber \xC4rger \x80\x8E\xFF\x0D"
)g",
    // high-bit bytes undeclared at 8
    R"g(0 40 0 71 "Caf\xE9"
1 40 0 71 "\xFCber"
2 40 0 71 "\xC4rger"
3 20 0 71 "\x80\x8E\xFF"
visible 0 1 2 3
mark 20 record BF68026E534B4B60
text "Caf\xE9 \xFCber \xC4rger \x80\x8E\xFF\x0D"
)g",
    // Latin-1 declared and translated at 79
    R"g(0 28 800 75 "\x01CHRS: LATIN-1 2"
1 20 0 71 "Caf\x82 \x81ber \x8Erger (c)  gone"
2 20 0 71 "\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82"
visible 1 2
mark 20 record B5DF703212EA5886
text "\x01CHRS: LATIN-1 2\x0DCaf\xE9 \xFCber \xC4rger \xA9 \x80 gone\x0D\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\x0D"
)g",
    // Latin-1 declared and translated at 17
    R"g(0 28 800 75 "\x01CHRS: LATIN-1 2"
1 20 0 71 "Caf\x82 \x81ber \x8Erger (c)"
2 20 0 71 "  gone"
3 40 0 71 "\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82"
4 40 0 71 "\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82"
5 20 0 71 "\x82\x82\x82\x82\x82\x82"
visible 1 2 3 4 5
mark 20 record 90BE31D53F4D257F
text "\x01CHRS: LATIN-1 2\x0DCaf\xE9 \xFCber \xC4rger \xA9 \x80 gone\x0D\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\x0D"
)g",
    // Latin-1 declared and translated at -40
    R"g(0 28 800 75 "\x01CHRS: LATIN-1 2"
1 20 0 71 "Caf\x82 \x81ber \x8Erger (c)  gone"
2 20 0 71 "\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82"
visible 1 2
mark 20 record A6E044E0CBC9238A
text "\x01CHRS: LATIN-1 2\x0DCaf\xE9 \xFCber \xC4rger \xA9 \x80 gone\x0D\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\x0D"
)g",
    // Latin-1 declared and translated at 8
    R"g(0 68 800 75 "\x01CHRS:"
1 48 0 75 "LATIN-1 "
2 28 0 75 "2"
3 40 0 71 "Caf\x82"
4 40 0 71 "\x81ber"
5 20 0 71 "\x8Erger (c)"
6 20 0 71 "  gone"
7 40 0 71 "\x82\x82\x82\x82\x82\x82\x82\x82"
8 40 0 71 "\x82\x82\x82\x82\x82\x82\x82\x82"
9 40 0 71 "\x82\x82\x82\x82\x82\x82\x82\x82"
10 40 0 71 "\x82\x82\x82\x82\x82\x82\x82\x82"
11 20 0 71 "\x82\x82\x82\x82\x82\x82\x82\x82"
visible 3 4 5 6 7 8 9 10 11
mark 20 record 249D2AA0C9A545AA
text "\x01CHRS: LATIN-1 2\x0DCaf\xE9 \xFCber \xC4rger \xA9 \x80 gone\x0D\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\x0D"
)g",
    // Latin-1 from the area's import set at 79
    R"g(0 20 0 71 "Caf\xE9 \xFCber"
visible 0
mark 20 record 12FDA5B1175A233C
text "Caf\xE9 \xFCber\x0D"
)g",
    // Latin-1 from the area's import set at 17
    R"g(0 20 0 71 "Caf\xE9 \xFCber"
visible 0
mark 20 record CCB4E163EC7BBCE2
text "Caf\xE9 \xFCber\x0D"
)g",
    // Latin-1 from the area's import set at -40
    R"g(0 20 0 71 "Caf\xE9 \xFCber"
visible 0
mark 20 record 12D162F2334B19F0
text "Caf\xE9 \xFCber\x0D"
)g",
    // Latin-1 from the area's import set at 8
    R"g(0 40 0 71 "Caf\xE9"
1 20 0 71 "\xFCber"
visible 0 1
mark 20 record 5A387122D71099D8
text "Caf\xE9 \xFCber\x0D"
)g",
    // quoted-printable import at 79
    R"g(0 20 0 71 "Caf\xE9 = soft break"
1 20 0 71 "hard    tab =zz end"
visible 0 1
mark 20 record 5E92EB8BBFADF781
text "Caf=E9 =3D =\x0D\x0Asoft break=0Dhard=09tab =zz end=\x0D"
)g",
    // quoted-printable import at 17
    R"g(0 40 0 71 "Caf\xE9 = soft"
1 20 0 71 "break"
2 40 0 71 "hard    tab =zz"
3 20 0 71 "end"
visible 0 1 2 3
mark 20 record 8E3AE56351EBBC19
text "Caf=E9 =3D =\x0D\x0Asoft break=0Dhard=09tab =zz end=\x0D"
)g",
    // quoted-printable import at -40
    R"g(0 20 0 71 "Caf\xE9 = soft break"
1 20 0 71 "hard    tab =zz end"
visible 0 1
mark 20 record FED6CAF002201405
text "Caf=E9 =3D =\x0D\x0Asoft break=0Dhard=09tab =zz end=\x0D"
)g",
    // quoted-printable import at 8
    R"g(0 40 0 71 "Caf\xE9 ="
1 40 0 71 "soft"
2 20 0 71 "break"
3 40 0 71 "hard    "
4 40 0 71 "tab =zz "
5 20 0 71 "end"
visible 0 1 2 3 4 5
mark 20 record 9D9DD00B6BD8B402
text "Caf=E9 =3D =\x0D\x0Asoft break=0Dhard=09tab =zz end=\x0D"
)g",
    // UTF-8 declared at 79
    R"g(0 28 800 75 "\x01CHRS: UTF-8 4"
1 20 0 71 "J\x94rg Gr\x81\xE1e ? ? \xFF \xC3"
visible 1
mark 20 record 85CFABF9D21677FF
text "\x01CHRS: UTF-8 4\x0DJ\xC3\xB6rg Gr\xC3\xBC\xC3\x9Fe \xE2\x82\xAC \xD1\x8D \xFF \xC3\x0D"
)g",
    // UTF-8 declared at 17
    R"g(0 28 800 75 "\x01CHRS: UTF-8 4"
1 40 0 71 "J\x94rg Gr\x81\xE1e ? ? \xFF "
2 20 0 71 "\xC3"
visible 1 2
mark 20 record 8EDEF5C727340182
text "\x01CHRS: UTF-8 4\x0DJ\xC3\xB6rg Gr\xC3\xBC\xC3\x9Fe \xE2\x82\xAC \xD1\x8D \xFF \xC3\x0D"
)g",
    // UTF-8 declared at -40
    R"g(0 28 800 75 "\x01CHRS: UTF-8 4"
1 20 0 71 "J\x94rg Gr\x81\xE1e ? ? \xFF \xC3"
visible 1
mark 20 record EA46D0498AD56CB3
text "\x01CHRS: UTF-8 4\x0DJ\xC3\xB6rg Gr\xC3\xBC\xC3\x9Fe \xE2\x82\xAC \xD1\x8D \xFF \xC3\x0D"
)g",
    // UTF-8 declared at 8
    R"g(0 68 800 75 "\x01CHRS:"
1 28 0 75 "UTF-8 4"
2 40 0 71 "J\x94rg"
3 40 0 71 "Gr\x81\xE1e ? "
4 20 0 71 "? \xFF \xC3"
visible 2 3 4
mark 20 record E29590B808C534BA
text "\x01CHRS: UTF-8 4\x0DJ\xC3\xB6rg Gr\xC3\xBC\xC3\x9Fe \xE2\x82\xAC \xD1\x8D \xFF \xC3\x0D"
)g",
    // escapes at 79
    R"g(0 28 800 75 "\x01I51"
1 20 0 71 "\x82 \x82 \xE1 x\x82"
visible 1
mark 20 record 92F5E485288A6F9E
text "\x01I51\x0D\x02Be \x1De' \x1Dss \x02\x1Dxe\x8D'\x0D"
)g",
    // escapes at 17
    R"g(0 28 800 75 "\x01I51"
1 20 0 71 "\x82 \x82 \xE1 x\x82"
visible 1
mark 20 record 10B4C917B157A840
text "\x01I51\x0D\x02Be \x1De' \x1Dss \x02\x1Dxe\x8D'\x0D"
)g",
    // escapes at -40
    R"g(0 28 800 75 "\x01I51"
1 20 0 71 "\x82 \x82 \xE1 x\x82"
visible 1
mark 20 record 5D55860C8D0DE092
text "\x01I51\x0D\x02Be \x1De' \x1Dss \x02\x1Dxe\x8D'\x0D"
)g",
    // escapes at 8
    R"g(0 28 800 75 "\x01I51"
1 40 0 71 "\x82 \x82 \xE1"
2 20 0 71 "x\x82"
visible 1 2
mark 20 record 2A9E6F3A89E531BA
text "\x01I51\x0D\x02Be \x1De' \x1Dss \x02\x1Dxe\x8D'\x0D"
)g",
    // quotes with initials and depths at 79
    R"g(0 30 0 74 "JD> one quote line that is long enough to wrap at a narrow width"
1 30 0 74 "JD> and goes on here"
2 30 0 7D " >> deeper quote"
3 30 0 7D "  AB>> two levels deep with more words after"
4 20 0 71 "\x22a\x22 > b is no quote"
5 20 0 71 "<JD> neither"
6 20 0 71 "       > too far in"
7 30 0 74 "> "
8 30 0 74 ">"
visible 0 1 2 3 4 5 6 7 8
mark 20 record D97D1AC7939CF50A
text "JD> one quote line that is long enough to wrap at a narrow width\x0DJD> and goes on here\x0D >> deeper quote\x0D  AB>> two levels deep with more words after\x0D\x22a\x22 > b is no quote\x0D<JD> neither\x0D       > too far in\x0D> \x0D>\x0D"
)g",
    // quotes with initials and depths at 17
    R"g(0 70 0 74 "JD> one quote"
1 70 0 74 "JD> line that is "
2 70 0 74 "JD> long enough"
3 70 0 74 "JD> to wrap at a "
4 70 0 74 "JD> narrow width "
5 70 0 74 "JD> and goes on"
6 30 0 74 "JD> here"
7 30 0 7D " >> deeper quote"
8 70 0 7D "  AB>> two levels"
9 70 0 7D "  AB>> deep with "
10 70 0 7D "  AB>> more words"
11 30 0 7D "  AB>> after"
12 40 0 71 "\x22a\x22 > b is no"
13 20 0 71 "quote"
14 20 0 71 "<JD> neither"
15 40 0 71 "       > too far "
16 20 0 71 "in"
17 30 0 74 "> "
18 30 0 74 ">"
visible 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18
mark 20 record DFC43F243FE3510E
text "JD> one quote line that is long enough to wrap at a narrow width\x0DJD> and goes on here\x0D >> deeper quote\x0D  AB>> two levels deep with more words after\x0D\x22a\x22 > b is no quote\x0D<JD> neither\x0D       > too far in\x0D> \x0D>\x0D"
)g",
    // quotes with initials and depths at -40
    R"g(0 70 0 74 "JD> one quote line that is long enough"
1 70 0 74 "JD> to wrap at a narrow width and goes"
2 30 0 74 "JD> on here"
3 30 0 7D " >> deeper quote"
4 70 0 7D "  AB>> two levels deep with more words"
5 30 0 7D "  AB>> after"
6 20 0 71 "\x22a\x22 > b is no quote"
7 20 0 71 "<JD> neither"
8 20 0 71 "       > too far in"
9 30 0 74 "> "
10 30 0 74 ">"
visible 0 1 2 3 4 5 6 7 8 9 10
mark 20 record AF875AF444ACEB3C
text "JD> one quote line that is long enough to wrap at a narrow width\x0DJD> and goes on here\x0D >> deeper quote\x0D  AB>> two levels deep with more words after\x0D\x22a\x22 > b is no quote\x0D<JD> neither\x0D       > too far in\x0D> \x0D>\x0D"
)g",
    // quotes with initials and depths at 8
    R"g(0 70 0 74 "JD> one "
1 70 0 74 "JD> quot"
2 70 0 74 "JD> e"
3 70 0 74 "JD> line"
4 70 0 74 "JD> that"
5 70 0 74 "JD> is"
6 70 0 74 "JD> long"
7 70 0 74 "JD> enou"
8 70 0 74 "JD> gh"
9 70 0 74 "JD> to"
10 70 0 74 "JD> wrap"
11 70 0 74 "JD> at a"
12 70 0 74 "JD> narr"
13 70 0 74 "JD> ow"
14 70 0 74 "JD> widt"
15 70 0 74 "JD> h"
16 70 0 74 "JD> and "
17 70 0 74 "JD> goes"
18 70 0 74 "JD> on"
19 30 0 74 "JD> here"
20 70 0 7D " >> deep"
21 70 0 7D " >> er"
22 70 0 7D " >> quot"
23 30 0 7D " >> e"
24 70 0 7D "  AB>> t"
25 70 0 7D "  AB>> w"
26 70 0 7D "  AB>> o"
27 70 0 7D "  AB>> l"
28 70 0 7D "  AB>> e"
29 70 0 7D "  AB>> v"
30 70 0 7D "  AB>> e"
31 70 0 7D "  AB>> l"
32 70 0 7D "  AB>> s"
33 70 0 7D "  AB>> d"
34 70 0 7D "  AB>> e"
35 70 0 7D "  AB>> e"
36 70 0 7D "  AB>> p"
37 70 0 7D "  AB>> w"
38 70 0 7D "  AB>> i"
39 70 0 7D "  AB>> t"
40 70 0 7D "  AB>> h"
41 70 0 7D "  AB>> m"
42 70 0 7D "  AB>> o"
43 70 0 7D "  AB>> r"
44 70 0 7D "  AB>> e"
45 70 0 7D "  AB>> w"
46 70 0 7D "  AB>> o"
47 70 0 7D "  AB>> r"
48 70 0 7D "  AB>> d"
49 70 0 7D "  AB>> s"
50 70 0 7D "  AB>> a"
51 70 0 7D "  AB>> f"
52 70 0 7D "  AB>> t"
53 70 0 7D "  AB>> e"
54 30 0 7D "  AB>> r"
55 40 0 71 "\x22a\x22 > b "
56 40 0 71 "is no qu"
57 20 0 71 "ote"
58 40 0 71 "<JD> nei"
59 20 0 71 "ther"
60 40 0 71 "       >"
61 40 0 71 "too far "
62 20 0 71 "in"
63 30 0 74 "> "
64 30 0 74 ">"
visible 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64
mark 20 record E886382C5D375AC5
text "JD> one quote line that is long enough to wrap at a narrow width\x0DJD> and goes on here\x0D >> deeper quote\x0D  AB>> two levels deep with more words after\x0D\x22a\x22 > b is no quote\x0D<JD> neither\x0D       > too far in\x0D> \x0D>\x0D"
)g",
    // quote paragraphs and re-prefix off at 79
    R"g(0 30 0 74 "> aaaa bbbb cccc dddd eeee ffff gggg"
1 30 0 7D "> > hh ii"
2 30 0 74 "XY> jj"
3 20 0 71 ""
4 30 0 74 "> kk"
visible 0 1 2 3 4
mark 20 record EDF282EAE8ECDF86
text "> aaaa bbbb cccc dddd eeee ffff gggg\x0D> > hh ii\x0DXY> jj\x0D\x0D> kk\x0D"
)g",
    // quote paragraphs and re-prefix off at 17
    R"g(0 70 0 74 "> aaaa bbbb cccc "
1 40 0 71 "dddd eeee ffff"
2 20 0 71 "gggg hh ii"
3 30 0 74 "XY> jj"
4 20 0 71 ""
5 30 0 74 "> kk"
visible 0 1 2 3 4 5
mark 20 record 3C6B2E2A2756FFFB
text "> aaaa bbbb cccc dddd eeee ffff gggg\x0D> > hh ii\x0DXY> jj\x0D\x0D> kk\x0D"
)g",
    // quote paragraphs and re-prefix off at -40
    R"g(0 30 0 74 "> aaaa bbbb cccc dddd eeee ffff gggg"
1 30 0 7D "> > hh ii"
2 30 0 74 "XY> jj"
3 20 0 71 ""
4 30 0 74 "> kk"
visible 0 1 2 3 4
mark 20 record DEF35799A1CBAA8A
text "> aaaa bbbb cccc dddd eeee ffff gggg\x0D> > hh ii\x0DXY> jj\x0D\x0D> kk\x0D"
)g",
    // quote paragraphs and re-prefix off at 8
    R"g(0 70 0 74 "> aaaa"
1 40 0 71 "bbbb"
2 40 0 71 "cccc"
3 40 0 71 "dddd"
4 40 0 71 "eeee"
5 40 0 71 "ffff"
6 40 0 71 "gggg hh "
7 20 0 71 "ii"
8 30 0 74 "XY> jj"
9 20 0 71 ""
10 30 0 74 "> kk"
visible 0 1 2 3 4 5 6 7 8 9 10
mark 20 record 4C2FD956891EA44F
text "> aaaa bbbb cccc dddd eeee ffff gggg\x0D> > hh ii\x0DXY> jj\x0D\x0D> kk\x0D"
)g",
    // extra quote characters at 79
    R"g(0 30 0 74 "| quoted text here"
1 30 0 74 ": also quoted"
2 20 0 71 "plain"
visible 0 1 2
mark 20 record 0BAD83297370DFC0
text "| quoted text here\x0D: also quoted\x0Dplain\x0D"
)g",
    // extra quote characters at 17
    R"g(0 70 0 74 "| quoted text"
1 30 0 74 "| here"
2 30 0 74 ": also quoted"
3 20 0 71 "plain"
visible 0 1 2 3
mark 20 record 763822F8305AA9B9
text "| quoted text here\x0D: also quoted\x0Dplain\x0D"
)g",
    // extra quote characters at -40
    R"g(0 30 0 74 "| quoted text here"
1 30 0 74 ": also quoted"
2 20 0 71 "plain"
visible 0 1 2
mark 20 record 7448A5AED23DF444
text "| quoted text here\x0D: also quoted\x0Dplain\x0D"
)g",
    // extra quote characters at 8
    R"g(0 70 0 74 "| quoted"
1 70 0 74 "| text"
2 30 0 74 "| here"
3 70 0 74 ": also"
4 30 0 74 ": quoted"
5 20 0 71 "plain"
visible 0 1 2 3 4 5
mark 20 record 859B0DA04A47A1A2
text "| quoted text here\x0D: also quoted\x0Dplain\x0D"
)g",
    // hidden quotes fold at 79
    R"g(0 30 0 74 "> first"
1 30 0 74 "> second"
2 30 0 74 "> "
3 30 0 74 "> third"
4 20 0 71 "text"
5 30 0 7D ">> other"
6 30 0 7D ">> again"
visible 0 4 5
mark 20 record 0BAD83297370DFC0
text "> first\x0D> second\x0D> \x0D> third\x0Dtext\x0D>> other\x0D>> again\x0D"
)g",
    // hidden quotes fold at 17
    R"g(0 30 0 74 "> first"
1 30 0 74 "> second"
2 30 0 74 "> "
3 30 0 74 "> third"
4 20 0 71 "text"
5 30 0 7D ">> other"
6 30 0 7D ">> again"
visible 0 4 5
mark 20 record 8DEE9E96EAA3A71E
text "> first\x0D> second\x0D> \x0D> third\x0Dtext\x0D>> other\x0D>> again\x0D"
)g",
    // hidden quotes fold at -40
    R"g(0 30 0 74 "> first"
1 30 0 74 "> second"
2 30 0 74 "> "
3 30 0 74 "> third"
4 20 0 71 "text"
5 30 0 7D ">> other"
6 30 0 7D ">> again"
visible 0 4 5
mark 20 record 7448A5AED23DF444
text "> first\x0D> second\x0D> \x0D> third\x0Dtext\x0D>> other\x0D>> again\x0D"
)g",
    // hidden quotes fold at 8
    R"g(0 30 0 74 "> first"
1 30 0 74 "> second"
2 30 0 74 "> "
3 30 0 74 "> third"
4 20 0 71 "text"
5 30 0 7D ">> other"
6 30 0 7D ">> again"
visible 0 4 5
mark 20 record 751AA99D33BE7947
text "> first\x0D> second\x0D> \x0D> third\x0Dtext\x0D>> other\x0D>> again\x0D"
)g",
    // kludges, trailers, SEEN-BY and PATH at 79
    R"g(0 28 10 75 "AREA:TEST.ECHO"
1 28 20 75 "\x01MSGID: 2:5020/1 abcd1234"
2 28 40 75 "\x01REPLY: 2:5020/2 1234abcd"
3 28 80 75 "\x01PID: Other 1.0"
4 24 0 75 "\x01FOOBAR: unknown"
5 28 800 75 "\x01CHRS: IBMPC 2"
6 20 0 71 "Hello there"
7 20 0 71 ""
8 420 0 7A "... My tagline"
9 21 0 77 "--- Yelvar 1.0"
10 22 0 79 " * Origin: Somewhere over the rainbow (2:5020/1.3)"
11 28 400 75 "SEEN-BY: 5020/1 2 3 4 5 6 7 8 9 10 11 12 13 14"
12 28 400 75 "SEEN-BY: 5020/15"
13 28 200 75 "\x01PATH: 5020/1 5020/2"
visible 6 7 8 9 10
mark FD record 758553A0838CEF79
text "AREA:TEST.ECHO\x0D\x01MSGID: 2:5020/1 abcd1234\x0D\x01REPLY: 2:5020/2 1234abcd\x0D\x01PID: Other 1.0\x0D\x01FOOBAR: unknown\x0D\x01CHRS: IBMPC 2\x0DHello there\x0D\x0D... My tagline\x0D--- Yelvar 1.0\x0D * Origin: Somewhere over the rainbow (2:5020/1.3)\x0DSEEN-BY: 5020/1 2 3 4 5 6 7 8 9 10 11 12 13 14\x0DSEEN-BY: 5020/15\x0D\x01PATH: 5020/1 5020/2\x0D"
)g",
    // kludges, trailers, SEEN-BY and PATH at 17
    R"g(0 28 10 75 "AREA:TEST.ECHO"
1 68 20 75 "\x01MSGID: 2:5020/1 "
2 28 0 75 "abcd1234"
3 68 40 75 "\x01REPLY: 2:5020/2 "
4 28 0 75 "1234abcd"
5 28 80 75 "\x01PID: Other 1.0"
6 24 0 75 "\x01FOOBAR: unknown"
7 28 800 75 "\x01CHRS: IBMPC 2"
8 20 0 71 "Hello there"
9 20 0 71 ""
10 420 0 7A "... My tagline"
11 21 0 77 "--- Yelvar 1.0"
12 40 0 71 " * Origin:"
13 40 0 71 "Somewhere over"
14 40 0 71 "the rainbow"
15 20 0 71 "(2:5020/1.3)"
16 48 400 75 "SEEN-BY: 5020/1 2"
17 48 0 75 "3 4 5 6 7 8 9 10 "
18 28 0 75 "11 12 13 14"
19 28 400 75 "SEEN-BY: 5020/15"
20 68 200 75 "\x01PATH: 5020/1"
21 28 0 75 "5020/2"
visible 8 9 10 11 12 13 14 15
mark FD record F7141A6E7AFAA684
text "AREA:TEST.ECHO\x0D\x01MSGID: 2:5020/1 abcd1234\x0D\x01REPLY: 2:5020/2 1234abcd\x0D\x01PID: Other 1.0\x0D\x01FOOBAR: unknown\x0D\x01CHRS: IBMPC 2\x0DHello there\x0D\x0D... My tagline\x0D--- Yelvar 1.0\x0D * Origin: Somewhere over the rainbow (2:5020/1.3)\x0DSEEN-BY: 5020/1 2 3 4 5 6 7 8 9 10 11 12 13 14\x0DSEEN-BY: 5020/15\x0D\x01PATH: 5020/1 5020/2\x0D"
)g",
    // kludges, trailers, SEEN-BY and PATH at -40
    R"g(0 28 10 75 "AREA:TEST.ECHO"
1 28 20 75 "\x01MSGID: 2:5020/1 abcd1234"
2 28 40 75 "\x01REPLY: 2:5020/2 1234abcd"
3 28 80 75 "\x01PID: Other 1.0"
4 24 0 75 "\x01FOOBAR: unknown"
5 28 800 75 "\x01CHRS: IBMPC 2"
6 20 0 71 "Hello there"
7 20 0 71 ""
8 420 0 7A "... My tagline"
9 21 0 77 "--- Yelvar 1.0"
10 42 0 79 " * Origin: Somewhere over the rainbow"
11 22 0 79 "(2:5020/1.3)"
12 48 400 75 "SEEN-BY: 5020/1 2 3 4 5 6 7 8 9 10 11 12"
13 28 0 75 "13 14"
14 28 400 75 "SEEN-BY: 5020/15"
15 28 200 75 "\x01PATH: 5020/1 5020/2"
visible 6 7 8 9 10 11
mark FD record 44C39CB7DEE80F04
text "AREA:TEST.ECHO\x0D\x01MSGID: 2:5020/1 abcd1234\x0D\x01REPLY: 2:5020/2 1234abcd\x0D\x01PID: Other 1.0\x0D\x01FOOBAR: unknown\x0D\x01CHRS: IBMPC 2\x0DHello there\x0D\x0D... My tagline\x0D--- Yelvar 1.0\x0D * Origin: Somewhere over the rainbow (2:5020/1.3)\x0DSEEN-BY: 5020/1 2 3 4 5 6 7 8 9 10 11 12 13 14\x0DSEEN-BY: 5020/15\x0D\x01PATH: 5020/1 5020/2\x0D"
)g",
    // kludges, trailers, SEEN-BY and PATH at 8
    R"g(0 48 10 75 "AREA:TES"
1 28 0 75 "T.ECHO"
2 68 20 75 "\x01MSGID: "
3 48 0 75 "2:5020/1"
4 28 0 75 "abcd1234"
5 68 40 75 "\x01REPLY: "
6 48 0 75 "2:5020/2"
7 28 0 75 "1234abcd"
8 68 80 75 "\x01PID:"
9 48 0 75 "Other"
10 28 0 75 "1.0"
11 64 0 75 "\x01FOOBAR:"
12 24 0 75 "unknown"
13 68 800 75 "\x01CHRS:"
14 28 0 75 "IBMPC 2"
15 40 0 71 "Hello"
16 20 0 71 "there"
17 20 0 71 ""
18 40 0 71 "... My"
19 20 0 71 "tagline"
20 41 0 77 "---"
21 40 0 71 "Yelvar"
22 20 0 71 "1.0"
23 40 0 71 " *"
24 40 0 71 "Origin: "
25 40 0 71 "Somewher"
26 40 0 71 "e over"
27 40 0 71 "the"
28 40 0 71 "rainbow "
29 40 0 71 "(2:5020/"
30 20 0 71 "1.3)"
31 48 400 75 "SEEN-BY:"
32 48 0 75 "5020/1 2"
33 48 0 75 "3 4 5 6 "
34 48 0 75 "7 8 9 10"
35 48 0 75 "11 12 13"
36 28 0 75 "14"
37 48 400 75 "SEEN-BY:"
38 28 0 75 "5020/15"
39 68 200 75 "\x01PATH:"
40 48 0 75 "5020/1"
41 28 0 75 "5020/2"
visible 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30
mark 20 record B7B7B26AA972679E
text "AREA:TEST.ECHO\x0D\x01MSGID: 2:5020/1 abcd1234\x0D\x01REPLY: 2:5020/2 1234abcd\x0D\x01PID: Other 1.0\x0D\x01FOOBAR: unknown\x0D\x01CHRS: IBMPC 2\x0DHello there\x0D\x0D... My tagline\x0D--- Yelvar 1.0\x0D * Origin: Somewhere over the rainbow (2:5020/1.3)\x0DSEEN-BY: 5020/1 2 3 4 5 6 7 8 9 10 11 12 13 14\x0DSEEN-BY: 5020/15\x0D\x01PATH: 5020/1 5020/2\x0D"
)g",
    // kludges shown and hidden lines shown at 79
    R"g(0 28 20 75 "\x01MSGID: 2:5020/1 abcd"
1 24 0 75 "\x01FOOBAR: x"
2 20 0 71 "body"
visible 0 1 2
mark 20 record 355412D34093227D
text "\x01MSGID: 2:5020/1 abcd\x0D\x01FOOBAR: x\x0Dbody\x0D"
)g",
    // kludges shown and hidden lines shown at 17
    R"g(0 68 20 75 "\x01MSGID: 2:5020/1 "
1 28 0 75 "abcd"
2 24 0 75 "\x01FOOBAR: x"
3 20 0 71 "body"
visible 0 1 2 3
mark 20 record 7A5BB3C0E2050D04
text "\x01MSGID: 2:5020/1 abcd\x0D\x01FOOBAR: x\x0Dbody\x0D"
)g",
    // kludges shown and hidden lines shown at -40
    R"g(0 28 20 75 "\x01MSGID: 2:5020/1 abcd"
1 24 0 75 "\x01FOOBAR: x"
2 20 0 71 "body"
visible 0 1 2
mark 20 record EC5BE1D58CF0C131
text "\x01MSGID: 2:5020/1 abcd\x0D\x01FOOBAR: x\x0Dbody\x0D"
)g",
    // kludges shown and hidden lines shown at 8
    R"g(0 68 20 75 "\x01MSGID: "
1 48 0 75 "2:5020/1"
2 28 0 75 "abcd"
3 64 0 75 "\x01FOOBAR:"
4 24 0 75 "x"
5 20 0 71 "body"
visible 0 1 2 3 4 5
mark 20 record C22F2D9D4CD11C7F
text "\x01MSGID: 2:5020/1 abcd\x0D\x01FOOBAR: x\x0Dbody\x0D"
)g",
    // kludges after the text at 79
    R"g(0 20 0 71 "Body"
1 28 0 75 "\x01Via 2:5020/1 @20260101.120000 tosser"
2 28 20 75 "\x01MSGID: 2:1/1 1"
3 21 0 77 "--- "
visible 0 3
mark 20 record 6518EECBDFBCAA1F
text "Body\x0D\x01Via 2:5020/1 @20260101.120000 tosser\x0D\x01MSGID: 2:1/1 1\x0D--- \x0D"
)g",
    // kludges after the text at 17
    R"g(0 20 0 71 "Body"
1 68 0 75 "\x01Via 2:5020/1"
2 48 0 75 "@20260101.120000 "
3 28 0 75 "tosser"
4 28 20 75 "\x01MSGID: 2:1/1 1"
5 21 0 77 "--- "
visible 0 5
mark 20 record 63CCEF54DDFDC241
text "Body\x0D\x01Via 2:5020/1 @20260101.120000 tosser\x0D\x01MSGID: 2:1/1 1\x0D--- \x0D"
)g",
    // kludges after the text at -40
    R"g(0 20 0 71 "Body"
1 28 0 75 "\x01Via 2:5020/1 @20260101.120000 tosser"
2 28 20 75 "\x01MSGID: 2:1/1 1"
3 21 0 77 "--- "
visible 0 3
mark 20 record A7B5BE0D800A3C93
text "Body\x0D\x01Via 2:5020/1 @20260101.120000 tosser\x0D\x01MSGID: 2:1/1 1\x0D--- \x0D"
)g",
    // kludges after the text at 8
    R"g(0 20 0 71 "Body"
1 68 0 75 "\x01Via"
2 48 0 75 "2:5020/1"
3 48 0 75 "@2026010"
4 48 0 75 "1.120000"
5 28 0 75 "tosser"
6 68 20 75 "\x01MSGID: "
7 28 0 75 "2:1/1 1"
8 21 0 77 "--- "
visible 0 8
mark 20 record 167795F2AADF00A6
text "Body\x0D\x01Via 2:5020/1 @20260101.120000 tosser\x0D\x01MSGID: 2:1/1 1\x0D--- \x0D"
)g",
    // origin with a remainder line at 79
    R"g(0 22 0 79 " * Origin: A long origin (2:5020/"
1 22 0 79 "1)"
2 28 400 75 "SEEN-BY: 1/1"
visible 0 1
mark 20 record 568BAD0C7A8E7618
text " * Origin: A long origin (2:5020/\x0D1)\x0DSEEN-BY: 1/1\x0D"
)g",
    // origin with a remainder line at 17
    R"g(0 42 0 79 " * Origin: A long"
1 22 0 79 "origin (2:5020/"
2 20 0 71 "1)"
3 28 400 75 "SEEN-BY: 1/1"
visible 0 1 2
mark 20 record 50D0123B2DFEEF2C
text " * Origin: A long origin (2:5020/\x0D1)\x0DSEEN-BY: 1/1\x0D"
)g",
    // origin with a remainder line at -40
    R"g(0 22 0 79 " * Origin: A long origin (2:5020/"
1 22 0 79 "1)"
2 28 400 75 "SEEN-BY: 1/1"
visible 0 1
mark 20 record 3AA6202801849D0C
text " * Origin: A long origin (2:5020/\x0D1)\x0DSEEN-BY: 1/1\x0D"
)g",
    // origin with a remainder line at 8
    R"g(0 40 0 71 " *"
1 40 0 71 "Origin: "
2 40 0 71 "A long"
3 40 0 71 "origin"
4 20 0 71 "(2:5020/"
5 20 0 71 "1)"
6 48 400 75 "SEEN-BY:"
7 28 0 75 "1/1"
visible 0 1 2 3 4 5
mark 20 record 859B0DA04A47A1A2
text " * Origin: A long origin (2:5020/\x0D1)\x0DSEEN-BY: 1/1\x0D"
)g",
    // origin without an address at 79
    R"g(0 20 0 71 "text"
1 22 0 79 " * Origin: Nowhere at all"
visible 0 1
mark 20 record EBE0BF6DDF65EBE5
text "text\x0D * Origin: Nowhere at all\x0D"
)g",
    // origin without an address at 17
    R"g(0 20 0 71 "text"
1 40 0 71 " * Origin:"
2 20 0 71 "Nowhere at all"
visible 0 1 2
mark 20 record 8DEE9E96EAA3A71E
text "text\x0D * Origin: Nowhere at all\x0D"
)g",
    // origin without an address at -40
    R"g(0 20 0 71 "text"
1 22 0 79 " * Origin: Nowhere at all"
visible 0 1
mark 20 record A0A98D96C784C6A9
text "text\x0D * Origin: Nowhere at all\x0D"
)g",
    // origin without an address at 8
    R"g(0 20 0 71 "text"
1 40 0 71 " *"
2 40 0 71 "Origin: "
3 40 0 71 "Nowhere "
4 20 0 71 "at all"
visible 0 1 2 3 4
mark 20 record 228188074EC97681
text "text\x0D * Origin: Nowhere at all\x0D"
)g",
    // tearline naming this program at 79
    R"g(0 20 0 71 "text"
1 21 0 77 "--- YLV 2.0"
visible 0 1
mark FD record 01610D993C7D91CC
text "text\x0D--- YLV 2.0\x0D"
)g",
    // tearline naming this program at 17
    R"g(0 20 0 71 "text"
1 21 0 77 "--- YLV 2.0"
visible 0 1
mark FD record 1BD01E44E9B61312
text "text\x0D--- YLV 2.0\x0D"
)g",
    // tearline naming this program at -40
    R"g(0 20 0 71 "text"
1 21 0 77 "--- YLV 2.0"
visible 0 1
mark FD record 23F9EF17CD76B440
text "text\x0D--- YLV 2.0\x0D"
)g",
    // tearline naming this program at 8
    R"g(0 20 0 71 "text"
1 41 0 77 "--- YLV "
2 20 0 71 "2.0"
visible 0 1 2
mark FD record 42C8992DFCE3534E
text "text\x0D--- YLV 2.0\x0D"
)g",
    // tagline kinds at 79
    R"g(0 20 0 71 "... first"
1 20 0 71 "more"
2 420 0 7A "___ second"
3 21 0 77 "--- "
visible 0 1 2 3
mark 20 record 806D63E1B8C1859B
text "... first\x0Dmore\x0D___ second\x0D--- \x0D"
)g",
    // tagline kinds at 17
    R"g(0 20 0 71 "... first"
1 20 0 71 "more"
2 420 0 7A "___ second"
3 21 0 77 "--- "
visible 0 1 2 3
mark 20 record F71212AB4FAB5FC5
text "... first\x0Dmore\x0D___ second\x0D--- \x0D"
)g",
    // tagline kinds at -40
    R"g(0 20 0 71 "... first"
1 20 0 71 "more"
2 420 0 7A "___ second"
3 21 0 77 "--- "
visible 0 1 2 3
mark 20 record D4340946A1A33A0F
text "... first\x0Dmore\x0D___ second\x0D--- \x0D"
)g",
    // tagline kinds at 8
    R"g(0 40 0 71 "..."
1 20 0 71 "first"
2 20 0 71 "more"
3 40 0 71 "___"
4 20 0 71 "second"
5 21 0 77 "--- "
visible 0 1 2 3 4 5
mark 20 record 859B0DA04A47A1A2
text "... first\x0Dmore\x0D___ second\x0D--- \x0D"
)g",
    // long lines without spaces at 79
    R"g(0 40 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
1 20 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
2 40 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
3 20 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx tail"
4 70 0 74 "> xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
5 30 0 74 "> xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
visible 0 1 2 3 4 5
mark 20 record 321AC0FD48CCFAA5
text "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x0Dxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx tail\x0D> xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x0D"
)g",
    // long lines without spaces at 17
    R"g(0 40 0 71 "xxxxxxxxxxxxxxxxx"
1 40 0 71 "xxxxxxxxxxxxxxxxx"
2 40 0 71 "xxxxxxxxxxxxxxxxx"
3 40 0 71 "xxxxxxxxxxxxxxxxx"
4 40 0 71 "xxxxxxxxxxxxxxxxx"
5 40 0 71 "xxxxxxxxxxxxxxxxx"
6 40 0 71 "xxxxxxxxxxxxxxxxx"
7 40 0 71 "xxxxxxxxxxxxxxxxx"
8 20 0 71 "xxxxxxxxxxxxxx"
9 40 0 71 "xxxxxxxxxxxxxxxxx"
10 40 0 71 "xxxxxxxxxxxxxxxxx"
11 40 0 71 "xxxxxxxxxxxxxxxxx"
12 40 0 71 "xxxxxxxxxxxxxxxxx"
13 40 0 71 "xxxxxxxxxxxxxxxxx"
14 40 0 71 "xxxxxxxxxxxxxxxxx"
15 40 0 71 "xxxxxxxxxxxxxxxxx"
16 40 0 71 "xxxxxxxxxxxxxxxxx"
17 40 0 71 "xxxxxxxxxxxxxx"
18 20 0 71 "tail"
19 70 0 74 "> xxxxxxxxxxxxxxx"
20 70 0 74 "> xxxxxxxxxxxxxxx"
21 70 0 74 "> xxxxxxxxxxxxxxx"
22 70 0 74 "> xxxxxxxxxxxxxxx"
23 70 0 74 "> xxxxxxxxxxxxxxx"
24 70 0 74 "> xxxxxxxxxxxxxxx"
25 70 0 74 "> xxxxxxxxxxxxxxx"
26 70 0 74 "> xxxxxxxxxxxxxxx"
27 70 0 74 "> xxxxxxxxxxxxxxx"
28 30 0 74 "> xxxxxxxxxxxxxxx"
visible 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28
mark 20 record 745EF0C67EFCF540
text "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x0Dxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx tail\x0D> xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x0D"
)g",
    // long lines without spaces at -40
    R"g(0 40 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
1 40 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
2 40 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
3 20 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
4 40 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
5 40 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
6 40 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
7 20 0 71 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx tail"
8 70 0 74 "> xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
9 70 0 74 "> xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
10 70 0 74 "> xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
11 30 0 74 "> xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
visible 0 1 2 3 4 5 6 7 8 9 10 11
mark 20 record 41B63B8DCA1B02A3
text "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x0Dxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx tail\x0D> xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x0D"
)g",
    // long lines without spaces at 8
    R"g(0 40 0 71 "xxxxxxxx"
1 40 0 71 "xxxxxxxx"
2 40 0 71 "xxxxxxxx"
3 40 0 71 "xxxxxxxx"
4 40 0 71 "xxxxxxxx"
5 40 0 71 "xxxxxxxx"
6 40 0 71 "xxxxxxxx"
7 40 0 71 "xxxxxxxx"
8 40 0 71 "xxxxxxxx"
9 40 0 71 "xxxxxxxx"
10 40 0 71 "xxxxxxxx"
11 40 0 71 "xxxxxxxx"
12 40 0 71 "xxxxxxxx"
13 40 0 71 "xxxxxxxx"
14 40 0 71 "xxxxxxxx"
15 40 0 71 "xxxxxxxx"
16 40 0 71 "xxxxxxxx"
17 40 0 71 "xxxxxxxx"
18 20 0 71 "xxxxxx"
19 40 0 71 "xxxxxxxx"
20 40 0 71 "xxxxxxxx"
21 40 0 71 "xxxxxxxx"
22 40 0 71 "xxxxxxxx"
23 40 0 71 "xxxxxxxx"
24 40 0 71 "xxxxxxxx"
25 40 0 71 "xxxxxxxx"
26 40 0 71 "xxxxxxxx"
27 40 0 71 "xxxxxxxx"
28 40 0 71 "xxxxxxxx"
29 40 0 71 "xxxxxxxx"
30 40 0 71 "xxxxxxxx"
31 40 0 71 "xxxxxxxx"
32 40 0 71 "xxxxxxxx"
33 40 0 71 "xxxxxxxx"
34 40 0 71 "xxxxxxxx"
35 40 0 71 "xxxxxxxx"
36 40 0 71 "xxxxxxxx"
37 40 0 71 "xxxxxx"
38 20 0 71 "tail"
39 70 0 74 "> xxxxxx"
40 70 0 74 "> xxxxxx"
41 70 0 74 "> xxxxxx"
42 70 0 74 "> xxxxxx"
43 70 0 74 "> xxxxxx"
44 70 0 74 "> xxxxxx"
45 70 0 74 "> xxxxxx"
46 70 0 74 "> xxxxxx"
47 70 0 74 "> xxxxxx"
48 70 0 74 "> xxxxxx"
49 70 0 74 "> xxxxxx"
50 70 0 74 "> xxxxxx"
51 70 0 74 "> xxxxxx"
52 70 0 74 "> xxxxxx"
53 70 0 74 "> xxxxxx"
54 70 0 74 "> xxxxxx"
55 70 0 74 "> xxxxxx"
56 70 0 74 "> xxxxxx"
57 70 0 74 "> xxxxxx"
58 70 0 74 "> xxxxxx"
59 70 0 74 "> xxxxxx"
60 70 0 74 "> xxxxxx"
61 70 0 74 "> xxxxxx"
62 70 0 74 "> xxxxxx"
63 30 0 74 "> xxxxxx"
visible 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63
mark 20 record 856CB29361B92FA4
text "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x0Dxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx tail\x0D> xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x0D"
)g",
    // re-flow paragraphs at 79
    R"g(0 20 0 71 "aaaa bbbb cccc ddddd eeee"
1 20 0 71 "fghi"
2 20 0 71 ""
3 20 0 71 "gggg hhhh"
4 20 0 71 "  iiii"
5 20 0 71 "=== x"
6 20 0 71 "aaaa"
7 20 0 71 "aaxx"
8 28 80 75 "\x01PID: x"
visible 0 1 2 3 4 5 6 7
mark 20 record AD1730EB5DA26B93
text "aaaa bbbb cccc ddddd eeee\x0Dfghi\x0D\x0Dgggg hhhh\x0D  iiii\x0D=== x\x0Daaaa\x0Daaxx\x0D\x01PID: x\x0D"
)g",
    // re-flow paragraphs at 17
    R"g(0 40 0 71 "aaaa bbbb cccc"
1 20 0 71 "ddddd eeee"
2 20 0 71 "fghi"
3 20 0 71 ""
4 20 0 71 "gggg hhhh"
5 20 0 71 "  iiii"
6 20 0 71 "=== x"
7 20 0 71 "aaaa"
8 20 0 71 "aaxx"
9 28 80 75 "\x01PID: x"
visible 0 1 2 3 4 5 6 7 8
mark 20 record D8BA963EFB31C46C
text "aaaa bbbb cccc ddddd eeee\x0Dfghi\x0D\x0Dgggg hhhh\x0D  iiii\x0D=== x\x0Daaaa\x0Daaxx\x0D\x01PID: x\x0D"
)g",
    // re-flow paragraphs at -40
    R"g(0 20 0 71 "aaaa bbbb cccc ddddd eeee"
1 20 0 71 "fghi"
2 20 0 71 ""
3 20 0 71 "gggg hhhh"
4 20 0 71 "  iiii"
5 20 0 71 "=== x"
6 20 0 71 "aaaa"
7 20 0 71 "aaxx"
8 28 80 75 "\x01PID: x"
visible 0 1 2 3 4 5 6 7
mark 20 record B9FF5C2B54CBCE17
text "aaaa bbbb cccc ddddd eeee\x0Dfghi\x0D\x0Dgggg hhhh\x0D  iiii\x0D=== x\x0Daaaa\x0Daaxx\x0D\x01PID: x\x0D"
)g",
    // re-flow paragraphs at 8
    R"g(0 40 0 71 "aaaa"
1 40 0 71 "bbbb"
2 40 0 71 "cccc"
3 40 0 71 "ddddd"
4 20 0 71 "eeee"
5 20 0 71 "fghi"
6 20 0 71 ""
7 40 0 71 "gggg"
8 20 0 71 "hhhh"
9 20 0 71 "  iiii"
10 20 0 71 "=== x"
11 20 0 71 "aaaa"
12 20 0 71 "aaxx"
13 28 80 75 "\x01PID: x"
visible 0 1 2 3 4 5 6 7 8 9 10 11 12
mark 20 record 134343E3B8F6F231
text "aaaa bbbb cccc ddddd eeee\x0Dfghi\x0D\x0Dgggg hhhh\x0D  iiii\x0D=== x\x0Daaaa\x0Daaxx\x0D\x01PID: x\x0D"
)g",
    // e-mail signature and headers at 79
    R"g(0 28 8000 75 "From: Someone <a@b.c>"
1 28 8000 75 "Subject: Hi"
2 28 8000 75 "X-Mailreader: Yelvar 1.0"
3 28 0 75 ""
4 20 0 71 "Body"
5 820 0 7C "-- "
6 820 0 7C "John Doe the sig"
visible 4 5 6
mark FD record 414594F07961A5CB
text "From: Someone <a@b.c>\x0DSubject: Hi\x0DX-Mailreader: Yelvar 1.0\x0D\x0DBody\x0D-- \x0DJohn Doe the sig\x0D"
)g",
    // e-mail signature and headers at 17
    R"g(0 48 8000 75 "From: Someone"
1 28 0 75 "<a@b.c>"
2 28 8000 75 "Subject: Hi"
3 48 8000 75 "X-Mailreader:"
4 28 0 75 "Yelvar 1.0"
5 28 0 75 ""
6 20 0 71 "Body"
7 820 0 7C "-- "
8 820 0 7C "John Doe the sig"
visible 6 7 8
mark 20 record FF629098B00AF977
text "From: Someone <a@b.c>\x0DSubject: Hi\x0DX-Mailreader: Yelvar 1.0\x0D\x0DBody\x0D-- \x0DJohn Doe the sig\x0D"
)g",
    // e-mail signature and headers at -40
    R"g(0 28 8000 75 "From: Someone <a@b.c>"
1 28 8000 75 "Subject: Hi"
2 28 8000 75 "X-Mailreader: Yelvar 1.0"
3 28 0 75 ""
4 20 0 71 "Body"
5 820 0 7C "-- "
6 820 0 7C "John Doe the sig"
visible 4 5 6
mark FD record 31CC881CB2813EBF
text "From: Someone <a@b.c>\x0DSubject: Hi\x0DX-Mailreader: Yelvar 1.0\x0D\x0DBody\x0D-- \x0DJohn Doe the sig\x0D"
)g",
    // e-mail signature and headers at 8
    R"g(0 48 8000 75 "From:"
1 48 0 75 "Someone "
2 28 0 75 "<a@b.c>"
3 48 8000 75 "Subject:"
4 28 0 75 "Hi"
5 40 0 71 "X-Mailre"
6 40 0 71 "ader:"
7 40 0 71 "Yelvar"
8 20 0 71 "1.0"
9 20 0 71 ""
10 20 0 71 "Body"
11 820 0 7C "-- "
12 860 0 7C "John Doe"
13 820 0 7C "the sig"
visible 5 6 7 8 9 10 11 12 13
mark 20 record F376D1707B9D55DF
text "From: Someone <a@b.c>\x0DSubject: Hi\x0DX-Mailreader: Yelvar 1.0\x0D\x0DBody\x0D-- \x0DJohn Doe the sig\x0D"
)g",
    // position attribute at 79
    R"g(0 20 0 71 "line @position one"
1 20 0 71 "two"
visible 0 1
mark 20 record 469029209E1CE521
text "line @position one\x0Dtwo\x0D"
)g",
    // position attribute at 17
    R"g(0 40 0 71 "line @position"
1 20 0 71 "one"
2 20 0 71 "two"
visible 0 1 2
mark 20 record 8DEE9E96EAA3A71E
text "line @position one\x0Dtwo\x0D"
)g",
    // position attribute at -40
    R"g(0 20 0 71 "line @position one"
1 20 0 71 "two"
visible 0 1
mark 20 record 4942CE6E51257D65
text "line @position one\x0Dtwo\x0D"
)g",
    // position attribute at 8
    R"g(0 40 0 71 "line"
1 40 0 71 "@positio"
2 20 0 71 "n one"
3 20 0 71 "two"
visible 0 1 2 3
mark 20 record BF68026E534B4B60
text "line @position one\x0Dtwo\x0D"
)g",
    // parsed again as local text at 79
    R"g(0 28 20 75 "\x01MSGID: 2:5020/1 abcd"
1 28 800 75 "\x01CHRS: LATIN-1 2"
2 20 0 71 "Caf\xE9 text"
3 21 0 77 "--- YLV"
visible 2 3
mark 20 record 6D727769620C23C8
text "\x01MSGID: 2:5020/1 abcd\x0D\x01CHRS: LATIN-1 2\x0DCaf\xE9 text\x0D--- YLV\x0D"
)g",
    // parsed again as local text at 17
    R"g(0 68 20 75 "\x01MSGID: 2:5020/1 "
1 28 0 75 "abcd"
2 28 800 75 "\x01CHRS: LATIN-1 2"
3 20 0 71 "Caf\xE9 text"
4 21 0 77 "--- YLV"
visible 3 4
mark 20 record FFD23655A7ED6716
text "\x01MSGID: 2:5020/1 abcd\x0D\x01CHRS: LATIN-1 2\x0DCaf\xE9 text\x0D--- YLV\x0D"
)g",
    // parsed again as local text at -40
    R"g(0 28 20 75 "\x01MSGID: 2:5020/1 abcd"
1 28 800 75 "\x01CHRS: LATIN-1 2"
2 20 0 71 "Caf\xE9 text"
3 21 0 77 "--- YLV"
visible 2 3
mark 20 record 3A371F7ADDE8043C
text "\x01MSGID: 2:5020/1 abcd\x0D\x01CHRS: LATIN-1 2\x0DCaf\xE9 text\x0D--- YLV\x0D"
)g",
    // parsed again as local text at 8
    R"g(0 68 20 75 "\x01MSGID: "
1 48 0 75 "2:5020/1"
2 28 0 75 "abcd"
3 68 800 75 "\x01CHRS:"
4 48 0 75 "LATIN-1 "
5 28 0 75 "2"
6 40 0 71 "Caf\xE9"
7 20 0 71 "text"
8 21 0 77 "--- YLV"
visible 6 7 8
mark 20 record 73C6184426DB922E
text "\x01MSGID: 2:5020/1 abcd\x0D\x01CHRS: LATIN-1 2\x0DCaf\xE9 text\x0D--- YLV\x0D"
)g",
    // control characters at 79
    R"g(0 20 0 71 "a\x01b\x03\x7F\x1B[0m"
1 24 0 75 "\x01"
visible 0
mark 20 record 0267EB0E3E3CCA02
text "a\x01b\x02\x1Dc\x03\x7F\x1B[0m\x0D\x01\x0D"
)g",
    // control characters at 17
    R"g(0 20 0 71 "a\x01b\x03\x7F\x1B[0m"
1 24 0 75 "\x01"
visible 0
mark 20 record C7BB9364F3A750DC
text "a\x01b\x02\x1Dc\x03\x7F\x1B[0m\x0D\x01\x0D"
)g",
    // control characters at -40
    R"g(0 20 0 71 "a\x01b\x03\x7F\x1B[0m"
1 24 0 75 "\x01"
visible 0
mark 20 record 571C9BCF76A88F06
text "a\x01b\x02\x1Dc\x03\x7F\x1B[0m\x0D\x01\x0D"
)g",
    // control characters at 8
    R"g(0 40 0 71 "a\x01b\x03\x7F\x1B[0"
1 20 0 71 "m"
2 24 0 75 "\x01"
visible 0 1
mark 20 record 1201240438404E26
text "a\x01b\x02\x1Dc\x03\x7F\x1B[0m\x0D\x01\x0D"
)g",
};
// clang-format on

TEST_F(ParserOutputTest, EveryTextAtEveryWidthReadsAsRecorded) {
  // Built once and kept for the whole test, since the loop below holds references into it.
  const std::vector<TextCase> texts = Texts();
  // Only the presence of the variable counts, not its value, so setting it to 0 or to nothing also
  // turns printing on. It has to be unset to get a run that compares.
  const bool print = std::getenv("YELVAR_PRINT_PARSER_OUTPUT") != nullptr;
  // Runs through both loops without starting over, because kExpected is a flat list: all widths of
  // the first text, then all widths of the second, and so on.
  size_t row = 0;
  for (const TextCase& c : texts) {
    // The widths are the inner loop, which is the order the recorded rows follow. Changing the
    // order or number of entries in kWidths shifts the rows of the whole table.
    for (int width : kWidths) {
      // Adds the case and the width to any failure reported until the end of this pass. The dumps
      // themselves do not say which text or width they belong to, so a failure would otherwise
      // have to be traced by its row.
      SCOPED_TRACE(std::string(c.label) + " at width " + std::to_string(width));
      const std::string got = run_case(c, width);
      // Printing takes the place of comparing, so a run in this mode passes whatever the parser
      // gives. After pasting the rows, read the difference to the old ones and run the test once
      // more without the variable.
      if (print) {
        // Writes an entry in the form used above: a comment with label and width, then a raw
        // string. The dump ends with a line break, so the closing )g" stands on a line of its own,
        // and that line break is part of the expected value. The output goes to stdout, where the
        // test framework's own messages appear too and have to be left out when copying.
        std::printf("    // %s at %d\n    R\"g(%s)g\",\n", c.label, width, got.c_str());
      } else {
        // Stops the whole test when there are more results than recorded rows, as after adding a
        // case without its rows. It has to be an ASSERT and stand before the next line, which
        // would otherwise read past the end of the array.
        ASSERT_LT(row, std::size(kExpected));
        // The left side is a std::string, so the contents are compared and not the pointers. An
        // EXPECT lets the loops go on, and one run reports every row that differs, which shows
        // whether a change touches one kind of text or all of them.
        EXPECT_EQ(got, kExpected[row]);
      }
      // Counted in both modes and after the comparison, so that during a pass it is the index of
      // the row at hand and after the loops the number of results.
      ++row;
    }
  }
  if (!print) {
    // The other half of the check on the table's length: the assertion in the loop catches too few
    // rows, this one catches rows left over after a case or a width was removed. It is skipped
    // when printing, because the recorded table is then about to be replaced and may have any
    // length.
    EXPECT_EQ(row, std::size(kExpected));
  }
}

}  // namespace
