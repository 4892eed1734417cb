// The FTN control lines written before a save: their texts and order in
// netmail and echomail by the settings, which lines a save removes and
// which it keeps, the FLAGS-only call, the identifier serials and the
// visible-line array afterwards.

#include "app/compose/ctlinfo.h"

#include <cstdio>
#include <functional>

#include "app/config/switch_keywords.h"
#include "writer_fixture.h"
#include "yall/strutil.h"

namespace {

// In the shown form, with "^A" for the control byte. The line has a fixed place in the order:
// behind MSGID and REPLY, before the character set, picture and forwarding lines.
const std::string kPid = "^APID: YLVLNX 3.0.0";

// The function changes the message and the configuration after Reset and before the save. The
// expected list is the whole message, body included, so a line too many fails a case just as a
// missing one does.
struct CtlCase {
  const char* label;
  std::function<void(MsgRecord&, ConfigRecord&)> prepare;
  std::vector<std::string> expected;  // "@serial" stands for the identifier's serial
};

// Run carries the table tests: for each case it sets up area and message, lets the case change
// them, saves, and compares all lines. The other tests call the same helpers one by one.
class ControlLinesTest : public WriterTest {
 protected:
  // A message from 2:200/300 to 2:10/20 holding the one line "Body".
  void Reset() {
    ClearMessage(*msg_);
    // Cases turn switches off and on in the shared configuration; loading the defaults here keeps
    // such a change from reaching the next case.
    StoreSwitchDefaults(g_config->switch_bytes);
    // With 1 the INTL line is written always, with 2 only when the zones differ, and with 0 never.
    g_config->use_intl = 1;
    copy_bounded(msg_->by, "Test User", sizeof msg_->by);
    copy_bounded(msg_->to, "Anna Berg", sizeof msg_->to);
    msg_->orig.set("2:200/300");
    // The two origins have to agree for an FMPT line to appear. A case that gives the sender a
    // point therefore sets oorig as well, unless it wants them to differ.
    msg_->oorig = msg_->orig;
    msg_->dest.set("2:10/20");
    msg_->odest = msg_->dest;
    Add("Body");
  }
  // The serial of the message's identifier: its last eight characters.
  std::string Serial() const {
    std::string id = msg_->msgid;
    // An identifier shorter than eight characters is returned whole, as size() - 8 would wrap
    // round and make substr throw.
    return id.size() >= 8 ? id.substr(id.size() - 8) : id;
  }
  // Works on its own copy of the list. It must be called after the save, because the serial is
  // read from the message and exists only then.
  std::vector<std::string> WithSerial(std::vector<std::string> lines) const {
    for (std::string& line : lines) {
      size_t at = line.find("@serial");
      // 7 is the length of "@serial". One placeholder a line is replaced, which is enough as only
      // the MSGID line has one.
      if (at != std::string::npos) line.replace(at, 7, Serial());
    }
    return lines;
  }
  void Run(uint32_t type, uint32_t format, const std::vector<CtlCase>& cases, int32_t mode = kComposeReply) {
    for (const CtlCase& c : cases) {
      SCOPED_TRACE(c.label);
      // The area's own address, 2:200/300, is what supplies zone 2 where a message address has
      // zone 0.
      MakeArea(type, "TEST.AREA", "2:200/300", format);
      Reset();
      // The changes come after Reset, which would overwrite them, and before the save, which reads
      // them.
      c.prepare(*msg_, *g_config);
      InsertControlLines(*area_, mode, *msg_, false);
      EXPECT_EQ(Lines(), WithSerial(c.expected));
    }
  }
};

// Each case names one rule and mostly changes only the values that rule depends on, so the other
// lines of its expected list stay those of the first case.
TEST_F(ControlLinesTest, Netmail) {
  auto none = [](MsgRecord&, ConfigRecord&) {};
  std::vector<CtlCase> cases = {
      {"INTL always by default", none,
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"INTL when the zones differ, from a point, with flags and a character set",
       [](MsgRecord& m, ConfigRecord& c) {
         // The destination in zone 1 and the origin in zone 2 make setting 2 write the line. INTL
         // carries both addresses without points; the sender's point 4 goes into FMPT, while MSGID
         // keeps the full address.
         c.use_intl = 2;
         m.orig.set("2:200/300.4");
         m.oorig = m.orig;
         m.dest.set("1:10/20");
         // DIR is set before IMM, but the line says "IMM DIR": the order belongs to the writer and
         // not to the caller.
         m.attr.set(kAttrDir);
         m.attr.set(kAttrImm);
         copy_bounded(m.charset, "IBMPC 2", sizeof m.charset);
       },
       {"^AINTL 1:10/20 2:200/300", "^AFMPT 4", "^AFLAGS IMM DIR", "^AMSGID: 2:200/300.4 @serial", kPid,
        "^ACHRS: IBMPC 2", "Body"}},
      {"INTL setting 2 within one zone", [](MsgRecord&, ConfigRecord& c) { c.use_intl = 2; },
       {"^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"INTL setting 0 across zones",
       [](MsgRecord& m, ConfigRecord& c) {
         c.use_intl = 0;
         m.dest.set("1:10/20");
       },
       {"^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"a zone of 0 is the area's zone",
       [](MsgRecord& m, ConfigRecord&) {
         // Only INTL fills in the area's zone. The MSGID takes the origin as it stands, so it
         // reads 200/300 with no zone.
         m.dest.zone = 0;
         m.orig.zone = 0;
       },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 200/300 @serial", kPid, "Body"}},
      {"TOPT for a destination point", [](MsgRecord& m, ConfigRecord&) { m.dest.point = 7; },
       {"^AINTL 2:10/20 2:200/300", "^ATOPT 7", "^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"no FMPT under point-net substitution",
       [](MsgRecord& m, ConfigRecord&) {
         m.orig.point = 4;
         // The original address now has another net than orig, and FMPT is left out although the
         // point is 4. The MSGID still shows .4, so the point is not lost.
         m.oorig.set("2:9999/4");
       },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300.4 @serial", kPid, "Body"}},
      {"the origin's domain in the MSGID",
       [](MsgRecord& m, ConfigRecord&) { copy_bounded(m.orig_domain, "fidonet", sizeof m.orig_domain); },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300@fidonet @serial", kPid, "Body"}},
      {"REPLY behind the MSGID",
       [](MsgRecord& m, ConfigRecord&) { copy_bounded(m.reply, "2:10/20 0badcafe", sizeof m.reply); },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", "^AREPLY: 2:10/20 0badcafe", kPid, "Body"}},
      {"MSGID switch off: neither MSGID nor REPLY",
       [](MsgRecord& m, ConfigRecord& c) {
         c.switch_bytes[kSwitchWriteMsgIdLines] = 0;
         // A reply value is present, so its missing line is due to the switch alone.
         copy_bounded(m.reply, "2:10/20 0badcafe", sizeof m.reply);
       },
       {"^AINTL 2:10/20 2:200/300", kPid, "Body"}},
      {"no PID when the tearline names the program (case ignored)",
       [](MsgRecord& m, ConfigRecord&) { copy_bounded(m.tearline, "yelvar/lnx 3.0.0 beta", sizeof m.tearline); },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", "Body"}},
      {"PID when the tearline has only the name",
       [](MsgRecord& m, ConfigRecord&) { copy_bounded(m.tearline, "Yelvar", sizeof m.tearline); },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"USEPID writes the PID whatever the tearline",
       [](MsgRecord& m, ConfigRecord& c) {
         // The tearline set next would suppress the PID by itself, as an earlier case shows; this
         // switch overrides that.
         c.switch_bytes[kSwitchUsePid] = 1;
         copy_bounded(m.tearline, "Yelvar/LNX 3.0.0", sizeof m.tearline);
       },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"CHARSET when USECHRS is off",
       [](MsgRecord& m, ConfigRecord& c) {
         // Only the label depends on this switch: the same value is written behind CHARSET instead
         // of CHRS, at the same place.
         c.switch_bytes[kSwitchUseChrs] = 0;
         copy_bounded(m.charset, "LATIN-1 2", sizeof m.charset);
       },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "^ACHARSET: LATIN-1 2", "Body"}},
      {"I51 as a line of its own",
       [](MsgRecord& m, ConfigRecord&) { copy_bounded(m.charset, "i51", sizeof m.charset); },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "^AI51", "Body"}},
      {"COMPOSED gives no line",
       [](MsgRecord& m, ConfigRecord&) { copy_bounded(m.charset, "Composed", sizeof m.charset); },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"FLAGS switch off",
       [](MsgRecord& m, ConfigRecord& c) {
         c.switch_bytes[kSwitchControlLine] = 0;
         m.attr.set(kAttrDir);
       },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"HLD and FRQ belong to FLAGS only in Hudson areas",
       [](MsgRecord& m, ConfigRecord&) {
         // The message is in a JAM area here, so neither attribute gives a FLAGS line; HudsonFlags
         // holds the opposite case. PVT has no word in FLAGS, and with nothing to list the whole
         // line is left out.
         m.attr.set(kAttrHld);
         m.attr.set(kAttrFrq);
         m.attr.set(kAttrPvt);
       },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"every FLAGS attribute, in order",
       [](MsgRecord& m, ConfigRecord&) {
         // The attributes are set in exactly the reverse of the order expected, so the result
         // cannot come from the order of the calls.
         for (msg_attr a : {kAttrFax, kAttrLet, kAttrSig, kAttrCov, kAttrHir, kAttrCfm, kAttrXma, kAttrHub, kAttrZon,
                            kAttrAs, kAttrLok, kAttrKfs, kAttrTfs, kAttrDir, kAttrImm})
           m.attr.set(a);
       },
       {"^AINTL 2:10/20 2:200/300", "^AFLAGS IMM DIR TFS KFS LOK A/S ZON HUB XMA CFM HIR COV SIG LET FAX",
        "^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"forwarding data, each value that is present",
       [](MsgRecord& m, ConfigRecord&) {
         // Run uses the reply mode here, so these lines depend on the values being present and not
         // on the message being a forward.
         copy_bounded(m.fwdfrom, "Carl Dahl", sizeof m.fwdfrom);
         m.fwdorig.set("1:2/3.4");
         copy_bounded(m.fwdto, "Eva Fors", sizeof m.fwdto);
         m.fwddest.set("3:0/5");  // no net: not present
         copy_bounded(m.fwdsubj, "Old news", sizeof m.fwdsubj);
         copy_bounded(m.fwdarea, "SOME.ECHO", sizeof m.fwdarea);
         copy_bounded(m.fwdmsgid, "1:2/3 abcd1234", sizeof m.fwdmsgid);
       },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "^AFWDFROM Carl Dahl", "^AFWDORIG 1:2/3.4",
        "^AFWDTO Eva Fors", "^AFWDSUBJ Old news", "^AFWDAREA SOME.ECHO", "^AFWDMSGID 1:2/3 abcd1234", "Body"}},
      {"a PGP message is marked",
       [](MsgRecord& m, ConfigRecord&) {
         // The PGP mark is decided by the text of the body, so the "Body" line from Reset is
         // replaced by a PGP opening line.
         FreeMsgLines(m.lines);
         m.lines = AppendTextLine(nullptr, "-----BEGIN PGP MESSAGE-----");
       },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "^AENC: PGP", "-----BEGIN PGP MESSAGE-----"}},
      {"the gateway's address line for a REPLYADDR",
       [](MsgRecord& m, ConfigRecord&) { copy_bounded(m.replyaddr, "anna@example.org", sizeof m.replyaddr); },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "To: anna@example.org\r", "Body"}},
      {"no AREA line in netmail",
       [](MsgRecord& m, ConfigRecord&) { m.area_echoid = "OTHER.ECHO"; },
       {"^AINTL 2:10/20 2:200/300", "^AMSGID: 2:200/300 @serial", kPid, "Body"}},
  };
  Run(kAreaNet, kFormatJam, cases);
}

TEST_F(ControlLinesTest, HudsonFlags) {
  // Same kind of area as the test above, only the format differs. The attributes are set as CFM,
  // FRQ, HLD and come out as HLD FRQ CFM.
  Run(kAreaNet, kFormatHudson,
      {{"HLD and FRQ first",
        [](MsgRecord& m, ConfigRecord&) {
          m.attr.set(kAttrCfm);
          m.attr.set(kAttrFrq);
          m.attr.set(kAttrHld);
        },
        {"^AINTL 2:10/20 2:200/300", "^AFLAGS HLD FRQ CFM", "^AMSGID: 2:200/300 @serial", kPid, "Body"}}});
}

TEST_F(ControlLinesTest, Echomail) {
  std::vector<CtlCase> cases = {
      {"the AREA line of a known area first",
       [](MsgRecord& m, ConfigRecord&) { m.area_echoid = "OTHER.ECHO"; },
       {"^AAREA:OTHER.ECHO", "^AMSGID: 2:200/300 @serial", kPid, "Body"}},
      {"no routing, points, flags, PGP or gateway lines",
       [](MsgRecord& m, ConfigRecord&) {
         // Each value set here would produce a line in netmail. In echomail just the MSGID shows a
         // trace of them, the point in 2:200/300.4.
         m.orig.point = 4;
         m.oorig = m.orig;
         m.dest.set("1:10/20.5");
         m.attr.set(kAttrDir);
         copy_bounded(m.replyaddr, "anna@example.org", sizeof m.replyaddr);
         FreeMsgLines(m.lines);
         m.lines = AppendTextLine(nullptr, "-----BEGIN PGP MESSAGE-----");
       },
       {"^AMSGID: 2:200/300.4 @serial", kPid, "-----BEGIN PGP MESSAGE-----"}},
  };
  Run(kAreaEcho, kFormatJam, cases);
  // With the MSGID switch off, REPLY disappears together with MSGID; a PCBoard area leaves out
  // MSGID alone and keeps REPLY.
  Run(kAreaEcho, kFormatPcb,
      {{"PCBoard: REPLY without MSGID",
        [](MsgRecord& m, ConfigRecord&) { copy_bounded(m.reply, "2:10/20 0badcafe", sizeof m.reply); },
        {"^AREPLY: 2:10/20 0badcafe", kPid, "Body"}}});
  // The identifier is made all the same.
  EXPECT_EQ(std::string(msg_->msgid).substr(0, 10), "2:200/300 ");
}

TEST_F(ControlLinesTest, PictureOnlyWhenItsFileExists) {
  copy_bounded(g_config->gif_dir, dir_.path().c_str(), sizeof g_config->gif_dir);
  // The message names the picture "PIC" and the file is PIC.GIF: the extension is added only for
  // the search, and the line keeps the bare name.
  dir_.write("PIC.GIF", "GIF89a");
  Run(kAreaEcho, kFormatJam,
      {{"present", [](MsgRecord& m, ConfigRecord&) { copy_bounded(m.gif, "PIC", sizeof m.gif); },
        {"^AMSGID: 2:200/300 @serial", kPid, "^AGIF: PIC", "Body"}},
       {"missing", [](MsgRecord& m, ConfigRecord&) { copy_bounded(m.gif, "NOPIC", sizeof m.gif); },
        {"^AMSGID: 2:200/300 @serial", kPid, "Body"}}});
}

TEST_F(ControlLinesTest, ForwardingLinesFollowTheSwitch) {
  Run(kAreaEcho, kFormatJam,
      {{"switch off",
        [](MsgRecord& m, ConfigRecord&) {
          // This switch is neither in the message nor in the configuration record. A forwarding
          // value is present and the mode is the forwarding one, so the switch alone keeps the
          // line out.
          write_forward_kludges = false;
          copy_bounded(m.fwdfrom, "Carl Dahl", sizeof m.fwdfrom);
        },
        {"^AMSGID: 2:200/300 @serial", kPid, "Body"}}},
      kComposeForward);
}

// One line of each kind the writer knows, and lines it does not own.
class RemovalTest : public ControlLinesTest {
 protected:
  // Fills the message with a line of each kind and turns off whatever would write new ones, so
  // that what is left after a save shows purely what was removed.
  void Build() {
    ClearMessage(*msg_);
    const std::pair<const char*, uint32_t> lines[] = {
        {"\001INTL 1:1/1 2:2/2", KindIntl},  {"\001FMPT 9", KindFmpt},
        {"\001TOPT 9", KindTopt},            {"\001FLAGS CFM", KindFlags},
        {"\001AREA:OLD", KindArea},          {"\001MSGID: 1:1/1 11111111", KindMsgId},
        {"\001REPLY: 1:1/1 22222222", KindReply}, {"\001PID: Other 1.0", KindPid},
        {"\001FWDFROM X", KindForward},      {"\001CHRS: CP437 2", KindCharset},
        {"\001REPLYTO 2:2/2 UUCP", KindReplyTo}, {"\001REPLYADDR a@b", KindReplyAddr},
        {"\001GIF: OLD", KindGif},           {"From: a@b", KindRfcHeader},
        {"\001UNKNOWN: kept", 0},            {"Text", 0},
        {"SEEN-BY: 1/1", KindSeenBy},        {"\001PATH: 1/1", KindPath},
    };
    // The kind is given by hand, since removal goes by it and not by the text: "From: a@b" has no
    // control byte and is removed, while the unknown control line has kind 0 and stays.
    for (const auto& [text, kind] : lines) Add(text, kind ? LineKludge | LineHardEnd : LineHardEnd, kind);
    // Nothing new is written: no identifiers, the tearline names the program.
    g_config->switch_bytes[kSwitchWriteMsgIdLines] = 0;
    copy_bounded(msg_->tearline, "Yelvar/LNX 3.0.0", sizeof msg_->tearline);
  }
};

// SEEN-BY and PATH record the route of the old message and go only with a forward. REPLYTO and
// REPLYADDR stay in both modes, although they have kinds of their own.
TEST_F(RemovalTest, ReplyKeepsTheRouteForwardDropsIt) {
  MakeArea(kAreaEcho);
  Build();
  InsertControlLines(*area_, kComposeReply, *msg_, false);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"^AREPLYTO 2:2/2 UUCP", "^AREPLYADDR a@b", "^AUNKNOWN: kept", "Text",
                                               "SEEN-BY: 1/1", "^APATH: 1/1"}));
  // The save changed the list in place, so the lines are built anew before the second mode is
  // tried.
  Build();
  InsertControlLines(*area_, kComposeForward, *msg_, false);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"^AREPLYTO 2:2/2 UUCP", "^AREPLYADDR a@b", "^AUNKNOWN: kept", "Text"}));
}

TEST_F(RemovalTest, AWrappedLineTakesItsContinuation) {
  MakeArea(kAreaEcho);
  Build();
  // Build is called only for its settings; its lines make room for a hand-made list.
  FreeMsgLines(msg_->lines);
  msg_->lines = nullptr;
  // LineWrapped says that the text runs on in the next line. The two following lines have no kind,
  // yet they go with this one, up to and including "on and ends", the first without the flag. The
  // wrapped body text after it shows that the removal stops there.
  Add("\001MSGID: a very long", LineKludge | LineWrapped, KindMsgId);
  Add("value that goes", LineWrapped);
  Add("on and ends");
  Add("Kept text that", LineWrapped);
  Add("wraps");
  InsertControlLines(*area_, kComposeNew, *msg_, false);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Kept text that", "wraps"}));
}

TEST_F(RemovalTest, EmptyListGetsOnlyTheNewLines) {
  MakeArea(kAreaEcho);
  // Build is not used, as it would switch the MSGID off. The message has no lines at all, so the
  // new ones must form the list by themselves.
  ClearMessage(*msg_);
  msg_->orig.set("2:200/300");
  InsertControlLines(*area_, kComposeNew, *msg_, false);
  EXPECT_EQ(Lines(), WithSerial({"^AMSGID: 2:200/300 @serial", kPid}));
  // The message must point at the true head of the list, with nothing linked in front of it.
  EXPECT_EQ(msg_->lines->prev, nullptr);
}

TEST_F(ControlLinesTest, SavingTwiceWritesTheSameLines) {
  MakeArea(kAreaNet);
  Reset();
  // The values from here on call for as many different lines as possible in one message: INTL by
  // differing zones, FMPT, FLAGS, MSGID, REPLY, a character set, the PGP mark and the gateway's
  // line.
  g_config->use_intl = 2;
  msg_->orig.set("2:200/300.4");
  msg_->oorig = msg_->orig;
  msg_->dest.set("1:10/20");
  msg_->attr.set(kAttrCfm);
  copy_bounded(msg_->charset, "IBMPC 2", sizeof msg_->charset);
  copy_bounded(msg_->reply, "1:10/20 12345678", sizeof msg_->reply);
  copy_bounded(msg_->replyaddr, "anna@example.org", sizeof msg_->replyaddr);
  FreeMsgLines(msg_->lines);
  msg_->lines = AppendTextLine(nullptr, "-----BEGIN PGP MESSAGE-----");
  // The parser would mark the kinds; the writer marked them itself. The
  // PGP mark and the gateway's address line are lines of no kind: they are
  // not written twice (the carbon copies are saved with the same lines).
  InsertControlLines(*area_, kComposeNew, *msg_, false);
  std::vector<std::string> first = Lines();
  // Has to be kept now: the second save gives the message a new identifier, and Serial() then
  // returns that one.
  std::string first_serial = Serial();
  InsertControlLines(*area_, kComposeChange, *msg_, false);
  std::vector<std::string> second = Lines();
  // A doubled or lost line is reported here by the count, before the texts are compared.
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    size_t at = first[i].find(first_serial);
    // The old serial is exchanged for the new one, the only difference allowed between the saves.
    // The 12345678 in REPLY is another number and is not touched.
    if (at != std::string::npos) first[i].replace(at, 8, Serial());
  }
  EXPECT_EQ(first, second);
}

TEST_F(ControlLinesTest, FlagsOnlyTouchesNothingElse) {
  for (uint32_t type : {kAreaNet, kAreaEcho}) {
    SCOPED_TRACE(type);
    MakeArea(type);
    Reset();
    FreeMsgLines(msg_->lines);
    msg_->lines = nullptr;
    // The old lines carry values that a full save would remove or replace, so their survival shows
    // that only FLAGS was handled.
    Add("\001INTL 1:1/1 2:2/2", LineKludge, KindIntl);
    Add("\001FLAGS DIR", LineKludge, KindFlags);
    Add("\001MSGID: 1:1/1 11111111", LineKludge, KindMsgId);
    Add("Text");
    copy_bounded(msg_->msgid, "1:1/1 11111111", sizeof msg_->msgid);
    msg_->attr.set(kAttrCfm);
    InsertControlLines(*area_, kComposeChange, *msg_, true);
    std::vector<std::string> expected = {"^AINTL 1:1/1 2:2/2", "^AMSGID: 1:1/1 11111111", "Text"};
    // The old "FLAGS DIR" goes in both areas, but only netmail gets a new line from the
    // attributes. It is put at the very front, before INTL, unlike in a full save.
    if (type == kAreaNet) expected.insert(expected.begin(), "^AFLAGS CFM");
    EXPECT_EQ(Lines(), expected);
    // No new identifier may be made in this mode, or the message would no longer match its own
    // MSGID line.
    EXPECT_STREQ(msg_->msgid, "1:1/1 11111111");
  }
}

TEST_F(ControlLinesTest, SerialsOfOneSecondDifferByOne) {
  MakeArea(kAreaEcho);
  Reset();
  InsertControlLines(*area_, kComposeNew, *msg_, false);
  uint32_t first = static_cast<uint32_t>(std::stoul(Serial(), nullptr, 16));
  // Saved again at once, so the clock alone would give the same serial twice; the second must move
  // on by one.
  InsertControlLines(*area_, kComposeNew, *msg_, false);
  uint32_t second = static_cast<uint32_t>(std::stoul(Serial(), nullptr, 16));
  EXPECT_EQ(second, first + 1);
  EXPECT_GE(first, Now());
}

// Another run of this system saved in the same second, or ahead of the
// clock: its highest serial, kept in the home directory, is passed.
TEST_F(ControlLinesTest, SerialsIncreaseAcrossRuns) {
  struct Case {
    const char* label;
    const char* kept;  // the file as the other run left it; null: no file
    uint32_t want;     // above Now()
  };
  char now[16], ahead[16], old[16];
  // Eight hexadecimal digits, CR, LF and the terminating zero take 11 bytes, so the 16 of each
  // buffer are enough.
  std::snprintf(now, sizeof now, "%08lx\r\n", static_cast<unsigned long>(Now()));
  std::snprintf(ahead, sizeof ahead, "%08lx\r\n", static_cast<unsigned long>(Now() + 5));
  std::snprintf(old, sizeof old, "%08lx\r\n", static_cast<unsigned long>(Now() - 86400));
  // The serial is the larger of the clock and the kept value plus one. A file holding Now() + 5
  // leads to Now() + 6, one of a day (86400 seconds) ago is below the clock and changes nothing,
  // and an unreadable one counts as no file.
  const Case cases[] = {
      {"no run before", nullptr, 0},
      {"a run in the same second", now, 1},
      {"a run that went ahead of the clock", ahead, 6},
      {"a run of yesterday", old, 0},
      {"a damaged file", "zz\r\n", 0},
  };
  MakeArea(kAreaEcho);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = dir_.path() + "/" + kMsgIdSerialFile;
    // The save of the case before has left its file here. Without removing it, the case that wants
    // no file would find one.
    std::remove(file.c_str());
    if (c.kept) dir_.write(kMsgIdSerialFile, c.kept);
    Reset();
    InsertControlLines(*area_, kComposeNew, *msg_, false);
    const uint32_t serial = static_cast<uint32_t>(std::stoul(Serial(), nullptr, 16));
    EXPECT_EQ(serial, Now() + c.want);
    char want[16];
    std::snprintf(want, sizeof want, "%08lx\r\n", static_cast<unsigned long>(serial));
    // The file must afterwards hold the serial just used, in the form it is read in, so that the
    // next run can pass it. This holds for the damaged file too, which is overwritten.
    EXPECT_EQ(TempDir::read(file), want);
  }
}

TEST_F(ControlLinesTest, EveryLineIsVisibleAfterwards) {
  MakeArea(kAreaEcho);
  Reset();
  // A quoted line and a hidden one join the body, so the comparison covers more than plain text
  // and fresh control lines. Even the hidden line has to be in the visible-line array after the
  // save.
  Add("> quoted", LineQuote | LineHardEnd);
  Add("\001HIDDEN: x", LineHidden);
  InsertControlLines(*area_, kComposeNew, *msg_, false);
  EXPECT_EQ(VisibleLines(), Lines());
}

}  // namespace
