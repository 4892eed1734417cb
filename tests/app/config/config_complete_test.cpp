// The completion of a configuration read from its files: directories left
// empty, the Squish user directory from the environment, file names
// resolved against their directories, variables expanded, the export-list
// check, the import character set and the character-set compile.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "config_cache_fixture.h"
#include "yall/paths.h"

namespace {

// Sets or unsets environment variables for one scope, restoring them after.
class EnvScope {
 public:
  // Values go back newest first, so a name set twice ends with what it held before the first call:
  // for A, then set to B, then to C, the entries are A and B, and B is restored before A.
  ~EnvScope() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }
  // A null value unsets the variable. The old value is copied before the change, as the text
  // getenv points to may not outlive it, and a missing variable is kept as nullopt so that it is
  // unset again, not left empty.
  void set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }

 private:
  // One entry for each call of set, not for each name; the destructor relies on the order.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Both variables that can decide the Squish user directory are unset for each test, so the
// machine's own environment cannot change the results.
class Completion : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    env_.set("MAXIMUS", nullptr);
    env_.set("SQUISH", nullptr);
  }
  // The lines as the main file, loaded from source.
  void LoadLines(const std::string& lines) {
    // Level 1 forces a read from the source, so Load must return 1. The output is cleared first
    // and then holds this load's text alone. A failed assertion here leaves only this helper; the
    // calling test goes on.
    write("yelvar.cfg", lines);
    output().clear();
    ASSERT_EQ(Load(1), 1);
  }

  // Restored when the fixture object is destroyed, which is after TearDown.
  EnvScope env_;
};

TEST_F(Completion, EmptyDirectoriesTakeTheDirectoryTheyBelongUnder) {
  const std::string h = home();
  LoadLines("");
  const ConfigRecord& r = *g_config;
  for (const char* dir : {r.temp_dir, r.area_dir, r.inbound_dir, r.sound_dir, r.random_text_dir, r.template_dir,
                          r.hudson_dir, r.swap_dir, r.hudson_user_dir, r.yelvbase_dir, r.jam_dir,
                          r.yelvbase_user_dir, r.squish_user_dir})
    EXPECT_EQ(std::string(dir), h);

  // A fresh record, so no directory filled in by the load above passes for a configured one. The
  // reference r belongs to the dropped record; from here on the checks go through g_config.
  NewStart();
  LoadLines("TEMPDIR /t\nHUDSONPATH /h\nAREAPATH /a\n");
  EXPECT_STREQ(g_config->swap_dir, "/t/");
  EXPECT_STREQ(g_config->hudson_user_dir, "/h/");
  EXPECT_STREQ(g_config->yelvbase_dir, "/h/");
  EXPECT_STREQ(g_config->jam_dir, "/h/");
  EXPECT_STREQ(g_config->yelvbase_user_dir, "/h/");
  EXPECT_STREQ(g_config->squish_user_dir, "/a/");
  // The inbound directory follows none of the three given paths and still falls back to home.
  EXPECT_EQ(std::string(g_config->inbound_dir), h);

  NewStart();
  LoadLines("HUDSONPATH /h\nYELVBASEPATH /y\nJAMPATH /j\nSWAPDIR /s\n");
  // The user directory follows YELVBASEPATH when that is given, and HUDSONPATH only through it, as
  // in the load before.
  EXPECT_STREQ(g_config->yelvbase_user_dir, "/y/");
  EXPECT_STREQ(g_config->jam_dir, "/j/");
  EXPECT_STREQ(g_config->swap_dir, "/s/");
  EXPECT_EQ(std::string(g_config->temp_dir), h);
}

TEST_F(Completion, TheSquishUserDirectoryComesFromTheEnvironment) {
  const std::string max = home() + "max";
  platform::make_directory(max);
  struct Row {
    const char* label;
    const char* maximus;  // null: unset
    const char* squish;
    const char* lines;
    std::string want;
  };
  // A configured line wins over both variables. MAXIMUS, when set, shuts out SQUISH even if it
  // names no directory, and the result is then empty. The area directory counts only when both are
  // unset.
  const Row rows[] = {
      {"configured", max.c_str(), "/sq", "SQUISHUSERFILEDIR /mine\n", "/mine/"},
      {"MAXIMUS names a directory", max.c_str(), "/sq", "", max + "/"},
      {"MAXIMUS names none: empty", "/no/such/dir", "/sq", "", ""},
      {"SQUISH without MAXIMUS", nullptr, "/sq", "", "/sq/"},
      {"neither: the area directory", nullptr, nullptr, "AREAPATH /a\n", "/a/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Ends with each row, putting back the unset state the fixture made; it must be filled before
    // the load that reads it.
    EnvScope env;
    env.set("MAXIMUS", row.maximus);
    env.set("SQUISH", row.squish);
    NewStart();
    LoadLines(row.lines);
    EXPECT_EQ(std::string(g_config->squish_user_dir), row.want);
  }
}

TEST_F(Completion, TheDefaultLogFileIsInTheHomeDirectory) {
  LoadLines("AREAPATH /areas\n");
  EXPECT_EQ(std::string(g_config->log_path), home() + "yelvar.log");
}

TEST_F(Completion, FileNamesAreResolvedAgainstTheirDirectories) {
  EnvScope env;
  env.set("YLV_TEST_BASE", "/base");
  LoadLines(
      "AREAPATH /areas\n"
      "NODEINDEXDIR /nodes\n"
      "TEMPLATEDIR /tpl\n"
      "TEMPLATE reply.tpl \"Reply\"\n"
      "TEMPLATE /abs/other.tpl \"Other\"\n"
      "USERLISTSOURCE users.lst\n"
      "SEMAPHORE EXPORTLIST echotoss.log\n"
      "SEMAPHORE NETMAILSEM %YLV_TEST_BASE%/net.now\n"
      "SEMAPHORE SCANALLSEM scan.all\n"
      "SEMAPHORE EXITNOWSEM /tmp/exit.now\n"
      "SOUPAREALOG soup.log\n"
      "LOGTEXTFILE logs/run.log\n"
      "JAMPATH %YLV_TEST_BASE%/jam\n");
  const std::string h = home();
  const ConfigRecord& r = *g_config;
  EXPECT_EQ(std::string(r.main_file), h + "yelvar.cfg");
  EXPECT_EQ(std::string(r.keys_source.path), h + "yelvkeys.cfg");
  EXPECT_EQ(std::string(r.language_compiled), h + "yelvlang.yew");
  EXPECT_EQ(std::string(r.cache_file), h + "yelvar.yew");
  EXPECT_EQ(std::string(r.confirm_file), h + "yelvar.cfm");
  EXPECT_EQ(std::string(r.soup_toss_log), h + "soup.log");
  EXPECT_EQ(std::string(r.log_path), h + "logs/run.log");
  EXPECT_STREQ(r.userlist_file, "/nodes/users.lst");
  ASSERT_EQ(r.templates.count, 2);
  EXPECT_STREQ(r.templates[0].file, "/tpl/reply.tpl");
  EXPECT_STREQ(r.templates[1].file, "/abs/other.tpl");
  EXPECT_STREQ(r.sem_exportlist, "/areas/echotoss.log");
  EXPECT_STREQ(r.sem_netmail, "/base/net.now");
  EXPECT_EQ(std::string(r.sem_scan_all), h + "scan.all");
  EXPECT_STREQ(r.sem_exit, "/tmp/exit.now");
  // A semaphore that was not configured stays empty and does not turn into the bare name of a
  // directory.
  EXPECT_STREQ(r.sem_echomail, "");
  EXPECT_STREQ(r.sem_qwk_import, "");
  EXPECT_STREQ(r.jam_dir, "/base/jam/");
  EXPECT_EQ(std::string(r.main_source.path), h + "yelvar.cfg");
  EXPECT_EQ(r.main_source.time, file_time(main_path().c_str()));
  // Without this, two failed time lookups giving 0 would satisfy the comparison above.
  EXPECT_NE(r.main_source.time, 0u);
}

TEST_F(Completion, AnExportListOnTheJamEchomailListIsAConfigurationError) {
  struct Row {
    const char* label;
    const char* lines;
    int mute;
    uint32_t errors;
    int bells;
  };
  // The configured directory and the export list differ in letter case, yet count as the same
  // file. Muting silences the bell, but the error is still counted and the warning still written.
  const Row rows[] = {
      {"the same file", "JAMPATH c:\\jam\nSEMAPHORE EXPORTLIST C:\\JAM\\ECHOMAIL.JAM\n", 0, 1, 1},
      {"muted", "JAMPATH c:\\jam\nSEMAPHORE EXPORTLIST C:\\JAM\\ECHOMAIL.JAM\n", 1, 1, 0},
      {"another file", "JAMPATH c:\\jam\nSEMAPHORE EXPORTLIST C:\\JAM\\EXPORT.LST\n", 0, 0, 0},
      {"no export list", "JAMPATH c:\\jam\n", 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    NewStart();
    bell_.bells = 0;
    run_options().mute = row.mute;
    // Only the difference is checked, so errors counted in earlier rows do not matter.
    const uint32_t before = errors();
    LoadLines(row.lines);
    EXPECT_EQ(errors() - before, row.errors);
    EXPECT_EQ(bell_.bells, row.bells);
    EXPECT_EQ(output().find("\n* Warning: SEMAPHORE EXPORTLIST must not be the same as ECHOMAIL.JAM!") !=
                  std::string::npos,
              row.errors == 1)
        << output();
  }
}

int g_compiles = 0;
int g_files_seen = 0;
void counting_compiler() {
  ++g_compiles;
  for (const CharsetTableEntry& e : g_config->charset_tables)
    if (e.file) ++g_files_seen;
}

// The compiler must run while the entries still hold their file names: it sees one, and after the
// load the pointer is null.
TEST_F(Completion, TheCharsetsAreCompiledAndTheirFileNamesFreed) {
  g_compiles = g_files_seen = 0;
  SetCharsetCompiler(counting_compiler);
  LoadLines("XLATLOCAL LATIN-1\nCHARSETPAIR IBMPC LATIN-1 latin.chs\n");
  EXPECT_EQ(g_compiles, 1);
  EXPECT_EQ(g_files_seen, 1);
  ASSERT_EQ(g_config->charset_tables.count, 1);
  EXPECT_EQ(g_config->charset_tables[0].file, nullptr);
  // With no XLATIMPORT line the import set is taken from XLATLOCAL.
  EXPECT_STREQ(g_config->import_charset, "LATIN-1");

  NewStart();
  LoadLines("XLATLOCAL LATIN-1\nXLATIMPORT CP850\n");
  EXPECT_STREQ(g_config->import_charset, "CP850");
  // The count runs on from the first load: the hook outlasts NewStart and is called even with no
  // CHARSETPAIR line.
  EXPECT_EQ(g_compiles, 2);
}

}  // namespace
