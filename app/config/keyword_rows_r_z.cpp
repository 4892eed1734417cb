// Keyword rows and handlers from the robot names to the zone gate. A row
// whose keyword stores one value form carries its handler inline; the
// handlers with rules of their own live in keywords_*.cpp files by concern
// (keyword_handlers_r_z.h). Rows of an older form follow the row of the
// keyword they stand for.

#include "app/config/config_globals.h"
#include "app/config/config_lists.h"
#include "app/config/config_reader.h"
#include "app/config/keyword_handlers.h"
#include "app/config/keyword_table.h"
#include "app/config/keyword_values.h"
#include "app/config/number_ranges.h"
#include "app/config/keyword_handlers_r_z.h"
#include "yall/tracked_alloc.h"

// Stores the values of its keywords through constant rows, which the index collects from
// KeywordRowsRtoZ, and lets a robot name be added without a configuration line. The handlers take
// their input from the reader's current value and store into the record behind g_config, unless an
// open group takes an area setting instead. AddRobotName follows the same path as the MAILROBOT
// row: it fills the slot, runs CfgMailRobot and empties the slot again. The record must exist
// before a handler that stores into it runs.
void CfgMailRobot() { AppendNewWords(g_config->robot_names, CurrentConfigValue()); }

// Passes the text to the handler the way the reader would, through the current-value slot. The
// slot is left null, not put back to what it held, so a handler that still needs its own value
// must not call this first.
void AddRobotName(const char* text) {
  // A handler may change the slot's text in place, so it gets a private copy instead of the
  // caller's const text. Null becomes an empty text.
  char* copy = YSTRDUP(text ? text : "");
  config_reader().current_value = copy;
  CfgMailRobot();
  YFREE(copy);
  // The copy has been freed, so the slot must not keep pointing at it; CfgValue reads a null slot
  // as an empty text.
  config_reader().current_value = nullptr;
}

namespace {

// Looks g_config up on each call, so no handler is bound to a record when the table is built.
ConfigRecord& cfg() { return *g_config; }

// The one-form handlers that also have an older form: one function for
// both rows.
constexpr KeywordHandler kScreenCols = [] { CfgRangedNumber("SCREENCOLS", cfg().screen_cols); };
// The SCREENROWS row and the 0x59F0 row both hold this pointer, and the older form passes the
// current name too, so the two cannot drift apart.
constexpr KeywordHandler kScreenRows = [] { CfgRangedNumber("SCREENROWS", cfg().screen_rows); };
// The size comes from the array type of soup_bad_area. The text is cut to fit and then upper-cased
// in the field, so the reader's value stays unchanged.
constexpr KeywordHandler kSoupFailedArea = [] { CfgStoreUpperText(cfg().soup_bad_area); };
// Also reached by 0xB8DC. USERLIST, despite the similar name, has no handler and stores nothing.
constexpr KeywordHandler kUserListSource = [] { CfgStoreText(cfg().userlist_file); };

// The form chosen in a row decides whether a group block can take the value. TAGLINESON goes
// through CfgStoreAreaSwitch, so inside an open group it becomes the item kItemTaglinesOn and
// tagline_support keeps its value, while WRITEINTLLINE and ZONEGATE assign the switch straight to
// the record even there.
constexpr KeywordRow kRows[] = {
    Keyword("MAILROBOT", CfgMailRobot),
    // Accepted without any action.
    Keyword("REMPTY1", nullptr),
    Keyword("REMPTY2", nullptr),

    // The screen.
    Keyword("BLANKAFTER", CfgBlankAfter),
    OlderForm(0x108C, CfgBlankAfter),
    Keyword("SCREENCOLS", kScreenCols),
    OlderForm(0x72B2, kScreenCols),
    Keyword("SCREENROWS", kScreenRows),
    OlderForm(0x59F0, kScreenRows),
    Keyword("CONSOLEPALETTE", CfgConsolePalette),
    Keyword("VIDEOMODE", CfgVideoMode),
    OlderKeyword("OLDEMPTY9", nullptr),
    Keyword("STATUSLINEMODE", CfgStatusLineMode),
    Keyword("STYLEEDGECHARS", CfgStyleEdgeChars),
    Keyword("STYLEBREAKCHARS", CfgStyleBreakChars),

    // Search, semaphores, sharing, sounds.
    Keyword("DEFAULTSEARCH", [] { CfgStoreAreaText(kItemDefaultSearch, cfg().search_default); }),
    Keyword("SEMAPHORE", CfgSemaphore),
    Keyword("FILESHARING", CfgFileSharing),
    OlderForm(0x895B, CfgFileSharing),
    OlderKeyword("OLDEMPTY10", nullptr),
    Keyword("SOUNDFILESDIR", [] { CfgStoreDirectory(cfg().sound_dir); }),

    // SOUP packets and Internet areas.
    Keyword("SOUPFAILEDAREA", kSoupFailedArea),
    OlderForm(0xA138, kSoupFailedArea),
    Keyword("SOUPMAILAREA", [] { CfgStoreUpperText(cfg().soup_email_area); }),
    Keyword("INTERNETLINEWIDTH", [] { CfgRangedNumber("INTERNETLINEWIDTH", cfg().internet_margin); }),
    Keyword("SOUPOUTDIR", [] { CfgStoreDirectory(cfg().soup_export_dir); }),
    Keyword("SOUPINDIR", [] { CfgStoreDirectory(cfg().soup_import_dir); }),
    Keyword("NEWSGROUPLISTFILE", [] { CfgStoreText(cfg().soup_newsgroups_file); }),
    Keyword("SOUPAFTERIMPORT", [] { CfgStoreText(cfg().soup_replylinker); }),
    Keyword("REPLYTOHEADER", [] { CfgStoreText(cfg().reply_to_default); }),
    Keyword("SOUPAREALOG", [] { CfgStoreText(cfg().soup_toss_log); }),
    Keyword("TIMEZONE", [] { CfgRangedNumber("TIMEZONE", cfg().timezone_offset); }),

    // Message-base drivers.
    Keyword("SQUISHFREEMODE", CfgSquishFreeMode),
    Keyword("SQUISHSCAN", CfgSquishScan),
    Keyword("SQUISHUSERINDEX", [] { CfgRangedNumber("SQUISHUSERINDEX", cfg().squish_user_number); }),
    Keyword("SQUISHUSERFILEDIR", [] { CfgStoreDirectory(cfg().squish_user_dir); }),
    Keyword("WILDCATUSERINDEX", [] { CfgRangedNumber("WILDCATUSERINDEX", cfg().wildcat_user_number); }),

    // Directories and the inactivity exit.
    Keyword("SWAPDIR", [] { CfgStoreDirectory(cfg().swap_dir); }),
    Keyword("TEMPLATEDIR", [] { CfgStoreDirectory(cfg().template_dir); }),
    Keyword("TEMPDIR", [] { CfgStoreDirectory(cfg().temp_dir); }),
    Keyword("TIMEOUT", [] { CfgRangedNumber("TIMEOUT", cfg().timeout); }),
    OlderKeyword("OLDEMPTY11", nullptr),

    // Taglines, tearline, templates.
    Keyword("TAGLINE", CfgTagline),
    Keyword("TAGLINEPREFIX", CfgTaglinePrefix),
    Keyword("TAGLINESOURCE", [] { CfgStoreAreaText(kItemTaglineSource, cfg().tagline_file); }),
    Keyword("TAGLINESON", [] { CfgStoreAreaSwitch(kItemTaglinesOn, cfg().tagline_support); }),
    Keyword("TEARLINE", CfgTearline),
    Keyword("TEMPLATE", CfgTemplate),
    Keyword("TEMPLATEBYADDRESS", [] { CfgStoreAreaSwitch(kItemTemplateByAddress, cfg().template_match); }),

    // Twits.
    Keyword("TWITHANDLING", CfgTwitHandling),
    OlderForm(0x9D58, CfgTwitHandling),
    Keyword("TWITSENDER", CfgTwitSender),
    Keyword("TWITTOPIC", CfgTwitTopic),

    // Users and what is written and shown.
    Keyword("USEAREASWITCH", [] { CfgStoreAreaSwitch(kItemUseAreaSwitch, cfg().uarea_switch); }),
    Keyword("WRITEINTLLINE", [] { cfg().use_intl = CfgSwitchValue(); }),
    Keyword("USERLIST", nullptr),
    Keyword("USERLISTSOURCE", kUserListSource),
    OlderForm(0xB8DC, kUserListSource),
    Keyword("USERNAME", CfgUserName),
    OlderForm(0x967F, CfgUserName),
    Keyword("USERPATH", [] { CfgStoreDirectory(cfg().user_dir); }),
    Keyword("SHOWUNKNOWNLINES", [] { CfgStoreAreaSwitch(kItemShowUnknownLines, cfg().view_hidden); }),
    Keyword("SHOWCONTROLLINES", [] { CfgStoreAreaSwitch(kItemShowControlLines, cfg().view_kludges); }),
    Keyword("SHOWALLQUOTES", [] { CfgStoreAreaSwitch(kItemShowAllQuotes, cfg().view_quotes); }),
    Keyword("WRITETONAME", [] { CfgStoreAreaText(kItemWriteToName, cfg().whoto_name); }),

    // Character sets.
    Keyword("CHARSETPAIR", CfgCharsetPair),
    OlderForm(0x7967, CfgCharsetPair),
    Keyword("ESCAPESETPAIR", CfgEscapeSetPair),
    OlderForm(0xA21A, CfgEscapeSetPair),
    Keyword("XLATEXPORT", CfgXlatExport),
    OlderForm(0xC70F, CfgXlatExport),
    Keyword("XLATIMPORT", CfgXlatImport),
    OlderForm(0x1155, CfgXlatImport),
    Keyword("XLATLOCAL", CfgXlatLocal),
    Keyword("CHARSETTEXTDIR", [] { CfgStoreDirectory(cfg().charset_dir); }),

    Keyword("ZONEGATE", [] { cfg().zonegate = CfgSwitchValue(); }),
};

}  // namespace

// families() lists this span last, so if a checksum here equals one in the same arm of an earlier
// family, the lookup returns the earlier row.
std::span<const KeywordRow> KeywordRowsRtoZ() { return kRows; }
