// Reading a sound from its configured text.

#include "app/core/sound_spec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParseSoundSpec, TunesAndFiles) {
  struct Case {
    const char* text;
    uint8_t type;
    int32_t tune;
  } cases[] = {
      {"TheEnd", kSoundTune, kTuneTheEnd}, {"gotit", kSoundTune, kTuneGotIt},     {"TooBad", kSoundTune, kTuneTooBad},
      {"ToYou", kSoundTune, kTuneToYou},   {"sos", kSoundTune, kTuneSos},         {"SayBiBi", kSoundTune, kTuneSayBiBi},
      {"Nothing", kSoundTune, kNoTune},    {"", kSoundTune, kNoTune},             {"hello.wav", kSoundFile, -7},
      {"c:\\snd\\ding.wav", kSoundFile, -7}, {"/usr/share/x.ogg", kSoundFile, -7}, {"dir.d/bell", kSoundTune, kNoTune},
  };
  for (const Case& c : cases) {
    SoundSpec s{};
    s.tune = -7;
    ParseSoundSpec(s, c.text);
    EXPECT_EQ(s.type, c.type) << c.text;
    EXPECT_EQ(s.tune, c.tune) << c.text;
    EXPECT_STREQ(s.file, c.text) << "the text is kept";
  }
  SoundSpec s{};
  std::string long_name(300, 'a');
  ParseSoundSpec(s, (long_name + ".wav").c_str());
  EXPECT_EQ(std::string(s.file), long_name.substr(0, 259));
}

}  // namespace
