/*
 * Builds the surroundings of one edit test, prepares a message in them, runs the edit loop and
 * reads the outcome back from the bases or from files. SetUp fills the configuration, starts the
 * drivers and then creates the areas; TearDown goes the other way. A test calls Enter before
 * PrepareNew or SetTemplate, since both work on the current area and its loaded context.
 * PrepareNew ties the three records owned by the fixture to args_, which Edit hands to the loop
 * and from which it takes the result.
 */
#include "edit_fixture.h"

#include <regex>
#include <sstream>

#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/compose/carbon.h"
#include "app/compose/ctlinfo.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/editor_settings.h"
#include "app/core/run_values.h"
#include "app/scan/current_area.h"
#include "app/text/message_io.h"
#include "app/ui/menu_hooks.h"
#include "support/msgbase_settings.h"
#include "support/tempdir.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/fido.h"
#include "ymb3/jam.h"

namespace {

const platform::LocalTime kNow{2026, 5, 17, 14, 30, 0, 0};

struct AreaSpec {
  const char* echo;
  uint32_t format;
  uint32_t type;
};
// The order must match the index constants in the header, kChat = 0 to kLocal = 4. The area number
// runs one ahead of the index: NETMAIL has index 3 and number 4.
const AreaSpec kAreas[] = {
    {"FIDO.CHAT", kFormatJam, kAreaEcho},   {"FIDO.TECH", kFormatJam, kAreaEcho},
    {"OTHER.TALK", kFormatJam, kAreaEcho},  {"NETMAIL", kFormatFts, kAreaNet},
    {"LOCAL", kFormatJam, kAreaLocal},
};

}  // namespace

void EditLoopTest::SetUp() {
  ConfigTest::SetUp();
  clock_.set(kNow);
  platform::set_clock(&clock_);
  platform::set_key_source(&keys_);
  const std::string home = dir_.path() + "/";
  copy_bounded(g_config->jam_dir, home.c_str(), sizeof g_config->jam_dir);
  copy_bounded(g_config->area_dir, home.c_str(), sizeof g_config->area_dir);
  copy_bounded(g_config->template_dir, home.c_str(), sizeof g_config->template_dir);
  copy_bounded(g_config->sem_exportlist, "exported.lst", sizeof g_config->sem_exportlist);
  AkaEntry& aka = g_config->aka_list.append();
  aka.address.set("2:5020/100.5");
  copy_bounded(aka.domain, "fidonet", sizeof aka.domain);
  UserName& user = g_config->user_names.append();
  copy_bounded(user.name, "Carl Cooper", sizeof user.name);
  g_editor_settings->options2 &= static_cast<uint8_t>(~kEditAskSave);  // the save menu answers "save"
  g_config->disp_margin = 80;
  // Every line of the editor file ends hard unless a test asks for the
  // hard-return marker.
  g_editor_settings->options &= static_cast<uint8_t>(~kEditKeepReturns);  // as start-up leaves it for an 80-column screen

  // Taken before the test settings overwrite the global ones, so that TearDown can put them back
  // once both drivers have stopped.
  saved_settings_ = msgbase_settings;
  SetTestMsgBaseSettings(names_, 1);
  JamInit(false);
  FidoInit(nullptr, false, false, 0, home.c_str());

  CreateAreaCatalog();
  uint32_t number = 1;
  for (const AreaSpec& spec : kAreas) {
    Area* a = NewArea(spec.format);
    std::string base = path(spec.echo);
    // A *.MSG base is a directory with one file per message, so it has to exist first. For JAM the
    // same path is only the stem of the base's file names.
    if (spec.format == kFormatFts) make_dir(base.c_str());
    a->driver->names.Build(spec.echo, "Test area", base.c_str());
    a->driver->number = number++;
    a->driver->type = spec.type;
    a->driver->aka.set("2:5020/100.5");
    g_area_catalog->formats |= spec.format;
    g_area_catalog->AppendArea(a);
  }
  InstallAreaSelector();
  ClearCurrentArea();
  exit_code = 0;
  for (int& n : unsent_saved) n = 0;
  editing_message = false;
  // These are globals shared by all tests in the process; a hook or state left by an earlier one
  // would change how the loop runs here.
  compose_state() = ComposeState{};
  edit_loop_hooks() = EditLoopHooks{};
  carbon_copy_hooks() = CarbonCopyHooks{};
  menu_hooks = MenuHooks{};
  keyboard_state.quit = 0;

  message_.reset(NewMsgRecord());
  source_.reset(NewMsgRecord());
  snapshot_.reset(NewMsgRecord());
}

void EditLoopTest::TearDown() {
  message_.reset();
  source_.reset();
  snapshot_.reset();
  // Tests may leave areas open, so they are closed while the catalog and the drivers still exist.
  // The catalog is tested too, which lets this run when none was created.
  for (uint32_t i = 0; g_area_catalog && i < g_area_catalog->count; ++i) {
    Area* a = g_area_catalog->AreaByIndex(static_cast<int>(i));
    if (a->driver->open_count > 0) CloseArea(*a);
  }
  ClearCurrentArea();
  DestroyAreaCatalog();
  FidoExit();
  JamExit();
  msgbase_settings = saved_settings_;
  compose_state() = ComposeState{};
  edit_loop_hooks() = EditLoopHooks{};
  carbon_copy_hooks() = CarbonCopyHooks{};
  editing_message = false;
  keyboard_state.quit = 0;  // a test may leave it set for the suites after it
  exit_code = 0;
  for (int& n : unsent_saved) n = 0;
  // The key source and the clock are members of the fixture, so the platform must drop its
  // pointers before they are destroyed.
  platform::set_key_source(nullptr);
  platform::set_clock(nullptr);
  ConfigTest::TearDown();
}

Area& EditLoopTest::area(int index) const { return *g_area_catalog->AreaByIndex(index); }

// The name is set after the context is loaded, as loading could replace it. The area stays open
// until the test or TearDown closes it.
Area& EditLoopTest::Enter(int index, int32_t mode) {
  SelectAreaByIndex(*g_area_catalog, index);
  Area& a = area(index);
  OpenArea(a);
  LoadAreaContext(a, mode);
  copy_bounded(a.context->username, "Carl Cooper", sizeof a.context->username);
  return a;
}

void EditLoopTest::PrepareNew(const char* subject) {
  Area& a = *CurrentArea();
  MsgRecord& m = *message_;
  ClearMessage(m);
  copy_bounded(m.by, "Carl Cooper", sizeof m.by);
  const bool net = a.driver->type & kAreaNet;
  copy_bounded(m.to, net ? "Bob Smith" : "All", sizeof m.to);
  copy_bounded(m.subject, subject, sizeof m.subject);
  m.orig = a.context->aka.address;
  copy_bounded(m.orig_domain, "fidonet", sizeof m.orig_domain);
  if (net) m.dest.set("2:5030/7");
  m.written = static_cast<uint32_t>(current_seconds(nullptr));
  m.attr.set(kAttrNwm);
  m.attr.set(kAttrUns);
  m.attr.set(kAttrLoc);
  a.driver->new_msgno(m);
  // Copied last, so message and snapshot start with equal names, subject and attributes. A test
  // that changes the subject after this call therefore has a changed header, which keeps an
  // otherwise untouched message from being discarded.
  MsgRecord& s = *snapshot_;
  copy_bounded(s.by, m.by, sizeof s.by);
  copy_bounded(s.to, m.to, sizeof s.to);
  copy_bounded(s.subject, m.subject, sizeof s.subject);
  s.attr = m.attr;
  // Starting from empty arguments lets a test call this repeatedly in a loop without results of
  // the previous round leaking in. The pointers set below are borrowed from the fixture.
  args_ = ComposeEditArgs{};
  args_.mode = kComposeNew;
  args_.result = kComposeEdit;
  args_.message = message_.get();
  args_.source = source_.get();
  args_.snapshot = snapshot_.get();
}

// Going through /bin/sh means the script needs no execute permission. Each call overwrites the
// same script file, and the command text is replaced in the settings' string store at the index
// held in editor_command.
void EditLoopTest::SetEditorScript(const std::string& body) {
  const std::string script = dir_.write("editor.sh", body + "\n");
  const std::string command = "/bin/sh " + script + " @file @line";
  g_editor_settings->strings.ReplaceString(static_cast<int>(g_editor_settings->editor_command), command.c_str());
}

// The path goes into the loaded context of the current area, so a test that enters an area again
// sets its template again.
void EditLoopTest::SetTemplate(const std::string& text) {
  const std::string file = dir_.write("test.tpl", text);
  copy_bounded(CurrentArea()->context->template_file, file.c_str(), sizeof CurrentArea()->context->template_file);
}

int32_t EditLoopTest::Edit() {
  EditComposedMsg(args_);
  return args_.result;
}

// Opens the area only if it is closed and then closes it again, so an area the test holds open
// stays as it was. A message that cannot be loaded, or has no text, gives "(none)".
std::string EditLoopTest::SavedText(int index, uint32_t number) {
  Area& a = area(index);
  const bool was_open = a.driver->open_count > 0;
  if (!was_open) OpenArea(a);
  EditRecord m(NewMsgRecord());
  m->msgno = number;
  std::string out = a.driver->load_msg(*m) && m->txt ? m->txt : "(none)";
  if (!was_open) CloseArea(a);
  std::string shown;
  for (char c : out) {
    if (c == '\r')
      shown += '|';
    else if (c == '\001')
      shown += "^A";
    else
      shown += c;
  }
  // The serial differs from message to message, so its eight hex digits are masked: "MSGID:
  // 2:5020/100.5 0012ab34" becomes "MSGID: 2:5020/100.5 SERIAL".
  return std::regex_replace(shown, std::regex("(MSGID: [^ ]+) [0-9a-f]{8}"), "$1 SERIAL");
}

EditRecord EditLoopTest::SavedHeader(int index, uint32_t number) {
  Area& a = area(index);
  const bool was_open = a.driver->open_count > 0;
  if (!was_open) OpenArea(a);
  EditRecord m(NewMsgRecord());
  m->msgno = number;
  a.driver->load_hdr(*m);
  if (!was_open) CloseArea(a);
  return m;
}

uint32_t EditLoopTest::Count(int index) {
  Area& a = area(index);
  const bool was_open = a.driver->open_count > 0;
  if (!was_open) OpenArea(a);
  const uint32_t n = static_cast<uint32_t>(a.msgnos.count);
  if (!was_open) CloseArea(a);
  return n;
}

std::vector<std::string> EditLoopTest::FileLines(const std::string& name) const {
  std::vector<std::string> out;
  std::istringstream in(TempDir::read(path(name)));
  std::string line;
  // Splitting at LF leaves the CR of a CR LF ending on the line, so it is cut off: "a\r\n\r\nb\n"
  // gives "a", "" and "b".
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}
