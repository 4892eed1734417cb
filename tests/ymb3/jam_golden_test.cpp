// What the JAM driver writes, byte by byte: a small base built through the
// driver is compared with the bytes this test lays out from the published
// record layouts (offsets, little-endian fields, CRCs of lower-cased names),
// so that any other JAM reader reads it. And the dump of a message, line by
// line.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "jam_fixture.h"
#include "support/jambuilder.h"
#include "ymb3/msgline.h"

namespace {

using jamfixture::append16;
using jamfixture::append32;
using jamfixture::crc_lower;

// A base of two messages is saved through the driver, and its files are compared with strings put
// together here field by field. The helpers build single records; the test joins them in file
// order and works out the second header's offset from the sizes before it. The dump test builds
// the same base again and compares the printed lines, so a change to the two messages alters the
// expected values of both tests. The last test gives hand-made damaged subfields to the dump and
// checks the errors it prints.
void Copy(char* dest, size_t n, const char* text) { std::snprintf(dest, n, "%s", text); }
// The target must be an array: with a pointer, sizeof would give the pointer's size and cut the
// text short.
#define COPY(field, text) Copy(field, sizeof field, text)

// A subfield is a header of 8 bytes (2 of id, 2 zero bytes, 4 of length), then the data without a
// closing zero. "All" under id 3 thus takes 11 bytes.
std::string Subfield(uint16_t id, const std::string& data) {
  std::string s;
  append16(s, id);
  append16(s, 0);
  append32(s, static_cast<uint32_t>(data.size()));
  return s + data;
}

struct HeaderFields {
  // The fields stand in the order of the record on disk. Header writes them in this order and the
  // test fills them by position, so a field moved here must move in both.
  uint32_t subfield_len, times_read, msgid_crc, reply_crc, reply_to, reply_1st, reply_next, written, received,
      processed, number, attribute, attribute2, offset, txt_len, password_crc, cost;
};

// The signature, two 16-bit fields and 17 fields of 32 bits make 4 + 4 + 68 = 76 bytes, the
// distance from a header to its subfields.
std::string Header(const HeaderFields& f) {
  // The length is given so that the zero after JAM is kept; built from the bare literal, the
  // string would stop before it.
  std::string h("JAM\0", 4);
  append16(h, 1);  // Revision
  append16(h, 0);  // ReservedWord
  for (uint32_t v : {f.subfield_len, f.times_read, f.msgid_crc, f.reply_crc, f.reply_to, f.reply_1st, f.reply_next,
                     f.written, f.received, f.processed, f.number, f.attribute, f.attribute2, f.offset, f.txt_len,
                     f.password_crc, f.cost})
    append32(h, v);
  return h;
}

class JamGolden : public JamTest {
 protected:
  // Two echomail messages, the second answering the first; the first's
  // header then records the reply and one reading; the user has read both.
  void BuildThroughTheDriver() {
    auto area = MakeArea("golden", kAreaEcho, "GOLDEN");
    area->open();
    MsgPtr m = NewMsg();
    COPY(m->by, "Test User");
    COPY(m->to, "All");
    COPY(m->subject, "Hello");
    m->orig = ftn_node_address(2, 5020, 9999, 0);
    m->written = 0x65937D25u;
    m->attr.set(kAttrLoc);
    // The two attributes become 0x1 and 0x4 in the stored word; the echo type of the area adds
    // 0x01000000.
    m->attr.set(kAttrPvt);
    // The MSGID line goes into a subfield and its CRC into the header, so only the 9 bytes of "Hi
    // there" and its carriage return reach the text file.
    SetText(*m, "\001MSGID: 2:5020/9999 1a2b3c4d\rHi there\r");
    EXPECT_TRUE(area->save_msg(kSaveNew, *m));

    MsgPtr r = NewMsg();
    COPY(r->by, "Someone");
    COPY(r->to, "Test User");
    COPY(r->subject, "Re: Hello");
    r->orig = ftn_node_address(2, 5020, 1, 0);
    r->written = 0x65937E00u;
    // Stored as the time processed; the first message is given no arrival time, and its field is
    // expected to be 0.
    r->arrived = 0x65938000u;
    r->reply_to = 1;
    r->attr.set(kAttrSnt);
    // REPLY, SEEN-BY and PATH leave the text as well, for subfields 5, 2001 and 2002, so 7 bytes
    // of text remain.
    SetText(*r, "\001MSGID: 2:5020/1 00000001\r\001REPLY: 2:5020/9999 1a2b3c4d\rThanks\rSEEN-BY: 5020/1 9999\r"
                "\001PATH: 5020/1\r");
    EXPECT_TRUE(area->save_msg(kSaveNew, *r));

    // Only the header is loaded, then saved with one field changed; the other fields, the
    // subfields and the text must come through as they were.
    MsgPtr first = Load(*area, 1, false);
    first->reply_first = 2;
    EXPECT_TRUE(area->save_hdr(kSaveChanged, *first));
    // Set after the save, so the one reading in the stored header comes from update_timesread.
    first->timesread = 1;
    area->update_timesread(*first);
    // A position in the number list; close stores it as the user's last-read record, the fifth
    // change that ModCounter counts.
    area->lastread_index = 2;
    area->close();
  }
};

TEST_F(JamGolden, FilesMatchTheRecordLayouts) {
  BuildThroughTheDriver();

  // 17 + 19 + 11 + 8 + 13 + 28 = 96 bytes. The order of the subfields is part of the comparison,
  // and the destination address (id 1) is written even when empty.
  const std::string sub1 = Subfield(2, "Test User") + Subfield(0, "2:5020/9999") + Subfield(3, "All") +
                           Subfield(1, "") + Subfield(6, "Hello") + Subfield(4, "2:5020/9999 1a2b3c4d");
  const std::string sub2 = Subfield(2, "Someone") + Subfield(0, "2:5020/1") + Subfield(3, "Test User") +
                           Subfield(1, "") + Subfield(6, "Re: Hello") + Subfield(4, "2:5020/1 00000001") +
                           Subfield(5, "2:5020/9999 1a2b3c4d") + Subfield(2001, "5020/1 9999") +
                           Subfield(2002, "5020/1");
  const uint32_t at1 = 1024;
  // 1024 + 76 + 96 = 1196, as the second header follows the first one's subfields without a gap.
  const uint32_t at2 = at1 + 76 + static_cast<uint32_t>(sub1.size());

  std::string base_header("JAM\0", 4);
  // The four saves are the two new messages, the changed header and the count of readings.
  // Signature and six fields take 28 bytes, and 996 zeros fill the header up to 1024.
  for (uint32_t v : {1798366830u, 5u /* ModCounter: 4 saves, 1 last-read */, 2u, 0xFFFFFFFFu, 1u, 0u})
    append32(base_header, v);
  base_header += std::string(996, '\0');

  const std::string h1 = Header({static_cast<uint32_t>(sub1.size()), 1, crc_lower("2:5020/9999 1a2b3c4d"),
                                 0xFFFFFFFFu, 0, 2, 0, 0x65937D25u, 0, 0, 1, 0x01000000u | 0x1 | 0x4, 0, 0, 9,
                                 0xFFFFFFFFu, 0});
  // The text offset is 9 because the first text takes bytes 0 to 8. The reply CRC equals the first
  // message's MSGID CRC; a message without a REPLY line has all ones there.
  const std::string h2 = Header({static_cast<uint32_t>(sub2.size()), 0, crc_lower("2:5020/1 00000001"),
                                 crc_lower("2:5020/9999 1a2b3c4d"), 1, 0, 0, 0x65937E00u, 0, 0x65938000u, 2,
                                 0x01000000u | 0x10, 0, 9, 7, 0xFFFFFFFFu, 0});
  EXPECT_EQ(File("jhr", "golden"), base_header + h1 + sub1 + h2 + sub2);

  // One entry of 8 bytes per message: the CRC of the recipient's name in lower case, then the
  // offset of its header.
  std::string jdx;
  for (uint32_t v : {crc_lower("all"), at1, crc_lower("test user"), at2}) append32(jdx, v);
  EXPECT_EQ(File("jdx", "golden"), jdx);

  // The CRC of the user's name stands twice, as UserCrc and as UserId; last-read and highest read
  // are both message 2.
  std::string jlr;
  for (uint32_t v : {crc_lower("test user"), crc_lower("test user"), 2u, 2u}) append32(jlr, v);
  EXPECT_EQ(File("jlr", "golden"), jlr);

  EXPECT_EQ(File("jdt", "golden"), "Hi there\rThanks\r");
}

TEST_F(JamGolden, DumpShowsEveryStoredField) {
  BuildThroughTheDriver();
  auto area = MakeArea("golden", kAreaEcho, "GOLDEN");
  area->open();
  MsgPtr m = NewMsg();
  m->msgno = 1;
  MsgLine* head = nullptr;
  // The first line comes back through head and the last as the result. The call also fills m->txt
  // with the text as stored, without the MSGID line that a normal load puts in front.
  MsgLine* last = area->make_dump_msg(&head, *m);
  ASSERT_NE(head, nullptr);
  std::vector<std::string> lines;
  // Copied into strings, since the list is freed before the comparison.
  for (MsgLine* l = head; l; l = l->next) lines.push_back(l->text);
  EXPECT_STREQ(last->text, "");
  EXPECT_EQ(last->next, nullptr);
  EXPECT_STREQ(m->txt, "Hi there\r");
  FreeMsgLines(head);

  const std::string path = base("golden");
  // The values follow from the base built above: attribute 01000005h is 0x01000000 + 1 + 4, and
  // the 96 bytes of subfields fill six rows of 16. The binary form has no leading zeros.
  const std::vector<std::string> want = {
      "Hexdump of JAM message header, subfields and text",
      std::string(78, '-'),
      "",
      "Msgbase       : " + path,
      "Signature     : JAM",
      "Revision      : 1",
      "ReservedWord  : 0",
      "SubfieldLen   : 96",
      "TimesRead     : 1",
      "MSGIDcrc      : " + [] {
        char b[16];
        std::snprintf(b, sizeof b, "%08Xh", crc_lower("2:5020/9999 1a2b3c4d"));
        return std::string(b);
      }(),
      "REPLYcrc      : FFFFFFFFh",
      "ReplyTo       : 0",
      "Reply1st      : 2",
      "ReplyNext     : 0",
      "DateWritten   : 2024-01-02 03:04:05 (65937D25h)",
      "DateReceived  : 1970-01-01 00:00:00 (00000000h)",
      "DateProcessed : 1970-01-01 00:00:00 (00000000h)",
      "MessageNumber : 1",
      "Attribute     : 01000005h (1000000000000000000000101b)",
      "Attribute2    : 00000000h (0b)",
      "Offset        : 0",
      "TxtLen        : 9",
      "PasswordCRC   : FFFFFFFFh",
      "Cost          : 0",
      "",
      "Index Record:",
      "",
      "UserCrc       : " + [] {
        char b[16];
        std::snprintf(b, sizeof b, "%08Xh", crc_lower("all"));
        return std::string(b);
      }(),
      "HeaderOffset  : 00000400h (1024)",
      "",
      "Lastread Record:",
      "",
      "Index         : 0",
      "UserCrc       : " + [] {
        char b[16];
        std::snprintf(b, sizeof b, "%08Xh", crc_lower("test user"));
        return std::string(b);
      }(),
      "UserId        : " + [] {
        char b[16];
        std::snprintf(b, sizeof b, "%08Xh", crc_lower("test user"));
        return std::string(b);
      }(),
      "Lastread      : 2",
      "Highread      : 2",
      "",
      "Base Header:",
      "",
      "DateCreated   : 2026-12-27 10:20:30 (6B30E66Eh)",
      "ModCounter    : 5",
      "ActiveMsgs    : 2",
      "PasswordCRC   : FFFFFFFFh",
      "BaseMsgNum    : 1",
      "HighWaterMark : 0",
      "",
      "Subfields:",
      "",
      "0000   02 00 00 00  09 00 00 00  54 65 73 74  20 55 73 65  ........Test Use",
      "0010   72 00 00 00  00 0B 00 00  00 32 3A 35  30 32 30 2F  r........2:5020/",
      "0020   39 39 39 39  03 00 00 00  03 00 00 00  41 6C 6C 01  9999........All.",
      "0030   00 00 00 00  00 00 00 06  00 00 00 05  00 00 00 48  ...............H",
      "0040   65 6C 6C 6F  04 00 00 00  14 00 00 00  32 3A 35 30  ello........2:50",
      "0050   32 30 2F 39  39 39 39 20  31 61 32 62  33 63 34 64  20/9999 1a2b3c4d",
      "00002 [  9]: \"Test User\"",
      "00000 [ 11]: \"2:5020/9999\"",
      "00003 [  3]: \"All\"",
      "00001 [  0]: \"\"",
      "00006 [  5]: \"Hello\"",
      "00004 [ 20]: \"2:5020/9999 1a2b3c4d\"",
      "",
      "Hexdump of message header:",
      "",
  };
  // The 76 bytes of the header take five rows, so this also guards the index want.size() + 4 used
  // below.
  ASSERT_GE(lines.size(), want.size() + 5);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << "line " << i;
  // The row shows the signature, revision 1, reserved word 0, the subfield length 60h = 96 and one
  // reading.
  EXPECT_EQ(lines[want.size()], "0000   4A 41 4D 00  01 00 00 00  60 00 00 00  01 00 00 00  JAM.....`.......");
  EXPECT_EQ(lines.size(), want.size() + 5 + 1);  // 4 full lines, 12 bytes, then an empty line
  EXPECT_EQ(lines[want.size() + 4].substr(0, 7), "0040   ");
  area->close();
}

TEST_F(JamGolden, DumpReportsDamagedSubfields) {
  struct Case {
    const char* label;
    std::string raw;
    std::vector<std::string> want;
  };
  // The header claims 100 bytes of data but 3 follow, so the dump must cut to what is there.
  std::string lying;
  append16(lying, 2);
  append16(lying, 0);
  append32(lying, 100);
  lying += "abc";
  // A whole subfield of 8 + 3 = 11 bytes, then 3 bytes of a next header that needs 8: hence
  // position 11 and length 14 in the message. The explicit length keeps the zero bytes.
  std::string truncated = Subfield(2, "abc") + std::string("\x03\x00\x00", 3);
  const Case cases[] = {
      {"data too long", lying, {"Error: SubfieldData at pos 0 is too long (100)!  Cut to 3.", "00002 [  3]: \"abc\""}},
      {"header cut", truncated, {"00002 [  3]: \"abc\"", "Error: SubfieldHdr at pos 11 exceeds SubfieldLen (14)!"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    jamfixture::Base b;
    jamfixture::Message msg;
    msg.raw_subfields = c.raw;
    b.add(msg);
    std::string name = "dump" + std::to_string(n++);
    b.write(base(name));
    auto area = MakeArea(name);
    area->open();
    MsgPtr m = NewMsg();
    m->msgno = 1;
    MsgLine* head = nullptr;
    ASSERT_NE(area->make_dump_msg(&head, *m), nullptr);
    std::vector<std::string> after;
    // Set only after the tests on the "Subfields:" line itself, so that title is not collected. A
    // hex row has a space at index 4 ("0000   "), while a listed subfield has a digit there
    // ("00002 ["), which tells the two apart.
    bool in = false;
    for (MsgLine* l = head; l; l = l->next) {
      std::string t = l->text;
      if (t == "Hexdump of message header:") break;
      if (in && t.rfind("00", 0) == 0 && t.size() > 4 && t[4] == ' ') continue;  // hex lines
      if (in && !t.empty()) after.push_back(t);
      if (t == "Subfields:") in = true;
    }
    EXPECT_EQ(after, c.want);
    FreeMsgLines(head);
    area->close();
  }
}

}  // namespace
