// Recognition of control lines and RFC header lines into the message
// record: the values each name stores, the kind bits, values asked for or
// not, and the results for names found in no table (configured prefixes,
// "X-" headers) and the "RFC" prefix.

#include "app/text/kludges.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kludge_fixture.h"
#include "app/area/area_list.h"
#include "yall/datetime.h"
#include "yall/tracked_alloc.h"

namespace {

// Sends single lines through ClassifyControlLine and checks what comes back in three places: the
// returned identifier, the bits on the line (last_) and the values in the record (msg_). Most
// cases are rows of a ValueCase list that run works through with one table mask, the FTN names
// with all tables and the header names with the RFC table alone. The later tests turn to lines
// whose values are not asked for, to names in no table and to configured prefixes. This first test
// takes the smallest input: a null text, an empty one, an empty name, and a text that belongs to
// no line.
TEST_F(KludgeTest, DegenerateLines) {
  EXPECT_EQ(ClassifyControlLine(*msg_, nullptr, nullptr, 1, kKludgeTableMask), kKludgeNone);
  EXPECT_EQ(classify(""), kKludgeNone);
  EXPECT_EQ(classify(": value"), kKludgeNone) << "empty name";
  EXPECT_EQ(classify(" MSGID: x"), kKludgeNone) << "empty name before the blank";
  // A line that is not recognised keeps its plain type; no LineKludge bit is added.
  EXPECT_EQ(last_->type, LineHardEnd);
  // Values are stored from the text alone. A line is needed only to carry the bits and to lead to
  // its continuations, so null is allowed for it.
  char text[] = "MSGID: 1:2/3 abc";
  EXPECT_EQ(ClassifyControlLine(*msg_, nullptr, text, 1, kKludgeTableMask), kKlMsgId) << "no line";
  EXPECT_STREQ(msg_->msgid, "1:2/3 abc");
  EXPECT_STREQ(text, "MSGID: 1:2/3 abc") << "the text is not changed";
}

TEST_F(KludgeTest, FtnControlLinesStoreTheirValues) {
  // A case gives the label, the line, the expected identifier and kind bits, and a check of the
  // record. Where old contents matter, a last function fills the record beforehand. A kind of 0
  // means that the name is known but sets no kind bit, as with DOMAIN or TID.
  const std::vector<ValueCase> cases = {
      {"MSGID with a domain", "MSGID: 2:5020/100.7@fidonet 1a2b3c4d", kKlMsgId, KindMsgId,
       [](const MsgRecord& m) {
         // The value is stored three times: whole in msgid, its address in msgid_addr, and the
         // word between '@' and the blank as the origin domain.
         EXPECT_STREQ(m.msgid, "2:5020/100.7@fidonet 1a2b3c4d");
         EXPECT_EQ(AddressText(m.msgid_addr), "2:5020/100.7");
         EXPECT_STREQ(m.orig_domain, "fidonet");
       }},
      {"MSGID without a point", "MSGID: 1:234/5 0000abcd", kKlMsgId, KindMsgId,
       [](const MsgRecord& m) {
         // A missing point counts as 0, and the address text then leaves it out.
         EXPECT_EQ(m.msgid_addr.point, 0);
         EXPECT_EQ(AddressText(m.msgid_addr), "1:234/5");
       }},
      {"REPLY", "REPLY: 1:234/5 0000abcd", kKlReply, KindReply,
       [](const MsgRecord& m) { EXPECT_STREQ(m.reply, "1:234/5 0000abcd"); }},
      {"INTL over the present addresses, points kept", "INTL 2:5020/100 1:234/5", kKlIntl, KindIntl,
       [](const MsgRecord& m) {
         // The destination comes first in INTL, the origin second. Neither carries a point, so the
         // points 3 and 4 set beforehand must survive; FMPT and TOPT supply them on lines of their
         // own.
         EXPECT_EQ(AddressText(m.dest), "2:5020/100.3");
         EXPECT_EQ(AddressText(m.orig), "1:234/5.4");
       },
       [](MsgRecord& m) {
         m.dest.point = 3;
         m.orig.point = 4;
       }},
      {"INTL with one word", "INTL 2:5020/100", kKlIntl, KindIntl,
       [](const MsgRecord& m) {
         // Without a second word the origin is left alone, so the address set beforehand is still
         // complete.
         EXPECT_EQ(AddressText(m.dest), "2:5020/100");
         EXPECT_EQ(AddressText(m.orig), "3:3/3.3");
       },
       [](MsgRecord& m) { m.orig = ftn_node_address(3, 3, 3, 3); }},
      {"FMPT", "FMPT 7", kKlFmpt, KindFmpt, [](const MsgRecord& m) { EXPECT_EQ(m.orig.point, 7); }},
      {"FMPT not a number", "FMPT x7", kKlFmpt, KindFmpt, [](const MsgRecord& m) { EXPECT_EQ(m.orig.point, 0); },
       [](MsgRecord& m) { m.orig.point = 9; }},
      {"TOPT", "TOPT 12", kKlTopt, KindTopt, [](const MsgRecord& m) { EXPECT_EQ(m.dest.point, 12); }},
      {"SEEN-BY", "SEEN-BY: 5020/1", kKlSeenBy, KindSeenBy, [](const MsgRecord&) {}},
      {"PATH", "PATH: 5020/1", kKlPath, KindPath, [](const MsgRecord&) {}},
      {"CHRS", "CHRS: LATIN-1 2", kKlChrs, KindCharset, [](const MsgRecord& m) { EXPECT_STREQ(m.charset, ""); }},
      {"CHARSET", "CHARSET: LATIN-1", kKlCharset, KindCharset, [](const MsgRecord&) {}},
      {"I51", "I51", kKlI51, KindCharset, [](const MsgRecord& m) { EXPECT_EQ(m.i51, 1); }},
      {"DOMAIN", "DOMAIN fidonet 2:5020/100 othernet 1:2/3", kKlDomain, 0,
       [](const MsgRecord& m) {
         // The four words come in pairs of domain and address, the destination pair before the
         // origin pair.
         EXPECT_STREQ(m.dest_domain, "fidonet");
         EXPECT_EQ(AddressText(m.dest), "2:5020/100");
         EXPECT_STREQ(m.orig_domain, "othernet");
         EXPECT_EQ(AddressText(m.orig), "1:2/3");
       }},
      {"DOMAIN with missing words", "DOMAIN fidonet", kKlDomain, 0,
       [](const MsgRecord& m) {
         // Missing words are treated differently by kind: a missing address clears the old one, a
         // missing domain keeps it. Here both addresses become empty while "kept" stays.
         EXPECT_STREQ(m.dest_domain, "fidonet");
         EXPECT_EQ(AddressText(m.dest), "");
         EXPECT_STREQ(m.orig_domain, "kept");
         EXPECT_EQ(m.orig.zone, 0);
       },
       [](MsgRecord& m) {
         // Old values in both addresses and in the origin domain make the difference between
         // cleared and kept visible.
         copy_bounded(m.orig_domain, "kept", sizeof m.orig_domain);
         m.orig = ftn_node_address(1, 2, 3, 4);
         m.dest = ftn_node_address(1, 2, 3, 4);
       }},
      {"ENCLFILE", "ENCLFILE: picture.gif", kKlEnclFile, 0,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "picture.gif"); }},
      {"FLAGS adds", "FLAGS DIR IMM", kKlFlags, KindFlags,
       [](const MsgRecord& m) {
         // The words are added to the attributes already set, so a private message stays private
         // after "DIR IMM".
         EXPECT_TRUE(m.attr.has(kAttrDir));
         EXPECT_TRUE(m.attr.has(kAttrImm));
         EXPECT_TRUE(m.attr.has(kAttrPvt)) << "nothing cleared";
       },
       [](MsgRecord& m) { m.attr.set(kAttrPvt); }},
      {"FWDFROM", "FWDFROM Jane Doe", kKlFwdFrom, KindForward,
       [](const MsgRecord& m) { EXPECT_STREQ(m.fwdfrom, "Jane Doe"); }},
      {"FWDORIG", "FWDORIG 2:5020/1.2", kKlFwdOrig, KindForward,
       [](const MsgRecord& m) { EXPECT_EQ(AddressText(m.fwdorig), "2:5020/1.2"); }},
      {"FWDTO", "FWDTO John", kKlFwdTo, KindForward, [](const MsgRecord& m) { EXPECT_STREQ(m.fwdto, "John"); }},
      {"FWDDEST", "FWDDEST 1:2/3", kKlFwdDest, KindForward,
       [](const MsgRecord& m) { EXPECT_EQ(AddressText(m.fwddest), "1:2/3"); }},
      {"FWDSUBJ", "FWDSUBJ Hello there", kKlFwdSubj, KindForward,
       [](const MsgRecord& m) { EXPECT_STREQ(m.fwdsubj, "Hello there"); }},
      {"FWDAREA", "FWDAREA FIDO.TEST", kKlFwdArea, KindForward,
       [](const MsgRecord& m) { EXPECT_STREQ(m.fwdarea, "FIDO.TEST"); }},
      {"FWDMSGID", "FWDMSGID 1:2/3 abc", kKlFwdMsgId, KindForward,
       [](const MsgRecord& m) { EXPECT_STREQ(m.fwdmsgid, "1:2/3 abc"); }},
      {"MSGTO", "MSGTO: 2:5020/1@fidonet", kKlMsgTo, 0,
       [](const MsgRecord& m) {
         // The value is split at '@': the address goes to dest, the rest to dest_domain. DESTADDR
         // fills the same two fields.
         EXPECT_EQ(AddressText(m.dest), "2:5020/1");
         EXPECT_STREQ(m.dest_domain, "fidonet");
       }},
      {"DESTADDR", "DESTADDR: 3:1/2.3@othernet", kKlDestAddr, 0,
       [](const MsgRecord& m) {
         EXPECT_EQ(AddressText(m.dest), "3:1/2.3");
         EXPECT_STREQ(m.dest_domain, "othernet");
       }},
      {"PID of this program", "PID: YLVLNX 1.0", kKlPid, KindPid,
       [](const MsgRecord& m) {
         // Besides the stored text, a PID naming this program sets own_message_marker. That is a
         // global and not part of the record, and the next case expects a blank in it after the
         // PID of another program.
         EXPECT_STREQ(m.pid, "YLVLNX 1.0");
         EXPECT_EQ(own_message_marker, kOwnMessageMark);
       }},
      {"PID of another program", "PID: Quillmail 1.1", kKlPid, KindPid,
       [](const MsgRecord&) { EXPECT_EQ(own_message_marker, ' '); }},
      {"REPLYADDR", "REPLYADDR user@example.com", kKlReplyAddr, KindReplyAddr,
       [](const MsgRecord& m) { EXPECT_STREQ(m.replyaddr, "user@example.com"); }},
      {"REPLYTO", "REPLYTO 2:5020/9 UUCP", kKlReplyTo, KindReplyTo,
       [](const MsgRecord& m) { EXPECT_STREQ(m.replyto, "2:5020/9 UUCP"); }},
      {"GIF cut to eight", "GIF: longpicturename", kKlGif, KindGif,
       [](const MsgRecord& m) { EXPECT_STREQ(m.gif, "longpict"); }},
      {"TID only recognised", "TID: Tosser 1.0", kKlTid, 0, [](const MsgRecord& m) { EXPECT_STREQ(m.pid, ""); }},
      {"other table only recognised", "TZUTC: 0100", kKlTzUtc, 0, [](const MsgRecord&) {}},
  };
  // With all tables allowed, the PATH case also shows that the core row is found before the RFC
  // row "Path", which would match as well since it ignores case.
  run(cases, kKludgeTableMask);
}

TEST_F(KludgeTest, TheAreaLineRefersToAKnownArea) {
  AreaCatalog catalog;
  // The recogniser looks areas up through this global, so the test puts its own catalog there and
  // keeps the old pointer to restore.
  AreaCatalog* saved = g_area_catalog;
  g_area_catalog = &catalog;
  Area* area = new Area(new SepArea);
  area->driver->names.Build("FIDO.TEST", "", "");
  catalog.AppendArea(area);

  // The name is found although its case differs and blanks follow it: "fido.test  " refers to
  // FIDO.TEST.
  EXPECT_EQ(classify("AREA:fido.test  "), kKlArea);
  EXPECT_EQ(last_->kind, static_cast<uint32_t>(KindArea));
  // Pointers are compared here, not texts. The record borrows the area's string, so the area must
  // live for as long as this field is used.
  EXPECT_EQ(msg_->area_echoid, area->echoid()) << "a reference, not a copy";
  // Clears the reference from the first line; otherwise the null expected below could not be told
  // from a value left unchanged.
  ClearMessage(*msg_);
  EXPECT_EQ(classify("AREA:UNKNOWN"), kKlArea);
  // An area that is not in the catalog is no error: the line is still recognised as an AREA line,
  // just without a reference.
  EXPECT_EQ(msg_->area_echoid, nullptr);
  // The catalog is a local variable and ends with this function, so the global must stop pointing
  // to it first. The checks above are EXPECT and not ASSERT, so a failed one does not skip this
  // line.
  g_area_catalog = saved;
}

TEST_F(KludgeTest, RfcHeadersStoreTheirValues) {
  const std::vector<ValueCase> cases = {
      {"From with a quoted name", "From: \"John Doe\" <john@example.com>", kRfcFrom, KindRfcHeader,
       [](const MsgRecord& m) {
         // The raw field keeps quotes and brackets as written, while address and name are the
         // parts split from it.
         EXPECT_STREQ(m.raw_from, "\"John Doe\" <john@example.com>");
         EXPECT_STREQ(m.from_addr, "john@example.com");
         EXPECT_STREQ(m.realby, "John Doe");
       }},
      {"From with an encoded word", "From: =?ISO-8859-1?Q?J=F6rg_Ba?= <j@x.de>", kRfcFrom, KindRfcHeader,
       [](const MsgRecord& m) {
         // Raw here means not split, but encoded words are already decoded: "=F6" is the byte 0xF6
         // and the underscore a blank. The name is split with its word decoded too.
         EXPECT_STREQ(m.raw_from, "J\xF6rg Ba <j@x.de>");
         EXPECT_STREQ(m.realby, "J\xF6rg Ba");
       }},
      {"From without a name keeps the real name", "From: j@x.de", kRfcFrom, KindRfcHeader,
       [](const MsgRecord& m) {
         // An address without a name must not wipe a real name already in the record, so realby is
         // written only when there is one.
         EXPECT_STREQ(m.from_addr, "j@x.de");
         EXPECT_STREQ(m.realby, "Kept");
       },
       [](MsgRecord& m) { copy_bounded(m.realby, "Kept", sizeof m.realby); }},
      {"mailbox envelope line", "From john@example.com Tue Jan  5 12:00:00 1999", kRfcFromEnvelope, 0,
       [](const MsgRecord& m) {
         // The envelope line starts like the header but has a blank instead of ':'. It is
         // recognised so that it is not taken for a sender, and it stores neither the raw text nor
         // the address.
         EXPECT_STREQ(m.raw_from, "");
         EXPECT_STREQ(m.from_addr, "");
       }},
      {"To with a name in parentheses", "To: a@b.org (Alice)", kRfcTo, KindRfcHeader,
       [](const MsgRecord& m) {
         EXPECT_STREQ(m.raw_to, "a@b.org (Alice)");
         EXPECT_STREQ(m.to_addr, "a@b.org");
         EXPECT_STREQ(m.realto, "Alice");
       }},
      {"X-To", "X-To: Bob <bob@c.org>", kRfcXTo, KindRfcHeader,
       [](const MsgRecord& m) {
         // X-To fills the same address and name fields as To.
         EXPECT_STREQ(m.to_addr, "bob@c.org");
         EXPECT_STREQ(m.realto, "Bob");
       }},
      {"Cc appended", "Cc: c@d.org", kRfcCc, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.cc, "a@b.org, c@d.org"); },
       [](MsgRecord& m) { copy_bounded(m.cc, "a@b.org", sizeof m.cc); }},
      {"Bcc into an empty list", "Bcc: e@f.org", kRfcBcc, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.bcc, "e@f.org"); }},
      {"Subject", "Subject: Hello world", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "Hello world"); }},
      {"Subject of a file attach", "Subject: Hello world", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "FILE.ZIP"); },
       [](MsgRecord& m) {
         // The subject of a file attach holds the file name, so with this attribute set the header
         // must not replace it.
         m.attr.set(kAttrAtt);
         copy_bounded(m.subject, "FILE.ZIP", sizeof m.subject);
       }},
      {"Date", "Date: Tue, 5 Jan 99 12:34:56 +0100", kRfcDate, KindRfcHeader,
       [](const MsgRecord& m) {
         ytm t = seconds_to_tm(m.written);
         // tm_year counts from 1900, so the two-digit year 99 in the line is 1999.
         EXPECT_EQ(t.tm_year, 99);
         EXPECT_EQ(t.tm_mday, 5);
         EXPECT_EQ(t.tm_sec, 56);
       }},
      {"In-Reply-To", "In-Reply-To: <a@b>", kRfcInReplyTo, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.in_reply_to, "<a@b>"); }},
      {"References replaced", "References: <a@b> <c@d>", kRfcReferences, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.references, "<a@b> <c@d>"); },
       [](MsgRecord& m) { m.references = YSTRDUP("<old@x>"); }},
      {"Organization", "Organization: Example Org", kRfcOrganization, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.organization, "Example Org"); }},
      {"X-FTN-To", "X-FTN-To: Sysop", kRfcXFtnTo, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.realto, "Sysop"); }},
      {"X-Mailreader of this program", "X-Mailreader: Yelvar 1.0", kRfcXMailreader, KindRfcHeader,
       [](const MsgRecord& m) {
         // X-Mailreader serves as the PID of a header block: it fills pid and sets the marker for
         // this program's own messages in the same way.
         EXPECT_STREQ(m.pid, "Yelvar 1.0");
         EXPECT_EQ(own_message_marker, kOwnMessageMark);
       }},
      {"X-Newsreader", "X-Newsreader: tin", kRfcXNewsreader, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.pid, "tin"); }},
      {"Content-Type kind only", "Content-Type: text/plain; charset=iso-8859-1", kRfcContentType, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.charset, ""); }},
      {"Sender kind only", "Sender: x@y", kRfcSender, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.from_addr, ""); }},
      {"Lines without a kind", "Lines: 12", kRfcLines, 0, [](const MsgRecord&) {}},
      {"header names ignore case", "SUBJECT: Loud", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "Loud"); }},
      {"RFC prefix with a hyphen", "RFC-Subject: Gated", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "Gated"); }},
      {"RFC prefix in lower case", "rfcSubject: Joined", kRfcSubject, KindRfcHeader,
       [](const MsgRecord& m) { EXPECT_STREQ(m.subject, "Joined"); }},
  };
  // Only the RFC table is allowed, as for a header block. The last two cases show that an "RFC"
  // prefix, with a hyphen or joined to the name and in either case, is taken off before the
  // lookup.
  run(cases, kKludgeTableRfc);
}

TEST_F(KludgeTest, ReplyToIsStoredAlsoWithoutValuesAndCutsItsLine) {
  // The last argument asks for no values, yet the reply address is stored. Other headers store
  // nothing at this level, as the next test shows.
  EXPECT_EQ(classify("Reply-To: Bob <bob@x.org> (at work)", kKludgeTableRfc, 0), kRfcReplyTo);
  EXPECT_STREQ(msg_->replyto_addr, "bob@x.org");
  // Splitting the address works on the line's own text and ends it behind '>', so the comment in
  // parentheses is gone from the message line too.
  EXPECT_STREQ(last_->text, "Reply-To: Bob <bob@x.org>");
  EXPECT_EQ(last_->kind, static_cast<uint32_t>(KindRfcHeader));
  ClearMessage(*msg_);
  // The parentheses give a name but no address. The record was cleared before, so the empty field
  // shows that nothing of "nobody" was stored as an address.
  EXPECT_EQ(classify("Reply-To: (nobody)", kKludgeTableRfc, 0), kRfcReplyTo);
  EXPECT_STREQ(msg_->replyto_addr, "") << "an empty address is not stored";
}

TEST_F(KludgeTest, WithoutValuesOnlyTheBitsAreSet) {
  struct Case {
    const char* text;
    uint32_t mask;
    uint32_t kind;
  };
  // The lines hold valid values that other tests store at level 1, so each empty field below is
  // due to the level and not to the text.
  const Case cases[] = {
      {"MSGID: 1:2/3 abc", kKludgeTableMask, KindMsgId},
      {"INTL 1:2/3 4:5/6", kKludgeTableMask, KindIntl},
      {"PID: Yelvar", kKludgeTableMask, KindPid},
      {"Subject: x", kKludgeTableRfc, KindRfcHeader},
      {"Date: 5 Jan 99 12:00", kKludgeTableRfc, KindRfcHeader},
      {"From: a@b", kKludgeTableRfc, KindRfcHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The record is shared by the cases and cleared before each, so that a value found afterwards
    // belongs to the current line.
    ClearMessage(*msg_);
    classify(c.text, c.mask, 0);
    EXPECT_EQ(last_->kind, c.kind);
    // The line is still marked as a control line and given its kind; level 0 holds back the
    // values, not the recognition.
    EXPECT_EQ(last_->type & LineKludge, LineKludge);
    EXPECT_STREQ(msg_->msgid, "");
    EXPECT_STREQ(msg_->subject, "");
    EXPECT_STREQ(msg_->raw_from, "");
    EXPECT_EQ(msg_->dest.zone, 0);
    EXPECT_EQ(msg_->written, 0u);
    // "PID: Yelvar" would set the marker if values were asked for, so this global must stay blank
    // as well.
    EXPECT_EQ(own_message_marker, ' ');
  }
  // I51 has no value behind its name; the flag in the record is the whole of what it says, and it
  // is set at every level tried here.
  classify("I51", kKludgeTableMask, 0);
  EXPECT_EQ(msg_->i51, 1) << "the I51 flag is set anyway";
}

TEST_F(KludgeTest, NamesFoundInNoTable) {
  struct Case {
    const char* label;
    const char* text;
    uint32_t mask;
    uint32_t result;
    bool kludge;
  };
  // The cases keep only a pointer to this text, so the string must be a variable that outlives the
  // loop and not a temporary.
  const std::string long_name = std::string(300, 'N') + ": v";
  // For an unknown name the stop decides: ':' gives kKludgeUnknown, a blank or the end of the line
  // gives kKludgeNone. Names starting with "X-" or "Resent-" become kKludgeRfcExtension, but only
  // with ':' and with the RFC table allowed; without that table they are unknown like others.
  // "msgid" in lower case falls through because core rows compare exactly.
  const Case cases[] = {
      {"core names compare exactly", "msgid: 1:2/3 abc", kKludgeTableMask, kKludgeUnknown, false},
      {"unknown with ':'", "Whatever: x", kKludgeTableMask, kKludgeUnknown, false},
      {"unknown with a blank", "Whatever x", kKludgeTableMask, kKludgeNone, false},
      {"unknown alone", "Whatever", kKludgeTableMask, kKludgeNone, false},
      {"X- header in a header block", "X-Spam-Score: 0", kKludgeTableRfc, kKludgeRfcExtension, true},
      {"X- header as a control line", "X-Spam-Score: 0", kKludgeTableMask, kKludgeRfcExtension, true},
      {"X- header without RFC table", "X-Spam-Score: 0", kKludgeTableCore | kKludgeTableFtn, kKludgeUnknown, false},
      {"X- header with a blank", "X-Spam-Score 0", kKludgeTableRfc, kKludgeNone, false},
      {"Resent- header", "resent-from: a@b", kKludgeTableRfc, kKludgeRfcExtension, true},
      {"RFC and a blank", "RFC Date: 5 Jan 99 12:00", kKludgeTableMask, kKludgeNone, false},
      {"over-long name", long_name.c_str(), kKludgeTableMask, kKludgeUnknown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(classify(c.text, c.mask), c.result);
    // Of these results only the extension headers mark the line as a control line, and none of
    // them has a kind bit.
    EXPECT_EQ((last_->type & LineKludge) != 0, c.kludge);
    EXPECT_EQ(last_->kind, 0u);
  }
  // Looks back at the "RFC Date:" case: with a blank behind "RFC" the date must not have been read
  // into the record.
  EXPECT_EQ(msg_->written, 0u);
}

TEST_F(KludgeTest, ConfiguredPrefixes) {
  // A prefix matches the beginning of a name whatever its case, and is tried after the tables. The
  // checks below depend on this order.
  add_prefix("MSG");
  add_prefix("Via");
  // The core row compares exactly and misses "msgid", so the line reaches the prefixes, where
  // "MSG" matches. The result says only that the line is a control line, so no value is stored.
  EXPECT_EQ(classify("msgid: 1:2/3 abc"), kKludgePrefix) << "case ignored";
  EXPECT_EQ(last_->type & LineKludge, LineKludge);
  EXPECT_STREQ(msg_->msgid, "") << "nothing stored";
  // "VIAX" is not the row "Via", but it begins with the prefix of that name. A blank is enough as
  // the stop, while an unknown name with a blank is otherwise no control line.
  EXPECT_EQ(classify("VIAX something"), kKludgePrefix) << "no ':' needed";
  // The prefix must stand at the very start: "Msg" behind "X-" does not count, and the header rule
  // applies.
  EXPECT_EQ(classify("X-Msg: 1"), kKludgeRfcExtension);
  EXPECT_EQ(classify("MSGID: 1:2/3 abc"), kKlMsgId) << "a table row wins";
  // A name of 303 characters is too long for a table row, but its beginning is still compared with
  // the prefixes.
  EXPECT_EQ(classify("MSG" + std::string(300, 'X') + ": v"), kKludgePrefix) << "over-long name";

  // A line already marked keeps LineKludge and returns what the steps gave.
  MsgLine* marked = add_line("Whatever: x", LineKludge);
  // Without the mark the same text gives kKludgeUnknown, as in the test before; with LineKludge
  // set beforehand that last result is not used.
  EXPECT_EQ(ClassifyControlLine(*msg_, marked, marked->text, 1, kKludgeTableMask), kKludgeNone);
}

}  // namespace
