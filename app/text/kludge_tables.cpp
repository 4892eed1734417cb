// The four name tables and their lookup.

#include "app/text/kludge_tables.h"

#include <vector>

#include "yall/strutil.h"

namespace {

// Finds the identifier for the name that begins a control or header line, and the name for an
// identifier. FindKludgeName answers for the four arrays below through indexes by first character,
// which index_of builds once on the first lookup; a table at another address is scanned row by row
// under the same rules. KludgeIdName goes the other way, using the identifier's high bits to pick
// the array. In both directions the first fitting row wins, so the order of the rows is part of
// the result.
constexpr uint8_t kExact = kKludgeCaseSensitive;
// Leaves the case bit unset, so rows with this flag match in any case.
constexpr uint8_t kHeader = kKludgeNeedsColon;

bool same_name(const char* a, const char* b, bool exact) {
  for (; *a && *b; ++a, ++b) {
    if (exact ? *a != *b : to_upper_cp437(*a) != to_upper_cp437(*b)) return false;
  }
  // At least one text has ended here, so they are equal only if both have. "REPLY" against
  // "REPLYTO" compares the terminator with 'T' and fails: a mere beginning never matches.
  return *a == *b;
}

}  // namespace

// The closing row with the empty name is what stops the loops over this array; new rows go before
// it.
const KludgeDef kCoreKludges[] = {
    {"AREA", kKlArea, kExact},   {"INTL", kKlIntl, kExact},   {"FMPT", kKlFmpt, kExact},
    {"TOPT", kKlTopt, kExact},   {"MSGID", kKlMsgId, kExact}, {"REPLY", kKlReply, kExact},
    {"SEEN-BY", kKlSeenBy, kExact}, {"PATH", kKlPath, kExact}, {"", 0, 0},
};

// ENC can stand before ENCLFILE without hiding it, because whole names are compared.
const KludgeDef kFtnKludges[] = {
    {"CHARSET", kKlCharset, kExact},   {"CHRC", kKlChrc, kExact},         {"CHRS", kKlChrs, kExact},
    {"DOMAIN", kKlDomain, kExact},     {"EID", kKlEid, kExact},           {"ENC", kKlEnc, kExact},
    {"ENCLFILE", kKlEnclFile, kExact}, {"FLAGS", kKlFlags, kExact},       {"FWDFROM", kKlFwdFrom, kExact},
    {"FWDORIG", kKlFwdOrig, kExact},   {"FWDTO", kKlFwdTo, kExact},       {"FWDDEST", kKlFwdDest, kExact},
    {"FWDSUBJ", kKlFwdSubj, kExact},   {"FWDAREA", kKlFwdArea, kExact},   {"FWDMSGID", kKlFwdMsgId, kExact},
    {"I51", kKlI51, kExact},           {"MSGTO", kKlMsgTo, kExact},       {"PID", kKlPid, kExact},
    {"PTH", kKlPth, kExact},           {"REPLYADDR", kKlReplyAddr, kExact}, {"REPLYTO", kKlReplyTo, kExact},
    {"SPLIT", kKlSplit, kExact},       {"SPTH", kKlSpth, kExact},         {"TID", kKlTid, kExact},
    {"", 0, 0},
};

// Message-ID stands before Mailing-List; the two From rows in identifier
// order, so that "From:" is the header and "From " the envelope line.
const KludgeDef kRfcHeaders[] = {
    {"Also-Control", kRfcAlsoControl, kHeader},
    {"Apparently-To", kRfcApparentlyTo, kHeader},
    {"Approved", kRfcApproved, kHeader},
    {"Article-Names", kRfcArticleNames, kHeader},
    {"Article-Updates", kRfcArticleUpdates, kHeader},
    {"Bcc", kRfcBcc, kHeader},
    {"Cc", kRfcCc, kHeader},
    {"Comment", kRfcComment, kHeader},
    {"Comments", kRfcComments, kHeader},
    {"Content-Description", kRfcContentDescription, kHeader},
    {"Content-Disposition", kRfcContentDisposition, kHeader},
    {"Content-ID", kRfcContentId, kHeader},
    {"Content-Length", kRfcContentLength, kHeader},
    {"Content-Transfer-Encoding", kRfcContentTransferEncoding, kHeader},
    {"Content-Type", kRfcContentType, kHeader},
    {"Control", kRfcControl, kHeader},
    {"Date", kRfcDate, kHeader},
    {"Delivered-To", kRfcDeliveredTo, kHeader},
    {"Delivery-Date", kRfcDeliveryDate, kHeader},
    {"Distribution", kRfcDistribution, kHeader},
    {"Encrypted", kRfcEncrypted, kHeader},
    {"Errors-To", kRfcErrorsTo, kHeader},
    {"Expires", kRfcExpires, kHeader},
    {"Followup-To", kRfcFollowupTo, kHeader},
    {"From", kRfcFrom, kHeader},
    {"From", kRfcFromEnvelope, 0},
    {"In-Reply-To", kRfcInReplyTo, kHeader},
    {"Keywords", kRfcKeywords, kHeader},
    {"Lines", kRfcLines, kHeader},
    {"Message-ID", kRfcMessageId, kHeader},
    {"Mailing-List", kRfcMailingList, kHeader},
    {"MIME-Version", kRfcMimeVersion, kHeader},
    {"Newsgroups", kRfcNewsgroups, kHeader},
    {"News-Software", kRfcNewsSoftware, kHeader},
    {"NNTP-Posting-Host", kRfcNntpPostingHost, kHeader},
    {"NNTP-Posting-User", kRfcNntpPostingUser, kHeader},
    {"Old-Date", kRfcOldDate, kHeader},
    {"Organization", kRfcOrganization, kHeader},
    {"Originator", kRfcOriginator, kHeader},
    {"Path", kRfcPath, kHeader},
    {"Precedence", kRfcPrecedence, kHeader},
    {"Priority", kRfcPriority, kHeader},
    {"Received", kRfcReceived, kHeader},
    {"References", kRfcReferences, kHeader},
    {"Reply-To", kRfcReplyTo, kHeader},
    {"Return-Path", kRfcReturnPath, kHeader},
    {"Return-Receipt-To", kRfcReturnReceiptTo, kHeader},
    {"See-Also", kRfcSeeAlso, kHeader},
    {"Sender", kRfcSender, kHeader},
    {"Status", kRfcStatus, kHeader},
    {"Subject", kRfcSubject, kHeader},
    {"Summary", kRfcSummary, kHeader},
    {"Supersedes", kRfcSupersedes, kHeader},
    {"To", kRfcTo, kHeader},
    {"Version", kRfcVersion, kHeader},
    {"Xref", kRfcXref, kHeader},
    {"X-Charset", kRfcXCharset, kHeader},
    {"X-Char-Esc", kRfcXCharEsc, kHeader},
    {"X-FTN-To", kRfcXFtnTo, kHeader},
    {"X-Mailreader", kRfcXMailreader, kHeader},
    {"X-Newsreader", kRfcXNewsreader, kHeader},
    {"X-To", kRfcXTo, kHeader},
    {"#!", kRfcShebang, 0},
    {"", 0, 0},
};

// Original and Via have no flags, so "VIA" matches as well as "Via", whatever character stopped
// the name.
const KludgeDef kOtherKludges[] = {
    {"ACUPDATE", kKlAcUpdate, kExact}, {"CODEPAGE", kKlCodepage, kExact}, {"DESTADDR", kKlDestAddr, kExact},
    {"ENCRYPTION", kKlEncryption, kExact}, {"EOT", kKlEot, kExact},      {"GATECHK", kKlGateChk, kExact},
    {"GID", kKlGid, kExact},           {"GIF", kKlGif, kExact},           {"GMD", kKlGmd, kExact},
    {"GROUP", kKlGroup, kExact},       {"MOOD", kKlMood, kExact},         {"MSGSEQ", kKlMsgSeq, kExact},
    {"NOTE", kKlNote, kExact},         {"ORIGID", kKlOrigId, kExact},     {"Original", kKlOriginal, 0},
    {"ORIGREF", kKlOrigRef, kExact},   {"Recd", kKlRecd, kExact},         {"RFC", kKlRfc, kExact},
    {"RFD", kKlRfd, kExact},           {"RID", kKlRid, kExact},           {"SN", kKlSn, kExact},
    {"SOT", kKlSot, kExact},           {"TCL1", kKlTcl1, kExact},         {"TCL2", kKlTcl2, kExact},
    {"TZUTCINFO", kKlTzUtcInfo, kExact}, {"TZUTC", kKlTzUtc, kExact},     {"TZ", kKlTz, kExact},
    {"Via", kKlVia, 0},                {"XID", kKlXid, kExact},           {"", 0, 0},
};

// The order settles names known to two tables. With all tables selected, "PATH:" is the core
// control line, while "Path:" fails the exact comparison there and becomes the RFC header. Each
// mask must equal the high bit of its rows' identifiers, since KludgeIdName relies on it.
const KludgeTable kKludgeTables[4] = {
    {kKludgeTableCore, kCoreKludges},
    {kKludgeTableFtn, kFtnKludges},
    {kKludgeTableRfc, kRfcHeaders},
    {kKludgeTableOther, kOtherKludges},
};

namespace {

bool row_matches(const KludgeDef& row, const char* name, char stop) {
  if (!same_name(row.name, name, (row.flags & kKludgeCaseSensitive) != 0)) return false;
  // The stop character counts only for rows that need a colon: "Date" stopped by a blank is
  // refused here, "Via" stopped by a blank is accepted.
  return !(row.flags & kKludgeNeedsColon) || stop == ':';
}

// The rows of one of the four tables that a name's first character can
// match, by that character, in the table's order: a control line is looked
// up in all four tables, most of whose rows begin with other letters.
class FirstCharacterIndex {
 public:
  // Row numbers are appended in table order, so the first match in a bucket is also the first in
  // the table. In kRfcHeaders the buckets of 'F' and 'f' both hold 23, 24 and 25: Followup-To and
  // the two From rows.
  explicit FirstCharacterIndex(const KludgeDef* table) : table_(table) {
    for (uint16_t i = 0; table[i].name[0]; ++i) {
      const char first = table[i].name[0];
      const bool exact = (table[i].flags & kKludgeCaseSensitive) != 0;
      // Bucket 0 stays empty, so an empty name finds nothing, just as in a plain scan.
      for (int c = 1; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        if (exact ? ch == first : to_upper_cp437(ch) == to_upper_cp437(first)) rows_[c].push_back(i);
      }
    }
  }
  const KludgeDef* table() const { return table_; }
  uint32_t find(const char* name, char stop) const {
    // The cast keeps characters from 0x80 up from becoming negative subscripts where char is
    // signed. The bucket only narrows the choice; row_matches still compares the whole name.
    for (uint16_t i : rows_[static_cast<unsigned char>(name[0])])
      if (row_matches(table_[i], name, stop)) return table_[i].id;
    return 0;
  }

 private:
  const KludgeDef* table_;
  std::vector<uint16_t> rows_[256];
};

// Tables are told apart by address, not content, so a copy of one of the four gets null and
// FindKludgeName scans it instead.
const FirstCharacterIndex* index_of(const KludgeDef* table) {
  // Being static, the indexes are built on the first call and live until the program ends, so the
  // returned pointer stays valid.
  static const FirstCharacterIndex indexes[] = {FirstCharacterIndex(kCoreKludges), FirstCharacterIndex(kFtnKludges),
                                                FirstCharacterIndex(kRfcHeaders), FirstCharacterIndex(kOtherKludges)};
  for (const FirstCharacterIndex& index : indexes)
    if (index.table() == table) return &index;
  return nullptr;
}

}  // namespace

uint32_t FindKludgeName(const KludgeDef* table, const char* name, char stop) {
  if (!table || !name) return 0;
  if (const FirstCharacterIndex* index = index_of(table)) return index->find(name, stop);
  // Repeats the rules of row_matches; a change to one must be made in the other, or the result
  // would depend on which table is asked. A failed colon test moves on to the next row, so a later
  // row of the same name can still match.
  for (const KludgeDef* row = table; row->name[0]; ++row) {
    if (!same_name(row->name, name, (row->flags & kKludgeCaseSensitive) != 0)) continue;
    if ((row->flags & kKludgeNeedsColon) && stop != ':') continue;
    return row->id;
  }
  return 0;
}

const char* KludgeIdName(uint32_t id) {
  for (const KludgeTable& table : kKludgeTables) {
    // The small results 1 to 3 carry no table bit, so they skip all four tables and give the empty
    // text. 0x401A has only the RFC bit and gives "From", as does 0x4019.
    if (!(id & table.mask)) continue;
    for (const KludgeDef* row = table.rows; row->name[0]; ++row)
      if (row->id == id) return row->name;
  }
  return "";
}
