#pragma once
// Builders of the configuration files of the BBS programs Ezycom, Maximus,
// PCBoard, QuickBBS, SuperBBS, RemoteAccess and ProBoard, field by field
// at the offsets those programs use, every other byte zero. Tests, the
// fuzz seeds and mkforeign state the areas; the files come from here.

#include <cstddef>
#include <string>
#include <vector>

#include "support/foreign_builder.h"

namespace foreignfixture {

// ---- Ezycom: CONFIG.EZY, the constant file and the area file of a layout
// ("1.02" or "1.10" by the version text's layout).

struct EzycomArea {
  std::string name, echoid, origin;
  unsigned type = 2, kind = 0, address = 1, group = 0;
};
struct EzycomSetup {
  std::string version = "1.10";
  bool layout110 = true;
  std::string netmail, msgbase, userbase, origin;
  std::vector<Address> addresses;        // the address table from entry 0
  std::vector<unsigned> netmail_boards;  // by address
  unsigned in_use = 0;                   // 0: the number of areas
  unsigned watchdog = 0, paging = 0, badlogon = 0, badqwk = 0, bad = 0;
  std::vector<EzycomArea> areas;         // board j at position j, from 1
  std::string config() const;
  std::string constant() const;
  std::string area_file() const;
  const char* constant_name() const { return layout110 ? "CONSTANT.EZY" : "constant.ezy"; }
  const char* area_name() const { return layout110 ? "MESSAGES.EZY" : "messages.ezy"; }
};

// ---- Maximus 2: max.prm (the address table) and area.dat records of a size.

struct Max2Area {
  std::string path, echoid, desc, origin;
  unsigned base = 2, bits = 0x0020;
  int address = 0;
};
std::string Max2Prm(const std::vector<Address>& addresses);
// The first record gets 1120 bytes when the size is below that.
std::string Max2Areas(const std::vector<Max2Area>& areas, unsigned size = 1120);

// ---- Maximus 3: max.prm naming the area file's base name in its heap, and
// marea.dat records with their heaps.

struct Max3Area {
  std::string name, path, echoid, desc, origin;
  unsigned flags = 0x0020, base = 2;
  Address aka{};
  unsigned a = 48, b = 1;  // the record's fixed part and its 8-byte entries
};
std::string Max3Prm(const std::string& area_base);
std::string Max3Areas(const std::vector<Max3Area>& areas, uint32_t magic = 0x1A49023F);

// ---- PCBoard: PCBOARD.DAT (line 31 the conference file, line 324 the
// FidoNet directory), the conference and companion files, pcbfido.cfg of
// version 2 or 3 and the version-3 files.

std::string PcbDat(const std::string& conference_file, const std::string& fido_dir);
struct PcbConference {
  std::string name, path, extra;  // extra: the companion's text behind the name
  unsigned priv = 0, echo = 0, kind = 0, read_only = 0;
};
std::string PcbConferences(const std::vector<PcbConference>& c, unsigned size = 64);
std::string PcbCompanion(const std::vector<PcbConference>& c);
struct PcbFidoArea {
  unsigned conference = 0;
  std::string echoid, path, address, origin;  // version 2
  unsigned aka = 0, origin_index = 0;         // version 3
};
std::string PcbFido2(const std::string& netmail, const std::vector<PcbFidoArea>& areas,
                     const std::vector<std::string>& addresses);
std::string PcbFido3(const std::string& netmail);
std::string PcbAreasDat(const std::vector<PcbFidoArea>& areas, unsigned version = 3);
struct PcbAka {
  Address address;
  unsigned netmail = 0;
};
std::string PcbAkasDat(const std::vector<PcbAka>& akas);
std::string PcbOriginsDat(const std::vector<std::string>& origins);

// ---- QuickBBS: config.bbs (old layout), quickcfg.dat and MSGCFG.DAT.

struct QbbsBoard {
  std::string name, origin;
  unsigned type = 2, kind = 0, address = 0;
};
// Boards 1-200 from position 0; addresses[0] is the main address, 1-5 the others.
std::string QbbsConfigBbs(const std::vector<QbbsBoard>& boards, const std::vector<Address>& addresses,
                          const std::string& origin);
std::string QbbsQuickCfg(const std::string& hudson, const std::vector<Address>& addresses);
std::string QbbsMsgCfg(const std::vector<QbbsBoard>& boards);

// ---- SuperBBS: config.bbs (origin, per-board address numbers), sconfig.bbs
// (Hudson directory, version, address table), boards.bbs.

struct SbbsBoard {
  std::string name;
  unsigned type = 2, kind = 0, group = 0, address = 0, config_address = 0;
};
std::string SbbsConfigBbs(const std::vector<SbbsBoard>& boards, const std::string& origin);
std::string SbbsSconfig(unsigned version, const std::string& hudson, const std::vector<Address>& addresses);
std::string SbbsBoards(const std::vector<SbbsBoard>& boards);

// ---- RemoteAccess: config.ra and messages.ra of its version.

struct RaArea {
  std::string name, origin, jam_path;
  unsigned type = 2, kind = 2, address = 0, board = 0, group = 0, attribute = 0;
};
std::string RaConfig(unsigned version, const std::string& hudson, const std::vector<Address>& addresses,
                     const std::string& messages_dir = "");
std::string RaMessages(unsigned version, const std::vector<RaArea>& areas);

// ---- ProBoard: CONFIG.PRO, AKA.PRO and msgareas.pb.

struct PbArea {
  int board = 0;
  std::string desc, path, origin, echoid;
  unsigned priv = 0, type = 2, base = 3;
  int aka = 0;
};
std::string PbConfig(const std::string& hudson);
std::string PbAkas(const std::vector<Address>& addresses);
std::string PbAreas(const std::vector<PbArea>& areas);

}  // namespace foreignfixture
