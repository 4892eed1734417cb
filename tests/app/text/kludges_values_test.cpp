// Recognition of wrapped values and of the Message-ID mapping, malformed
// lines (no value, over-long values and names) bounded into their record
// fields, and the header-field hook of message loading.

#include "app/text/kludges.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kludge_fixture.h"
#include "app/text/msgid.h"
#include "yall/tracked_alloc.h"

namespace {

// Follows values beyond one line and beyond the size of their fields. The recogniser gets the
// first line of a list and reads on while a line has LineWrapped; the first line without it is the
// last piece. JoinWrappedValue does the joining and is also tested alone. The later tests turn a
// Message-ID into the record's msgid, and run over-long or missing values through the case lists
// of the fixture.
TEST_F(KludgeTest, WrappedValuesAreJoinedWithTheirContinuations) {
  MsgLine* subject = add_line("Subject: a subject that", LineWrapped);
  add_line("goes on ", LineWrapped);
  add_line("and ends", LineHardEnd);
  add_line("Not part of it");
  EXPECT_EQ(ClassifyControlLine(*msg_, subject, subject->text, 1, kKludgeTableRfc), kRfcSubject);
  // The second line already ends in a blank, yet the result has a single one before "and". The
  // fourth line stays out because the third ends hard.
  EXPECT_STREQ(msg_->subject, "a subject that goes on and ends");

  MsgLine* id = add_line("Message-ID: <very.long.identifier", LineWrapped);
  add_line("@example.com>");
  EXPECT_EQ(ClassifyControlLine(*msg_, id, id->text, 1, kKludgeTableRfc), kRfcMessageId);
  // An identifier contains no blanks, so a break inside it must close up without a trace; other
  // values get a blank at the break.
  EXPECT_STREQ(msg_->message_id, "<very.long.identifier@example.com>") << "joined without blanks";

  MsgLine* msgid = add_line("MSGID: 2:5020/1", LineWrapped);
  add_line("12345678");
  EXPECT_EQ(ClassifyControlLine(*msg_, msgid, msgid->text, 1, kKludgeTableMask), kKlMsgId);
  // Here the break took the place of the blank between address and serial number, so it has to be
  // put back.
  EXPECT_STREQ(msg_->msgid, "2:5020/1 12345678");
}

TEST_F(KludgeTest, JoinWrappedValue) {
  EXPECT_EQ(JoinWrappedValue(nullptr, "x", 1), nullptr);
  MsgLine* plain = add_line("Subject: x");
  // A null result means that there is nothing to join, and the caller goes on with the value it
  // has.
  EXPECT_EQ(JoinWrappedValue(plain, "x", 1), nullptr);
  MsgLine* first = add_line("To: a", LineWrapped);
  add_line("b", LineWrapped);
  add_line("");
  // The result is a new string owned by the caller, who must release it with YFREE.
  char* joined = JoinWrappedValue(first, "a", 1);
  EXPECT_STREQ(joined, "a b ") << "a blank before each piece, the empty one too";
  YFREE(joined);
  // The start value comes from the caller and not from the line: with "" the "a" of the first line
  // is missing. The 0 joins without blanks.
  joined = JoinWrappedValue(first, "", 0);
  EXPECT_STREQ(joined, "b");
  YFREE(joined);
  MsgLine* last = add_line("end", LineWrapped);
  // The line is marked as wrapped but none follows. The result is then a copy of the value, not
  // null, and must be released too.
  joined = JoinWrappedValue(last, "end", 1);
  EXPECT_STREQ(joined, "end") << "the last line has no continuation";
  YFREE(joined);
}

// Outside a parse no area is current: the FTN form is the one for an empty
// echo id (the area's own is checked where a message is read from a base).
TEST_F(KludgeTest, MessageIdGivesTheMsgIdOfItsFtnForm) {
  // Both fields hold old values, so the checks below show that a Message-ID replaces them. The old
  // message_id is an allocated string, as the recogniser expects to find there.
  copy_bounded(msg_->msgid, "old", sizeof msg_->msgid);
  msg_->message_id = YSTRDUP("<old@x>");
  EXPECT_EQ(classify("Message-ID: <abc@host>", kKludgeTableRfc), kRfcMessageId);
  EXPECT_STREQ(msg_->message_id, "<abc@host>");
  char expected[256];
  MessageIdToKludge("<abc@host>", expected, "", "MSGID", sizeof expected);
  // The first eight characters are skipped: one for 0x01 and seven for "MSGID: ". The record keeps
  // the value alone.
  EXPECT_STREQ(msg_->msgid, expected + 8);  // behind 0x01 and "MSGID: "
  EXPECT_STRNE(msg_->msgid, "old");

  // The FTN form is cut to 200 characters.
  classify("Message-ID: <" + std::string(300, 'a') + "@host>", kKludgeTableRfc);
  EXPECT_EQ(std::strlen(msg_->msgid), 200u);
}

TEST_F(KludgeTest, MalformedValuesAreBoundedIntoTheirFields) {
  // Longer than every field tested below, so each expected length is the field's own limit.
  const std::string big(3000, 'v');
  const std::vector<ValueCase> ftn = {
      {"MSGID without a value", "MSGID", kKlMsgId, KindMsgId,
       [](const MsgRecord& m) {
         // A name with nothing behind it is still recognised; its text is stored empty and its
         // address stays zero.
         EXPECT_STREQ(m.msgid, "");
         EXPECT_EQ(m.msgid_addr.net, 0);
       }},
      {"FMPT without a value", "FMPT", kKlFmpt, KindFmpt, [](const MsgRecord& m) { EXPECT_EQ(m.orig.point, 0); }},
      {"INTL without a value", "INTL", kKlIntl, KindIntl, [](const MsgRecord& m) { EXPECT_EQ(m.dest.net, 0); }},
      {"MSGID over-long", "MSGID: " + big, kKlMsgId, KindMsgId,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.msgid), 200u); }},
      {"PID over-long", "PID: " + big, kKlPid, KindPid, [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.pid), 79u); }},
      {"INTL with over-long words", "INTL " + big + " " + big, kKlIntl, KindIntl, [](const MsgRecord&) {}},
      {"DOMAIN over-long", "DOMAIN " + big + " 1:2/3 " + big, kKlDomain, 0,
       [](const MsgRecord& m) {
         // Each of the two domains is bounded by itself, and an over-long first word does not keep
         // the later words from being found.
         EXPECT_EQ(std::strlen(m.dest_domain), 40u);
         EXPECT_EQ(std::strlen(m.orig_domain), 40u);
       }},
      {"FWDAREA over-long", "FWDAREA " + big, kKlFwdArea, KindForward,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.fwdarea), 80u); }},
      {"FWDMSGID over-long", "FWDMSGID " + big, kKlFwdMsgId, KindForward,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.fwdmsgid), 200u); }},
      {"REPLYADDR over-long", "REPLYADDR " + big, kKlReplyAddr, KindReplyAddr,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.replyaddr), 127u); }},
      {"ENCLFILE over-long", "ENCLFILE " + big, kKlEnclFile, 0,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.subject), 1300u); }},
  };
  run(ftn, kKludgeTableMask);
  // Cc on a full list is the narrowest case: 510 characters are there and 511 fit, so appending ",
  // c@d" must stop after a single character.
  const std::vector<ValueCase> rfc = {
      {"Subject without a value", "Subject:", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, ""); }},
      {"Date without a value", "Date:", kRfcDate, KindRfcHeader, [](const MsgRecord& m) { EXPECT_EQ(m.written, 0u); }},
      {"Subject over-long", "Subject: " + big, kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.subject), 1300u); }},
      {"From over-long", "From: " + big + " <" + big + "@x>", kRfcFrom, KindRfcHeader,
       [](const MsgRecord& m) {
         // The raw text and the address split from it are bounded separately, each at 127
         // characters.
         EXPECT_EQ(std::strlen(m.raw_from), 127u);
         EXPECT_EQ(std::strlen(m.from_addr), 127u);
       }},
      {"To over-long", "To: " + big, kRfcTo, KindRfcHeader,
       [](const MsgRecord& m) {
         // The raw list has room for 511 characters, a single address for 127, so one value is cut
         // at two different lengths.
         EXPECT_EQ(std::strlen(m.raw_to), 511u);
         EXPECT_EQ(std::strlen(m.to_addr), 127u);
       }},
      {"Cc over-long", "Cc: " + big, kRfcCc, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.cc), 511u); },
       [](MsgRecord& m) { copy_bounded(m.cc, "a@b", sizeof m.cc); }},
      {"Cc on a full list", "Cc: c@d", kRfcCc, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.cc), 511u); },
       [](MsgRecord& m) { std::memset(m.cc, 'x', 510), m.cc[510] = 0; }},
      {"Organization over-long", "Organization: " + big, kRfcOrganization, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.organization), 127u); }},
      {"Reply-To over-long", "Reply-To: <" + big + ">", kRfcReplyTo, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_EQ(std::strlen(m.replyto_addr), 127u); }},
  };
  run(rfc, kKludgeTableRfc);
}

}  // namespace
