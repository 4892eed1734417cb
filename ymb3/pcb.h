#pragma once
// PcbArea: the driver of PCBoard conferences. Each area is one conference:
// a message file (a 128-byte base header, then messages of 128-byte
// blocks: a header block, extended headers of long names, the text) named
// by the area's path, and its index of 64-byte entries (<path>.IDX). The
// user's last-read numbers and mail-waiting flags live in PCBoard's USERS
// and USERS.INF, found through PCBOARD.DAT; numbers in the message file are
// Microsoft Binary Format singles. It keeps the contract of ymb3/msgbase.h;
// what it decides beyond it:
//  - One program-wide state (PcbState) holds the user files and every
//    conference's last-read number; they are open while any conference is
//    (and around a wide scan), besides the per-area pool of two.
//  - A changed text is stored as a new copy under a new number at the end
//    of the base and the old copy is deleted (the row says so:
//    changed_text_renumbers). Deleted messages keep their blocks; their
//    index offset is negated and the header marked 0xE2; the base header's
//    active count goes down by one for each (it is what PCBoard shows).
//  - A conference whose number is not below the conference file's count
//    has no last-read entry: its last-read number is 0 and none is saved
//    (reported once), instead of reading and writing past the table.
//  - A text that would need more than the 255 blocks a header can count is
//    refused, with nothing written.
//  - Marking a received message unread gives its unread status (" ", "*",
//    "!", "%", "~"); a read group, password or comment message marked read
//    keeps its kind.
//  - The lock: bytes 16-21 of the message file when locking is on, and
//    "LOCKED" in the base header while held. A save appends the message's
//    blocks, then writes its index entry and the base header; should any of
//    them fall short, the message file and the index are cut back and the
//    header rewritten as it was, so the conference reads as before.
//  - A new message's number is the one whose index entry follows the last
//    whole one (the lowest number plus the entries), whatever the base
//    header's highest number says; new_msgno tells the same.
//  - Index entries or headers outside their files are absent for the
//    loaders and reported as damage; a stored block count is never trusted
//    beyond the file and maxtext.

#include <cstdint>
#include <string>
#include <vector>

#include "yall/yfile.h"
#include "yall/yuser.h"
#include "ymb3/msgbase.h"
#include "ymb3/pcb_layout.h"

struct PcbState {
  bool wide_open = false;
  yfile users, usersinf;
  uint32_t user_recno = 0;
  PcbUser user;
  std::string config_dir;  // where PCBOARD.DAT was found, with a separator
  std::string users_path, usersinf_path, conference_file;
  int32_t conferences = 0;
  uint8_t users_record[400] = {};
  uint8_t usersinf_header[16] = {};
  int32_t usersinf_first = 0;
  std::vector<uint32_t> lastreads;
  int32_t conf_bytes = 5, ext_bytes = 0;
  int32_t cr_lines = 1;    // 0: texts end their lines with 0xE3
  std::vector<std::string> conference_names;  // by number, from the conference file
  bool read_only = false;

  // Where the u32 last-read number of conference c (40 and up) lies in
  // USERS.INF for the user's record; -1 when the user has none there.
  int64_t usersinf_lastread_offset(int32_t c) const;
};

struct PcbData {
  yfile msg, idx;
  bool locked = false;
  uint8_t base_header[kPcbBlock] = {};
  PcbBaseNumbers numbers;
};

// Start-up: PCBOARD.DAT in the PCBOARD variable's directory or the
// configured one (missing: the fatal report), the conference file, the
// user's record. conference (may be null) is told each conference's number
// and message-file name. PcbExit frees it all; safe without a start.
void PcbInit(const char* pcboard_dir, int32_t user_number, void (*conference)(uint32_t, const char*) = nullptr,
             bool read_only = false);
void PcbExit();
void PcbWideOpen();
void PcbWideClose();
const PcbState* PcbDriverState();

class PcbArea : public ymo_area {
 public:
  PcbArea() : ymo_area("PCBoard") {}
  ~PcbArea() override;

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
  char* lookup_user(char*) override { return nullptr; }
  int renumber() override { return 0; }
  void update_timesread(MsgRecord&) override {}
  MsgLine* make_dump_msg(MsgLine** head, MsgRecord& msg) override;

  bool index_only = false;
  const PcbData* area_record() const { return rec_; }

 private:
  bool has_lastread() const;
  void raw_open();
  void raw_close();
  void test_open(yfile& f, const std::string& path);
  void read_base_header();
  bool write_base_header();
  void raw_scan(bool keep_numbers, bool personal);
  void save_lastread();
  bool read_index(uint32_t msgno, PcbIndexEntry& e);
  int load(MsgRecord& msg, bool with_text, std::string* raw_text = nullptr);
  MsgSaveStatus write(uint32_t mode, MsgRecord& msg);
  MsgSaveStatus write_locked(uint32_t mode, MsgRecord& msg);
  uint32_t next_number();
  std::string index_path() const { return std::string(path()) + ".IDX"; }

  PcbData* rec_ = nullptr;
};
