#pragma once
// SquishArea: the driver of areas kept in the Squish format, one base of
// three files per area, named from the area's path: <path>.sqd (the base
// header and the frames: messages and free space, each frame a chain
// member), .sqi (the index: frame offset, message number and receiver-name
// hash of every message, in message-number order) and .sql (the users'
// last-read message numbers, one u32 per user number). Record layouts:
// ymb3/squish_layout.h. It keeps the contract of ymb3/msgbase.h; what it
// decides beyond that:
//  - A base whose files do not exist is created: empty .sqd and .sqi files
//    and a new base header (NextMsgno 2, EndFrame 256) in .sqd.
//  - The area's message numbers are the index's message numbers. A scan
//    accepts the index entries while their numbers rise; the first entry
//    that does not (or a second entry equal to the first, which empties the
//    area) ends the area there.
//  - New frames are found first fit along the free chain; by the free-frame
//    mode free frames that lie next to each other are merged (1 and any
//    value but 0 and 3) and the unused rest of a taken frame of 1 is split
//    off as a free frame. A new message first purges the oldest messages
//    (after the skip count) down below the header's maximum.
//  - The header and the index are kept in memory while the area is open;
//    lock() re-reads them, every change is made in memory, and unlock()
//    writes them back before it releases the lock (byte 0 of .sqd, taken
//    only when locking is on). close() and suspend() unlock a held lock the
//    same way; update_timesread keeps a lock its caller holds. A save writes
//    them back before it returns, so that its status covers them.
//  - A changed text always gets a frame of its own (free or appended), never
//    its old one, and the old frame (like a deleted message's) joins the
//    free chain only once the index and header written back no longer name
//    it; the header's links are written before the index, its count last.
//    A kill at any moment leaves the message as it was or as it is now,
//    and no later save can take a frame that the index still names.
//  - Saves keep the base readable when the disk fills: a new index entry is
//    reserved before anything else grows, a frame appended at the end is
//    written before anything refers to it, and a failed append is cut off
//    again with the header and index in memory as they were.
//  - A damaged base (a header whose frame offsets lie outside .sqd, an
//    index shorter than the header says or whose numbers do not rise, a
//    free chain that loops or leaves the file, a message frame outside the
//    file) is reported with the file, the message and the offset; it is
//    still read as far as it is sound, and never written: saves, deletions
//    and times-read updates write nothing.
//  - Loaders read the frame's control information and text only as far as
//    the frame's lengths, .sqd and the configured maximum allow; a frame
//    whose used length is below the message header is refused. Header loads
//    read .sqd through a read-ahead buffer (see SquishAreaRecord).
//  - The Maximus user file ("user.bbs") numbers the user at start-up when
//    the configured number is -1, and completes names for lookup_user.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "yall/paths.h"
#include "yall/yfile.h"
#include "ymb3/jam_readahead.h"
#include "ymb3/msgbase.h"
#include "ymb3/squish_layout.h"

class MaximusUser;

// The driver-wide settings, made by SquishInit.
struct SquishSettings {
  int32_t userno = 0;           // the user's number in .sql
  MaximusUser* user = nullptr;  // the user file's reader; its handle is lent per use
  char userpath[kPathBufSize] = "";
  bool direct = false;   // DIR is stored as CRA and HLD and read back from them in net areas
  int32_t freemode = 1;  // 1 merge and split; 0 and 3 neither; any other value merge only
  int32_t scanmode = 2;  // a scan of a closed area counts from 1 the base header, 2 the index length
};

// The per-area record (pool of two).
struct SquishAreaRecord {
  yfile sqd, sqi;
  SqBaseHeader header{};
  std::vector<SqIndexEntry> index;
  bool locked = false;   // the write lock is held (or would be, with locking off)
  bool dirty = false;    // the header or index in memory differ from the files
  bool damaged = false;  // reported once; nothing is written into the base
  bool sqd_failed = false;  // a write into .sqd failed (its status tells why)
  // Frames given up by this save (the old frame of a changed text, deleted
  // messages): they join the free chain only once the index in the files
  // no longer names them.
  std::vector<std::pair<uint32_t, SqFrameHeader>> to_free;
  // Header loads (the message list) read the frame and message headers of
  // .sqd through this buffer, the JAM driver's read-ahead: trusted for a
  // short time and dropped whenever the driver writes, locks, unlocks,
  // re-reads the header, scans or closes.
  JamReadAhead sqd_ahead{64 * 1024};
};

// Start-up: the settings, the pool and the user object. With userno -1
// the main user is looked up in "user.bbs" of userpath (created when
// missing) and added when absent; the user's number is the one found or
// added, or 0 when the file cannot be opened. SquishExit frees everything;
// it is safe without a start and twice.
void SquishInit(const char* userpath, int32_t userno, bool direct, int32_t freemode, int32_t scanmode);
void SquishExit();
// The settings while started, else null.
const SquishSettings* SquishDriverSettings();

class SquishArea : public ymo_area {
 public:
  SquishArea() : ymo_area("Squish") {}
  ~SquishArea() override;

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
  // Completes a partial or wildcard name in place from user.bbs of the
  // user-file directory; name must hold kUserNameSize bytes. Null when no
  // user matches or the file cannot be opened.
  char* lookup_user(char* name) override;
  int renumber() override { return 0; }
  void update_timesread(MsgRecord& msg) override;
  MsgLine* make_dump_msg(MsgLine** head, MsgRecord& msg) override;

  // Opens the files read-only, creates nothing and writes nothing (no
  // last-read, no header): for tools that only look. Set before open.
  bool read_only = false;
  // The per-area record while open (for tests and the dump), else null.
  const SquishAreaRecord* area_record() const { return rec_; }
  std::string file_name(const char* ext) const;

 private:
  bool raw_open();
  void raw_close();
  bool refresh();
  void check_header();
  void read_index_file(uint32_t entries);
  void save_lastread();
  uint32_t read_lastread();
  void raw_scan(bool store_numbers, bool personal_mail);
  void personal_scan(uint32_t count);
  int load(MsgRecord& msg, bool with_text);
  MsgSaveStatus save(uint32_t mode, MsgRecord& msg);
  // The save under the lock; a new message's number goes to number, and
  // reaches the record and msgnos only once the files hold the message.
  MsgSaveStatus save_locked(uint32_t mode, MsgRecord& msg, uint32_t& number);
  MsgSaveStatus save_text(bool is_new, long position, MsgRecord& msg, const uint8_t* raw, uint32_t hash,
                          uint32_t& number);
  // Why nothing may be written now (damage, a look only), or "".
  const char* refusal() const;
  // The header and the index in memory written back when they changed:
  // the header without its message count first (its links), then the
  // index, then the count (the first eight bytes), so that a message
  // appended is counted only when everything else is written. The status
  // of the first write that failed, which is also logged; header_touched
  // tells whether any of the header's bytes may have been written.
  MsgSaveStatus flush(bool* header_touched = nullptr);
  // The frames given up, into the free chain now that the files no longer
  // name them (after a flush that succeeded; else they are only dropped).
  void free_given_up(bool flushed);
  bool delete_at(size_t position);
  // The index position of a message number (binary search), -1 when absent.
  long find_index(uint32_t msgno) const;
  uint64_t sqd_length();

  // Frames. read_frame is false (and reports what) unless the whole frame
  // header lies in .sqd, and with_room also the frame's length behind it.
  bool read_frame(uint32_t offset, SqFrameHeader& f, uint32_t msgno, bool with_room);
  bool write_frame(uint32_t offset, const SqFrameHeader& f);
  // Every write into .sqd: the bytes read ahead are dropped first.
  bool sqd_write(uint64_t offset, const void* data, size_t n);
  void set_next(uint32_t offset, uint32_t next);
  void set_prev(uint32_t offset, uint32_t prev);
  void add_free(uint32_t offset, SqFrameHeader& f);
  // The free chain ends, every frame of it within .sqd; false (reported)
  // when it loops or leaves the file.
  bool free_chain_sound();
  // A frame of at least needed bytes from the free chain: its offset and
  // header (already unlinked, split as the mode says), or offset 0 when none
  // fits; false when the chain is damaged.
  bool take_free_frame(uint32_t needed, uint32_t& offset, SqFrameHeader& f);
  void split_frame(uint32_t offset, SqFrameHeader& f, uint32_t needed, uint32_t reference);
  // Writes the base header's first and last free frame as memory holds them.
  void write_free_ends();

  // The damage report: what, the file, the message (0: none) and the offset.
  void report_damage(const char* what, const char* ext, uint32_t msgno, uint64_t offset);

  SquishAreaRecord* rec_ = nullptr;
};
