// The rules that every message-base driver shares: the settings, open
// counting and its fatal reports, the busy-file and lock retries, the pool
// checks, and the order in which the formats are started and shut down.

#include "ymb3/msgbase.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/services.h"
#include "yall/yuser.h"

// Supplies what the message-base drivers have in common: program-wide settings, logging, open
// counting, damage findings, waiting for busy files and user lookup. A driver asks count_open and
// close_is_last whether the real opening or closing work is due, and opens and locks its files
// through the two retry loops. Those loops record the system error of each failed try, which the
// open and lock reports then print before the fatal exit. Damage in a message is only logged and
// remembered, so loading can go on.
MsgBaseSettings msgbase_settings = {nullptr, 0, 0, nullptr, 0, platform::kShareDenyNone, 0, 0, 0x10000};

void msgbase_log(const char* format, ...) {
  // The sink is chosen at each call, so lines logged before the settings are filled in go to the
  // program log.
  log_file* sink = msgbase_settings.sink ? msgbase_settings.sink : &yelvar_log;
  va_list ap;
  va_start(ap, format);
  sink->vwrite_line(format, ap);
  va_end(ap);
}

const char* msgbase_main_user() {
  const MsgBaseSettings& s = msgbase_settings;
  // Callers get "" rather than null when the list, its count or its first entry is missing.
  return s.usernames && s.usercount > 0 && s.usernames[0] ? s.usernames[0] : "";
}

int msgbase_pm_name_count() {
  const MsgBaseSettings& s = msgbase_settings;
  if (!s.usernames || s.usercount <= 0) return 0;
  // With three configured names this gives 3 under kMsgBaseAllUserNames and otherwise 1, the main
  // user, who stands first in the list.
  return s.flags == kMsgBaseAllUserNames ? s.usercount : 1;
}

// ---- the area object ----------------------------------------------------------

ymo_area::ymo_area(const char* word, bool board_numbered) : word_(word), board_numbered_(board_numbered) {}

ymo_area::~ymo_area() = default;

void ymo_area::report_count_error(const char* head, const char* info) {
  msgbase_log("! %s", error_exit_text(kErrTest, __FILE__, __LINE__));
  // head is itself used as the format, so it must hold exactly one %s, for the format's word.
  msgbase_log(head, word_);
  if (board_numbered_)
    msgbase_log(": %s, board %u.", echoid(), board);
  else
    msgbase_log(": %s, %s.", echoid(), path());
  msgbase_log("+ Info: %s", info);
  msgbase_log("+ Advice: Report to the Author immediately.");
  ErrorExit(kErrTest);
}

void ymo_area::report_third_open() {
  report_count_error("! Trying to open a %s msgbase more than twice.", "This indicates a serious bug.");
}

void ymo_area::report_closed_close() {
  report_count_error("! Trying to close an already closed %s msgbase.", "This indicates a potentially serious bug.");
}

bool ymo_area::count_open() {
  if (++open_count > 2) {
    report_third_open();
    // Should the fatal exit return, the count goes back from 3 to 2, so the two valid opens can
    // still be closed in balance.
    --open_count;
    return false;
  }
  // True only on the step from 0 to 1; the second open finds the files already open and has
  // nothing to do.
  return open_count == 1;
}

bool ymo_area::close_is_last() {
  if (open_count <= 0) {
    report_closed_close();
    return false;
  }
  // The count is only looked at here. It falls in close_done, so the area still counts as open
  // while the closing work runs.
  return open_count == 1;
}

void ymo_area::report_open_error(const char* file) {
  msgbase_log("! %s", error_exit_text(kErrOpen, __FILE__, __LINE__));
  msgbase_log("! A %s msgbase file could not be opened.", word_);
  msgbase_log(": %s.", file);
  msgbase_log(": %s", os_error_text());
  ErrorExit(kErrOpen);
}

void ymo_area::report_lock_error(const char* shown_file) {
  msgbase_log("! %s", error_exit_text(kErrLock, __FILE__, __LINE__));
  msgbase_log("! A %s msgbase file could not be locked.", word_);
  msgbase_log(": %s.", shown_file);
  msgbase_log(": %s", os_error_text());
  ErrorExit(kErrLock);
}

void ymo_area::note_damage(uint32_t msgno, const char* what) const {
  constexpr size_t kMostKept = 4096;
  // Message number 0 is not kept. Once 4096 messages have findings, no new ones are added, but one
  // already present still takes its latest finding.
  if (msgno && (damage_.size() < kMostKept || damage_.count(msgno))) damage_[msgno] = what;
}

const char* ymo_area::damage_found(uint32_t msgno) const {
  auto found = damage_.find(msgno);
  // The pointer refers to text held in the map, so it should not be kept across a later finding
  // for the same message.
  return found == damage_.end() ? nullptr : found->second.c_str();
}

void ymo_area::report_damage(const std::string& file, uint32_t msgno, uint64_t offset, const char* what) const {
  // The finding is noted before the log's limits apply, so the viewer can explain a message whose
  // log line is suppressed as a repeat.
  note_damage(msgno, what);
  // Bounded, so that a base damaged throughout cannot grow it without end;
  // past the bound the findings are no longer logged.
  static std::set<std::string> reported;
  constexpr size_t kMostReported = 4096;
  // The line breaks keep the parts apart: message 1 at offset 23 and message 12 at offset 3 would
  // otherwise give the same key.
  std::string key = file + '\n' + std::to_string(msgno) + '\n' + std::to_string(offset) + '\n' + what;
  // The size is tested first, so nothing is inserted past the bound; a failed insert means this
  // finding was logged before. The set is shared by all areas.
  if (reported.size() >= kMostReported || !reported.insert(std::move(key)).second) return;
  msgbase_log("! A damaged %s message: %s, message %u, offset %llu: %s.", word_, file.c_str(),
              static_cast<unsigned>(msgno), static_cast<unsigned long long>(offset), what);
}

// ---- retries --------------------------------------------------------------------

namespace {

// The fatal report's system text is that of an errno value; a platform
// status is mapped back to the errno it came from.
void remember_status(int status, bool lock_call) {
  // Statuses from kStatusErrnoBase upwards carry the errno as an offset and are simply shifted
  // back. The named ones are translated one by one, and "locked" depends on the call: EAGAIN for a
  // refused range lock, EACCES for a refused open.
  unsigned err = 0;
  if (status >= platform::kStatusErrnoBase)
    err = static_cast<unsigned>(status - platform::kStatusErrnoBase);
  else if (status == platform::kStatusNotFound)
    err = ENOENT;
  else if (status == platform::kStatusLocked)
    err = lock_call ? EAGAIN : EACCES;
  else if (status == platform::kStatusBadHandle)
    err = EBADF;
  else
    err = EIO;
  set_os_error(err);
}

}  // namespace

bool msgbase_open_retry(yfile& f, const char* path, int flags, msgbase_retry_rule rule, int share) {
  if (share == kMsgBaseConfiguredShare) share = msgbase_settings.sharemode;
  // Counting starts at 1 because a count of 0 tells LockedFileWait to remove its notice. The loop
  // has no limit of its own; it ends on success, on a failure the rule does not retry, or when the
  // wait answers 0.
  for (unsigned long retry = 1;; ++retry) {
    if (f.open(path, flags, share) != -1) {
      if (retry > 1) LockedFileWait(0, 0, path);
      return true;
    }
    // The status is copied at once and put back before each failing return, so the caller sees why
    // the open failed whatever the calls in between did.
    int status = f.status;
    remember_status(status, false);
    bool busy = status == platform::kStatusLocked;
    if (!(busy || rule == kRetryAnyFailure)) {
      // A file that was waited for and then failed otherwise: the notice
      // of the wait must not stay on screen.
      if (retry > 1) LockedFileWait(0, 0, path);
      f.status = status;
      return false;
    }
    if (!LockedFileWait(retry, 0, path)) {
      f.status = status;
      return false;
    }
  }
}

bool msgbase_lock_retry(yfile& f, int64_t offset, int64_t length, const char* shown_path) {
  for (unsigned long retry = 1;; ++retry) {
    if (f.lock(offset, length) == 0) {
      // The wait notice would otherwise stay on screen after the lock was won.
      if (retry > 1) LockedFileWait(0, 1, shown_path);
      return true;
    }
    // Unlike an open, every failed lock is retried whatever its status, so only success or the
    // user giving up ends this loop.
    int status = f.status;
    remember_status(status, true);
    if (!LockedFileWait(retry, 1, shown_path)) {
      f.status = status;
      return false;
    }
  }
}

// ---- pools ----------------------------------------------------------------------

void msgbase_pool_exhausted(const char* word) {
  msgbase_log("! %s", error_exit_text(kErrTest, __FILE__, __LINE__));
  msgbase_log("! Trying to open more than two %s msgbases at once.", word);
  msgbase_log("+ Info: This indicates a serious bug.");
  msgbase_log("+ Advice: Report to the Author immediately.");
  ErrorExit(kErrTest);
}

void msgbase_pool_not_started(const char* word) {
  msgbase_log("! %s", error_exit_text(kErrTest, __FILE__, __LINE__));
  msgbase_log("! A %s msgbase was opened before its driver was started.", word);
  msgbase_log("+ Info: This indicates a serious bug.");
  msgbase_log("+ Advice: Report to the Author immediately.");
  ErrorExit(kErrTest);
}

MsgSaveStatus msgbase_write_failed(const yfile& f, const std::string& file) {
  // A write may fail while the file's status still reads OK; EIO then stands in, so the reason
  // given is never that of a success.
  const int status = f.status != platform::kStatusOk ? f.status : platform::kStatusErrnoBase + EIO;
  return MsgSaveStatus::failed(file, platform::status_text(status));
}

MsgSaveStatus EmptyArea::cannot_store() const {
  return MsgSaveStatus::failed(path(), std::string("the ") + base_word() + " format cannot store messages");
}

int32_t msgbase_main_user_number(YUser& user, yfile& f, const char* file) {
  // The user object borrows the caller's open handle; it is set back to -1 at the end so that it
  // keeps no handle it does not own.
  user.handle = f.handle;
  const char* name = msgbase_main_user();
  // Stays 0 when the name is neither found nor added, which tells the caller there is no record.
  int32_t number = 0;
  if (user.find(name, nullptr, false)) {
    number = static_cast<int32_t>(user.found_index);
  } else {
    msgbase_log("* User \"%s\" not found in %s.", name, file);
    if (user.add(name)) {
      number = static_cast<int32_t>(user.found_index);
      msgbase_log("* Now added with user number %u.", user.found_index);
    }
  }
  user.handle = -1;
  return number;
}

bool msgbase_complete_user_name(YUser& user, yfile& f, char* name) {
  user.handle = f.handle;
  // The same buffer is both pattern and result, so a match overwrites the partial name.
  bool found = user.find_wild(name, name);
  user.handle = -1;
  return found;
}

void XbbsExit() {}

void ShowDriverProgress(const char* text) { SetStatusText(text); }
