// The QWK export over real areas: the user's unsent messages, queued by
// the export list the save wrote, into the BBS's reply file.

#include <gtest/gtest.h>

#include <string>

#include "app/config/config_globals.h"
#include "app/exchange/packet_jobs.h"
#include "app/qwk/qwk_setup.h"
#include "exchange_fixture.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgrecord.h"

namespace {

// Ends each line of a QWK text, where the message base has a CR.
constexpr char kE3 = '\xE3';

// Maps two areas to conferences by name and leaves their numbers open. The numbers come from
// TESTBBS.YRB, which gives "Main" 0 and "Netmail" 5; without that file nothing can be exported.
class QwkExportTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    QwkSetup& q = *g_qwk_setup;
    q.import_dir(in().c_str());
    q.export_dir(out().c_str());
    q.map_conference("TESTBBS", "QWKMAIN", "Main", -1);
    q.map_conference("TESTBBS", "QWKNET", "Netmail", -1);
    main_ = &AddJam("QWKMAIN", {}, 0, 0, kAreaEcho | kAreaQwk);
    net_ = &AddJam("QWKNET", {}, 0, 0, kAreaNet | kAreaQwk);
    // The conference list an earlier import left.
    write("TESTBBS.YRB", "0 \"Main\"\n1 \"Local Talk\"\n5 \"Netmail\"\n");
  }

  // The reply file's blocks after the first.
  std::string Replies() {
    // A file shorter than one block fails the check but still returns an empty string, so substr
    // is not called with a start past the end.
    const std::string file = read("out/TESTBBS.MSG");
    EXPECT_GE(file.size(), 128u);
    EXPECT_EQ(file.size() % 128, 0u);
    return file.size() >= 128 ? file.substr(128) : "";
  }
  static std::string Field(const std::string& block, size_t at, size_t n) { return block.substr(at, n); }
  // Low byte first: the bytes 05 00 give 5. The casts keep a byte of 0x80 or more from becoming a
  // negative number.
  static unsigned Le16(const std::string& block, size_t at) {
    return static_cast<unsigned char>(block[at]) | static_cast<unsigned char>(block[at + 1]) << 8;
  }

  Area* main_ = nullptr;
  Area* net_ = nullptr;
};

TEST_F(QwkExportTest, WritesTheRepliesInBlocksAndMarksThemSent) {
  SaveUnsent(*main_, "Test User", "All", "First reply", "Line one\rLine two\r");
  SaveUnsent(*net_, "Test User", "Some Sysop", "Netmail reply", "Private words\r", true);
  ASSERT_TRUE(exists("yelvqwk.lst"));

  EXPECT_EQ(ExportQwkReplies(), 2u);

  const std::string file = read("out/TESTBBS.MSG");
  // One block with the BBS id, then a header and a text block for each of the two messages.
  ASSERT_GE(file.size(), 128u * 5);
  EXPECT_EQ(file.substr(0, 128), "TESTBBS" + std::string(121, ' '));
  const std::string h1 = file.substr(128, 128);
  EXPECT_EQ(h1[0], ' ');
  // In a reply this field holds the conference number as text, where a received packet has the
  // message number. The binary copy at offset 123 must agree with it, as the 5 of the second
  // header does.
  EXPECT_EQ(Field(h1, 1, 7), "0      ");
  EXPECT_EQ(Field(h1, 8, 8), "11-14-23");
  EXPECT_EQ(Field(h1, 16, 5), "22:13");
  // Names upper-cased (no MIXCASE), the subject as it is.
  EXPECT_EQ(Field(h1, 21, 25), "ALL" + std::string(22, ' '));
  EXPECT_EQ(Field(h1, 46, 25), "TEST USER" + std::string(16, ' '));
  EXPECT_EQ(Field(h1, 71, 25), "First reply" + std::string(14, ' '));
  EXPECT_EQ(Field(h1, 96, 20), std::string(20, ' '));
  // The block count includes the header: one header and one text block make 2.
  EXPECT_EQ(Field(h1, 116, 6), "2     ");
  // The format's mark for an active message.
  EXPECT_EQ(static_cast<unsigned char>(h1[122]), 0xE1u);
  EXPECT_EQ(Le16(h1, 123), 0u);
  // The running number of the message within the file, from 1, across both conferences.
  EXPECT_EQ(Le16(h1, 125), 1u);
  EXPECT_EQ(h1[127], ' ');
  const std::string t1 = file.substr(256, 128);
  EXPECT_EQ(t1.substr(0, 18), std::string("Line one") + kE3 + "Line two" + kE3);
  // Behind the last line end the block is filled up with blanks only.
  EXPECT_EQ(t1.find_first_not_of(' ', t1.find_last_of(kE3) + 1), std::string::npos);

  const std::string h2 = file.substr(384, 128);
  // The private attribute of the netmail message becomes the status '*'.
  EXPECT_EQ(h2[0], '*');
  EXPECT_EQ(Field(h2, 1, 7), "5      ");
  EXPECT_EQ(Le16(h2, 123), 5u);
  EXPECT_EQ(Le16(h2, 125), 2u);

  for (Area* area : {main_, net_}) {
    const std::vector<SavedMessage> got = Messages(*area);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].is_sent);
    EXPECT_FALSE(got[0].is_unsent);
  }
  // The export list goes once its messages are sent; a list left behind would queue them again.
  EXPECT_FALSE(exists("yelvqwk.lst"));
  // A second run has nothing to write: no reply file is left.
  remove_file(path("out/TESTBBS.MSG").c_str());
  EXPECT_EQ(ExportQwkReplies(), 0u);
  EXPECT_FALSE(exists("out/TESTBBS.MSG"));
}

TEST_F(QwkExportTest, BlockCountFollowsTheTextLength) {
  // Lines of 63 characters and their 0xE3 take 64 bytes each.
  const std::string line(63, 'x');
  struct Case {
    std::string text;
    const char* count;
  };
  const Case cases[] = {
      {line + "\r" + line + "\r" + line + "\r" + line + "\r", "3     "},        // 256 bytes: two blocks
      {line + "y\r" + line + "\r" + line + "\r" + line + "\r", "4     "},       // 257 bytes: three
  };
  for (const Case& c : cases) SaveUnsent(*main_, "Test User", "All", "Sized", c.text);
  EXPECT_EQ(ExportQwkReplies(), 2u);
  const std::string replies = Replies();
  // Two text blocks and three, each with a header block in front: 3 + 4. The second header
  // therefore starts at 3 * 128 = 384.
  ASSERT_EQ(replies.size(), 128u * (3 + 4));
  EXPECT_EQ(Field(replies, 116, 6), cases[0].count);
  EXPECT_EQ(Field(replies, 3 * 128 + 116, 6), cases[1].count);
}

TEST_F(QwkExportTest, OptionsDecideCaseReceiptAndControlLines) {
  struct Case {
    const char* name;
    uint8_t options;
    std::string to, subject;
    bool kludge;
  };
  const Case cases[] = {
      {"none", 0, "SOME SYSOP", "Please reply", false},
      {"mixcase", kQwkMixCase, "Some Sysop", "Please reply", false},
      {"receipt", kQwkReceipt, "SOME SYSOP", "RRRPlease reply", false},
      {"kludges", kQwkKludges, "SOME SYSOP", "Please reply", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QwkSetup& q = *g_qwk_setup;
    q.find_bbs("TESTBBS");
    // All three options are set in each round, to 0 as well, since the setup lives on and would
    // carry an option over from the round before.
    q.use_kludges(c.options & kQwkKludges ? 1 : 0);
    q.keep_case(c.options & kQwkMixCase ? 1 : 0);
    q.use_receipt(c.options & kQwkReceipt ? 1 : 0);
    OpenArea(*net_);
    MsgRecord* msg = NewMsgRecord();
    copy_bounded(msg->by, "Test User", sizeof msg->by);
    copy_bounded(msg->to, "Some Sysop", sizeof msg->to);
    copy_bounded(msg->subject, "Please reply", sizeof msg->subject);
    msg->attr.set(kAttrLoc);  // JAM keeps "unsent" as local and not sent
    msg->attr.set(kAttrUns);
    // SaveUnsent cannot ask for a receipt, so the message is built by hand. The request alone
    // changes nothing; "RRR" goes in front of the subject only when the receipt option is on.
    msg->attr.set(kAttrRrq);
    msg->txt = YSTRDUP("\001MSGID: 2:292/854 12345678\rBody\r");
    ASSERT_TRUE(SaveMessage(*net_, kSaveNew, *msg));
    FreeMsgRecord(msg);
    CloseArea(*net_);

    ASSERT_EQ(ExportQwkReplies(), 1u);
    // Each run writes the reply file anew, so the first header is that of this round's message.
    const std::string replies = Replies();
    ASSERT_GE(replies.size(), 256u);
    EXPECT_EQ(Field(replies, 21, 25), c.to + std::string(25 - c.to.size(), ' '));
    EXPECT_EQ(Field(replies, 71, 25), c.subject + std::string(25 - c.subject.size(), ' '));
    const std::string text = replies.substr(128);
    // Compares two truths: the control line must be there with the kludge option and must be
    // missing without it. The body has to arrive in both cases.
    EXPECT_EQ(text.find("\001MSGID: 2:292/854 12345678\xE3") != std::string::npos, c.kludge) << text;
    EXPECT_NE(text.find(std::string("Body") + kE3), std::string::npos);
  }
}

TEST_F(QwkExportTest, AConferenceWithoutANumberWritesNothing) {
  // Takes away the conference numbers that SetUp wrote; the mapping by name is still in place.
  remove_file(path("TESTBBS.YRB").c_str());
  SaveUnsent(*main_, "Test User", "All", "Waits", "Text\r");
  EXPECT_EQ(ExportQwkReplies(), 0u);
  EXPECT_FALSE(exists("out/TESTBBS.MSG"));
  // The message stays unsent for a later run.
  EXPECT_TRUE(Messages(*main_)[0].is_unsent);
}

}  // namespace
