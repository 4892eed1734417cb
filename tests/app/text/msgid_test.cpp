// Message-ID to MSGID and REPLY values in both directions, the routing of
// Internet messages by the mailing-list rows, and the header-name test.

#include "app/text/msgid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/config_fixture.h"
#include "app/search/search_spec.h"
#include "yall/strutil.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// The buffer is filled with x so that a result cannot seem ended by a zero that was there before.
// The default size of 201 leaves room for 200 characters and the terminator. Do not pass 0:
// nothing would be written, and the conversion to a string would run past the buffer.
std::string Kludge(const char* id, const char* echo, const char* name = "MSGID", size_t size = 201) {
  char out[512];
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(MessageIdToKludge(id, out, echo, name, size), out);
  return out;
}

// An id that starts with "<MSGID_", in either case, is decoded up to the '@': "=3A" becomes ':',
// "=2F" becomes '/' and '_' a blank, so 2=3A5020=2F100.5_1a2b3c4d gives 2:5020/100.5 1a2b3c4d.
// Other ids are copied and followed by a CRC-32 in eight hex digits. It runs over the id and then
// the upper-cased echo id, so "12345" with "6789" ends in the same cbf43926 as "123456789" alone.
TEST(MessageIdToKludge, FtnAndInternetForms) {
  struct Case {
    const char* label;
    const char* id;
    const char* echo;
    const char* value;  // behind "\x01MSGID: "
  };
  const Case cases[] = {
      {"null id, null echo: the CRC of nothing", nullptr, nullptr, " 00000000"},
      {"empty id", "", "", " 00000000"},
      {"encoded FTN identifier", "<MSGID_2=3A5020=2F100.5_1a2b3c4d@fidonet.org>", "NET", "2:5020/100.5 1a2b3c4d"},
      {"prefix in lower case, lower-case digits", "<msgid_1=3a2=2f3_00ff@host>", "NET", "1:2/3 00ff"},
      {"no host: decoded to the end", "<MSGID_1=3A2=2F3_abc>", "NET", "1:2/3 abc>"},
      {"'=' with one character left ends the value", "<MSGID_ab=3", "NET", "ab"},
      {"'=' at the end", "<MSGID_ab=", "NET", "ab"},
      {"only the prefix", "<MSGID_", "NET", ""},
      {"decoded control bytes are dropped", "<MSGID_a=0Db=01c=00d=0Ae@x>", "NET", "abcde"},
      {"raw control bytes of the encoded form are dropped", "<MSGID_1=3A2=2F3_\r\x01" "ab\n@x>", "NET", "1:2/3 ab"},
      // The serial is still that of the Message-ID as it came.
      {"control bytes of a copied id are dropped", "<a\r\x01" "b@c>\r", "", "<ab@c> 95c55b81"},
      {"blank and control bytes", "<a b\x01@c>", "", "\"<a b@c>\" 3948307b"},
      {"CRC-32 check value", "123456789", "", "123456789 cbf43926"},
      {"the echo id continues the CRC", "12345", "6789", "12345 cbf43926"},
      {"echo id upper-cased", "<a@b>", "news.group", "<a@b> 74130b2b"},
      {"same id, other area", "<a@b>", "OTHER.GROUP", "<a@b> b76875b6"},
      {"blank: quoted", "<a b@c>", "LIST", "\"<a b@c>\" e08ee6c6"},
      {"blank and quotes: quotes doubled", "<a \"b\"@c d>", "LIST", "\"<a \"\"b\"\"@c d>\" da118bd3"},
      {"quote without blank: copied", "<a\"b@c>", "LIST", "<a\"b@c> ce78ce40"},
      {"'<MSGID' without the underscore is no encoding", "<MSGID@x>", "", "<MSGID@x> 8b7caf6d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string got = Kludge(c.id, c.echo);
    // The prefix is eight bytes, 0x01 and the seven of "MSGID: ". It is asserted because substr(8)
    // below throws on a shorter result.
    ASSERT_EQ(got.substr(0, 8), "\x01MSGID: ");
    EXPECT_EQ(got.substr(8), c.value);
  }
  EXPECT_EQ(Kludge("<abc@host>", "net.mail", "REPLY"), "\x01REPLY: <abc@host> a5c581d2");
}

TEST(MessageIdToKludge, CutToTheBuffer) {
  // There is no terminator in this array, so the check must give the length. With size 0 not even
  // a terminator is written.
  char out[4] = {'k', 'e', 'p', 't'};
  MessageIdToKludge("<a@b>", out, "E", "MSGID", 0);
  EXPECT_EQ(std::string(out, 4), "kept");
  EXPECT_EQ(Kludge("<a@b>", "E", "MSGID", 1), "");
  EXPECT_EQ(Kludge("<a@b>", "E", "MSGID", 9), "\x01MSGID: ");
  // Of the 12 bytes, 8 go to the prefix and one to the terminator, which leaves 3 for "<a@".
  EXPECT_EQ(Kludge("<a@b>", "E", "MSGID", 12), "\x01MSGID: <a@");

  std::string long_id = "<" + std::string(1000, 'q') + "@host>";
  std::string got = Kludge(long_id.c_str(), "E", "MSGID", 201);
  EXPECT_EQ(got.size(), 200u);
  // The 200 characters less the 8 of the prefix leave 192 for the id, so the CRC is cut off
  // entirely.
  EXPECT_EQ(got.substr(8), long_id.substr(0, 192));
  // The limit holds for decoded ids too: 600 underscores stand for 600 blanks, of which 192 fit.
  std::string encoded = "<MSGID_" + std::string(600, '_') + "@x>";
  EXPECT_EQ(Kludge(encoded.c_str(), "E", "MSGID", 201), "\x01MSGID: " + std::string(192, ' '));
}

// On a match the cursor moves past the name and the blanks behind it; without one it stays at the
// start of the text. The name carries its colon and blank, which is why "From:joe@x" does not
// match "From: ".
TEST(MatchHeaderName, NamesAndValues) {
  struct Case {
    const char* label;
    const char* text;
    const char* name;
    const char* value;  // null: no match
  };
  const Case cases[] = {
      {"empty text", "", "From: ", nullptr},
      {"text shorter than the name", "From", "From: ", nullptr},
      {"no blank behind the colon", "From:joe@x", "From: ", nullptr},
      {"other name", "Sender: joe@x", "From: ", nullptr},
      {"exact", "From: joe@x", "From: ", "joe@x"},
      {"any case, blanks and tabs skipped", "fROM:  \t joe@x", "From: ", "joe@x"},
      {"empty value", "Subject: ", "Subject: ", ""},
      {"blanks only", "Subject:    ", "Subject: ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const char* cursor = c.text;
    EXPECT_EQ(MatchHeaderName(cursor, c.name), c.value != nullptr);
    EXPECT_STREQ(cursor, c.value ? c.value : c.text);
  }
  // A cursor into writable text is accepted as well. The name has 16 characters with its colon and
  // blank, hence line + 16.
  char line[] = "X-Mailing-List: list@host";
  char* cursor = line;
  EXPECT_TRUE(MatchHeaderName(cursor, "X-Mailing-List: "));
  EXPECT_EQ(cursor, line + 16);
}

// Mailing-list rows read from configuration lines, over a list of areas.
class NewsgroupTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // The catalog must exist before the first AddArea, which appends to g_area_catalog.
    CreateAreaCatalog();
    AddArea("EMAIL.IN", 10, kAreaNet | kAreaEmail);
    AddArea("LIST.ONE", 11, kAreaNet | kAreaEmail);
    AddArea("LIST.TWO", 12, kAreaNet | kAreaEmail);
    AddArea("SPEC.ONE", 13, kAreaNet | kAreaEmail);
    AddArea("SPEC.TWO", 14, kAreaNet | kAreaEmail);
    AddArea("NETMAIL", 20, kAreaNet);
    AddArea("ECHO", 21, kAreaEcho);
    AddArea("NEWS", 22, kAreaEcho | kAreaNews);
    // GONE and NOSUCH name no area, and each stands ahead of a row that matches the same list name
    // or word. A lookup that stopped at such a row would return the default instead of going on to
    // the area behind it.
    write("y.cfg",
          "MAILINGLISTNAMED SPEC.ONE post@spec one\n"
          "MAILLISTAREA GONE list@one.org post@gone\n"
          "MAILLISTAREA list.one LIST@ONE.ORG post@one\n"
          "MAILLISTAREA LIST.TWO list@two.org post@two\n"
          "MAILINGLISTNAMED NOSUCH post@none two\n"
          "MAILINGLISTNAMED SPEC.TWO post@spec two\n");
    read("y.cfg");
    msg_.reset(NewMsgRecord());
  }
  void TearDown() override {
    msg_.reset();
    DestroyAreaCatalog();
    ConfigTest::TearDown();
  }

  static void AddArea(const char* echo, uint32_t number, uint32_t type) {
    // The area is handed to the catalog and not deleted here. Its number is what the lookups
    // return, so the tests pass 99, which no area has, as the default.
    Area* area = new Area(new SepArea);
    area->driver->names.Build(echo, "", "");
    area->driver->number = number;
    area->driver->type = type;
    g_area_catalog->AppendArea(area);
  }
  static const Area* Current(const char* echo) { return AreaByEcho(echo); }

  struct RecordFree {
    void operator()(MsgRecord* m) const { FreeMsgRecord(m); }
  };
  std::unique_ptr<MsgRecord, RecordFree> msg_;
};

TEST_F(NewsgroupTest, OnlyEmailAreasRoute) {
  // This subject and the list name below do match rows: from EMAIL.IN they lead to areas 13 and
  // 11. The 99 expected here therefore comes from the type of the current area.
  std::strcpy(msg_->subject, "one");
  for (const char* echo : {"NETMAIL", "ECHO", "NEWS"}) {
    SCOPED_TRACE(echo);
    EXPECT_EQ(AreaByNewsgroupName(Current(echo), "list@one.org", 99), 99u);
    EXPECT_EQ(AreaByNewsgroupSpec(Current(echo), *msg_, 99), 99u);
  }
  EXPECT_EQ(AreaByNewsgroupName(nullptr, "list@one.org", 99), 99u);
  EXPECT_EQ(AreaByNewsgroupSpec(nullptr, *msg_, 99), 99u);
}

TEST_F(NewsgroupTest, ByListName) {
  struct Case {
    const char* label;
    const char* name;
    uint32_t area;
  };
  const Case cases[] = {
      {"null name", nullptr, 99},
      {"empty name", "", 99},
      {"row without an area passed over; names ignore case", "List@One.Org", 11},
      {"second row", "list@two.org", 12},
      {"a list's posting address does not route", "post@two", 99},
      {"expression rows are not names", "subject contains one", 99},
      {"no row", "someone@else", 99},
  };
  const Area* current = Current("EMAIL.IN");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(AreaByNewsgroupName(current, c.name, 99), c.area);
  }
}

TEST_F(NewsgroupTest, BySearchExpression) {
  const Area* current = Current("EMAIL.IN");
  // The rows' expressions search the default fields, the recipient too.
  struct Case {
    const char* label;
    const char* subject;
    const char* to;
    uint32_t area;
  };
  const Case cases[] = {
      {"first row", "one", "", 13},
      {"row without an area passed over", "two", "", 14},
      {"the recipient is a default field", "", "two", 14},
      {"no row chooses", "three", "", 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both fields are written in each round, since the cases share one record and a "two" left in
    // the recipient would decide the next case.
    std::strcpy(msg_->subject, c.subject);
    std::strcpy(msg_->to, c.to);
    EXPECT_EQ(AreaByNewsgroupSpec(current, *msg_, 99), c.area);
  }
}

}  // namespace

namespace {

// The rows' expressions through the message search itself: fields chosen
// by prefix, "&" with a negated term, and a whole negation.
TEST_F(NewsgroupTest, TheMessageSearchChoosesByTheExpression) {
  // Drops the rows read in SetUp, so that the two added below decide alone.
  g_config->mailing_lists.release();
  // The expression goes into list_address, and kind 1 makes AreaByNewsgroupSpec take the row as an
  // expression.
  auto row = [](const char* echo, const char* spec) {
    MailingListEntry& r = g_config->mailing_lists.append();
    copy_bounded(r.echoid, echo, sizeof r.echoid);
    copy_bounded(r.list_address, spec, sizeof r.list_address);
    r.kind = 1;
  };
  // The order of the rows counts. Robot with "LINUX" passes the first row and gets 13, though the
  // sender would fail the second. Ann with "Linux on Windows" fails the first and falls through to
  // the second, which gives 14 because "Ann" does not contain "bot".
  row("SPEC.ONE", ":linux & !windows");
  row("SPEC.TWO", "!<bot");
  struct Case {
    const char* from;
    const char* subject;
    uint32_t area;
  };
  const Case cases[] = {
      {"Ann", "Linux kernel news", 13},
      {"Ann", "Linux on Windows", 14},  // the first row fails on its negated term
      {"Robot", "LINUX", 13},
      {"Robot", "Weather", 99},         // the sender holds "bot": the whole negation fails
  };
  const Area* current = Current("EMAIL.IN");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    copy_bounded(msg_->by, c.from, sizeof msg_->by);
    copy_bounded(msg_->subject, c.subject, sizeof msg_->subject);
    EXPECT_EQ(AreaByNewsgroupSpec(current, *msg_, 99), c.area);
  }
}

}  // namespace
