// The reader's file request on real bases: the names found in the current
// message picked (the one under the bar when none is tagged), written to
// "files.bbs" in the inbound directory with their descriptions, and
// requested by a file-request reply to the sender, whose origin a request
// route may change; Esc in the pick list requests nothing.

#include "app/reader/file_request.h"

#include <string>

#include "app/compose/file_scan.h"
#include "app/compose/maker_fixture.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/switch_keywords.h"
#include "app/reader/position.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "support/tempdir.h"
#include "yall/paths.h"
#include "yall/strutil.h"

namespace {

// Runs the request against real bases with the reader's global state pointed at a filled message.
// That state outlives a test, so it is reset both before and after each one.
class FileRequestTest : public MakerTest {
 protected:
  void SetUp() override {
    MakerTest::SetUp();
    reader_state() = ReaderState{};
    // Makes the test's own directory the inbound one, which is why files.bbs is looked for
    // directly below it.
    copy_bounded(g_config->inbound_dir, home().c_str(), sizeof g_config->inbound_dir);
    g_config->freq_flags = kFreqFromTop | kFreqNoFiles;
  }
  void TearDown() override {
    // Cleared before the base class tears down, so the global state no longer points at a record
    // of the finished test.
    reader_state() = ReaderState{};
    MakerTest::TearDown();
  }
  Area& Read(uint32_t number, uint32_t msgno) {
    Area& a = Enter(number, msgno);
    reader_state().reading_area = number;
    // The state holds a plain pointer to the record, and FileRequest is later handed that same
    // record.
    reader_state().msg = &Source(msgno);
    a.context->freq_direct = 1;
    return a;
  }
  void Enter_key() { script_.push(0x0D, '\r', 0); }
  // Carriage returns end the lines. The first line names no file, so the pick list should offer
  // just the two archives.
  static constexpr const char* kList =
      "New files this week:\r\rNEWS.ZIP 123K The weekly news\rTOOLS.ZIP 2M Handy tools\r";
};

TEST_F(FileRequestTest, TheFileUnderTheBarIsNotedAndRequestedFromTheSender) {
  TestMsg announce;
  announce.text = kList;
  Fill(kJamNet, {announce});
  Area& a = Read(kJamNet, 1);
  Enter_key();  // the pick list, nothing tagged
  FileRequest(*reader_state().msg);

  // The name is padded to twelve columns and followed by a space: NEWS.ZIP has 8 characters, so 5
  // spaces precede the size.
  EXPECT_EQ(TempDir::read(path("files.bbs")), "NEWS.ZIP     123K The weekly news\n");
  // The announcement plus the request written as a reply to it.
  ASSERT_EQ(a.msgnos.count, 2);
  MsgRecordPtr request = Header(kJamNet, 2);
  EXPECT_STREQ(request->subject, "NEWS.ZIP");
  EXPECT_TRUE(request->attr.has(kAttrFrq));
  EXPECT_STREQ(request->to, "Anna Berg");
  char text[32];
  EXPECT_STREQ(request->dest.print(text, nullptr, 0), "2:5030/7");
  EXPECT_STREQ(reader_state().msg->subject, "Hello") << "the current message is loaded again";
  EXPECT_FALSE(reader_state().msg->attr.has(kAttrFrq));
}

TEST_F(FileRequestTest, TaggedFilesAreRequestedAtTheRoutedAddress) {
  TestMsg announce;
  announce.text = kList;
  announce.orig = "2:5030/7";
  Fill(kJamNet, {announce});
  FreqRoute& route = g_config->freq_routes.append();
  // The fields read opposite to a redirect: "to" is matched against the sender's address and
  // "from" is the address that the request goes to instead.
  route.from.set("2:5030/99");  // requests for 2:5030/7 go to its file server
  route.to.set("2:5030/7");
  Area& a = Read(kJamNet, 1);
  // Each press tags the file under the bar and moves on, so two presses tag both files.
  Keys("+");
  Keys("+");
  Enter_key();
  FileRequest(*reader_state().msg);
  EXPECT_EQ(TempDir::read(path("files.bbs")),
            "NEWS.ZIP     123K The weekly news\nTOOLS.ZIP    2M Handy tools\n");
  ASSERT_EQ(a.msgnos.count, 2);
  MsgRecordPtr request = Header(kJamNet, 2);
  EXPECT_STREQ(request->subject, "NEWS.ZIP TOOLS.ZIP");
  char text[32];
  EXPECT_STREQ(request->dest.print(text, nullptr, 0), "2:5030/99");
}

// A request from an echo area is written to the area named in its context. The echo must keep its
// single message and become current again afterwards.
TEST_F(FileRequestTest, TheRequestIsWrittenInTheAreasFileRequestArea) {
  TestMsg announce;
  announce.text = kList;
  Fill(kJamEcho, {announce});
  Area& echo = Read(kJamEcho, 1);
  copy_bounded(echo.context->filerequest_area, "fidonet", sizeof echo.context->filerequest_area);
  Enter_key();
  FileRequest(*reader_state().msg);
  EXPECT_EQ(echo.msgnos.count, 1);
  EXPECT_EQ(CurrentArea(), &echo) << "the reader's area is current again";
  Area& target = area(kFidoNet);
  // Opened just to learn the number the new message received, then closed before its header is
  // read.
  OpenArea(target);
  ASSERT_EQ(target.msgnos.count, 1);
  const uint32_t number = target.msgnos.NumberAt(1);
  CloseArea(target);
  MsgRecordPtr request = Header(kFidoNet, number);
  EXPECT_STREQ(request->subject, "NEWS.ZIP");
  EXPECT_TRUE(request->attr.has(kAttrFrq));
}

TEST_F(FileRequestTest, WithRequestListsTheMailerGetsTheRequestAndFlowFile) {
  TestMsg announce;
  announce.text = kList;
  Fill(kJamNet, {announce});
  // With this switch on, the request goes to the mailer as a .REQ list with one name per line and
  // a flow file beside it. The message is still written, but without the file-request attribute.
  g_config->switch_bytes[kSwitchFreqList] = 1;
  // The outbound directory has to exist before the two files can be created in it.
  make_dir(path("out").c_str());
  Read(kJamNet, 1);
  Keys("+");
  Keys("+");
  Enter_key();
  FileRequest(*reader_state().msg);
  // 2:5030/7 from zone 2: net 0x13A6, node 7.
  EXPECT_EQ(TempDir::read(path("out/13A60007.REQ")), "NEWS.ZIP\r\nTOOLS.ZIP\r\n");
  EXPECT_TRUE(file_exists(path("out/13A60007.FLO").c_str()));
  MsgRecordPtr request = Header(kJamNet, 2);
  EXPECT_FALSE(request->attr.has(kAttrFrq)) << "the tosser is not asked a second time";
}

TEST_F(FileRequestTest, EscInThePickListRequestsNothing) {
  TestMsg announce;
  announce.text = kList;
  Fill(kJamNet, {announce});
  Area& a = Read(kJamNet, 1);
  // No key is scripted, so leaving the list must happen before files.bbs or a reply is written.
  FileRequest(*reader_state().msg);  // the guard answers Esc
  EXPECT_EQ(a.msgnos.count, 1);
  EXPECT_FALSE(file_exists(path("files.bbs").c_str()));
}

}  // namespace
