#pragma once
// Builders of the binary configuration files of IMAIL, WaterGate, LoraBBS,
// WMail, Portal, xMail, GEcho, Opus, QFront and RA-Echo, field by field at
// the offsets their programs use, every other byte zero. Tests and the
// fuzz seeds state the areas; the files come from here.

#include <cstddef>
#include <string>
#include <vector>

#include "support/foreign_builder.h"

namespace foreignfixture {

// ---- IMAIL: imail.cf with two addresses (1 and 2), the netmail path and the
// Hudson and JAM directories; the area file's records.

struct IMailLayout {
  unsigned revision;
  size_t block, addresses, netmail, hudson, jam;
  const char* area_file;
  size_t record, group, address, base, board, path, flags;
};

// The three structures' offsets.
extern const IMailLayout kIMail[3];

struct IMailArea {
  std::string echoid, desc, origin, path;
  unsigned base_kind, board = 0, address = 0, group = 0, flags = 1;
};

std::string IMailCf(const IMailLayout& l, unsigned major = 1, unsigned minor = 70);
std::string IMailAr(const IMailLayout& l, const std::vector<IMailArea>& areas);

// ---- WaterGate: wtrcfg.tdb naming dir (addresses 1:100/1-3, netmail on
// *.MSG, bad mail on JAM, no dupes, two origins) and areabase.tdb.

struct WgArea {
  std::string echoid, desc, origin, path;
  unsigned kind, base, address = 1, origin_choice = 0, passed = 0;
};

std::string WgConfig(const std::string& dir, unsigned msg_style = 0, const char* signature = "WtrGate Config 22");
std::string WgAreabase(const std::vector<WgArea>& areas, const char* signature = "WtrGate AreaBase 07");

// ---- LoraBBS: config.dat (netmail and bad-echo paths, two addresses, the
// message-base directory, personal mail when asked) and SYSMSG.DAT.

struct LoraArea {
  std::string desc, path, origin, echoid;
  unsigned flags = 0x01, hudson = 0, yelvbase = 0, at203 = 0, address = 0, at463 = 0;
};

std::string LoraConfig(bool personal);
std::string LoraSysmsg(const std::vector<LoraArea>& areas);

// ---- WMail: wmail.prm (address table entries 0-2, the netmail, dupes and
// bad-messages paths, origins 1-10 as given) and areas.prm.

struct WMailArea {
  std::string desc, path, echoid;
  unsigned kind = 2, flags = 0, address = 0, origin = 0;
};
std::string WMailPrm(const std::string& dupes, const std::string& bad, const std::vector<std::string>& origins);
std::string WMailAreas(const std::vector<WMailArea>& areas);

// ---- Portal: portal.cfg (main address number, the address table, the
// netmail board and paths) and portal.are.

struct PortalArea {
  std::string echoid, origin, desc;
  unsigned address = 0, in_use = 1;
};
std::string PortalCfg(unsigned main, unsigned netmail_board, const std::string& netmail, const std::string& bad,
                      const std::string& dupes);
std::string PortalAre(const std::vector<PortalArea>& areas);

// ---- xMail: AREAS.XM records, and RA-Echo's areas.rae of the same layout
// in records of the size given (byte 103 is xMail's base and RA-Echo's
// *.MSG flag).

struct XmArea {
  std::string echoid, desc, path, origin;
  unsigned kind = 0, base = 1;
  Address aka{};
};
std::string XmRecords(const std::vector<XmArea>& areas, size_t record = 400);

// ---- GEcho: setup.ge of a version (major * 100 + minor), its boards
// written to the byte or the 16-bit fields as the version reads them, and
// areafile.ge.

struct GEchoSetup {
  unsigned revision = 2, major = 1, minor = 20;
  bool opus = true;  // bit 7 of the *.MSG style byte
  std::string hudson, netmail, bad, received, sent, personal, jam;
  std::vector<std::string> users;      // user k's name
  std::vector<Address> addresses;      // 11 below 1.10, 32 from 1.10
  std::vector<std::string> origins;    // origin text n at n
  unsigned netmail_board = 0, bad_board = 0, dupe_board = 0, recovered_board = 0, received_board = 0,
           sent_board = 0;
  unsigned pm_boards[10] = {}, user_boards[10] = {}, aka_boards[32] = {};
  std::string bytes() const;
};

struct GEchoArea {
  std::string echoid, desc, path, origin;
  unsigned base = 3, board = 0, kind = 0, group = 0, address = 0, origin_number = 0, flags = 0, msg_flag = 0;
};
// A header (first record at first, records of size with exports 9-byte
// export entries behind each, filled with 0xEE), then the records.
std::string GEchoAreaFile(const std::vector<GEchoArea>& areas, unsigned size = 243, unsigned exports = 2,
                          unsigned first = 6);

// ---- Opus: sysmsg.dat records (the fixed part, then the texts and the
// skipped parts), and a system*.dat file.

struct OpusArea {
  std::string echoid, second_echoid, path, desc, third, origin;
  unsigned flags = 0x20;
  Address aka{};
  std::string skipped;           // the first of the four skipped texts
  unsigned entries = 0, further = 0;
};
std::string OpusSysmsg(const std::vector<OpusArea>& areas);
std::string OpusSystemFile(unsigned flags, const std::string& desc, const std::string& path,
                           const std::string& echoid);

// ---- QFront: qorigin.dat (35 origins) and qechos.dat.

struct QFrontEcho {
  unsigned board = 0;
  std::string echoid;
  unsigned origin = 0, passed = 0;
};
std::string QFrontOrigins(const std::vector<std::string>& origins);
std::string QFrontEchos(const std::vector<QFrontEcho>& echos);

}  // namespace foreignfixture
