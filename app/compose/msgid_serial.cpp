// The serials of message identifiers, increasing across runs.
//
// The file holds the highest serial used, as eight hexadecimal digits. It
// is read and rewritten under an exclusive share lock, so two programs of
// this system saving at the same moment take different serials. When the
// file cannot be used (no home directory, no write permission) the serial
// still increases within the run.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/compose/ctlinfo.h"
#include "app/config/config_globals.h"
#include "yall/datetime.h"
#include "yall/paths.h"
#include "yall/yfile.h"

namespace {

// How often a file held by another run is tried again, 10 ms apart.
constexpr int kBusyTries = 100;

uint32_t g_last_serial = 0;

bool parse_serial(const char* text, uint32_t& serial) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 16);
  if (end == text || value > 0xFFFFFFFFul) return false;
  serial = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

uint32_t NextMsgIdSerial() {
  uint32_t serial = static_cast<uint32_t>(current_seconds(nullptr));
  bool kept = false;
  char path[kPathBufSize];
  if (g_config && join_path(path, g_config->home_dir, kMsgIdSerialFile, sizeof path)) {
    yfile f;
    const int flags = platform::kOpenReadWrite | platform::kOpenBinary | platform::kOpenCreate;
    for (int i = 0; i < kBusyTries && f.open(path, flags, platform::kShareDenyAll) == -1; ++i) {
      if (f.status != platform::kStatusLocked) break;
      sleep_ms(10);
    }
    if (f.isopen()) {
      char text[16] = {};
      uint32_t used = 0;
      if (f.read_at(0, text, sizeof text - 1) > 0 && parse_serial(text, used) && serial <= used) serial = used + 1;
      std::snprintf(text, sizeof text, "%08lx\r\n", static_cast<unsigned long>(serial));
      kept = f.chsize(0) == 0 && f.write_at(0, text, std::strlen(text));
      kept = f.close() == 0 && kept;
    }
  }
  if (!kept && g_last_serial && serial <= g_last_serial) serial = g_last_serial + 1;
  g_last_serial = serial;
  return serial;
}
