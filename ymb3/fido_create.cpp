// Creating the file of a new *.MSG message beside other writers.
//
// A tosser may toss into the same directory while the user saves. Two
// things make that safe: the new file is created exclusively, so a number
// that another writer took meanwhile is passed over instead of overwritten;
// and the save is confirmed by reading the file back after a short wait. A
// tosser that checks that a number is free and then creates the file with
// truncation can still replace ours between its check and its create; the
// read-back sees another writer's bytes, leaves that file alone and saves
// ours again under a new number.

#include <cstring>
#include <string>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "ymb3/fido.h"
#include "ymb3/fido_internal.h"

using namespace fido_detail;

namespace {

// How long another writer gets to replace a file just created, and how
// many numbers a save tries before it gives up.
constexpr uint32_t kConfirmWaitMs = 100;
constexpr int kCreateAttempts = 16;

constexpr int kStatusExists = platform::kStatusErrnoBase + 17;  // EEXIST

bool holds_exactly(const std::string& path, const std::string& bytes) {
  yfile f;
  if (f.open(path.c_str(), platform::kOpenRead | platform::kOpenBinary, platform::kShareDenyNone) == -1) return false;
  if (f.filelength() != static_cast<int64_t>(bytes.size())) return false;
  std::string back(bytes.size(), '\0');
  return f.read_at(0, back.data(), back.size()) == static_cast<long>(back.size()) && back == bytes;
}

}  // namespace

uint32_t FidoArea::create_new_msg(const std::string& bytes) {
  YTRACK("FidoCreateNewMsg");
  uint32_t n = next_free_number();
  for (int attempt = 0; attempt < kCreateAttempts && n != 0; ++attempt) {
    std::string file;
    {
      yfile f;
      const int flags = platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate | platform::kOpenExclusive;
      // The first number from n on that no file holds: one that another
      // writer took since it was found free is passed over.
      for (;;) {
        if (n == 0) return 0;
        file = msg_path(n);
        if (msgbase_open_retry(f, file.c_str(), flags, kRetryWhenBusy, msgbase_settings.sharemode)) break;
        if (f.status != kStatusExists) {
          FidoReportOpenFailure(file.c_str());
          return 0;
        }
        n = free_number_after(n);
      }
      if (!f.write_at(0, bytes.data(), bytes.size())) {
        msgbase_log("! A Fido message file could not be written.");
        msgbase_log(": %s", file.c_str());
        msgbase_log(": %s", os_error_text());
        f.close();
        platform::remove_path(file);
        return 0;
      }
    }
    sleep_ms(kConfirmWaitMs);
    if (holds_exactly(file, bytes)) return n;
    // Replaced (or removed) by another writer: that file is theirs now.
    n = free_number_after(n);
  }
  msgbase_log("! No free *.MSG number kept a new message in %s.", directory().c_str());
  return 0;
}
