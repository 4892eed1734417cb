// The built-in language table and the slots: rows and their checksums,
// the sorted entries, replacing a text by checksum, and the release.

#include "app/lang/language_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/lang/language_strings.h"
#include "language_fixture.h"
#include "support/text_cases.h"
#include "yall/checksum.h"
#include "yall/datetime.h"
#include "yall/tracked_alloc.h"

namespace {

// Ties a slot number to its enum value, identifier and default text, so a row inserted or moved in
// one place but not the other shows up.
struct RowCase {
  int slot;
  LangId id;
  const char* identifier;
  const char* text;
};

TEST(LanguageTable, RowsInSlotOrderWithTheirDefaults) {
  // Adding or removing a text changes this count and shifts the slot numbers after it, so the
  // numbers in these tests have to follow.
  static_assert(kLanguageSlots == 395);
  EXPECT_EQ(sizeof kLanguageRows / sizeof kLanguageRows[0], 395u);
  // The rows sample the table from its first slot to its last. Short month names start at 14, so
  // May, month 4 from zero, is slot 18; its long form is slot 30, and 394 is the last of 395.
  const RowCase cases[] = {
      {0, LangId::SUN, "SUN", "Sun"},
      {7, LangId::SUNDAY, "SUNDAY", "Sunday"},
      {14, LangId::JAN, "JAN", "Jan"},
      {18, LangId::MAYSHORT, "MAYSHORT", "May"},
      {30, LangId::MAYLONG, "MAYLONG", "May"},
      {37, LangId::DECEMBER, "DECEMBER", "December"},
      {38, LangId::IMPORTFILE, "IMPORTFILE", "Import File"},
      {89, LangId::OUTOFMEMORY, "OUTOFMEMORY", "Out of memory!"},
      {95, LangId::EMPTYTEXT, "EMPTYTEXT", ""},
      {146, LangId::PRIVATEALTPARCHIVESENT, "PRIVATEALTPARCHIVESENT",
       " Private             <Alt-P>   Archive/Sent         <Alt-B> "},
      {165, LangId::LINEEND1, "LINEEND1", "\r"},
      {168, LangId::LINEEND4, "LINEEND4", "\r"},
      {291, LangId::WRITINGCONFIGURATION, "WRITINGCONFIGURATION", " Writing Configuration "},
      {293, LangId::ENTERTHECOMMANDEXITTOR, "ENTERTHECOMMANDEXITTOR",
       "Enter the command \"EXIT\" to return to Yelvar.\r\n"},
      {311, LangId::DATETIMEFORMAT, "DATETIMEFORMAT", "%d %b %y  %H:%M:%S"},
      {317, LangId::LONGPIDVERSION, "LONGPIDVERSION", "\r--- @longpid @version\r"},
      {365, LangId::REPLYLINKER, "REPLYLINKER", "Replylinker: %s"},
      {375, LangId::RETRYUPRESSESCTOEXITYE, "RETRYUPRESSESCTOEXITYE", "%s retry (%lu). Press ESC to exit Yelvar."},
      {394, LangId::NOCATCHESC, "NOCATCHESC", "N No Catch / ESC "},
  };
  // The enum value is used as an index into kLanguageRows, so both have to agree on the position.
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.identifier);
    EXPECT_EQ(static_cast<int>(c.id), c.slot);
    EXPECT_STREQ(kLanguageRows[c.slot].identifier, c.identifier);
    EXPECT_STREQ(kLanguageRows[c.slot].text, c.text);
  }
}

// A language file line is matched by checksum, not by spelling: two identifiers with the same
// checksum could not be told apart.
TEST(LanguageTable, EveryIdentifierHasItsOwnChecksum) {
  std::set<uint16_t> checksums;
  std::set<std::string> identifiers;
  for (const LanguageRow& row : kLanguageRows) {
    SCOPED_TRACE(row.identifier);
    // The build-time checksum is the one a language file line gets.
    EXPECT_EQ(row.checksum, strcrc16(row.identifier, true, 0));
    // This value marks the end entry of the sorted list, so a row that had it could not be found.
    EXPECT_NE(row.checksum, kLanguageEndChecksum);
    checksums.insert(row.checksum);
    identifiers.insert(row.identifier);
  }
  // A set drops duplicates, so a full count of 395 means that no two rows share a value.
  EXPECT_EQ(checksums.size(), 395u);
  EXPECT_EQ(identifiers.size(), 395u);
  EXPECT_EQ(keyword_crc("outofmemory"), kLanguageRows[89].checksum) << "case does not matter";
}

using LanguageSlotsTest = LanguageTest;

TEST_F(LanguageSlotsTest, SetUpWithOnlyTheOutOfMemoryText) {
  for (int i = 0; i < kLanguageSlots; ++i) {
    SCOPED_TRACE(i);
    // Slot 89 is OUTOFMEMORY, the one text that is filled in before a language file has been read.
    if (i == 89) EXPECT_STREQ(LanguageSlot(i), "Out of memory!");
    else EXPECT_EQ(LanguageSlot(i), nullptr);
    EXPECT_STREQ(LangText(i), kLanguageRows[i].text) << "an empty slot reads as its default";
  }
  // Out-of-range numbers give an empty string from LangText, which callers can print, but a null
  // pointer from LanguageSlot.
  EXPECT_STREQ(LangText(-1), "");
  EXPECT_STREQ(LangText(kLanguageSlots), "");
  EXPECT_EQ(LanguageSlot(kLanguageSlots), nullptr);
}

TEST_F(LanguageSlotsTest, EntriesSortedByChecksumAndBoundToTheirSlots) {
  const LanguageEntry* entries = LanguageEntries();
  ASSERT_NE(entries, nullptr);
  // Strictly less, so this checks for duplicates as well as for the order.
  for (int i = 1; i < kLanguageSlots; ++i) EXPECT_LT(entries[i - 1].checksum, entries[i].checksum) << i;
  // The list has one entry more than there are slots: index 395 holds the end mark and no slot.
  EXPECT_EQ(entries[kLanguageSlots].checksum, 0xFFFF);
  EXPECT_EQ(entries[kLanguageSlots].slot, nullptr);
  EXPECT_EQ(FindLanguageEntry(0xFFFF), nullptr) << "the end entry is no row";

  // Naming every row by its checksum reaches exactly its own slot.
  for (const LanguageRow& row : kLanguageRows) ASSERT_EQ(SetLanguageString(row.checksum, row.identifier), 0);
  // Each slot was given its own identifier as text, so an entry bound to the wrong slot would show
  // another row's name.
  for (int i = 0; i < kLanguageSlots; ++i) EXPECT_STREQ(LanguageSlot(i), kLanguageRows[i].identifier) << i;
}

// Quotes count only at the ends of the text, and one layer is taken off: \"\"x\"\" becomes \"x\",
// while the quotes in say \"hi\" stay because the text does not begin with one.
TEST_F(LanguageSlotsTest, SetLanguageStringRemovesOnePairOfQuotes) {
  const TextCase cases[] = {
      {"empty", "", ""},
      {"plain", "Import", "Import"},
      {"double quotes keep the blanks", "\" Import \"", " Import "},
      {"single quotes", "' Import '", " Import "},
      {"only one pair", "\"\"x\"\"", "\"x\""},
      {"a lone quote", "\"", ""},
      {"a quote inside", "say \"hi\"", "say \"hi\""},
  };
  const uint16_t crc = keyword_crc("IMPORTTITLE");
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(SetLanguageString(crc, c.input), 0);
    // slot() returns \"<empty>\" for a null slot, so the cases that expect an empty string also
    // prove that a text was stored.
    EXPECT_EQ(slot(LangId::IMPORTTITLE), c.expected);
  }
  // An unknown checksum is refused with -1, and the slot keeps the text of the last case in the
  // loop.
  EXPECT_EQ(SetLanguageString(keyword_crc("NOSUCHIDENTIFIER"), "x"), -1);
  EXPECT_EQ(slot(LangId::IMPORTTITLE), "say \"hi\"") << "unchanged";
}

TEST_F(LanguageSlotsTest, ReleaseFreesTheTextsAndTheDateNames) {
  // The fixture has already set up a table; releasing it first gives a count without language
  // texts to compare with.
  ReleaseLanguageTable();
  int before = tracked_live_count();
  InitLanguageTable();
  for (const LanguageRow& row : kLanguageRows) SetLanguageString(row.checksum, "text");
  set_date_name(0, "So");
  // Makes sure that something was really allocated; otherwise the equal count after the release
  // would prove nothing.
  EXPECT_GT(tracked_live_count(), before);

  ReleaseLanguageTable();
  EXPECT_EQ(tracked_live_count(), before);
  // Pointers obtained from LanguageEntries earlier must not be used past a release. Setting a text
  // now fails with -1, while LangText still reads the built-in rows.
  EXPECT_EQ(LanguageEntries(), nullptr);
  EXPECT_EQ(SetLanguageString(kLanguageRows[0].checksum, "x"), -1);
  EXPECT_STREQ(LangText(LangId::SUN), "Sun") << "defaults remain readable";
  EXPECT_STREQ(date_name(0), "Sun");
  ReleaseLanguageTable();  // a second call does nothing
}

}  // namespace
