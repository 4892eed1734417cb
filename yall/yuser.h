#pragma once
// User files of the message bases. Several bases number their readers
// through a file of fixed-size user records: a user's record number selects
// the user's last-read entry, and some bases count the messages each user
// posted. YUser walks such a file record by record, finds a user by name
// (exactly or by a wildcard pattern), appends a new user and reads or writes
// the few fields the drivers need; one subclass per user-file format knows
// the record length and where those fields are.
//
// The file belongs to the driver: it opens the file, sets `handle` to the
// descriptor (a platform descriptor, e.g. yfile::handle), makes its calls
// and closes the file again; -1 means no file is lent, and every operation
// then fails without touching anything. Formats with companion files
// (extension, index) take their descriptors the same way.
//
// Records are read and written as whole byte records, fields little-endian
// at fixed offsets. A record that the file does not hold whole (a truncated
// last record, a length that is not a multiple of the record length) is
// never a user: `records` counts whole records only, and a new user is
// written over such a tail. Names never run past their field: a
// length-prefixed name whose length byte exceeds the field is cut at 35
// characters, a zero-terminated name without its terminator likewise.
//
// Contract of the operations (the same for every format unless a subclass
// says otherwise):
//  - is_valid: the record in the buffer is in use (not deleted). It looks
//    only at the buffer.
//  - read_next: reads the record at the file position into the buffer and
//    refreshes `name`; false when no file is lent, the record is not in the
//    file whole, or it is not in use. `current` is left alone (the caller
//    that walks the file counts it).
//  - set_found: remembers the current record as the user (`found`,
//    `found_index` = `current`).
//  - add_posted / lastread / set_lastread: read the record at `current`,
//    change the field, write the record back (lastread only reads).
//    Formats without the field: add_posted and set_lastread store nothing
//    and return false, lastread returns 0. A record that cannot be read
//    whole is not written.
//  - recinit: a new record for a name in the buffer: zero-filled, the name
//    (at most 35 characters) in the name field, then the format's own
//    fields.
//  - seek: positions at record n (0-based; n == records is the end, where
//    a new record goes). The record count is taken from the file length
//    first, so a caller may position on a known user number without a
//    search. Fails, leaving `current` = `records`, when no file is lent or
//    n is outside 0..records.
//  - read / write: the raw record at `current` (read also refreshes
//    `name`); true when the whole record moved.
//  - find: see below. add: appends a user (see below).

#include <cstddef>
#include <cstdint>

// Characters of a user name, and the size of a buffer that holds one.
constexpr size_t kUserNameChars = 35;
constexpr size_t kUserNameSize = kUserNameChars + 1;

class YUser {
 public:
  int handle = -1;             // lent descriptor of the user file, -1 when none
  bool found = false;          // a user was found or added
  uint32_t found_index = 0;    // the found user's number
  const char* name;            // the current record's name, zero-terminated
  int32_t current = 0;         // current record number
  int32_t records = 0;         // whole records in the file
  uint8_t* record = nullptr;   // the record buffer
  int32_t recsize;             // record length in bytes

  virtual ~YUser();
  YUser(const YUser&) = delete;
  YUser& operator=(const YUser&) = delete;

  virtual bool is_valid() const = 0;
  virtual bool read_next();
  virtual void set_found();
  virtual bool add_posted(uint32_t n);
  virtual uint32_t lastread();
  virtual bool set_lastread(uint32_t n);
  virtual void recinit(const char* new_name);

  bool seek(int32_t n);
  bool seek_next() { return seek(current + 1); }
  bool seek_prev() { return seek(current - 1); }
  bool read();
  bool write();

  // Clears found, found_index and current, then walks the records from the
  // first. Each record in use is compared with `user`: with `wild` as a
  // pattern of "*" and "?" (case-insensitive, simple_wildcard_match), a
  // match copying the record's full name to `out` (kUserNameSize bytes;
  // may be `user` itself, may be null); without it the names must be equal
  // ignoring case. The first match becomes the found user. Returns found.
  bool find(const char* user, char* out, bool wild);
  // find with the wildcard switch on: completes a partial name in place
  // when `out` is `pattern`'s own buffer.
  bool find_wild(const char* pattern, char* out) { return find(pattern, out, true); }
  // Appends a user: recinit, the record written at the end of the file
  // (record number `records` of the current length), then read back and
  // remembered as found. Virtual so that formats with companion files add
  // their companion records whichever type the caller holds. Returns found;
  // false also when a companion record could not be written (`found` then
  // still tells that the user record is there).
  virtual bool add(const char* new_name);

 protected:
  // How a format keeps its name at offset 0.
  enum class name_form {
    length_prefixed,  // length byte, then the characters
    terminated,       // zero-terminated
    blank_padded,     // a fixed field padded with blanks, no terminator
  };

  // recsize bytes of records; the buffer holds capacity bytes (at least
  // recsize), for formats whose record length is learnt from the file.
  YUser(int32_t record_size, name_form form, size_t name_chars = kUserNameChars, size_t capacity = 0);

  // The record length may depend on the file; called before the records
  // are counted. The base's length is fixed.
  virtual void settle_recsize() {}
  // records = whole records in the lent file. False when no file is lent or
  // its length cannot be read.
  bool count_records();
  // Reads recsize bytes at the file position; false when fewer arrive.
  bool load_record();
  // Refreshes the terminated name copy from the record; clear_name empties
  // it (after a record that could not be read).
  void take_name();
  void clear_name() { name_text_[0] = '\0'; }
  // Zero-fill and the name as a terminated text of at most name_chars.
  void recinit_base(const char* new_name);
  // recinit_base, then the name field made length-prefixed.
  void recinit_length_prefixed(const char* new_name);

  // Whole-buffer transfers; false on a short count.
  static bool read_fully(int fd, void* buf, size_t n);
  static bool write_fully(int fd, const void* buf, size_t n);
  static bool read_at(int fd, int64_t pos, void* buf, size_t n);
  static bool write_at(int fd, int64_t pos, const void* buf, size_t n);

  // The record at current: a 16-bit count increased by n, a 16-bit or
  // 32-bit value read or stored (read, change, write).
  bool add_to_u16(size_t offset, uint32_t n);
  uint32_t read_field(size_t offset, int width);
  bool store_field(size_t offset, int width, uint32_t v);

  name_form form_;
  size_t name_chars_;

 private:
  char name_text_[kUserNameSize] = {};
};

// Ezycom: USERS.BBS of 128-byte records, posted counts in the extension
// records of USERSEXT.BBS (same user number), whose descriptor is lent in
// usersext_handle. `version` (102 unless the driver sets the base's own)
// selects the extension record length: 192 bytes below 110, 320 from 110.
class EzycomUser : public YUser {
 public:
  int usersext_handle = -1;
  int version = 102;
  uint8_t* ext_record = nullptr;

  EzycomUser();
  ~EzycomUser() override;
  int32_t ext_size() const { return version < 110 ? 192 : 320; }

  bool is_valid() const override;
  void recinit(const char* new_name) override;
  // Works on the extension record of the user at current; false without an
  // extension file or when that record is not there whole.
  bool add_posted(uint32_t n) override;
  // Also writes a zeroed extension record for the new user when the
  // extension file is lent.
  bool add(const char* new_name) override;
};

// The users.dat of the Yelvbase base: 158-byte records.
class YelvbaseUser : public YUser {
 public:
  YelvbaseUser();
  bool is_valid() const override;
  void recinit(const char* new_name) override;
  bool add_posted(uint32_t n) override;
  uint32_t lastread() override;
  bool set_lastread(uint32_t n) override;
};

// Hudson USERS.BBS: 158-byte records; the highest-read number is 16 bits
// (set_lastread keeps the low 16 bits).
class HudsonUser : public YUser {
 public:
  HudsonUser();
  bool is_valid() const override;
  void recinit(const char* new_name) override;
  bool add_posted(uint32_t n) override;
  uint32_t lastread() override;
  bool set_lastread(uint32_t n) override;
};

// RemoteAccess 2 USERS.BBS: 1016-byte records with the handle at 266, plus
// usersidx.bbs (8 bytes per user: the CRC-32 of the upper-cased name and of
// the handle) and usersxi.bbs (200 bytes per user), lent in their handles.
class RA2User : public YUser {
 public:
  int usersidx_handle = -1;
  int usersxi_handle = -1;

  RA2User();
  bool is_valid() const override;
  void recinit(const char* new_name) override;
  bool add_posted(uint32_t n) override;
  uint32_t lastread() override;
  bool set_lastread(uint32_t n) override;
  // Also writes the index record and a zeroed usersxi record for the new
  // user, each when its file is lent.
  bool add(const char* new_name) override;
};

// Maximus USER.BBS. The record length is declared by each record (byte
// 161, in units of 20 bytes; 0 means 180): the object assumes 240 until it
// sees a file of at least one 180-byte record, then takes the first
// record's declaration for good. A declaration below 180 bytes cannot hold
// the record's fields and is taken as 180. The user number (the last-read
// index) is the u16 at 108: found_index comes from it, and read_next keeps
// the highest number seen, from which a new user's number follows, so add
// belongs after a find that has walked the file. Since every record read
// sets found_index, a search without a match leaves the last record's
// number there; `found` is what tells.
class MaximusUser : public YUser {
 public:
  uint16_t highest_user = 0;

  MaximusUser();
  bool is_valid() const override;
  // Also takes found_index from the record and keeps the highest number.
  bool read_next() override;
  void set_found() override;
  void recinit(const char* new_name) override;

 protected:
  void settle_recsize() override;

 private:
  bool settled_ = false;
};

// PCBoard USERS: 400-byte records; the name is PCBoard's 25-character
// blank-padded field (trailing blanks are not part of the name). The
// mail-waiting bits live in USERS.INF, whose descriptor, head and
// first-record offset the driver lends (set_usersinf).
class PcbUser : public YUser {
 public:
  int usersinf_handle = -1;
  uint8_t usersinf_header[16] = {};
  int32_t usersinf_first = 0;  // offset of the first USERS.INF user record

  PcbUser();
  // The 16-byte USERS.INF head (u16 at 4: size of a record's fixed part,
  // u32 at 12: size of one user record) and the first-record offset.
  void set_usersinf(const uint8_t* head, int32_t first);

  bool is_valid() const override;
  // A new record is marked in use (byte 224 'N'), so that it can be found.
  void recinit(const char* new_name) override;
  // Sets (on) or clears the mail-waiting flag of a conference for the user
  // of that name (exact): bit 0x04 of byte 100 in USERS, and bit
  // (conference mod 8) of the conference bit field in the user's USERS.INF
  // record when USERS.INF is lent, its head gives a record size and the
  // user's USERS.INF number (u32 at 385, 1-based) is not 0. Returns true
  // when the user was found and every write that applied succeeded.
  bool update_conference_flag(const char* user, int conference, bool on);
};
