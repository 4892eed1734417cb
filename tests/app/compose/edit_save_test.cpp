// The save of a composed message into real bases: the raw text written
// (control lines, trailer, character set), the tosser's export list and the
// exit-code bits; point-net addressing and the zone gate of netmail in a
// *.MSG area; the copy area; carbon copies, one message per recipient; a
// change saved over itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/carbon.h"
#include "app/compose/edit_loop.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/editor_settings.h"
#include "app/core/run_values.h"
#include "app/scan/current_area.h"
#include "edit_fixture.h"
#include "yall/services.h"
#include "yall/strutil.h"

namespace {

using Lines = std::vector<std::string>;

class ComposedSaveTest : public EditLoopTest {
 protected:
  void SetUp() override {
    EditLoopTest::SetUp();
    g_editor_settings->options &= static_cast<uint8_t>(~kEditBuiltin);
  }
  // Enters the area and prepares a new message in it.
  void Start(int index, const char* subject = "Plans") {
    Area& a = Enter(index);
    copy_bounded(a.context->origin, "Home of Carl", sizeof a.context->origin);
    PrepareNew(subject);
    SetTemplate("@position\n");
  }
  // The editor writes body (printf format, "\n" line ends) and keeps the
  // trailer lines of the file; the message is saved when the loop says so.
  int32_t EditAndSave(const std::string& body) {
    SetEditorScript("{ printf '" + body + "'; grep -e '^---' -e '^ [*] Origin' \"$1\"; } > \"$1.new\"; mv \"$1.new\" \"$1\"");
    const int32_t result = Edit();
    if (result == kComposeSave) SaveComposedMsg(args_.mode, *message_);
    return result;
  }
};

TEST_F(ComposedSaveTest, AnEchoMessageIsSavedWithItsControlLinesAndTrailerAndListedForTheTosser) {
  Start(kChat);
  ASSERT_EQ(EditAndSave("Hello All,\\n\\nSee you.\\n"), kComposeSave);
  EXPECT_EQ(SavedText(kChat, 1),
            "^AMSGID: 2:5020/100.5@fidonet SERIAL|Hello All,||See you.||--- Yelvar/LNX 3.0.0|"
            " * Origin: Home of Carl (2:5020/100.5)|");
  EXPECT_EQ(exit_code, 4);
  EXPECT_EQ(unsent_saved[2], 1);
  EXPECT_EQ(FileLines("exported.lst"), Lines{"FIDO.CHAT"});
}

TEST_F(ComposedSaveTest, NetmailFromAPointIsStoredWithItsPointNetAndGoesThroughTheZoneGate) {
  g_config->aka_list[0].aka_number = 22222;
  g_config->zonegate = 1;
  struct Case {
    const char* label;
    bool crash;
    const char* want_stored_dest;
  };
  const Case cases[] = {{"gated", false, "2:2/1"}, {"crash goes direct", true, "1:100/200"}};
  uint32_t number = 1;  // the first message of an empty *.MSG area is 2
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Start(kNetmail);
    message_->dest.set("1:100/200");
    if (c.crash) message_->attr.set(kAttrCra);
    ASSERT_EQ(EditAndSave("Hi Bob.\\n"), kComposeSave);
    ++number;
    EditRecord saved = SavedHeader(kNetmail, number);
    char text[64];
    EXPECT_STREQ(saved->oorig.print(text, nullptr, 0), "2:22222/5");
    EXPECT_STREQ(saved->odest.print(text, nullptr, 0), c.want_stored_dest);
    EXPECT_EQ(SavedText(kNetmail, number),
              "^AINTL 1:100/200 2:5020/100|^AMSGID: 2:5020/100.5@fidonet SERIAL|Hi Bob.|--- Yelvar/LNX 3.0.0|");
    CloseArea(area(kNetmail));
  }
  EXPECT_EQ(exit_code, 2);
  EXPECT_EQ(unsent_saved[1], 2);
  EXPECT_EQ(FileLines("exported.lst"), Lines{"NETMAIL"});
}

TEST_F(ComposedSaveTest, TheCopyAreaGetsACopyWithTheAreaLineButNotOfAChange) {
  copy_bounded(g_config->copy_area, "LOCAL", sizeof g_config->copy_area);
  Start(kChat);
  ASSERT_EQ(EditAndSave("Kept twice.\\n"), kComposeSave);
  EXPECT_EQ(Count(kChat), 1u);
  EXPECT_EQ(Count(kLocal), 1u);
  EXPECT_EQ(SavedText(kLocal, 1),
            "^AAREA:FIDO.CHAT|^AMSGID: 2:5020/100.5@fidonet SERIAL|Kept twice.||--- Yelvar/LNX 3.0.0|"
            " * Origin: Home of Carl (2:5020/100.5)|");
  EXPECT_EQ(CurrentArea(), &area(kChat));
  EXPECT_GT(area(kChat).driver->open_count, 0);
  EXPECT_STREQ(area(kChat).context->origin, "Home of Carl");  // the settings survive the reopen

  // The message changed and saved over itself: no further copy.
  message_->attr.clear(kAttrNwm);
  args_.mode = kComposeChange;
  args_.result = kComposeEdit;
  snapshot_->attr = message_->attr;
  ASSERT_EQ(EditAndSave("Changed.\\n"), kComposeSave);
  EXPECT_EQ(Count(kChat), 1u);
  EXPECT_EQ(Count(kLocal), 1u);
  EXPECT_EQ(SavedText(kChat, 1),
            "^AMSGID: 2:5020/100.5@fidonet SERIAL|Changed.||--- Yelvar/LNX 3.0.0| * Origin: Home of Carl (2:5020/100.5)|");
}

TEST_F(ComposedSaveTest, CrosspostLinesFromTheEditorBecomeTargetsAndTheExportCharsetIsDeclared) {
  Start(kChat);
  copy_bounded(area(kChat).context->export_charset, "LATIN-1", sizeof area(kChat).context->export_charset);
  ASSERT_EQ(EditAndSave("XC: FIDO.* #LOCAL\\nFor all.\\n"), kComposeSave);
  ASSERT_EQ(args_.crosspost_count, 2);
  EXPECT_TRUE(args_.crosspost_pending);
  EXPECT_EQ(args_.crosspost[0], kTech);
  EXPECT_EQ(args_.crosspost[1], kLocal);
  // No translation table for the pair: the text is declared in the local set.
  EXPECT_EQ(SavedText(kChat, 1),
            "^AMSGID: 2:5020/100.5@fidonet SERIAL|^ACHRS: IBMPC 2|* Crossposted in FIDO.CHAT|"
            "* Crossposted in FIDO.TECH|For all.||--- Yelvar/LNX 3.0.0| * Origin: Home of Carl (2:5020/100.5)|");
}

TEST_F(ComposedSaveTest, AUtf8ExportCharsetEncodesTheTextAndDeclaresIt) {
  Start(kChat);
  copy_bounded(area(kChat).context->export_charset, "UTF-8", sizeof area(kChat).context->export_charset);
  ASSERT_EQ(EditAndSave("Gr\x81\xE1" "e, J\x94rg!\\n"), kComposeSave);
  EXPECT_EQ(SavedText(kChat, 1),
            "^AMSGID: 2:5020/100.5@fidonet SERIAL|^ACHRS: UTF-8 4|Gr\xC3\xBC\xC3\x9F" "e, J\xC3\xB6rg!||--- Yelvar/LNX 3.0.0|"
            " * Origin: Home of Carl (2:5020/100.5)|");
}

bool AlwaysCopies(MsgRecord&) { return true; }
void LookUpDan(MsgRecord&, ftn_node_address& address, char* name, int, const char*) {
  address.set("2:5030/9");
  copy_bounded(name, "Dan Dow", 128);
}

TEST_F(ComposedSaveTest, EveryCarbonCopyRecipientGetsAMessageOfHisOwn) {
  carbon_copy_hooks().ask = AlwaysCopies;
  carbon_copy_hooks().lookup = LookUpDan;
  Start(kNetmail);
  ASSERT_EQ(EditAndSave("CC: Dan\\nFor both of you.\\n"), kComposeSave);
  ASSERT_EQ(Count(kNetmail), 2u);
  EditRecord first = SavedHeader(kNetmail, 2);
  EditRecord second = SavedHeader(kNetmail, 3);
  EXPECT_STREQ(first->to, "Bob Smith");
  EXPECT_STREQ(second->to, "Dan Dow");
  char text[64];
  EXPECT_STREQ(second->odest.print(text, nullptr, 0), "2:5030/9");
  const std::string body = "^AMSGID: 2:5020/100.5@fidonet SERIAL|CC: Bob Smith, Dan Dow|For both of you.|--- Yelvar/LNX 3.0.0|";
  EXPECT_EQ(SavedText(kNetmail, 2), "^AINTL 2:5030/7 2:5020/100|^AFMPT 5|" + body);
  EXPECT_EQ(SavedText(kNetmail, 3), "^AINTL 2:5030/9 2:5020/100|^AFMPT 5|" + body);
  EXPECT_EQ(unsent_saved[1], 2);
}

}  // namespace
