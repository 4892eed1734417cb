// The address book's screens on the headless console: the list with its
// columns, status line and fixed keys (Delete, Insert, Enter, Alt-P, Esc),
// the edit form, and the header form's F10 picking an entry for the
// recipient.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/compose/address_book.h"
#include "app/compose/header_form.h"
#include "header_form_fixture.h"
#include "support/tempdir.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

// Drives the address book's list and forms with scripted keys, then checks the screen, the status
// line, the stored records and the message. SetUp points the home directory at the test's own
// TempDir; a test that needs known entries calls write_book before its script opens the book.
// While the list is open, {F2} in a script runs the snapshot action, which browse sets to collect
// statuses and rows. After the script, at and last open the book again to see what was really
// stored.
class AddressBookScreen : public header_test::HeaderTest {
 protected:
  void SetUp() override {
    HeaderTest::SetUp();
    copy_bounded(g_config->home_dir, (dir_.path() + "/").c_str(), sizeof g_config->home_dir);
  }
  void TearDown() override {
    // The action set by browse captures this and is kept outside the fixture, so leaving it set
    // would let it refer to a destroyed test object.
    ui_test::snapshot_action() = nullptr;
    HeaderTest::TearDown();
  }
  void write_book(const std::vector<AddressBookRecord>& records) {
    // The records follow a header of 4096 bytes. The first one written has index 0, which the
    // screens count as entry 1.
    std::string file(4096, '\0');
    for (const AddressBookRecord& r : records) {
      uint8_t b[AddressBookRecord::kSize];
      r.encode(b);
      file.append(reinterpret_cast<const char*>(b), sizeof b);
    }
    dir_.write(kAddressBookName, file);
  }
  static AddressBookRecord entry(const char* name, const char* organisation = "", bool deleted = false) {
    AddressBookRecord r{};
    copy_bounded(r.name, name, sizeof r.name);
    copy_bounded(r.organisation, organisation, sizeof r.organisation);
    r.ftn.set("2:5030/7");
    r.deleted = deleted;
    return r;
  }
  AddressBookRecord at(uint32_t index) {
    yuserbase b;
    b.read_record(index);
    return b.record;
  }
  // The index of the last record, one less than the number of entries: a book of two gives 1.
  uint32_t last() {
    yuserbase b;
    return b.last();
  }
  // Runs the browse list over the script; every {F2} records the status
  // line and screen row 3 (the list's second entry).
  void browse(const char* keys) {
    ui_test::snapshot_action() = [this] {
      statuses.push_back(StatusText());
      rows.push_back(row(3));
    };
    script(keys);
    BrowseAddressBook(*msg_);
  }
  std::vector<std::string> statuses, rows;
  TempDir dir_;
};

TEST_F(AddressBookScreen, AnEmptyBookListsItsOneInitialEntry) {
  // No book was written, so opening the list has to create the file with its single record.
  browse("{F2}{Esc}");
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0], "Yelvar's Address Book - 1 of 1 (0 left)");
}

TEST_F(AddressBookScreen, RowsShowNameOrganisationAndAddressInColumnsOfTheScreensWidth) {
  write_book({entry("Initial"), entry("Bob Smith", "Smith & Sons")});
  browse("{Down}{F2}{Esc}");
  ASSERT_EQ(rows.size(), 1u);
  // (80 - 2 - 28) / 2 = 25 columns each, after the frame and the mark.
  const std::string want = std::string("  ") + "Bob Smith" + std::string(16, ' ') + " " +
                           "Smith & Sons" + std::string(13, ' ') + " (2:5030/7) ";
  // Column 0 is the frame, so the comparison starts at column 1. The name takes 9 letters and 16
  // blanks, the organisation 12 and 13, which makes 25 each.
  EXPECT_EQ(rows[0].substr(1, want.size()), want);
  EXPECT_EQ(statuses[0], "Yelvar's Address Book - 2 of 2 (0 left)");
  EXPECT_EQ(row(1).find("Name"), std::string::npos) << "the list is closed";
}

TEST_F(AddressBookScreen, DeleteMarksAndASecondDeleteRestores) {
  write_book({entry("Initial"), entry("Bob Smith")});
  // The cursor stays on the entry after {Del}, so the second press acts on the same record, and
  // each {F2} catches one of the two states.
  browse("{Down}{Del}{F2}{Del}{F2}{Esc}");
  ASSERT_EQ(rows.size(), 2u);
  // Column 1, just inside the frame, holds the mark.
  EXPECT_EQ(rows[0][1], 'D');
  EXPECT_EQ(rows[1][1], ' ');
  EXPECT_FALSE(at(1).deleted);
}

TEST_F(AddressBookScreen, AltPPacksTheBookAndGoesToTheFirstEntry) {
  write_book({entry("Initial"), entry("Gone", "", true), entry("Carl Kept")});
  // {End} first moves to the third entry, so the status line shows that packing itself brings the
  // cursor back to the first.
  browse("{End}{AltP}{F2}{Esc}");
  EXPECT_EQ(statuses[0], "Yelvar's Address Book - 1 of 2 (1 left)");
  EXPECT_EQ(last(), 1u);
  // Carl Kept had index 2 and moves down into the place of the dropped entry.
  EXPECT_STREQ(at(1).name, "Carl Kept");
}

TEST_F(AddressBookScreen, InsertAddsAnEntryThroughTheFormAndEnterEditsOne) {
  write_book({entry("Initial"), entry("Bob Smith")});
  // {Tab} goes from the name to the macro, the nick and the address in turn, and {CtrlEnter}
  // stores the form. The {F2} comes after that, so it records the list standing on the new entry.
  browse("{Ins}Zed New{Tab}zed{Tab}Zeddy{Tab}2:5040/9{CtrlEnter}{F2}{Esc}");
  ASSERT_EQ(last(), 2u);
  AddressBookRecord r = at(2);
  EXPECT_STREQ(r.name, "Zed New");
  EXPECT_STREQ(r.macro, "zed");
  EXPECT_STREQ(r.nick, "Zeddy");
  char text[32];
  EXPECT_STREQ(r.ftn.print(text, nullptr, 0), "2:5040/9");
  EXPECT_EQ(statuses[0], "Yelvar's Address Book - 3 of 3 (0 left)");

  browse("{Home}{Down}{Enter}{Tab}bob{CtrlEnter}{Esc}");
  EXPECT_STREQ(at(1).macro, "bob");
  EXPECT_STREQ(at(1).name, "Bob Smith");
  // Esc in the form leaves the record as it was.
  browse("{Home}{Down}{Enter}{Tab}xyz{Esc}{Esc}");
  // The first {Esc} closed the form and the second the list, so the macro stored by the previous
  // script is still there.
  EXPECT_STREQ(at(1).macro, "bob");
}

TEST_F(AddressBookScreen, TheFormShowsTheUseOfTheEntry) {
  AddressBookRecord r = entry("Initial");
  // This is 12:34:56 UTC, far enough from midnight that a time zone up to eleven hours away has
  // the same date.
  r.first_used = 1714998896;  // 06 May 24
  r.last_used = 1714998896;
  r.times_used = 12;
  write_book({r});
  std::vector<std::string> screen;
  // The form's texts are spread over the screen, so this action keeps all 25 rows where browse
  // would keep just one.
  ui_test::snapshot_action() = [&] {
    for (int i = 0; i < 25; ++i) screen.push_back(row(i));
  };
  script("{Enter}{F2}{Esc}{Esc}");
  BrowseAddressBook(*msg_);
  ASSERT_FALSE(screen.empty());
  std::string all;
  for (const std::string& s : screen) all += s + "\n";
  EXPECT_NE(all.find(" Record <1> "), std::string::npos) << all;
  EXPECT_NE(all.find("First Used: 06 May 24"), std::string::npos) << all;
  EXPECT_NE(all.find("Times Used:      12"), std::string::npos) << all;
}

TEST_F(AddressBookScreen, F10InTheHeaderFormPicksTheRecipientFromTheBook) {
  AddressBookRecord bob = entry("Bob Smith");
  copy_bounded(bob.nick, "Bobby", sizeof bob.nick);
  copy_bounded(bob.macro, "bobby", sizeof bob.macro);
  write_book({entry("Initial"), bob, entry("Zed Last")});
  // The header form reaches the book through this hook, so it has to be set before {F10} can open
  // the list.
  header_form_hooks().find_in_address_book = FindInAddressBook;
  EXPECT_FALSE(run_form(kComposeNew, "{F10}{Down}{Enter}{CtrlEnter}"));
  EXPECT_STREQ(msg_->to, "Bob Smith");
  EXPECT_EQ(printed(msg_->dest), "2:5030/7");
  EXPECT_STREQ(msg_->pseudonym, "Bobby");

  // The list opens on the entry the typed macro names.
  copy_bounded(msg_->to, "All", sizeof msg_->to);
  // The same message serves all three runs; clearing the recipient and address keeps the previous
  // pick from passing for a new one.
  msg_->dest.reset();
  // There is no {Down} here: a list opening at its top would pick Initial instead of Bob Smith.
  EXPECT_FALSE(run_form(kComposeNew, "bobby{F10}{Enter}{CtrlEnter}"));
  EXPECT_STREQ(msg_->to, "Bob Smith");

  // Esc in the list changes nothing.
  copy_bounded(msg_->to, "All", sizeof msg_->to);
  msg_->dest.reset();
  EXPECT_FALSE(run_form(kComposeNew, "{F10}{Down}{Esc}{CtrlEnter}"));
  EXPECT_STREQ(msg_->to, "All");
}

}  // namespace
