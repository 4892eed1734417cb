// The built-in keyword lines, fed through their handlers before the
// configuration files, so that they stand first in their lists and the
// configuration's own lines add to them.

#include "app/config/config_defaults.h"

#include "app/config/config_globals.h"
#include "app/config/keyword_handlers.h"
#include <iterator>

#include "yall/strutil.h"

const char* const kBuiltinRobotNames[] = {"AreaFix", "AreaMgr", "FileFix", "AreaLink", "AllFix", "Raid", "GEcho"};

const char* const kBuiltinArchiveExtensions[] = {".ARC", ".ARJ", ".EXE", ".LHA", ".LZH", ".PAK",
                                                 ".RUN", ".SDA", ".SDN", ".ZIP", ".ZOO", ".DOC",
                                                 ".TXT", ".GIF", ".RAR", ".PNG", ".JPG"};

const char* const kBuiltinEventSounds[] = {
    "Attention PLAY ToYou", "EditComment PLAY ToYou", "EndOfMsgs PLAY TheEnd",    "JobDone PLAY GotIt",
    "JobFailed PLAY TooBad", "MsgIsLocal PLAY ToYou",  "MsgToYou PLAY ToYou",     "SayBiBi PLAY SayBiBi",
    "SearchFailed PLAY TooBad", "SearchSuccess PLAY GotIt",
};

static_assert(std::size(kBuiltinRobotNames) == kBuiltinRobotNameCount);
static_assert(std::size(kBuiltinArchiveExtensions) == kBuiltinArchiveExtensionCount);
static_assert(std::size(kBuiltinEventSounds) == kBuiltinEventSoundCount);

void FeedDefaultConfigLines() {
  for (const char* name : kBuiltinRobotNames) AddRobotName(name);
  for (const char* ext : kBuiltinArchiveExtensions) AddArchiveExtension(ext);
  for (const char* event : kBuiltinEventSounds) {
    // The handler works on its value in place.
    char line[256];
    copy_bounded(line, event, sizeof line);
    AddEventSound(line);
  }
}
