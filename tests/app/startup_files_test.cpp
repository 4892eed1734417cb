// The files start-up reads beside the configuration: the import list marks
// the areas it names, the address-macro file feeds its lines to the
// HEADERSHORTCUT handler (from FD's directory or the home directory), and
// D'Bridge's flag files are deleted.

#include "app/startup_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/area_definitions_fixture.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/platform/process.h"

namespace {

class StartupFiles : public AreaDefTest {
 protected:
  void SetUp() override {
    AreaDefTest::SetUp();
    copy_bounded(g_config->area_dir, home().c_str(), sizeof g_config->area_dir);
    load("AREADEF NETMAIL \"Netmail\" 0 NET JAM /jam/netmail\n"
         "AREADEF FIDO.TEST \"Test\" F ECHO JAM /jam/fidotest\n"
         "AREADEF FIDO.OTHER \"Other\" F ECHO JAM /jam/fidoother\n"
         "AREASEP SEP.ONE \"Separator\" 0 ECHO\n");
    ASSERT_EQ(list().count, 4u);
  }
  void TearDown() override {
    platform::set_environment("FD", nullptr);
    AreaDefTest::TearDown();
  }
  std::string home() const { return dir_.path() + "/"; }
  std::vector<uint16_t> marks() const {
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < g_area_catalog->count; ++i) out.push_back(g_area_catalog->areas[i]->marks);
    return out;
  }
  std::vector<std::string> macro_names() const {
    std::vector<std::string> out;
    for (const AddressMacro& m : g_config->address_macros) out.emplace_back(m.name);
    return out;
  }
};

TEST_F(StartupFiles, ImportListMarksTheNamedAreasInTheCurrentSet) {
  // Not configured, then configured but missing: nothing changes.
  ReadImportList();
  copy_bounded(g_config->sem_markareas, "import.lst", sizeof g_config->sem_markareas);
  ReadImportList();
  EXPECT_EQ(marks(), (std::vector<uint16_t>{0, 0, 0, 0}));

  // Blank and control-only lines are passed over (they must not end the
  // list); case is ignored, trailing blanks are cut, and an echo id longer
  // than 80 characters is cut there.
  write("import.lst", "fido.test   \r\n\r\n   \r\n\x01\r\n" + std::string(90, 'X') + "\r\nFIDO.OTHER\r\n");
  g_area_catalog->curmarkset = 3;
  ReadImportList();
  EXPECT_EQ(marks(), (std::vector<uint16_t>{0, 8, 8, 0}));
}

TEST_F(StartupFiles, AddressMacrosFromTheHomeDirectoryOrFd) {
  write("names.fd", "; a comment\r\n\r\n   js, John Smith, 2:5020/200, \"Hello\"   \r\n  ;indented comment\r\n"
                    "boss, Big Boss, 1:2/3\r\n");
  ReadAddressMacroFile();
  EXPECT_EQ(macro_names(), (std::vector<std::string>{"js", "boss"}));

  // FD names the directory; a file that is not there adds nothing.
  platform::make_directory(dir_.file("fd"));
  platform::set_environment("FD", dir_.file("fd").c_str());
  ReadAddressMacroFile();
  EXPECT_EQ(macro_names().size(), 2u);
  write("fd/names.fd", "fd, From Fd, 1:1/1\r\n");
  ReadAddressMacroFile();
  EXPECT_EQ(macro_names().back(), "fd");

  // A setting that holds a directory is taken as it is.
  write("other.fd", "other, Other, 1:1/2\r\n");
  copy_bounded(g_config->names_file, dir_.file("other.fd").c_str(), sizeof g_config->names_file);
  ReadAddressMacroFile();
  EXPECT_EQ(macro_names().back(), "other");
}

TEST_F(StartupFiles, DBridgeFlagFilesAreDeleted) {
  write("DBRIDGE.NMW", "");
  write("dbridge.emw", "");
  write("DBRIDGE.OTHER", "");
  RemoveDBridgeFlags();
  EXPECT_FALSE(file_exists(dir_.file("DBRIDGE.NMW").c_str()));
  EXPECT_FALSE(file_exists(dir_.file("dbridge.emw").c_str()));
  EXPECT_TRUE(file_exists(dir_.file("DBRIDGE.OTHER").c_str()));
}

}  // namespace
