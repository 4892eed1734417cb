// The keywords K to R that grow lists or fill tables: control-line names,
// mailing lists, path mappings, origins (and AddOrigin), the nodelist flag
// labels, the printer's byte strings and the quote prefix.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/config/config_reader.h"
#include "app/config/group_block.h"
#include "app/config/keyword_handlers.h"
#include "app/config/node_flag_labels.h"
#include "keywords_k_r_fixture.h"
#include "yall/checksum.h"
#include "yall/groupset.h"

namespace {

using ListKeywords = KeywordsKtoR;

// The 2000 characters repeat the digits 0 to 9, so the character at index i is the digit i % 10. A
// comparison with a prefix of this value therefore shows exactly where a field was cut.
std::string long_value() {
  std::string v;
  while (v.size() < 2000) v += "0123456789";
  return v;
}

TEST_F(ListKeywords, ExtraControlNames) {
  // The literal is split after \x01 because a hex escape takes every hex digit that follows:
  // unsplit, the F of FLAGS would join it and give the single byte 0x1F before "LAGS".
  lines("EXTRACONTROLNAME TZUTC\n"
        "EXTRACONTROLNAME \"\x01" "FLAGS\"\n"
        "EXTRACONTROLNAME 'X-Mailer'\n"
        "EXTRACONTROLNAME " + long_value() + "\n");
  EXPECT_EQ(errors(), 0u);
  ASSERT_EQ(g_config->extra_kludges.count, 4);
  EXPECT_STREQ(g_config->extra_kludges[0].text, "TZUTC");
  // The leading 0x01 byte goes together with the quotes; only the name itself is stored.
  EXPECT_STREQ(g_config->extra_kludges[1].text, "FLAGS");
  EXPECT_STREQ(g_config->extra_kludges[2].text, "X-Mailer");
  EXPECT_EQ(std::string(g_config->extra_kludges[3].text), long_value().substr(0, 39));
}

TEST_F(ListKeywords, MailingListsAndPathMappings) {
  // The two keywords take their words in a different order. MAILLISTAREA reads the echo id, the
  // address and then the name; MAILINGLISTNAMED reads the echo id, the name and then the address,
  // which is the rest of the line and may hold blanks. The third line has an echo id only, which
  // leaves both texts empty.
  lines("MAILLISTAREA LIST.AREA list@lists.example.org \"The List\"\n"
        "MAILINGLISTNAMED LIST2 \"Second List\" Owner <owner@example.org>\n"
        "MAILLISTAREA ONLY.ECHO\n"
        "PATHTRANSLATION c:\\fido\\ /srv/fido/\n"
        "PATHTRANSLATION \"d:\\my files\" /mnt/my files\n");
  EXPECT_EQ(errors(), 0u);
  struct Expected {
    const char* echoid;
    const char* address;
    const char* name;
    uint8_t kind;
  } expected[] = {
      {"LIST.AREA", "list@lists.example.org", "The List", 0},
      {"LIST2", "Owner <owner@example.org>", "Second List", 1},
      {"ONLY.ECHO", "", "", 0},
  };
  ASSERT_EQ(g_config->mailing_lists.count, 3);
  for (int i = 0; i < 3; ++i) {
    const MailingListEntry& e = g_config->mailing_lists[i];
    EXPECT_STREQ(e.echoid, expected[i].echoid) << i;
    EXPECT_STREQ(e.list_address, expected[i].address) << i;
    EXPECT_STREQ(e.list_name, expected[i].name) << i;
    EXPECT_EQ(e.kind, expected[i].kind) << i;
  }
  ASSERT_EQ(g_config->path_map.count, 2);
  EXPECT_STREQ(g_config->path_map[0].from, "c:\\fido\\");
  EXPECT_STREQ(g_config->path_map[0].to, "/srv/fido/");
  // A source path with a blank has to be quoted, as the first word ends at a blank. The target is
  // the rest of the line, so "/mnt/my files" needs no quotes. Backslashes stay as typed on both
  // sides.
  EXPECT_STREQ(g_config->path_map[1].from, "d:\\my files");
  EXPECT_STREQ(g_config->path_map[1].to, "/mnt/my files");
}

TEST_F(ListKeywords, ListEntriesStayInTheirFields) {
  // Words and rests of the line far longer than the entries' fields.
  std::string big = long_value();
  // Each word starts again at the first digit, so address and name have the same beginning and one
  // loop can check both keywords despite their different word order. The words of a line are kept
  // short enough to reach the handler together: the path mapping is the longest with 500 + 1 + 480
  // = 981 characters.
  std::string text = "MAILLISTAREA " + big.substr(0, 300) + " " + big.substr(0, 300) + " " + big.substr(0, 300) + "\n" +
                     "MAILINGLISTNAMED " + big.substr(0, 300) + " " + big.substr(0, 300) + " " + big.substr(0, 300) +
                     "\n" + "PATHTRANSLATION " + big.substr(0, 500) + " " + big.substr(0, 480) + "\n" + "ORIGIN " +
                     big + "\n";
  lines(text);
  EXPECT_EQ(errors(), 0u);
  for (const MailingListEntry& e : g_config->mailing_lists) {
    EXPECT_EQ(std::string(e.echoid), big.substr(0, 80));
    EXPECT_EQ(std::string(e.list_address), big.substr(0, 127));
    EXPECT_EQ(std::string(e.list_name), big.substr(0, 127));
  }
  ASSERT_EQ(g_config->path_map.count, 1);
  // A prefix holds a whole path.
  EXPECT_EQ(std::string(g_config->path_map[0].from), big.substr(0, 259));
  EXPECT_EQ(std::string(g_config->path_map[0].to), big.substr(0, 259));
  ASSERT_EQ(g_config->origins.count, 1);
  EXPECT_EQ(std::string(g_config->origins[0].text), big.substr(0, 63));
  EXPECT_EQ(g_config->mailing_lists[1].kind, 1);
}

TEST_F(ListKeywords, Origins) {
  // The first two lines have no value or only blanks. In the last line the comment and the blank
  // before the semicolon are dropped.
  lines("ORIGIN\n"
        "ORIGIN    \n"
        "ORIGIN \"A quoted origin\"\n"
        "ORIGIN Plain origin ; a comment\n");
  EXPECT_EQ(errors(), 0u);
  ASSERT_EQ(g_config->origins.count, 2) << "a blank value adds nothing";
  EXPECT_STREQ(g_config->origins[0].text, "A quoted origin");
  EXPECT_STREQ(g_config->origins[1].text, "Plain origin");

  // A new configuration is needed here, because the check for zero origins would otherwise find
  // the two stored above. The ORIGIN without a value adds no group item either, so the block ends
  // with one item from its two ORIGIN lines.
  fresh_lines("GROUP G*\nORIGIN Group origin\nORIGIN\nENDOFGROUP\n");
  EXPECT_EQ(g_config->origins.count, 0) << "inside a block the origin is a group item";
  ASSERT_EQ(g_group_settings->item_count(), 1);
  EXPECT_EQ(g_group_settings->item(0).type, kItemOrigin);
}

TEST_F(ListKeywords, AddOriginKeepsTheCurrentValue) {
  char value[] = "the line being read";
  // AddOrigin is called here outside a reader run, so the test puts a value of its own in the
  // reader. The call has to leave both the pointer and the text behind it as they were, or a
  // caller in the middle of a line would go on with the origin's text.
  config_reader().current_value = value;
  AddOrigin("\"Added origin\"");
  AddOrigin(long_value().c_str());
  // Blank and null texts add nothing, which leaves two origins from four calls.
  AddOrigin("   ");
  AddOrigin(nullptr);
  EXPECT_EQ(config_reader().current_value, value);
  EXPECT_STREQ(value, "the line being read");
  ASSERT_EQ(g_config->origins.count, 2);
  EXPECT_STREQ(g_config->origins[0].text, "Added origin");
  EXPECT_EQ(std::string(g_config->origins[1].text), long_value().substr(0, 63));
  // The array is local to this test, so the reader must not keep a pointer to it after the test
  // returns.
  config_reader().current_value = nullptr;
}

TEST_F(ListKeywords, BuiltInFlagLabels) {
  // The slots without an initialiser are null pointers, which the loop compares as empty labels.
  // Only the fifth built-in label carries its comma.
  const char* expected[kNodeFlagSlots] = {"Hub", "Host", "Region", "Zone", "CM,"};
  for (int i = 0; i < kNodeFlagSlots; ++i)
    EXPECT_STREQ(g_node_flag_labels.flags[i], expected[i] ? expected[i] : "") << i;
  for (int i = 0; i < kNodeUserFlagSlots; ++i) EXPECT_STREQ(g_node_flag_labels.user_flags[i], "") << i;
}

// Each line on the built-in tables: the one slot it changes (or none).
TEST_F(ListKeywords, FlagLabels) {
  struct Case {
    // A slot is given as b and its number, or as a value with that single bit set: 32 is 2 to the
    // power 5, so it names slot 5. 100 has three bits set and names none. Slot 12 is reached as
    // b12 but not as 4096, and slot 0 can be set in the user table only. A new label is cut to
    // seven characters and gets a comma: VeryLongLabel becomes "VeryLon,".
    const char* line;
    bool user;  // the user-flag table
    int slot;   // -1: nothing changes
    const char* label;
  } cases[] = {
      {"NODEFLAGLABEL", false, -1, nullptr},
      {"NODEFLAGLABEL Fast", false, -1, nullptr},
      {"NODEFLAGLABEL Fast 4096", false, -1, nullptr},
      {"NODEFLAGLABEL Fast 100", false, -1, nullptr},
      {"NODEFLAGLABEL Fast 0", false, -1, nullptr},
      {"NODEFLAGLABEL Fast b12", false, 12, "Fast,"},
      {"NODEFLAGLABEL Fast,B15", false, 15, "Fast,"},
      {"NODEFLAGLABEL Fast 32", false, 5, "Fast,"},
      {"NODEFLAGLABEL Fast\t16384", false, 14, "Fast,"},
      {"NODEFLAGLABEL Fast 8192", false, 13, "Fast,"},
      {"NODEFLAGLABEL Fast b0", false, -1, nullptr},
      {"NODEFLAGLABEL Boss b1", false, 1, "Boss,"},
      {"NODEFLAGLABEL Fast b16", false, -1, nullptr},
      {"NODEFLAGLABEL Fast b99999999999", false, -1, nullptr},
      {"NODEFLAGLABEL Fast b-1", false, -1, nullptr},
      {"NODEFLAGLABEL Fast bx", false, -1, nullptr},
      {"NODEFLAGLABEL VeryLongLabel 64", false, 6, "VeryLon,"},
      {"NODEUSERFLAGLABEL U0 b0", true, 0, "U0,"},
      {"NODEUSERFLAGLABEL Top 128", true, 7, "Top,"},
      {"NODEUSERFLAGLABEL One 1", true, 0, "One,"},
      {"NODEUSERFLAGLABEL Big 256", true, -1, nullptr},
      {"NODEUSERFLAGLABEL Big b8", true, -1, nullptr},
      {"NODEUSERFLAGLABEL Big", true, -1, nullptr},
  };
  for (const Case& c : cases) {
    fresh();
    // The copy has to be taken after fresh() and before the line is read, so that it holds the
    // labels the line starts from.
    NodeFlagLabels before = g_node_flag_labels;
    lines(std::string(c.line) + "\n");
    EXPECT_EQ(errors(), 0u) << c.line;
    NodeFlagLabels expected = before;
    if (c.slot >= 0) {
      char* slot = c.user ? expected.user_flags[c.slot] : expected.flags[c.slot];
      std::memset(slot, 0, kNodeFlagLabelSize);
      std::strcpy(slot, c.label);
    }
    // Both tables are compared in full, so a label written to the wrong table or running into a
    // neighbouring slot shows up as well.
    for (int i = 0; i < kNodeFlagSlots; ++i)
      EXPECT_STREQ(g_node_flag_labels.flags[i], expected.flags[i]) << c.line << " slot " << i;
    for (int i = 0; i < kNodeUserFlagSlots; ++i)
      EXPECT_STREQ(g_node_flag_labels.user_flags[i], expected.user_flags[i]) << c.line << " user slot " << i;
  }
  // A long label through the reader stays in its slot.
  fresh_lines("NODEFLAGLABEL " + long_value().substr(0, 900) + " 32\n");
  EXPECT_STREQ(g_node_flag_labels.flags[5], "0123456,");
  EXPECT_STREQ(g_node_flag_labels.flags[6], "");
}

TEST_F(ListKeywords, PrinterCodes) {
  struct Case {
    const char* line;
    // A std::string with an explicit length, since the codes may contain zero bytes. In the second
    // case "AT" gives two bytes, #13 one and $0A0B two, five in all. In the third the unquoted
    // word is skipped and #0 gives a real zero byte.
    std::string bytes;
  } cases[] = {
      {"PRINTERSETUPCODES", ""},
      {"PRINTERSETUPCODES \"AT\"#13$0A0B", std::string("AT\r\n\x0B", 5)},
      {"PRINTERSETUPCODES #27'E' junk #0", std::string("\x1B" "E\0", 3)},
      {"PRINTERRESETCODES $1B40", "\x1B@"},
  };
  for (const Case& c : cases) {
    fresh_lines(std::string(c.line) + "\n");
    // The first twelve characters are enough to tell the two keywords apart, as they differ from
    // the eighth on.
    const PrinterCodes& codes = std::strncmp(c.line, "PRINTERRESET", 12) == 0 ? g_config->printer_reset : g_config->printer_init;
    EXPECT_EQ(std::string(codes.bytes, codes.length), c.bytes) << c.line;
  }
  // 500 bytes given: the first 79 are kept.
  std::string hex;
  // 0x41 is the letter A. With the dollar sign the value has 1001 characters, so the limit seen
  // below is that of the field and not that of the line.
  for (int i = 0; i < 500; ++i) hex += "41";
  fresh_lines("PRINTERSETUPCODES $" + hex + "\n");
  EXPECT_EQ(g_config->printer_init.length, 79);
  EXPECT_EQ(std::string(g_config->printer_init.bytes, 79), std::string(79, 'A'));
  EXPECT_EQ(g_config->print_page_lines, 60) << "the field behind is untouched";
}

TEST_F(ListKeywords, QuotePrefix) {
  struct Case {
    // An empty value gives the default prefix. Any other value gets a blank at its end unless it
    // already has one, so "XX>" becomes "XX> " while "abcdefgh " stays as it is.
    const char* line;
    const char* expected;
  } cases[] = {
      {"QUOTEPREFIX", " > "},
      {"QUOTEPREFIX \"\"", " > "},
      {"QUOTEPREFIX XX>", "XX> "},
      {"QUOTEPREFIX \" > \"", " > "},
      {"QUOTEPREFIX ' FL>'", " FL> "},
      {"QUOTEPREFIX \"abcdefgh \"", "abcdefgh "},
      // The field holds nine characters: the blank takes the ninth place.
      {"QUOTEPREFIX abcdefghi", "abcdefgh "},
      {"QUOTEPREFIX abcdefghijklmnop", "abcdefgh "},
  };
  for (const Case& c : cases) {
    fresh_lines(std::string(c.line) + "\n");
    EXPECT_STREQ(g_config->quote_string, c.expected) << c.line;
    EXPECT_EQ(g_config->quote_wrap, 1) << c.line << ": the field behind is untouched";
  }
}

}  // namespace
