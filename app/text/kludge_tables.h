#pragma once
// The names of the machine-readable lines of a message text, as data: four
// tables of FTN control-line names and RFC 822 header names, searched in
// the order core FTN, further FTN, RFC headers, other known control lines.
// Recognition (kludges.h) classifies a line by the first row that knows its
// name; the identifier's high bits say which table the row comes from.

#include <cstdint>

// KludgeId: a row's identifier, or one of the small results of
// ClassifyControlLine (kludges.h).
enum KludgeId : uint32_t {
  kKludgeNone = 0,          // not a control line of any kind
  kKludgeUnknown = 1,       // found nowhere, the name ended with ':'
  kKludgePrefix = 2,        // begins with a configured kludge prefix
  kKludgeRfcExtension = 3,  // an "X-" or "Resent-" header found in no table

  // The tables' bits, which are also the masks that select them.
  kKludgeTableCore = 0x1000,
  kKludgeTableFtn = 0x2000,
  kKludgeTableRfc = 0x4000,
  kKludgeTableOther = 0x8000,
  kKludgeTableMask = 0xF000,

  // 1: core FTN control lines.
  kKlArea = 0x1001, kKlIntl, kKlFmpt, kKlTopt, kKlMsgId, kKlReply, kKlSeenBy, kKlPath,

  // 2: further FTN control lines.
  kKlCharset = 0x2001, kKlChrc, kKlChrs, kKlDomain, kKlEid, kKlEnc, kKlEnclFile, kKlFlags,
  kKlFwdFrom, kKlFwdOrig, kKlFwdTo, kKlFwdDest, kKlFwdSubj, kKlFwdArea, kKlFwdMsgId, kKlI51,
  kKlMsgTo, kKlPid, kKlPth, kKlReplyAddr, kKlReplyTo, kKlSplit, kKlSpth, kKlTid,

  // 3: RFC headers.
  kRfcAlsoControl = 0x4001, kRfcApparentlyTo, kRfcApproved, kRfcArticleNames, kRfcArticleUpdates,
  kRfcBcc, kRfcCc, kRfcComment, kRfcComments, kRfcContentDescription, kRfcContentDisposition,
  kRfcContentId, kRfcContentLength, kRfcContentTransferEncoding, kRfcContentType, kRfcControl,
  kRfcDate, kRfcDeliveredTo, kRfcDeliveryDate, kRfcDistribution, kRfcEncrypted, kRfcErrorsTo,
  kRfcExpires, kRfcFollowupTo,
  kRfcFrom,          // "From:"
  kRfcFromEnvelope,  // "From " of a mailbox: the envelope line
  kRfcInReplyTo, kRfcKeywords, kRfcLines, kRfcMailingList, kRfcMessageId, kRfcMimeVersion,
  kRfcNewsgroups, kRfcNewsSoftware, kRfcNntpPostingHost, kRfcNntpPostingUser, kRfcOldDate,
  kRfcOrganization, kRfcOriginator, kRfcPath, kRfcPrecedence, kRfcPriority, kRfcReceived,
  kRfcReferences, kRfcReplyTo, kRfcReturnPath, kRfcReturnReceiptTo, kRfcSeeAlso, kRfcSender,
  kRfcStatus, kRfcSubject, kRfcSummary, kRfcSupersedes, kRfcTo, kRfcVersion, kRfcXref,
  kRfcXCharset, kRfcXCharEsc, kRfcXFtnTo, kRfcXMailreader, kRfcXNewsreader, kRfcXTo,
  kRfcShebang,  // "#!" of a news batch
  kRfcLast = kRfcShebang,

  // 4: other known control lines.
  kKlAcUpdate = 0x8001, kKlCodepage, kKlDestAddr, kKlEncryption, kKlEot, kKlGateChk, kKlGid,
  kKlGif, kKlGmd, kKlGroup, kKlMood, kKlMsgSeq, kKlNote, kKlOrigId, kKlOriginal, kKlOrigRef,
  kKlRecd, kKlRfc, kKlRfd, kKlRid, kKlSn, kKlSot, kKlTcl1, kKlTcl2, kKlTzUtcInfo, kKlTzUtc,
  kKlTz, kKlVia, kKlXid,
};
static_assert(kKlPath == 0x1008 && kKlTid == 0x2018 && kRfcLast == 0x403F && kKlXid == 0x801D);
static_assert(kRfcFrom == 0x4019 && kRfcMailingList == 0x401E && kRfcMessageId == 0x401F);

// Match flags of a row.
enum : uint8_t {
  kKludgeNeedsColon = 1,     // the name must be followed by ':'
  kKludgeCaseSensitive = 2,  // compared exactly; without it case is ignored
};

// One row of a name table. A table ends with a row whose name is empty.
struct KludgeDef {
  const char* name;
  uint32_t id;
  uint8_t flags;
};

// The four tables, in the order they are searched, with the mask bit that
// selects each.
struct KludgeTable {
  uint32_t mask;
  const KludgeDef* rows;
};
extern const KludgeDef kCoreKludges[];    // 0x1001-0x1008, case-sensitive
extern const KludgeDef kFtnKludges[];     // 0x2001-0x2018, case-sensitive
extern const KludgeDef kRfcHeaders[];     // 0x4001-0x403F, case ignored, ':' needed
extern const KludgeDef kOtherKludges[];   // 0x8001-0x801D, case-sensitive
extern const KludgeTable kKludgeTables[4];

// The identifier of the first row whose name equals name (exactly with
// kKludgeCaseSensitive, else ignoring case) and, for a row with
// kKludgeNeedsColon, whose stop character (the one that ended the name in
// the line) is ':'; 0 when no row matches. A null table or name gives 0.
uint32_t FindKludgeName(const KludgeDef* table, const char* name, char stop);
// The name of an identifier's row ("" for any other value).
const char* KludgeIdName(uint32_t id);
