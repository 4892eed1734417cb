// Reading a sound from its configured text.

#include "app/core/sound_spec.h"

#include <strings.h>

#include <cstring>
#include <iterator>

#include "yall/strutil.h"

namespace {

// Looks for a dot only after the last slash, backslash or colon, so "snd.d/beep" has no extension
// and is taken as a tune name.
bool has_extension(const char* text) {
  const char* name = text;
  for (const char* p = text; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
  return std::strchr(name, '.') != nullptr;
}

constexpr const char* kTuneNames[] = {"TheEnd", "GotIt", "TooBad", "ToYou", "SOS", "SayBiBi"};

}  // namespace

// Null text is read as empty and ends as kNoTune. For a file, spec.tune keeps whatever it held, so
// test spec.type before using it.
void ParseSoundSpec(SoundSpec& spec, const char* text) {
  if (!text) text = "";
  if (has_extension(text)) {
    spec.type = kSoundFile;
  } else {
    spec.type = kSoundTune;
    spec.tune = kNoTune;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kTuneNames)); ++i)
      if (strcasecmp(text, kTuneNames[i]) == 0) spec.tune = i;
  }
  copy_bounded(spec.file, text, sizeof spec.file);
}
