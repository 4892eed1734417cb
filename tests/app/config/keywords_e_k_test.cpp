// The keywords from the event sounds to the keyboard keywords that store one
// value: each line, typed as a user types it, sets its field; the older
// forms reach the same fields; the ignored keywords change nothing; inside a
// group block the group-capable keywords store items instead.

#include <gtest/gtest.h>

#include <string>

#include "app/config/colour_defaults.h"
#include "app/config/group_block.h"
#include "support/config_fixture.h"
#include "yall/groupset.h"
#include "yall/stream_read.h"
#include "yall/yfile.h"

namespace {

// Checks single-value keywords along three routes: lines read from a file, checksums handed
// straight to the dispatcher, and lines inside a group block. The first two end in g_config, which
// the tables reach through small accessor functions. The third ends in the compiled group file,
// which has to be opened and a group selected before its items can be read back. Tests of what a
// later line changes read a second time without SetUp, so that the earlier state is still there.
class KeywordsEK : public ConfigTest {
 protected:
  // A fresh configuration that has read text as its main file.
  void run(const std::string& text) {
    // Lets the tables call run() once per row without values leaking from one row into the next.
    SetUp();
    write("y.cfg", text);
    read("y.cfg");
  }
};

TEST_F(KeywordsEK, TextFields) {
  struct Case {
    const char* lines;
    // Called after the row has been read, so it sees the current record. The cast gives each
    // lambda the exact return type of this pointer.
    const char* (*field)();
    const char* expected;
  } cases[] = {
      {"EZYCOMMSGPATH /fido/ezy\n", [] { return (const char*)g_config->ezycom_msgbase_dir; }, "/fido/ezy/"},
      {"EzycomUserPath  \\fido\\ezy\\users\\   ; a comment\n",
       [] { return (const char*)g_config->ezycom_userbase_dir; }, "/fido/ezy/users/"},
      {"MSGLASTREADNAME lastmsg\n", [] { return (const char*)g_config->msg_lastread_name; }, "lastmsg"},
      {"LASTREAD oldform\n", [] { return (const char*)g_config->msg_lastread_name; }, "oldform"},
      {"NODEUSERINDEXFILE /fido/nodelist/fidouser.lst\n", [] { return (const char*)g_config->fidouser_file; },
       "/fido/nodelist/fidouser.lst"},
      {"FILEEXTRA some text\n", [] { return (const char*)g_config->fextra_text; }, "some text"},
      {"PICTUREDIR /fido/gif\n", [] { return (const char*)g_config->gif_dir; }, "/fido/gif/"},
      {"YELVBASEPATH /fido/yb/\n", [] { return (const char*)g_config->yelvbase_dir; }, "/fido/yb/"},
      {"YELVBASEUSERPATH /fido/yb/users\n", [] { return (const char*)g_config->yelvbase_user_dir; },
       "/fido/yb/users/"},
      {"GLOBALPATH /home/fido\n", [] { return (const char*)g_config->home_dir; }, "/home/fido/"},
      {"HUDSONPATH /fido/hudson\n", [] { return (const char*)g_config->hudson_dir; }, "/fido/hudson/"},
      {"HUDSONUSERPATH /fido/hudson/users\n", [] { return (const char*)g_config->hudson_user_dir; },
       "/fido/hudson/users/"},
      {"IMPORTHEADLINE \"--- begin ---\"\n", [] { return (const char*)g_config->import_begin; }, "--- begin ---"},
      {"IMPORTHEADLINE\n", [] { return (const char*)g_config->import_begin; }, ""},
      {"IMPORTTAILLINE '=== End ==='\n", [] { return (const char*)g_config->import_end; }, "=== End ==="},
      {"RECEIVEDFILESDIR /fido/in\n", [] { return (const char*)g_config->inbound_dir; }, "/fido/in/"},
      {"IMPORTDEFAULTFILE import.txt\n", [] { return (const char*)g_config->import_file; }, "import.txt"},
      {"OWNINTERNETADDRESS me@example.org\n", [] { return (const char*)g_config->internet_address; },
       "me@example.org"},
      {"MESSAGEIDDOMAIN example.org\n", [] { return (const char*)g_config->msgid_domain; }, "example.org"},
      {"JAMPATH /fido/jam\n", [] { return (const char*)g_config->jam_dir; }, "/fido/jam/"},
  };
  for (const Case& c : cases) {
    run(c.lines);
    EXPECT_EQ(errors(), 0u) << c.lines;
    EXPECT_STREQ(c.field(), c.expected) << c.lines;
  }
}

TEST_F(KeywordsEK, NumberAndWordFields) {
  struct Case {
    const char* lines;
    // Returns the address of the field, so one table can serve many members, provided they are
    // 32-bit integers.
    int32_t* (*field)();
    int32_t expected;
  } cases[] = {
      {"EZYCOMUSERINDEX 5\n", [] { return &g_config->ezycom_user_number; }, 5},
      {"USERINDEXFORMSG 3\n", [] { return &g_config->msg_user_number; }, 3},
      {"YELVBASEUSERNO -1\n", [] { return &g_config->yelvbase_user_number; }, -1},
      {"HUDSONSIZELIMIT 20000000\n", [] { return &g_config->hudson_size_limit; }, 20000000},
      {"HUDSONSIZELIMIT lots\n", [] { return &g_config->hudson_size_limit; }, 0},
      {"HUDSONUSERINDEX -1\n", [] { return &g_config->hudson_user_number; }, -1},
      {"ASKTEMPLATEALWAYS yes\n", [] { return &g_config->force_template; }, 1},
      {"ASKTEMPLATEALWAYS auto\n", [] { return &g_config->force_template; }, 3},
      {"RFCMESSAGEIDS on\n", [] { return &g_config->internet_msgid; }, 1},
      {"INTERNETRFC 2\n", [] { return &g_config->rfc_headers_plain; }, 2},
      {"FIDOMSGTYPE FTS-0001\n", [] { return &g_config->msg_default_format; }, 0x20},
      {"FIDOMSGTYPE fts-1\nFIDOMSGTYPE OPUS\n", [] { return &g_config->msg_default_format; }, 0x10},
      {"HOPTION friend\n", [] { return &g_config->hoption_value; }, 1},
      {"HOPTION friendly\n", [] { return &g_config->hoption_value; }, 0},
      {"KEYBOARDPOLLING Block\n", [] { return &g_config->keyboard_poll; }, 0},
      {"KEYBOARDPOLLING blocking\nKEYBOARDPOLLING Polled\n", [] { return &g_config->keyboard_poll; }, 1},
      {"KEYBOARDPOLLING Block\nKEYBOARDPOLLING wait\n", [] { return &g_config->keyboard_poll; }, 0},
      {"KEYBOARDPOLLING Blo\n", [] { return &g_config->keyboard_poll; }, 1},
      {"FREQMODE Sort Fast\n", [] { return &g_config->freq_flags; }, 2 | 1 | 8},
      {"FREQMODE NotFromTop\n", [] { return &g_config->freq_flags; }, 0},
      {"FREQMODE NOFILES,NOWAZOOMSG\nFREQMODE sort\n", [] { return &g_config->freq_flags; }, 2 | 4 | 0x10 | 1},
      {"TOOLOPTIONS -pause /nocls unknown\n", [] { return &g_config->extutil_options; }, (0xAF | 0x10) & ~0x01},
      {"TOOLOPTIONS NOSWAP, NoCursor\tnoreload\n", [] { return &g_config->extutil_options; }, 0xAF & ~0x0E},
      {"TOOLOPTIONS NOPAUSEONERROR\nTOOLOPTIONS PauseOnError\n", [] { return &g_config->extutil_options; }, 0xAF},
      {"BRIGHTBACKGROUNDS yes\n", [] { return &g_config->intense; }, 1},
  };
  for (const Case& c : cases) {
    run(c.lines);
    EXPECT_EQ(errors(), 0u) << c.lines;
    // field() is called again for each row after run(), so the pointer is taken from the record as
    // it is now.
    EXPECT_EQ(*c.field(), c.expected) << c.lines;
  }
}

TEST_F(KeywordsEK, OlderFormsKnownOnlyByChecksum) {
  // No spelling of these survives; the dispatcher gets their checksum.
  struct Case {
    uint16_t crc;
    const char* value;
    const char* (*field)();
    const char* expected;
  } cases[] = {
      {0x87DB, "old.lr", [] { return (const char*)g_config->msg_lastread_name; }, "old.lr"},
      {0xE6A7, "/h1", [] { return (const char*)g_config->hudson_dir; }, "/h1/"},
      {0x71EE, "/h2", [] { return (const char*)g_config->hudson_dir; }, "/h2/"},
      {0x7701, "abc", [] { return (const char*)g_config->keyboard_stack; }, "abc"},
  };
  for (const Case& c : cases) {
    SetUp();
    // The dispatcher is given a writable buffer, so the literal is copied first.
    std::string value = c.value;
    // The letter is the same X for each checksum, so it cannot be what selects the field.
    EXPECT_EQ(DispatchKeyword(c.crc, 'X', value.data()), 1) << c.value;
    EXPECT_STREQ(c.field(), c.expected) << c.value;
  }
  for (uint16_t crc : {0xC7FE, 0x4698}) {
    SetUp();
    // Declared inside the loop, so the second checksum gets an unused copy of the text.
    char value[] = "7";
    EXPECT_EQ(DispatchKeyword(crc, 'X', value), 1);
    EXPECT_EQ(g_config->msg_user_number, 7);
  }
  SetUp();
  run_options().old_keywords = 0;
  char value[] = "9";
  // A result of 0 means the keyword was not taken. The same checksum returned 1 above, with the
  // option at its initial setting.
  EXPECT_EQ(DispatchKeyword(0xC7FE, 'X', value), 0) << "-D turns the older forms off";
}

TEST_F(KeywordsEK, IgnoredKeywordsChangeNothing) {
  // Reading an empty file first puts the effects of a read itself into the snapshot, so a later
  // difference can come from the four lines alone.
  run("");
  ConfigRecord before = *g_config;
  write("y.cfg", "EEMPTY 1 2 3\nIEMPTY whatever\nOLDEMPTY2 x\nOLDEMPTY3\n");
  read("y.cfg");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(FirstConfigDifference(before, *g_config), nullptr);

  SetUp();
  // Set between SetUp and the read, a point that run() does not offer.
  run_options().old_keywords = 0;
  write("y.cfg", "OLDEMPTY2 x\nEEMPTY\n");
  read("y.cfg");
  // One error for two lines: OLDEMPTY2 is refused, while EEMPTY is still accepted.
  EXPECT_EQ(errors(), 1u) << "a third-stage keyword is unknown under -D";
}

TEST_F(KeywordsEK, BrightBackgroundsCopiesTheIntenseSet) {
  run("BRIGHTBACKGROUNDS on\n");
  EXPECT_EQ(std::memcmp(g_config->colours, BuiltinIntenseColourTable(), sizeof g_config->colours), 0);
  // Off clears the flag and leaves the colours as they are.
  g_config->colours[5] = 0x42;
  write("y.cfg", "BRIGHTBACKGROUNDS no\n");
  // No SetUp before this read, so the line acts on the configuration that already has the bright
  // set and the marker.
  read("y.cfg");
  EXPECT_EQ(g_config->intense, 0);
  EXPECT_EQ(g_config->colours[5], 0x42u);
  // The intense set differs from the normal one only by bright backgrounds.
  const uint32_t* normal = BuiltinColourTable(false);
  const uint32_t* intense = BuiltinIntenseColourTable();
  // Bit 0x80 is the bright background. Clearing it has to give the normal colour: 0x97 becomes
  // 0x17, and 0x07 stays as it is.
  for (int i = 0; i < kColourSlots; ++i) EXPECT_EQ(intense[i] & ~0x80u, normal[i]) << i;
  EXPECT_EQ(intense[ColourSlot(kColourBackground, 1)], 0x97u);
  EXPECT_EQ(intense[ColourSlot(kColourArea, 1)], 0x07u) << "a black background stays";
}

// ---- group items ---------------------------------------------------------------

TEST_F(KeywordsEK, GroupCapableKeywordsStoreItemsInsideABlock) {
  ConfigRecord before;
  run("");
  // Taken after an empty read, as above, so that the block is the sole difference between the two
  // states.
  before = *g_config;
  write("y.cfg",
        "GROUP Fido.*\n"
        "ASKTEMPLATEALWAYS auto\n"
        "GIF logo.gif\n"
        "IMPORTDEFAULTFILE /tmp/import.txt\n"
        "OWNINTERNETADDRESS me@example.org\n"
        "MAILGATEWAY Gate, 2:292/854\n"
        "RFCMESSAGEIDS yes\n"
        "INTERNETRFC 2\n"
        "ENDOFGROUP\n");
  read("y.cfg");
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(FirstConfigDifference(before, *g_config), nullptr) << "the record is left alone";

  yfile f;
  // The items are read from the compiled file in the test directory, under the name used when the
  // configuration gives no other.
  ASSERT_TRUE(f.fopen(dir_.file("yelvrand.yew").c_str(), "rb"));
  // The settings keep a pointer to this local file, so it is taken back at the end of the test,
  // before f is destroyed.
  g_group_settings->set_item_file(&f);
  // get_item works on the selected group, so this has to come first. FIDO.TEST matches the pattern
  // Fido.* although the case differs.
  ASSERT_NE(g_group_settings->select("FIDO.TEST"), nullptr);
  auto number = [](GroupItemId id) {
    uint8_t b[4] = {};
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a lambda
    // that returns one. If the item is missing, the zeroed buffer yields 0.
    EXPECT_EQ(g_group_settings->get_item(id, b, 4), 1) << id;
    return static_cast<int32_t>(get_le32(b));
  };
  auto text = [](GroupItemId id) {
    char b[300] = {};
    // Text items are requested with -1 in place of a byte count. The number and gateway items name
    // their exact size.
    EXPECT_EQ(g_group_settings->get_item(id, b, -1), 1) << id;
    return std::string(b);
  };
  EXPECT_EQ(number(kItemAskTemplateAlways), 3);
  EXPECT_EQ(number(kItemRfcMessageIds), 1);
  EXPECT_EQ(number(kItemInternetRfc), 2);
  // This differs from the list in the record, where GIF names keep the dot and are cut by length.
  EXPECT_EQ(text(kItemGif), "logo") << "cut at the dot";
  EXPECT_EQ(text(kItemImportDefaultFile), "/tmp/import.txt");
  EXPECT_EQ(text(kItemOwnInternetAddress), "me@example.org");
  // 36 bytes of name, enough for 35 characters and the terminator, followed by four address words
  // of two bytes each: 44 in all.
  uint8_t gate[44] = {};
  ASSERT_EQ(g_group_settings->get_item(kItemMailGateway, gate, 44), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(gate), "Gate");
  // 292 is 0x0124 and is stored as 24 01, and 854 is 0x0356 and is stored as 56 03.
  const uint8_t address[] = {2, 0, 0x24, 0x01, 0x56, 0x03, 0, 0};  // 2:292/854.0, little-endian words
  EXPECT_EQ(std::memcmp(gate + 36, address, sizeof address), 0);
  g_group_settings->set_item_file(nullptr);
}

}  // namespace
