// User files: search by name and wildcard, the posted and highest-read
// fields, appending, and damaged files, for each of the six formats; then
// what only one format does (Maximus record lengths, Ezycom extension
// records, the RA 2 index, PCBoard mail-waiting flags).

#include "yall/yuser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "support/userfile_builder.h"
#include "yall/checksum.h"
#include "yall/platform/files.h"
#include "yall/yfile.h"

namespace {

const UserFormat kAllFormats[] = {UserFormat::ezycom, UserFormat::yelvbase, UserFormat::hudson,
                                  UserFormat::ra2,    UserFormat::maximus,  UserFormat::pcb};

std::unique_ptr<YUser> make_user(UserFormat format) {
  switch (format) {
    case UserFormat::ezycom: return std::make_unique<EzycomUser>();
    case UserFormat::yelvbase: return std::make_unique<YelvbaseUser>();
    case UserFormat::hudson: return std::make_unique<HudsonUser>();
    case UserFormat::ra2: return std::make_unique<RA2User>();
    case UserFormat::maximus: return std::make_unique<MaximusUser>();
    case UserFormat::pcb: return std::make_unique<PcbUser>();
  }
  // The switch has no default, which lets a compiler warn when a new format lacks a case. Only a
  // value outside the enum gets here.
  return nullptr;
}

// The longest name a record can store, in characters: 25 for PCBoard, 35 for the other five.
// Longer names are expected to be cut to this.
size_t name_limit(UserFormat format) { return format == UserFormat::pcb ? 25 : 35; }

// A file in a temporary directory, open read-write for lending.
class DiskFile {
 public:
  // Writes the bytes first and then opens the existing file, so tests start from known contents.
  // The handle is only lent: it is valid as long as this object lives.
  explicit DiskFile(const std::string& bytes, const std::string& file_name = "users.bbs") {
    path_ = dir_.write(file_name, bytes);
    file_.open(path_.c_str(), platform::kOpenReadWrite | platform::kOpenBinary);
  }
  int handle() const { return file_.handle; }
  // Reads through the path instead of the open handle, so the test sees what reached the file and
  // does not move the lent handle's position.
  std::string contents() const { return TempDir::read(path_); }

 private:
  // Members are destroyed in reverse order, so file_ goes before dir_ and the file is no longer
  // held when the directory is torn down.
  TempDir dir_;
  std::string path_;
  yfile file_;
};

// The user number a search reports: Maximus files carry their own, the
// others count records.
uint32_t user_index(UserFormat format, size_t record) {
  // Records 0 to 3 of a Maximus file get 10, 12, 14 and 16. The offset and the gaps make sure a
  // reported number was read from the record and not counted.
  return format == UserFormat::maximus ? static_cast<uint32_t>(10 + 2 * record) : static_cast<uint32_t>(record);
}

UserFields user(UserFormat format, const std::string& name, size_t record, bool deleted = false) {
  UserFields u;
  u.name = name;
  u.deleted = deleted;
  u.user_number = static_cast<uint16_t>(user_index(format, record));
  u.handle = name;
  return u;
}

// Four records: a deleted user, then three in use.
std::string sample_file(UserFormat format) {
  UserFileBuilder b(format);
  // The deleted Alice comes first and differs from the live one only in case, so a search that
  // overlooks the deleted flag would stop at record 0 instead of 2.
  b.add(user(format, "Alice Smith", 0, true))
      .add(user(format, "John Doe", 1))
      .add(user(format, "ALICE SMITH", 2))
      .add(user(format, "Joan Jett", 3));
  return b.bytes();
}

class YUserFormat : public ::testing::TestWithParam<UserFormat> {};

// Gives each instantiated test a suffix that names its format. gtest requires these suffixes to be
// unique and made of letters, digits and underscores, so the labels must keep to that.
std::string format_name(const ::testing::TestParamInfo<UserFormat>& info) { return user_format_label(info.param); }

}  // namespace

TEST(YUser, NothingLentFailsEverywhere) {
  for (UserFormat format : kAllFormats) {
    SCOPED_TRACE(user_format_label(format));
    auto u = make_user(format);
    // The marker "x" shows that a failed search leaves the caller's buffer untouched.
    char out[kUserNameSize] = "x";
    EXPECT_FALSE(u->find("John Doe", out, false));
    EXPECT_FALSE(u->find_wild("*", out));
    EXPECT_STREQ(out, "x");
    EXPECT_FALSE(u->found);
    EXPECT_EQ(u->found_index, 0u);
    EXPECT_FALSE(u->seek(0));
    EXPECT_EQ(u->current, u->records);
    EXPECT_FALSE(u->read_next());
    EXPECT_FALSE(u->read());
    EXPECT_FALSE(u->write());
    EXPECT_FALSE(u->add("John Doe"));
    EXPECT_EQ(u->lastread(), 0u);
    EXPECT_FALSE(u->set_lastread(1));
    EXPECT_FALSE(u->add_posted(1));
  }
}

TEST_P(YUserFormat, SearchByNameAndPattern) {
  const UserFormat format = GetParam();
  DiskFile file(sample_file(format));
  struct Case {
    const char* label;
    const char* name;
    bool wild;
    int record;  // -1: not found
    const char* completed;
  };
  const Case cases[] = {
      {"empty name", "", false, -1, nullptr},
      {"exact", "John Doe", false, 1, nullptr},
      {"other case", "jOHN dOE", false, 1, nullptr},
      {"deleted twin skipped", "alice smith", false, 2, nullptr},
      {"prefix is not a name", "John", false, -1, nullptr},
      {"unknown", "Nobody", false, -1, nullptr},
      {"pattern is literal without the switch", "Jo*", false, -1, nullptr},
      {"prefix pattern", "jo*", true, 1, "John Doe"},
      {"prefix pattern upper", "JO*", true, 1, "John Doe"},
      {"suffix pattern", "*jett", true, 3, "Joan Jett"},
      {"single-character pattern", "j?an*", true, 3, "Joan Jett"},
      {"star skips the deleted", "*", true, 1, "John Doe"},
      {"pattern without match", "x*", true, -1, nullptr},
  };
  auto u = make_user(format);
  // One object serves all the cases, so every search must start afresh and reset what the previous
  // one left in found, found_index and current.
  u->handle = file.handle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The completion goes into the pattern's own buffer, as name completion does.
    char buf[kUserNameSize];
    snprintf(buf, sizeof buf, "%s", c.name);
    // The same buffer is both pattern and output, so the match must be complete before the stored
    // name is written over the pattern.
    EXPECT_EQ(u->find(buf, buf, c.wild), c.record >= 0);
    EXPECT_EQ(u->found, c.record >= 0);
    // The count covers whole records, the deleted one included.
    EXPECT_EQ(u->records, 4);
    if (c.record >= 0) {
      EXPECT_EQ(u->found_index, user_index(format, static_cast<size_t>(c.record)));
      EXPECT_EQ(u->current, c.record);
      // Only a wildcard match writes the stored name back. An exact match keeps the caller's
      // spelling, so "jOHN dOE" stays as typed.
      EXPECT_STREQ(buf, c.completed ? c.completed : c.name);
    } else {
      // After a miss, current equals the record count, 4 here, which is the place where add puts a
      // new record.
      EXPECT_EQ(u->current, u->records);
      EXPECT_STREQ(buf, c.name);
    }
  }
  // Searching must not write anything, even though the file is open for writing.
  EXPECT_EQ(file.contents(), sample_file(format));
}

TEST_P(YUserFormat, PostedAndHighestRead) {
  const UserFormat format = GetParam();
  UserFields first = user(format, "John Doe", 0);
  UserFields second = user(format, "Joan Jett", 1);
  second.posted = 5;
  second.highest_read = 100;
  const std::string before = UserFileBuilder(format).add(first).add(second).bytes();
  DiskFile file(before);
  auto u = make_user(format);
  u->handle = file.handle();

  // A known user number needs no search first.
  ASSERT_TRUE(u->seek(1));
  const bool has_highest = format == UserFormat::yelvbase || format == UserFormat::hudson || format == UserFormat::ra2;
  // Ezycom keeps its posted counts elsewhere (its own test below).
  const bool has_posted = has_highest;
  // Formats without the field report 0 and refuse both updates, and the file comparison below
  // shows that they wrote nothing.
  EXPECT_EQ(u->lastread(), has_highest ? 100u : 0u);
  // 70000 does not fit in 16 bits, which separates formats with a wide field from Hudson's narrow
  // one.
  EXPECT_EQ(u->set_lastread(70000), has_highest);
  EXPECT_EQ(u->add_posted(3), has_posted);

  const std::string after = file.contents();
  if (!has_highest) {
    EXPECT_EQ(after, before);
    return;
  }
  // Only the two fields changed; the record went back as it was read, so
  // the name keeps its stored form.
  UserFields expected = second;
  expected.posted = 8;
  // Hudson keeps the low 16 bits only: 70000 - 65536 = 4464. The other two store the full value.
  expected.highest_read = format == UserFormat::hudson ? 70000u & 0xFFFF : 70000u;
  EXPECT_EQ(after, UserFileBuilder(format).add(first).add(expected).bytes());
  EXPECT_EQ(u->lastread(), expected.highest_read);

  // Past the last record there is nothing to read or change.
  ASSERT_TRUE(u->seek(2));
  // With two records, seek accepts 0 to 2; 2 is the append position, where reads and updates fail.
  // 3 and -1 are refused and leave current at 2.
  EXPECT_EQ(u->lastread(), 0u);
  EXPECT_FALSE(u->set_lastread(1));
  EXPECT_FALSE(u->add_posted(1));
  EXPECT_FALSE(u->seek(3));
  EXPECT_EQ(u->current, 2);
  EXPECT_FALSE(u->seek(-1));
  EXPECT_EQ(file.contents(), after);
}

TEST_P(YUserFormat, AddedUserIsLaidOutAndFoundAgain) {
  const UserFormat format = GetParam();
  const std::string before = sample_file(format);
  DiskFile file(before);
  const size_t size = UserFileBuilder(format).record_size();
  auto u = make_user(format);
  u->handle = file.handle();

  // The failed search comes first, as when a caller adds a user it could not find. It also passes
  // over the existing records, from which Maximus learns the record length and highest number.
  ASSERT_FALSE(u->find("New User", nullptr, false));
  ASSERT_TRUE(u->add("New User"));
  EXPECT_TRUE(u->found);
  const uint32_t number = format == UserFormat::maximus ? 17u : 4u;  // Maximus: highest (16) + 1
  EXPECT_EQ(u->found_index, number);
  EXPECT_EQ(u->current, 4);
  EXPECT_EQ(u->records, 5);

  const std::string after = file.contents();
  ASSERT_EQ(after.size(), 5 * size);
  // Adding only appends: the four earlier records must stay the same byte for byte.
  EXPECT_EQ(after.substr(0, before.size()), before);
  UserFields got = parse_user_record(format, after, 4, size);
  EXPECT_EQ(got.name, "New User");
  EXPECT_FALSE(got.deleted);
  if (format == UserFormat::ra2) {
    EXPECT_EQ(got.handle, "New User");
  }
  if (format == UserFormat::maximus) {
    EXPECT_EQ(got.user_number, 17);
    // Maximus records state their own length in units of 20 bytes: 9 * 20 = 180.
    EXPECT_EQ(got.length_units, 9);
    EXPECT_EQ(got.word164, 2);
    EXPECT_EQ(got.word140, 0xFFFE);
  }
  // The other four formats store a length byte in front of the name, 8 for "New User".
  if (format != UserFormat::maximus && format != UserFormat::pcb) {
    EXPECT_EQ(got.length_byte, 8);
  }

  // A fresh object has no state from the add, so finding the user proves that the record on disk
  // is complete.
  auto again = make_user(format);
  again->handle = file.handle();
  EXPECT_TRUE(again->find("NEW USER", nullptr, false));
  EXPECT_EQ(again->found_index, number);
}

TEST_P(YUserFormat, AddedNameIsCutToItsField) {
  const UserFormat format = GetParam();
  DiskFile file("");
  const std::string long_name = "Abcdefghij Klmnopqrst Uvwxyzabcd Efghijkl";  // 41 characters
  // At 35 characters the name ends in "Uvwxyzabcd Ef", at 25 in "Uvw".
  const std::string cut = long_name.substr(0, name_limit(format));
  auto u = make_user(format);
  u->handle = file.handle();
  ASSERT_TRUE(u->add(long_name.c_str()));
  EXPECT_EQ(std::string(u->name), cut);
  // Maximus had no record to learn its length from: it writes 240 bytes.
  const size_t size = format == UserFormat::maximus ? 240 : UserFileBuilder(format).record_size();
  EXPECT_EQ(file.contents().size(), size);
  EXPECT_EQ(parse_user_record(format, file.contents(), 0, size).name, cut);
  // In an empty file Maximus numbering starts at 1, while the other formats report record position
  // 0.
  EXPECT_EQ(u->found_index, format == UserFormat::maximus ? 1u : 0u);
  EXPECT_TRUE(u->find(cut.c_str(), nullptr, false));
}

TEST_P(YUserFormat, DamagedFilesAreReadCleanly) {
  const UserFormat format = GetParam();
  const size_t size = UserFileBuilder(format).record_size();
  const std::string whole = UserFileBuilder(format).add(user(format, "John Doe", 0)).bytes();
  struct Case {
    const char* label;
    std::string bytes;
    int32_t records;
    bool john_found;
  };
  const Case cases[] = {
      {"empty file", "", 0, false},
      {"one short record", whole.substr(0, size - 1), 0, false},
      {"truncated last record", whole + user_record(format, user(format, "Joan Jett", 1), size).substr(0, size - 10), 1,
       true},
      {"trailing bytes", whole + std::string(7, 'J'), 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DiskFile file(c.bytes);
    auto u = make_user(format);
    u->handle = file.handle();
    EXPECT_EQ(u->find("John Doe", nullptr, false), c.john_found);
    EXPECT_EQ(u->records, c.records);
    // The partial record may already contain Joan's name, but only whole records count, so neither
    // an exact nor a wildcard search may report it.
    EXPECT_FALSE(u->find("Joan Jett", nullptr, false));
    EXPECT_FALSE(u->find_wild("joan*", nullptr));
    // A new user takes the place of the partial record.
    ASSERT_TRUE(u->add("Joan Jett"));
    EXPECT_EQ(u->current, c.records);
    // With no whole record to learn from, Maximus writes its default 240 bytes; after one whole
    // record it follows that record's length.
    const size_t written = format == UserFormat::maximus && c.records == 0 ? 240 : size;
    // The new record starts right after the last whole one and is longer than the leftover, so no
    // stray bytes remain behind it.
    EXPECT_EQ(file.contents().size(), c.records * size + written);
    EXPECT_TRUE(u->find("Joan Jett", nullptr, false));
    EXPECT_EQ(u->find("John Doe", nullptr, false), c.john_found);
  }
}

TEST_P(YUserFormat, NamesThatOverrunTheirField) {
  const UserFormat format = GetParam();
  const std::string long_name = "Abcdefghij Klmnopqrst Uvwxyzabcd Efghijkl";
  UserFields u1 = user(format, long_name, 0);
  u1.length_byte = 200;     // length-prefixed forms: more than the field holds
  u1.unterminated = true;   // Maximus: no terminator in the field
  DiskFile file(UserFileBuilder(format).add(u1).bytes());
  auto u = make_user(format);
  u->handle = file.handle();
  ASSERT_TRUE(u->seek(0));
  // seek(0) only sets the position; read_next then loads record 0, where the damaged length or the
  // missing terminator has to be limited to the field.
  EXPECT_TRUE(u->read_next());
  const size_t limit = name_limit(format);
  EXPECT_EQ(strlen(u->name), limit);
  EXPECT_EQ(std::string(u->name), long_name.substr(0, limit));
  const std::string stored = u->name;
  EXPECT_TRUE(u->find(stored.c_str(), nullptr, false));
  // The field never held all 41 characters, so the full name must not match the shortened one.
  EXPECT_FALSE(u->find(long_name.c_str(), nullptr, false));
}

INSTANTIATE_TEST_SUITE_P(Formats, YUserFormat, ::testing::ValuesIn(kAllFormats), format_name);

// ---- Maximus ----------------------------------------------------------------------

TEST(MaximusUser, RecordLengthComesFromTheFirstRecord) {
  struct Case {
    const char* label;
    size_t file_record;
    int units;
    int32_t recsize;
  };
  const Case cases[] = {
      {"180-byte records", 180, 9, 180},
      {"240-byte records", 240, 12, 240},
      {"zero means 180", 180, 0, 180},
      {"a length too short for the fields is 180", 180, 1, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // c.file_record is the real spacing of the records, while c.units is what they claim. In the
    // last two cases these disagree, and reading must still use 180.
    UserFileBuilder b(UserFormat::maximus, c.file_record);
    for (uint16_t i = 0; i < 3; ++i) {
      UserFields f;
      f.name = "User " + std::to_string(i);
      // The users are numbered 1, 40 and 3. With the highest in the middle, numbering the next
      // user from the last record would give 4 instead of 41.
      f.user_number = static_cast<uint16_t>(i == 1 ? 40 : i + 1);
      f.length_units = c.units;
      b.add(f);
    }
    DiskFile file(b.bytes());
    MaximusUser u;
    // 240 is only the starting value; the first search replaces it with the length taken from
    // record 0.
    EXPECT_EQ(u.recsize, 240);
    u.handle = file.handle();
    // The match is the last record, so the search passes user 40 on the way and highest_user is
    // known before the add.
    ASSERT_TRUE(u.find("user 2", nullptr, false));
    EXPECT_EQ(u.recsize, c.recsize);
    EXPECT_EQ(u.records, 3);
    EXPECT_EQ(u.found_index, 3u);
    EXPECT_EQ(u.highest_user, 40);
    ASSERT_TRUE(u.add("User 3"));
    EXPECT_EQ(u.found_index, 41u);
    EXPECT_EQ(file.contents().size(), 4 * c.file_record);
    UserFields got = parse_user_record(UserFormat::maximus, file.contents(), 3, c.file_record);
    EXPECT_EQ(got.user_number, 41);
    // The new record states the length in use, so it carries 9 even where the existing ones said 0
    // or 1.
    EXPECT_EQ(got.length_units, static_cast<int>(c.recsize / 20));
  }
}

// ---- Ezycom ------------------------------------------------------------------------

TEST(EzycomUser, ExtensionRecordFollowsTheVersion) {
  struct Case {
    int version;
    size_t length;
  };
  // The extension record grows at version 110: 109 still uses 192 bytes and 110 uses 320, so the
  // pair checks both sides of the change.
  for (const Case& c : {Case{102, 192}, Case{109, 192}, Case{110, 320}}) {
    SCOPED_TRACE(c.version);
    DiskFile users(UserFileBuilder(UserFormat::ezycom).add(user(UserFormat::ezycom, "John Doe", 0)).bytes());
    // The new user's extension slot holds leftovers that must be cleared.
    std::string ext_before = ezycom_ext_file(c.length, {4, 9});
    DiskFile ext(ext_before, "usersext.bbs");
    EzycomUser u;
    u.version = c.version;
    u.handle = users.handle();
    u.usersext_handle = ext.handle();
    EXPECT_EQ(u.ext_size(), static_cast<int32_t>(c.length));
    ASSERT_TRUE(u.add("New User"));
    EXPECT_EQ(u.found_index, 1u);
    std::string ext_after = ext.contents();
    // The file already had two slots for one user, so the add must overwrite slot 1 and not append
    // a third.
    ASSERT_EQ(ext_after.size(), 2 * c.length);
    EXPECT_EQ(ext_after.substr(0, c.length), ext_before.substr(0, c.length));
    EXPECT_EQ(ext_after.substr(c.length), std::string(c.length, '\0'));
  }
}

TEST(EzycomUser, PostedCountLivesInTheExtension) {
  DiskFile users(UserFileBuilder(UserFormat::ezycom)
                     .add(user(UserFormat::ezycom, "John Doe", 0))
                     .add(user(UserFormat::ezycom, "Joan Jett", 1))
                     .add(user(UserFormat::ezycom, "Only In Users", 2))
                     .bytes());
  DiskFile ext(ezycom_ext_file(192, {4, 9}), "usersext.bbs");
  EzycomUser u;
  u.handle = users.handle();
  ASSERT_TRUE(u.find("joan jett", nullptr, false));
  EXPECT_FALSE(u.add_posted(3));  // no extension file lent
  u.usersext_handle = ext.handle();
  EXPECT_TRUE(u.add_posted(3));
  // Joan is record 1, whose extension count was 9, so adding 3 gives 12. John's 4 must stay as it
  // is.
  EXPECT_EQ(ezycom_ext_posted(ext.contents(), 1, 192), 12);
  EXPECT_EQ(ezycom_ext_posted(ext.contents(), 0, 192), 4);
  // A user whose extension record is missing gets none made up.
  ASSERT_TRUE(u.find("Only In Users", nullptr, false));
  // The extension file has two records and this user is number 2, counting from 0. The update
  // fails and the file is not extended.
  EXPECT_FALSE(u.add_posted(1));
  EXPECT_EQ(ext.contents().size(), 2 * 192u);
}

// ---- RemoteAccess 2 -------------------------------------------------------------------

TEST(RA2User, AddWritesIndexAndExtension) {
  DiskFile users(UserFileBuilder(UserFormat::ra2).add(user(UserFormat::ra2, "John Doe", 0)).bytes());
  // Each companion file starts with one record of filler, 8 bytes of index and 200 of extension,
  // so the new user's entries must land at offsets 8 and 200.
  DiskFile idx(std::string(8, 'i'), "usersidx.bbs");
  DiskFile xi(std::string(200, 'x'), "usersxi.bbs");
  RA2User u;
  u.handle = users.handle();
  u.usersidx_handle = idx.handle();
  u.usersxi_handle = xi.handle();
  // Through the base type, as a driver holding any user object calls it.
  YUser& base = u;
  ASSERT_TRUE(base.add("New User"));
  EXPECT_EQ(u.found_index, 1u);
  // The index stores a CRC of the upper-cased name, so "New User" is hashed as "NEW USER". The
  // entry holds it twice because a new user's handle is the same as the name.
  const uint32_t crc = strcrc32("NEW USER", false, 0xFFFFFFFFu);
  const std::string index = idx.contents();
  ASSERT_EQ(index.size(), 16u);
  EXPECT_EQ(index.substr(0, 8), std::string(8, 'i'));
  EXPECT_EQ(le32_at(index, 8), crc);
  EXPECT_EQ(le32_at(index, 12), crc);
  EXPECT_EQ(xi.contents(), std::string(200, 'x') + std::string(200, '\0'));

  // Without companion files only USERS.BBS grows.
  RA2User plain;
  plain.handle = users.handle();
  ASSERT_TRUE(plain.add("Third User"));
  EXPECT_EQ(plain.found_index, 2u);
  EXPECT_EQ(idx.contents().size(), 16u);
  // Three records of 1016 bytes: both objects appended through the same lent handle.
  EXPECT_EQ(users.contents().size(), 3 * 1016u);
}

// ---- PCBoard ------------------------------------------------------------------------------

TEST(PcbUser, ConferenceFlagInUsersAndUsersInf) {
  const UsersInfLayout layout{200, 2, 300};
  // The number links a user to a USERS.INF record, counting from 1, with 0 for none. JOHN DOE is
  // record 1 in USERS but number 3 here, so using the USERS position would hit the wrong record.
  auto pcb_user = [](const char* name, uint32_t inf) {
    UserFields f;
    f.name = name;
    f.usersinf_number = inf;
    return f;
  };
  const std::string users_before =
      UserFileBuilder(UserFormat::pcb).add(pcb_user("SAM SPADE", 1)).add(pcb_user("JOHN DOE", 3))
          .add(pcb_user("NO INF RECORD", 0)).add(pcb_user("LYING NUMBER", 0xFFFFFFFFu)).bytes();
  const std::string inf_before = usersinf_file(layout, 3);
  DiskFile users(users_before, "USERS");
  DiskFile inf(inf_before, "USERS.INF");
  PcbUser u;
  u.handle = users.handle();
  u.usersinf_handle = inf.handle();
  const std::string head = inf_before.substr(0, 16);
  u.set_usersinf(reinterpret_cast<const uint8_t*>(head.data()), static_cast<int32_t>(layout.first()));

  // One call sets the mail-waiting flag in USERS and the bit for conference 11 in USERS.INF. The
  // checks on bit 10 and on record 1 catch a write that is off by one bit or one record.
  EXPECT_TRUE(u.update_conference_flag("john doe", 11, true));
  EXPECT_TRUE(parse_user_record(UserFormat::pcb, users.contents(), 1, 400).mail_waiting);
  EXPECT_FALSE(parse_user_record(UserFormat::pcb, users.contents(), 0, 400).mail_waiting);
  EXPECT_TRUE(usersinf_bit(inf.contents(), layout, 3, 11));
  EXPECT_FALSE(usersinf_bit(inf.contents(), layout, 3, 10));
  EXPECT_FALSE(usersinf_bit(inf.contents(), layout, 1, 11));

  EXPECT_TRUE(u.update_conference_flag("JOHN DOE", 11, false));
  // Clearing must undo exactly what setting did, so both files are compared whole with their
  // starting contents.
  EXPECT_EQ(users.contents(), users_before);
  EXPECT_EQ(inf.contents(), inf_before);

  // Nobody of that name: nothing changes.
  EXPECT_FALSE(u.update_conference_flag("NOBODY", 11, true));
  // No USERS.INF number: only USERS changes.
  EXPECT_TRUE(u.update_conference_flag("NO INF RECORD", 3, true));
  EXPECT_TRUE(parse_user_record(UserFormat::pcb, users.contents(), 2, 400).mail_waiting);
  EXPECT_EQ(inf.contents(), inf_before);
  // A head without a record size (USERS.INF was missing at start-up).
  u.set_usersinf(nullptr, 0);
  // Without a record size no place in USERS.INF can be worked out, so only USERS is updated, and
  // that still counts as success.
  EXPECT_TRUE(u.update_conference_flag("SAM SPADE", 3, true));
  EXPECT_TRUE(parse_user_record(UserFormat::pcb, users.contents(), 0, 400).mail_waiting);
  EXPECT_EQ(inf.contents(), inf_before);
  // A USERS.INF that ends before the user's record, and places far beyond
  // any file from a lying record number and record size.
  u.set_usersinf(reinterpret_cast<const uint8_t*>(head.data()), static_cast<int32_t>(layout.first()) + 10000);
  // Moving the start of the records up by 10000 puts John's record past the end of the file, so
  // the call fails instead of extending it.
  EXPECT_FALSE(u.update_conference_flag("JOHN DOE", 3, true));
  std::string lying_head = head;
  // Record number and record size are now both 0xFFFFFFFF. Their product, about 1.8e19, is more
  // than a signed 64-bit offset can hold, so the place must be rejected before it can wrap round
  // to a valid one.
  lying_head.replace(12, 4, "\xFF\xFF\xFF\xFF");
  u.set_usersinf(reinterpret_cast<const uint8_t*>(lying_head.data()), INT32_MAX);
  EXPECT_FALSE(u.update_conference_flag("LYING NUMBER", 2047, true));
  EXPECT_EQ(inf.contents(), inf_before);
}
