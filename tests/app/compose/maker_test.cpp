// MakeMsg with the real edit loop and save on JAM and *.MSG bases: the
// record built for each mode, the area the message lands in, the reply
// link written into the answered message on disk, the question whether to
// delete the answered message by area kind, and crosspost copies.

#include "app/compose/maker.h"

#include <cstdio>
#include <string>

#include "app/compose/edit_loop.h"
#include "app/compose/maker_fixture.h"
#include "app/config/editor_settings.h"
#include "app/core/run_values.h"
#include "app/scan/current_area.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "ymb3/msgline.h"

namespace {

using MakeMsgTest = MakerTest;

// Returns the stored text with each CR shown as "|", or "" when the read fails or there is no
// text. It opens the area only if it was closed and then closes it again, so a check of open_count
// gives the same result before and after the call.
std::string Text(Area& area, uint32_t msgno) {
  const bool was_open = area.driver->open_count > 0;
  if (!was_open) OpenArea(area);
  MsgRecordPtr m = NewRecord();
  const bool read = ReadMessage(area, *m, msgno, 78, kReadCopy) && m->txt;
  if (!was_open) CloseArea(area);
  if (!read) return "";
  std::string s = m->txt;
  for (char& c : s)
    if (c == '\r') c = '|';
  return s;
}

// Parses the numbered .msg file straight from disk, past the area driver, so a link checked
// through it is one that was really written.
fidofixture::Message FidoFile(const std::string& dir, uint32_t msgno) {
  return fidofixture::Parse(jamfixture::read_file(dir + "/" + std::to_string(msgno) + ".msg"));
}

TEST_F(MakeMsgTest, ReplyAnswersTheSenderAndLinksTheSourceOnDisk) {
  TestMsg src;
  src.msgid = "2:5030/7 12345678";
  Fill(kJamNet, {src});
  g_editor_settings->quote_mode = 1;
  Area& net = Enter(kJamNet, 1);
  // MakeMsg clears the record it is given. The checks below therefore read both messages again
  // from the base, and a further call needs a fresh Source().
  MakeMsg(kComposeReply, Source(1), kJamNet);

  ASSERT_EQ(net.msgnos.count, 2);
  MsgRecordPtr reply = Header(kJamNet, 2);
  EXPECT_STREQ(reply->by, "Test User");
  EXPECT_STREQ(reply->to, "Anna Berg");
  EXPECT_STREQ(reply->subject, "Re: Hello") << "the once rule";
  EXPECT_EQ(reply->dest.net, 5030);
  EXPECT_EQ(reply->dest.node, 7);
  EXPECT_EQ(reply->orig.net, 5020);
  EXPECT_EQ(reply->reply_to, 1u);
  EXPECT_STREQ(reply->reply, "2:5030/7 12345678");
  EXPECT_EQ(Header(kJamNet, 1)->reply_first, 2u) << "the link stored in the answered message";
  EXPECT_EQ(source_->msgno, 0u) << "the caller's record is cleared";
  EXPECT_EQ(CurrentArea(), &net);
  EXPECT_FALSE(editing_message);
}

// One row of the question test. The field asked tells whether MakeMsg must read the keyboard for
// the answered message's fate.
struct DeleteCase {
  const char* label;
  uint32_t area;
  int32_t mode;
  bool asked;
};
// The area kind alone does not decide: receipts and new messages ask nothing even in netmail,
// while a comment asks there just as a reply does.
const DeleteCase kDeleteCases[] = {
    {"netmail reply", kJamNet, kComposeReply, true},
    {"local area reply", kJamLocal, kComposeReply, true},
    {"*.MSG netmail quote", kFidoNet, kComposeQuoteReply, true},
    {"netmail comment", kJamNet, kComposeComment, true},
    {"echomail reply", kJamEcho, kComposeReply, false},
    {"netmail receipt", kJamNet, kComposeReceipt, false},
    {"netmail new message", kJamNet, kComposeNew, false},
};

TEST_F(MakeMsgTest, DeleteOriginalIsAskedOutsideEchomail) {
  for (const DeleteCase& c : kDeleteCases) {
    SCOPED_TRACE(c.label);
    // Several rows share the JAM netmail area, so each starts again from a base of one message.
    Fill(c.area, {TestMsg{}});
    Area& a = Enter(c.area, 1);
    // The counter runs on across rows. Without the reset, a question in an earlier row would count
    // for a later one that asks nothing.
    guard_.dry_reads = 0;
    // No key is queued here, so a question finds the keyboard empty and shows up as a dry read.
    MakeMsg(c.mode, Source(1), c.area);
    EXPECT_EQ(DryReads() > 0, c.asked);
    EXPECT_EQ(a.msgnos.count, 2) << "Esc keeps the answered message";
    CloseArea(a);
  }
}

TEST_F(MakeMsgTest, DeleteOriginalYesDeletesTheAnsweredMessage) {
  Fill(kFidoNet, {TestMsg{}, TestMsg{}});
  Area& a = Enter(kFidoNet, 2);
  // The mark must go together with its message, which the marked count of 0 below proves.
  a.marked.InsertSorted(2);
  // The answer has to be queued first, because MakeMsg runs through the save and the question
  // before it returns.
  Keys("Y");
  MakeMsg(kComposeReply, Source(2), kFidoNet);
  // Two messages plus the reply make three, and the deletion leaves two: numbers 1 and 3. The
  // reply keeps number 3, which is why its file is looked up under that name below.
  EXPECT_EQ(a.msgnos.count, 2);
  EXPECT_EQ(a.msgnos.PositionOf(2), 0);
  EXPECT_EQ(a.marked.count, 0);
  EXPECT_FALSE(file_exists((path("FIDONET") + "/2.msg").c_str()));
  EXPECT_EQ(FidoFile(path("FIDONET"), 3).reply_to, 0) << "the reply lost its link to the deleted message";
}

// Message 1 already has message 2 as its reply, and the new reply becomes 3. With Chain, 3 is hung
// behind 2 (3 answers 2, 2 points to 3) and 1 still points to 2. With Direct, 3 answers 1, and 1's
// pointer changes from 2 to 3.
TEST_F(MakeMsgTest, MsgBaseChainAndDirectLinks) {
  for (int32_t direct : {0, 1}) {
    SCOPED_TRACE(direct ? "Direct" : "Chain");
    g_config->reply_link_direct = direct;
    TestMsg first, reply;
    first.reply_first = 2;
    reply.reply_to = 1;
    // The Chain pass leaves its reply in 3.msg. It is removed so that the Direct pass starts with
    // two messages and its reply gets number 3 again.
    std::remove((path("FIDONET") + "/3.msg").c_str());
    Fill(kFidoNet, {first, reply});
    Area& a = Enter(kFidoNet, 1);
    MakeMsg(kComposeReply, Source(1), kFidoNet);
    const std::string dir = path("FIDONET");
    EXPECT_EQ(FidoFile(dir, 3).reply_to, direct ? 1 : 2);
    EXPECT_EQ(FidoFile(dir, direct ? 1 : 2).next_reply, 3);
    if (!direct) {
      EXPECT_EQ(FidoFile(dir, 1).next_reply, 2) << "the first message keeps its first reply";
    }
    CloseArea(a);
  }
}

// All replies to a message name it as their parent and are strung together through reply_next.
// Here 3 answers 1 directly, 1 keeps 2 as its first reply, and 2 gains 3 as its next.
TEST_F(MakeMsgTest, JamReplyJoinsTheNextReplyChain) {
  g_config->reply_link_direct = 0;  // "Chain" does not apply to JAM
  TestMsg first, reply;
  first.reply_first = 2;
  reply.reply_to = 1;
  Fill(kJamEcho, {first, reply});
  Enter(kJamEcho, 1);
  MakeMsg(kComposeQuoteReply, Source(1), kJamEcho);
  EXPECT_EQ(Header(kJamEcho, 3)->reply_to, 1u);
  EXPECT_EQ(Header(kJamEcho, 2)->reply_next, 3u);
  EXPECT_EQ(Header(kJamEcho, 1)->reply_first, 2u);
}

TEST_F(MakeMsgTest, CountingReplyPrefixInAnEchoArea) {
  // Mode 2 counts replies: the plain "Re:" of the source stands for one, so the answer carries
  // "Re^2:". Mode 1, used in the first test, keeps a single "Re:".
  g_editor_settings->quote_mode = 2;
  TestMsg src;
  src.subject = "Re: Hello";
  Fill(kJamEcho, {src});
  Enter(kJamEcho, 1);
  MakeMsg(kComposeReply, Source(1), kJamEcho);
  EXPECT_STREQ(Header(kJamEcho, 2)->subject, "Re^2: Hello");
}

TEST_F(MakeMsgTest, CommentIsAddressedLikeTheSource) {
  TestMsg src;
  src.to = "Carl Cooper";
  src.dest = "2:5040/9";
  Fill(kJamNet, {src});
  Enter(kJamNet, 1);
  // A comment in netmail also asks about deletion. The "N" keeps message 1, so the comment is
  // found as message 2.
  Keys("N");
  MakeMsg(kComposeComment, Source(1), kJamNet);
  MsgRecordPtr c = Header(kJamNet, 2);
  EXPECT_STREQ(c->to, "Carl Cooper");
  EXPECT_EQ(c->dest.net, 5040);
  EXPECT_STREQ(c->by, "Test User");
}

TEST_F(MakeMsgTest, DiscardWritesNothing) {
  pre_edit_answer = kComposeDiscard;
  Fill(kJamNet, {TestMsg{}});
  Area& a = Enter(kJamNet, 1);
  MakeMsg(kComposeReply, Source(1), kJamNet);
  EXPECT_EQ(a.msgnos.count, 1);
  // A reply in netmail would normally bring up the delete question, so zero dry reads show that a
  // discard ends before it.
  EXPECT_EQ(DryReads(), 0) << "nothing asked";
  EXPECT_EQ(Header(kJamNet, 1)->reply_first, 0u);
  EXPECT_EQ(source_->msgno, 0u);
}

TEST_F(MakeMsgTest, NewMessageByAreaKind) {
  Fill(kJamNet, {TestMsg{}});
  Fill(kJamEcho, {TestMsg{}});
  Area& net = Enter(kJamNet, 1);
  // The source record is passed for a new message too, but its names, subject and number must not
  // leak into the result. Netmail leaves the addressee empty, while echomail fills in "All".
  MakeMsg(kComposeNew, Source(1), kJamNet);
  MsgRecordPtr n = Header(kJamNet, 2);
  EXPECT_STREQ(n->to, "");
  EXPECT_EQ(n->dest.net, 0);
  EXPECT_STREQ(n->subject, "");
  EXPECT_EQ(n->reply_to, 0u);
  CloseArea(net);
  Enter(kJamEcho, 1);
  MakeMsg(kComposeNew, Source(1), kJamEcho);
  EXPECT_STREQ(Header(kJamEcho, 2)->to, "All");
}

TEST_F(MakeMsgTest, ForwardIntoAnotherAreaReturnsHome) {
  TestMsg src;
  src.to = "Carl Cooper";
  Fill(kJamEcho, {src});
  Area& home = Enter(kJamEcho, 1);
  // The source is read while its own area is still current. Only then does the test switch to the
  // target and open it, and the last argument of MakeMsg names the area to return to.
  MsgRecord& source = Source(1);
  SetCurrentAreaById(kJamOtherEcho);
  OpenArea(area(kJamOtherEcho));
  MakeMsg(kComposeForward, source, kJamEcho);

  EXPECT_EQ(CurrentArea(), &home);
  EXPECT_EQ(area(kJamOtherEcho).driver->open_count, 0) << "the target is closed again";
  MsgRecordPtr f = Header(kJamOtherEcho, 1);
  EXPECT_STREQ(f->by, "Test User");
  EXPECT_STREQ(f->to, "All");
  EXPECT_STREQ(f->subject, "Hello");
  EXPECT_EQ(f->reply_to, 0u);
  EXPECT_NE(Text(area(kJamOtherEcho), 1).find("Hi there."), std::string::npos) << Text(area(kJamOtherEcho), 1);
  EXPECT_EQ(home.msgnos.count, 1);
  EXPECT_EQ(Header(kJamEcho, 1)->reply_first, 0u) << "a forward links nothing";
}

TEST_F(MakeMsgTest, ForwardKeepsExistingForwardingData) {
  for (bool forwarded : {false, true}) {
    SCOPED_TRACE(forwarded ? "already forwarded" : "first forward");
    TestMsg src;
    // The literals are split after "\x01" because F is a hex digit and would otherwise be taken
    // into the escape.
    src.text = forwarded ? "\x01" "FWDFROM: Zed Original\r\x01" "FWDORIG: 2:9/9\rHi there.\r" : "Hi there.\r";
    Fill(kJamEcho, {src});
    Area& a = Enter(kJamEcho, 1);
    MakeMsg(kComposeForward, Source(1), kJamEcho);
    const std::string text = Text(a, 2);
    // The source line has a colon after FWDFROM and the expected text has none, so a line merely
    // copied from the source would not match.
    EXPECT_NE(text.find(forwarded ? "FWDFROM Zed Original" : "FWDFROM Anna Berg"), std::string::npos) << text;
    EXPECT_NE(text.find(forwarded ? "FWDORIG 2:9/9" : "FWDORIG 2:5030/7"), std::string::npos) << text;
    // The already forwarded source has no FWDAREA line. None may be added, since it would pair
    // this area with somebody else's forwarding data.
    EXPECT_EQ(text.find("FWDAREA FIDO.CHAT") != std::string::npos, !forwarded) << text;
    CloseArea(a);
  }
}

TEST_F(MakeMsgTest, ChangeSavesOverTheMessage) {
  pre_edit_answer = kComposeSaveUnedited;
  TestMsg own;
  own.from = "Test User";
  own.orig = "2:5020/100";
  own.to = "Someone";
  own.subject = "Minutes";
  Fill(kJamLocal, {own});
  Area& a = Enter(kJamLocal, 1);
  MakeMsg(kComposeChange, Source(1), kJamLocal);
  ASSERT_EQ(a.msgnos.count, 1);
  MsgRecordPtr m = Header(kJamLocal, 1);
  EXPECT_STREQ(m->subject, "Minutes");
  EXPECT_STREQ(m->to, "Someone");
  EXPECT_EQ(DryReads(), 0);
}

TEST_F(MakeMsgTest, AChangeKeepsTheMessagesCharacterSet) {
  // "Privet" in CP866, which no table of the test configuration translates.
  const std::string body = "\x8F\xE0\xA8\xA2\xA5\xE2";
  const std::string stored = "\x01" "CHRS: CP866 2\r" + body + "\r";
  // The area's export set, whether empty or IBMPC, must not relabel or translate a changed
  // message: its CHRS line and its body bytes stay as stored.
  for (const char* export_charset : {"", "IBMPC"}) {
    SCOPED_TRACE(std::string("export set: ") + export_charset);
    pre_edit_answer = kComposeSaveUnedited;
    TestMsg own;
    own.from = "Test User";
    own.orig = "2:5020/100";
    own.text = stored.c_str();
    Fill(kJamLocal, {own});
    Area& a = Enter(kJamLocal, 1);
    copy_bounded(a.context->export_charset, export_charset, sizeof a.context->export_charset);
    MakeMsg(kComposeChange, Source(1), kJamLocal);
    const std::string text = Text(a, 1);
    EXPECT_NE(text.find("CHRS: CP866 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("IBMPC"), std::string::npos) << text;
    EXPECT_NE(text.find(body), std::string::npos) << text;
    CloseArea(a);
  }
}

TEST_F(MakeMsgTest, ReceiptWithoutAndWithItsFile) {
  // The pass without the file comes first, because the file stays in the directory once written.
  // The setting names it in both passes, so the first also covers a configured file that does not
  // exist.
  for (bool with_file : {false, true}) {
    SCOPED_TRACE(with_file ? "receipt file" : "built-in text");
    if (with_file) dir_.write("yelvar.cfm", "Your message to @oname arrived.\r\n");
    copy_bounded(g_config->confirm_file, "yelvar.cfm", sizeof g_config->confirm_file);
    Fill(kJamNet, {TestMsg{}});
    Area& a = Enter(kJamNet, 1);
    MakeMsg(kComposeReceipt, Source(1), kJamNet);
    ASSERT_EQ(a.msgnos.count, 2);
    const std::string text = Text(a, 2);
    if (with_file)
      EXPECT_NE(text.find("Your message to Anna Berg arrived."), std::string::npos) << text;
    else
      EXPECT_NE(text.find("||Confirmation Receipt||"), std::string::npos) << text;
    MsgRecordPtr r = Header(kJamNet, 2);
    EXPECT_STREQ(r->to, "Anna Berg");
    EXPECT_EQ(r->reply_to, 1u);
    EXPECT_EQ(DryReads(), 0) << "no pre-edit menu, no delete question";
    CloseArea(a);
  }
}

// Takes the place of the internal editor: it adds the crosspost line as a user would type it and
// reports a save. The list head is assigned back because the insert may change it.
int32_t add_crosspost_line(int32_t, int32_t&, MsgRecord& msg) {
  msg.lines = InsertTextLine(msg.lines, "XC: FIDO.TECH LOCAL.NOTES\n", -1);
  return kComposeSave;
}

TEST_F(MakeMsgTest, CrosspostCopiesGoToEveryNamedArea) {
  edit_loop_hooks().internal_editor = add_crosspost_line;
  // The hook is reached through the built-in editor, so this option has to be on.
  g_editor_settings->options |= kEditBuiltin;
  Fill(kJamEcho, {TestMsg{}});
  Area& home = Enter(kJamEcho, 1);
  MakeMsg(kComposeNew, Source(1), kJamEcho);

  EXPECT_EQ(CurrentArea(), &home);
  EXPECT_EQ(home.msgnos.count, 2);
  const std::string text = Text(home, 2);
  EXPECT_NE(text.find("* Crossposted in FIDO.TECH"), std::string::npos) << text;
  // The XC: line is an instruction and is not saved; the "Crossposted in" lines take its place.
  EXPECT_EQ(text.find("XC:"), std::string::npos) << text;
  for (uint32_t target : {kJamOtherEcho, kJamLocal}) {
    SCOPED_TRACE(area(target).echoid());
    EXPECT_EQ(area(target).driver->open_count, 0);
    // The target bases start empty, so each copy is message 1.
    MsgRecordPtr copy = Header(target, 1);
    EXPECT_STREQ(copy->by, "Test User");
    EXPECT_EQ(copy->reply_to, 0u);
  }
  EXPECT_NE(Text(area(kJamOtherEcho), 1).find("* Crossposted in LOCAL.NOTES"), std::string::npos);
  // The status line holds the latest text. The names are worked from the back, LOCAL.NOTES and
  // then FIDO.TECH, so the first name typed is the one left showing.
  EXPECT_STREQ(StatusText(), "Crossposting in FIDO.TECH") << "the last name is copied first";
}

}  // namespace
