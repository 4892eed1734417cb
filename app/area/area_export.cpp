// The lists that tell the tosser and the packet exports which messages were
// written: one line per message (or per area), never twice the same line.

#include <cerrno>
#include <cstring>
#include <strings.h>

#include "app/area/area.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

// The system error of the report, from the file layer's status.
void remember_open_status(int status) {
  unsigned err = EIO;
  if (status >= platform::kStatusErrnoBase)
    err = static_cast<unsigned>(status - platform::kStatusErrnoBase);
  else if (status == platform::kStatusNotFound)
    err = ENOENT;
  else if (status == platform::kStatusLocked)
    err = EACCES;
  set_os_error(err);
}

// A list line as compared: trailing blanks and control characters removed.
void trim_line_end(char* line) {
  size_t n = std::strlen(line);
  while (n > 0 && static_cast<unsigned char>(line[n - 1]) <= ' ') line[--n] = 0;
}

}  // namespace

void AppendUniqueLine(const char* file, const char* line) {
  YTRACK("AppendUniqueLine");
  yfile f;
  const int flags = platform::kOpenReadWrite | platform::kOpenAppend | platform::kOpenCreate | platform::kOpenBinary;
  for (unsigned long retry = 1;; ++retry) {
    if (f.open_stream(file, flags, "a+b", platform::kShareDenyAll)) {
      if (retry > 1) LockedFileWait(0, 0, file);
      break;
    }
    const int status = f.status;
    if (status != platform::kStatusLocked || !LockedFileWait(retry, 0, file)) {
      remember_open_status(status);
      YLOG("! %s", error_exit_text(kErrOpen, __FILE__, __LINE__));
      YLOG("! A semaphore file could not be opened.");
      YLOG(": %s", file);
      YLOG(": %s", os_error_text());
      ErrorExit(kErrOpen);
      return;
    }
  }

  // Room for a full path, a blank and a message number: a line cut in two
  // by the read would never compare equal, and the tosser would then be
  // told twice of the same message.
  constexpr size_t kLineSize = 512;
  char wanted[kLineSize];
  copy_bounded(wanted, line, sizeof wanted);
  trim_line_end(wanted);

  f.fseek(0, SEEK_SET);
  char buf[kLineSize];
  while (f.fgets(buf, sizeof buf)) {
    trim_line_end(buf);
    if (strcasecmp(buf, wanted) == 0) {
      f.close();
      return;
    }
  }
  f.fseek(0, SEEK_END);
  f.fputs(line);
  f.fputs("\r\n");
  f.close();
}
