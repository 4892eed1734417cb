// Carbon copies: the copies a "CC:" line gives (names, hidden names, list
// files), which recipients get none, the list written in place of the
// "CC:" lines by each list setting, the menu's answer, the attributes of
// the message and of its copies, and what the copies share with it.

#include "app/compose/carbon.h"

#include <map>

#include "app/lang/language_strings.h"
#include "app/ui/menu_hooks.h"
#include "writer_fixture.h"
#include "yall/checksum.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

// The nodelist as the fake lookup knows it.
const std::map<std::string, std::string> kNodelist = {
    {"Carl Dahl", "2:30/40"}, {"Eva Fors", "2:50/60"}, {"Anna Berg", "2:10/20"},
    {"Ulf Ek", "2:70/80"},    {"Ida Lund", "2:90/100"},
};

// What the fake hooks record. It sits outside the fixture because the hooks are lambdas without
// captures and can reach only globals. top_row and title keep the values of the latest lookup,
// while answer is an input: what the fake menu returns.
struct Seen {
  int asks = 0;
  int headers = 0;
  int lookups = 0;
  int top_row = 0;
  std::string title;
  std::string start;  // the address the first lookup started from
  bool answer = true;
};
Seen seen;

// Message() builds an area and a message with the given lines, Process() runs the carbon-copy code
// on them, and Copies() and Lines() show the result. They have to be called in that order, since
// Copies() relies on the count that Process() stored. The menu and the nodelist are replaced by
// hooks that report into seen.
class CarbonTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    seen = Seen{};
    // The comma counts the question first and then returns the answer set by the test.
    carbon_copy_hooks().ask = [](MsgRecord&) { return ++seen.asks, seen.answer; };
    carbon_copy_hooks().lookup = [](MsgRecord&, ftn_node_address& a, char* name, int top, const char* title) {
      // The address is both input and output, so the starting value has to be printed before the
      // result overwrites it, and only for the first lookup.
      if (seen.lookups++ == 0) {
        char text[kFtnAddressTextSize];
        seen.start = a.print(text, nullptr, 0);
      }
      seen.top_row = top;
      seen.title = title;
      auto hit = kNodelist.find(name);
      // An unknown name is reported by an empty address, and such a recipient gets no copy.
      if (hit == kNodelist.end()) {
        a.reset();
        return;
      }
      a.set(hit->second.c_str());
    };
    menu_hooks.redraw_header = [](MsgRecord&) { ++seen.headers; };
    // Names on one line and a wide margin are the defaults here; tests of other layouts change
    // them before Process().
    g_config->cc_list_mode = 3;
    g_config->disp_margin = 79;
  }
  void TearDown() override {
    // The copies are one block that the fixture owns. Their text lines belong to the message, so
    // only the block is freed.
    if (copies_) YFREE(copies_);
    menu_hooks = MenuHooks{};
    WriterTest::TearDown();
  }
  // A private netmail message from 2:200/300 to Anna Berg at 2:10/20.
  void Message(uint32_t type, const std::vector<std::string>& lines) {
    MakeArea(type);
    ClearMessage(*msg_);
    copy_bounded(msg_->by, "Test User", sizeof msg_->by);
    copy_bounded(msg_->to, "Anna Berg", sizeof msg_->to);
    msg_->orig.set("2:200/300.1");
    msg_->dest.set("2:10/20");
    msg_->odest = msg_->dest;
    msg_->attr.set(kAttrPvt);
    AddAll(lines);
    // A test may build several messages. The old copies are freed and the pointer cleared, so a
    // run without copies can be seen to leave it null.
    if (copies_) YFREE(copies_);
    copies_ = nullptr;
  }
  int Process() { return count_ = ProcessCarbonCopies(*area_, *msg_, &copies_); }
  // The copies as "name address" (with "-" for a hidden one).
  std::vector<std::string> Copies() const {
    std::vector<std::string> out;
    for (int i = 0; i < count_; ++i) {
      char text[kFtnAddressTextSize];
      const MsgRecord& c = copies_[i];
      EXPECT_EQ(c.dest.compare(c.odest), 0);
      // A hidden recipient is known by the missing kAttrTou: #Eva Fors shows up as "-Eva Fors
      // 2:50/60".
      out.push_back(std::string(c.attr.has(kAttrTou) ? "" : "-") + c.to + " " + c.dest.print(text, nullptr, 0));
    }
    return out;
  }

  MsgRecord* copies_ = nullptr;
  int count_ = 0;
};

// The hidden name gets its copy but is left out of the written list, which starts with the
// message's own recipient.
TEST_F(CarbonTest, NamesAndAHiddenName) {
  Message(kAreaNet, {"Hello", "CC: Carl Dahl, #Eva Fors", "Text"});
  EXPECT_EQ(Process(), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello", "CC: Anna Berg, Carl Dahl", "Text"}));
  EXPECT_EQ(Copies(), (std::vector<std::string>{"Carl Dahl 2:30/40", "-Eva Fors 2:50/60"}));
  EXPECT_EQ(seen.asks, 1);
  EXPECT_EQ(seen.headers, 3) << "the message, then each copy";
  EXPECT_EQ(seen.start, "2:200/300.1") << "the lookup starts from the copy's origin";
  EXPECT_EQ(seen.top_row, 6);
  EXPECT_EQ(seen.title, "Select Carbon Copy Destination");
  EXPECT_STREQ(StatusText(), "Processing Carbon Copies");

  // The message keeps its attributes; the copies carry NWM and the
  // carbon-copy attributes besides the message's.
  EXPECT_TRUE(msg_->attr.has(kAttrPvt));
  // These attributes are for the copies only and must not remain on the message.
  EXPECT_FALSE(msg_->attr.has(kAttrNwm));
  EXPECT_FALSE(msg_->attr.has(kAttrLoc));
  for (int i = 0; i < count_; ++i) {
    EXPECT_TRUE(copies_[i].attr.has(kAttrPvt));
    EXPECT_TRUE(copies_[i].attr.has(kAttrNwm));
    EXPECT_TRUE(copies_[i].attr.has(kAttrLoc));
    // What the copies share is what the message holds now.
    EXPECT_EQ(copies_[i].lines, msg_->lines);
    // Pointers are compared, not texts: the copies use the message's own chains, so they are valid
    // only as long as its lines are.
    EXPECT_EQ(copies_[i].visible, msg_->visible);
    EXPECT_EQ(copies_[i].orig.compare(msg_->orig), 0);
  }
  // The rewritten list has to be linked into the visible chain as well as into the full one.
  EXPECT_EQ(VisibleLines(), Lines());
}

// Mode 0 removes the line, 1 and 2 write one line for each name with or without ^A, 3 writes names
// only, and 4 leaves the typed line, hidden name included. The setting never changes the number of
// copies.
TEST_F(CarbonTest, ListSettings) {
  const struct {
    int32_t mode;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {"Hello", "Text"}},
      {1, {"Hello", "^ACC: Anna Berg  2:10/20.0", "^ACC: Carl Dahl  2:30/40.0", "Text"}},
      {2, {"Hello", "CC: Anna Berg  2:10/20.0", "CC: Carl Dahl  2:30/40.0", "Text"}},
      {3, {"Hello", "CC: Anna Berg, Carl Dahl", "Text"}},
      {4, {"Hello", "CC: Carl Dahl, #Eva Fors", "Text"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    g_config->cc_list_mode = c.mode;
    // Processing rewrites the lines, so each mode needs a fresh message.
    Message(kAreaNet, {"Hello", "CC: Carl Dahl, #Eva Fors", "Text"});
    EXPECT_EQ(Process(), 2);
    EXPECT_EQ(Lines(), c.lines);
  }
}

TEST_F(CarbonTest, RecipientsThatGetNoCopy) {
  const struct {
    const char* label;
    const char* line;
    std::vector<std::string> copies;
  } cases[] = {
      {"the message's own recipient (name case ignored)", "CC: anna berg, Carl Dahl", {"Carl Dahl 2:30/40"}},
      {"a name the nodelist does not know", "cc: Nobody Known, Eva Fors", {"Eva Fors 2:50/60"}},
      {"empty entries", "CC: Carl Dahl,, ,", {"Carl Dahl 2:30/40"}},
      {"nobody at all", "CC:", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Message(kAreaNet, {"Hello", c.line});
    EXPECT_EQ(Process(), static_cast<int>(c.copies.size()));
    EXPECT_EQ(Copies(), c.copies);
    if (c.copies.empty()) {
      // With no copies nothing is handed out, so a caller has to look at the count before using
      // the pointer.
      EXPECT_EQ(copies_, nullptr);
    }
  }

  // Without a nodelist lookup no netmail recipient resolves.
  carbon_copy_hooks().lookup = nullptr;
  Message(kAreaNet, {"CC: Carl Dahl"});
  EXPECT_EQ(Process(), 0);
}

// The line would give a copy in netmail; here not even the menu is asked.
TEST_F(CarbonTest, EchomailLinesArePlainText) {
  Message(kAreaEcho, {"Hello", "CC: Carl Dahl"});
  EXPECT_EQ(Process(), 0);
  EXPECT_EQ(copies_, nullptr);
  EXPECT_EQ(seen.asks, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello", "CC: Carl Dahl"}));
}

TEST_F(CarbonTest, NotProcessedWhenTheMenuSaysNo) {
  seen.answer = false;
  // The hook changes an attribute and then refuses, to show that a refusal also drops what was
  // changed in the menu.
  carbon_copy_hooks().ask = [](MsgRecord& m) {
    m.attr.set(kAttrCra);
    return ++seen.asks, seen.answer;
  };
  Message(kAreaNet, {"Hello", "CC: Carl Dahl", "CC: Eva Fors"});
  EXPECT_EQ(Process(), 0);
  EXPECT_EQ(copies_, nullptr);
  // Two "CC:" lines but one question: a refusal holds for the whole message.
  EXPECT_EQ(seen.asks, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello", "CC: Carl Dahl", "CC: Eva Fors"}));
  EXPECT_FALSE(msg_->attr.has(kAttrCra));
  EXPECT_FALSE(msg_->attr.has(kAttrNwm));
}

TEST_F(CarbonTest, AttributesChangedInTheMenuGoWithTheCopies) {
  carbon_copy_hooks().ask = [](MsgRecord& m) {
    m.attr.set(kAttrCra);
    return true;
  };
  Message(kAreaNet, {"CC: Carl Dahl"});
  ASSERT_EQ(Process(), 1);
  EXPECT_TRUE(copies_[0].attr.has(kAttrCra));
  // The change made in the menu reaches the copy, while the message gets its earlier attributes
  // back.
  EXPECT_FALSE(msg_->attr.has(kAttrCra));
  // The list took the place of the first line.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"CC: Anna Berg, Carl Dahl"}));
  // The replaced line was the head of the chain, so the new one must be the head with nothing
  // before it.
  EXPECT_EQ(msg_->lines->prev, nullptr);
}

// Once a line has given copies, later "CC:" lines join it without another question, and their
// names go into the one list.
TEST_F(CarbonTest, SeveralCarbonCopyLines) {
  Message(kAreaNet, {"Hello", "CC: Carl Dahl", "Middle", "CC: Eva Fors", "Text"});
  EXPECT_EQ(Process(), 2);
  EXPECT_EQ(seen.asks, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello", "CC: Anna Berg, Carl Dahl, Eva Fors", "Middle", "Text"}));

  // A line that gave no copy lets the next one ask again, and the list
  // goes where that one stood.
  Message(kAreaNet, {"Hello", "CC: Nobody Known", "Middle", "CC: Carl Dahl", "Text"});
  // The first half already counted one question, so the counter starts again.
  seen.asks = 0;
  EXPECT_EQ(Process(), 1);
  EXPECT_EQ(seen.asks, 2);
  // The line with the unknown name is removed although it gave no copy.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello", "Middle", "CC: Anna Berg, Carl Dahl", "Text"}));
}

// "CC: Anna Berg, Carl Dahl" takes 24 columns, and ", Eva Fors" would make it 34, past the margin
// of 30, so a new "CC:" line starts. Ida Lund is hidden: she is one of the four copies but takes
// no room in the list.
TEST_F(CarbonTest, NamesOnlyLinesBreakBeforeTheMargin) {
  g_config->disp_margin = 30;
  Message(kAreaNet, {"CC: Carl Dahl, Eva Fors, #Ida Lund, Ulf Ek"});
  EXPECT_EQ(Process(), 4);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"CC: Anna Berg, Carl Dahl", "CC: Eva Fors, Ulf Ek"}));
}

TEST_F(CarbonTest, ListFiles) {
  dir_.write("names.lst", "Carl Dahl\nEva Fors\n#Ida Lund, @other.lst\nUlf Ek,, Nobody Known\n");
  dir_.write("other.lst", "Anna Other\n");
  Message(kAreaNet, {"CC: @names.lst"});
  // Names are separated by line ends as well as commas. The empty entry, the unknown name and the
  // @other.lst entry add nothing to the four.
  EXPECT_EQ(Process(), 4);
  EXPECT_EQ(Copies(), (std::vector<std::string>{"Carl Dahl 2:30/40", "Eva Fors 2:50/60", "-Ida Lund 2:90/100",
                                                "Ulf Ek 2:70/80"}));

  // A hidden list file hides its names; a missing one names nobody.
  Message(kAreaNet, {"CC: #@names.lst, @missing.lst"});
  // The # before the file name applies to each name read from it, so Carl Dahl, listed openly in
  // the file, becomes hidden.
  EXPECT_EQ(Process(), 4);
  EXPECT_EQ(Copies()[0], "-Carl Dahl 2:30/40");
}

TEST_F(CarbonTest, LocalAreasUseTheAreasAddress) {
  Message(kAreaLocal, {"CC: Carl Dahl, Someone Else, Anna Berg"});
  // With the destination cleared, Anna Berg gets a copy too, although she is the message's
  // recipient.
  msg_->dest.reset();
  EXPECT_EQ(Process(), 3);
  // No nodelist is needed in a local area: Someone Else is unknown to the fake one and still gets
  // a copy at the area's address.
  EXPECT_EQ(seen.lookups, 0);
  EXPECT_EQ(Copies(), (std::vector<std::string>{"Carl Dahl 2:200/300", "Someone Else 2:200/300",
                                                "Anna Berg 2:200/300"}));
}

TEST_F(CarbonTest, AStrayCrOrControlCharacterOfAListFileStaysInItsLine) {
  g_config->cc_list_mode = 1;
  // An octal escape ends after three digits, so the F of Fors is not taken into it. Both control
  // characters come out as blanks, each within one name.
  dir_.write("names.lst", "Carl\rDahl\nEva\001Fors\n");
  Message(kAreaLocal, {"CC: @names.lst"});
  EXPECT_EQ(Process(), 2);
  EXPECT_STREQ(copies_[0].to, "Carl Dahl");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"^ACC: Anna Berg  2:10/20.0", "^ACC: Carl Dahl  2:200/300.0",
                                               "^ACC: Eva Fors  2:200/300.0"}));
}

TEST_F(CarbonTest, NamesAreCutToTheirField) {
  Message(kAreaLocal, {"CC: A Name Much Longer Than Thirty-Five Characters"});
  ASSERT_EQ(Process(), 1);
  // The name field holds 35 characters, and the text up to "Thirty-Five" is exactly that long.
  EXPECT_STREQ(copies_[0].to, "A Name Much Longer Than Thirty-Five");
}

TEST_F(CarbonTest, ALanguageTextWithOtherConversionsIsNotUsedAsAFormat) {
  g_config->cc_list_mode = 2;
  const uint16_t crc = keyword_crc("NAMEANDADDRESS");
  // The text is accepted here and in the second half alike; whether it can serve as a format shows
  // only when the list is written.
  ASSERT_EQ(SetLanguageString(crc, "%s at %u:%u/%u.%u"), 0);
  Message(kAreaNet, {"CC: Carl Dahl"});
  Process();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"CC: Anna Berg at 2:10/20.0", "CC: Carl Dahl at 2:30/40.0"}));

  // The list passes a name and four numbers. A second %s would take a number for a string, so this
  // text is passed over and the usual layout with two blanks appears.
  ASSERT_EQ(SetLanguageString(crc, "%s %s"), 0);
  Message(kAreaNet, {"CC: Carl Dahl"});
  Process();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"CC: Anna Berg  2:10/20.0", "CC: Carl Dahl  2:30/40.0"}));
}

}  // namespace
