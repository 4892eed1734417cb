// The header-text helpers: RFC 2047 encoded words, header fields decoded
// into the local character set, RFC 822 dates and address splitting.

#include "app/text/kludges_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "charset_fixture.h"
#include "support/text_cases.h"
#include "yall/datetime.h"
#include "ymb3/msgrecord.h"

namespace {

// Checks the text helpers behind the header fields, from the single encoded word up to the whole
// field, the date and the address. The decoding tests first run without a character set table,
// after freeing what was loaded, so decoded bytes stay as they are. The CharsetTest cases then
// load the pair LATIN-1 to IBMPC and show decoding followed by translation. Dates are written into
// a fresh MsgRecord, and addresses are split from a writable copy, because SplitAddressName may
// cut the text it is given.
std::string decode_words(const std::string& text) {
  // The decoder gets no size, so the buffer must be large enough beforehand. Source length plus
  // the closing zero is enough for the cases here, as their results are no longer than their
  // sources.
  std::string out(text.size() + 1, '\0');
  DecodeEncodedWords(out.data(), text.c_str());
  // Returning through c_str() ends the result at the first zero and drops the unused rest of the
  // buffer, which would otherwise spoil the comparison.
  return out.c_str();
}

TEST(EncodedWords, Decoding) {
  // The frame adds eight characters to the 80, so the word has 88 and passes the limit of 75. It
  // is then expected back unchanged.
  const std::string long_word = "=?x?Q?" + std::string(80, 'a') + "?=";
  const TextCase cases[] = {
      {"empty", "", ""},
      {"plain text", "Hello World", "Hello World"},
      {"Q word", "=?iso-8859-1?Q?Caf=E9?=", "Caf\xE9"},
      {"q in lower case", "=?iso-8859-1?q?Caf=E9?=", "Caf\xE9"},
      {"underscore is a blank", "=?utf-8?Q?a_b?=", "a b"},
      {"B word", "=?utf-8?B?SGVsbG8=?=", "Hello"},
      {"b in lower case", "=?utf-8?b?SGVsbG8=?=", "Hello"},
      {"adjacent words lose the blanks between", "=?x?Q?ab?= \t =?x?Q?cd?=", "abcd"},
      {"a word followed by text keeps the blank", "=?x?Q?ab?= cd", "ab cd"},
      {"text before a word", "Re: =?x?Q?ab?=", "Re: ab"},
      {"another encoding is copied", "=?x?Z?ab?= =?x?Q?cd?=", "=?x?Z?ab?= cd"},
      {"an incomplete word is copied", "=?x?Q?ab", "=?x?Q?ab"},
      {"a lone equals sign", "a = b =", "a = b ="},
      {"a word longer than 75 characters", long_word.c_str(), long_word.c_str()},
      // UTF-8 words become code-page-437 characters, "?" where it has none.
      {"a UTF-8 Q word", "=?UTF-8?Q?J=C3=B6rg?= Sender", "J\x94rg Sender"},
      {"a UTF-8 B word", "=?utf-8?B?R3LDvMOfZQ==?=", "Gr\x81\xE1" "e"},
      {"a character the code page lacks", "=?UTF-8?Q?=E2=82=AC5?=", "?5"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(decode_words(c.input), c.expected) << c.label;
  // Source and target are the same buffer, so the decoder must not write ahead of what it has yet
  // to read. The blank between the two words is lost; the one in the result comes from the
  // underscore in "_World".
  char in_place[] = "=?x?B?SGVsbG8=?= =?x?Q?_World?= !";
  EXPECT_STREQ(DecodeEncodedWords(in_place, in_place), "Hello World !");
}

TEST(EncodedWords, DecodeHeaderFieldWithoutATable) {
  // Tables left by an earlier test would translate 0xF6 into another character; without them the
  // byte must come through unchanged.
  FreeCharsetTables();
  char field[128] = "=?iso-8859-1?Q?J=F6rg?= Doe";
  EXPECT_STREQ(DecodeHeaderField(field, field, 2, sizeof field), "J\xF6rg Doe") << "in place";
  // Five bytes hold four characters and the closing zero, so "abcdefgh" ends after "abcd".
  char small[5];
  EXPECT_STREQ(DecodeHeaderField(small, "abcdefgh", 2, sizeof small), "abcd");
  EXPECT_STREQ(DecodeHeaderField(small, nullptr, 2, sizeof small), "");
  // Only the first 499 characters of the source are looked at.
  std::string big(700, 'x');
  // The target could hold all 700 characters, so a result of 499 shows the function's own limit
  // and not that of the buffer.
  char wide[800];
  DecodeHeaderField(wide, big.c_str(), 2, sizeof wide);
  EXPECT_EQ(std::strlen(wide), 499u);
}

TEST_F(CharsetTest, DecodeHeaderFieldTranslatesTheDecodedText) {
  standard_charsets();
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);
  char field[128];
  // Two steps show here: the adjacent words are decoded and joined, then translated. "=E9" becomes
  // 0xE9 and then 0x82, "=FC" becomes 0xFC and then 0x81.
  EXPECT_STREQ(DecodeHeaderField(field, "=?iso-8859-1?Q?Caf=E9?= =?iso-8859-1?Q?M=FCller?=", 2, sizeof field),
               "Caf\x82M\x81ller");
  EXPECT_STREQ(DecodeHeaderField(field, "Caf\xE9", 0, sizeof field), "Caf\xE9") << "level 0";
  EXPECT_STREQ(DecodeHeaderField(field, "e=E9", 2, sizeof field), "e=E9") << "no quoted-printable";
  EXPECT_STREQ(DecodeHeaderField(field, "\x02" "Be\x1D" "e'", 2, sizeof field), "Be\x82") << "no I51";
  // Composing does not depend on the level: even at level 0, where 0xE9 above stays as it is, the
  // three characters e, 0x8D and ' become the single 0x82.
  EXPECT_STREQ(DecodeHeaderField(field, "e\x8D'", 0, sizeof field), "\x82") << "composed";
  // Three results for each character: the translation is cut at 499.
  std::string copyrights(400, '\xA9');
  char wide[1300];
  DecodeHeaderField(wide, copyrights.c_str(), 2, sizeof wide);
  EXPECT_EQ(std::strlen(wide), 499u);
}

// Plain ASCII takes a shorter way only where the table keeps each of its
// characters: one the table changes, or drops, is still translated.
TEST_F(CharsetTest, DecodeHeaderFieldTranslatesPlainTextTheTableChanges) {
  standard_charsets();
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);
  CharsetTable* table = translation_state().table;
  ASSERT_NE(table, nullptr);
  // The loaded table is changed in place. An entry holds the number of result characters and then
  // the characters, and a count of 0 drops the source character. "Max" thus keeps M, turns a into
  // 4 and loses x, giving "M4".
  table->entries[static_cast<unsigned char>('a')] = CharsetEntry{1, {'4', 0, 0}};
  table->entries[static_cast<unsigned char>('o')] = CharsetEntry{2, {'o', 'e', 0}};
  table->entries[static_cast<unsigned char>('x')] = CharsetEntry{0, {0, 0, 0}};
  const TextCase cases[] = {
      {"changed", "Dave", "D4ve"},
      {"two results", "Joe", "Joee"},
      {"dropped", "Max", "M4"},
      {"kept", "Bill", "Bill"},
      {"empty", "", ""},
  };
  char field[128];
  for (const TextCase& c : cases) EXPECT_STREQ(DecodeHeaderField(field, c.input, 2, sizeof field), c.expected) << c.label;
  EXPECT_STREQ(DecodeHeaderField(field, "Dave", 0, sizeof field), "Dave") << "level 0";
  char in_place[8] = "Bill";
  // A size of 3 leaves room for two characters and the closing zero. The limit must hold also when
  // source and target are the same and the table changes nothing.
  EXPECT_STREQ(DecodeHeaderField(in_place, in_place, 2, 3), "Bi") << "cut in place";
}

TEST(RfcDate, Parsing) {
  struct Case {
    const char* label;
    const char* text;
    int year, month, day, hour, minute, second;  // year 0: unchanged
  };
  // Two-digit years from 80 up belong to the 1900s and those below to the 2000s: 98 gives 1998, 05
  // gives 2005. The zone is not applied: 23:59:58 +0100 stays 23:59:58. A date needs day, month,
  // year, hour and minute in this order, while seconds may be missing and count as 0.
  const Case cases[] = {
      {"empty", "", 0, 0, 0, 0, 0, 0},
      {"day, month, two-digit year, time", "5 Jan 98 12:34", 1998, 1, 5, 12, 34, 0},
      {"day name, seconds and a zone", "Tue, 05 Jan 1999 23:59:58 +0100", 1999, 1, 5, 23, 59, 58},
      {"leading blanks", "   17 Mar 2004 08:09:10", 2004, 3, 17, 8, 9, 10},
      {"a full stop between hours and minutes", "1 Feb 03 10.15", 2003, 2, 1, 10, 15, 0},
      {"two-digit year below 80", "9 Sep 05 01:02", 2005, 9, 9, 1, 2, 0},
      {"month name in lower case", "9 december 05 01:02", 2005, 12, 9, 1, 2, 0},
      {"not a month name", "5 Xyz 98 12:34", 0, 0, 0, 0, 0, 0},
      {"stops after the year", "5 Jan 98", 0, 0, 0, 0, 0, 0},
      {"no minutes", "5 Jan 98 12", 0, 0, 0, 0, 0, 0},
      {"no digit after the separator", "5 Jan 98 12:xx", 0, 0, 0, 0, 0, 0},
      {"no day", "Tue, Jan 5 98 12:00", 0, 0, 0, 0, 0, 0},
      {"year not a number", "5 Jan xx 12:00", 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MsgRecord* msg = NewMsgRecord();
    // A value no case produces: if it is still there afterwards, the parser left the field alone
    // and did not clear it.
    msg->written = 77;
    ParseRfcDate(*msg, c.text);
    if (c.year == 0) {
      EXPECT_EQ(msg->written, 77u);
    } else {
      ytm t = seconds_to_tm(msg->written);
      // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
      EXPECT_EQ(t.tm_year + 1900, c.year);
      EXPECT_EQ(t.tm_mon + 1, c.month);
      EXPECT_EQ(t.tm_mday, c.day);
      EXPECT_EQ(t.tm_hour, c.hour);
      EXPECT_EQ(t.tm_min, c.minute);
      EXPECT_EQ(t.tm_sec, c.second);
    }
    FreeMsgRecord(msg);
  }
}

// Two failures are kept apart: a date that can be read but lies outside the range stores all bits,
// while text that is no date, or a null pointer, leaves the field unchanged.
TEST(RfcDate, OutsideTheRangeGivesAllBits) {
  MsgRecord* msg = NewMsgRecord();
  ParseRfcDate(*msg, "1 Jan 2050 00:00");
  EXPECT_EQ(msg->written, 0xFFFFFFFFu);
  // Reset so that the all-bits value of the first call cannot pass for the result of the second.
  msg->written = 5;
  ParseRfcDate(*msg, "99999999999 Jan 99 99999999999:99999999999");
  EXPECT_EQ(msg->written, 0xFFFFFFFFu) << "huge numbers neither overflow nor pass";
  msg->written = 5;
  ParseRfcDate(*msg, nullptr);
  EXPECT_EQ(msg->written, 5u);
  FreeMsgRecord(msg);
}

TEST(SplitAddress, Forms) {
  struct Case {
    const char* label;
    const char* text;
    const char* name;
    const char* address;
    const char* text_after;  // the caller's text afterwards
  };
  // The comma ends the first address unless it stands inside quotes. A source route is dropped up
  // to its ':', while "@nohost" has none and stays whole. What follows '>' is cut from the
  // caller's own text, except when a further address comes after a comma.
  const Case cases[] = {
      {"empty", "", "", "", ""},
      {"bare address", "john@example.com", "", "john@example.com", "john@example.com"},
      {"quoted name and angle brackets", "\"John Doe\" <john@example.com>", "John Doe", "john@example.com",
       "\"John Doe\" <john@example.com>"},
      {"address and name in parentheses", "john@example.com (John Doe)", "John Doe", "john@example.com",
       "john@example.com (John Doe)"},
      {"nested parentheses", "j@x (John (the) Doe)", "John (the) Doe", "j@x", "j@x (John (the) Doe)"},
      {"no opening parenthesis", "John Doe)", "John Doe", "", "John Doe)"},
      {"angle brackets without '<'", "john@example.com>", "", "john@example.com", "john@example.com>"},
      {"swapped when only the name holds '@'", "john@example.com <John Doe>", "John Doe", "john@example.com",
       "john@example.com <John Doe>"},
      {"apostrophes around the name", "'Jo' <j@x>", "Jo", "j@x", "'Jo' <j@x>"},
      {"two addresses: only the first", "A <a@b>, C <c@d>", "A", "a@b", "A <a@b>, C <c@d>"},
      {"comma inside quotes", "\"Doe, John\" <j@x>", "Doe, John", "j@x", "\"Doe, John\" <j@x>"},
      {"a comment after '>' is cut", "Bob <bob@x> (work)", "Bob", "bob@x", "Bob <bob@x>"},
      {"source route", "<@relay.org:user@host.org>", "", "user@host.org", "<@relay.org:user@host.org>"},
      {"'@' without a route", "@nohost", "", "@nohost", "@nohost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    char text[256];
    copy_bounded(text, c.text, sizeof text);
    // Both parts start with "x", so an expected empty string shows that the function cleared them.
    char name[kAddressPartSize] = "x";
    char address[kAddressPartSize] = "x";
    EXPECT_EQ(SplitAddressName(text, name, address), name);
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(address, c.address);
    EXPECT_STREQ(text, c.text_after);
  }
}

TEST(SplitAddress, PartsAreBounded) {
  // Both parts are far longer than their buffers; each must end at 127 characters with a closing
  // zero.
  std::string text = "\"" + std::string(300, 'n') + "\" <" + std::string(300, 'a') + "@x>";
  char name[kAddressPartSize];
  char address[kAddressPartSize];
  SplitAddressName(text.data(), name, address);
  EXPECT_EQ(std::strlen(name), 127u);
  EXPECT_EQ(std::strlen(address), 127u);
  // The buffers are still full from the call before, so empty strings here show that a null text
  // clears both parts.
  SplitAddressName(nullptr, name, address);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(address, "");
}

}  // namespace
