// Directory walkers on top of the platform's directory listing: the DOS
// wildcard rule and attribute filter of yfindfirst, and the entry-by-entry
// walk of ydirectory with its status fetched on demand.

#include "yall/dirsearch.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "yall/datetime.h"
#include "yall/platform/clock.h"
#include "yall/platform/files.h"
#include "yall/tracked_alloc.h"

namespace {

unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool is_dot_or_dotdot(const std::string& name) { return name == "." || name == ".."; }

// "." and ".." first, then ignoring case, then bytes: the same listing in
// the same order on every run and every file system.
bool listing_order(const std::string& a, const std::string& b) {
  bool da = is_dot_or_dotdot(a), db = is_dot_or_dotdot(b);
  if (da != db) return da;
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = lower(static_cast<unsigned char>(a[i]));
    unsigned char cb = lower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Splits a pattern into the directory to read and the mask of the names.
void split_pattern(const char* pattern, std::string& dir, std::string& mask) {
  const char* slash = nullptr;
  for (const char* p = pattern; *p; ++p)
    if (*p == '/' || *p == '\\') slash = p;
  const char* name = pattern;
  if (slash) {
    name = slash + 1;
  } else if (((pattern[0] | 0x20) >= 'a' && (pattern[0] | 0x20) <= 'z') && pattern[1] == ':') {
    name = pattern + 2;  // "C:*.MSG": the drive's own directory
  }
  dir.assign(pattern, static_cast<size_t>(name - pattern));
  mask = name;
}

uint32_t attributes_of(const platform::DirEntry& e) {
  uint32_t attr = 0;
  switch (e.status.type) {
    case platform::kTypeDirectory: attr |= kAttrDirectory; break;
    case platform::kTypeRegular: break;
    default: attr |= kAttrSystem; break;
  }
  if (e.status.type != platform::kTypeNone && e.status.read_only) attr |= kAttrReadOnly;
  if (e.name.size() > 1 && e.name[0] == '.' && e.name != "..") attr |= kAttrHidden;
  if (attr == 0) attr = kAttrNormal;
  return attr;
}

// The local last-write time as the system's find record gives it.
struct find_time {
  uint16_t year = 0, month = 0, day_of_week = 0, day = 0;
  uint16_t hour = 0, minute = 0, second = 0, milliseconds = 0;
};

}  // namespace

// ---- the DOS wildcard rule --------------------------------------------------------

bool dos_wildcard_match(const char* name, const char* mask) {
  if (!name) name = "";
  if (!mask) mask = "";
  const size_t n = std::strlen(name);
  const size_t m = std::strlen(mask);
  // below[j]: mask[i + 1..] matches name[j..]; here[j]: mask[i..] matches
  // name[j..]. Filled from the mask's end backwards, so every star costs one
  // pass over the name and nothing backtracks.
  std::vector<char> below(n + 1, 0), here(n + 1, 0);
  const char* dot = std::strrchr(name, '.');
  const size_t last_dot = dot ? static_cast<size_t>(dot - name) : n;
  below[n] = 1;
  // only_wild: mask[i + 1..] holds nothing but "*" and "?".
  bool only_wild = true;
  for (size_t i = m; i-- > 0;) {
    unsigned char c = static_cast<unsigned char>(mask[i]);
    for (size_t j = n + 1; j-- > 0;) {
      bool at_end = j == n;
      unsigned char t = at_end ? 0 : static_cast<unsigned char>(name[j]);
      bool r;
      switch (c) {
        case '*':
          // Before a "." the star stops at the name's last dot.
          r = below[j] || (!at_end && (mask[i + 1] != '.' || j < last_dot) && here[j + 1]);
          break;
        case '?': r = (!at_end && below[j + 1]) || ((at_end || t == '.') && below[j]); break;
        case '.': r = (!at_end && t == '.' && below[j + 1]) || (at_end && only_wild); break;
        default: r = !at_end && lower(t) == lower(c) && below[j + 1]; break;
      }
      here[j] = r;
    }
    std::swap(below, here);
    only_wild = only_wild && (c == '*' || c == '?');
  }
  return below[0];
}

// ---- yfindfirst --------------------------------------------------------------------

struct yfindfirst::find_state {
  const char* pattern = nullptr;
  uint32_t wanted = 0;
  // The find handle: the sorted listing and the place of the next entry.
  bool open = false;
  std::vector<platform::DirEntry> listing;
  std::string mask;
  size_t next = 0;
  // The find record of the current entry.
  const platform::DirEntry* entry = nullptr;
  uint32_t attributes = 0;
  find_time local;
};

yfindfirst::find_state* yfindfirst::ensure_state() {
  if (!state_) {
    void* block = YMALLOC(find_state, 1);
    state_ = new (block) find_state();
  }
  return state_;
}

void yfindfirst::set_pattern(const char* pattern) {
  find_state* s = ensure_state();
  s->pattern = pattern;
  s->wanted |= kAttrNormal | kAttrArchive | kAttrReadOnly;
}

void yfindfirst::want_readonly() { ensure_state()->wanted |= kAttrReadOnly; }
void yfindfirst::want_hidden() { ensure_state()->wanted |= kAttrHidden; }
void yfindfirst::want_system() { ensure_state()->wanted |= kAttrSystem; }
void yfindfirst::want_directory() { ensure_state()->wanted |= kAttrDirectory; }
void yfindfirst::want_archive() { ensure_state()->wanted |= kAttrArchive; }

bool yfindfirst::first() {
  find_state* s = state_;
  if (!s || !s->pattern) return false;
  s->open = false;
  s->entry = nullptr;
  s->listing.clear();
  std::string dir;
  split_pattern(s->pattern, dir, s->mask);
  if (platform::read_directory(dir, s->listing, true) != 0) return false;
  std::sort(s->listing.begin(), s->listing.end(),
            [](const platform::DirEntry& a, const platform::DirEntry& b) { return listing_order(a.name, b.name); });
  s->open = true;
  s->next = 0;
  return advance();
}

bool yfindfirst::next() {
  if (!state_ || !state_->open) return false;
  return advance();
}

bool yfindfirst::advance() {
  find_state* s = state_;
  s->entry = nullptr;
  const uint32_t special = kAttrDirectory | kAttrSystem | kAttrHidden;
  while (s->next < s->listing.size()) {
    const platform::DirEntry& e = s->listing[s->next++];
    if (!dos_wildcard_match(e.name.c_str(), s->mask.c_str())) continue;
    uint32_t attr = attributes_of(e);
    if ((attr & special) != 0 && (attr & special & s->wanted) == 0) continue;
    s->entry = &e;
    s->attributes = attr;
    platform::LocalTime t = platform::clock().to_local(e.status.modify_time);
    s->local.year = static_cast<uint16_t>(t.year);
    s->local.month = static_cast<uint16_t>(t.month);
    s->local.day_of_week = static_cast<uint16_t>(weekday_of(t.year, t.month, t.day));
    s->local.day = static_cast<uint16_t>(t.day);
    s->local.hour = static_cast<uint16_t>(t.hour);
    s->local.minute = static_cast<uint16_t>(t.minute);
    s->local.second = static_cast<uint16_t>(t.second);
    s->local.milliseconds = static_cast<uint16_t>(t.millisecond);
    return true;
  }
  return false;
}

bool yfindfirst::close() {
  if (!state_) return false;
  state_->~find_state();
  YFREE(state_);
  state_ = nullptr;
  return true;
}

const char* yfindfirst::name() const { return state_ && state_->entry ? state_->entry->name.c_str() : ""; }

uint32_t yfindfirst::size() const {
  if (!state_ || !state_->entry || state_->entry->status.type != platform::kTypeRegular) return 0;
  return static_cast<uint32_t>(state_->entry->status.size & 0xFFFFFFFFu);
}

uint32_t yfindfirst::attributes() const { return state_ && state_->entry ? state_->attributes : 0; }

int yfindfirst::year() const { return state_ && state_->entry ? state_->local.year : 0; }
int yfindfirst::month() const { return state_ && state_->entry ? state_->local.month : 0; }
int yfindfirst::day() const { return state_ && state_->entry ? state_->local.day : 0; }
int yfindfirst::hour() const { return state_ && state_->entry ? state_->local.hour : 0; }
int yfindfirst::minute() const { return state_ && state_->entry ? state_->local.minute : 0; }
int yfindfirst::second() const { return state_ && state_->entry ? state_->local.second : 0; }

const char* yfindfirst::pattern() const { return state_ ? state_->pattern : nullptr; }

// ---- ydirectory --------------------------------------------------------------------

// The names with the type the directory records for each, so that asking
// whether an entry is a file or a directory costs no status call where the
// directory says.
struct ydirectory::listing {
  std::vector<platform::DirEntry> entries;
  size_t next = 0;
};

namespace {

bool read_names(const char* path, std::vector<platform::DirEntry>& entries) {
  if (platform::read_directory(path, entries, false) != 0) return false;
  std::sort(entries.begin(), entries.end(),
            [](const platform::DirEntry& a, const platform::DirEntry& b) { return listing_order(a.name, b.name); });
  return true;
}

}  // namespace

ydirectory::ydirectory(const char* path)
    : path_(YREQUIRE(new (std::nothrow) char[kPathBufSize])),
      full_path_(YREQUIRE(new (std::nothrow) char[kPathBufSize])) {
  path_[0] = 0;
  full_path_[0] = 0;
  status_.size = -1;
  if (path) open(path);
}

ydirectory::~ydirectory() {
  close();
  delete[] path_;
  delete[] full_path_;
}

bool ydirectory::open(const char* path) {
  close();
  if (!path) path = "";
  size_t n = std::strlen(path);
  if (n >= kPathBufSize) return false;
  std::memcpy(path_, path, n + 1);
  if (!add_backslash(path_, kPathBufSize)) {
    path_[0] = 0;
    return false;
  }
  listing* l = YREQUIRE(new (std::nothrow) listing);
  if (!read_names(path_, l->entries)) {
    delete l;
    return false;
  }
  listing_ = l;
  return true;
}

bool ydirectory::next() {
  entry_ = nullptr;
  listed_type_ = platform::kTypeNone;
  status_.size = -1;
  if (!listing_ || listing_->next >= listing_->entries.size()) return false;
  const platform::DirEntry& e = listing_->entries[listing_->next++];
  entry_ = e.name.c_str();
  listed_type_ = e.listed_type;
  return true;
}

void ydirectory::rewind() {
  if (!listing_) return;
  entry_ = nullptr;
  listed_type_ = platform::kTypeNone;
  status_.size = -1;
  if (!read_names(path_, listing_->entries)) listing_->entries.clear();
  listing_->next = 0;
}

void ydirectory::close() {
  delete listing_;
  listing_ = nullptr;
  entry_ = nullptr;
  status_.size = -1;
}

const char* ydirectory::name() const { return entry_ ? entry_ : ""; }

const FileStatRecord& ydirectory::status() {
  static const FileStatRecord kNone{};
  if (!entry_) return kNone;
  if (status_.size == -1) {
    size_t dn = std::strlen(path_), en = std::strlen(entry_);
    if (dn + en < kPathBufSize) {
      std::memcpy(full_path_, path_, dn);
      std::memcpy(full_path_ + dn, entry_, en + 1);
      file_stat(full_path_, status_);  // a failure leaves the empty record (size 0)
    } else {
      // A name that would not fit must not be examined under a cut path.
      full_path_[0] = 0;
      status_ = FileStatRecord{};
    }
  }
  return status_;
}

const char* ydirectory::full_path() {
  if (!entry_) return "";
  status();
  return full_path_;
}

uint32_t ydirectory::size() { return static_cast<uint32_t>(status().size); }
int64_t ydirectory::access_time() { return status().access_time; }
int64_t ydirectory::modify_time() { return status().modify_time; }
int64_t ydirectory::create_time() { return status().create_time; }
// The directory's own record of the type answers when it has one; links
// and entries of unknown type are examined.
bool ydirectory::is_file() {
  if (entry_ && listed_type_ != platform::kTypeNone) return listed_type_ == platform::kTypeRegular;
  return status().mode & kModeRegular;
}
bool ydirectory::is_directory() {
  if (entry_ && listed_type_ != platform::kTypeNone) return listed_type_ == platform::kTypeDirectory;
  return status().mode & kModeDirectory;
}
bool ydirectory::is_readonly() {
  const FileStatRecord& st = status();
  return st.mode != 0 && !(st.mode & kModeWrite);
}

bool ydirectory::is_dot_name() const {
  return entry_ && entry_[0] == '.' && std::strcmp(entry_, ".") != 0 && std::strcmp(entry_, "..") != 0;
}
