// The PCBoard driver's start-up (PCBOARD.DAT, the conference file, the
// user's record), the user files of the program-wide state and the
// last-read numbers in them, opening and closing a conference, the lock
// and the index scans.

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/ossvc.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/msgrecord.h"
#include "ymb3/pcb.h"

namespace pcb_detail {
// Null before PcbInit and after PcbExit, so entry points test it before use. It holds the paths,
// the user files and the last-read numbers shared by the conferences.
PcbState* state = nullptr;
// Lends an area its PcbData, with the two open files and the base header, from open() or a scan
// until it is given back.
MsgBasePool<PcbData> pool;
}  // namespace pcb_detail

using namespace pcb_detail;

namespace {

constexpr int kReadWriteCreate = platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate;
constexpr int kReadOnly = platform::kOpenRead | platform::kOpenBinary;

// DOS paths become usable here, and in_dir() relies on it: it looks for '/' alone to tell whether
// a name has a directory.
std::string slashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string trimmed(const std::string& line) {
  size_t b = 0, e = line.size();
  while (b < e && static_cast<unsigned char>(line[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ') --e;
  std::string s = line.substr(b, e - b);
  if (s.size() > 259) s.resize(259);
  return s;
}

// A name from PCBOARD.DAT: as it stands when it holds a directory, else in
// PCBoard's directory.
std::string in_dir(const std::string& dir, const std::string& name) {
  const std::string n = slashes(name);
  return n.find('/') != std::string::npos ? n : dir + n;
}

void fatal_open(const std::string& file) {
  msgbase_log("! %s", error_exit_text(kErrOpen, __FILE__, __LINE__));
  msgbase_log("! A PCBoard msgbase file could not be opened.");
  msgbase_log(": %s.", file.c_str());
  msgbase_log(": %s", os_error_text());
  ErrorExit(kErrOpen);
}

// Reads the whole file, then picks values by line number, counted from 1. A file that ends early
// leaves the later settings as they were in the new PcbState.
bool read_config(PcbState& s) {
  const std::string file = s.config_dir + "PCBOARD.DAT";
  yfile f;
  if (f.open(file.c_str(), kReadOnly, msgbase_settings.sharemode) == -1) {
    msgbase_log("! %s", error_exit_text(kErrOpen, __FILE__, __LINE__));
    msgbase_log("! Configured for PCBoard, but can't find it.");
    msgbase_log(": %s.", file.c_str());
    msgbase_log("+ Advice: Add or correct the PCBOARDPATH keyword.");
    msgbase_log(": %s", os_error_text());
    ErrorExit(kErrOpen);
    return false;
  }
  std::string bytes;
  char buf[8192];
  long n;
  while ((n = f.read(buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
  size_t at = 0;
  for (int line = 1; at < bytes.size() && line <= 208; ++line) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string value = trimmed(bytes.substr(at, end - at));
    at = end + 1;
    if (line == 29) s.users_path = in_dir(s.config_dir, value);
    if (line == 31) s.conference_file = in_dir(s.config_dir, value + ".@@@");
    if (line == 180) s.usersinf_path = in_dir(s.config_dir, value);
    // Zero here makes load() turn the 0xE3 line ends of message texts into CR.
    if (line == 208) s.cr_lines = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
  }
  return true;
}

// The file starts with a 16-bit record size and the records follow it. If it cannot be read, no
// conferences are added and start-up goes on.
void read_conferences(PcbState& s) {
  yfile f;
  if (s.conference_file.empty() || f.open(s.conference_file.c_str(), kReadOnly, msgbase_settings.sharemode) == -1)
    return;
  uint8_t b[2];
  if (f.read_at(0, b, 2) != 2) return;
  const uint32_t size = get_le16(b);
  const int64_t length = f.filelength();
  if (size == 0 || length < 2) return;
  // The division drops a partial last record: 5482 bytes with records of 548 give (5482 - 2) / 548
  // = 10 conferences.
  s.conferences = static_cast<int32_t>((length - 2) / size);
  // One bit per conference, rounded up to bytes and at least 5, enough for the first 40. With 100
  // conferences conf_bytes is 13 and ext_bytes 8; with 40 or fewer ext_bytes is 0, which turns off
  // the USERS.INF last-read numbers.
  s.conf_bytes = (s.conferences + 7) / 8;
  if (s.conf_bytes < 5) s.conf_bytes = 5;
  s.ext_bytes = s.conf_bytes - 5;
  s.lastreads.assign(static_cast<size_t>(s.conferences), 0);
  std::vector<uint8_t> rec(size);
  for (int32_t c = 0; c < s.conferences; ++c) {
    std::string name;
    // The name starts at byte 27 and may fill the rest of the record without a NUL, hence the
    // bounded length.
    if (f.read_at(2 + static_cast<int64_t>(c) * size, rec.data(), size) == static_cast<long>(size) && size > 27) {
      const char* p = reinterpret_cast<const char*>(rec.data()) + 27;
      name.assign(p, strnlen(p, size - 27));
    }
    // An unreadable record still adds an empty name, because the position in this list is the
    // conference number.
    s.conference_names.push_back(slashes(trimmed(name)));
  }
}

// Needs the paths from read_config(). A user number other than -1 is taken as the record number
// directly; otherwise the main user's name is searched, and record 0 is used when it is not found.
void find_user(PcbState& s, int32_t user_number) {
  yfile u, inf;
  const bool users_open = u.open(s.users_path.c_str(), kReadOnly, msgbase_settings.sharemode) != -1;
  if (inf.open(s.usersinf_path.c_str(), kReadOnly, msgbase_settings.sharemode) != -1 &&
      inf.read_at(0, s.usersinf_header, 16) == 16) {
    // The records start after the 16-byte header and its 34-byte entries: 3 entries give 16 + 102
    // = 118.
    s.usersinf_first = 16 + 34 * get_le16(s.usersinf_header + 10);
    s.user.set_usersinf(s.usersinf_header, s.usersinf_first);
  }
  if (user_number != -1) {
    s.user_recno = static_cast<uint32_t>(user_number);
  } else if (users_open) {
    // The handle is borrowed from the local file for the search and withdrawn afterwards, so
    // s.user does not keep one that belongs to u.
    s.user.handle = u.handle;
    s.user_recno = s.user.find(msgbase_main_user(), nullptr, false) ? s.user.found_index : 0;
    s.user.handle = -1;
  }
}

bool wide_test_open(yfile& f, const std::string& path) {
  // Only reading (the dump tool): user files that are not there are none.
  if (state->read_only) {
    f.open(path.c_str(), kReadOnly, msgbase_settings.sharemode);
    return true;
  }
  // Outside read-only mode a missing user file is created. If the open still fails, both user
  // files are closed before the fatal report, so neither stays open alone.
  if (msgbase_open_retry(f, path.c_str(), kReadWriteCreate, kRetryAnyFailure)) return true;
  state->users.close();
  state->usersinf.close();
  fatal_open(path);
  return false;
}

}  // namespace

// Finds the 4-byte last-read number of conference c in USERS.INF, or -1 when the user has no
// record there or c is below 40, whose numbers sit in USERS. Record numbers count from 1. With
// number 3, record size 1000, first record at 118, header word 200, conf_bytes 13, ext_bytes 8 and
// c = 42: 2000 + 118 + 200 + 26 + 24 + 8 = 2376.
int64_t PcbState::usersinf_lastread_offset(int32_t c) const {
  const uint32_t number = get_le32(users_record + 385);
  const uint32_t record_size = get_le32(usersinf_header + 12);
  if (number == 0 || record_size == 0 || c < 40) return -1;
  const int64_t r = static_cast<int64_t>(number - 1) * record_size + usersinf_first;
  return r + get_le16(usersinf_header + 4) + 2 * conf_bytes + 3 * ext_bytes + 4 * static_cast<int64_t>(c - 40);
}

void PcbInit(const char* pcboard_dir, int32_t user_number, void (*conference)(uint32_t, const char*), bool read_only) {
  YTRACK("PcbInit");
  // Drops the state of an earlier start, so PcbInit can be called again.
  PcbExit();
  state = new PcbState;
  pool.start();
  state->read_only = read_only;
  const char* env = std::getenv("PCBOARD");
  // A non-empty PCBOARD environment variable wins over the directory passed in.
  std::string dir = env && *env ? env : (pcboard_dir ? pcboard_dir : "");
  dir = slashes(dir);
  // File names are appended straight to the directory, so it must end in a slash. An empty one
  // stays empty and means the current directory.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  state->config_dir = dir;
  if (!read_config(*state)) return;
  read_conferences(*state);
  // Conferences with an empty name are passed over, but the others keep their own numbers.
  if (conference)
    for (size_t c = 0; c < state->conference_names.size(); ++c)
      if (!state->conference_names[c].empty()) conference(static_cast<uint32_t>(c), state->conference_names[c].c_str());
  find_user(*state, user_number);
}

// Pointers obtained from PcbDriverState() are invalid after this.
void PcbExit() {
  delete state;
  state = nullptr;
  pool.stop();
}

const PcbState* PcbDriverState() { return state; }

void PcbWideOpen() {
  YTRACK("PcbWideOpen");
  // Calling it again while the user files are open does nothing, so areas and scans can call it
  // without asking first.
  if (!state || state->wide_open) return;
  if (!wide_test_open(state->users, state->users_path) || !wide_test_open(state->usersinf, state->usersinf_path))
    return;
  // Zeroed first, so a new or short USERS file reads as last-read 0 and as no USERS.INF record.
  std::memset(state->users_record, 0, sizeof state->users_record);
  state->users.read_at(static_cast<int64_t>(state->user_recno) * 400, state->users_record, 400);
  // The first 40 numbers are MBF singles at bytes 225 to 384 of the 400-byte record, ending just
  // where the USERS.INF record number begins at 385.
  const int32_t direct = state->conferences < 40 ? state->conferences : 40;
  for (int32_t c = 0; c < direct; ++c)
    state->lastreads[static_cast<size_t>(c)] = mbf_to_long(get_le32(state->users_record + 225 + 4 * c));
  // From conference 40 on the numbers are plain 32-bit integers in USERS.INF; one that cannot be
  // located or read counts as 0.
  for (int32_t c = 40; state->ext_bytes && c < state->conferences; ++c) {
    const int64_t at = state->usersinf_lastread_offset(c);
    uint8_t b[4] = {};
    state->lastreads[static_cast<size_t>(c)] = at >= 0 && state->usersinf.read_at(at, b, 4) == 4 ? get_le32(b) : 0;
  }
  state->wide_open = true;
}

// The numbers in lastreads stay in memory after the files are closed.
void PcbWideClose() {
  if (!state || !state->wide_open) return;
  state->users.close();
  state->usersinf.close();
  state->wide_open = false;
}

// Returns the record without saving the last-read number; that is done by close() and suspend().
PcbArea::~PcbArea() {
  if (rec_) pool.give_back(rec_);
}

// Guards indexing of lastreads, which has one slot per conference in the conference file. A board
// beyond it can still be read, but without a last-read number.
bool PcbArea::has_lastread() const {
  if (state && board < static_cast<uint32_t>(state->conferences)) return true;
  report_damage(state ? state->conference_file : "", board, 0,
                "the conference is not in the conference file: no last-read number is kept");
  return false;
}

// Unlike the user files, a conference file that will not open is an error in read-only mode too.
// The area's files and the user files are closed before it is reported.
void PcbArea::test_open(yfile& f, const std::string& file) {
  if (state->read_only && f.open(file.c_str(), kReadOnly, msgbase_settings.sharemode) != -1) return;
  if (!state->read_only && msgbase_open_retry(f, file.c_str(), kReadWriteCreate, kRetryAnyFailure)) return;
  raw_close();
  PcbWideClose();
  report_open_error(file.c_str());
}

void PcbArea::raw_open() {
  // A scan that just counts sets index_only and leaves the message file closed, which is why base
  // header reads ask isopen() first.
  if (!index_only) test_open(rec_->msg, path());
  test_open(rec_->idx, index_path());
}

void PcbArea::raw_close() {
  if (!rec_) return;
  rec_->msg.close();
  rec_->idx.close();
}

void PcbArea::read_base_header() {
  // Blanks and zero numbers are prepared first, so a newly created, empty message file gives a
  // usable header.
  std::memset(rec_->base_header, ' ', kPcbBlock);
  pcb_put_base_numbers(rec_->base_header, {});
  if (rec_->msg.isopen()) rec_->msg.read_at(0, rec_->base_header, kPcbBlock);
  rec_->numbers = pcb_base_numbers(rec_->base_header);
}

bool PcbArea::write_base_header() {
  // The numbers are edited in rec_->numbers and reach the raw header here, leaving its other bytes
  // as they were read.
  pcb_put_base_numbers(rec_->base_header, rec_->numbers);
  return rec_->msg.write_at(0, rec_->base_header, kPcbBlock);
}

void PcbArea::open() {
  YTRACK("PcbOpen");
  if (!count_open()) return;
  // Conferences are counted together, as their user files are shared.
  if (pool.in_use() >= MsgBasePool<PcbData>::kSize) {
    report_third_open();
    return;
  }
  PcbWideOpen();
  rec_ = pool.take(base_word());
  if (!rec_) return;
  raw_open();
  scan();
}

void PcbArea::close() {
  YTRACK("PcbClose");
  // Asked before close_done() finishes the count, since the steps below belong to the last close
  // alone.
  const bool last = close_is_last();
  if (open_count <= 0) return;
  if (last && rec_) {
    // Must come first: it needs the user files still open and the message numbers still in msgnos
    // to turn the position into a number.
    save_lastread();
    raw_close();
    if (msgnos) msgnos->Clear();
    pool.give_back(rec_);
    rec_ = nullptr;
    PcbWideClose();
  }
  close_done();
}

void PcbArea::suspend() {
  YTRACK("PcbSuspend");
  if (!rec_) return;
  // The record and the number list are kept, so resume() reopens the files without a new scan.
  save_lastread();
  raw_close();
  PcbWideClose();
}

void PcbArea::resume() {
  YTRACK("PcbResume");
  if (!rec_) return;
  PcbWideOpen();
  if (!rec_->idx.isopen()) raw_open();
}

void PcbArea::lock() {
  YTRACK("PcbLock");
  if (!rec_ || rec_->locked) return;
  // The locked range is bytes 16 to 21 of the base header, the same six bytes that hold the LOCKED
  // mark.
  if (msgbase_settings.locking && !msgbase_lock_retry(rec_->msg, 16, 6, path())) {
    raw_close();
    report_lock_error(path());
    return;
  }
  // Read after the lock is gained, so the numbers include what others wrote while this call
  // waited.
  read_base_header();
  std::memcpy(rec_->base_header + 16, "LOCKED", 6);
  if (!state->read_only) rec_->msg.write_at(0, rec_->base_header, kPcbBlock);
  rec_->locked = true;
}

void PcbArea::unlock() {
  YTRACK("PcbUnlock");
  if (!rec_ || !rec_->locked) return;
  if (msgbase_settings.locking) rec_->msg.unlock(16, 6);
  std::memcpy(rec_->base_header + 16, "      ", 6);
  // Stores rec_->numbers along with the blanked mark, so numbers changed during the lock reach the
  // file here.
  if (!state->read_only) write_base_header();
  rec_->locked = false;
}

void PcbArea::new_msgno(MsgRecord& msg) {
  if (!rec_) return;
  // Under the lock the numbers in memory may be ahead of the file, and reading again would lose
  // them.
  if (!rec_->locked) read_base_header();
  msg.msgno = next_number();
}

void PcbArea::save_lastread() {
  YTRACK("PcbSaveLastread");
  if (!state || state->read_only || !state->wide_open || !has_lastread()) return;
  // lastread_index counts from 1; 0 means nothing has been read and is saved as 0.
  const uint32_t value = lastread_index && msgnos ? msgnos->NumberAt(static_cast<int32_t>(lastread_index)) : 0;
  state->lastreads[board] = value;
  if (board < 40) {
    const int64_t at = static_cast<int64_t>(state->user_recno) * 400;
    // The record is read again before the one number is changed, so updates other programs made to
    // the rest of it are kept. If that read fails nothing is written.
    if (state->users.read_at(at, state->users_record, 400) != 400) return;
    put_le32(state->users_record + 225 + 4 * board, long_to_mbf(value));
    state->users.write_at(at, state->users_record, 400);
  } else if (state->ext_bytes) {
    const int64_t at = state->usersinf_lastread_offset(static_cast<int32_t>(board));
    uint8_t b[4];
    put_le32(b, value);
    if (at >= 0) state->usersinf.write_at(at, b, 4);
  }
}

// With keep_numbers the list in msgnos is filled; with personal the unread messages to the user's
// names go to pmlist; with neither, just the count is kept. All three set the last-read position.
void PcbArea::raw_scan(bool keep_numbers, bool personal) {
  if (!state || !msgnos) return;
  // What was open on entry is remembered, so the end closes just what this scan opened.
  const bool was_open = rec_ != nullptr;
  const bool was_wide = state->wide_open;
  if (!was_open) {
    if (!count_open()) return;
    rec_ = pool.take(base_word());
    if (!rec_) return;
    index_only = !keep_numbers && !personal;
    raw_open();
    index_only = false;
  }
  if (!was_wide) PcbWideOpen();
  if (rec_->msg.isopen()) read_base_header();
  std::vector<uint8_t> index;
  const int64_t length = rec_->idx.filelength();
  if (length > 0) {
    // A trailing partial entry is ignored: 200 bytes are read as 128, two entries. The limit of
    // 2^26 bytes equals 2^20 entries.
    int64_t whole = length - length % kPcbIndexSize;
    if (whole > kPcbMostIndex) {
      report_damage(index_path(), 0, static_cast<uint64_t>(kPcbMostIndex), "the index is longer than a conference can be");
      whole = kPcbMostIndex;
    }
    index.resize(static_cast<size_t>(whole));
    const long got = rec_->idx.read_at(0, index.data(), index.size());
    index.resize(got > 0 ? static_cast<size_t>(got - got % kPcbIndexSize) : 0);
  }
  msgnos->Clear();
  std::vector<uint32_t> numbers;
  std::vector<size_t> places;  // of each number's entry in the index
  // Entries with a negative offset are deleted and those with zero point to no header; both are
  // left out.
  for (size_t at = 0; at < index.size(); at += kPcbIndexSize)
    if (static_cast<int32_t>(get_le32(&index[at])) > 0) {
      numbers.push_back(get_le32(&index[at + 4]));
      // Left-out entries make a number's position differ from its index entry, so the personal
      // scan needs the offset.
      places.push_back(at);
    }
  if (keep_numbers || personal) {
    uint32_t* slots = msgnos->SetCount(static_cast<int32_t>(numbers.size()));
    for (size_t i = 0; slots && i < numbers.size(); ++i) slots[i] = numbers[i];
  } else {
    msgnos->count_mirror = static_cast<int32_t>(numbers.size());
  }
  const uint32_t last = has_lastread() ? state->lastreads[board] : 0;
  // The index is the position of the last-read message, or of the one before it when that number
  // is gone. With numbers 5, 8, 12, a last-read of 8 or 9 gives 2, and 3 gives 0.
  lastread_index = lastread_msgno = 0;
  for (size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] >= last) {
      lastread_msgno = numbers[i];
      lastread_index = numbers[i] == last ? static_cast<uint32_t>(i + 1) : static_cast<uint32_t>(i);
      break;
    }
  // A last-read number above the highest message settles on the last one: 20 in the same example
  // gives index 3.
  if (!numbers.empty() && last > numbers.back()) {
    lastread_index = static_cast<uint32_t>(numbers.size());
    lastread_msgno = numbers.back();
  }
  if (personal && pmlist) {
    pmlist->Clear();
    const int names = msgbase_pm_name_count();
    // As the index counts from 1, used here from 0 it starts at the first message after the last
    // read.
    for (size_t i = lastread_index; i < numbers.size(); ++i) {
      PcbIndexEntry e;
      pcb_decode_index(&index[places[i]], e);
      // Received kinds are passed over. A zero status is tested first because strchr would find
      // the string's own terminator.
      if (!e.status || std::strchr("#+-^`", e.status)) continue;
      for (int k = 0; k < names; ++k) {
        uint8_t want[kPcbNameField];
        // The name is padded to the full field, so ANN does not match ANNA; case is ignored.
        pcb_put_field(want, kPcbNameField, msgbase_settings.usernames[k]);
        if (strncasecmp(reinterpret_cast<const char*>(want), e.to.c_str(), kPcbNameField) == 0) {
          pmlist->AppendNumber(numbers[i]);
          // One match is enough, so a message is listed once even if two configured names are
          // equal.
          break;
        }
      }
    }
    // The list was just a work area for this mode; its count remains in count_mirror.
    msgnos->Clear();
    msgnos->count_mirror = static_cast<int32_t>(numbers.size());
  }
  if (!was_open) {
    raw_close();
    pool.give_back(rec_);
    rec_ = nullptr;
    close_done();
    if (!was_wide) PcbWideClose();
  }
}

void PcbArea::scan() {
  YTRACK("PcbScan");
  raw_scan(true, false);
}
void PcbArea::scan_area() {
  YTRACK("PcbScanArea");
  raw_scan(false, false);
}
void PcbArea::scan_area_pm() {
  YTRACK("PcbScanArea*M");
  raw_scan(false, true);
}
