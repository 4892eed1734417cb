// The keywords from ADDRESS to the editor keywords that store one value:
// each line as a user types it, read through the reader, sets its field
// in its value form. The older forms and the ignored keywords.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app/config/colour_defaults.h"
#include "app/config/editor_settings.h"
#include "support/config_fixture.h"
#include "yall/checksum.h"
#include "yall/strbag.h"
#include "yall/ystring.h"
#include "ymb3/msgattr.h"

namespace {

// The tests are tables: a case gives the lines, a function that reads one field as text and the
// text expected. The function runs after load, so it must reach the record or the editor settings
// through the global pointers at that moment.
class KeywordsAE : public ConfigTest {
 protected:
  // A fresh configuration, then the lines as the main file.
  void load(const std::string& lines) {
    TearDown();
    SetUp();
    // The newline ends the last line, so the cases can leave it out.
    write("y.cfg", lines + "\n");
    read("y.cfg");
  }
};

std::string num(int64_t v) { return std::to_string(v); }
std::string pair(int64_t a, int64_t b) { return num(a) + " " + num(b); }
// Meant for one flag byte, which gives two digits such as DB.
std::string hex(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", v);
  return text;
}
// Sets are compared by their display text, so a failure shows attribute names.
std::string attrs(const msg_attribute_set& set) {
  ystring out;
  AttrToText(set, out);
  return out.c_str();
}
// The display text of a set made from attribute words.
std::string attrs_of(const char* words) {
  // The set starts empty, so the text shows the given words and nothing else.
  msg_attribute_set set{};
  AttrFromText(set, words);
  return attrs(set);
}
// The pointer is followed at each call, so a function put in a table before load reads the
// settings that load produced.
EditorSettings& ed() { return *g_editor_settings; }

struct Case {
  // May hold several lines; a second one tests what happens to a value that is already set.
  const char* lines;
  std::function<std::string()> field;
  std::string expected;
};

// Numbers are read up to the first character that does not fit: 9x gives 9 and none gives 0.
// Directories get forward slashes and one at the end, but an empty one stays empty and does not
// become the root. Most echo ids here are put in capitals, while AREACOPY keeps its case. A width
// that is left out becomes 0, as in DISPHDRNAME 10.
TEST_F(KeywordsAE, RecordFields) {
  // A reference to the pointer, not a copy of it, so the functions below follow the pointer when
  // load sets it anew.
  ConfigRecord*& r = g_config;
  // The two-line cases set a value first, to tell keeping it from falling back to a default:
  // BOTTOM then low stays -2, while top then middle gives 0. Where words may be contained in
  // others, the order of the checks decides and not the order in the text, so LONGVERBOSE gives 2
  // for long. The control lines are bits: tearline 1 and origin 2 make 3, which is also what yes
  // gives. For COPYLISTHANDLING yes means 4, for CROSSPOSTHANDLING it means 3.
  const Case cases[] = {
      // switch
      {"AUTOADDRESSENTRY always", [&] { return num(r->addressbook_add); }, "2"},
      {"AutoAddressEntry no", [&] { return num(r->addressbook_add); }, "0"},
      {"BEEPPERSONAL 2", [&] { return num(r->beep_personal); }, "2"},
      {"RECEIPTANSWERMODE off", [&] { return num(r->confirm_receipt_mode); }, "0"},
      {"SHOWBOARDNUMBER no ; comment", [&] { return num(r->disp_area_number); }, "0"},
      {"COPYSKIPPICKER yes", [&] { return num(r->copy_direct); }, "1"},
      {"COPYSOURCELINE", [&] { return num(r->copy_add_area_line); }, "1"},
      {"REQUESTSKIPPICKER always", [&] { return num(r->freq_direct); }, "2"},
      {"REPLYFOLLOWSAREALINE on", [&] { return num(r->reply_direct); }, "1"},
      // number
      {"AUXNUMBER -12", [&] { return num(r->aux_number); }, "-12"},
      {"BSETTINGNUMBER 9x", [&] { return num(r->bsetting_number); }, "9"},
      {"AREALISTWIDTH -5", [&] { return num(r->arealist_width); }, "-5"},
      {"AREALISTWIDTH none", [&] { return num(r->arealist_width); }, "0"},
      {"TABWIDTH 8", [&] { return num(r->tab_size); }, "8"},
      {"VIEWERMARGIN -2", [&] { return pair(r->disp_margin_given, r->disp_margin); }, "-2 -2"},
      // directory
      {"AREAREADERPATH /srv/fido/readers", [&] { return std::string(r->reader_extra_dir); }, "/srv/fido/readers/"},
      {"AREAPATH \\fido\\areas", [&] { return std::string(r->area_dir); }, "/fido/areas/"},
      {"ATTACHEDFILESDIR /tmp/att/", [&] { return std::string(r->attach_dir); }, "/tmp/att/"},
      {"RANDOMTEXTPATH rnd", [&] { return std::string(r->random_text_dir); }, "rnd/"},
      {"AREAPATH", [&] { return std::string(r->area_dir); }, ""},
      // texts, echo ids and sort letters
      {"AREACOLUMNLAYOUT \"AM D N \"", [&] { return std::string(r->arealist_format); }, "AM D N "},
      {"AREACOLUMNLAYOUT AMN", [&] { return std::string(r->arealist_format); }, "AMN"},
      {"AREAORDERSPEC fytue", [&] { return std::string(r->arealist_sort); }, "FYTUE"},
      {"ORDERAFTERSCAN xzb", [&] { return std::string(r->scan_sort); }, "XZB"},
      {"OPENINGAREA fido.test", [&] { return std::string(r->start_area); }, "FIDO.TEST"},
      {"COPYTARGETAREA fido.copies", [&] { return std::string(r->copy_area_target); }, "FIDO.COPIES"},
      {"AREAFREQ netmail", [&] { return std::string(r->filerequest_area); }, "NETMAIL"},
      {"AREAREPLY net.replies", [&] { return std::string(r->reply_area); }, "NET.REPLIES"},
      {"AREACOPY Copies.Area", [&] { return std::string(r->copy_area); }, "Copies.Area"},
      {"RECEIPTTEXTFILE receipt.txt", [&] { return std::string(r->confirm_file); }, "receipt.txt"},
      // option words (whole): an unknown word keeps the value
      {"AREALISTUNREAD TotalLast", [&] { return num(r->arealist_count_new); }, "0"},
      {"AREALISTUNREAD last\nAREALISTUNREAD totalnew", [&] { return num(r->arealist_count_new); }, "1"},
      {"AREALISTUNREAD last\nAREALISTUNREAD lastly", [&] { return num(r->arealist_count_new); }, "0"},
      {"AREARONLYWARN hard", [&] { return num(r->readonly_mode); }, "2"},
      {"AREARONLYWARN hard\nAREARONLYWARN soft", [&] { return num(r->readonly_mode); }, "1"},
      {"AREARONLYWARN hardly", [&] { return num(r->readonly_mode); }, "1"},
      {"SHOWATTACHSIZES bytes", [&] { return num(r->disp_attach_size); }, "1"},
      {"SHOWATTACHSIZES no", [&] { return num(r->disp_attach_size); }, "0"},
      {"SHOWATTACHSIZES lines", [&] { return num(r->disp_attach_size); }, "2"},
      {"SHOWTEXTSIZE LINES", [&] { return num(r->disp_msg_size); }, "3"},
      {"SHOWTEXTSIZE kbytes", [&] { return num(r->disp_msg_size); }, "2"},
      {"SHOWTEXTSIZE huge", [&] { return num(r->disp_msg_size); }, "1"},
      {"LISTBARPOSITION top", [&] { return num(r->list_cursor_pos); }, "2"},
      {"LISTBARPOSITION NearTop", [&] { return num(r->list_cursor_pos); }, "1"},
      {"LISTBARPOSITION nearbottom", [&] { return num(r->list_cursor_pos); }, "-1"},
      {"LISTBARPOSITION BOTTOM\nLISTBARPOSITION low", [&] { return num(r->list_cursor_pos); }, "-2"},
      {"LISTBARPOSITION top\nLISTBARPOSITION middle", [&] { return num(r->list_cursor_pos); }, "0"},
      // option words (contains); a later word wins
      {"FOREIGNECHOIDSTYLE short", [&] { return num(r->auto_echoid_mode); }, "1"},
      {"FOREIGNECHOIDSTYLE LONGVERBOSE", [&] { return num(r->auto_echoid_mode); }, "2"},
      {"FOREIGNECHOIDSTYLE long\nFOREIGNECHOIDSTYLE verbose", [&] { return num(r->auto_echoid_mode); }, "0"},
      {"FOREIGNECHOIDSTYLE long\nFOREIGNECHOIDSTYLE other", [&] { return num(r->auto_echoid_mode); }, "2"},
      {"CTLINFONET NO", [&] { return num(r->ctlinfo_net); }, "0"},
      {"CTLINFONET YES", [&] { return num(r->ctlinfo_net); }, "3"},
      {"CTLINFONET TEARLINE", [&] { return num(r->ctlinfo_net); }, "1"},
      {"CTLINFOECHO tearline, origin", [&] { return num(r->ctlinfo_echo); }, "3"},
      {"CTLINFOECHO whatever", [&] { return num(r->ctlinfo_echo); }, "0"},
      {"CTLINFOLOCAL Origin", [&] { return num(r->ctlinfo_local); }, "2"},
      {"CTLINFOEMAIL yes", [&] { return num(r->ctlinfo_email); }, "3"},
      {"CTLINFONEWS tearline", [&] { return num(r->ctlinfo_news); }, "1"},
      // option words by checksum, else the switch value
      {"COPYLISTHANDLING yes", [&] { return num(r->cc_list_mode); }, "4"},
      {"COPYLISTHANDLING no", [&] { return num(r->cc_list_mode); }, "0"},
      {"COPYLISTHANDLING remove", [&] { return num(r->cc_list_mode); }, "0"},
      {"COPYLISTHANDLING Hidden", [&] { return num(r->cc_list_mode); }, "1"},
      {"COPYLISTHANDLING VISIBLE", [&] { return num(r->cc_list_mode); }, "2"},
      {"COPYLISTHANDLING names only", [&] { return num(r->cc_list_mode); }, "3"},
      {"COPYLISTHANDLING keep", [&] { return num(r->cc_list_mode); }, "4"},
      {"COPYLISTHANDLING 7", [&] { return num(r->cc_list_mode); }, "4"},
      {"CROSSPOSTHANDLING raw", [&] { return num(r->crosspost_mode); }, "4"},
      {"CROSSPOSTHANDLING Verbose", [&] { return num(r->crosspost_mode); }, "3"},
      {"CROSSPOSTHANDLING none", [&] { return num(r->crosspost_mode); }, "0"},
      {"CROSSPOSTHANDLING yes", [&] { return num(r->crosspost_mode); }, "3"},
      {"CROSSPOSTHANDLING off", [&] { return num(r->crosspost_mode); }, "0"},
      // column and width
      {"DISPHDRDATE -25 25", [&] { return pair(r->hdr_date_pos, r->hdr_date_len); }, "-25 25"},
      {"DISPHDRNAME 10", [&] { return pair(r->hdr_name_pos, r->hdr_name_len); }, "10 0"},
      {"DISPHDRNODE   50    12", [&] { return pair(r->hdr_node_pos, r->hdr_node_len); }, "50 12"},
      // attribute words: bits are added, never cleared
      {"DEFAULTFLAGSATTACH kfs", [&] { return attrs(r->attr_attach); }, attrs_of("LOC KFS")},
      {"DEFAULTFLAGSCOPY pvt", [&] { return attrs(r->attr_cc); }, attrs_of("LOC PVT")},
      {"DEFAULTFLAGSRECEIPT imm", [&] { return attrs(r->attr_receipt); }, attrs_of("LOC IMM")},
      {"DEFAULTFLAGSECHO nothing", [&] { return attrs(r->attr_echo); }, attrs_of("LOC")},
      {"DEFAULTFLAGSEMAIL pvt", [&] { return attrs(r->attr_email); }, attrs_of("PVT")},
      {"DEFAULTFLAGSREQUEST cra", [&] { return attrs(r->attr_filerequest); }, attrs_of("LOC CRA")},
      {"DEFAULTFLAGSLOCAL hld", [&] { return attrs(r->attr_local); }, attrs_of("LOC HLD")},
      {"DEFAULTFLAGSNET Pvt K/S", [&] { return attrs(r->attr_net); }, attrs_of("LOC PVT K/S")},
      {"DEFAULTFLAGSNEWSGROUP", [&] { return attrs(r->attr_news); }, attrs_of("")},
  };
  // The defaults of the attribute fields show in the results: most begin with LOC, so pvt gives
  // LOC PVT, while the email and news fields begin empty.
  for (const Case& c : cases) {
    load(c.lines);
    // An unknown option word such as hardly or huge is not an error; it just does not choose a
    // value of its own.
    EXPECT_EQ(errors(), 0u) << c.lines;
    EXPECT_EQ(c.field(), c.expected) << c.lines;
  }
}

// A switch gives 0, 1 or a higher number, and a flag looks at its lowest bit alone. So ask, which
// is 2, clears the bit: EDITINSERT ask turns DB into D3, just as no does, while 3 sets it again.
// EDITFLAG20 3 adds 20 and gives FB. In the second byte, EDITORASKSAVE 2 clears 04 and turns 05
// into 01.
TEST_F(KeywordsAE, EditorSettings) {
  // Defaults: first flag byte DB, second 05.
  const Case cases[] = {
      // flags take the lowest bit of the switch value
      {"EDITATTACHSUBJ no", [] { return hex(ed().options); }, "DA"},
      {"EDITFLAG02 off", [] { return hex(ed().options); }, "D9"},
      {"EDITFLAG04 yes", [] { return hex(ed().options); }, "DF"},
      {"EDITINSERT ask", [] { return hex(ed().options); }, "D3"},
      {"EDITINSERT no\nEDITINSERT 3", [] { return hex(ed().options); }, "DB"},
      {"EDITORKEEPRETURNS no", [] { return hex(ed().options); }, "CB"},
      {"EDITFLAG20 3", [] { return hex(ed().options); }, "FB"},
      {"EDITATTRHELP 0", [] { return hex(ed().options); }, "9B"},
      {"EDITORBUILTIN no", [] { return hex(ed().options); }, "5B"},
      {"EDITFLAGB01 no", [] { return hex(ed().options2); }, "04"},
      {"EDITFLAGB02 yes", [] { return hex(ed().options2); }, "07"},
      {"EDITORASKSAVE 2", [] { return hex(ed().options2); }, "01"},
      // numbers
      {"EDITORSAVEINTERVAL 0", [] { return num(ed().autosave_seconds); }, "0"},
      {"EDITWIDTH 72", [] { return num(ed().line_width); }, "72"},
      {"EDITMAXSIZE 1000000", [] { return num(ed().size_limit); }, "1000000"},
      {"EDITORRIGHTMARGIN 70", [] { return num(ed().right_margin); }, "70"},
      {"EDITUNDELETE 10", [] { return num(ed().undelete_depth); }, "10"},
      {"EDITHEADERNAME 10 30", [] { return pair(ed().header_name_column, ed().header_name_width); }, "10 30"},
      {"EDITHEADERNODE 50 20", [] { return pair(ed().header_node_column, ed().header_node_width); }, "50 20"},
      // marks: unquoted, first character, an empty value keeps the old one
      {"EDITORRETURNMARK '|'", [] { return std::string(1, ed().return_mark_char); }, "|"},
      {"EDITORRETURNMARK <<", [] { return std::string(1, ed().return_mark_char); }, "<"},
      {"EDITORRETURNMARK |\nEDITORRETURNMARK", [] { return std::string(1, ed().return_mark_char); }, "|"},
      {"EDITORRETURNMARK |\nEDITORRETURNMARK \"\"", [] { return std::string(1, ed().return_mark_char); }, "|"},
      {"EDITORBLANKMARK \"~\"", [] { return std::string(1, ed().blank_mark_char); }, "~"},
      {"EDITSEPCHAR \"x", [] { return std::string(1, ed().separator_char); }, "\""},
      {"EDITSEPCHAR", [] { return num(ed().separator_char); }, "0"},
      // menu mask: kinds OR together, any other word gives 15 or 0
      {"EDITORMENUMASK new, replies", [] { return num(ed().menu_mask); }, "5"},
      {"EDITORMENUMASK Changes\tForwards", [] { return num(ed().menu_mask); }, "10"},
      {"EDITORMENUMASK NEW yes", [] { return num(ed().menu_mask); }, "15"},
      {"EDITORMENUMASK NEW no CHANGES", [] { return num(ed().menu_mask); }, "2"},
      {"EDITORMENUMASK no", [] { return num(ed().menu_mask); }, "0"},
      {"EDITQUOTEMODE numeric", [] { return num(ed().quote_mode); }, "2"},
      {"EDITQUOTEMODE yes", [] { return num(ed().quote_mode); }, "1"},
      {"EDITQUOTEMODE numeric\nEDITQUOTEMODE no", [] { return num(ed().quote_mode); }, "0"},
      // texts of the string bag
      {"EDITOR vi +@line @file", [] { return std::string(ed().text(ed().editor_command)); }, "vi +@line @file"},
      {"EDITFILE /tmp/msg.txt", [] { return std::string(ed().text(ed().editor_file)); }, "/tmp/msg.txt"},
      {"EDITHARDMARK \"<|\"", [] { return std::string(ed().text(ed().hard_return_mark)); }, "<|"},
      {"EDITSPELLCHECK \"aspell -c\"", [] { return std::string(ed().text(ed().spell_checker)); }, "\"aspell -c\""},
  };
  // The menu mask is built word by word, with new as 1, changes 2, replies 4 and forwards 8. Yes
  // or no replaces what was gathered so far: NEW no CHANGES goes from 1 to 0 and ends at 2. Quotes
  // are removed only as a pair, so a lone quote becomes the separator itself. The spell checker
  // keeps its quotes, while the hard return mark loses them.
  for (const Case& c : cases) {
    load(c.lines);
    EXPECT_EQ(errors(), 0u) << c.lines;
    EXPECT_EQ(c.field(), c.expected) << c.lines;
  }
  // Replacing one text keeps the others.
  load("EDITOR joe\nEDITSPELLCHECK ispell\nEDITOR a much longer editor command");
  // The new command is longer than the old one, so its text cannot simply take the old place in
  // the shared bag. The other fields must still lead to their own texts afterwards.
  EXPECT_STREQ(ed().text(ed().editor_command), "a much longer editor command");
  // This text and the next were not set by the lines, so the defaults must have survived both
  // replacements.
  EXPECT_STREQ(ed().text(ed().editor_file), "yelvar.msg");
  EXPECT_STREQ(ed().text(ed().hard_return_mark), "<<");
  EXPECT_STREQ(ed().text(ed().spell_checker), "ispell");
}

// The entries are pairs laid out in a row: EntryCount counts pairs, but EntryAt counts halves.
// Pair i is therefore found at 2i and 2i + 1.
TEST_F(KeywordsAE, EditorBags) {
  load("EDITCOMMENT \"Hi *\" 'Say hello properly'\n"
       "EDITTRIGGER btw by the way\n"
       "EDITTRIGGER lonely\n"
       "EDITORSAVEACTION 3 \"Save and pack\"\n"
       "EDITORSAVEACTION x no number\n");
  EXPECT_EQ(errors(), 0u);
  const YEditTrigger& comments = ed().comment_triggers;
  // One pair, so the indexes 0 and 1 can be read. The quotes around both halves are gone.
  ASSERT_EQ(comments.EntryCount(), 1);
  EXPECT_STREQ(comments.EntryAt(0), "Hi *");
  EXPECT_STREQ(comments.EntryAt(1), "Say hello properly");
  const YEditTrigger& triggers = ed().completion_triggers;
  ASSERT_EQ(triggers.EntryCount(), 2);
  EXPECT_STREQ(triggers.EntryAt(0), "btw");
  // Without quotes, the first word is the trigger and the rest of the line is its text.
  EXPECT_STREQ(triggers.EntryAt(1), "by the way");
  EXPECT_STREQ(triggers.EntryAt(2), "lonely");
  // A trigger without a text is kept, with an empty second half, so the pairs behind it stay in
  // step.
  EXPECT_STREQ(triggers.EntryAt(3), "");
  const YSaveUtil& saves = ed().save_utils;
  ASSERT_EQ(saves.EntryCount(), 2);
  // The first half of a save action is a four-byte number and not a text, lowest byte first. The
  // length is given because its upper bytes are zero and would end a plain string.
  EXPECT_EQ(std::string(saves.EntryAt(0), 4), std::string("\x03\0\0\0", 4));
  EXPECT_STREQ(saves.EntryAt(1), "Save and pack");
  // The word x is not a number and is stored as 0, but it is still used up: the text beside it
  // begins after it.
  EXPECT_EQ(std::string(saves.EntryAt(2), 4), std::string(4, '\0'));
  EXPECT_STREQ(saves.EntryAt(3), "no number");
}

TEST_F(KeywordsAE, ColourSchemes) {
  // The whole table is compared byte by byte with a built-in one, so a scheme that changed just
  // some of the colours would not pass.
  auto table_is = [](bool mono) {
    return std::memcmp(g_config->colours, BuiltinColourTable(mono), sizeof g_config->colours) == 0;
  };
  load("COLOURSCHEME mono");
  EXPECT_TRUE(table_is(true));
  EXPECT_EQ(g_config->intense, 0);
  // The second scheme replaces the table completely, so nothing of the first one is left.
  load("COLOURSCHEME Mono\nCOLOURSCHEME Normal");
  EXPECT_TRUE(table_is(false));
  EXPECT_EQ(g_config->intense, 0);
  // This scheme has a table of its own and also sets the intense flag, which the other two leave
  // at 0.
  load("COLOURSCHEME Mono\nCOLOURSCHEME INTENSE");
  EXPECT_EQ(std::memcmp(g_config->colours, BuiltinIntenseColourTable(), sizeof g_config->colours), 0);
  EXPECT_EQ(g_config->intense, 1);
  // Starting from mono makes a fall back to the normal table visible. Neither a longer word nor an
  // empty value may cause one, and neither counts as an error.
  load("COLOURSCHEME mono\nCOLOURSCHEME monochrome\nCOLOURSCHEME");
  EXPECT_TRUE(table_is(true)) << "other words change nothing";
  EXPECT_EQ(errors(), 0u);
}

TEST_F(KeywordsAE, OlderFormsAndIgnoredKeywords) {
  // Older forms are known only by their checksums: the reader hands them
  // over by checksum, whatever the word's first letter.
  struct Older {
    // The checksum is given directly, since no spelling of these keywords is needed to reach their
    // handlers.
    uint16_t crc;
    const char* value;
    std::function<std::string()> field;
    std::string expected;
  } cases[] = {
      {0xA289, "BAD.*", [] { return num(g_config->exclude_patterns.count); }, "1"},
      {0x2795, "fido.start", [] { return std::string(g_config->start_area); }, "FIDO.START"},
      {0x31E9, "pvt", [] { return attrs(g_config->attr_net); }, attrs_of("LOC PVT")},
      {0xD606, "yes", [] { return num(g_config->ctlinfo_net); }, "3"},
      {0x2F95, "3", [] { return num(g_config->tab_size); }, "3"},
      {0xC26B, "no", [] { return hex(ed().options); }, "D3"},
      {0x0C9E, "numeric", [] { return num(ed().quote_mode); }, "2"},
  };
  for (Older& c : cases) {
    // A new configuration for each case, as the expected counts and flags are based on the
    // defaults.
    TearDown();
    SetUp();
    // The handler gets a writable buffer, which the literal in the table is not.
    std::string value = c.value;
    // The results match those of the current keywords: 0xC26B with no clears the same bit as
    // EDITINSERT no, from DB to D3.
    EXPECT_EQ(DispatchKeyword(c.crc, 'Q', value.data()), 1) << c.value;
    EXPECT_EQ(c.field(), c.expected) << c.value;
  }
  // Without the older keywords (-D) they are not known.
  run_options().old_keywords = 0;
  char value[] = "x";
  // The result 0 says that no keyword was found, for the same checksum that gave 1 above.
  EXPECT_EQ(DispatchKeyword(0xA289, 'A', value), 0);
  // Put back before the next load, whose OLDEMPTY1 line would otherwise be an unknown keyword.
  run_options().old_keywords = 1;

  // The empty keywords are accepted and change nothing; OLDEMPTY1 only
  // while the older keywords are allowed.
  load("CEMPTY anything at all\nDEMPTY\nOLDEMPTY1 whatever");
  EXPECT_EQ(errors(), 0u);
  TearDown();
  SetUp();
  // The steps of load are written out here so that the option can be set between the fresh setup
  // and the reading.
  run_options().old_keywords = 0;
  write("y.cfg", "OLDEMPTY1 whatever\nCEMPTY still known\n");
  std::string out = read("y.cfg");
  // Exactly one error: the old keyword on the first line is refused, and reading goes on to the
  // second line, where CEMPTY is still accepted.
  EXPECT_EQ(errors(), 1u);
  EXPECT_NE(out.find("Unknown keyword \"OLDEMPTY1\" at line 1."), std::string::npos) << out;
}

}  // namespace
