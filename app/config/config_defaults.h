#pragma once
// The built-in keyword lines that FeedDefaultConfigLines feeds, in order.

#include <cstddef>

constexpr size_t kBuiltinRobotNameCount = 7;
constexpr size_t kBuiltinArchiveExtensionCount = 17;
constexpr size_t kBuiltinEventSoundCount = 10;

// MAILROBOT names.
extern const char* const kBuiltinRobotNames[kBuiltinRobotNameCount];
// FREQARCHIVES extensions.
extern const char* const kBuiltinArchiveExtensions[kBuiltinArchiveExtensionCount];
// SOUNDFOREVENT lines: an event name, PLAY and a built-in tune.
extern const char* const kBuiltinEventSounds[kBuiltinEventSoundCount];
