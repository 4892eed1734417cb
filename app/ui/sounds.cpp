// The event table, the tunes and the sound-file player.

#include "app/ui/sounds.h"

#include <cstdlib>
#include <iterator>
#include <memory>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/core/run_options.h"
#include "app/ui/ui_colours.h"
#include "app/ui/waiting_key.h"
#include "yall/datetime.h"
#include "yall/ossvc.h"
#include "yall/paths.h"
#include "yall/platform/mci.h"

namespace {

// The events are told apart by their codes alone.
constexpr uint16_t kEventCodes[] = {
    kEventAttention, kEventEditComment, kEventEndOfMsgs, kEventJobDone,    kEventJobFailed,  kEventMsgIsLocal,
    kEventMsgToYou,  kEventSayBiBi,     kEventSearchFailed, kEventSearchSuccess, kEventStartup, kEventExit,
    kEventArealist,  kEventFatalError,  kEventShell,     kEventDelete,     kEventQuestion,   kEventCompletion,
    kEventMsgFromYou, kEventMsgIsTwit,
};
// Runs at compile time. kSoundRelease is the lowest of the three special codes, so one comparison
// keeps events clear of all of them. A new event is covered only once it is added to kEventCodes.
constexpr bool codes_distinct() {
  for (size_t i = 0; i < std::size(kEventCodes); ++i) {
    if (kEventCodes[i] >= kSoundRelease) return false;
    for (size_t j = i + 1; j < std::size(kEventCodes); ++j)
      if (kEventCodes[i] == kEventCodes[j]) return false;
  }
  return true;
}
static_assert(codes_distinct(), "two events share a code, or one takes a special code");

// Null means no sound files can play; the functions here test it before use, and
// wait_while_playing relies on its callers having done so.
std::unique_ptr<sound_player> g_player;
bool g_close_registered = false;

constexpr uint32_t kSoundPollMs = 50;

void wait_while_playing() {
  while (g_player->is_playing()) {
    // KeyPending only looks at the key, so Esc has to be read to remove it; other keys are left
    // waiting for whoever reads next.
    if (KeyPending() == kKeyEsc) {
      ReadWaitingKey();
      g_player->stop();
      return;
    }
    sleep_ms(kSoundPollMs);
  }
}

void close_at_exit() { CloseSound(); }

}  // namespace

int PlaySoundForEvent(uint16_t code) {
  switch (code) {
    case kSoundWait:
      if (g_player) wait_while_playing();
      return 0;
    case kSoundStop:
      if (g_player) g_player->stop();
      return 0;
    case kSoundRelease:
      // Does nothing while the file still plays, so a release sent too early does not cut the
      // sound off.
      if (g_player && !g_player->is_playing()) g_player->unload();
      return 0;
    default:
      break;
  }
  if (!g_config) return -1;
  for (const EventSoundEntry& entry : g_config->event_sounds) {
    if (entry.event != code) continue;
    // The first entry with the code decides; when it is disabled, later entries for the same event
    // are not looked at.
    if (entry.enabled != 1) return -1;
    PlaySoundSpec(entry.sound);
    // 0 means that an enabled entry was found, even if mute or the lack of a player kept it
    // silent.
    return 0;
  }
  return -1;
}

void PlaySoundSpec(const SoundSpec& spec) {
  if (spec.type == kSoundTune) {
    PlayTune(spec.tune);
    return;
  }
  if (spec.type != kSoundFile || run_options().mute || !g_player) return;
  char path[kPathBufSize];
  if (!add_path_copy(path, g_config ? g_config->sound_dir : "", spec.file)) return;
  // A file that does not load is passed over silently.
  if (g_player->load(path) == 0) g_player->play();
}

int PlayTune(int number) {
  // A number outside the range goes back to the caller without a sound.
  if (number < kTuneTheEnd || number > kTuneSayBiBi) return number;
  if (!UiSwitch(kSwitchSounds) || run_options().mute) return number;
  sound_beep();
  return number;
}

void PlayErrorSound() {
  if (UiSwitch(kSwitchSounds)) PlaySoundForEvent(kEventSayBiBi);
}

void InitSound() {
  if (!g_config || g_player) return;
  bool wanted = false;
  for (const EventSoundEntry& entry : g_config->event_sounds)
    if (entry.sound.type == kSoundFile) wanted = true;
  // Without a sound file in the table no player is created and nothing is reported.
  if (!wanted) return;
  g_player = std::make_unique<sound_player>();
  // Without a player program there is nothing that could play a file.
  const bool ready = g_player->initialised() && !platform::sound_player().empty();
  if (!run_options().quiet)
    ConfigPrintf(ready ? "\n* Soundcard support was successfully initialized."
                       : "\n* Soundcard support could NOT be initialized!");
  if (!ready) {
    CloseSound();
    return;
  }
  // CloseSound allows a later InitSound to create a player again, but the exit handler must be
  // registered only once.
  if (!g_close_registered) {
    g_close_registered = true;
    std::atexit(close_at_exit);
  }
}

void CloseSound() {
  if (!g_player) return;
  // A player that failed to initialise has nothing to wait for and is destroyed at once.
  if (g_player->initialised()) wait_while_playing();
  g_player.reset();
}

bool SoundPlayerExists() { return g_player != nullptr; }
