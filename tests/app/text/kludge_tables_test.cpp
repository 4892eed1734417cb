// The four name tables: every name at its identifier, in the search order,
// with the case and ':' rules of its row, recognised by ClassifyControlLine.

#include "app/text/kludge_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/text/kludges.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// Holds the name tables against a hand-written list and against the recogniser. The list gives
// each table's first identifier and its names in identifier order, so the name at index i must
// belong to first + i. One test follows the list through KludgeIdName; another goes the opposite
// way, from each table row and its flags to FindKludgeName and ClassifyControlLine. The remaining
// tests pin the search order, lookups that must find nothing, and the table mask. The classify
// helper builds and frees its own record and line, so cases share neither.
struct TableNames {
  const char* label;
  uint32_t first;
  std::vector<const char*> names;  // in identifier order
};

// The four entries must stand in the order of kKludgeTables, because the test pairs them by index.
// Position fixes the identifier: INTL is second in a list starting at 0x1001, so it must be
// 0x1002. "From" stands twice on purpose, at 0x4019 and 0x401A, since the header and the mailbox
// envelope line have separate identifiers.
const TableNames kExpected[] = {
    {"core FTN", 0x1001, {"AREA", "INTL", "FMPT", "TOPT", "MSGID", "REPLY", "SEEN-BY", "PATH"}},
    {"further FTN", 0x2001,
     {"CHARSET", "CHRC", "CHRS", "DOMAIN", "EID", "ENC", "ENCLFILE", "FLAGS", "FWDFROM", "FWDORIG", "FWDTO",
      "FWDDEST", "FWDSUBJ", "FWDAREA", "FWDMSGID", "I51", "MSGTO", "PID", "PTH", "REPLYADDR", "REPLYTO", "SPLIT",
      "SPTH", "TID"}},
    {"RFC", 0x4001,
     {"Also-Control", "Apparently-To", "Approved", "Article-Names", "Article-Updates", "Bcc", "Cc", "Comment",
      "Comments", "Content-Description", "Content-Disposition", "Content-ID", "Content-Length",
      "Content-Transfer-Encoding", "Content-Type", "Control", "Date", "Delivered-To", "Delivery-Date",
      "Distribution", "Encrypted", "Errors-To", "Expires", "Followup-To", "From", "From", "In-Reply-To",
      "Keywords", "Lines", "Mailing-List", "Message-ID", "MIME-Version", "Newsgroups", "News-Software",
      "NNTP-Posting-Host", "NNTP-Posting-User", "Old-Date", "Organization", "Originator", "Path", "Precedence",
      "Priority", "Received", "References", "Reply-To", "Return-Path", "Return-Receipt-To", "See-Also", "Sender",
      "Status", "Subject", "Summary", "Supersedes", "To", "Version", "Xref", "X-Charset", "X-Char-Esc",
      "X-FTN-To", "X-Mailreader", "X-Newsreader", "X-To", "#!"}},
    {"other FTN", 0x8001,
     {"ACUPDATE", "CODEPAGE", "DESTADDR", "ENCRYPTION", "EOT", "GATECHK", "GID", "GIF", "GMD", "GROUP", "MOOD",
      "MSGSEQ", "NOTE", "ORIGID", "Original", "ORIGREF", "Recd", "RFC", "RFD", "RID", "SN", "SOT", "TCL1", "TCL2",
      "TZUTCINFO", "TZUTC", "TZ", "Via", "XID"}},
};

// A table carries no length; a row with an empty name ends it and is not counted.
size_t rows(const KludgeDef* table) {
  size_t n = 0;
  while (table[n].name[0]) ++n;
  return n;
}

std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// What a line of this text is recognised as, with every table allowed.
uint32_t classify(const std::string& text, uint32_t mask = kKludgeTableMask) {
  MsgRecord* msg = NewMsgRecord();
  MsgLine* line = AppendTextLine(nullptr, text.c_str());
  // Level 0 asks for no values to be stored; only the identifier matters here. It is a plain
  // number, so it outlives the line and the record freed next.
  uint32_t id = ClassifyControlLine(*msg, line, line->text, 0, mask);
  FreeMsgLines(line);
  FreeMsgRecord(msg);
  return id;
}

TEST(KludgeTables, EveryNameAtItsIdentifier) {
  for (int t = 0; t < 4; ++t) {
    const TableNames& expected = kExpected[t];
    SCOPED_TRACE(expected.label);
    const KludgeDef* table = kKludgeTables[t].rows;
    // The top hexadecimal digit of an identifier is its table's mask bit: 0x2001 & 0xF000 gives
    // 0x2000.
    EXPECT_EQ(kKludgeTables[t].mask, expected.first & 0xF000);
    // The loop below runs over the expected names, so a surplus row in the table would go
    // unnoticed without this count.
    ASSERT_EQ(rows(table), expected.names.size());
    for (size_t i = 0; i < expected.names.size(); ++i)
      EXPECT_STREQ(KludgeIdName(expected.first + static_cast<uint32_t>(i)), expected.names[i]) << i;
  }
  // The eight core names end at 0x1008, so 0x1009 is the first identifier without a row. The
  // result must be an empty string, as a null pointer would fail the comparison.
  EXPECT_STREQ(KludgeIdName(0x1009), "");
  EXPECT_STREQ(KludgeIdName(kKludgePrefix), "");
}

// Identifier order is the other way round, Mailing-List at 0x401E and Message-ID at 0x401F. Rows
// therefore need not stand in identifier order, and sorting them that way would break this test.
TEST(KludgeTables, MessageIdStandsBeforeMailingList) {
  size_t message_id = 0, mailing_list = 0;
  for (size_t i = 0; kRfcHeaders[i].name[0]; ++i) {
    if (kRfcHeaders[i].id == kRfcMessageId) message_id = i;
    if (kRfcHeaders[i].id == kRfcMailingList) mailing_list = i;
  }
  EXPECT_LT(message_id, mailing_list);
}

// Each row found by its own name, with the case and stop its flags ask for;
// a row compared exactly is not found in lower case, a row that needs ':'
// not with a blank.
TEST(KludgeTables, EveryRowRecognisedWithItsRules) {
  for (const KludgeTable& table : kKludgeTables) {
    for (const KludgeDef* row = table.rows; row->name[0]; ++row) {
      SCOPED_TRACE(row->name);
      const std::string name = row->name;
      const bool colon = row->flags & kKludgeNeedsColon;
      const bool exact = row->flags & kKludgeCaseSensitive;
      if (row->id == kKlRfc) {
        // "RFC" and a blank is the prefix of a header behind it.
        EXPECT_EQ(classify("RFC value", table.mask), kKludgeNone);
        // With ':' or the end of the line behind it, "RFC" is an ordinary row again. The general
        // checks are skipped, as they expect a blank to find it too.
        EXPECT_EQ(classify("RFC:value", table.mask), kKlRfc);
        EXPECT_EQ(classify("RFC", table.mask), kKlRfc);
        continue;
      }
      EXPECT_EQ(FindKludgeName(table.rows, name.c_str(), colon ? ':' : ' '), row->id);
      EXPECT_EQ(classify(name + (colon ? ": value" : " value"), table.mask), row->id);
      // Both "From" rows share one name and differ in the stop: a blank finds the envelope row,
      // ':' the header row. The envelope row's own name with ':' must therefore give kRfcFrom.
      EXPECT_EQ(classify(name + ":value", table.mask), row->id == kRfcFromEnvelope ? kRfcFrom : row->id);
      if (colon) {
        // Compared with the row's identifier and not with 0, because "From" and a blank does find
        // a row, the envelope one.
        EXPECT_NE(FindKludgeName(table.rows, name.c_str(), ' '), row->id);
      }
      // A name without capitals, such as "#!", has no separate lower-case form to look up.
      if (lower(name) == name) continue;
      // The stop ':' suits rows with and without kKludgeNeedsColon, so a failed lookup can come
      // only from the comparison of case.
      const uint32_t in_lower = FindKludgeName(table.rows, lower(name).c_str(), ':');
      if (exact) {
        EXPECT_EQ(in_lower, 0u);
      } else {
        EXPECT_EQ(in_lower, row->id == kRfcFromEnvelope ? kRfcFrom : row->id);
      }
    }
  }
}

// The empty name must not match the empty name of the closing row. "ARE" and "AREAS" show that the
// whole name is compared, neither a beginning of it nor a longer word.
TEST(KludgeTables, DegenerateLookups) {
  EXPECT_EQ(FindKludgeName(nullptr, "AREA", ':'), 0u);
  EXPECT_EQ(FindKludgeName(kCoreKludges, nullptr, ':'), 0u);
  EXPECT_EQ(FindKludgeName(kCoreKludges, "", ':'), 0u);
  EXPECT_EQ(FindKludgeName(kCoreKludges, "ARE", ':'), 0u);
  EXPECT_EQ(FindKludgeName(kCoreKludges, "AREAS", ':'), 0u);
}

TEST(KludgeTables, TheMaskSelectsTheTables) {
  struct Case {
    const char* label;
    const char* text;
    uint32_t mask;
    uint32_t id;
  };
  // The same text gives different rows under different masks: "PATH" is the core row when all
  // tables are allowed, but the RFC row "Path" when only that table is. A name whose table is not
  // selected gives kKludgeUnknown with ':' and kKludgeNone with a blank.
  const Case cases[] = {
      {"core only", "MSGID: 1:2/3 abc", kKludgeTableCore, kKlMsgId},
      {"core not selected", "MSGID: 1:2/3 abc", kKludgeTableFtn | kKludgeTableOther, kKludgeUnknown},
      {"FTN header name as RFC", "Path: a!b", kKludgeTableRfc, kRfcPath},
      {"core PATH before the RFC row", "PATH: 2:5020/1", kKludgeTableMask, kKlPath},
      {"RFC rows ignore case", "PATH: x", kKludgeTableRfc, kRfcPath},
      {"other table", "TZUTC: 0100", kKludgeTableOther, kKlTzUtc},
      {"other table not selected", "TZUTC 0100", kKludgeTableRfc, kKludgeNone},
  };
  for (const Case& c : cases) EXPECT_EQ(classify(c.text, c.mask), c.id) << c.label;
}

}  // namespace
