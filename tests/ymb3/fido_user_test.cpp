// The *.MSG driver and the Maximus user file: the main user found or added
// at start-up, a configured user number used as it stands, and names
// completed for lookup_user.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fido_fixture.h"
#include "support/userfile_builder.h"
#include "yall/yuser.h"

namespace {

UserFields MaxUser(const char* name, uint16_t number, bool deleted = false) {
  UserFields u;
  u.name = name;
  u.user_number = number;
  u.deleted = deleted;
  return u;
}

TEST_F(FidoTest, StartUpFindsTheMainUserInUserBbs) {
  UserFileBuilder users(UserFormat::maximus, 180);
  users.add(MaxUser("Someone Else", 4)).add(MaxUser("TEST USER", 9));
  dir_.write("USER.BBS", users.bytes());
  Start(false, false, -1);
  ASSERT_NE(FidoDriverSettings(), nullptr);
  EXPECT_EQ(FidoDriverSettings()->usernumber, 9);
  EXPECT_EQ(TempDir::read(dir_.file("USER.BBS")), users.bytes());  // found whatever the case, not added
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(FidoTest, StartUpAddsAMissingUser) {
  UserFileBuilder users(UserFormat::maximus, 180);
  users.add(MaxUser("Someone Else", 4));
  dir_.write("user.bbs", users.bytes());
  Start(false, false, -1);
  EXPECT_EQ(FidoDriverSettings()->usernumber, 5);
  const std::string file = dir_.file("user.bbs");
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"* User \"Test User\" not found in " + file + ".",
                                                    "* Now added with user number 5."}));
  std::string bytes = TempDir::read(file);
  ASSERT_EQ(bytes.size(), 360u);
  UserFields added = parse_user_record(UserFormat::maximus, bytes, 1, 180);
  EXPECT_EQ(added.name, "Test User");
  EXPECT_EQ(added.user_number, 5);
}

TEST_F(FidoTest, StartUpWithoutAUserFileCreatesIt) {
  Start(false, false, -1);
  EXPECT_EQ(FidoDriverSettings()->usernumber, 1);
  EXPECT_EQ(TempDir::read(dir_.file("user.bbs")).size(), 240u);  // the assumed record length of an empty file
}

TEST_F(FidoTest, ConfiguredUserNumberIsUsedAsItStands) {
  Start(false, false, 7);
  EXPECT_EQ(FidoDriverSettings()->usernumber, 7);
  platform::FileStatus st;
  EXPECT_NE(platform::stat_path(dir_.file("user.bbs"), st), 0);  // never opened
  FidoExit();
  FidoExit();  // a second shut-down, and one without a start, do nothing
  EXPECT_EQ(FidoDriverSettings(), nullptr);
}

TEST_F(FidoTest, LookupUserCompletesAPattern) {
  UserFileBuilder users(UserFormat::maximus, 180);
  users.add(MaxUser("Deleted Joe", 1, true))
      .add(MaxUser("John Doe", 2))
      .add(MaxUser("Jo Smith", 3));
  dir_.write("USER.BBS", users.bytes());
  auto area = MakeArea();
  char name[kUserNameSize] = "jo*";
  EXPECT_EQ(area->lookup_user(name), name);
  EXPECT_STREQ(name, "John Doe");
  char other[kUserNameSize] = "nobody*";
  EXPECT_EQ(area->lookup_user(other), nullptr);
  platform::remove_path(dir_.file("USER.BBS"));
  char again[kUserNameSize] = "jo*";
  EXPECT_EQ(area->lookup_user(again), nullptr);
}

}  // namespace
