// Damaged caches: a cache cut short at any length, with any one byte
// changed, or whose counts claim more than the file holds (under a checksum
// that holds), is refused whole, leaves the configuration as it was, and
// the start reads the configuration files instead.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/config_cache_image.h"
#include "config_cache_fixture.h"
#include "yall/paths.h"

namespace {

class DamagedCache : public CacheTest {
 protected:
  // A small configuration that still reaches every part of the cache.
  void WriteGoodCache() {
    platform::make_directory(home() + "jam");
    write("yelvar.cfg",
          "ADDRESS 2:5020/100\n"
          "USERNAME Test Sysop\n"
          "ORIGIN An origin\n"
          "EDITTRIGGER btw by the way\n"
          "QWKCONFERENCE B1 Main FIDO.TEST\n"
          "AREARANGELIST Net NET*\n"
          "AREADEF FIDO.TEST \"Test\" 0 Echo Jam " + home() + "jam/fidotest\n"
          "GROUP FIDO.*\n"
          "ORIGIN Group origin\n"
          "ENDOFGROUP\n");
    ASSERT_EQ(Load(), 1);
    g_config->key_bindings.append().key = 0x3B00;
    g_config->key_macros.append().key = 0x3C00;
    SaveConfigCache();
    good_ = Bytes(cache_path());
    ASSERT_GT(good_.size(), static_cast<size_t>(kCacheHeaderSize + kConfigRecordSize));
    NewStart();
  }

  void WriteCache(const std::string& bytes) {
    FILE* f = std::fopen(cache_path().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // Nothing of a refused cache is left in the run's objects.
  void ExpectUntouched() {
    EXPECT_EQ(g_config->aka_list.count, 0);
    EXPECT_EQ(g_config->origins.count, 0);
    EXPECT_EQ(g_config->key_bindings.count, 0);
    EXPECT_EQ(g_config->key_macros.count, 0);
    EXPECT_STREQ(g_config->main_source.path, "");
    EXPECT_EQ(g_area_catalog->count, 0u);
    EXPECT_EQ(g_group_settings->group_count(), 0);
    EXPECT_EQ(g_qwk_setup->bbs_count(), 0);
    EXPECT_EQ(config_sources().count, 0);
  }

  // The offset of a list's count inside the record image.
  static size_t CountOffset(int32_t& (*count_of)(ConfigRecord&), const std::string& scratch) {
    ConfigRecord* r = YCALLOC(ConfigRecord, 1);
    count_of(*r) = 0x5A5A5A5A;
    {
      yfile out;
      EXPECT_TRUE(out.fopen(scratch.c_str(), "wb"));
      EXPECT_TRUE(WriteRecordImage(out, *r));
    }
    count_of(*r) = 0;
    YFREE(r);
    const std::string image = TempDir::read(scratch);
    const size_t at = image.find("\x5A\x5A\x5A\x5A");
    EXPECT_NE(at, std::string::npos);
    return at;
  }

  // The record image's place in the good cache.
  size_t ImageStart() const {
    uint32_t n = 0;
    std::memcpy(&n, good_.data() + kCacheHeaderSize, 4);  // little-endian host
    return kCacheHeaderSize + 4 + kCacheSourceRecordSize * static_cast<size_t>(n);
  }

  // The bytes with a dword replaced, under a checksum that holds: what the
  // reading of the parts must refuse on its own.
  static std::string WithDword(std::string bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    ResealCache(bytes);
    return bytes;
  }

  std::string good_;
};

TEST_F(DamagedCache, TheWholeCacheIsUsable) {
  WriteGoodCache();
  WriteCache(good_);
  int32_t force = 0;
  ASSERT_TRUE(ReadConfigCache(cache_path().c_str(), force));
  EXPECT_EQ(g_area_catalog->count, 1u);
  EXPECT_EQ(g_config->key_macros.count, 1);
}

TEST_F(DamagedCache, ACacheCutShortAtAnyLengthIsRefused) {
  WriteGoodCache();
  // Shortened in place, from the longest cut down: rewriting the file for
  // every length would cost a disk flush each time.
  WriteCache(good_);
  for (size_t length = good_.size(); length-- > 0;) {
    std::filesystem::resize_file(cache_path(), length);
    int32_t force = 0;
    if (ReadConfigCache(cache_path().c_str(), force)) {
      ADD_FAILURE() << "a cache of " << length << " of " << good_.size() << " bytes was used";
      break;
    }
  }
  ExpectUntouched();
}

TEST_F(DamagedCache, EverySingleByteChangeIsRefused) {
  WriteGoodCache();
  WriteCache(good_);
  // Changed in place and put back, one byte at a time, with the lowest,
  // the highest or all of its bits turned.
  FILE* f = std::fopen(cache_path().c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  const unsigned char flips[] = {0x01, 0x80, 0xFF};
  size_t used = 0;
  for (size_t at = 0; at < good_.size(); ++at) {
    std::fseek(f, static_cast<long>(at), SEEK_SET);
    std::fputc(static_cast<unsigned char>(good_[at]) ^ flips[at % 3], f);
    std::fflush(f);
    int32_t force = 0;
    if (ReadConfigCache(cache_path().c_str(), force)) ++used;
    std::fseek(f, static_cast<long>(at), SEEK_SET);
    std::fputc(static_cast<unsigned char>(good_[at]), f);
  }
  std::fclose(f);
  EXPECT_EQ(used, 0u) << "caches used of " << good_.size() << " changed ones";
  ExpectUntouched();
}

TEST_F(DamagedCache, BytesBehindTheAreaListAreRefused) {
  WriteGoodCache();
  std::string longer = good_.substr(0, good_.size() - 4) + std::string(4, '\0') + good_.substr(good_.size() - 4);
  ResealCache(longer);
  WriteCache(longer);
  int32_t force = 0;
  EXPECT_FALSE(ReadConfigCache(cache_path().c_str(), force));
  ExpectUntouched();
}

TEST_F(DamagedCache, AStartWithACacheCutShortReadsTheFiles) {
  WriteGoodCache();
  const size_t image = ImageStart();
  for (size_t length : {size_t{0}, size_t{100}, size_t{kCacheHeaderSize}, image + 5000, image + kConfigRecordSize,
                        good_.size() - 1}) {
    SCOPED_TRACE(length);
    NewStart();
    WriteCache(good_.substr(0, length));
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(errors(), 0u);
    EXPECT_EQ(g_area_catalog->count, 1u);
    EXPECT_EQ(g_config->aka_list.count, 1);
  }
}

struct ListRow {
  const char* name;
  int32_t& (*count)(ConfigRecord&);
};
#define LIST_ROW(field) {#field, [](ConfigRecord& r) -> int32_t& { return r.field.count; }}
const ListRow kListRows[] = {
    LIST_ROW(address_macros), LIST_ROW(aka_list),        LIST_ROW(aka_match_rules),  LIST_ROW(event_sounds),
    LIST_ROW(external_utils), LIST_ROW(file_aliases),    LIST_ROW(archive_exts),     LIST_ROW(freq_routes),
    LIST_ROW(gif_names),      LIST_ROW(extra_kludges),   LIST_ROW(mailing_lists),    LIST_ROW(path_map),
    LIST_ROW(origins),        LIST_ROW(robot_names),     LIST_ROW(taglines),         LIST_ROW(templates),
    LIST_ROW(twit_names),     LIST_ROW(twit_subjects),   LIST_ROW(user_names),       LIST_ROW(charset_tables),
    LIST_ROW(escape_tables),  LIST_ROW(key_bindings),    LIST_ROW(key_macros),       LIST_ROW(exclude_patterns),
    LIST_ROW(include_patterns), LIST_ROW(email_patterns), LIST_ROW(news_patterns),   LIST_ROW(pmscan_patterns),
    LIST_ROW(pmscan_exclude), LIST_ROW(pmscan_include),  LIST_ROW(echo_aliases),     LIST_ROW(scan_patterns),
    LIST_ROW(scan_exclude),   LIST_ROW(scan_include),
};
#undef LIST_ROW

TEST_F(DamagedCache, ACountLargerThanTheFileIsRefusedBeforeAnythingIsAllocated) {
  WriteGoodCache();
  const size_t image = ImageStart();
  const std::string scratch = home() + "image.tmp";
  for (const ListRow& row : kListRows) {
    const size_t at = image + CountOffset(row.count, scratch);
    for (uint32_t lie : {0x7FFFFFFFu, 0x00100000u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(std::string(row.name) + " " + std::to_string(lie));
      WriteCache(WithDword(good_, at, lie));
      int32_t force = 0;
      EXPECT_FALSE(ReadConfigCache(cache_path().c_str(), force));
    }
  }
  // The recorded-file count.
  for (uint32_t lie : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
    WriteCache(WithDword(good_, kCacheHeaderSize, lie));
    int32_t force = 0;
    EXPECT_FALSE(ReadConfigCache(cache_path().c_str(), force));
  }
  ExpectUntouched();

  // And a start reads the files instead.
  WriteCache(WithDword(good_, image + CountOffset(kListRows[0].count, scratch), 0x7FFFFFFFu));
  EXPECT_EQ(Load(), 1);
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(g_area_catalog->count, 1u);
}

TEST_F(DamagedCache, APatternListThatTheCacheNeverHoldsIsADamagedImage) {
  // A count of 1 fits in the file, but these lists are never written.
  WriteGoodCache();
  const size_t image = ImageStart();
  const std::string scratch = home() + "image.tmp";
  for (const char* name : {"exclude_patterns", "pmscan_patterns", "echo_aliases", "scan_include"}) {
    SCOPED_TRACE(name);
    const ListRow* row = nullptr;
    for (const ListRow& r : kListRows)
      if (std::strcmp(r.name, name) == 0) row = &r;
    ASSERT_NE(row, nullptr);
    WriteCache(WithDword(good_, image + CountOffset(row->count, scratch), 1));
    int32_t force = 0;
    EXPECT_FALSE(ReadConfigCache(cache_path().c_str(), force));
  }
  ExpectUntouched();
}

TEST_F(DamagedCache, ARecordSizeOfAnotherLayoutIsRefused) {
  WriteGoodCache();
  std::string bytes = good_;
  bytes[21] = static_cast<char>(bytes[21] + 1);  // the record size follows the two texts
  ResealCache(bytes);
  WriteCache(bytes);
  int32_t force = 0;
  EXPECT_FALSE(ReadConfigCache(cache_path().c_str(), force));
  EXPECT_EQ(force, 0);
  ExpectUntouched();
}

}  // namespace
