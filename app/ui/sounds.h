#pragma once
// Event sounds: the program's events by code, the player of the
// configured event table (SOUNDFOREVENT lines, app/config), the built-in
// tunes and the sound-file player (the events themselves, by code, are in
// app/core/sound_spec.h).
//
// An event's code is the keyword checksum of its name, the name that an
// event line of the configuration gives. A terminal has no tone generator:
// a built-in tune rings the terminal bell once (yall/ossvc.h sound_beep).
// Sound files are played by the configured player program (yall/platform/
// mci.h set_sound_player) through the sound device of yall/ossvc.h, which
// exists only between InitSound and CloseSound and only when some event has
// a sound file. -M (run_options().mute) silences tunes and files; the
// sound switch silences tunes and the error sound but not files.
//
// Library code plays events through PlayEventSound of yall/services.h,
// which the application's services send here.

#include <cstdint>

#include "app/core/sound_spec.h"

// Codes that act on the sound file playing rather than play one.
constexpr uint16_t kSoundWait = 0xFFFF;     // wait while it plays; Esc stops it
constexpr uint16_t kSoundStop = 0xFFFE;     // stop it
constexpr uint16_t kSoundRelease = 0xFFFD;  // close the file once it has ended

// The event's sound, or one of the three codes above. 0 when a sound was
// started or the code was one of the three; -1 when the event has no
// enabled entry (or the configuration does not exist yet).
int PlaySoundForEvent(uint16_t code);
// A tune by its number, or a sound file resolved against the sound
// directory (a file loaded before is closed by the load).
void PlaySoundSpec(const SoundSpec& spec);
// Rings the bell for tunes 0-5 unless the sound switch is off or -M was
// given. Returns number.
int PlayTune(int number);
// The SayBiBi event, when the sound switch is on.
void PlayErrorSound();

// At start-up: when an event of the table has a sound file, creates the
// sound player and reports on the console (unless quiet) whether sound
// files can play, which needs a player program to be set. A player that
// cannot play is closed at once; one that can is closed at process exit.
void InitSound();
// Waits while a sound file plays (Esc stops it) and destroys the player.
void CloseSound();
// True between an InitSound that created a working player and CloseSound.
bool SoundPlayerExists();
