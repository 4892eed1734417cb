// Renumbering a *.MSG area: the files get consecutive numbers, and the
// reply links and the high-water mark follow them.
//
// Renaming goes in ascending order, each file to a number below or at its
// own, so no rename ever needs a number that a message still holds. A
// rename is never allowed to replace anything: a file or directory in the
// way (another program's new message, say) stops the renumbering there.
// The files renamed so far keep their new numbers, the others their old
// ones, which leaves the numbers distinct and ascending, so the area stays
// readable; the links are then rewritten to the numbers the messages
// actually have, whether the renaming finished or not.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "yall/fatal.h"
#include "yall/ytag.h"
#include "ymb3/fido.h"
#include "ymb3/fido_internal.h"

using namespace fido_detail;

namespace {

// Position of a number in an ascending list, or -1.
long position_of(const uint32_t* list, size_t count, uint32_t number) {
  const uint32_t* end = list + count;
  const uint32_t* at = std::lower_bound(list, end, number);
  return at != end && *at == number ? at - list : -1;
}

}  // namespace

size_t FidoArea::rename_files(const uint32_t* old_numbers, const uint32_t* new_numbers, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (old_numbers[i] == new_numbers[i]) continue;
    const std::string from = msg_path(old_numbers[i]);
    const std::string to = msg_path(new_numbers[i]);
    char text[128];
    std::snprintf(text, sizeof text, "%s: %lu.msg -> %lu.msg%s", "Renumbering",
                  static_cast<unsigned long>(old_numbers[i]), static_cast<unsigned long>(new_numbers[i]),
                  is_read_only(from.c_str()) ? " (locked)" : "");
    ShowDriverProgress(text);
    if (platform::rename_no_replace(from, to) != 0) {
      int status = platform::last_status();
      msgbase_log("! A Fido message file could not be renamed; renumbering stopped.");
      msgbase_log(": %s -> %s", from.c_str(), to.c_str());
      msgbase_log(": %s", platform::status_text(status));
      return i;
    }
  }
  return count;
}

void FidoArea::relink(const uint32_t* old_numbers, const uint32_t* now_numbers, size_t count) {
  auto link_to = [&](uint32_t number) -> uint32_t {
    long at = number ? position_of(old_numbers, count, number) : -1;
    return at < 0 ? 0 : now_numbers[at];
  };
  // The mark counts the messages the tosser has seen: it becomes the number
  // now held by the highest of them.
  auto mark_to = [&](uint32_t mark) -> uint32_t {
    const uint32_t* end = old_numbers + count;
    long seen = std::upper_bound(old_numbers, end, mark) - old_numbers;
    return seen ? now_numbers[seen - 1] : 0;
  };
  const bool mark_in_one = uses_highwater();

  for (size_t i = 0; i < count; ++i) {
    const std::string file = msg_path(now_numbers[i]);
    uint8_t buf[kFidoHeaderSize];
    {
      yfile f;
      if (FidoTestOpen(f, file.c_str(), platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode,
                       false) == -1 ||
          read_header(f, buf) != static_cast<long>(kFidoHeaderSize))
        continue;  // a file without a whole header is not extended by a link
    }
    const uint16_t reply_to = get_le16(buf + kFidoOffReplyTo);
    const uint16_t next_reply = get_le16(buf + kFidoOffNextReply);
    const bool is_mark = mark_in_one && now_numbers[i] == 1;
    const auto new_reply_to = static_cast<uint16_t>(is_mark ? mark_to(reply_to) : link_to(reply_to));
    const auto new_next_reply = static_cast<uint16_t>(link_to(next_reply));
    if (new_reply_to == reply_to && new_next_reply == next_reply) continue;

    const bool read_only = is_read_only(file.c_str());
    if (read_only) platform::set_read_only(file, false);
    {
      yfile f;
      if (FidoTestOpen(f, file.c_str(), platform::kOpenReadWrite | platform::kOpenBinary, platform::kShareDenyWrite,
                       false) != -1) {
        uint8_t b[2];
        put_le16(b, new_reply_to);
        f.write_at(kFidoOffReplyTo, b, 2);
        put_le16(b, new_next_reply);
        f.write_at(kFidoOffNextReply, b, 2);
      }
    }
    if (read_only) platform::set_read_only(file, true);
  }
}

int FidoArea::renumber() {
  YTRACK("FidoRenumber");
  const bool self_open = open_count == 0;
  if (self_open) open();
  if (!rec_ || !msgnos) {
    if (self_open) close();
    return 0;
  }
  save_lastread();
  scan();

  const size_t count = msgnos->count > 0 ? static_cast<size_t>(msgnos->count) : 0;
  std::vector<uint32_t> old_numbers(msgnos->numbers, msgnos->numbers + count);
  // Outside net areas number 1 is the high-water mark: a message that is
  // not 1 already does not become 1.
  const uint32_t first = !(type & kAreaNet) && count && old_numbers[0] != 1 ? 2 : 1;
  std::vector<uint32_t> wanted(count);
  for (size_t i = 0; i < count; ++i) wanted[i] = first + static_cast<uint32_t>(i);

  const size_t renamed = rename_files(old_numbers.data(), wanted.data(), count);
  std::vector<uint32_t> now(count);
  for (size_t i = 0; i < count; ++i) now[i] = i < renamed ? wanted[i] : old_numbers[i];
  relink(old_numbers.data(), now.data(), count);

  if (pmlist) {
    std::vector<uint32_t> mail;
    for (int32_t p = 1; p <= pmlist->count; ++p) {
      long at = position_of(old_numbers.data(), count, pmlist->NumberAt(p));
      if (at >= 0) mail.push_back(now[at]);
    }
    pmlist->Clear();
    for (uint32_t n : mail) pmlist->AppendNumber(n);
  }
  uint32_t* slots = msgnos->SetCount(static_cast<int32_t>(count));
  for (size_t i = 0; slots && i < count; ++i) slots[i] = now[i];
  long read_position = position_of(old_numbers.data(), count, lastread_msgno);
  lastread_msgno = read_position >= 0 ? now[read_position] : 0;
  // The stored last-read number must name the same message under its new
  // number, or the next scan would put the user elsewhere.
  save_lastread();

  if (self_open) close();
  return renamed == count ? 1 : 0;
}
