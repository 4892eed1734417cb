#pragma once
// Area: the application's view of one message area and its only road to
// the area's base. It owns the area's driver (ymb3/msgbase.h), the run-time
// settings of the area while it is open (AreaContext, app/area/
// area_context.h) and the area's lists of message numbers; the area list
// (app/area/area_list.h) creates and holds the Areas.
//
// The operations here open and close an area, keep its unread count and
// new-mail mark current, save a message and record it for the tosser
// (export lists, the run's exit code and unsent counters, file requests
// with their flow files), renumber an area, and give the drivers the few
// screen services they call back. Loading and saving headers through an
// Area is in app/text/message_io.h.

#include <cstdint>
#include <string>

#include "yall/ftnaddr.h"
#include "yall/ytag.h"
#include "ymb3/msgattr.h"
#include "ymb3/msgbase.h"

struct AreaContext;
struct MsgRecord;

// Bits of Area::state.
enum area_state : uint8_t {
  kAreaUnreadChanged = 0x01,  // the unread count changed at the last refresh
  kAreaMarkedStepping = 0x02, // the reader steps through the marked messages
  kAreaSelection = 0x04,      // the reader steps through a selection; the true
                              // last-read position is the driver's lastread_msgno
  kAreaUnreadKnown = 0x08,    // last_unread holds a value
  kAreaScanned = 0x10,        // the counts are valid
  kAreaPmScanned = 0x20,      // scanned for personal mail
  kAreaImported = 0x40,       // an import added messages
};

// Type bit of the areas that the QWK setup exports (set by the configuration).
constexpr uint32_t kAreaQwk = 0x1000;

class Area {
 public:
  uint16_t marks = 0;  // bit n: member of mark set n; bit 0 follows unread mail
  ymo_area* driver;    // owned
  AreaContext* context = nullptr;  // while open; tracked allocation
  YTag msgnos;    // every message number, lent to the driver
  YTag marked;    // marked messages
  YTag pmlist;    // personal mail, lent to the driver
  YTag exported;  // queued for QWK or SOUP export
  uint32_t bookmark = 0;
  int32_t last_unread = 0;
  uint8_t state = 0;  // area_state bits

  // Takes the driver. A null driver (no driver for the format, or an
  // allocation that failed) is the out-of-memory fatal exit.
  explicit Area(ymo_area* driver);
  virtual ~Area();
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;

  const char* echoid() const { return driver ? driver->echoid() : ""; }
  bool is_separator() const { return driver && driver->format == kFormatSeparator; }
  // Message count minus last-read position.
  int32_t unread() const;
};

// ---- opening and counting (area_open.cpp) ------------------------------------

// Creates the context on the first open (InitAreaContext), lends the lists
// to the driver, opens the driver (which scans on its first open), marks
// the area scanned and refreshes its counts.
void OpenArea(Area& area);
// Puts the selection's last-read position back into the driver, empties the
// personal-mail list, closes the driver, refreshes the counts and frees the
// context.
void CloseArea(Area& area);
// Around a child program: the driver saves its last-read state and closes
// its files, and opens them again. Only for an open area.
void SuspendArea(Area& area);
void ResumeArea(Area& area);
// Refreshes last_unread, the changed bit and mark bit 0; nothing until the
// area was scanned.
void UpdateAreaUnread(Area& area);
// The counts of a scan that did not go through the driver's open.
void MarkAreaScanned(Area& area);

// ---- saving (area_save.cpp, area_export.cpp, area_freq.cpp) -------------------

// Saves msg through the driver (mode: msg_save_mode bits, kSaveApplication
// for a copy, whose refresh is skipped unless it is unsent) and records an
// unsent message: the exit-code bit and unsent counter of its area's kind
// (local 1, net 2 with e-mail, echo 4 with news and every other), the JAM
// export list of an echo or net JAM area, and one of the QWK list, the
// SOUP list or the configured export list. A message saved in a local
// area (never unsent) sets the local exit-code bit and counter all the
// same, unless it is a copy; it goes on no list. A file request is first written
// as a .REQ file when so configured; with the NOWAZOOMSG request option the
// message itself is then not saved. A text larger than the maximum message
// size (what a load reads back) is refused before the driver sees it. A
// message the driver could not store, or a refused one, records nothing: the failure is reported (ReportSaveFailure), the text
// kept for a retry (KeepTextForRetry) and false returned.
bool SaveMessage(Area& area, uint32_t mode, MsgRecord& msg);
// A text from outside (an imported packet) larger than the maximum message
// size is cut at its last line end within it, so that SaveMessage stores
// it and it reads back whole. True when it was cut.
bool FitTextToMaximumSize(MsgRecord& msg);

// A save, change or delete that did not store (app/area/save_failure.cpp):
// the log lines with the area, the file and the reason; with the report,
// also a short notice " NOT saved: <file>: <reason> " (" NOT deleted: "
// for a delete) in the wait window for ten seconds or until a key.
enum class SaveAction { kSave, kDelete };
void LogSaveFailure(const Area& area, const MsgSaveStatus& status, SaveAction action = SaveAction::kSave);
void ReportSaveFailure(const Area& area, const MsgSaveStatus& status, SaveAction action = SaveAction::kSave);
// The message's typed text (no control lines, tear or origin line) into
// the editor file under the recovery marker, so that the next edit offers
// it. False when there is no editor file to write.
bool KeepTextForRetry(const MsgRecord& msg);
// Appends line and a CR LF to file unless the file holds an equal line
// (ignoring case and trailing blanks and control characters). The file is
// opened exclusively; while another holds it, the busy-file wait runs.
// Giving up, or any other failure to open, is the Open fatal exit.
void AppendUniqueLine(const char* file, const char* line);
// Writes the request file of dest in the outbound directory and touches its
// flow file (by the flavour attributes of attr). files is the subject: file
// names separated by blanks; a blank before "!" or "$" (password, time
// stamp) stays on its file's line.
void WriteFileRequest(const char* files, const ftn_node_address& dest, const msg_attribute_set& attr);
// The full name of the request file of dest without its extension (the
// flow file's base too): outbound directory, zone directory when dest is in
// another zone than the main address, "%04X%04X" of net and node, and for a
// point "%04X%04X.PNT/%08X". The directories are created when missing.
// Empty when the name does not fit.
std::string OutboundBaseName(const ftn_node_address& dest, bool create_dirs);

// ---- other operations (area.cpp, area_renumber.cpp) ----------------------------

// The reader's renumber command on its current area. On success the marked
// and export lists are emptied, a net area touches the netmail semaphore,
// and the status line tells the count; on failure the JobFailed sound, the
// status line says so and the reader keeps its message. Either way the
// status line stays until a key or 5 seconds.
void RenumberArea(Area& area);
// Zeroes the 32 reply-link numbers of a message.
void ClearReplyLinks(MsgRecord& msg);
// table: 81-byte echo ids ended by an empty one. The index of the first
// equal to echoid ignoring case, or of the empty end entry.
int IndexInEchoTable(const char* table, const char* echoid);

// ---- driver callbacks (area_help.cpp) ---------------------------------------------
// Shows the help screen on the size limit of a base, then returns to the
// main help category.
void ShowBaseSizeWarning();
// Makes the help on a base whose files disagree current and shows it (before
// the driver's fatal report).
void ShowBaseMismatchHelp();
