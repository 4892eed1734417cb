#pragma once
// Sounds as the configuration names them: a built-in tune by its name or a
// sound file, and the table entry that binds a sound to a program event.

#include <cstdint>

#include "yall/checksum.h"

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

// The events and the configuration's names for them.
constexpr uint16_t kEventAttention = keyword_crc("Attention");
constexpr uint16_t kEventEditComment = keyword_crc("EditComment");
constexpr uint16_t kEventEndOfMsgs = keyword_crc("EndOfMsgs");
constexpr uint16_t kEventJobDone = keyword_crc("JobDone");
constexpr uint16_t kEventJobFailed = keyword_crc("JobFailed");
constexpr uint16_t kEventMsgIsLocal = keyword_crc("MsgIsLocal");
constexpr uint16_t kEventMsgToYou = keyword_crc("MsgToYou");
constexpr uint16_t kEventSayBiBi = keyword_crc("SayBiBi");
constexpr uint16_t kEventSearchFailed = keyword_crc("SearchFailed");
constexpr uint16_t kEventSearchSuccess = keyword_crc("SearchSuccess");
constexpr uint16_t kEventStartup = keyword_crc("STARTUP");
constexpr uint16_t kEventExit = keyword_crc("EXIT");
constexpr uint16_t kEventArealist = keyword_crc("Arealist");
constexpr uint16_t kEventFatalError = keyword_crc("FatalError");    // the fatal exit
constexpr uint16_t kEventShell = keyword_crc("Shell");              // a child program starts
constexpr uint16_t kEventDelete = keyword_crc("Delete");            // messages are deleted
constexpr uint16_t kEventQuestion = keyword_crc("Question");        // a yes/no question opens
constexpr uint16_t kEventCompletion = keyword_crc("EditCompletion");  // an abbreviation completed
constexpr uint16_t kEventMsgFromYou = keyword_crc("MsgFromYou");    // a message the user wrote is shown
constexpr uint16_t kEventMsgIsTwit = keyword_crc("MsgIsTwit");      // the twit filter matched
