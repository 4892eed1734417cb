// The address book's file: the record codec, opening and initialising the
// file, the count, reads, writes, lookups, the byte-0 lock and packing; and
// the operations that the save path and the header form call. See
// address_book.h.

#include "app/compose/address_book.h"

#include <cstring>
#include <strings.h>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/scan/current_area.h"
#include "app/ui/wait_window.h"
#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/le_bytes.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// Record i starts at kAddressBookHeader + kRecordSize * i, so the record's size is part of the
// file format: changing it moves each record after the first.
constexpr int64_t kRecordSize = static_cast<int64_t>(AddressBookRecord::kSize);
// The shortest book that open_file accepts as it stands: the header and one whole record.
constexpr int64_t kMinimumLength = kAddressBookHeader + kRecordSize;

// A stored text field of n bytes into a buffer of n bytes: at most n - 1
// characters, whether or not the stored bytes hold a terminator.
template <size_t N>
void get_text(char (&out)[N], const uint8_t* at) {
  // N comes from the buffer itself, so a member's array size is also its width in the file. The
  // nick runs from 286 to 326, which is 40 bytes and gives at most 39 characters.
  size_t n = 0;
  while (n + 1 < N && at[n]) ++n;
  std::memcpy(out, at, n);
  out[n] = 0;
}
template <size_t N>
void put_text(uint8_t* at, const char (&text)[N]) {
  // The whole field is zeroed first, so no bytes of a longer earlier text stay behind the new one.
  // Copying at most N - 1 characters leaves the last byte zero as the terminator.
  std::memset(at, 0, N);
  std::memcpy(at, text, strnlen(text, N - 1));
}

// Offsets of the stored record.
enum : size_t {
  // Each offset is the one before it plus that field's width, for example 20 + 128 = 148 for the
  // address behind the name. Moving one makes existing books unreadable.
  kMacro = 0,
  kName = 20,
  kFtn = 148,
  kInternet = 156,
  kDeleted = 285,
  kNick = 286,
  kOrganisation = 326,
  kAddress1 = 404,
  kAddress2 = 482,
  kAddress3 = 560,
  kDataPhone = 638,
  kVoicePhone = 678,
  kFax = 718,
  kFirstUsed = 758,
  kLastUsed = 762,
  kTimesUsed = 766,
  kHomePage = 770,
  kComment1 = 899,
  kComment2 = 977,
  kComment3 = 1055,
  kReserved = 1133,
};

bool internet_area(const Area* area) { return area && area->driver && (area->driver->type & (kAreaEmail | kAreaNews)); }

// The log entry is built from four pieces, the last being the system's error text, before
// ErrorExit is called with the same kind.
void fatal(int kind, const char* what, const char* path) {
  YLOG("! %s", error_exit_text(kind, __FILE__, __LINE__));
  YLOG("! %s", what);
  YLOG(": %s", path);
  YLOG(": %s", os_error_text());
  ErrorExit(kind);
}

bool lock_wanted() { return msgbase_settings.locking != 0; }

}  // namespace

// ---- the record -------------------------------------------------------------------

void AddressBookRecord::clear() { *this = AddressBookRecord{}; }

// Replaces the record's fields from kSize stored bytes; b must hold that many.
void AddressBookRecord::decode(const uint8_t* b) {
  get_text(macro, b + kMacro);
  get_text(name, b + kName);
  // Only the four numbers are stored, as 16-bit words at 148, 150, 152 and 154.
  ftn = ftn_node_address(get_le16(b + kFtn), get_le16(b + kFtn + 2), get_le16(b + kFtn + 4), get_le16(b + kFtn + 6));
  get_text(internet, b + kInternet);
  deleted = b[kDeleted];
  get_text(nick, b + kNick);
  get_text(organisation, b + kOrganisation);
  get_text(address1, b + kAddress1);
  get_text(address2, b + kAddress2);
  get_text(address3, b + kAddress3);
  get_text(data_phone, b + kDataPhone);
  get_text(voice_phone, b + kVoicePhone);
  get_text(fax, b + kFax);
  first_used = get_le32(b + kFirstUsed);
  last_used = get_le32(b + kLastUsed);
  times_used = static_cast<int32_t>(get_le32(b + kTimesUsed));
  get_text(home_page, b + kHomePage);
  get_text(comment1, b + kComment1);
  get_text(comment2, b + kComment2);
  get_text(comment3, b + kComment3);
  // The reserved bytes are carried through unchanged, so that reading a record and writing it back
  // does not lose what they hold.
  std::memcpy(reserved, b + kReserved, sizeof reserved);
}

// The mirror of decode: a field added to one must be added to the other at the same offset, or a
// rewrite of the record drops it.
void AddressBookRecord::encode(uint8_t* b) const {
  put_text(b + kMacro, macro);
  put_text(b + kName, name);
  put_le16(b + kFtn, ftn.zone);
  put_le16(b + kFtn + 2, ftn.net);
  put_le16(b + kFtn + 4, ftn.node);
  put_le16(b + kFtn + 6, ftn.point);
  put_text(b + kInternet, internet);
  b[kDeleted] = deleted;
  put_text(b + kNick, nick);
  put_text(b + kOrganisation, organisation);
  put_text(b + kAddress1, address1);
  put_text(b + kAddress2, address2);
  put_text(b + kAddress3, address3);
  put_text(b + kDataPhone, data_phone);
  put_text(b + kVoicePhone, voice_phone);
  put_text(b + kFax, fax);
  put_le32(b + kFirstUsed, first_used);
  put_le32(b + kLastUsed, last_used);
  put_le32(b + kTimesUsed, static_cast<uint32_t>(times_used));
  put_text(b + kHomePage, home_page);
  put_text(b + kComment1, comment1);
  put_text(b + kComment2, comment2);
  put_text(b + kComment3, comment3);
  std::memcpy(b + kReserved, reserved, sizeof reserved);
}

// ---- the file ---------------------------------------------------------------------

yuserbase::yuserbase() {
  help_category = 6000;
  // The path must be set before open_file, which pack calls again later with the same path.
  copy_bounded(path_, add_path(g_config ? g_config->home_dir : "", kAddressBookName), sizeof path_);
  open_file();
  current_index = 0;
  // A zero time and a length of -1 match no counted state, so the first refresh_count must count.
  // It sets changed_ in doing so, which is why changed_ is cleared only afterwards.
  file_time_ = 0;
  seen_length_ = -1;
  refresh_count();
  changed_ = false;
}

yuserbase::~yuserbase() {
  if (view_open_) close_view();
  file_.close();
}

void yuserbase::open_file() {
  // The file is created when it does not exist and opened without denying others access; copies
  // running at once keep apart through the lock on byte 0 instead.
  if (!msgbase_open_retry(file_, path_, platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate,
                          kRetryWhenBusy, platform::kShareDenyNone)) {
    fatal(kErrOpen, "Yelvar's Addressbook cannot be opened.", path_);
    return;
  }
  if (file_.filelength() < kMinimumLength) {
    // A new or cut-short book: the zero header and one record, so that
    // index 0 always exists.
    uint8_t zero[kMinimumLength] = {};
    // The zeros go in from offset 0, so whatever a cut-short file still held is overwritten.
    if (!file_.write_at(0, zero, sizeof zero)) fatal(kErrWrite, "Yelvar's Addressbook cannot be written.", path_);
  }
}

// Returns the index of the last record, not the number of records.
uint32_t yuserbase::refresh_count() {
  // The stamp keeps two-second steps, so another copy's append within the
  // same two seconds would go unseen by the stamp alone: the length is
  // compared as well.
  const uint32_t stamp = file_.getftime();
  const int64_t length = file_.filelength();
  if (file_time_ == 0 || stamp != file_time_ || length != seen_length_) {
    file_time_ = stamp;
    seen_length_ = length;
    changed_ = true;
  }
  if (changed_) {
    // The division drops an incomplete record at the end. A header and three and a half records
    // give count 3 and last_index 2, and the next append then starts over the incomplete one. The
    // count is at least 1, so count - 1 cannot wrap.
    const int64_t count = length < kMinimumLength ? 1 : (length - kAddressBookHeader) / kRecordSize;
    last_index = static_cast<uint32_t>(count - 1);
  }
  // Another copy may have packed the book, so the current index is pulled back onto a record that
  // exists.
  if (last_index < current_index) current_index = last_index;
  return last_index;
}

// Byte 0 stands for the whole book: add_from_message and pack hold it around their writes. Nothing
// is locked when locking is switched off in the message base settings.
void yuserbase::lock_book() {
  if (!lock_wanted()) return;
  for (unsigned long retry = 1;; ++retry) {
    if (file_.lock(0, 1) == 0) {
      // The call with 0 is made only when an earlier try failed and had already been passed to
      // LockedFileWait.
      if (retry > 1) LockedFileWait(0, 0, nullptr);
      return;
    }
    // A false result ends the waiting, and the failed lock is then treated as fatal.
    if (!LockedFileWait(retry, 0, path_)) {
      fatal(kErrLock, "Yelvar's Addressbook could not be locked.", path_);
      return;
    }
  }
}

void yuserbase::unlock_book() {
  if (lock_wanted()) file_.unlock(0, 1);
}

bool yuserbase::read_record(uint32_t index) {
  refresh_count();
  uint8_t bytes[AddressBookRecord::kSize] = {};
  // An index past the end or a short read leaves an empty record, so the caller never goes on with
  // the fields of the one read before.
  if (index > last_index ||
      file_.read_at(kAddressBookHeader + kRecordSize * index, bytes, sizeof bytes) != static_cast<long>(sizeof bytes)) {
    record.clear();
    return false;
  }
  record.decode(bytes);
  return true;
}

// Writes the member record and takes no lock itself; the callers here hold it. An index one past
// the last lengthens the book.
void yuserbase::write_record(uint32_t index, bool stamp) {
  // Only a live record counts as used. The stamps are set in the member record too, so memory and
  // file agree; a first_used of 0 means that it was not used before.
  if (stamp && !record.deleted) {
    const uint32_t now = static_cast<uint32_t>(current_seconds(nullptr));
    record.last_used = now;
    if (record.first_used == 0) record.first_used = now;
    ++record.times_used;
  }
  uint8_t bytes[AddressBookRecord::kSize] = {};
  record.encode(bytes);
  if (!file_.write_at(kAddressBookHeader + kRecordSize * index, bytes, sizeof bytes))
    fatal(kErrWrite, "Yelvar's Addressbook cannot be written.", path_);
}

// Searches from index 0 and the first match wins, ignoring case. Deleted records match as well, so
// callers must look at record.deleted themselves.
bool yuserbase::find(const char* text, bool also_macro) {
  if (!text || is_blank_text(text)) return false;
  refresh_count();
  uint8_t bytes[AddressBookRecord::kSize];
  // Decoding into a scratch record keeps record and current_index as they were when nothing
  // matches.
  AddressBookRecord scratch;
  for (uint32_t i = 0; i <= last_index; ++i) {
    if (file_.read_at(kAddressBookHeader + kRecordSize * i, bytes, sizeof bytes) != static_cast<long>(sizeof bytes))
      break;
    scratch.decode(bytes);
    if (strcasecmp(scratch.name, text) == 0 || (also_macro && strcasecmp(scratch.macro, text) == 0)) {
      record = scratch;
      current_index = i;
      return true;
    }
  }
  return false;
}

// Moves the live records down over the deleted ones in one pass, then cuts the file. With records
// 0 to 4, 1 and 3 deleted and 4 current, w ends at 3, last_index becomes 2 and the current index
// moves from 4 to 2.
void yuserbase::pack() {
  lock_book();
  refresh_count();
  uint32_t w = 0;
  uint32_t n = current_index;
  const uint32_t last = last_index;
  for (uint32_t j = 0; j <= last; ++j) {
    read_record(j);
    if (record.deleted) {
      // Each deleted record before the current one moves it down by one place.
      if (j < current_index) --n;
      continue;
    }
    // Records before the first deleted one are already in place. Moving a record is no use of it,
    // so it is not stamped.
    if (j != w) write_record(w, false);
    ++w;
  }
  current_index = n;
  // When all records are deleted, record 0 stays in the file, still marked deleted, because the
  // book must hold at least one.
  last_index = w == 0 ? 0 : w - 1;
  if (file_.chsize(kAddressBookHeader + kRecordSize * (last_index + 1)) != 0)
    fatal(kErrWrite, "Yelvar's Addressbook cannot be written.", path_);
  // Closing gives the lock up; the book is opened again as at the start.
  file_.close();
  open_file();
  // Forces a fresh count from the file as it is after the cut.
  file_time_ = 0;
  refresh_count();
  if (current_index > last_index) current_index = last_index;
  unlock_book();
}

// ---- the operations of the other screens -------------------------------------------

void yuserbase::add_from_message(MsgRecord& msg, int which, bool no_stamp) {
  // A which of 1 takes the sender; other values take the recipient. The real name goes before the
  // displayed one when there is one.
  const bool sender = which == 1;
  const char* real = sender ? msg.realby : msg.realto;
  const char* name = real[0] ? real : (sender ? msg.by : msg.to);
  const char* internet = sender ? msg.from_addr : msg.to_addr;
  const ftn_node_address& ftn = sender ? msg.orig : msg.dest;
  if (is_blank_text(name)) return;

  Area* area = CurrentArea();
  // Macros are left out of this search, since a name from a message must not hit a record by its
  // shorthand.
  if (!find(name, false)) {
    // 0 adds nobody, 1 adds only in netmail and e-mail areas, and other values add in any area.
    // Without a configuration 1 applies. The setting concerns new names only; a name already in
    // the book is still updated below.
    const int32_t setting = g_config ? g_config->addressbook_add : 1;
    const bool net = area && area->driver && (area->driver->type & (kAreaNet | kAreaEmail));
    if (setting == 0 || (setting == 1 && !net)) return;
    if (g_config) {
      for (const RobotName& robot : g_config->robot_names)
        if (robot.text[0] && find_nocase(robot.text, name)) return;
      for (const UserName& user : g_config->user_names)
        if (user.name[0] && find_nocase(user.name, name)) return;
    }
    if (area && area->context && strcasecmp(name, area->context->username) == 0) return;
    const bool internet_kind = internet_area(area);
    // A record without an address would be of no use: e-mail and news areas need an internet
    // address, the others a net number other than 0.
    if (internet_kind ? is_blank_text(internet) : ftn.net == 0) return;

    record.clear();
    copy_bounded(record.name, name, sizeof record.name);
    if (internet_kind)
      copy_bounded(record.internet, internet, sizeof record.internet);
    else
      record.ftn = ftn;
    // The lock is taken before the end is read, so that two copies adding
    // at once never write the same index.
    lock_book();
    // In a new book, whose record 0 is blank, the first name added therefore gets index 1.
    current_index = refresh_count() + 1;
    write_record(current_index, !no_stamp);
    unlock_book();
    return;
  }
  // A known name has its record, loaded by find, written back with new use stamps. The message's
  // address is not taken over, and a deleted record stays deleted and unstamped.
  lock_book();
  write_record(current_index, !no_stamp);
  unlock_book();
}

// Fills the header fields from a record found by name or macro, or picked from the list when
// browse is set. Both buffers must hold 128 bytes; address may be null.
bool yuserbase::find_for_message(MsgRecord& msg, char* name, char* address, bool browse) {
  if (!browse && is_blank_text(name)) return false;
  ShowWaitWindow(" Wait - Browsing Address Book... ");
  const bool found = find(name, true);
  if ((found && !record.deleted) || browse) {
    // When browsing, a match only sets where current_index stands before the list runs. Leaving
    // the list with false changes neither name nor address.
    if (browse && !run_list(&msg, true)) {
      ShowWaitWindow(nullptr);
      return false;
    }
    copy_bounded(name, record.name, 128);
    if (!is_blank_text(record.nick)) copy_bounded(msg.pseudonym, record.nick, sizeof msg.pseudonym);
    if (address) {
      address[0] = 0;
      if (internet_area(CurrentArea())) {
        copy_bounded(address, record.internet, 128);
      } else if (record.ftn.net != 0) {
        char text[kFtnAddressTextSize];
        record.ftn.print(text, nullptr, kFtnPrintDomainBehind);
        copy_bounded(address, text, 128);
      }
      // Reached only outside e-mail and news areas, for a record with no net number but an
      // internet address. That address then takes the place of the name and becomes the reply
      // address, while the person's name is kept in realto.
      if (!address[0] && !is_blank_text(record.internet)) {
        copy_bounded(msg.realto, record.name, sizeof msg.realto);
        copy_bounded(name, record.internet, 128);
        copy_bounded(msg.replyaddr, record.internet, sizeof msg.replyaddr);
      }
    }
  }
  ShowWaitWindow(nullptr);
  return !address || !is_blank_text(address);
}

// The book is opened for this one call and closed by its destructor, so no record or index carries
// over to the next call.
void AddToAddressBook(MsgRecord& msg, int which, bool no_stamp) {
  YTRACK("AddToAddressBook");
  yuserbase book;
  book.add_from_message(msg, which, no_stamp);
}

bool FindInAddressBook(MsgRecord& msg, char* name, char* address, bool browse) {
  YTRACK("FindInAddressBook");
  yuserbase book;
  return book.find_for_message(msg, name, address, browse);
}

void BrowseAddressBook(MsgRecord& msg) {
  YTRACK("BrowseAddressBook");
  yuserbase book;
  book.run_list(&msg, false);
}
