// The *.MSG driver's start-up and shut-down with the user lookup, the test
// open of its files, opening and closing an area, the last-read file and
// the completion of user names.

#include <cstring>

#include "yall/fatal.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/yuser.h"
#include "yall/ytag.h"
#include "ymb3/fido.h"
#include "ymb3/fido_internal.h"

namespace fido_detail {

// Keeps the driver's shared settings and record pool, and ties each area's open and close to them.
// FidoInit fills the settings, which the last-read and user lookup code needs: before it, or after
// FidoExit, those methods return without touching a file. Opening an area takes a record from the
// pool and scans the directory; the last close stores the last-read number and gives the record
// back. The files opened here go through FidoTestOpen.
FidoSettings* settings = nullptr;
MsgBasePool<FidoAreaRecord> pool;

// The buffer is zeroed first, so a file shorter than the header decodes with zeros in the fields
// it lacks. Callers compare the result with 190 to detect that.
long read_header(yfile& f, uint8_t* buf) {
  std::memset(buf, 0, kFidoHeaderSize);
  return f.read_at(0, buf, kFidoHeaderSize);
}

// Zero and negative numbers, and missing settings, all select slot 0 of the last-read file.
uint32_t user_number() {
  return settings && settings->usernumber > 0 ? static_cast<uint32_t>(settings->usernumber) : 0;
}

bool is_read_only(const char* path) {
  platform::FileStatus st;
  return platform::stat_path(path, st) == 0 && st.read_only;
}

bool name_taken(const char* path) {
  platform::FileStatus st;
  return platform::stat_path(path, st) == 0;
}

}  // namespace fido_detail

using namespace fido_detail;

// On success the file stays open in the caller's f. With report false an ordinary failure gives -1
// without a log line.
int FidoTestOpen(yfile& f, const char* path, int mode, int share, bool report) {
  YTRACK("FidoTestOpen");
  if (msgbase_open_retry(f, path, mode, kRetryWhenBusy, share)) return f.handle;
  // Giving up the wait for a busy file ends the program even when the
  // caller asked for a quiet open.
  if (!report && f.status != platform::kStatusLocked) return -1;
  msgbase_log("! %s", error_exit_text(kErrOpen, __FILE__, __LINE__));
  msgbase_log("! A Fido message file could not be opened.");
  msgbase_log(": %s", path);
  msgbase_log(": %s", os_error_text());
  ErrorExit(kErrOpen);
  return -1;
}

namespace {

// The main user's number from user.bbs, added there when absent.
int32_t find_main_user() {
  char file[kPathBufSize];
  if (!join_path(file, settings->userfile_dir, "user.bbs")) return 0;
  yfile f;
  const int mode = platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate;
  if (FidoTestOpen(f, file, mode, msgbase_settings.sharemode, false) == -1) return 0;
  return msgbase_main_user_number(*settings->user, f, file);
}

}  // namespace

void FidoInit(const char* lastread_name, bool highwater, bool nul_to_lf, int32_t usernumber,
              const char* userfile_dir) {
  YTRACK("FidoInit");
  if (!settings) settings = new FidoSettings{};
  pool.start();
  // A fresh reader: it remembers the highest user number of the file it read.
  delete settings->user;
  settings->user = new MaximusUser();
  settings->highwater = highwater;
  settings->nul_to_lf = nul_to_lf;
  copy_bounded(settings->lastread_name, lastread_name && *lastread_name ? lastread_name : "lastread",
               sizeof settings->lastread_name);
  copy_bounded(settings->userfile_dir, userfile_dir ? userfile_dir : "", sizeof settings->userfile_dir);
  settings->usernumber = usernumber;
  // This comes last because find_main_user reads the user object and the directory set above. If
  // it fails it yields 0.
  if (usernumber == -1) settings->usernumber = find_main_user();
}

void FidoExit() {
  if (settings) delete settings->user;
  delete settings;
  settings = nullptr;
  pool.stop();
}

const FidoSettings* FidoDriverSettings() { return settings; }

FidoArea::~FidoArea() {
  // An area destroyed while open returns its record, but its last-read position is not saved;
  // close does that.
  if (rec_) pool.give_back(rec_);
}

std::string FidoArea::directory() const {
  // An empty path stays empty, so names are then relative to the current directory. Path
  // "/mail/net" and number 12 give "/mail/net/12.msg".
  std::string dir = path();
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

std::string FidoArea::msg_path(uint32_t n) const { return directory() + std::to_string(n) + ".msg"; }

bool FidoArea::uses_highwater() const { return settings && settings->highwater && (type & kAreaEcho); }

void FidoArea::open() {
  YTRACK("FidoOpen");
  if (!count_open()) return;
  rec_ = pool.take(base_word());
  write_refused_ = 0;
  // Only a refusal to write is kept, as its status code; write_msg later rejects saves with the
  // text of that code.
  if (platform::check_directory_writable(directory()) != 0 && platform::is_write_refusal(platform::last_status()))
    write_refused_ = platform::last_status();
  if (write_refused_) attributes.set(kAttrRo);
  if (rec_) scan();
}

void FidoArea::close() {
  YTRACK("FidoClose");
  bool last = close_is_last();
  if (open_count <= 0) return;
  if (last && rec_) {
    // Saving must precede Clear, because save_lastread looks the number up in msgnos.
    save_lastread();
    if (msgnos) msgnos->Clear();
    pool.give_back(rec_);
    rec_ = nullptr;
  }
  close_done();
}

void FidoArea::suspend() {
  YTRACK("FidoSuspend");
  if (rec_) save_lastread();
}

void FidoArea::resume() { YTRACK("FidoResume"); }
void FidoArea::lock() { YTRACK("FidoLock"); }
void FidoArea::unlock() { YTRACK("FidoUnlock"); }

uint16_t FidoArea::read_lastread() {
  if (!settings) return 0;
  std::string file = directory() + settings->lastread_name;
  yfile f;
  if (FidoTestOpen(f, file.c_str(), platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode, false) == -1)
    return 0;
  uint8_t b[2];
  // Each user has a two-byte slot: user 5 reads bytes 10 and 11. A slot beyond the end of the file
  // gives 0.
  return f.read_at(static_cast<int64_t>(user_number()) * 2, b, 2) == 2 ? get_le16(b) : 0;
}

void FidoArea::save_lastread() {
  YTRACK("FidoSaveLastread");
  if (!settings || read_only || write_refused_) return;
  // The index counts from 1; index 0 means nothing has been read and stores 0.
  uint32_t number = lastread_index && msgnos ? msgnos->NumberAt(static_cast<int32_t>(lastread_index)) : 0;
  std::string file = directory() + settings->lastread_name;
  yfile f;
  // A missing file is created, and an existing one is not truncated, so the other users' slots
  // survive.
  const int mode = platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate;
  if (FidoTestOpen(f, file.c_str(), mode, msgbase_settings.sharemode, false) == -1) return;
  uint8_t b[2];
  put_le16(b, static_cast<uint16_t>(number));
  f.write_at(static_cast<int64_t>(user_number()) * 2, b, 2);
}

char* FidoArea::lookup_user(char* name) {
  YTRACK("lookup_user");
  if (!settings || !settings->user || !name) return nullptr;
  char file[kPathBufSize];
  if (!join_path(file, settings->userfile_dir, "USER.BBS")) return nullptr;
  yfile f;
  if (FidoTestOpen(f, file, platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode, false) == -1)
    return nullptr;
  return msgbase_complete_user_name(*settings->user, f, name) ? name : nullptr;
}
