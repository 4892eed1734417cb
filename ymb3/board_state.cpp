// The program-wide state of a Hudson or Yelvbase base: start-up, the
// files, the lock byte, the in-memory copies and the last-read record.

#include <cstdlib>
#include <cstring>

#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/tracked_alloc.h"
#include "ymb3/board_base.h"

// Mirrors a base's index, counters and one user's last-read record in memory, and does the
// opening, locking and retrying beneath them. The files have to be open before refresh() can load
// the copies, because it reads through these handles. Getters and setters then work on the byte
// copies alone; a caller such as BoardArea::save writes the changed bytes back itself. An open or
// lock that is given up closes the base's files and goes through ErrorExit().
void (*board_size_warning_help)() = nullptr;
void (*board_mismatch_help)() = nullptr;

namespace {

// A null directory counts as an empty string, and snprintf cuts a path longer than the buffer. The
// lock error message joins path and file name directly, so it relies on the separator added here.
std::string with_separator(const char* dir) {
  char buf[kPathBufSize];
  std::snprintf(buf, sizeof buf, "%s", dir ? dir : "");
  add_backslash(buf, sizeof buf);
  return buf;
}

// The fatal report's system text is that of the errno behind a status.
void remember_status(int status) {
  // Such a status carries the errno as an offset: kStatusErrnoBase + 13 is stored as 13.
  if (status >= platform::kStatusErrnoBase)
    set_os_error(static_cast<unsigned>(status - platform::kStatusErrnoBase));
  else if (status == platform::kStatusNotFound)
    set_os_error(ENOENT);
  else if (status == platform::kStatusLocked)
    set_os_error(EACCES);
  else
    set_os_error(EIO);
}

}  // namespace

// A closed file or a failed length query counts as empty, so callers that divide by a record size
// get zero records instead of a huge unsigned value.
uint64_t BoardBaseState::length_of(yfile& f) {
  if (!f.isopen()) return 0;
  int64_t n = f.filelength();
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

// Opens nothing. A null or empty sysdir falls back to dir, and the info and last-read copies get
// their full size at once, so their getters read zeros before the first refresh().
BoardBaseState::BoardBaseState(const BoardLayout& l, const char* dir, const char* sysdir, int32_t user_number,
                               int64_t limit, int32_t kind, bool only_read)
    : layout(l),
      path(with_separator(dir)),
      syspath(with_separator(sysdir && *sysdir ? sysdir : dir)),
      userno(user_number),
      size_limit(limit),
      userkind(kind),
      read_only(only_read),
      info_copy(l.info_size, 0),
      lastreads(l.lastread_size(), 0) {}

// close_files() leaves usersidx and usersxi open, so they are closed separately here.
BoardBaseState::~BoardBaseState() {
  close_files();
  usersidx.close();
  usersxi.close();
}

std::string BoardBaseState::file_path(const char* stem) const {
  return add_path(path.c_str(), layout.file(stem).c_str());
}

// update_export() finds the netmail and echomail lists through this path, which may differ from
// the directory of the message files.
std::string BoardBaseState::sys_path(const char* stem) const {
  return add_path(syspath.c_str(), layout.file(stem).c_str());
}

void BoardBaseState::touch_unlock_file() const { touch_file(add_path(path.c_str(), "mbunlock.now")); }

// Tries again until the open succeeds or LockedFileWait() declines another attempt. A null dir
// means the base's own directory. False is returned only if ErrorExit() comes back, and by then
// the base's files are closed.
bool BoardBaseState::test_open(yfile& f, const char* stem, const char* dir) {
  YTRACK("HudsTestOpen");
  const std::string name = dir ? add_path(dir, layout.file(stem).c_str()) : file_path(stem);
  // Read-only mode leaves out the create flag, so a missing file there ends as not found and is
  // given up without waiting.
  const int flags = read_only ? platform::kOpenRead | platform::kOpenBinary
                              : platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate;
  for (unsigned long retry = 1;; ++retry) {
    if (f.open(name.c_str(), flags, msgbase_settings.sharemode) != -1) {
      if (retry > 1) LockedFileWait(0, 0, name.c_str());
      return true;
    }
    const int status = f.status;
    remember_status(status);
    // Not found even with create: the directory is missing, and no wait
    // will bring it (nor a file that is only read).
    bool give_up = status == platform::kStatusNotFound;
    if (!give_up) {
      touch_unlock_file();
      give_up = !LockedFileWait(retry, 0, name.c_str());
    }
    if (give_up) {
      // Stored a second time because the touch and the wait since the failed open may have
      // replaced the error that the report prints.
      remember_status(status);
      msgbase_log("! %s", error_exit_text(kErrOpen, __FILE__, __LINE__));
      close_files();
      msgbase_log("! A %s msgbase file could not be opened.", layout.word);
      msgbase_log(": %s.", name.c_str());
      msgbase_log(": %s", os_error_text());
      ErrorExit(kErrOpen);
      return false;
    }
  }
}

// Files already open are skipped, so a full call after a partial one adds just msghdr, msgtxt and
// users. After a false return none of the files in the list is open, since test_open() has closed
// them.
bool BoardBaseState::open_files(bool create, bool full) {
  YTRACK("HudsRawOpen");
  (void)create;  // a missing file is always created
  struct Row {
    yfile* file;
    const char* stem;
    bool full_only;
  };
  const Row rows[] = {{&idx, "msgidx", false}, {&info, "msginfo", false}, {&lastread, "lastread", false},
                      {&toidx, "msgtoidx", false}, {&hdr, "msghdr", true},  {&txt, "msgtxt", true},
                      {&users, "users", true}};
  for (const Row& r : rows) {
    if (r.full_only && !full) continue;
    if (r.file->isopen()) continue;
    if (!test_open(*r.file, r.stem)) return false;
  }
  return true;
}

void BoardBaseState::close_files() {
  YTRACK("HudsRawClose");
  // Closing the info file drops its lock byte with it.
  if (info.isopen()) locked = false;
  for (yfile* f : {&txt, &hdr, &idx, &info, &lastread, &toidx, &users})
    if (f->isopen()) f->close();
  // The user record borrows the handle of the users file in save_last(); without this reset it
  // would keep the number of a closed file.
  if (user) user->handle = -1;
}

// Takes the byte only and leaves the locked flag alone. The status is saved before the wait, so
// the report describes the failed lock and not a later call.
bool BoardBaseState::lock_byte() {
  YTRACK("HudsLock");
  const std::string shown = file_path("msginfo");
  for (unsigned long retry = 1;; ++retry) {
    if (info.lock(layout.lock_offset(), 1) == 0) {
      if (retry > 1) LockedFileWait(0, 1, shown.c_str());
      return true;
    }
    const int status = info.status;
    if (!LockedFileWait(retry, 1, shown.c_str())) {
      if (status >= platform::kStatusErrnoBase)
        set_os_error(static_cast<unsigned>(status - platform::kStatusErrnoBase));
      else
        set_os_error(EAGAIN);
      msgbase_log("! %s", error_exit_text(kErrLock, __FILE__, __LINE__));
      close_files();
      msgbase_log("! A %s msgbase file could not be locked.", layout.word);
      msgbase_log(": %s%s.", path.c_str(), layout.file("msginfo").c_str());
      msgbase_log(": %s", os_error_text());
      ErrorExit(kErrLock);
      return false;
    }
    touch_unlock_file();
  }
}

// Offset and length have to match those in lock_byte(), or the byte stays locked.
void BoardBaseState::unlock_byte() { info.unlock(layout.lock_offset(), 1); }

void BoardBaseState::refresh() {
  YTRACK("HudsRefresh");
  // Whole records only: a torn last record is not a message.
  const uint64_t records = length_of(idx) / layout.index_size();
  // With 3-byte records, a 10-byte file gives 3 records and a copy of 9 bytes.
  idx_copy.assign(static_cast<size_t>(records * layout.index_size()), 0);
  if (!idx_copy.empty()) {
    long got = idx.read_at(0, idx_copy.data(), idx_copy.size());
    // A short read is trimmed to whole records again; a failed one leaves an empty index.
    idx_copy.resize(got > 0 ? static_cast<size_t>(got) / layout.index_size() * layout.index_size() : 0);
  }
  info_copy.assign(layout.info_size, 0);
  if (info.isopen()) info.read_at(0, info_copy.data(), info_copy.size());
  // Left as they were when the file is shorter.
  if (lastreads.size() != layout.lastread_size()) lastreads.assign(layout.lastread_size(), 0);
  if (lastread.isopen() && userno >= 0) {
    // Read into a separate buffer so that a partial record cannot mix with the numbers already in
    // memory.
    std::vector<uint8_t> rec(layout.lastread_size());
    long got = lastread.read_at(static_cast<int64_t>(userno) * layout.lastread_size(), rec.data(), rec.size());
    if (got == static_cast<long>(rec.size())) lastreads = rec;
  }
}

// Only the index goes; counters and last-read numbers stay. index_at() needs refresh() or
// set_index() to fill the copy again first.
void BoardBaseState::drop_copies() {
  idx_copy.clear();
  idx_copy.shrink_to_fit();
}

void BoardBaseState::drop_wide_tables() {
  boards_table.clear();
  pm.clear();
}

// There is no range check: i has to be below index_records().
BoardIndexEntry BoardBaseState::index_at(uint32_t i) const {
  BoardIndexEntry e;
  board_decode_index(layout, idx_copy.data() + static_cast<size_t>(i) * layout.index_size(), e);
  return e;
}

// Changes memory only. Writing record 4 into a copy of two records grows it to five, with records
// 2 and 3 zeroed.
void BoardBaseState::set_index(uint32_t i, const BoardIndexEntry& e) {
  const size_t at = static_cast<size_t>(i) * layout.index_size();
  if (idx_copy.size() < at + layout.index_size()) idx_copy.resize(at + layout.index_size(), 0);
  board_encode_index(layout, e, idx_copy.data() + at);
}

// Returns the first match. The position found also serves as the record number in msghdr and
// msgtoidx.
int64_t BoardBaseState::header_index(uint32_t msgno) const {
  const uint32_t n = index_records();
  for (uint32_t i = 0; i < n; ++i)
    if (board_get(layout.width, idx_copy.data() + static_cast<size_t>(i) * layout.index_size()) == msgno) return i;
  return -1;
}

// Boards count from 1 and each counter takes two bytes, so board 3 lies 4 bytes behind the info
// head. An invalid board reads as 0.
uint32_t BoardBaseState::active(uint32_t board) const {
  if (!valid_board(board) || info_copy.size() < layout.info_size) return 0;
  return get_le16(info_copy.data() + layout.info_head() + 2 * (board - 1));
}

// The new count reaches the file only when the caller writes info_copy.
void BoardBaseState::set_active(uint32_t board, uint32_t v) {
  if (!valid_board(board) || info_copy.size() < layout.info_size) return;
  put_le16(info_copy.data() + layout.info_head() + 2 * (board - 1), static_cast<uint16_t>(v));
}

uint32_t BoardBaseState::board_lastread(uint32_t board) const {
  if (!valid_board(board) || lastreads.size() < layout.lastread_size()) return 0;
  return board_get(layout.width, lastreads.data() + layout.width * (board - 1));
}

void BoardBaseState::set_board_lastread(uint32_t board, uint32_t v) {
  if (!valid_board(board) || lastreads.size() < layout.lastread_size()) return;
  board_put(layout.width, lastreads.data() + layout.width * (board - 1), v);
}

// Updates the board's number in the last-read file and the user's overall one in the users file.
// At width 2 both get the cut value: 70000 is stored as 4464. A negative userno has no record, so
// nothing is written.
void BoardBaseState::save_last(uint32_t board, uint32_t number) {
  YTRACK("HudsSaveLast");
  if (refused || read_only || userno < 0) return;
  // The number as the format stores it.
  if (layout.width == 2) number &= 0xFFFF;
  // Under the lock, and on the record as the file holds it now, so that
  // another program's (or this user's other board's) last-read numbers
  // are not written back over.
  const bool took = !locked;
  if (!lock()) return;
  set_board_lastread(board, number);
  if (lastread.isopen())
    lastread.write_at(static_cast<int64_t>(userno) * layout.lastread_size(), lastreads.data(), lastreads.size());
  if (user && users.isopen()) {
    user->handle = users.handle;
    if (user->seek(userno)) {
      // The user's overall number only moves up, while the board's own number above may also go
      // down.
      if (user->lastread() < number) user->set_lastread(number);
      if (posted) {
        user->add_posted(static_cast<uint32_t>(posted));
        // Cleared only after the count went into the user record; if the seek fails, it waits for
        // the next call.
        posted = 0;
      }
    }
  }
  // A lock the caller already held has to outlast this call.
  if (took) unlock();
}
