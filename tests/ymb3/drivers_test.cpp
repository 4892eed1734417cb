// The registry of drivers: every row complete and consistent, the start-up
// order and its status texts, the configured values reaching the drivers,
// and the shut-down safe without a start.

#include "ymb3/drivers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "yall/services.h"
#include "ymb3/fido.h"
#include "ymb3/jam.h"
#include "ymb3/squish.h"

namespace {

// One pass over the table carries two masks: seen grows over all rows and catches a bit claimed
// twice, while variant_bits starts at zero for each row and must end equal to that row's bits.
TEST(MsgBaseDrivers, EveryRowIsComplete) {
  uint32_t seen = 0;
  for (const MsgBaseDriverRow& row : kMsgBaseDrivers) {
    SCOPED_TRACE(row.name ? row.name : "(no name)");
    // A row with no bits would pass the overlap check below, since zero shares a bit with nothing,
    // so this stops the test first.
    ASSERT_NE(row.bits, 0u);
    EXPECT_EQ(seen & row.bits, 0u) << "a format bit in two rows";
    seen |= row.bits;
    ASSERT_TRUE(row.name && row.name[0]);
    ASSERT_TRUE(row.driver && row.driver[0]);

    // The variants name every bit of the row once, each with its word.
    uint32_t variant_bits = 0;
    for (const MsgBaseVariant& v : row.variants) {
      // A zero bit marks an unused variant slot, which needs no export word.
      if (!v.bit) continue;
      // Clearing the lowest set bit leaves zero only when there was just one: 0x4 & 0x3 is 0, but
      // 0x6 & 0x5 is 0x4.
      EXPECT_EQ(v.bit & (v.bit - 1), 0u) << "a variant is one bit";
      EXPECT_EQ(variant_bits & v.bit, 0u);
      variant_bits |= v.bit;
      ASSERT_NE(v.export_word, nullptr);
      EXPECT_EQ(std::strlen(v.export_word), 6u) << "the export column is six wide";
      // Compares addresses, so the lookup has to return the table's own row; the loop must
      // therefore bind rows by reference and not copy them.
      EXPECT_EQ(MsgBaseDriverOf(v.bit), &row);
      EXPECT_STREQ(MsgBaseExportWord(v.bit), v.export_word);
    }
    EXPECT_EQ(variant_bits, row.bits);

    // A row with a driver starts and stops it; the wide state comes in pairs.
    if (row.make) {
      EXPECT_NE(row.start, nullptr);
      EXPECT_NE(row.shutdown, nullptr);
      // The caller owns what make returns, so the unique_ptr frees it again.
      std::unique_ptr<ymo_area> made(row.make());
      ASSERT_NE(made, nullptr);
    }
    // Comparing the two null tests accepts both pointers set or both null, and rejects one without
    // the other.
    EXPECT_EQ(row.wide_open == nullptr, row.wide_close == nullptr);
    if (row.location == AreaLocation::kBoard)
      EXPECT_GT(row.max_board, 0u);
    else
      EXPECT_EQ(row.max_board, 0u);
  }
  EXPECT_EQ(seen & kFormatSeparator, 0u) << "the separator is no base format";
}

TEST(MsgBaseDrivers, RowLookupsAndTheFactory) {
  EXPECT_EQ(MsgBaseDriverOf(0), nullptr);
  EXPECT_EQ(MsgBaseDriverOf(kFormatSeparator), nullptr);
  // Both bits belong to the same row, so null here shows that the lookup insists on a single bit,
  // not merely on a single matching row.
  EXPECT_EQ(MsgBaseDriverOf(kFormatOpus | kFormatFts), nullptr) << "an area has one format bit";
  EXPECT_EQ(MsgBaseDriverOf(kFormatOpus), MsgBaseDriverOf(kFormatFts));
  EXPECT_STREQ(MsgBaseExportWord(kFormatSeparator), "");
  EXPECT_TRUE(SameMsgBaseDriver(kFormatOpus, kFormatFts));
  EXPECT_TRUE(SameMsgBaseDriver(kFormatJam, kFormatJam));
  EXPECT_FALSE(SameMsgBaseDriver(kFormatJam, kFormatFts));
  EXPECT_FALSE(SameMsgBaseDriver(kFormatSeparator, kFormatJam));

  for (uint32_t bit : {kFormatJam, kFormatOpus, kFormatFts, kFormatSquish, kFormatXbbs}) {
    // Two of these bits lead to the same row, so the factory has to store the requested bit in the
    // new driver; the row alone could not tell them apart.
    std::unique_ptr<ymo_area> d(MakeMsgBaseDriver(bit));
    ASSERT_NE(d, nullptr) << bit;
    EXPECT_EQ(d->format, bit) << "the *.MSG driver tells its variants by the format field";
  }
  EXPECT_EQ(MakeMsgBaseDriver(kFormatSeparator), nullptr);
  EXPECT_EQ(MakeMsgBaseDriver(0x400), nullptr);
}

TEST(MsgBaseDrivers, StartOrderAndStatusTexts) {
  std::vector<std::string> started;
  // The status text is read inside the callback, so each entry also proves that the text was set
  // before the visitor was called for that row.
  auto record = [&](const MsgBaseDriverRow& row) { started.push_back(std::string(row.name) + "=" + StatusText()); };
  VisitMsgBaseFormats(0xFFFF, "Checking", record);
  EXPECT_EQ(started, (std::vector<std::string>{
                         "Ezycom=Checking Ezycom", "Fido=Checking Fido", "Yelvbase=Checking Yelvbase",
                         "Hudson=Checking Hudson", "JAM=Checking JAM", "PCBoard=Checking PCBoard",
                         "Squish=Checking Squish", "WildCat!=Checking WildCat!", "AdeptXBBS=Checking AdeptXBBS"}));
  started.clear();
  // The result follows the table's order, not the order of the bits in the mask, and the separator
  // adds no visit.
  VisitMsgBaseFormats(kFormatJam | kFormatFts | kFormatSeparator, "Checking", record);
  EXPECT_EQ(started, (std::vector<std::string>{"Fido=Checking Fido", "JAM=Checking JAM"}));
  started.clear();
  // One variant's bit is enough to visit the row, and the text shows the row's name.
  VisitMsgBaseFormats(kFormatOpus, "Checking", record);
  EXPECT_EQ(started, (std::vector<std::string>{"Fido=Checking Fido"}));
  SetStatusText("");
}

TEST(MsgBaseDrivers, StartHandsEachDriverItsValues) {
  TempDir dir;
  char user[] = "Some User";
  char* names[] = {user};
  // The settings are global to the process, so they are copied here and put back at the end for
  // the tests that follow.
  const MsgBaseSettings saved = msgbase_settings;
  msgbase_settings.usernames = names;
  msgbase_settings.usercount = 1;
  MsgBaseStartValues v;
  v.jam_harddelete = true;
  v.msg_lastread_name = "lastread.bbs";
  v.msg_highwater = true;
  v.msg_nul_to_lf = true;
  v.msg_user_number = 3;
  v.squish_user_number = 5;
  v.squish_direct = true;
  v.squish_free_mode = 3;
  v.squish_scan = 1;
  // The values hold only a pointer to the directory, so this named string keeps the characters
  // alive past the start and the comparison below.
  const std::string user_dir = dir.path();
  v.user_file_dir = user_dir.c_str();
  StartMsgBaseFormats(kFormatJam | kFormatFts | kFormatSquish, "", v);
  ASSERT_NE(JamDriverSettings(), nullptr);
  EXPECT_TRUE(JamDriverSettings()->harddelete);
  ASSERT_NE(FidoDriverSettings(), nullptr);
  EXPECT_STREQ(FidoDriverSettings()->lastread_name, "lastread.bbs");
  EXPECT_TRUE(FidoDriverSettings()->highwater);
  EXPECT_TRUE(FidoDriverSettings()->nul_to_lf);
  EXPECT_EQ(FidoDriverSettings()->usernumber, 3);
  ASSERT_NE(SquishDriverSettings(), nullptr);
  EXPECT_EQ(SquishDriverSettings()->userno, 5);
  EXPECT_TRUE(SquishDriverSettings()->direct);
  EXPECT_EQ(SquishDriverSettings()->freemode, 3);
  EXPECT_EQ(SquishDriverSettings()->scanmode, 1);
  EXPECT_STREQ(SquishDriverSettings()->userpath, user_dir.c_str());
  ShutdownMsgBaseFormats();
  // After shut-down the accessors return null again, which is how the next test can tell a stopped
  // driver from a started one.
  EXPECT_EQ(SquishDriverSettings(), nullptr);
  EXPECT_EQ(JamDriverSettings(), nullptr);
  EXPECT_EQ(FidoDriverSettings(), nullptr);
  msgbase_settings = saved;
  SetStatusText("");
}

TEST(MsgBaseDrivers, EveryShutdownIsSafeWithoutStart) {
  ShutdownMsgBaseFormats();
  ShutdownMsgBaseFormats();
  // Only JAM is started, and directly, so the next shut-down meets one running driver among others
  // that never started.
  JamInit(false);
  ASSERT_NE(JamDriverSettings(), nullptr);
  ShutdownMsgBaseFormats();
  EXPECT_EQ(JamDriverSettings(), nullptr);
  ShutdownMsgBaseFormats();
}

}  // namespace
