#pragma once
// The texts that every fatal report is built from (the error kinds, the
// "error exit at" line, the text of the last operating-system error) and the
// function tracker: a ring of the latest entries into the program's own
// functions, which the fatal exit prints, newest first.
//
// A fatal report is written by its caller, line by line through the log:
//   LOG("! %s", error_exit_text(kErrOpen, __FILE__, __LINE__));
//   LOG("! A semaphore file could not be opened.");
//   LOG(": %s", path);  LOG(": %s", os_error_text());
//   ErrorExit(kErrOpen);

#include <cstdint>

enum error_exit_kind : int {
  kErrNo = 0,
  kErrOpen = 1,
  kErrRead = 2,
  kErrSeek = 3,
  kErrMemory = 4,
  kErrIndex = 5,
  kErrWrite = 6,
  kErrTell = 7,
  kErrClose = 8,
  kErrConfig = 9,
  kErrBreak = 10,
  kErrNoKeys = 11,
  kErrTest = 12,
  kErrEnvironment = 13,
  kErrLock = 14,
  kErrPointer = 15,
  kErrUnnamed = 16,
};

const char* error_kind_name(int kind);

// Copies the last operating-system error (errno) into the remembered one.
void save_os_error();
void set_os_error(unsigned err);
unsigned remembered_os_error();
// "%s error exit at [%s,%u]." with the kind's name and the file's base name.
const char* error_exit_text(int kind, const char* file, unsigned line);
// "%s %d.%02d reports error %u: %s." with the system's name and version.
const char* os_error_text();
// The text of a DOS error number (entry 90 "Unknown error" outside 0-89).
const char* dos_error_text(unsigned number);

// ---- function tracker ------------------------------------------------------
struct TrackerSettings {
  int ring_size = 50;    // -Z
  bool check = false;    // -X: show names on the status line, check all blocks
  bool verbose = false;  // -Y: each entry goes to the log
};
TrackerSettings& tracker_settings();
// Allocates the ring (-1 keeps the default size; below 1 makes no ring).
void tracker_init(int size);
void tracker_free();
// A tracked function's name on entry; null on exit.
void tracker_note(const char* name);
void tracker_dump();
void tracker_enable(bool on);
bool tracker_enabled();

// Notes entry on construction and exit on destruction.
class FunctionTrack {
 public:
  explicit FunctionTrack(const char* name) { tracker_note(name); }
  ~FunctionTrack() { tracker_note(nullptr); }
  FunctionTrack(const FunctionTrack&) = delete;
  FunctionTrack& operator=(const FunctionTrack&) = delete;
};
#define YTRACK_CAT2(a, b) a##b
#define YTRACK_CAT(a, b) YTRACK_CAT2(a, b)
#define YTRACK(name) FunctionTrack YTRACK_CAT(ytrack_scope_, __LINE__)(name)
