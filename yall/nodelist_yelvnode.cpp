// The Yelvnode reader: binary searches over the name records and the
// address order, entries completed from the raw nodelist lines.

#include "yall/nodelist_yelvnode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "yall/le_bytes.h"
#include "yall/paths.h"
#include "yall/strutil.h"

namespace {

// Looks up nodelist entries by name or address in a fixed-record index and completes them from the
// raw nodelist line each record points to. open_index must succeed first: it sets the number of
// positions and loads the list of raw nodelists. find_by_name and find_by_address choose the order
// and the key, then seek_key searches through read_record and compare_record, which share buffer_.
// The search and go_to both finish with load_entry, which works on the record last read into
// buffer_. Later steps follow the order the search chose.
constexpr int kListLine = 255;
constexpr int kLineRead = 255;

bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool parse_yelvnode_list_line(const char* line, std::string& path, uint32_t& stamp) {
  const char* p = line;
  while (is_white(*p)) ++p;
  const char* end = p;
  while (*end && !is_white(*end)) ++end;
  if (end == p) return false;
  path.assign(p, static_cast<size_t>(end - p));
  if (path.size() > 259) path.resize(259);
  // strtoul skips the blanks before the number and gives 0 when none follows, so a line with only
  // a path is accepted with stamp 0.
  stamp = static_cast<uint32_t>(std::strtoul(end, nullptr, 10));
  return true;
}

void ftn_yelvar_nodelist_index::name_key(const char* name, char key[80]) {
  char text[80];
  copy_field(text, sizeof text, name, std::strlen(name));
  replace_char(text, '_', ' ');
  char* start = text;
  while (is_white(*start)) ++start;
  size_t len = std::strlen(start);
  while (len > 0 && is_white(start[len - 1])) --len;
  start[len] = '\0';
  // sep stays at len when no split is found; the name is then copied whole, as with "Smith" or
  // "J.".
  size_t sep = len;
  if (len > 0) {
    size_t i = len - 1;
    while (i > 0 && start[i] != ' ' && start[i] != '.') --i;
    if (i == len - 1 && start[i] == '.') {
      // A name ending with a period: the blank before it separates.
      while (i > 0 && start[i] != ' ') --i;
      if (start[i] != ' ') i = 0;
    }
    if (i > 0 && (start[i] == ' ' || start[i] == '.')) sep = i;
  }
  if (sep < len) {
    // A blank separator is dropped, but a period stays with the first part: "John.Smith" splits at
    // 4 and keeps 5 characters, while "John Smith" keeps 4.
    const bool period = start[sep] == '.';
    std::snprintf(key, 80, "%s, %.*s", start + sep + 1, static_cast<int>(sep + (period ? 1 : 0)), start);
  } else {
    copy_field(key, 80, start, len);
  }
  capitalize_words(key);
}

ftn_yelvar_nodelist_index::~ftn_yelvar_nodelist_index() {
  if (is_open) close_index();
}

bool ftn_yelvar_nodelist_index::open_index() {
  if (is_open) close_index();
  clear_damage();
  yfile list;
  if (!open_in_dir(address_file_, "yelvnode.yxa") || !open_in_dir(name_file_, "yelvnode.yxn") ||
      !open_in_dir(list, "yelvnode.yxl")) {
    // is_open is not set yet, so the destructor would not call close_index for the files opened so
    // far.
    close_index();
    return false;
  }
  const int64_t count = address_file_.filelength() / 2;
  name_records_ = static_cast<int>(name_file_.filelength() / kRecord);
  if (count > 65536 || count > name_records_) {
    note_damage("yelvnode.yxa", 0, count > 65536 ? "more than 65536 records" : "more records than yelvnode.yxn holds");
    close_index();
    return false;
  }
  count_ = static_cast<int>(count);
  if (list.fdopen("rb")) {
    char line[kListLine + 2];
    while (list.fgets(line, sizeof line)) {
      nodelist_file f;
      if (!parse_yelvnode_list_line(line, f.path, f.stamp)) continue;
      char path[kPathBufSize];
      // A bare file name lies in the nodelist directory.
      if (!join_path(path, index_path ? index_path : "", f.path.c_str(), sizeof path)) continue;
      if (map_path) map_path(path, sizeof path);
      f.path = path;
      nodelists_.push_back(f);
      // A line longer than the buffer: the rest is skipped.
      if (!std::strchr(line, '\n'))
        for (int c = list.fgetc(); c != EOF && c != '\n'; c = list.fgetc()) {
        }
    }
  }
  record_ = 1;
  loaded_ = false;
  is_open = true;
  return true;
}

void ftn_yelvar_nodelist_index::close_index() {
  nodelists_.clear();
  nodelist_.close();
  // Forgetting the row makes load_entry open the raw nodelist again after a reopen, even when the
  // row number is the same.
  row_ = -1;
  address_file_.close();
  name_file_.close();
  is_open = false;
}

const char* ftn_yelvar_nodelist_index::index_file_label() { return name_order ? "YELVNODE.YXN" : "YELVNODE.YXA"; }

// The result points into nodelists_, so it lasts only until the index is closed or reopened.
const char* ftn_yelvar_nodelist_index::entry_source_file() {
  if (!loaded_ || row_ < 0 || row_ >= static_cast<int>(nodelists_.size())) return index_file_label();
  const std::string& path = nodelists_[static_cast<size_t>(row_)].path;
  const size_t slash = path.find_last_of("/\\");
  return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// Positions k count from 1 in the order in force. By name, k = 3 reads offset 96 directly. By
// address, it first reads the two bytes at offset 4 of yelvnode.yxa; a record number of 7 there
// leads to offset 336, as record numbers count from 0.
bool ftn_yelvar_nodelist_index::read_record(int k) {
  if (k < 1 || k > count_) return false;
  int64_t at = static_cast<int64_t>(k - 1) * kRecord;
  if (!name_order) {
    uint8_t number[2];
    if (address_file_.read_at(static_cast<int64_t>(k - 1) * 2, number, 2) != 2) return false;
    const int m = get_le16(number);
    if (m >= name_records_) {
      note_damage("yelvnode.yxa", static_cast<int64_t>(k - 1) * 2, "record number beyond yelvnode.yxn");
      return false;
    }
    at = static_cast<int64_t>(m) * kRecord;
  }
  return name_file_.read_at(at, buffer_, kRecord) == kRecord;
}

int ftn_yelvar_nodelist_index::compare_record() const {
  if (name_order)
    return compare_names_nocase(name_key_, reinterpret_cast<const char*>(buffer_ + 12),
                                strnlen(reinterpret_cast<const char*>(buffer_ + 12), kNameSize));
  const ftn_node_address a(get_le16(buffer_ + 4), get_le16(buffer_ + 6), get_le16(buffer_ + 8), get_le16(buffer_ + 10));
  return address_key_.compare(a);
}

void ftn_yelvar_nodelist_index::load_entry() {
  // The top byte is the row and the low 24 bits the offset: 0x02000400 means row 2, byte 1024.
  const uint32_t position = get_le32(buffer_);
  const int row = static_cast<int>(position >> 24);
  // row_ is set even when the open fails, so neighbouring entries of the same row neither reopen a
  // file nor retry a missing one. Without an open file the entry has just the name and address of
  // the index.
  if (row != row_) {
    nodelist_.close();
    row_ = row;
    if (row != kNoRow && row < static_cast<int>(nodelists_.size()))
      nodelist_.open(nodelists_[static_cast<size_t>(row)].path.c_str(), platform::kOpenRead | platform::kOpenBinary,
                     platform::kShareDenyNone);
  }
  char name[kNameSize + 1];
  copy_field(name, reinterpret_cast<const char*>(buffer_ + 12), kNameSize);
  entry.clear_details();
  name_to_first_last(entry.sysop, name);
  if (nodelist_.isopen()) {
    char line[kLineRead + 1];
    const long got = nodelist_.read_at(position & 0xFFFFFF, line, kLineRead);
    if (got > 0) {
      line[got] = '\0';
      line[std::strcspn(line, "\r\n")] = '\0';
      if (line[0] != ';') entry.parse_line(line);
    }
  }
  // Set after parse_line, so the address of the index record stands whatever the raw line gave.
  entry.set_address(
      ftn_node_address(get_le16(buffer_ + 4), get_le16(buffer_ + 6), get_le16(buffer_ + 8), get_le16(buffer_ + 10)));
  loaded_ = true;
}

// exact is computed against the key of the last search, so after a step it tells whether the new
// record still matches. An unreadable record leaves record_ and entry as they were.
void ftn_yelvar_nodelist_index::go_to(int k) {
  if (!read_record(k)) return;
  record_ = k;
  load_entry();
  exact = compare_record() == 0;
}

bool ftn_yelvar_nodelist_index::find_by_name(const char* name) {
  name_order = true;
  name_key(name, name_key_);
  return seek_key();
}

bool ftn_yelvar_nodelist_index::find_by_address(const ftn_node_address& address) {
  name_order = false;
  address_key_ = address;
  return seek_key();
}

bool ftn_yelvar_nodelist_index::seek_key() {
  if (!is_open) return exact = false;
  const bool hit = binary_seek(
      count_, record_, [this](int k) { return read_record(k) ? compare_record() : -1; },
      [this] {
        if (read_record(record_)) load_entry();
      });
  if (!hit) return false;
  // The search may land anywhere in a run of equal keys, so this walks back to the first. With
  // matches at 5, 6 and 7 and a hit at 6, it steps to 5, then to 4, where exact turns false, and
  // one step forward returns to 5. If the run starts at record 1, step_back fails with exact still
  // true and no forward step is made.
  for (int guard = count_; guard > 0 && exact; --guard)
    if (!step_back()) break;
  if (!exact) step_forward();
  exact = true;
  return true;
}

bool ftn_yelvar_nodelist_index::step_back() {
  // go_to reports nothing, so the neighbour is read here first to let the caller know whether the
  // move can succeed.
  if (!is_open || record_ <= 1 || !read_record(record_ - 1)) return false;
  go_to(record_ - 1);
  return true;
}

bool ftn_yelvar_nodelist_index::step_forward() {
  if (!is_open || record_ >= count_ || !read_record(record_ + 1)) return false;
  go_to(record_ + 1);
  return true;
}

void ftn_yelvar_nodelist_index::go_first() {
  if (is_open && count_ > 0) go_to(1);
}

void ftn_yelvar_nodelist_index::go_last() {
  if (is_open && count_ > 0) go_to(count_);
}

// saved_ is a position, not a record number: it leads back to the same entry only while name_order
// is what it was when saved.
void ftn_yelvar_nodelist_index::restore_position() {
  if (is_open) go_to(saved_);
}
