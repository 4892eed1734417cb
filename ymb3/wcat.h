#pragma once
// WCatArea: the driver of WildCat! message areas. Each area is a pair of
// files named from the area's path: <path>.IX, the index (a 6-byte head:
// first-entry offset, entries in use, next number; then one 6-byte entry of
// number and header offset per message, deleted ones included, in number
// order), and <path>.DAT, each message a 348-byte header followed by its
// text. The user's last-read numbers are in <path>.LRD. Message numbers are
// 16-bit. Record layouts: ymb3/wcat_layout.h. It keeps the contract of
// ymb3/msgbase.h; what it decides beyond it:
//  - The last-read file holds one u16 per WildCat! user number (offset
//    number x 2); the scan reads the same u16 the close writes.
//  - A scan of an area that is not open works in a record of its own, never
//    in one of the pool's, so an area open at the time keeps its files and
//    index.
//  - The scan takes the index's entries in use (the head's count, no more
//    than the file holds) while their numbers rise; a count beyond the file
//    or numbers that do not rise are reported as damage, and nothing is
//    written into such an area until it is repaired.
//  - Saves are ordered so that a kill or a full disk at any moment leaves
//    every message whole: a message's header and text are written together
//    at the end of the data file (as long as it really is) before the index
//    entry that points at them, and the head's count, which makes a new
//    entry visible, is written last. A changed text is therefore always
//    written as a new copy at the end, its entry pointed at it, and only
//    then the old copy marked as moved; a header alone is rewritten in
//    place and keeps the stored text length.
//  - Texts longer than 65,535 bytes do not fit the length field and are
//    refused, not cut; so is a new message once the 16-bit numbers are used
//    up.
//  - Names are written upper-cased by the ASCII rule and load with each
//    word capitalised.
//  - The personal-mail scan reads the headers of the messages after the
//    last-read one and counts those to a configured name not yet received.
//  - An area whose files refuse writing (a read-only mount, no write
//    permission) is opened for reading, shown, scanned and marked a
//    read-only area; only a save into it reports the refusal, and nothing
//    is written (the last read included). A missing index then reads as an
//    empty area.
//  - Locking: byte 0 of the index file; lock() re-reads the index.

#include <cstdint>
#include <string>
#include <vector>

#include "yall/yfile.h"
#include "ymb3/msgbase.h"
#include "ymb3/wcat_layout.h"

struct WCatSettings {
  uint32_t user_recno = 0;  // the configured WildCat! user number
};

// The per-area record (pool of two).
struct WCatData {
  yfile ix, dat;
  WcIndexHead head;
  std::vector<WcIndexEntry> index;  // every whole entry of the file
  uint32_t in_use = 0;  // the entries in use that are sound: the area's messages
  bool locked = false;
  // The status with which the files refused to open for writing (a
  // read-only mount, no write permission); 0 when they opened for it.
  int read_only_status = 0;
  // What is wrong with the index when it is damaged (null when sound),
  // and where: a damaged area is read as far as it is sound and never
  // written.
  const char* fault = nullptr;
  uint64_t fault_offset = 0;
};

// Start-up with the configured user number (a negative one counts as 0);
// WCatExit frees it all and is safe without a start and twice.
void WCatInit(int32_t user_number);
void WCatExit();
const WCatSettings* WCatDriverSettings();

class WCatArea : public ymo_area {
 public:
  WCatArea() : ymo_area("WildCat!") {}
  ~WCatArea() override;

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

  const WCatData* area_record() const { return rec_; }
  // Nothing is written while the area is only looked at or its files
  // refuse writing.
  bool writable() const { return !read_only && rec_ && !rec_->read_only_status; }
  std::string file_name(const char* ext) const { return std::string(path()) + ext; }

 private:
  bool raw_open();
  void raw_close();
  // The index file read into rec: the head (written first into a new
  // file unless only read) and every whole entry.
  void refresh(WCatData& rec, bool may_write);
  uint32_t read_lastread() const;
  void save_lastread();
  void raw_scan(WCatData& rec, bool keep_numbers, bool personal);
  void personal_scan(WCatData& rec);
  // The position of message msgno among the entries in use, -1 when absent.
  long find_entry(const WCatData& rec, uint32_t msgno) const;
  // The stored header at an entry; false (reported) when it lies outside
  // the data file.
  bool read_header(WCatData& rec, const WcIndexEntry& e, WcHeader& h, uint8_t* raw = nullptr);
  int load(MsgRecord& msg, bool with_text);
  uint16_t next_number() const;
  MsgSaveStatus save(uint32_t mode, MsgRecord& msg);
  MsgSaveStatus save_locked(uint32_t mode, MsgRecord& msg);
  MsgSaveStatus write_head(const WcIndexHead& head);
  void report_damage(const char* ext, uint32_t msgno, uint64_t offset, const char* what) const;

  WCatData* rec_ = nullptr;
};
