// LookupNodelist over a real Version 7 index: unique hits taken at once,
// the browser for anything else, typed addresses completed from the
// area's own address, names with an address behind them, the names that
// are never looked up, the per-area-type switches, the address macros and
// the gateway, and the messages for an index that is missing or damaged.

#include "nodelist_fixture.h"

#include "app/area/area.h"
#include "app/compose/carbon.h"
#include "app/editor/commands.h"
#include "app/config/config_record.h"
#include "app/ui/ui_colours.h"
#include "yall/services.h"

namespace nodelist_test {
namespace {

TEST_F(NodelistTest, UniqueHitsAreTakenWithoutTheBrowser) {
  const struct {
    const char* typed;
    const char* name;
    const char* address;
  } cases[] = {
      {"Ann Example", "Ann Example", "2:5020/1"},
      {"ann example  ", "Ann Example", "2:5020/1"},
      {"2:5020/2", "Bob Other", "2:5020/2"},
      {"5020/200", "Zed Last", "2:5020/200"},  // the zone from the area's own address
      {"1:10/5", "Ida Zone One", "1:10/5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const Result r = lookup(c.typed);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.address, c.address);
    EXPECT_FALSE(r.browsed);
    EXPECT_STREQ(LastNodelistResult().sysop, c.name);
  }
}

nodelistfixture::V7Node Point(nodelistfixture::Address a, const std::string& sysop) {
  nodelistfixture::V7Node n = Node(a, sysop);
  n.is_point = true;
  return n;
}

TEST_F(NodelistTest, AddressesAreCompletedFromTheAreasOwnAddress) {
  WriteV7({Node({2, 1, 1, 0}, "Net One"), Point({2, 5020, 100, 5}, "Pat Point"), Node({2, 5020, 100, 0}, "Own Node")});
  EXPECT_EQ(lookup("1/1").address, "2:1/1");
  EXPECT_EQ(lookup(".5").address, "2:5020/100.5");
  EXPECT_EQ(lookup(".5").name, "Pat Point");
}

TEST_F(NodelistTest, AmbiguousAndWildcardLookupsOpenTheBrowser) {
  // Two equal names: the browser opens on the first; Enter takes it, Down
  // Enter the second.
  Result r = lookup("Eve Equal", "{Enter}");
  EXPECT_TRUE(r.browsed);
  EXPECT_EQ(r.address, "2:5020/3");
  r = lookup("Eve Equal", "{Down}{Enter}");
  EXPECT_EQ(r.address, "2:5020/4");
  EXPECT_EQ(r.name, "Eve Equal");

  // A hit followed by an equal entry opens the browser too.
  WriteV7({Node({2, 5020, 7, 0}, "One"), Node({2, 5020, 7, 0}, "Two")});
  r = lookup("2:5020/7", "{Esc}");
  EXPECT_TRUE(r.browsed);
  EXPECT_EQ(r.address, "") << "left with Esc: nothing found";
  EXPECT_EQ(r.name, "2:5020/7") << "the name stays as typed";

  WriteV7(DefaultNodes());
  r = lookup("2:*", "{Enter}");
  EXPECT_TRUE(r.browsed) << "no hit may be taken for a wildcard";
  EXPECT_EQ(r.address, "1:10/5") << "the key 2:0/0.0 lands on the nearest entry";
  r = lookup("", "{Esc}");
  EXPECT_TRUE(r.browsed) << "an empty name browses at the own address";
  EXPECT_EQ(r.address, "");
  r = lookup("Nobody Known", "{Esc}");
  EXPECT_TRUE(r.browsed);
  EXPECT_EQ(r.name, "Nobody Known");
}

TEST_F(NodelistTest, NamesThatAreNotLookedUp) {
  const struct {
    const char* typed;
    const char* name;
    const char* address;
  } cases[] = {
      {"Sys Op 1:2/3", "Sys Op", "1:2/3"},  // the address behind the name is taken
      {"Sysop", "Sysop", ""},
      {"AreaFix", "AreaFix", ""},
      {"the areafix robot", "the areafix robot", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const Result r = lookup(c.typed);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.address, c.address);
    EXPECT_FALSE(r.browsed);
  }
  copy_bounded(context().username, "Test User", sizeof context().username);
  const Result own = lookup("test user");
  EXPECT_EQ(own.address, "");
  EXPECT_FALSE(own.browsed);
}

TEST_F(NodelistTest, AreaTypeSwitches) {
  make_area(kAreaEcho);
  Result r = lookup("2:5020/1");
  EXPECT_EQ(r.address, "") << "the echo-area switch is off by default";
  EXPECT_FALSE(r.browsed);
  g_config->switch_bytes[kSwitchNodeLookupEchomail] = 1;
  EXPECT_EQ(lookup("2:5020/1").address, "2:5020/1");
  make_area(kAreaNet | kAreaEmail);
  EXPECT_EQ(lookup("Ann Example").address, "") << "never in e-mail areas";
  make_area(kAreaEcho);
  r = lookup("Ann Example", "{Enter}", -6);
  EXPECT_TRUE(r.browsed) << "forced: the browser always opens";
  EXPECT_EQ(r.address, "2:5020/1");
}

TEST_F(NodelistTest, MacrosAndTheGateway) {
  auto gateway = [&](const char* name, const char* address) {
    copy_bounded(context().internet_gate.name, name, sizeof context().internet_gate.name);
    context().internet_gate.address.set(address);
  };
  auto macro = [&](const char* name, const char* expansion, const char* address) {
    AddressMacro& m = g_config->address_macros.append();
    copy_bounded(m.name, name, sizeof m.name);
    copy_bounded(m.to_name, expansion, sizeof m.to_name);
    m.address.set(address);
  };
  gateway("", "2:5020/999");
  macro("gw", "@Gate Keeper/jd@example.org", "");
  macro("uucp", "@user@example.com", "");
  macro("bob", "Bob Jones", "2:5020/77");
  Result r = lookup("GW");
  EXPECT_EQ(r.name, "Gate Keeper");
  EXPECT_EQ(r.address, "2:5020/999") << "net 0 in the macro: the gateway";
  EXPECT_STREQ(msg_->to_addr, "jd@example.org");
  EXPECT_STREQ(msg_->replyaddr, "jd@example.org");
  EXPECT_FALSE(r.browsed);
  r = lookup("uucp");
  EXPECT_EQ(r.name, "UUCP");
  EXPECT_STREQ(msg_->to_addr, "user@example.com");
  r = lookup("bob");
  EXPECT_EQ(r.name, "Bob Jones");
  EXPECT_EQ(r.address, "2:5020/77");

  msg_->to_addr[0] = '\0';
  r = lookup("ann@example.net");
  EXPECT_EQ(r.name, "ann@example.net") << "a gateway without a name keeps the name";
  EXPECT_EQ(r.address, "2:5020/999");
  EXPECT_STREQ(msg_->to_addr, "ann@example.net");
  gateway("UUCP Gate", "2:5020/999");
  r = lookup("ann@example.net");
  EXPECT_EQ(r.name, "UUCP Gate");
  EXPECT_STREQ(msg_->replyaddr, "ann@example.net");
}

TEST_F(NodelistTest, InternetSystemsGoThroughTheGateway) {
  WriteV7({Node({2, 5020, 50, 0}, "Net Person", "person@example.org")});
  g_config->switch_bytes[kSwitchLookupInetNames] = 1;
  context().internet_gate.address.set("2:5020/999");
  Result r = lookup("Net Person");
  EXPECT_EQ(r.name, "person@example.org") << "a system text under 36 characters becomes the name";
  EXPECT_EQ(r.address, "2:5020/999");
  EXPECT_STREQ(msg_->to_addr, "");
  copy_bounded(context().internet_gate.name, "Gate", sizeof context().internet_gate.name);
  r = lookup("Net Person");
  EXPECT_EQ(r.name, "Gate");
  EXPECT_STREQ(msg_->to_addr, "person@example.org");
}

TEST_F(NodelistTest, MissingAndDamagedIndexesShowTheirMessage) {
  std::string shown;
  snapshot([&] { shown = WaitWindowText(); });
  TempDir empty;
  copy_bounded(g_config->v7_nodelist_dir, empty.path().c_str(), sizeof g_config->v7_nodelist_dir);
  Result r = lookup("Ann Example", "{F2}");
  EXPECT_EQ(shown, " Unable to access the nodelist or index files ");
  EXPECT_EQ(r.address, "");
  EXPECT_EQ(r.name, "Ann Example");

  nodelistfixture::V7Files f = nodelistfixture::BuildV7(DefaultNodes());
  f.sdx[512 + 12] = 120;  // the name leaf claims more keys than it holds
  empty.write("NODEX.NDX", f.ndx);
  empty.write("SYSOP.NDX", f.sdx);
  empty.write("NODEX.DAT", f.dat);
  r = lookup("Ann Example", "{F2}");
  EXPECT_NE(shown.find(" Nodelist index damaged: SYSOP.NDX at offset 512: key count"), std::string::npos) << shown;
  EXPECT_EQ(r.address, "");
  EXPECT_EQ(r.keys_read, 2) << "F2 and the sentinel end the message's wait; a browser would read the Esc too";
}

TEST_F(NodelistTest, UserListBrowsesInNameOrder) {
  g_config->v7_nodelist_dir[0] = '\0';
  const std::string list = dir_.write("NODELIST.USR", nodelistfixture::UserListLine("Example, Ann", "2:5020/1") +
                                                         nodelistfixture::UserListLine("Other, Bob", "2:5020/2"));
  copy_bounded(g_config->fidouser_file, list.c_str(), sizeof g_config->fidouser_file);
  std::string title;
  snapshot([&] { title = screen_row(2); });
  Result r = lookup("2:5020/2", "{F2}{Enter}");
  EXPECT_NE(title.find("Lookup: 2:5020/2"), std::string::npos) << title;
  EXPECT_TRUE(r.browsed) << "an address search cannot be satisfied";
  EXPECT_EQ(r.address, "2:5020/1") << "the first line of the name order";
  EXPECT_EQ(lookup("bob other").address, "2:5020/2");
}

// The form's nodelist key (Shift-F10) through the installed lookup: the
// browser opens, a typed name is searched and Enter takes its entry into
// the recipient's fields. (The check on leaving the name looks up in the
// current area, which the end-to-end test drives.)
TEST_F(NodelistTest, TheHeaderFormsNodelistKey) {
  InstallNodelistLookup();
  EXPECT_FALSE(run_form(kComposeNew, "{ShiftF10}bob other{Enter}{Enter}{CtrlEnter}"));
  EXPECT_STREQ(msg_->to, "Bob Other");
  EXPECT_EQ(printed(msg_->dest), "2:5020/2");
  // The other screens' hooks go back to unset for the tests after this one.
  carbon_copy_hooks().lookup = nullptr;
  editor_command_hooks.nodelist_lookup = nullptr;
}

}  // namespace
}  // namespace nodelist_test
