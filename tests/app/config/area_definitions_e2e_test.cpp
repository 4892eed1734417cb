// From a configuration file to open areas: the own address, the user name
// and the JAM directory, and AREADEF lines for netmail, two echo areas, a
// local area and a *.MSG netmail area give an area list whose areas open
// on real bases with the driver of their format, their path and their
// address. And the area list written as definitions reads back the same.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "app/area/area_context.h"
#include "area_definitions_fixture.h"
#include "support/fidobuilder.h"
#include "support/jambuilder.h"
#include "support/msgbase_settings.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "ymb3/fido.h"
#include "ymb3/jam.h"

namespace {

using Strings = std::vector<std::string>;

// Adds the message-base drivers to the area-definition ground. A test loads its configuration
// first, then calls StartDrivers, and only then opens areas.
class AreaConfig : public AreaDefTest {
 protected:
  void SetUp() override {
    AreaDefTest::SetUp();
    // The settings are global and StartDrivers replaces them, so TearDown needs this copy to put
    // them back.
    saved_ = msgbase_settings;
  }
  void TearDown() override {
    // Both drivers are shut down before the settings and the configuration go. The calls are made
    // whichever drivers were started, even for a test that started none.
    JamExit();
    FidoExit();
    msgbase_settings = saved_;
    AreaDefTest::TearDown();
  }

  // The drivers of the formats in use, as start-up starts them: the
  // configured user names, then each driver's start.
  void StartDrivers() {
    // The settings get raw pointers to the name, so it is kept in a member that outlives this
    // call. Without a configured user the name is empty.
    user_ = g_config->user_names.empty() ? "" : g_config->user_names[0].name;
    names_[0] = user_.data();
    SetTestMsgBaseSettings(names_, 1, g_config->file_share_mode);
    // The format mask is filled while the configuration is read, so a call before load would start
    // no driver.
    if (list().formats & kFormatJam) JamInit(false);
    if (list().formats & (kFormatOpus | kFormatFts)) FidoInit(nullptr, false, false, 0, dir_.path().c_str());
  }

  std::string home() const { return dir_.path() + "/"; }

  MsgBaseSettings saved_{};
  std::string user_;
  char* names_[1] = {nullptr};
};

// Writes a base of equal messages and one last-read record for the reader. The record is found by
// the checksum of the lower-cased name, so the reader has to be the configured user for the unread
// count to come out right.
void WriteJamBase(const std::string& base, int messages, const std::string& reader, uint32_t last_read) {
  jamfixture::Base b;
  for (int i = 0; i < messages; ++i) {
    jamfixture::Message m;
    m.subfields = {{2, "Sender"}, {3, "All"}, {6, "Subject"}};
    m.text = "Text\r";
    b.add(m);
  }
  b.add_lastread(jamfixture::crc_lower(reader), 0, last_read, last_read);
  b.write(base);
}

TEST_F(AreaConfig, AreasOpenWithTheirDriverPathAndAddress) {
  const std::string jam = home() + "jam/";
  const std::string msg = home() + "msg/net/";
  // The bases are written straight into this directory, so it has to exist first.
  platform::make_directory(jam.c_str());
  WriteJamBase(jam + "fidotest", 3, "Test Sysop", 1);
  WriteJamBase(jam + "fidoother", 2, "Test Sysop", 2);
  fidofixture::Message m;
  m.from = "Sender";
  m.to = "Test Sysop";
  m.subject = "Subject";
  m.text = "Text\r";
  // Two files with the same content are enough here, since the test only counts messages.
  dir_.write("msg/net/1.msg", fidofixture::Bytes(m));
  dir_.write("msg/net/2.msg", fidofixture::Bytes(m));

  // The areas differ in how they give their address: a dot or nothing at all means the primary
  // address, while FIDO.TEST names its own point. The last path is written with a backslash and
  // without an end slash, and is expected back as msg/net/.
  std::string shown = load("ADDRESS 2:5020/1\n"
                           "USERNAME Test Sysop\n"
                           "JAMPATH " + jam + "\n"
                           "AREADEF NETMAIL \"Netmail\" 0 NET JAM " + jam + "netmail . (Pvt)\n"
                           "AREADEF FIDO.TEST \"Fido test\" F ECHO JAM " + jam + "fidotest 2:5020/1.5\n"
                           "AREADEF FIDO.OTHER \"Other echo\" F ECHO JAM " + jam + "fidoother\n"
                           "AREADEF LOCAL \"Local area\" 0 LOCAL JAM " + jam + "local\n"
                           "AREADEF OPUS.NET \"Opus netmail\" 0 NET OPUS " + home() + "msg\\net\n");
  ASSERT_EQ(errors(), 0u) << shown;
  // The loop below indexes the expected table by area number, so a wrong count must stop the test
  // here.
  ASSERT_EQ(list().count, 5u);
  EXPECT_EQ(list().formats, kFormatJam | kFormatOpus);
  EXPECT_STREQ(g_config->jam_dir, jam.c_str());
  // No line names a file-request area; of the two netmail areas the first one defined is taken.
  EXPECT_STREQ(g_config->filerequest_area, "NETMAIL");
  ASSERT_EQ(g_config->aka_list.count, 2);  // the point address joined the list
  StartDrivers();

  // Unread is what lies after the last-read mark: FIDO.TEST has 3 messages with 1 read, which
  // leaves 2, and FIDO.OTHER has 2 with both read, which leaves 0. OPUS.NET has no last-read
  // record, so both its messages are unread. NETMAIL and LOCAL have no base yet and open empty.
  struct Expected {
    const char* echoid;
    const std::type_info* driver;
    std::string path;
    uint32_t type;
    const char* aka;
    int32_t messages;
    int32_t unread;
  } expected[] = {
      {"NETMAIL", &typeid(JamArea), jam + "netmail", kAreaNet, "2:5020/1.0", 0, 0},
      {"FIDO.TEST", &typeid(JamArea), jam + "fidotest", kAreaEcho, "2:5020/1.5", 3, 2},
      {"FIDO.OTHER", &typeid(JamArea), jam + "fidoother", kAreaEcho, "2:5020/1.0", 2, 0},
      {"LOCAL", &typeid(JamArea), jam + "local", kAreaLocal, "2:5020/1.0", 0, 0},
      {"OPUS.NET", &typeid(FidoArea), msg, kAreaNet, "2:5020/1.0", 2, 2},
  };
  for (uint32_t i = 0; i < list().count; ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.echoid);
    Area& a = *list().areas[i];
    EXPECT_STREQ(a.echoid(), e.echoid);
    // The driver is dereferenced so that typeid gives the class of the object and not that of the
    // pointer's declared type.
    EXPECT_EQ(typeid(*a.driver), *e.driver);
    EXPECT_EQ(std::string(a.driver->path()), e.path);
    EXPECT_EQ(a.driver->type, e.type);
    EXPECT_EQ(a.driver->number, i);
    // The counts and the context are looked at between open and close, while the base is in use.
    OpenArea(a);
    ASSERT_NE(a.context, nullptr);
    EXPECT_EQ(Aka(*a.driver), e.aka);
    EXPECT_EQ(a.context->aka.address.compare(a.driver->aka), 0);
    EXPECT_EQ(a.msgnos.count, e.messages);
    EXPECT_EQ(a.unread(), e.unread);
    CloseArea(a);
  }
  // The new bases were made where their paths say.
  EXPECT_TRUE(file_exists((jam + "netmail.jhr").c_str()));
  EXPECT_TRUE(file_exists((jam + "local.jdx").c_str()));
}

// Writes the list out as definitions, starts from an empty configuration and reads the file back.
// The areas cover a separator, a quoted id and path with blanks, an address of their own, an empty
// attribute list and a named origin.
TEST_F(AreaConfig, TheWrittenDefinitionsReadBackTheSameAreas) {
  load("ADDRESS 2:5020/1\n"
       "ORIGIN First origin\n"
       "ORIGIN Second origin\n"
       "AREASEP NETSEP \"Net areas\" #2 NET\n"
       "AREADEF NETMAIL \"Netmail\" 0 NET JAM /jam/netmail . (Pvt Cra)\n"
       "AREADEF \"MY AREA\" \"With blanks\" F ECHO JAM \"/jam/my area\" 2:5020/1.5 () \"Second origin\"\n"
       "AREADEF MAIL \"Mail\" 0 EMAIL FTS1 /msg/mail 1:2/3\n"
       "AREADEF NEWS \"News\" Z NEWS JAM /jam/news\n");
  ASSERT_EQ(list().count, 5u);
  const Strings before = Summaries();
  // The summaries leave out the origin, so its index is compared on its own.
  std::vector<uint32_t> origins;
  for (uint32_t i = 0; i < list().count; ++i) origins.push_back(area(i).origin_index);
  ASSERT_TRUE(list().WriteAreaDefinitions(dir_.file("areas.def").c_str()));

  // This empties the area list, so whatever the second load yields comes from the written file.
  // That file has to survive the restart, because INCLUDE reads it.
  TearDown();
  SetUp();
  // The origins are given again in the same order, so that the index 1 of MY AREA means the same
  // text both times.
  load("ADDRESS 2:5020/1\n"
       "ORIGIN First origin\n"
       "ORIGIN Second origin\n"
       "INCLUDE " + dir_.file("areas.def"));
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(Summaries(), before);
  std::vector<uint32_t> origins_back;
  for (uint32_t i = 0; i < list().count; ++i) origins_back.push_back(area(i).origin_index);
  EXPECT_EQ(origins_back, origins);
}

}  // namespace
