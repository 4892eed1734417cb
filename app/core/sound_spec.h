#pragma once
// Sounds as the configuration names them: a built-in tune by its name or a
// sound file, and the table entry that binds a sound to a program event.

#include <cstdint>

enum sound_type : uint8_t { kSoundTune = 1, kSoundFile = 2 };

// Built-in tunes by number; kNoTune for a name that is none of them.
enum : int32_t { kTuneTheEnd, kTuneGotIt, kTuneTooBad, kTuneToYou, kTuneSos, kTuneSayBiBi, kNoTune = 0xFFFF };

struct SoundSpec {
  uint8_t type;       // sound_type
  int32_t tune;       // set for kSoundTune only
  char file[260];     // the text as given, also for a tune
};

// One configured event sound; the event code is the keyword checksum of the
// event's name, and only an entry whose enabled is 1 is played.
struct EventSoundEntry {
  uint16_t event;
  int32_t enabled;
  SoundSpec sound;
};

// A text with a file extension is a sound file; any other text names a
// tune ("TheEnd", "GotIt", "TooBad", "ToYou", "SOS", "SayBiBi", any case).
// The text (at most 259 characters) becomes the file name either way.
void ParseSoundSpec(SoundSpec& spec, const char* text);
