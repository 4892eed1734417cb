/*
 * Builds and removes the ground each area-scan test stands on. SetUp points the configuration at
 * the test's own directory, then brings up the area list and the two message base drivers. The Add
 * methods write a real base to disk first, make an area that names it, and hand that area to
 * Append, which numbers it and puts it on the global list. The scans under test mark areas in
 * their state bits, and Scanned, PmScanned and Order read the same list back in its current order.
 */
#include "scan_fixture.h"

#include "app/config/config_globals.h"
#include "app/core/run_values.h"
#include "app/ui/idle_work.h"
#include "app/core/run_options.h"
#include "app/scan/current_area.h"
#include "app/scan/semaphores.h"
#include "support/fidobuilder.h"
#include "support/jambuilder.h"
#include "support/msgbase_settings.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/fido.h"
#include "ymb3/fido_layout.h"
#include "ymb3/jam.h"
#include "ymb3/jam_layout.h"

namespace {

// Both halves matter: a test may leave a queued key or a raised quit flag, and either would reach
// the next test through global state.
void ClearKeyboard() {
  ClearStuffedKeys();
  keyboard_state.quit = 0;
}

}  // namespace

// The order counts: g_config is filled only after SetupGlobals, and the drivers start only after
// the directories and user names are in place.
void ScanTest::SetUp() {
  platform::set_key_source(&keys_);
  SetupGlobals();
  const std::string home = dir_.path() + "/";
  copy_bounded(g_config->home_dir, home.c_str(), sizeof g_config->home_dir);
  copy_bounded(g_config->jam_dir, home.c_str(), sizeof g_config->jam_dir);
  copy_bounded(g_config->area_dir, home.c_str(), sizeof g_config->area_dir);
  // The list keeps the order the test builds, unless a test sorts it.
  g_config->scan_sort[0] = 0;
  CreateAreaCatalog();
  // Copied before the next call replaces the settings, so that TearDown can put the old ones back.
  saved_ = msgbase_settings;
  SetTestMsgBaseSettings(names_, 2);
  JamInit(false);
  FidoInit(nullptr, false, false, 0, home.c_str());
  ResetRunOptions();
  idle_hooks = IdleHooks{};
  semaphore_jobs = SemaphoreJobs{};
  arealist_search_text[0] = 0;
  ClearKeyboard();
  ClearCurrentArea();
}

// Undoes SetUp roughly backwards: the current area goes before the list that holds it, the drivers
// stop before their settings are restored, and the globals go after both.
void ScanTest::TearDown() {
  ClearCurrentArea();
  DestroyAreaCatalog();
  FidoExit();
  JamExit();
  msgbase_settings = saved_;
  ReleaseGlobals();
  ResetRunOptions();
  idle_hooks = IdleHooks{};
  semaphore_jobs = SemaphoreJobs{};
  ClearKeyboard();
  // keys_ is a member and dies with the fixture, so the console must not keep pointing at it.
  platform::set_key_source(nullptr);
}

bool ScanTest::exists(const std::string& name) const { return file_exists(path(name).c_str()); }

Area& ScanTest::Append(Area* area, uint8_t scan_flags, uint32_t type, uint32_t group) {
  ymo_area& d = *area->driver;
  // Both values come from the count before the area is added: the third area gets number 3 and
  // origin index 2.
  d.number = g_area_catalog->count + 1;
  d.origin_index = g_area_catalog->count;
  d.type = type;
  d.group = group;
  d.scan_flags = scan_flags;
  g_area_catalog->formats |= d.format;
  g_area_catalog->AppendArea(area);
  return *area;
}

Area& ScanTest::AddJam(const std::string& echo, const std::vector<TestMessage>& messages, uint32_t lastread,
                       uint8_t scan_flags, uint32_t type, uint32_t group) {
  jamfixture::Base base;
  for (const TestMessage& t : messages) {
    jamfixture::Message m;
    m.subfields = {{2, "Sender"}, {3, t.to}, {6, "Subject"}};
    m.text = "Text\r";
    if (t.read) m.attribute = kJamAttrRead;
    base.add(m);
  }
  // The record is keyed by the checksum of the lower-cased name, so the name here must stay the
  // same as user1_. With lastread 0 no record is written at all.
  if (lastread) base.add_lastread(jamfixture::crc_lower("Test User"), 0, lastread, lastread);
  base.write(path(echo));
  Area* area = NewArea(kFormatJam);
  area->driver->names.Build(echo.c_str(), "JAM area", path(echo).c_str());
  return Append(area, scan_flags, type, group);
}

Area& ScanTest::AddFido(const std::string& echo, const std::vector<TestMessage>& messages, uint32_t lastread,
                        uint8_t scan_flags, uint32_t type) {
  const std::string dir = path(echo);
  make_dir(dir.c_str());
  // Message files are numbered from 1, so messages[0] becomes 1.msg.
  for (size_t i = 0; i < messages.size(); ++i) {
    fidofixture::Message m;
    m.from = "Sender";
    m.to = messages[i].to;
    m.subject = "Subject";
    m.text = "Text\r";
    if (messages[i].read) m.attribute = kFidoAttrReceived;
    dir_.write(echo + "/" + std::to_string(i + 1) + ".msg", fidofixture::Bytes(m));
  }
  // Two bytes, low byte first: 300 (0x012C) is stored as 2C 01. A value above 65535 would lose its
  // upper bits. Unlike the JAM case, the file is written for 0 too.
  const std::string lastread_bytes{static_cast<char>(lastread & 0xFF), static_cast<char>(lastread >> 8)};
  dir_.write(echo + "/lastread", lastread_bytes);
  Area* area = NewArea(kFormatFts);
  area->driver->names.Build(echo.c_str(), "*.MSG area", dir.c_str());
  return Append(area, scan_flags, type, 0);
}

// A separator has no base on disk; its title takes the place where other areas have their echo id.
void ScanTest::AddSeparator(const std::string& title) {
  Area* area = NewArea(kFormatSeparator);
  area->driver->names.Build(title.c_str(), "", "");
  Append(area, 0, 0, 0);
}

std::vector<std::string> ScanTest::Scanned() const {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i)
    if (g_area_catalog->areas[i]->state & kAreaScanned) out.push_back(g_area_catalog->areas[i]->echoid());
  return out;
}

std::vector<std::string> ScanTest::PmScanned() const {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i)
    if (g_area_catalog->areas[i]->state & kAreaPmScanned) out.push_back(g_area_catalog->areas[i]->echoid());
  return out;
}

std::vector<std::string> ScanTest::Order() const {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) out.push_back(g_area_catalog->areas[i]->echoid());
  return out;
}

// Clears the whole state word, so the scanned and personal-mail marks go together; the list order
// and files on disk stay as they are.
void ScanTest::ForgetScans() {
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) g_area_catalog->areas[i]->state = 0;
}
