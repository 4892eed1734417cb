// The header view on the screen: the labels and fields of its six rows and
// their colours, the number line with the reply links and the attributes,
// names cut to their fields, the netmail routing, the marks, and the file
// and message sizes on the closing rule.

#include <cstdio>
#include <string>

#include "app/config/config_record.h"
#include "support/tempdir.h"
#include "viewer_fixture.h"
#include "yall/datetime.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"

namespace viewer_test {
namespace {

// Fixture for the header view. SetUp puts message 12 into an area that holds five message numbers
// and gives it a sender, a receiver, a subject, an origin address and two dates. A test then
// changes the fields it is about, calls paint_header() and reads characters and colours back by
// row and column, both counted from 0.
class Header : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    driver_->aka.set("2:5020/1");
    // The numbers have gaps so that a message's number and its position differ: 12 is the third of
    // five, which tells "#12 [5]" from "3 of 5".
    for (uint32_t n : {10u, 11u, 12u, 15u, 20u}) area_->msgnos.AppendNumber(n);
    msg_->msgno = 12;
    copy_bounded(msg_->by, "Joe Sender", sizeof msg_->by);
    copy_bounded(msg_->to, "All", sizeof msg_->to);
    copy_bounded(msg_->subject, "Hello there", sizeof msg_->subject);
    msg_->orig.set("2:5020/17");
    ytm t;
    // The year counts from 1900 and the month from 0, so 124, 4 and 6 give 6 May 2024, shown as
    // "06 May 24".
    t.tm_year = 124, t.tm_mon = 4, t.tm_mday = 6, t.tm_hour = 12, t.tm_min = 34, t.tm_sec = 56;
    msg_->written = static_cast<uint32_t>(tm_to_seconds(&t));
    // The arrival is one day after the writing, so a row that showed the wrong one of the two
    // dates would fail.
    t.tm_mday = 7;
    msg_->arrived = static_cast<uint32_t>(tm_to_seconds(&t));
  }
  // Replaces the message text with a heap copy. The old text is freed first because the message
  // owns it, which lets a test call this more than once.
  void set_text(const std::string& text) {
    if (msg_->txt) YFREE(msg_->txt);
    msg_->txt = YSTRDUP(text.c_str());
  }
};

TEST_F(Header, RowsLabelsAndTheirColours) {
  // Four letters and the carriage return make 5 bytes, the "5" expected on the closing rule.
  set_text("Text\r");
  paint_header();
  // Row 0: rule, title, rule, echo id ending one column before the edge.
  EXPECT_EQ(char_at(0, 0), 0xC4);
  EXPECT_EQ(attr_at(0, 0), kRule);
  EXPECT_EQ(row_text(0, 1, 22), " Test area (2:5020/1) ");
  EXPECT_EQ(attr_at(0, 1), kTitle);
  EXPECT_EQ(char_at(0, 23), 0xC4);
  EXPECT_EQ(attr_at(0, 23), kRule);
  // The echo id with its two blanks is 11 wide: it fills columns 68 to 78 and leaves column 79 to
  // the rule.
  EXPECT_EQ(row_text(0, 68, 11), " TEST.ECHO ");
  EXPECT_EQ(attr_at(0, 70), kTitle);
  EXPECT_EQ(char_at(0, 79), 0xC4);
  EXPECT_EQ(attr_at(0, 79), kRule);

  EXPECT_EQ(header_row(1), " Msg  : #12 [5]");
  EXPECT_EQ(attr_at(1, 3), kWindow);
  // The label takes columns 0 to 7, the name starts at 8 and the address at 44; with the 9
  // characters of "2:5020/17" that makes 53.
  EXPECT_EQ(header_row(2).substr(0, 53), " From : Joe Sender                          2:5020/17");
  // The date is 19 characters from column 60, so column 79 stays blank.
  EXPECT_EQ(row_text(2, 60, 20), "06 May 24  12:34:56 ");
  EXPECT_EQ(attr_at(2, 0), kWindow);
  EXPECT_EQ(attr_at(2, 8), kFrom);
  EXPECT_EQ(attr_at(2, 44), kFrom);
  EXPECT_EQ(attr_at(2, 60), kFrom);
  EXPECT_EQ(header_row(3).substr(0, 11), " To   : All");
  EXPECT_EQ(row_text(3, 44, 16), std::string(16, ' ')) << "no destination outside netmail";
  EXPECT_EQ(row_text(3, 60, 19), "07 May 24  12:34:56");
  EXPECT_EQ(attr_at(3, 8), kTo);
  EXPECT_EQ(attr_at(3, 60), kTo);
  EXPECT_EQ(header_row(4), " Subj : Hello there");
  EXPECT_EQ(attr_at(4, 0), kWindow);
  EXPECT_EQ(attr_at(4, 8), kSubj);
  EXPECT_EQ(attr_at(4, 79), kSubj) << "the subject field runs to the edge";
  // Row 5: the rule with the message size at column 1.
  EXPECT_EQ(char_at(5, 0), 0xC4);
  EXPECT_EQ(row_text(5, 1, 1), "5");
  EXPECT_EQ(attr_at(5, 1), kTitle);
  EXPECT_EQ(char_at(5, 2), 0xC4);
  EXPECT_EQ(char_at(5, 79), 0xC4);
  EXPECT_EQ(attr_at(5, 79), kRule);
  // Nothing outside the six rows.
  EXPECT_EQ(attr_at(6, 0), platform::Cell{}.attr);
}

TEST_F(Header, NumbersAndReplyLinks) {
  // Links inside the area turn into positions when relative numbers are on: 11 is the second
  // message, 15 the fourth and 20 the fifth. 99 is not in the area, so it keeps its number in one
  // form and becomes 0 in the other.
  msg_->reply_to = 11;
  msg_->reply_first = 15;
  // An empty slot ahead of a used one: the gap must be skipped, not taken as the end of the list,
  // or 20 would be lost.
  msg_->reply_more[0] = 0;
  msg_->reply_more[1] = 20;
  msg_->reply_next = 99;  // not a message of the area
  struct Case {
    const char* label;
    bool relative;
    bool unsaved;
    const char* row;
  };
  // A message with kAttrNwm set is not yet in the list, so the total goes from 5 to 6 and its
  // position is 6. The number #12 and the links stay as they were.
  const Case cases[] = {
      {"message numbers", false, false, " Msg  : #12 [5] -11 +15 20 *99"},
      {"positions in the area", true, false, " Msg  : 3 of 5 -2 +4 5 *0"},
      {"a new message counts one more", false, true, " Msg  : #12 [6] -11 +15 20 *99"},
      {"a new message is the last position", true, true, " Msg  : 6 of 6 -2 +4 5 *0"},
  };
  for (const Case& c : cases) {
    g_config->switch_bytes[kSwitchRelativeNumbers] = c.relative;
    if (c.unsaved)
      msg_->attr.set(kAttrNwm);
    else
      msg_->attr.clear(kAttrNwm);
    paint_header();
    // The padding to column 44 matters: the second row is shorter than the first, and what the
    // longer one painted must be gone.
    EXPECT_EQ(row_text(1, 0, 44), std::string(c.row) + std::string(44 - strlen(c.row), ' ')) << c.label;
  }
}

TEST_F(Header, AttributesStartAtTheAddressColumn) {
  msg_->attr.set(kAttrPvt);
  msg_->attr.set(kAttrLoc);
  paint_header();
  // The number line ends at column 14, yet the attributes start at 44, the column the address
  // takes on the row below.
  EXPECT_EQ(header_row(1), " Msg  : #12 [5]                             Pvt Loc");
  EXPECT_EQ(attr_at(1, 44), kWindow);

  // A number line too long for its field gives way: the attributes still
  // fit on the row, after one blank.
  for (uint32_t& more : msg_->reply_more) more = 1000000;
  paint_header();
  // " Pvt Loc" needs 8 columns and so starts at 72, which cuts the number line there. The plus
  // sign stands before the first reply shown, though here the replies come from reply_more and
  // reply_first was not set.
  const std::string row = header_row(1);
  EXPECT_EQ(row.size(), 80u);
  EXPECT_EQ(row.substr(72), " Pvt Loc");
  EXPECT_EQ(row.substr(0, 27), " Msg  : #12 [5] +1000000 10");
}

TEST_F(Header, NamesAreCutToTheirFields) {
  // Longer than both fields under test: 36 columns from 8 up to the address at 44, and 52 columns
  // from 8 up to the date at 60.
  const std::string long_name(70, 'N');
  struct Case {
    const char* label;
    uint32_t type;
    const char* raw_from;
    const char* real;
    const char* inet;
    std::string shown;
    bool address;
  };
  // A raw_from that is not empty turns on the RFC form, but its own text "x" is not what gets
  // shown. That form and the e-mail area give up the address column, so the name may run on to the
  // date.
  const Case cases[] = {
      {"a name to the address column", kAreaEcho, "", "", "", long_name.substr(0, 36), true},
      {"a real name before the name", kAreaEcho, "", "Real Name", "", "Real Name", true},
      {"an RFC header: name and address to the date column", kAreaEcho, "x", "Real Name", "real@example.org",
       "Real Name <real@example.org>", false},
      {"an RFC header with only an address", kAreaEcho, "x", "", "real@example.org", "real@example.org", false},
      {"an e-mail area: to the date column", kAreaEmail | kAreaNet, "", "", "", long_name.substr(0, 52), false},
  };
  // The cases share one message, so each writes the four name fields again; an empty string clears
  // what the case before left there.
  for (const Case& c : cases) {
    driver_->type = c.type;
    copy_bounded(msg_->by, long_name.c_str(), sizeof msg_->by);
    copy_bounded(msg_->raw_from, c.raw_from, sizeof msg_->raw_from);
    copy_bounded(msg_->realby, c.real, sizeof msg_->realby);
    copy_bounded(msg_->from_addr, c.inet, sizeof msg_->from_addr);
    paint_header();
    const std::string field = row_text(2, 8, 52);
    EXPECT_EQ(field.substr(0, c.shown.size()), c.shown) << c.label;
    if (c.address) {
      EXPECT_EQ(row_text(2, 44, 16), "2:5020/17       ") << c.label;
    } else if (c.shown.size() < 36) {
      EXPECT_EQ(row_text(2, 44, 16), std::string(16, ' ')) << c.label << ": no address";
    }
    if (c.shown.size() == 52) {
      // The '0' is the first digit of "06 May 24", which shows that the cut name stopped before
      // column 60.
      EXPECT_EQ(char_at(2, 60), '0') << c.label << ": the date follows";
    }
  }
}

TEST_F(Header, HighlightedFields) {
  struct Case {
    const char* label;
    // The loop sets an attribute for values from 0 up, so "none" has to be a negative number.
    int attribute;  // -1 none
    uint32_t hits;
    bool highlight_local;
    int from, to, subject;
  };
  const Case cases[] = {
      {"plain", -1, 0, true, kFrom, kTo, kSubj},
      {"from the user", kAttrFmu, 0, true, kHigh, kTo, kSubj},
      {"local, highlighted", kAttrLoc, 0, true, kHigh, kTo, kSubj},
      {"local, not highlighted", kAttrLoc, 0, false, kFrom, kTo, kSubj},
      {"to the user", kAttrTou, 0, true, kFrom, kHigh, kSubj},
      {"search hits", -1, 0x07, true, kHigh, kHigh, kHigh},
  };
  for (const Case& c : cases) {
    // Starts from an empty set, since an attribute left by the case before would colour a field of
    // this one.
    msg_->attr = msg_attribute_set{};
    if (c.attribute >= 0) msg_->attr.set(static_cast<msg_attr>(c.attribute));
    // 0x07 sets the three lowest bits, and the sender, the receiver and the subject all light up.
    // Which bit belongs to which field is not told apart here.
    msg_->search_hits[0] = c.hits;
    g_config->switch_bytes[kSwitchHighlightLocal] = c.highlight_local;
    paint_header();
    EXPECT_EQ(attr_at(2, 8), c.from) << c.label;
    EXPECT_EQ(attr_at(3, 8), c.to) << c.label;
    EXPECT_EQ(attr_at(4, 8), c.subject) << c.label;
    EXPECT_EQ(attr_at(2, 44), kFrom) << c.label << ": the address keeps its colour";
  }
}

TEST_F(Header, BookmarkAndMarkCharacters) {
  // The two signs stand on either side of the label's colon at column 6: the bookmark at 5, the
  // mark at 7.
  area_->bookmark = 12;
  area_->marked.InsertSorted(12);
  paint_header();
  EXPECT_EQ(char_at(1, 5), 0x11);
  EXPECT_EQ(attr_at(1, 5), kHigh);
  EXPECT_EQ(char_at(1, 7), 0x10);
  EXPECT_EQ(attr_at(1, 7), kHigh);
  // The bookmark moves to another message and the mark is removed, so the next painting has to put
  // the label's blanks back.
  area_->bookmark = 11;
  area_->marked.RemoveNumber(12);
  paint_header();
  EXPECT_EQ(row_text(1, 0, 8), " Msg  : ");
}

TEST_F(Header, NetmailDestinationAndRouting) {
  driver_->type = kAreaNet;
  // The address field runs from 44 to the date column: 22 columns with 66, but 16 with 60.
  // "2:5020/99 via 5030/1" has 20 characters and fits the wider one.
  g_config->hdr_date_pos = 66;  // a wider address field than the default
  struct Case {
    const char* label;
    const char* dest;
    const char* stored;
    const char* shown;
  };
  // The "via" part appears when the stored destination is another node. A point and its own node
  // count as the same, and an empty address on either side leaves "via" out.
  const Case cases[] = {
      {"direct", "2:5020/99", "2:5020/99", "2:5020/99"},
      {"through another node", "2:5020/99", "2:5030/1", "2:5020/99 via 5030/1"},
      {"a point of the same node", "2:5020/99.4", "2:5020/99", "2:5020/99.4"},
      {"no stored destination", "2:5020/99", "", "2:5020/99"},
      {"no destination", "", "2:5030/1", ""},
  };
  for (const Case& c : cases) {
    msg_->dest.set(c.dest);
    msg_->odest.set(c.stored);
    paint_header();
    std::string field = row_text(3, 44, 22);
    // Trims the blanks at the end. For a field of blanks find_last_not_of returns npos, and npos +
    // 1 wraps to 0, so the whole string is erased and equals the "" of the last case.
    EXPECT_EQ(field.erase(field.find_last_not_of(' ') + 1), c.shown) << c.label;
    EXPECT_EQ(attr_at(3, 44), kTo) << c.label;
  }
  // The field is cut at the date column.
  g_config->hdr_date_pos = 60;
  msg_->dest.set("2:5020/99");
  msg_->odest.set("2:5030/1");
  paint_header();
  // 16 columns hold the 9 of the address, the 5 of " via " and the first two digits of 5030.
  EXPECT_EQ(row_text(3, 44, 16), "2:5020/99 via 50");
  // Outside netmail the destination is not shown.
  driver_->type = kAreaEcho;
  msg_->dest.set("2:5020/99");
  paint_header();
  EXPECT_EQ(row_text(3, 44, 16), std::string(16, ' '));
}

TEST_F(Header, AddressesOutOfRangeShowAsTheMessageWroteThem) {
  driver_->type = kAreaNet;
  g_config->hdr_date_pos = 66;
  // The zone here and the point below are too large for the address fields, so NoteGivenAddress
  // keeps the written text beside the parsed address, and that text is what the rows show.
  msg_->orig.set("99999999:1/2");
  NoteGivenAddress(msg_->orig_given, "99999999:1/2");
  msg_->dest.set("2:5020/1.70000");
  // The stored destination equals the shown one, so no "via" part joins the field.
  msg_->odest = msg_->dest;
  NoteGivenAddress(msg_->dest_given, "2:5020/1.70000");
  paint_header();
  EXPECT_EQ(row_text(2, 44, 14), "99999999:1/2  ");
  EXPECT_EQ(row_text(3, 44, 16), "2:5020/1.70000  ");
}

TEST_F(Header, TitleBoardNumberAndAreaLine) {
  // The blanks at the end of the name must not reach the title, which has a single blank before
  // the address.
  driver_->names.Build("TEST.ECHO", "Test area   ", "");
  struct Case {
    const char* label;
    int display;
    uint32_t board;
    const char* title;
  };
  // Mode 0 leaves the board number out, mode 1 shows it when it is not 0, and mode 2 shows even a
  // 0.
  const Case cases[] = {
      {"never", 0, 7, " Test area (2:5020/1) "},
      {"when it has one", 1, 7, " [7] Test area (2:5020/1) "},
      {"when it has none", 1, 0, " Test area (2:5020/1) "},
      {"always", 2, 0, " [0] Test area (2:5020/1) "},
  };
  for (const Case& c : cases) {
    g_config->disp_area_number = c.display;
    driver_->board = c.board;
    paint_header();
    EXPECT_EQ(row_text(0, 1, static_cast<int>(strlen(c.title))), c.title) << c.label;
    // The rule must go on right after the title. In the third case this also proves that the end
    // of the longer "[7]" title was painted over.
    EXPECT_EQ(char_at(0, 1 + static_cast<int>(strlen(c.title))), 0xC4) << c.label;
  }
  // When the message names another echo than its area, both are shown. The text is now 24 wide and
  // starts at column 55, so it still ends at 78.
  msg_->area_echoid = "OTHER.ECHO";
  paint_header();
  EXPECT_EQ(row_text(0, 55, 24), " TEST.ECHO (OTHER.ECHO) ");
  // E-mail and news areas show their Internet address.
  driver_->type = kAreaEmail | kAreaNet;
  copy_bounded(context().internet_address, "me@example.org", sizeof context().internet_address);
  // The loop left mode 2 behind, which would put a board number in front of this title.
  g_config->disp_area_number = 0;
  paint_header();
  EXPECT_EQ(row_text(0, 1, 28), " Test area (me@example.org) ");
}

TEST_F(Header, FileAttachSizes) {
  TempDir inbound;
  copy_bounded(g_config->inbound_dir, (inbound.path() + "/").c_str(), sizeof g_config->inbound_dir);
  {
    std::FILE* f = std::fopen(inbound.file("present.bin").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // 3000 bytes divided by 1024 is about 2.9, so the "3k" below would be "2k" if the size were
    // cut down.
    const std::string bytes(3000, 'b');
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  msg_->attr.set(kAttrAtt);
  // Column 8 + 0 for the first word, 8 + 12 for the second.
  copy_bounded(msg_->subject, "missing.zip ^present.bin", sizeof msg_->subject);
  struct Case {
    const char* label;
    int mode;
    const char* first;
    const char* second;
  };
  // The missing file gives "n/a" in both modes. The second file is found as "present.bin", so the
  // '^' before it is not taken as part of its name.
  const Case cases[] = {
      {"kilobytes", 2, " n/a ", " 3k "},
      {"bytes", 1, " n/a ", " 3000 "},
  };
  for (const Case& c : cases) {
    g_config->disp_attach_size = c.mode;
    paint_header();
    EXPECT_EQ(row_text(4, 0, 8), " File : ") << c.label;
    // A size starts one column before its file name, with a blank: the first name is at column 8
    // and its size at 7, the second at 20 and 19.
    EXPECT_EQ(row_text(5, 7, 5), c.first) << c.label;
    EXPECT_EQ(attr_at(5, 7), kTitle) << c.label;
    EXPECT_EQ(row_text(5, 19, static_cast<int>(strlen(c.second))), c.second) << c.label;
  }
  g_config->disp_attach_size = 0;
  paint_header();
  EXPECT_EQ(char_at(5, 8), 0xC4) << "sizes off";
  // A file request names files too, but they are not here to measure.
  msg_->attr.clear(kAttrAtt);
  msg_->attr.set(kAttrFrq);
  // Sizes are switched on again, so the plain rule below is due to the file request and not to the
  // setting.
  g_config->disp_attach_size = 2;
  paint_header();
  EXPECT_EQ(row_text(4, 0, 8), " File : ");
  EXPECT_EQ(char_at(5, 8), 0xC4);
}

TEST_F(Header, MessageSizeAndPicture) {
  // 3000 letters and a carriage return: 3001 bytes, or 3k.
  set_text(std::string(3000, 'x') + "\r");
  // The "lines" mode shows this count as it is, so it can differ from the single line of the text.
  msg_->visible_count = 42;
  copy_bounded(msg_->gif, "PIC", sizeof msg_->gif);
  struct Case {
    const char* label;
    int mode;
    bool composing;
    const char* size;
  };
  const Case cases[] = {
      {"bytes", 1, false, "3001"},
      {"kilobytes", 2, false, "3k"},
      {"lines", 3, false, "42"},
      {"off", 0, false, nullptr},
      {"while composing", 1, true, nullptr},
  };
  for (const Case& c : cases) {
    g_config->disp_msg_size = c.mode;
    MessageComposing() = c.composing;
    paint_header();
    if (c.size) {
      EXPECT_EQ(row_text(5, 1, static_cast<int>(strlen(c.size))), c.size) << c.label;
      EXPECT_EQ(row_text(5, 70, 9), "[GIF:PIC]") << c.label;
    } else {
      EXPECT_EQ(char_at(5, 1), 0xC4) << c.label;
      // Column 75 lies inside "[GIF:PIC]", which takes columns 70 to 78, so a rule character there
      // shows that the picture goes away together with the size.
      EXPECT_EQ(char_at(5, 75), 0xC4) << c.label;
    }
  }
  // No lines stand behind the 42, so the count goes back to 0 before the message is torn down.
  msg_->visible_count = 0;
}

TEST_F(Header, ClosedOrEmptyViewsDrawNothing) {
  // Taken before the view opens and compared twice: after painting a closed view, and after
  // closing, when the screen underneath must be back.
  const window_test::Grid before = window_test::snapshot();
  header_.attach(area_.get(), msg_);
  header_.paint();  // not open
  EXPECT_GRID_EQ(window_test::snapshot(), before);
  header_.open_view();
  header_.attach(nullptr, nullptr);
  header_.paint();
  EXPECT_EQ(attr_at(0, 0), kWindow) << "no message: the empty window, no rule";
  EXPECT_EQ(char_at(0, 0), ' ');
  // A message without an area: the rules, the labels and no title.
  header_.attach(nullptr, msg_);
  header_.paint();
  // The message gives the number, but the total comes from the area, so without one it is 0.
  EXPECT_EQ(header_row(1), " Msg  : #12 [0]");
  EXPECT_EQ(char_at(0, 1), 0xC4);
  header_.close_view();
  EXPECT_EQ(header_.opened, 0);
  EXPECT_GRID_EQ(window_test::snapshot(), before);
}


// A driver that found the message's header damaged: the closing rule names
// the finding, so blank names say why they are blank.
class DamageReportingDriver : public DumpDriver {
 public:
  // Lets the test file a finding for one message number. The header shows it for that message
  // alone.
  void find(uint32_t msgno, const char* what) { report_damage("test.jhr", msgno, 0, what); }
};

TEST_F(Header, DamagedHeaderNoticeOnTheClosingRule) {
  auto driver = std::make_unique<DamageReportingDriver>();
  driver->type = kAreaEcho;
  driver->names.Build("TEST.ECHO", "Test area", "");
  driver->find(msg_->msgno, "the index points past the end of the header file");
  ymo_area* own = area_->driver;
  area_->driver = driver.get();
  set_text("Text\r");
  paint_header();
  // The notice takes the place of the size at column 1 and is 66 wide with its blanks, so it ends
  // at column 66.
  EXPECT_EQ(row_text(5, 1, 66), " damaged header: the index points past the end of the header file ");
  EXPECT_EQ(attr_at(5, 1), kHigh);
  EXPECT_EQ(char_at(5, 79), 0xC4) << "the rule goes on to the edge";
  // The same message object under a number without a finding. paint() runs with no new attach(),
  // so the number is looked up again at each painting.
  msg_->msgno += 1;
  header_.paint();
  EXPECT_EQ(row_text(5, 1, 1), "5") << "another message shows its size";
  // The area must get its own driver back before the local one is destroyed, or it would keep a
  // dangling pointer. The checks above are EXPECTs, which go on after a failure, so this line is
  // reached.
  area_->driver = own;
}

}  // namespace
}  // namespace viewer_test
