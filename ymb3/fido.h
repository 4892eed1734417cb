#pragma once
// FidoArea: the driver of areas kept as one file per message in a
// directory (*.MSG), "<directory>/<number>.msg", each a 190-byte header
// (ymb3/fido_layout.h) followed by the text. One driver serves both header
// variants: the FTS-0001 one (format bit kFormatFts) with zones and points
// in the header, and the Opus one (kFormatOpus) with the times written and
// arrived there instead. It keeps the contract of ymb3/msgbase.h; what it
// decides beyond that:
//  - The area's path is its directory; a separator is put behind it when
//    the path lacks one. Existing files are found whatever the case of
//    their names; new message files are named in lower case, "N.msg".
//  - Only regular files named by a number without a leading zero and
//    ".msg" are messages ("12abc.msg", "007.msg" and directories are not).
//  - The user's last-read number is the u16 at usernumber * 2 of the
//    area's last-read file; it is written at the last close and at suspend.
//  - In echo areas with the high-water switch on, message 1 holds the
//    tosser's high-water mark in its reply-to field; messages above it load
//    as unsent, the others as sent.
//  - The driver never locks: lock and unlock do nothing.
//  - A file shorter than its header loads with the fields it holds (the rest
//    zero) and an empty text; text is never read past maxtext.
//  - A new message never takes number 1 outside net areas (it is the
//    high-water mark there), and new_msgno tells the number a save will
//    take, by the same rule.
//  - Renumbering renames each file only to a number no file holds (a file
//    or directory in the way stops it: the error is logged, the files
//    renamed so far keep their new numbers, the rest their old ones, and
//    renumber returns 0). Then the reply links of every message are
//    rewritten to the numbers the messages have now (0 for a message that
//    is not there), a high-water mark in message 1 follows the messages it
//    counted, and the last-read file is written with the new number.
//  - The Maximus user file (MaximusUser) numbers the user at start-up and
//    completes names for lookup_user.

#include <cstdint>
#include <string>

#include "yall/paths.h"
#include "yall/yfile.h"
#include "ymb3/fido_layout.h"
#include "ymb3/msgbase.h"

class MaximusUser;

// The driver-wide settings, made by FidoInit.
struct FidoSettings {
  MaximusUser* user = nullptr;  // the user file's reader; its handle is lent per use
  int32_t usernumber = -1;      // the user's number (last-read index); -1 before the search
  bool highwater = false;       // message 1 of echo areas holds the high-water mark
  bool nul_to_lf = false;       // zero bytes in a loaded text become LF
  char lastread_name[kPathBufSize] = "lastread";
  char userfile_dir[kPathBufSize] = "";
};

// The per-area record (pool of two): the area's high-water mark.
struct FidoAreaRecord {
  uint32_t highwater = 0;
};

// Start-up: the settings, the pool and the user object. With usernumber -1
// the main user is looked up in "user.bbs" of userfile_dir (created when
// missing) and added when absent ("* User "%s" not found in %s." and "* Now
// added with user number %u." in the log); the user's number is then the
// one found or added, or 0 when the file cannot be opened. A null or empty
// lastread_name is "lastread". FidoExit frees everything; it is safe
// without a start and twice.
void FidoInit(const char* lastread_name, bool highwater, bool nul_to_lf, int32_t usernumber,
              const char* userfile_dir);
void FidoExit();
// The settings while started, else null.
const FidoSettings* FidoDriverSettings();

class FidoArea : public ymo_area {
 public:
  FidoArea() : ymo_area("*.MSG") {}
  ~FidoArea() override;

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
  // Completes a partial or wildcard name in place from USER.BBS of the
  // user-file directory; name must hold kUserNameSize bytes. Null when no
  // user matches or the file cannot be opened.
  char* lookup_user(char* name) override;
  int renumber() override;
  void update_timesread(MsgRecord& msg) override;
  MsgLine* make_dump_msg(MsgLine** head, MsgRecord& msg) override;
  void set_highwater_mark() override;
  void reset_highwater_mark() override;

  // The file of message n: the directory, then "n.msg".
  std::string msg_path(uint32_t n) const;
  // The area's directory with its trailing separator.
  std::string directory() const;
  // The high-water mark found by the last scan (0 when none or not open).
  uint32_t highwater_mark() const { return rec_ ? rec_->highwater : 0; }

 private:
  // The status with which the area's directory refuses new files (a
  // read-only mount, no write permission), found at open; 0 when it takes
  // them. Such an area is shown read-only and every write is refused
  // before it touches a file.
  int write_refused_ = 0;

  bool is_opus() const { return (format & kFormatOpus) != 0; }
  bool uses_highwater() const;
  void save_lastread();
  uint16_t read_lastread();
  void raw_scan(bool store_numbers, bool personal_mail);
  void personal_scan();
  // The mark in 1.MSG; 0 without one.
  uint32_t read_highwater() const;
  int load(MsgRecord& msg, bool with_text);
  MsgSaveStatus write_msg(uint32_t mode, MsgRecord& msg);
  // Writes bytes whole under a temporary name in the area and renames that
  // to file: a save killed or cut short by a full disk leaves the old file
  // (or none), never a cut one. With no_replace an existing file is never
  // replaced; taken then tells that another writer holds the name.
  MsgSaveStatus write_aside(const std::string& file, const std::string& bytes, bool no_replace, bool* taken = nullptr);
  MsgSaveStatus write_new_msg(uint32_t mode, MsgRecord& msg);
  // The number a new message takes: above the highest, the first free one
  // (never 1: tossers take 1.MSG for the high-water mark and never export
  // it). free_number_after: the first free one above n; 0 when none is.
  uint32_t next_free_number() const;
  uint32_t free_number_after(uint32_t n) const;
  // Writes the bytes of a new message into a file that no other writer
  // holds (fido_create.cpp) and sets number to its number; a failure names
  // the file and the reason, and leaves no file of ours behind.
  MsgSaveStatus create_new_msg(const std::string& bytes, uint32_t& number);
  void set_mark(bool highest);
  // Renaming each file to its new number; returns how many were renamed.
  size_t rename_files(const uint32_t* old_numbers, const uint32_t* new_numbers, size_t count);
  void relink(const uint32_t* old_numbers, const uint32_t* now_numbers, size_t count);

  FidoAreaRecord* rec_ = nullptr;
};

// Opening a message, last-read or user file with the busy-file wait: the
// descriptor, or -1 when it cannot be opened and report is off; with report
// on (and whenever the user gives up waiting) the failure is the fatal
// report "! A Fido message file could not be opened." and the Open exit.
int FidoTestOpen(yfile& f, const char* path, int mode, int share, bool report);
