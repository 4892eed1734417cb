// Event sounds: the events' codes from their names, the built-in table's
// tunes as the bell, -M and the sound switch, events without an enabled
// entry, and sound files through a fake player with the codes that wait
// for, stop and release them.

#include "app/ui/sounds.h"

#include <string>

#include "app/config/config_defaults.h"
#include "app/config/config_reader.h"
#include "app/config/keyword_handlers.h"
#include "support/tempdir.h"
#include "ui_fixture.h"
#include "yall/strutil.h"

namespace {

using ui_test::UiTest;

// Puts the event line into a writable local buffer before handing it over, so tests can pass plain
// literals. A line longer than the buffer would be cut.
void bind(const char* event_line) {
  char line[256];
  copy_bounded(line, event_line, sizeof line);
  AddEventSound(line);
}

// Collects what the configuration console prints. Output is appended, so a test that wants to see
// only later messages has to clear it first.
std::string g_console;
void capture(const char* text) { g_console += text; }

class SoundTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_console.clear();
    SetConfigConsoleSink(capture);
  }
  void TearDown() override {
    // The sink is taken away before the base fixture closes down, so nothing printed from then on
    // reaches the collected text.
    SetConfigConsoleSink(nullptr);
    UiTest::TearDown();
  }
};

TEST_F(SoundTest, EventCodesAreTheChecksumsOfTheirNames) {
  // Each code is written out by hand, and both the constant and the checksum of the name are
  // compared with it. A change to either one alone therefore fails.
  struct Row {
    const char* name;
    uint16_t listed;
    uint16_t constant;
  };
  const Row rows[] = {
      {"Attention", 0x0F21, kEventAttention},     {"EditComment", 0x662C, kEventEditComment},
      {"EndOfMsgs", 0x95BC, kEventEndOfMsgs},     {"JobDone", 0xA81F, kEventJobDone},
      {"JobFailed", 0xCC9A, kEventJobFailed},     {"MsgIsLocal", 0x2BD6, kEventMsgIsLocal},
      {"MsgToYou", 0xFB77, kEventMsgToYou},       {"SayBiBi", 0xD39D, kEventSayBiBi},
      {"SearchFailed", 0xEB54, kEventSearchFailed}, {"SearchSuccess", 0x2EB2, kEventSearchSuccess},
      {"STARTUP", 0x494B, kEventStartup},         {"EXIT", 0x6090, kEventExit},
      {"Arealist", 0x445D, kEventArealist},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.constant, r.listed) << r.name;
    EXPECT_EQ(strcrc16(r.name, true, 0), r.listed) << r.name;
  }
  // An event line in any case reaches the event.
  bind("shell PLAY GotIt");
  EXPECT_EQ(PlaySoundForEvent(kEventShell), 0);
  EXPECT_EQ(presenter_.bells, 1);
}

TEST_F(SoundTest, TheBuiltInTableRingsTheBellForItsTunes) {
  FeedDefaultConfigLines();
  // A result of 0 means the event has a usable entry, and -1 that none was found, whether the
  // event is known or the code belongs to no event.
  struct Row {
    const char* label;
    uint16_t code;
    int result;
    int bells;
  };
  const Row rows[] = {
      {"a built-in event", kEventMsgToYou, 0, 1},
      {"another", kEventEndOfMsgs, 0, 1},
      {"an event without an entry", kEventStartup, -1, 0},
      {"a code no event has", 0x1234, -1, 0},
  };
  for (const Row& r : rows) {
    presenter_.bells = 0;
    EXPECT_EQ(PlaySoundForEvent(r.code), r.result) << r.label;
    EXPECT_EQ(presenter_.bells, r.bells) << r.label;
  }
}

TEST_F(SoundTest, MuteAndTheSoundSwitchSilenceTunesAndUnknownTunesPlayNothing) {
  FeedDefaultConfigLines();
  // Both lines are added after the built-in table, which has no entry for STARTUP as the test
  // above shows. The unknown tune still makes a valid entry, so it returns 0 without a bell; the
  // line without PLAY counts as no entry and returns -1.
  bind("EXIT PLAY Fanfare");  // no such tune
  bind("STARTUP");            // no PLAY: an entry that never plays
  struct Row {
    const char* label;
    int mute;
    int sounds;
    uint16_t code;
    int result;
    int bells;
  };
  // Silence does not change the result: muted or switched off, an event with an entry still
  // returns 0. Callers cannot tell from 0 that something was heard.
  const Row rows[] = {
      {"muted", 1, 1, kEventJobDone, 0, 0},
      {"sound switch off", 0, 0, kEventJobDone, 0, 0},
      {"an unknown tune", 0, 1, kEventExit, 0, 0},
      {"an entry without PLAY", 0, 1, kEventStartup, -1, 0},
  };
  for (const Row& r : rows) {
    run_options().mute = r.mute;
    g_config->switch_bytes[kSwitchSounds] = static_cast<uint8_t>(r.sounds);
    presenter_.bells = 0;
    EXPECT_EQ(PlaySoundForEvent(r.code), r.result) << r.label;
    EXPECT_EQ(presenter_.bells, r.bells) << r.label;
  }
  struct ErrorRow {
    int mute, sounds, bells;
  };
  // The error sound needs both conditions: the bell rings only with mute at 0 and the switch at 1.
  const ErrorRow errors[] = {{0, 1, 1}, {0, 0, 0}, {1, 1, 0}};
  for (const ErrorRow& e : errors) {
    run_options().mute = e.mute;
    g_config->switch_bytes[kSwitchSounds] = static_cast<uint8_t>(e.sounds);
    presenter_.bells = 0;
    PlayErrorSound();
    EXPECT_EQ(presenter_.bells, e.bells) << "mute " << e.mute << " switch " << e.sounds;
  }
}

TEST_F(SoundTest, WithoutAPlayerTheSpecialCodesDoNothing) {
  EXPECT_FALSE(SoundPlayerExists());
  // These codes have no entry in the event table, yet they return 0 rather than the -1 of an
  // unknown event.
  for (uint16_t code : {kSoundWait, kSoundStop, kSoundRelease}) EXPECT_EQ(PlaySoundForEvent(code), 0) << code;
  InitSound();  // no event has a file
  EXPECT_FALSE(SoundPlayerExists());
  EXPECT_EQ(g_console, "");
}

// Adds a fake process service and a real sound directory with one file, so tests can see which
// player command would be run without any sound being made.
class SoundFileTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    platform::set_processes(&processes_);
    // The directory is stored with its closing slash, so that it and a bare file name form the
    // full path expected in the player's arguments.
    copy_bounded(g_config->sound_dir, (dir_.path() + "/").c_str(), sizeof g_config->sound_dir);
    // The content does not matter, because the fake service never runs a player that would read
    // it.
    wav_ = dir_.write("ding.wav", "RIFF");
    // With quiet off InitSound reports its result on the console, which the tests below compare.
    run_options().quiet = 0;
  }
  // A fake player plays until told otherwise, and the close waits for it.
  void TearDown() override {
    PlaySoundForEvent(kSoundStop);
    SoundTest::TearDown();
  }
  TempDir dir_;
  platform::FakeProcesses processes_;
  std::string wav_;
};

TEST_F(SoundFileTest, AFileEventPlaysThroughThePlayerFromTheSoundDirectory) {
  bind("MsgToYou PLAY ding.wav");
  // The player is a command template: @file is replaced by the full path of the sound, which stays
  // a single argument.
  platform::set_sound_player("aplay -q @file");
  InitSound();
  EXPECT_EQ(g_console, "\n* Soundcard support was successfully initialized.");
  ASSERT_TRUE(SoundPlayerExists());

  EXPECT_EQ(PlaySoundForEvent(kEventMsgToYou), 0);
  ASSERT_EQ(processes_.runs.size(), 1u);
  EXPECT_EQ(processes_.runs[0].argv, (std::vector<std::string>{"aplay", "-q", wav_}));
  EXPECT_TRUE(processes_.runs[0].quiet);
  EXPECT_EQ(presenter_.bells, 0);

  // While it plays the status line's release leaves it; once ended the
  // file is closed, and a play after that starts the player again.
  SetStatusText("tick");
  EXPECT_EQ(processes_.live_count(), 1u);
  // Ending the process alone does not close the file; the release that follows does that. The next
  // play then starts a second run.
  processes_.finish(100);
  PlaySoundForEvent(kSoundRelease);
  EXPECT_EQ(PlaySoundForEvent(kEventMsgToYou), 0);
  EXPECT_EQ(processes_.runs.size(), 2u);

  // With the switch off files still play; -M silences them.
  g_config->switch_bytes[kSwitchSounds] = 0;
  EXPECT_EQ(PlaySoundForEvent(kEventMsgToYou), 0);
  EXPECT_EQ(processes_.runs.size(), 3u);
  run_options().mute = 1;
  EXPECT_EQ(PlaySoundForEvent(kEventMsgToYou), 0);
  EXPECT_EQ(processes_.runs.size(), 3u);
}

TEST_F(SoundFileTest, UnderMuteTheSpecialCodesStillStopAndWaitEndsOnEsc) {
  bind("JobDone PLAY ding.wav");
  platform::set_sound_player("play");
  InitSound();
  PlaySoundForEvent(kEventJobDone);
  ASSERT_EQ(processes_.live_count(), 1u);
  // Mute is set while the file is already playing. It blocks new sounds, but a stop must still get
  // through or the player would go on.
  run_options().mute = 1;
  PlaySoundForEvent(kSoundStop);
  EXPECT_EQ(processes_.live_count(), 0u);

  // Mute has to be lifted again, since otherwise this play would start nothing and there would be
  // nothing to wait for.
  run_options().mute = 0;
  PlaySoundForEvent(kEventJobDone);
  ASSERT_EQ(processes_.live_count(), 1u);
  // The fake player does not end by itself, so Esc is what lets the wait return. It also stops the
  // player, and the key is used up.
  script("{Esc}");
  EXPECT_EQ(PlaySoundForEvent(kSoundWait), 0);
  EXPECT_EQ(processes_.live_count(), 0u);
  EXPECT_EQ(keyboard_state.queue, nullptr);
}

TEST_F(SoundFileTest, ANameWithoutExtensionIsATuneName) {
  // The directory does hold ding.wav, but no extension is added to the name. It is looked up as a
  // tune, none is found, and the play returns 0 with neither a bell nor a process.
  bind("MsgToYou PLAY ding");
  platform::set_sound_player("play");
  InitSound();
  EXPECT_FALSE(SoundPlayerExists()) << "no event has a file";
  EXPECT_EQ(PlaySoundForEvent(kEventMsgToYou), 0);
  EXPECT_TRUE(processes_.runs.empty());
  EXPECT_EQ(presenter_.bells, 0);
}

TEST_F(SoundFileTest, WithoutAPlayerProgramTheDeviceIsReportedAndClosed) {
  bind("MsgToYou PLAY ding.wav");
  InitSound();
  EXPECT_EQ(g_console, "\n* Soundcard support could NOT be initialized!");
  EXPECT_FALSE(SoundPlayerExists());
  // The entry is still valid, so the result is 0 although no player could be started.
  EXPECT_EQ(PlaySoundForEvent(kEventMsgToYou), 0);
  EXPECT_TRUE(processes_.runs.empty());

  g_console.clear();
  // The same failure happens again, this time without the message.
  run_options().quiet = 1;
  InitSound();
  EXPECT_EQ(g_console, "");
}

TEST_F(SoundFileTest, CloseSoundWaitsForThePlayingFile) {
  bind("JobDone PLAY ding.wav");
  platform::set_sound_player("play");
  InitSound();
  PlaySoundForEvent(kEventJobDone);
  // CloseSound waits for the running player, and this Esc ends that wait.
  script("{Esc}");
  CloseSound();
  EXPECT_FALSE(SoundPlayerExists());
  EXPECT_EQ(processes_.live_count(), 0u);
}

}  // namespace
