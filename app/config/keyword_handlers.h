#pragma once
// The keyword handlers that other parts of the program call directly, and
// the wrappers that feed a whole text to one handler without the dispatch
// (the built-in lines, the names file, other programs' configurations).

// SOUNDFOREVENT: "event PLAY sound"; an event already listed gets the new
// sound, another word than PLAY adds a disabled entry or changes nothing.
void CfgSoundForEvent();
// FREQARCHIVES: archive extensions (at most 4 characters each).
void CfgFreqArchives();
// MAILROBOT: names of mail robots (at most 35 characters each).
void CfgMailRobot();

// The line becomes the current value and SOUNDFOREVENT's handler runs on it
// (in place: the line must be writable).
void AddEventSound(char* line);
// A copy of the text runs through FREQARCHIVES's handler.
void AddArchiveExtension(const char* text);
// A copy of the text runs through MAILROBOT's handler.
void AddRobotName(const char* text);
// A copy of the text (at most 255 characters) runs through ORIGIN's
// handler: appended to the origins, or a group item inside a group block.
// The reader's current value is kept.
void AddOrigin(const char* text);
