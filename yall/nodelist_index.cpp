// The nodelist entry record, the parser of a raw nodelist line, and what
// the four index readers share.

#include "yall/nodelist_index.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "yall/paths.h"
#include "yall/strutil.h"

// Splits nodelist lines into entry records and gives the index readers their shared name
// comparison, damage note, file opening and binary search. parse_line() takes off the status and
// number and hands the rest to parse_nodelist_details(), which a reader that has only the details
// calls directly. Text is stored through copy_field(), which cuts it to the field and always adds
// a terminator, so the size must be at least 1.
void copy_field(char* field, size_t size, const char* source, size_t n) {
  size_t len = 0;
  while (len < n && len + 1 < size && source[len]) ++len;
  std::memcpy(field, source, len);
  field[len] = '\0';
}

void ftn_nodelist_record::clear_details() {
  sysop[0] = status[0] = system[0] = location[0] = phone[0] = baud[0] = flags[0] = '\0';
}

void ftn_nodelist_record::set_address(const ftn_node_address& a) {
  address = a;
  char text[kFtnAddressTextSize];
  a.print(text, nullptr, 0);
  copy_field(address_text, text, sizeof text);
}

namespace {

// The field at *p up to the next comma, which must exist: the field is
// copied and *p moves past the comma. False (nothing copied) without one.
bool take_field(char*& p, char* field, size_t size) {
  char* comma = std::strchr(p, ',');
  if (!comma) return false;
  copy_field(field, size, p, static_cast<size_t>(comma - p));
  // Only the copy is cut to size; p still moves past the comma, so an overlong field does not
  // shift those behind it.
  p = comma + 1;
  return true;
}

// The baud field (leading digits, 0 without any) and the flags behind it.
void take_baud_and_flags(ftn_nodelist_record& e, char* p) {
  unsigned long baud = 0;
  const char* q = p;
  while (*q >= '0' && *q <= '9') {
    baud = baud * 10 + static_cast<unsigned long>(*q - '0');
    if (baud > 0xFFFFFFFFul) baud = 0xFFFFFFFFul;  // a silly number stays printable in the field
    ++q;
  }
  std::snprintf(e.baud, sizeof e.baud, "%lu", baud);
  // From "9600,CM,XA" the baud field gets "9600" and the flags "CM,XA", commas included.
  if (char* comma = std::strchr(p, ',')) copy_field(e.flags, comma + 1, std::strlen(comma + 1));
}

// Trailing blanks and control characters off, "_" to blanks.
void normalise(char* line) {
  trim_right(line);
  replace_char(line, '_', ' ');
}

}  // namespace

void ftn_nodelist_record::parse_line(char* line) {
  clear_details();
  normalise(line);
  char* p = line;
  char number[8];
  if (!take_field(p, status, sizeof status)) return;
  // The number is only stepped over; the address has to be set separately.
  if (!take_field(p, number, sizeof number)) return;
  parse_nodelist_details(*this, p);
}

// Changes the text in place. Too few commas end the parsing early and leave the remaining fields
// as they were, so the caller clears the details first.
void parse_nodelist_details(ftn_nodelist_record& e, char* p) {
  normalise(p);
  if (!take_field(p, e.system, sizeof e.system)) return;
  if (!take_field(p, e.location, sizeof e.location)) return;
  if (!take_field(p, e.sysop, sizeof e.sysop)) return;
  if (!take_field(p, e.phone, sizeof e.phone)) return;
  take_baud_and_flags(e, p);
}

// The result is the 1-based place of the first difference, negative when key sorts first. The end
// of either text counts as 0: "Doe" against "doer" gives -4.
int compare_names_nocase(const char* key, const char* name, size_t name_length) {
  for (size_t i = 0;; ++i) {
    const unsigned char k = static_cast<unsigned char>(to_upper_cp437(key[i]));
    const unsigned char n = i < name_length ? static_cast<unsigned char>(to_upper_cp437(name[i])) : 0;
    if (k != n) return k < n ? -static_cast<int>(i + 1) : static_cast<int>(i + 1);
    if (k == 0) return 0;
  }
}

void ftn_nodelist_index_base::note_damage(const char* file, int64_t offset, const char* what) {
  // The first report is kept, as later ones may only follow from it.
  if (!damage_.empty()) return;
  char text[200];
  std::snprintf(text, sizeof text, "%s at offset %" PRId64 ": %s", file, offset, what);
  damage_ = text;
}

bool ftn_nodelist_index_base::open_in_dir(yfile& file, const char* name) {
  char path[kPathBufSize];
  if (!join_path(path, index_path ? index_path : "", name, sizeof path)) return false;
  return file.open(path, platform::kOpenRead | platform::kOpenBinary, platform::kShareDenyNone) != -1;
}

bool ftn_nodelist_index_base::binary_seek(int count, int& current, const std::function<int(int)>& probe,
                                          const std::function<void()>& load) {
  exact = false;
  if (count <= 0) return false;
  int lo = 0, hi = count, previous = 0, last = 0;
  // lo and hi count from 0, current from 1. The loop can end with entry lo untested, hence the
  // probe after it: with five entries and the key at the fourth, entries 3 and 5 are probed, then
  // 4.
  do {
    const int mid = (lo + hi) / 2;
    current = mid + 1;
    previous = last;
    last = probe(current);
    if (last == 0) break;
    if (last < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  } while (lo < hi);
  if (last != 0 && lo < count) {
    current = lo + 1;
    previous = last;
    last = probe(current);
  }
  if (last == 0) {
    load();
    exact = true;
    return true;
  }
  auto magnitude = [](int c) { return c < 0 ? -c : c; };
  load();
  // The larger magnitude counts as the closer entry; on a tie with the next entry the search
  // returns to the one it had.
  if (magnitude(previous) > magnitude(last)) {
    step_back();
  } else if (step_forward()) {
    const int next = probe(current);
    if (magnitude(last) >= magnitude(next)) step_back();
  }
  exact = false;
  return false;
}
