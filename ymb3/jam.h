#pragma once
// JamArea: the driver of areas kept in the JAM format, one base of four
// files per area, named from the area's path: <path>.jhr (base header and
// message headers with their subfields), .jdt (texts), .jdx (index) and
// .jlr (last-read records). It keeps the contract of ymb3/msgbase.h; what
// it decides beyond that:
//  - A base whose files do not exist is created: four empty files and a
//    new base header (BaseMsgNum 1) in .jhr.
//  - A header file that is not empty but too short for the base header, or
//    whose signature is wrong, is a damaged base: it is reported once, and the
//    area is read as empty and never written (it is not overwritten with a
//    new header, as an empty file would be).
//  - Loading rebuilds the subfields as control lines of the text (control
//    lines first, SEEN-BY and PATH last) and follows the reply chain into
//    reply_more; saving turns the control lines back into subfields.
//  - A message whose index entry or header lies outside the files, whose
//    header lacks the signature, or whose number lies below BaseMsgNum is
//    absent (loaders give 0, the writer writes nothing, rescans and reports
//    the save failed).
//    Subfields and texts that run past the end of their file are cut there.
//  - A save without text keeps the stored subfields and their length, and
//    the header stays in place. After every save the record's txtstart,
//    txtlength and jam_sublen describe what is stored now.
//  - The write lock is byte 0 of .jhr, taken only when locking is on.
//  - Header loads (load_hdr, and load_list_hdr and load_plain_list_row for
//    the message list) read .jdx and .jhr through read-ahead buffers
//    (jam_readahead.h), trusted for kJamReadAheadMs and dropped whenever
//    the driver writes, locks, unlocks, reopens, scans or closes the base;
//    message loads and every write read the files directly.
//  - The user's last-read record is found by the CRC of the lower-cased
//    main user name; it is written at the last close and at suspend.

#include <cstdint>
#include <string>

#include "yall/yfile.h"
#include "ymb3/jam_layout.h"
#include "ymb3/jam_readahead.h"
#include "ymb3/msgbase.h"

// The driver-wide settings, made by JamInit.
struct JamSettings {
  uint32_t usercrc;  // CRC of the lower-cased main user name
  uint32_t userid;   // the same
  bool follow_replies;
  bool harddelete;   // a delete also removes the index entry's header offset
};

// The per-area record (pool of two).
struct JamAreaRecord {
  yfile jhr, jdt, jdx, jlr;
  bool locked = false;
  bool damaged = false;
  // The status with which the files refused to open for writing (a
  // read-only file or mount): the base is read and never written. 0: none.
  int read_only_status = 0;
  uint32_t lastread_pos = 0;  // record number of the user's record in .jlr
  JamLastRead lastread{};
  JamBaseHeader header{};
  // Up to 512 index entries, and 64 KiB of header blocks.
  JamReadAhead jdx_ahead{512 * kJamIndexSize};
  JamReadAhead jhr_ahead{64 * 1024};
  // And 256 KiB of texts while the area reads many messages (read_many).
  JamReadAhead jdt_ahead{256 * 1024};
  // The clock at the start of the header load under way: its reads through
  // the buffers (index, header, reply chain) come microseconds apart, so
  // one reading serves them all.
  uint64_t ahead_now = 0;

  void drop_read_ahead() {
    jdx_ahead.drop();
    jhr_ahead.drop();
    jdt_ahead.drop();
  }
};

// Start-up: the settings (the user CRC from msgbase_settings' main user)
// and the pool of per-area records. JamExit frees both; it is safe without
// a start and twice.
void JamInit(bool harddelete);
void JamExit();
// The settings while started, else null.
const JamSettings* JamDriverSettings();

class JamArea : public ymo_area {
 public:
  JamArea() : ymo_area("JAM") {}
  ~JamArea() override;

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
  int load_list_hdr(MsgRecord& msg) override;
  bool load_plain_list_row(uint32_t msgno, MsgListHeader& row, bool in_pass) override;
  MsgSaveStatus save_hdr(uint32_t mode, MsgRecord& msg) override;
  MsgSaveStatus save_msg(uint32_t mode, MsgRecord& msg) override;
  MsgSaveStatus del_msg(MsgRecord& msg) override;
  void new_msgno(MsgRecord& msg) override;
  char* lookup_user(char*) override { return nullptr; }
  int renumber() override { return 0; }
  void update_timesread(MsgRecord& msg) override;
  void read_many(bool on) override;
  MsgLine* make_dump_msg(MsgLine** head, MsgRecord& msg) override;

  // Keeps .jdt closed while a scan opens an area that is not open.
  bool skip_text = false;
  // Whole loads read through the read-ahead buffers too (read_many).
  bool reading_many = false;
  // The per-area record while open (for tests and the dump), else null.
  const JamAreaRecord* area_record() const { return rec_; }

 private:
  void save_lastread();
  bool raw_open();
  // The files a scan reads, opened for reading only (no share lock beyond
  // what the configured share mode asks), with the base header and the
  // user's last-read record read as open_area reads them; false, with
  // nothing left open, when one is missing or the base is new, for raw_open
  // to make them.
  bool open_to_look();
  void raw_close();
  // The base header (a new one in an empty header file) and the user's
  // last-read record.
  void open_area();
  void find_lastread();
  bool read_base_header();
  // The base header from the got bytes read at the start of .jhr (-1: the
  // read failed); a short or unsigned one marks the base damaged, reported once.
  bool take_base_header(const uint8_t* buf, long got);
  bool write_base_header();
  void raw_scan(bool store_numbers, bool personal_mail);
  void personal_scan(const uint8_t* index, uint32_t entries);
  // The header at an offset and its receiver name (empty without one);
  // false when the header cannot be read.
  bool receiver_of(uint32_t offset, JamMsgHeader& h, std::string& name);
  // Whether the index's receiver CRCs are those of the headers' names
  // (tested on the last active message; true when there is none).
  bool index_crcs_agree(const uint8_t* index, uint32_t entries);
  MsgSaveStatus write_msg(uint32_t mode, MsgRecord& msg);
  MsgSaveStatus write_locked(uint32_t mode, MsgRecord& msg, const std::string& jhr);
  // The index entry of a message number; false when it has none in .jdx.
  // A header load (ahead) reads it through the read-ahead buffer, and
  // refills the buffer when it is not in it (refill).
  bool read_index(uint32_t msgno, JamIndexEntry& entry, bool ahead = false, bool refill = true);
  bool write_index(uint32_t msgno, const JamIndexEntry& entry);
  // The 76-byte header at an offset; false unless all of it lies in .jhr
  // and it has the signature.
  bool read_header(uint32_t offset, JamMsgHeader& h, bool ahead = false, bool refill = true);
  // The header at an offset and what follows it in .jhr, up to size bytes
  // in all, in one read: the bytes read, or 0 unless the whole header was
  // read and has the signature. *block points at them: into buf, or into
  // the read-ahead buffer for a header load (ahead).
  long read_header_block(uint32_t offset, JamMsgHeader& h, uint8_t* buf, size_t size, const uint8_t** block,
                         bool ahead);
  bool write_header(uint32_t offset, const JamMsgHeader& h);
  // The message's header and its stored subfields (bounded by .jhr's end);
  // for a list row only the subfields the list shows, without the replies.
  int load(MsgRecord& msg, bool with_text, bool list_row = false);
  void follow_reply_chain(MsgRecord& msg, bool ahead);
  uint32_t index_entries();
  uint32_t index_entries(uint64_t jdx_length);  // of an index file of that length
  std::string file_name(const char* ext) const;

  JamAreaRecord* rec_ = nullptr;
};
