// The program words of AREAFILE lines and their readers: one row per
// accepted key, the key computed from the word's spelling (any case
// matches, since the key is that of the upper-cased word). Two programs
// are also known under a second key whose spelling is not known; any word
// with that checksum selects them.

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
#include "ycfg/ezycom_cfg.h"
#include "ycfg/fastecho.h"
#include "ycfg/fidopcb.h"
#include "ycfg/fmail.h"
#include "ycfg/gecho.h"
#include "ycfg/frontdoor.h"
#include "ycfg/imail.h"
#include "ycfg/intermail.h"
#include "ycfg/lora.h"
#include "ycfg/maximus.h"
#include "ycfg/me2.h"
#include "ycfg/opus.h"
#include "ycfg/pcboard_cfg.h"
#include "ycfg/portal.h"
#include "ycfg/proboard.h"
#include "ycfg/qfront.h"
#include "ycfg/quickbbs.h"
#include "ycfg/raecho.h"
#include "ycfg/remoteaccess.h"
#include "ycfg/squish_cfg.h"
#include "ycfg/superbbs.h"
#include "ycfg/terminate.h"
#include "ycfg/timed.h"
#include "ycfg/tosscan.h"
#include "ycfg/watergate.h"
#include "ycfg/wmail.h"
#include "ycfg/xmail.h"
#include "ycfg/framework.h"

namespace {

constexpr ForeignReaderRow Row(const char* word, ForeignReader reader) {
  return ForeignReaderRow{word, keyword_crc(word), reader};
}
constexpr ForeignReaderRow KeyRow(uint16_t key, ForeignReader reader) {
  return ForeignReaderRow{nullptr, key, reader};
}

constexpr std::array kRows{
    Row("AREAS.BBS", LoadAreasBbs),
    Row("AreasBBS", LoadAreasBbs),
    Row("AdeptXBBS", LoadAdeptXbbsAreas),
    Row("D'Bridge", LoadAreasOfDBridge),
    Row("DBRIDGE", LoadAreasOfDBridge),
    Row("DUTCHIE", LoadDutchieAreas),
    Row("Ezycom", LoadEzycomAreas),
    Row("FASTECHO", LoadFastEchoAreas),
    KeyRow(0x8007, LoadFastEchoAreas),
    Row("FIDOPCB", LoadFidoPcbAreas),
    Row("FMAIL", LoadFMailAreas),
    Row("FrontDoor", LoadFrontDoorAreas),
    Row("GEcho", LoadGEchoAreas),
    Row("IMAIL", LoadIMailAreas),
    Row("InterMail", LoadInterMailAreas),
    Row("LORABBS", LoadLoraAreas),
    Row("MAXIMUS", LoadMaximusAreas),
    Row("ME2", LoadMe2Areas),
    Row("OPUS", LoadOpusAreas),
    Row("PCBOARD", LoadPcboardAreas),
    Row("PORTAL", LoadPortalAreas),
    Row("ProBoard", LoadProBoardAreas),
    Row("QFRONT", LoadQFrontAreas),
    Row("QUICKBBS", LoadQuickBbsAreas),
    Row("RA-ECHO", LoadRaEchoAreas),
    Row("RAECHO", LoadRaEchoAreas),
    Row("RemoteAccess", LoadRemoteAccessAreas),
    Row("SQUISH", LoadSquishAreas),
    KeyRow(0x15B7, LoadSquishAreas),
    Row("SUPERBBS", LoadSuperBbsAreas),
    Row("Termail", LoadTerminateAreas),
    Row("TMAIL", LoadTerminateAreas),
    Row("TIMED", LoadTimedAreas),
    Row("TosScan", LoadTosScanAreas),
    Row("WaterGate", LoadWaterGateAreas),
    Row("WMAIL", LoadWMailAreas),
    Row("XMAIL", LoadXMailAreas),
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
