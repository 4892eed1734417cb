#pragma once
// Nodelist indexes: the compiled indexes that mailers build from the
// nodelist (FrontDoor's B-trees, the Version 7 B-trees), a sorted
// fixed-line user list, and the program's own Yelvnode index. One abstract
// reader hides the four formats: the lookup creates the reader of the
// configured format, points it at its files (index_path), opens it,
// positions it by a name or an address, walks it in that order and reads
// the current entry as one ftn_nodelist_record.
//
// Index files come from other programs and may be damaged. Every reader
// bounds what it reads (key counts, offsets and lengths inside their
// blocks, tree depth, child and chain links that loop, packed texts into
// their fields); a read that meets damage fails, leaves the entry as it was
// and records a message naming the file, the offset and what was wrong
// (damage()). The lookup shows that message and gives up on the index.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "yall/ftnaddr.h"
#include "yall/yfile.h"

// One nodelist entry. Every text holds at most its size - 1 characters and
// is always terminated; an entry whose net is 0 counts as empty.
struct ftn_nodelist_record {
  ftn_node_address address;
  char address_text[30] = "";  // address printed without a domain
  char sysop[80] = "";         // first name first
  char status[20] = "";        // "Zone", "Region", "Host", "Hub", "Pvt", "Hold", "Down", "Point", ...
  char system[80] = "";
  char location[80] = "";
  char phone[40] = "";
  char baud[20] = "";   // decimal digits
  char flags[80] = "";  // comma-separated

  // Empties the descriptive texts (everything but the address).
  void clear_details();
  // Sets address and address_text.
  void set_address(const ftn_node_address& a);
  // Fills the descriptive fields from one raw nodelist line of the
  // published form (keyword,number,system,location,sysop,phone,baud,flags
  // with "_" for blanks); address and address_text are left alone. The
  // line is changed in place. A short line fills the fields it has.
  void parse_line(char* line);
};

// The details part of a nodelist line (system,location,sysop,phone,baud,
// flags), as the FrontDoor index points at it; the same rules as
// parse_line from its third field on. The line is changed in place.
void parse_nodelist_details(ftn_nodelist_record& entry, char* details);

// The common contract of the four readers. A caller creates a reader, sets
// index_path, calls open_index, then find_by_name or find_by_address, then
// any number of steps, jumps, saves and restores, reading entry, exact and
// name_order between them; then close_index and destroys it. Each subclass
// destructor closes an open reader.
class ftn_nodelist_index_base {
 public:
  ftn_nodelist_record entry;
  // The directory (FrontDoor, Version 7, Yelvnode; with or without a
  // trailing separator) or the file (user list); owned by the caller.
  const char* index_path = nullptr;
  // entry equals the key of the last seek or step.
  bool exact = false;
  bool is_open = false;
  // True in name order, false in address order.
  bool name_order = false;

  ftn_nodelist_index_base() = default;
  ftn_nodelist_index_base(const ftn_nodelist_index_base&) = delete;
  ftn_nodelist_index_base& operator=(const ftn_nodelist_index_base&) = delete;
  virtual ~ftn_nodelist_index_base() = default;

  // Positions on the current key in the current order and loads the entry;
  // true when exact. Several equal entries: the first in index order (the
  // user list: whichever its search meets). No equal entry: a nearest one
  // by the format's own rule.
  virtual bool seek_key() = 0;
  virtual bool has_name_order() = 0;
  virtual bool has_address_order() = 0;
  // Closes first when open; false (and closed) when a needed file cannot be
  // opened or its header is damaged.
  virtual bool open_index() = 0;
  virtual void close_index() = 0;
  virtual bool find_by_name(const char* name) = 0;
  // A reader without address order clears exact and returns false.
  virtual bool find_by_address(const ftn_node_address& address) = 0;
  // False at the first (last) entry, position and entry unchanged.
  virtual bool step_back() = 0;
  virtual bool step_forward() = 0;
  virtual void go_first() = 0;
  virtual void go_last() = 0;
  // One saved position; a new save overwrites it.
  virtual void save_position() = 0;
  virtual void restore_position() = 0;
  // The index file shown to the user for the current order.
  virtual const char* index_file_label() = 0;
  // The file the current entry's details came from, or null.
  virtual const char* entry_source_file() = 0;

  // The message about the first damage met since open_index (empty: none).
  const std::string& damage() const { return damage_; }

 protected:
  // Records the first damage: "FILE at offset N: what".
  void note_damage(const char* file, int64_t offset, const char* what);
  void clear_damage() { damage_.clear(); }
  // Opens name inside the directory index_path, read-only and shared.
  bool open_in_dir(yfile& file, const char* name);

  // The binary search of the flat readers over records 1..count in the
  // current order. probe(k) reads record k (nothing else) and compares the
  // key with it; load() loads the entry of current. Ends on an equal record
  // (exact) or on the nearer neighbour by the depth of the match, correcting
  // once through step_back and step_forward. Sets exact and returns it.
  bool binary_seek(int count, int& current, const std::function<int(int)>& probe,
                   const std::function<void()>& load);

 private:
  std::string damage_;
};

// Comparisons shared by the readers: 0 when equal, else plus or minus the
// 1-based position of the first difference, positive when the key is the
// larger. Characters compare without regard to case; a text that ends
// first is the smaller.
int compare_names_nocase(const char* key, const char* name, size_t name_length);

// Copies at most n bytes of source (which need not be terminated) into a
// field of size bytes, always terminated.
void copy_field(char* field, size_t size, const char* source, size_t n);
template <size_t N>
void copy_field(char (&field)[N], const char* source, size_t n) {
  copy_field(field, N, source, n);
}
