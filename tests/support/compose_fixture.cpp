/*
 * Builds and clears the state that composition tests share, on top of what ConfigTest provides.
 * SetUp needs the base class to have created g_config first; it then fills in directories and an
 * address, builds the global area catalog and writes the two records by hand. TearDown goes the
 * other way, releasing records and catalog while the configuration still exists. SetLines and Raw
 * work only on the record passed to them.
 */
#include "support/compose_fixture.h"

#include <cstdlib>

#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "yall/datetime.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

struct AreaSpec {
  uint32_t number;
  const char* echo;
  const char* description;
  uint32_t type;
  const char* aka;
};
const AreaSpec kAreas[] = {
    {kNetArea, "NETMAIL", "Private mail", kAreaNet, "2:5020/100.5"},
    {kEchoArea, "FIDO.CHAT", "Chat about everything", kAreaEcho, "2:5020/100.5"},
    {kOtherEchoArea, "FIDO.TECH", "Technical talk", kAreaEcho, "2:5020/100.5"},
    {kLocalArea, "LOCAL.NOTES", "Notes", kAreaLocal, "2:5020/100.5"},
    {kEmailArea, "EMAIL", "Internet mail", kAreaNet | kAreaEmail, "2:5020/100.5"},
};

// The month is stored from 0, so March goes in as 2, while the year goes in whole and not as years
// since 1900.
uint32_t seconds_of(int year, int month, int day, int hour, int minute) {
  ytm t;
  t.tm_year = year;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return static_cast<uint32_t>(tm_to_seconds(&t));
}

}  // namespace

void ComposeTest::SetUp() {
  ConfigTest::SetUp();
  const std::string home = dir_.path() + "/";
  copy_bounded(g_config->template_dir, home.c_str(), sizeof g_config->template_dir);
  copy_bounded(g_config->random_text_dir, home.c_str(), sizeof g_config->random_text_dir);
  AkaEntry& aka = g_config->aka_list.append();
  aka.address.set("2:5020/100.5");
  copy_bounded(aka.domain, "fidonet", sizeof aka.domain);

  CreateAreaCatalog();
  for (const AreaSpec& spec : kAreas) {
    Area* a = new Area(new SepArea);
    a->driver->names.Build(spec.echo, spec.description, "");
    a->driver->number = spec.number;
    a->driver->type = spec.type;
    a->driver->aka.set(spec.aka);
    a->context = YCALLOC(AreaContext, 1);
    // The driver's names, number, type and address are in place before the context is initialised.
    // The user name is written afterwards, so it stands whatever the initialisation put there.
    InitAreaContext(*a);
    copy_bounded(a->context->username, "Carl Cooper", sizeof a->context->username);
    g_area_catalog->AppendArea(a);
  }

  message_.reset(NewMsgRecord());
  MsgRecord& m = *message_;
  copy_bounded(m.by, "Carl Cooper", sizeof m.by);
  copy_bounded(m.to, "Anna Berg", sizeof m.to);
  copy_bounded(m.subject, "Re: Sunday walk", sizeof m.subject);
  m.orig.set("2:5020/100.5");
  m.dest.set("2:5030/7");
  m.written = seconds_of(2026, 3, 16, 21, 45);

  source_.reset(NewMsgRecord());
  MsgRecord& s = *source_;
  copy_bounded(s.by, "Anna Berg", sizeof s.by);
  copy_bounded(s.to, "Carl Cooper", sizeof s.to);
  copy_bounded(s.subject, "Sunday walk", sizeof s.subject);
  s.orig.set("2:5030/7");
  copy_bounded(s.orig_domain, "fidonet", sizeof s.orig_domain);
  s.dest.set("2:5020/100.5");
  s.written = seconds_of(2026, 3, 15, 8, 9);
}

void ComposeTest::TearDown() {
  message_.reset();
  source_.reset();
  DestroyAreaCatalog();
  ConfigTest::TearDown();
}

// The lookup result is dereferenced unchecked, so number must be one of those in kAreas.
Area& ComposeTest::area(uint32_t number) const { return *g_area_catalog->AreaById(number); }

void ComposeTest::SetLines(MsgRecord& msg, const std::vector<LineSpec>& lines) {
  FreeMsgLines(msg.lines);
  msg.lines = nullptr;
  if (msg.visible) checked_free(msg.visible);
  // The extra zeroed entry leaves a null after the last line; without lines the array is just that
  // null. The entries point at the nodes of msg.lines, which is why only the array itself is freed
  // above.
  msg.visible = static_cast<MsgLine**>(checked_calloc(lines.size() + 1, sizeof(MsgLine*), __FILE__, __LINE__));
  MsgLine* last = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    last = AppendTextLine(last, lines[i].text.c_str());
    last->type = lines[i].type;
    last->kind = lines[i].kind;
    // Only the first round sets the head; later nodes are reached through the list.
    if (!msg.lines) msg.lines = last;
    msg.visible[i] = last;
  }
  msg.visible_count = static_cast<int32_t>(lines.size());
}

std::string ComposeTest::Raw(const MsgRecord& msg) {
  std::string out = msg.txt ? msg.txt : "";
  for (char& c : out)
    if (c == '\r') c = '|';
  return out;
}
