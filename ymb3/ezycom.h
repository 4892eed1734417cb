#pragma once
// EzycomArea: the driver of the Ezycom base. One base holds many boards;
// each board keeps a header file of 186-byte records (record n - 1 is
// message n) and a text file in AREA<d>/ under the message-base directory,
// and the base keeps shared files: LASTCOMB.BBS (every user's last-read
// numbers, in the user-base directory), and MSGEXPRT.BBS, MSGFAST.BBS and
// MSGCOUNT.BBS (which boards changed, a quick-scan list of receivers, the
// per-board record counts) that the base's own tools read. Two layouts
// exist, 1.02 and 1.10, chosen by the version text of the base's CONFIG.EZY
// (or CONFIG.<task>); the layout decides the board files' names and how
// many boards LASTCOMB.BBS holds per user. It keeps the contract of
// ymb3/msgbase.h; what it decides beyond that:
//  - Every header record is a message, deleted ones (attribute 0x01)
//    included: the base's packer removes them, not this driver.
//  - The lock is the deny-write reopen of the board files; locking does not
//    decide it. The only byte-range lock is on the board's count in
//    MSGCOUNT.BBS, taken when locking is on.
//  - A board the layout cannot hold (above 1024 in a 1.02 base, above 1536
//    in a 1.10 one) has no place in LASTCOMB.BBS and would read and write
//    another user's numbers there; neither does a 1.02 board above 1000,
//    whose file name (the board divided by 10) a neighbouring board shares.
//    Such a board is refused: reported once, it reads as empty and nothing
//    is written for it.
//  - A new message's text is appended and its header written after it; a
//    save cut short cuts the text file back, so the board reads as it did.
//    The shared files are written once the message is stored; their
//    failures are logged and do not undo it.
//  - Personal mail: the contract's scan of the receiver names of the
//    messages after the last-read one (deleted and received ones skipped).
//  - The quick-scan hash upper-cases ASCII letters only (code-page letters
//    are kept), the way the base's own tools hash names.
//  - Net attributes: 0x01 K/S, 0x02 SNT, 0x04 ATT, 0x08 CRA, 0x10 FRQ,
//    0x20 RRQ, 0x40 ARQ, 0x80 RRC.
//  - Damage: a header record the file does not hold whole reads as absent;
//    a text past the end of the text file is read as far as it goes; both
//    are reported through report_damage.

#include <cstdint>
#include <memory>
#include <string>

#include "yall/yfile.h"
#include "yall/yuser.h"
#include "ymb3/msgbase.h"

constexpr uint32_t kEzycomHeaderSize = 186;

// The driver-wide settings, made by EzycomInit.
struct EzycomSettings {
  int32_t version = 102;     // 102 or 110
  std::unique_ptr<EzycomUser> user;
  uint32_t user_recno = 0;   // the user's record in USERS.BBS, 0-based
  int32_t max_boards = 1024;
  std::string msgbase_path;   // ends with a separator
  std::string userbase_path;  // ends with a separator
  bool read_only = false;     // the dump tool: nothing created or written
};

// The per-area record (pool of two).
struct EzycomData {
  yfile hdr, txt;
  bool writable = false;  // open read-write, deny write (the lock)
  bool locked = false;
  int32_t posted = 0;     // messages added since the open
  std::string filename;   // the file name last built
};

// Start-up: the version from the base's configuration file, the user's
// record (looked up by the main user name when user_number is -1, added
// when missing), the pool. EzycomExit frees it all; safe without a start
// and twice.
void EzycomInit(const char* msgbase_path, const char* userbase_path, int32_t user_number, bool read_only = false);
void EzycomExit();
const EzycomSettings* EzycomDriverSettings();

// The board files' names, as the layouts give them: kind 'H' or 'T'.
std::string EzycomBoardFile(const std::string& msgbase, int32_t version, uint32_t board, char kind);
std::string EzycomAreaDir(const std::string& msgbase, uint32_t board);
// The place of a board's last-read value for a user in LASTCOMB.BBS.
int64_t EzycomLastreadOffset(int32_t max_boards, uint32_t user, uint32_t board);
// The quick-scan hash of a receiver name.
uint32_t EzycomNameHash(const char* name);
// Whether a layout can keep a board (see above).
bool EzycomBoardFits(int32_t version, uint32_t board);

class EzycomArea : public ymo_area {
 public:
  EzycomArea() : ymo_area("Ezycom", true) {}
  ~EzycomArea() override;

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

  const EzycomData* area_record() const { return rec_; }

 private:
  bool fits() const;
  bool raw_open(bool writable);
  void raw_close();
  void test_raw_open(bool writable);
  void raw_scan(bool keep_numbers, bool personal);
  uint32_t stored_lastread();
  void save_lastread();
  uint32_t header_records();
  // The 186 stored bytes of a message; false when the file lacks them.
  bool read_raw(uint32_t msgno, uint8_t* raw);
  int load(MsgRecord& msg, bool with_text);
  MsgSaveStatus write(uint32_t mode, MsgRecord& msg);
  MsgSaveStatus write_locked(uint32_t mode, MsgRecord& msg);
  void update_shared_files(uint32_t msgno, const char* to);
  std::string file(char kind) const;

  EzycomData* rec_ = nullptr;
};
