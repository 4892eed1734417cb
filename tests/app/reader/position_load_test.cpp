// Loading the message at the reading position: messages to and from the
// user, the first-reading stamp and its header save, the receipt request,
// a message that cannot be read; and the twit filter's matches and modes.

#include "position_fixture.h"

#include "app/text/kludges.h"

namespace {

// The address starts as wildcards, so an empty pattern leaves a name that fits any address; a
// given pattern is then set over them. The entry goes into g_config, so it has to be added before
// the message is classified or loaded.
void AddUser(const char* name, const char* pattern) {
  UserName& user = g_config->user_names.append();
  copy_bounded(user.name, name, sizeof user.name);
  user.address.set_all(kFtnAny);
  if (*pattern) user.address.set(pattern);
}

// Records are filled by hand and passed straight to ClassifyPersonal, so the areas are made but
// never opened and no base is written.
TEST_F(PositionTest, MessagesToAndFromTheUser) {
  AddUser("Test User", "");
  AddUser("Net Name", "2:*/100");
  AddAka("2:5020/100");
  struct Case {
    const char* label;
    uint32_t type;
    const char* from;
    const char* orig;
    const char* to;
    const char* realto;
    const char* dest;
    bool tou;
    bool fmu;
  };
  const Case cases[] = {
      {"to the user, case ignored", kAreaEcho, "Other", "2:5020/1", "test user", "", "", true, false},
      {"from the user", kAreaEcho, "Test User", "2:5020/1", "All", "", "", false, true},
      {"the real to name wins over the recipient", kAreaEcho, "Other", "2:5020/1", "Test User", "Someone Else", "",
       false, false},
      {"the real to name of an Internet header", kAreaNet | kAreaEmail, "Other", "2:5020/1", "UUCP", "Test User", "",
       true, false},
      {"an open net to an own address", kAreaNet, "Other", "2:5020/1", "Net Name", "", "2:5020/100", true, false},
      {"an open net to a namesake elsewhere", kAreaNet, "Other", "2:5020/1", "Net Name", "", "2:999/100", false,
       false},
      {"the pattern's node must match", kAreaNet, "Other", "2:5020/1", "Net Name", "", "2:5020/101", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new record for each case, so that flags set by one case cannot carry over into the next.
    MsgRecordPtr m = NewRecord();
    copy_bounded(m->by, c.from, sizeof m->by);
    m->orig.set(c.orig);
    copy_bounded(m->to, c.to, sizeof m->to);
    copy_bounded(m->realto, c.realto, sizeof m->realto);
    m->dest.set(c.dest);
    std::unique_ptr<Area> area = MakeJamArea("X", c.type, "x");
    ClassifyPersonal(*area, *m);
    EXPECT_EQ(m->attr.has(kAttrTou), c.tou);
    EXPECT_EQ(m->attr.has(kAttrFmu), c.fmu);
  }
}

// No user name is added here, so the match has to come from the Internet address. It is tried
// first in the to field, then in to_addr, and in another case than the configured one.
TEST_F(PositionTest, TheUsersInternetAddress) {
  copy_bounded(g_config->internet_address, "me@example.com", sizeof g_config->internet_address);
  std::unique_ptr<Area> area = MakeJamArea("X", kAreaNet | kAreaEmail, "x");
  for (int field = 0; field < 2; ++field) {
    MsgRecordPtr m = NewRecord();
    copy_bounded(field ? m->to_addr : m->to, "ME@example.com", 128);
    ClassifyPersonal(*area, *m);
    EXPECT_TRUE(m->attr.has(kAttrTou)) << field;
  }
}

// Follows to_you through its three values: 2 on the first reading of a message to the user, 1 once
// it has been read, 0 for a message to somebody else.
TEST_F(PositionTest, TheFirstReadingOfAMessageToTheUser) {
  AddUser("Test User", "");
  AddAka("2:5020/100");
  Area& area = open({{"Other", "Test User", "Mine", 0},
                     {"Other", "All", "Not mine", 0},
                     {"Other", "Test User", "Receipt", 0, 0, 0, 0, "2:5020/1", "2:5020/100", 0x60000000u,
                      0x00020000u /* CFM */}},
                    kAreaNet);
  set_position(1);
  MsgRecordPtr m = NewRecord();
  EXPECT_TRUE(LoadMessage(area, *m, 79));
  EXPECT_EQ(reading_state().to_you, 2);
  EXPECT_TRUE(m->attr.has(kAttrRcv));
  // The load changed the received time and the read count, yet leaves no update pending in the
  // record, because the header has already been saved.
  EXPECT_FALSE(m->attr.has(kAttrUpd));
  EXPECT_NE(m->received, 0u);
  EXPECT_EQ(m->timesread_before, 0u);
  EXPECT_EQ(m->timesread, 1u);
  // Message 1 carries no CFM bit, so even its first reading asks for no receipt; message 3 differs
  // in having that bit.
  EXPECT_FALSE(reading_state().receipt_due);
  // The stamp went into the base: read again, the message is not new.
  EXPECT_TRUE(LoadMessage(area, *m, 79));
  EXPECT_EQ(reading_state().to_you, 1);
  EXPECT_EQ(m->timesread_before, 1u);

  // to_you has to fall from 1 back to 0 here: the state is set anew by the load and not kept from
  // the message before.
  set_position(2);
  EXPECT_TRUE(LoadMessage(area, *m, 79));
  EXPECT_EQ(reading_state().to_you, 0);
  EXPECT_FALSE(m->attr.has(kAttrRcv));

  set_position(3);
  EXPECT_TRUE(LoadMessage(area, *m, 79));
  EXPECT_EQ(reading_state().to_you, 2);
  EXPECT_TRUE(reading_state().receipt_due);
}

// Positions count from 1, so 0 stands on no message. The load still returns true and leaves an
// empty text and a line list with a count of 0, not null pointers, and to_you stays 0 although the
// base's only message is to the user.
TEST_F(PositionTest, AMessageThatCannotBeReadShowsEmpty) {
  AddUser("Test User", "");
  Area& area = open({{"Other", "Test User"}});
  SetReadingPosition(area, 0);
  MsgRecordPtr m = NewRecord();
  EXPECT_TRUE(LoadMessage(area, *m, 79));
  ASSERT_NE(m->txt, nullptr);
  EXPECT_STREQ(m->txt, "");
  ASSERT_NE(m->visible, nullptr);
  EXPECT_EQ(m->visible_count, 0);
  EXPECT_EQ(reading_state().to_you, 0);
}

TEST_F(PositionTest, TheStatusLineMarksAMessageWrittenByThisProgram) {
  BaseMessage own, other;
  own.text = "Mine\r--- Yelvar 3.0\r";
  other.text = "Theirs\r--- Other 1.0\r";
  // Own, other, own: the marker must go off for message 2 and come on again for message 3, so a
  // marker that is only ever set would fail.
  Area& area = open({own, other, own});
  const int status = OpenWindow(24, 0, 24, 79, 5, 0x30, 0x30, -1, -1);
  SetStatusLineWindow(status);
  for (uint32_t p : {1u, 2u, 3u}) {
    SetReadingPosition(area, p);
    MsgRecordPtr m = NewRecord();
    EXPECT_TRUE(LoadMessage(area, *m, 79));
    DrawStatusLine();
    // The marker is read from the screen itself, one cell at column 11 of the bottom row, which is
    // why the line is drawn after each load.
    EXPECT_EQ(window_test::row_text(24, 11, 1), p == 2 ? " " : "\xFD") << p;
  }
  // The status line window and the marker are kept outside the fixture, and message 3 has left the
  // marker on, so both are put back for the tests that follow.
  SetStatusLineWindow(0);
  SetOwnMessageMarker(false);
}

TEST_F(PositionTest, TheHexViewIsNotClassified) {
  AddUser("Test User", "");
  Area& area = open({{"Other", "Test User"}});
  // Set after the area is open and before the load. Without it this message would be classified as
  // one to the user, as in the first-reading test.
  area.driver->attributes.set(kAttrHex);
  set_position(1);
  MsgRecordPtr m = NewRecord();
  EXPECT_TRUE(LoadMessage(area, *m, 79));
  EXPECT_FALSE(m->attr.has(kAttrTou));
  EXPECT_EQ(reading_state().to_you, 0);
}

TEST_F(PositionTest, TheTwitFilter) {
  TwitName& spammer = g_config->twit_names.append();
  copy_bounded(spammer.name, "Spam*", sizeof spammer.name);
  spammer.address.set_all(kFtnAny);
  // This entry gets an address but no name, so it catches every sender of that node, whereas
  // "Spam*" catches a name from any address.
  TwitName& node = g_config->twit_names.append();
  node.address.set("2:5020/666");
  copy_bounded(g_config->twit_subjects.append().text, "FOR SALE", 128);
  g_config->twit_subjects.append();  // an empty entry matches nothing
  std::unique_ptr<Area> area = MakeJamArea("X", kAreaEcho, "x");
  struct Case {
    const char* label;
    const char* by;
    const char* realby;
    const char* orig;
    const char* to;
    const char* subject;
    bool recipients;
    int action;
    bool to_flag;
    bool subject_flag;
  };
  const Case cases[] = {
      {"nobody", "Friend", "", "2:5020/1", "All", "Hello", false, kTwitNone, false, false},
      {"a sender by pattern", "Spammer Joe", "", "2:5020/1", "All", "Hello", false, kTwitBlank, false, false},
      {"the real from name decides", "Spammer Joe", "Friend", "2:5020/1", "All", "Hello", false, kTwitNone, false,
       false},
      {"every sender of a node", "Friend", "", "2:5020/666", "All", "Hello", false, kTwitBlank, false, false},
      {"a subject", "Friend", "", "2:5020/1", "All", "Re: for sale: modem", false, kTwitBlank, false, true},
      {"a recipient without the switch", "Friend", "", "2:5020/1", "Spammer", "Hello", false, kTwitNone, false,
       false},
      {"a recipient with the switch", "Friend", "", "2:5020/1", "Spammer", "Hello", true, kTwitBlank, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Set on every pass, since the configuration outlives a case. "Spammer" as recipient passes
    // with the switch off and is blanked with it on.
    g_config->switch_bytes[kSwitchTwitAddresses] = c.recipients;
    MsgRecordPtr m = NewRecord();
    copy_bounded(m->by, c.by, sizeof m->by);
    copy_bounded(m->realby, c.realby, sizeof m->realby);
    m->orig.set(c.orig);
    copy_bounded(m->to, c.to, sizeof m->to);
    copy_bounded(m->subject, c.subject, sizeof m->subject);
    // Both start true, so a case that expects false proves that TwitCheck clears the flags and
    // does not merely leave them alone.
    bool to_flag = true, subject_flag = true;
    EXPECT_EQ(TwitCheck(*area, *m, to_flag, subject_flag), c.action);
    EXPECT_EQ(to_flag, c.to_flag);
    EXPECT_EQ(subject_flag, c.subject_flag);
  }
}

// The subject matches in every case, so only the mode and the to-user flag decide the action. Mode
// 3 skips a twit but shows it when it is to the user; mode 4 skips it either way; mode 0 shows it
// just as mode 1 does.
TEST_F(PositionTest, TheTwitModes) {
  copy_bounded(g_config->twit_subjects.append().text, "spam", 128);
  Area& area = open(std::vector<BaseMessage>(1));
  struct Case {
    int mode;
    bool to_user;
    int action;
  };
  const Case cases[] = {
      {1, false, kTwitShow}, {2, false, kTwitBlank}, {3, false, kTwitSkip}, {3, true, kTwitShow},
      {4, false, kTwitSkip}, {4, true, kTwitSkip},   {5, false, kTwitKill}, {0, false, kTwitShow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.to_user ? " to the user" : ""));
    area.context->twit_mode = c.mode;
    MsgRecordPtr m = NewRecord();
    copy_bounded(m->subject, "spam", sizeof m->subject);
    // TwitCheck is called without ClassifyPersonal here, so the flag that would come from it is
    // set by hand.
    if (c.to_user) m->attr.set(kAttrTou);
    bool to_flag = false, subject_flag = false;
    EXPECT_EQ(TwitCheck(area, *m, to_flag, subject_flag), c.action);
  }
}

}  // namespace
