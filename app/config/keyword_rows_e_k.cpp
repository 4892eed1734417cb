// Keyword rows from the event sounds to the keyboard keywords. A keyword
// that stores one value in one field has its value form written in its
// row; the others have handlers of their own, grouped by concern
// (keyword_handlers_e_k.h names their files). Inside a group block the group-capable keywords
// store group items instead of fields.

#include "app/config/config_globals.h"
#include "app/config/group_block.h"
#include "app/config/keyword_handlers.h"
#include "app/config/keyword_table.h"
#include "app/config/keyword_values.h"
#include "app/config/number_ranges.h"
#include "app/config/keyword_handlers_e_k.h"

namespace {

// Maps configuration keywords to the code that stores their values, as constant rows that the
// index reads through KeywordRowsEtoK and sorts into its lookups. A row's handler takes no
// arguments: it picks the value up from the reader's slot, and the inline ones hand it to a value
// form together with a field of the record. cfg() follows g_config at the moment a handler runs,
// so the table can exist before the record does, but g_config must point to a record before a
// handler that uses it is called.
ConfigRecord& cfg() { return *g_config; }

// The row's constructor decides where a keyword is found: SOUNDFOREVENT goes under arm S whatever
// family lists it, while the YELV rows made by OlderKeyword get arm '-' and are looked up through
// FindOlderKeyword. The inline handlers capture nothing, so they convert to plain function
// pointers. An older form repeats its keyword's store, as 0xC7FE and 0x4698 do for
// USERINDEXFORMSG, so a change of field must be made in all of them. FIDOMSGTYPE stores 0x20 for a
// value such as "fts-1" and 0x10 for one without FTS, an empty one included.
constexpr KeywordRow kRows[] = {
    // ---- event sounds and external utilities
    Keyword("SOUNDFOREVENT", CfgSoundForEvent),
    Keyword("EEMPTY", nullptr),
    Keyword("TOOLOPTIONS", CfgToolOptions),
    Keyword("EXTERNALTOOL", CfgExternalTool),

    // ---- message bases and their user numbers
    Keyword("EZYCOMMSGPATH", [] { CfgStoreDirectory(cfg().ezycom_msgbase_dir); }),
    Keyword("EZYCOMUSERPATH", [] { CfgStoreDirectory(cfg().ezycom_userbase_dir); }),
    Keyword("EZYCOMUSERINDEX", [] { CfgRangedNumber("EZYCOMUSERINDEX", cfg().ezycom_user_number); }),
    Keyword("MSGLASTREADNAME", [] { CfgStoreText(cfg().msg_lastread_name); }),
    OlderForm(0x87DB, [] { CfgStoreText(cfg().msg_lastread_name); }),
    Keyword("FIDOMSGTYPE", [] { cfg().msg_default_format = CfgValueContains("FTS") ? 0x20 : 0x10; }),
    Keyword("NODEUSERINDEXFILE", [] { CfgStoreText(cfg().fidouser_file); }),
    Keyword("USERINDEXFORMSG", [] { CfgRangedNumber("USERINDEXFORMSG", cfg().msg_user_number); }),
    OlderForm(0xC7FE, [] { CfgRangedNumber("USERINDEXFORMSG", cfg().msg_user_number); }),
    OlderForm(0x4698, [] { CfgRangedNumber("USERINDEXFORMSG", cfg().msg_user_number); }),
    Keyword("YELVBASEPATH", [] { CfgStoreDirectory(cfg().yelvbase_dir); }),
    Keyword("YELVBASEUSERPATH", [] { CfgStoreDirectory(cfg().yelvbase_user_dir); }),
    Keyword("YELVBASEUSERNO", [] { CfgRangedNumber("YELVBASEUSERNO", cfg().yelvbase_user_number); }),
    Keyword("HUDSONPATH", [] { CfgStoreDirectory(cfg().hudson_dir); }),
    OlderForm(0xE6A7, [] { CfgStoreDirectory(cfg().hudson_dir); }),
    OlderForm(0x71EE, [] { CfgStoreDirectory(cfg().hudson_dir); }),
    Keyword("HUDSONSIZELIMIT", [] { CfgRangedNumber("HUDSONSIZELIMIT", cfg().hudson_size_limit); }),
    Keyword("HUDSONUSERPATH", [] { CfgStoreDirectory(cfg().hudson_user_dir); }),
    Keyword("HUDSONUSERINDEX", [] { CfgRangedNumber("HUDSONUSERINDEX", cfg().hudson_user_number); }),
    Keyword("JAMPATH", [] { CfgStoreDirectory(cfg().jam_dir); }),

    // ---- files and directories
    Keyword("FILESHORTNAME", CfgFileShortName),
    Keyword("FILEWATCH", CfgFileWatch),
    Keyword("FILEEXTRA", [] { CfgStoreText(cfg().fextra_text); }),
    Keyword("PICTUREDIR", [] { CfgStoreDirectory(cfg().gif_dir); }),
    Keyword("GLOBALPATH", [] { CfgStoreDirectory(cfg().home_dir); }),
    Keyword("RECEIVEDFILESDIR", [] { CfgStoreDirectory(cfg().inbound_dir); }),
    OlderKeyword("YELVHELP", CfgYelvHelp),
    OlderKeyword("YELVKEYS", CfgYelvKeys),
    OlderKeyword("YELVLANG", CfgYelvLang),
    OlderKeyword("YELVRAND", CfgYelvRand),
    OlderKeyword("YELVXLAT", CfgYelvXlat),

    // ---- file requests
    Keyword("FREQARCHIVES", CfgFreqArchives),
    Keyword("FREQROUTE", CfgFreqRoute),
    Keyword("FREQMODE", CfgFreqMode),

    // ---- message texts
    Keyword("ASKTEMPLATEALWAYS", [] { CfgStoreAreaSwitch(kItemAskTemplateAlways, cfg().force_template); }),
    Keyword("GIF", CfgGif),
    Keyword("IMPORTHEADLINE", [] { CfgStoreUnquotedText(cfg().import_begin); }),
    Keyword("IMPORTTAILLINE", [] { CfgStoreUnquotedText(cfg().import_end); }),
    Keyword("IMPORTDEFAULTFILE", [] { CfgStoreAreaText(kItemImportDefaultFile, cfg().import_file); }),
    Keyword("DEFUSESTRINGS", CfgDefuseStrings),

    // ---- Internet
    Keyword("OWNINTERNETADDRESS",
            [] { CfgStoreAreaText(kItemOwnInternetAddress, cfg().internet_address); }),
    Keyword("MESSAGEIDDOMAIN", [] { CfgStoreText(cfg().msgid_domain); }),
    Keyword("MAILGATEWAY", CfgMailGateway),
    Keyword("RFCMESSAGEIDS", [] { CfgStoreAreaSwitch(kItemRfcMessageIds, cfg().internet_msgid); }),
    Keyword("INTERNETRFC", [] { CfgStoreAreaSwitch(kItemInternetRfc, cfg().rfc_headers_plain); }),
    Keyword("SERVERNAMES", CfgServerNames),

    // ---- console
    Keyword("BRIGHTBACKGROUNDS", CfgBrightBackgrounds),
    Keyword("KEYBOARDPOLLING", CfgKeyboardPolling),
    Keyword("STARTUPKEYS", CfgStartupKeys),
    OlderForm(0x7701, CfgStartupKeys),

    // ---- group blocks, stored only, and accepted without action
    Keyword("GROUP", CfgGroup),
    Keyword("HOPTION", [] {
      // The whole value has to be FRIEND, in upper or lower case. Other text leaves the field as
      // it was, so a later HOPTION line does not set it back to 0.
      if (CfgValueIs("FRIEND")) cfg().hoption_value = 1;
    }),
    Keyword("IEMPTY", nullptr),
    OlderKeyword("OLDEMPTY2", nullptr),
    OlderKeyword("OLDEMPTY3", nullptr),
};

}  // namespace

// The index keeps pointers to these rows, not copies, which works because kRows has static
// storage. The span takes its length from the array, so a new row is indexed without a change
// here.
std::span<const KeywordRow> KeywordRowsEtoK() { return kRows; }
