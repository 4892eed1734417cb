#pragma once
// The handlers that the keyword rows from ADDRESS to the editor keywords
// name, by the file that holds them. Each reads its value from the reader's
// current value.

// keywords_address.cpp: own addresses, address macros and rules.
void CfgAddressKeyword();
void CfgAutoAddressEntry();
void CfgHeaderShortcut();
void CfgOwnAddressRule();
void CfgBestAddressPerArea();

// keywords_areas.cpp: area selection, patterns, the area list.
void CfgAreaReaderPath();
void CfgAuxNumber();
void CfgForeignEchoidStyle();
void CfgAreaExclude();
void CfgAreaInclude();
void CfgEmailAreaPatterns();
void CfgNewsAreaPatterns();
void CfgAreaListWidth();
void CfgAreaColumnLayout();
void CfgAreaOrderSpec();
void CfgAreaListUnread();
void CfgAreaPath();
void CfgPersonalScanAreas();
void CfgPersonalScanSkip();
void CfgPersonalScanAdd();
void CfgAreaROnlyWarn();
void CfgAreaAlias();
void CfgAreaScan();
void CfgStartScanSkip();
void CfgStartScanAdd();
void CfgOrderAfterScan();
void CfgOpeningArea();
void CfgKindRanking();
void CfgBSettingNumber();

// keywords_compose.cpp: targets of copies, replies and requests,
// attributes and control information of new messages.
void CfgCopySkipPicker();
void CfgCopyTargetArea();
void CfgCopySourceLine();
void CfgRequestSkipPicker();
void CfgAreaFreq();
void CfgReplyFollowsAreaLine();
void CfgAreaReply();
void CfgAreaCopy();
void CfgAttachedFilesDir();
void CfgDefaultFlagsAttach();
void CfgDefaultFlagsCopy();
void CfgDefaultFlagsReceipt();
void CfgDefaultFlagsEcho();
void CfgDefaultFlagsEmail();
void CfgDefaultFlagsRequest();
void CfgDefaultFlagsLocal();
void CfgDefaultFlagsNet();
void CfgDefaultFlagsNewsgroup();
void CfgAttributes();
void CfgCopyListHandling();
void CfgReceiptAnswerMode();
void CfgReceiptTextFile();
void CfgRandomTextPath();
void CfgCrosspostHandling();
void CfgCtlInfo();
void CfgCtlInfoEcho();
void CfgCtlInfoEmail();
void CfgCtlInfoLocal();
void CfgCtlInfoNet();
void CfgCtlInfoNews();

// keywords_display.cpp: colours, header view, lists, sounds.
void CfgBeepPersonal();
void CfgColourScheme();
void CfgShowAttachSizes();
void CfgDispHdrDate();
void CfgDispHdrName();
void CfgDispHdrNode();
void CfgListBarPosition();
void CfgViewerMargin();
void CfgShowTextSize();
void CfgShowBoardNumber();
void CfgTabWidth();

// keywords_editor.cpp: the editor settings.
void CfgEditAttachSubj();
void CfgEditorSaveInterval();
void CfgEditFlag02();
void CfgEditorReturnMark();
void CfgEditorBlankMark();
void CfgEditComment();
void CfgEditTrigger();
void CfgEditFlag04();
void CfgEditInsert();
void CfgEditHardMark();
void CfgEditorKeepReturns();
void CfgEditFlag20();
void CfgEditHeaderName();
void CfgEditHeaderNode();
void CfgEditAttrHelp();
void CfgEditorMenuMask();
void CfgEditorBuiltin();
void CfgEditWidth();
void CfgEditFlagB01();
void CfgEditFlagB02();
void CfgEditMaxSize();
void CfgEditor();
void CfgEditFile();
void CfgEditorRightMargin();
void CfgEditQuoteMode();
void CfgEditorAskSave();
void CfgEditorSaveAction();
void CfgEditSepChar();
void CfgEditSpellCheck();
void CfgEditUndelete();
