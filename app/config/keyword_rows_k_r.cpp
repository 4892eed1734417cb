// Keyword rows of the handlers from the control-line names to the
// reply-linking keywords. The handlers live by concern in the
// keywords_*.cpp files that keyword_handlers_k_r.h names; group blocks'
// MEMBERPATTERNS in group_block.cpp.

#include "app/config/group_block.h"
#include "app/config/keyword_table.h"
#include "app/config/keyword_handlers_k_r.h"

namespace {

// Ties the keywords of this family to named handlers; no value is stored here. The index takes the
// rows through KeywordRowsKtoR and files second-stage ones by the first letter of the name, so
// EXTRACONTROLNAME lies under E and ALIASNAME under A, beside rows of other families. An older
// checksum carries the same function pointer as the keyword above it, so both spellings behave
// alike. NODEFDPATH and NODEFDPATH2 also share a handler, which gets no argument to tell it which
// one was read. A null handler marks a keyword that is accepted and does nothing.
constexpr KeywordRow kRows[] = {
    // Lists.
    Keyword("EXTRACONTROLNAME", CfgExtraControlName),
    Keyword("MAILLISTAREA", CfgMailListArea),
    Keyword("MAILINGLISTNAMED", CfgMailingListNamed),
    Keyword("PATHTRANSLATION", CfgPathTranslation),
    OlderForm(0xCC49, CfgPathTranslation),
    Keyword("MEMBERPATTERNS", CfgMemberPatterns),
    OlderForm(0xD095, CfgMemberPatterns),
    Keyword("ORIGIN", CfgOrigin),

    // Per-area settings and the message list.
    Keyword("LOADLANGUAGE", CfgLoadLanguage),
    Keyword("LISTDATECOLUMN", CfgListDateColumn),
    Keyword("LISTHEADERSONLY", CfgListHeadersOnly),
    OlderForm(0xCBF8, CfgListHeadersOnly),
    Keyword("LISTONENTRY", CfgListOnEntry),
    OlderForm(0xAABE, CfgListOnEntry),
    Keyword("MSGLISTPREVIEW", CfgMsgListPreview),
    Keyword("LISTSUBJECTSPAN", CfgListSubjectSpan),
    Keyword("ALIASNAME", CfgAliasName),
    Keyword("NETWORKLABEL", CfgNetworkLabel),
    Keyword("ORGANIZATION", CfgOrganization),
    Keyword("WRITEFILENAME", CfgWriteFileName),
    OlderForm(0x6A7B, CfgWriteFileName),
    Keyword("PLAY", CfgPlay),
    OlderKeyword("OLDNETTEARLINE", CfgOldNetTearline),

    // Files, modes and message-base settings.
    Keyword("LOGTEXTFILE", CfgLogTextFile),
    OlderForm(0xA4CF, CfgLogTextFile),
    Keyword("LOGSTYLE", CfgLogStyle),
    Keyword("MARKMODE", CfgMarkMode),
    Keyword("SHORTCUTFILE", CfgShortcutFile),
    OlderForm(0x8A87, CfgShortcutFile),
    Keyword("OUTGOINGDIR", CfgOutgoingDir),
    Keyword("OVERLAYSWAP", CfgOverlaySwap),
    OlderKeyword("OLDSWAPEMS", CfgOldSwapEms),
    OlderKeyword("OLDSWAPEXT", CfgOldSwapExt),
    Keyword("PCBOARDMODE", CfgPcboardMode),
    Keyword("PCBOARDPATH", CfgPcboardPath),
    Keyword("PCBOARDUSERINDEX", CfgPcboardUserIndex),
    Keyword("PERSONALSCANOPTIONS", CfgPersonalScanOptions),
    Keyword("RAUSERBASE2", CfgRaUserbase2),
    Keyword("REPLYCHAINSTYLE", CfgReplyChainStyle),
    Keyword("REPLYLINKSCAN", CfgReplyLinkScan),

    // Nodelists.
    Keyword("NODELIST", nullptr),  // accepted and ignored
    Keyword("NODEINDEXDIR", CfgNodeIndexDir),
    Keyword("NODEFDPATH", CfgNodeFdPath),
    Keyword("NODEFDPATH2", CfgNodeFdPath),
    Keyword("NODEV7PATH", CfgNodeV7Path),
    Keyword("NODEFLAGLABEL", CfgNodeFlagLabel),
    Keyword("NODEUSERFLAGLABEL", CfgNodeUserFlagLabel),

    // Printing and quoting.
    Keyword("PRINTERDEVICE", CfgPrinterDevice),
    Keyword("PRINTERSETUPCODES", CfgPrinterSetupCodes),
    Keyword("PRINTLINESPERPAGE", CfgPrintLinesPerPage),
    Keyword("PRINTLINEWIDTH", CfgPrintLineWidth),
    Keyword("PRINTERRESETCODES", CfgPrinterResetCodes),
    Keyword("QUOTEHOLDFILE", CfgQuoteHoldFile),
    Keyword("QUOTEHOLDMODE", CfgQuoteHoldMode),
    Keyword("QUOTEMARKERS", CfgQuoteMarkers),
    Keyword("QUOTEWIDTH", CfgQuoteWidth),
    Keyword("QUOTEPREFIX", CfgQuotePrefix),
    Keyword("QUOTEWRAP", CfgQuoteWrap),

    // The QWK setup.
    Keyword("QWKFAILEDAREA", CfgQwkFailedArea),
    Keyword("QWKCONFERENCE", CfgQwkConference),
    Keyword("QWKOUTDIR", CfgQwkOutDir),
    Keyword("QWKINDIR", CfgQwkInDir),
    Keyword("QWKBBSENTRY", CfgQwkBbsEntry),
    Keyword("QWKAFTERIMPORT", CfgQwkAfterImport),
    Keyword("QWKAREALOG", CfgQwkAreaLog),

    // Older keywords read and dropped.
    OlderKeyword("OLDEMPTY4", nullptr),
    OlderKeyword("OLDEMPTY5", nullptr),
    OlderKeyword("OLDEMPTY6", nullptr),
    OlderKeyword("OLDEMPTY7", nullptr),
    OlderKeyword("OLDEMPTY8", nullptr),
};

}  // namespace

// Within an arm, and among the older forms, a checksum should belong to one row across all
// families. The index sorts stably and its search stops at the first match, so of two rows with
// equal checksums the one listed first is found and the other is not. Between families the order
// in families() decides: these rows come after those of KeywordRowsEtoK and before those of
// KeywordRowsRtoZ. The same checksum under two different arms does no harm, since each arm is
// searched by itself.
std::span<const KeywordRow> KeywordRowsKtoR() { return kRows; }
