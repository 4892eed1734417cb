// The user-list reader: a binary search over fixed lines.

#include "yall/nodelist_userlist.h"

#include <cstring>

#include "yall/strutil.h"

ftn_fidouser_nodelist_index::~ftn_fidouser_nodelist_index() {
  if (is_open) close_index();
}

bool ftn_fidouser_nodelist_index::open_index() {
  if (is_open) close_index();
  clear_damage();
  if (!index_path ||
      file_.open(index_path, platform::kOpenRead | platform::kOpenBinary, platform::kShareDenyNone) == -1)
    return false;
  const int64_t length = file_.filelength();
  const int64_t lines = length > 0 ? length / kLine : 0;
  count_ = lines > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(lines);
  name_order = true;
  if (line_ > count_) line_ = count_ > 0 ? count_ : 1;
  if (count_ > 0) read_line(line_, true);
  is_open = true;
  return true;
}

void ftn_fidouser_nodelist_index::close_index() {
  file_.close();
  is_open = false;
}

const char* ftn_fidouser_nodelist_index::index_file_label() {
  if (!index_path) return "";
  const char* slash = std::strrchr(index_path, '/');
  const char* back = std::strrchr(index_path, '\\');
  if (back && (!slash || back > slash)) slash = back;
  return slash ? slash + 1 : index_path;
}

bool ftn_fidouser_nodelist_index::read_line(int k, bool load) {
  char line[kLine + 1];
  if (k < 1 || k > count_ ||
      file_.read_at(static_cast<int64_t>(k - 1) * kLine, line, kLine) != kLine)
    return false;
  line[60] = '\0';
  // A zero byte in the line ends it.
  char* blank = std::strrchr(line, ' ');
  if (!blank) return false;
  *blank = '\0';
  trim_right(line);
  copy_field(name_, line, std::strlen(line));
  if (load) {
    entry.clear_details();
    ftn_node_address a;
    a.set(blank + 1);
    entry.set_address(a);
    name_to_first_last(entry.sysop, name_);
  }
  return true;
}

int ftn_fidouser_nodelist_index::compare_line() const { return compare_names_nocase(key_, name_, std::strlen(name_)); }

bool ftn_fidouser_nodelist_index::find_by_name(const char* name) {
  name_order = true;
  char turned[sizeof key_ + 2];
  copy_field(turned, sizeof key_, name, std::strlen(name));
  name_to_last_first(turned, turned);
  capitalize_words(turned);
  copy_field(key_, turned, std::strlen(turned));
  return seek_key();
}

bool ftn_fidouser_nodelist_index::find_by_address(const ftn_node_address&) {
  exact = false;
  return false;
}

bool ftn_fidouser_nodelist_index::seek_key() {
  if (!is_open) return exact = false;
  return binary_seek(
      count_, line_,
      [this](int k) {
        // A line that cannot be read compares as past the key.
        return read_line(k, false) ? compare_line() : -1;
      },
      [this] { read_line(line_, true); });
}

void ftn_fidouser_nodelist_index::go_to(int k) {
  line_ = k;
  if (read_line(k, true)) exact = compare_line() == 0;
}

bool ftn_fidouser_nodelist_index::step_back() {
  if (!is_open || line_ <= 1) return false;
  go_to(line_ - 1);
  return true;
}

bool ftn_fidouser_nodelist_index::step_forward() {
  if (!is_open || line_ >= count_) return false;
  go_to(line_ + 1);
  return true;
}

void ftn_fidouser_nodelist_index::go_first() {
  if (is_open && count_ > 0) go_to(1);
}

void ftn_fidouser_nodelist_index::go_last() {
  if (is_open && count_ > 0) go_to(count_);
}

void ftn_fidouser_nodelist_index::restore_position() {
  if (is_open && saved_line_ >= 1 && saved_line_ <= count_) go_to(saved_line_);
}
