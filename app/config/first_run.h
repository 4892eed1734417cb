#pragma once
// The first-run installation ("-INSTALL[=dir]"): a new main configuration
// file written from what is found of other mail software on this system,
// then completed by a few questions for what the configuration still lacks.
//
// Start-up order: DetectSoftware before LoadConfiguration (the new main file
// is then read from source, the recompile level being 1), then
// AskFirstRunQuestions; when that returns -1 start-up prints
// "\n*** INSTALL NOT COMPLETED ***\n", deletes the main file and ends.
//
// Detection looks in the area directory (the install directory when one is
// given) and in the directories that the other programs' environment
// variables name, by the files each program keeps there; every program
// found becomes an AREAFILE line, read later by that program's area reader.
// Console lines go through ConfigPrintf.

// The longest answer to a question.
constexpr int kInstallAnswerMax = 77;

// Renames an existing main file to the same name with the extension ".bak",
// writes the new main file: "AREAPATH dir" when dir (the text of
// "-INSTALL=dir") is not empty, then one AREAFILE line per program found.
// A main file that cannot be created skips the detection.
void DetectSoftware(const char* dir);

// Asks for what the configuration read from the new main file still lacks
// (user name, FTN address, a netmail area and the AREAS.BBS list when there
// is no area at all, the base directories of the formats in use), appends
// each answer to the main file as its configuration line and applies that
// line at once. 0 when done (also when the main file cannot be opened), -1
// when a question was answered empty or with Esc (the lines written so far
// stay in the file).
int AskFirstRunQuestions();

// One question: the prompt and an edit line in a window. Esc empties the
// answer and gives -1; Enter ends the line, which holds at most maximum
// characters (answer has room for maximum + 1). Returns 1 when the answer is
// empty, else 0. A window that cannot be opened counts as Esc.
int AskInstallLine(const char* prompt, char* answer, int maximum);
