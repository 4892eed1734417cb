// What a parse stores in the record: the tagline, tearline and origin
// texts, the own-message marker, the origin address, the values of control
// lines; and the character set: declarations of every form, the escapes,
// quoted-printable bodies, a LATIN-1 text in code page 437, the RFC header
// block and the decoding of names and subject.

#include "parser_fixture.h"

namespace {

// The three texts are stored without their lead-ins: the tagline also loses its trailing blanks,
// so "Carpe diem  " becomes "Carpe diem", while the origin keeps its address in parentheses.
TEST_F(ParserTest, TrailerTextsGoIntoTheRecord) {
  parse("Hi\r... Carpe diem  \r--- Yelvar 1.0\r * Origin: Home BBS (2:5020/7)\rSEEN-BY: 5020/7\r");
  EXPECT_STREQ(msg_->tagline, "Carpe diem");
  EXPECT_STREQ(msg_->tearline, "Yelvar 1.0");
  EXPECT_STREQ(msg_->origin, "Home BBS (2:5020/7)");
  EXPECT_EQ(kind_of("SEEN-BY: 5020/7"), KindSeenBy);

  // A message without them leaves the fields empty, even when they held
  // something before the parse.
  copy_bounded(msg_->tagline, "old", sizeof msg_->tagline);
  // With kAttrTou set the text counts as already processed, yet BuildLineList must still refill
  // the tagline: "old" has to give way to "Carpe diem". MarkLineRoles, run afterwards on the same
  // lines, must not disturb it.
  msg_->attr.set(kAttrTou);
  BuildLineList(area_.get(), *msg_, 40, 0);
  EXPECT_STREQ(msg_->tagline, "Carpe diem");
  MarkLineRoles(area_.get(), *msg_, 0);
  EXPECT_STREQ(msg_->tagline, "Carpe diem");
  parse("just text\r");
  EXPECT_STREQ(msg_->tagline, "");
  EXPECT_STREQ(msg_->tearline, "");
  EXPECT_STREQ(msg_->origin, "");

  // With the tagline switch off the line is marked, the text not kept.
  context().tagline_support = 0;
  parse("Hi\r... Carpe diem\r");
  EXPECT_EQ(rows().back().type, LineTagline | H);
  EXPECT_STREQ(msg_->tagline, "");
}

// The marker is the global own_message_marker, not a field of the record, so each case looks at
// what one parse did to it.
TEST_F(ParserTest, TheOwnMessageMarker) {
  struct Case {
    const char* label;
    const char* raw;
    // False sets kAttrTou before the parse; the marker is then left alone, although the tearline
    // "Other 1.0" would clear it in a raw text.
    bool raw_mode;
    char marker;
  };
  // Any tearline counts, not just the lowest: in the fourth case the last one is a bare "---" and
  // the one above it names the program. The platform word has to stand alone, so YLVLNX matches
  // and XYLVLNX does not.
  const Case cases[] = {
      {"a tearline naming the program", "Hi\r--- Yelvar 2.0\r", true, kOwnMessageMark},
      {"a platform word of it", "Hi\r--- YLVLNX 2.0\r", true, kOwnMessageMark},
      {"the platform word only as a whole word", "Hi\r--- XYLVLNX 2.0\r", true, ' '},
      {"a higher tearline counts too", "--- YLV2 2.0\r---\r", true, kOwnMessageMark},
      {"a foreign program", "Hi\r--- Other 1.0\r", true, ' '},
      {"the PID line", "\x01PID: Yelvar 2.0\rHi\r", true, kOwnMessageMark},
      {"a reparse leaves the marker", "Hi\r--- Other 1.0\r", false, kOwnMessageMark},
      {"an empty text read from the base", "", true, ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Preset to the mark, so that a blank afterwards can only come from the parse, and so that the
    // reparse case has something to preserve.
    own_message_marker = kOwnMessageMark;
    ClearMessage(*msg_);
    msg_->txt = YSTRDUP(c.raw);
    if (!c.raw_mode) msg_->attr.set(kAttrTou);
    ParseMessageText(area_.get(), *msg_, 40, 1);
    EXPECT_EQ(own_message_marker, c.marker);
  }
}

TEST_F(ParserTest, TheNewsreaderHeaderKeepsTheMarker) {
  // The switch makes the lines up to the first empty one count as headers without a leading \x01.
  // The body has no tearline, so X-Newsreader alone decides here.
  context().rfc_headers_plain = 1;
  parse("X-Newsreader: Yelvar 2.0\rSubject: s\r\rBody\r");
  EXPECT_EQ(own_message_marker, kOwnMessageMark);
}

TEST_F(ParserTest, TheOriginAddress) {
  AkaEntry& aka = g_config->aka_list.append();
  aka.address.set("3:100/1");
  area_->driver->aka.set("3:100/1");
  // Runs after the address 3:100/1 is in the config list and the driver, so that zone 3 is there
  // when the area context is set up. The case "5020/12" relies on it and expects 3:5020/12.
  InitAreaContext(*area_);
  struct Case {
    const char* label;
    // The area type decides which source wins: in an echo area the origin line replaces the stored
    // address, in netmail the stored one stays.
    uint32_t type;
    const char* stored;  // the origin address from the header
    const char* raw;
    const char* origin;  // the address after the parse
    // Filled when a number does not fit: the printed address then shows ? for that part, and this
    // text keeps what was written. It must be empty again when a good address follows, as in the
    // last case.
    const char* given = "";  // the text shown in its place: a number out of range
  };
  // In "A (b) (2:5020/8)" the search has to take the last parenthesis. FMPT adds its point to the
  // stored address, so 2:5020/11 with 70000 prints as 2:5020/11.? and is kept as 2:5020/11.70000.
  // INTL names the destination first, so the origin is its second address, 2:99999/1, whose net
  // becomes ?.
  const Case cases[] = {
      {"from the origin line", kAreaEcho, "", "x\r * Origin: Home (2:5020/7.1)\r", "2:5020/7.1"},
      {"the last parenthesis", kAreaEcho, "", "x\r * Origin: A (b) (2:5020/8)\r", "2:5020/8"},
      {"a parenthesis without an address keeps the stored one", kAreaEcho, "2:5020/9",
       "x\r * Origin: Home (Somewhere)\r", "2:5020/9"},
      {"the MSGID without an origin line", kAreaEcho, "", "\x01MSGID: 2:5020/10 1234abcd\rx\r", "2:5020/10"},
      {"netmail keeps its stored origin", kAreaNet, "2:5020/11", "x\r * Origin: Home (2:5020/7)\r", "2:5020/11"},
      {"the area's zone fills a missing one", kAreaEcho, "", "x\r * Origin: Home (5020/12)\r", "3:5020/12"},
      {"a zone out of range is unknown, shown as written", kAreaEcho, "", "x\r * Origin: Home (99999999:1/2)\r",
       "?:1/2", "99999999:1/2"},
      {"a point out of range", kAreaEcho, "", "x\r * Origin: Home (2:5020/1.70000)\r", "2:5020/1.?",
       "2:5020/1.70000"},
      {"an FMPT out of range", kAreaNet, "2:5020/11", "\x01" "FMPT 70000\rx\r", "2:5020/11.?", "2:5020/11.70000"},
      {"an INTL out of range", kAreaNet, "", "\x01INTL 2:5020/1 2:99999/1\rx\r", "2:?/1", "2:99999/1"},
      {"a good origin line after a bad control line", kAreaEcho, "", "\x01" "FMPT 70000\rx\r * Origin: H (2:5020/7)\r",
       "2:5020/7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    driver_->type = c.type;
    ClearMessage(*msg_);
    // Set after ClearMessage, which empties the record, and before the parse, which may keep or
    // replace it.
    msg_->orig.set(c.stored);
    msg_->txt = YSTRDUP(c.raw);
    ParseMessageText(area_.get(), *msg_, 40, 1);
    char buffer[64];
    EXPECT_STREQ(msg_->orig.print(buffer, nullptr, 0), c.origin);
    EXPECT_STREQ(msg_->orig_given, c.given);
    // The test never sets dest, so its zone has to come from the parse: when the origin ends as
    // 3:5020/12, dest must be in zone 3 too.
    EXPECT_EQ(msg_->dest.zone, msg_->orig.zone);
  }
}

// Values and kinds are separate results: a raw text gives both, while a text with kAttrTou still
// gets KindMsgId for its line but leaves msgid empty.
TEST_F(ParserTest, ControlLineValuesOnlyFromARawText) {
  parse("\x01MSGID: 2:5020/1 abcd1234\r\x01REPLY: 2:5020/2 0000000f\rHi\r");
  EXPECT_STREQ(msg_->msgid, "2:5020/1 abcd1234");
  EXPECT_STREQ(msg_->reply, "2:5020/2 0000000f");
  EXPECT_EQ(kind_of("\x01MSGID: 2:5020/1 abcd1234"), KindMsgId);
  ClearMessage(*msg_);
  msg_->attr.set(kAttrTou);
  msg_->txt = YSTRDUP("\x01MSGID: 2:5020/1 abcd1234\rHi\r");
  ParseMessageText(area_.get(), *msg_, 40, 1);
  EXPECT_STREQ(msg_->msgid, "");
  EXPECT_EQ(kind_of("\x01MSGID: 2:5020/1 abcd1234"), KindMsgId);
}

TEST_F(ParserTest, ALatin1MessageShowsItsLettersInCodePage437) {
  standard_charsets();
  // The literals are split because a hex escape takes in every hex digit that follows: "\xFCber"
  // would read b and e as part of the number, and "\x01CHRS" would do so with C.
  parse("\x01" "CHRS: LATIN-1 2\rCaf\xE9 \xFC" "ber \xC4rger\r");
  // The size is asserted first, since indexing texts()[1] in a shorter list would be undefined.
  ASSERT_EQ(texts().size(), 2u);
  EXPECT_EQ(texts()[1], "Caf\x82 \x81" "ber \x8E" "rger");
  EXPECT_STREQ(msg_->charset, "LATIN-1 2");
  EXPECT_EQ(msg_->charset_level, 2u);
  EXPECT_EQ(kind_of("\x01" "CHRS: LATIN-1 2"), KindCharset);

  // Without the declaration the letters stay as they came.
  parse("Caf\xE9\r");
  EXPECT_EQ(texts()[0], "Caf\xE9");
  EXPECT_EQ(msg_->charset_level, 0u);
}

TEST_F(ParserTest, AUtf8MessageShowsItsLettersInCodePage437) {
  standard_charsets();
  // "Jörg", "Grüße", a euro sign (none in the code page), "э" (whose second
  // byte is the soft-CR code) and a byte that begins no sequence.
  const std::string body = "J\xC3\xB6rg Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xD1\x8D \xFF";
  // A character missing from the code page is replaced as a whole: the three bytes E2 82 AC give
  // one ?, and so do the two bytes D1 8D. The 8D must be read as part of its pair, not as a soft
  // CR. FF passes through unchanged.
  const std::string shown = "J\x94rg Gr\x81\xE1" "e ? ? \xFF";
  struct Case {
    const char* label;
    std::string raw;
    // Turns on rfc_headers_plain, without which a Content-Type line lacking \x01 would be plain
    // text and declare nothing.
    bool header_block = false;
  };
  const Case cases[] = {
      {"CHRS", "\x01" "CHRS: UTF-8 4\r" + body + "\r"},
      {"CHARSET in lower case", "\x01" "CHARSET: utf-8\r" + body + "\r"},
      {"a MIME charset as a control line", "\x01" "Content-Type: text/plain; charset=UTF-8\r" + body + "\r"},
      {"a MIME charset in a header block", "Content-Type: text/plain; charset=\"utf-8\"\r\r" + body + "\r", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    context().rfc_headers_plain = c.header_block;
    parse(c.raw);
    EXPECT_EQ(texts().back(), shown);
    EXPECT_NE(std::string(msg_->txt).find(body), std::string::npos) << "the stored text keeps its bytes";
  }
  // The header fields of a UTF-8 message are UTF-8 too.
  context().rfc_headers_plain = false;
  ClearMessage(*msg_);
  // Both fields are filled before the parse, while their character set is declared in the text.
  // They can therefore be translated only once the control lines have been read.
  copy_bounded(msg_->by, "J\xC3\xB6rg Sender", sizeof msg_->by);
  copy_bounded(msg_->subject, "Gr\xC3\xBC\xC3\x9F" "e", sizeof msg_->subject);
  msg_->txt = YSTRDUP("\x01" "CHRS: UTF-8 4\rx\r");
  ParseMessageText(area_.get(), *msg_, 40, 1);
  EXPECT_STREQ(msg_->by, "J\x94rg Sender");
  EXPECT_STREQ(msg_->subject, "Gr\x81\xE1" "e");
  // Without a declaration the bytes stay as they came.
  parse("J\xC3\xB6rg\r");
  EXPECT_EQ(texts()[0], "J\xC3\xB6rg");
}

TEST_F(ParserTest, CharsetDeclarations) {
  standard_charsets();
  struct Case {
    const char* label;
    std::string raw;
    std::string body;  // the last line
    // The name as recorded, which may differ from the one declared: LATIN1QP, ISO-8859-1, Latin1
    // and I51 all end as LATIN-1, while "latin-1" keeps its own spelling. An unknown set records
    // nothing.
    const char* charset;
    // Content-Transfer-Encoding sets 8 and X-Char-Esc sets 4. CHRS naming LATIN1QP also decodes
    // =E9, but leaves the flags at 0.
    uint32_t flags;
    bool header_block = false;
  };
  // After \x02 the next two keys form a pair: Be gives \x82 and Hu gives \x81. Zz is no pair, so
  // \x02 and Z go and "azb" remains. In the last case X-Charset takes the translation away, so E9
  // stays, but the recorded name is still "LATIN-1 2".
  const std::vector<Case> cases = {
      {"CHRS naming LATIN1QP", "\x01" "CHRS: LATIN1QP\rCaf=E9\r", "Caf\x82", "LATIN-1", 0},
      {"CHARSET with a lower-case name", "\x01" "CHARSET: latin-1\rCaf\xE9\r", "Caf\x82", "latin-1", 0},
      {"an RFC prefix", "\x01RFC-CHRS: LATIN-1\rCaf\xE9\r", "Caf\x82", "LATIN-1", 0},
      {"an unknown set leaves the text", "\x01" "CHRS: KOI8-R 2\rCaf\xE9\r", "Caf\xE9", "", 0},
      {"I51 with its escapes", "\x01I51\rCaf\x02" "Be \x02Hu\r", "Caf\x82 \x81", "LATIN-1", 0},
      {"an unknown I51 pair drops the escape and its first key", "\x01I51\ra\x02Zzb\r", "azb", "LATIN-1", 0},
      {"Content-Type as a control line", "\x01" "Content-Type: text/plain; charset=ISO-8859-1\rCaf\xE9\r",
       "Caf\x82", "LATIN-1", 0},
      {"Content-Transfer-Encoding after a LATIN-1 set",
       "\x01" "CHRS: LATIN-1 2\r\x01" "Content-Transfer-Encoding: quoted-printable\rCaf=E9\r", "Caf\x82",
       "LATIN1QP", 8},
      {"quoted-printable alone", "\x01" "Content-Transfer-Encoding: quoted-printable\ra=3Db\r", "a=b", "", 8},
      {"X-Charset Latin1", "\x01X-Charset: Latin1\rCaf\xE9\r", "Caf\x82", "LATIN-1", 0},
      {"X-Char-Esc", "\x01X-Char-Esc: 29\rx\r", "x", "", 4},
      // The Content-Type header is wider than the text: it is looked at whole.
      {"iso-8859-1 makes X-Charset and X-Char-Esc ineffective",
       "Content-Type: text/plain; charset=iso-8859-1\rX-Charset: IBMPC\rX-Char-Esc: 29\r\rCaf\xE9\r", "Caf\x82",
       "LATIN-1", 0, true},
      {"without it X-Charset loads the local set and the table is gone",
       "\x01" "CHRS: LATIN-1 2\rX-Charset: IBMPC\r\rCaf\xE9\r", "Caf\xE9", "LATIN-1 2", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Assigned on every pass, so that a case with a header block does not leave the switch on for
    // the next one.
    context().rfc_headers_plain = c.header_block;
    parse(c.raw);
    EXPECT_EQ(texts().back(), c.body);
    EXPECT_STREQ(msg_->charset, c.charset);
    EXPECT_EQ(msg_->text_flags, c.flags);
  }
}

TEST_F(ParserTest, DeclarationsOfAReparseAreIgnored) {
  standard_charsets();
  ClearMessage(*msg_);
  // Both signs of a reparse are given, this attribute and 0 as the last argument below. The same
  // declaration in a raw text would turn E9 into 82.
  msg_->attr.set(kAttrTou);
  msg_->txt = YSTRDUP("\x01" "CHRS: LATIN-1 2\rCaf\xE9\r");
  ParseMessageText(area_.get(), *msg_, 40, 0);
  EXPECT_EQ(texts().back(), "Caf\xE9");
  EXPECT_STREQ(msg_->charset, "");
}

TEST_F(ParserTest, TheImportCharsetOfTheArea) {
  standard_charsets();
  copy_bounded(context().import_charset, "LATIN-1", sizeof context().import_charset);
  parse("Caf\xE9\r");
  // The pair is recorded; only a declaration switches the translation on.
  EXPECT_STREQ(msg_->charset, "LATIN-1");
  // The text declares nothing, so the level 2 comes with the set named in import_charset.
  EXPECT_EQ(msg_->charset_level, 2u);
  EXPECT_EQ(texts()[0], "Caf\xE9");
}

TEST_F(ParserTest, EscapesWithAndWithoutTables) {
  struct Case {
    const char* label;
    const char* raw;
    const char* line;
  };
  // Without tables just the escape byte is dropped and the keys after it stay as text: \x1D
  // followed by e' leaves "e'".
  const Case without[] = {
      {"I51 escape without the flag", "a\x02" "Beb\r", "aBeb"},
      {"mnemonic escape without a table", "a\x1D" "e'b\r", "ae'b"},
      {"soft CR between letters without a table", "e\x8D'\r", "e'"},
  };
  for (const Case& c : without) {
    SCOPED_TRACE(c.label);
    parse(c.raw);
    EXPECT_EQ(texts()[0], c.line);
  }
  // Must come after the first loop, whose cases need the tables to be absent.
  standard_charsets();
  // With tables, \x1D and its two keys become one character. A soft CR joins the characters on
  // both sides of it, so e, \x8D and ' become \x82, unless one of them is a blank. The I51 pair
  // stays undecoded even now, because no I51 line switched it on.
  const Case with[] = {
      {"mnemonic escape", "a\x1D" "e'b\r", "a\x82" "b"},
      {"mnemonic escape at the end", "a\x1D", "a"},
      {"composed character", "Caf" "e\x8D'\r", "Caf\x82"},
      {"no composition next to a blank", "e \x8D'\r", "e '"},
      {"an unknown composition drops the soft CR", "x\x8Dy\r", "xy"},
      {"I51 escape without the flag", "a\x02" "Beb\r", "aBeb"},
  };
  for (const Case& c : with) {
    SCOPED_TRACE(c.label);
    parse(c.raw);
    EXPECT_EQ(texts()[0], c.line);
  }
}

TEST_F(ParserTest, QuotedPrintableBodies) {
  // Unlike LATIN-1 in the same field, this name switches decoding on without any declaration in
  // the text.
  copy_bounded(context().import_charset, "LATIN1QP", sizeof context().import_charset);
  struct Case {
    const char* label;
    const char* raw;
    std::vector<std::string> lines;
  };
  // An equals sign needs two hex digits to be an escape, so =G1 stays as it is. At a line end it
  // is dropped and joins the lines, but in "ab=" no line end follows and it is kept.
  const Case cases[] = {
      {"an escape", "a=3Db\r", {"a=b"}},
      {"an escape of a CR ends the line, the next character is read next", "ab=0Dcd\r", {"ab", "cd"}},
      {"an equals sign at the line end joins the next line", "ab=\rcd\r", {"abcd"}},
      {"an equals sign before CR LF", "ab=\r\ncd\r", {"abcd"}},
      {"an escaped tab", "ab=09c\r", {"ab  c"}},
      {"an escaped line feed is dropped", "a=0Ab\r", {"ab"}},
      {"no escape", "a=G1 b=\r", {"a=G1 b"}},
      {"an equals sign at the end", "ab=", {"ab="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    parse(c.raw);
    // Comparing whole lists also checks the number of lines, which is what joining and splitting
    // change.
    EXPECT_EQ(texts(), c.lines);
  }
}

TEST_F(ParserTest, TheRfcHeaderBlock) {
  const std::string raw =
      "\x01MSGID: 2:5020/1 1\rFrom: \"John Doe\" <john@example.com>\rSubject: Hello\rX-Foo: bar\r"
      "Weird: x\r  folded\r\rBody\r";
  // The switch is still off, so From is an ordinary text line and realby stays empty. The same
  // text is parsed again below with the switch on.
  parse(raw);
  EXPECT_EQ(rows()[1], (Row{H, "text", "From: \"John Doe\" <john@example.com>"}));
  EXPECT_STREQ(msg_->realby, "");

  context().rfc_headers_plain = 1;
  parse(raw);
  // The control line above the headers does not keep the block from starting. X-Foo counts as a
  // control line, Weird is hidden, and its folded line takes the same type. The empty line that
  // ends the block still belongs to it.
  const std::vector<Row> expected = {
      {K | H, "kludge", "\x01MSGID: 2:5020/1 1"},
      {K | H, "kludge", "From: \"John Doe\" <john@example.com>"},
      {K | H, "kludge", "Subject: Hello"},
      {K | H, "kludge", "X-Foo: bar"},
      {LineHidden | H, "kludge", "Weird: x"},
      {LineHidden | H, "kludge", "  folded"},
      {K | H, "kludge", ""},
      {H, "text", "Body"},
  };
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(kind_of("From: \"John Doe\" <john@example.com>"), KindRfcHeader);
  EXPECT_STREQ(msg_->realby, "John Doe");
  EXPECT_STREQ(msg_->from_addr, "john@example.com");
  EXPECT_STREQ(msg_->subject, "Hello");

  // A text line ends the block; the empty line below it stays text.
  parse("Subject: Hello\rJust text\r\rBody\r");
  EXPECT_EQ(rows()[1], (Row{H, "text", "Just text"}));
  EXPECT_EQ(rows()[2], (Row{H, "text", ""}));
}

TEST_F(ParserTest, NamesAndSubjectAreDecoded) {
  standard_charsets();
  struct Case {
    const char* label;
    const char* attributes;
    const char* subject;
  };
  // With the attribute ATT the subject holds file names and must stay as written. The sender's
  // name is decoded in both cases.
  const Case cases[] = {
      {"a plain message", "", "Caf\x82"},
      {"a file attach keeps its file names", "ATT", "=?iso-8859-1?Q?Caf=E9?="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ClearMessage(*msg_);
    AttrFromText(msg_->attr, c.attributes);
    copy_bounded(msg_->subject, "=?iso-8859-1?Q?Caf=E9?=", sizeof msg_->subject);
    // The encoded part follows "Ren" without a blank and is still decoded; its E9 then goes
    // through the LATIN-1 table and becomes 82.
    copy_bounded(msg_->by, "Ren=?iso-8859-1?Q?=E9?=", sizeof msg_->by);
    msg_->txt = YSTRDUP("\x01" "CHRS: LATIN-1 2\rx\r");
    ParseMessageText(area_.get(), *msg_, 40, 1);
    EXPECT_STREQ(msg_->by, "Ren\x82");
    EXPECT_STREQ(msg_->subject, c.subject);
  }
  // Without getvalue nothing is decoded.
  ClearMessage(*msg_);
  copy_bounded(msg_->by, "Ren=?iso-8859-1?Q?=E9?=", sizeof msg_->by);
  msg_->txt = YSTRDUP("x\r");
  ParseMessageText(area_.get(), *msg_, 40, 0);
  EXPECT_STREQ(msg_->by, "Ren=?iso-8859-1?Q?=E9?=");
}

}  // namespace
