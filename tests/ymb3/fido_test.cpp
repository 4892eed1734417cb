// The *.MSG driver on files it writes itself and on files laid out by the
// fixture: every header field of both header variants both ways, the
// numbering of new messages, deleting, the read-only and file-time rules,
// the times-read update, the text rules of the loader and the dump.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fido_fixture.h"
#include "yall/datetime.h"
#include "ymb3/msgline.h"

namespace {

// snprintf cuts the text to n - 1 characters and still ends it with a zero byte. The text goes in
// through "%s", so a percent sign in it stays plain text.
void Copy(char* dest, size_t n, const char* text) { std::snprintf(dest, n, "%s", text); }
// The size comes from sizeof, so the field must be a real char array. With a pointer, sizeof would
// give the size of the pointer and the text would be cut there.
#define COPY(field, text) Copy(field, sizeof field, text)

// Takes the month as people write it, 1 to 12, and stores it counted from 0, while the year goes
// in whole. Seconds(2024, 3, 5, ...) therefore sets tm_year to 2024 and tm_mon to 2.
yseconds Seconds(int year, int month, int day, int hour, int minute, int second) {
  ytm t;
  t.tm_year = year;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return tm_to_seconds(&t);
}

// ---- every field both ways ------------------------------------------------------

// A netmail with every stored field set.
MsgPtr FullMessage() {
  MsgPtr m = NewMsg();
  COPY(m->by, "Test User");
  COPY(m->to, "Sys\x8Ep \x99per");
  COPY(m->subject, "Re: the \x84nderung");
  // Origin and destination differ in zone, net, node and point, so a mix-up of the two or of their
  // parts shows in the stored header.
  m->oorig = ftn_node_address(2, 5020, 9999, 1);
  m->odest = ftn_node_address(1, 2, 3, 4);
  m->orig = ftn_node_address(9, 9, 9, 9);  // the effective addresses are not stored
  m->dest = ftn_node_address(8, 8, 8, 8);
  // Both times have even seconds, because a DOS stamp counts in steps of two seconds and an odd
  // value would not survive the Opus header.
  m->written = static_cast<uint32_t>(Seconds(2024, 3, 5, 10, 11, 12));
  m->arrived = static_cast<uint32_t>(Seconds(2024, 3, 6, 7, 8, 10));
  m->cost = 42;
  m->timesread = 3;
  m->reply_to = 7;
  m->reply_first = 11;
  // The unsent attribute is left out on purpose: the load is expected to add it, and the
  // round-trip test checks that.
  for (msg_attr a : {kAttrPvt, kAttrCra, kAttrLoc, kAttrKs, kAttrHld, kAttrFrq, kAttrAtt, kAttrUrq})
    m->attr.set(a);
  // The control lines agree with oorig and odest: INTL names the destination 1:2/3 first and then
  // the origin 2:5020/9999, and the points 1 and 4 follow in FMPT and TOPT. The literal is split
  // after \x81 because the "be" of "ber" would otherwise be read as more hex digits. The \001
  // escapes are octal and end after three digits, so the F of FMPT is not swallowed.
  SetText(*m, "\001INTL 1:2/3 2:5020/9999\r\001FMPT 1\r\001TOPT 4\r\001MSGID: 2:5020/9999.1 12345678\r"
              "Hello \x81" "ber all.\r");
  return m;
}

// The saved file is first taken apart by the fixture and only then loaded by the driver. A mistake
// made the same way in saving and loading would cancel out in a plain round trip, but it shows in
// the raw bytes.
TEST_F(FidoTest, BothHeaderVariantsStoreAndLoadEveryField) {
  struct Case {
    const char* label;
    uint32_t format;
  };
  for (const Case& c : {Case{"FTS-0001", kFormatFts}, Case{"Opus", kFormatOpus}}) {
    SCOPED_TRACE(c.label);
    // The label is also the directory name, so each variant starts with an empty area, and the
    // first message of a net area gets number 1.
    auto area = MakeArea(c.label, kAreaNet, c.format, "NETMAIL");
    area->open();
    MsgPtr m = FullMessage();
    EXPECT_TRUE(area->save_msg(kSaveNew, *m));
    EXPECT_EQ(m->msgno, 1u);
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1}));

    const std::string bytes = TempDir::read(MsgFile(1, c.label));
    fidofixture::Message s = fidofixture::Parse(bytes);
    EXPECT_EQ(s.from, "Test User");
    EXPECT_EQ(s.to, "Sys\x8Ep \x99per");
    EXPECT_EQ(s.subject, "Re: the \x84nderung");
    // The date text has 19 characters and its zero byte makes 20. The explicit length keeps that
    // zero in the expected string, so the terminator is compared too.
    EXPECT_EQ(bytes.substr(144, 20), std::string("05 Mar 24  10:11:12\0", 20));
    EXPECT_EQ(s.times_read, 3);
    EXPECT_EQ(s.orig_net, 5020);
    EXPECT_EQ(s.orig_node, 9999);
    EXPECT_EQ(s.dest_net, 2);
    EXPECT_EQ(s.dest_node, 3);
    EXPECT_EQ(s.cost, 42);
    EXPECT_EQ(s.reply_to, 7);
    EXPECT_EQ(s.next_reply, 11);
    // One bit for each of the eight attributes FullMessage sets, 0x8B93 together. A missing or an
    // extra bit fails the comparison.
    EXPECT_EQ(s.attribute, 0x8000 | 0x0200 | 0x0100 | 0x0080 | 0x0010 | 0x0002 | 0x0001 | 0x0800);
    if (c.format == kFormatOpus) {
      EXPECT_EQ(s.opus_written(), fidofixture::DosStamp(2024, 3, 5, 10, 11, 12));
      EXPECT_EQ(s.opus_arrived(), fidofixture::DosStamp(2024, 3, 6, 7, 8, 10));
    } else {
      EXPECT_EQ(s.orig_zone, 2);
      EXPECT_EQ(s.orig_point, 1);
      EXPECT_EQ(s.dest_zone, 1);
      EXPECT_EQ(s.dest_point, 4);
    }
    // The file holds the text with one zero byte after it, which the C string in the record does
    // not count.
    EXPECT_EQ(s.text, std::string(m->txt) + '\0');

    MsgPtr got = Load(*area, 1);
    ASSERT_TRUE(got);
    EXPECT_STREQ(got->by, m->by);
    EXPECT_STREQ(got->to, m->to);
    EXPECT_STREQ(got->subject, m->subject);
    // The Opus header has no room for zone and point, so 2:5020/9999.1 comes back as net 5020,
    // node 9999 with zone and point 0. The INTL, FMPT and TOPT lines in the text name the lost
    // parts, but the load is not expected to fill them in from there.
    ftn_node_address orig = c.format == kFormatOpus ? ftn_node_address(0, 5020, 9999, 0) : m->oorig;
    ftn_node_address dest = c.format == kFormatOpus ? ftn_node_address(0, 2, 3, 0) : m->odest;
    EXPECT_EQ(got->oorig.compare(orig), 0);
    // The effective addresses must equal the stored ones after a load. The 9:9/9.9 and 8:8/8.8 set
    // before saving must leave no trace.
    EXPECT_EQ(got->orig.compare(orig), 0);
    EXPECT_EQ(got->odest.compare(dest), 0);
    EXPECT_EQ(got->dest.compare(dest), 0);
    EXPECT_EQ(got->written, m->written);
    // Only the Opus header has an arrival stamp. With FTS-0001 the time is lost and loads as 0.
    EXPECT_EQ(got->arrived, c.format == kFormatOpus ? m->arrived : 0u);
    EXPECT_EQ(got->cost, 42u);
    EXPECT_EQ(got->timesread, 3u);
    EXPECT_EQ(got->reply_to, 7u);
    EXPECT_EQ(got->reply_first, 11u);
    msg_attribute_set want = m->attr;
    want.set(kAttrUns);  // a local netmail not yet sent
    EXPECT_TRUE(AttrEqual(got->attr, want)) << std::hex << got->attr.word[0];
    EXPECT_STREQ(got->txt, m->txt);

    // A load without text leaves txt null, which tells it apart from a message whose text is
    // empty.
    MsgPtr hdr = Load(*area, 1, false);
    ASSERT_TRUE(hdr);
    EXPECT_EQ(hdr->txt, nullptr);
    EXPECT_STREQ(hdr->subject, m->subject);
    area->close();
  }
}

TEST_F(FidoTest, TextFieldsAreCutToTheirFields) {
  auto area = MakeArea();
  area->open();
  MsgPtr m = NewMsg();
  // Both strings are longer than the stored fields, which hold 36, 36 and 72 bytes with the
  // terminator, so 35 and 71 characters are left.
  const std::string long_name(60, 'n'), long_subject(100, 's');
  COPY(m->by, long_name.c_str());
  COPY(m->to, long_name.c_str());
  COPY(m->subject, long_subject.c_str());
  // A header-only save of a new message also assigns its number, which the lines below use to find
  // the file.
  EXPECT_TRUE(area->save_hdr(kSaveNew, *m));
  fidofixture::Message s = Stored(m->msgno);
  EXPECT_EQ(s.from, std::string(35, 'n'));
  EXPECT_EQ(s.to, std::string(35, 'n'));
  EXPECT_EQ(s.subject, std::string(71, 's'));
  EXPECT_EQ(TempDir::read(MsgFile(m->msgno)).size(), 190u);  // a header-only save writes no text
  area->close();
}

TEST_F(FidoTest, DateTextGivesTwoDigitYears) {
  struct Case {
    int year;
    const char* text;
  };
  const Case cases[] = {{1999, "31 Dec 99  23:59:58"}, {2000, "31 Dec 00  23:59:58"}, {2037, "31 Dec 37  23:59:58"}};
  auto area = MakeArea("dates", kAreaLocal);
  area->open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    MsgPtr m = NewMsg();
    m->written = static_cast<uint32_t>(Seconds(c.year, 12, 31, 23, 59, 58));
    EXPECT_TRUE(area->save_hdr(kSaveNew, *m));
    EXPECT_EQ(Stored(m->msgno, "dates").date, c.text);
    // The date text alone leaves the century open, yet the loaded time must equal the saved one:
    // 99 has to mean 1999, while 00 and 37 mean 2000 and 2037.
    MsgPtr got = Load(*area, m->msgno, false);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->written, m->written);
  }
  area->close();
}

// ---- numbering ------------------------------------------------------------------

TEST_F(FidoTest, NewMessagesTakeTheFirstFreeNumberAboveTheHighest) {
  // Numbering starts at 1 in a net area and at 2 in echo and local areas. Otherwise the search
  // begins one above the highest number the scan found and goes up past files that exist on disk:
  // with 3 scanned and 4 and 5 made later, the result is 6.
  struct Case {
    const char* label;
    uint32_t type;
    std::vector<uint32_t> before_open;  // files the scan sees
    std::vector<uint32_t> after_open;   // files made behind the scan's back
    uint32_t expected;
  };
  const Case cases[] = {
      {"empty echo area", kAreaEcho, {}, {}, 2},
      {"empty net area", kAreaNet, {}, {}, 1},
      {"empty local area", kAreaLocal, {}, {}, 2},
      {"echo area with 1.MSG only", kAreaEcho, {1}, {}, 2},
      {"after the highest", kAreaEcho, {2, 3, 9}, {}, 10},
      {"gaps are not filled", kAreaNet, {1, 5}, {}, 6},
      {"files of another program are skipped", kAreaNet, {3}, {4, 5}, 6},
      {"1 stays free in an echo area", kAreaEcho, {}, {2}, 3},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = "n" + std::to_string(round++);
    for (uint32_t n : c.before_open) PutSimple(n, "All", 0, 0, 0, name);
    auto area = MakeArea(name, c.type);
    area->open();
    // These files must appear after open(), when the scan has already fixed its list. Made
    // earlier, they would simply count as scanned messages.
    for (uint32_t n : c.after_open) PutSimple(n, "All", 0, 0, 0, name);
    MsgPtr probe = NewMsg();
    // Asking for a number must not reserve it: the save further down has to arrive at the same
    // number as this probe.
    area->new_msgno(*probe);
    EXPECT_EQ(probe->msgno, c.expected);
    MsgPtr m = NewMsg();
    COPY(m->subject, "new");
    SetText(*m, "New text\r");
    EXPECT_TRUE(area->save_msg(kSaveNew, *m));
    EXPECT_EQ(m->msgno, c.expected);
    // Positions count from 1, so NumberAt(count) is the last entry. The saved number has been
    // added at the end of the list.
    EXPECT_EQ(msgnos_.NumberAt(msgnos_.count), c.expected);
    EXPECT_EQ(Stored(c.expected, name).subject, "new");
    area->close();
  }
}

TEST_F(FidoTest, NewMessageFileIsNamedInLowerCase) {
  auto area = MakeArea("case", kAreaNet);
  dir_.write("case/1.MSG", fidofixture::Bytes(fidofixture::Message{}));
  area->open();
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1}));
  MsgPtr m = NewMsg();
  EXPECT_TRUE(area->save_msg(kSaveNew, *m));
  EXPECT_EQ(m->msgno, 2u);
  // Two entries mean that 1.MSG was left alone and exactly one file was added.
  EXPECT_EQ(platform::list_directory(dir_.file("case")).size(), 2u);
  platform::FileStatus st;
  EXPECT_EQ(platform::stat_path(dir_.file("case") + "/2.msg", st), 0);
  // Rewriting the upper-case file keeps its name.
  MsgPtr old = Load(*area, 1);
  ASSERT_TRUE(old);
  EXPECT_TRUE(area->save_hdr(0, *old));
  // Still two entries: a rewrite under the lower-case name would have left a third file, 1.msg,
  // beside 1.MSG.
  EXPECT_EQ(platform::list_directory(dir_.file("case")).size(), 2u);
  area->close();
}

// ---- deleting, read-only, file times, times read ----------------------------------

TEST_F(FidoTest, DeleteRemovesTheFileEvenWhenReadOnly) {
  PutSimple(2);
  PutSimple(3);
  platform::set_read_only(MsgFile(3), true);
  auto area = MakeArea();
  area->open();
  for (uint32_t n : {2u, 3u}) {
    // The record carries nothing but the number, so a message can be deleted without loading it
    // first.
    MsgPtr m = NewMsg();
    m->msgno = n;
    EXPECT_TRUE(area->del_msg(*m));
    platform::FileStatus st;
    EXPECT_NE(platform::stat_path(MsgFile(n), st), 0) << n;
  }
  area->close();
}

TEST_F(FidoTest, LokIsTheReadOnlyState) {
  PutSimple(2);
  auto area = MakeArea();
  area->open();
  MsgPtr m = Load(*area, 2);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->attr.has(kAttrLok));
  m->attr.set(kAttrLok);
  // The lock goes into the file's read-only state and not into the header, so the stored attribute
  // word stays 0.
  EXPECT_TRUE(area->save_msg(0, *m));
  EXPECT_TRUE(ReadOnly(MsgFile(2)));
  MsgPtr locked = Load(*area, 2);
  ASSERT_TRUE(locked);
  EXPECT_TRUE(locked->attr.has(kAttrLok));
  EXPECT_EQ(Stored(2).attribute, 0);  // LOK is no header bit
  // Saving a locked message without LOK makes it writable again.
  locked->attr.clear(kAttrLok);
  COPY(locked->subject, "changed");
  // The file is read-only when this save starts, and the new subject must reach it all the same.
  // Since only the header is saved, the text behind it has to survive unchanged.
  EXPECT_TRUE(area->save_hdr(0, *locked));
  EXPECT_FALSE(ReadOnly(MsgFile(2)));
  EXPECT_EQ(Stored(2).subject, "changed");
  EXPECT_EQ(Stored(2).text, "Text of 2\r" + std::string(1, '\0'));
  area->close();
}

TEST_F(FidoTest, RewritingWithoutUpdKeepsTheFileTime) {
  const int64_t then = 1577880000;  // 2020-01-01
  struct Case {
    const char* label;
    bool upd;
    bool text;
  };
  for (const Case& c : {Case{"header without UPD", false, false}, Case{"text without UPD", false, true},
                        Case{"header with UPD", true, false}}) {
    SCOPED_TRACE(c.label);
    // Each round writes the file anew, which also renews its time. The old time therefore has to
    // be set after this and before the save under test.
    PutSimple(2);
    ASSERT_EQ(platform::set_file_times(MsgFile(2), then, then), 0);
    auto area = MakeArea();
    area->open();
    MsgPtr m = Load(*area, 2);
    ASSERT_TRUE(m);
    m->attr.assign(kAttrUpd, c.upd);
    // The received attribute gives the save something to change. Finding 0x0004 in the file proves
    // that it was written, even where its time did not move.
    m->attr.set(kAttrRcv);
    if (c.text)
      EXPECT_TRUE(area->save_msg(kSaveChanged, *m));
    else
      EXPECT_TRUE(area->save_hdr(kSaveChanged, *m));
    EXPECT_EQ(Stored(2).attribute, 0x0004);
    // With UPD the time must differ from the old one, without it the two must be equal. The old
    // time lies years back, so a fresh write cannot match it by chance.
    EXPECT_EQ(ModifyTime(MsgFile(2)) == then, !c.upd);
    area->close();
  }
}

TEST_F(FidoTest, UpdateTimesReadRewritesOnlyThatField) {
  PutSimple(2, "All", 5, 6, 0x0100);
  platform::set_read_only(MsgFile(2), true);
  const std::string before = TempDir::read(MsgFile(2));
  auto area = MakeArea();
  area->open();
  // Apart from number and counter the record is blank. Writing the whole header from it would wipe
  // names and subject, which the comparison of the complete file would reveal.
  MsgPtr m = NewMsg();
  m->msgno = 2;
  m->timesread = 0x1234;
  area->update_timesread(*m);
  std::string after = TempDir::read(MsgFile(2));
  std::string want = before;
  // The counter is stored low byte first at offset 164, so 0x1234 becomes 0x34 and then 0x12. Two
  // different bytes make a swapped order visible.
  want[164] = 0x34;
  want[165] = 0x12;
  EXPECT_EQ(after, want);
  EXPECT_TRUE(ReadOnly(MsgFile(2)));
  m->msgno = 7;  // absent: nothing is created
  area->update_timesread(*m);
  platform::FileStatus st;
  EXPECT_NE(platform::stat_path(MsgFile(7), st), 0);
  area->close();
}

// ---- text rules of the loader -----------------------------------------------------

TEST_F(FidoTest, LoadedTextRules) {
  struct Case {
    const char* label;
    std::string stored;  // the bytes after the header
    bool nul_to_lf;
    int32_t maxtext;
    std::string expected;
  };
  const Case cases[] = {
      {"no text at all", "", false, 65536, ""},
      {"only the terminator", std::string(1, '\0'), false, 65536, "\n"},
      {"a leading zero byte becomes LF", std::string("\0abc\r\0", 6), false, 65536, "\nabc\r"},
      {"text without its terminator", "abc\r", false, 65536, "abc\r"},
      {"zero bytes inside end the text", std::string("ab\0cd\0", 6), false, 65536, "ab"},
      {"NUL-to-LF turns every zero byte", std::string("ab\0cd\0", 6), true, 65536, "ab\ncd\n"},
      {"cut at maxtext", "0123456789abcdef", false, 10, "0123456789"},
      {"maxtext 0 reads nothing", "0123", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Start(false, c.nul_to_lf);
    msgbase_settings.maxtext = c.maxtext;
    fidofixture::Message m;
    m.text = c.stored;
    // The fixture adds no zero byte of its own, so the file holds exactly the bytes of the case.
    // That is what makes text without a terminator possible.
    m.terminate = false;
    Put(2, m);
    auto area = MakeArea();
    area->open();
    MsgPtr got = Load(*area, 2);
    ASSERT_TRUE(got);
    // A load with text gives a buffer even when there is nothing to read, as with an empty file
    // body or maxtext 0. The result is then an empty string and not a null pointer.
    ASSERT_NE(got->txt, nullptr);
    EXPECT_EQ(std::string(got->txt), c.expected);
    area->close();
  }
}

TEST_F(FidoTest, AbsentMessageLoadsAsAbsent) {
  auto area = MakeArea();
  area->open();
  EXPECT_FALSE(Load(*area, 5));
  EXPECT_FALSE(Load(*area, 5, false));
  MsgPtr m = NewMsg();
  m->msgno = 5;
  // A failed dump returns null and leaves the list head untouched, so the caller has no lines to
  // free.
  MsgLine* head = nullptr;
  EXPECT_EQ(area->make_dump_msg(&head, *m), nullptr);
  EXPECT_EQ(head, nullptr);
  area->close();
}

// ---- the dump -----------------------------------------------------------------------

std::vector<std::string> Lines(MsgLine* head) {
  // Copies the texts and leaves the list itself alone, so the caller still has to free it. A null
  // head gives an empty vector.
  std::vector<std::string> v;
  for (MsgLine* l = head; l; l = l->next) v.push_back(l->text);
  return v;
}

TEST_F(FidoTest, DumpShowsTheStoredHeader) {
  fidofixture::Message s;
  s.from = "Sender";
  s.to = "Receiver";
  s.subject = "Subject";
  s.orig_net = 5020;
  s.orig_node = 1;
  s.dest_net = 5020;
  s.dest_node = 9999;
  s.reply_to = 3;
  s.next_reply = 4;
  s.times_read = 5;
  s.cost = 6;
  s.attribute = 0x0181;
  s.text = "Body\r";
  struct Case {
    const char* label;
    uint32_t format;
    std::vector<std::string> addresses;
  };
  const Case cases[] = {
      {"FTS-0001", kFormatFts, {"OrigAddr : 2:5020/1.7", "DestAddr : 1:5020/9999.0"}},
      {"Opus", kFormatOpus, {"OrigAddr : 5020/1", "DestAddr : 5020/9999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fidofixture::Message m = s;
    // Each variant gets only the fields its header has: two stamps for Opus, zones and points for
    // FTS-0001.
    if (c.format == kFormatOpus) {
      // The stamp ends in second 6 while the date text expected below ends in 05, so the Written
      // line must come from the stamp and not from the text.
      m.set_opus_written(fidofixture::DosStamp(2024, 1, 2, 3, 4, 6));
      m.set_opus_arrived(fidofixture::DosStamp(2024, 1, 3, 4, 5, 8));
    } else {
      m.orig_zone = 2;
      m.orig_point = 7;
      m.dest_zone = 1;
    }
    Put(2, m, c.label);
    auto area = MakeArea(c.label, kAreaEcho, c.format);
    area->open();
    MsgPtr msg = NewMsg();
    // Only the number is given. The dump has to read the message from the file itself.
    msg->msgno = 2;
    MsgLine* head = nullptr;
    MsgLine* last = area->make_dump_msg(&head, *msg);
    ASSERT_NE(last, nullptr);
    // The text fields are shown padded to a fixed width: 6 + 29 and 8 + 27 give 35 for the names,
    // 7 + 65 give 72 for the subject, and the date takes 20.
    std::vector<std::string> want = {
        "Hexdump of Fido/Opus-style message header and text",
        std::string(78, '-'),
        "",
        "File     : " + dir_.file(c.label) + "/2.MSG",
        "From     : Sender" + std::string(29, ' '),
        "To       : Receiver" + std::string(27, ' '),
        "Subject  : Subject" + std::string(65, ' '),
        "DateTime : 02 Jan 24  03:04:05 ",
        c.addresses[0],
        c.addresses[1],
        "Reply    : 3  See : 4",
        "TimesRead: 5  Cost: 6",
        "Attr     : 385 (0181)",
    };
    if (c.format == kFormatOpus) {
      char line[64];
      std::snprintf(line, sizeof line, "Written  : 2024-01-02 03:04:06 (%08lXh)",
                    static_cast<unsigned long>(fidofixture::DosStamp(2024, 1, 2, 3, 4, 6)));
      want.push_back(line);
      std::snprintf(line, sizeof line, "Arrived  : 2024-01-03 04:05:08 (%08lXh)",
                    static_cast<unsigned long>(fidofixture::DosStamp(2024, 1, 3, 4, 5, 8)));
      want.push_back(line);
    }
    want.insert(want.end(), {"UserRecno: 3 (Test User)", "", "Hexdump of message header:", ""});
    std::vector<std::string> got = Lines(head);
    // The 190 header bytes make twelve hex lines of 16: eleven full ones and a last one with 14
    // bytes at offset 176, which is 00B0.
    ASSERT_EQ(got.size(), want.size() + 12);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<long>(want.size())), want);
    EXPECT_EQ(got[want.size()].substr(0, 7), "0000   ");
    EXPECT_EQ(got.back().substr(0, 7), "00B0   ");
    // The returned pointer is the tail of the list, where a caller can go on appending lines.
    EXPECT_EQ(last->text, got.back());
    EXPECT_STREQ(msg->txt, "Body\r");  // the record holds the loaded message
    // The lines belong to the caller and are released only here, after the last use of the tail
    // pointer.
    FreeMsgLines(head);
    area->close();
  }
}

}  // namespace

// Past 4294967295.msg there is no number left: 0.msg would be a file no
// reader takes for a message, so the save is refused and nothing is written.
TEST_F(FidoTest, ANewMessageAfterTheLastNumberIsRefused) {
  // This is the highest value 32 bits can hold, so one more would wrap to 0.
  PutSimple(4294967295u);
  auto area = MakeArea();
  area->open();
  ASSERT_EQ(msgnos_.NumberAt(msgnos_.count), 4294967295u);
  MsgPtr m = NewMsg();
  COPY(m->to, "All");
  SetText(*m, "No room\r");
  const MsgSaveStatus saved = area->save_msg(kSaveNew, *m);
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.reason, "every message number of the area is taken");
  // The listing must hold the old file and nothing else, which also rules out a partly written
  // file left behind by the refused save.
  EXPECT_EQ(platform::list_directory(dir_.file("area")), std::vector<std::string>{"4294967295.msg"});
  area->close();
}
