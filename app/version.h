#pragma once
// The program's version texts. The long text ("Yelvar/LNX 3.0.0") is the
// console title, the log title, the start-up screen's and the screen
// blanker's version and the head of the usage text; the short text
// ("YLVLNX 3.0.0") identifies the program in the messages it writes.

constexpr int kVersionMajor = 3;
constexpr int kVersionMinor = 0;
constexpr int kVersionRelease = 0;

const char* LongVersionText();
const char* ShortVersionText();
