// The program words of AREAFILE lines and their readers: one row per
// accepted key, the key computed from the word's spelling (any case
// matches, since the key is that of the upper-cased word). Two programs
// are also known under a second key whose spelling is not known; any word
// with that checksum selects them. A program whose reader is not part of
// this build keeps its row with a null reader, so that its word is told
// apart from a word that names no program at all.

#include <array>

#include "app/config/config_globals.h"
#include "app/config/config_reader.h"
#include "app/config/config_record.h"
#include "app/config/area_definitions.h"
#include "app/core/run_options.h"
#include "yall/checksum.h"
#include "yall/fatal.h"
#include "ycfg/adeptxbbs.h"
#include "ycfg/areasbbs.h"
#include "ycfg/dbridge.h"
#include "ycfg/dutchie.h"
#include "ycfg/fastecho.h"
#include "ycfg/fidopcb.h"
#include "ycfg/fmail.h"
#include "ycfg/gecho.h"
#include "ycfg/frontdoor.h"
#include "ycfg/imail.h"
#include "ycfg/intermail.h"
#include "ycfg/lora.h"
#include "ycfg/me2.h"
#include "ycfg/opus.h"
#include "ycfg/portal.h"
#include "ycfg/qfront.h"
#include "ycfg/raecho.h"
#include "ycfg/squish_cfg.h"
#include "ycfg/terminate.h"
#include "ycfg/timed.h"
#include "ycfg/tosscan.h"
#include "ycfg/watergate.h"
#include "ycfg/wmail.h"
#include "ycfg/xmail.h"
#include "ycfg/framework.h"

namespace {

constexpr ForeignReaderRow Row(const char* word, ForeignReader reader, const char* program) {
  return ForeignReaderRow{word, keyword_crc(word), reader, program};
}
constexpr ForeignReaderRow KeyRow(uint16_t key, ForeignReader reader, const char* program) {
  return ForeignReaderRow{nullptr, key, reader, program};
}

constexpr std::array kRows{
    Row("AREAS.BBS", LoadAreasBbs, "AREAS.BBS"),
    Row("AreasBBS", LoadAreasBbs, "AREAS.BBS"),
    Row("AdeptXBBS", LoadAdeptXbbsAreas, "AdeptXBBS"),
    Row("D'Bridge", LoadAreasOfDBridge, "D'Bridge"),
    Row("DBRIDGE", LoadAreasOfDBridge, "D'Bridge"),
    Row("DUTCHIE", LoadDutchieAreas, "Dutchie"),
    Row("Ezycom", nullptr, "Ezycom"),
    Row("FASTECHO", LoadFastEchoAreas, "FastEcho"),
    KeyRow(0x8007, LoadFastEchoAreas, "FastEcho"),
    Row("FIDOPCB", LoadFidoPcbAreas, "FidoPCB"),
    Row("FMAIL", LoadFMailAreas, "FMail"),
    Row("FrontDoor", LoadFrontDoorAreas, "FrontDoor"),
    Row("GEcho", LoadGEchoAreas, "GEcho"),
    Row("IMAIL", LoadIMailAreas, "IMAIL"),
    Row("InterMail", LoadInterMailAreas, "InterMail"),
    Row("LORABBS", LoadLoraAreas, "LoraBBS"),
    Row("MAXIMUS", nullptr, "Maximus"),
    Row("ME2", LoadMe2Areas, "ME2"),
    Row("OPUS", LoadOpusAreas, "Opus"),
    Row("PCBOARD", nullptr, "PCBoard"),
    Row("PORTAL", LoadPortalAreas, "Portal"),
    Row("ProBoard", nullptr, "ProBoard"),
    Row("QFRONT", LoadQFrontAreas, "QFront"),
    Row("QUICKBBS", nullptr, "QuickBBS"),
    Row("RA-ECHO", LoadRaEchoAreas, "RA-Echo"),
    Row("RAECHO", LoadRaEchoAreas, "RA-Echo"),
    Row("RemoteAccess", nullptr, "RemoteAccess"),
    Row("SQUISH", LoadSquishAreas, "Squish"),
    KeyRow(0x15B7, LoadSquishAreas, "Squish"),
    Row("SUPERBBS", nullptr, "SuperBBS"),
    Row("Termail", LoadTerminateAreas, "Terminate"),
    Row("TMAIL", LoadTerminateAreas, "Terminate"),
    Row("TIMED", LoadTimedAreas, "timEd"),
    Row("TosScan", LoadTosScanAreas, "TosScan"),
    Row("WaterGate", LoadWaterGateAreas, "WaterGate"),
    Row("WMAIL", LoadWMailAreas, "WMail"),
    Row("XMAIL", LoadXMailAreas, "xMail"),
};

// The echo list is read by the area definitions themselves, so its key
// must never select a reader; and each key selects one row.
constexpr bool keys_are_unique() {
  for (size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].key == keyword_crc("ECHOLIST")) return false;
    for (size_t j = i + 1; j < kRows.size(); ++j)
      if (kRows[i].key == kRows[j].key) return false;
  }
  return true;
}
static_assert(keys_are_unique());

}  // namespace

const ForeignReaderRow* ForeignReaderRows(size_t* count) {
  if (count) *count = kRows.size();
  return kRows.data();
}

const ForeignReaderRow* FindForeignReader(uint16_t key) {
  for (const ForeignReaderRow& row : kRows)
    if (row.key == key) return &row;
  return nullptr;
}

bool DispatchAreaFile(AreaFileReader& context, uint16_t key, char* arguments) {
  YTRACK("DispatchAreaFile");
  const ForeignReaderRow* row = FindForeignReader(key);
  if (!row) return false;
  if (!row->reader) {
    ConfigError("\n* AREAFILE: reading the areas of %s is not supported in this build.", row->program);
    return false;
  }
  char none[1] = "";
  row->reader(context, arguments ? arguments : none);
  return true;
}

void ReadForeignAreaFile(uint16_t key, char* arguments) {
  if (!g_config) return;
  AreaFileReader& context = area_file_reader();
  context.load_settings(*g_config, run_options().quiet);
  DispatchAreaFile(context, key, arguments);
  context.store_settings(*g_config);
}

void InstallForeignReaders() { SetAreaFileDispatch(ReadForeignAreaFile); }
