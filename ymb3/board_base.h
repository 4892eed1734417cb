#pragma once
// HudsArea and YelvArea: the drivers of the Hudson base (up to 200 boards,
// files "msghdr.bbs" and the like) and the Yelvbase base (500 boards,
// 32-bit message numbers, files "msghdr.dat" and the like). One
// implementation serves both, driven by the format's BoardLayout
// (ymb3/board_layout.h); each area is one board (ymo_area::board) of the
// base in the format's configured directory. They keep the contract of
// ymb3/msgbase.h; what they decide beyond it:
//
//  - All boards share the files, so the driver keeps one program-wide
//    state (BoardBaseState, on the SharedBaseState pattern of
//    ymb3/shared_base.h): the files are opened once for all open boards,
//    the whole index file, the info record and the user's last-read record
//    stay in memory (re-read at every lock), and around a scan of all areas
//    a wide open lets one pass over the index count every board.
//  - Start-up creates a missing base ("* Creating new msgbase at %s"),
//    checks that the header, index and to-index files hold the same number
//    of records (else the fatal Index report), and finds the user's record
//    in the user file (added when missing, with user number -1). A
//    Hudson users.bbs is of the Hudson or the RA2 form, decided by its
//    length (and by messages.ra when both fit).
//  - Every open scans, not only the first; a third use of the base (two
//    boards open twice, or three boards) is the Test fatal exit.
//  - A personal-mail scan outside a wide open runs the passes for itself
//    (opening the base for it when no board is open) and finds the board's
//    mail, as one inside finds it from the wide open's tables.
//  - A file that cannot be opened other than for being missing makes the
//    driver touch "mbunlock.now" in the base directory (asking the program
//    that holds the base to let go) before it waits; a refused lock does
//    the same after each wait. Missing files are created.
//  - A save re-reads the copies under the lock, appends a new message's
//    header, index and to-index records and its text blocks, updates the
//    counters, and keeps the export lists ("netmail.bbs", "echomail.bbs"
//    or "netmail.dat", "echomail.dat" in the system directory) listing
//    every unsent message once; an emptied list is deleted. Text blocks a
//    message no longer uses are not reused.
//  - Numbers are as wide as the format's fields: a new message that would
//    need a number, header index or text block beyond them is refused with
//    a report, and nothing is written.
//  - A new message whose text, header, index or to-index record cannot be
//    written whole is cut off all four files again, so that their record
//    counts still agree; the save reports the file and the reason.
//  - A message number missing from the in-memory index is absent for the
//    loaders and the dump, and the fatal Index report for a write to it
//    (a change, a delete, the times-read update). Records with a board outside 1..boards and counts that
//    disagree with the info file are reported and the scan goes on. A
//    header or text that the files do not hold whole is read as far as it
//    goes: a header cut short is absent, text blocks past the end of the
//    text file are not there.
//  - The times-read update takes the lock only when it is not held, and
//    then releases it; a caller's lock stays held.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yall/le_bytes.h"
#include "yall/yfile.h"
#include "yall/yuser.h"
#include "ymb3/board_layout.h"
#include "ymb3/msgbase.h"
#include "ymb3/shared_base.h"

// One board's figures of a wide open's board pass.
struct BoardTableEntry {
  uint32_t count = 0;           // messages found
  uint32_t active = 0;          // the info file's count
  uint32_t lastread = 0;        // the user's last-read number
  uint32_t lastread_index = 0;
  uint32_t lastread_msgno = 0;
  uint32_t first = 0;
  uint32_t highest = 0;
  uint32_t pm_count = 0;        // personal mail found
};

// A personal-mail message of a wide open.
struct BoardPersonal {
  uint32_t msgno;
  uint32_t board;
};

// What start-up is given; the user-file form only matters for Hudson.
enum board_user_form : int32_t { kUserFormBySize = 0, kUserFormHudson = 1, kUserFormRA2 = 2 };

class BoardBaseState : public SharedBaseState {
 public:
  BoardBaseState(const BoardLayout& layout, const char* path, const char* syspath, int32_t userno,
                 int64_t size_limit, int32_t userkind, bool read_only = false);
  ~BoardBaseState() override;

  const BoardLayout& layout;
  std::string path;     // the base directory
  std::string syspath;  // the directory of the export lists
  int32_t userno;       // the user's record in the user file and the last-read file
  int64_t size_limit;   // text-file length above which start-up warns
  int32_t userkind;     // board_user_form
  // Files opened for reading only, none created, nothing written (the
  // dump tool); a missing base is refused.
  bool read_only;

  yfile txt, hdr, idx, info, lastread, toidx, users;
  yfile usersidx, usersxi;  // the RA2 form's companions, open during start-up only

  std::vector<uint8_t> idx_copy;  // the index file, whole records only
  std::vector<uint8_t> info_copy;       // info_size bytes
  std::vector<uint8_t> lastreads;       // lastread_size bytes
  std::unique_ptr<YUser> user;

  std::vector<BoardTableEntry> boards_table;  // a wide open's board pass; empty when none
  std::vector<BoardPersonal> pm;              // a wide open's personal mail, by board, then number

  // The start-up: create or check the base, settle the user file and the
  // user's record. Leaves every file closed.
  void init();

  // A file's length, 0 when it is closed or cannot be measured.
  static uint64_t length_of(yfile& f);

  // A base file's path: the directory and the format's name of the stem.
  std::string file_path(const char* stem) const;
  std::string sys_path(const char* stem) const;

  // Opening one file: created when missing; any other failure touches
  // "mbunlock.now" and waits (LockedFileWait) until it opens or the user
  // gives up, which is the Open fatal report. False then.
  bool test_open(yfile& f, const char* stem, const char* dir = nullptr);

  // ---- the copies -------------------------------------------------------------
  uint32_t index_records() const { return static_cast<uint32_t>(idx_copy.size() / layout.index_size()); }
  BoardIndexEntry index_at(uint32_t i) const;
  void set_index(uint32_t i, const BoardIndexEntry& e);
  // The header index of a message number: the first index record holding
  // it; -1 when none.
  int64_t header_index(uint32_t msgno) const;
  uint32_t low() const { return board_get(layout.width, info_copy.data()); }
  uint32_t high() const { return board_get(layout.width, info_copy.data() + layout.width); }
  uint32_t total() const { return board_get(layout.width, info_copy.data() + 2 * layout.width); }
  void set_low(uint32_t v) { board_put(layout.width, info_copy.data(), v); }
  void set_high(uint32_t v) { board_put(layout.width, info_copy.data() + layout.width, v); }
  void set_total(uint32_t v) { board_put(layout.width, info_copy.data() + 2 * layout.width, v); }
  // Boards 1..boards; other boards read 0 and are not written.
  uint32_t active(uint32_t board) const;
  void set_active(uint32_t board, uint32_t v);
  uint32_t board_lastread(uint32_t board) const;
  void set_board_lastread(uint32_t board, uint32_t v);
  bool valid_board(uint32_t board) const { return board >= 1 && board <= layout.boards; }

  // Writes the last-read record and raises the user's highest-read number;
  // adds the posted count to the user's record.
  void save_last(uint32_t board, uint32_t number);

  // The board pass and the personal-mail pass of a wide open.
  void wide_scan();
  void wide_scan_pm();
  // The report of records whose board lies outside 1..boards.
  void report_invalid_boards(uint32_t invalid) const;
  // The report of a board whose count disagrees with the info file; the
  // echo id is named when given.
  void report_count(uint32_t count, uint32_t board, uint32_t active, const char* echoid) const;

  // The board table and the personal-mail list dropped.
  void drop_tables() { drop_wide_tables(); }

  // suspend and resume: every file closed, and opened again.
  void close_all() { close_files(); }
  bool reopen_all() { return open_files(false, true); }

  // Adds (or removes) a header index in an export list.
  MsgSaveStatus update_export(const char* stem, uint32_t header_index, bool remove);

 protected:
  bool open_files(bool create, bool full) override;
  void close_files() override;
  bool lock_byte() override;
  void unlock_byte() override;
  void refresh() override;
  void drop_copies() override;
  void drop_wide_tables() override;

 private:
  void check_record_counts();
  void settle_user_form();
  void settle_user();
  // The fatal report's lead lines, then the closing of every base file.
  void touch_unlock_file() const;
};

// The slots of both formats; the format picks its layout and state.
class BoardArea : public ymo_area {
 public:
  ~BoardArea() override;

  void open() override;
  void close() override;
  void suspend() override;
  void resume() override;
  void lock() override;
  void unlock() override;
  void scan() override;
  void scan_area() override;
  void scan_area_pm() override;
  int load_hdr(MsgRecord& msg) override;
  int load_msg(MsgRecord& msg) override;
  MsgSaveStatus save_hdr(uint32_t mode, MsgRecord& msg) override;
  MsgSaveStatus save_msg(uint32_t mode, MsgRecord& msg) override;
  MsgSaveStatus del_msg(MsgRecord& msg) override;
  void new_msgno(MsgRecord& msg) override;
  char* lookup_user(char* name) override;
  int renumber() override { return 0; }
  void update_timesread(MsgRecord& msg) override;
  MsgLine* make_dump_msg(MsgLine** head, MsgRecord& msg) override;

  // The program-wide state, set when the area is first used (for tests).
  BoardBaseState* base_state() const { return state_; }

 protected:
  BoardArea(const BoardLayout& layout, BoardBaseState* (*state)());

 private:
  bool attach();
  void raw_scan(bool store_numbers);
  // Header index of msgno, or the fatal Index report and -1.
  int64_t header_index_or_fail(uint32_t msgno, int line);
  // The header of message msgno (its index through *index); false when the
  // index does not hold the number or its header is not in the file whole.
  bool read_header(uint32_t msgno, BoardHeader& h, uint8_t* raw, int64_t* index);
  int load(MsgRecord& msg, bool with_text, uint8_t* raw = nullptr);
  MsgSaveStatus save(uint32_t mode, MsgRecord& msg);
  MsgSaveStatus write_text(MsgRecord& msg, BoardHeader& h, bool is_new);
  void save_lastread();

  const BoardLayout& layout_;
  BoardBaseState* (*state_of_)();
  BoardBaseState* state_ = nullptr;
};

class HudsArea : public BoardArea {
 public:
  HudsArea();
};

class YelvArea : public BoardArea {
 public:
  YelvArea();
};

// Start-up and exit of the Hudson driver: the base directory, the system
// directory of the export lists (empty: the base directory), the user's
// record number (-1: look the main user up), the text-file size that makes
// start-up warn, and the user-file form (board_user_form).
void HudsonInit(const char* path, const char* syspath, int32_t userno, int64_t size_limit = 16000000,
                int32_t userkind = kUserFormBySize, bool read_only = false);
void HudsExit();
void HudsonWideOpen();
void HudsonWideClose();
BoardBaseState* HudsonState();

// The Yelvbase driver's: base directory, system directory, user number.
void YelvbaseInit(const char* path, const char* syspath, int32_t userno, bool read_only = false);
void YelvExit();
void YelvbaseWideOpen();
void YelvbaseWideClose();
BoardBaseState* YelvbaseState();

// The help screens start-up shows (installed by the application; null
// shows nothing): on a text file past the size limit, and before the
// report of files that disagree.
extern void (*board_size_warning_help)();
extern void (*board_mismatch_help)();
