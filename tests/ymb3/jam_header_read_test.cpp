// The header load's reading of the subfields: each value as the record's
// texts read it (cut at a zero byte, at the field's room, at the end of the
// subfield area), which of the names and the subject it marks plain, the
// addresses, the attributes, headers read through the read-ahead buffer
// across the ends of its 64 KiB pieces, and the message list's rows.

#include <gtest/gtest.h>

#include <string>

#include "jam_fixture.h"
#include "support/jambuilder.h"
#include "ymb3/jam_layout.h"

namespace {

using jamfixture::Subfield;

class JamHeaderRead : public JamTest {
 protected:
  // The header of the one message of a base of these subfields.
  MsgPtr HeaderOf(const std::vector<Subfield>& subfields, const std::string& raw = "") {
    jamfixture::Base b;
    jamfixture::Message m;
    m.subfields = subfields;
    m.raw_subfields = raw;
    b.add(m);
    b.write(base());
    auto area = MakeArea();
    area->open();
    MsgPtr got = Load(*area, 1, false);
    area->close();
    return got;
  }
};

TEST_F(JamHeaderRead, NamesAndSubjectAreReadAsTextsAndMarkedPlainOnlyWhenPlain) {
  struct Case {
    const char* label;
    std::string value;
    std::string read;  // the subject as read
    bool plain;
  };
  const std::string long_value(1400, 's');
  const Case cases[] = {
      {"empty", "", "", true},
      {"one byte", "x", "x", true},
      {"printable ASCII", "Re: binkp kernel config", "Re: binkp kernel config", true},
      {"seven bytes, a word's tail", "1234567", "1234567", true},
      {"eight bytes, one word", "12345678", "12345678", true},
      {"63 bytes", std::string(63, 'a'), std::string(63, 'a'), true},
      {"64 bytes, past the short window", std::string(64, 'a'), std::string(64, 'a'), true},
      {"127 bytes", std::string(127, 'a'), std::string(127, 'a'), true},
      {"128 bytes are too long to be plain", std::string(128, 'a'), std::string(128, 'a'), false},
      {"cut at the field's room", long_value, std::string(1300, 's'), false},
      {"an encoded word", "=?utf-8?Q?caf=C3=A9?=", "=?utf-8?Q?caf=C3=A9?=", false},
      {"'=' last of a word", "1234567=", "1234567=", false},
      {"'=' first of the second word", "12345678=", "12345678=", false},
      {"'=' as the last byte", std::string(40, 'a') + "=", std::string(40, 'a') + "=", false},
      {"'=' past the short window", std::string(70, 'a') + "=", std::string(70, 'a') + "=", false},
      {"a byte of 0x80", "caf\x80", "caf\x80", false},
      {"a byte of 0xFF", "\xFF" "abc", "\xFF" "abc", false},
      {"DEL", "ab\x7F", "ab\x7F", false},
      {"a tilde is printable", "a~b", "a~b", true},
      {"a control character", "a\tb", "a\tb", false},
      {"a zero byte ends the text", std::string("Before\0After", 12), "Before", false},
      {"a zero byte first", std::string("\0After", 6), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MsgPtr m = HeaderOf({{2, "Sender"}, {3, "Receiver"}, {6, c.value}});
    ASSERT_TRUE(m);
    EXPECT_EQ(std::string(m->subject), c.read);
    EXPECT_EQ((m->plain_texts & kPlainSubject) != 0, c.plain);
    EXPECT_EQ(m->plain_texts & (kPlainBy | kPlainTo), kPlainBy | kPlainTo);
  }
}

TEST_F(JamHeaderRead, TheLastOfTwoSubfieldsOfOneKindDecides) {
  MsgPtr m = HeaderOf({{2, "=?utf-8?Q?x?="}, {2, "Plain Name"}, {3, "Plain"}, {3, "caf\xE9"}});
  ASSERT_TRUE(m);
  EXPECT_STREQ(m->by, "Plain Name");
  EXPECT_STREQ(m->to, "caf\xE9");
  EXPECT_EQ(m->plain_texts, kPlainBy);
}

TEST_F(JamHeaderRead, ValuesCutShortAndOverlongAreReadToWhereTheyEnd) {
  struct Case {
    const char* label;
    std::vector<Subfield> subfields;
    std::string raw;  // bytes behind the subfields
    const char* by;
    const char* msgid;
    const char* pid;
  };
  std::string cut;  // a PID subfield that claims 40 bytes and has 5
  jamfixture::append16(cut, 7);
  jamfixture::append16(cut, 0);
  jamfixture::append32(cut, 40);
  cut += "Short";
  std::string header_only;  // a subfield header without its value
  jamfixture::append16(header_only, 7);
  jamfixture::append16(header_only, 0);
  const std::string long_msgid(300, '7'), cut_msgid(200, '7');
  const Case cases[] = {
      {"whole values", {{2, "Sender"}, {4, "2:5020/1 0000abcd"}, {7, "Tosser 1"}}, "", "Sender", "2:5020/1 0000abcd",
       "Tosser 1"},
      {"a value cut at the end of the area", {{2, "Sender"}}, cut, "Sender", "", "Short"},
      {"half a subfield header is passed over", {{2, "Sender"}}, header_only, "Sender", "", ""},
      {"a MSGID longer than its field", {{4, long_msgid}}, "", "", cut_msgid.c_str(), ""},
      {"empty values", {{2, ""}, {4, ""}, {7, ""}}, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MsgPtr m = HeaderOf(c.subfields, c.raw);
    ASSERT_TRUE(m);
    EXPECT_STREQ(m->by, c.by);
    EXPECT_STREQ(m->msgid, c.msgid);
    EXPECT_STREQ(m->pid, c.pid);
  }
}

TEST_F(JamHeaderRead, AddressesWithAndWithoutZonePointAndDomain) {
  struct Case {
    const char* label;
    std::string oaddr, msgid;
    ftn_node_address orig, msgid_addr;
    const char* domain;
    const char* given;
  };
  const Case cases[] = {
      {"zone, net and node", "2:5020/216", "2:5020/216 00000001", {2, 5020, 216, 0}, {2, 5020, 216, 0}, "", ""},
      {"a point", "2:5020/216.7", "2:5020/216.7 1", {2, 5020, 216, 7}, {2, 5020, 216, 7}, "", ""},
      {"a domain", "2:5020/216@fidonet", "2:5020/216@fidonet 1", {2, 5020, 216, 0}, {2, 5020, 216, 0}, "fidonet",
       ""},
      {"a domain only in the MSGID", "2:5020/216", "2:5020/216@fidonet 1", {2, 5020, 216, 0}, {2, 5020, 216, 0},
       "fidonet", ""},
      {"no zone", "5020/216", "5020/216 1", {0, 5020, 216, 0}, {0, 5020, 216, 0}, "", ""},
      {"a net too large", "2:99999/216", "", {2, kFtnUnknown, 216, 0}, {}, "", "2:99999/216"},
      {"a MSGID without an address", "2:5020/216", "<1234@host>", {2, 5020, 216, 0}, {}, "", ""},
      {"no origin: the MSGID's", "", "2:5020/216 1", {2, 5020, 216, 0}, {2, 5020, 216, 0}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<Subfield> subfields;
    if (!c.oaddr.empty()) subfields.push_back({0, c.oaddr});
    if (!c.msgid.empty()) subfields.push_back({4, c.msgid});
    MsgPtr m = HeaderOf(subfields);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->orig.compare(c.orig), 0) << m->orig.zone << ":" << m->orig.net << "/" << m->orig.node;
    EXPECT_EQ(m->msgid_addr.compare(c.msgid_addr), 0);
    EXPECT_STREQ(m->orig_domain, c.domain);
    EXPECT_STREQ(m->orig_given, c.given);
  }
}

// Every bit of Attribute alone: a mapped one comes back alone from the set
// it gives, an unmapped one gives none; over a full set, the mapped
// attributes it does not give are cleared and all others kept.
TEST_F(JamHeaderRead, EachAttributeBitAloneAndOverAFullSet) {
  const uint32_t type_bits = kJamTypeLocal | kJamTypeEcho | kJamTypeNet;
  msg_attribute_set mapped{};
  jam_attr_from_base(0xFFFFFFFFu, mapped);
  int mapped_bits = 0;
  for (int bit = 0; bit < 32; ++bit) {
    SCOPED_TRACE(bit);
    const uint32_t attribute = 1u << bit;
    msg_attribute_set only{};
    jam_attr_from_base(attribute, only);
    const uint32_t back = jam_attr_to_base(only, 0) & ~type_bits;
    EXPECT_TRUE(back == attribute || back == 0);
    EXPECT_EQ(back == 0, only.word[0] == 0 && only.word[1] == 0);
    if (back) ++mapped_bits;
    msg_attribute_set full{{0xFFFFFFFFu, 0xFFFFFFFFu}};
    jam_attr_from_base(attribute, full);
    EXPECT_EQ(full.word[0], ~mapped.word[0] | only.word[0]);
    EXPECT_EQ(full.word[1], ~mapped.word[1] | only.word[1]);
  }
  EXPECT_EQ(mapped_bits, 21);
}

// Headers of every length around the end of a 64 KiB piece: each read
// through the read-ahead buffer as a load of that message alone reads it.
TEST_F(JamHeaderRead, HeadersAcrossTheReadAheadPiecesReadAsAlone) {
  jamfixture::Base b;
  for (uint32_t i = 0; i < 700; ++i) {
    jamfixture::Message m;
    m.subfields = {{0, "2:5020/" + std::to_string(i)},
                   {2, "Sender " + std::to_string(i)},
                   {3, "Receiver"},
                   {6, "Subject " + std::string(i % 97, 'x') + (i % 5 == 0 ? "=?" : "")},
                   {4, "2:5020/" + std::to_string(i) + " " + std::to_string(i)},
                   {2001, std::string(i % 13 * 10, '1')}};
    b.add(m);
  }
  b.write(base());
  auto area = MakeArea();
  area->open();
  for (uint32_t n = 1; n <= 700; ++n) {
    SCOPED_TRACE(n);
    MsgPtr ahead = Load(*area, n, false);  // through the read-ahead buffer
    MsgPtr alone = Load(*area, n, true);   // read directly
    ASSERT_TRUE(ahead);
    ASSERT_TRUE(alone);
    EXPECT_STREQ(ahead->by, alone->by);
    EXPECT_STREQ(ahead->subject, alone->subject);
    EXPECT_STREQ(ahead->msgid, alone->msgid);
    EXPECT_EQ(ahead->orig.compare(alone->orig), 0);
    EXPECT_EQ(ahead->plain_texts, alone->plain_texts);
  }
  area->close();
}

// A list row has the fields the list shows as the header has them, FLAGS
// and the unsent mark among them, and none of the others.
TEST_F(JamHeaderRead, AListRowHasTheListsFieldsOfTheHeader) {
  jamfixture::Base b;
  for (uint32_t i = 0; i < 40; ++i) {
    jamfixture::Message m;
    m.attribute = i % 3 == 0 ? 0x00000001u : 0x00000002u;  // local (unsent) or in transit
    m.times_read = i % 2;
    m.date_written = 1000 + i;
    m.date_processed = 2000 + i;
    m.date_received = i % 4 ? 3000 + i : 0;
    m.reply_1st = i + 2 <= 40 ? i + 2 : 0;
    m.subfields = {{0, "2:5020/" + std::to_string(i)},    {2, i % 7 ? "Sender" : "=?utf-8?Q?S?="},
                   {3, "Receiver " + std::to_string(i)}, {6, std::string(i * 3, 'x')},
                   {4, "2:5020/1 " + std::to_string(i)}, {7, "Tosser"}};
    if (i % 5 == 0) m.subfields.push_back({kJamFlags, "IMM DIR"});
    b.add(m);
  }
  b.write(base());
  auto area = MakeArea("area", kAreaEcho);
  area->open();
  for (uint32_t n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    MsgPtr header = Load(*area, n, false);
    MsgPtr row = NewMsg();
    row->msgno = n;
    ASSERT_TRUE(header);
    ASSERT_EQ(area->load_list_hdr(*row), 1);
    EXPECT_STREQ(row->by, header->by);
    EXPECT_STREQ(row->to, header->to);
    EXPECT_STREQ(row->subject, header->subject);
    EXPECT_TRUE(AttrEqual(row->attr, header->attr));
    EXPECT_EQ(row->timesread, header->timesread);
    EXPECT_EQ(row->written, header->written);
    EXPECT_EQ(row->arrived, header->arrived);
    EXPECT_EQ(row->received, header->received);
    EXPECT_EQ(row->plain_texts, header->plain_texts);
    EXPECT_STREQ(row->msgid, "");
    EXPECT_EQ(row->orig.net, 0);
    EXPECT_EQ(row->reply_more[0], 0u);
  }
  area->close();
}

}  // namespace
