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

MsgSaveStatus FidoArea::create_new_msg(const std::string& bytes, uint32_t& number) {
  YTRACK("FidoCreateNewMsg");
  number = 0;
  uint32_t n = next_free_number();
  for (int attempt = 0; attempt < kCreateAttempts && n != 0; ++attempt) {
    std::string file;
    {
      yfile f;
      const int flags = platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate | platform::kOpenExclusive;
      // The first number from n on that no file holds: one that another
      // writer took since it was found free is passed over.
      for (;;) {
        if (n == 0) break;
        file = msg_path(n);
        if (FidoTestOpen(f, file.c_str(), flags, msgbase_settings.sharemode, false) != -1) break;
        if (f.status != kStatusExists) return msgbase_write_failed(f, file);
        n = free_number_after(n);
      }
      if (n == 0) break;
      if (!f.write_at(0, bytes.data(), bytes.size())) {
        MsgSaveStatus failed = msgbase_write_failed(f, file);
        f.close();
        // A new message cut short must not be left for a tosser to send.
        platform::remove_path(file);
        return failed;
      }
    }
    sleep_ms(kConfirmWaitMs);
    if (holds_exactly(file, bytes)) {
      number = n;
      return MsgSaveStatus::ok();
    }
    // Replaced (or removed) by another writer: that file is theirs now.
    n = free_number_after(n);
  }
  return MsgSaveStatus::failed(directory(), "no free message number kept the message");
}
