#pragma once
// The setup file that FrontDoor, TosScan and InterMail share (SETUP.FD or
// FD.SYS): its signature and revision, the netmail settings, the origin and
// address tables and the Hudson directory, and the 122-byte folder record
// of FrontDoor (also InterMail's folder.cfg). The readers of the three
// programs read their own parts of it through these.

#include <cstddef>
#include <cstdint>

#include "ycfg/foreign_block.h"
#include "ycfg/framework.h"

// Folder and area flags of the family's records.
enum fd_folder_flag : uint32_t {
  kFdPrivate = 0x10,
  kFdReadOnly = 0x20,
  kFdJam = 0x01000000,
  kFdNetmail = 0x08000000,
  kFdHudson = 0x10000000,
  kFdDeleted = 0x20000000,
  kFdLocal = 0x40000000,
  kFdEcho = 0x80000000,
};

// The setup file as read: FrontDoor and TosScan read its first 11543
// bytes, InterMail 14699.
struct FdSetup {
  ForeignBlock bytes;
  size_t address_at = 9976;   // FrontDoor and TosScan; InterMail 13829
  size_t address_count = 11;  // entries that lie in the bytes read

  static constexpr size_t kFrontDoorSize = 11543;
  static constexpr size_t kInterMailSize = 14699;

  // Whether it begins with "Vesk" and a zero byte.
  bool signature() const;
  uint16_t revision() const { return bytes.u16(5); }
  // Entry number of the address table; entry 0 for a number beyond it.
  ftn_node_address address(size_t number) const;
  // The text of origin number n (entry 0 for a number beyond the table).
  char* origin(size_t number, char (&dest)[64]) const;
  // The netmail area's attributes: PVT, CRA and K/S by the netmail flags,
  // R/O by the read-only bit, over base.
  msg_attribute_set netmail_attributes(msg_attribute_set base) const;
  char* netmail_path(char (&dest)[260]) const { return bytes.text(9477, 80, dest); }
  char* hudson_dir(char (&dest)[260]) const { return bytes.text(8311, 80, dest); }
};

// Reads size bytes of the setup file name (announced and remembered);
// false, silently, when it cannot be opened or its signature does not
// match; false with a counted line when it is cut short.
bool ReadFdSetup(const AreaFileReader& context, const char* name, const char* options, size_t size, FdSetup& setup);

// What FrontDoor and TosScan take from their setup file: the first of the
// two names that exists in dir is read; when it is good, the Hudson
// directory fills an empty setting and the netmail area is submitted
// ("FrontDoor Netmail", with the first address when with_aka). A setup
// that is missing or bad leaves setup empty, so that the areas read after
// it find zero addresses and no origins.
void ReadFdSetupAndNetmail(AreaFileReader& context, const char* dir, const char* first, const char* second,
                           const char* options, bool with_aka, FdSetup& setup);

// The first of two names that exists in dir, into dest (the second when
// neither does).
char* FirstExisting(char (&dest)[260], const char* dir, const char* first, const char* second);

// Sets or clears an attribute by a flag.
inline void set_attribute(msg_attribute_set& set, msg_attr attr, bool on) {
  if (on) set.set(attr);
  else set.clear(attr);
}
