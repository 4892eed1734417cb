// Start-up and exit of the Hudson and Yelvbase drivers: the base created
// when missing, its files checked against each other, the user file's form
// and the user's record settled; the wide open around a scan of all areas.

#include <cstdlib>
#include <cstring>

#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/tracked_alloc.h"
#include "ymb3/board_base.h"

namespace {

// Keeps one shared state for each of the two formats and brings it up. The entry points start a
// slot and run init, which opens the files, takes the lock, compares the record counts, picks the
// user-file class and finds the user's record, then unlocks and closes everything again. A step
// that fails sets refused, and the later checks are then skipped. Areas reach the state through
// HudsonState and YelvbaseState.
SharedBaseSlot<BoardBaseState> hudson_slot;
SharedBaseSlot<BoardBaseState> yelvbase_slot;

// An empty file gets n zero bytes.
void zero_fill_empty(yfile& f, size_t n) {
  // The test keeps existing counters and last-read numbers from being overwritten when only some
  // of the base's files were missing.
  if (!f.isopen() || BoardBaseState::length_of(f) != 0) return;
  std::vector<uint8_t> zeros(n, 0);
  f.write_at(0, zeros.data(), zeros.size());
}

}  // namespace

void BoardBaseState::init() {
  YTRACK("HudsInit");
  const BoardLayout& l = layout;
  if (msgbase_settings.verbose) msgbase_log("- Begin init for %s.", path.c_str());
  if (read_only) {
    // Nothing is created, written or added.
    if (!open_files(false, true)) {
      refused = true;
      return;
    }
    // Settled here because settle_user takes -1 as the order to look the user up and add a missing
    // one, which would write to the file.
    if (userno < 0) userno = 0;
  } else if (!file_exists(file_path("msghdr").c_str())) {
    msgbase_log("* Creating new msgbase at %s", path.c_str());
    if (!is_dir(path.c_str())) make_dir(path.c_str());
    if (!open_files(true, true)) return;
    zero_fill_empty(info, l.info_size);
    zero_fill_empty(lastread, l.lastread_size());
  } else if (!open_files(false, true)) {
    return;
  }
  // Held over all the checks, so that another program's save cannot change the files between one
  // length and the next.
  if (!lock()) return;

  if (l.size_warning && static_cast<int64_t>(length_of(txt)) > size_limit && board_size_warning_help)
    board_size_warning_help();

  check_record_counts();
  if (!refused) settle_user_form();
  if (!refused) settle_user();
  usersidx.close();
  usersxi.close();
  if (user) {
    auto* ra2 = dynamic_cast<RA2User*>(user.get());
    // The companion files were just closed, so the user object must not keep their handles; the
    // system could give the same numbers to other files.
    if (ra2) ra2->usersidx_handle = ra2->usersxi_handle = -1;
  }
  unlock();
  close_files();
  if (msgbase_settings.verbose) msgbase_log("- End init for %s.", path.c_str());
}

void BoardBaseState::check_record_counts() {
  // The divisions drop a partial record: one and a half headers count as 1. The ragged test below
  // therefore compares lengths in bytes.
  unsigned long headers = static_cast<unsigned long>(length_of(hdr) / layout.header_size);
  const unsigned long indexes = static_cast<unsigned long>(length_of(idx) / layout.index_size());
  unsigned long receivers = static_cast<unsigned long>(length_of(toidx) / kBoardToIdxSize);
  // A save that was cut short (killed, the power gone) leaves at most one
  // header and receiver record, or part of one, behind a whole message
  // index, which it writes last: nothing refers to them yet, so they are
  // cut off again. Anything else is damage for an index rebuild.
  const bool unfinished = length_of(idx) % layout.index_size() == 0 && headers >= indexes && receivers >= indexes &&
                          headers - indexes <= 1 && receivers - indexes <= 1;
  const bool ragged = length_of(hdr) != indexes * layout.header_size || length_of(toidx) != indexes * kBoardToIdxSize;
  if (!read_only && unfinished && ragged) {
    msgbase_log("* The records of an unfinished save were cut off the %s msgbase at %s.", layout.word, path.c_str());
    hdr.chsize(static_cast<int64_t>(indexes * layout.header_size));
    toidx.chsize(static_cast<int64_t>(indexes * kBoardToIdxSize));
    // Counted again from the files, so a cut that did not work still shows up as a difference
    // below.
    headers = static_cast<unsigned long>(length_of(hdr) / layout.header_size);
    receivers = static_cast<unsigned long>(length_of(toidx) / kBoardToIdxSize);
  }
  if (headers == indexes && indexes == receivers) return;
  // Set before the exit, so that init skips the user steps should ErrorExit return. The lock and
  // the files are let go before the help screen can keep the user waiting.
  refused = true;
  unlock();
  close_files();
  if (board_mismatch_help) board_mismatch_help();
  msgbase_log("! %s", error_exit_text(kErrIndex, __FILE__, __LINE__));
  msgbase_log("! The %s msgbase files do not have the same number of records.", layout.word);
  msgbase_log(": %s%s   (%lu records).", path.c_str(), layout.file("msghdr").c_str(), headers);
  msgbase_log(": %s%s   (%lu records).", path.c_str(), layout.file("msgidx").c_str(), indexes);
  msgbase_log(": %s%s (%lu records).", path.c_str(), layout.file("msgtoidx").c_str(), receivers);
  msgbase_log("+ Advice: You need to run a msgbase index rebuild utility.");
  ErrorExit(kErrIndex);
}

// Chooses the class that reads the user file. A layout without several forms gets YelvbaseUser at
// once; otherwise a form set by the caller is taken without looking at the length, and
// kUserFormBySize has it worked out from the record sizes.
void BoardBaseState::settle_user_form() {
  if (!layout.user_forms) {
    user = std::make_unique<YelvbaseUser>();
    return;
  }
  const uint64_t length = length_of(users);
  int32_t form = userkind;
  if (form == kUserFormBySize) {
    // 1580 bytes are ten Hudson records and 10160 are ten RA2 records. An empty file fits both,
    // and so does one of 80264 bytes, which is 508 of the one or 79 of the other.
    const bool hudson = length % 158 == 0, ra2 = length % 1016 == 0;
    if (hudson) form = kUserFormHudson;
    if (ra2) form = kUserFormRA2;
    if (hudson && ra2) {
      // Both fit (an empty file): the other program's messages.ra tells.
      const char* ra = std::getenv("RA");
      char dir[kPathBufSize];
      std::snprintf(dir, sizeof dir, "%s", ra && *ra ? ra : ".");
      add_backslash(dir, sizeof dir);
      yfile f;
      uint8_t word[2];
      if (f.open(add_path(dir, "messages.ra"), platform::kOpenRead | platform::kOpenBinary,
                 msgbase_settings.sharemode) != -1 &&
          f.read_at(0, word, 2) == 2)
        form = get_le16(word) < 512 ? kUserFormHudson : kUserFormRA2;
    }
    if (!hudson && !ra2) {
      refused = true;
      unlock();
      close_files();
      msgbase_log("! %s", error_exit_text(kErrIndex, __FILE__, __LINE__));
      msgbase_log("! The users.bbs file has an incorrect size.");
      msgbase_log(": %susers.bbs, %lu bytes.", path.c_str(), static_cast<unsigned long>(length));
      // Rounded down to whole records: for 1600 bytes the two lines name 1016 and 1580.
      msgbase_log(": Should be %lu bytes if it's in RA2 format.", static_cast<unsigned long>(length / 1016 * 1016));
      msgbase_log(": Should be %lu bytes if it's in Hudson format.", static_cast<unsigned long>(length / 158 * 158));
      msgbase_log("+ Advice: Run a userbase packing utility.");
      ErrorExit(kErrIndex);
      return;
    }
  }
  if (form == kUserFormRA2) {
    if (msgbase_settings.verbose) msgbase_log("- Using a RA2 format userbase.");
    auto ra2 = std::make_unique<RA2User>();
    // Its companions are needed only to add a user.
    if (!read_only && test_open(usersidx, "usersidx") && test_open(usersxi, "usersxi")) {
      ra2->usersidx_handle = usersidx.handle;
      ra2->usersxi_handle = usersxi.handle;
    }
    user = std::move(ra2);
  } else {
    if (msgbase_settings.verbose) msgbase_log("- Using a Hudson format userbase.");
    user = std::make_unique<HudsonUser>();
  }
  // Stores the form found, so that userkind no longer says kUserFormBySize after start-up.
  userkind = form;
}

void BoardBaseState::settle_user() {
  if (!user) return;
  // Has to precede find and add, which work on the user file through this handle.
  user->handle = users.handle;
  const char* name = msgbase_main_user();
  if (userno == -1) {
    if (!user->find(name, nullptr, false)) {
      msgbase_log("* User \"%s\" not found in %s%s.", name, path.c_str(), layout.file("users").c_str());
      user->add(name);
      msgbase_log("* Now added with user number %u.", user->found_index);
    }
    // Both ways end in found_index: the record that find met, or the one that add has just made.
    userno = static_cast<int32_t>(user->found_index);
  }
  if (msgbase_settings.verbose) msgbase_log("- Using user record number %u.", static_cast<unsigned>(userno));
}

// ---- the entry points --------------------------------------------------------------

void HudsonInit(const char* path, const char* syspath, int32_t userno, int64_t size_limit, int32_t userkind,
                bool read_only) {
  YTRACK("HudsonInit");
  // The state has to be in its slot before an area is opened, as BoardArea::attach gets it from
  // there.
  hudson_slot.start(kHudsonLayout, path, syspath, userno, size_limit, userkind, read_only).init();
}

void HudsExit() { hudson_slot.stop(); }

void HudsonWideOpen() {
  // Without a started state there is nothing to open, so the call does nothing; the close below
  // and the Yelvbase pair do the same.
  if (BoardBaseState* s = hudson_slot.get()) s->wide_open();
}

void HudsonWideClose() {
  if (BoardBaseState* s = hudson_slot.get()) s->wide_close();
}

// HudsArea hands this function to BoardArea, which calls it at first use and not at construction,
// so areas may be created before HudsonInit runs.
BoardBaseState* HudsonState() { return hudson_slot.get(); }

void YelvbaseInit(const char* path, const char* syspath, int32_t userno, bool read_only) {
  YTRACK("YelvbaseInit");
  yelvbase_slot.start(kYelvbaseLayout, path, syspath, userno, int64_t{0}, int32_t{kUserFormBySize}, read_only).init();
}

void YelvExit() { yelvbase_slot.stop(); }

void YelvbaseWideOpen() {
  if (BoardBaseState* s = yelvbase_slot.get()) s->wide_open();
}

void YelvbaseWideClose() {
  if (BoardBaseState* s = yelvbase_slot.get()) s->wide_close();
}

BoardBaseState* YelvbaseState() { return yelvbase_slot.get(); }
