// The QWK import over real packets: CONTROL.DAT and MESSAGES.DAT built
// here from the format's layout, tossed into real JAM areas.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/exchange/packet_jobs.h"
#include "app/qwk/qwk_setup.h"
#include "exchange_fixture.h"
#include "support/qwkbuilder.h"
#include "yall/strutil.h"
#include "yall/datetime.h"
#include "yall/paths.h"

namespace {

// Conferences 0 and 1 of TESTBBS have an area, 7 has none. The QWKBAD area exists from the start,
// but it takes unmapped messages only in the tests that name it as the bad area.
class QwkImportTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    QwkSetup& q = *g_qwk_setup;
    q.import_dir(in().c_str());
    q.export_dir(out().c_str());
    q.map_conference("TESTBBS", "QWKMAIN", "Main", -1);
    q.map_conference("TESTBBS", "QWKLOCAL", "Local Talk", -1);
    main_ = &AddJam("QWKMAIN", {}, 0, 0, kAreaEcho | kAreaQwk);
    local_ = &AddJam("QWKLOCAL", {}, 0, 0, kAreaEcho | kAreaQwk);
    bad_ = &AddJam("QWKBAD");
  }

  // Writes both files of the packet over those of an earlier call, so a test can run several
  // packets in turn. The id goes into CONTROL.DAT only; the messages know their conference just by
  // its number.
  void WritePacket(const std::vector<qwkfixture::Message>& messages,
                   const std::vector<qwkfixture::Conference>& conferences = kConferences,
                   const std::string& id = "TESTBBS") {
    write("in/CONTROL.DAT", qwkfixture::ControlDat(id, conferences));
    write("in/MESSAGES.DAT", qwkfixture::MessagesDat(messages));
  }

  // Static, because a default argument of WritePacket uses it and cannot refer to a member of an
  // object.
  static inline const std::vector<qwkfixture::Conference> kConferences = {
      {0, "Main"}, {1, "Local Talk"}, {7, "Unmapped Chat"}};

  Area* main_ = nullptr;
  Area* local_ = nullptr;
  Area* bad_ = nullptr;
};

// Sets what the tests vary most; the other fields keep the defaults of the packet builder.
qwkfixture::Message Msg(uint16_t conference, const std::string& text, char status = ' ') {
  qwkfixture::Message m;
  m.conference = conference;
  m.text = text;
  m.status = status;
  return m;
}

TEST_F(QwkImportTest, TossesEachConferenceIntoItsAreaAndDeletesThePacket) {
  qwkfixture::Message first = Msg(0, "Hello there\nsecond line   \n\n");
  first.from = "JOHN DOE";
  first.to = "ALL";
  first.subject = "Greetings";
  // Two-digit years fall on both sides of the century: 99 is read as 1999, and the 05 of the
  // second message as 2005.
  first.date = "12-31-99";
  first.time = "23:59";
  qwkfixture::Message second = Msg(1, "Local text\n");
  second.date = "02-03-05";
  second.time = "07:08";
  g_qwk_setup->toss_log(path("toss.log").c_str());
  WritePacket({first, second, Msg(0, "Again main\n")});

  EXPECT_EQ(ImportQwkPacket(), 3u);

  EXPECT_FALSE(exists("in/CONTROL.DAT"));
  EXPECT_FALSE(exists("in/MESSAGES.DAT"));
  // The conference list is taken from CONTROL.DAT whole, with the unmapped conference 7 too. It is
  // the list the export later looks up its numbers in.
  EXPECT_EQ(read("TESTBBS.YRB"), "0 \"Main\"\n1 \"Local Talk\"\n7 \"Unmapped Chat\"\n");
  // An area is named once, in the order of its first message, though QWKMAIN received two.
  EXPECT_EQ(read("toss.log"), "QWKMAIN\nQWKLOCAL\n");

  const std::vector<SavedMessage> got = Messages(*main_);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].from, "JOHN DOE");
  EXPECT_EQ(got[0].to, "ALL");
  EXPECT_EQ(got[0].subject, "Greetings");
  // Trailing blanks and empty lines at the end go; 0xE3 becomes CR (the
  // base ends every text in one).
  EXPECT_EQ(got[0].text, "Hello there\rsecond line\r");
  // tm_year counts from 1900 and tm_mon from 0, hence the additions below.
  ytm t = seconds_to_tm(got[0].written);
  EXPECT_EQ(t.tm_year + 1900, 1999);
  EXPECT_EQ(t.tm_mon + 1, 12);
  EXPECT_EQ(t.tm_mday, 31);
  EXPECT_EQ(t.tm_hour, 23);
  EXPECT_EQ(t.tm_min, 59);
  EXPECT_EQ(got[1].text, "Again main\r");
  const std::vector<SavedMessage> local = Messages(*local_);
  ASSERT_EQ(local.size(), 1u);
  t = seconds_to_tm(local[0].written);
  EXPECT_EQ(t.tm_year + 1900, 2005);
  // Imported mail is not the user's to send.
  EXPECT_FALSE(local[0].is_unsent);
  EXPECT_TRUE(Messages(*bad_).empty());
}

TEST_F(QwkImportTest, StatusCharacterGivesPrivateReceivedAndDeleted) {
  struct Case {
    char status;
    bool deleted;
    bool is_private, is_received;
  };
  // '*' is private and unread, '+' private and read, '-' public and read, a blank public and
  // unread. The last row joins the deleted flag with a status that counts as received.
  const Case cases[] = {
      {'*', false, true, false}, {'+', false, true, true}, {'-', false, false, true},
      {' ', false, false, false}, {'`', true, false, true},
  };
  std::vector<qwkfixture::Message> messages;
  for (const Case& c : cases) {
    qwkfixture::Message m = Msg(0, "x\n", c.status);
    m.deleted = c.deleted;
    messages.push_back(m);
  }
  WritePacket(messages);
  // Both counts are asserted before the loop, because it pairs the saved messages with the cases
  // by index. That works as messages are tossed in packet order and read back in number order.
  ASSERT_EQ(ImportQwkPacket(), 5u);
  const std::vector<SavedMessage> got = Messages(*main_);
  ASSERT_EQ(got.size(), 5u);
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(std::string("status ") + cases[i].status);
    EXPECT_EQ(got[i].is_private, cases[i].is_private);
    EXPECT_EQ(got[i].is_received, cases[i].is_received);
    EXPECT_EQ(got[i].is_deleted, cases[i].deleted);
  }
}

TEST_F(QwkImportTest, UnmappedConferenceGoesToTheBadAreaWithAnAreaLine) {
  g_qwk_setup->bad_area("QWKBAD");
  WritePacket({Msg(7, "Lost\n"), Msg(0, "Found\n")});
  EXPECT_EQ(ImportQwkPacket(), 2u);
  const std::vector<SavedMessage> bad = Messages(*bad_);
  ASSERT_EQ(bad.size(), 1u);
  // The added first line is made of the BBS id, an underscore and the conference number, so the
  // message can still be traced to its origin.
  EXPECT_EQ(bad[0].text, "AREA:TESTBBS_7\rLost\r");
  ASSERT_EQ(Messages(*main_).size(), 1u);
}

TEST_F(QwkImportTest, WithoutABadAreaUnmappedMessagesAreSkippedAndTheNextFound) {
  // A block count of 1: a message without text. The skipped one is long,
  // so the next header is found only when its blocks are passed over whole.
  WritePacket({Msg(7, std::string(300, 'z') + "\n"), Msg(7, "again\n"), Msg(0, ""), Msg(1, "after\n")});
  // Only the messages of conferences 0 and 1 count; the two skipped ones do not. The 300 letters
  // and their line end fill three text blocks, so four blocks must be passed over to reach the
  // second header.
  EXPECT_EQ(ImportQwkPacket(), 2u);
  const std::vector<SavedMessage> got = Messages(*main_);
  ASSERT_EQ(got.size(), 1u);
  // A message without text stays empty: no closing CR is added to it.
  EXPECT_EQ(got[0].text, "");
  ASSERT_EQ(Messages(*local_).size(), 1u);
  EXPECT_EQ(Messages(*local_)[0].text, "after\r");
}

TEST_F(QwkImportTest, ABbsWithoutAnEntryTossesEverythingAsUnmapped) {
  g_qwk_setup->bad_area("QWKBAD");
  // The mapping belongs to a BBS, not to a number: conference 0 has an area under TESTBBS, but
  // none under this id.
  WritePacket({Msg(0, "From elsewhere\n")}, kConferences, "OTHERBBS");
  EXPECT_EQ(ImportQwkPacket(), 1u);
  const std::vector<SavedMessage> bad = Messages(*bad_);
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0].text, "AREA:OTHERBBS_0\rFrom elsewhere\r");
  EXPECT_TRUE(Messages(*main_).empty());
}

TEST_F(QwkImportTest, MissingControlFileLeavesTheMessagesAlone) {
  // Only half a packet. Without CONTROL.DAT there is no BBS id to look up areas by, so the
  // messages must wait in place.
  write("in/MESSAGES.DAT", qwkfixture::MessagesDat({Msg(0, "x\n")}));
  EXPECT_EQ(ImportQwkPacket(), 0u);
  EXPECT_TRUE(exists("in/MESSAGES.DAT"));
  // No id in line 5: the control file goes, the messages stay.
  write("in/CONTROL.DAT", "a\nb\nc\nd\nno comma here\n");
  EXPECT_EQ(ImportQwkPacket(), 0u);
  EXPECT_TRUE(exists("in/MESSAGES.DAT"));
  EXPECT_TRUE(Messages(*main_).empty());
}

TEST_F(QwkImportTest, InternetMessageGetsItsIdentifiersAsControlLines) {
  WritePacket({Msg(0,
                   "From: Jane Roe <jane@example.org>\nTo: John Doe <john@example.com>\n"
                   "Message-ID: <abc@example.org>\nIn-Reply-To: <NOMSGID_x@y>\n"
                   "References: <r1@example.org>, <r2@example.org>\n\nBody\n")});
  g_config->rfc_headers_plain = 1;  // a gateway's header lines stand in the text
  // The gateway's address and name are what the REPLYTO line below is built from.
  g_config->gate_address = ftn_node_address(2, 292, 854, 0);
  copy_bounded(g_config->gate_name, "GATE", sizeof g_config->gate_name);
  ASSERT_EQ(ImportQwkPacket(), 1u);
  const std::vector<SavedMessage> got = Messages(*main_);
  ASSERT_EQ(got.size(), 1u);
  const std::string& text = got[0].text;
  // The Message-ID first, then the reply links (the last reference first),
  // then the reply address; "<NOMSGID_" identifiers are left out.
  const size_t msgid = text.find("\001MSGID: <abc@example.org> ");
  // The last reference is the message answered directly, so its link comes before that of the
  // older one.
  const size_t reply2 = text.find("\001REPLY: <r2@example.org> ");
  const size_t reply1 = text.find("\001REPLY: <r1@example.org> ");
  const size_t replyto = text.find("\001REPLYTO 2:292/854 GATE\r\001REPLYADDR jane@example.org\r");
  EXPECT_EQ(msgid, 0u) << text;
  EXPECT_LT(msgid, reply2);
  EXPECT_LT(reply2, reply1);
  EXPECT_LT(reply1, replyto);
  // A failed find returns npos, the largest value there is, so the comparison above would pass
  // with the reply address missing. The earlier positions need no such check, as each must be
  // smaller than the next.
  EXPECT_NE(replyto, std::string::npos) << text;
  EXPECT_EQ(text.find("\001REPLY: <NOMSGID"), std::string::npos);
  // The recipient "ALL" became the RFC recipient's name.
  EXPECT_EQ(got[0].to, "John Doe");
}

// ---- hostile packets ------------------------------------------------------------

TEST_F(QwkImportTest, ABbsIdThatNamesAPathIsRefusedAndNothingIsTouched) {
  // The id becomes part of a file name, as in TESTBBS.YRB. The list covers parent and absolute
  // paths, both kinds of slash, a drive letter, a leading dot and a tilde.
  for (const char* id : {"../evil", "/tmp/x", "..\\x", "sub/x", "C:x", ".hidden", "~root"}) {
    SCOPED_TRACE(id);
    WritePacket({Msg(0, "x\n")}, kConferences, id);
    EXPECT_EQ(ImportQwkPacket(), 0u);
    // A refused packet stays where it is, both files of it, while an imported one is deleted.
    EXPECT_TRUE(exists("in/CONTROL.DAT"));
    EXPECT_TRUE(exists("in/MESSAGES.DAT"));
    EXPECT_TRUE(log_.raw().find("QWK packet refused") != std::string::npos) << log_.raw();
  }
  EXPECT_FALSE(file_exists(path("evil.YRB").c_str()));
  EXPECT_FALSE(file_exists((path("in") + "/../evil.YRB").c_str()));
  EXPECT_TRUE(Messages(*main_).empty());
}

TEST_F(QwkImportTest, ABlockCountPastTheEndIsRefusedAndTheFileKept) {
  qwkfixture::Message liar = Msg(0, "short\n");
  liar.blocks = 999999;  // 128 MB announced in a file of a few blocks
  WritePacket({Msg(0, "good\n"), liar, Msg(0, "never reached\n")});
  // The message before the wrong count has been saved and stays. The one behind it is lost to this
  // run, because its header can only be found through that count.
  EXPECT_EQ(ImportQwkPacket(), 1u);
  const std::vector<SavedMessage> got = Messages(*main_);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "good\r");
  EXPECT_FALSE(exists("in/MESSAGES.DAT"));
  // The file is renamed, so the rest can still be looked at and the next run does not import the
  // good message a second time.
  EXPECT_TRUE(exists("in/MESSAGES.BAD"));
  EXPECT_TRUE(log_.raw().find("past the end of MESSAGES.DAT") != std::string::npos) << log_.raw();
}

TEST_F(QwkImportTest, AHugeMessageIsCutToTheBoundAndTheNextOneStillFound) {
  std::string big;
  while (big.size() < 5000 * 128) big += std::string(70, 'q') + "\n";
  // The text is over 640,000 bytes, in lines of 71. The second message is found only if the reader
  // goes on by the announced block count and not by the length it kept.
  WritePacket({Msg(0, big), Msg(1, "next\n")});
  EXPECT_EQ(ImportQwkPacket(), 2u);
  const std::vector<SavedMessage> got = Messages(*main_);
  ASSERT_EQ(got.size(), 1u);
  // Cut at a line end within the maximum message size, so it is stored
  // and reads back whole.
  EXPECT_LE(got[0].text.size(), static_cast<size_t>(msgbase_settings.maxtext));
  // A cut in the middle of a line would leave a 'q' here or a shortened last line.
  EXPECT_EQ(got[0].text.back(), '\r');
  ASSERT_EQ(Messages(*local_).size(), 1u);
  EXPECT_EQ(Messages(*local_)[0].text, "next\r");
}

TEST_F(QwkImportTest, ALyingConferenceCountReadsNoMoreThanTheFileHolds) {
  // Line 11 announces two billion conferences: the pairs end with the file
  // (its last lines read as conferences, as they stand where pairs would).
  write("in/CONTROL.DAT", qwkfixture::ControlDat("TESTBBS", {{0, "Main"}}, 2000000000));
  write("in/MESSAGES.DAT", qwkfixture::MessagesDat({Msg(0, "ok\n")}));
  EXPECT_EQ(ImportQwkPacket(), 1u);
  // The closing lines of the control file give two more entries. Both get the number 0, as they
  // hold none, yet the message for conference 0 still reaches its area.
  EXPECT_EQ(read("TESTBBS.YRB"), "0 \"Main\"\n0 \"NEWS\"\n0 \"\"\n");
}

}  // namespace
