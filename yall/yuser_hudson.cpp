// The user files of the Hudson family: Hudson USERS.BBS, the Yelvbase
// base's users.dat (the same record with a 32-bit highest-read number) and
// the RemoteAccess 2 USERS.BBS with its index and extension files.

#include "yall/yuser.h"

#include <cstring>

#include "yall/checksum.h"
#include "yall/le_bytes.h"
#include "yall/strutil.h"

namespace {

// Three user classes over one base, which differ mainly in the offsets and widths they hand to its
// field helpers. The Yelvbase and Hudson classes share record size, deleted bit and posted count,
// and part only at the last-read number. The RA2 class has its own layout, and its add also writes
// one entry per user to each of two side files, placed by the user's index.
constexpr int32_t kHudsonRecord = 158;
constexpr size_t kHudsonFlags = 119;  // bit 0 set: deleted
constexpr size_t kHudsonPosted = 128;
constexpr size_t kHudsonHighest = 130;  // u16
constexpr size_t kYelvbaseHighest = 72;  // u32

constexpr int32_t kRa2Record = 1016;
constexpr size_t kRa2Handle = 266;
constexpr size_t kRa2Flags = 434;
constexpr size_t kRa2Posted = 448;
constexpr size_t kRa2Highest = 452;
constexpr size_t kRa2IndexRecord = 8;
constexpr size_t kRa2XiRecord = 200;

}  // namespace

// ---- Yelvbase -------------------------------------------------------------------

YelvbaseUser::YelvbaseUser() : YUser(kHudsonRecord, name_form::length_prefixed) {}
bool YelvbaseUser::is_valid() const { return (record[kHudsonFlags] & 1) == 0; }
void YelvbaseUser::recinit(const char* new_name) { recinit_length_prefixed(new_name); }
bool YelvbaseUser::add_posted(uint32_t n) { return add_to_u16(kHudsonPosted, n); }
uint32_t YelvbaseUser::lastread() { return read_field(kYelvbaseHighest, 4); }
bool YelvbaseUser::set_lastread(uint32_t n) { return store_field(kYelvbaseHighest, 4, n); }

// ---- Hudson ---------------------------------------------------------------------

HudsonUser::HudsonUser() : YUser(kHudsonRecord, name_form::length_prefixed) {}
bool HudsonUser::is_valid() const { return (record[kHudsonFlags] & 1) == 0; }
void HudsonUser::recinit(const char* new_name) { recinit_length_prefixed(new_name); }
bool HudsonUser::add_posted(uint32_t n) { return add_to_u16(kHudsonPosted, n); }
// Two bytes wide, so this field cannot represent a number above 65535; the other two classes use
// four.
uint32_t HudsonUser::lastread() { return read_field(kHudsonHighest, 2); }
bool HudsonUser::set_lastread(uint32_t n) { return store_field(kHudsonHighest, 2, n); }

// ---- RemoteAccess 2 ---------------------------------------------------------------

RA2User::RA2User() : YUser(kRa2Record, name_form::length_prefixed) {}
bool RA2User::is_valid() const { return (record[kRa2Flags] & 1) == 0; }

void RA2User::recinit(const char* new_name) {
  recinit_length_prefixed(new_name);
  // A new user's handle is the name.
  copy_bounded(reinterpret_cast<char*>(record + kRa2Handle), new_name ? new_name : "", kUserNameSize);
  // Converted in place: the length byte takes the room the terminator had, so "Ann" fills four
  // bytes before and after.
  c_to_pascal(reinterpret_cast<char*>(record + kRa2Handle));
}

bool RA2User::add_posted(uint32_t n) { return add_to_u16(kRa2Posted, n); }
uint32_t RA2User::lastread() { return read_field(kRa2Highest, 4); }
bool RA2User::set_lastread(uint32_t n) { return store_field(kRa2Highest, 4, n); }

bool RA2User::add(const char* new_name) {
  // Must come first, since the entries below are built from name and current as the base add
  // leaves them.
  if (!YUser::add(new_name)) return false;
  bool ok = true;
  // Each side file is optional: a handle of -1 skips it and leaves the result true.
  if (usersidx_handle != -1) {
    // The name as stored (cut to the field), for both name and handle.
    uint32_t crc = strcrc32(name, true, 0xFFFFFFFFu);
    uint8_t entry[kRa2IndexRecord];
    // One checksum serves both halves because recinit gives a new user a handle equal to the name.
    put_le32(entry, crc);
    put_le32(entry + 4, crc);
    // Entries lie in user order: index 3 goes to byte 24 here and to byte 600 of the extension
    // file.
    ok = write_at(usersidx_handle, static_cast<int64_t>(current) * kRa2IndexRecord, entry, sizeof entry) && ok;
  }
  if (usersxi_handle != -1) {
    uint8_t zero[kRa2XiRecord] = {};
    // The write stands left of the &&, so it still runs after a failed index write. A false result
    // can therefore mean that the user record itself was added.
    ok = write_at(usersxi_handle, static_cast<int64_t>(current) * kRa2XiRecord, zero, sizeof zero) && ok;
  }
  return ok;
}
