// Moves between every pair of message-base formats that have a driver (each
// header variant on its own), taken from the driver registry: the message
// arrives with every header field the target can hold of what the source
// held (the same as the source's stored message saved into the target
// directly), the source deletes it, and a local sent message reaching a
// Squish area from another format is marked scanned.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/area/area_context.h"
#include "app/area/area_fixture.h"
#include "app/area/area_list.h"
#include "app/reader/copy_msgs.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/text/message_io.h"
#include "app/ui/menus.h"
#include "app/reader/batch_keys.h"
#include "support/driver_variants.h"
#include "support/pcboard_setup.h"
#include "yall/paths.h"
#include "yall/window_fixture.h"
#include "ymb3/drivers.h"

namespace {

using Variant = DriverVariant;
std::string Name(const Variant& v) { return DriverVariantName(v); }

constexpr uint32_t kWritten = 1699999980;  // a whole minute: the board bases keep "hh:mm"

// The fields compared, as text, so that a difference names its field.
std::vector<std::string> Fields(const MsgRecord& m) {
  msg_attribute_set attr = m.attr;
  attr.clear(kAttrScn);
  attr.clear(kAttrDel);
  std::vector<std::string> out = {std::string("by ") + m.by, std::string("to ") + m.to,
                                  std::string("subject ") + m.subject, "written " + std::to_string(m.written),
                                  "arrived " + std::to_string(m.arrived)};
  char a[64], b[64];
  out.push_back(std::string("orig ") + m.orig.print(a, nullptr, 0) + " dest " + m.dest.print(b, nullptr, 0));
  for (int bit = 0; bit < kAttrCount; ++bit)
    if (attr.has(static_cast<msg_attr>(bit))) out.push_back("attr " + std::to_string(bit));
  out.push_back(std::string("text ") + (m.txt ? m.txt : ""));
  return out;
}

class CopyFormatsTest : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    WritePcboardSetup(dir_);
    copy_bounded(g_config->hudson_dir, home().c_str(), sizeof g_config->hudson_dir);
    start_.msg_user_number = 3;
    start_.user_file_dir = dir_.path().c_str();
    start_.hudson_dir = start_.yelvbase_dir = dir_.path().c_str();
    start_.hudson_user_number = start_.yelvbase_user_number = 3;
    start_.ezycom_msgbase_dir = start_.ezycom_userbase_dir = dir_.path().c_str();
    start_.ezycom_user_number = 3;
    start_.pcboard_dir = dir_.path().c_str();
    start_.pcboard_user_number = 3;
    uint32_t formats = 0;
    for (const Variant& v : variants_) formats |= v.format;
    StartMsgBaseFormats(formats & ~static_cast<uint32_t>(kFormatJam), "", start_);
    g_config->copy_add_area_line = 0;

    CreateAreaCatalog();
    InstallAreaSelector();
    // Three areas of each variant: a source, a target and the target's
    // reference, which gets the source's message saved directly.
    uint32_t number = 0;
    for (const Variant& v : variants_) {
      for (const char* role : {"src", "dst", "ref"}) {
        Area* a = NewArea(v.format);
        ymo_area& d = *a->driver;
        const std::string name = Name(v) + role;
        std::string path = dir_.file(name);
        switch (v.row->location) {
          case AreaLocation::kDirectory:
            make_dir(path.c_str());
            path += "/";
            break;
          case AreaLocation::kBoard:
            d.board = ++boards_[v.format];
            path = std::to_string(d.board);
            break;
          case AreaLocation::kConference:
            d.board = boards_[v.format]++;
            break;
          default: break;
        }
        d.names.Build(("TEST." + name).c_str(), name.c_str(), path.c_str());
        d.number = ++number;
        d.format = v.format;
        d.type = kAreaEcho;
        d.aka.set("2:5020/100");
        g_area_catalog->AppendArea(a);
      }
    }
    window_test::reset_windows();
    window_test::pattern_screen(25, 80);
    platform::set_key_source(&quiet_);
    ResetMenuChoices();
  }
  void TearDown() override {
    reader_state() = ReaderState{};
    DestroyAreaList();
    ShutdownMsgBaseFormats();
    platform::set_key_source(nullptr);
    window_test::reset_windows();
    AreaTest::TearDown();
  }

  // Area number of a variant's role (0 src, 1 dst, 2 ref).
  uint32_t Number(size_t variant, int role) const { return static_cast<uint32_t>(variant * 3 + role + 1); }
  Area& At(uint32_t number) { return *g_area_catalog->AreaById(number); }

  // Saves a local sent message into the open area; its number.
  uint32_t SaveOne(Area& area) {
    MsgRecordPtr m = NewRecord();
    copy_bounded(m->by, "Anna Berg", sizeof m->by);
    copy_bounded(m->to, "Carl Dahl", sizeof m->to);
    copy_bounded(m->subject, "Moving day", sizeof m->subject);
    m->orig.set("2:5030/7");
    m->dest.set("2:5020/100");
    m->written = m->arrived = kWritten;
    m->attr.set(kAttrLoc);
    m->attr.set(kAttrSnt);
    m->attr.set(kAttrPvt);
    // Scanned already: Squish would take it for unsent, and the move ask.
    if (area.driver->format & kFormatSquish) m->attr.set(kAttrScn);
    SetRecordText(*m, "\001MSGID: 2:5030/7 12345678\rHello from the old base.\r");
    EXPECT_TRUE(SaveMessage(area, kSaveNew, *m));
    return m->msgno;
  }
  // The last message of an open area, as a copy reads it.
  MsgRecordPtr Last(Area& area) {
    MsgRecordPtr m = NewRecord();
    EXPECT_EQ(ReadMessage(area, *m, area.msgnos.NumberAt(area.msgnos.count), 78, kReadCopy), 1);
    return m;
  }

  std::vector<Variant> variants_ = StoringDriverVariants();
  std::map<uint32_t, uint32_t> boards_;
  MsgBaseStartValues start_;
  platform::ScriptedKeySource script_;
  QuietKeys quiet_{script_};
};

TEST_F(CopyFormatsTest, AMoveKeepsWhatTheTargetCanHold) {
  ASSERT_GE(variants_.size(), 2u);
  for (size_t s = 0; s < variants_.size(); ++s) {
    for (size_t t = 0; t < variants_.size(); ++t) {
      SCOPED_TRACE(Name(variants_[s]) + " to " + Name(variants_[t]));
      Area& source = At(Number(s, 0));
      Area& target = At(Number(t, 1));
      Area& reference = At(Number(t, 2));
      SetCurrentAreaById(Number(s, 0));
      OpenArea(source);
      LoadAreaContext(source, 0);
      const uint32_t number = SaveOne(source);
      ASSERT_NE(number, 0u);
      const int32_t before = source.msgnos.count;

      // The reference: the source's stored message saved into the target's
      // format directly.
      MsgRecordPtr stored = Last(source);
      const bool scanned = stored->attr.has(kAttrLoc) && stored->attr.has(kAttrSnt) &&
                           (variants_[t].format & kFormatSquish) && !(variants_[s].format & kFormatSquish);
      if (scanned) stored->attr.set(kAttrScn);
      OpenArea(reference);
      ClearReplyLinks(*stored);
      stored->attr.clear(kAttrDel);
      stored->board = reference.driver->board;
      ASSERT_TRUE(SaveMessage(reference, kSaveNew | kSaveApplication, *stored));
      MsgRecordPtr want = Last(reference);
      CloseArea(reference);

      source.context->copy_direct = 1;
      copy_bounded(source.context->copy_area_target, target.echoid(), sizeof source.context->copy_area_target);
      MsgRecordPtr current = NewRecord();
      ReadMessageHeader(source, *current, number);
      reader_state().msg = current.get();
      reader_state().reading_area = Number(s, 0);
      script_.push(0, 'M', 0);
      CopyMsgs(*current);
      EXPECT_EQ(source.msgnos.count, before - 1) << "the source lets it go";
      EXPECT_EQ(source.msgnos.PositionOf(number), 0);
      CloseArea(source);

      OpenArea(target);
      ASSERT_GT(target.msgnos.count, 0);
      MsgRecordPtr got = Last(target);
      EXPECT_EQ(Fields(*got), Fields(*want));
      EXPECT_STREQ(got->subject, "Moving day");
      EXPECT_NE(std::string(got->txt ? got->txt : "").find("Hello from the old base."), std::string::npos);
      // (A Squish source's own SCN goes along as it is.)
      if (!(variants_[s].format & kFormatSquish)) {
        EXPECT_EQ(got->attr.has(kAttrScn), scanned);
      }
      CloseArea(target);
    }
  }
}

}  // namespace
