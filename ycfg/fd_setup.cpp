// The fields of the FrontDoor family's setup file, each within the bytes
// that were read of it.

#include "ycfg/fd_setup.h"

#include <cstring>

#include "yall/paths.h"
#include "ymb3/msgbase.h"
#include "yall/yfile.h"

namespace {

// Decodes the setup file by fixed offsets and turns its netmail settings into an area.
// ReadFdSetupAndNetmail picks a name with FirstExisting, loads it through ReadFdSetup into the
// caller's FdSetup and, on success, submits the netmail area. The FdSetup stays filled afterwards,
// so the caller can go on taking addresses and origins from it.
constexpr size_t kOriginAt = 6560;
constexpr size_t kOriginSize = 61;
constexpr size_t kOriginCount = 20;  // the table ends where the netmail read-only bits begin

}  // namespace

// The fifth byte compared is the literal's own terminator; holds() comes first so that memcmp
// stays within the bytes read.
bool FdSetup::signature() const { return bytes.holds(0, 5) && std::memcmp(bytes.data(), "Vesk", 5) == 0; }

ftn_node_address FdSetup::address(size_t number) const {
  return bytes.address(address_at + 8 * (number < address_count ? number : 0));
}

char* FdSetup::origin(size_t number, char (&dest)[64]) const {
  return bytes.text(kOriginAt + kOriginSize * (number < kOriginCount ? number : 0), kOriginSize, dest);
}

msg_attribute_set FdSetup::netmail_attributes(msg_attribute_set base) const {
  const uint16_t flags = bytes.u16(6554);
  // Each call clears as well as sets, so these four attributes replace those in base: flags 0x81
  // give PVT and K/S and clear CRA.
  set_attribute(base, kAttrPvt, flags & 0x01);
  set_attribute(base, kAttrCra, flags & 0x02);
  set_attribute(base, kAttrKs, flags & 0x80);
  set_attribute(base, kAttrRo, bytes.u32(7795) & 0x20);
  return base;
}

bool ReadFdSetup(const AreaFileReader& context, const char* name, const char* options, size_t size, FdSetup& setup) {
  yfile file;
  if (!context.open(file, name, "rb", options)) return false;
  const bool whole = setup.bytes.read(file, size);
  file.fclose();
  // The signature is tested before the length, so a short file of another kind is passed over
  // silently.
  if (!setup.signature()) return false;
  if (!whole) {
    ForeignFileDamaged(name, "the setup is cut short", setup.bytes.size());
    return false;
  }
  return true;
}

char* FirstExisting(char (&dest)[260], const char* dir, const char* first, const char* second) {
  if (join_path(dest, dir, first) && file_exists(dest)) return dest;
  join_path(dest, dir, second);
  return dest;
}

void ReadFdSetupAndNetmail(AreaFileReader& context, const char* dir, const char* first, const char* second,
                           const char* options, bool with_aka, FdSetup& setup) {
  char name[kPathBufSize];
  FirstExisting(name, dir, first, second);
  if (!ReadFdSetup(context, name, options, FdSetup::kFrontDoorSize, setup)) {
    // A failed read can leave bytes behind; size 0 makes later fields read as 0 or empty.
    setup.bytes.assign("", 0);
    return;
  }
  char text[kPathBufSize];
  context.fill_directory(context.hudson_path, setup.hudson_dir(text));
  AreaDefinition def;
  if (with_aka) def.aka = setup.address(0);
  def.type = kAreaNet;
  def.attributes = setup.netmail_attributes(context.net_attributes);
  def.format = static_cast<uint32_t>(context.msg_format);
  SetForeignPath(def, setup.netmail_path(text));
  def.set_desc("FrontDoor Netmail");
  def.set_foreign_echoid("NETMAIL");
  context.submit(def);
}
