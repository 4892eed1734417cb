#pragma once
// The configuration record: every setting of a run in one record, reached
// through g_config. SetupGlobals creates it with the built-in defaults
// (together with the companion objects the configuration fills); the
// configuration is then read into it from the cache or from the built-in
// lines and the configuration files, whose keyword handlers each set one
// field or append to one list. From then on the program reads it; besides
// the keyword handlers only the writers named beside a field change it.
//
// The fields stand in the order of the configuration cache's record image
// (23073 bytes in its stored form, which the cache writes field by field;
// config_fields.h lists the fields in that order). The record is
// zero-filled when it is created, so a field without a default is 0, an
// empty text or an empty list. A text field char[N] holds at most N - 1
// characters; a field whose keyword takes a directory holds the path with
// its trailing separator. A comment names the keyword or writer that sets
// the field. Settings marked "per area" in the keyword tables are the
// run-wide defaults from which an open area's context starts.

#include <cstdint>

#include "app/config/colour_defaults.h"
#include "app/config/config_entries.h"
#include "app/config/config_source.h"
#include "app/config/key_binding.h"
#include "app/config/switch_keywords.h"
#include "app/core/config_list.h"
#include "app/core/sound_spec.h"
#include "yall/ftnaddr.h"
#include "ymb3/msgattr.h"

// The size of the record's stored form: the cache stamp compares it.
constexpr uint16_t kConfigRecordSize = 23073;

// Area types indexing area_type_rank (the low five type bits).
enum : int { kRankNet = 1, kRankEmail = 3, kRankEcho = 4, kRankNews = 12, kRankLocal = 16 };

struct ConfigRecord {
  // ---- Cache stamp and the configuration's own files.
  char build_date[12];                        // SetupGlobals
  char build_time[9];                         // SetupGlobals
  uint16_t record_size;                       // SetupGlobals
  ConfigSourceRecord main_source;             // loader
  char main_file[260];                        // start-up
  char cache_file[260];                       // start-up
  ConfigSourceRecord help_source;             // YELVHELP; help compiler
  char help_compiled[260];                    // YELVHELP
  ConfigSourceRecord keys_source;             // YELVKEYS; key compiler
  ConfigSourceRecord language_source;         // YELVLANG; language compiler
  char language_compiled[260];                // YELVLANG
  ConfigSourceRecord groups_source;           // YELVRAND
  char groups_compiled[260];                  // YELVRAND
  char charsets_compiled[260];                // YELVXLAT

  // ---- Margins to colours.
  int32_t disp_margin_given;                  // VIEWERMARGIN
  int32_t spare_margin;                       // SetupGlobals
  int32_t quote_margin_copy;                  // QUOTEWIDTH
  ConfigList<KeyBinding> key_bindings;        // key compiler
  ConfigList<KeyMacro> key_macros;            // key compiler
  int32_t addressbook_add;                    // AUTOADDRESSENTRY
  ConfigList<AddressMacro> address_macros;    // HEADERSHORTCUT
  char reader_extra_dir[260];                 // AREAREADERPATH
  int32_t aux_number;                         // AUXNUMBER
  ConfigList<AkaEntry> aka_list;              // ADDRESS, AKA
  ConfigList<AkaMatchRule> aka_match_rules;   // OWNADDRESSRULE
  int32_t auto_echoid_mode;                   // FOREIGNECHOIDSTYLE
  int32_t copy_direct;                        // COPYSKIPPICKER
  char copy_area_target[81];                  // COPYTARGETAREA
  int32_t copy_add_area_line;                 // COPYSOURCELINE
  ConfigList<EchoPattern> exclude_patterns;   // AREAEXCLUDE
  int32_t group_by_area_group;                // SetupGlobals only
  int32_t freq_direct;                        // REQUESTSKIPPICKER
  char filerequest_area[81];                  // AREAFREQ; first netmail area
  ConfigList<EchoPattern> include_patterns;   // AREAINCLUDE
  ConfigList<EchoPattern> email_patterns;     // EMAILAREAPATTERNS
  ConfigList<EchoPattern> news_patterns;      // NEWSAREAPATTERNS
  int32_t arealist_width;                     // AREALISTWIDTH
  char arealist_format[80];                   // AREACOLUMNLAYOUT
  char arealist_sort[20];                     // AREAORDERSPEC; start-up option
  int32_t arealist_count_new;                 // AREALISTUNREAD
  char area_dir[260];                         // AREAPATH
  ConfigList<EchoPattern> pmscan_patterns;    // PERSONALSCANAREAS
  ConfigList<EchoPattern> pmscan_exclude;     // PERSONALSCANSKIP
  ConfigList<EchoPattern> pmscan_include;     // PERSONALSCANADD
  int32_t readonly_mode;                      // AREARONLYWARN
  ConfigList<EchoAlias> echo_aliases;         // AREAALIAS
  int32_t reply_direct;                       // REPLYFOLLOWSAREALINE
  char reply_area[81];                        // AREAREPLY; first netmail area
  ConfigList<EchoPattern> scan_patterns;      // AREASCAN
  ConfigList<EchoPattern> scan_exclude;       // STARTSCANSKIP
  ConfigList<EchoPattern> scan_include;       // STARTSCANADD
  char scan_sort[20];                         // ORDERAFTERSCAN
  char start_area[81];                        // OPENINGAREA
  int32_t area_type_rank[17];                 // KINDRANKING
  char copy_area[81];                         // AREACOPY
  char attach_dir[260];                       // ATTACHEDFILESDIR
  msg_attribute_set attr_attach;              // DEFAULTFLAGSATTACH
  msg_attribute_set attr_cc;                  // DEFAULTFLAGSCOPY
  msg_attribute_set attr_receipt;             // DEFAULTFLAGSRECEIPT
  msg_attribute_set attr_echo;                // DEFAULTFLAGSECHO
  msg_attribute_set attr_email;               // DEFAULTFLAGSEMAIL
  msg_attribute_set attr_filerequest;         // DEFAULTFLAGSREQUEST
  msg_attribute_set attr_local;               // DEFAULTFLAGSLOCAL
  msg_attribute_set attr_net;                 // DEFAULTFLAGSNET
  msg_attribute_set attr_news;                // DEFAULTFLAGSNEWSGROUP
  int32_t bsetting_number;                    // BSETTINGNUMBER
  int32_t beep_personal;                      // BEEPPERSONAL
  int32_t cc_list_mode;                       // COPYLISTHANDLING
  uint32_t colours[kColourSlots];  // COLORITEM, COLOURITEM, COLOURSCHEME, BRIGHTBACKGROUNDS

  // ---- Confirmation to import.
  char confirm_file[260];                     // RECEIPTTEXTFILE
  int32_t confirm_receipt_mode;               // RECEIPTANSWERMODE
  char random_text_dir[260];                  // RANDOMTEXTPATH
  int32_t crosspost_mode;                     // CROSSPOSTHANDLING
  int32_t ctlinfo_echo;                       // CTLINFOECHO
  int32_t ctlinfo_email;                      // CTLINFOEMAIL
  int32_t ctlinfo_local;                      // CTLINFOLOCAL
  int32_t ctlinfo_net;                        // CTLINFONET, OLDNETTEARLINE
  int32_t ctlinfo_news;                       // CTLINFONEWS
  int32_t disp_area_number;                   // SHOWBOARDNUMBER
  int32_t disp_attach_size;                   // SHOWATTACHSIZES
  int32_t hdr_date_pos;                       // DISPHDRDATE
  int32_t hdr_date_len;                       // DISPHDRDATE
  int32_t hdr_name_pos;                       // DISPHDRNAME
  int32_t hdr_name_len;                       // DISPHDRNAME
  int32_t hdr_node_pos;                       // DISPHDRNODE
  int32_t hdr_node_len;                       // DISPHDRNODE
  int32_t list_cursor_pos;                    // LISTBARPOSITION
  int32_t disp_margin;                        // VIEWERMARGIN; start-up
  int32_t disp_msg_size;                      // SHOWTEXTSIZE
  int32_t tab_size;                           // TABWIDTH
  int32_t spawn_parameter;                    // SetupGlobals only
  ConfigList<EventSoundEntry> event_sounds;   // SOUNDFOREVENT
  int32_t extutil_options;                    // TOOLOPTIONS
  ConfigList<ExternalUtility> external_utils; // EXTERNALTOOL
  char ezycom_msgbase_dir[260];               // EZYCOMMSGPATH
  char ezycom_userbase_dir[260];              // EZYCOMUSERPATH
  int32_t ezycom_user_number;                 // EZYCOMUSERINDEX
  char msg_lastread_name[260];                // MSGLASTREADNAME, LASTREAD
  int32_t msg_default_format;                 // FIDOMSGTYPE
  char fidouser_file[260];                    // NODEUSERINDEXFILE
  int32_t msg_user_number;                    // USERINDEXFORMSG
  ConfigList<FileAlias> file_aliases;         // FILESHORTNAME
  char fextra_text[260];                      // FILEEXTRA
  int32_t force_template;                     // ASKTEMPLATEALWAYS
  ConfigList<ArchiveExtension> archive_exts;  // FREQARCHIVES
  ConfigList<FreqRoute> freq_routes;          // FREQROUTE
  int32_t freq_flags;                         // FREQMODE
  ConfigList<GifName> gif_names;              // GIF
  int32_t gif_spare;
  char gif_dir[260];                          // PICTUREDIR
  char yelvbase_dir[260];                     // YELVBASEPATH
  char yelvbase_user_dir[260];                // YELVBASEUSERPATH
  int32_t yelvbase_user_number;               // YELVBASEUSERNO
  char home_dir[260];                         // GLOBALPATH; start-up
  int32_t hoption_value;                      // HOPTION
  uint8_t stylecode_hide;                     // SetupGlobals only
  char hudson_dir[260];                       // HUDSONPATH
  int32_t hudson_size_limit;                  // HUDSONSIZELIMIT
  char hudson_user_dir[260];                  // HUDSONUSERPATH
  int32_t hudson_user_number;                 // HUDSONUSERINDEX
  char import_begin[80];                      // IMPORTHEADLINE
  char import_end[80];                        // IMPORTTAILLINE
  char inbound_dir[260];                      // RECEIVEDFILESDIR
  char import_file[260];                      // IMPORTDEFAULTFILE

  // ---- Internet to printing.
  int32_t intense;                            // COLOURSCHEME, BRIGHTBACKGROUNDS
  char internet_address[128];                 // OWNINTERNETADDRESS
  char msgid_domain[96];                      // MESSAGEIDDOMAIN
  char gate_name[36];                         // MAILGATEWAY
  ftn_node_address gate_address;              // MAILGATEWAY
  int32_t internet_msgid;                     // RFCMESSAGEIDS
  int32_t rfc_headers_plain;                  // INTERNETRFC
  char nntp_server[61];                       // SERVERNAMES
  char smtp_server[61];                       // SERVERNAMES
  char pop3_host[61];                         // SERVERNAMES
  char pop3_user[61];                         // SERVERNAMES
  char pop3_password[61];                     // SERVERNAMES
  char inv_origin_find[20];                   // DEFUSESTRINGS
  char inv_origin_put[20];                    // DEFUSESTRINGS
  char inv_seenby_find[10];                   // DEFUSESTRINGS
  char inv_seenby_put[10];                    // DEFUSESTRINGS
  char inv_tearline_find[10];                 // DEFUSESTRINGS
  char inv_tearline_put[10];                  // DEFUSESTRINGS
  char jam_dir[260];                          // JAMPATH
  int32_t keyboard_poll;                      // KEYBOARDPOLLING
  char keyboard_stack[80];                    // STARTUPKEYS
  ConfigList<KludgeName> extra_kludges;       // EXTRACONTROLNAME
  char extra_language_file[260];              // LOADLANGUAGE
  char log_path[260];                         // LOGTEXTFILE
  int32_t log_style;                          // LOGSTYLE
  ConfigList<MailingListEntry> mailing_lists; // MAILLISTAREA, MAILINGLISTNAMED
  ConfigList<PathMapping> path_map;           // PATHTRANSLATION
  int32_t marked_or_current;                  // MARKMODE
  int32_t msglist_date;                       // LISTDATECOLUMN
  int32_t msglist_fast;                       // LISTHEADERSONLY
  int32_t msglist_first;                      // LISTONENTRY
  int32_t msglist_preview;                    // MSGLISTPREVIEW
  int32_t msglist_wide_subject;               // LISTSUBJECTSPAN
  char names_file[260];                       // SHORTCUTFILE
  char netname[20];                           // NETWORKLABEL
  char nickname[36];                          // ALIASNAME
  char nodelist_dir[260];                     // NODEINDEXDIR
  char fd_nodelist_dir[260];                  // NODEFDPATH
  char v7_nodelist_dir[260];                  // NODEV7PATH
  char organization_text[128];                // ORGANIZATION
  ConfigList<OriginText> origins;             // ORIGIN
  int32_t origin_current;                     // origin picker
  char outbound_dir[260];                     // OUTGOINGDIR
  char output_file[260];                      // WRITEFILENAME
  int32_t swap_mode;                          // OVERLAYSWAP, OLDSWAPEMS, OLDSWAPEXT
  char path_report_file[260];                 // the path report command
  int32_t pcboard_mode;                       // PCBOARDMODE
  char pcboard_dir[260];                      // PCBOARDPATH
  int32_t pcboard_user_number;                // PCBOARDUSERINDEX
  int32_t personal_mail_flags;                // PERSONALSCANOPTIONS
  SoundSpec area_sound;                       // PLAY
  char printer_device[260];                   // PRINTERDEVICE
  PrinterCodes printer_init;                  // PRINTERSETUPCODES
  int32_t print_page_lines;                   // PRINTLINESPERPAGE
  int32_t print_margin;                       // PRINTLINEWIDTH
  PrinterCodes printer_reset;                 // PRINTERRESETCODES

  // ---- Quoting to Squish.
  char quotebuf_file[260];                    // QUOTEHOLDFILE
  int32_t quotebuf_mode;                      // QUOTEHOLDMODE
  char quote_chars[11];                       // QUOTEMARKERS
  int32_t quote_margin;                       // QUOTEWIDTH
  char quote_string[10];                      // QUOTEPREFIX
  int32_t quote_wrap;                         // QUOTEWRAP
  int32_t ra2_userbase;                       // RAUSERBASE2; foreign readers
  int32_t reply_link_direct;                  // REPLYCHAINSTYLE
  int32_t reply_scan_full;                    // REPLYLINKSCAN
  ConfigList<RobotName> robot_names;          // MAILROBOT
  int32_t blanker_seconds;                    // BLANKAFTER
  int32_t blanker_show;                       // BLANKAFTER
  int32_t screen_cols;                        // SCREENCOLS
  int32_t screen_rows;                        // SCREENROWS
  int32_t palette[16];                        // CONSOLEPALETTE
  int32_t palette_set;                        // CONSOLEPALETTE
  int32_t screen_mode;                        // VIDEOMODE
  int32_t screen_spare;
  char search_default[128];                   // DEFAULTSEARCH
  char sem_netmail[260];                      // SEMAPHORE
  char sem_echomail[260];                     // SEMAPHORE
  char sem_exportlist[260];                   // SEMAPHORE
  char sem_markareas[260];                    // SEMAPHORE
  char sem_scan_all[260];                     // SEMAPHORE
  char sem_scan_list[260];                    // SEMAPHORE
  char sem_scan_12[260];                      // SEMAPHORE
  char sem_pmscan_all[260];                   // SEMAPHORE
  char sem_pmscan_list[260];                  // SEMAPHORE
  char sem_pmscan_12[260];                    // SEMAPHORE
  char sem_qwk_import[260];                   // SEMAPHORE
  char sem_qwk_export[260];                   // SEMAPHORE
  char sem_soup_import[260];                  // SEMAPHORE
  char sem_soup_export[260];                  // SEMAPHORE
  char sem_exit[260];                         // SEMAPHORE
  int32_t sem_poll_seconds;                   // SEMAPHORE
  int32_t file_share_mode;                    // FILESHARING, SHARE; start-up option
  char sound_dir[260];                        // SOUNDFILESDIR
  char soup_bad_area[81];                     // SOUPFAILEDAREA
  char soup_email_area[81];                   // SOUPMAILAREA
  int32_t internet_margin;                    // INTERNETLINEWIDTH
  char soup_export_dir[260];                  // SOUPOUTDIR
  char soup_import_dir[260];                  // SOUPINDIR
  char soup_newsgroups_file[260];             // NEWSGROUPLISTFILE
  char soup_replylinker[260];                 // SOUPAFTERIMPORT
  char reply_to_default[60];                  // REPLYTOHEADER
  char soup_toss_log[260];                    // SOUPAREALOG
  int32_t squish_free_mode;                   // SQUISHFREEMODE
  int32_t squish_scan;                        // SQUISHSCAN
  int32_t squish_user_number;                 // SQUISHUSERINDEX; foreign readers
  char squish_user_dir[260];                  // SQUISHUSERFILEDIR

  // ---- Status line to zone gate, and the switch bytes.
  int32_t statusline_help;                    // STATUSLINEMODE
  char stylecode_punct[41];                   // STYLEEDGECHARS
  char stylecode_stops[41];                   // STYLEBREAKCHARS
  char swap_dir[260];                         // SWAPDIR
  ConfigList<Tagline> taglines;               // TAGLINE
  int32_t tagline_current;                    // tagline picker
  char tagline_char;                          // TAGLINEPREFIX
  char tagline_file[260];                     // TAGLINESOURCE
  int32_t tagline_support;                    // TAGLINESON
  char tearline_text[77];                     // TEARLINE
  ConfigList<TemplateEntry> templates;        // TEMPLATE
  int32_t template_current;                   // template picker
  int32_t template_match;                     // TEMPLATEBYADDRESS
  char template_dir[260];                     // TEMPLATEDIR
  char temp_dir[260];                         // TEMPDIR
  int32_t timeout;                            // TIMEOUT; start-up option
  int32_t timeout_spare;
  int32_t timezone_offset;                    // TIMEZONE
  int32_t twit_mode;                          // TWITHANDLING
  ConfigList<TwitName> twit_names;            // TWITSENDER
  ConfigList<TwitSubject> twit_subjects;      // TWITTOPIC
  int32_t uarea_switch;                       // USEAREASWITCH
  int32_t use_intl;                           // WRITEINTLLINE
  char userlist_file[260];                    // USERLISTSOURCE
  ConfigList<UserName> user_names;            // USERNAME, SYSOP
  int32_t username_current;                   // user-name picker
  char user_dir[260];                         // USERPATH
  int32_t view_hidden;                        // SHOWUNKNOWNLINES
  int32_t view_kludges;                       // SHOWCONTROLLINES
  int32_t view_quotes;                        // SHOWALLQUOTES
  char whoto_name[36];                        // WRITETONAME
  int32_t wildcat_user_number;                // WILDCATUSERINDEX
  ConfigList<CharsetTableEntry> charset_tables;// CHARSETPAIR, CHARSET
  ConfigList<CharsetTableEntry> escape_tables;// ESCAPESETPAIR
  char export_charset[17];                    // XLATEXPORT
  char import_charset[17];                    // XLATIMPORT
  char local_charset[17];                     // XLATLOCAL
  char charset_dir[260];                      // CHARSETTEXTDIR
  int32_t zonegate;                           // ZONEGATE
  uint8_t switch_bytes[kSwitchCount];         // the 58 switch keywords
  uint8_t tail_spare;
};

// The source nodelists that the own compiled nodelist index was built from,
// and the paths of its two index files; the nodelist code fills it.
struct NodelistIndexFiles {
  ConfigList<ConfigSourceRecord> nodelists;
  char address_index[260];
  char name_index[260];
};

// Every default of the record's fields (the built-in lines aside), with the
// colour set for a monochrome display or a colour one.
void StoreConfigDefaults(ConfigRecord& record, bool monochrome);
// Frees the arrays of every list of the record (and the file names the
// character-set entries own); the lists are empty afterwards.
void ReleaseConfigLists(ConfigRecord& record);
// The name of the first field in which the records differ, or null when
// they hold the same configuration (texts compare up to their terminator,
// lists entry by entry).
const char* FirstConfigDifference(const ConfigRecord& a, const ConfigRecord& b);
