// Renumbering *.MSG areas: the new numbers, the reply links and the
// high-water mark that follow them, read-only files, the progress shown,
// and a rename that fails halfway, which must leave every message readable
// under a number the area's list agrees with.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fido_fixture.h"
#include "yall/services.h"

namespace {

// Input for PutAll: one message file to create, with the links written into its header before
// renumbering.
struct Linked {
  uint32_t number;
  uint16_t reply_to, next_reply;
};

// A stored message: its number, the number its subject and text were made
// for, and its links.
struct Now {
  // Renumbering changes the file's number but not its subject or text, so made_as identifies the
  // message after a move. Comparing both shows that the right message landed under each number.
  uint32_t number, made_as;
  uint16_t reply_to, next_reply;
  bool operator==(const Now& o) const {
    return number == o.number && made_as == o.made_as && reply_to == o.reply_to && next_reply == o.next_reply;
  }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print Now values when a
// comparison fails, so it must stay in the same namespace as Now.
void PrintTo(const Now& n, std::ostream* os) {
  *os << "{" << n.number << " made as " << n.made_as << ", reply " << n.reply_to << ", next " << n.next_reply << "}";
}

// Records the status texts shown while it is installed through SetApplicationServices, in the
// order they arrive.
class ProgressCapture : public ApplicationServices {
 public:
  void set_status_text(const char* text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

class FidoRenumber : public FidoTest {
 protected:
  // A ProgressCapture is local to its test body and already destroyed here, even after a failed
  // assertion. Clearing the pointer before the base teardown keeps FidoExit from running with a
  // dangling one.
  void TearDown() override {
    SetApplicationServices(nullptr);
    FidoTest::TearDown();
  }
  void PutAll(const std::vector<Linked>& messages, const std::string& area = "area") {
    for (const Linked& m : messages) PutSimple(m.number, "All", m.reply_to, m.next_reply, 0, area);
  }
  // Loads every message in the shared number list msgnos_, so the area must be open. A number
  // without a loadable file fails the test but does not stop the loop, so the remaining messages
  // are still reported.
  std::vector<Now> Contents(FidoArea& area) {
    std::vector<Now> v;
    for (uint32_t n : Numbers()) {
      MsgPtr m = Load(area, n);
      if (!m) {
        ADD_FAILURE() << "message " << n << " cannot be loaded";
        continue;
      }
      // PutSimple writes the subject as "Message " plus the number, and that prefix is 8
      // characters long: "Message 12" yields 12.
      uint32_t made_as = static_cast<uint32_t>(std::stoul(std::string(m->subject).substr(8)));
      EXPECT_EQ(std::string(m->txt), "Text of " + std::to_string(made_as) + "\r") << n;
      // The header's next_reply field comes back from the driver as reply_first.
      v.push_back({n, made_as, static_cast<uint16_t>(m->reply_to), static_cast<uint16_t>(m->reply_first)});
    }
    return v;
  }
};

TEST_F(FidoRenumber, NumbersAndLinksFollow) {
  struct Case {
    const char* label;
    uint32_t type;
    std::vector<Linked> before;
    std::vector<Now> after;  // number, made as, reply_to, next_reply
  };
  // Numbers close up in ascending order. An echo area starts at 2 unless a message 1 exists, a net
  // area at 1. In the first case 1, 5, 9 become 1, 2, 3, so message 5 with links 9 and 1 ends as
  // message 2 with links 3 and 1.
  const Case cases[] = {
      {"echo area 1, 5, 9 gives 1, 2, 3",
       kAreaEcho,
       {{1, 0, 5}, {5, 9, 1}, {9, 5, 0}},
       {{1, 1, 0, 2}, {2, 5, 3, 1}, {3, 9, 2, 0}}},
      {"echo area 4, 7 gives 2, 3", kAreaEcho, {{4, 7, 0}, {7, 0, 4}}, {{2, 4, 3, 0}, {3, 7, 0, 2}}},
      {"net area 4, 7 gives 1, 2", kAreaNet, {{4, 7, 0}, {7, 0, 4}}, {{1, 4, 2, 0}, {2, 7, 0, 1}}},
      {"links to absent messages become 0", kAreaEcho, {{3, 4, 0}, {6, 0, 8}}, {{2, 3, 0, 0}, {3, 6, 0, 0}}},
      {"consecutive area stays", kAreaEcho, {{2, 3, 0}, {3, 0, 2}}, {{2, 2, 3, 0}, {3, 3, 0, 2}}},
      {"empty area", kAreaEcho, {}, {}},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A directory per case keeps the files of earlier cases out of the count and the scan.
    const std::string name = "r" + std::to_string(round++);
    platform::make_directory(dir_.file(name));
    PutAll(c.before, name);
    auto area = MakeArea(name, c.type);
    area->open();
    EXPECT_EQ(area->renumber(), 1);
    EXPECT_EQ(Contents(*area), c.after);
    EXPECT_EQ(platform::list_directory(dir_.file(name)).size(), c.after.size() + 1);  // and the last-read file
    // Rebuilds the list from the directory; the check before it used the list as renumber left it.
    area->scan();
    EXPECT_EQ(Contents(*area), c.after);  // the list agrees with the files
    area->close();
  }
}

TEST_F(FidoRenumber, ListsAndLastReadFollow) {
  PutSimple(3, "Test User");
  PutSimple(5, "All");
  PutSimple(8, "Test User");
  PutSimple(9, "Test User");
  // The file holds one 16-bit little-endian number per user. The fixture's user number is 3, so
  // the entry starts at byte 3 * 2 = 6.
  dir_.write("area/lastread", std::string(6, '\0') + std::string("\x05\0", 2));  // message 5 read
  auto area = MakeArea();
  area->open();
  area->scan_area_pm();
  // Message 3 is also addressed to the user but lies before the last-read message 5, so it is not
  // listed.
  EXPECT_EQ(Personal(), (std::vector<uint32_t>{8, 9}));
  EXPECT_EQ(area->renumber(), 1);
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 3, 4, 5}));
  EXPECT_EQ(Personal(), (std::vector<uint32_t>{4, 5}));
  // The position stays 2 because the order does not change; only the number at that position goes
  // from 5 to 3.
  EXPECT_EQ(area->lastread_index, 2u);
  EXPECT_EQ(area->lastread_msgno, 3u);
  // The last-read file follows at once, so that a scan finds the same place.
  EXPECT_EQ(TempDir::read(dir_.file("area/lastread")).substr(6), std::string("\x03\0", 2));
  area->scan();
  EXPECT_EQ(area->lastread_index, 2u);
  area->close();
  EXPECT_EQ(TempDir::read(dir_.file("area/lastread")).substr(6), std::string("\x03\0", 2));
}

TEST_F(FidoRenumber, ReadOnlyFilesStayReadOnlyAndShowAsLocked) {
  ProgressCapture progress;
  SetApplicationServices(&progress);
  PutAll({{2, 0, 0}, {5, 0, 9}, {9, 5, 0}});
  platform::set_read_only(MsgFile(9), true);
  auto area = MakeArea();
  area->open();
  EXPECT_EQ(area->renumber(), 1);
  // Message 2 keeps its number, so no text is shown for it.
  EXPECT_EQ(progress.texts,
            (std::vector<std::string>{"Renumbering: 5.msg -> 3.msg", "Renumbering: 9.msg -> 4.msg (locked)"}));
  EXPECT_TRUE(ReadOnly(MsgFile(4)));
  EXPECT_FALSE(ReadOnly(MsgFile(3)));
  EXPECT_EQ(Contents(*area), (std::vector<Now>{{2, 2, 0, 0}, {3, 5, 0, 4}, {4, 9, 3, 0}}));
  area->close();
}

TEST_F(FidoRenumber, HighWaterMarkFollowsTheMessagesItCounted) {
  struct Case {
    const char* label;
    uint16_t mark;
    uint16_t expected;
  };
  // The files are 1, 5, 7, 9, 12 and become 1 to 5. A mark takes the new number of the last
  // message at or below it: 7 and 8 both give 3, 20 gives 5 for message 12, and 0 stays 0.
  const Case cases[] = {{"on a message", 7, 3}, {"between messages", 8, 3}, {"above all", 20, 5}, {"none yet", 0, 0}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The high-water option is set when the driver starts, so it restarts before the area is made.
    Start(true);
    const std::string name = "hw" + std::to_string(round++);
    // The mark is kept in the reply_to field of 1.msg.
    PutSimple(1, "", c.mark, 0, 0, name);
    for (uint32_t n : {5u, 7u, 9u, 12u}) PutSimple(n, "All", 0, 0, 0, name);
    auto area = MakeArea(name);
    area->open();
    EXPECT_EQ(area->renumber(), 1);
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Stored(1, name).reply_to, c.expected);
    area->close();
  }
}

TEST_F(FidoRenumber, FailedRenameStopsWithEveryMessageReadable) {
  PutAll({{1, 0, 9}, {5, 9, 0}, {9, 0, 12}, {12, 5, 0}});
  platform::make_directory(MsgFile(3));  // in the way of 9 -> 3
  auto area = MakeArea();
  area->open();
  EXPECT_EQ(area->renumber(), 0);
  // Only 5 was moved, to 2, before 9 met the directory. The link of message 12 to 5 therefore
  // becomes 2, while links to 9 and 12 keep those numbers because the files still carry them.
  const std::vector<Now> halfway = {{1, 1, 0, 9}, {2, 5, 9, 0}, {9, 9, 0, 12}, {12, 12, 2, 0}};
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1, 2, 9, 12}));
  EXPECT_EQ(Contents(*area), halfway);
  std::vector<std::string> l = log_.lines();
  // One failure is logged as three lines: the message, the two paths and the system's reason.
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], "! A Fido message file could not be renamed; renumbering stopped.");
  EXPECT_EQ(l[1], ": " + MsgFile(9) + " -> " + MsgFile(3));
  EXPECT_EQ(l[2], ": File exists");
  area->scan();
  EXPECT_EQ(Contents(*area), halfway);

  // Once the way is clear the renumbering completes.
  platform::remove_directory(MsgFile(3));
  // The second run starts from the half-renumbered state 1, 2, 9, 12, so only 9 and 12 still move.
  EXPECT_EQ(area->renumber(), 1);
  EXPECT_EQ(Contents(*area), (std::vector<Now>{{1, 1, 0, 3}, {2, 5, 3, 0}, {3, 9, 0, 4}, {4, 12, 2, 0}}));
  area->close();
}

TEST_F(FidoRenumber, ExistingFileIsNeverReplaced) {
  PutAll({{2, 0, 0}, {6, 0, 0}});
  auto area = MakeArea();
  area->open();
  // The open area's list still holds only 2 and 6. Numbering from it would aim 6.msg at 3.msg,
  // which now exists.
  PutSimple(3);  // another program's new message, after the scan
  EXPECT_EQ(area->renumber(), 1);  // the rescan sees it: 2, 3, 6 -> 2, 3, 4
  EXPECT_EQ(Contents(*area), (std::vector<Now>{{2, 2, 0, 0}, {3, 3, 0, 0}, {4, 6, 0, 0}}));
  area->close();
}

TEST_F(FidoRenumber, AreaThatIsNotOpenIsOpenedForIt) {
  PutAll({{4, 0, 0}, {8, 4, 0}});
  auto area = MakeArea();
  EXPECT_EQ(area->renumber(), 1);
  // renumber closes the area again when it had to open it itself, leaving the open count balanced.
  EXPECT_EQ(area->open_count, 0);
  area->open();
  EXPECT_EQ(Contents(*area), (std::vector<Now>{{2, 4, 0, 0}, {3, 8, 2, 0}}));
  area->close();
}

}  // namespace
