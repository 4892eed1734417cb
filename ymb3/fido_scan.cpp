// Scanning a *.MSG area: the message numbers from the directory's file
// names, the last-read position, the high-water mark, personal mail, and
// the number of the next new message.

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "yall/dirsearch.h"
#include "yall/fatal.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/fido.h"
#include "ymb3/fido_internal.h"
#include "ymb3/msgrecord.h"

using namespace fido_detail;

void FidoArea::scan() {
  YTRACK("FidoArea::scan");
  raw_scan(true, false);
}

void FidoArea::scan_area() {
  YTRACK("FidoArea::scan_area");
  raw_scan(false, false);
}

void FidoArea::scan_area_pm() {
  YTRACK("FidoArea::scan_area_pm");
  raw_scan(true, true);
}

namespace {

// The verbose log's lines of the directory: its name, then every entry in
// the listing order of ydirectory.
void log_listing(const std::string& dir) {
  // The directory as the log shows it: without its trailing separator,
  // except a root ("/", "C:\") which keeps it.
  char shown[kPathBufSize];
  copy_bounded(shown, dir.c_str(), sizeof shown);
  size_t n = std::strlen(shown);
  bool root = n == 1 || (n == 3 && shown[1] == ':');
  if (!root) strip_backslash(shown);
  msgbase_log("- %s", shown);
  ydirectory d;
  if (d.open(dir.c_str()))
    while (d.next()) msgbase_log("- %s", d.name());
}

// Whether a directory entry named like a message is a regular file: the
// directory's own record of the type where it keeps one, else (a link, a
// file system that records no types) the status of what the name leads to.
bool is_message_file(const std::string& dir, const char* name, platform::FileType listed) {
  if (listed != platform::kTypeNone) return listed == platform::kTypeRegular;
  platform::FileStatus st;
  return platform::stat_path(dir + name, st) == 0 && st.type == platform::kTypeRegular;
}

// Sorts the numbers and drops repeats. An area's numbers mostly run close
// together (a tosser numbers on from the highest), so where their range is
// small beside their count they are put in a bit set of the range and read
// back in order, which costs far less than comparing them; a sparse set is
// sorted.
void sort_unique(std::vector<uint32_t>& numbers) {
  if (numbers.empty()) return;
  const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
  const uint32_t first = *low;
  const uint64_t range = static_cast<uint64_t>(*high) - first + 1;
  if (range > 64 * static_cast<uint64_t>(numbers.size())) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return;
  }
  std::vector<uint64_t> bits(static_cast<size_t>((range + 63) / 64));
  for (uint32_t n : numbers) bits[(n - first) / 64] |= uint64_t{1} << ((n - first) % 64);
  numbers.clear();
  for (size_t word = 0; word < bits.size(); ++word)
    for (uint64_t w = bits[word]; w; w &= w - 1)
      numbers.push_back(first + static_cast<uint32_t>(word * 64 + static_cast<unsigned>(std::countr_zero(w))));
}

// The numbers of the message files, ascending, each once (names that
// differ only in case name one message). The listing is taken as the
// system gives it, unsorted and without a status call per entry: an area
// of 100,000 messages is listed at every scan.
std::vector<uint32_t> list_numbers(const std::string& dir) {
  if (msgbase_settings.verbose) log_listing(dir);
  std::vector<uint32_t> numbers;
  platform::visit_directory(dir, [&](const char* name, platform::FileType listed) {
    const uint32_t number = fido_number_of_name(name);
    if (number && is_message_file(dir, name, listed)) numbers.push_back(number);
  });
  sort_unique(numbers);
  return numbers;
}

}  // namespace

void FidoArea::raw_scan(bool store_numbers, bool personal_mail) {
  YTRACK("FidoArea::raw_scan");
  const bool self_open = rec_ == nullptr;
  if (self_open) {
    rec_ = pool.take(base_word());
    if (!rec_) return;
  }
  // Counts for the area list of an area that is not open keep no numbers;
  // an open area's reader keeps its numbers whatever scan runs.
  const bool keep_numbers = store_numbers || !self_open;

  std::vector<uint32_t> numbers = list_numbers(directory());
  const uint32_t count = static_cast<uint32_t>(numbers.size());
  const uint32_t last_read = read_lastread();
  lastread_index = 0;
  lastread_msgno = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (numbers[i] < last_read) continue;
    lastread_msgno = numbers[i];
    lastread_index = numbers[i] == last_read ? i + 1 : i;
    break;
  }
  const uint32_t first = count ? numbers.front() : 0;
  const uint32_t highest = count ? numbers.back() : 0;
  if (count && lastread_msgno != last_read) {
    if (last_read > highest)
      lastread_index = count;
    else if (last_read < first)
      lastread_index = 0;
  }
  if (msgnos) {
    if (keep_numbers) {
      uint32_t* slots = msgnos->SetCount(static_cast<int32_t>(count));
      if (slots && count) std::memcpy(slots, numbers.data(), count * sizeof(uint32_t));
    } else {
      msgnos->Clear();
      msgnos->count_mirror = static_cast<int32_t>(count);
    }
  }

  rec_->highwater = uses_highwater() ? read_highwater() : 0;

  int pm_count = -1;
  if (personal_mail) {
    personal_scan();
    pm_count = pmlist ? pmlist->count : 0;
  }

  if (msgbase_settings.verbose)
    msgbase_log("- %s: t:%u, l:%u, fm:%lu, hm:%lu, lr:%lu, u:%u, pm: %i", echoid(), count, lastread_index,
                static_cast<unsigned long>(first), static_cast<unsigned long>(highest),
                static_cast<unsigned long>(last_read), user_number(), pm_count);

  if (self_open) {
    pool.give_back(rec_);
    rec_ = nullptr;
  }
}

void FidoArea::personal_scan() {
  if (!pmlist) return;
  pmlist->Clear();
  pmlist->count_mirror = 0;
  if (!msgnos) return;
  const int names = msgbase_pm_name_count();
  for (int32_t position = static_cast<int32_t>(lastread_index) + 1; position <= msgnos->count; ++position) {
    uint32_t number = msgnos->NumberAt(position);
    yfile f;
    std::string file = msg_path(number);
    if (FidoTestOpen(f, file.c_str(), platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode,
                     false) == -1)
      continue;
    uint8_t buf[kFidoHeaderSize];
    if (read_header(f, buf) <= 0) continue;
    FidoHeader h;
    fido_decode_header(buf, h);
    if (h.attribute & kFidoAttrReceived) continue;
    char to[kFidoNameField];
    fido_field_text(to, h.to, sizeof to);
    const char* receiver = to;
    for (int i = 0; i < names; ++i) {
      const char* name = msgbase_settings.usernames[i];
      if (name && compare_texts_nocase(&receiver, &name) == 0) {
        pmlist->AppendNumber(number);
        break;
      }
    }
  }
}

uint32_t FidoArea::next_free_number() const {
  return free_number_after(msgnos && msgnos->count > 0 ? msgnos->NumberAt(msgnos->count) : 0);
}

uint32_t FidoArea::free_number_after(uint32_t n) const {
  for (;;) {
    ++n;
    // 1.MSG is the high-water mark by convention, in net areas too: a
    // tosser never exports it, so a first netmail there would never leave.
    if (n == 1) continue;
    if (n == 0) return 0;  // every number taken
    if (!name_taken(msg_path(n).c_str())) return n;
  }
}

void FidoArea::new_msgno(MsgRecord& msg) {
  YTRACK("FidoNewMsgno");
  msg.msgno = next_free_number();
}

void FidoArea::set_mark(bool highest) {
  if (!(type & kAreaEcho)) return;
  open();
  if (msgnos && msgnos->count > 0) {
    MsgRecord* msg = NewMsgRecord();
    msg->msgno = 1;
    if (load_hdr(*msg)) {
      msg->reply_to = msgnos->NumberAt(highest ? msgnos->count : 1);
      if (MsgSaveStatus saved = save_hdr(kSaveChanged, *msg); !saved)
        msgbase_log("! The high-water mark could not be written: %s: %s.", saved.file.c_str(), saved.reason.c_str());
    }
    FreeMsgRecord(msg);
  }
  close();
}

void FidoArea::set_highwater_mark() {
  YTRACK("set_highwater_mark");
  set_mark(true);
}

void FidoArea::reset_highwater_mark() {
  YTRACK("reset_highwater_mark");
  set_mark(false);
}
