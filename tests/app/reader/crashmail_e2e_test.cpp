// The reader's delete and move against Debian's crashmail tosser, on bases
// it knows as its own areas:
//  - the middle message of a three-message thread in a *.MSG echo area is
//    deleted: crashmail's scan still exports the other two, and their reply
//    links (which crashmail leaves as they are) point at each other;
//  - a message moved from a JAM echo area into the *.MSG one is exported
//    by crashmail from the *.MSG area, and the JAM area no longer has it
//    (crashmail exports nothing from there; reopened, the area shows it
//    marked deleted, or not at all with the erase-deleted switch).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/area/area_context.h"
#include "app/area/area_fixture.h"
#include "app/area/area_list.h"
#include "app/reader/copy_msgs.h"
#include "app/reader/delete_msg.h"
#include "app/reader/batch_keys.h"
#include "app/reader/reader_loop.h"
#include "app/scan/current_area.h"
#include "app/text/message_io.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/menus.h"
#include "support/crashmail.h"
#include "support/fidobuilder.h"
#include "support/jambuilder.h"
#include "support/pktreader.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/window_fixture.h"
#include "ymb3/drivers.h"
#include "ymb3/jam.h"
#include "ymb3/jam_layout.h"

namespace {

enum : uint32_t { kMsgEcho = 1, kJamEcho = 2 };
constexpr uint16_t kFidoLocal = 0x0100;
constexpr uint32_t kJamLocal = 0x00000001u;

class CrashmailE2E : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    if (CrashmailTree::Program().empty())
      GTEST_SKIP() << "crashmail is not installed (Debian package crashmail); the end-to-end test needs it";
    MsgBaseStartValues start;
    start.msg_user_number = 0;
    start.user_file_dir = dir_.path().c_str();
    StartMsgBaseFormats(kFormatFts, "", start);
    platform::make_directory(tree_.root() + "/msgecho");
    tree_.SetNetmail("MSG", tree_.root() + "/netmail");
    platform::make_directory(tree_.root() + "/netmail");
    tree_.AddArea("TEST.MSG", "MSG", tree_.root() + "/msgecho");
    tree_.AddArea("TEST.JAM", "JAM", tree_.root() + "/jamecho");

    CreateAreaCatalog();
    InstallAreaSelector();
    struct Row {
      uint32_t number, format;
      const char* echo;
      std::string path;
    };
    for (const Row& r : {Row{kMsgEcho, kFormatFts, "TEST.MSG", tree_.root() + "/msgecho/"},
                         Row{kJamEcho, kFormatJam, "TEST.JAM", tree_.root() + "/jamecho"}}) {
      Area* a = NewArea(r.format);
      a->driver->names.Build(r.echo, r.echo, r.path.c_str());
      a->driver->number = r.number;
      a->driver->format = r.format;
      a->driver->type = kAreaEcho;
      a->driver->aka.set("2:5020/9999");
      g_area_catalog->AppendArea(a);
    }
    window_test::reset_windows();
    window_test::pattern_screen(25, 80);
    platform::set_key_source(&quiet_);
    ResetMenuChoices();
    // The move's question on an unsent message is answered yes.
    shown_.set("Y");
  }
  void TearDown() override {
    reader_state() = ReaderState{};
    if (g_area_catalog) DestroyAreaList();
    ShutdownMsgBaseFormats();
    platform::set_key_source(nullptr);
    window_test::reset_windows();
    AreaTest::TearDown();
  }

  Area& At(uint32_t number) { return *g_area_catalog->AreaById(number); }
  Area& Open(uint32_t number) {
    SetCurrentAreaById(number);
    Area& a = At(number);
    OpenArea(a);
    LoadAreaContext(a, 0);
    return a;
  }
  MsgRecordPtr Header(Area& a, uint32_t number) {
    MsgRecordPtr m = NewRecord();
    EXPECT_EQ(ReadMessageHeader(a, *m, number), 1) << number;
    return m;
  }
  // Every message crashmail's scan exported, from all its packets.
  std::vector<pktfixture::ReadMessage> Scan() {
    EXPECT_EQ(tree_.Scan(), 0) << tree_.output();
    std::vector<pktfixture::ReadMessage> out;
    for (const std::string& file : tree_.ExportedPackets()) {
      pktfixture::ReadHeader header;
      std::vector<pktfixture::ReadMessage> messages;
      std::string error;
      EXPECT_TRUE(pktfixture::ReadPacket(TempDir::read(file), header, messages, &error)) << file << ": " << error;
      out.insert(out.end(), messages.begin(), messages.end());
    }
    return out;
  }
  static std::vector<std::string> Subjects(const std::vector<pktfixture::ReadMessage>& messages) {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.subject);
    std::sort(out.begin(), out.end());
    return out;
  }

  void MoveFromJamAndScan();

  CrashmailTree tree_;
  platform::ScriptedKeySource script_;
  QuietKeys quiet_{script_};
  ShownAnswers shown_{script_};
};

TEST_F(CrashmailE2E, DeletingTheMiddleOfAThreadLeavesTheOtherTwoLinkedAndExported) {
  // 1.msg is crashmail's high-water mark: the thread starts at 2.
  struct File {
    uint16_t number, reply_to, next_reply;
    const char* subject;
  };
  for (const File& f : {File{2, 0, 3, "Start"}, File{3, 2, 4, "Middle"}, File{4, 3, 0, "End"}}) {
    fidofixture::Message m;
    m.from = "Test User", m.to = "All", m.subject = f.subject;
    m.orig_net = 5020, m.orig_node = 9999;
    m.reply_to = f.reply_to, m.next_reply = f.next_reply;
    m.attribute = kFidoLocal;
    m.text = std::string("\001MSGID: 2:5020/9999 0000000") + std::to_string(f.number) + "\rText of " + f.subject + ".\r";
    jamfixture::write_file(tree_.root() + "/msgecho/" + std::to_string(f.number) + ".msg", fidofixture::Bytes(m));
  }
  Area& area = Open(kMsgEcho);
  ASSERT_EQ(area.msgnos.count, 3);
  MsgRecordPtr middle = Header(area, 3);
  DeleteMsg(area, *middle, 1);
  CloseArea(area);
  EXPECT_FALSE(file_exists((tree_.root() + "/msgecho/3.msg").c_str()));

  const std::vector<pktfixture::ReadMessage> exported = Scan();
  EXPECT_EQ(Subjects(exported), (std::vector<std::string>{"End", "Start"})) << tree_.LogText();

  // After crashmail's scan (which marked them sent) the two still link.
  Area& again = Open(kMsgEcho);
  ASSERT_EQ(again.msgnos.count, 2);
  MsgRecordPtr start = Header(again, 2), end = Header(again, 4);
  EXPECT_EQ(start->reply_first, 4u);
  EXPECT_EQ(end->reply_to, 2u);
  EXPECT_TRUE(start->attr.has(kAttrSnt));
  EXPECT_TRUE(end->attr.has(kAttrSnt));
}

// The JAM source and the move of its one message into the *.MSG area; then
// crashmail's scan exports it from there (and nothing from the JAM area).
void CrashmailE2E::MoveFromJamAndScan() {
  jamfixture::Base base;
  jamfixture::Message j;
  j.attribute = kJamTypeEcho | kJamLocal;
  j.date_written = 1700000000u;
  j.subfields = {{kJamSenderName, "Test User"}, {kJamReceiverName, "All"}, {kJamSubject, "Moved along"},
                 {kJamOAddress, "2:5020/9999"}, {kJamMsgId, "2:5020/9999 12345678"}};
  j.text = "Text that moved.\r";
  base.add(j);
  base.write(tree_.root() + "/jamecho");
  // The *.MSG area has crashmail's high-water mark, so the message moved
  // in is numbered 2 and exported.
  fidofixture::Message mark;
  mark.attribute = kFidoLocal;
  jamfixture::write_file(tree_.root() + "/msgecho/1.msg", fidofixture::Bytes(mark));

  Area& source = Open(kJamEcho);
  ASSERT_EQ(source.msgnos.count, 1);
  source.context->copy_direct = 1;
  copy_bounded(source.context->copy_area_target, "TEST.MSG", sizeof source.context->copy_area_target);
  MsgRecordPtr current = Header(source, source.msgnos.NumberAt(1));
  reader_state().msg = current.get();
  reader_state().reading_area = kJamEcho;
  script_.push(0, 'M', 0);
  CopyMsgs(*current);
  EXPECT_EQ(source.msgnos.count, 0);
  CloseArea(source);

  const std::vector<pktfixture::ReadMessage> exported = Scan();
  ASSERT_EQ(exported.size(), 1u) << tree_.output() << tree_.LogText();
  EXPECT_EQ(exported[0].subject, "Moved along");
  EXPECT_EQ(exported[0].text.rfind("AREA:TEST.MSG\r", 0), 0u) << exported[0].text;
  EXPECT_NE(exported[0].text.find("Text that moved.\r"), std::string::npos);
}

// A JAM delete keeps the header, marked deleted, until the base is packed:
// reopened, the area shows the number with the DEL attribute, unless the
// erase-deleted switch drops it from the index as well.
TEST_F(CrashmailE2E, AMessageMovedFromJamToMsgIsExportedFromThere) {
  MoveFromJamAndScan();
  Area& jam = Open(kJamEcho);
  ASSERT_LE(jam.msgnos.count, 1);
  if (jam.msgnos.count) {
    EXPECT_TRUE(Header(jam, jam.msgnos.NumberAt(1))->attr.has(kAttrDel));
  }
}

TEST_F(CrashmailE2E, WithErasedDeletesTheJamAreaNoLongerListsAMovedMessage) {
  JamExit();
  JamInit(true);
  MoveFromJamAndScan();
  Area& jam = Open(kJamEcho);
  EXPECT_EQ(jam.msgnos.count, 0);
}

}  // namespace
