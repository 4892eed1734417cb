// The write command over real bases: marked messages into an existing file
// with overwrite, the printer names that never ask, a directory name, the
// printer device with its codes (and none set), the clipboard with and
// without the header; the printed header of an Internet sender; the quote
// buffer's names by format and its append and overwrite modes.

#include "app/reader/write_msgs.h"

#include <algorithm>

#include "app/compose/maker_fixture.h"
#include "app/output/print_header.h"
#include "app/output/quote_buffer_name.h"
#include "app/output/write_lines.h"
#include "app/reader/batch_keys.h"
#include "app/reader/quote_buffer.h"
#include "app/reader/reader_loop.h"
#include "app/ui/menus.h"
#include "yall/paths.h"
#include "yall/platform/clipboard.h"
#include "yall/platform/clock.h"
#include "yall/platform/files.h"
#include "yall/platform/printer.h"

namespace {

// Runs the write command with scripted keys, a fake clock and a fake clipboard over real message
// bases. A test queues its keys first and then calls WriteMsgs or WriteQuoteBuffer, because the
// command reads them while it runs; the output file, device or clipboard is checked afterwards.
class WriteMsgsTest : public MakerTest {
 protected:
  void SetUp() override {
    MakerTest::SetUp();
    platform::set_key_source(&quiet_);
    platform::set_clock(&clock_);
    platform::set_clipboard(&clipboard_);
    // Menu choices outlast a menu, so they are reset here; otherwise a choice made in one test
    // would change what the same keys do in the next.
    ResetMenuChoices();
  }
  void TearDown() override {
    // The platform holds plain pointers to members of this fixture, so they are taken away before
    // those members are destroyed.
    platform::set_clipboard(nullptr);
    platform::set_clock(nullptr);
    platform::set_printer_device("");
    // reader_state().msg points at the message current_ owns, so it is dropped here too.
    reader_state() = ReaderState{};
    MakerTest::TearDown();
  }

  // Three messages in the echo area, entered on the first, each its own
  // subject.
  Area& Three() {
    std::vector<TestMsg> list(3);
    list[0].subject = "First", list[1].subject = "Second", list[2].subject = "Third";
    list[0].text = "One.\r", list[1].text = "Two.\r", list[2].text = "Three.\r";
    Fill(kJamEcho, list);
    Area& a = Enter(kJamEcho, 1);
    current_ = Header(kJamEcho, 1);
    // The reader state borrows the pointer, while current_ stays the owner. A second call of
    // Three() in one test replaces the message and sets the pointer anew.
    reader_state().msg = current_.get();
    return a;
  }
  // Answers the file name prompt with Enter, which takes the name already standing there from
  // output_file.
  void Enter_() { script_.push(0x0D, 0x0D, 0); }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Moves on by one character after a find, not by the length of the text, so overlapping finds
    // count too: "aa" is in "aaa" twice.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  MsgRecordPtr current_;
  QuietKeys quiet_{script_};
  platform::FakeClock clock_;
  platform::FakeClipboard clipboard_;
};

TEST_F(WriteMsgsTest, MarkedMessagesOverwriteAnExistingFile) {
  Area& a = Three();
  for (uint32_t n : {1u, 2u, 3u}) a.marked.InsertSorted(n);
  // The file must exist beforehand, since that is what brings up the question answered by "O".
  const std::string file = dir_.write("out.txt", "old text\r\n");
  copy_bounded(a.context->output_file, file.c_str(), sizeof a.context->output_file);
  // The keys in the order they are read: M for the marked messages, D for the file, Enter for its
  // name, then O to overwrite.
  Keys("MD");
  Enter_();
  Keys("O");
  WriteMsgs(a, *current_);
  const std::string text = TempDir::read(file);
  EXPECT_EQ(text.find("old text"), std::string::npos);
  EXPECT_EQ(Count(text, " Subj : "), 3u);
  EXPECT_LT(text.find("Subj : First"), text.find("Subj : Second"));
  EXPECT_LT(text.find("Subj : Second"), text.find("Subj : Third"));
  // Each message: its six header lines, its text and an empty line.
  EXPECT_NE(text.find("\r\nOne.\r\n\r\n"), std::string::npos) << text;
  // "Three." and two line ends are exactly 10 characters, so nothing follows the last message's
  // empty line.
  EXPECT_EQ(text.substr(text.size() - 10), "Three.\r\n\r\n");
  EXPECT_EQ(Count(text, "\r\n"), 3u * 8u);
  EXPECT_EQ(quiet_.dry_reads, 0);
  EXPECT_STREQ(g_config->output_file, file.c_str()) << "the name is the default next time";
}

// "PRN" and "LPT" names are the printer: never asked about as files.
TEST_F(WriteMsgsTest, PrinterNamesNeverAskAboutAnExistingFile) {
  // One name in capitals and one in small letters with a digit: the printer names are known in
  // either case, and a port number may follow.
  for (const char* name : {"PRN", "lpt1"}) {
    SCOPED_TRACE(name);
    Area& a = Three();
    // The device is itself an existing file and the script holds no answer about one, so a
    // question would read past the scripted keys and show up in dry_reads.
    const std::string device = dir_.write("printer.out", "");
    platform::set_printer_device(device);
    copy_bounded(a.context->output_file, name, sizeof a.context->output_file);
    Keys("D");
    Enter_();
    WriteMsgs(a, *current_);
    EXPECT_EQ(quiet_.dry_reads, 0) << "no question";
    EXPECT_NE(TempDir::read(device).find("One.\r\n"), std::string::npos);
    // Three() enters the area again on the next pass, so it is closed here first.
    CloseArea(a);
  }
}

TEST_F(WriteMsgsTest, ADirectoryNameWritesYelvarTxtInIt) {
  Area& a = Three();
  const std::string sub = dir_.file("outdir");
  make_dir(sub.c_str());
  copy_bounded(a.context->output_file, sub.c_str(), sizeof a.context->output_file);
  Keys("D");
  Enter_();
  WriteMsgs(a, *current_);
  // The name given was a directory, so the output goes to a file with a fixed name inside it.
  EXPECT_NE(TempDir::read(sub + "/yelvar.txt").find("One."), std::string::npos);
}

TEST_F(WriteMsgsTest, ThePrinterDeviceGetsItsCodesAroundTheMessage) {
  Area& a = Three();
  const std::string device = dir_.write("lp0", "");
  copy_bounded(g_config->printer_device, device.c_str(), sizeof g_config->printer_device);
  g_config->printer_init.length = 2;
  // The codes are counted bytes without a closing zero, so the length has to be set along with
  // them.
  std::memcpy(g_config->printer_init.bytes, "\x1b@", 2);
  g_config->printer_reset.length = 1;
  std::memcpy(g_config->printer_reset.bytes, "\x12", 1);
  Keys("P");
  WriteMsgs(a, *current_);
  const std::string text = TempDir::read(device);
  // Two bytes of start code and two at the end are cut out below. substr throws when its start
  // lies beyond the text, so a shorter file ends the test here.
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text.substr(0, 2), "\x1b@");
  // The form feed comes before the reset code, so the page is put out while the printer still has
  // its settings.
  EXPECT_EQ(text.substr(text.size() - 2), "\f\x12");
  EXPECT_NE(text.find(" Subj : First"), std::string::npos);

  // "PRN" without a device set: told, nothing written anywhere.
  copy_bounded(g_config->printer_device, "PRN", sizeof g_config->printer_device);
  platform::set_printer_device("");
  // The clock is fake: the notice adds its 10 seconds to slept_ms() without a real wait. The
  // difference is taken because earlier steps may have slept as well.
  const uint64_t before = clock_.slept_ms();
  Keys("P");
  WriteMsgs(a, *current_);
  EXPECT_GE(clock_.slept_ms() - before, 10000u) << "the notice stood";
  EXPECT_FALSE(file_exists("PRN"));
}

TEST_F(WriteMsgsTest, TheClipboardTakesTheCurrentMessage) {
  Area& a = Three();
  a.marked.InsertSorted(2);  // the clipboard takes the current one all the same
  Keys("MC");
  WriteMsgs(a, *current_);
  ASSERT_TRUE(clipboard_.has_text);
  EXPECT_NE(clipboard_.text.find(" Subj : First\r\n"), std::string::npos) << clipboard_.text;
  EXPECT_EQ(clipboard_.text.find("Second"), std::string::npos);
  // The temporary file named for the clipboard must not stay behind in the home directory.
  EXPECT_FALSE(file_exists((home() + "yelvclip.tmp").c_str()));
  // "H Use Header: NO": the text alone.
  Keys("MHC");
  WriteMsgs(a, *current_);
  // Without the header, what is left is the text line and the empty line that closes a message.
  EXPECT_EQ(clipboard_.text, "One.\r\n\r\n");
}

TEST_F(WriteMsgsTest, ThePrintedHeaderOfAnInternetSender) {
  Three();
  MsgRecordPtr m = Header(kJamEcho, 1);
  copy_bounded(m->raw_from, "Anna Berg <anna@example.org>", sizeof m->raw_from);
  copy_bounded(m->realby, "Anna Berg", sizeof m->realby);
  copy_bounded(m->from_addr, "anna@example.org", sizeof m->from_addr);
  m->written = 0;
  const std::string header = FormatPrintHeader(&area(kJamEcho), *m, 79);
  std::vector<std::string> lines;
  // Splits at the line ends and steps over both of their characters. Text after the last line end
  // would be dropped.
  for (size_t at = 0, end; (end = header.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(header.substr(at, end - at));
  // An ASSERT, because the lines are then read by index, up to lines[5].
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], " From : Anna Berg <anna@example.org>");
  EXPECT_EQ(lines[0].size(), 79u);
  EXPECT_NE(lines[0].find(" FIDO.CHAT "), std::string::npos);
  EXPECT_EQ(lines[4], " Subj : First");
  // The last line must be one character repeated 79 times. Which character it is stays open.
  EXPECT_EQ(lines[5], std::string(79, lines[5][0]));
  // A control character in a field never reaches the printer.
  copy_bounded(m->subject, "Bell\007here", sizeof m->subject);
  EXPECT_NE(FormatPrintHeader(&area(kJamEcho), *m, 79).find(" Subj : Bell.here\r\n"), std::string::npos);
}

TEST_F(WriteMsgsTest, QuoteBufferNames) {
  // Two directories end with a slash and one does not; the file name must come out with a single
  // slash either way.
  copy_bounded(g_config->hudson_dir, "/bases/hudson/", sizeof g_config->hudson_dir);
  copy_bounded(g_config->yelvbase_dir, "/bases/yelv", sizeof g_config->yelvbase_dir);
  copy_bounded(g_config->ezycom_msgbase_dir, "/bases/ezy/", sizeof g_config->ezycom_msgbase_dir);
  struct Case {
    uint32_t format;
    uint32_t board;
    const char* path;
    const char* want;
  };
  // Hudson and Yelvbase put the board in three digits, 5 giving 005, and Ezycom uses five, 12
  // giving 00012. JAM and Squish add the ending to the base's own path, while the two directory
  // formats put a fixed name inside the directory.
  const Case cases[] = {
      {kFormatHudson, 5, "5", "/bases/hudson/yelvh005.qbf"},
      {kFormatYelvbase, 7, "7", "/bases/yelv/yelvg007.qbf"},
      {kFormatEzycom, 12, "12", "/bases/ezy/yrb00012.qbf"},
      {kFormatJam, 0, "/bases/jam/chat", "/bases/jam/chat.qbf"},
      {kFormatSquish, 0, "/bases/sq/chat", "/bases/sq/chat.qbf"},
      {kFormatFts, 0, "/bases/net/", "/bases/net/yelvar.qbf"},
      {kFormatOpus, 0, "/bases/net", "/bases/net/yelvar.qbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    std::unique_ptr<Area> a(MakeListArea("TEST", c.format, kAreaEcho, "", c.path));
    a->driver->board = c.board;
    EXPECT_EQ(QuoteBufferFileName(*a), c.want);
  }
  // The area's own name, in the home directory.
  std::unique_ptr<Area> a(MakeListArea("TEST", kFormatJam, kAreaEcho, "", "/bases/jam/chat"));
  // A name set in the configuration goes before the rule by format, so the JAM path no longer
  // counts.
  copy_bounded(g_config->quotebuf_file, "quotes.txt", sizeof g_config->quotebuf_file);
  EXPECT_EQ(QuoteBufferFileName(*a), home() + "quotes.txt");
}

TEST_F(WriteMsgsTest, QuoteBufferModes) {
  struct Case {
    int mode;
    const char* keys;  // the answer to the question on the existing file
    size_t firsts, seconds;
  };
  const Case cases[] = {
      {3, "", 0, 1},   // OVERWRITE: only the last message
      {2, "", 1, 1},   // APPEND: both
      {1, "A", 1, 1},  // ASK, appended
      {1, "O", 0, 1},  // ASK, overwritten
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    g_config->quotebuf_mode = c.mode;
    Area& a = Three();
    const std::string name = QuoteBufferFileName(a);
    // The first write must find no file, so it asks nothing even in ASK mode. What the case before
    // wrote is removed for that.
    platform::remove_path(name);
    ReadMessage(a, *current_, 1, 78, 0);
    WriteQuoteBuffer(*current_);
    ASSERT_TRUE(file_exists(name.c_str()));
    EXPECT_EQ(current_->msgno, 1u) << "the message itself stays";
    ReadMessage(a, *current_, 2, 78, 0);
    // Queued just before the second write, the one that finds a file. The other two modes queue
    // nothing, since they do not ask.
    Keys(c.keys);
    WriteQuoteBuffer(*current_);
    const std::string text = TempDir::read(name);
    EXPECT_EQ(Count(text, "One."), c.firsts) << text;
    EXPECT_EQ(Count(text, "Two."), c.seconds) << text;
    // The quote buffer ends its lines with a plain line feed, unlike the written files above.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    CloseArea(a);
  }
}

}  // namespace
