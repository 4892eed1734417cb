// The built-in application services and the forwarding functions that the
// library calls.

#include "yall/services.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/helpview.h"
#include "yall/keyboard.h"
#include "yall/platform/clock.h"
#include "yall/strutil.h"

namespace {

ApplicationServices g_builtin;
// Never null, since SetApplicationServices turns null into g_builtin; the forwarding functions
// below rely on that and call through it unchecked.
ApplicationServices* g_services = &g_builtin;
bool g_exit_running = false;
int g_last_fatal = -1;
char g_status[128] = "";
char g_wait[256] = "";

// The event of a fatal exit has no name among the configured events; this
// is the name it is bound by.
constexpr uint16_t kEventFatalError = keyword_crc("FatalError");

}  // namespace

// A kErrNo exit skips the sound and the track dump. The return after terminate matters because
// terminate is virtual and an override may come back.
void ApplicationServices::error_exit(int kind) {
  if (kind == kErrNo) {
    terminate(0);
    return;
  }
  // Goes through the forwarding function, so the sound reaches the installed services even when
  // this object is not the installed one.
  PlayEventSound(kEventFatalError);
  tracker_dump();
  terminate(kind == kErrConfig ? 33 : 34);
}

// Always answers 1, so with this implementation the wait ends only when the caller stops retrying.
int ApplicationServices::locked_file_wait(unsigned long retry, int kind, const char* path) {
  if (retry == 0) {
    SetStatusText("");
    return 1;
  }
  (void)path;
  StatusPrintf("%s retry (%lu). Press ESC to exit Yelvar.", kind == 1 ? "Lock" : "Open", retry);
  platform::clock().sleep_ms(1000);
  return 1;
}

void ApplicationServices::set_status_text(const char*) {}
void ApplicationServices::play_event_sound(uint16_t) {}
void ApplicationServices::show_wait_window(const char*) {}
void ApplicationServices::run_help_key() { RunKeyHandler(HelpKeyHandler); }
void ApplicationServices::terminate(int code) { std::exit(code); }

void SetApplicationServices(ApplicationServices* services) { g_services = services ? services : &g_builtin; }
ApplicationServices& Services() { return *g_services; }

void ErrorExit(int kind) {
  if (g_exit_running) return;
  // Both values are set before the call because error_exit normally does not return, and code that
  // runs during the exit may call ErrorExit again or read LastFatalKind.
  g_exit_running = true;
  g_last_fatal = kind;
  g_services->error_exit(kind);
}

int LastFatalKind() { return g_last_fatal; }

int LockedFileWait(unsigned long retry, int kind, const char* path) {
  return g_services->locked_file_wait(retry, kind, path);
}

// The service is handed the kept copy, so an override sees the text already cut to the buffer and
// never sees null.
void SetStatusText(const char* text) {
  copy_bounded(g_status, text ? text : "", sizeof g_status);
  g_services->set_status_text(g_status);
}

void StatusPrintf(const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  SetStatusText(buf);
}

const char* StatusText() { return g_status; }

void PlayEventSound(uint16_t event) { g_services->play_event_sound(event); }
void RunHelpKey() { g_services->run_help_key(); }

// Null empties the kept text and is passed on as null, so an override can tell it from an empty
// string, which arrives as "".
void ShowWaitWindow(const char* text) {
  if (text)
    copy_bounded(g_wait, text, sizeof g_wait);
  else
    g_wait[0] = 0;
  g_services->show_wait_window(text ? g_wait : nullptr);
}

// Always passes a non-null text; only a direct ShowWaitWindow(nullptr) hands null to the service.
void WaitWindowPrintf(const char* format, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  ShowWaitWindow(buf);
}

const char* WaitWindowText() { return g_wait; }
