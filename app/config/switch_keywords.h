#pragma once
// The 58 switch keywords: yes/no settings kept as one byte each in the
// configuration record's switch_bytes. Byte i belongs to the keyword of row
// i of the table, whatever the order of the keywords' checksums; the lookup
// maps a checksum to its byte through a sorted table of its own. These
// keywords are tried first by the dispatcher.

#include <cstdint>

enum switch_byte : int {
  kSwitchLookupInetNames,    // a name holding "@" is looked up as an Internet address
  kSwitchUseChrs,            // the character-set control line is CHRS (off: CHARSET)
  kSwitchByte02,
  kSwitchHighlightLocal,     // lists and header mark local messages
  kSwitchStart,              // read once at start-up
  kSwitchCompose,            // composition in the reply modes
  kSwitchNodeLookup,         // header form and nodelist lookup
  kSwitchStatusRefresh,      // status line redrawn on every update
  kSwitchByte08,
  kSwitchUseTimesRead,       // unread marks and catch-up use the times-read counter
  kSwitchBestAddressLocal,   // local areas: best-matching own address
  kSwitchStyleCodes,         // style codes drawn as styles
  kSwitchFidoNulToLf,        // handed to the *.MSG driver
  kSwitchReader,             // the reader loop
  kSwitchLookupUserWild,     // wildcard names looked up in the area's user list
  kSwitchLastReadFile,       // last-read file loaded at start-up and written at exit
  kSwitchScrollBarFiles,
  kSwitchPrintPageFeed,
  kSwitchByte18,
  kSwitchAreaList,           // the area list
  kSwitchScrollBarMsg,       // message view (the text wraps one column narrower)
  kSwitchComposeReplyAddr,
  kSwitchScrollBarAreas,
  kSwitchWriteMsgIdLines,    // MSGID and REPLY control lines written
  kSwitchNodeLookupNetmail,
  kSwitchSquishDirectFlag,   // handed to the Squish driver
  kSwitchFidoHighWater,      // handed to the *.MSG driver
  kSwitchScrollBarMsgList,
  kSwitchSounds,             // tunes and the error sound
  kSwitchWindowShadows,
  kSwitchSoftCrAsText,       // 0x8D is an ordinary character (off: soft line break)
  kSwitchUsePid,
  kSwitchDropMsgDefault,
  kSwitchSoundLocalMsg,
  kSwitchStatusClock,
  kSwitchTwitAddresses,
  kSwitchKeysDefaults,       // built-in key bindings loaded before the key file
  kSwitchList,               // the reader's pick lists
  kSwitchQuoteSpace,
  kSwitchNodeLookupEchomail,
  kSwitchStart40,            // read once at start-up
  kSwitchSoundEditComment,
  kSwitchTemplate,           // the template processor
  kSwitchKeyb,               // keyboard set-up at start-up
  kSwitchPaletteRestore,
  kSwitchCatchUp,            // catch-up, together with USETIMESREAD
  kSwitchControlLine,        // an extra control line of new netmail
  kSwitchJamEraseDeleted,    // handed to the JAM driver
  kSwitchRelativeNumbers,
  kSwitchFreqList,           // saving a file request writes a request list
  kSwitchMsgList,            // the message list
  kSwitchBestAddressEcho,
  kSwitchByte52,
  kSwitchAreaListStart,      // read when the area list opens
  kSwitchEditQuitSave,
  kSwitchNodelistCheck,      // listed nodelists checked when the own index is loaded
  kSwitchByte56,
  kSwitchBestAddressNet,
  kSwitchCount
};
static_assert(kSwitchCount == 58);

struct SwitchKeyword {
  const char* name;
  uint8_t default_value;
};

// Row i is the keyword of switch byte i.
extern const SwitchKeyword kSwitchKeywords[kSwitchCount];

// Stage 1 of the dispatch: when crc is a switch keyword's checksum, sets its
// byte to 1 for a non-zero switch value (yes, on, 2, empty) and 0 otherwise,
// and returns true.
bool LookupSwitchKeyword(uint8_t* switch_bytes, uint16_t crc, const char* value);
// The byte of a switch keyword's checksum, or -1.
int SwitchByteOf(uint16_t crc);
// Every byte at its default.
void StoreSwitchDefaults(uint8_t* switch_bytes);
