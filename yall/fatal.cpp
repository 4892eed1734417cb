// Fatal-report texts and the function tracker.

#include "yall/fatal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/platform/clock.h"
#include "yall/platform/sysinfo.h"
#include "yall/services.h"
#include "yall/tracked_alloc.h"

namespace {

// Indexed directly by error_exit_kind, so the order must follow the enum: kErrOpen (1) gives
// "Open", kErrPointer (15) gives "Pointer". The empty last entry belongs to kErrUnnamed (16), the
// highest index that error_kind_name lets through.
const char* const kKindNames[] = {"No",     "Open",   "Read",  "Seek",   "Memory",      "Index",
                                  "Write",  "Tell",   "Close", "Config", "Break",       "NoKeys",
                                  "Test",   "Environment", "Lock", "Pointer", ""};

// The DOS error texts, numbers 0-89, and 90 for every other number.
const char* const kDosErrors[91] = {
    "No error", "Function number invalid", "File not found", "Path not found",
    "Too many open files (no handles available)", "Access denied", "Invalid handle",
    "Memory control block destroyed", "Insufficient memory", "Memory block address invalid",
    "Environment invalid", "Format invalid", "Access code invalid", "Data invalid", "Reserved",
    "Invalid drive", "Attempted to remove current directory", "Not same device", "No more files",
    "Disk write-protected", "Unknown unit", "Not ready", "Unknown command", "Data error (CRC)",
    "Bad request structure length", "Seek error", "Unknown media type (non-DOS disk)",
    "Sector not found", "Printer out of paper", "Write fault", "Read fault", "General failure",
    "Sharing violation", "Lock violation", "Disk change invalid", "FCB unavailable",
    "Sharing buffer overflow", "Code page mismatch", "Cannot complete file operation (out of input)",
    "Insufficient disk space",
    // 40-49
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved",
    // 50-89
    "Network request not supported", "Remote computer not listening", "Duplicate name on network",
    "Network path not found", "Network busy", "Network device no longer exists",
    "Network BIOS command limit exceeded", "Network adapter hardware error",
    "Incorrect response from network", "Unexpected network error", "Incompatible remote adapter",
    "Print queue full", "No spool space", "Print cancelled", "Network name was deleted",
    "Network access denied", "Network device type incorrect", "Network name not found",
    "Network name limit exceeded", "Network BIOS session limit exceeded", "Temporarily paused",
    "Network request not accepted", "Network print/disk redirection paused",
    "Network software not installed / invalid network version",
    "Unexpected adapter close / account expired", "Password expired",
    "Login attempt invalid at this time", "Disk limit exceeded on network node",
    "Not logged in to network node", "Reserved", "File exists", "Reserved", "Cannot make directory",
    "Fail on INT 24h", "Too many redirections", "Duplicate redirection", "Invalid password",
    "Invalid parameter", "Network write fault", "Function not supported on network",
    // 90
    "Unknown error"};

// The DOS error that names a Linux errno, or -1 when there is none: the
// remembered error is the system's own number, and its text is the DOS text
// where one fits and the system's otherwise.
int dos_error_of(unsigned err) {
  // Each number returned here is an index into kDosErrors, so ENOSPC gives 39, "Insufficient disk
  // space". The -1 of the default makes os_error_text fall back to strerror.
  switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EROFS: return 19;
    case ESPIPE: return 25;
    case EIO: return 31;
    case ETXTBSY: return 32;
    case EAGAIN: return 33;
    case EXDEV: return 17;
    case ENOSPC: return 39;
    case EEXIST: return 80;
    case EINVAL: return 87;
    default: return -1;
  }
}

// 0 means that nothing is remembered, which lets error_exit_text pick up errno by itself.
unsigned g_os_error = 0;
// Shared by error_exit_text and os_error_text: each call overwrites the text of the one before, so
// a caller must log or copy the result before it asks for the next. Longer texts are cut at 99
// characters.
char g_text[100];

// The name is kept as a pointer, so the text must live as long as the ring may be dumped. A null
// name marks a slot that has not been filled yet.
struct TrackEntry {
  uint32_t clock;
  const char* name;
  int32_t depth;
};
// index is the slot that the next entry will take, so the newest entry lies just before it. depth
// is the current nesting of tracked functions, copied into each entry for the indentation.
struct Tracker {
  TrackEntry* ring = nullptr;
  int index = 0;
  int depth = 0;
  int size = 50;
  bool present = false;
  bool enabled = true;
  TrackerSettings settings;
};
Tracker t;

uint32_t run_clock() {
  // The static is set on the first call, so times count in milliseconds from the first noted entry
  // rather than from program start. The 32-bit result wraps after about 49.7 days.
  static const uint64_t start = platform::clock().monotonic_ms();
  return static_cast<uint32_t>(platform::clock().monotonic_ms() - start);
}

}  // namespace

const char* error_kind_name(int kind) {
  if (kind < 0 || kind > kErrUnnamed) return "";
  return kKindNames[kind];
}

// Call this right after the failing operation, since later library calls may change errno.
void save_os_error() { g_os_error = static_cast<unsigned>(errno); }
void set_os_error(unsigned err) { g_os_error = err; }
unsigned remembered_os_error() { return g_os_error; }

// A negative number converted to unsigned becomes large and so also lands on entry 90.
const char* dos_error_text(unsigned number) { return kDosErrors[number < 90 ? number : 90]; }

const char* error_exit_text(int kind, const char* file, unsigned line) {
  // The kinds listed here leave the remembered error alone. For the others, such as kErrOpen,
  // errno is taken over when nothing is remembered yet, so that a following os_error_text can
  // report it; an error saved earlier is kept.
  switch (kind) {
    case kErrMemory:
    case kErrIndex:
    case kErrConfig:
    case kErrBreak:
    case kErrNoKeys:
    case kErrTest:
    case kErrEnvironment:
    case kErrPointer: break;
    default:
      if (g_os_error == 0) save_os_error();
  }
  std::snprintf(g_text, sizeof g_text, "%s error exit at [%s,%u].", error_kind_name(kind), debug_basename(file), line);
  return g_text;
}

const char* os_error_text() {
  const platform::SystemVersion& v = platform::system_version();
  int dos = dos_error_of(g_os_error);
  // The text may come from the DOS table while the number printed stays the system's own: a full
  // disk on Linux reads "error 28: Insufficient disk space".
  const char* text = dos >= 0 ? dos_error_text(static_cast<unsigned>(dos)) : std::strerror(static_cast<int>(g_os_error));
  std::snprintf(g_text, sizeof g_text, "%s %d.%02d reports error %u: %s.", v.name.c_str(), v.major, v.minor, g_os_error,
                text);
  return g_text;
}

// ---- function tracker ------------------------------------------------------

TrackerSettings& tracker_settings() { return t.settings; }

void tracker_init(int size) {
  // A second call while a ring exists changes nothing, not even the size.
  if (t.present) return;
  if (size == -1) size = 50;
  if (size < 1) return;
  // The zeroed memory matters: tracker_dump recognises unused slots by their null name.
  t.ring = static_cast<TrackEntry*>(std::calloc(static_cast<size_t>(size), sizeof(TrackEntry)));
  if (!t.ring) return;
  t.size = size;
  t.present = true;
  t.index = 0;
  t.depth = 0;
  // Repeated init and free cycles register the handler more than once; that is harmless because
  // tracker_free nulls the pointer and free(nullptr) does nothing.
  std::atexit(tracker_free);
}

void tracker_free() {
  std::free(t.ring);
  t.ring = nullptr;
  // With present false, tracker_note and tracker_dump return before they touch the released ring.
  t.present = false;
}

void tracker_enable(bool on) { t.enabled = on; }
bool tracker_enabled() { return t.enabled; }

void tracker_note(const char* name) {
  if (!t.enabled || !t.present) return;
  if (name) {
    TrackEntry& e = t.ring[t.index];
    e.clock = run_clock();
    e.name = name;
    // The depth is stored before it is raised, so an outermost function is logged without
    // indentation and its callee two spaces further in.
    e.depth = t.depth;
    if (*name) {
      ++t.depth;
      if (t.settings.check) SetStatusText(name);
      if (t.settings.verbose) YLOG("- %08lu  %*s%s", static_cast<unsigned long>(e.clock), e.depth * 2, "", name);
    }
    // Once the ring is full the oldest entry is overwritten: with 50 slots, index 49 is followed
    // by 0.
    t.index = (t.index + 1) % t.size;
  } else {
    // An exit takes no slot of the ring; it just brings the depth back for the next entry.
    --t.depth;
  }
  // Runs on exits as well as entries, which narrows a damaged block down to the code between two
  // notes.
  if (t.settings.check) tracked_check_all(__FILE__, __LINE__);
}

void tracker_dump() {
  if (!t.present) return;
  bool first = true;
  for (int n = 0; n < t.size; ++n) {
    // Walks backwards from the newest entry. The remainder of a negative number is negative in
    // C++, hence the added size: with index 2 and 50 slots, n = 0, 1, 2 gives slots 1, 0 and 49.
    int i = ((t.index - 1 - n) % t.size + t.size) % t.size;
    const TrackEntry& e = t.ring[i];
    if (!e.name) continue;
    // The heading waits for the first used slot, so an empty ring logs nothing.
    if (first) {
      YLOG("! Function track dump follows:");
      first = false;
    }
    YLOG("- %08lu  %*s%s", static_cast<unsigned long>(e.clock), e.depth * 2, "", e.name);
  }
}
