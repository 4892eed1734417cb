// The first-run installation: detecting other mail software in a directory
// tree made here (by the files each program keeps, in the install directory
// or where its environment variable points), the main file it writes, the
// questions answered with scripted keys, and the new main file read back by
// the configuration reader without an unknown keyword.

#include "app/config/first_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config_cache_fixture.h"
#include "support/keyboard_fixture.h"
#include "yall/checksum.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/platform/console.h"
#include "yall/video.h"
#include "yall/window_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Every variable the detection reads.
const char* const kDetectVariables[] = {"DUTCHIE", "EZY",      "FASTECHO", "FIDOPCB",  "FMAIL",   "IMAIL",
                                        "PCBOARD", "POPCMDLINE", "RA",     "QFRONT",   "RAECHO",  "TIMED",
                                        "TM",      "WMAIL",    "XM",       "FD",       "GE",      "IM",
                                        "LORA",    "LORABBS",  "MAXIMUS",  "QUICKBBS", "QBBS",    "SQUISH",
                                        "SUPERBBS", "SBBS",    "DBRIDGE",  "DB"};

class FirstRun : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    for (const char* name : kDetectVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    platform::set_key_source(&keys_);
    window_test::reset_windows();
    window_test::pattern_screen(25, 80);
    SetAreaFileDispatch(RecordAreaFile);
    area_files().clear();
  }
  void TearDown() override {
    ClearStuffedKeys();
    window_test::reset_windows();
    platform::set_key_source(nullptr);
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    CacheTest::TearDown();
  }

  // The AREAFILE lines that reached the other programs' readers: program
  // word checksum and text.
  static std::vector<std::pair<uint16_t, std::string>>& area_files() {
    static std::vector<std::pair<uint16_t, std::string>> seen;
    return seen;
  }
  static void RecordAreaFile(uint16_t key, char* rest) { area_files().emplace_back(key, rest); }

  std::string Dir(const std::string& name) {
    const std::string path = home() + name;
    platform::make_directory(path);
    return path;
  }
  void Touch(const std::string& path) { dir_.write(path.substr(dir_.path().size() + 1), ""); }

  Lines MainLines() const {
    Lines lines;
    std::istringstream in(TempDir::read(main_path()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Types the script: "{Esc}", "{Enter}" and "{BS}" are keys, anything else
  // is typed. A few Esc presses wait behind it in the key source, so that a
  // script that leaves a question open cannot hang the test.
  void Script(const std::string& keys) {
    keys_.clear();
    keyboard_test::stuff_script(keys);
    for (int i = 0; i < 3; ++i) keys_.push(0x1B, 0x1B);
  }
  bool ScriptEnded() const { return keyboard_state.queue == nullptr && keys_.pending() == 3; }

  // -INSTALL as start-up runs it: detection, the configuration read from
  // the new main file, the questions.
  int Install(const std::string& dir, const std::string& keys) {
    DetectSoftware(dir.c_str());
    int32_t force = 1;
    EXPECT_EQ(LoadConfiguration(force), 1);
    Script(keys);
    return AskFirstRunQuestions();
  }

  platform::ScriptedKeySource keys_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FirstRun, NothingFoundLeavesOnlyTheAreaPath) {
  const std::string dir = Dir("empty");
  DetectSoftware(dir.c_str());
  EXPECT_EQ(MainLines(), Lines{"AREAPATH " + dir});
  EXPECT_EQ(std::string(g_config->area_dir), dir + "/");
  EXPECT_EQ(output(),
            "\nPlease wait while Yelvar is detecting your software."
            "\nSorry, could not find any supported software. Try another path.\n");
}

TEST_F(FirstRun, ProgramsAreFoundByTheirFilesInTheInstallDirectory) {
  const std::string dir = Dir("mail");
  const std::string d = dir + "/";
  for (const char* file : {"fastecho.cfg", "CONFIG.RA", "CONFIG.PRO", "SETUP.GE", "FD.SYS", "FD.EXE",
                           "INTRECHO.EXE", "SYSMSG.DAT", "MAX.PRM", "SQUISH.CFG", "AREADESC.ME2", "CONFIG.BBS",
                           "SCONFIG.BBS", "DBRIDGE.PRM", "AREAS.BBS"})
    Touch(d + file);
  DetectSoftware(dir.c_str());
  const Lines want = {
      "AREAPATH " + dir,
      "AREAFILE Fastecho " + d,
      "AREAFILE ProBoard " + d,
      "AREAFILE RemoteAccess " + d,
      "AREAFILE GEcho " + d,
      "AREAFILE FrontDoor " + d,
      "AREAFILE InterMail " + d,
      "AREAFILE LoraBBS " + d,
      "AREAFILE Maximus " + d,
      "AREAFILE Squish " + d,
      "AREAFILE ME2 " + d + "AREADESC.ME2 " + d + "AREAS.BBS",
      "AREAFILE QuickBBS " + d,
      "AREAFILE SuperBBS " + d,
      "AREAFILE D'Bridge " + d,
  };
  EXPECT_EQ(MainLines(), want);
  EXPECT_NE(output().find("\nFound Fastecho.\nFound ProBoard."), std::string::npos) << output();
  EXPECT_NE(output().find("\nFound InterMail and/or InterEcho."), std::string::npos);
  EXPECT_EQ(output().find("Sorry"), std::string::npos);
}

TEST_F(FirstRun, FrontDoorNeedsBothOfItsFilesAndAreasBbsStandsAloneWithoutMe2) {
  const std::string dir = Dir("mail");
  Touch(dir + "/FD.SYS");
  Touch(dir + "/AREAS.BBS");
  DetectSoftware(dir.c_str());
  EXPECT_EQ(MainLines(), (Lines{"AREAPATH " + dir, "AREAFILE AreasBBS " + dir + "/AREAS.BBS"}));
  EXPECT_NE(output().find("\nFound AREAS.BBS."), std::string::npos);
}

TEST_F(FirstRun, EnvironmentVariablesPointToTheProgramsDirectories) {
  const std::string ezy = Dir("ezy");
  const std::string fd = Dir("fd");
  const std::string lora = Dir("lora");
  const std::string lorabbs = Dir("lorabbs");
  const std::string max = Dir("max");
  const std::string squish = Dir("squish");
  Touch(ezy + "/CONSTANT.EZY");
  Touch(fd + "/SETUP.FD");
  Touch(lora + "/SYSMSG.DAT");
  Touch(lorabbs + "/SYSMSG.DAT");
  Touch(max + "/MAX.PRM");
  Touch(squish + "/SQUISH.CFG");
  setenv("EZY", (ezy + " /X").c_str(), 1);  // options behind the directory
  setenv("FD", fd.c_str(), 1);
  setenv("LORA", lora.c_str(), 1);
  setenv("LORABBS", lorabbs.c_str(), 1);  // the later variable wins
  setenv("MAXIMUS", (max + "/max.prm").c_str(), 1);  // a file: its directory counts
  setenv("SQUISH", squish.c_str(), 1);     // Maximus's directory has no SQUISH.CFG
  DetectSoftware("");
  const Lines want = {
      "AREAFILE Ezycom " + ezy + "/",
      "AREAFILE FrontDoor " + fd + "/",
      "AREAFILE LoraBBS " + lorabbs + "/",
      "AREAFILE Maximus " + max + "/",
      "AREAFILE Squish " + squish + "/squish.cfg",
  };
  EXPECT_EQ(MainLines(), want);
}

TEST_F(FirstRun, AnExistingMainFileIsKeptAsTheBackup) {
  write("yelvar.cfg", "USERNAME Old\n");
  write("yelvar.bak", "older\n");
  DetectSoftware(Dir("empty").c_str());
  EXPECT_EQ(TempDir::read(home() + "yelvar.bak"), "USERNAME Old\n");
  EXPECT_EQ(output().rfind("\nWARNING: Existing YELVAR.CFG renamed to YELVAR.BAK!!!", 0), 0u) << output();
}

TEST_F(FirstRun, AMainFileThatCannotBeCreatedSkipsTheDetection) {
  copy_bounded(g_config->main_file, (home() + "missing/yelvar.cfg").c_str(), sizeof g_config->main_file);
  Touch(Dir("mail") + "/AREAS.BBS");
  DetectSoftware((home() + "mail").c_str());
  EXPECT_EQ(output(), "\nPlease wait while Yelvar is detecting your software.\n");
  EXPECT_EQ(AskFirstRunQuestions(), 0);
}

TEST_F(FirstRun, TheQuestionsCompleteTheConfigurationAndTheFileReadsBack) {
  // Answers are short (77 characters at most): the netmail directory and the
  // area list are named relative to the working directory, the home one.
  struct WorkingDirectory {
    std::string saved = platform::current_directory();
    ~WorkingDirectory() { platform::change_directory(saved); }
  } working_directory;
  ASSERT_EQ(platform::change_directory(home()), 0);
  Dir("net");
  const std::string dir = Dir("mail");
  Touch(dir + "/FASTECHO.CFG");
  ASSERT_EQ(Install(dir, "Tesx{BS}t Sysop{Enter}2:5020/100{Enter}net{Enter}mail/areas.bbs{Enter}"), 0);
  EXPECT_TRUE(ScriptEnded());
  const Lines want = {
      "AREAPATH " + dir,
      "AREAFILE Fastecho " + dir + "/",
      "USERNAME Test Sysop",
      "ADDRESS 2:5020/100",
      "AREADEF NETMAIL \"Netmail\" 0 Net Opus net",
      "AREAFILE AreasBBS mail/areas.bbs",
  };
  EXPECT_EQ(MainLines(), want);

  // The answers are in force at once.
  ASSERT_EQ(g_config->user_names.count, 1);
  EXPECT_STREQ(g_config->user_names[0].name, "Test Sysop");
  ASSERT_EQ(g_config->aka_list.count, 1);
  EXPECT_EQ(g_config->aka_list[0].address.net, 5020);
  ASSERT_EQ(g_area_catalog->count, 1u);
  const ymo_area& area = *g_area_catalog->areas[0]->driver;
  EXPECT_STREQ(area.echoid(), "NETMAIL");
  EXPECT_STREQ(area.description(), "Netmail");
  EXPECT_EQ(area.format, static_cast<uint32_t>(kFormatOpus));
  EXPECT_TRUE(AttrEqual(area.attributes, g_config->attr_net));
  const std::vector<std::pair<uint16_t, std::string>> readers = {
      {keyword_crc("FASTECHO"), dir + "/"},
      {keyword_crc("AREASBBS"), "mail/areas.bbs"},
  };
  EXPECT_EQ(area_files(), readers);

  // The next start reads the new file without a complaint.
  NewStart();
  SetAreaFileDispatch(RecordAreaFile);
  const uint32_t before = errors();
  EXPECT_EQ(Load(), 1);
  EXPECT_EQ(errors(), before) << output();
  EXPECT_EQ(output().find("Unknown keyword"), std::string::npos) << output();
  EXPECT_EQ(g_config->user_names.count, 1);
  EXPECT_EQ(g_area_catalog->count, 1u);
}

TEST_F(FirstRun, GivingUpEndsTheQuestionsWithTheLinesSoFar) {
  struct Row {
    const char* label;
    const char* keys;
    Lines written;  // behind the AREAPATH line
  };
  const Row rows[] = {
      {"Esc at the name", "Test{Esc}", {}},
      {"an empty name", "{Enter}", {}},
      {"a name erased", "ab{BS}{BS}{Enter}", {}},
      {"Esc at the address", "Test Sysop{Enter}{Esc}", {"USERNAME Test Sysop"}},
      {"Esc at the area list", "Test Sysop{Enter}1:2/3{Enter}/net{Enter}{Esc}",
       {"USERNAME Test Sysop", "ADDRESS 1:2/3", "AREADEF NETMAIL \"Netmail\" 0 Net Opus /net"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    NewStart();
    SetAreaFileDispatch(RecordAreaFile);
    const std::string dir = Dir("empty");
    EXPECT_EQ(Install(dir, row.keys), -1);
    EXPECT_TRUE(ScriptEnded());
    Lines want = {"AREAPATH " + dir};
    want.insert(want.end(), row.written.begin(), row.written.end());
    EXPECT_EQ(MainLines(), want);
    ClearStuffedKeys();
    keys_.clear();
  }
}

TEST_F(FirstRun, OnlyWhatIsMissingIsAsked) {
  // Name, address and an area come from the file; the formats in use ask
  // for their directories when those are empty.
  const std::string jam = Dir("jam");
  write("yelvar.cfg",
        "USERNAME Test Sysop\nADDRESS 2:5020/100\n"
        "AREADEF FIDO.TEST \"Test\" 0 Echo Jam " + jam + "/fidotest\n");
  int32_t force = 1;
  ASSERT_EQ(LoadConfiguration(force), 1);
  g_config->jam_dir[0] = 0;
  g_area_catalog->formats |= kFormatPcb;
  Script("/jam{Enter}/pcb{Enter}");
  EXPECT_EQ(AskFirstRunQuestions(), 0);
  EXPECT_TRUE(ScriptEnded());
  EXPECT_EQ(MainLines(), (Lines{"USERNAME Test Sysop", "ADDRESS 2:5020/100",
                                "AREADEF FIDO.TEST \"Test\" 0 Echo Jam " + jam + "/fidotest", "JAMPATH /jam",
                                "PCBOARDPATH /pcb"}));
  EXPECT_STREQ(g_config->jam_dir, "/jam/");
  EXPECT_STREQ(g_config->pcboard_dir, "/pcb/");

  // With nothing missing nothing is asked.
  Script("");
  EXPECT_EQ(AskFirstRunQuestions(), 0);
  EXPECT_TRUE(ScriptEnded());
}

TEST_F(FirstRun, AnAnswerHoldsAtMostItsMaximum) {
  Script(std::string(90, 'x') + "{Enter}");
  char answer[kInstallAnswerMax + 1];
  EXPECT_EQ(AskInstallLine("Please enter your name:", answer, kInstallAnswerMax), 0);
  EXPECT_EQ(std::string(answer), std::string(kInstallAnswerMax, 'x'));
  // The question's window is gone again.
  EXPECT_EQ(window_manager.active, nullptr);

  Script("abc{Esc}");
  EXPECT_EQ(AskInstallLine("Please enter your name:", answer, kInstallAnswerMax), -1);
  EXPECT_STREQ(answer, "");
  Script("{Enter}");
  EXPECT_EQ(AskInstallLine("Please enter your name:", answer, kInstallAnswerMax), 1);
}

}  // namespace
