#pragma once
// The address book: the people the user corresponds with, kept in
// "yelvuser.lst" in the home directory as fixed-size records behind a zero
// header, and shared with other running copies of the program through a
// lock on byte 0 (taken for every change; reads take none).
//
// File layout (little-endian):
//   0            4096  header, all zero, never read
//   4096+2048*i  2048  record i (AddressBookRecord::kSize)
// The number of records is (length - 4096) / 2048; once opened, a file is
// never shorter than 6144 bytes, so index 0 always exists.
//
// Three ways in: the save path adds the recipient of a saved message (or
// stamps the use of an existing entry), the header form completes a typed
// name or macro (or lets the user pick an entry), and the reader browses
// the book, edits, inserts, marks deleted and packs. Each builds a
// yuserbase for its own duration.

#include <cstddef>
#include <cstdint>

#include "yall/ftnaddr.h"
#include "yall/winpick.h"
#include "yall/yfile.h"

struct MsgRecord;

// One entry. Text fields hold at most their stored size less one byte and
// are always terminated in memory, even when the stored bytes are not.
struct AddressBookRecord {
  static constexpr size_t kSize = 2048;

  char macro[20];
  char name[128];
  ftn_node_address ftn;  // net 0: none
  char internet[129];
  uint8_t deleted;  // 0 live, anything else marked deleted
  char nick[40];
  char organisation[78];
  char address1[78];
  char address2[78];
  char address3[78];
  char data_phone[40];
  char voice_phone[40];
  char fax[40];
  uint32_t first_used;  // local seconds since 1970; 0 never
  uint32_t last_used;
  int32_t times_used;
  char home_page[129];
  char comment1[78];
  char comment2[78];
  char comment3[78];
  // The bytes behind the last field, kept as read so that a rewrite
  // loses nothing another program may have stored there.
  uint8_t reserved[915];

  void clear();
  // From / to the 2048 stored bytes.
  void decode(const uint8_t* bytes);
  void encode(uint8_t* bytes) const;
};

constexpr int64_t kAddressBookHeader = 4096;
constexpr const char* kAddressBookName = "yelvuser.lst";

class yuserbase : public ywinpick {
 public:
  // Opens (creating when missing) the book in the home directory; a file
  // shorter than header and one record is written anew with both. A file
  // that cannot be opened is fatal (kind Open); one held by another
  // program is waited for.
  yuserbase();
  ~yuserbase() override;

  // Recomputes the last index when the file's last-write stamp changed;
  // the last index.
  uint32_t refresh_count();
  void lock_book();
  void unlock_book();
  // Into the current record; false and a zeroed record past the last.
  bool read_record(uint32_t index);
  // The current record at index, its use stamped first when asked (never
  // on an entry marked deleted).
  void write_record(uint32_t index, bool stamp);
  // By full name (and macro when also_macro), ignoring case; the match
  // becomes the current record and index. Deleted entries match too.
  bool find(const char* text, bool also_macro);
  // Drops the entries marked deleted.
  void pack();
  // The edit form on one record; true when accepted.
  bool edit_record(uint32_t index);
  // The list; true unless left with Esc.
  bool run_list(MsgRecord* message, bool select_mode);
  void redraw();

  void add_from_message(MsgRecord& msg, int which, bool no_stamp);
  bool find_for_message(MsgRecord& msg, char* name, char* address, bool browse);

  AddressBookRecord record{};
  const char* path() const { return path_; }
  uint32_t last() const { return last_index; }
  // The list's column width of name and organisation.
  int32_t column_width = 0;

 protected:
  void open_view() override;
  void close_view() override;
  void update_status() override;
  void draw_row(uint32_t index, uint32_t row, int selected) override;
  int on_key() override;

 private:
  void open_file();
  void key_enter();
  void key_insert();
  void key_delete();
  int top_row() const { return select_mode_ ? 6 : 1; }

  yfile file_;
  bool select_mode_ = false;
  bool changed_ = false;
  bool view_open_ = false;
  uint32_t file_time_ = 0;
  int64_t seen_length_ = -1;
  char path_[260] = {};
};

// The field edit form of one entry (the form's sixteen strings, in the
// record's order).
class addressbook_form;

// After a message is saved: its recipient (which 0) or sender (which 1) is
// added when new, as the adding setting says, or its entry's use is
// stamped (unless no_stamp).
void AddToAddressBook(MsgRecord& msg, int which, bool no_stamp);
// The header form's lookup: name (in and out, 128 bytes) is completed from
// the entry of that name or macro, or from the entry picked with browse;
// address (128 bytes, or null) gets the entry's address for the area's
// kind. True when no address was wanted or the address is not blank.
bool FindInAddressBook(MsgRecord& msg, char* name, char* address, bool browse);
// The reader's command: the list to browse and edit.
void BrowseAddressBook(MsgRecord& msg);
