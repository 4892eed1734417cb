// The Ezycom driver's start-up and shut-down, the board files' names and
// their opening, the lock, the scans and the combined last-read file.

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "yall/checksum.h"
#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/strutil.h"
#include "yall/ytag.h"
#include "ymb3/ezycom.h"
#include "ymb3/msgrecord.h"

namespace {

// Starts and stops the driver, finds a board's files and opens, locks and scans them. EzycomInit
// fills the one settings object and starts the pool, and both must exist before an area opens. An
// open area holds a pool record with its two files; open, resume, lock and unlock reach them
// through test_raw_open, which refuses boards the layout cannot keep. raw_scan turns the header
// file's length into message numbers and places the user's last-read position among them, and
// close or suspend writes that position back to LASTCOMB.BBS.
EzycomSettings* settings = nullptr;
MsgBasePool<EzycomData> pool;

constexpr int kReadOnly = platform::kOpenRead | platform::kOpenBinary;
constexpr int kReadWrite = platform::kOpenReadWrite | platform::kOpenBinary;

// An empty or null directory stays empty, so names built on it are relative to the current
// directory; "C:\EZY" becomes "C:/EZY/".
std::string with_separator(const char* dir) {
  std::string s = dir ? dir : "";
  for (char& c : s)
    if (c == '\\') c = '/';
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

bool exists(const std::string& path) {
  platform::FileStatus st;
  return platform::stat_path(path, st) == 0;
}

// The version text of the base's configuration file: "1.10" and above
// (compared without regard to case) is the 1.10 layout.
int32_t base_version() {
  const char* ezy = std::getenv("EZY");
  std::string dir;
  if (ezy && *ezy) {
    std::string v = ezy;
    // Only the part of EZY before the first space is the directory; without a space, find gives
    // npos and the whole value is kept.
    v = v.substr(0, v.find(' '));
    dir = with_separator(v.c_str());
  }
  std::string file = dir + "CONFIG.EZY";
  const char* task = std::getenv("TASK");
  if (task && *task) {
    // The task number is written without leading zeros, so TASK=07 looks for CONFIG.7; CONFIG.EZY
    // stays the choice when that file does not exist.
    std::string numbered = dir + "CONFIG." + std::to_string(std::strtoul(task, nullptr, 10));
    if (exists(numbered)) file = numbered;
  }
  yfile f;
  if (f.open(file.c_str(), kReadOnly, msgbase_settings.sharemode) == -1) return 102;
  uint8_t b[9] = {};
  if (f.read(b, sizeof b) < 1) return 102;
  char text[9] = {};
  copy_pascal_to_c(text, b, 8);
  // Cut to four characters, so a suffix does not count: "1.10xy" compares as "1.10" and gives 110,
  // while "1.02" gives 102. A file that cannot be opened or read also means 102.
  text[4] = 0;
  return strcasecmp(text, "1.10") >= 0 ? 110 : 102;
}

// Opens one shared file, retrying whatever the failure; giving up is the
// open error.
bool test_open(yfile& f, const std::string& path, int flags, int share);

void open_error(const std::string& file) {
  msgbase_log("! %s", error_exit_text(kErrOpen, __FILE__, __LINE__));
  msgbase_log("! A Ezycom msgbase file could not be opened.");
  msgbase_log(": %s.", file.c_str());
  msgbase_log(": %s", os_error_text());
  ErrorExit(kErrOpen);
}

bool test_open(yfile& f, const std::string& path, int flags, int share) {
  if (msgbase_open_retry(f, path.c_str(), flags, kRetryAnyFailure, share)) return true;
  open_error(path);
  return false;
}

// The main user's record in USERS.BBS, added when missing.
uint32_t find_main_user() {
  const std::string users = settings->userbase_path + "USERS.BBS";
  const std::string ext = settings->userbase_path + "USERSEXT.BBS";
  const int mode = kReadWrite | (settings->read_only ? 0 : platform::kOpenCreate);
  yfile u, x;
  if (u.open(users.c_str(), settings->read_only ? kReadOnly : mode, msgbase_settings.sharemode) == -1) return 0;
  if (!settings->read_only && x.open(ext.c_str(), mode, msgbase_settings.sharemode) == -1) return 0;
  EzycomUser& user = *settings->user;
  // The user object only borrows these handles from the local files u and x, so both are set back
  // to -1 before the function returns.
  user.handle = u.handle;
  user.usersext_handle = x.handle;
  const char* name = msgbase_main_user();
  uint32_t number = 0;
  if (user.find(name, nullptr, false)) {
    number = user.found_index;
  } else if (!settings->read_only) {
    msgbase_log("* User \"%s\" not found in %sUSERS.BBS.", name, settings->userbase_path.c_str());
    if (user.add(name) || user.found) {
      number = user.found_index;
      msgbase_log("* Now added with user number %u.", number);
    }
  }
  user.handle = user.usersext_handle = -1;
  return number;
}

}  // namespace

std::string EzycomAreaDir(const std::string& msgbase, uint32_t board) {
  // A hundred boards share a directory: 1 to 100 are in AREA1, 101 starts AREA2. Board 0 is caught
  // first because board - 1 is unsigned and would wrap.
  return msgbase + "AREA" + std::to_string(board == 0 ? 1 : (board - 1) / 100 + 1);
}

std::string EzycomBoardFile(const std::string& msgbase, int32_t version, uint32_t board, char kind) {
  char name[32];
  // Board 7's header file is /MH00007.BBS in a 1.10 base and /MSGH007.BBS in a 1.02 one. There,
  // board 1000 becomes /MSGH100.BBS, which does not meet board 100's file because it lies in
  // AREA10, not AREA1.
  if (version >= 110)
    std::snprintf(name, sizeof name, "/M%c%05u.BBS", kind, board);
  else
    std::snprintf(name, sizeof name, "/MSG%c%03u.BBS", kind, board <= 999 ? board : board / 10);
  return EzycomAreaDir(msgbase, board) + name;
}

int64_t EzycomLastreadOffset(int32_t max_boards, uint32_t user, uint32_t board) {
  // Each group of 16 boards takes 34 bytes: 2 bytes that are skipped here, then 16 two-byte
  // numbers. With 1024 boards a user has 64 groups, 2176 bytes, so user 1 and board 18 give 2176 +
  // 34 + 2 + 2 = 2214. The board must be at least 1, and the 64-bit arithmetic keeps high user
  // numbers from overflowing.
  const int64_t groups = max_boards / 16;
  return static_cast<int64_t>(user) * groups * 34 + static_cast<int64_t>((board - 1) / 16) * 34 + 2 +
         static_cast<int64_t>((board - 1) % 16) * 2;
}

// The base's tools upper-case with their language's ASCII-only rule, so the
// program's code-page upper-casing would give other hashes for names with
// accented letters.
uint32_t EzycomNameHash(const char* name) {
  std::string upper = name ? name : "";
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return strcrc32(upper.c_str(), false, 0xFFFFFFFFu);
}

bool EzycomBoardFits(int32_t version, uint32_t board) {
  if (board < 1) return false;
  // The 1.02 limit is below max_boards because of the file names: 1001 and 1009 would both use
  // number 100 in AREA11.
  return version >= 110 ? board <= 1536 : board <= 1000;
}

void EzycomInit(const char* msgbase_path, const char* userbase_path, int32_t user_number, bool read_only) {
  YTRACK("EzycomInit");
  EzycomExit();
  settings = new EzycomSettings;
  pool.start();
  settings->msgbase_path = with_separator(msgbase_path);
  settings->userbase_path = with_separator(userbase_path);
  settings->read_only = read_only;
  settings->version = base_version();
  settings->max_boards = settings->version >= 110 ? 1536 : 1024;
  settings->user = std::make_unique<EzycomUser>();
  settings->user->version = settings->version;
  // Has to come last: find_main_user reads the user-base path, the read-only flag and the user
  // object set above.
  settings->user_recno = user_number == -1 ? find_main_user() : static_cast<uint32_t>(user_number);
}

void EzycomExit() {
  delete settings;
  settings = nullptr;
  pool.stop();
}

const EzycomSettings* EzycomDriverSettings() { return settings; }

EzycomArea::~EzycomArea() {
  // Only hands the record back; the last-read number and posted count are saved by close or
  // suspend, so one of them has to run first.
  if (rec_) pool.give_back(rec_);
}

std::string EzycomArea::file(char kind) const {
  return settings ? EzycomBoardFile(settings->msgbase_path, settings->version, board, kind) : std::string();
}

bool EzycomArea::fits() const {
  if (settings && EzycomBoardFits(settings->version, board)) return true;
  report_damage(settings ? settings->msgbase_path : "", board, 0,
                "the board is outside what the base's layout can keep");
  return false;
}

bool EzycomArea::raw_open(bool writable) {
  const std::string h = file('H'), t = file('T');
  const int share = writable ? platform::kShareDenyWrite : platform::kShareDenyNone;
  // The second attempt is reached only after the board's missing directory has just been made;
  // every other failure returns within the first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int flags = writable ? kReadWrite : kReadOnly;
    // A missing header file makes even a reading open create the board's files, except in
    // read-only mode. The header file alone decides the flags for both.
    if (!exists(h) && !settings->read_only) flags = kReadWrite | platform::kOpenCreate;
    rec_->filename = h;
    if (msgbase_open_retry(rec_->hdr, h.c_str(), flags, kRetryWhenBusy, share)) {
      rec_->filename = t;
      if (msgbase_open_retry(rec_->txt, t.c_str(), flags, kRetryWhenBusy, share)) {
        rec_->writable = writable;
        return true;
      }
    }
    // filename still names the file that failed, which tells whose status to take, and
    // test_raw_open reports the same name afterwards.
    const int status = rec_->filename == h ? rec_->hdr.status : rec_->txt.status;
    raw_close();
    // A busy file or an existing EZYMSG.NOW ends the attempt before any directory is made.
    if (status == platform::kStatusLocked || exists(settings->msgbase_path + "EZYMSG.NOW")) return false;
    const std::string dir = EzycomAreaDir(settings->msgbase_path, board);
    if (settings->read_only || exists(dir) || platform::make_directory(dir) != 0) return false;
  }
  return false;
}

void EzycomArea::raw_close() {
  rec_->hdr.close();
  rec_->txt.close();
}

void EzycomArea::test_raw_open(bool writable) {
  // A refused board leaves both files closed, so header_records gives 0 and the board looks empty
  // instead of ending the program.
  if (!fits()) return;
  if (!raw_open(writable)) open_error(rec_->filename);
}

void EzycomArea::open() {
  YTRACK("EzycomOpen");
  if (!count_open()) return;
  rec_ = pool.take(base_word());
  if (!rec_) return;
  test_raw_open(false);
  // rec_ is already set, so the scan uses the files just opened and leaves them open.
  scan();
}

void EzycomArea::close() {
  YTRACK("EzycomClose");
  const bool last = close_is_last();
  if (open_count <= 0) return;
  if (last && rec_) {
    // Must precede the clearing of msgnos and the return of the record, since it reads the
    // last-read number from the one and the posted count from the other.
    save_lastread();
    raw_close();
    if (msgnos) msgnos->Clear();
    pool.give_back(rec_);
    rec_ = nullptr;
  }
  close_done();
}

void EzycomArea::suspend() {
  YTRACK("EzycomSuspend");
  if (!rec_) return;
  save_lastread();
  // The record itself is kept, so resume can reopen the files in the mode that writable remembers,
  // and a lock is taken again.
  raw_close();
}

void EzycomArea::resume() {
  YTRACK("EzycomResume");
  if (rec_ && !rec_->hdr.isopen()) test_raw_open(rec_->writable);
}

void EzycomArea::lock() {
  YTRACK("EzycomLock");
  if (!rec_ || rec_->locked) return;
  // The share mode is fixed when a file is opened, so taking the lock means closing and reopening.
  // Locks are not counted: a second lock does nothing and one unlock releases it.
  raw_close();
  test_raw_open(true);
  rec_->locked = true;
}

void EzycomArea::unlock() {
  YTRACK("EzycomUnlock");
  if (!rec_ || !rec_->locked) return;
  raw_close();
  test_raw_open(false);
  rec_->locked = false;
}

uint32_t EzycomArea::header_records() {
  if (!rec_ || !rec_->hdr.isopen()) return 0;
  const int64_t n = rec_->hdr.filelength();
  // The division drops an incomplete last record: 400 bytes count as 2 messages, with 28 bytes
  // left over.
  return n > 0 ? static_cast<uint32_t>(n / kEzycomHeaderSize) : 0;
}

// The number stays free only while the board is locked, as another program could otherwise append
// a record first.
void EzycomArea::new_msgno(MsgRecord& msg) { msg.msgno = header_records() + 1; }

uint32_t EzycomArea::stored_lastread() {
  if (!settings || !fits() || board > static_cast<uint32_t>(settings->max_boards)) return 0;
  yfile f;
  const std::string path = settings->userbase_path + "LASTCOMB.BBS";
  if (f.open(path.c_str(), kReadOnly, platform::kShareDenyNone) == -1) return 0;
  uint8_t b[2];
  if (f.read_at(EzycomLastreadOffset(settings->max_boards, settings->user_recno, board), b, 2) != 2) return 0;
  const uint32_t v = get_le16(b);
  // The file holds the number plus one, so a stored 6 means message 5; 0 and 1 both mean nothing
  // read, as does a missing file or a short read.
  return v ? v - 1 : 0;
}

void EzycomArea::save_lastread() {
  YTRACK("EzycomSaveLastread");
  // Asks EzycomBoardFits directly rather than fits, so saving a refused board is silent.
  if (!settings || settings->read_only || !rec_ || !EzycomBoardFits(settings->version, board)) return;
  const uint32_t number = lastread_index && msgnos ? msgnos->NumberAt(static_cast<int32_t>(lastread_index)) : 0;
  {
    yfile f;
    const std::string path = settings->userbase_path + "LASTCOMB.BBS";
    if (!test_open(f, path, kReadWrite | platform::kOpenCreate, platform::kShareDenyNone)) return;
    uint8_t b[2];
    put_le16(b, static_cast<uint16_t>(number + 1));
    f.write_at(EzycomLastreadOffset(settings->max_boards, settings->user_recno, board), b, 2);
  }
  if (rec_->posted) {
    yfile x;
    const std::string path = settings->userbase_path + "USERSEXT.BBS";
    // Failing to open this file is not fatal, unlike LASTCOMB.BBS above; posted then keeps its
    // value for the next save.
    if (x.open(path.c_str(), kReadWrite, platform::kShareDenyNone) != -1) {
      EzycomUser& user = *settings->user;
      user.usersext_handle = x.handle;
      user.current = static_cast<int32_t>(settings->user_recno);
      user.add_posted(static_cast<uint32_t>(rec_->posted));
      user.usersext_handle = -1;
      // Cleared once added, so a suspend followed by a close does not count the same messages
      // twice.
      rec_->posted = 0;
    }
  }
}

// Works on an open area or, for a closed one, opens it just for the scan. Without keep_numbers
// only the last-read values and the personal list remain, and msgnos ends empty.
void EzycomArea::raw_scan(bool keep_numbers, bool personal) {
  YTRACK("EzycomScan");
  if (!msgnos) return;
  const bool was_open = rec_ != nullptr;
  if (!was_open) {
    if (!count_open()) return;
    rec_ = pool.take(base_word());
    if (!rec_) return;
    test_raw_open(false);
  }
  const uint32_t n = header_records();
  msgnos->Clear();
  uint32_t* numbers = msgnos->SetCount(static_cast<int32_t>(n));
  for (uint32_t i = 0; numbers && i < n; ++i) numbers[i] = i + 1;
  const uint32_t stored = stored_lastread();
  // Every record is a message, so the numbers are 1..n: the last-read one
  // is the stored number, or the nearest the board holds.
  if (stored == 0) {
    // Nothing read yet: the index stays 0, before the first message, while the message number
    // already points at message 1 if there is one.
    lastread_index = 0;
    lastread_msgno = n ? 1 : 0;
  } else {
    // Index and number are equal here; a stored 12 on a board of 8 messages becomes 8, and on an
    // empty board 0.
    lastread_index = lastread_msgno = stored <= n ? stored : n;
  }
  if (personal && pmlist) {
    pmlist->Clear();
    const int names = msgbase_pm_name_count();
    MsgRecord* m = NewMsgRecord();
    for (uint32_t i = lastread_index + 1; i <= n; ++i) {
      ClearMessage(*m);
      m->msgno = i;
      if (!load(*m, false) || m->attr.has(kAttrDel) || m->attr.has(kAttrRcv)) continue;
      for (int k = 0; k < names; ++k)
        if (strcasecmp(m->to, msgbase_settings.usernames[k]) == 0) {
          pmlist->AppendNumber(i);
          // Stops at the first matching name, so a message is listed once even if two user names
          // are the same.
          break;
        }
    }
    FreeMsgRecord(m);
  }
  if (!keep_numbers) msgnos->Clear();
  if (!was_open) {
    // Closes without save_lastread, so scanning a closed area leaves the user's entry in
    // LASTCOMB.BBS as it was.
    raw_close();
    pool.give_back(rec_);
    rec_ = nullptr;
    close_done();
  }
}

void EzycomArea::scan() { raw_scan(true, false); }
void EzycomArea::scan_area() {
  YTRACK("EzycomScanArea");
  raw_scan(false, false);
}
void EzycomArea::scan_area_pm() {
  YTRACK("EzycomScanArea*M");
  raw_scan(false, true);
}

char* EzycomArea::lookup_user(char* name) {
  if (!settings || !name) return nullptr;
  yfile f;
  const std::string path = settings->userbase_path + "USERS.BBS";
  if (f.open(path.c_str(), kReadOnly, msgbase_settings.sharemode) == -1) return nullptr;
  // Lends the handle for this one search, as find_main_user does; it is reset before f goes out of
  // scope.
  settings->user->handle = f.handle;
  const bool found = settings->user->find_wild(name, name);
  settings->user->handle = -1;
  return found ? name : nullptr;
}

namespace ezycom_detail {
// Gives the driver's other code the settings in writable form, unlike EzycomDriverSettings; null
// before EzycomInit and after EzycomExit.
EzycomSettings* driver_settings() { return settings; }
// Makes test_open reachable from outside its unnamed namespace, so a failure here also goes
// through open_error and ErrorExit.
bool open_shared(yfile& f, const std::string& path, int flags, int share) { return test_open(f, path, flags, share); }
}  // namespace ezycom_detail
