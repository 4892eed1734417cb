// Creating the file of a new *.MSG message beside other writers.
//
// A tosser may toss into the same directory while the user saves. Two
// things make that safe: the new file appears only by a rename that never
// replaces a file, so a number that another writer took meanwhile is passed
// over instead of overwritten;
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
  if (n == 0) return MsgSaveStatus::failed(directory(), "every message number of the area is taken");
  for (int attempt = 0; attempt < kCreateAttempts && n != 0; ++attempt) {
    // Written aside and renamed without replacing: a number that another
    // writer took since it was found free is passed over, and a save cut
    // short leaves no half message for a tosser to send.
    const std::string file = msg_path(n);
    bool taken = false;
    MsgSaveStatus written = write_aside(file, bytes, true, &taken);
    if (!written) {
      if (!taken) return written;
      n = free_number_after(n);
      --attempt;  // a taken number costs no attempt, as free_number_after ends
      continue;
    }
    sleep_ms(kConfirmWaitMs);
    if (holds_exactly(file, bytes)) {
      number = n;
      return MsgSaveStatus::ok();
    }
    // Replaced (or removed) by another writer: that file is theirs now.
    n = free_number_after(n);
  }
  if (n == 0) return MsgSaveStatus::failed(directory(), "every message number of the area is taken");
  return MsgSaveStatus::failed(directory(), "no free message number kept the message");
}
