// The recipient checks of the header form when Enter leaves the name:
// address macros of each kind, the address book, internet names through the
// gateway, the nodelist lookup with its robot, sysop and own-name cases,
// the wildcard user lookup, and the address-book and nodelist keys. The
// address book and the nodelist are the tests' stand-ins behind the form's
// hooks.

#include "app/ui/ui_colours.h"
#include "header_form_fixture.h"

namespace header_test {
namespace {

using window_test::row_text;

// The tests type key scripts into the header form and check the message, the screen and the calls
// that reached the address book and nodelist. Fakes holds both the answers a test prepares and the
// record of what the form asked; the two fake functions, installed as the form's hooks, read and
// write it. A test sets its answers first, then runs the form, then looks at both. The record and
// the message carry over between runs within one test, so counts add up unless the test resets
// them.
struct Fakes {
  // Address book.
  int book_calls = 0;
  int book_browses = 0;
  std::string book_name_in;
  bool book_hit = false;
  std::string book_name, book_address;
  // Starts true so that an expected false can only come from a browsing call that really took
  // place.
  bool toggles_during_book = true;
  // Nodelist.
  int lookups = 0;
  std::string lookup_text;
  // 99 is a value no test expects: the check on Enter passes 0 and the nodelist key -6.
  int lookup_top = 99;
  std::string lookup_status;
  const char* found_address = nullptr;  // null: nothing found
  std::string found_name;
};
// The hooks get no context argument, so their state sits in one static object, which outlives a
// single test.
Fakes& fakes() {
  static Fakes f;
  return f;
}

bool fake_book(MsgRecord&, char* name, char* address, bool browse) {
  Fakes& f = fakes();
  ++f.book_calls;
  if (browse) ++f.book_browses;
  // A call without an address is counted but leaves the recorded name alone, so the name from the
  // call that did pass one survives.
  if (address) f.book_name_in = name;
  if (browse) f.toggles_during_book = AttributeKeysInstalled();
  // Without an address there is nothing to fill in, and the call succeeds whatever book_hit says.
  if (!address) return true;
  if (!f.book_hit) return false;
  copy_bounded(name, f.book_name.c_str(), kHeaderNameSize);
  copy_bounded(address, f.book_address.c_str(), kHeaderNameSize);
  return true;
}

void fake_lookup(MsgRecord&, ftn_node_address& address, char* name, int top, const char* status) {
  Fakes& f = fakes();
  ++f.lookups;
  f.lookup_text = name;
  f.lookup_top = top;
  f.lookup_status = status;
  // The address is cleared before the hit is decided, so a miss hands back an empty address with
  // the name untouched.
  address.reset();
  if (!f.found_address) return;
  address.set(f.found_address);
  copy_bounded(name, f.found_name.c_str(), kHeaderNameSize);
}

class HeaderCheckTest : public HeaderTest {
 protected:
  void SetUp() override {
    HeaderTest::SetUp();
    g_editor_settings->options &= static_cast<uint8_t>(~kEditAttrHelp);
    fakes() = Fakes{};
    // The hooks are set after HeaderTest::SetUp, which replaces the whole hook structure with an
    // empty one.
    header_form_hooks().find_in_address_book = fake_book;
    header_form_hooks().lookup_nodelist = fake_lookup;
  }
  AddressMacro& add_macro(const char* name, const char* expansion, const char* address = "",
                          const char* subject = "", const char* attributes = "") {
    AddressMacro& m = g_config->address_macros.append();
    copy_bounded(m.name, name, sizeof m.name);
    copy_bounded(m.to_name, expansion, sizeof m.to_name);
    // An empty address string leaves the macro's address as append made it, for macros that carry
    // only a name or an internet address.
    if (*address) m.address.set(address);
    copy_bounded(m.subject, subject, sizeof m.subject);
    AttrFromText(m.attributes, attributes);
    return m;
  }
  // The gateway lives in the current area's context, and make_area builds a new one, so this has
  // to be called after make_area.
  void set_gateway(const char* name, const char* address) {
    copy_bounded(context().internet_gate.name, name, sizeof context().internet_gate.name);
    context().internet_gate.address.set(address);
  }
};

TEST_F(HeaderCheckTest, MacroWithANameAndAddress) {
  add_macro("bob", "Bob Jones", "2:5020/77", "Macro subject", "CRA");
  // The typed BOB finds the macro bob, so case does not matter. Ctrl-Enter ends the form, and the
  // form then returns false.
  EXPECT_FALSE(run_form(kComposeNew, "BOB{Enter}{CtrlEnter}"));
  EXPECT_STREQ(msg_->to, "Bob Jones");
  EXPECT_EQ(printed(msg_->dest), "2:5020/77");
  EXPECT_STREQ(msg_->subject, "Macro subject");
  EXPECT_TRUE(msg_->attr.has(kAttrCra));
  EXPECT_EQ(trimmed(row_text(1, 44, 36)), "Cra");
  EXPECT_EQ(fakes().lookups, 0);

  // The check moved on past the filled-in address: the next key is typed
  // into the subject.
  EXPECT_FALSE(run_form(kComposeNew, "bob{Enter}Q{CtrlEnter}"));
  EXPECT_STREQ(msg_->subject, "Q");
  EXPECT_EQ(printed(msg_->dest), "2:5020/77");
}

// An expansion starting with @ is an internet address. The gateway's name becomes the recipient
// and its address the destination, while the user's address moves to replyaddr and to_addr.
TEST_F(HeaderCheckTest, InternetMacroThroughANamedGateway) {
  set_gateway("Gate", "2:5020/999");
  add_macro("inet", "@user@example.com");
  EXPECT_FALSE(run_form(kComposeNew, "inet{Enter}{CtrlEnter}"));
  EXPECT_STREQ(msg_->to, "Gate");
  EXPECT_STREQ(msg_->replyaddr, "user@example.com");
  EXPECT_STREQ(msg_->to_addr, "user@example.com");
  EXPECT_EQ(printed(msg_->dest), "2:5020/999");
}

// The slash separates the real name from the address. With no gateway set, the address itself is
// the recipient and replyaddr stays empty.
TEST_F(HeaderCheckTest, InternetMacroWithARealName) {
  add_macro("jd", "@John Doe/jd@example.org");
  EXPECT_FALSE(run_form(kComposeNew, "jd{Enter}{CtrlEnter}"));
  EXPECT_STREQ(msg_->realto, "John Doe");
  EXPECT_STREQ(msg_->to_addr, "jd@example.org");
  EXPECT_STREQ(msg_->to, "jd@example.org");
  EXPECT_STREQ(msg_->replyaddr, "");
}

// In an e-mail area the "Name <address>" form is split: the name goes to the recipient and realto,
// the address to to_addr and raw_to. A gateway without a name supplies only the destination.
TEST_F(HeaderCheckTest, MacroInAnEmailArea) {
  make_area(kAreaEmail | kAreaNet);
  set_gateway("", "2:5020/999");
  add_macro("jane", "Jane Roe <jane@example.net>");
  EXPECT_FALSE(run_form(kComposeNew, "jane{Enter}{CtrlEnter}"));
  EXPECT_STREQ(msg_->to, "Jane Roe");
  EXPECT_STREQ(msg_->realto, "Jane Roe");
  EXPECT_STREQ(msg_->to_addr, "jane@example.net");
  EXPECT_STREQ(msg_->raw_to, "jane@example.net");
  EXPECT_EQ(printed(msg_->dest), "2:5020/999");
}

TEST_F(HeaderCheckTest, AddressBook) {
  fakes().book_hit = true;
  fakes().book_name = "Book Name";
  fakes().book_address = "2:5020/55";
  EXPECT_FALSE(run_form(kComposeNew, "pal{Enter}Q{CtrlEnter}"));
  EXPECT_EQ(fakes().book_name_in, "pal");
  EXPECT_EQ(fakes().book_browses, 0);
  EXPECT_STREQ(msg_->to, "Book Name");
  EXPECT_EQ(printed(msg_->dest), "2:5020/55");
  EXPECT_STREQ(msg_->subject, "Q");
  EXPECT_EQ(fakes().lookups, 0);
  // Once in the check and once more after the form.
  EXPECT_EQ(fakes().book_calls, 2);
}

// The address book misses here, and the form neither asks the nodelist nor changes the typed name.
TEST_F(HeaderCheckTest, EmailAreaEndsAfterTheAddressBook) {
  make_area(kAreaEmail | kAreaNet);
  EXPECT_FALSE(run_form(kComposeNew, "someone{Enter}{CtrlEnter}"));
  EXPECT_EQ(fakes().lookups, 0);
  EXPECT_STREQ(msg_->to, "someone");
}

TEST_F(HeaderCheckTest, InternetNameThroughTheGateway) {
  struct Row {
    const char* label;
    const char* gate_name;
    const char* to;
    const char* replyaddr;
  } rows[] = {
      {"named gateway", "Gate", "Gate", "joe@example.com"},
      {"gateway without a name", "", "joe@example.com", ""},
  };
  for (const Row& r : rows) {
    make_area(kAreaNet);
    set_gateway(r.gate_name, "2:5020/999");
    msg_->replyaddr[0] = '\0';
    EXPECT_FALSE(run_form(kComposeNew, "joe@example.com{Enter}Q{CtrlEnter}")) << r.label;
    EXPECT_STREQ(msg_->to, r.to) << r.label;
    EXPECT_STREQ(msg_->replyaddr, r.replyaddr) << r.label;
    EXPECT_EQ(printed(msg_->dest), "2:5020/999") << r.label;
    EXPECT_STREQ(msg_->subject, "Q") << r.label;
    EXPECT_EQ(fakes().lookups, 0) << r.label;
  }
}

// No gateway is set. The recipient becomes the fixed word UUCP, and all 40 characters have to
// arrive in replyaddr.
TEST_F(HeaderCheckTest, LongInternetNameWithoutGatewayIsSentToUucp) {
  const std::string name = "a.forty.character.address@example.org.uk";
  ASSERT_EQ(name.size(), 40u);
  EXPECT_FALSE(run_form(kComposeNew, (name + "{Enter}{CtrlEnter}").c_str()));
  EXPECT_STREQ(msg_->to, "UUCP");
  EXPECT_EQ(std::string(msg_->replyaddr), name);
}

// A hit replaces both name and address, and the form then skips the address field: the Q typed
// next lands in the subject.
TEST_F(HeaderCheckTest, NodelistFindsTheRecipient) {
  fakes().found_address = "2:5020/88";
  fakes().found_name = "Found Sysop";
  EXPECT_FALSE(run_form(kComposeNew, "Fred  {Enter}Q{CtrlEnter}"));
  EXPECT_EQ(fakes().lookup_text, "Fred");  // trailing blanks removed
  EXPECT_EQ(fakes().lookup_top, 0);
  EXPECT_EQ(fakes().lookup_status, "Select Destination Node");
  EXPECT_STREQ(msg_->to, "Found Sysop");
  EXPECT_EQ(printed(msg_->dest), "2:5020/88");
  EXPECT_STREQ(msg_->subject, "Q");
}

TEST_F(HeaderCheckTest, NodelistWithoutHitKeepsTheName) {
  EXPECT_FALSE(run_form(kComposeNew, "Fred{Enter}2:5020/3{CtrlEnter}"));
  EXPECT_EQ(fakes().lookups, 1);
  // The typed name stays, and the address field is the next to fill.
  EXPECT_STREQ(msg_->to, "Fred");
  EXPECT_EQ(printed(msg_->dest), "2:5020/3");
}

TEST_F(HeaderCheckTest, NoLookupForAnUnchangedRecipient) {
  copy_bounded(msg_->to, "Fred", sizeof msg_->to);
  msg_->dest.set("2:5020/3");
  // A reply starts in the subject, so two Shift-Tabs lead back over the address to the name. Enter
  // on the untouched name asks nothing.
  EXPECT_FALSE(run_form(kComposeReply, "{ShiftTab}{ShiftTab}{Enter}{CtrlEnter}"));
  EXPECT_EQ(fakes().lookups, 0);
  // A blank address looks the name up again, and a blank name the address.
  EXPECT_FALSE(run_form(kComposeReply, "{ShiftTab}x{BS}{ShiftTab}{Enter}{CtrlEnter}"));
  EXPECT_EQ(fakes().lookups, 1);
  EXPECT_EQ(fakes().lookup_text, "Fred");
  // Now the address is filled and the name blanked the same way, so the address is what gets
  // looked up. The count reaches 2 because the record is not reset between runs.
  EXPECT_FALSE(run_form(kComposeReply, "{ShiftTab}2:5020/9{ShiftTab}x{BS}{Enter}{CtrlEnter}"));
  EXPECT_EQ(fakes().lookups, 2);
  EXPECT_EQ(fakes().lookup_text, "2:5020/9");
}

TEST_F(HeaderCheckTest, RobotNameGetsNoHardReturnMarks) {
  g_config->robot_names.append();
  copy_bounded(g_config->robot_names[0].text, "AreaFix", sizeof g_config->robot_names[0].text);
  // The option is switched on first so that its clearing can be seen. The form changes the global
  // settings here, not a copy.
  g_editor_settings->options |= kEditKeepReturns;
  msg_->dest.set("2:5020/4");
  EXPECT_FALSE(run_form(kComposeNew, "areafix{Enter}{CtrlEnter}"));
  EXPECT_EQ(fakes().lookups, 1);
  EXPECT_EQ(g_editor_settings->options & kEditKeepReturns, 0);
  // The nodelist was asked and missed, handing back an empty address, yet the message keeps the
  // destination it had.
  EXPECT_EQ(printed(msg_->dest), "2:5020/4");
  EXPECT_STREQ(msg_->to, "areafix");
}

TEST_F(HeaderCheckTest, SysopAndOwnNameInAnEchoArea) {
  // Echo areas ask the nodelist only with this switch on; the wildcard test below uses an echo
  // area without it and expects no lookup.
  g_config->switch_bytes[kSwitchNodeLookupEchomail] = 1;
  make_area(kAreaEcho);
  copy_bounded(context().username, "Me Myself", sizeof context().username);
  for (const char* name : {"Sysop", "the sysop", "me myself"}) {
    EXPECT_FALSE(run_form(kComposeNew, (std::string(name) + "{Enter}Q{CtrlEnter}").c_str())) << name;
    EXPECT_STREQ(msg_->to, name);
    EXPECT_STREQ(msg_->subject, "Q") << name;  // on past the address field
  }
  // Each of the three names was looked up and missed. An ordinary name would now wait in the
  // address field, as Fred does in the netmail test above, but these move on to the subject.
  EXPECT_EQ(fakes().lookups, 3);
}

TEST_F(HeaderCheckTest, WildcardUserLookup) {
  make_area(kAreaEcho);
  // The completion belongs to the driver make_area has just created; set before that call, it
  // would be lost with the old driver.
  driver_->completion = "Completed Name";
  EXPECT_FALSE(run_form(kComposeNew, "Fr*{Enter}{CtrlEnter}"));
  EXPECT_EQ(driver_->calls, 0);
  EXPECT_STREQ(msg_->to, "Fr*");

  // Until this switch is on, a name with a wildcard is kept as typed and the message base is not
  // asked.
  g_config->switch_bytes[kSwitchLookupUserWild] = 1;
  EXPECT_FALSE(run_form(kComposeNew, "Fr?d{Enter}{CtrlEnter}"));
  EXPECT_EQ(driver_->calls, 1);
  EXPECT_STREQ(msg_->to, "Completed Name");
  EXPECT_EQ(fakes().lookups, 0);

  // Without a wildcard the base is not asked.
  EXPECT_FALSE(run_form(kComposeNew, "Fred{Enter}{CtrlEnter}"));
  EXPECT_EQ(driver_->calls, 1);
}

TEST_F(HeaderCheckTest, AddressBookKey) {
  fakes().book_hit = true;
  fakes().book_name = "Picked Name";
  fakes().book_address = "1:10/20";
  // Alt-P comes after F10 on purpose: it can set the private attribute only if the attribute keys
  // are installed again once the address book has returned.
  EXPECT_FALSE(run_form(kComposeReply, "{F10}{AltP}{CtrlEnter}"));
  EXPECT_EQ(fakes().book_browses, 1);
  // The address book runs without the toggles; they are back after it.
  EXPECT_FALSE(fakes().toggles_during_book);
  EXPECT_TRUE(msg_->attr.has(kAttrPvt));
  EXPECT_STREQ(msg_->to, "Picked Name");
  EXPECT_EQ(printed(msg_->dest), "1:10/20");
}

// Shift-F10 is pressed in the address field. A typed address is what gets looked up; with the
// field blank, the name is used. When the lookup returns the address already there, the name is
// not replaced, so the last row keeps Fred although Node Sysop was found. Without a choice the
// blank destination ends up as the area's own address, 2:5020/100.
TEST_F(HeaderCheckTest, NodelistKey) {
  struct Row {
    const char* label;
    const char* typed_address;  // typed into the empty address field first
    const char* found;
    const char* text;  // what the lookup was given
    const char* to;
    const char* dest;
  } rows[] = {
      {"by name", "", "2:5020/66", "Fred", "Node Sysop", "2:5020/66"},
      {"by the typed address", "2:5020/5", "2:5020/66", "2:5020/5", "Node Sysop", "2:5020/66"},
      {"left without a choice", "", nullptr, "Fred", "Fred", "2:5020/100"},
      {"the same address", "2:5020/66", "2:5020/66", "2:5020/66", "Fred", "2:5020/66"},
  };
  for (const Row& r : rows) {
    // Each row expects exactly one lookup, so the counters start again. That single lookup also
    // shows that leaving the name with Tab does not ask the nodelist.
    fakes() = Fakes{};
    fakes().found_address = r.found;
    fakes().found_name = "Node Sysop";
    // The previous row left a destination in the shared message; it has to be blank again for the
    // rows that look up by name.
    msg_->dest.reset();
    const std::string keys = std::string("Fred{Tab}") + r.typed_address + "{ShiftF10}{CtrlEnter}";
    EXPECT_FALSE(run_form(kComposeNew, keys.c_str())) << r.label;
    EXPECT_EQ(fakes().lookups, 1) << r.label;
    EXPECT_EQ(fakes().lookup_top, -6) << r.label;
    EXPECT_EQ(fakes().lookup_text, r.text) << r.label;
    EXPECT_STREQ(msg_->to, r.to) << r.label;
    EXPECT_EQ(printed(msg_->dest), r.dest) << r.label;
  }
}

}  // namespace
}  // namespace header_test
