// The wait on a locked file.

#include "app/ui/locked_wait.h"

#include <cstdio>
#include <cstring>

#include "app/ui/questions.h"
#include "app/ui/ui_texts.h"
#include "app/ui/waiting_key.h"
#include "yall/datetime.h"
#include "yall/services.h"
#include "yall/video.h"

// Performs one step of a retry loop that the caller drives, polling for Esc and sleeping before
// another try is allowed.
int WaitForLockedFile(unsigned long attempt, int lock, const char* path) {
  if (attempt == 0) {
    ShowWaitWindow(nullptr);
    return 1;
  }
  if (!path) path = "";
  // A path too long for the window shows its beginning behind "[..]".
  const int columns = Video().columns;
  char shown[256];
  if (static_cast<int>(std::strlen(path)) <= columns - 25) {
    std::snprintf(shown, sizeof shown, "%s", path);
  } else {
    // At 80 columns a path of up to 55 characters appears whole; a longer one becomes "[..]" and
    // its first 50 characters, 54 columns in all.
    const int keep = columns > 30 ? columns - 30 : 0;
    std::snprintf(shown, sizeof shown, "[..]%*.*s", keep, keep, path);
  }
  WaitWindowPrintf(TextWaitLocked(), shown);
  StatusPrintf(TextLockRetry(), lock ? TextLock() : TextOpen(), attempt);

  if (ReadWaitingKey() == kKeyEsc) {
    MenuBuilder menu;
    if (AskReallyExit(menu)) {
      ShowWaitWindow(nullptr);
      return 0;
    }
  }
  sleep_ms(1000);
  return 1;
}
