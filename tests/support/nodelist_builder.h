#pragma once
// Builds the files of the four nodelist index formats from named fields, so
// that tests state nodes rather than byte offsets: Version 7 (NODEX.NDX,
// SYSOP.NDX, NODEX.DAT, NODEX.DTP), FrontDoor (NODELIST.FDX, USERLIST.FDX,
// FDNODE.FDA), the fixed-line user list and Yelvnode (yelvnode.yxn, .yxa,
// .yxl); and raw nodelists of the published FTS-0005 form. The trees are
// real B-trees of as many levels as the keys need (a small key cap per
// block gives deep trees from few nodes). Depends on the standard library
// only, so that the benchmark maker can use it too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nodelistfixture {

struct Address {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
};

// A raw nodelist being written: lines with CR LF, and where each began.
struct RawNodelist {
  std::string text;
  std::vector<size_t> offsets;
  // Appends a line; returns its offset.
  size_t add(const std::string& line);
  // The offset of the details (the system name, after the second comma) of
  // line i.
  size_t details_offset(size_t i) const;
};

// ---- Version 7 -------------------------------------------------------------
struct V7Node {
  Address address;        // the point goes into the hub field when is_point
  bool is_point = false;  // node flag bit 12
  uint16_t node_flags = 0;
  uint8_t modem = 0;
  uint8_t baud = 0;  // baud rate / 300
  std::string phone, password;
  std::string system, sysop, location;  // the sysop first name first
  std::string dtp_line;                 // raw line in NODEX.DTP (empty: none)
  // The name key in SYSOP.NDX (empty: the sysop last name first, "Smith, John").
  std::string name_key;
  // Extra characters packed after the location (ignored when dtp_line is set).
  std::string packed_tail;
};

struct V7Files {
  std::string ndx, sdx, dat, dtp;
};

// max_keys: keys per block at most (0: as many as fit in 512 bytes).
V7Files BuildV7(const std::vector<V7Node>& nodes, int max_keys = 0);
// Packs text (upper-cased, padded with blanks to a multiple of three).
std::string PackV7(const std::string& text);

// ---- FrontDoor -------------------------------------------------------------
struct FdKey {
  Address address;
  std::string name;  // USERLIST.FDX: "EXAMPLE ANN" (cut or padded to 15)
  uint32_t reference = 0;
  uint8_t status = 0;
};
// NODELIST.FDX (741-byte blocks) or USERLIST.FDX (1061) with the keys
// sorted as the format sorts them; extension: the raw nodelist's.
std::string BuildFdAddressIndex(std::vector<FdKey> keys, const std::string& extension, int max_keys = 32);
std::string BuildFdNameIndex(std::vector<FdKey> keys, int max_keys = 32);

struct FdaRecord {
  uint32_t first = 0;  // must be 0 to be used
  uint8_t status = 0;
  Address address;
  uint32_t capabilities = 0;
  uint8_t speed = 0;
  std::string system, phone, location, sysop;
};
std::string FdaBytes(const FdaRecord& r);

// ---- user list and Yelvnode -------------------------------------------------
// One 62-byte line: the name, blanks, the address as the last word, CR LF.
std::string UserListLine(const std::string& name, const std::string& address);

struct YelvRecord {
  uint8_t row = 255;  // row of the nodelist in yelvnode.yxl
  uint32_t offset = 0;
  Address address;
  std::string name;  // "Smith, John"
};
struct YelvFiles {
  std::string yxn, yxa;
};
// Sorts the records by name (without regard to case) and by address.
YelvFiles BuildYelvnode(std::vector<YelvRecord> records);

}  // namespace nodelistfixture
