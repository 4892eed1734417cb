// The program words of AREAFILE lines: the words of the AREAS.BBS reader in
// any case, every program word with its reader, words that name no program
// (nothing at all); and the context that
// every reader gets, refreshed from the configuration before it runs.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "foreign_fixture.h"
#include "yall/checksum.h"
#include "ycfg/adeptxbbs.h"
#include "ycfg/dbridge.h"
#include "ycfg/dutchie.h"
#include "ycfg/ezycom_cfg.h"
#include "ycfg/fastecho.h"
#include "ycfg/fmail.h"
#include "ycfg/frontdoor.h"
#include "ycfg/intermail.h"
#include "ycfg/maximus.h"
#include "ycfg/me2.h"
#include "ycfg/pcboard_cfg.h"
#include "ycfg/proboard.h"
#include "ycfg/quickbbs.h"
#include "ycfg/remoteaccess.h"
#include "ycfg/squish_cfg.h"
#include "ycfg/superbbs.h"
#include "ycfg/terminate.h"
#include "ycfg/timed.h"
#include "ycfg/tosscan.h"

namespace {

using Strings = std::vector<std::string>;

using Dispatch = ForeignTest;

TEST_F(Dispatch, TheWordsOfTheListReaderInAnyCase) {
  const std::string file = write("areas.bbs", "C:\\MSG\\A A.ECHO\n");
  for (const char* word : {"AreasBBS", "AREASBBS", "areas.bbs", "Areas.Bbs"}) {
    SCOPED_TRACE(word);
    TearDown();
    SetUp();
    const std::string shown = load(std::string("AREAFILE ") + word + " " + file);
    EXPECT_EQ(Echoids(), Strings{"A.ECHO"}) << shown;
    EXPECT_EQ(errors(), 0u);
  }
}

TEST_F(Dispatch, EveryProgramWordHasItsReader) {
  // The words the first-run installation writes and those of the BBS
  // readers: each reads its program's files, and where there are none it
  // adds nothing and says nothing.
  for (const char* line : {"AREAFILE Ezycom C:\\EZY", "AREAFILE maximus", "AREAFILE PCBOARD -x",
                           "AREAFILE RemoteAccess", "AREAFILE ProBoard", "AREAFILE QuickBBS", "AREAFILE SuperBBS"}) {
    SCOPED_TRACE(line);
    TearDown();
    SetUp();
    EXPECT_EQ(load(line), " ... ");
    EXPECT_EQ(errors(), 0u);
    EXPECT_EQ(list().count, 0u);
  }
}

TEST_F(Dispatch, TheProgramWordsOfTheLineAndTosserReaders) {
  // The keys as the program words' checksums give them, in any case, and
  // the two keys known only by their checksums.
  struct Case {
    const char* word;
    uint16_t key;
    ForeignReader reader;
  } cases[] = {
      {"AdeptXBBS", 0x61F5, LoadAdeptXbbsAreas},  {"D'Bridge", 0x48DA, LoadAreasOfDBridge},
      {"dbridge", 0xD365, LoadAreasOfDBridge},    {"Dutchie", 0x0B08, LoadDutchieAreas},
      {"FastEcho", 0xF2F0, LoadFastEchoAreas},    {nullptr, 0x8007, LoadFastEchoAreas},
      {"fmail", 0xC534, LoadFMailAreas},          {"FRONTDOOR", 0x8A35, LoadFrontDoorAreas},
      {"InterMail", 0x08E9, LoadInterMailAreas},  {"me2", 0xDC5B, LoadMe2Areas},
      {"Squish", 0xFCF6, LoadSquishAreas},        {nullptr, 0x15B7, LoadSquishAreas},
      {"Termail", 0x147A, LoadTerminateAreas},    {"TMail", 0xE837, LoadTerminateAreas},
      {"timEd", 0xE977, LoadTimedAreas},          {"TOSSCAN", 0x43DD, LoadTosScanAreas},
      {"Ezycom", 0xC81B, LoadEzycomAreas},        {"MAXIMUS", 0xA43B, LoadMaximusAreas},
      {"PCBoard", 0x84EC, LoadPcboardAreas},      {"ProBoard", 0xFFC9, LoadProBoardAreas},
      {"QuickBBS", 0x21A4, LoadQuickBbsAreas},    {"RemoteAccess", 0xECD0, LoadRemoteAccessAreas},
      {"SuperBBS", 0x497F, LoadSuperBbsAreas},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word ? c.word : "second key");
    if (c.word) {
      std::string upper(c.word);
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(keyword_crc(upper), c.key);
    }
    const ForeignReaderRow* row = FindForeignReader(c.key);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->reader, c.reader);
  }
  // A second key runs its reader (which finds nothing here), on the
  // context as the AREAFILE hook leaves it.
  area_file_reader().load_settings(*g_config, 1);
  char none[1] = "";
  EXPECT_TRUE(DispatchAreaFile(area_file_reader(), 0x8007, none));
  EXPECT_TRUE(DispatchAreaFile(area_file_reader(), 0x15B7, none));
  EXPECT_EQ(errors(), 0u);
  // The AdeptXBBS word adds nothing and says nothing.
  EXPECT_EQ(load("AREAFILE AdeptXBBS C:\\ADEPT"), " ... ");
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Dispatch, AWordThatNamesNoProgramDoesNothing) {
  write("areas.bbs", "C:\\MSG\\A A.ECHO\n");
  const std::string shown = load("AREAFILE NOSUCHPROGRAM " + dir_.file("areas.bbs") + "\nAREAFILE");
  EXPECT_EQ(shown, " ... ");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(list().count, 0u);
  char text[] = "areas.bbs";
  EXPECT_FALSE(DispatchAreaFile(area_file_reader(), keyword_crc("NOSUCHPROGRAM"), text));
  EXPECT_EQ(FindForeignReader(keyword_crc("ECHOLIST")), nullptr);
}

TEST_F(Dispatch, TheRowsOfTheTable) {
  size_t count = 0;
  const ForeignReaderRow* rows = ForeignReaderRows(&count);
  ASSERT_EQ(count, 37u);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].word ? rows[i].word : "second key");
    EXPECT_NE(rows[i].reader, nullptr);
    if (rows[i].word) {
      EXPECT_EQ(rows[i].key, keyword_crc(rows[i].word));
    }
    EXPECT_EQ(FindForeignReader(rows[i].key), &rows[i]);
  }
  // The documented keys of the words that the first-run installation writes.
  EXPECT_NE(FindForeignReader(0xBCEC)->reader, nullptr);
  EXPECT_NE(FindForeignReader(0xF77C)->reader, nullptr);
}

TEST_F(Dispatch, TheContextIsRefreshedBeforeEveryReader) {
  load("ADDRESS 2:5020/1\nADDRESS 2:5020/2\nFIDOMSGTYPE FTS1\nFILESHARING 0\nRAUSERBASE2 Yes\n"
       "SQUISHUSERINDEX 7\nAREAPATH /srv/areas\nDEFAULTFLAGSNET Pvt Cra\n");
  AreaFileReader& c = area_file_reader();
  copy_bounded(c.base_dir, "/kept/", sizeof c.base_dir);
  char none[1] = "";
  ReadForeignAreaFile(keyword_crc("AreasBBS"), none);
  EXPECT_EQ(c.quiet, 1u);
  EXPECT_EQ(c.share_mode, 0);
  EXPECT_EQ(c.msg_format, 0x20);
  EXPECT_EQ(c.ra2_userbase, 2);
  EXPECT_EQ(c.squish_user_number, 7);
  EXPECT_EQ(c.primary_aka.compare(ftn_node_address(2, 5020, 1, 0)), 0);
  EXPECT_TRUE(c.net_attributes.has(kAttrCra));
  EXPECT_EQ(c.area_path, g_config->area_dir);
  EXPECT_STREQ(c.area_path, "/srv/areas/");
  EXPECT_EQ(c.lastread_name, g_config->msg_lastread_name);
  EXPECT_EQ(c.ezycom_user_path, g_config->ezycom_userbase_dir);
  EXPECT_STREQ(c.base_dir, "/kept/");

  // What a reader changes of the two in-and-out settings goes back.
  c.ra2_userbase = 1;
  c.squish_user_number = 3;
  c.store_settings(*g_config);
  EXPECT_EQ(g_config->ra2_userbase, 1);
  EXPECT_EQ(g_config->squish_user_number, 3);

  // Without addresses the primary AKA is zero; the quiet switch follows the run.
  TearDown();
  SetUp();
  run_options().quiet = 0;
  ReadForeignAreaFile(keyword_crc("AreasBBS"), none);
  EXPECT_EQ(c.quiet, 0u);
  EXPECT_EQ(c.primary_aka.compare(ftn_node_address()), 0);
}

}  // namespace
