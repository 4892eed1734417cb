// The text engine in message loading: a message read from a
// real JAM base comes back parsed, with its control lines, trailers and
// character set, its names and subject decoded; a header read alone is
// decoded only; and a Message-ID header of an e-mail area gives the FTN
// MSGID of the area it is read in.

#include <memory>
#include <string>

#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/text/message_io.h"
#include "app/text/msgid.h"
#include "parser_fixture.h"
#include "support/jambuilder.h"
#include "support/logcapture.h"
#include "support/msgbase_settings.h"
#include "ymb3/jam.h"

namespace {

class MessageLoadTest : public ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    copy_bounded(g_config->jam_dir, (dir_.path() + "/").c_str(), sizeof g_config->jam_dir);
    saved_ = msgbase_settings;
    SetTestMsgBaseSettings(names_, 1);
    JamInit(false);
  }
  void TearDown() override {
    if (jam_) CloseArea(*jam_);
    jam_.reset();
    JamExit();
    msgbase_settings = saved_;
    ParserTest::TearDown();
  }

  // A JAM area of the given type over a base with the messages, opened.
  Area& open_jam(const std::vector<jamfixture::Message>& messages, uint32_t type, const char* echo = "FIDO.TEST") {
    jamfixture::Base base;
    for (const jamfixture::Message& m : messages) base.add(m);
    base.write(dir_.file("base"));
    jam_.reset(NewArea(kFormatJam));
    jam_->driver->names.Build(echo, "JAM area", dir_.file("base").c_str());
    jam_->driver->type = type;
    jam_->driver->format = kFormatJam;
    OpenArea(*jam_);
    return *jam_;
  }

  static jamfixture::Message message(const std::string& text, std::vector<jamfixture::Subfield> subfields) {
    jamfixture::Message m;
    m.subfields = std::move(subfields);
    m.text = text;
    return m;
  }

  std::unique_ptr<Area> jam_;
  LogCapture log_;
  char user_[16] = "Test User";
  char* names_[1] = {user_};
  MsgBaseSettings saved_{};
};

TEST_F(MessageLoadTest, AMessageFromAJamBaseIsParsed) {
  standard_charsets();
  Area& area = open_jam({message("Caf\xE9 au lait\r... Tagged\r--- Yelvar 1.0\r * Origin: Home (2:5020/7)\r",
                                 {{kJamSenderName, "Ren=?iso-8859-1?Q?=E9?="},
                                  {kJamReceiverName, "Test User"},
                                  {kJamSubject, "=?iso-8859-1?Q?Caf=E9?="},
                                  {kJamMsgId, "2:5020/7 12345678"},
                                  {kJamFtsKludge, "CHRS: LATIN-1 2"},
                                  {kJamSeenBy2D, "5020/7"},
                                  {kJamPath2D, "5020/7"}})},
                        kAreaEcho);
  ASSERT_EQ(ReadMessage(area, *msg_, 1, 40, 0), 1);
  const std::vector<Row> expected = {
      {K | H, "kludge", "\x01MSGID: 2:5020/7 12345678"},
      {K | H, "kludge", "\x01" "CHRS: LATIN-1 2"},
      {H, "text", "Caf\x82 au lait"},
      {LineTagline | H, "tag", "... Tagged"},
      {LineTearline | H, "tear", "--- Yelvar 1.0"},
      {LineOrigin | H, "origin", " * Origin: Home (2:5020/7)"},
      {K | H, "kludge", "SEEN-BY: 5020/7"},
      {K | H, "kludge", "\x01PATH: 5020/7"},
  };
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(visible(), (std::vector<std::string>{"Caf\x82 au lait", "... Tagged", "--- Yelvar 1.0",
                                                 " * Origin: Home (2:5020/7)"}));
  EXPECT_STREQ(msg_->by, "Ren\x82");
  EXPECT_STREQ(msg_->subject, "Caf\x82");
  EXPECT_STREQ(msg_->charset, "LATIN-1 2");
  EXPECT_STREQ(msg_->tagline, "Tagged");
  EXPECT_STREQ(msg_->origin, "Home (2:5020/7)");
  EXPECT_EQ(msg_->wrap_width, 40);
  EXPECT_EQ(own_message_marker, kOwnMessageMark);

  // The header alone: decoded at the record's level, which a clear made 0.
  ASSERT_EQ(ReadMessageHeader(area, *msg_, 1), 1);
  EXPECT_STREQ(msg_->subject, "Caf\xE9");
  EXPECT_EQ(msg_->lines, nullptr);

  // Read again into the same record: the same lines, the first read's
  // parts freed.
  ASSERT_EQ(ReadMessage(area, *msg_, 1, 40, 0), 1);
  const int live = tracked_live_count();
  ASSERT_EQ(ReadMessage(area, *msg_, 1, 40, 0), 1);
  EXPECT_EQ(tracked_live_count(), live);
  EXPECT_EQ(rows(), expected);
}

TEST_F(MessageLoadTest, AMessageIdHeaderGivesTheMsgidOfTheArea) {
  Area& area = open_jam({message("Message-ID: <abc@example.com>\rSubject: Hi\r\rBody\r",
                                 {{kJamSenderName, "Someone"}, {kJamReceiverName, "Test User"}})},
                        kAreaNet | kAreaEmail, "MAIL.TEST");
  area.context->rfc_headers_plain = 1;
  ASSERT_EQ(ReadMessage(area, *msg_, 1, 60, 0), 1);
  char expected[256];
  MessageIdToKludge("<abc@example.com>", expected, "MAIL.TEST", "MSGID", sizeof expected);
  EXPECT_STREQ(msg_->msgid, expected + 8);  // behind 0x01 and "MSGID: "
  EXPECT_STREQ(msg_->message_id, "<abc@example.com>");
  EXPECT_STREQ(msg_->subject, "Hi");
  EXPECT_EQ(visible(), std::vector<std::string>{"Body"});
  // Outside a parse no area is current.
  EXPECT_EQ(ParsingArea(), nullptr);
}

}  // namespace
