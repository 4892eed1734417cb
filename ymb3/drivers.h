#pragma once
// The registry of message-base drivers: one row per base format, in the
// order in which start-up starts them and the exit handler shuts them down.
//
// A new driver is one file pair and one row. The file pair (ymb3/<format>.h
// and its .cpp files) is a subclass of ymo_area that keeps the contract
// documented once, in ymb3/msgbase.h; the row below says everything the rest
// of the program needs to know about the format: its name and format bits,
// how to make an area's driver, how to start and stop the driver, and the
// answers to the questions the application would otherwise ask with format
// tests (how replies are linked, how long the stored header is, which time
// stamp a change sets, whether areas are named by a board number, ...).
// Nothing outside ymb3/ tests a format bit by name; it asks the row.
// The row test (tests/ymb3/drivers_test.cpp) checks each row is complete and
// the driver-contract suite (tests/ymb3/driver_contract_test.cpp) runs every
// row that has a driver through the contract.
//
// Rows without a driver (make is null) stand for formats the configuration
// knows but this build cannot read: their areas are left out with a log line.

#include <cstdint>
#include <functional>

#include "ymb3/msgbase.h"

// The configured values the drivers' start-up entries take. Filled once by
// the application from its configuration; each driver reads its own.
struct MsgBaseStartValues {
  bool jam_harddelete = false;            // a JAM delete also drops the index entry's offset
  const char* msg_lastread_name = nullptr;  // *.MSG last-read file name; null: "lastread"
  bool msg_highwater = false;             // *.MSG message 1 holds the tosser's high-water mark
  bool msg_nul_to_lf = false;             // *.MSG zero bytes in a text load as LF
  int32_t msg_user_number = -1;           // *.MSG last-read index; -1: look the user up
  const char* user_file_dir = "";         // the directory of the user file (USER.BBS)
  int32_t squish_user_number = 0;         // Squish last-read index; -1: look the user up
  bool squish_direct = false;             // Squish: DIR stored as CRA and HLD
  int32_t squish_free_mode = 1;           // Squish free frames: 1 merge and split, 0 and 3 neither, else merge
  int32_t squish_scan = 2;                // Squish closed areas counted from 1 the base header, 2 the index
  // Hudson: the base directory, the directory of the export lists ("" the
  // base's), the user's record (-1: look the user up), the text-file size
  // that makes start-up warn, the user-file form (board_user_form).
  const char* hudson_dir = "";
  const char* hudson_sys_dir = "";
  int32_t hudson_user_number = 0;
  int64_t hudson_size_limit = 16000000;
  int32_t hudson_user_form = 0;
  // Yelvbase: the same without the size limit and the form.
  const char* yelvbase_dir = "";
  const char* yelvbase_sys_dir = "";
  int32_t yelvbase_user_number = 0;
  // Ezycom: the message-base and user-base directories and the user's
  // record in USERS.BBS (-1: look the user up).
  const char* ezycom_msgbase_dir = "";
  const char* ezycom_userbase_dir = "";
  int32_t ezycom_user_number = -1;
  // PCBoard: the configured PCBoard directory (PCBOARD.DAT), the user's
  // record in USERS (-1: look the user up), and who is told the
  // conferences' message-file names (the area list).
  const char* pcboard_dir = "";
  int32_t pcboard_user_number = -1;
  void (*pcb_conference)(uint32_t number, const char* name) = nullptr;
  // WildCat!: the user's number in the areas' last-read files.
  int32_t wcat_user_number = 0;
  // The bases are only read (the dump tool): the Hudson, Yelvbase and
  // Ezycom drivers then create, write and add nothing.
  bool read_only = false;
};

// How a reply is recorded in the message it answers.
enum class ReplyLinks {
  kFirstOnly,  // reply_first holds the latest reply
  kChain,      // reply_first, then each reply's reply_next (a new reply links to the original itself)
  kSlots,      // reply_first, then the reply_more slots
};

// The time stamp a change of a stored message (the FMU attribute) sets.
enum class ChangeStamp { kArrived, kReceived };

// What an area definition's location names.
enum class AreaLocation {
  kNone,        // nothing: the format has no readable base
  kPath,        // a base name (the files are the path plus extensions)
  kDirectory,   // a directory (a separator is kept behind it)
  kBoard,       // a board number, 1 to max_board, in a format-wide base
  kConference,  // a path or a conference number that names one later
};

// One header variant of a format: its format bit and its AREADEF word.
struct MsgBaseVariant {
  uint32_t bit;
  const char* export_word;  // six columns wide, as the area-list export writes it
};

struct MsgBaseDriverRow {
  uint32_t bits;       // every msgbase_format bit the driver serves
  const char* name;    // the status text before its start: "<checking> <name>"
  const char* driver;  // the driver class, for the log line of a missing one
  MsgBaseVariant variants[2];  // bit 0 in the second: the format has one variant

  // A new driver object for an area, its format field still unset; null
  // while the format has no driver in this build.
  ymo_area* (*make)() = nullptr;
  // The driver's start-up with its configured values, and its shut-down
  // (safe without a start and twice).
  void (*start)(const MsgBaseStartValues& values) = nullptr;
  void (*shutdown)() = nullptr;
  // The formats that keep one program-wide state for all their areas open
  // it once around a scan of many areas instead of once per area; null for
  // the others and until such a driver exists.
  void (*wide_open)() = nullptr;
  void (*wide_close)() = nullptr;

  AreaLocation location = AreaLocation::kNone;
  uint32_t max_board = 0;      // kBoard: the highest board number
  ReplyLinks reply_links = ReplyLinks::kFirstOnly;
  ChangeStamp change_stamp = ChangeStamp::kArrived;
  uint32_t header_size = 0;    // stored bytes before the text of a message file (the hex dump counts from it)
  bool tosser_jam_list = false;    // unsent echo and net mail goes on the tosser's ECHOMAIL.JAM / NETMAIL.JAM
  bool netmail_semaphore = false;  // a deleted net message is told to the tosser by the netmail semaphore
  bool msgid_line = true;          // a new message gets a MSGID control line
  bool flags_hold_frq = false;     // the FLAGS line also carries HLD and FRQ (the header has no bits for them)
  // How text is written: lines end in CR only (never CR LF); every line
  // end is hard (no reflowing paragraphs); wrapped lines are joined by a
  // soft CR.
  bool cr_only = false;
  bool hard_line_ends = false;
  bool soft_cr_joins = false;
  // A changed text is stored as a new copy under a new number (the old
  // copy deleted), so a change moves the message to the end.
  bool changed_text_renumbers = false;
};

extern const MsgBaseDriverRow kMsgBaseDrivers[9];

// The row of one format bit, or null (the separator, unknown or several bits).
const MsgBaseDriverRow* MsgBaseDriverOf(uint32_t format);
// The AREADEF word of a format bit; "" for none.
const char* MsgBaseExportWord(uint32_t format);
// True when two format bits are served by one driver (the two *.MSG variants).
bool SameMsgBaseDriver(uint32_t a, uint32_t b);
// The row of an area's driver, or null.
inline const MsgBaseDriverRow* DriverRowOf(const ymo_area* area) {
  return area ? MsgBaseDriverOf(area->format) : nullptr;
}

// A driver for format: the row's make with the format field set; null
// when the format has no row or no driver in this build.
ymo_area* MakeMsgBaseDriver(uint32_t format);

// For each row whose bits meet formats_in_use, in order: the status text
// "%s %s" (checking word, the row's name), then the row's start with values.
void StartMsgBaseFormats(uint32_t formats_in_use, const char* checking, const MsgBaseStartValues& values);
// As above, calling visit for each row instead (a test sees the order).
void VisitMsgBaseFormats(uint32_t formats_in_use, const char* checking,
                         const std::function<void(const MsgBaseDriverRow&)>& visit);
// Every row's shutdown, in order.
void ShutdownMsgBaseFormats();

// The program-wide states of the formats in use, opened before a walk over
// many areas and closed after it in the reverse order.
void OpenWideMsgBaseStates(uint32_t formats_in_use);
void CloseWideMsgBaseStates(uint32_t formats_in_use);
