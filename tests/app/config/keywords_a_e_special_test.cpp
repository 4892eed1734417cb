// The keywords from ADDRESS to the editor keywords whose rules go beyond
// one value: the own addresses, address macros and matching rules, the
// echo-id pattern lists, aliases, the area-type ranks, and the items that
// the per-area keywords store inside a group block.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/config/editor_settings.h"
#include "app/config/group_block.h"
#include "app/config/keywords_address.h"
#include "app/config/keywords_areas.h"
#include "support/config_fixture.h"
#include "yall/groupset.h"
#include "yall/yfile.h"
#include "ymb3/msgattr.h"

namespace {

// The lines here pass through the reader, so error counts and line numbers can be checked along
// with the stored result.
class KeywordsAESpecial : public ConfigTest {
 protected:
  void load(const std::string& lines) {
    // The fixture has already run SetUp once, so that state is taken down before a new one is
    // built. This lets one test load many configurations without entries adding up.
    TearDown();
    SetUp();
    write("y.cfg", lines + "\n");
    read("y.cfg");
  }
};

// The point is printed even when it is 0, so 2:2/2 reads 2:2/2.0 in the expected values.
std::string text_of(const ftn_node_address& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) + "." +
         std::to_string(a.point);
}

// Lists the own addresses in stored order, which matters because the first one completes the later
// short forms. A domain or number is added to the text only when the entry has one.
std::vector<std::string> akas() {
  std::vector<std::string> out;
  for (const AkaEntry& e : g_config->aka_list) {
    std::string s = text_of(e.address);
    if (*e.domain) s += "@" + std::string(e.domain);
    if (e.aka_number) s += "," + std::to_string(e.aka_number);
    out.push_back(s);
  }
  return out;
}

using Strings = std::vector<std::string>;

// Missing parts come from the first address, not from the latest: after 2:5020/100 and 200, the
// line AKA .7 gives 2:5020/100.7 and takes the domain too. A repeated address is dropped together
// with its number, so 2:5020/100.0,9 leaves the earlier entry without the 9.
TEST_F(KeywordsAESpecial, AddressList) {
  struct Case {
    const char* lines;
    Strings expected;
  } cases[] = {
      {"ADDRESS", {}},
      {"ADDRESS    ; only a comment", {}},
      {"ADDRESS 2:2/2\nAKA 3/4\nADDRESS 2:2/2", {"2:2/2.0", "2:3/4.0"}},
      {"ADDRESS 1:2/3,5", {"1:2/3.0,5"}},
      {"ADDRESS 2:5020/100@fidonet\nAKA 200\nAKA .7\nAKA 21:1/101@fsxnet,2",
       {"2:5020/100.0@fidonet", "2:5020/200.0@fidonet", "2:5020/100.7@fidonet", "21:1/101.0@fsxnet,2"}},
      {"AKA 2:5020/100\nAKA 2:5020/100.0,9", {"2:5020/100.0"}},
      {"aka 1:1/1 trailing words", {"1:1/1.0"}},
  };
  for (const Case& c : cases) {
    load(c.lines);
    EXPECT_EQ(errors(), 0u) << c.lines;
    EXPECT_EQ(akas(), c.expected) << c.lines;
  }

  // The entry point for other parts; the trace line with -VV.
  load("");
  // The trace is switched on after the load and the output emptied, so the text compared below
  // comes from the four calls alone.
  run_options().verbose = 1;
  output().clear();
  CfgAddress("2:2/2,1");
  // A null or blank text adds no address and writes no trace line.
  CfgAddress(nullptr);
  CfgAddress(" \t");
  CfgAddress("9/9");
  // 9/9 has no zone and takes 2 from the first address.
  EXPECT_EQ(akas(), (Strings{"2:2/2.0,1", "2:9/9.0"}));
  EXPECT_EQ(output(), "\n  CfgAddress(2:2/2,1)\n  CfgAddress(9/9)");
  // The whole address has to agree: point 1 of the same node is not found and gives -1.
  EXPECT_EQ(FindAkaIndex(ftn_node_address(2, 9, 9, 0)), 1);
  EXPECT_EQ(FindAkaIndex(ftn_node_address(2, 9, 9, 1)), -1);
}

// The parts of an address are 16 bits wide, so 65535 is the largest accepted value. Without the
// check 65536 would wrap to 0 and 70000 to 4464, and a wrong address would be stored. For a
// matching rule, one bad side refuses the whole rule.
TEST_F(KeywordsAESpecial, AddressesOutOfRangeAreRefusedNamingTheLine) {
  struct Case {
    const char* lines;
    // An empty message marks the case that must load without an error.
    const char* message;
    Strings akas;
    int rules;
  } cases[] = {
      {"ADDRESS 2:2/2\nADDRESS 99999999:1/2", "y.cfg: Address \"99999999:1/2\" out of range at line 2.", {"2:2/2.0"}, 0},
      {"ADDRESS 2:2/2\n\nAKA .70000", "y.cfg: Address \".70000\" out of range at line 3.", {"2:2/2.0"}, 0},
      {"AKA 2:65536/1,3", "y.cfg: Address \"2:65536/1\" out of range at line 1.", {}, 0},
      {"OWNADDRESSRULE 2:* 2:5020/70000", "y.cfg: Address \"2:5020/70000\" out of range at line 1.", {}, 0},
      {"OWNADDRESSRULE 99999:* 2:5020/1", "y.cfg: Address \"99999:*\" out of range at line 1.", {}, 0},
      {"ADDRESS 65535:65535/65535.65535\nOWNADDRESSRULE 2:* 2:5020/1", "", {"65535:65535/65535.65535"}, 1},
  };
  for (const Case& c : cases) {
    load(c.lines);
    EXPECT_EQ(errors(), *c.message ? 1u : 0u) << c.lines;
    if (*c.message) {
      EXPECT_NE(output().find(c.message), std::string::npos) << output();
    }
    // The refused line leaves no entry, while the addresses before it stay.
    EXPECT_EQ(akas(), c.akas) << c.lines;
    EXPECT_EQ(g_config->aka_match_rules.count, c.rules) << c.lines;
  }
  // A header shortcut keeps its names but takes no wrapped address.
  load("ADDRESS 2:1/1\nHEADERSHORTCUT x, X, 1:2/99999");
  // The bad address counts as an error, yet the macro is still added. Its address stays zero,
  // where 99999 cut to 16 bits would have given node 34463.
  EXPECT_EQ(errors(), 1u);
  ASSERT_EQ(g_config->address_macros.count, 1);
  EXPECT_EQ(text_of(g_config->address_macros[0].address), "0:0/0.0");
}

// A subject ends at its closing quote, and attributes are read only after a comma that follows it.
// So 'quoted',imm sets IMM, while 'quoted' pvt sets nothing. With no quote, an unclosed one or two
// different ones, the rest of the line is the subject, commas and quotes included. A line without
// a comma still adds an entry, with its fields empty.
TEST_F(KeywordsAESpecial, AddressMacros) {
  struct Case {
    const char* line;
    const char* name;
    const char* to_name;
    const char* address;
    const char* subject;
    const char* attributes;
  } cases[] = {
      {"HEADERSHORTCUT nocomma", "", "", "0:0/0.0", "", ""},
      {"HEADERSHORTCUT x, Only To", "x", "Only To", "0:0/0.0", "", ""},
      {"HEADERSHORTCUT js, John Smith, 2:5020/100, \"Hello there\", pvt crash", "js", "John Smith", "2:5020/100.0",
       "Hello there", "PVT CRA"},
      {"HEADERSHORTCUT bob,Bob Bar,  200", "bob", "Bob Bar", "2:1/200.0", "", ""},
      {"HEADERSHORTCUT x, X, 1:2/3, plain subject, pvt", "x", "X", "1:2/3.0", "plain subject, pvt", ""},
      {"HEADERSHORTCUT x, X, 1:2/3, 'quoted' pvt", "x", "X", "1:2/3.0", "quoted", ""},
      {"HEADERSHORTCUT x, X, 1:2/3, 'quoted',imm", "x", "X", "1:2/3.0", "quoted", "IMM"},
      {"HEADERSHORTCUT x, X, 1:2/3, \"unclosed, pvt", "x", "X", "1:2/3.0", "\"unclosed, pvt", ""},
      {"HEADERSHORTCUT x, X, 1:2/3, \"mixed', pvt", "x", "X", "1:2/3.0", "\"mixed', pvt", ""},
  };
  for (const Case& c : cases) {
    // A primary address gives the parts an address leaves out.
    load(std::string("ADDRESS 2:1/1\n") + c.line);
    // The short address 200 becomes 2:1/200 through the ADDRESS line loaded in front.
    EXPECT_EQ(errors(), 0u) << c.line;
    ASSERT_EQ(g_config->address_macros.count, 1) << c.line;
    const AddressMacro& m = g_config->address_macros[0];
    EXPECT_STREQ(m.name, c.name) << c.line;
    EXPECT_STREQ(m.to_name, c.to_name) << c.line;
    EXPECT_EQ(text_of(m.address), c.address) << c.line;
    EXPECT_STREQ(m.subject, c.subject) << c.line;
    // The expected set is built from words and compared as a set, so the spelling in the line does
    // not matter: crash and CRA are equal.
    msg_attribute_set expected{};
    AttrFromText(expected, c.attributes);
    EXPECT_TRUE(AttrEqual(m.attributes, expected)) << c.line;
  }

  // The names file's lines go through the same handler; the current value
  // of the reader stays as it was.
  load("");
  char current[] = "unchanged";
  // The handler reads its text through the reader's current value, so AddAddressMacro has to put
  // the old pointer back. The check below compares the pointers, not the texts.
  config_reader().current_value = current;
  AddAddressMacro("al, Al Smith, 1:1/1");
  // Unlike CfgAddress, a null text here still adds an entry, an empty one.
  AddAddressMacro(nullptr);
  EXPECT_EQ(config_reader().current_value, current);
  ASSERT_EQ(g_config->address_macros.count, 2);
  EXPECT_STREQ(g_config->address_macros[0].to_name, "Al Smith");
  EXPECT_STREQ(g_config->address_macros[1].name, "");
}

// A star stands for its own part and those after it: 2:* leaves net, node and point open. A
// pattern without a star is exact, so 1:2/3 means point 0 and not any point. A rule without a
// value is stored too, with an open pattern and a zero address.
TEST_F(KeywordsAESpecial, AddressMatchingRules) {
  const uint16_t any = kFtnAny;
  struct Case {
    const char* line;
    ftn_node_address pattern, aka;
  } cases[] = {
      {"OWNADDRESSRULE 2:* 2:5020/100", {2, any, any, any}, {2, 5020, 100, 0}},
      {"OWNADDRESSRULE 2:5020/* 2:5020/100.1", {2, 5020, any, any}, {2, 5020, 100, 1}},
      {"OWNADDRESSRULE * 21:1/101", {any, any, any, any}, {21, 1, 101, 0}},
      {"OWNADDRESSRULE 1:2/3 1:2/4", {1, 2, 3, 0}, {1, 2, 4, 0}},
      {"OWNADDRESSRULE", {any, any, any, any}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    load(c.line);
    ASSERT_EQ(g_config->aka_match_rules.count, 1) << c.line;
    const AkaMatchRule& r = g_config->aka_match_rules[0];
    EXPECT_EQ(text_of(r.pattern), text_of(c.pattern)) << c.line;
    EXPECT_EQ(text_of(r.aka), text_of(c.aka)) << c.line;
  }
  // A second rule is appended, and the first one still decides by its own zone: 2:5030/7 matches
  // 2:*, 1:5030/7 does not.
  load("OWNADDRESSRULE 2:* 2:5020/100\nOWNADDRESSRULE 1:* 1:1/1");
  ASSERT_EQ(g_config->aka_match_rules.count, 2);
  EXPECT_TRUE(ftn_node_address(2, 5030, 7, 0).match(g_config->aka_match_rules[0].pattern));
  EXPECT_FALSE(ftn_node_address(1, 5030, 7, 0).match(g_config->aka_match_rules[0].pattern));
}

TEST_F(KeywordsAESpecial, PatternLists) {
  struct Case {
    const char* keyword;
    // A plain lambda would return a copy of the list. The reference wrapper makes the call yield
    // the list inside the current record, looked up after the load.
    std::function<ConfigList<EchoPattern>&()> list;
  } cases[] = {
      {"AREAEXCLUDE", [] { return std::ref(g_config->exclude_patterns); }},
      {"AREAINCLUDE", [] { return std::ref(g_config->include_patterns); }},
      {"EMAILAREAPATTERNS", [] { return std::ref(g_config->email_patterns); }},
      {"NEWSAREAPATTERNS", [] { return std::ref(g_config->news_patterns); }},
      {"AREASCAN", [] { return std::ref(g_config->scan_patterns); }},
      {"STARTSCANSKIP", [] { return std::ref(g_config->scan_exclude); }},
      {"STARTSCANADD", [] { return std::ref(g_config->scan_include); }},
      {"PERSONALSCANAREAS", [] { return std::ref(g_config->pmscan_patterns); }},
      {"PERSONALSCANSKIP", [] { return std::ref(g_config->pmscan_exclude); }},
      {"PERSONALSCANADD", [] { return std::ref(g_config->pmscan_include); }},
  };
  for (const Case& c : cases) {
    // The bare keyword adds nothing, the blank item between two commas is skipped, and the last
    // line appends to the list instead of replacing it. Commas, blanks and tabs all separate, and
    // the case of a pattern is kept.
    load(std::string(c.keyword) + "\n" + c.keyword + " Fido.*, ,LOCAL.?? \tNet*\n" + c.keyword + " MORE");
    EXPECT_EQ(errors(), 0u) << c.keyword;
    Strings got;
    for (const EchoPattern& p : c.list()) got.emplace_back(p.text);
    EXPECT_EQ(got, (Strings{"Fido.*", "LOCAL.??", "Net*", "MORE"})) << c.keyword;
  }
}

TEST_F(KeywordsAESpecial, EchoAliases) {
  // The first word is the old name and the rest of the line, trimmed and without its comment, is
  // the new one; so a b c gives a and b c. A missing second part is stored as empty.
  load("AREAALIAS OLD.ECHO   NEW.ECHO  \nAREAALIAS ONLY\nAREAALIAS a b c ; comment");
  EXPECT_EQ(errors(), 0u);
  ASSERT_EQ(g_config->echo_aliases.count, 3);
  const EchoAlias* a = g_config->echo_aliases.items;
  EXPECT_STREQ(a[0].from, "OLD.ECHO");
  EXPECT_STREQ(a[0].to, "NEW.ECHO");
  EXPECT_STREQ(a[1].from, "ONLY");
  EXPECT_STREQ(a[1].to, "");
  EXPECT_STREQ(a[2].from, "a");
  EXPECT_STREQ(a[2].to, "b c");
}

// A rank is the position of the word, and types that are not named keep their default of 1 to 5.
// An unknown word still uses up a position: in ECHO XYZ NET, NET gets 3. For a repeated word the
// last position counts, so Net Net gives 2, the same rank as EMAIL.
TEST_F(KeywordsAESpecial, AreaTypeRanks) {
  struct Case {
    const char* line;
    int32_t net, email, echo, news, local;
  } cases[] = {
      {"KINDRANKING", 1, 2, 3, 4, 5},
      {"KINDRANKING ECHO XYZ NET", 3, 2, 1, 4, 5},
      {"KINDRANKING local,news, echo\temail net", 5, 4, 3, 2, 1},
      {"KINDRANKING Net Net", 2, 2, 3, 4, 5},
  };
  for (const Case& c : cases) {
    load(c.line);
    const int32_t* rank = g_config->area_type_rank;
    EXPECT_EQ(rank[kRankNet], c.net) << c.line;
    EXPECT_EQ(rank[kRankEmail], c.email) << c.line;
    EXPECT_EQ(rank[kRankEcho], c.echo) << c.line;
    EXPECT_EQ(rank[kRankNews], c.news) << c.line;
    EXPECT_EQ(rank[kRankLocal], c.local) << c.line;
  }
  // The rank of a type word: its low five bits pick the row; the rows stop
  // at 16, so 17-31 have none.
  load("KINDRANKING local news echo email net");
  // Higher bits do not matter: 0x200C leaves 12 and finds the rank of news, 0x1004 leaves 4 and
  // finds that of echo. The reversed order loaded above keeps these ranks apart from most of the
  // defaults.
  struct Type {
    uint32_t type;
    int32_t rank;
  } types[] = {{0x01, 5}, {0x2003, 4}, {0x04, 3}, {0x200C, 2}, {0x10, 1}, {0x1004, 3},
               {0x00, 0}, {0x11, 0},   {0x1F, 0}, {0xFFFFFFFF, 0}};
  for (const Type& t : types) EXPECT_EQ(AreaTypeRank(t.type), t.rank) << t.type;
}

// ---- per-area keywords inside a group block ------------------------------------

class GroupItemsAE : public KeywordsAESpecial {
 protected:
  // Opens the item file and chooses the group of echoid.
  void select(const char* echoid) {
    // Must follow load, which writes the item file and then, on its next call, closes it again
    // through TearDown. The file is attached before a group is chosen, and the choice must succeed
    // before items can be read.
    ASSERT_TRUE(items_.fopen(dir_.file("yelvrand.yew").c_str(), "rb"));
    g_group_settings->set_item_file(&items_);
    ASSERT_NE(g_group_settings->select(echoid), nullptr);
  }
  // The settings let go of the file before it is closed, and the base class cleans up last. As
  // load calls this too, it has to work when no settings exist and no file was opened.
  void TearDown() override {
    if (g_group_settings) g_group_settings->set_item_file(nullptr);
    items_.fclose();
    KeywordsAESpecial::TearDown();
  }
  // The one item of that id, as bytes.
  std::string item(GroupItemId id) {
    // Any count other than 1 is returned as text, which cannot equal the expected bytes and names
    // the count in the failure message.
    char buffer[512] = {};
    int32_t count = g_group_settings->get_item(id, buffer, sizeof buffer);
    if (count != 1) return "count " + std::to_string(count);
    // get_item reports how many items it found and not their length, so the size is taken from the
    // item list.
    int32_t size = 0;
    for (int32_t i = 0; i < g_group_settings->item_count(); ++i)
      if (g_group_settings->item(i).type == id) size = g_group_settings->item(i).size;
    // The length is given because items contain zero bytes.
    return std::string(buffer, static_cast<size_t>(size));
  }
  yfile items_;
};

// Switches and numbers are stored as four bytes, lowest first: 2 is 02 00 00 00.
std::string u32(uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  return std::string(b, 4);
}
// The stored size counts the terminator, so NETMAIL takes 8 bytes.
std::string text_item(const char* text) { return std::string(text) + '\0'; }

TEST_F(GroupItemsAE, PerAreaKeywordsBecomeItems) {
  load("ADDRESS 2:5020/1@fidonet\n"
       "GROUP FIDO.*\n"
       "ADDRESS 100.5,3\n"
       "BESTADDRESSPERAREA yes\n"
       "COPYSOURCELINE yes\n"
       "COPYSKIPPICKER always\n"
       "COPYTARGETAREA fido.copy\n"
       "REQUESTSKIPPICKER on\n"
       "AREAFREQ netmail\n"
       "REPLYFOLLOWSAREALINE yes\n"
       "AREAREPLY net.reply\n"
       "ATTRIBUTES pvt crash\n"
       "CTLINFO tearline\n"
       "EDITFLAG20 yes\n"
       "EDITFLAGB02 3\n"
       "EDITQUOTEMODE numeric\n"
       "ENDOFGROUP\n");
  // The short address 100.5,3 is completed from the address before the group, giving 2:5020/100.5
  // with its domain.
  EXPECT_EQ(errors(), 0u);
  // The address is also an own address; nothing else reached the record.
  EXPECT_EQ(akas(), (Strings{"2:5020/1.0@fidonet", "2:5020/100.5@fidonet,3"}));
  EXPECT_EQ(g_config->copy_add_area_line, 0);
  EXPECT_EQ(g_config->copy_direct, 0);
  EXPECT_STREQ(g_config->copy_area_target, "");
  EXPECT_EQ(g_config->freq_direct, 0);
  EXPECT_STREQ(g_config->filerequest_area, "");
  EXPECT_EQ(g_config->reply_direct, 0);
  EXPECT_STREQ(g_config->reply_area, "");
  // The editor flags and the quote mode still have their defaults as well, though the group sets
  // other values.
  EXPECT_EQ(g_editor_settings->options, 0xDB);
  EXPECT_EQ(g_editor_settings->options2, 0x05);
  EXPECT_EQ(g_editor_settings->quote_mode, 0u);

  // The lower-case id must match the pattern FIDO.* for the group to be found.
  select("fido.test");
  // The item holds four 16-bit parts, the domain in 41 bytes and the 16-bit number, lowest byte
  // first. Net 5020 is 0x139C and so appears as 9C 13. Together 8 + 41 + 2 gives 51 bytes, and the
  // explicit lengths keep the zero bytes in the strings.
  std::string address = std::string("\x02\x00\x9C\x13\x64\x00\x05\x00", 8) + "fidonet" +
                        std::string(41 - 7, '\0') + std::string("\x03\x00", 2);
  ASSERT_EQ(address.size(), 51u);
  struct Case {
    GroupItemId id;
    std::string bytes;
  } cases[] = {
      {kItemAddress, address},
      {kItemBestAddressPerArea, u32(1)},
      {kItemCopySourceLine, u32(1)},
      {kItemCopySkipPicker, u32(2)},
      {kItemCopyTargetArea, text_item("FIDO.COPY")},
      {kItemRequestSkipPicker, u32(1)},
      {kItemAreaFreq, text_item("NETMAIL")},
      {kItemReplyFollowsAreaLine, u32(1)},
      {kItemAreaReply, text_item("NET.REPLY")},
      {kItemAttributes, text_item("pvt crash")},
      {kItemCtlInfo, u32(1)},
      {kItemEditFlag20, u32(1)},
      {kItemEditFlagB02, u32(1)},
      {kItemEditQuoteMode, u32(2)},
  };
  // Echo ids are stored in capitals but the attribute words as typed. EDITFLAGB02 3 becomes 1,
  // since a flag takes the lowest bit.
  for (const Case& c : cases) EXPECT_EQ(item(c.id), c.bytes) << c.id;
}

TEST_F(GroupItemsAE, GroupOnlyKeywordsOutsideABlockChangeNothing) {
  load("");
  // A copy is needed because the next load replaces the configuration.
  auto fresh = std::make_unique<ConfigRecord>(*g_config);
  // The keywords stand before the block and after it, so this also shows that ENDOFGROUP really
  // ends the storing of items. The block itself stays empty.
  load("BESTADDRESSPERAREA yes\nATTRIBUTES pvt\nCTLINFO yes\nGROUP X\nENDOFGROUP\nCTLINFO no");
  EXPECT_EQ(errors(), 0u);
  EXPECT_STREQ(FirstConfigDifference(*fresh, *g_config), nullptr);
  EXPECT_EQ(g_group_settings->item_count(), 0);
}

}  // namespace
