// The semaphore poll on real files: each semaphore starts its job once and
// is deleted (a list file by the scan that reads it), the exit semaphore
// only while the area selection screen is open, the re-sort, redraw and
// last-read file after imports and scans; and the tosser's netmail and
// echomail semaphores touched at exit only for the kinds of mail saved.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/app_exit.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/core/run_values.h"
#include "app/ui/idle_work.h"
#include "app/scan/area_scan.h"
#include "app/scan/semaphores.h"
#include "scan_fixture.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

using Names = std::vector<std::string>;

// The hooks take no arguments, so the tests steer and watch them through these file-level
// variables, which SetUp resets for each test.
bool g_list_open = false;
int g_redraws = 0;
bool list_open() { return g_list_open; }
void redraw() { ++g_redraws; }

// The packet jobs: each counts its runs and reports jobs_result.
int g_runs[4] = {};
// Shared by all four jobs. The packet test relies on its meaning for imports: a non-zero result
// leads to a re-sort, 0 does not.
uint32_t g_result = 0;
uint32_t import_qwk() { return ++g_runs[0], g_result; }
uint32_t export_qwk() { return ++g_runs[1], g_result; }
uint32_t import_soup() { return ++g_runs[2], g_result; }
uint32_t export_soup() { return ++g_runs[3], g_result; }

// Gives each test three areas, eleven named semaphores and counting jobs, so that a test only has
// to write a file, call PollSemaphores and look at what changed.
class SemaphoreTest : public ScanTest {
 protected:
  void SetUp() override {
    // Must run first: it creates g_config and empties idle_hooks and semaphore_jobs, so anything
    // set before it would be lost.
    ScanTest::SetUp();
    g_list_open = false;
    g_redraws = 0;
    g_result = 0;
    for (int& n : g_runs) n = 0;
    idle_hooks.area_list_open = list_open;
    idle_hooks.redraw_area_list = redraw;
    semaphore_jobs = SemaphoreJobs{import_qwk, export_qwk, import_soup, export_soup};
    // As the configuration leaves them: resolved against the home directory.
    for (char* field : {g_config->sem_scan_all, g_config->sem_scan_list, g_config->sem_scan_12,
                        g_config->sem_pmscan_all, g_config->sem_pmscan_list, g_config->sem_pmscan_12,
                        g_config->sem_qwk_import, g_config->sem_qwk_export, g_config->sem_soup_import,
                        g_config->sem_soup_export, g_config->sem_exit})
      field[0] = 0;
    set(g_config->sem_scan_all, "scanall.now");
    set(g_config->sem_scan_list, "scanlist.now");
    set(g_config->sem_scan_12, "scannet.now");
    set(g_config->sem_pmscan_all, "pmall.now");
    set(g_config->sem_pmscan_list, "pmlist.now");
    set(g_config->sem_pmscan_12, "pmnet.now");
    set(g_config->sem_qwk_import, "qwkin.now");
    set(g_config->sem_qwk_export, "qwkout.now");
    set(g_config->sem_soup_import, "soupin.now");
    set(g_config->sem_soup_export, "soupout.now");
    set(g_config->sem_exit, "exit.now");
    // The configured order sorts by echo id; the list starts out of it.
    copy_bounded(g_config->arealist_sort, "E", sizeof g_config->arealist_sort);
    // Added in exactly the reverse of echo-id order, so a re-sort is visible in Order(). NETMAIL
    // alone has the netmail type, which the netmail semaphores select by.
    AddJam("NETMAIL", Plain(2), 0, 0, kAreaNet);
    AddJam("FIDO.CHAT", Plain(2));
    AddJam("ECHO.LOCAL", Plain(2));
  }
  // A char pointer no longer knows its array's size, so each field passed here must hold at least
  // kPathBufSize bytes.
  void set(char* field, const char* name) { copy_bounded(field, path(name).c_str(), kPathBufSize); }
  void touch(const char* name) { write(name, ""); }
  bool lastread_written() const { return exists(kLastreadFileName); }
};

// The unchanged order shows that a poll which finds no file does not sort the list either.
TEST_F(SemaphoreTest, NoSemaphoreDoesNothing) {
  PollSemaphores();
  EXPECT_TRUE(Scanned().empty());
  EXPECT_EQ(Order(), (Names{"NETMAIL", "FIDO.CHAT", "ECHO.LOCAL"}));
  EXPECT_FALSE(lastread_written());
  EXPECT_EQ(g_redraws, 0);
}

// A personal-mail scan is expected to set both marks, a plain scan only the first. The list files
// hold patterns: "FIDO.* NET*" picks FIDO.CHAT and NETMAIL and leaves out ECHO.LOCAL.
TEST_F(SemaphoreTest, EachScanSemaphoreScansOnceAndIsDeleted) {
  struct Case {
    const char* label;
    const char* file;
    const char* content;
    Names scanned;
    Names pm_scanned;
  };
  const Case cases[] = {
      {"scan all", "scanall.now", "", {"ECHO.LOCAL", "FIDO.CHAT", "NETMAIL"}, {}},
      {"scan a list file", "scanlist.now", "FIDO.* NET*\n", {"FIDO.CHAT", "NETMAIL"}, {}},
      {"scan netmail", "scannet.now", "", {"NETMAIL"}, {}},
      {"personal-mail scan all", "pmall.now", "", {"ECHO.LOCAL", "FIDO.CHAT", "NETMAIL"},
       {"ECHO.LOCAL", "FIDO.CHAT", "NETMAIL"}},
      {"personal-mail scan of a list file", "pmlist.now", "ECHO.*", {"ECHO.LOCAL"}, {"ECHO.LOCAL"}},
      {"personal-mail scan of netmail", "pmnet.now", "", {"NETMAIL"}, {"NETMAIL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ForgetScans();
    // Marks, last-read file and redraw count are reset for each case, so that what is checked
    // below comes from this case's poll.
    remove_file(path(kLastreadFileName).c_str());
    g_redraws = 0;
    g_list_open = true;
    write(c.file, c.content);
    PollSemaphores();
    EXPECT_EQ(Scanned(), c.scanned) << "listed in sorted order";
    EXPECT_EQ(PmScanned(), c.pm_scanned);
    EXPECT_FALSE(exists(c.file));
    EXPECT_EQ(g_redraws, 1);
    EXPECT_TRUE(lastread_written());

    // With the marks cleared, a second scan would show up again; an empty result proves the first
    // poll used up the semaphore.
    ForgetScans();
    PollSemaphores();
    EXPECT_TRUE(Scanned().empty()) << "once only";
  }
}

TEST_F(SemaphoreTest, AllScanSemaphoresOfOnePollRunTogether) {
  write("scannet.now", "");
  write("pmlist.now", "FIDO.CHAT\n");
  PollSemaphores();
  EXPECT_EQ(Scanned(), (Names{"FIDO.CHAT", "NETMAIL"}));
  EXPECT_EQ(PmScanned(), (Names{"FIDO.CHAT"}));
  EXPECT_FALSE(exists("scannet.now"));
  EXPECT_FALSE(exists("pmlist.now"));
  EXPECT_EQ(g_redraws, 0) << "the area selection screen is not open";
  EXPECT_TRUE(lastread_written());
}

// Two polls with the same pair of files. With the screen closed the exit file is left alone and
// the scan runs; with it open the exit is obeyed first and the scan file is left for later.
TEST_F(SemaphoreTest, TheExitSemaphoreWaitsForTheAreaSelectionScreen) {
  touch("exit.now");
  touch("scanall.now");
  PollSemaphores();
  EXPECT_EQ(keyboard_state.quit, 0);
  EXPECT_EQ(KeyPending(), 0);
  EXPECT_TRUE(exists("exit.now")) << "kept while a message is read";
  EXPECT_FALSE(exists("scanall.now")) << "the scans run meanwhile";
  EXPECT_EQ(Scanned().size(), 3u);

  // The first poll deleted the scan file and marked the areas, so both are put back before the
  // second.
  ForgetScans();
  touch("scanall.now");
  g_list_open = true;
  PollSemaphores();
  // Obeying the exit takes two steps: the quit flag is raised, and the command that leaves the
  // area list is queued as if typed.
  EXPECT_EQ(keyboard_state.quit, 1);
  EXPECT_EQ(ReadKey(0), kAreaListLeaveCommand);
  EXPECT_FALSE(exists("exit.now"));
  EXPECT_TRUE(exists("scanall.now")) << "no scan in the poll that obeys the exit";
  EXPECT_TRUE(Scanned().empty());
  EXPECT_EQ(g_redraws, 0);
}

// Only an import that reports a non-zero result re-sorts, redraws and writes the last-read file.
// An export that returns 5 does none of this.
TEST_F(SemaphoreTest, PacketSemaphoresRunTheirJobsOnce) {
  struct Case {
    const char* label;
    const char* file;
    int job;
    uint32_t result;
    bool resorted;  // and redrawn, and the last-read file written
  };
  const Case cases[] = {
      {"QWK import with messages", "qwkin.now", 0, 3, true},
      {"QWK import of nothing", "qwkin.now", 0, 0, false},
      {"QWK export alone does not re-sort", "qwkout.now", 1, 5, false},
      {"SOUP import with messages", "soupin.now", 2, 1, true},
      {"SOUP export", "soupout.now", 3, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Descending echo id puts the list back to NETMAIL, FIDO.CHAT, ECHO.LOCAL, since an earlier
    // case may have left it sorted.
    g_area_catalog->SortAreas("-E");
    remove_file(path(kLastreadFileName).c_str());
    for (int& n : g_runs) n = 0;
    g_redraws = 0;
    g_result = c.result;
    // The screen counts as open in every case, so a missing redraw can only come from the job's
    // kind or result.
    g_list_open = true;
    touch(c.file);
    // Polled twice so that a semaphore left on disk would start its job again and make the count
    // 2.
    PollSemaphores();
    PollSemaphores();
    for (int job = 0; job < 4; ++job) EXPECT_EQ(g_runs[job], job == c.job ? 1 : 0) << "job " << job;
    EXPECT_FALSE(exists(c.file));
    const Names sorted{"ECHO.LOCAL", "FIDO.CHAT", "NETMAIL"};
    const Names unsorted{"NETMAIL", "FIDO.CHAT", "ECHO.LOCAL"};
    EXPECT_EQ(Order(), c.resorted ? sorted : unsorted);
    EXPECT_EQ(g_redraws, c.resorted ? 1 : 0);
    EXPECT_EQ(lastread_written(), c.resorted);
    EXPECT_TRUE(Scanned().empty());
  }
}

// A semaphore is deleted only when there is a job to start, so a request is not lost while none is
// installed.
TEST_F(SemaphoreTest, ASemaphoreWithoutItsJobStays) {
  semaphore_jobs = SemaphoreJobs{};
  for (const char* file : {"qwkin.now", "qwkout.now", "soupin.now", "soupout.now"}) touch(file);
  PollSemaphores();
  for (const char* file : {"qwkin.now", "qwkout.now", "soupin.now", "soupout.now"}) EXPECT_TRUE(exists(file)) << file;
}

TEST_F(SemaphoreTest, UnsetSemaphoresAreNeverLookedFor) {
  g_config->sem_scan_all[0] = 0;
  g_config->sem_exit[0] = 0;
  // With the screen open, an exit semaphore would be obeyed if one were found.
  g_list_open = true;
  PollSemaphores();
  EXPECT_EQ(keyboard_state.quit, 0);
  EXPECT_TRUE(Scanned().empty());
}

TEST_F(SemaphoreTest, InstallingMakesThePollTheIdleWork) {
  idle_hooks.poll_semaphores = nullptr;
  InstallAreaScans();
  EXPECT_EQ(idle_hooks.poll_semaphores, &PollSemaphores);
  // The fixture itself does not call SetAreaSelector, so the test clears the selector before it
  // ends.
  SetAreaSelector(nullptr);
}

// The exit handler runs once per process, so each case runs in a child.
class MailSemaphoreTest : public SemaphoreTest {
 protected:
  void SetUp() override {
    SemaphoreTest::SetUp();
    // Bare file names, unlike the full paths set() builds; the test expects the files in the home
    // directory.
    copy_bounded(g_config->sem_netmail, "netmail.now", sizeof g_config->sem_netmail);
    copy_bounded(g_config->sem_echomail, "echomail.now", sizeof g_config->sem_echomail);
  }
};

// Any non-zero count touches the file: index 1 of unsent_saved stands for netmail, index 2 for
// echomail. The body of EXPECT_EXIT runs in a child process, so the handler and counts never reach
// the parent, but the files it touches do.
TEST_F(MailSemaphoreTest, TheExitTouchesTheSemaphoresOfTheMailSaved) {
  struct Case {
    const char* label;
    int net, echo;
  };
  const Case cases[] = {
      {"nothing saved", 0, 0},
      {"netmail only", 1, 0},
      {"echomail only", 0, 2},
      {"both", 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Files from an earlier case's child are still on disk and would make the next case pass or
    // fail wrongly.
    remove_file(path("netmail.now").c_str());
    remove_file(path("echomail.now").c_str());
    EXPECT_EXIT(
        {
          InstallExitHandler();
          unsent_saved[1] = c.net;
          unsent_saved[2] = c.echo;
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(exists("netmail.now"), c.net != 0);
    EXPECT_EQ(exists("echomail.now"), c.echo != 0);
  }
}

}  // namespace
