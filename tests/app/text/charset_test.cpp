// Character-set translation: choosing the pair for a message's declaration,
// the compiled file's records, the soft-CR rule, the three escape
// conventions, quoted-printable escapes, and texts copied unchanged when no
// table fits.

#include "app/text/charset.h"

#include <gtest/gtest.h>

#include <string>

#include "charset_fixture.h"
#include "support/text_cases.h"
#include "yall/yfile.h"

namespace {

// Translates with whatever table is current, so a test calls LoadCharsetPair first; after a failed
// load the table passed is null. The buffer has room for three results per input byte, as "(c)"
// needs, plus the terminating zero, and the returned end pointer gives the length.
std::string translate(const std::string& in, uint32_t level, int qp = 0, int i51 = 0) {
  std::string out(3 * in.size() + 1, '\0');
  char* end = TranslateText(out.data(), in.c_str(), level, translation_state().table, qp, i51);
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

TEST_F(CharsetTest, PairChosenByTheNamesOfTheDeclaration) {
  // Added before standard_charsets(), which compiles: a pair added later would not be in the
  // compiled file. The third number of the source is the level, 3, which the last case expects
  // back.
  add_pair("LATIN-2", "IBMPC", "latin2.chs", "2\n1\n3\nLATIN-2\nIBMPC\n");
  standard_charsets();
  struct Case {
    const char* label;
    const char* import_name;
    const char* export_name;
    uint32_t level;  // 0: no current table
    const char* from;
  };
  const Case cases[] = {
      {"empty names", "", "", 0, nullptr},
      {"another set", "CP866", "IBMPC", 0, nullptr},
      {"another local set", "LATIN-1", "CP850", 0, nullptr},
      {"name alone", "LATIN-1", "IBMPC", 2, "LATIN-1"},
      {"name and level", "LATIN-1 2", "IBMPC", 2, "LATIN-1"},
      {"case ignored", "latin-1 2", "ibmpc", 2, "LATIN-1"},
      {"second pair", "LATIN-2 3", "IBMPC", 3, "LATIN-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Without this load, a refused pair could pass merely because no table had been loaded yet; it
    // must clear the previous one.
    LoadCharsetPair("LATIN-1", "IBMPC");  // a table to be replaced
    EXPECT_EQ(LoadCharsetPair(c.import_name, c.export_name), c.level);
    const TranslationState& state = translation_state();
    if (!c.from) {
      EXPECT_EQ(state.table, nullptr);
      EXPECT_EQ(state.entries, nullptr);
      continue;
    }
    ASSERT_NE(state.table, nullptr);
    EXPECT_STREQ(state.table->from, c.from);
    // entries points into the current table and is no copy, so the two have to change together.
    EXPECT_EQ(state.entries, state.table->entries);
  }
}

TEST_F(CharsetTest, AFileThatCannotGiveTheRecordLeavesNoTable) {
  add_pair("LATIN-1", "IBMPC", "latin1.chs", Latin1Source());
  EXPECT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 0u) << "not compiled yet";
  compile();
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);
  // Cut inside the record: its zeroed entries would delete characters.
  std::string bytes = TempDir::read(compiled_path());
  // The file is this one record with nothing around it, so a cut at 500 bytes falls inside the
  // record.
  ASSERT_EQ(bytes.size(), kCharsetTableSize);
  dir_.write("xlat.yew", bytes.substr(0, 500));
  EXPECT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 0u);
  // The LATIN-1 table loaded above is dropped by the failed load and does not stay in use.
  EXPECT_EQ(translation_state().table, nullptr);
}

TEST_F(CharsetTest, ALatin1TextShowsItsAccentedLettersInCodePage437) {
  standard_charsets();
  ASSERT_EQ(LoadCharsetPair("LATIN-1 2", "IBMPC"), 2u);
  EXPECT_EQ(translate("Caf\xE9 M\xFCller \xC4rger \xDF", 2), "Caf\x82 M\x81ller \x8Erger \xE1");
  EXPECT_EQ(translate("\xA9 2024", 2), "(c) 2024") << "one character becomes three";
  EXPECT_EQ(translate("a\x80z", 2), "az") << "an entry without results deletes its character";
  EXPECT_EQ(translate("plain ASCII", 2), "plain ASCII");
  EXPECT_EQ(translate("Caf\xE9", 0), "Caf\xE9") << "level 0 applies no entries";
  EXPECT_EQ(translate("", 2), "");
}

TEST_F(CharsetTest, UnknownCharsetCopiesTheTextUnchanged) {
  standard_charsets();
  EXPECT_EQ(LoadCharsetPair("KOI8-R", "IBMPC"), 0u);
  // All three escape tables are loaded and both flags are on, yet the escape bytes survive: a null
  // table bypasses the escapes as well as the entries. The literals are split because B and e are
  // hex digits and would be read as part of the \x escape.
  EXPECT_EQ(translate("Caf\xE9 \x02" "Be \x1D" "e' e\x8D'", 2, 1, 1), "Caf\xE9 \x02" "Be \x1D" "e' e\x8D'");
}

TEST_F(CharsetTest, TheSoftCrMapsToItselfUnlessItIsAnOrdinaryCharacter) {
  add_pair("LATIN-1", "IBMPC", "latin1.chs", Latin1Source());
  compile();
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);
  const CharsetEntry& soft = translation_state().entries[0x8D];
  EXPECT_EQ(soft.count, 1);
  EXPECT_EQ(soft.output[0], 0x8D);
  EXPECT_TRUE(IsSoftCr('\x8D'));

  // Nothing is recompiled after this, so the second load reads the same file and now yields its
  // "?". The forced identity is therefore applied on loading, and the switch must be set before
  // the load to affect the entry.
  g_config->switch_bytes[kSwitchSoftCrAsText] = 1;
  EXPECT_FALSE(IsSoftCr('\x8D'));
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);
  EXPECT_EQ(translation_state().entries[0x8D].output[0], '?') << "the table's own entry";
  EXPECT_EQ(translate("a\x8Dz", 2), "a\x8Dz") << "0x8D is never translated by the table";
}

TEST_F(CharsetTest, ComposedCharacters) {
  standard_charsets();
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);
  // A match replaces all three characters: e, 0x8D and ' become 0x82, while o, 0x8D and the double
  // quote become the two results o and e. If a neighbour is missing or blank, or the pair is
  // unknown, the text is kept, 0x8D included.
  const TextCase cases[] = {
      {"base, soft CR, accent", "Caf" "e\x8D'", "Caf\x82"},
      {"two results", "co\x8D\"p", "coep"},
      {"at the start of the text", "\x8D'x", "\x8D'x"},
      {"between blanks", "a \x8D b", "a \x8D b"},
      {"blank after", "e\x8D x", "e\x8D x"},
      {"at the end of the text", "e\x8D", "e\x8D"},
      {"pair not in the table", "x\x8Dy", "x\x8Dy"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(translate(c.input, 2), c.expected) << c.label;
  EXPECT_EQ(translate("e\x8D'", 0), "\x82") << "escapes resolve at level 0";

  // No table is reloaded here, so the translation itself has to consult the switch.
  g_config->switch_bytes[kSwitchSoftCrAsText] = 1;
  EXPECT_EQ(translate("e\x8D'", 2), "e\x8D'") << "0x8D as an ordinary character";
}

TEST_F(CharsetTest, I51AndMnemonicEscapes) {
  standard_charsets();
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);
  struct Case {
    const char* label;
    const char* input;
    int i51;
    const char* expected;
  };
  // An escape character is followed by a two-character key. With an unknown key the escape and the
  // first key character are lost and the second goes on as ordinary text: 0x02 z q gives q.
  // Without the I51 flag just the 0x02 is dropped, and a key cut short by the end of the text
  // yields nothing.
  const Case cases[] = {
      {"I51 match", "Caf\x02" "Be!", 1, "Caf\x82!"},
      {"I51 key not in the table", "\x02zq\xE9", 1, "q\x82"},
      {"I51 without the flag", "\x02" "Be", 0, "Be"},
      {"I51 at the end", "ab\x02", 1, "ab"},
      {"I51 with one key character", "ab\x02" "B", 1, "ab"},
      {"mnemonic without a flag", "\x1D" "e'\x1Dss", 0, "\x82\xE1"},
      {"mnemonic key not in the table", "\x1Dqq", 0, "q"},
  };
  for (const Case& c : cases) EXPECT_EQ(translate(c.input, 2, 0, c.i51), c.expected) << c.label;
}

TEST_F(CharsetTest, EscapeCharactersWithoutTheirTableAreDropped) {
  add_pair("LATIN-1", "IBMPC", "latin1.chs", Latin1Source());
  compile();
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);
  // With no escape table loaded the key characters both stay, so 0x02 B e gives "Be", unlike an
  // unknown key in a loaded table. The composed sequence keeps its 0x8D too.
  EXPECT_EQ(translate("\x02" "Be \x1D" "e' e\x8D'", 2, 0, 1), "Be e' e\x8D'");
}

TEST_F(CharsetTest, QuotedPrintableEscapes) {
  standard_charsets();
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);
  EXPECT_EQ(translate("Caf=E9 =e9", 2, 1), "Caf\x82 \x82") << "decoded, then translated";
  EXPECT_EQ(translate("Caf=E9", 2, 0), "Caf=E9") << "not asked for";
  // The equals sign stays as text unless two hex digits follow: G is none, a blank is none, and
  // the last one meets the end after a single digit.
  EXPECT_EQ(translate("a=G1 b= c=4", 2, 1), "a=G1 b= c=4") << "no escape";
  EXPECT_EQ(translate("a=00b", 2, 1), "ab") << "a zero byte would cut the text";
}

TEST_F(CharsetTest, BoundedTranslationStopsAtItsRoom) {
  standard_charsets();
  ASSERT_EQ(LoadCharsetPair("LATIN-1", "IBMPC"), 2u);
  char out[6];
  // The room includes the terminating zero: "ab" and one "(c)" take five bytes, the zero the
  // sixth, and the second sign is left out.
  char* end = TranslateTextBounded(out, sizeof out, "ab\xA9\xA9", 2, translation_state().table, 0, 0);
  EXPECT_STREQ(out, "ab(c)");
  EXPECT_EQ(end, out + 5);
  char one[1];
  EXPECT_EQ(TranslateTextBounded(one, 1, "abc", 2, nullptr, 0, 0), one);
  EXPECT_STREQ(one, "");
}

TEST_F(CharsetTest, EscapeTablesLoadedByTheirConfiguredNames) {
  // Two translation records stand ahead of the escape records.
  add_pair("LATIN-1", "IBMPC", "latin1.chs", Latin1Source());
  add_pair("LATIN-2", "IBMPC", "latin2.chs", "2\n1\n3\nLATIN-2\nIBMPC\n");
  // This name is none of the three the loader looks for, but its record still takes up a place in
  // the file, which must be counted to reach the ones behind it.
  add_escapes("OTHER", "other.esc", "Other\nxx y\n");
  add_escapes("MNEMONIC", "mnemonic.esc", "MNEMONIC\nss \\xE1\nae \\x91\n");
  add_escapes("composed", "composed.esc", "Composed\ne' \\x82\n");
  compile();
  const TranslationState& state = translation_state();
  ASSERT_NE(state.escapes[kEscapeMnemonic], nullptr);
  ASSERT_NE(state.escapes[kEscapeComposed], nullptr);
  EXPECT_EQ(state.escapes[kEscapeI51], nullptr);
  EXPECT_EQ(state.escape_counts[kEscapeMnemonic], 2);
  EXPECT_EQ(state.escape_counts[kEscapeComposed], 1);
  const EscapeEntry* ae = LookupEscape(kEscapeMnemonic, 'a', 'e');
  ASSERT_NE(ae, nullptr);
  EXPECT_EQ(ae->output[0], 0x91);
  // Finding xx here would mean that the record of OTHER had been read in place of MNEMONIC.
  EXPECT_EQ(LookupEscape(kEscapeMnemonic, 'x', 'x'), nullptr) << "the other set's entry";
  EXPECT_EQ(LookupEscape(kEscapeI51, 'B', 'e'), nullptr);

  // A file cut before the last record: that table stays absent.
  std::string bytes = TempDir::read(compiled_path());
  // The composed set was added last, so losing ten bytes damages its record and leaves the
  // mnemonic one whole.
  dir_.write("xlat.yew", bytes.substr(0, bytes.size() - 10));
  LoadSpecialCharsets();
  EXPECT_NE(state.escapes[kEscapeMnemonic], nullptr);
  EXPECT_EQ(state.escapes[kEscapeComposed], nullptr);
  // The count of 1 from the first load must go with the pointer, or a lookup would search a table
  // that is absent.
  EXPECT_EQ(state.escape_counts[kEscapeComposed], 0);
}

TEST_F(CharsetTest, SpaceCharacters) {
  for (char c : std::string(" \t\r\n\v\f")) EXPECT_TRUE(IsSpaceChar(c)) << static_cast<int>(c);
  // 0x8D and 0xFF are negative where char is signed, and must still not count as blanks.
  for (char c : std::string("a\x01\x8D\xFF")) EXPECT_FALSE(IsSpaceChar(c)) << static_cast<int>(c);
  // Checked apart because a string built from a literal stops at the zero, so the loops above
  // could not contain it.
  EXPECT_FALSE(IsSpaceChar('\0'));
}

}  // namespace
