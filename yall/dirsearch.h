#pragma once
// The two directory walkers of the library.
//
// yfindfirst lists the entries of one directory that match a DOS wildcard
// pattern ("C:\FILES\*.ZIP", "/srv/fido/inbound/*.pkt"), filtered by DOS
// attributes, with each entry's name, size and local last-write time; the
// file lists of the program use it.
//
// ydirectory steps through every entry of a directory and examines an entry
// (stat) only when one of its status accessors is first asked; whether it is
// a file or a directory comes from the listing itself where the file system
// records the type (symbolic links are examined, so they count as what they
// lead to). The file picker, the *.MSG driver's verbose log and the
// configuration readers use it; a walk that needs neither the order nor the
// status of most entries (the *.MSG scan) visits the listing as the system
// gives it (platform::visit_directory).
//
// Both list the entries in one fixed order: "." and ".." first, then by name
// ignoring case, names that differ only in case in byte order. The
// directory part of a path is found whatever its case and may use "\" and a
// DOS drive letter (yall/platform/files.h).
//
// Attributes, as Linux gives them: directory for directories; read-only when
// the entry has no write permission bit; hidden for a name that starts with
// "." (but not "." and ".."); system for anything that is neither a regular
// file nor a directory (FIFOs, devices, sockets, links that lead nowhere),
// so that a file list does not offer them by default; normal when none of
// these holds. Linux keeps no archive bit, so it is never set.

#include <cstdint>

#include "yall/paths.h"

enum : uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
};

// The DOS wildcard rule of the pattern's last component, ignoring case:
// "*" any run, "?" any one character, and as on DOS:
//  - a "*" right before a "." stops at the name's last dot ("*.msg" does not
//    match "1.msg.bak", "*." matches only names without a dot);
//  - a run of "?" also matches fewer characters before a "." or the name's
//    end ("FILE????.TXT" matches "FILE.TXT");
//  - a "." followed by nothing but "*" and "?" also matches the name's end
//    ("*.*" matches "README", "FILE.*" matches "FILE").
bool dos_wildcard_match(const char* name, const char* mask);

class yfindfirst {
 public:
  yfindfirst() = default;
  ~yfindfirst() { close(); }
  yfindfirst(const yfindfirst&) = delete;
  yfindfirst& operator=(const yfindfirst&) = delete;

  // Keeps the pointer (the text is not copied and must outlive the search)
  // and adds normal, archive and read-only to the wanted attributes.
  void set_pattern(const char* pattern);
  // Entries with the directory, system or hidden attribute are skipped
  // unless one of their attributes among these three is wanted.
  void want_readonly();
  void want_hidden();
  void want_system();
  void want_directory();
  void want_archive();

  // Starts the search (afresh when one was running); true when an accepted
  // entry was found. False without a pattern, when the directory cannot be
  // read or holds no accepted entry.
  bool first();
  // The next accepted entry; false at the end.
  bool next();
  // Ends the search and frees its state; false when there was none.
  bool close();

  // The current entry; "" and 0 when there is none.
  const char* name() const;
  uint32_t size() const;  // low 32 bits; 0 for anything but a regular file
  uint32_t attributes() const;
  bool is_normal() const { return attributes() & kAttrNormal; }
  bool is_readonly() const { return attributes() & kAttrReadOnly; }
  bool is_hidden() const { return attributes() & kAttrHidden; }
  bool is_system() const { return attributes() & kAttrSystem; }
  bool is_directory() const { return attributes() & kAttrDirectory; }
  bool is_archive() const { return attributes() & kAttrArchive; }
  // The current entry's last-write time in local time (month 1-12).
  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  // The pattern; null before set_pattern.
  const char* pattern() const;

 private:
  struct find_state;
  find_state* ensure_state();
  bool advance();
  find_state* state_ = nullptr;
};

class ydirectory {
 public:
  // Without a path nothing is open; with one, open() it.
  explicit ydirectory(const char* path = nullptr);
  ~ydirectory();
  ydirectory(const ydirectory&) = delete;
  ydirectory& operator=(const ydirectory&) = delete;

  // Takes the path with a trailing separator ("\" becomes "/"; an empty path
  // is the current directory) and reads the directory, closing whatever was
  // open. False when it cannot be read or the path does not fit 259
  // characters with its separator.
  bool open(const char* path);
  // Steps to the next entry and forgets the cached status; false at the end
  // or when nothing is open.
  bool next();
  // Starts the listing again (read afresh, so it sees changes).
  void rewind();
  void close();
  bool is_open() const { return listing_ != nullptr; }

  // The current entry's name; "" before the first next() and at the end.
  const char* name() const;
  // The directory path with its trailing separator.
  const char* path() const { return path_; }
  // path() + name(); "" when that would be longer than 259 characters.
  const char* full_path();

  // From the entry's status, examined once per entry on first demand.
  // Without a current entry, or when the entry cannot be examined, sizes and
  // times are 0 and the tests false.
  uint32_t size();  // low 32 bits; 0 for anything but a regular file
  int64_t access_time();  // seconds since 1970, UTC
  int64_t modify_time();
  int64_t create_time();  // the status-change time: Linux keeps no creation time
  bool is_file();
  bool is_directory();
  bool is_readonly();
  // True for a name that starts with "." and is neither "." nor "..".
  bool is_dot_name() const;

 private:
  struct listing;
  const FileStatRecord& status();
  listing* listing_ = nullptr;
  const char* entry_ = nullptr;
  int listed_type_ = 0;  // platform::FileType of the entry from the listing
  FileStatRecord status_;  // size -1: not examined yet
  char* path_;
  char* full_path_;
};
