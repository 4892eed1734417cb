// The JAM driver's header loads through its read-ahead buffers: what
// another program writes is seen once the buffers have aged, what the
// driver writes itself is seen at once, and index entries and headers at
// the buffers' edges load as a direct read would give them.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "jam_fixture.h"
#include "support/jambuilder.h"
#include "yall/platform/files.h"

namespace {

using jamfixture::Base;
using jamfixture::Message;

uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s.at(at + i));
  return v;
}

std::string SubjectOf(uint32_t n) { return "Subject " + std::to_string(n); }

// Message n of a base: its subject names it, and its subfields vary in
// length (one in 97 has a kludge longer than what a header load reads with
// the header, ahead of the subject), so that headers fall across the
// buffers' ends at many different places.
Message Numbered(uint32_t n) {
  Message m;
  m.times_read = n;
  std::string kludge = "X-NUMBER: " + std::string(n % 37, 'x');
  if (n % 97 == 0) kludge += std::string(3000, 'y');
  m.subfields = {{kJamSenderName, "Sender"}, {kJamFtsKludge, kludge}, {kJamSubject, SubjectOf(n)}};
  m.text = "text\r";
  return m;
}

class JamReadAheadTest : public JamTest {
 protected:
  // Loads header n and checks it is message n as Numbered made it.
  void ExpectNumbered(JamArea& area, uint32_t n) {
    SCOPED_TRACE(n);
    MsgPtr m = Load(area, n, false);
    ASSERT_TRUE(m);
    EXPECT_STREQ(m->subject, SubjectOf(n).c_str());
    EXPECT_EQ(m->timesread, n);
  }
  // Makes a base of `count` numbered messages from base_msg_num `first`.
  void MakeBase(uint32_t count, uint32_t first = 1) {
    Base b;
    b.base_msg_num = first;
    for (uint32_t i = 0; i < count; ++i) b.add(Numbered(first + i));
    b.write(base());
  }
};

// Message 2's header is rewritten by another program: through another
// handle in place, or the whole base laid out again at the same length.
TEST_F(JamReadAheadTest, AnotherWritersChangeIsSeenOnceTheBuffersAge) {
  struct Case {
    const char* label;
    bool builder;
  };
  for (const Case& c : {Case{"another handle", false}, Case{"the base rewritten", true}}) {
    SCOPED_TRACE(c.label);
    MakeBase(5);
    auto area = MakeArea();
    area->open();
    for (uint32_t n = 1; n <= 5; ++n) ExpectNumbered(*area, n);

    if (c.builder) {
      Base b;
      for (uint32_t n = 1; n <= 5; ++n) {
        Message m = Numbered(n);
        if (n == 2) {
          m.times_read = 77;
          m.subfields.back().data = "Subject X";  // the same length
        }
        b.add(m);
      }
      b.write(base());
    } else {
      const uint32_t at = Get32(File("jdx"), 8 + 4);
      yfile other;
      ASSERT_GE(other.open((base() + ".jhr").c_str(), platform::kOpenReadWrite | platform::kOpenBinary), 0);
      uint8_t times[4] = {77, 0, 0, 0};
      ASSERT_TRUE(other.write_at(at + 12, times, sizeof times));  // TimesRead
      other.close();
    }

    log_.clock().advance_ms(kJamReadAheadMs);
    MsgPtr m = Load(*area, 2, false);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->timesread, 77u);
    EXPECT_STREQ(m->subject, c.builder ? "Subject X" : "Subject 2");
    area->close();
  }
}

TEST_F(JamReadAheadTest, OwnWritesAreSeenAtOnce) {
  MakeBase(5);
  auto area = MakeArea();
  area->open();
  for (uint32_t n = 1; n <= 5; ++n) ExpectNumbered(*area, n);

  // A header update.
  MsgPtr m = Load(*area, 3, false);
  m->timesread = 99;
  m->attr.set(kAttrPvt);
  EXPECT_TRUE(area->save_hdr(0, *m));
  MsgPtr changed = Load(*area, 3, false);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->timesread, 99u);
  EXPECT_TRUE(changed->attr.has(kAttrPvt));

  // The times-read update.
  m->timesread = 100;
  area->update_timesread(*m);
  EXPECT_EQ(Load(*area, 3, false)->timesread, 100u);

  // A new message, past the end of both files as the buffers hold them.
  EXPECT_FALSE(Load(*area, 6, false));
  MsgPtr fresh = NewMsg();
  std::snprintf(fresh->to, sizeof fresh->to, "All");
  std::snprintf(fresh->subject, sizeof fresh->subject, "Fresh");
  SetText(*fresh, "new\r");
  EXPECT_TRUE(area->save_msg(kSaveNew, *fresh));
  ASSERT_EQ(fresh->msgno, 6u);
  MsgPtr loaded = Load(*area, 6, false);
  ASSERT_TRUE(loaded);
  EXPECT_STREQ(loaded->subject, "Fresh");

  // A changed text that moves the header to the end of .jhr.
  MsgPtr whole = Load(*area, 4);
  SetText(*whole, "\001MSGID: 2:5020/1 12345678\rlonger text than before\r");
  EXPECT_TRUE(area->save_msg(0, *whole));
  MsgPtr moved = Load(*area, 4, false);
  ASSERT_TRUE(moved);
  EXPECT_STREQ(moved->msgid, "2:5020/1 12345678");

  // A delete.
  MsgPtr gone = Load(*area, 1, false);
  gone->attr.set(kAttrDel);
  EXPECT_TRUE(area->del_msg(*gone));
  MsgPtr deleted = Load(*area, 1, false);
  ASSERT_TRUE(deleted);
  EXPECT_TRUE(deleted->attr.has(kAttrDel));
  area->close();
}

TEST_F(JamReadAheadTest, HardDeleteIsSeenAtOnce) {
  JamExit();
  JamInit(true);
  MakeBase(3);
  auto area = MakeArea();
  area->open();
  ExpectNumbered(*area, 2);
  MsgPtr m = Load(*area, 2, false);
  EXPECT_TRUE(area->del_msg(*m));
  EXPECT_FALSE(Load(*area, 2, false));
  ExpectNumbered(*area, 3);
  area->close();
}

// Far more index entries than one buffer holds (512) and headers over
// several 64 KiB buffers, read forwards, backwards and by jumps across the
// edges, from a base that does not start at 1.
TEST_F(JamReadAheadTest, EntriesAndHeadersAtTheBufferEdgesLoad) {
  const uint32_t first = 100, count = 1300;
  MakeBase(count, first);
  auto area = MakeArea();
  area->open();
  ASSERT_GT(File("jhr").size(), 3u * 64 * 1024);
  const uint32_t last = first + count - 1;
  for (uint32_t n = first; n <= last; ++n) ExpectNumbered(*area, n);
  for (uint32_t n = last; n >= first; --n) ExpectNumbered(*area, n);
  for (uint32_t at : {511u, 512u, 1023u, 1024u, 0u, 1299u, 513u, 510u})
    ExpectNumbered(*area, first + at);
  // Outside the index: nothing, also after an entry read near its end.
  EXPECT_FALSE(Load(*area, last + 1, false));
  EXPECT_FALSE(Load(*area, first - 1, false));
  ExpectNumbered(*area, last);
  area->close();
}

TEST_F(JamReadAheadTest, ReplyChainFarAwayIsFollowed) {
  Base b;
  for (uint32_t n = 1; n <= 1200; ++n) {
    Message m = Numbered(n);
    if (n == 2) m.reply_1st = 1100;
    if (n == 1100) m.reply_next = 1150;
    if (n == 1150) m.reply_next = 3;
    b.add(m);
  }
  b.write(base());
  auto area = MakeArea();
  area->open();
  for (uint32_t n = 1; n <= 4; ++n) {
    MsgPtr m = Load(*area, n, false);
    ASSERT_TRUE(m);
    if (n == 2) {
      EXPECT_EQ(m->reply_more[0], 1150u);
      EXPECT_EQ(m->reply_more[1], 3u);
      EXPECT_EQ(m->reply_more[2], 0u);
    }
    EXPECT_STREQ(m->subject, SubjectOf(n).c_str());
  }
  area->close();
}

}  // namespace

namespace {

// Reading many whole messages: texts through the text buffer come out as
// direct reads give them, across the buffer's ends (texts of many lengths,
// one longer than the buffer takes), and a text rewritten by another
// program is seen once reading many is switched off.
TEST_F(JamReadAheadTest, ReadingManyWholeMessagesGivesTheTextsOfDirectReads) {
  Base b;
  for (uint32_t n = 1; n <= 300; ++n) {
    Message m = Numbered(n);
    m.text = std::string(n * 997 % 3000, static_cast<char>('a' + n % 26)) + "\r";
    if (n == 150) m.text = std::string(70000, 'L') + "\r";
    b.add(m);
  }
  b.write(base());
  auto direct = MakeArea();
  direct->open();
  std::vector<std::string> texts;
  for (uint32_t n = 1; n <= 300; ++n) {
    MsgPtr m = Load(*direct, n, true);
    ASSERT_TRUE(m);
    texts.emplace_back(m->txt);
  }
  direct->close();

  auto area = MakeArea();
  area->open();
  area->read_many(true);
  for (uint32_t n = 1; n <= 300; ++n) {
    MsgPtr m = Load(*area, n, true);
    ASSERT_TRUE(m);
    EXPECT_EQ(texts[n - 1], m->txt) << n;
  }
  // Another program rewrites message 1's text in place.
  const std::string jdt = File("jdt");
  const size_t at = jdt.find('b');
  ASSERT_NE(at, std::string::npos);
  yfile other;
  ASSERT_GE(other.open((base() + ".jdt").c_str(), platform::kOpenReadWrite | platform::kOpenBinary), 0);
  ASSERT_TRUE(other.write_at(static_cast<int64_t>(at), "Z", 1));
  other.close();
  area->read_many(false);
  MsgPtr m = Load(*area, 1, true);
  ASSERT_TRUE(m);
  EXPECT_NE(std::string(m->txt).find('Z'), std::string::npos);
  area->close();
}

}  // namespace
