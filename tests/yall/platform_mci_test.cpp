// The multimedia command interpreter over fake processes: how "open" takes
// file names apart from the rest of the command, the player's argument
// vector, the device states and the errors.

#include "yall/platform/mci.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tempdir.h"
#include "yall/platform/process.h"

using namespace platform;

using Args = std::vector<std::string>;

namespace {

// Sends command strings to the interpreter and compares three things: the result code, the reply
// text and what the fake process service recorded. The fixture installs the fake and a player
// command as global settings, so a "play" adds an entry to fake.runs and later holds, stops and
// waits add strings to fake.actions. A new fake numbers its processes from 100, which is why the
// expected actions name 100, 101 and 102 in order of starting. The last test switches to the
// system's own processes to run a real program.
class PlatformMciDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    set_processes(&fake);
    set_sound_player("play @file");
  }
  void TearDown() override {
    // Devices are closed while the fake is still installed, so a player left running is stopped
    // through the fake. The pointer is cleared last because the fake dies with the fixture.
    mci_close_all();
    set_sound_player("");
    set_processes(nullptr);
  }
  // The command's result, with its reply.
  int send(const std::string& command) {
    // Marks the buffer so that a command which writes no reply shows up: the check for an empty
    // reply after "open" passes only if the interpreter wrote the terminator itself.
    reply[0] = 'x';
    return mci_send(command.c_str(), reply, sizeof reply);
  }
  std::string mode() {
    send("status noise mode wait");
    return reply;
  }
  FakeProcesses fake;
  TempDir dir;
  // Has to stay an array: send() passes sizeof reply as the buffer's size, which for a pointer
  // would be the pointer's own size.
  char reply[128];
};

}  // namespace

// The rows together demand that the command is split into words before the path goes in: blanks
// and quotes in the path never make a new argument, and an "@file" inside the path is not replaced
// again. Without a placeholder the path becomes the last argument.
TEST(PlatformMci, PlayerArguments) {
  struct Row {
    const char* label;
    const char* command;
    const char* path;
    Args args;
  } rows[] = {
      {"no player", "", "/s/a.wav", {}},
      {"file appended", "aplay -q", "/s/a.wav", {"aplay", "-q", "/s/a.wav"}},
      {"placeholder, any case", "paplay --file=@FILE", "/s/a.wav", {"paplay", "--file=/s/a.wav"}},
      {"placeholder twice", "p @file @File", "/s/a", {"p", "/s/a", "/s/a"}},
      {"quoted program", "\"/opt/my player\" @file", "/s/a", {"/opt/my player", "/s/a"}},
      {"blanks and quotes stay in one argument", "p @file", "/s/a b\" -x \"c", {"p", "/s/a b\" -x \"c"}},
      {"shell characters are plain characters", "p", "/s/$(rm x);.wav", {"p", "/s/$(rm x);.wav"}},
      {"a name holding the placeholder", "p @file", "/s/@file", {"p", "/s/@file"}},
      {"a leading dash is no option", "p", "-x.wav", {"p", "./-x.wav"}},
  };
  for (const Row& r : rows) EXPECT_EQ(sound_player_arguments(r.command, r.path), r.args) << r.label;
}

// The last "alias" ends an unquoted name, and only the "wait" after it is a flag. In the last row,
// "open DIR/x alias y wait alias noise wait" opens the file "x alias y wait" under the name noise.
TEST_F(PlatformMciDevice, OpenTakesTheWholeName) {
  struct Row {
    const char* label;
    const char* name;     // file created in the temp dir
    const char* command;  // %s is the file's path
  } rows[] = {
      {"quoted", "a.wav", "open \"%s\" alias noise wait"},
      {"unquoted", "a.wav", "OPEN %s ALIAS noise WAIT"},
      {"blanks, unquoted", "my sound.wav", "open %s alias noise wait"},
      {"blanks, quoted", "my sound.wav", "open \"%s\" alias noise"},
      {"quotes in the name", "say \"hi\".wav", "open \"%s\" alias noise wait"},
      {"the word alias in the name", "x alias y wait", "open %s alias noise wait"},
  };
  for (const Row& r : rows) {
    // The file has to exist, since "open" refuses a missing one. Its content doesn't matter to the
    // fake player.
    std::string path = dir.write(r.name, "RIFF");
    std::string command = r.command;
    command.replace(command.find("%s"), 2, path);
    // The fake serves all rows, so older runs are dropped to make runs[0] this row's player.
    fake.runs.clear();
    ASSERT_EQ(send(command), kMciOk) << r.label;
    EXPECT_STREQ(reply, "") << r.label;
    ASSERT_EQ(send("play noise"), kMciOk) << r.label;
    ASSERT_EQ(fake.runs.size(), 1u) << r.label;
    EXPECT_EQ(fake.runs[0].argv, (Args{"play", path})) << r.label;
    // Frees the name noise; otherwise the next row's "open" would fail with kMciAliasInUse.
    EXPECT_EQ(send("close noise wait"), kMciOk) << r.label;
  }

  // Without an alias the device is named by its file.
  std::string path = dir.write("b.wav", "RIFF");
  ASSERT_EQ(send("open " + path), kMciOk);
  EXPECT_EQ(send("play " + path), kMciOk);
  EXPECT_EQ(send("close " + path), kMciOk);
}

TEST_F(PlatformMciDevice, States) {
  std::string path = dir.write("a.wav", "RIFF");
  // Opened as Noise but addressed as noise from here on: device names match in any letter case.
  ASSERT_EQ(send("open \"" + path + "\" alias Noise wait"), kMciOk);
  EXPECT_EQ(mode(), "stopped");
  EXPECT_EQ(send("play noise"), kMciOk);
  EXPECT_EQ(mode(), "playing");
  EXPECT_EQ(send("play noise"), kMciOk);  // already playing: no second player
  EXPECT_EQ(fake.runs.size(), 1u);
  EXPECT_EQ(send("pause noise"), kMciOk);
  EXPECT_EQ(mode(), "paused");
  EXPECT_EQ(send("resume noise"), kMciOk);
  EXPECT_EQ(mode(), "playing");
  EXPECT_EQ(send("pause noise"), kMciOk);
  EXPECT_EQ(send("play noise"), kMciOk);  // play continues a held player
  EXPECT_EQ(mode(), "playing");
  // Seeking to the start ends the player instead of rewinding it, so the next "play" starts a new
  // process, number 101.
  EXPECT_EQ(send("seek noise to start"), kMciOk);
  EXPECT_EQ(mode(), "stopped");
  // One process served all of this. The second "resume 100" comes from "play" on the held player,
  // and "stop 100" from the seek.
  EXPECT_EQ(fake.actions, (Args{"pause 100", "resume 100", "pause 100", "resume 100", "stop 100"}));

  EXPECT_EQ(send("play noise"), kMciOk);
  // Ends the second player without any command, so the device can only learn of it by asking the
  // process service.
  fake.finish(101);
  EXPECT_EQ(mode(), "stopped");  // the player ended by itself
  // Process 101 has ended, so this starts 102 and waits for it; the device is already stopped when
  // the command returns.
  EXPECT_EQ(send("play noise wait"), kMciOk);
  EXPECT_EQ(fake.actions.back(), "wait 102");
  EXPECT_EQ(mode(), "stopped");
  EXPECT_TRUE(fake.runs[0].quiet);

  EXPECT_EQ(send("play noise"), kMciOk);
  EXPECT_EQ(send("close all"), kMciOk);
  EXPECT_EQ(fake.live_count(), 0u);
  EXPECT_EQ(send("status noise mode"), kMciNotOpen);
}

// The rows share one fixture and depend on their order: those before "opened" need noise to be
// unknown, those after it need the device open.
TEST_F(PlatformMciDevice, Errors) {
  std::string path = dir.write("a.wav", "RIFF");
  struct Row {
    const char* label;
    // A std::string, because some commands are put together from temporary paths that a plain
    // pointer would not keep alive.
    std::string command;
    int error;
  } rows[] = {
      {"empty command", "", kMciUnknownCommand},
      {"unknown command", "record noise", kMciUnknownCommand},
      {"open without a file", "open alias noise wait", kMciMissingParameter},
      {"missing file", "open \"" + dir.file("none.wav") + "\" alias noise", kMciFileNotFound},
      {"a directory", "open \"" + dir.path() + "\" alias noise", kMciFileNotFound},
      {"not open", "play noise", kMciNotOpen},
      {"no name", "stop", kMciMissingParameter},
      {"opened", "open \"" + path + "\" alias noise", kMciOk},
      {"name in use", "open \"" + path + "\" alias NOISE", kMciAliasInUse},
      {"status without item", "status noise", kMciMissingParameter},
      {"status of another item", "status noise length", kMciUnknownItem},
      {"seek elsewhere", "seek noise to 1000", kMciUnknownItem},
      {"seek without target", "seek noise", kMciMissingParameter},
      {"play with a range", "play noise from 0", kMciUnknownItem},
  };
  for (const Row& r : rows) EXPECT_EQ(send(r.command), r.error) << r.label;

  // The device opened in the table is still there. A player that fails to start must leave it
  // stopped, not playing.
  fake.fail_start = true;
  EXPECT_EQ(send("play noise"), kMciCannotStart);
  EXPECT_EQ(mode(), "stopped");
  // fail_start is still set, so kMciNoPlayer shows that the missing player command is noticed
  // before any start is tried. "open" refuses for the same reason, although the file exists.
  set_sound_player("");
  EXPECT_EQ(send("play noise"), kMciNoPlayer);
  EXPECT_EQ(send("open \"" + path + "\" alias other"), kMciNoPlayer);

  // The reply never overruns its buffer.
  char small[4] = {'x', 'x', 'x', 'x'};
  // Only three of the four bytes are offered: "stopped" is cut to "st" and its terminator, and the
  // fourth byte stands guard behind them.
  EXPECT_EQ(mci_send("status noise mode", small, 3), kMciOk);
  EXPECT_STREQ(small, "st");
  EXPECT_EQ(small[3], 'x');
  EXPECT_EQ(mci_send("status noise mode", nullptr, 0), kMciOk);
  EXPECT_STRNE(mci_error_text(kMciNoPlayer), mci_error_text(kMciFileNotFound));
}

TEST_F(PlatformMciDevice, RealPlayerProgram) {
  // The player is an ordinary program run with the file as its argument.
  set_processes(nullptr);
  std::string path = dir.write("tune one.wav", "RIFF");
  std::string marker = dir.file("played");
  std::string script = dir.write("player.sh", "cp \"$1\" \"" + marker + "\"\n");
  // With no placeholder in the command the file is appended and becomes the script's $1. The
  // script's own path is split at blanks, so it must not contain any.
  set_sound_player("/bin/sh " + script);
  ASSERT_EQ(send("open \"" + path + "\" alias noise wait"), kMciOk);
  // The "wait" is needed: without it the marker could be read before the script has copied the
  // file.
  EXPECT_EQ(send("play noise wait"), kMciOk);
  EXPECT_EQ(mode(), "stopped");
  EXPECT_EQ(TempDir::read(marker), "RIFF");
}
