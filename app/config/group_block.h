#pragma once
// Group blocks of the configuration: GROUP starts one, MEMBERPATTERNS adds
// the echo-id patterns of its areas, ENDOFGROUP ends it. While a block is
// open, the group-capable keywords store their value as an item of the
// current group instead of setting the configuration record (a block left
// open runs on across includes into the group file). The item's bytes go to
// the group-item file that the first GROUP of the run creates.

#include <cstdint>

// The item types of the group store, by the keyword that stores them.
enum GroupItemId : int32_t {
  kItemAddress,              // ADDRESS, AKA: 51-byte address entry
  kItemBestAddressPerArea,   // u32
  kItemCopySourceLine,       // u32
  kItemCopySkipPicker,       // u32
  kItemCopyTargetArea,       // text
  kItemRequestSkipPicker,    // u32
  kItemAreaFreq,             // text
  kItemReplyFollowsAreaLine, // u32
  kItemAreaReply,            // text
  kItemAttributes,           // text
  kItemCtlInfo,              // u32
  kItemEditFlag20,           // u32
  kItemEditFlagB02,          // u32
  kItemEditQuoteMode,        // u32
  kItemAskTemplateAlways,    // u32
  kItemGif,                  // text
  kItemImportDefaultFile,    // text
  kItemOwnInternetAddress,   // text
  kItemMailGateway,          // 44-byte gate entry
  kItemRfcMessageIds,        // u32
  kItemInternetRfc,          // u32
  kItemLoadLanguage,         // text
  kItemListDateColumn,       // u32
  kItemListHeadersOnly,      // u32
  kItemListOnEntry,          // u32
  kItemMsgListPreview,       // u32
  kItemListSubjectSpan,      // u32
  kItemNetworkLabel,         // text
  kItemAliasName,            // text
  kItemOrganization,         // text
  kItemOrigin,               // text
  kItemWriteFileName,        // text
  kItemPlay,                 // text
  kItemQuoteHoldFile,        // text
  kItemQuoteMarkers,         // text
  kItemQuotePrefix,          // text
  kItemQuoteWrap,            // u32
  kItemDefaultSearch,        // text
  kItemUnused38,
  kItemTagline,              // text
  kItemTaglinePrefix,        // one byte
  kItemTaglineSource,        // text
  kItemTaglinesOn,           // u32
  kItemTearline,             // text
  kItemTemplate,             // text
  kItemTemplateByAddress,    // u32
  kItemTwitHandling,         // u32
  kItemUseAreaSwitch,        // u32
  kItemUserName,             // text
  kItemShowUnknownLines,     // u32
  kItemShowControlLines,     // u32
  kItemShowAllQuotes,        // u32
  kItemWriteToName,          // text
  kItemXlatExport,           // text
  kItemXlatImport,           // text
  kGroupItemIdCount
};
static_assert(kGroupItemIdCount == 55);

// True while a group block is open.
bool InGroupBlock();
// Inside a group block: stores the bytes as an item of the current group
// and returns true, and the handler leaves the record alone. Outside a
// block: false, and the handler sets its field as usual.
bool StoreGroupItem(GroupItemId id, const void* bytes, int32_t size);
// A text item holds the text and its terminator.
bool StoreGroupText(GroupItemId id, const char* text);
// A number item: four bytes, little-endian.
bool StoreGroupNumber(GroupItemId id, int32_t value);

// The handlers of GROUP, MEMBERPATTERNS and ENDOFGROUP.
void CfgGroup();
void CfgMemberPatterns();
void CfgEndOfGroup();
