/*
 * Sets up a small set of message areas in a temporary directory so that tests can run the real
 * compose, save and delete code on them. SetUp builds the configuration, area list, screen and
 * hooks; a test then writes a base with Fill, opens it with Enter and reads from it with Source or
 * Header. Source depends on the current area that Enter chose, while Header takes an area number
 * and can look into another base. Much of this state is global, so TearDown resets it for the next
 * test.
 */
#include "app/compose/maker_fixture.h"

#include "app/compose/edit_loop.h"
#include "app/compose/maker.h"
#include "app/config/editor_settings.h"
#include "app/reader/delete_msg.h"
#include "app/reader/position.h"
#include "app/scan/current_area.h"
#include "app/text/message_io.h"
#include "yall/keyboard.h"
#include "yall/paths.h"
#include "yall/window_fixture.h"
#include "ymb3/fido.h"
#include "ymb3/jam_layout.h"

// Static because the pre-edit hook is a plain function without a test object; SetUp puts it back
// to kComposeEdit.
int MakerTest::pre_edit_answer = kComposeEdit;

namespace {

struct AreaRow {
  uint32_t number;
  const char* echo;
  uint32_t format;
  uint32_t type;
};
// SetUp appends the areas in this order, so a new row belongs at the end with the next number.
const AreaRow kRows[] = {
    {kJamNet, "NETMAIL", kFormatJam, kAreaNet},
    {kJamEcho, "FIDO.CHAT", kFormatJam, kAreaEcho},
    {kJamOtherEcho, "FIDO.TECH", kFormatJam, kAreaEcho},
    {kJamLocal, "LOCAL.NOTES", kFormatJam, kAreaLocal},
    {kFidoNet, "FIDONET", kFormatFts, kAreaNet},
};

int scripted_pre_edit(int32_t, MsgRecord&) { return MakerTest::pre_edit_answer; }

ftn_node_address address_of(const char* text) {
  ftn_node_address a;
  a.set(text);
  return a;
}

}  // namespace

void MakerTest::SetUp() {
  AreaTest::SetUp();
  FidoInit(nullptr, false, false, 0, home().c_str());
  AddAka("2:5020/100");
  copy_bounded(g_config->aka_list[0].domain, "fidonet", sizeof g_config->aka_list[0].domain);
  UserName& user = g_config->user_names.append();
  copy_bounded(user.name, "Test User", sizeof user.name);
  user.address.set("2:5020/100");
  g_config->disp_margin = 79;
  g_config->zonegate = 0;  // no zone-gate question
  g_editor_settings->options2 &= static_cast<uint8_t>(~kEditAskSave);
  copy_bounded(g_config->template_dir, home().c_str(), sizeof g_config->template_dir);

  CreateAreaCatalog();
  InstallAreaSelector();
  for (const AreaRow& row : kRows) {
    Area* a = NewArea(row.format);
    const std::string base = path(row.echo);
    // A *.MSG area is a directory with a file per message and must exist before Fill writes into
    // it; a JAM path is only the stem of its files.
    if (row.format != kFormatJam) make_dir(base.c_str());
    a->driver->names.Build(row.echo, row.echo, base.c_str());
    a->driver->number = row.number;
    a->driver->format = row.format;
    a->driver->type = row.type;
    a->driver->aka.set("2:5020/100");
    g_area_catalog->AppendArea(a);
  }

  window_test::reset_windows();
  window_test::pattern_screen(25, 80);
  platform::set_key_source(&guard_);
  ClearStuffedKeys();
  reading_state() = ReadingState{};
  // The defaults come first, as assigning them later would wipe out the two hooks set below.
  maker_hooks() = MakerHooks{};
  maker_hooks().pre_edit_menu = scripted_pre_edit;
  maker_hooks().delete_answered = DeleteInReadingDirection;
  edit_loop_hooks() = EditLoopHooks{};
  compose_state() = ComposeState{};
  pre_edit_answer = kComposeEdit;
  source_ = NewRecord();
}

void MakerTest::TearDown() {
  source_.reset();
  DestroyAreaList();
  FidoExit();
  maker_hooks() = MakerHooks{};
  edit_loop_hooks() = EditLoopHooks{};
  compose_state() = ComposeState{};
  ClearStuffedKeys();
  // guard_ is a member of the test object, so the key source must let go of it before the object
  // is destroyed.
  platform::set_key_source(nullptr);
  window_test::reset_windows();
  AreaTest::TearDown();
}

// The number must be one from kRows, because the looked-up pointer is dereferenced directly.
Area& MakerTest::area(uint32_t number) const { return *g_area_catalog->AreaById(number); }

void MakerTest::Fill(uint32_t number, const std::vector<TestMsg>& messages) {
  const Area& a = area(number);
  if (a.driver->format == kFormatJam) {
    jamfixture::Base base;
    for (const TestMsg& t : messages) {
      jamfixture::Message j;
      // Net is tested before echo, and a type with neither bit counts as local.
      j.attribute = a.driver->type & kAreaNet ? kJamTypeNet : a.driver->type & kAreaEcho ? kJamTypeEcho : kJamTypeLocal;
      j.attribute |= t.jam_attribute;
      j.reply_to = t.reply_to;
      j.reply_1st = t.reply_first;
      j.reply_next = t.reply_next;
      j.date_written = 0x60000000u;
      j.subfields = {{kJamSenderName, t.from}, {kJamReceiverName, t.to}, {kJamSubject, t.subject},
                     {kJamOAddress, t.orig}, {kJamDAddress, t.dest}};
      if (*t.msgid) j.subfields.push_back({kJamMsgId, t.msgid});
      j.text = t.text;
      base.add(j);
    }
    base.write(a.driver->path());
    return;
  }
  for (size_t i = 0; i < messages.size(); ++i) {
    const TestMsg& t = messages[i];
    fidofixture::Message m;
    m.from = t.from;
    m.to = t.to;
    m.subject = t.subject;
    const ftn_node_address o = address_of(t.orig), d = address_of(t.dest);
    m.orig_zone = o.zone, m.orig_net = o.net, m.orig_node = o.node, m.orig_point = o.point;
    m.dest_zone = d.zone, m.dest_net = d.net, m.dest_node = d.node, m.dest_point = d.point;
    // This format takes two of the links, cut to 16 bits; reply_next and jam_attribute have no
    // effect here.
    m.reply_to = static_cast<uint16_t>(t.reply_to);
    m.next_reply = static_cast<uint16_t>(t.reply_first);
    m.text = std::string(*t.msgid ? std::string("\x01MSGID: ") + t.msgid + "\r" : "") + t.text;
    // File names count from 1, so messages[0] becomes 1.msg and reply links in a test can name
    // messages by their place in the list.
    jamfixture::write_file(std::string(a.driver->path()) + "/" + std::to_string(i + 1) + ".msg", fidofixture::Bytes(m));
  }
}

Area& MakerTest::Enter(uint32_t number, uint32_t msgno) {
  guard_.dry_reads = 0;  // the first unscripted answer is Esc again
  SetCurrentAreaById(number);
  Area& a = area(number);
  OpenArea(a);
  LoadAreaContext(a, 0);
  // The reader works with positions, so the message number is converted first; msgno 0 leaves the
  // position alone.
  if (msgno) SetReadingPosition(a, static_cast<uint32_t>(a.msgnos.PositionOf(msgno)));
  return a;
}

// Each call refills the same record, so a reference from an earlier call then shows the newer
// message.
MsgRecord& MakerTest::Source(uint32_t msgno) {
  EXPECT_EQ(ReadMessage(*CurrentArea(), *source_, msgno, 78, 0), 1);
  return *source_;
}

MsgRecordPtr MakerTest::Header(uint32_t number, uint32_t msgno) {
  Area& a = area(number);
  const bool was_open = a.driver->open_count > 0;
  if (!was_open) OpenArea(a);
  MsgRecordPtr m = NewRecord();
  EXPECT_EQ(ReadMessageHeader(a, *m, msgno), 1) << "message " << msgno;
  // Closes just what was opened here, so an area the test has entered stays open.
  if (!was_open) CloseArea(a);
  return m;
}

// Braces have no special meaning here: "{Esc}" would be pushed as five separate characters.
void MakerTest::Keys(const char* text) {
  for (const char* p = text; *p; ++p) script_.push(0, static_cast<uint8_t>(*p), 0);
}
