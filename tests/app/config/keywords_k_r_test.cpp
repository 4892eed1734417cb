// The keywords from the control-line names to the reply-linking keywords
// that set fields of the configuration record: numbers and modes, texts and
// directories, the older forms, group items inside group blocks, and values
// far longer than their fields.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "app/config/config_reader.h"
#include "app/config/group_block.h"
#include "app/core/sound_spec.h"
#include "keywords_k_r_fixture.h"
#include "yall/checksum.h"
#include "yall/groupset.h"

namespace {

using RecordKeywords = KeywordsKtoR;

// Every field but the one named holds its default.
void expect_only_changed(const ConfigRecord& record, ConfigRecord& reference, size_t offset, size_t size,
                         const std::string& label) {
  // The field's bytes are copied into the reference, which makes the two equal there and leaves
  // the comparison to find a change anywhere else. This alters the reference, so a caller needs a
  // new one for each field it checks.
  std::memcpy(reinterpret_cast<char*>(&reference) + offset, reinterpret_cast<const char*>(&record) + offset, size);
  // The result is the name of the first field that differs, or null if the records agree.
  const char* diff = FirstConfigDifference(record, reference);
  // The message is built only when the check fails, and then diff is not null.
  EXPECT_EQ(diff, nullptr) << label << ": " << diff;
}

// The offset must be that of a character array inside the record. The result points into the
// record itself, so it must not be used after fresh() has replaced the configuration.
const char* text_at(const ConfigRecord& record, size_t offset) {
  return reinterpret_cast<const char*>(&record) + offset;
}

// Expands to three initialisers: the field's name, its offset and its size. A table that uses it
// must declare its members in this order and next to each other.
#define FIELD(f) #f, offsetof(ConfigRecord, f), sizeof(ConfigRecord::f)

TEST_F(RecordKeywords, NumbersAndModes) {
  using F = int32_t ConfigRecord::*;
  struct Case {
    // One or more whole lines. Where the expected value could also be the default, or a word is
    // meant to change nothing, an earlier line first sets another value. LOGSTYLE DB followed by
    // FD must lead from 4 back to 0, and QBBS followed by the unknown FrontDoor must stay at 3.
    const char* lines;
    F field;
    // An unknown word is not treated alike by all keywords: it leaves log_style, quotebuf_mode and
    // reply_link_direct as they were, but sets marked_or_current to -1. The personal mail options
    // are bits, and a word with NOT clears its own bit only: STARTUP LISTONLY followed by
    // NOTSTARTUP leaves 4.
    int32_t expected;
    // Stays null in the rows that don't give it. QUOTEWIDTH needs it because it writes the margin
    // and its copy; without it the copy would be reported as an unexpected change.
    F also = nullptr;  // a second field that takes the same value
  } cases[] = {
      {"LOGSTYLE MAX\n", &ConfigRecord::log_style, 1},
      {"LOGSTYLE bink\n", &ConfigRecord::log_style, 2},
      {"LOGSTYLE QBBS\n", &ConfigRecord::log_style, 3},
      {"LOGSTYLE DB\n", &ConfigRecord::log_style, 4},
      {"LOGSTYLE DB\nLOGSTYLE FD\n", &ConfigRecord::log_style, 0},
      {"LOGSTYLE QBBS\nLOGSTYLE FrontDoor\n", &ConfigRecord::log_style, 3},
      {"MARKMODE Marked\n", &ConfigRecord::marked_or_current, 1},
      {"MARKMODE previous\n", &ConfigRecord::marked_or_current, 2},
      {"MARKMODE Marked\nMARKMODE Current\n", &ConfigRecord::marked_or_current, 0},
      {"MARKMODE Marked\nMARKMODE Markd\n", &ConfigRecord::marked_or_current, -1},
      {"LISTDATECOLUMN Arrived\n", &ConfigRecord::msglist_date, 2},
      {"LISTDATECOLUMN received\n", &ConfigRecord::msglist_date, 3},
      {"LISTDATECOLUMN Arrived\nLISTDATECOLUMN Written\n", &ConfigRecord::msglist_date, 1},
      {"LISTDATECOLUMN no\n", &ConfigRecord::msglist_date, 0},
      {"LISTDATECOLUMN Arrived\nLISTDATECOLUMN 7\n", &ConfigRecord::msglist_date, 1},
      {"LISTHEADERSONLY no\n", &ConfigRecord::msglist_fast, 0},
      {"LISTONENTRY yes\n", &ConfigRecord::msglist_first, 1},
      {"MSGLISTPREVIEW on\n", &ConfigRecord::msglist_preview, 1},
      {"LISTSUBJECTSPAN 2\n", &ConfigRecord::msglist_wide_subject, 2},
      {"OLDNETTEARLINE no\n", &ConfigRecord::ctlinfo_net, 4},
      {"OLDNETTEARLINE no\nOLDNETTEARLINE 3\n", &ConfigRecord::ctlinfo_net, 5},
      {"OVERLAYSWAP EXT\n", &ConfigRecord::swap_mode, 2},
      {"OVERLAYSWAP disk\n", &ConfigRecord::swap_mode, 0},
      {"OVERLAYSWAP EXT\nOVERLAYSWAP XMS\n", &ConfigRecord::swap_mode, 2},
      {"OVERLAYSWAP DISK\nOVERLAYSWAP EMS\n", &ConfigRecord::swap_mode, 1},
      {"OLDSWAPEXT yes\n", &ConfigRecord::swap_mode, 2},
      {"OLDSWAPEXT no\n", &ConfigRecord::swap_mode, 0},
      {"OLDSWAPEMS no\nOLDSWAPEMS yes\n", &ConfigRecord::swap_mode, 1},
      {"PCBOARDMODE pcboard\n", &ConfigRecord::pcboard_mode, 0},
      {"PCBOARDMODE PCBoard15\n", &ConfigRecord::pcboard_mode, 1},
      {"PCBOARDUSERINDEX 17\n", &ConfigRecord::pcboard_user_number, 17},
      {"PERSONALSCANOPTIONS Startup, AllNames\n", &ConfigRecord::personal_mail_flags, 3},
      {"PERSONALSCANOPTIONS NotStartup\n", &ConfigRecord::personal_mail_flags, 0},
      {"PERSONALSCANOPTIONS STARTUP LISTONLY\nPERSONALSCANOPTIONS NOTSTARTUP\n", &ConfigRecord::personal_mail_flags, 4},
      {"PERSONALSCANOPTIONS ALLNAMES LISTONLY\nPERSONALSCANOPTIONS NOTALLNAMES NOTLISTONLY\n",
       &ConfigRecord::personal_mail_flags, 0},
      {"PRINTLINESPERPAGE 66\n", &ConfigRecord::print_page_lines, 66},
      {"PRINTLINEWIDTH 132\n", &ConfigRecord::print_margin, 132},
      {"QUOTEHOLDMODE append\n", &ConfigRecord::quotebuf_mode, 2},
      {"QUOTEHOLDMODE OVERWRITE\n", &ConfigRecord::quotebuf_mode, 3},
      {"QUOTEHOLDMODE APPEND\nQUOTEHOLDMODE ASK\n", &ConfigRecord::quotebuf_mode, 1},
      {"QUOTEHOLDMODE APPEND\nQUOTEHOLDMODE maybe\n", &ConfigRecord::quotebuf_mode, 2},
      {"QUOTEWIDTH 65\n", &ConfigRecord::quote_margin, 65, &ConfigRecord::quote_margin_copy},
      {"QUOTEWRAP no\n", &ConfigRecord::quote_wrap, 0},
      {"RAUSERBASE2 yes\n", &ConfigRecord::ra2_userbase, 2},
      {"RAUSERBASE2 no\n", &ConfigRecord::ra2_userbase, 1},
      {"REPLYCHAINSTYLE Direct\n", &ConfigRecord::reply_link_direct, 1},
      {"REPLYCHAINSTYLE direct\nREPLYCHAINSTYLE Chain\n", &ConfigRecord::reply_link_direct, 0},
      {"REPLYCHAINSTYLE Direct\nREPLYCHAINSTYLE tree\n", &ConfigRecord::reply_link_direct, 1},
      {"REPLYLINKSCAN Full\n", &ConfigRecord::reply_scan_full, 1},
      {"REPLYLINKSCAN full\nREPLYLINKSCAN FAST\n", &ConfigRecord::reply_scan_full, 0},
  };
  for (const Case& c : cases) {
    fresh_lines(c.lines);
    EXPECT_EQ(errors(), 0u) << c.lines;
    EXPECT_EQ(g_config->*c.field, c.expected) << c.lines;
    // Must come after fresh_lines(), as the constructor takes over two values from the
    // configuration that is current at that moment.
    DefaultRecord reference;
    (*reference).*c.field = c.expected;
    if (c.also) (*reference).*c.also = c.expected;
    // With the expected values entered in the reference the two records have to agree in full, so
    // a keyword that also touches another field fails here.
    const char* diff = FirstConfigDifference(*g_config, *reference);
    EXPECT_EQ(diff, nullptr) << c.lines << diff;
  }
}

TEST_F(RecordKeywords, TextsAndDirectories) {
  struct Case {
    // A single line without its newline, which the loop adds.
    const char* line;
    const char* field;
    size_t offset, size;
    // Directories get forward slashes and end in exactly one slash, whether or not it was typed.
    // Texts are cut at the field's length: 35 characters for the nickname, 10 for the quote
    // characters and 19 for the network name, where the last one kept happens to be a blank.
    // NODEFDPATH and NODEFDPATH2 write the same field.
    const char* expected;
  } cases[] = {
      {"LOADLANGUAGE extra.lng", FIELD(extra_language_file), "extra.lng"},
      {"LOGTEXTFILE /var/log/yelvar.log", FIELD(log_path), "/var/log/yelvar.log"},
      {"SHORTCUTFILE my names.fd", FIELD(names_file), "my names.fd"},
      {"ALIASNAME Bob", FIELD(nickname), "Bob"},
      {"ALIASNAME A name of more than thirty-five characters", FIELD(nickname), "A name of more than thirty-five cha"},
      {"NETWORKLABEL FidoNet", FIELD(netname), "FidoNet"},
      {"NETWORKLABEL The Network With A Long Name", FIELD(netname), "The Network With A "},
      {"NODEINDEXDIR /srv/nodelist", FIELD(nodelist_dir), "/srv/nodelist/"},
      {"NODEFDPATH fd\\nodelist\\", FIELD(fd_nodelist_dir), "fd/nodelist/"},
      {"NODEFDPATH2 /fd2", FIELD(fd_nodelist_dir), "/fd2/"},
      {"NODEV7PATH v7", FIELD(v7_nodelist_dir), "v7/"},
      {"ORGANIZATION The Example Org", FIELD(organization_text), "The Example Org"},
      {"OUTGOINGDIR /srv/outbound/", FIELD(outbound_dir), "/srv/outbound/"},
      {"WRITEFILENAME written.txt", FIELD(output_file), "written.txt"},
      {"PCBOARDPATH /pcb", FIELD(pcboard_dir), "/pcb/"},
      {"PRINTERDEVICE /dev/usb/lp0", FIELD(printer_device), "/dev/usb/lp0"},
      {"QUOTEHOLDFILE quotes.txt", FIELD(quotebuf_file), "quotes.txt"},
      {"QUOTEMARKERS >|", FIELD(quote_chars), ">|"},
      {"QUOTEMARKERS abcdefghijklm", FIELD(quote_chars), "abcdefghij"},
  };
  for (const Case& c : cases) {
    fresh_lines(std::string(c.line) + "\n");
    EXPECT_EQ(errors(), 0u) << c.line;
    EXPECT_STREQ(text_at(*g_config, c.offset), c.expected) << c.line;
    DefaultRecord reference;
    expect_only_changed(*g_config, *reference, c.offset, c.size, c.line);
  }
}

TEST_F(RecordKeywords, PlaySetsTheAreaSound) {
  lines("PLAY TheEnd\n");
  // A word that names a built-in tune gives a tune, and the word is kept in the file field too.
  // Any other value is taken as a sound file.
  EXPECT_EQ(g_config->area_sound.type, kSoundTune);
  EXPECT_EQ(g_config->area_sound.tune, kTuneTheEnd);
  EXPECT_STREQ(g_config->area_sound.file, "TheEnd");
  // Read into the same configuration on purpose: the second PLAY has to replace both the type and
  // the text of the first.
  lines("PLAY sounds/enter.wav\n");
  EXPECT_EQ(g_config->area_sound.type, kSoundFile);
  EXPECT_STREQ(g_config->area_sound.file, "sounds/enter.wav");
}

TEST_F(RecordKeywords, OlderForms) {
  struct Case {
    // These forms are reached by the keyword's checksum alone, so the test calls the dispatch
    // itself and doesn't write a configuration line.
    uint16_t crc;
    const char* value;
    const char* field;
    size_t offset, size;
  } cases[] = {
      {0xA4CF, "old.log", FIELD(log_path)},
      {0xCBF8, "no", FIELD(msglist_fast)},
      {0xAABE, "yes", FIELD(msglist_first)},
      {0x8A87, "old.fd", FIELD(names_file)},
      {0x6A7B, "old.txt", FIELD(output_file)},
  };
  for (const Case& c : cases) {
    fresh();
    // The dispatch takes a pointer to writable characters, so it gets a copy and not the literal
    // from the table.
    std::string value = c.value;
    EXPECT_EQ(DispatchKeyword(c.crc, 'x', value.data()), 1) << c.field;
    DefaultRecord reference;
    // This needs a value that differs from the default; with an equal one the result would be null
    // and the check would fail. The call after it then shows that no second field has changed.
    EXPECT_STREQ(FirstConfigDifference(*g_config, *reference), c.field);
    expect_only_changed(*g_config, *reference, c.offset, c.size, c.field);
  }
  std::string value = "c:\\fido /srv/fido";
  // This form adds a list entry and sets no single field, so it doesn't fit the table above. It
  // runs on the configuration of the last case, whose path list is still empty.
  EXPECT_EQ(DispatchKeyword(0xCC49, 'x', value.data()), 1);
  ASSERT_EQ(g_config->path_map.count, 1);
  EXPECT_STREQ(g_config->path_map[0].to, "/srv/fido");
}

TEST_F(RecordKeywords, AcceptedAndIgnored) {
  // These keywords are known to the reader, so they count no error with or without a value, and
  // none of them leaves a trace in the record.
  lines("NODELIST C:\\NODELIST\\NODELIST.*\n"
        "OLDEMPTY4 anything\nOLDEMPTY5\nOLDEMPTY6 1 2 3\nOLDEMPTY7 x\nOLDEMPTY8 y\n");
  EXPECT_EQ(errors(), 0u);
  DefaultRecord reference;
  EXPECT_EQ(FirstConfigDifference(*g_config, *reference), nullptr);
}

// Inside a group block the per-area keywords store group items and leave
// the record alone.
TEST_F(RecordKeywords, GroupItemsInsideABlock) {
  // Text items are stored with their terminating zero, so text(">") is two bytes long.
  auto text = [](const char* t) { return std::string(t, std::strlen(t) + 1); };
  // Numbers are stored in four bytes with the lowest first: number(3) is 3, 0, 0, 0.
  auto number = [](uint8_t n) { return std::string(1, static_cast<char>(n)) + std::string(3, '\0'); };
  struct Case {
    const char* line;
    GroupItemId id;
    // The bytes expected in the group file are the finished value, not the typed one. The network
    // label is cut to 19 characters as in the record, the quote prefix already has its blank, and
    // the words yes, no, on and off are numbers.
    std::string bytes;
  } cases[] = {
      {"LOADLANGUAGE group.lng", kItemLoadLanguage, text("group.lng")},
      {"LISTDATECOLUMN Received", kItemListDateColumn, number(3)},
      {"LISTDATECOLUMN off", kItemListDateColumn, number(0)},
      {"LISTHEADERSONLY no", kItemListHeadersOnly, number(0)},
      {"LISTONENTRY yes", kItemListOnEntry, number(1)},
      {"MSGLISTPREVIEW 2", kItemMsgListPreview, number(2)},
      {"LISTSUBJECTSPAN on", kItemListSubjectSpan, number(1)},
      {"NETWORKLABEL A network label that is long", kItemNetworkLabel, text("A network label tha")},
      {"ALIASNAME Gary", kItemAliasName, text("Gary")},
      {"ORGANIZATION Group Org", kItemOrganization, text("Group Org")},
      {"ORIGIN \"A group origin\"", kItemOrigin, text("A group origin")},
      {"WRITEFILENAME grp.txt", kItemWriteFileName, text("grp.txt")},
      {"PLAY ding.wav", kItemPlay, text("ding.wav")},
      {"QUOTEHOLDFILE grp.qbf", kItemQuoteHoldFile, text("grp.qbf")},
      {"QUOTEMARKERS >", kItemQuoteMarkers, text(">")},
      {"QUOTEPREFIX XX>", kItemQuotePrefix, text("XX> ")},
      {"QUOTEWRAP no", kItemQuoteWrap, number(0)},
  };
  for (const Case& c : cases) {
    fresh_lines(std::string("GROUP G*\n") + c.line + "\nENDOFGROUP\n");
    EXPECT_EQ(errors(), 0u) << c.line;
    // The check must end the test on failure, because the item with index 0 is used next.
    ASSERT_EQ(g_group_settings->item_count(), 1) << c.line;
    const GroupSettings::Item& item = g_group_settings->item(0);
    EXPECT_EQ(item.type, c.id) << c.line;
    // The item holds only the place of its data: offset and size select the bytes in the group
    // file, which can be read here because the reader has finished.
    EXPECT_EQ(group_items().substr(static_cast<size_t>(item.offset), static_cast<size_t>(item.size)), c.bytes) << c.line;
    DefaultRecord reference;
    const char* diff = FirstConfigDifference(*g_config, *reference);
    EXPECT_EQ(diff, nullptr) << c.line << ": " << diff;
  }

  // Keywords that are not group-capable set the record inside a block too.
  fresh_lines("GROUP G*\nLOGSTYLE MAX\nQUOTEWIDTH 50\nENDOFGROUP\n");
  // Both values reach the record although the lines stand inside the block, and no group item is
  // made for them.
  EXPECT_EQ(g_config->log_style, 1);
  EXPECT_EQ(g_config->quote_margin, 50);
  EXPECT_EQ(g_group_settings->item_count(), 0);
}

// A value far longer than its field, as typed (the reader hands over the
// first 1011 characters, the rest of the line being a line of digits, which
// is a comment) and as the dispatch gets it whole: the field is cut, no
// other field changes.
TEST_F(RecordKeywords, LongValuesStayInTheirFields) {
  // Made of digits only, so a slash or a blank found in a field was put there by the keyword's
  // handler.
  std::string value;
  while (value.size() < 2000) value += "0123456789";
  struct Case {
    const char* keyword;
    const char* field;
    size_t offset, size;
    // False for the fields that can't be compared as a plain prefix: the sound has other members
    // besides its text, the printer codes are parsed into bytes, and the quote prefix ends in an
    // added blank.
    bool prefix_of_value = true;  // the field holds the value's beginning
  } cases[] = {
      {"LOADLANGUAGE", FIELD(extra_language_file)},
      {"LOGTEXTFILE", FIELD(log_path)},
      {"SHORTCUTFILE", FIELD(names_file)},
      {"ALIASNAME", FIELD(nickname)},
      {"NETWORKLABEL", FIELD(netname)},
      {"NODEINDEXDIR", FIELD(nodelist_dir)},
      {"NODEFDPATH", FIELD(fd_nodelist_dir)},
      {"NODEFDPATH2", FIELD(fd_nodelist_dir)},
      {"NODEV7PATH", FIELD(v7_nodelist_dir)},
      {"ORGANIZATION", FIELD(organization_text)},
      {"OUTGOINGDIR", FIELD(outbound_dir)},
      {"WRITEFILENAME", FIELD(output_file)},
      {"PCBOARDPATH", FIELD(pcboard_dir)},
      {"PLAY", FIELD(area_sound), false},
      {"PRINTERDEVICE", FIELD(printer_device)},
      {"PRINTERSETUPCODES", FIELD(printer_init), false},
      {"PRINTERRESETCODES", FIELD(printer_reset), false},
      {"QUOTEHOLDFILE", FIELD(quotebuf_file)},
      {"QUOTEMARKERS", FIELD(quote_chars)},
      {"QUOTEPREFIX", FIELD(quote_string), false},
  };
  for (const Case& c : cases) {
    // The reader shortens a typed line before the handler sees it. The direct call passes all 2000
    // characters, so there the handler's own limit is the only one.
    for (bool typed : {true, false}) {
      std::string label = std::string(c.keyword) + (typed ? " typed" : " dispatched");
      fresh();
      if (typed) {
        lines(std::string(c.keyword) + " " + value + "\n");
        EXPECT_EQ(errors(), 0u) << label;
      } else {
        // A new copy for each call, as the dispatch gets a writable pointer and the later
        // comparison needs the unchanged value.
        std::string v = value;
        EXPECT_EQ(DispatchKeyword(keyword_crc(c.keyword), c.keyword[0], v.data()), 1) << label;
      }
      if (c.prefix_of_value) {
        const char* text = text_at(*g_config, c.offset);
        // The search stops at the end of the field. If the terminator were missing, n would equal
        // the field's size and the next check would fail, with no read beyond the field.
        size_t n = strnlen(text, c.size);
        EXPECT_EQ(n, c.size - 1) << label;
        // A directory gives up its last character for the slash, so one digit less is compared.
        // The ten quote characters, for example, are compared in full as 0123456789, while a
        // directory of n characters holds n - 1 digits and the slash.
        bool directory = text[n - 1] == '/';
        EXPECT_EQ(std::string(text, directory ? n - 1 : n), value.substr(0, directory ? n - 1 : n)) << label;
      }
      if (c.offset == offsetof(ConfigRecord, area_sound)) {
        // The sound's text lies inside a larger member, so its length is checked here on its own.
        EXPECT_EQ(std::strlen(g_config->area_sound.file), 259u);
      }
      if (c.offset == offsetof(ConfigRecord, quote_string)) {
        // Eight digits and the added blank fill the nine characters of the field.
        EXPECT_STREQ(g_config->quote_string, "01234567 ");
      }
      DefaultRecord reference;
      // For the printer codes this is the only check: their content may be anything, but the
      // fields around them must be unchanged.
      expect_only_changed(*g_config, *reference, c.offset, c.size, label);
    }
  }
}

}  // namespace

// Numbers outside what the feature can work with are refused at their line
// (file, line, keyword and range named) and the default holds: a viewer
// margin below a full line split the tearline and the origin of saved
// messages, a quote width below 1 dropped the quoted text.
TEST_F(RecordKeywords, NumbersOutsideTheirRangeAreRefusedAtTheirLine) {
  struct Case {
    // The viewer margin has two separate ranges, so the values cover the gap between them (1 and
    // 40) as well as both outer sides (-100 and 256). For the quote width, 19 is the last value
    // refused.
    const char* line;
    const char* range;
  } refused[] = {
      {"VIEWERMARGIN 40", "-20 to 0 and 80 to 255"}, {"VIEWERMARGIN 1", "-20 to 0 and 80 to 255"},
      {"VIEWERMARGIN -100", "-20 to 0 and 80 to 255"}, {"VIEWERMARGIN 256", "-20 to 0 and 80 to 255"},
      {"QUOTEWIDTH -5", "20 to 255"}, {"QUOTEWIDTH 0", "20 to 255"}, {"QUOTEWIDTH 19", "20 to 255"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.line);
    const std::string shown = fresh_lines(std::string("MAILROBOT A\n") + c.line + "\n");
    EXPECT_EQ(errors(), 1u);
    EXPECT_NE(shown.find("* k.cfg: " + std::string(c.line) + " at line 2 is outside " + c.range + "; the default holds."),
              std::string::npos)
        << shown;
    DefaultRecord reference;
    EXPECT_EQ(g_config->disp_margin, reference->disp_margin);
    EXPECT_EQ(g_config->quote_margin, reference->quote_margin);
    // The copy is checked too, since QUOTEWIDTH writes both fields and a refused value must reach
    // neither.
    EXPECT_EQ(g_config->quote_margin_copy, reference->quote_margin_copy);
  }
  // The end points of each range belong to it and must be read without an error.
  for (const char* line : {"VIEWERMARGIN 0", "VIEWERMARGIN -20", "VIEWERMARGIN 80", "VIEWERMARGIN 255", "QUOTEWIDTH 20",
                           "QUOTEWIDTH 255"}) {
    fresh_lines(std::string(line) + "\n");
    EXPECT_EQ(errors(), 0u) << line;
  }
}
