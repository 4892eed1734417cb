// The address book's file in the home directory: created and cut-short
// files initialised, fields read bounded when a record holds no
// terminators, entries added after a save as the adding setting says and
// their use stamped, lookups by name and macro, the completion the header
// form asks for, packing, and two processes adding at once through the
// byte-0 lock.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "app/compose/address_book.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/scan/current_area.h"
#include "edit_fixture.h"
#include "yall/datetime.h"
#include "yall/le_bytes.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

// Tests the address book's file through yuserbase, AddToAddressBook and FindInAddressBook, without
// the screens. A test prepares the book with write_book or offers a recipient with saved_to, then
// judges the outcome mostly from the file: count works from its size, and at opens a new yuserbase
// to read one record. Enter chooses the current area, whose kind helps decide whether a recipient
// is added, so it comes before the saves that depend on it. The last test has two processes add to
// one file.
constexpr size_t kRecord = AddressBookRecord::kSize;

class AddressBookTest : public EditLoopTest {
 protected:
  std::string book() const { return path(kAddressBookName); }
  std::string bytes() const { return TempDir::read(book()); }
  // A book of 6144 bytes gives (6144 - 4096) / 2048 = 1. The subtraction is unsigned, so a file
  // shorter than its header would give a huge number instead of zero.
  size_t count() const { return (bytes().size() - 4096) / kRecord; }
  AddressBookRecord at(uint32_t index) {
    yuserbase b;
    b.read_record(index);
    return b.record;
  }
  // A saved message's recipient offered to the book, as the save path does.
  void saved_to(const char* name, const char* address = "2:5030/7") {
    // The fixture's one message is reused for each call, so it is cleared first to keep fields of
    // an earlier recipient out of this one.
    MsgRecord& m = *message_;
    ClearMessage(m);
    copy_bounded(m.by, "Carl Cooper", sizeof m.by);
    copy_bounded(m.to, name, sizeof m.to);
    m.dest.set(address);
    // The 0 selects the recipient and false goes with stamping the use; the sender command's test
    // passes 1 and true instead.
    AddToAddressBook(m, 0, false);
  }
  // Writes records after the zero header.
  void write_book(const std::vector<AddressBookRecord>& records) {
    std::string file(4096, '\0');
    for (const AddressBookRecord& r : records) {
      uint8_t b[kRecord];
      r.encode(b);
      file.append(reinterpret_cast<const char*>(b), kRecord);
    }
    dir_.write(kAddressBookName, file);
  }
  // The record starts zeroed, so its counters and dates are 0, and it gets an FTN address that a
  // test must reset if it wants an entry without one.
  static AddressBookRecord named(const char* name, const char* macro = "", bool deleted = false) {
    AddressBookRecord r{};
    copy_bounded(r.name, name, sizeof r.name);
    copy_bounded(r.macro, macro, sizeof r.macro);
    r.deleted = deleted;
    r.ftn.set("2:5030/7");
    return r;
  }
};

TEST_F(AddressBookTest, AMissingEmptyOrCutShortFileBecomesHeaderAndOneRecord) {
  for (const char* start : {"missing", "empty", "cut short"}) {
    SCOPED_TRACE(start);
    remove_file(book().c_str());
    if (std::string(start) == "empty") dir_.write(kAddressBookName, "");
    // 5000 bytes lie between the 4096 of the header and the 6144 of header plus one record, so the
    // file breaks off inside its first record.
    if (std::string(start) == "cut short") dir_.write(kAddressBookName, std::string(5000, 'x'));
    {
      // Constructing the object is what repairs the file; the inner block ends its life before the
      // bytes are compared.
      yuserbase b;
      EXPECT_EQ(b.last(), 0u);
    }
    // The comparison covers the contents as well as the length, so none of the x bytes may
    // survive.
    EXPECT_EQ(bytes(), std::string(6144, '\0'));
  }
}

TEST_F(AddressBookTest, RecordsRoundTripFieldByFieldAndUnterminatedFieldsStayInsideTheirBytes) {
  AddressBookRecord r = named("Bob Smith", "bob");
  copy_bounded(r.internet, "bob@example.org", sizeof r.internet);
  copy_bounded(r.comment3, "last field", sizeof r.comment3);
  // Four different bytes, so a wrong byte order would show.
  r.first_used = 0x01020304;
  r.times_used = -2;
  // The last reserved byte, which must land on the last byte of the record, offset 2047.
  r.reserved[914] = 0x5A;
  uint8_t b[kRecord] = {};
  r.encode(b);
  // The macro's 20 bytes come first, so the name starts at 20; its 128 bytes end at 148, where the
  // zone of the address follows.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b) + 20, 9), "Bob Smith");
  EXPECT_EQ(get_le16(b + 148), 2);
  EXPECT_EQ(get_le16(b + 150), 5030);
  EXPECT_EQ(get_le32(b + 758), 0x01020304u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b) + 1055, 10), "last field");
  EXPECT_EQ(b[2047], 0x5A);

  // Every byte 'A': no field has a terminator.
  std::memset(b, 'A', sizeof b);
  AddressBookRecord full;
  full.decode(b);
  EXPECT_EQ(std::string(full.macro), std::string(19, 'A'));
  EXPECT_EQ(std::string(full.name), std::string(127, 'A'));
  // The internet address keeps all 128 characters, so its member needs room for a terminator after
  // them, while the other texts checked here give up their last byte to it.
  EXPECT_EQ(std::string(full.internet), std::string(128, 'A'));
  EXPECT_EQ(std::string(full.nick), std::string(39, 'A'));
  EXPECT_EQ(std::string(full.comment3), std::string(77, 'A'));
  // The flag keeps the byte as it was read and is not reduced to 0 or 1.
  EXPECT_EQ(full.deleted, 'A');
}

TEST_F(AddressBookTest, ASavedNetmailAddsItsRecipientOnceAndStampsEveryFurtherUse) {
  Enter(kNetmail);
  // The test clock moves only when advanced, so the time taken here equals the stamp the save
  // writes.
  const uint32_t first = static_cast<uint32_t>(current_seconds(nullptr));
  saved_to("Bob Smith");
  // Record 0 is the one a new book starts with, so the added recipient is record 1.
  ASSERT_EQ(count(), 2u);
  AddressBookRecord r = at(1);
  EXPECT_STREQ(r.name, "Bob Smith");
  char text[32];
  EXPECT_STREQ(r.ftn.print(text, nullptr, 0), "2:5030/7");
  EXPECT_EQ(r.first_used, first);
  EXPECT_EQ(r.last_used, first);
  EXPECT_EQ(r.times_used, 1);

  clock_.advance_ms(60000);
  // The other spelling in capitals must find the same entry; otherwise a third record would
  // appear.
  saved_to("BOB SMITH");
  ASSERT_EQ(count(), 2u);
  r = at(1);
  EXPECT_EQ(r.first_used, first);
  EXPECT_EQ(r.last_used, first + 60);
  EXPECT_EQ(r.times_used, 2);
}

TEST_F(AddressBookTest, WhoIsNeverAdded) {
  Enter(kNetmail);
  RobotName& robot = g_config->robot_names.append();
  copy_bounded(robot.text, "Areafix", sizeof robot.text);
  struct Case {
    const char* name;
    const char* address;
  } cases[] = {
      {"Carl Cooper", "2:5030/7"},         // a user name
      {"The areafix robot", "2:5030/7"},   // holds a robot name
      {"   ", "2:5030/7"},                 // blank
      {"Ann Other", "0:0/0"},              // no FTN address in netmail
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    saved_to(c.name, c.address);
    // The initial record alone remains. The cases share one book, so an entry added wrongly would
    // upset the later ones too.
    EXPECT_EQ(count(), 1u);
  }
}

TEST_F(AddressBookTest, TheAddingSettingDecidesPerKindOfAreaButAnExistingEntryIsStampedAnywhere) {
  Enter(kChat);
  saved_to("Bob Smith");
  EXPECT_EQ(count(), 1u) << "echomail with the default setting adds nothing";

  // Still in the echomail area, the book now holds the name already, so the save only has to stamp
  // it.
  write_book({named("Initial"), named("Bob Smith")});
  saved_to("Bob Smith");
  EXPECT_EQ(at(1).times_used, 1);

  // With 2 an echomail recipient is added as well, making three records; with 0 not even netmail
  // adds one.
  g_config->addressbook_add = 2;
  saved_to("Dan Echo");
  EXPECT_EQ(count(), 3u);
  g_config->addressbook_add = 0;
  Enter(kNetmail);
  saved_to("Eve Net");
  EXPECT_EQ(count(), 3u);
}

TEST_F(AddressBookTest, TheSenderCommandAddsWithoutStamping) {
  Enter(kNetmail);
  MsgRecord& m = *message_;
  ClearMessage(m);
  copy_bounded(m.by, "Zed Sender", sizeof m.by);
  copy_bounded(m.realby, "Zed Real", sizeof m.realby);
  m.orig.set("2:5040/1");
  // With 1 the sender is taken, and the real name in realby wins over the one in by.
  AddToAddressBook(m, 1, true);
  AddressBookRecord r = at(1);
  EXPECT_STREQ(r.name, "Zed Real");
  EXPECT_EQ(r.times_used, 0);
  EXPECT_EQ(r.first_used, 0u);
}

TEST_F(AddressBookTest, LookupsIgnoreCaseAndOnlyTheHeaderFormMatchesMacros) {
  write_book({named("Initial"), named("Bob Smith", "bs"), named("Gone Away", "ga", true)});
  yuserbase b;
  EXPECT_TRUE(b.find("bob SMITH", false));
  EXPECT_EQ(b.current_index, 1u);
  EXPECT_FALSE(b.find("BS", false));
  EXPECT_TRUE(b.find("BS", true));
  EXPECT_TRUE(b.find("gone away", false)) << "deleted entries match; the callers test the flag";
  // Initial has an empty macro, which a blank search must not match.
  EXPECT_FALSE(b.find("  ", true));
}

TEST_F(AddressBookTest, TheHeaderFormCompletesNamesAndAddressesOfLiveEntriesOnly) {
  AddressBookRecord net_only = named("Bob Smith", "bs");
  copy_bounded(net_only.nick, "Bobby", sizeof net_only.nick);
  AddressBookRecord internet_only = named("Ivy Mail", "ivy");
  // Removes the address that named filled in, leaving the internet address as the only one.
  internet_only.ftn.reset();
  copy_bounded(internet_only.internet, "ivy@example.org", sizeof internet_only.internet);
  write_book({named("Initial"), net_only, internet_only, named("Gone Away", "ga", true)});
  Enter(kNetmail);
  MsgRecord& m = *message_;

  char name[128] = "bs", address[128] = "";
  EXPECT_TRUE(FindInAddressBook(m, name, address, false));
  EXPECT_STREQ(name, "Bob Smith");
  EXPECT_STREQ(address, "2:5030/7");
  EXPECT_STREQ(m.pseudonym, "Bobby");

  // Only an internet address in netmail: it becomes the recipient, the
  // full name the real to-name, and REPLYADDR the gateway's hint.
  copy_bounded(name, "IVY", sizeof name);
  // The result does not say whether an entry was found: it is false for this match, but true for
  // the macro above and for the unknown name below.
  EXPECT_FALSE(FindInAddressBook(m, name, address, false));
  EXPECT_STREQ(name, "ivy@example.org");
  EXPECT_STREQ(m.realto, "Ivy Mail");
  EXPECT_STREQ(m.replyaddr, "ivy@example.org");

  copy_bounded(name, "ga", sizeof name);
  // A marker text, to show that the address is left untouched along with the name.
  copy_bounded(address, "kept", sizeof address);
  EXPECT_TRUE(FindInAddressBook(m, name, address, false));
  EXPECT_STREQ(name, "ga") << "a deleted entry completes nothing";
  EXPECT_STREQ(address, "kept");
  copy_bounded(name, "Nobody", sizeof name);
  // A caller without an address field passes null, which must be accepted here.
  EXPECT_TRUE(FindInAddressBook(m, name, nullptr, false));
}

TEST_F(AddressBookTest, PackingDropsDeletedEntriesAndKeepsTheCurrentEntry) {
  write_book({named("A"), named("B", "", true), named("C"), named("D", "", true), named("E")});
  {
    yuserbase b;
    // Two deleted entries, B and D, lie before E, so packing has to turn the current index 4 into
    // 2.
    b.current_index = 4;  // "E"
    b.pack();
    EXPECT_EQ(b.last(), 2u);
    EXPECT_EQ(b.current_index, 2u);
  }
  ASSERT_EQ(count(), 3u);
  EXPECT_STREQ(at(0).name, "A");
  EXPECT_STREQ(at(1).name, "C");
  EXPECT_STREQ(at(2).name, "E");

  write_book({named("X", "", true), named("Y", "", true)});
  {
    yuserbase b;
    b.pack();
  }
  EXPECT_EQ(bytes().size(), 6144u) << "never shorter than one record";
  // With all entries deleted the first one stays, and it keeps its deleted flag.
  EXPECT_STREQ(at(0).name, "X");
  EXPECT_TRUE(at(0).deleted);
}

TEST_F(AddressBookTest, AnEntryAppendedByAnotherProgramIsSeenAtOnce) {
  yuserbase b;
  EXPECT_EQ(b.last(), 0u);
  // Written past b, which is still open: the file grows from 6144 to 8192 bytes and the count b
  // holds goes out of date.
  write_book({named("Initial"), named("Other")});
  // Within the same two seconds of the file's stamp.
  EXPECT_EQ(b.refresh_count(), 1u);
  EXPECT_TRUE(b.find("Other", false));
}

TEST_F(AddressBookTest, ABookThatCannotBeOpenedIsAFatalExit) {
  // The home directory is a plain file: nothing can be made below it.
  const std::string blocker = dir_.write("not-a-dir", "x");
  copy_bounded(g_config->home_dir, (blocker + "/").c_str(), sizeof g_config->home_dir);
  // The statement runs in a child process, so the exit with status 34 ends that child and not the
  // test program.
  EXPECT_EXIT({ yuserbase b; }, ::testing::ExitedWithCode(34), "");
}

// Tries again at once: two processes fight over the byte-0 lock.
struct QuickWait : ApplicationServices {
  int locked_file_wait(unsigned long, int, const char*) override {
    // Gives up the processor so that the holder of the lock can finish; the 1 returned then asks
    // for another try.
    sched_yield();
    return 1;
  }
};

TEST_F(AddressBookTest, TwoProcessesAddingAtOnceLoseNoEntry) {
  // Set before the forks so that both children inherit it. Without the lock, both could append at
  // the same place and one entry would be overwritten.
  msgbase_settings.locking = 1;
  Enter(kNetmail);
  { yuserbase create; }
  constexpr int kEach = 40;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      QuickWait wait;
      SetApplicationServices(&wait);
      // Each name is unique across both processes, so no save can match an existing entry and
      // merely stamp it.
      for (int i = 0; i < kEach; ++i) saved_to(("Process " + std::to_string(p) + " Person " + std::to_string(i)).c_str());
      // Leaves at once, so the child runs neither the checks below nor the fixture's teardown,
      // which belong to the parent.
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_EQ(count(), 1u + 2 * kEach);
  std::set<std::string> names;
  yuserbase b;
  // Starts at 1 to pass over the initial record; last is an index, so it is included.
  for (uint32_t i = 1; i <= b.last(); ++i) {
    b.read_record(i);
    names.insert(b.record.name);
  }
  // The count alone would miss a record written twice in place of another; 80 different names rule
  // that out.
  EXPECT_EQ(names.size(), static_cast<size_t>(2 * kEach));
}

}  // namespace
