#pragma once
// The handlers of the keywords from the control-line names to the
// reply-linking keywords; keyword_rows_k_r.cpp lists them as rows. Each reads
// the reader's current value and may change it in place.

// Lists: control-line names, mailing lists, path mappings, origins
// (keywords_lists.cpp).
void CfgExtraControlName();
void CfgMailListArea();
void CfgMailingListNamed();
void CfgPathTranslation();
void CfgOrigin();

// Per-area settings and the message list (keywords_area_defaults.cpp).
void CfgLoadLanguage();
void CfgListDateColumn();
void CfgListHeadersOnly();
void CfgListOnEntry();
void CfgMsgListPreview();
void CfgListSubjectSpan();
void CfgAliasName();
void CfgNetworkLabel();
void CfgOrganization();
void CfgWriteFileName();
void CfgPlay();
void CfgOldNetTearline();

// Files, modes and message-base settings (keywords_files_modes.cpp).
void CfgLogTextFile();
void CfgLogStyle();
void CfgMarkMode();
void CfgShortcutFile();
void CfgOutgoingDir();
void CfgOverlaySwap();
void CfgOldSwapEms();
void CfgOldSwapExt();
void CfgPcboardMode();
void CfgPcboardPath();
void CfgPcboardUserIndex();
void CfgPersonalScanOptions();
void CfgRaUserbase2();
void CfgReplyChainStyle();
void CfgReplyLinkScan();

// Nodelist index directories and flag labels (keywords_nodelist.cpp).
void CfgNodeIndexDir();
void CfgNodeFdPath();
void CfgNodeV7Path();
void CfgNodeFlagLabel();
void CfgNodeUserFlagLabel();

// Printing and quoting (keywords_print_quote.cpp).
void CfgPrinterDevice();
void CfgPrinterSetupCodes();
void CfgPrinterResetCodes();
void CfgPrintLinesPerPage();
void CfgPrintLineWidth();
void CfgQuoteHoldFile();
void CfgQuoteHoldMode();
void CfgQuoteMarkers();
void CfgQuoteWidth();
void CfgQuotePrefix();
void CfgQuoteWrap();

// The QWK setup (keywords_qwk.cpp).
void CfgQwkFailedArea();
void CfgQwkConference();
void CfgQwkOutDir();
void CfgQwkInDir();
void CfgQwkBbsEntry();
void CfgQwkAfterImport();
void CfgQwkAreaLog();
