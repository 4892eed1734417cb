#pragma once
// Builds the binary configuration files of other mail programs from named
// fields (FastEcho, FMail, the FrontDoor family, D'Bridge), so that tests
// state areas rather than byte offsets. Only the fields the readers use
// are known; every other byte stays zero. The numbers are the files' own
// (kinds, bases, flag bits), so a test says what the file holds and checks
// what the reader made of it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace foreignfixture {

struct Address {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
};

// A byte buffer written field by field at offsets, growing as needed.
class Bytes {
 public:
  explicit Bytes(size_t size = 0) : b_(size, '\0') {}
  Bytes& u8(size_t at, unsigned v);
  Bytes& u16(size_t at, unsigned v);
  Bytes& u32(size_t at, uint32_t v);
  Bytes& address(size_t at, const Address& a);
  // The text and a terminator, cut to width - 1 characters.
  Bytes& text(size_t at, const std::string& s, size_t width);
  // A length byte and the characters (the length byte as given, -1: the text's).
  Bytes& ptext(size_t at, const std::string& s, int length = -1);
  Bytes& append(const std::string& s);
  const std::string& str() const { return b_; }
  size_t size() const { return b_.size(); }

 private:
  void fit(size_t end);
  std::string b_;
};

// ---- FastEcho ----------------------------------------------------------------

struct FastEchoArea {
  std::string echoid, path, desc;
  unsigned kind = 0;    // 0, 3, 4 echo; 1 net; 2 local
  unsigned base = 3;    // 0 Hudson, 1 *.MSG, 2 Squish, 3 JAM
  unsigned board = 0;
  unsigned address = 0;
  unsigned origin = 0;
  unsigned group = 0;   // revisions 4, 5: bits 3-7 of byte 46; revision 6: the group byte
};

struct FastEchoConfig {
  unsigned revision = 6;
  std::string netmail, hudson;
  std::vector<Address> addresses;      // revisions 4, 5: the header's eleven, and the block when block_addresses
  bool block_addresses = true;         // write a type-7 block
  std::vector<std::string> origins;    // revisions 4, 5: the header's eight; revision 6: the type-8 block
  unsigned nodes = 0;                  // node records to skip
  unsigned node_size = 300;            // revision 6
  std::vector<std::pair<uint16_t, std::string>> other_blocks;  // skipped by their size
  std::vector<FastEchoArea> areas;
  std::string bytes() const;
};

// ---- FMail -------------------------------------------------------------------

enum class FMailLayout { old, v100, v116 };

struct FMailArea {
  std::string echoid, second_echoid, desc, jam_path, origin;
  bool active = true, local = false;
  unsigned board = 0, address = 0, attribute_code = 0xFF;
  uint32_t group_bits = 0;
};

struct FMailConfig {
  FMailLayout layout = FMailLayout::v116;
  std::vector<Address> addresses;
  std::vector<unsigned> netmail_boards;  // by address
  std::vector<std::string> board_descs;  // by address
  unsigned recovery = 0, bad = 0, dupes = 0;
  std::string hudson, netmail, sent, received, personal;
  std::string cfg_bytes() const;
  // FMAIL.AR of the layout; revision 0 gives the layout's own
  // (0x0100 for 1.00, 0x0110 for 1.16).
  std::string ar_bytes(const std::vector<FMailArea>& areas, unsigned revision = 0, unsigned record_size = 820) const;
};

// ---- the FrontDoor family ------------------------------------------------------

struct FdFolder {  // 122 bytes: FOLDER.FD, InterMail's folder.cfg
  std::string path, title;
  unsigned origin = 0, address = 0, board = 0;
  uint32_t flags = 0;
  std::string bytes() const;
};

struct ImFolder {  // 186 bytes: imfolder.cfg and the two in fd.sys
  std::string path, echoid, desc;
  unsigned base = 4, origin = 0, address = 0, board = 0;
  uint32_t flags = 0;
  std::string bytes() const;
};

struct TosScanArea {  // 650 bytes behind areafile.fd's 4-byte header
  std::string echoid, path, desc;
  unsigned flags = 0, group = 0, board = 0, numbers = 0;  // numbers: byte 590
  std::string bytes() const;
};

struct FdSetupFile {
  bool intermail = false;  // 14699 bytes, addresses at 13829; else 11543, at 9976
  std::string signature = std::string("Vesk", 5);
  unsigned revision = 0x0100;
  unsigned netmail_flags = 0;
  bool netmail_readonly = false;
  std::vector<std::string> origins;
  std::vector<Address> addresses;
  std::string hudson, netmail, system_dir;
  ImFolder embedded[2];
  std::string bytes() const;
};

std::string TosScanAreaFile(const std::vector<TosScanArea>& areas);

// ---- D'Bridge --------------------------------------------------------------------

struct DbArea {
  bool in_use = true;
  std::string echoid, desc, path, origin;
  unsigned group = 0;
  char base = 'F', kind = 'E';
  int board = 0;
  bool priv = false;
  Address aka;
  // One record of the 587-, 601-, 606- or 1779-byte layout.
  std::string adf(size_t record_size) const;
  std::string aa1() const;  // 75 bytes
  std::string aa2() const;  // 512 bytes
};

}  // namespace foreignfixture
