// The configuration record's built-in defaults, group by group, the
// built-in keyword lines, and the release of everything at exit.

#include "app/config/config_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/config/config_defaults.h"
#include "app/config/editor_settings.h"
#include "support/config_fixture.h"
#include "yall/checksum.h"
#include "yall/groupset.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

using ConfigDefaults = ConfigTest;

// Checks the values SetupGlobals puts into a new configuration record, what FeedDefaultConfigLines
// adds to its lists, and that ReleaseGlobals gives everything back. Text and number defaults are
// listed as rows of field name, actual value and expected value, and two helpers walk the rows and
// print the name where they differ. The fixture provides the record without the built-in lines, so
// a test that needs the filled lists must feed them first. Tests that change a start-up setting
// run SetupGlobals again, because the record takes such settings over when it is built.
struct TextCase {
  const char* field;
  const char* actual;
  const char* expected;
};

// EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
void expect_texts(std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) EXPECT_STREQ(c.actual, c.expected) << c.field;
}

// Both sides are signed 64-bit numbers, so fields of different widths fit one table and -20,
// 0x8000 and 16000000 are compared by value.
struct NumberCase {
  const char* field;
  int64_t actual;
  int64_t expected;
};

void expect_numbers(std::initializer_list<NumberCase> cases) {
  for (const NumberCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;
}

TEST_F(ConfigDefaults, CacheStampAndOwnFiles) {
  const ConfigRecord& r = *g_config;
  // A literal on purpose: a change of the stored size fails here and has to be confirmed by hand.
  EXPECT_EQ(r.record_size, 23073);
  // "Mmm dd yyyy" and "hh:mm:ss"
  ASSERT_EQ(std::strlen(r.build_date), 11u);
  // The date and time differ from build to build, so only the lengths and the separators are
  // checked. The length is asserted first because these lines index into the text.
  EXPECT_EQ(r.build_date[3], ' ');
  EXPECT_EQ(r.build_date[6], ' ');
  ASSERT_EQ(std::strlen(r.build_time), 8u);
  EXPECT_EQ(r.build_time[2], ':');
  EXPECT_EQ(r.build_time[5], ':');
  expect_texts({
      {"main_file", r.main_file, "yelvar.cfg"},
      {"cache_file", r.cache_file, "yelvar.yew"},
      {"help_source", r.help_source.path, "yelvhelp.cfg"},
      {"help_compiled", r.help_compiled, "yelvhelp.yew"},
      {"keys_source", r.keys_source.path, "yelvkeys.cfg"},
      {"language_source", r.language_source.path, "yelvlang.cfg"},
      {"language_compiled", r.language_compiled, "yelvlang.yew"},
      {"groups_source", r.groups_source.path, "yelvrand.cfg"},
      {"groups_compiled", r.groups_compiled, "yelvrand.yew"},
      {"charsets_compiled", r.charsets_compiled, "yelvxlat.yew"},
      {"main_source", r.main_source.path, ""},
  });
  // Only the name is preset; the time stays 0 in a new record.
  EXPECT_EQ(r.help_source.time, 0u);
}

TEST_F(ConfigDefaults, Texts) {
  const ConfigRecord& r = *g_config;
  // Blanks at either end belong to the values, as in quote_string or the last character of
  // arealist_format, and the comparison counts them.
  expect_texts({
      {"arealist_format", r.arealist_format, "AM D CPUN E G "},
      {"arealist_sort", r.arealist_sort, "FYTUE"},
      {"scan_sort", r.scan_sort, "XZBE"},
      {"confirm_file", r.confirm_file, "yelvar.cfm"},
      {"msg_lastread_name", r.msg_lastread_name, "lastread"},
      {"import_begin", r.import_begin, "=== Cut ==="},
      {"import_end", r.import_end, ""},
      {"inv_origin_find", r.inv_origin_find, " * Origin: "},
      {"inv_origin_put", r.inv_origin_put, " + Origin: "},
      {"inv_seenby_find", r.inv_seenby_find, "SEEN-BY"},
      {"inv_seenby_put", r.inv_seenby_put, "SEEN+BY"},
      {"inv_tearline_find", r.inv_tearline_find, "---"},
      {"inv_tearline_put", r.inv_tearline_put, "-+-"},
      {"log_path", r.log_path, "yelvar.log"},
      {"names_file", r.names_file, "names.fd"},
      {"printer_device", r.printer_device, "PRN"},
      {"quote_string", r.quote_string, " FL> "},
      {"tearline_text", r.tearline_text, "@longpid @version"},
      {"userlist_file", r.userlist_file, "yelvar.lst"},
      {"whoto_name", r.whoto_name, "All"},
      {"local_charset", r.local_charset, "IBMPC"},
      {"import_charset", r.import_charset, ""},
      {"stylecode_punct", r.stylecode_punct, " !?\"$%&()+,.:;<=>@[\\]^`{|}~\n\r\t"},
      {"stylecode_stops", r.stylecode_stops, ""},
  });
  // A single character and a counted text, which do not fit the table of zero-ended texts.
  EXPECT_EQ(r.tagline_char, '.');
  EXPECT_EQ(r.printer_init.length, 0);
}

TEST_F(ConfigDefaults, NumbersMarginsToColours) {
  const ConfigRecord& r = *g_config;
  // quote_margin_copy starts at the same 70 as quote_margin, which NumbersInternetToZoneGate
  // checks.
  expect_numbers({
      {"disp_margin_given", r.disp_margin_given, 0}, {"spare_margin", r.spare_margin, 75},
      {"quote_margin_copy", r.quote_margin_copy, 70}, {"addressbook_add", r.addressbook_add, 1},
      {"aux_number", r.aux_number, 0},             {"auto_echoid_mode", r.auto_echoid_mode, 0},
      {"group_by_area_group", r.group_by_area_group, 1}, {"arealist_width", r.arealist_width, 0},
      {"arealist_count_new", r.arealist_count_new, 1}, {"readonly_mode", r.readonly_mode, 1},
      {"bsetting_number", r.bsetting_number, 5},   {"beep_personal", r.beep_personal, 1},
      {"cc_list_mode", r.cc_list_mode, 3},
  });
}

TEST_F(ConfigDefaults, NumbersConfirmationToImport) {
  const ConfigRecord& r = *g_config;
  // The header columns join up: the name starts at 8 and is 36 wide, so the node starts at 44 and
  // ends at 60. The date has a negative position, -20, as large as its length of 20.
  expect_numbers({
      {"confirm_receipt_mode", r.confirm_receipt_mode, 2}, {"crosspost_mode", r.crosspost_mode, 3},
      {"ctlinfo_echo", r.ctlinfo_echo, 7},         {"ctlinfo_email", r.ctlinfo_email, 0},
      {"ctlinfo_local", r.ctlinfo_local, 4},       {"ctlinfo_net", r.ctlinfo_net, 5},
      {"ctlinfo_news", r.ctlinfo_news, 0},         {"disp_area_number", r.disp_area_number, 1},
      {"disp_attach_size", r.disp_attach_size, 2}, {"hdr_date_pos", r.hdr_date_pos, -20},
      {"hdr_date_len", r.hdr_date_len, 20},        {"hdr_name_pos", r.hdr_name_pos, 8},
      {"hdr_name_len", r.hdr_name_len, 36},        {"hdr_node_pos", r.hdr_node_pos, 44},
      {"hdr_node_len", r.hdr_node_len, 16},        {"list_cursor_pos", r.list_cursor_pos, 0},
      {"disp_margin", r.disp_margin, 0},           {"disp_msg_size", r.disp_msg_size, 1},
      {"tab_size", r.tab_size, 4},                 {"spawn_parameter", r.spawn_parameter, 0x8000},
      {"extutil_options", r.extutil_options, 0xAF}, {"ezycom_user_number", r.ezycom_user_number, 0},
      {"msg_default_format", r.msg_default_format, 0x10}, {"freq_flags", r.freq_flags, 2},
      {"gif_spare", r.gif_spare, 0},               {"stylecode_hide", r.stylecode_hide, 1},
      {"hudson_size_limit", r.hudson_size_limit, 16000000}, {"yelvbase_user_number", r.yelvbase_user_number, 0},
  });
}

TEST_F(ConfigDefaults, NumbersInternetToZoneGate) {
  const ConfigRecord& r = *g_config;
  // file_share_mode is not a fixed default: the 64 comes from the start-up option, and
  // ShareModeFollowsTheStartUpOption gets 0 in the same field.
  expect_numbers({
      {"intense", r.intense, 0},                     {"internet_msgid", r.internet_msgid, 0},
      {"keyboard_poll", r.keyboard_poll, 1},         {"log_style", r.log_style, 0},
      {"marked_or_current", r.marked_or_current, -1}, {"msglist_date", r.msglist_date, 1},
      {"msglist_fast", r.msglist_fast, 1},           {"msglist_first", r.msglist_first, 0},
      {"swap_mode", r.swap_mode, 1},                 {"pcboard_mode", r.pcboard_mode, 0},
      {"print_page_lines", r.print_page_lines, 60},  {"print_margin", r.print_margin, 80},
      {"quotebuf_mode", r.quotebuf_mode, 1},         {"quote_margin", r.quote_margin, 70},
      {"quote_wrap", r.quote_wrap, 1},               {"ra2_userbase", r.ra2_userbase, 0},
      {"blanker_seconds", r.blanker_seconds, 180},   {"blanker_show", r.blanker_show, 1},
      {"palette_set", r.palette_set, 0},             {"file_share_mode", r.file_share_mode, 64},
      {"internet_margin", r.internet_margin, 76},    {"squish_free_mode", r.squish_free_mode, 1},
      {"squish_scan", r.squish_scan, 2},             {"squish_user_number", r.squish_user_number, 0},
      {"statusline_help", r.statusline_help, 0},     {"tagline_support", r.tagline_support, 1},
      {"timeout", r.timeout, 0},                     {"twit_mode", r.twit_mode, 2},
      {"use_intl", r.use_intl, 1},                   {"view_quotes", r.view_quotes, 1},
      {"view_kludges", r.view_kludges, 0},           {"zonegate", r.zonegate, 2},
      {"tail_spare", r.tail_spare, 0},
  });
  // The palette starts at -1, not 0, so filling the record with zeros alone would not do.
  for (int32_t p : r.palette) EXPECT_EQ(p, -1);
  EXPECT_EQ(r.area_sound.type, 0);
}

TEST_F(ConfigDefaults, ShareModeFollowsTheStartUpOption) {
  // Set before SetupGlobals, which copies the option into the record; a later change of the option
  // alone would not show there.
  run_options().startup_share_mode = 0;
  SetupGlobals();
  EXPECT_EQ(g_config->file_share_mode, 0);
}

TEST_F(ConfigDefaults, AttributeSetsAndAreaTypeRanks) {
  const ConfigRecord& r = *g_config;
  // The set is held by reference, so each row looks at the record's own field. local tells whether
  // LOC is expected in it.
  struct Case {
    const char* field;
    const msg_attribute_set& set;
    bool local;
  } cases[] = {
      {"attr_attach", r.attr_attach, true}, {"attr_cc", r.attr_cc, true},       {"attr_receipt", r.attr_receipt, true},
      {"attr_echo", r.attr_echo, true},     {"attr_email", r.attr_email, false}, {"attr_filerequest", r.attr_filerequest, true},
      {"attr_local", r.attr_local, true},   {"attr_net", r.attr_net, true},     {"attr_news", r.attr_news, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.set.has(kAttrLoc), c.local) << c.field;
    // The first check looks at LOC alone. Comparing with a set built from nothing else also
    // catches an extra attribute; for attr_email and attr_news the expected set is empty.
    msg_attribute_set only_loc{};
    if (c.local) only_loc.set(kAttrLoc);
    EXPECT_TRUE(AttrEqual(c.set, only_loc)) << c.field << ": nothing but LOC";
  }
  // netmail < e-mail < echomail < newsgroups < local; every other type 0
  int expected[17] = {};
  expected[1] = 1;
  expected[3] = 2;
  expected[4] = 3;
  expected[12] = 4;
  expected[16] = 5;
  // All 17 types are compared, so a rank given to a type outside the five is caught too.
  for (int t = 0; t < 17; ++t) EXPECT_EQ(r.area_type_rank[t], expected[t]) << "type " << t;
}

TEST_F(ConfigDefaults, ColourSetFollowsTheDisplay) {
  EXPECT_EQ(std::memcmp(g_config->colours, BuiltinColourTable(false), sizeof g_config->colours), 0);
  // If both tables were equal, the last check of this test would pass with either one. The size is
  // spelled out because the function returns a pointer, whose sizeof would be no help.
  EXPECT_NE(std::memcmp(BuiltinColourTable(true), BuiltinColourTable(false), kColourSlots * 4), 0);
  SetMonochromeDisplay(true);
  SetupGlobals();
  // Set back right after SetupGlobals, since the flag is global and later tests expect colour. The
  // record keeps the monochrome set because it holds its own copy.
  SetMonochromeDisplay(false);
  EXPECT_EQ(std::memcmp(g_config->colours, BuiltinColourTable(true), sizeof g_config->colours), 0);
}

TEST_F(ConfigDefaults, SwitchBytes) {
  for (int i = 0; i < kSwitchCount; ++i)
    EXPECT_EQ(g_config->switch_bytes[i], kSwitchKeywords[i].default_value) << kSwitchKeywords[i].name;
  // A few rows by name, so a shifted table cannot pass.
  EXPECT_EQ(g_config->switch_bytes[kSwitchUseChrs], 1);
  EXPECT_EQ(g_config->switch_bytes[kSwitchLookupInetNames], 0);
  EXPECT_EQ(g_config->switch_bytes[kSwitchByte56], 1);
  EXPECT_EQ(g_config->switch_bytes[kSwitchBestAddressNet], 1);
  // Ties the index constants to the table: the row at each index must carry the keyword of that
  // name.
  EXPECT_STREQ(kSwitchKeywords[kSwitchKeysDefaults].name, "KEYSDEFAULTS");
  EXPECT_STREQ(kSwitchKeywords[kSwitchBestAddressNet].name, "BESTADDRESSNET");
}

TEST_F(ConfigDefaults, ListsStartEmptyWithoutTheBuiltinLines) {
  EXPECT_TRUE(g_config->robot_names.empty());
  EXPECT_TRUE(g_config->archive_exts.empty());
  EXPECT_TRUE(g_config->event_sounds.empty());
  EXPECT_TRUE(g_config->aka_list.empty());
  EXPECT_TRUE(g_config->key_bindings.empty());
}

TEST_F(ConfigDefaults, CompanionObjects) {
  // Asserted, because the next lines go through the pointer.
  ASSERT_NE(g_nodelist_index, nullptr);
  EXPECT_TRUE(g_nodelist_index->nodelists.empty());
  EXPECT_STREQ(g_nodelist_index->address_index, "");
  ASSERT_NE(g_editor_settings, nullptr);
  ASSERT_NE(g_group_settings, nullptr);
  EXPECT_EQ(g_group_settings->type_count(), 55);
  EXPECT_EQ(g_group_settings->name_size(), 81);
  EXPECT_EQ(g_group_settings->group_count(), 0);
}

// ---- the built-in lines ------------------------------------------------------

using BuiltinLines = ConfigTest;

TEST_F(BuiltinLines, FillTheirListsInOrder) {
  FeedDefaultConfigLines();
  // Comparing whole vectors pins the order and the count as well as the names.
  EXPECT_EQ(robots(), (std::vector<std::string>{"AreaFix", "AreaMgr", "FileFix", "AreaLink", "AllFix", "Raid", "GEcho"}));
  std::vector<std::string> exts;
  for (const ArchiveExtension& e : g_config->archive_exts) exts.emplace_back(e.text);
  EXPECT_EQ(exts, (std::vector<std::string>{".ARC", ".ARJ", ".EXE", ".LHA", ".LZH", ".PAK", ".RUN", ".SDA", ".SDN",
                                            ".ZIP", ".ZOO", ".DOC", ".TXT", ".GIF", ".RAR", ".PNG", ".JPG"}));
  // The rows stand in the order of the stored entries, so the position is checked too. The next
  // test relies on it: index 3 is JobDone, 4 is JobFailed and 7 is SayBiBi.
  struct Event {
    const char* name;
    int32_t tune;
  } events[] = {{"Attention", kTuneToYou},  {"EditComment", kTuneToYou},  {"EndOfMsgs", kTuneTheEnd},
                {"JobDone", kTuneGotIt},    {"JobFailed", kTuneTooBad},   {"MsgIsLocal", kTuneToYou},
                {"MsgToYou", kTuneToYou},   {"SayBiBi", kTuneSayBiBi},    {"SearchFailed", kTuneTooBad},
                {"SearchSuccess", kTuneGotIt}};
  // Asserted before the loop, which reads entries 0 to 9 without a further check.
  ASSERT_EQ(g_config->event_sounds.count, 10);
  for (int i = 0; i < 10; ++i) {
    const EventSoundEntry& e = g_config->event_sounds[i];
    // An entry holds the checksum of the event's name, not the name itself.
    EXPECT_EQ(e.event, keyword_crc(events[i].name)) << events[i].name;
    EXPECT_EQ(e.enabled, 1) << events[i].name;
    EXPECT_EQ(e.sound.type, kSoundTune) << events[i].name;
    EXPECT_EQ(e.sound.tune, events[i].tune) << events[i].name;
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(BuiltinLines, ConfigurationLinesAddToThem) {
  // The built-in lines go first, so that the lines of the file meet entries that already exist.
  FeedDefaultConfigLines();
  write("y.cfg",
        "SOUNDFOREVENT JobDone PLAY SOS\n"       // replaces the built-in sound
        "SOUNDFOREVENT JobFailed OFF\n"          // keeps the built-in one
        "SOUNDFOREVENT NewEvent OFF\n"           // a disabled entry
        "SOUNDFOREVENT SayBiBi PLAY hello.wav\n"  // a file
        "SOUNDFOREVENT Attention PLAY Nothing\n"  // no such tune
        "MAILROBOT areafix, NewBot\n"            // AreaFix is there: the line ends
        "MAILROBOT NewBot, AreaFix, Later\n"
        "FREQARCHIVES .ZIP .XYZ\n"
        "FREQARCHIVES .ABCDE\n");
  read("y.cfg");
  EXPECT_EQ(errors(), 0u);
  auto& ev = g_config->event_sounds;
  // 10 built-in entries plus NewEvent. The other lines name known events and change or keep the
  // entry in place.
  ASSERT_EQ(ev.count, 11);
  EXPECT_EQ(ev[3].sound.tune, kTuneSos);
  EXPECT_EQ(ev[3].enabled, 1);
  // OFF on a known event changes neither its tune nor its enabled flag; only for an unknown event
  // does it make an entry, a disabled one.
  EXPECT_EQ(ev[4].sound.tune, kTuneTooBad);
  EXPECT_EQ(ev[4].enabled, 1);
  EXPECT_EQ(ev[10].event, keyword_crc("NewEvent"));
  EXPECT_EQ(ev[10].enabled, 0);
  // hello.wav is no tune name and is stored as a file.
  EXPECT_EQ(ev[7].sound.type, kSoundFile);
  EXPECT_STREQ(ev[7].sound.file, "hello.wav");
  // The unknown tune name still replaces the built-in sound, leaving Attention with no tune.
  EXPECT_EQ(ev[0].sound.tune, kNoTune);
  auto r = robots();
  // 7 built-in names plus one. The first MAILROBOT line stops at areafix, matched without regard
  // to case, before it gets to NewBot. The second adds NewBot and stops at AreaFix, so Later is
  // never stored.
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r.back(), "NewBot");
  // 17 built-in extensions plus one. The known .ZIP ends its line, so .XYZ is not taken, and only
  // the shortened .ABCDE is added.
  ASSERT_EQ(g_config->archive_exts.count, 18);
  EXPECT_STREQ(g_config->archive_exts[17].text, ".ABC") << "cut to four characters";
}

// ---- releasing ---------------------------------------------------------------

using ReleaseGlobalsTest = ConfigTest;

TEST_F(ReleaseGlobalsTest, FreesEverythingTheConfigurationHeld) {
  // The fixture's own objects go first, so that the count taken next does not include them.
  ReleaseGlobals();
  int before = tracked_live_count();
  SetupGlobals();
  // The old home directory went with the old record. It is set again, with its closing slash, so
  // that the relative name y.cfg is found.
  copy_bounded(g_config->home_dir, (dir_.path() + "/").c_str(), sizeof g_config->home_dir);
  FeedDefaultConfigLines();
  write("y.cfg", "GROUP G1\nMEMBERPATTERNS A.*\nENDOFGROUP\nMAILROBOT Bot\n");
  read("y.cfg");
  CharsetTableEntry& c = g_config->charset_tables.append();
  // The entry owns this text and ReleaseGlobals frees it, so it has to be a tracked copy and not a
  // literal.
  c.file = YSTRDUP("/some/charset.chs");
  // The lines above add no nodelist, so one is appended by hand to have this list released too.
  g_nodelist_index->nodelists.append();
  // Shows that the count sees these allocations; without it, equal counts at the end would prove
  // nothing.
  EXPECT_GT(tracked_live_count(), before);
  ReleaseGlobals();
  // Equal to the count before SetupGlobals, so each tracked block made since then has been freed,
  // whichever object held it.
  EXPECT_EQ(tracked_live_count(), before);
  // The pointers are cleared, not just freed, which is what lets the repeated call below find
  // nothing to release.
  EXPECT_EQ(g_config, nullptr);
  EXPECT_EQ(g_nodelist_index, nullptr);
  EXPECT_EQ(g_editor_settings, nullptr);
  EXPECT_EQ(g_group_settings, nullptr);
  ReleaseGlobals();  // a second call does nothing
}

}  // namespace
