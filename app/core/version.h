#pragma once
// The program's name and version as the screens and the texts written into
// messages show them. A version text is put together from these parts as
// "%s%s%s%s %s%i.%i.%i%s": name prefix, name, name suffix, platform tag, the
// version prefix and the three numbers, the version suffix. The long text
// ("Yelvar/LNX 3.0.0") is the console title, the log title, the start-up
// screen's and the screen blanker's version and the head of the usage text;
// the short text ("YLVLNX 3.0.0") identifies the program in the messages it
// writes.

namespace version {

constexpr const char* kNamePrefix = "";
constexpr const char* kName = "Yelvar";
constexpr const char* kShortName = "YLV";
constexpr const char* kNameSuffix = "";
// The long texts carry "/LNX", the short ones "LNX".
constexpr const char* kPlatformTag = "/LNX";
constexpr const char* kShortPlatformTag = "LNX";
constexpr const char* kVersionPrefix = "";
constexpr int kMajor = 3;
constexpr int kMinor = 0;
constexpr int kRelease = 0;
constexpr const char* kVersionSuffix = "";

}  // namespace version

const char* LongVersionText();
const char* ShortVersionText();
