#pragma once
// The screen texts of the status line, the wait notices, the prompts and
// the questions of app/ui, each read from its language slot (named by the
// slot's identifier; the English text beside it is the slot's built-in
// default, kept here for the reader of the code).

#include "app/lang/language_strings.h"

#define YELVAR_UI_TEXT(identifier, english) LangText(LangId::identifier)

// The status line.
inline const char* TextF1Help() { return YELVAR_UI_TEXT(F1HELP, "F1 Help"); }
inline const char* TextClockFormat() { return YELVAR_UI_TEXT(TIMESECFORMAT, "%H:%M:%S"); }

// The wait on a locked file.
inline const char* TextWaitLocked() { return YELVAR_UI_TEXT(WAITISLOCKED, " Wait: %s is locked "); }
inline const char* TextLockRetry() {
  return YELVAR_UI_TEXT(RETRYUPRESSESCTOEXITYE, "%s retry (%lu). Press ESC to exit Yelvar.");
}
inline const char* TextLock() { return YELVAR_UI_TEXT(LOCK, "Lock"); }
inline const char* TextOpen() { return YELVAR_UI_TEXT(OPEN, "Open"); }

// The question whether to give up waiting and leave the program.
inline const char* TextWaitOrExit() {
  return YELVAR_UI_TEXT(ATTHISPOINTYOUMUSTEITH, " At this point you must either wait or exit Yelvar entirely - Sorry! ");
}
inline const char* TextReallyExit() { return YELVAR_UI_TEXT(REALLYEXIT, " Really exit? "); }
inline const char* TextYesPlease() { return YELVAR_UI_TEXT(YESPLEASE9, "Y       Yes Please.      "); }
inline const char* TextNo() { return YELVAR_UI_TEXT(NO9, "N           No!          "); }
