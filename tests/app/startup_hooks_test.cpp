// What start-up plugs into the configuration reader: once the files are
// read, the areas of the QWK conference maps are QWK areas and the SOUP
// mail area is an e-mail area, found among the known areas by echo id.

#include "app/startup_hooks.h"

#include <gtest/gtest.h>

#include "app/app_exit.h"
#include "app/area/area.h"
#include "app/compile/help_compiler.h"
#include "app/config/area_definitions_fixture.h"
#include "app/config_cache.h"
#include "yall/services.h"

namespace {

class StartupHooks : public AreaDefTest {
 protected:
  void TearDown() override {
    SetApplicationServices(nullptr);
    SetCharsetCompiler(nullptr);
    SetHelpInstaller(nullptr);
    exit_hooks = ExitHooks{};
    AreaDefTest::TearDown();
  }
};

TEST_F(StartupHooks, QwkAndSoupAreasAreTypedAfterTheFilesAreRead) {
  InstallStartupHooks();
  load("AREADEF NETMAIL \"Netmail\" 0 NET JAM /jam/netmail\n"
       "AREADEF FIDO.TEST \"Test\" F ECHO JAM /jam/fidotest\n"
       "AREADEF FIDO.OTHER \"Other\" F ECHO JAM /jam/fidoother\n"
       "AREADEF MAIL \"Mail\" 0 NET JAM /jam/mail\n"
       "QWKCONFERENCE MYBBS \"Test conference\" fido.test\n"
       "QWKCONFERENCE MYBBS \"Unknown\" NO.SUCH.AREA\n"
       "SOUPMAILAREA mail\n");
  EXPECT_EQ(area(0).type, kAreaNet);
  EXPECT_EQ(area(1).type, kAreaEcho | kAreaQwk);
  EXPECT_EQ(area(2).type, kAreaEcho);
  EXPECT_EQ(area(3).type & (kAreaNet | kAreaEmail), kAreaNet | kAreaEmail);
}

}  // namespace
